/*
 * Builds the command bar's entries, toasts and item count from the names, numbers and query it is
 * given, without keeping state.
 */
#include "KestroveKit/Copy/CopyCommandBar.h"

#include "KestroveKit/Copy/Copy.h"

namespace kestrove::Copy::CommandBar {

std::string moveTo(std::string_view stageName)
{
    return "Move to " + std::string(stageName);
}

std::string movedTo(std::string_view stageName)
{
    return "Moved to " + std::string(stageName) + ".";
}

std::string copied(std::string_view identifier)
{
    return "Copied " + std::string(identifier) + ".";
}

std::string useAppearance(bool dark)
{
    return dark ? "Use dark appearance" : "Use light appearance";
}

std::string itemCount(std::int64_t count)
{
    return std::to_string(count) + " " + std::string(pluralFor(count, "item", "items"));
}

std::string nothingMatches(std::string_view query)
{
    // The second sentence matters because a Task that exists but is not loaded also ends up here.
    return "Nothing matches \u201C" + std::string(query) + "\u201D. Only loaded Tasks are searched.";
}

} // namespace kestrove::Copy::CommandBar
