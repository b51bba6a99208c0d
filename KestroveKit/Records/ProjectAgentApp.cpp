/*
 * Joins the names of dormant apps into one line.
 */
#include "KestroveKit/Records/ProjectAgentApp.h"

namespace kestrove {

std::optional<std::string> dormantAgentAppsLine(std::span<const ProjectAgentApp> apps)
{
    std::string line = "Not used lately: ";
    bool any = false;
    for (const ProjectAgentApp& app : apps) {
        if (!app.dormant)
            continue;
        // Written before each name but the first, so no comma trails.
        if (any)
            line += ", ";
        line += app.name;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return line;
}

} // namespace kestrove
