/*
 * Checks what the board shows for a given set of records and view state: columns and their widths,
 * card order, captures, inbox marks, selection and changes. The fixture owns the records and
 * evaluate() points the inputs at them and computes a new model each time, so a test changes a
 * field and evaluates again to see the effect. A model obtained earlier does not follow such
 * changes. Smaller rules, such as column width, placement of new tasks and the choice of code, are
 * also tested by calling their functions directly.
 */
#include "Kestrove/Board/BoardState.h"

#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::BoardInputs;
using app::BoardModel;
using app::BoardViewState;

// One evaluation of the board over its own copies of the records.
struct BoardStateFixture {
    ProjectDetail project = boardProject();
    std::vector<TaskSummary> tasks;
    // The unfiltered list, for tests where tasks stands for what a filter leaves. Unset, the board
    // gets no stored list.
    std::optional<std::vector<TaskSummary>> stored;
    std::vector<Capture> captures;
    std::optional<Inbox> inbox;
    std::optional<BoardChanges> changes;
    std::optional<PersonalSettings> settings;
    std::unordered_set<std::int64_t> hidden;
    std::int64_t omitted = 0;
    double width = 1400;
    // A fixed present, so that "this week" does not depend on the day the test runs.
    Instant now = at("2026-03-05T10:00:00Z");

    // An unset optional is passed as a null pointer, which tells the board that the record is
    // absent. The inputs point straight into this fixture, so its members must stay in place for
    // the length of the call.
    BoardModel evaluate(const BoardViewState& state = {}) const
    {
        BoardInputs inputs;
        inputs.project = &project;
        inputs.tasks = &tasks;
        inputs.storedTasks = stored ? &*stored : nullptr;
        inputs.hiddenIds = hidden;
        inputs.inbox = inbox ? &*inbox : nullptr;
        inputs.captures = &captures;
        inputs.changes = changes ? &*changes : nullptr;
        inputs.omittedComplete = omitted;
        inputs.settings = settings ? &*settings : nullptr;
        inputs.now = now;
        inputs.visibleWidth = width;
        return app::boardModel(inputs, state);
    }
};

std::vector<std::int64_t> boardStageIdsOf(const std::vector<Stage>& stages)
{
    std::vector<std::int64_t> ids;
    for (const Stage& stage : stages) ids.push_back(stage.id);
    return ids;
}

// The stage alone does not decide whether the card counts for this week; the completion time set
// here does.
TaskSummary boardCompletedCard(std::int64_t id, const char* when)
{
    TaskSummary task = boardCard(id, boardDone);
    task.completedAt = at(when);
    return task;
}

TEST(BoardState, ColumnsFollowBoardOrderAndHiddenStagesFoldAwayUnlessAllAreHidden)
{
    BoardStateFixture board;
    auto shown = board.evaluate();
    EXPECT_EQ(boardStageIdsOf(shown.visibleStages), (std::vector<std::int64_t>{500, 501, 502, 503, 504}));
    EXPECT_EQ(shown.hiddenReserve, 0);

    // The hidden stages keep their board order in a list of their own, and a width of 216 is
    // reserved on their account.
    board.hidden = {502, 503};
    shown = board.evaluate();
    EXPECT_EQ(boardStageIdsOf(shown.visibleStages), (std::vector<std::int64_t>{500, 501, 504}));
    EXPECT_EQ(boardStageIdsOf(shown.hiddenStages), (std::vector<std::int64_t>{502, 503}));
    EXPECT_EQ(shown.hiddenReserve, 216);
    EXPECT_EQ(shown.routeRunsOn, 16);

    // Every stage hidden: every column shows, no strip, nothing reserved.
    board.hidden = {500, 501, 502, 503, 504};
    shown = board.evaluate();
    EXPECT_EQ(shown.visibleStages.size(), 5u);
    EXPECT_TRUE(shown.hiddenStages.empty());
    EXPECT_EQ(shown.hiddenReserve, 0);
}

