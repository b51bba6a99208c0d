#pragma once

// The inspector column's decisions without drawing: which sections stand, in which order and how
// each is framed, the Maintenance section's facts and the footer's lines.

#include "KestroveKit/Records/TaskDetail.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
enum class TimeReference;
}

namespace kestrove::app {

enum class InspectorSectionKind { ownership, details, client, maintenance, readiness, code, agentContext };

// One section's frame: its header, the space around it and the hairline above it.
struct InspectorSection {
    InspectorSectionKind kind = InspectorSectionKind::ownership;
    // As written; the header draws it in upper case.
    std::string title;
    double spaceAbove = 20;
    bool hairline = true;
    // The content's own stack spacing.
    double contentSpacing = 0;
    // The hover help over the content, where the section has one.
    std::optional<std::string> help;
    // Agent context: a context pack of the Task is loaded, so the header carries its token label.
    bool tokenLabel = false;

    friend bool operator==(const InspectorSection&, const InspectorSection&) = default;
};

struct InspectorFrameInputs {
    bool isGuest = false;
    bool hasContextPack = false;
};

// The sections in order; the footer always follows the last one.
std::vector<InspectorSection> inspectorSections(const TaskDetail& task, InspectorFrameInputs inputs);

struct InspectorProgress {
    std::int64_t done = 0;
    std::int64_t total = 0;
    // "<done> of <total> complete"
    std::string completeLine;

    friend bool operator==(const InspectorProgress&, const InspectorProgress&) = default;
};

// The Maintenance section's content; none for a Task without maintenance.
struct MaintenanceFacts {
    Maintenance maintenance;
    // Only with subtasks: the complete share of them.
    std::optional<InspectorProgress> progress;
    std::string explanation;

    static std::optional<MaintenanceFacts> of(const TaskDetail& task);
    friend bool operator==(const MaintenanceFacts&, const MaintenanceFacts&) = default;
};

// "Created …" and "Updated …" in the user's time reference.
struct InspectorFooter {
    std::string created;
    std::string updated;

    static InspectorFooter of(const TaskDetail& task, TimeReference reference, std::string_view locale,
                              std::string_view localZone);
    static InspectorFooter of(const TaskDetail& task, TimeReference reference);
    friend bool operator==(const InspectorFooter&, const InspectorFooter&) = default;
};

} // namespace kestrove::app

namespace kestrove::app {

// The view state the inspector's sections share. Work that outlives the inspector holds it; the
// inspector clears `changed` when it goes.
struct InspectorFactsState {
    bool confirmingRevoke = false;
    bool showingOnTheWay = false;
    bool stoppingShow = false;
    std::function<void()> changed;

    void notify() const
    {
        if (changed) changed();
    }
};

} // namespace kestrove::app
