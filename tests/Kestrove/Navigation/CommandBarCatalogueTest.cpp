/*
 * Checks which entries the command bar offers and what running them does to the model, the store,
 * the clipboard and the requests sent. The catalogue is built from the model's present state at
 * each call, so a test first fills the store or sets the path and then asks for entries. An entry
 * that talks to the server is run, the executor is stepped with run(), and the request held by the
 * transport is inspected and answered. The last tests cover the walk that loads Task lists ahead
 * of a search, and the session that closes the bar before an entry acts.
 */
#include "Kestrove/Navigation/CommandBarCatalogue.h"

#include "Kestrove/Navigation/CommandBarSearch.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/support/kit/TaskFixtures.h"
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <stdlib.h>

namespace kestrove::test {
namespace {

using app::AppProperty;
using app::CommandBarCommand;
using app::CommandBarListing;
using app::Destination;
using app::WorkspaceSheet;

ProjectOverview overviewLine(std::int64_t id, std::string name, std::string key, RouteColour route)
{
    ProjectOverview project;
    project.id = id;
    project.name = std::move(name);
    project.key = std::move(key);
    project.routeColour = route;
    return project;
}

// Position defaults to 0, so stages sharing a category need positions of their own wherever the
// order between them matters.
Stage stageOf(std::int64_t id, std::string name, StageCategory category, std::int64_t position = 0)
{
    Stage stage;
    stage.id = id;
    stage.name = std::move(name);
    stage.category = category;
    stage.position = position;
    return stage;
}

// The Project id is stored in the Task and is separate from the key of the list the Task is put
// under; callers keep the two equal.
TaskSummary listedTask(std::int64_t id, std::int64_t projectId, std::string identifier, std::string title, Stage stage)
{
    TaskSummary task;
    task.id = id;
    task.projectId = projectId;
    task.identifier = std::move(identifier);
    task.title = std::move(title);
    task.stage = std::move(stage);
    return task;
}

// Keeps order and duplicates, so comparing the result also catches an entry that is moved or
// offered twice.
std::vector<std::string> catalogueIds(const std::vector<CommandBarCommand>& commands)
{
    std::vector<std::string> ids;
    for (const auto& command : commands) ids.push_back(command.id);
    return ids;
}

// The locale's grouping is part of a text: the test chooses the locale.
class ScopedLocale {
public:
    // LC_ALL takes precedence over the other locale variables, so setting it is enough. The
    // environment belongs to the whole process, which is why the old value has to come back at the
    // end of the scope, also when a failed ASSERT leaves the test early.
    explicit ScopedLocale(const char* locale)
    {
        // Copied into a string at once: the pointer from getenv may no longer be valid after
        // setenv changes the variable.
        if (const char* before = std::getenv("LC_ALL")) previous_ = before;
        ::setenv("LC_ALL", locale, 1);
    }
    ~ScopedLocale()
    {
        // A variable that was absent before is removed again, not left behind with a value, so
        // later tests meet the environment as it was.
        if (previous_)
            ::setenv("LC_ALL", previous_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    // A copy would restore the variable a second time, at the end of its own life, and could undo
    // a change made in between.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    // No value means LC_ALL was not set when the scope began.
    std::optional<std::string> previous_;
};

// Fixture with the model already in a workspace. The helpers write straight into the store, so no
// request is needed to set a scene and those seen on the transport come from what the test runs.
class CommandBarCatalogueTest : public AppModelTest {
protected:
    // Raised by the callback given to the catalogue, which is how running "switch-company" shows
    // itself here. GoogleTest makes a new fixture for each test, so it starts at 0.
    int companiesShown = 0;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }

    // Entries hold a callback that captures this fixture, so they must not be run after it is
    // gone. Being built anew each time, an entry fetched earlier does not pick up texts that
    // changed since.
    std::vector<CommandBarCommand> catalogue(CommandBarListing listing = CommandBarListing::everything)
    {
        return app::commandBarCatalogue(*model, listing, [this] { ++companiesShown; });
    }

    // Finds an entry by id and hands out a copy, so it can be run after the list is gone.
    CommandBarCommand entry(const std::string& id, CommandBarListing listing = CommandBarListing::everything)
    {
        for (auto& command : catalogue(listing))
            if (command.id == id) return command;
        // ASSERT macros return without a value and cannot be used in a function that returns one.
        // The failure is recorded instead and the caller goes on with a blank command.
        ADD_FAILURE() << "no entry " << id;
        return {};
    }

    // Sets a new overview as a whole: Projects or a decisions count from an earlier call do not
    // carry over, and leaving out the count means 0.
    void holdOverview(std::vector<ProjectOverview> projects, std::int64_t decisions = 0)
    {
        Overview overview;
        overview.projects = std::move(projects);
        overview.board.decisions = decisions;
        model->store()->setOverview(overview);
    }

    // The Task page of KV-41 (Project 5, in backlog, readiness not approved) on top, held by the store.
    void openTaskPage(std::function<void(TaskDetail&)> adjust = {})
    {
        TaskDetail task;
        task.id = 41;
        task.identifier = "KV-41";
        task.projectId = 5;
        task.title = "Keyboard shortcuts for moving cards";
        task.stage = stageOf(1, "Backlog", StageCategory::backlog);
        task.readinessStatus = ReadinessStatus::notApproved;
        // Runs after the defaults and before the id is read, so a test may change any field, the
        // id included. With id 42, both the store's key and the route on top become 42.
        if (adjust) adjust(task);
        // Read before the Task is moved into the store, since the route below still needs it.
        const std::int64_t id = task.id;
        model->store()->setTaskDetails({{id, std::move(task)}});
        // Task 40 lies beneath as a page whose detail was not put in the store, so the entries
        // appear only if the catalogue looks at the last route of the path.
        model->setPath({app::TaskRoute{40}, app::TaskRoute{id}});
    }

    // The one request held, answered with `status`.
    HTTPRequest answerHeld(int status, std::string body = {})
    {
        // The first run lets an action just started get as far as sending its request; the one
        // after the answer lets the waiting code finish, so toasts and follow-up requests are
        // there when this returns.
        run();
        const auto held = transport->held();
        // Exactly one request is expected. With none or several, answering the first could hide a
        // mistake, so the failure names the number and an empty request goes back.
        if (held.size() != 1) {
            ADD_FAILURE() << held.size() << " requests held";
            return {};
        }
        HTTPResponse response;
        response.status = status;
        response.body = std::move(body);
        transport->respondAt(0, response);
        run();
        // This is from the copy taken before the answer, so the request can still be examined once
        // the transport has let it go.
        return held[0];
    }

    // Project 5 is the one openTaskPage gives its Task, which is what joins the Task to these
    // stages. They are held in the order given, sorted or not.
    void holdProjectStages(std::vector<Stage> stages)
    {
        ProjectDetail project;
        project.id = 5;
        project.name = "Apollo";
        project.stages = std::move(stages);
        model->store()->setProjectDetails({{5, project}});
    }

    // Keeps the order of the model's toasts; tests take back() as the latest message.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& toast : model->toasts()) texts.push_back(toast.message);
        return texts;
    }
};

// What each kind of person is offered with no Task page open, in catalogue order.
TEST_F(CommandBarCatalogueTest, OffersEachRoleItsEntries)
{
    // Whole lists are compared, so an entry too many fails as surely as a missing one. Against the
    // member's ten, an admin gains "invite"; a guest loses the brief, the decisions, "new-project"
    // and "add-transcript". An admin on sample data has neither "invite" nor "add-transcript".
    const struct {
        const char* name;
        CompanyRole role;
        bool sample;
        std::vector<std::string> ids;
    } cases[] = {
        {"member", CompanyRole::member, false,
         {"go-brief", "go-overview", "go-decisions", "project-5", "new-project", "add-transcript", "switch-company",
          "refresh", "appearance", "sign-out"}},
        {"admin", CompanyRole::admin, false,
         {"go-brief", "go-overview", "go-decisions", "project-5", "new-project", "add-transcript", "switch-company",
          "invite", "refresh", "appearance", "sign-out"}},
        {"guest", CompanyRole::guest, false,
         {"go-overview", "project-5", "switch-company", "refresh", "appearance", "sign-out"}},
        {"sample data", CompanyRole::admin, true,
         {"go-brief", "go-overview", "go-decisions", "project-5", "new-project", "switch-company", "refresh",
          "appearance", "sign-out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterWorkspace(9, 3, c.role);
        // Set in both directions on each round, so the sample case does not depend on what the
        // rounds before it left.
        model->setIsSample(c.sample);
        holdOverview({overviewLine(5, "Apollo", "AP", RouteColour::blue)});
        EXPECT_EQ(catalogueIds(catalogue()), c.ids);
        EXPECT_EQ(entry("sign-out").title, c.sample ? "Leave sample data" : "Sign out");
    }
}

// Every text, symbol and mark of the admin's listing, with one Task list loaded.
TEST_F(CommandBarCatalogueTest, EntriesCarryTheirTextsSymbolsAndMarks)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    holdOverview({overviewLine(5, "Apollo", "AP", RouteColour::blue)}, 2);
    model->store()->setTaskLists({{5, {listedTask(40, 5, "AP-40", "Fix the sign-in error", stageOf(3, "Doing",
                                                                                                  StageCategory::inProgress))}}});
    // The optional fields tell "has none" from "has an empty text": a row with nullopt demands
    // that the entry carries no value at all.
    struct Row {
        std::string id, section, title;
        std::optional<std::string> subtitle;
        std::string symbol;
        std::optional<RouteColour> route;
        std::optional<std::string> identifier;
        bool keepsOpen;
    };
    // Among these rows the route colour belongs to the Project, the identifier to the Task, and
    // staying open to "switch-company". The Project's subtitle is its key, the Task's is its stage
    // name, and "2 items" comes from the decisions count 2 set above.
    const std::vector<Row> expected{
        {"go-brief", "Go to", "Daily brief", std::nullopt, "sunrise", std::nullopt, std::nullopt, false},
        {"go-overview", "Go to", "Dashboard", std::nullopt, "square.grid.2x2", std::nullopt, std::nullopt, false},
        {"go-decisions", "Go to", "Waiting on you", "2 items", "tray", std::nullopt, std::nullopt, false},
        {"project-5", "Go to", "Apollo", "AP", "circle.fill", RouteColour::blue, std::nullopt, false},
        {"task-40", "Tasks", "Fix the sign-in error", "Doing", "play.circle", std::nullopt, "AP-40", false},
        {"new-project", "Actions", "New Project\u2026", "Ctrl+Shift+N", "plus.square", std::nullopt, std::nullopt, false},
        {"add-transcript", "Actions", "Add call transcript\u2026", "Ctrl+Shift+T", "waveform", std::nullopt,
         std::nullopt, false},
        {"switch-company", "Actions", "Switch company\u2026", "Company", "building.2", std::nullopt, std::nullopt, true},
        {"invite", "Actions", "Invite people\u2026", "Company", "person.badge.plus", std::nullopt, std::nullopt, false},
        {"refresh", "Actions", "Refresh", "Ctrl+R", "arrow.clockwise", std::nullopt, std::nullopt, false},
        {"appearance", "Actions", "Use light appearance", std::nullopt, "sun.max", std::nullopt, std::nullopt, false},
        {"sign-out", "Actions", "Sign out", std::nullopt, "rectangle.portrait.and.arrow.right", std::nullopt,
         std::nullopt, false},
    };
    const auto shown = catalogue();
    // Must stop the test on a mismatch, since the loop reads both lists with the same index.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(shown[i].id, expected[i].id);
        EXPECT_EQ(shown[i].section, expected[i].section);
        EXPECT_EQ(shown[i].title, expected[i].title);
        EXPECT_EQ(shown[i].subtitle, expected[i].subtitle);
        EXPECT_EQ(shown[i].symbol, expected[i].symbol);
        EXPECT_EQ(shown[i].route, expected[i].route);
        EXPECT_EQ(shown[i].identifier, expected[i].identifier);
        EXPECT_EQ(shown[i].keepsOpen, expected[i].keepsOpen);
        // An entry with no action would look right in the bar and fail when chosen.
        EXPECT_TRUE(shown[i].run);
    }
}

TEST_F(CommandBarCatalogueTest, WaitingOnYouCountsItemsInTheSingularOnlyForOne)
{
    // The case 21 shows that the singular goes by the whole number and not by its last digit: 1
    // gives "1 item", 21 gives "21 items".
    for (const auto& [count, subtitle] : {std::pair{0, "0 items"}, std::pair{1, "1 item"}, std::pair{2, "2 items"},
                                          std::pair{21, "21 items"}}) {
        holdOverview({}, count);
        EXPECT_EQ(entry("go-decisions").subtitle, subtitle) << count;
    }
}

// Lists by Project id, lower first, whatever the overview's order; Tasks in their list's order;
// the symbol by the stage's category.
TEST_F(CommandBarCatalogueTest, LoadedTasksComeByProjectIdWithTheirStageSymbols)
{
    // The overview names 7 before 3 on purpose. Tasks must still come from list 3 first, while the
    // Project entries checked at the end keep 7 in front.
    holdOverview({overviewLine(7, "Seven", "SV", RouteColour::red), overviewLine(3, "Three", "TH", RouteColour::green)});
    model->store()->setTaskLists({
        {7,
         {listedTask(72, 7, "SV-2", "Second", stageOf(1, "Ideas", StageCategory::backlog)),
          listedTask(71, 7, "SV-1", "First", stageOf(2, "Ready", StageCategory::ready))}},
        {3,
         {listedTask(31, 3, "TH-1", "Look", stageOf(4, "Review", StageCategory::review)),
          listedTask(32, 3, "TH-2", "Done", stageOf(5, "Shipped", StageCategory::complete)),
          listedTask(33, 3, "TH-3", "Odd", stageOf(6, "Elsewhere", StageCategory::unknown)),
          listedTask(34, 3, "TH-4", "Doing", stageOf(7, "Doing", StageCategory::inProgress))}},
    });
    std::vector<std::pair<std::string, std::string>> tasks;
    for (const auto& command : catalogue())
        if (command.section == "Tasks") tasks.emplace_back(command.id, command.symbol);
    // In list 7, Task 72 stays ahead of 71, so Tasks are not sorted by their own id. A stage of
    // unknown category gets the same dashed circle as backlog.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"task-31", "eye"},          {"task-32", "checkmark.seal"},       {"task-33", "circle.dashed"},
        {"task-34", "play.circle"},  {"task-72", "circle.dashed"},        {"task-71", "circle.dotted.circle"},
    };
    EXPECT_EQ(tasks, expected);
    // Index 2 is the last of the fixed places to go; the Projects begin right behind it, at index
    // 3.
    EXPECT_EQ(catalogueIds(catalogue())[2], "go-decisions");
    EXPECT_EQ(catalogueIds(catalogue())[3], "project-7") << "Projects keep the overview's order";
}

// The Task's own section comes before "Go to" when it is offered, so the first id is enough to
// tell whether it is there: "go-brief" means it is not.
TEST_F(CommandBarCatalogueTest, TheTaskSectionNeedsAnOpenTaskTheStoreHolds)
{
    EXPECT_EQ(catalogueIds(catalogue()).front(), "go-brief") << "no Task page";
    model->setPath({app::TaskRoute{41}});
    EXPECT_EQ(catalogueIds(catalogue()).front(), "go-brief") << "a Task page the store does not hold";

    openTaskPage();
    const auto shown = catalogue();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, "copy-context");
    EXPECT_EQ(shown[0].section, "KV-41");
    EXPECT_EQ(shown[0].title, "Copy context for agents");
    EXPECT_EQ(shown[0].subtitle, "From the statement of record");
    EXPECT_EQ(shown[0].symbol, "doc.on.clipboard");
    EXPECT_EQ(shown[1].id, "copy");
    EXPECT_EQ(shown[1].title, "Copy identifier");
    EXPECT_EQ(shown[1].subtitle, "KV-41");
    EXPECT_EQ(shown[1].symbol, "doc.on.doc");
    EXPECT_EQ(shown[2].id, "go-brief");

