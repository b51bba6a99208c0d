/*
 * Puts an identifier, name or title after a fixed verb or noun for the editor's title and the
 * crumbs' help; the arguments go in as they are, so an empty one leaves a trailing blank.
 */
#include "KestroveKit/Copy/CopyTaskPageFrame.h"

namespace kestrove::Copy::TaskPage {

std::string editorTitle(std::string_view identifier)
{
    return "Edit " + std::string(identifier);
}

std::string openCrumb(std::string_view name)
{
    return "Open " + std::string(name);
}

std::string openDeliverableCrumb(std::string_view letter, std::string_view title)
{
    return "Open " + std::string(letter) + " " + std::string(title);
}

std::string taskCrumb(std::string_view identifier)
{
    return "Task " + std::string(identifier);
}

std::string copyCrumb(std::string_view identifier)
{
    return "Copy " + std::string(identifier);
}

} // namespace kestrove::Copy::TaskPage
