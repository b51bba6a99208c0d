/*
 * Builds the sidebar's variable texts: the fold label, the hidden-route count, the company line
 * and the connection states. Times and names arrive as finished text and go in unchanged.
 */
#include "KestroveKit/Copy/CopySidebar.h"

namespace kestrove::Copy::Sidebar {

std::string expandLabel(std::string_view projectName, bool expanded)
{
    return std::string(expanded ? "Collapse " : "Expand ") + std::string(projectName);
}

std::string moreRoutes(std::int64_t hidden)
{
    return "+" + std::to_string(hidden);
}

std::string companyLine(std::string_view company, std::string_view roleName)
{
    return std::string(company) + " \u00B7 " + std::string(roleName);
}

std::string synced(std::string_view time)
{
    return "Synced " + std::string(time);
}

std::string syncedNotLive(std::string_view time)
{
    // Extends synced, so a change to its wording shows in both states: "Synced 09:41" becomes
    // "Synced 09:41 · not live".
    return synced(time) + " \u00B7 not live";
}

std::string offlineLastSynced(std::string_view time)
{
    return "Offline \u00B7 last synced " + std::string(time);
}

std::string pollingNote(std::int64_t seconds)
{
    return "Changes made elsewhere show within about " + std::to_string(seconds) +
           " seconds, not as they happen. Kestrove keeps trying to connect live.";
}

} // namespace kestrove::Copy::Sidebar
