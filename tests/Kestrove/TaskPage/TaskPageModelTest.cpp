/*
 * Checks the decisions behind the task page as plain values, with no widget, store or event loop.
 * Two builders give a matching pair, Task 7 and its Project 3, and the tests copy these and change
 * just the fields a rule depends on. Most tests then run a table through one or two functions,
 * with SCOPED_TRACE naming the failing row. No test leaves state behind for another, so they can
 * run in any order.
 */
#include "Kestrove/TaskPage/TaskPageModel.h"

#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::PlanSection;
using app::TaskPageDisplay;

// The stage has id 12, which `pageProject` also lists, and `projectId` is that Project's id, so
// the two records agree. Only `canEdit` is granted here; `canRevise`, the description, the
// criteria and the source are left as constructed, and several tables count on that for their
// "nothing set" rows.
TaskDetail pageTask()
{
    TaskDetail task;
    task.id = 7;
    task.identifier = "KV-7";
    task.projectId = 3;
    task.title = "Lobby board";
    task.stage = Stage{12, "Doing", StageCategory::inProgress, 2};
    task.permissions.canEdit = true;
    return task;
}

// Returned by value, so a test that puts a pointer to it in a table must first keep it in a named
// local. Passing `std::nullopt` gives a Project in which the reader has no role.
ProjectDetail pageProject(std::optional<ProjectRole> role = ProjectRole::member)
{
    ProjectDetail project;
    project.id = 3;
    project.role = role;
    // Server order differs from board order.
    project.stages = {Stage{13, "Done", StageCategory::complete, 3}, Stage{12, "Doing", StageCategory::inProgress, 2},
                      Stage{11, "Backlog", StageCategory::backlog, 1}};
    return project;
}

// A present detail decides first. Without one, a finished load for this very Task means
// unavailable, even if a list still shows it. Otherwise the page is still waiting, with a preview
// if the Task is listed and a spinner if not.
TEST(TaskPageDisplay, FollowsTheStoreTheLoadAndTheLists)
{
    struct Case {
        const char* name;
        bool detail;
        // The id of the Task whose load has ended, or nothing while none has. Each row asks about
        // Task 7, so 8 counts as still loading and 7 without a detail as a load that found
        // nothing.
        std::optional<std::int64_t> loadedId;
        bool listed;
        TaskPageDisplay display;
        bool unavailable;
    };
    const Case cases[] = {
        {"loaded wins over everything", true, 7, true, TaskPageDisplay::loaded, false},
        {"loaded before its load ended", true, std::nullopt, false, TaskPageDisplay::loaded, false},
        {"listed and loading", false, std::nullopt, true, TaskPageDisplay::preview, false},
        {"listed, another Task's load ended", false, 8, true, TaskPageDisplay::preview, false},
        {"listed but the load brought nothing", false, 7, true, TaskPageDisplay::unavailable, true},
        {"unlisted and loading", false, std::nullopt, false, TaskPageDisplay::spinner, false},
        {"unlisted, the load brought nothing", false, 7, false, TaskPageDisplay::unavailable, true},
        {"unlisted, another Task's load ended", false, 8, false, TaskPageDisplay::spinner, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::taskPageDisplay(c.detail, c.loadedId, 7, c.listed), c.display);
        // Checked beside the display so that the two functions can't drift apart: the flag is true
        // in just the rows that expect the unavailable display.
        EXPECT_EQ(app::isTaskUnavailable(c.detail, c.loadedId, 7), c.unavailable);
    }
}

// The record holds one Task id that several pages may write. A page may put its own id there when
// its Task is unavailable, but may clear the record only while it holds that same id.
TEST(TaskPageUnavailable, NeverClearsAnotherTasksRecord)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> recorded;
        bool unavailable;
        std::optional<std::int64_t> afterChange;
        std::optional<std::int64_t> afterLeaving;
    };
    // Both functions start from `recorded`; the second isn't fed the result of the first. So the
    // second row expects 7 after the change, which replaces 8, yet still 8 after leaving, since 8
    // isn't this page's to clear.
    const Case cases[] = {
        {"nothing recorded, unavailable", std::nullopt, true, 7, std::nullopt},
        {"another recorded, unavailable", 8, true, 7, 8},
        {"this one recorded, available again", 7, false, std::nullopt, std::nullopt},
        {"another recorded, available", 8, false, 8, 8},
        {"nothing recorded, available", std::nullopt, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::unavailableAfterChange(c.recorded, 7, c.unavailable), c.afterChange);
        EXPECT_EQ(app::unavailableAfterLeaving(c.recorded, 7), c.afterLeaving);
    }
}