TEST(BoardState, AnEmptyReadyColumnIsSlimUntilADragTargetsItOrItIsFocused)
{
    BoardStateFixture board;
    board.tasks = {boardCard(1, boardBacklog)};
    board.width = 1400;
    // Ready, stage 501, has no card in any of these cases. Targeting or focusing it makes it full
    // width, while targeting 502 leaves it slim.
    const struct {
        std::optional<std::int64_t> targeted;
        std::optional<std::int64_t> focused;
        bool slim;
    } cases[] = {{std::nullopt, std::nullopt, true}, {501, std::nullopt, false}, {std::nullopt, 501, false},
                 {502, std::nullopt, true}};
    for (const auto& c : cases) {
        BoardViewState state;
        state.targeted = c.targeted;
        state.focused = c.focused;
        const auto shown = board.evaluate(state);
        const auto* ready = shown.column(501);
        ASSERT_NE(ready, nullptr);
        EXPECT_EQ(ready->isSlim, c.slim);
        // The others share what the slim one leaves: (1400 - 80 - 64 - 96) / 4 = 290.
        EXPECT_EQ(ready->width, c.slim ? 96 : (1400.0 - 80 - 64) / 5);
        EXPECT_EQ(shown.column(500)->width, c.slim ? 290 : (1400.0 - 80 - 64) / 5);
    }
    // A Ready column with a Task stays full width.
    board.tasks.push_back(boardCard(2, boardReady));
    EXPECT_FALSE(board.evaluate().column(501)->isSlim);
}

