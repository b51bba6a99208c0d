#include "KestroveKit/Copy/CopyBoardMenus.h"

namespace kestrove::Copy::BoardMenus {

std::string openTask(std::string_view identifier)
{
    return "Open " + std::string(identifier);
}

std::string movedTo(std::string_view identifier, std::string_view stageName)
{
    return std::string(identifier) + " moved to " + std::string(stageName) + ".";
}

std::string notInThisView(std::string_view identifier)
{
    return std::string(identifier) + " is not in this view. Clear the filters to find it.";
}

} // namespace kestrove::Copy::BoardMenus
