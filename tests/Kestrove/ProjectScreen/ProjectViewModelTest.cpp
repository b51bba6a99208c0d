/*
 * Checks the functions that turn a Project, its Tasks, the inbox and the hub into what the Project
 * screen shows: mode, visible Tasks, sign, controls and toolbar. Most tests hold a table of
 * hand-written expectations and loop over it, often with SCOPED_TRACE naming the row that failed.
 * The fixtures start from boardProject and boardCard and are built afresh inside each test, so
 * tests don't depend on one another. Several tables point at fixtures, which must therefore be
 * declared first and stay alive through the loop. The last test instead drives one state object
 * through a sequence of calls, where later expectations build on earlier steps.
 */
#include "Kestrove/ProjectScreen/ProjectViewModel.h"

#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/TaskViewFilter.h"
#include "Platform/Calendar.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"
#include "tests/Kestrove/ProjectScreen/ProjectScreenTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace kestrove::test {
namespace {

using app::ProjectMode;

// The client flag decides whether requests mode is available: with no client attached, a stored
// requests mode falls back to overview.
ProjectDetail modeProject(std::optional<ProjectRole> role, bool client)
{
    auto project = boardProject(role);
    if (client) project.client = ProjectClient{"Harbour Ltd", true, 0};
    return project;
}

TEST(ProjectViewModelTest, TheShownModeFallsBackByRoleAndTheScreenShowsOnlyModesWithAPage)
{
    using enum ProjectMode;
    // An empty project stands for one that hasn't loaded. In these rows paged equals shown,
    // because every mode reached here has a page of its own.
    struct Case {
        const char* name;
        std::optional<ProjectMode> stored;
        ProjectMode defaultMode;
        std::optional<ProjectDetail> project;
        ProjectMode shown;
        ProjectMode paged;
    };
    // Before loading there is no role to judge by, so the stored mode or else the default is taken
    // as it is. Once loaded, a mode that isn't offered is replaced: a guest gets timeline, the
    // others get overview. The guest rows use overview both as stored mode and as default, so the
    // fallback must also reject a default the guest can't see.
    const Case cases[] = {
        {"not loaded: the stored mode", knowledge, overview, std::nullopt, knowledge, knowledge},
        {"not loaded, no entry: the default", std::nullopt, list, std::nullopt, list, list},
        {"offered mode", list, overview, modeProject(ProjectRole::member, false), list, list},
        {"requests without a client", requests, overview, modeProject(ProjectRole::member, false), overview, overview},
        {"requests with a client", requests, overview, modeProject(ProjectRole::lead, true), requests, requests},
        {"guest with overview stored sees the timeline", overview, overview, modeProject(ProjectRole::guest, true),
         timeline, timeline},
        {"guest with no entry and an overview default", std::nullopt, overview, modeProject(ProjectRole::guest, false),
         timeline, timeline},
        {"guest on the board", board, overview, modeProject(ProjectRole::guest, false), board, board},
        {"no role falls back to overview", requests, overview, modeProject(std::nullopt, false), overview, overview},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the optional into the nullable pointer the function takes. It points into the
        // cases array, which outlives the loop.
        const ProjectDetail* project = c.project ? &*c.project : nullptr;
        const auto shown = app::shownProjectMode(c.stored, c.defaultMode, project);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(app::pagedProjectMode(shown), c.paged);
    }
    // The picker offers the available modes that have a page, in order.
    EXPECT_EQ(app::offeredProjectModes(modeProject(ProjectRole::guest, true)), (std::vector{timeline, board, list}));
    // An admin of a Project with a client gets all six modes, so this also pins the full picker
    // order. The guest above has a client too, yet gets no requests mode.
    EXPECT_EQ(app::offeredProjectModes(modeProject(ProjectRole::admin, true)),
              (std::vector{overview, timeline, board, list, knowledge, requests}));
    EXPECT_EQ(app::projectModeTitle(overview), "Overview");
    EXPECT_EQ(app::projectModeTitle(requests), "Requests");
}

TEST(ProjectViewModelTest, KeysTitleAndRuleFollowTheShownMode)
{
    // The key joins the Project id with whether the mode is list, so moving between list and
    // another mode changes it, while board to timeline would not be told apart by the flag.
    EXPECT_EQ(app::showAllCompleteKey(42, ProjectMode::list), "42-true");
    EXPECT_EQ(app::showAllCompleteKey(42, ProjectMode::board), "42-false");
    // Until the Project has loaded the mode is ignored, so the key changes once on arrival even if
    // the mode stays the same.
    EXPECT_EQ(app::projectArrivalKey(false, ProjectMode::list), "loading");
    EXPECT_EQ(app::projectArrivalKey(true, ProjectMode::knowledge), "knowledge");
    const auto project = boardProject();
    EXPECT_EQ(app::projectWindowTitle(&project), "Lobby");
    // A null Project gets a generic title, so the window has a name while loading.
    EXPECT_EQ(app::projectWindowTitle(nullptr), "Project");
    for (auto [mode, rule] : {std::pair{ProjectMode::overview, true}, std::pair{ProjectMode::timeline, false},
                              std::pair{ProjectMode::board, false}, std::pair{ProjectMode::list, true},
                              std::pair{ProjectMode::knowledge, true}, std::pair{ProjectMode::requests, true}})
        EXPECT_EQ(app::headerRuleShown(mode), rule) << rawValue(mode);
}

// Tasks 1 to 6 of Project 17, each with what the rules look at.
std::vector<TaskSummary> filterTasks()
{
    // Person 9 plays a different part in Tasks 1, 2 and 3: primary owner, execution owner and
    // capturer. That lets one account id separate the member's rule from the guest's rule.
    auto owned = boardCard(1, boardBacklog);
    owned.primaryOwner = Person{9, "Ada", "A"};
    auto executing = boardCard(2, boardReady);
    executing.executionOwner = Person{9, "Ada", "A"};
    auto captured = boardCard(3, boardDoing);
    captured.capturedBy = Person{9, "Ada", "A"};
    auto urgent = boardCard(4, boardReview);
    urgent.label = TaskLabel{1, "Urgent", RouteColour::red, 0};
    urgent.deliverableId = 70;
    auto later = boardCard(5, boardDone);
    later.label = TaskLabel{2, "Later", RouteColour::blue, 1};
    later.deliverableId = 71;
    // Task 6 shares Deliverable 70 with Task 4 but has no label, which shows that a label filter
    // keeps unlabelled Tasks.
    auto plain = boardCard(6, boardBacklog);
    plain.deliverableId = 70;
    return {owned, executing, captured, urgent, later, plain};
}

// Reduces Tasks to their ids without sorting, so comparing the result checks the order as well as
// which Tasks passed.
std::vector<std::int64_t> visibleIds(const std::vector<TaskSummary>& tasks)
{
    std::vector<std::int64_t> out;
    for (const auto& task : tasks) out.push_back(task.id);
    return out;
}

TEST(ProjectViewModelTest, VisibleTasksPassTheDeliverableOwnerAndLabelRulesInOrder)
{
    auto project = boardProject();
    project.labels = std::vector<TaskLabel>{{1, "Urgent", RouteColour::red, 0}, {2, "Later", RouteColour::blue, 1}};
    // Copied after the labels are set, so the guest's Project differs from the member's in role
    // alone.
    auto guestProject = project;
    guestProject.role = ProjectRole::guest;
    const auto tasks = filterTasks();
    // Statuses stay at their default here, because the status rule is applied separately by
    // statusFiltered.
    const auto filter = [](bool mine, std::set<std::string> labels) {
        TaskViewFilter made;
        made.onlyMine = mine;
        made.labels = std::move(labels);
        return made;
    };
    struct Case {
        const char* name;
        const ProjectDetail* project;
        std::optional<std::int64_t> deliverable;
        TaskViewFilter filter;
        std::optional<std::int64_t> account;
        std::vector<std::int64_t> visible;
    };
    // In the last row Deliverable 70 leaves Tasks 4 and 6, and "urgent" keeps 4 by its label and 6
    // because it has none. filterTasks gives neither an owner, so account 40 matches only through
    // the owner boardCard puts on them. Mine without an account can't match anyone, so it filters
    // nothing instead of hiding everything.
    const Case cases[] = {
        {"nothing chosen", &project, std::nullopt, filter(false, {}), 9, {1, 2, 3, 4, 5, 6}},
        {"a Deliverable drops Tasks without one", &project, 70, filter(false, {}), 9, {4, 6}},
        {"Mine: primary or execution owner", &project, std::nullopt, filter(true, {}), 9, {1, 2}},
        {"Mine without an account shows every Task", &project, std::nullopt, filter(true, {}), std::nullopt,
         {1, 2, 3, 4, 5, 6}},
        {"a guest's Mine: only what they captured", &guestProject, std::nullopt, filter(true, {}), 9, {3}},
        {"a label keeps unlabelled Tasks, in any letter case", &project, std::nullopt, filter(false, {"urgent"}), 9,
         {1, 2, 3, 4, 6}},
        {"a label the Project lacks filters nothing", &project, std::nullopt, filter(false, {"gone"}), 9,
         {1, 2, 3, 4, 5, 6}},
        {"all three rules", &project, 70, filter(true, {"urgent"}), 40, {4, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visibleIds(app::visibleTasks(*c.project, &tasks, c.deliverable, c.filter, c.account)), c.visible);
    }
    // A null list means the Tasks haven't arrived. It must give an empty result and not be
    // dereferenced.
    EXPECT_TRUE(app::visibleTasks(project, nullptr, std::nullopt, {}, 9).empty()) << "no list counts as empty";
}

TEST(ProjectViewModelTest, TheListAppliesTheStatusRuleAndCountsIncludeUnloadedCompleteTasks)
{
    const auto tasks = filterTasks();
    TaskViewFilter readyAndReview;
    readyAndReview.statuses = {StageCategory::ready, StageCategory::review};
    // The board keeps the Backlog Tasks; the list drops them.
    EXPECT_EQ(visibleIds(app::statusFiltered(tasks, readyAndReview)), (std::vector<std::int64_t>{2, 4}));
    // An empty status set means no restriction, not that nothing matches.
    EXPECT_EQ(visibleIds(app::statusFiltered(tasks, {})), visibleIds(tasks));

    // The second argument is the number of complete Tasks not in the list. Tasks 1 and 6 make the
    // Backlog count 2, and loaded Task 5 plus 3 held back makes 4 complete.
    const auto counts = app::statusCounts(tasks, 3);
    EXPECT_EQ(counts.at(StageCategory::backlog), 2);
    EXPECT_EQ(counts.at(StageCategory::complete), 4) << "one loaded, three held back";
    EXPECT_EQ(app::statusCounts(tasks, 0).at(StageCategory::complete), 1);
}

TEST(ProjectViewModelTest, TheNoteNamesTheTargetAndTheRole)
{
    struct Case {
        bool ongoing;
        std::optional<std::string> target;
        std::optional<ProjectRole> role;
        std::string note;
    };
    // Ongoing wins over a target date, as the third row has both and shows no date. The separator
    // appears only when there is a role to follow it, so the first row ends after the target part.
    // An unknown role is still named, unlike a missing one.
    const Case cases[] = {
        {false, std::nullopt, std::nullopt, "Target not set"},
        {false, "2026-06-30", ProjectRole::lead, "Target 2026-06-30 \u00B7 Project lead"},
        {true, "2026-06-30", ProjectRole::admin, "Ongoing \u00B7 Company admin"},
        {true, std::nullopt, ProjectRole::guest, "Ongoing \u00B7 Guest"},
        {false, std::nullopt, ProjectRole::unknown, "Target not set \u00B7 Unknown role"},
        {false, std::nullopt, ProjectRole::member, "Target not set \u00B7 Member"},
    };
    for (const auto& c : cases) {
        auto project = boardProject(c.role);
        project.ongoing = c.ongoing;
        project.targetDate = c.target;
        EXPECT_EQ(app::projectNote(project), c.note);
    }
}

// The key is built from Project and kind alone, so two items of the same kind in one Project share
// it. The "Two decisions" case therefore needs items to be counted one by one, not merged by key.
InboxItem waitingItem(std::int64_t projectId, InboxKind kind)
{
    InboxItem item;
    item.key = "item-" + std::to_string(projectId) + "-" + std::string(rawValue(kind));
    item.kind = kind;
    item.project.id = projectId;
    return item;
}

TEST(ProjectViewModelTest, TheSignSaysWhatWaitsOnTheUserOrWhatMoved)
{
    const auto member = boardProject();
    const auto guest = boardProject(ProjectRole::guest);
    auto blocked = filterTasks();
    // Tasks 1 and 5 carry three blockers between them, yet the sign says two, since it counts
    // blocked Tasks and not blockers. Task 5 is complete and still counts.
    blocked[0].openBlockerCount = 1;
    blocked[4].openBlockerCount = 2;
    const std::vector<TaskSummary> none;
    Inbox oneReviewThreeDecisions;
    // The review for Project 99 must be ignored; counting it would make two reviews where the sign
    // is expected to say one.
    oneReviewThreeDecisions.items = {waitingItem(17, InboxKind::review), waitingItem(17, InboxKind::decisionRequest),
                                     waitingItem(17, InboxKind::readinessReassessment), waitingItem(17, InboxKind::decisionRequest),
                                     waitingItem(99, InboxKind::review)};
    Inbox twoDecisions;
    twoDecisions.items = {waitingItem(17, InboxKind::decisionRequest), waitingItem(17, InboxKind::decisionRequest)};
    ProjectHub hub;
    // The hub's start is 25 hours before the "now" used below. Both times are fixed, so the result
    // doesn't depend on when the test runs.
    hub.since = at("2026-03-04T09:00:00Z");
    hub.movedCount = 5;
    // UTC keeps day boundaries the same on every machine. The inputs hold a pointer to this
    // calendar, so it must outlive the calls.
    const auto calendar = platform::Calendar::utc();

    struct Case {
        const char* name;
        ProjectMode mode;
        const ProjectDetail* project;
        const std::vector<TaskSummary>* tasks;
        const Inbox* inbox;
        std::int64_t hiddenComplete;
        const ProjectHub* hub;
        std::string statement;
    };
    // The rows fix an order of precedence: the guest sentence, then reviews, decisions, blocked
    // Tasks and finally nothing waiting. The first three rows pass the blocked list too, so a
    // lower rule firing early would show up. On overview, an empty Project says nothing has moved
    // even though the hub reports 5 moves, and a missing hub gives an empty statement.
    const Case cases[] = {
        {"a guest", ProjectMode::board, &guest, &blocked, &oneReviewThreeDecisions, 0, nullptr,
         "You're a guest here. Follow the work and add Tasks to the Backlog."},
        {"reviews first", ProjectMode::list, &member, &blocked, &oneReviewThreeDecisions, 0, nullptr,
         "One Task waits on your review."},
        {"decisions before blocked Tasks", ProjectMode::knowledge, &member, &blocked, &twoDecisions, 0, nullptr,
         "Two decisions wait on you."},
        {"blocked Tasks of the whole list", ProjectMode::board, &member, &blocked, nullptr, 0, nullptr,
         "Two Tasks are blocked."},
        {"nothing", ProjectMode::board, &member, &none, nullptr, 0, nullptr, "Nothing waits on you."},
        {"overview of an empty Project", ProjectMode::overview, &member, &none, nullptr, 0, &hub,
         "Nothing has moved here yet."},
        {"overview without a hub", ProjectMode::overview, &member, nullptr, nullptr, 0, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each row, so no field carries over from the row before.
        app::SignStatementInputs in;
        in.mode = c.mode;
        in.project = c.project;
        in.tasks = c.tasks;
        in.inbox = c.inbox;
        in.hiddenComplete = c.hiddenComplete;
        in.hub = c.hub;
        in.now = at("2026-03-05T10:00:00Z");
        in.calendar = &calendar;
        EXPECT_EQ(app::signStatement(in), c.statement);
    }
    // Complete Tasks held back count as work.
    app::SignStatementInputs held;
    held.mode = ProjectMode::overview;
    held.project = &member;
    held.tasks = &none;
    // The loaded list is empty, but 2 held-back Tasks mean the Project isn't.
    held.hiddenComplete = 2;
    held.hub = &hub;
    held.now = at("2026-03-05T10:00:00Z");
    held.calendar = &calendar;
    // These two checks rule out the empty-Project sentence and a blank sign, and leave the wording
    // about movement open.
    EXPECT_NE(app::signStatement(held), "Nothing has moved here yet.");
    EXPECT_NE(app::signStatement(held), "");
}

TEST(ProjectViewModelTest, ModeControlsFollowTheModeTheProjectAndTheRoom)
{
    auto plain = boardProject();
    auto withLabels = plain;
    withLabels.labels = std::vector<TaskLabel>{{1, "Urgent", RouteColour::red, 0}};
    auto withDeliverable = plain;
    withDeliverable.deliverables = {projectDeliverable(70, "A", "Onboarding")};
    auto openClient = plain;
    openClient.client = ProjectClient{"Harbour", true, 0};
    auto guestOpenClient = openClient;
    guestOpenClient.role = ProjectRole::guest;
    // The members are added after the other Projects were copied from plain, so only plain has
    // these seven. Moving this line up would give them to the copies as well.
    for (int i = 1; i <= 7; ++i) plain.members.push_back(Membership{i, Person{i, "P" + std::to_string(i), ""}});

    struct Case {
        const char* name;
        ProjectMode mode;
        const ProjectDetail* project;
        bool wide;
        // The order must match the array built from controls in the loop below, because the
        // comparison goes by position.
        std::array<bool, 6> shown; // filter, mine, divider, portal, timeline, people
    };
    // The filter appears on board or list when there is a label or a Deliverable to filter by;
    // either is enough. The narrow row loses the divider and the people but keeps filter and Mine.
    // A guest doesn't get the client portal control, even with the same client as the member.
    const Case cases[] = {
        {"board without Deliverables or labels", ProjectMode::board, &plain, true, {false, true, true, false, false, true}},
        {"board with labels", ProjectMode::board, &withLabels, true, {true, true, true, false, false, true}},
        {"list with a Deliverable, narrow", ProjectMode::list, &withDeliverable, false,
         {true, true, false, false, false, false}},
        {"timeline with an open client", ProjectMode::timeline, &openClient, true, {false, false, false, true, true, true}},
        {"a guest's timeline", ProjectMode::timeline, &guestOpenClient, true, {false, false, false, false, true, true}},
        {"overview", ProjectMode::overview, &withLabels, true, {false, false, false, false, false, false}},
        {"knowledge", ProjectMode::knowledge, &withLabels, true, {false, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto controls = app::modeControls(c.mode, *c.project, c.wide);
        EXPECT_EQ((std::array{controls.filterMenu, controls.mine, controls.divider, controls.clientPortal,
                              controls.timelineControls, controls.people}),
                  c.shown);
    }
    // Seven members give six avatars, so the row stays short, while the help text still names all
    // seven.
    const auto people = app::modeControls(ProjectMode::board, plain, true);
    ASSERT_EQ(people.avatars.size(), 6u);
    EXPECT_EQ(people.avatars.back().name, "P6");
    EXPECT_EQ(people.peopleHelp, "P1, P2, P3, P4, P5, P6, P7");
}

TEST(ProjectViewModelTest, TheControlsRowTakesTheFirstArrangementThatFits)
{
    using enum app::ControlsArrangement;
    // Side by side, 200 and 300 need 514, which is 14 more than their sum, so 513 already stacks.
    // Stacked needs 300, so 299 turns narrow. Narrow is the last resort: it is also returned for a
    // room of 100, smaller than any of the three widths.
    const app::ControlsRowWidths widths{200, 300, 120};
    struct Case {
        double room;
        app::ControlsArrangement arrangement;
    };
    for (const auto& c : {Case{600, wide}, Case{514, wide}, Case{513, stacked}, Case{300, stacked}, Case{299, narrow},
                          Case{100, narrow}})
        EXPECT_EQ(app::controlsArrangement(widths, c.room), c.arrangement) << c.room;
    // The picker alone (overview) never needs to move.
    EXPECT_EQ(app::controlsArrangement({200, 0, 0}, 200), wide);
}

TEST(ProjectViewModelTest, TheToolbarOffersByRoleLoadAndSampleData)
{
    const auto member = boardProject(ProjectRole::member);
    const auto guest = boardProject(ProjectRole::guest);
    const auto unknown = boardProject(ProjectRole::unknown);
    const auto noRole = boardProject(std::nullopt);
    struct Case {
        const char* name;
        const ProjectDetail* project;
        bool sample;
        app::AppPhase phase;
        bool menu, menuEnabled, importEnabled, newTask;
        std::string help;
    };
    // Import needs a member's role, real data and the workspace phase together; losing any one of
    // them disables it. The menu stays enabled in the unknown-role, no-role and signed-out rows
    // because exporting is still offered, whereas sample data disables the whole menu and explains
    // why in the help text.
    const Case cases[] = {
        {"not loaded: refresh only", nullptr, false, app::AppPhase::workspace, false, false, false, false, ""},
        {"a member", &member, false, app::AppPhase::workspace, true, true, true, true, "Import or export Tasks"},
        {"a guest: refresh and New Task", &guest, false, app::AppPhase::workspace, false, true, false, true,
         "Import or export Tasks"},
        {"sample data", &member, true, app::AppPhase::workspace, true, false, false, true,
         "Sample data. Not connected to a server."},
        {"unknown role: exports only", &unknown, false, app::AppPhase::workspace, true, true, false, true,
         "Import or export Tasks"},
        {"no role: exports only", &noRole, false, app::AppPhase::workspace, true, true, false, true,
         "Import or export Tasks"},
        {"outside the workspace", &member, false, app::AppPhase::signedOut, true, true, false, true,
         "Import or export Tasks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto toolbar = app::projectToolbar(c.project, c.sample, c.phase);
        EXPECT_EQ(toolbar.transferMenu, c.menu);
        // Enabled state and help matter only while the menu is shown, so the values in the
        // not-loaded and guest rows are not compared.
        if (c.menu) {
            EXPECT_EQ(toolbar.transferEnabled, c.menuEnabled);
            EXPECT_EQ(toolbar.transferHelp, c.help);
        }
        EXPECT_EQ(toolbar.importEnabled, c.importEnabled);
        EXPECT_EQ(toolbar.newTask, c.newTask);
        // Worked out from the Project instead of listed in the table: it needs a loaded Project,
        // so the null row expects no settings, and a missing role still gets them.
        EXPECT_EQ(toolbar.settings, c.project && c.project->role != ProjectRole::guest) << "settings for all but guests";
    }
}

TEST(ProjectViewModelTest, CaptureAndSettingsActionsKeepTheScreenStateConsistent)
{
    using Section = Copy::ProjectSettings::Section;
    // One state object runs through the steps below, so their order matters: each expectation
    // includes what the calls before it left behind.
    app::ProjectScreenState state;
    Capture capture;
    capture.id = "c-1";
    app::editCapture(state, capture);
    EXPECT_TRUE(state.creating);
    ASSERT_TRUE(state.editingCapture);
    // A new Task after an edit starts without the capture.
    app::startCapture(state);
    EXPECT_TRUE(state.creating);
    EXPECT_FALSE(state.editingCapture);
    // The capture is set again first, so that closing the sheet has both fields to clear.
    app::editCapture(state, capture);
    app::captureSheetClosed(state);
    EXPECT_FALSE(state.creating);
    EXPECT_FALSE(state.editingCapture);

    // An overview link for Brief, then the toolbar: People, without counting a request.
    app::openSettings(state, Section::brief);
    EXPECT_EQ(state.settingsAsked, 1);
    // The section moves from brief to people, but the count stays at 1. Only openSettings raises
    // it, which is why the next call for brief brings it to 2.
    app::openSettingsFromToolbar(state);
    EXPECT_EQ(state.settingsSection, Section::people);
    EXPECT_EQ(state.settingsAsked, 1);
    EXPECT_TRUE(state.settingUp);
    app::openSettings(state, Section::brief);
    EXPECT_EQ(state.settingsSection, Section::brief);
    EXPECT_EQ(state.settingsAsked, 2);

    // A request for another Project is left for its screen.
    app::ProjectScreenState other;
    EXPECT_FALSE(app::answerSettingsRequest(other, app::ProjectSettingsRequest{7, Section::code}, 3));
    // Having no request at all is refused in the same way as one for Project 7 arriving at screen
    // 3.
    EXPECT_FALSE(app::answerSettingsRequest(other, std::nullopt, 3));
    // Comparing with a fresh state proves that a refused request changed nothing, not just the
    // settings fields.
    EXPECT_EQ(other, app::ProjectScreenState{});
    // When the ids match, the request acts like openSettings: it picks the section, raises the
    // count from 0 to 1 and opens the settings.
    EXPECT_TRUE(app::answerSettingsRequest(other, app::ProjectSettingsRequest{7, Section::code}, 7));
    EXPECT_EQ(other.settingsSection, Section::code);
    EXPECT_EQ(other.settingsAsked, 1);
    EXPECT_TRUE(other.settingUp);
}

} // namespace
} // namespace kestrove::test