TEST(TaskPageInspector, AnUnavailableTaskHidesTheColumnWithoutChangingTheChoice)
{
    using Column = app::InspectorColumn;
    // The arguments are the stored choice and whether the Task is unavailable. The column needs
    // the first to be true and the second false.
    EXPECT_TRUE(Column::shown(true, false));
    EXPECT_FALSE(Column::shown(true, true));
    EXPECT_FALSE(Column::shown(false, false));
    // Writes are ignored while unavailable and when they change nothing.
    EXPECT_EQ(Column::write(false, true, true), std::nullopt);
    EXPECT_EQ(Column::write(true, true, false), std::nullopt);
    // The arguments are the wanted value, the stored choice and the unavailable flag. The result
    // is what to store, so an optional holding false means "hide the column" and must not be
    // confused with an empty one, which means "store nothing".
    EXPECT_EQ(Column::write(false, true, false), std::optional<bool>(false));
    EXPECT_EQ(Column::write(true, false, false), std::optional<bool>(true));
    // The three widths must stay in this order, or the ideal width would fall outside its own
    // limits.
    EXPECT_LE(Column::minimumWidth, Column::idealWidth);
    EXPECT_LE(Column::idealWidth, Column::maximumWidth);
}

TEST(TaskPageUnavailable, TheNoticeNamesTheSampleData)
{
    // The flag tells sample data from a real workspace, and it picks the message.
    const auto sample = app::UnavailableNotice::of(true);
    const auto real = app::UnavailableNotice::of(false);
    EXPECT_EQ(sample.title, "This Task is not available");
    EXPECT_EQ(sample.message, "The sample data includes only a few Tasks in full.");
    EXPECT_EQ(real.message, "It may be outside your Projects, or not in the last synced view.");
    EXPECT_EQ(real.symbol, "questionmark.folder");
}