TEST(BoardState, ColumnsShareTheVisibleWidthButNeverGoBelowTheirMinimum)
{
    // A slim column is 96 wide whatever the space. The others divide what is left after 80, 16 for
    // each gap, the reserve and the slim columns: 1200 - 80 - 48 = 1072, over four columns 268. At
    // 600 with five columns the share would be 456 / 5 = 91.2, so the minimum of 192 applies. A
    // count of zero gives the same 820 as a count of one, without dividing by zero.
    const struct {
        bool slim;
        double visible;
        std::size_t count;
        std::size_t slimCount;
        double reserve;
        double width;
    } cases[] = {
        {true, 2000, 5, 1, 0, 96},
        {false, 1200, 4, 0, 0, (1200.0 - 80 - 48) / 4},
        {false, 1200, 4, 1, 216, (1200.0 - 80 - 48 - 216 - 96) / 3},
        {false, 600, 5, 0, 0, 192},
        {false, 900, 1, 0, 0, 820},
        {false, 900, 0, 0, 0, 820},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(app::boardColumnWidth(c.slim, c.visible, c.count, c.slimCount, c.reserve), c.width)
            << c.visible << " " << c.count;
}

TEST(BoardState, TheCompleteColumnShowsTheLastSevenDaysWithItsNoteAndToggle)
{
    // Against the fixture's present of 5 March, 3 March falls two days back, inside the week, and
    // 1 February 32 days back, outside it.
    const auto recent = [](std::int64_t id) { return boardCompletedCard(id, "2026-03-03T10:00:00Z"); };
    const auto older = [](std::int64_t id) { return boardCompletedCard(id, "2026-02-01T10:00:00Z"); };
    // The note appears when some completed cards are recent and others older, and it stays when
    // all are shown. With none recent, a text takes its place and the toggle still offers the
    // older ones. With all recent there is nothing to fold away, so note, text and toggle are all
    // absent.
    const struct {
        const char* name;
        std::vector<TaskSummary> done;
        bool showsAll;
        std::optional<std::string> note;
        std::optional<std::string> empty;
        std::optional<std::string> toggle;
        std::size_t shown;
    } cases[] = {
        {"three of five", {recent(1), older(2), recent(3), older(4), recent(5)}, false, "3 this week", std::nullopt,
         "Show all 5", 3},
        {"all of them", {recent(1), older(2), recent(3), older(4), recent(5)}, true, "3 this week", std::nullopt,
         "Show this week only", 5},
        {"none this week", {older(1), older(2)}, false, std::nullopt, "Nothing completed this week.", "Show all 2", 0},
        {"all this week", {recent(1), recent(2)}, false, std::nullopt, std::nullopt, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        BoardStateFixture board;
        board.tasks = c.done;
        BoardViewState state;
        state.showsAllComplete = c.showsAll;
        const auto evaluated = board.evaluate(state);
        // The pointer leads into the evaluated model, which is why the model is kept in a local
        // while the column is read.
        const auto* done = evaluated.column(504);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->note, c.note) << c.name;
        EXPECT_EQ(done->emptyWeekText, c.empty) << c.name;
        EXPECT_EQ(done->completeToggle, c.toggle) << c.name;
        EXPECT_EQ(done->cards.size(), c.shown) << c.name;
        // The count covers every completed card, also those the week leaves out: 5 in the first
        // case although 3 are shown.
        EXPECT_EQ(done->count, static_cast<std::int64_t>(c.done.size())) << c.name;
    }
}

TEST(BoardState, CompletedTasksShowLatestFirstAndCountThoseTheServerLeftOut)
{
    BoardStateFixture board;
    board.tasks = {boardCompletedCard(1, "2026-03-02T10:00:00Z"), boardCompletedCard(2, "2026-03-04T10:00:00Z"),
                   boardCompletedCard(3, "2026-03-04T10:00:00Z")};
    board.omitted = 4;
    const auto evaluated = board.evaluate();
    const auto* done = evaluated.column(504);
    ASSERT_NE(done, nullptr);
    std::vector<std::int64_t> order;
    for (const auto& card : done->cards) order.push_back(card.id);
    // Cards 2 and 3 were completed at the same instant, and the higher id comes first.
    EXPECT_EQ(order, (std::vector<std::int64_t>{3, 2, 1}));
    // Three loaded cards plus the four left out make 7, and the toggle names the same total. The
    // note counts only loaded cards.
    EXPECT_EQ(done->count, 7);
    EXPECT_EQ(done->note, "3 this week");
    EXPECT_EQ(done->completeToggle, "Show all 7");
    // 6.7 for each of the four characters of an identifier such as KV-1, plus 1. With no cards the
    // width is 34.5, what the same formula gives for five characters.
    EXPECT_DOUBLE_EQ(done->identifierWidth, 6.7 * 4 + 1);
    EXPECT_DOUBLE_EQ(app::completeIdentifierWidth({}), 34.5);
}

TEST(BoardState, CardsKeepColumnOrderAndAnArrivedCaptureIsNotShownTwice)
{
    BoardStateFixture board;
    // The last argument is the position in the column. Card 2 at 0 comes first, and 1 and 3, which
    // share position 2, follow in that order.
    board.tasks = {boardCard(1, boardBacklog, 2), boardCard(2, boardBacklog, 0), boardCard(3, boardBacklog, 2),
                   boardCard(9, boardBacklog, 5)};
    Capture arrived;
    arrived.id = "c1";
    arrived.projectId = 17;
    // Task 9 is on the board and is also the result of capture c1. The capture already represents
    // it, so 9 is missing from the column's card ids.
    TaskDetail created = boardDetail(boardCard(9, boardBacklog));
    arrived.state = created;
    Capture failed;
    failed.id = "c2";
    failed.projectId = 17;
    failed.state = CaptureFailure{};
    Capture sending;
    // The state is left at its default, which the board takes as still being sent.
    sending.id = "c3";
    sending.projectId = 17;
    board.captures = {arrived, failed, sending};

    auto shown = board.evaluate();
    const auto* backlog = shown.column(500);
    ASSERT_NE(backlog, nullptr);
    EXPECT_EQ(shown.cardIds(500), (std::vector<std::int64_t>{2, 1, 3}));
    // Three cards, the arrived capture and the one still sending; the failed one is not counted.
    EXPECT_EQ(backlog->count, 5);
    // The failed capture is listed here with the other two although the count leaves it out.
    ASSERT_EQ(backlog->captures.size(), 3u);
    EXPECT_EQ(backlog->captures.front().id, "c1");
    EXPECT_FALSE(backlog->capturesOnTop);
    // Captures go to Backlog alone; Ready gets none.
    EXPECT_TRUE(shown.column(501)->captures.empty());

    // New Tasks on top: the captures show newest first.
    board.project.newTaskPlacement = NewTaskPlacement::top;
    shown = board.evaluate();
    EXPECT_TRUE(shown.column(500)->capturesOnTop);
    EXPECT_EQ(shown.column(500)->captures.front().id, "c3");
}

TEST(BoardState, NewTasksGoOnTopByThePersonsOwnSettingUnlessAGuest)
{
    // The person's own setting comes before the project's, except for a guest, for whom only the
    // project's counts. With no role the own setting still applies. An unknown or missing project
    // setting means the bottom.
    const struct {
        std::optional<ProjectRole> role;
        std::optional<NewTaskPlacement> mine;
        std::optional<NewTaskPlacement> project;
        bool onTop;
    } cases[] = {
        {ProjectRole::member, NewTaskPlacement::top, NewTaskPlacement::bottom, true},
        {ProjectRole::member, NewTaskPlacement::bottom, NewTaskPlacement::top, false},
        {ProjectRole::member, std::nullopt, NewTaskPlacement::top, true},
        {std::nullopt, NewTaskPlacement::top, std::nullopt, true},
        {ProjectRole::guest, NewTaskPlacement::top, NewTaskPlacement::bottom, false},
        {ProjectRole::guest, NewTaskPlacement::bottom, NewTaskPlacement::top, true},
        {ProjectRole::member, std::nullopt, NewTaskPlacement::unknown, false},
        {ProjectRole::member, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        ProjectDetail project = boardProject(c.role);
        project.newTaskPlacement = c.project;
        PersonalSettings settings;
        settings.newTaskPlacement = c.mine;
        EXPECT_EQ(app::newTasksOnTop(project, &settings), c.onTop);
    }
    // Null settings are accepted and leave the decision to the project.
    EXPECT_FALSE(app::newTasksOnTop(boardProject(), nullptr));
}

TEST(BoardState, TheInboxMarksWaitingTasksAndTheReviewGoesToTheLongestWaiting)
{
    BoardStateFixture board;
    // This card has waited since 1 March but stands below the later one in the column, so choosing
    // it shows that waiting time outranks position.
    TaskSummary early = boardCard(1, boardReview, 1);
    early.stageChangedAt = at("2026-03-01T10:00:00Z");
    TaskSummary late = boardCard(2, boardReview, 0);
    late.stageChangedAt = at("2026-03-04T10:00:00Z");
    board.tasks = {late, early, boardCard(3, boardDoing)};
    const auto item = [](std::int64_t taskId, InboxKind kind) {
        InboxItem made;
        made.kind = kind;
        made.task = TaskReference{taskId, "KV-" + std::to_string(taskId), ""};
        return made;
    };
    board.inbox = Inbox{};
    // The question on card 3 marks it as waiting without making it a candidate for review, and the
    // default item at the end adds no id.
    board.inbox->items = {item(2, InboxKind::review), item(1, InboxKind::review), item(3, InboxKind::question),
                          InboxItem{}};
    const auto shown = board.evaluate();
    EXPECT_EQ(shown.waitingIds, (std::unordered_set<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(shown.reviewTaskId, 1);
    // Among Tasks as long in review, the one first in the column, wherever it is listed.
    TaskSummary twin = boardCard(4, boardReview, 0);
    // Waits exactly as long as the early card but has position 0 against 1, so it wins although it
    // comes last in the task list.
    twin.stageChangedAt = early.stageChangedAt;
    board.tasks = {late, early, boardCard(3, boardDoing), twin};
    board.inbox->items.push_back(item(4, InboxKind::review));
    EXPECT_EQ(board.evaluate().reviewTaskId, 4);

    // With no review item left there is no review task, even though cards still stand in the
    // review stage.
    board.inbox->items = {item(3, InboxKind::question)};
    EXPECT_EQ(board.evaluate().reviewTaskId, std::nullopt);
    board.inbox.reset();
    EXPECT_TRUE(board.evaluate().waitingIds.empty());
}

TEST(BoardState, ASelectionIsCarriedInBoardAndColumnOrder)
{
    BoardStateFixture board;
    // Listed out of order on purpose. Backlog comes before Doing, and position decides within
    // each: 4 and 2, then 3 and 1, then the completed 5.
    board.tasks = {boardCard(1, boardDoing, 1), boardCard(2, boardBacklog, 1), boardCard(3, boardDoing, 0),
                   boardCard(4, boardBacklog, 0), boardCompletedCard(5, "2026-01-01T00:00:00Z")};
    BoardViewState state;
    EXPECT_TRUE(board.evaluate(state).selectedInBoardOrder.empty());
    state.selection.ids = {1, 2, 3, 4, 5, 99};
    // The completed Task counts although the week hides it; an id with no Task matches nothing.
    EXPECT_EQ(board.evaluate(state).selectedInBoardOrder, (std::vector<std::int64_t>{4, 2, 3, 1, 5}));
    // A hidden stage's Tasks are not carried.
    board.hidden = {502};
    EXPECT_EQ(board.evaluate(state).selectedInBoardOrder, (std::vector<std::int64_t>{4, 2, 5}));
}

TEST(BoardState, ColumnsOfferNewTasksAndCountArrivalsAndMarks)
{
    BoardStateFixture board;
    board.tasks = {boardCard(1, boardDoing), boardCard(2, boardDoing), boardCompletedCard(3, "2026-03-04T00:00:00Z"),
                   boardCard(4, boardBacklog)};
    // Only this change has an arrival time, so it alone counts as an arrival, in Doing. The two
    // copies below clear that time: the one for completed card 3 then leaves no mark, while the
    // one for new card 4 still does.
    BoardChange arrivedChange;
    arrivedChange.taskId = 1;
    arrivedChange.word = BoardChangeWord::moved;
    arrivedChange.occurredAt = at("2026-03-04T00:00:00Z");
    arrivedChange.arrivedAt = at("2026-03-04T00:00:00Z");
    BoardChange doneChange = arrivedChange;
    doneChange.taskId = 3;
    doneChange.arrivedAt.reset();
    BoardChange newChange = arrivedChange;
    newChange.taskId = 4;
    newChange.word = BoardChangeWord::new_;
    newChange.arrivedAt.reset();
    board.changes = BoardChanges(at("2026-03-05T00:00:00Z"), at("2026-03-01T00:00:00Z"),
                                 {arrivedChange, doneChange, newChange});
    auto shown = board.evaluate();
    EXPECT_EQ(shown.column(502)->arrivals, 1);
    EXPECT_EQ(shown.column(500)->arrivals, 0);
    // A completed Task's change marks only when it arrived.
    ASSERT_EQ(shown.marks.size(), 2u);
    EXPECT_EQ(shown.marks[1].taskId, 4);
    // The marks come from the store's whole list: a filter that hides a changed Task leaves its mark.
    board.stored = board.tasks;
    // Takes card 4 out of the shown tasks only; the stored list copied just before still has it.
    std::erase_if(board.tasks, [](const TaskSummary& task) { return task.id == 4; });
    EXPECT_EQ(board.evaluate().marks.size(), 2u);
    board.tasks = *board.stored;
    board.stored.reset();
    // Read from the model evaluated before the filter, so all four cards appear, each as its id
    // and stage id.
    EXPECT_EQ(shown.stageTexts, (std::vector<std::string>{"1-502", "2-502", "3-504", "4-500"}));

    // Evaluates the board on each call, so the change of role below takes effect. Members are
    // offered new tasks in Backlog and Ready, guests in Backlog only.
    const auto offers = [&](std::int64_t stageId) { return board.evaluate().column(stageId)->offersNewTask; };
    EXPECT_TRUE(offers(500));
    EXPECT_TRUE(offers(501));
    EXPECT_FALSE(offers(502));
    EXPECT_FALSE(offers(504));
    board.project.role = ProjectRole::guest;
    EXPECT_TRUE(offers(500));
    EXPECT_FALSE(offers(501));
    EXPECT_TRUE(board.evaluate().isGuest);
}

TEST(BoardState, FocusInjectedHoldsAndCodeFollowTheirRules)
{
    const ProjectDetail project = boardProject();
    EXPECT_EQ(app::focusStage(project, StageCategory::review), 503);
    // A category that no stage of the project has gives no stage to focus.
    EXPECT_EQ(app::focusStage(project, StageCategory::unknown), std::nullopt);

    const std::vector<TaskSummary> tasks{boardCard(1, boardDoing)};
    app::HoldNotice notice;
    // A hold from outside is taken only if its task is among the board's tasks: 1 is, 2 is not,
    // and no notice at all is refused too.
    notice.taskId = 1;
    EXPECT_TRUE(app::takesInjectedHold(notice, tasks));
    notice.taskId = 2;
    EXPECT_FALSE(app::takesInjectedHold(notice, tasks));
    EXPECT_FALSE(app::takesInjectedHold(std::nullopt, tasks));

    TaskSummary own = boardCard(1, boardDoing);
    own.code = TaskCode{"own-branch", std::nullopt, std::nullopt};
    TaskSummary bare = boardCard(2, boardDoing);
    std::unordered_map<std::int64_t, TaskDetail> details;
    TaskDetail stored = boardDetail(bare);
    stored.code = TaskCode{"stored-branch", std::nullopt, std::nullopt};
    details[2] = stored;
    // Card 1 has stored details as well, so getting own-branch back shows that the card's own code
    // comes first. Card 2 has none of its own and falls back to the stored one; card 3 has neither
    // and gets nothing.
    details[1] = stored;
    EXPECT_EQ(app::boardTaskCode(own, details)->branchName, "own-branch");
    EXPECT_EQ(app::boardTaskCode(bare, details)->branchName, "stored-branch");
    EXPECT_EQ(app::boardTaskCode(boardCard(3, boardDoing), details), std::nullopt);
}

} // namespace
} // namespace kestrove::test
