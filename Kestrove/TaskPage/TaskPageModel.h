#pragma once

// The Task page's decisions, computed from records, store state and the page's own state without
// drawing: which display state shows, which blocks and sections, the toolbar's items and their
// help, the stage menu, the changes an editor's draft makes, and what the held-move notice's
// actions leave. TaskDetailView lays them out.

#include "Kestrove/Board/DeleteTaskConfirmation.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/Stage.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrove {
struct ProjectConcourse;
struct ProjectDetail;
struct TaskDetail;
} // namespace kestrove

namespace kestrove::app {

// The plan sections a person may open although they are empty.
enum class PlanSection { checklist, prerequisites };

// What the editor hands back when the person saves.
struct TaskEditorDraft {
    std::string title;
    std::string description;
    std::string criteria;
    // The Task's canEdit when the editor saved; without it the criteria are never sent.
    bool canEditCriteria = false;

    friend bool operator==(const TaskEditorDraft&, const TaskEditorDraft&) = default;
};

// The page's view state; it lives as long as the page stays in the navigation stack.
struct TaskPageState {
    std::int64_t taskId = 0;
    // The Task whose load through the store has finished.
    std::optional<std::int64_t> loadedId;
    bool editing = false;
    std::optional<TaskToDelete> deleting;
    std::optional<TaskEditorDraft> editDraft;
    std::optional<HoldNotice> hold;
    std::set<PlanSection> openSections;
    bool addingUpdate = false;
    bool criteriaFocused = false;
    // The Task whose arrival has started.
    std::optional<std::int64_t> arrived;
};

// Another Task on a page that stays: the opened sections close and the composer goes.
void changeTask(TaskPageState& state, std::int64_t taskId);

enum class TaskPageDisplay {
    // The Task is in the store.
    loaded,
    // Listed on a board but not loaded yet.
    preview,
    // Its load ended without a Task.
    unavailable,
    // Neither listed nor loaded yet.
    spinner,
};

TaskPageDisplay taskPageDisplay(bool detailPresent, std::optional<std::int64_t> loadedId, std::int64_t taskId,
                                bool listed);
bool isTaskUnavailable(bool detailPresent, std::optional<std::int64_t> loadedId, std::int64_t taskId);

// The model's unavailableTaskId after the page's Task became (un)available, and after the page
// left the screen: a page never clears another Task's id.
std::optional<std::int64_t> unavailableAfterChange(std::optional<std::int64_t> recorded, std::int64_t taskId,
                                                   bool unavailable);
std::optional<std::int64_t> unavailableAfterLeaving(std::optional<std::int64_t> recorded, std::int64_t taskId);

// The inspector column, as the page binds it.
struct InspectorColumn {
    static constexpr int minimumWidth = 280;
    static constexpr int idealWidth = 300;
    static constexpr int maximumWidth = 360;

    static bool shown(bool presented, bool unavailable) { return presented && !unavailable; }
    // What a write through the binding sets; none when it is ignored or changes nothing.
    static std::optional<bool> write(bool value, bool presented, bool unavailable);
};

// The unavailable notice.
struct UnavailableNotice {
    std::string title;
    std::string message;
    std::string symbol;

    static UnavailableNotice of(bool isSample);
    friend bool operator==(const UnavailableNotice&, const UnavailableNotice&) = default;
};

// Which plan sections show and how.
struct PlanFlags {
    bool showsChecklist = false;
    bool showsPrerequisites = false;
    bool showsBlockers = false;
    bool showsSubtasks = false;
    bool checklistAutofocus = false;
    bool prerequisitesAutofocus = false;

    static PlanFlags of(const TaskDetail& task, const std::set<PlanSection>& openSections);
    friend bool operator==(const PlanFlags&, const PlanFlags&) = default;
};

// The Brief block under its header.
struct BriefBlock {
    // "Captured from the call …" when the Task came from a call transcript.
    std::optional<std::string> callSource;
    // The description as written; none shows the placeholder.
    std::optional<std::string> description;
    std::string placeholder;
    // The AI note goes above the text (its view comes with the settings).
    bool showsAIAdjustment = false;

    static BriefBlock of(const TaskDetail& task);
    friend bool operator==(const BriefBlock&, const BriefBlock&) = default;
};

// The Work History block's header accessory and composer.
struct WorkHistoryBlock {
    bool showsAddUpdate = false;
    bool showsComposer = false;

    static WorkHistoryBlock of(const TaskDetail& task, bool addingUpdate);
    friend bool operator==(const WorkHistoryBlock&, const WorkHistoryBlock&) = default;
};

// One entry of the stage menu.
struct StageMenuEntry {
    Stage stage;
    bool current = false;
    // "checkmark" on the current stage.
    std::optional<std::string> symbol;

    friend bool operator==(const StageMenuEntry&, const StageMenuEntry&) = default;
};

// The toolbar of the loaded page (the loading states hold the inspector toggle alone).
struct TaskPageToolbar {
    // The toolbar offers the inspector's toggle in every state of the page.
    static constexpr bool inspectorToggleOffered = true;

    bool stageMenu = false;
    std::vector<StageMenuEntry> stages;
    bool editEnabled = false;
    std::string editHelp;
    bool moreMenu = false;
    bool inspectorToggle = false;

    static TaskPageToolbar of(const TaskDetail& task, const ProjectDetail* project, bool isSample);
    // The preview and the spinner.
    static TaskPageToolbar loading();
    friend bool operator==(const TaskPageToolbar&, const TaskPageToolbar&) = default;
};

// The edit a draft asks for, against the Task as the page showed it: only what changed, texts as
// typed, criteria only when the draft may change them.
TaskChanges makeChanges(const TaskEditorDraft& draft, const TaskDetail& task);

TaskToDelete taskToDelete(const TaskDetail& task);

// Whether the bar and the plan block stand in place (no arrival to play).
bool arrivalShown(std::optional<std::int64_t> arrived, std::int64_t taskId, bool screenshotMode);

// A finished Task of a Project the user works in (not a maintenance Task) may be shared with the
// Project's client.
bool canShareWithClient(const TaskDetail& task, const ProjectDetail* project);
// The client-share loads' key: the Task's id while it can be shared, else none.
std::optional<std::int64_t> clientShareKey(const TaskDetail& task, const ProjectDetail* project);
// After the Project's portal loaded: whether the Task's share is loaded too.
bool loadsClientShare(const ProjectConcourse* concourse);

// The notice left after a dismiss: only the dismissed notice goes, a newer one stays.
std::optional<HoldNotice> afterDismiss(const std::optional<HoldNotice>& shown, const HoldNotice& dismissed);
// The prerequisite page a notice's chip opens: the first dependency with that identifier.
std::optional<std::int64_t> prerequisiteToOpen(const TaskDetail& task, const std::string& identifier);

// The window's title and subtitle; the subtitle joins the title where the platform has none.
struct TaskWindowTitle {
    std::string title;
    std::string subtitle;

    std::string joined() const;
    static TaskWindowTitle of(const TaskDetail& task);
    friend bool operator==(const TaskWindowTitle&, const TaskWindowTitle&) = default;
};

} // namespace kestrove::app