TEST(TaskPagePlan, SectionsShowForTheirContentOrOnceOpened)
{
    TaskDetail withSteps = pageTask();
    withSteps.checklistSteps.resize(1);
    TaskDetail withDependents = pageTask();
    withDependents.dependents.resize(1);
    TaskDetail withDependencies = pageTask();
    withDependencies.dependencies.resize(1);
    TaskDetail withResolvedBlocker = pageTask();
    withResolvedBlocker.blockers.resize(1);
    // A default instant is enough to give the Blocker a resolution time. The row using it shows
    // that the section counts Blockers whether or not they are resolved.
    withResolvedBlocker.blockers[0].resolvedAt = Instant{};
    TaskDetail withSubtasks = pageTask();
    withSubtasks.subtasks.resize(2);

    struct Case {
        const char* name;
        TaskDetail task;
        std::set<PlanSection> open;
        // Filled by position in the rows below: checklist, prerequisites, Blockers, subtasks, then
        // one flag each for a checklist and for prerequisites that were opened by hand. All six
        // are booleans, so a swapped pair still compiles. Dependents and dependencies both turn on
        // the second flag.
        app::PlanFlags flags;
    };
    const Case cases[] = {
        {"empty Task", pageTask(), {}, {}},
        {"checklist steps", withSteps, {}, {true, false, false, false, false, false}},
        {"opened checklist autofocuses", pageTask(), {PlanSection::checklist}, {true, false, false, false, true, false}},
        {"dependents alone", withDependents, {}, {false, true, false, false, false, false}},
        {"dependencies", withDependencies, {}, {false, true, false, false, false, false}},
        {"opened prerequisites", pageTask(), {PlanSection::prerequisites}, {false, true, false, false, false, true}},
        {"a resolved Blocker still shows", withResolvedBlocker, {}, {false, false, true, false, false, false}},
        {"subtasks", withSubtasks, {}, {false, false, false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::PlanFlags::of(c.task, c.open), c.flags);
    }
}

// Opened sections and the update composer belong to one Task, so `changeTask` clears them only
// when the id really differs.
TEST(TaskPagePlan, AnotherTaskClosesOpenedSectionsAndTheComposer)
{
    app::TaskPageState state;
    state.taskId = 7;
    state.openSections = {PlanSection::checklist};
    state.addingUpdate = true;
    // The same id again must change nothing, or a repeated call would close what the reader has
    // just opened.
    app::changeTask(state, 7);
    EXPECT_EQ(state.openSections.size(), 1u);
    EXPECT_TRUE(state.addingUpdate);
    app::changeTask(state, 8);
    EXPECT_EQ(state.taskId, 8);
    EXPECT_TRUE(state.openSections.empty());
    EXPECT_FALSE(state.addingUpdate);
}

TEST(TaskPageBrief, DescriptionCallSourceAndPlaceholder)
{
    TaskDetail none = pageTask();
    TaskDetail empty = pageTask();
    empty.description = "";
    TaskDetail spaces = pageTask();
    // Only a string of length zero counts as no description. Nothing is trimmed, so three spaces
    // come back as three spaces.
    spaces.description = "   ";
    TaskDetail fromCall = pageTask();
    fromCall.description = "Show the lobby.";
    fromCall.fromSource = TaskSource{4, "T-4", "Weekly sync"};

    struct Case {
        const char* name;
        TaskDetail task;
        std::optional<std::string> description;
        std::optional<std::string> callSource;
    };
    const Case cases[] = {
        {"no description", none, std::nullopt, std::nullopt},
        {"an empty description", empty, std::nullopt, std::nullopt},
        {"spaces are shown as written", spaces, std::string("   "), std::nullopt},
        {"captured from a call", fromCall, std::string("Show the lobby."),
         std::string("Captured from the call \u201CWeekly sync\u201D.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = app::BriefBlock::of(c.task);
        EXPECT_EQ(block.description, c.description);
        EXPECT_EQ(block.callSource, c.callSource);
        // The placeholder is filled in even when there is a description, so its presence says
        // nothing; an empty `description` is the sign that there is none.
        EXPECT_EQ(block.placeholder, "No description yet.");
    }
}

TEST(TaskPageWorkHistory, AddUpdateNeedsEditAndAClosedComposer)
{
    TaskDetail readOnly = pageTask();
    readOnly.permissions.canEdit = false;
    // The second argument says whether the composer is open. The first flag of the result needs
    // both `canEdit` and a closed composer, and the second is true once the composer is open, so
    // the two don't appear together here.
    EXPECT_EQ(app::WorkHistoryBlock::of(pageTask(), false), (app::WorkHistoryBlock{true, false}));
    EXPECT_EQ(app::WorkHistoryBlock::of(pageTask(), true), (app::WorkHistoryBlock{false, true}));
    EXPECT_EQ(app::WorkHistoryBlock::of(readOnly, false), (app::WorkHistoryBlock{false, false}));
}

TEST(TaskPageToolbar, ItemsFollowPermissionsTheProjectAndSampleData)
{
    TaskDetail reviser = pageTask();
    reviser.permissions.canEdit = false;
    reviser.permissions.canRevise = true;
    TaskDetail noRevise = pageTask();
    noRevise.permissions.canRevise = false;
    // `canRevise` has three states: true, false and not said. This copy leaves it unsaid, and then
    // `canEdit` decides whether Edit is enabled.
    TaskDetail unsaid = pageTask();
    TaskDetail nothing = pageTask();
    nothing.permissions.canEdit = false;
    // The rows hold pointers to this object, so it must outlive the table.
    const ProjectDetail project = pageProject();

    // Each item has its own rule. The stage menu needs `canEdit` and a loaded Project, the More
    // menu needs `canEdit` and real data, and Edit follows `canRevise` before `canEdit`. The help
    // text depends on `canEdit` alone, so a reader who may revise but not edit has Edit enabled
    // without criteria being mentioned.
    struct Case {
        const char* name;
        TaskDetail task;
        const ProjectDetail* project;
        bool sample;
        bool stageMenu;
        bool editEnabled;
        std::string editHelp;
        bool moreMenu;
    };
    const std::string full = "Edit title, description and Acceptance Criteria";
    const std::string partial = "Edit title and description";
    const Case cases[] = {
        {"editor without canRevise follows canEdit", unsaid, &project, false, true, true, full, true},
        {"may revise, not edit", reviser, &project, false, false, true, partial, false},
        {"canRevise false disables Edit alone", noRevise, &project, false, true, false, full, true},
        {"Project not loaded", unsaid, nullptr, false, false, true, full, true},
        {"sample data has no More menu", unsaid, &project, true, true, true, full, false},
        {"no permission at all", nothing, &project, false, false, false, partial, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto toolbar = app::TaskPageToolbar::of(c.task, c.project, c.sample);
        EXPECT_EQ(toolbar.stageMenu, c.stageMenu);
        EXPECT_EQ(toolbar.editEnabled, c.editEnabled);
        EXPECT_EQ(toolbar.editHelp, c.editHelp);
        EXPECT_EQ(toolbar.moreMenu, c.moreMenu);
        EXPECT_EQ(toolbar.inspectorToggle, app::TaskPageToolbar::inspectorToggleOffered);
    }
    // With no Task to read permissions from, everything that acts on one stays off.
    const auto loading = app::TaskPageToolbar::loading();
    EXPECT_FALSE(loading.stageMenu || loading.moreMenu || loading.editEnabled);
}

TEST(TaskPageToolbar, TheStageMenuListsStagesInBoardOrderWithTheCurrentOneChecked)
{
    const ProjectDetail project = pageProject();
    // The Project lists its stages as 13, 12, 11 with positions 3, 2, 1. Sorting by position gives
    // Backlog, Doing, Done, and stage 12, the Task's own, lands at index 1.
    const auto toolbar = app::TaskPageToolbar::of(pageTask(), &project, false);
    // Fatal on a wrong count, because the checks below index into the list.
    ASSERT_EQ(toolbar.stages.size(), 3u);
    std::vector<std::string> names;
    for (const auto& entry : toolbar.stages) names.push_back(entry.stage.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Backlog", "Doing", "Done"}));
    EXPECT_FALSE(toolbar.stages[0].current);
    EXPECT_TRUE(toolbar.stages[1].current);
    EXPECT_EQ(toolbar.stages[1].symbol, std::optional<std::string>("checkmark"));
    EXPECT_EQ(toolbar.stages[2].symbol, std::nullopt);
}

// An unset field in the changes means "leave it alone", while an empty string means "clear it".
// The draft is compared with the Task character by character, so "Lobby board " with its trailing
// space is a change and is sent untrimmed.
TEST(TaskPageEdit, ChangesCarryOnlyWhatDiffersExactlyAsTyped)
{
    TaskDetail task = pageTask();
    task.description = "Old words";
    task.acceptanceCriteria = "- One";
    // It has no description at all, so an empty editor field must count as equal to it and send
    // nothing.
    TaskDetail bare = pageTask();

    struct Case {
        const char* name;
        TaskDetail task;
        app::TaskEditorDraft draft;
        std::optional<std::string> title;
        std::optional<std::string> description;
        std::optional<std::string> criteria;
    };
    // The last value in each draft says whether criteria may be edited; when false, even a changed
    // text such as "- Two" is held back. In the expected columns `{}` is unset, whereas
    // `std::string()` is an empty text that must be sent.
    const Case cases[] = {
        {"no change still edits with nothing", task, {"Lobby board", "Old words", "- One", true}, {}, {}, {}},
        {"a trailing space counts", task, {"Lobby board ", "Old words", "- One", true}, "Lobby board ", {}, {}},
        {"description and criteria", task, {"Lobby board", "New", "- Two", true}, {}, "New", "- Two"},
        {"criteria are never sent without edit", task, {"Lobby board", "Old words", "- Two", false}, {}, {}, {}},
        {"empty description on a Task without one", bare, {"Lobby board", "", "", true}, {}, {}, {}},
        {"cleared description is sent", task, {"Lobby board", "", "- One", true}, {}, std::string(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskChanges changes = app::makeChanges(c.draft, c.task);
        EXPECT_EQ(changes.title, c.title);
        EXPECT_EQ(changes.description, c.description);
        EXPECT_EQ(changes.acceptanceCriteria, c.criteria);
        // The draft has no say over these fields, so a value in one of them would overwrite
        // something the person never touched.
        EXPECT_FALSE(changes.deliverable || changes.parent || changes.primaryOwnerId || changes.executionOwner ||
                     changes.labelId || changes.startsOn || changes.dueOn);
        EXPECT_TRUE(changes.fieldValues.empty());
    }
}

TEST(TaskPageArrival, ShowsOnceArrivedOrInScreenshotMode)
{
    // The arguments are the Task that has arrived, the Task shown and screenshot mode. Another
    // Task's arrival doesn't count, and screenshot mode needs none.
    EXPECT_FALSE(app::arrivalShown(std::nullopt, 7, false));
    EXPECT_FALSE(app::arrivalShown(8, 7, false));
    EXPECT_TRUE(app::arrivalShown(7, 7, false));
    EXPECT_TRUE(app::arrivalShown(std::nullopt, 7, true));
}

TEST(TaskPageClientShare, LoadsOnlyForAFinishedTeamTask)
{
    TaskDetail complete = pageTask();
    complete.stage.category = StageCategory::complete;
    // Copied from the finished Task, so maintenance is the only difference and must alone be what
    // stops the load.
    TaskDetail maintained = complete;
    maintained.maintenance = Maintenance{};
    const ProjectDetail member = pageProject(ProjectRole::member);
    const ProjectDetail lead = pageProject(ProjectRole::lead);
    const ProjectDetail guest = pageProject(ProjectRole::guest);
    const ProjectDetail roleless = pageProject(std::nullopt);

    struct Case {
        const char* name;
        TaskDetail task;
        const ProjectDetail* project;
        // The Task's own id when the share should load, and nothing otherwise. It takes a loaded
        // Project, a complete stage, no maintenance record and a role of member or lead.
        std::optional<std::int64_t> key;
    };
    const Case cases[] = {
        {"complete, member", complete, &member, 7},
        {"complete, lead", complete, &lead, 7},
        {"in progress", pageTask(), &member, std::nullopt},
        {"maintenance", maintained, &member, std::nullopt},
        {"Project not loaded", complete, nullptr, std::nullopt},
        {"guest", complete, &guest, std::nullopt},
        {"no role", complete, &roleless, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::clientShareKey(c.task, c.project), c.key);
    }

    // Both `open` and `concourseOn` must be true. They are switched one at a time, so each is seen
    // to block the load on its own, and a null record loads nothing.
    ProjectConcourse concourse;
    EXPECT_FALSE(app::loadsClientShare(nullptr));
    concourse.open = true;
    EXPECT_FALSE(app::loadsClientShare(&concourse));
    concourse.concourseOn = true;
    EXPECT_TRUE(app::loadsClientShare(&concourse));
    concourse.open = false;
    EXPECT_FALSE(app::loadsClientShare(&concourse));
}

TEST(TaskPageHold, DismissingAnOlderNoticeLeavesTheNewerOne)
{
    app::HoldNotice older;
    older.id = "older";
    app::HoldNotice newer;
    newer.id = "newer";
    // The first argument is the notice now showing, the second the one being dismissed. They must
    // match for the notice to go, so a late dismissal can't remove one that has since replaced it.
    EXPECT_EQ(app::afterDismiss(newer, older), std::optional<app::HoldNotice>(newer));
    EXPECT_EQ(app::afterDismiss(newer, newer), std::nullopt);
    EXPECT_EQ(app::afterDismiss(std::nullopt, newer), std::nullopt);
}

TEST(TaskPageHold, OpensTheFirstPrerequisiteWithTheIdentifier)
{
    TaskDetail task = pageTask();
    task.dependencies.resize(3);
    task.dependencies[0].prerequisite = {21, "KV-21", "First", {}};
    task.dependencies[1].prerequisite = {22, "KV-22", "Second", {}};
    // Shares its identifier with the entry before it but has another id, so the lookup must return
    // 22, the first in list order, and not 23.
    task.dependencies[2].prerequisite = {23, "KV-22", "Same code", {}};
    EXPECT_EQ(app::prerequisiteToOpen(task, "KV-22"), std::optional<std::int64_t>(22));
    EXPECT_EQ(app::prerequisiteToOpen(task, "KV-99"), std::nullopt);
}

TEST(TaskPageTitle, IdentifierWithTheTitleWhereThereIsNoSubtitle)
{
    const auto title = app::TaskWindowTitle::of(pageTask());
    EXPECT_EQ(title.title, "KV-7");
    EXPECT_EQ(title.subtitle, "Lobby board");
    // Joined with a spaced em dash, for windows that have only one line for both.
    EXPECT_EQ(title.joined(), "KV-7 \u2014 Lobby board");
}

} // namespace
} // namespace kestrove::test
