/*
 * Checks which sample data the screenshot scenes pick and how the review run and guest scenes play
 * out on the model. The first two tests call the choice functions on hand-built briefs, overviews
 * and task details, so they need neither a model nor a clock. The others use the scene harness:
 * they load the store, stage a pass in one appearance, step time or play to the end, then compare
 * the model's state and the names of the written images. The scenes choose from what the store
 * holds, so a brief or an overview has to be loaded before staging, and the tests with an empty
 * store expect no image.
 */
#include "Kestrove/Screenshots/ScreenshotSceneChoices.h"
#include "Kestrove/Screenshots/ScreenshotScenes.h"

#include "Kestrove/Model/ReviewRunSession.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/SampleData.h"
#include "tests/Kestrove/Screenshots/ScreenshotSceneHarness.h"
#include "Kestrove/Screenshots/ScreenshotSteps.h"

#include <QImage>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// An item of the Task `taskId` (none: about no Task), which occurred `minutes` into the day.
InboxItem guestScenesItem(const std::string& key, std::optional<std::int64_t> taskId, int minutes = 0)
{
    InboxItem item;
    item.key = key;
    item.kind = InboxKind::review;
    // The key text follows the id, so id 100 reads "KV-100"; without an id the item has no task
    // and can match no detailed one.
    if (taskId) item.task = TaskReference{*taskId, "KV-" + std::to_string(*taskId), "A Task"};
    item.occurredAt = Instant{} + std::chrono::minutes(minutes);
    return item;
}

// Each inner list becomes one batch in the order given, and its count is kept equal to the number
// of items it holds.
DailyBrief guestScenesBrief(const std::vector<std::vector<InboxItem>>& batches)
{
    DailyBrief brief;
    for (const auto& items : batches) {
        BriefBatch batch;
        batch.kind = InboxKind::review;
        batch.items = items;
        batch.count = static_cast<std::int64_t>(items.size());
        brief.waiting.batches.push_back(std::move(batch));
    }
    return brief;
}

std::vector<std::string> guestScenesKeys(const std::vector<InboxItem>& items)
{
    std::vector<std::string> keys;
    for (const auto& item : items) keys.push_back(item.key);
    return keys;
}

// Items "a" to the given letter, none about a detailed Task.
std::vector<InboxItem> guestScenesPlainItems(char last, int firstMinutes = 0)
{
    std::vector<InboxItem> items;
    // Ids count up from 100 while times count down a minute per letter: with 'c' and 0, "a" is
    // task 100 at 0, "b" is 101 at -1 and "c" is 102 at -2. Sorting by time, earliest first, would
    // therefore reverse the letters and show up in the key comparison.
    for (char key = 'a'; key <= last; ++key)
        items.push_back(guestScenesItem(std::string(1, key), 100 + (key - 'a'), firstMinutes - (key - 'a')));
    return items;
}