    // Only the page on top counts.
    model->setPath({app::TaskRoute{41}, app::TaskRoute{40}});
    // The store still holds Task 41, but its page is now under that of Task 40, for which no
    // detail is held.
    EXPECT_EQ(catalogueIds(catalogue()).front(), "go-brief");
}

// Which of the Task's own actions are offered.
TEST_F(CommandBarCatalogueTest, TaskActionsFollowPermissionsReadinessStagesAndTheAccount)
{
    const std::vector<Stage> board{stageOf(1, "Backlog", StageCategory::backlog),
                                   stageOf(2, "Ready", StageCategory::ready),
                                   stageOf(9, "Done", StageCategory::complete)};
    // Each row varies what a group of entries depends on. Approval needs the permission and a
    // readiness other than approved, so unknown still offers it. "advance" needs a later stage on
    // the board and is offered here even with readiness not approved. "take" needs the permission
    // and an account.
    const struct {
        const char* name;
        bool canApprove;
        ReadinessStatus readiness;
        bool canTake;
        bool signedIn;
        std::optional<Stage> stage; // with the Project's stages held; none without them
        std::vector<std::string> ids;
    } cases[] = {
        {"may approve", true, ReadinessStatus::notApproved, false, true, std::nullopt,
         {"approve", "copy-context", "copy"}},
        {"already approved", true, ReadinessStatus::approved, false, true, std::nullopt, {"copy-context", "copy"}},
        {"may not approve", false, ReadinessStatus::notApproved, false, true, std::nullopt, {"copy-context", "copy"}},
        {"a next stage", false, ReadinessStatus::notApproved, false, true, board[0],
         {"advance", "copy-context", "copy"}},
        {"the last stage", false, ReadinessStatus::approved, false, true, board[2], {"copy-context", "copy"}},
        {"may take", false, ReadinessStatus::approved, true, true, std::nullopt, {"take", "copy-context", "copy"}},
        {"may take, no account", false, ReadinessStatus::approved, true, false, std::nullopt, {"copy-context", "copy"}},
        {"all of them", true, ReadinessStatus::unknown, true, true, board[1],
         {"approve", "advance", "take", "copy-context", "copy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the account that an earlier case may have taken away; the last case, after
        // the one without an account, relies on it.
        enterWorkspace();
        if (!c.signedIn) model->store()->setAccount(std::nullopt);
        // Stages held for an earlier case would otherwise let "advance" show up in a case that has
        // none.
        model->store()->setProjectDetails({});
        if (c.stage) holdProjectStages(board);
        openTaskPage([&](TaskDetail& task) {
            task.permissions.canApproveReadiness = c.canApprove;
            task.permissions.canTakeExecution = c.canTake;
            task.readinessStatus = c.readiness;
            if (c.stage) task.stage = *c.stage;
        });
        // The section is titled with the Task's identifier, so filtering by it leaves the Task's
        // own entries and keeps their order.
        std::vector<std::string> ids;
        for (const auto& command : catalogue())
            if (command.section == "KV-41") ids.push_back(command.id);
        EXPECT_EQ(ids, c.ids);
    }
}

// The stage named is the first of the next category in board order, and the move goes there.
TEST_F(CommandBarCatalogueTest, AdvanceNamesAndMovesToTheNextStage)
{
    // Given out of order, with no stage of category ready. From Backlog the next category present
    // is therefore in progress, and there Doing (position 1) wins over Doing late (position 2),
    // though its id 6 is higher than 3. Later, in the same category as Backlog, is passed over.
    holdProjectStages({stageOf(4, "Review", StageCategory::review), stageOf(3, "Doing late", StageCategory::inProgress, 2),
                       stageOf(6, "Doing", StageCategory::inProgress, 1), stageOf(2, "Later", StageCategory::backlog, 1),
                       stageOf(1, "Backlog", StageCategory::backlog, 0), stageOf(8, "Shipped", StageCategory::complete),
                       stageOf(9, "Parked", StageCategory::unknown)});
    // A current stage of unknown category leads to the first backlog stage, while a complete one
    // has nowhere further to go. The target 0 in that row is not used, as the round ends before it
    // is read.
    const struct {
        Stage current;
        std::optional<std::string> title;
        std::int64_t target;
    } cases[] = {
        {stageOf(1, "Backlog", StageCategory::backlog), "Move to Doing", 6},
        {stageOf(2, "Later", StageCategory::backlog, 1), "Move to Doing", 6},
        {stageOf(3, "Doing late", StageCategory::inProgress, 2), "Move to Review", 4},
        {stageOf(9, "Parked", StageCategory::unknown), "Move to Backlog", 1},
        {stageOf(8, "Shipped", StageCategory::complete), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.name);
        openTaskPage([&](TaskDetail& task) {
            task.stage = c.current;
            // The move rules let it go forward.
            task.readinessStatus = ReadinessStatus::approved;
        });
        // Searched for by hand because entry() records a failure when the id is missing, and here
        // its absence is the expected result of the last case.
        std::optional<CommandBarCommand> advance;
        for (auto& command : catalogue())
            if (command.id == "advance") advance = command;
        ASSERT_EQ(advance.has_value(), c.title.has_value());
        if (!advance) continue;
        EXPECT_EQ(advance->title, *c.title);
        EXPECT_EQ(advance->symbol, "arrow.right.circle");
        EXPECT_FALSE(advance->subtitle);
        advance->run();
        // The answer carries a fixture Task; what matters for the move is the request handed back,
        // which must name the target stage's id.
        const auto move = answerHeld(200, json{{"task", taskDetailFixture()}}.dump());
        EXPECT_EQ(move.method, HTTPMethod::put);
        EXPECT_EQ(apiPath(move), "tasks/41/stage");
        EXPECT_EQ(jsonBody(move), JSONValue::object({{"stageId", JSONValue(c.target)}}));
        // The expected text is made from the title by cutting off its first eight characters:
        // "Move to Doing" leaves "Doing", giving "Moved to Doing."
        EXPECT_EQ(messages().back(), "Moved to " + c.title->substr(std::string("Move to ").size()) + ".");
        // A finished move may be followed by further requests. They are answered here because the
        // next round's answerHeld accepts exactly one held request.
        answerEveryHeldRequest(*transport, *executor);
    }
}

TEST_F(CommandBarCatalogueTest, ApproveAndTakeReportThroughTheModel)
{
    const std::string answer = json{{"task", taskDetailFixture()}}.dump();
    openTaskPage([](TaskDetail& task) {
        task.permissions.canApproveReadiness = true;
        task.permissions.canTakeExecution = true;
    });
    entry("approve").run();
    const auto approval = answerHeld(200, answer);
    EXPECT_EQ(approval.method, HTTPMethod::post);
    EXPECT_EQ(apiPath(approval), "tasks/41/readiness_approval");
    EXPECT_EQ(messages(), std::vector<std::string>{"Readiness approved."});
    // Clears the way for "take": leftover requests would break the count of one in answerHeld, and
    // the approval's toast would break the count of toasts below.
    answerEveryHeldRequest(*transport, *executor);
    model->setToasts({});

    // A busy server: the failure offers to try again, and trying again assigns again.
    entry("take").run();
    const auto taking = answerHeld(503);
    EXPECT_EQ(apiPath(taking), "tasks/41");
    // The new owner sent is 9, the id of the signed-in account. The key is looked for as text, so
    // the body's other fields are left open.
    EXPECT_NE(taking.body.value_or("").find("\"execution_owner_id\":9"), std::string::npos) << *taking.body;
    ASSERT_EQ(model->toasts().size(), 1u);
    ASSERT_TRUE(model->toasts()[0].action);
    EXPECT_EQ(model->toasts()[0].action->title, "Try again");
    // The toast's action returns a task that has to be started, unlike the run of a catalogue
    // entry, which starts its work itself.
    start(model->toasts()[0].action->run());
    const auto again = answerHeld(200, answer);
    EXPECT_EQ(apiPath(again), "tasks/41");
    // The latest message is compared, since the toast about the failure may still be in the list.
    EXPECT_EQ(messages().back(), "You are the Execution Owner.");
}

// System offers light; light offers dark; dark offers light again.
TEST_F(CommandBarCatalogueTest, TheAppearanceEntryOffersTheOtherAppearance)
{
    // Chosen explicitly, because the first step below must begin from the system setting.
    model->setAppearance(app::AppearancePreference::system);
    // Each step begins with the appearance the step before it left: system to light, light to
    // dark, dark to light. System is never reached again from here.
    const struct {
        const char* title;
        const char* symbol;
        app::AppearancePreference after;
    } steps[] = {{"Use light appearance", "sun.max", app::AppearancePreference::light},
                 {"Use dark appearance", "moon", app::AppearancePreference::dark},
                 {"Use light appearance", "sun.max", app::AppearancePreference::light}};
    for (const auto& step : steps) {
        // Fetched again on each step, since title, symbol and effect follow from the appearance at
        // the time the catalogue is built.
        const auto appearance = entry("appearance");
        EXPECT_EQ(appearance.title, step.title);
        EXPECT_EQ(appearance.symbol, step.symbol);
        appearance.run();
        EXPECT_EQ(model->appearance(), step.after);
    }
}

TEST_F(CommandBarCatalogueTest, TheCompanyListingSwitchesCompanies)
{
    Account account;
    account.id = 9;
    account.name = "Person";
    account.companies = {companyRef(3, CompanyRole::admin, "Larkfield"), companyRef(4, CompanyRole::member, "Harbour"),
                         companyRef(5, CompanyRole::guest, "Client Co")};
    model->store()->setAccount(account);
    // Makes company 3 the one shown, which decides both the subtitle of "switch-company" and the
    // row that carries the checkmark.
    model->store()->setCurrentCompany(account.companies[0]);

    auto switcher = entry("switch-company");
    EXPECT_EQ(switcher.subtitle, "Larkfield");
    switcher.run();
    // Running the entry calls the callback given to the catalogue and nothing more is needed from
    // the test; the company listing itself is asked for separately below.
    EXPECT_EQ(companiesShown, 1);

    const auto companies = catalogue(CommandBarListing::companies);
    struct Row {
        std::string id, section, title;
        std::optional<std::string> subtitle;
        std::string symbol;
    };
    // The subtitle is the role in that company, except for the one shown: Larkfield's admin role
    // gives way to "Shown now". The two ways to another company follow in a section of their own.
    const std::vector<Row> expected{
        {"company-3", "Switch company", "Larkfield", "Shown now", "checkmark"},
        {"company-4", "Switch company", "Harbour", "Company member", "building.2"},
        {"company-5", "Switch company", "Client Co", "Guest", "building.2"},
        {"join-company", "Other companies", "Join another company\u2026", std::nullopt, "ticket"},
        {"start-company", "Other companies", "Start a new company\u2026", std::nullopt, "plus"},
    };
    ASSERT_EQ(companies.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(companies[i].id, expected[i].id);
        EXPECT_EQ(companies[i].section, expected[i].section);
        EXPECT_EQ(companies[i].title, expected[i].title);
        EXPECT_EQ(companies[i].subtitle, expected[i].subtitle);
        EXPECT_EQ(companies[i].symbol, expected[i].symbol);
        EXPECT_FALSE(companies[i].keepsOpen);
    }

    // The company shown already: nothing changes and nothing is sent.
    model->setDestination(Destination::decisions());
    // The destination was just set to the decisions because a real switch lands on the overview,
    // as company 4 shows further down; staying put is then visible.
    const auto sentBefore = transport->requests().size();
    entry("company-3", CommandBarListing::companies).run();
    // Gives any work the entry might have queued the chance to send a request, so that the
    // unchanged count is not merely read too early.
    run();
    EXPECT_EQ(model->destination(), Destination::decisions());
    EXPECT_EQ(model->store()->currentCompany()->id, 3);
    EXPECT_EQ(transport->requests().size(), sentBefore);

    entry("company-4", CommandBarListing::companies).run();
    run();
    EXPECT_EQ(model->destination(), Destination::overview());
    EXPECT_EQ(model->store()->currentCompany()->id, 4);

    // No run() is needed before the check: the entries that open a sheet set it at once.
    entry("join-company", CommandBarListing::companies).run();
    EXPECT_EQ(model->sheet(), WorkspaceSheet{WorkspaceSheet::JoinCompany{}});
    entry("start-company", CommandBarListing::companies).run();
    EXPECT_EQ(model->sheet(), WorkspaceSheet{WorkspaceSheet::StartCompany{}});
}

TEST_F(CommandBarCatalogueTest, GoToEntriesGoThere)
{
    holdOverview({overviewLine(5, "Apollo", "AP", RouteColour::blue)});
    model->store()->setTaskLists({{5, {listedTask(40, 5, "AP-40", "Fix", stageOf(3, "Doing", StageCategory::inProgress))}}});
    // Project 6 is there as a control. Opening Project 5 must drop the focus kept for 5 and leave
    // that of 6 alone.
    model->setBoardFocus({{5, StageCategory::review}, {6, StageCategory::ready}});
    const struct {
        const char* id;
        Destination destination;
    } cases[] = {{"go-brief", Destination::brief()},
                 {"go-decisions", Destination::decisions()},
                 {"go-overview", Destination::overview()},
                 {"project-5", Destination::project(5)}};
    for (const auto& c : cases) {
        // Starts every case at a place none of the entries leads to, so an entry that does nothing
        // cannot pass.
        model->setDestination(Destination::project(99));
        entry(c.id).run();
        EXPECT_EQ(model->destination(), c.destination) << c.id;
    }
    EXPECT_EQ(model->boardFocus(), (std::map<std::int64_t, StageCategory>{{6, StageCategory::ready}}))
        << "the Project opens at the start of its board";

    entry("task-40").run();
    ASSERT_FALSE(model->path().empty());
    EXPECT_EQ(model->path().back(), app::TaskRoute{40});

    for (const auto& [id, sheet] : {std::pair{"new-project", WorkspaceSheet{WorkspaceSheet::NewProject{}}},
                                    std::pair{"add-transcript", WorkspaceSheet{WorkspaceSheet::AddTranscript{}}}}) {
        // The sheet left by the round before is put away, so a match must come from the entry just
        // run.
        model->setSheet(std::nullopt);
        entry(id).run();
        EXPECT_EQ(model->sheet(), sheet) << id;
    }
    // The admin's catalogue contains "invite", which a member's does not, so the role is set
    // before asking for it.
    enterWorkspace(9, 3, CompanyRole::admin);
    entry("invite").run();
    EXPECT_EQ(model->sheet(), WorkspaceSheet{WorkspaceSheet::Invite{}});
}

TEST_F(CommandBarCatalogueTest, CopyIdentifierLeavesOnlyTheIdentifierAndSaysSo)
{
    // The clipboard begins with both HTML and plain text, to show that copying replaces all
    // formats and does not leave the old HTML beside the new text. The clipboard takes ownership
    // of the object, so it is not deleted here.
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>before</b>"));
    rich->setText(QStringLiteral("before"));
    QGuiApplication::clipboard()->setMimeData(rich);
    openTaskPage();

    entry("copy").run();
    EXPECT_EQ(app::Clipboard::plainText(), "KV-41");
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].message, "Copied KV-41.");
    EXPECT_EQ(model->toasts()[0].tone, app::Tone::positive);
    EXPECT_EQ(model->toasts()[0].symbol, "checkmark.circle");
    // The toast is still there after 3400 ms and gone after another 100, so it ends within the
    // last tenth of a second before 3500 ms.
    advance(std::chrono::milliseconds(3400));
    EXPECT_EQ(model->toasts().size(), 1u);
    advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(CommandBarCatalogueTest, CopyContextLoadsThePackFirst)
{
    // Fixes the grouping for the token count: 12345 reads "12,345" in this locale, and other
    // locales may group differently. It holds until the end of the test.
    const ScopedLocale english("en_US.UTF-8");
    openTaskPage();
    ContextPack pack;
    pack.markdown = "# KV-41 Keyboard shortcuts\n\nMove cards with the keys.";
    pack.context.task.id = 41;
    pack.context.task.identifier = "KV-41";
    pack.context.estimatedTokens = 12345;
    pack.context.budgetTokens = 16000;

    entry("copy-context").run();
    run();
    // Copying waits for the pack: the entry first asks the server for the Task's context, and
    // clipboard and toast are checked once that is answered.
    ASSERT_TRUE(transport->isHeld(HTTPMethod::get, "tasks/41/context"));
    EXPECT_TRUE(queryItems(*transport->heldRequest(HTTPMethod::get, "tasks/41/context")).empty()) << "no budget";
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/41/context", 200, bodyOf(pack)));
    run();
    EXPECT_EQ(app::Clipboard::plainText(), pack.markdown);
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].message, "Context copied \u00B7 ~12,345 tokens");
    EXPECT_EQ(model->toasts()[0].tone, app::Tone::positive);
    EXPECT_EQ(model->toasts()[0].symbol, "doc.on.clipboard");

    // No pack for another Task: the server could not assemble one.
    model->setToasts({});
    // A known text is laid down first, so that the failed load can be seen to leave the clipboard
    // as it was.
    app::Clipboard::copyPlainText("kept");
    // The changed id reaches the route and the store, so the pack already loaded for Task 41
    // cannot serve and a request for 42 has to go out.
    openTaskPage([](TaskDetail& task) {
        task.id = 42;
        task.identifier = "KV-42";
    });
    entry("copy-context").run();
    EXPECT_EQ(apiPath(answerHeld(503)), "tasks/42/context");
    answerEveryHeldRequest(*transport, *executor);
    EXPECT_EQ(app::Clipboard::plainText(), "kept");
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].message,
              "The context could not be assembled. Try again when the server is reachable.");
    EXPECT_EQ(model->toasts()[0].tone, app::Tone::attention);
    EXPECT_EQ(model->toasts()[0].symbol, "exclamationmark.circle");
    // The failure of "take" offers to try again from its toast; this one tells so in words and
    // carries no action.
    EXPECT_FALSE(model->toasts()[0].action);
}

