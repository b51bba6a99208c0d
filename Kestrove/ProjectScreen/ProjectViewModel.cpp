/*
 * Computes what the Project screen shows as plain values, from records the caller passes in. The
 * mode is settled in two steps: shownProjectMode checks the stored choice against what the Project
 * offers, then pagedProjectMode swaps a mode without a page for the board. Tasks also go in steps:
 * visibleTasks applies the Deliverable, owner and label rules, and its result feeds both
 * statusFiltered and statusCounts, so the counts do not shrink when a status is chosen. The
 * functions at the end change the ProjectScreenState handed to them and keep nothing themselves.
 */
#include "Kestrove/ProjectScreen/ProjectViewModel.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/TaskViewFilter.h"
#include "Platform/Calendar.h"

#include <algorithm>

namespace kestrove::app {

// ---- Modes ------------------------------------------------------------------------------------

const std::vector<ProjectMode>& modesWithPage()
{
    // Each mode joins here once its page is built.
    static const std::vector<ProjectMode> modes{ProjectMode::overview, ProjectMode::timeline, ProjectMode::board,
                                                ProjectMode::list, ProjectMode::knowledge,
                                                ProjectMode::requests};
    return modes;
}

namespace {

bool modeHasPage(ProjectMode mode)
{
    const auto& paged = modesWithPage();
    return std::find(paged.begin(), paged.end(), mode) != paged.end();
}

} // namespace

ProjectMode shownProjectMode(std::optional<ProjectMode> stored, ProjectMode defaultMode, const ProjectDetail* project)
{
    const ProjectMode mode = stored.value_or(defaultMode);
    // Without a Project there is nothing to check against, so the choice stands for now and may
    // give way once the Project is loaded.
    if (!project) return mode;
    const auto available = availableProjectModes(*project);
    if (std::find(available.begin(), available.end(), mode) != available.end()) return mode;
    // An empty role is not equal to guest, so a Project without a role falls back to overview.
    return project->role == ProjectRole::guest ? ProjectMode::timeline : ProjectMode::overview;
}

ProjectMode pagedProjectMode(ProjectMode shown)
{
    return modeHasPage(shown) ? shown : ProjectMode::board;
}

std::vector<ProjectMode> offeredProjectModes(const ProjectDetail& project)
{
    std::vector<ProjectMode> offered;
    // Walks the Project's own modes rather than the paged ones, so the picker's order comes from
    // availableProjectModes.
    for (ProjectMode mode : availableProjectModes(project))
        if (modeHasPage(mode)) offered.push_back(mode);
    return offered;
}

std::string projectArrivalKey(bool loaded, ProjectMode mode)
{
    return loaded ? std::string(rawValue(mode)) : std::string("loading");
}

std::string showAllCompleteKey(std::int64_t projectId, ProjectMode mode)
{
    // Only entering or leaving the list changes the key; a switch from board to timeline keeps it.
    return std::to_string(projectId) + (mode == ProjectMode::list ? "-true" : "-false");
}

std::string projectWindowTitle(const ProjectDetail* project)
{
    return project ? project->name : std::string("Project");
}

bool headerRuleShown(ProjectMode mode)
{
    return mode != ProjectMode::timeline && mode != ProjectMode::board;
}

// ---- Visible Tasks ----------------------------------------------------------------------------

std::vector<TaskSummary> visibleTasks(const ProjectDetail& project, const std::vector<TaskSummary>* stored,
                                      std::optional<std::int64_t> deliverableId, const TaskViewFilter& filter,
                                      std::optional<std::int64_t> accountId)
{
    std::vector<TaskSummary> visible;
    if (!stored) return visible;
    const bool guest = project.role == ProjectRole::guest;
    const auto labels = project.sortedLabels();
    for (const TaskSummary& task : *stored) {
        // With no Deliverable chosen this rule is off.
        if (deliverableId && task.deliverableId != deliverableId) continue;
        if (!filter.matchesMine(task, accountId, guest)) continue;
        if (!filter.matchesLabels(task, labels)) continue;
        visible.push_back(task);
    }
    return visible;
}

std::vector<TaskSummary> statusFiltered(const std::vector<TaskSummary>& visible, const TaskViewFilter& filter)
{
    std::vector<TaskSummary> shown;
    std::copy_if(visible.begin(), visible.end(), std::back_inserter(shown),
                 [&](const TaskSummary& task) { return filter.matchesStatus(task); });
    return shown;
}

std::map<StageCategory, std::int64_t> statusCounts(const std::vector<TaskSummary>& visible,
                                                   std::int64_t hiddenCompleteIfListed)
{
    auto counts = TaskViewFilter::categoryCounts(visible);
    // The index creates a missing entry at 0 first, so 3 hidden Tasks and no visible complete one
    // give 3. With nothing hidden, no entry is added.
    if (hiddenCompleteIfListed > 0) counts[StageCategory::complete] += hiddenCompleteIfListed;
    return counts;
}

// ---- Header -----------------------------------------------------------------------------------

std::string projectNote(const ProjectDetail& project)
{
    // An ongoing Project never shows its target date, even if it has one.
    std::string note = project.ongoing ? std::string("Ongoing") : "Target " + project.targetDate.value_or("not set");
    if (project.role) note += " \u00B7 " + std::string(Copy::projectRoleName(*project.role));
    return note;
}

namespace {

// Needs in.project to be set, which signStatement checks before calling. A missing inbox or Task
// list counts as zero.
std::string waitingStatement(const SignStatementInputs& in)
{
    if (in.project->role == ProjectRole::guest) return std::string(Copy::Guests::youAreAGuest);
    std::int64_t reviews = 0;
    std::int64_t decisions = 0;
    if (in.inbox) {
        for (const InboxItem& item : in.inbox->items) {
            if (item.project.id != in.project->id) continue;
            // Every kind other than review counts as a decision, so a new inbox kind would land
            // there too.
            if (item.kind == InboxKind::review)
                ++reviews;
            else
                ++decisions;
        }
    }
    std::int64_t blocked = 0;
    // Counts Tasks, not blockers: a Task with three open blockers adds 1.
    if (in.tasks)
        blocked = std::count_if(in.tasks->begin(), in.tasks->end(),
                                [](const TaskSummary& task) { return task.openBlockerCount >= 1; });
    return Copy::Waiting::projectWaitingLine(reviews, decisions, blocked);
}

} // namespace

std::string signStatement(const SignStatementInputs& in)
{
    if (!in.project) return {};
    switch (in.mode) {
    case ProjectMode::timeline: {
        const auto calendar = in.calendar ? *in.calendar : platform::Calendar::utc();
        return Copy::Timeline::headline(in.timeline ? std::optional<ProjectTimeline>(*in.timeline) : std::nullopt,
                                        in.now, calendar, in.reference, in.locale);
    }
    case ProjectMode::overview: {
        // A Task list that is not there yet counts as work. Only an empty list with no hidden
        // complete Tasks means the Project has none.
        const bool hasWork = !in.tasks || !in.tasks->empty() || in.hiddenComplete > 0;
        const auto calendar = in.calendar ? *in.calendar : platform::Calendar::utc();
        return Copy::ProjectOverview::movedSince(in.hub ? std::optional<ProjectHub>(*in.hub) : std::nullopt, hasWork,
                                                 in.now, calendar);
    }
    case ProjectMode::board:
    case ProjectMode::list:
    case ProjectMode::knowledge:
    case ProjectMode::requests: return waitingStatement(in);
    }
    // The switch has no default, so a mode added without its own case ends here with an empty
    // sign.
    return {};
}

ModeControls modeControls(ProjectMode mode, const ProjectDetail& project, bool wide)
{
    ModeControls controls;
    const bool tasksMode = mode == ProjectMode::board || mode == ProjectMode::list;
    // The menu needs something to filter by: at least one Deliverable or one label.
    controls.filterMenu = tasksMode && (!project.deliverables.empty() || !project.sortedLabels().empty());
    controls.mine = tasksMode;
    controls.divider = tasksMode && wide;
    const bool guest = project.role == ProjectRole::guest;
    controls.clientPortal = mode == ProjectMode::timeline && project.client && project.client->open && !guest;
    controls.timelineControls = mode == ProjectMode::timeline;
    controls.people = mode != ProjectMode::overview && wide;
    if (controls.people) {
        for (const Membership& member : project.members) {
            // The limit skips only the avatar, and the loop goes on for the names: eight members
            // give six avatars and eight names in peopleHelp.
            if (controls.avatars.size() < 6) controls.avatars.push_back(member.user);
            controls.peopleHelp += (controls.peopleHelp.empty() ? "" : ", ") + member.user.name;
        }
    }
    return controls;
}

// The spacing counts only beside controls that take up width. A picker of 300 with wide controls
// of 200 needs 514 side by side and 300 stacked; without controls it needs 300 either way.
double arrangementWidth(const ControlsRowWidths& widths, ControlsArrangement arrangement)
{
    switch (arrangement) {
    case ControlsArrangement::wide:
        return widths.picker + (widths.wideControls > 0 ? controlsRowSpacing + widths.wideControls : 0);
    case ControlsArrangement::stacked: return std::max(widths.picker, widths.wideControls);
    case ControlsArrangement::narrow: return std::max(widths.picker, widths.narrowControls);
    }
    return widths.picker;
}

ControlsArrangement controlsArrangement(const ControlsRowWidths& widths, double room)
{
    // The order matters, as the first fit wins. With a picker of 300 and wide controls of 200, a
    // room of 520 gives wide and 400 gives stacked, while 250 gives narrow even if that does not
    // fit either. An exact fit counts as fitting.
    for (auto arrangement : {ControlsArrangement::wide, ControlsArrangement::stacked})
        if (arrangementWidth(widths, arrangement) <= room) return arrangement;
    return ControlsArrangement::narrow;
}

// ---- Toolbar ----------------------------------------------------------------------------------

ProjectToolbarModel projectToolbar(const ProjectDetail* project, bool isSample, AppPhase phase)
{
    ProjectToolbarModel toolbar;
    // Until the Project is loaded, every flag stays false and the help stays empty.
    if (!project) return toolbar;
    const bool guest = project->role == ProjectRole::guest;
    toolbar.transferMenu = !guest;
    // Set for guests as well, so it means something only together with transferMenu.
    toolbar.transferEnabled = !isSample;
    toolbar.transferHelp = std::string(isSample ? Copy::sampleDataBanner : std::string_view("Import or export Tasks"));
    // Stricter than the menu itself: a user who is not a team member can have the menu enabled
    // with import turned off.
    toolbar.importEnabled = phase == AppPhase::workspace && !isSample && project->isTeamMember();
    toolbar.settings = !guest;
    toolbar.newTask = true;
    return toolbar;
}

// ---- Screen state -----------------------------------------------------------------------------

void startCapture(ProjectScreenState& state)
{
    // Drops a capture left from an earlier edit, so the sheet starts a new one instead.
    state.editingCapture.reset();
    state.creating = true;
}

void editCapture(ProjectScreenState& state, Capture capture)
{
    state.editingCapture = std::move(capture);
    // The same flag serves new and edited captures; editingCapture tells them apart.
    state.creating = true;
}

void captureSheetClosed(ProjectScreenState& state)
{
    state.creating = false;
    state.editingCapture.reset();
}

void openSettings(ProjectScreenState& state, Copy::ProjectSettings::Section section)
{
    state.settingsSection = section;
    // Asking for the same section again while the settings are open would otherwise leave the
    // state equal to what it was, and the request could not be noticed.
    ++state.settingsAsked;
    state.settingUp = true;
}

void openSettingsFromToolbar(ProjectScreenState& state)
{
    state.settingsSection = Copy::ProjectSettings::Section::people;
    state.settingUp = true;
}

bool answerSettingsRequest(ProjectScreenState& state, const std::optional<ProjectSettingsRequest>& request,
                           std::int64_t projectId)
{
    // A request for another Project leaves the state untouched, and false tells the caller not to
    // clear it.
    if (!request || request->projectId != projectId) return false;
    openSettings(state, request->section);
    return true;
}

} // namespace kestrove::app