TEST(ScreenshotGuestScenesTest, TheRunTakesElevenWaitingItemsInBatchOrderWithADetailedTaskFourth)
{
    TaskDetail detailed;
    detailed.id = 7;
    const std::vector<TaskDetail> details = {detailed};
    // Works on a copy of the list, so calls can be nested to place two detailed items. Id 7 is the
    // one entry in `details`, and plain items start at 100, so nothing else matches by accident.
    // The index must lie within the list.
    auto withDetailedAt = [](std::vector<InboxItem> items, std::size_t index, std::string key = "detailed") {
        items[index].task = TaskReference{7, "KV-7", "Detailed"};
        items[index].key = std::move(key);
        return items;
    };
    struct Case {
        const char* name;
        std::optional<DailyBrief> brief;
        std::vector<std::string> keys;
    };
    // In the case with two detailed items, a to f becomes a, b, c, d, detailed, later; moving
    // index 4 to index 3 gives a, b, c, detailed, d, later. The case with three batches holds 6 +
    // 1 + 13 = 20 items, so the cut at eleven leaves all six of the first, "x", and four of the
    // last. In the final case the detailed item sits at index 11, the twelfth place, just beyond
    // that cut.
    const std::vector<Case> cases = {
        {"no brief", std::nullopt, {}},
        {"three items are too few", guestScenesBrief({guestScenesPlainItems('c')}), {}},
        {"four without a detailed Task keep their order", guestScenesBrief({guestScenesPlainItems('d')}),
         {"a", "b", "c", "d"}},
        {"a detailed Task already fourth stays", guestScenesBrief({withDetailedAt(guestScenesPlainItems('e'), 3)}),
         {"a", "b", "c", "detailed", "e"}},
        {"a detailed Task first moves to fourth, the next three up",
         guestScenesBrief({withDetailedAt(guestScenesPlainItems('e'), 0)}), {"b", "c", "d", "detailed", "e"}},
        {"only the first detailed Task moves",
         guestScenesBrief({withDetailedAt(withDetailedAt(guestScenesPlainItems('f'), 5, "later"), 4)}),
         {"a", "b", "c", "detailed", "d", "later"}},
        {"batch after batch, not by when they occurred; at most eleven",
         guestScenesBrief({guestScenesPlainItems('f', 0), {guestScenesItem("x", std::nullopt, 500)},
                           guestScenesPlainItems('m', 1000)}),
         {"a", "b", "c", "d", "e", "f", "x", "a", "b", "c", "d"}},
        {"a detailed Task past the eleventh is not reached",
         guestScenesBrief({withDetailedAt(guestScenesPlainItems('l'), 11)}),
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guestScenesKeys(app::screenshotReviewRunItems(c.brief, details)), c.keys) << c.name;
}

TEST(ScreenshotGuestScenesTest, GuestsSeeTheOverviewsFirstProjectAndTheFirstTaskOfAStage)
{
    Overview overview;
    EXPECT_EQ(app::screenshotGuestProject(std::nullopt), std::nullopt);
    EXPECT_EQ(app::screenshotGuestProject(overview), std::nullopt);
    // The larger id comes first, so the expected 8 shows that list order decides and not the
    // lowest id.
    overview.projects.resize(2);
    overview.projects[0].id = 8;
    overview.projects[1].id = 3;
    EXPECT_EQ(app::screenshotGuestProject(overview), 8);

    // The ids become 40, 41 and 42. Both 41 and 42 are in the backlog, so 41 proves that the first
    // match wins, and a stage that no task has gives no value.
    std::vector<TaskDetail> details(3);
    const StageCategory categories[] = {StageCategory::review, StageCategory::backlog, StageCategory::backlog};
    for (std::size_t index = 0; index < details.size(); ++index) {
        details[index].id = 40 + static_cast<std::int64_t>(index);
        details[index].stage.category = categories[index];
    }
    EXPECT_EQ(app::screenshotTaskInStage(details, StageCategory::backlog), 41);
    EXPECT_EQ(app::screenshotTaskInStage(details, StageCategory::review), 40);
    EXPECT_EQ(app::screenshotTaskInStage(details, StageCategory::complete), std::nullopt);
}

using ScreenshotGuestStagingTest = ScreenshotSceneTest;

TEST_F(ScreenshotGuestStagingTest, TheRunStandsOnItsFourthStopThenEndsWithEveryStopDecided)
{
    // The stops come from the store's brief, so it has to be there before the scenes are staged.
    start(model->store()->loadBrief());
    run();
    ASSERT_TRUE(model->store()->brief());
    const auto items = app::screenshotReviewRunItems(model->store()->brief(), SampleData::taskDetails());
    // The checks below index up to the fourth item, so a shorter list has to end the test here.
    ASSERT_GE(items.size(), 4u) << "the sample brief waits on enough items";

    const app::ScreenshotPass darkPass = pass(Appearance::dark);
    auto scenes = start(app::stageReviewRunScreens(darkPass));
    // One millisecond short of 1.5 s, to pin down that the run is open but nothing is decided yet.
    step(1499ms);
    ASSERT_TRUE(model->reviewRun());
    EXPECT_EQ(model->destination(), app::Destination::decisions());
    EXPECT_EQ(model->reviewRun()->run.decidedCount(), 0) << "decided only after 1.5 s";
    // This brings the clock to 3499 ms: three verdicts are in and the run stands on index 3, still
    // without an image.
    step(2000ms);
    ASSERT_TRUE(model->reviewRun());
    // Refers into the run itself, which is gone once the scenes finish, so it may be read only
    // before that.
    const auto& stops = model->reviewRun()->run.stops;
    ASSERT_EQ(stops.size(), items.size());
    EXPECT_EQ(stops[0].verdict, ReviewRunVerdict::approved);
    EXPECT_EQ(stops[1].verdict, ReviewRunVerdict::approved);
    EXPECT_EQ(stops[2].verdict, ReviewRunVerdict::sentBack);
    EXPECT_EQ(model->reviewRun()->run.currentIndex(), 3u);
    EXPECT_EQ(stops[3].key, items[3].key);
    EXPECT_TRUE(written().empty());
    // At 3500 ms the first image is written, and the remaining stops are decided in the same step.
    step(1ms);
    EXPECT_EQ(written(), std::vector<std::string>{"31-review-run-dark.png"});
    EXPECT_TRUE(model->reviewRun()->run.isFinished());

    finish(scenes);
    EXPECT_EQ(model->reviewRun(), nullptr);
    EXPECT_EQ(model->destination(), app::Destination::decisions());
    EXPECT_FALSE(model->reviewRunQueue().has_value()) << "no verdict went to the server";
    EXPECT_EQ(written(), (std::vector<std::string>{"31-review-run-dark.png", "32-review-run-end-dark.png"}));

    // A second pass can follow the first on the same model; its two images bring the total to
    // four.
    play(app::stageReviewRunScreens(pass(Appearance::light)));
    EXPECT_EQ(written().size(), 4u);
}

TEST_F(ScreenshotGuestStagingTest, WithoutABriefNoRunIsStaged)
{
    // The staged run goes to the decisions, so starting elsewhere makes an unwanted navigation
    // visible. The recorder is created afterwards and counts from there.
    model->navigate(app::Destination::overview());
    AppChangeRecorder changes(*model);
    play(app::stageReviewRunScreens(pass(Appearance::dark)));
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(changes.count(app::AppProperty::reviewRun), 0u);
    EXPECT_EQ(model->destination(), app::Destination::overview());
}

TEST_F(ScreenshotGuestStagingTest, AGuestSeesTheSameProjectsGuestsBoardTasksAndCompanySettings)
{
    start(model->store()->loadOverview());
    run();
    const auto project = app::screenshotGuestProject(model->store()->overview());
    ASSERT_TRUE(project);
    // Gives the project a stage focus beforehand, so that its absence after the pass means
    // something.
    model->setBoardFocus({{*project, StageCategory::review}});
    const auto& details = SampleData::taskDetails();
    ASSERT_TRUE(app::screenshotTaskInStage(details, StageCategory::backlog));
    ASSERT_TRUE(app::screenshotTaskInStage(details, StageCategory::review));

    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        // Each pass comes to the guests from the member's sample workspace.
        play(model->enterSampleData(false));
        // The guest scenes take their project from the loaded overview, so it is loaded again
        // after the workspace is entered.
        play(model->store()->loadOverview());
        play(app::stageGuestScreens(pass(appearance)));
        EXPECT_TRUE(model->isGuest());
        EXPECT_EQ(model->settingsTab(), app::SettingsTab::company);
        EXPECT_EQ(model->projectModes().at(*project), app::ProjectMode::board);
        EXPECT_FALSE(model->boardFocus().contains(*project));
        EXPECT_FALSE(settingsWindow->isVisible());
    }
    // Seven stems in two appearances make fourteen names. The loops group them by appearance,
    // whereas the written names compare in sorted order, dark and light side by side under each
    // stem, hence the sort.
    std::vector<std::string> expected;
    for (const char* appearance : {"dark", "light"})
        for (const char* stem : {"23-guests-of-a-project-", "24-guest-overview-", "25-guest-board-",
                                 "26-guest-new-task-", "27-guest-task-she-added-", "28-guest-task-of-the-team-",
                                 "29-guest-company-settings-"})
            expected.push_back(std::string(stem) + appearance + ".png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written(), expected);
}

// Whether `focused` draws otherwise than once the focus left it: the focus mark. The focus comes
// back after, as a window gives it back.
bool guestScenesShowsFocus(QWidget& focused)
{
    // Both grabs show the same widget in the same state apart from the focus, so any difference in
    // pixels is the mark. The focused grab has to come first, before the focus is cleared.
    const QImage withFocus = focused.grab().toImage();
    focused.clearFocus();
    const QImage without = focused.grab().toImage();
    focused.setFocus(Qt::ActiveWindowFocusReason);
    return withFocus != without;
}

// No key is pressed on the way to the guests sheet, in either pass: the button it opens on holds the
// keyboard without the focus mark.
TEST_F(ScreenshotGuestStagingTest, TheGuestsSheetOpensOnDoneWithoutTheFocusMark)
{
    play(model->store()->loadOverview());
    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        SCOPED_TRACE(kestrove::rawValue(appearance));
        play(model->enterSampleData(false));
        play(model->store()->loadOverview());
        std::vector<std::string> seen;
        // Looks only at images whose name starts with the guests sheet's stem, while the sheet is
        // on screen. It notes the focused widget's name, or "nothing", and adds "marked" if the
        // focus is drawn.
        app::setScreenshotWitness([&seen](QWidget&, const std::string& name) {
            if (name.rfind("23-guests-of-a-project-", 0) != 0) return;
            QWidget* focused = QApplication::focusWidget();
            seen.push_back(focused ? focused->objectName().toStdString() : std::string("nothing"));
            if (focused && guestScenesShowsFocus(*focused)) seen.push_back("marked");
        });
        play(app::stageGuestScreens(pass(appearance)));
        // The witness holds a reference to `seen`, which ends with this turn of the loop, so it is
        // removed before then.
        app::setScreenshotWitness({});
        // A single "done" means the sheet was captured once in the pass, with that button focused
        // and no mark drawn.
        EXPECT_EQ(seen, std::vector<std::string>{"done"});
    }
}

TEST_F(ScreenshotGuestStagingTest, WithoutAProjectInTheOverviewNoGuestSceneIsWritten)
{
    // A default overview has no projects, so there is no guest project to choose and the model
    // must not even become a guest.
    model->store()->setOverview(Overview{});
    play(app::stageGuestScreens(pass(Appearance::dark)));
    EXPECT_TRUE(written().empty());
    EXPECT_FALSE(model->isGuest());
}

} // namespace
} // namespace kestrove::test