// The model signs out first; the session then ends on the store the workspace showed.
TEST_F(CommandBarCatalogueTest, SignOutLeavesTheWorkspaceThenEndsTheSession)
{
    for (const bool sample : {false, true}) {
        SCOPED_TRACE(sample ? "sample data" : "server");
        // A store still holding its session.
        model->setStore(model->makeStore(builtInServer));
        enterWorkspace();
        model->setIsSample(sample);
        // Kept so that this store can still be examined after the model may have moved to another
        // one.
        const auto shown = model->store();
        const auto storesBefore = storesMade.size();
        // Stays without a value if the model never reports signedOut, in which case the comparison
        // further down fails too.
        std::optional<std::size_t> sessionEndsSentAtSignOut;
        // Counts the session requests at the very moment the phase turns to signedOut. Looking at
        // the end alone would not show the order; an unchanged count here proves that the
        // workspace was left before the session's end was sent.
        const auto watching = QObject::connect(model.get(), &app::AppModel::changed, [&](AppProperty property) {
            if (property == AppProperty::phase && model->phase() == app::AppPhase::signedOut)
                sessionEndsSentAtSignOut = transport->requests(HTTPMethod::delete_, "session").size();
        });
        // Earlier rounds have sent such requests as well, so the checks compare with this count
        // and not with zero.
        const auto endsBefore = transport->requests(HTTPMethod::delete_, "session").size();

        entry("sign-out").run();
        EXPECT_EQ(model->phase(), app::AppPhase::workspace) << "a task of its own, not on the spot";
        run();
        // The observer refers to variables of this round of the loop and must be gone before they
        // are.
        QObject::disconnect(watching);
        EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
        EXPECT_EQ(sessionEndsSentAtSignOut, endsBefore);
        EXPECT_EQ(transport->requests(HTTPMethod::delete_, "session").size(), endsBefore + 1);
        ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "session", 204));
        run();
        EXPECT_FALSE(shown->account()) << "the session ended on the store that was shown";
        // Leaving sample data makes one new store and the model moves to it; leaving a server
        // workspace makes none and the model keeps the store it had.
        EXPECT_EQ(storesMade.size(), storesBefore + (sample ? 1 : 0));
        EXPECT_EQ(model->store() == shown, !sample);
    }
}

