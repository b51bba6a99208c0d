/*
 * Checks when the app model considers a Project's board watched, and what it loads and sends for
 * boards. The fixture puts app activity and user input under manual control and uses the
 * executor's clock, so each condition can be bent on its own. Watching is published as a function
 * on the store, while feed loads, seen marks and hidden columns are checked through the requests
 * recorded by the transport. Two tests destroy the model on purpose, to show what must work
 * without it.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "Kestrove/Platform/AppActivity.h"
#include "Kestrove/Platform/InputActivity.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"

#include <chrono>
#include <functional>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::Destination;
using app::ProjectMode;

// The model with the app's activity and the user's input under the test's control; signed in,
// showing Project 17's board, the app in front and the user's last input just now.
class AppModelBoardWatchingTest : public AppModelTest {
protected:
    std::shared_ptr<app::ManualAppActivity> activity = std::make_shared<app::ManualAppActivity>(true);
    std::shared_ptr<app::ManualInputActivity> input = std::make_shared<app::ManualInputActivity>();

    // The base SetUp is not called. The model is built here because the manual activity and input
    // go in through its environment, which is handed over at construction. Only then can signIn
    // and showBoard use it.
    void SetUp() override
    {
        auto watched = environment();
        watched.activity = activity;
        watched.input = input;
        model = std::make_unique<app::AppModel>(std::move(watched));
        signIn();
        showBoard();
    }

    // Restores each condition the cases bend except the account's default tab, which
    // openProjectsOn handles. Since the clock only moves forward, the last input is set to the
    // current time instead of turning the clock back.
    void showBoard()
    {
        activity->setActive(true);
        model->setDestination(Destination::project(17));
        model->setPath({});
        model->setProjectModes({{17, ProjectMode::board}});
        input->setLastInput(executor->now());
    }

    // With nullopt the account has no stored preference, so a Project without a chosen mode falls
    // back to the overview.
    void openProjectsOn(std::optional<ProjectTab> tab)
    {
        Account account = *model->store()->account();
        account.settings = PersonalSettings{};
        account.settings->projectTab = tab;
        model->store()->setAccount(account);
    }

    // Counts every load of Project 17's feed since the test began, so expectations build on
    // earlier steps.
    std::size_t feedLoads() const { return transport->requests(HTTPMethod::get, "projects/17/board/changes").size(); }

    void holdFeed() const
    {
        // A seen mark carries the feed's own time.
        model->store()->editBoardChanges([](IdTable<BoardChanges>& feeds) {
            feeds[17] = BoardChanges(at("2026-03-05T10:00:00Z"), at("2026-03-05T09:00:00Z"), {});
        });
    }
};

TEST_F(AppModelBoardWatchingTest, WatchingMeansTheBoardInFrontOfAnActiveUser)
{
    struct Case {
        std::string name;
        std::function<void()> arrange;
        bool watching;
    };
    // All conditions must hold together, and each false case breaks one. The input limit excludes
    // its end: 119.9 s still counts as active, 120 s does not.
    std::vector<Case> cases = {
        {"the board in view", [] {}, true},
        {"the app in the background", [&] { activity->setActive(false); }, false},
        {"another Project", [&] { model->setDestination(Destination::project(18)); }, false},
        {"the decisions", [&] { model->setDestination(Destination::decisions()); }, false},
        {"a Task page over the board", [&] { model->setPath({{4201}}); }, false},
        {"no mode chosen, overview by default", [&] { model->setProjectModes({}); }, false},
        {"no mode chosen, the account opens boards",
         [&] {
             model->setProjectModes({});
             openProjectsOn(ProjectTab::board);
         },
         true},
        {"input 119.9 s ago", [&] { executor->advance(119900ms); }, true},
        {"input 120 s ago", [&] { executor->advance(120s); }, false},
    };
    // Of these modes none is the board. The mode is captured by value because the lambdas run
    // after this loop has ended.
    for (const auto mode : {ProjectMode::overview, ProjectMode::timeline, ProjectMode::list, ProjectMode::knowledge,
                            ProjectMode::requests})
        cases.push_back({"mode " + std::string(rawValue(mode)), [&, mode] { model->setProjectModes({{17, mode}}); },
                         false});
    for (const auto& c : cases) {
        showBoard();
        // Clears the preference set by the case that opens boards, so the order of the cases does
        // not matter.
        openProjectsOn(std::nullopt);
        c.arrange();
        EXPECT_EQ(model->isWatchingBoard(17), c.watching) << c.name;
    }
}

TEST_F(AppModelBoardWatchingTest, ShowingABoardInstallsTheTestAndLoadsItsChanges)
{
    // A Task page covers the board, so watchBoard ends without loading, yet it must still install
    // the test on the store.
    model->setPath({{4201}});
    auto covered = start(model->watchBoard(17));
    run();
    EXPECT_TRUE(covered.done());
    EXPECT_EQ(feedLoads(), 0u);
    const auto store = model->store();
    // A copy of the installed function. It reads the model's state on each call, so the same copy
    // turns true once the path is emptied.
    const auto watching = store->isWatchingBoard();
    ASSERT_TRUE(watching);
    EXPECT_FALSE(watching(17));
    model->setPath({});
    EXPECT_TRUE(watching(17));

    // Real data loads the feed each time the board shows.
    holdFeed();
    start(model->watchBoard(17));
    run();
    start(model->watchBoard(17));
    run();
    EXPECT_EQ(feedLoads(), 2u);

    // The sample feed loads once.
    model->setIsSample(true);
    // Without a feed even sample data loads once, as Project 18 shows. Project 17 then gets a feed
    // by hand, so its count has to stay at 2.
    model->store()->editBoardChanges([](IdTable<BoardChanges>& feeds) { feeds.clear(); });
    start(model->watchBoard(18));
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::get, "projects/18/board/changes").size(), 1u);
    holdFeed();
    start(model->watchBoard(17));
    run();
    EXPECT_EQ(feedLoads(), 2u);

    // The test never keeps the model alive.
    answerEveryHeldRequest(*transport, *executor);
    // The test's copy of the function outlives the model, so it must notice that the model is gone
    // and answer false.
    model.reset();
    EXPECT_FALSE(watching(17));
}

TEST_F(AppModelBoardWatchingTest, MarkingABoardSeenRunsOnWithoutTheModel)
{
    holdFeed();
    model->markBoardSeen(17);
    // Destroyed before the executor runs, so the request may not depend on the model. Its time is
    // the first one given in holdFeed, not the current time.
    model.reset();
    run();
    const auto sent = transport->requests(HTTPMethod::patch, "projects/17/board/changes");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"seen":{"all":true,"at":"2026-03-05T10:00:00.000Z"}})");
}

TEST_F(AppModelBoardWatchingTest, ColumnsHiddenHereGoToAServerThatNeverSavedTheBoard)
{
    // Stored before the server kept hidden columns; 999 is a stage the Project no longer has.
    defaults->setData("hiddenColumns.app.example.test.3.9", R"({"17":[999,500]})");
    defaults->setData("hiddenColumns.sample.3.9", R"({"17":[500]})");
    // A Project that is due: the server's list of hidden columns is present but empty, and the
    // board has no saved time. Both are needed, as an absent list means the server does not keep
    // one.
    auto due = decodeJSON<ProjectDetail>(projectDetailFixture().dump());
    due.hiddenStageIds = std::vector<std::int64_t>{};
    due.boardSavedAt.reset();

    struct Case {
        std::string name;
        std::function<void(ProjectDetail&)> bend;
        bool sample = false;
    };
    // Each case takes away one condition. In the third, removing stage 500 leaves nothing of the
    // stored 999 and 500 that the Project still has.
    const std::vector<Case> notDue = {
        {"the board was saved on the server", [](ProjectDetail& p) { p.boardSavedAt = at("2026-03-01T12:00:00Z"); }},
        {"the server keeps no hidden columns", [](ProjectDetail& p) { p.hiddenStageIds.reset(); }},
        {"only stages that are gone",
         [](ProjectDetail& p) { std::erase_if(p.stages, [](const Stage& stage) { return stage.id == 500; }); }},
        {"sample data", [](ProjectDetail&) {}, true},
    };
    for (const auto& c : notDue) {
        auto project = due;
        c.bend(project);
        model->setIsSample(c.sample);
        model->carryOverHiddenColumns(project);
        run();
        EXPECT_TRUE(transport->requests().empty()) << c.name;
    }

    model->setIsSample(false);
    model->carryOverHiddenColumns(due);
    // The second call must add no request, so the columns are carried over once. The cases above
    // must not have used up that one time.
    model->carryOverHiddenColumns(due);
    run();
    const auto sent = transport->requests(HTTPMethod::patch, "projects/17/board");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"board":{"hidden_stage_ids":[500]}})");
    EXPECT_EQ(model->hiddenColumns(due), std::vector<std::int64_t>{500});
}

} // namespace
} // namespace kestrove::test
