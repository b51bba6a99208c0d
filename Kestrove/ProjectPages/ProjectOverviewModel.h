#pragma once

// The decisions of a Project's overview page, as plain functions of the Project, the store's
// tables and the page's own flags: which panels it composes, what the why block shows, which
// client-portal load it keys, and what leaving the page does with the hub's news.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct ProjectDetail;
struct TaskSummary;
} // namespace kestrove

namespace kestrove::app {

// What the page reads of the store for one Project.
struct OverviewStoreFacts {
    // None while the Project's Task list is not loaded.
    const std::vector<TaskSummary>* tasks = nullptr;
    std::int64_t hiddenComplete = 0;
    bool canManage = false;
    // The server has no hub for the Project.
    bool withoutHub = false;
    bool concourseUnavailable = false;
};

struct OverviewConditions {
    // The Project has no Task at all (a loaded empty list and no hidden Complete Tasks).
    bool startsHere = false;
    bool offersRecording = false;
    bool offersConcourse = false;
    // What the moved panel is told: the list is not loaded, or it holds a Task.
    bool hasTasks = true;
    // Capturing a Task is the first step of Start here: the Tasks are none.
    bool capturePrimary = false;
    bool hubUnavailable = false;

    friend bool operator==(const OverviewConditions&, const OverviewConditions&) = default;
};
OverviewConditions overviewConditions(const ProjectDetail& project, const OverviewStoreFacts& facts);

// The panels of the main column, in order: Start here alone, or What moved followed by the offers.
struct OverviewPanels {
    bool startHere = false;
    bool moved = false;
    bool concourseOffer = false;
    bool recordingOffer = false;

    bool offers() const noexcept { return concourseOffer || recordingOffer; }
    friend bool operator==(const OverviewPanels&, const OverviewPanels&) = default;
};
OverviewPanels overviewPanels(const OverviewConditions& conditions);

// How the main column and the side panel share the width: the first arrangement that fits.
struct OverviewColumnsArrangement {
    // Side by side, top-aligned; otherwise the main column above the side panel.
    bool sideBySide = false;
    int spacing = 0;
    // The side panel's width beside the main column; the full width below it.
    int sideWidth = 0;

    friend bool operator==(const OverviewColumnsArrangement&, const OverviewColumnsArrangement&) = default;
};
OverviewColumnsArrangement overviewColumns(int width);

// ---- The why block ---------------------------------------------------------------------------

enum class WhyBlockKind {
    // Nothing to show: no brief, and the user may not write one.
    none,
    // No brief yet: the prompt and "Write it".
    prompt,
    paragraphs,
};

struct WhyBlockFace {
    WhyBlockKind kind = WhyBlockKind::none;
    // The paragraphs shown: every one while expanded, else the first.
    std::vector<std::string> shown;
    // While collapsed each shown paragraph stops after two lines.
    bool limitedToTwoLines = false;
    // "More" or "Less"; none when there is nothing more to show.
    std::optional<std::string> toggle;
    bool editButton = false;

    friend bool operator==(const WhyBlockFace&, const WhyBlockFace&) = default;
};
// `runsOn`: the first paragraph does not fit in two lines at the width shown.
WhyBlockFace whyBlockFace(const std::optional<std::string>& brief, bool canManage, bool expanded, bool runsOn);

// ---- Loads -------------------------------------------------------------------------------------

// "17-true" when the client portal may be offered from what the Project says (the user may
// manage it, it has no client and its client answer is "not asked"), else "17-false".
std::string concourseLoadKey(const ProjectDetail& project, bool canManage);
// The client-portal settings are loaded only while offered and not yet held.
bool loadsConcourse(bool offersConcourse, bool concourseHeld);

// ---- When the hub counts as seen -----------------------------------------------------------------

enum class OverviewLeaving {
    // Left for a Task page: the news waits until the user goes anywhere else.
    keepForTask,
    markSeen,
};
OverviewLeaving overviewLeaving(bool taskPagesOpen);
// Showing a Project's overview again takes back the news kept for it.
bool clearsLeftForTask(std::optional<std::int64_t> leftForTask, std::int64_t projectId);

} // namespace kestrove::app