TEST_F(CommandBarCatalogueTest, RefreshRunsTheModelsRefresh)
{
    entry("refresh").run();
    // Running the entry alone sends nothing; the refresh reaches the transport once the executor
    // has been stepped.
    EXPECT_TRUE(transport->requests().empty());
    run();
    EXPECT_FALSE(transport->requests().empty());
}

// One Project at a time in the overview's order; the plain load only when the list is still missing.
TEST_F(CommandBarCatalogueTest, PreloadingWalksTheProjectsOneAtATime)
{
    // The order 7, 3, 5 is neither rising nor falling, so following the overview cannot be
    // confused with sorting by id.
    holdOverview({overviewLine(7, "Seven", "SV", RouteColour::red), overviewLine(3, "Three", "TH", RouteColour::green),
                  overviewLine(5, "Five", "FV", RouteColour::blue)});
    // Project 5 already has a list, though an empty one. What counts is that a list is present,
    // not that it has Tasks in it.
    model->store()->setTaskLists({{5, {}}});
    const std::string emptyPage = R"({"tasks":[]})";
    const std::string row = json{{"tasks", json::array({taskSummaryFixture()})}}.dump();

    auto loading = start(app::preloadCommandBarTasks(model->store()));
    // Project 7 needs one request. Project 3 fails, still has no list and is asked for again.
    // Project 5 fails too, but keeps the list it had, which makes four requests for three
    // Projects.
    const struct {
        const char* path;
        int status;
        std::string body;
    } steps[] = {
        {"projects/7/tasks", 200, row},          // complete Tasks wanted: the list arrives
        {"projects/3/tasks", 503, ""},           // no list yet, none after the failure ...
        {"projects/3/tasks", 200, emptyPage},    // ... so the plain load follows
        {"projects/5/tasks", 503, ""},           // listed before: no second load
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        run();
        // One request held at each step shows that the walk waits for an answer before it goes on
        // to the next.
        ASSERT_EQ(transport->heldCount(), 1u);
        EXPECT_TRUE(transport->isHeld(HTTPMethod::get, step.path));
        EXPECT_TRUE(queryItems(transport->held().front()).empty()) << "with the complete Tasks";
        ASSERT_TRUE(transport->respond(HTTPMethod::get, step.path, step.status, step.body));
    }
    run();
    EXPECT_EQ(transport->heldCount(), 0u);
    EXPECT_TRUE(loading.done());
    EXPECT_TRUE(model->store()->taskLists().contains(7));
    EXPECT_TRUE(model->store()->taskLists().contains(3));
    // Projects 3 and 5 are in the set although their first loads failed, so the wish for complete
    // Tasks is noted whether or not the load succeeds.
    EXPECT_EQ(model->store()->allCompleteWanted(), (std::unordered_set<std::int64_t>{7, 3, 5}));

    // Leaving the company ends the walk: the next company has none of these Projects.
    model->store()->setTaskLists({});
    // Without this the marks of the first walk would carry over into the second, which is meant to
    // start afresh.
    model->store()->allCompleteWanted().clear();
    auto leaving = start(app::preloadCommandBarTasks(model->store()));
    run();
    ASSERT_TRUE(transport->isHeld(HTTPMethod::get, "projects/7/tasks"));
    // Happens while the request for Project 7 is still held. Its answer then arrives as a success,
    // yet no request for Project 3 follows and the walk ends.
    model->store()->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/7/tasks", 200, row));
    run();
    EXPECT_EQ(transport->heldCount(), 0u);
    EXPECT_TRUE(leaving.done());

    // Without an overview there is nothing to walk.
    model->store()->setOverview(std::nullopt);
    const auto sent = transport->requests().size();
    auto idle = start(app::preloadCommandBarTasks(model->store()));
    run();
    // One step of the executor is enough for the task to end, and the request count has not moved.
    EXPECT_TRUE(idle.done());
    EXPECT_EQ(transport->requests().size(), sent);
}

