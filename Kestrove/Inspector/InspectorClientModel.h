#pragma once

// The Client section's decisions without drawing: who asked for the Task, whether and as what the
// client sees it on "On the way", and which of its actions the user is offered.

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove::app {

struct InspectorClientFacts {
    // "<names> asked for this", with "Open in Requests" opening `firstRequest`.
    std::optional<std::string> askedLine;
    std::optional<std::int64_t> firstRequest;
    // "<company> sees it on On the way as", then the title the client reads when there is one.
    std::optional<std::string> seesItLine;
    std::optional<std::string> clientTitle;
    bool showsBecauseAsked = false;
    // "Edit title…" and "Stop showing it"; the latter waits while a stop runs.
    bool editRow = false;
    bool stopEnabled = false;
    bool stopping = false;
    // "Show it to <company> on On the way…"
    std::optional<std::string> showItLink;

    bool empty() const noexcept { return !askedLine && !seesItLine && !editRow && !showItLink; }
    // None for a Task without a client. `project` is the Task's Project while it is loaded.
    static std::optional<InspectorClientFacts> of(const TaskDetail& task, const ProjectDetail* project,
                                                  bool stoppingShow);
    friend bool operator==(const InspectorClientFacts&, const InspectorClientFacts&) = default;
};

} // namespace kestrove::app
