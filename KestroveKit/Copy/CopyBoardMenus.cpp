/*
 * Puts a Task's identifier into two short board texts, one to open it and one for when filters
 * hide it.
 */
#include "KestroveKit/Copy/CopyBoardMenus.h"

namespace kestrove::Copy::BoardMenus {

std::string openTask(std::string_view identifier)
{
    return "Open " + std::string(identifier);
}

std::string notInThisView(std::string_view identifier)
{
    return std::string(identifier) + " is not in this view. Clear the filters to find it.";
}

} // namespace kestrove::Copy::BoardMenus