// Running an entry closes the bar first, so the action finds the workspace without it; only
// "Switch company…" keeps it open, on the company list.
TEST_F(CommandBarCatalogueTest, EntriesRunAfterTheBarHasClosed)
{
    AppChangeRecorder changes(*model);
    model->setIsCommandBarPresented(true);
    auto session = app::CommandBarSession::make(*model);
    session->setQuery("dash");
    auto shown = session->visibleCommands();
    ASSERT_EQ(catalogueIds(shown), std::vector<std::string>{"go-overview"});
    // Moves away from the overview so that the entry causes a real change of destination; the
    // record is then cleared, leaving just what running the entry brings about.
    model->setDestination(Destination::decisions());
    changes.clear();
    session->runSelected(shown);
    EXPECT_FALSE(model->isCommandBarPresented());
    const auto& order = changes.changes();
    const auto closed = std::find(order.begin(), order.end(), AppProperty::isCommandBarPresented);
    const auto moved = std::find(order.begin(), order.end(), AppProperty::destination);
    // Both positions must have been found before they are compared: the end of the list would
    // count as later than anything and could pass for the right order.
    ASSERT_NE(closed, order.end());
    ASSERT_NE(moved, order.end());
    EXPECT_LT(closed, moved);

    // An index past the end of the list does nothing.
    model->setIsCommandBarPresented(true);
    session->setQuery("dash");
    // "dash" matches a single entry, so index 3 lies beyond it. Nothing runs and the bar stays
    // open.
    session->select(3);
    session->runSelected(session->visibleCommands());
    EXPECT_TRUE(model->isCommandBarPresented());

    session->setQuery("switch");
    shown = session->visibleCommands();
    ASSERT_EQ(shown.front().id, "switch-company");
    // Puts the selection back on a real entry after the index of 3 above.
    session->select(0);
    session->runSelected(shown);
    EXPECT_TRUE(model->isCommandBarPresented());
    EXPECT_EQ(session->listing(), CommandBarListing::companies);
    // The typed word belonged to the list of everything; kept, "switch" would go on filtering the
    // companies by name. The selection returns to the first row for the same reason.
    EXPECT_EQ(session->query(), "");
    EXPECT_EQ(session->selection(), 0);
    EXPECT_EQ(catalogueIds(session->visibleCommands()),
              (std::vector<std::string>{"company-3", "join-company", "start-company"}));

    // Closing twice tells the observers once.
    changes.clear();
    // The bar is still open from switching the listing, so the first call really closes it and is
    // announced. The second finds it closed and adds nothing to the count.
    session->close();
    session->close();
    EXPECT_EQ(changes.count(AppProperty::isCommandBarPresented), 1u);
}

} // namespace
} // namespace kestrove::test
