#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <optional>
#include <span>
#include <string>

namespace kestrove {

// Which picture the settings card draws for an agent app.
KESTROVE_FORWARD_COMPATIBLE_ENUM(AgentAppIcon, (paper, "paper"), (figma, "figma"), (claudeDesign, "claude_design"),
                                 (app, "app"), (unknown, "unknown"));

struct ProjectAgentAppTaskRef {
    std::string identifier;
    std::string title;
};
KESTROVE_RECORD(ProjectAgentAppTaskRef, (identifier, title));

// An app in which an agent has done design work for a Project; the server adds one the first
// time an agent works in it. Identified in lists by `key`.
struct ProjectAgentApp {
    using TaskRef = ProjectAgentAppTaskRef;

    std::string key;
    std::string name;
    AgentAppIcon icon = AgentAppIcon::unknown;
    bool enabled = false;
    std::optional<Instant> firstRecordedAt;
    std::optional<Instant> lastRecordedAt;
    std::optional<TaskRef> lastTask;
    bool dormant = false;
};
KESTROVE_RECORD(ProjectAgentApp, (key, name, icon, enabled, firstRecordedAt, lastRecordedAt, lastTask, dormant));

// "Not used lately: A, B" naming the dormant apps in list order; none when no app is dormant.
std::optional<std::string> dormantAgentAppsLine(std::span<const ProjectAgentApp> apps);

} // namespace kestrove
