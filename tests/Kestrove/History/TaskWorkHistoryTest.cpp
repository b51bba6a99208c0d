#include "Kestrove/History/TaskWorkHistory.h"
#include "Kestrove/Inspector/CodeSummaryCard.h"

#include "Kestrove/History/HumanUpdates.h"
#include "Kestrove/History/QuietLine.h"
#include "Kestrove/History/StepRows.h"
#include "Kestrove/History/StepsHeader.h"
#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/History/WorkHistoryTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/TurnFrames.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QLabel>
#include <QApplication>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace kestrove::test {
namespace {

using namespace workhistory;
using app::TaskWorkHistory;

std::string page(const std::vector<WorkHistoryEntry>& entries, std::optional<std::int64_t> nextBefore = std::nullopt)
{
    return encodeJSON(HistoryPage{entries, nextBefore});
}

// How many pixels of `frame` draw ink where neither `before` nor `after`, pictures of the same place
// at rest, has any: words seen somewhere neither picture shows them.
int inkBesideBothWords(const QImage& before, const QImage& after, const QImage& frame)
{
    const QImage was = before.convertToFormat(QImage::Format_RGB32);
    const QImage now = after.convertToFormat(QImage::Format_RGB32);
    const QImage seen = frame.convertToFormat(QImage::Format_RGB32);
    std::vector<int> greys(256, 0);
    for (int y = 0; y < was.height(); ++y)
        for (int x = 0; x < was.width(); ++x) ++greys[qGray(was.pixel(x, y))];
    const int ground = int(std::max_element(greys.begin(), greys.end()) - greys.begin());
    int stray = 0;
    for (int y = 0; y < std::min({was.height(), now.height(), seen.height()}); ++y)
        for (int x = 0; x < std::min({was.width(), now.width(), seen.width()}); ++x) {
            const bool bare = std::abs(qGray(was.pixel(x, y)) - ground) < 24 && std::abs(qGray(now.pixel(x, y)) - ground) < 24;
            // A press's wash over the ground stays well short of ink.
            if (bare && ground - qGray(seen.pixel(x, y)) > 48) ++stray;
        }
    return stray;
}

class TaskWorkHistoryTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace(1);
        model->toggleTimeReference();
    }
    void TearDown() override
    {
        view.reset();
        AppModelTest::TearDown();
    }

    TaskWorkHistory& show(StageCategory stage = StageCategory::inProgress, std::int64_t taskId = 18)
    {
        view = std::make_unique<TaskWorkHistory>(
            *model, TaskWorkHistory::Inputs{taskId, stage, "Kestrove", std::nullopt, RouteColour::blue});
        view->resize(720, 900);
        view->show();
        run();
        return *view;
    }
    // At its own height on `host`, as the Task page's column holds it.
    TaskWorkHistory& showOnPage(QWidget& host, StageCategory stage = StageCategory::inProgress, QSize size = {720, 900})
    {
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        auto& history = *new TaskWorkHistory(
            *model, TaskWorkHistory::Inputs{18, stage, "Kestrove", std::nullopt, RouteColour::blue}, &host);
        column->addWidget(&history);
        column->addStretch(1);
        host.resize(size);
        host.show();
        run();
        return history;
    }
    // Two steps on `host` under "Load earlier", at rest.
    TaskWorkHistory& showWithEarlier(QWidget& host)
    {
        auto& history = showOnPage(host);
        answer(page({entry(5, "2026-03-05T09:00:00Z", maya), entry(4, "2026-03-05T08:00:00Z", maya)}, 3));
        settleLayouts();
        stepMotions(history, 1);
        return history;
    }
    std::string historyPath(std::int64_t taskId = 18) const { return "tasks/" + std::to_string(taskId) + "/history"; }
    void answer(const std::string& body, std::int64_t taskId = 18)
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::get, historyPath(taskId), 200, body));
        run();
    }
    void setCode(TaskCommits code)
    {
        model->store()->editTaskCommits([&](IdTable<TaskCommits>& table) { table[18] = std::move(code); });
        run();
    }
    // Each widget's layout pass asks its parent for one in the next round of posted events.
    static void settleLayouts()
    {
        for (int round = 0; round < 8; ++round) QApplication::sendPostedEvents();
    }
    // A completed Task's history with its two stage steps folded, laid out.
    TaskWorkHistory& showTwoStageSteps()
    {
        auto& history = show(StageCategory::complete);
        answer(page({entry(2, "2026-02-20T10:00:00Z", maya, "task.stage_changed", "Moved from Review to Complete."),
                     entry(1, "2026-02-19T10:00:00Z", maya, "task.stage_changed", "Moved from Doing to Review.")}));
        settleLayouts();
        return history;
    }
    // Two hand-offs of a Task with no pushes yet, neither at the top, laid out.
    TaskWorkHistory& showTwoHandOffs()
    {
        auto& history = show();
        answer(page({handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                     handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")}));
        TaskCommits code;
        code.state = CodeState::noPushes;
        setCode(code);
        settleLayouts();
        return history;
    }
    // Runs `check` with full motion, then under Reduce Motion, the animations on the test's own clock.
    void underEachMotion(const std::function<void(bool reduce, AnimationClock& animations)>& check)
    {
        AnimationClock animations{*executor};
        for (const bool reduce : {false, true}) {
            SCOPED_TRACE(reduce ? "reduced" : "full motion");
            app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
            check(reduce, animations);
            if (HasFatalFailure()) return;
        }
    }
    std::vector<std::string> clocks() const
    {
        std::vector<std::string> out;
        for (const auto* row : view->stepRows()) out.push_back(row->clock());
        return out;
    }

    std::unique_ptr<TaskWorkHistory> view;
};

TEST_F(TaskWorkHistoryTest, TheFirstPageReplacesTheLoadingRowWithTheSteps)
{
    auto& history = show();
    EXPECT_NE(history.loadingRow(), nullptr);
    EXPECT_EQ(history.stepsHeader(), nullptr);
    const auto request = transport->heldRequest(HTTPMethod::get, historyPath());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url.find("before="), std::string::npos) << request->url;
    EXPECT_EQ(request->url.find("limit="), std::string::npos) << request->url;

    answer(page({entry(3, "2026-03-05T09:40:10Z", lee), entry(2, "2026-03-05T09:40:00Z", maya),
                 entry(1, "2026-03-04T16:00:00Z", maya)}));
    EXPECT_EQ(history.loadingRow(), nullptr);
    ASSERT_NE(history.stepsHeader(), nullptr);
    EXPECT_EQ(history.stepsHeader()->foldButton()->accessibleName(), "Hide 3 steps");
    // The fold's state is its value, not its description.
    EXPECT_EQ(accessibleRead(*history.stepsHeader()->foldButton()).value, QStringLiteral("Open"));
    EXPECT_TRUE(accessibleRead(*history.stepsHeader()->foldButton()).description.isEmpty());
    EXPECT_EQ(history.dayHeadings(), (std::vector<std::string>{"Yesterday", "Today"}));
    // The second step of a minute shows no clock; only other people get a chip.
    EXPECT_EQ(clocks(), (std::vector<std::string>{"16:00Z", "09:40Z", ""}));
    EXPECT_EQ(history.stepRows()[0]->actorChip(), nullptr);
    EXPECT_NE(history.stepRows()[2]->actorChip(), nullptr);
    EXPECT_EQ(history.loadEarlierButton(), nullptr);
    EXPECT_EQ(history.quietStretch(), nullptr);
}

// An entry step is one element that reads what it shows, its time first, but for its chips: each
// is a stop of Tab, read after the step as the button it is, so that the keyboard on it is heard
// where it is.
TEST_F(TaskWorkHistoryTest, AnEntryStepReadsItsWordsAndItsChipsAsTheButtonsTheyAre)
{
    auto& history = show();
    answer(page({entry(3, "2026-03-05T10:00:00Z", lee, "task.stage_changed", "Moved from Ready to Doing."),
                 entry(2, "2026-03-05T09:40:00Z", lee, "task.code_linked", "Linked a branch.",
                       details({{"branchName", "kes-41-signs"}, {"pullRequestUrl", "https://github.com/t/k/pull/42"}})),
                 entry(1, "2026-03-04T16:00:00Z", maya)}));
    settleLayouts();
    ASSERT_EQ(history.stepRows().size(), 3u);
    // The sentence is heard as it reads, its stages in it, without a stop between each.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(history.stepRows()[2])->text(QAccessible::Name).toStdString(),
              "10:00Z, Lee Park, Moved from Ready to Doing");
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(history.stepRows()[1]);
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(), "09:40Z, Lee Park, Linked a branch and a pull request");
    // The pull request opens a page: a link.
    std::vector<std::pair<QAccessible::Role, std::string>> chips;
    for (int index = 0; index < read->childCount(); ++index) {
        QAccessibleInterface* chip = read->child(index);
        ASSERT_NE(chip, nullptr);
        EXPECT_TRUE(chip->state().focusable);
        chips.emplace_back(chip->role(), chip->text(QAccessible::Name).toStdString());
    }
    EXPECT_EQ(chips, (std::vector<std::pair<QAccessible::Role, std::string>>{
                         {QAccessible::Button, "Copy branch name, kes-41-signs"},
                         {QAccessible::Link, "Pull request 42, Open on GitHub"}}));
    // Their presses are theirs, not offered again by the step.
    const QStringList actions = read->actionInterface() ? read->actionInterface()->actionNames() : QStringList();
    EXPECT_FALSE(actions.contains(QStringLiteral("Copy branch name, kes-41-signs"))) << actions.join(", ").toStdString();
    EXPECT_FALSE(actions.contains(QStringLiteral("Pull request 42, Open on GitHub"))) << actions.join(", ").toStdString();
}

TEST_F(TaskWorkHistoryTest, NothingAtAllShowsTheEmptyStateAndCommitsAloneShowTheirSteps)
{
    auto& history = show();
    answer(page({}));
    ASSERT_NE(history.emptyState(), nullptr);
    EXPECT_EQ(history.stepsHeader(), nullptr);

    TaskCommits code;
    code.state = CodeState::noPushes;
    code.commits = {commit("a1b2c3d4e5", "2026-03-04T10:00:00Z"), commit("b2c3d4e5f6", std::nullopt)};
    setCode(code);
    EXPECT_EQ(history.emptyState(), nullptr);
    ASSERT_EQ(history.stepRows().size(), 2u);
    EXPECT_EQ(clocks(), (std::vector<std::string>{"10:00Z", ""}));
    EXPECT_EQ(history.quietStretch(), nullptr);
}

// A folded route is one element heard as the names of the stops it shows, joined by ", ": the
// "…" before a cut route and the stops' times are drawn for the eye alone.
TEST_F(TaskWorkHistoryTest, AFoldedRouteCutShortIsHeardAsItsStopNames)
{
    auto& history = show(StageCategory::complete);
    answer(page({entry(5, "2026-02-20T14:00:00Z", maya, "task.stage_changed", "Moved from Review to Complete."),
                 entry(4, "2026-02-20T13:00:00Z", maya, "task.stage_changed", "Moved from Doing to Review."),
                 entry(3, "2026-02-20T12:00:00Z", maya, "task.stage_changed", "Moved from Review to Doing."),
                 entry(2, "2026-02-20T11:00:00Z", maya, "task.stage_changed", "Moved from Doing to Review."),
                 entry(1, "2026-02-20T10:00:00Z", maya, "task.stage_changed", "Moved from Ready to Doing.")}));
    ASSERT_NE(history.stepsHeader()->routeStops(), nullptr);
    EXPECT_EQ(accessibleRead(*history.stepsHeader()->routeStops()).name.toStdString(), "Review, Doing, Review, Complete");
}

TEST_F(TaskWorkHistoryTest, ACompleteTaskOpensFoldedWithItsRouteAndItsFoldTurnsInPlace)
{
    auto& history = show(StageCategory::complete);
    answer(page({entry(2, "2026-02-20T10:00:00Z", maya, "task.stage_changed", "Moved from Review to Complete."),
                 entry(1, "2026-02-19T10:00:00Z", maya, "task.stage_changed", "Moved from Doing to Review.")}));
    EXPECT_EQ(history.stepsOpen(), false);
    EXPECT_TRUE(history.stepRows().empty());
    EXPECT_EQ(history.quietStretch(), nullptr);
    ASSERT_NE(history.stepsHeader()->routeStops(), nullptr);
    EXPECT_EQ(accessibleRead(*history.stepsHeader()->routeStops()).name.toStdString(), "Doing, Review, Complete");
    EXPECT_EQ(history.stepsHeader()->foldButton()->accessibleName(), "Show 2 steps");
    EXPECT_EQ(accessibleRead(*history.stepsHeader()->foldButton()).value, QStringLiteral("Closed"));
    // The person's mark is read where it stands, before the line that names who worked on it.
    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(history.stepsHeader());
    ASSERT_TRUE(header);
    std::vector<QString> heard;
    for (int index = 0; index < header->childCount(); ++index)
        if (QObject* view = header->child(index)->object()) heard.push_back(view->objectName());
    const auto mark = std::find(heard.begin(), heard.end(), QStringLiteral("stepsHeaderMark"));
    ASSERT_NE(mark, heard.end());
    EXPECT_LT(mark, std::find(heard.begin(), heard.end(), QStringLiteral("stepsHeadline")));

    QApplication::processEvents();
    const QWidget* stops = history.stepsHeader()->routeStops();
    const QRect stopsStood(stops->mapTo(&history, QPoint(0, 0)), stops->size());
    history.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&history));
    const QPointer<QAbstractButton> fold = history.stepsHeader()->foldButton();
    fold->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(history.stepsHeader()->chevronTurn(), 0);
    fold->click();
    EXPECT_EQ(history.stepsOpen(), true);
    EXPECT_EQ(history.stepRows().size(), 2u);
    EXPECT_EQ(history.stepsHeader()->routeStops(), nullptr);
    // The same button, still under the keyboard, its chevron turning up.
    ASSERT_EQ(history.stepsHeader()->foldButton(), fold.data());
    EXPECT_TRUE(fold->hasFocus());
    EXPECT_EQ(fold->accessibleName(), "Hide 2 steps");
    stepMotions(*fold, 0.5);
    EXPECT_GT(history.stepsHeader()->chevronTurn(), 0);
    EXPECT_LT(history.stepsHeader()->chevronTurn(), 1);
    stepMotions(*fold, 1);
    EXPECT_EQ(history.stepsHeader()->chevronTurn(), 1);
    // The route stops fade out where they stood as the steps unfold, and in again as they fold.
    QPointer<QWidget> stopsGoing = leavingPicture(history);
    ASSERT_TRUE(stopsGoing);
    EXPECT_EQ(QRect(stopsGoing->mapTo(&history, QPoint(0, 0)), stopsGoing->size()), stopsStood);
    EXPECT_EQ(runningDurations(*stopsGoing), std::vector<int>{180});
    EXPECT_TRUE(goneAfterMotions(history, stopsGoing));
    history.stepsHeader()->foldButton()->click();
    ASSERT_NE(history.stepsHeader()->routeStops(), nullptr);
    EXPECT_EQ(app::motionLookOf(*history.stepsHeader()->routeStops()).opacity, 0);
    stepMotions(history, 1);
    EXPECT_EQ(app::motionLookOf(*history.stepsHeader()->routeStops()), app::MotionLook{});
}

// A stage change that arrives while the steps are folded moves the route on in the stops it keeps,
// each stop known by its place: the stops stay where the watch sees them, with their new words,
// one that comes fades in, and the route is heard anew, in both motion settings.
TEST_F(TaskWorkHistoryTest, AStageChangeWhileFoldedMovesTheRouteOnInTheStopsItKeeps)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        auto& history = show(StageCategory::complete);
        std::vector<WorkHistoryEntry> entries = {
            entry(2, "2026-02-20T10:00:00Z", maya, "task.stage_changed", "Moved from Review to Complete."),
            entry(1, "2026-02-19T10:00:00Z", maya, "task.stage_changed", "Moved from Doing to Review.")};
        answer(page(entries));
        settleLayouts();
        stepMotions(*history.window(), 1);
        const QPointer<app::RouteStops> route = history.stepsHeader()->routeStops();
        ASSERT_TRUE(route);
        const auto stops = [&route] {
            std::vector<QPointer<QWidget>> shown;
            for (auto* stop : route->findChildren<QWidget*>(QStringLiteral("routeStop"), Qt::FindDirectChildrenOnly))
                if (!stop->isHidden()) shown.emplace_back(stop);
            return shown;
        };
        const auto before = stops();
        ASSERT_EQ(before.size(), 3u);
        struct Arrival {
            WorkHistoryEntry change;
            const char* heard;
        };
        const std::vector<Arrival> arrivals = {
            {entry(3, "2026-02-21T10:00:00Z", maya, "task.stage_changed", "Moved from Complete to Review."),
             "Doing, Review, Complete, Review"},
            {entry(4, "2026-02-22T11:00:00Z", maya, "task.stage_changed", "Moved from Review to Complete."),
             "Review, Complete, Review, Complete"},
        };
        for (const Arrival& arrival : arrivals) {
            SCOPED_TRACE(arrival.heard);
            entries.insert(entries.begin(), arrival.change);
            EXPECT_EQ(watchChange(*history.window(), *executor, [&] {
                          model->store()->storeHistoryPage(HistoryPage{entries, std::nullopt}, false, std::nullopt,
                                                           HistoryScope::task(18));
                          run();
                      }),
                      std::vector<std::string>{});
            ASSERT_EQ(history.stepsHeader()->routeStops(), route.data()) << "the route is kept";
            EXPECT_EQ(accessibleRead(*route).name.toStdString(), arrival.heard);
            const auto after = stops();
            ASSERT_EQ(after.size(), 4u);
            for (std::size_t place = 0; place < before.size(); ++place)
                EXPECT_EQ(after[place].data(), before[place].data()) << "the stop at " << place << " is kept";
        }
        // The time reference switched elsewhere: the same stops show local time, heard as before.
        model->toggleTimeReference();
        run();
        ASSERT_EQ(history.stepsHeader()->routeStops(), route.data());
        EXPECT_EQ(accessibleRead(*route).name.toStdString(), arrivals.back().heard);
        for (auto* clock : route->findChildren<QLabel*>(QStringLiteral("routeStopClock")))
            if (clock->isVisibleTo(route)) EXPECT_FALSE(clock->text().endsWith(QLatin1Char('Z'))) << clock->text().toStdString();
        model->toggleTimeReference();
        view.reset();
    }
}

// The views whose expanded or collapsed state assistive technologies are told changed while
// `act` runs.
std::vector<QObject*> historyFoldsToldWhile(const std::function<void()>& act)
{
    std::vector<QObject*> told;
    const app::ScopedStateListener listening([&told](QWidget& view, const QAccessible::State& changed) {
        if (changed.expanded || changed.collapsed) told.push_back(&view);
    });
    act();
    return told;
}

// The fold button stays under the keyboard as it opens or folds the steps: a screen reader on it
// is told each time that it now reads expanded or collapsed, not only its new words.
TEST_F(TaskWorkHistoryTest, TheStepsFoldTellsEachTimeItOpensOrFolds)
{
    auto& history = show(StageCategory::complete);
    answer(page({entry(2, "2026-02-20T10:00:00Z", maya, "task.stage_changed", "Moved from Review to Complete."),
                 entry(1, "2026-02-19T10:00:00Z", maya, "task.stage_changed", "Moved from Doing to Review.")}));
    QAbstractButton* fold = history.stepsHeader()->foldButton();
    ASSERT_NE(fold, nullptr);
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opens" : "folds");
        const auto told = historyFoldsToldWhile([fold] { fold->click(); });
        ASSERT_EQ(history.stepsHeader()->foldButton(), fold);
        EXPECT_EQ(history.stepsOpen(), opens);
        EXPECT_NE(std::find(told.begin(), told.end(), fold), told.end());
        EXPECT_EQ(bool(QAccessible::queryAccessibleInterface(fold)->state().expanded), opens);
    }
}

TEST_F(TaskWorkHistoryTest, EarlierPagesLoadUntilNothingNewArrives)
{
    auto& history = show();
    answer(page({entry(5, "2026-03-05T09:00:00Z", maya), entry(4, "2026-03-05T08:00:00Z", maya)}, 40));
    ASSERT_NE(history.loadEarlierButton(), nullptr);
    EXPECT_EQ(history.loadEarlierButton()->text(), "Load earlier");

    history.loadEarlierButton()->click();
    run();
    EXPECT_TRUE(history.loadingEarlier());
    EXPECT_EQ(history.loadEarlierButton()->text(), "Loading");
    EXPECT_FALSE(history.loadEarlierButton()->isEnabled());
    const auto request = transport->heldRequest(HTTPMethod::get, historyPath());
    ASSERT_TRUE(request);
    EXPECT_NE(request->url.find("before=40"), std::string::npos) << request->url;

    answer(page({entry(3, "2026-03-04T09:00:00Z", lee)}, 30));
    EXPECT_FALSE(history.loadingEarlier());
    EXPECT_EQ(history.stepRows().size(), 3u);
    ASSERT_NE(history.loadEarlierButton(), nullptr);

    // A page of entries already held ends the paging.
    history.loadEarlierButton()->click();
    run();
    answer(page({entry(3, "2026-03-04T09:00:00Z", lee)}, 20));
    EXPECT_EQ(history.loadEarlierButton(), nullptr);
    EXPECT_EQ(history.stepRows().size(), 3u);
}

// Pressed from the keyboard until nothing earlier remains, "Load earlier" goes with the keyboard on
// it: the keyboard lands on the first of the entries it brought, not nowhere (where the next Tab
// would start again from the top and a screen reader hear nothing).
TEST_F(TaskWorkHistoryTest, TheLastEarlierPageHandsTheKeyboardToTheFirstEntryItBrought)
{
    auto& history = show();
    answer(page({entry(5, "2026-03-05T09:00:00Z", maya), entry(4, "2026-03-05T08:00:00Z", maya)}, 40));
    ASSERT_NE(history.loadEarlierButton(), nullptr);
    QAbstractButton* earlier = history.loadEarlierButton();
    ASSERT_TRUE(pressWithKeyboard(*earlier));
    run();
    ASSERT_EQ(QApplication::focusWidget(), earlier) << "kept while it loads";

    std::vector<QPointer<QWidget>> landings;
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&landings](QWidget*, QWidget* now) {
        if (now) landings.emplace_back(now);
    });
    answer(page({entry(3, "2026-03-04T09:00:00Z", lee), entry(2, "2026-03-04T08:00:00Z", lee)}));
    QObject::disconnect(watch);
    ASSERT_EQ(history.loadEarlierButton(), nullptr);
    const auto& rows = history.stepRows();
    const auto first = std::find_if(rows.begin(), rows.end(), [](const app::StepRow* row) {
        return row->entryId() == 3 || row->entryId() == 2;
    });
    ASSERT_NE(first, rows.end());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "the keyboard went nowhere";
    EXPECT_TRUE(focused == *first || (*first)->isAncestorOf(focused))
        << "on " << focused->objectName().toStdString();
    EXPECT_EQ(landings.size(), 1u) << "a screen reader hears one landing, not a stop on the way";
}

TEST_F(TaskWorkHistoryTest, RefusedLoadsKeepWhatIsShownAndLetTheUserTryAgain)
{
    auto& history = show();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, historyPath(), 500));
    run();
    EXPECT_NE(history.loadingRow(), nullptr);

    model->store()->storeHistoryPage(HistoryPage{{entry(5, "2026-03-05T09:00:00Z", maya)}, 40}, false, std::nullopt,
                                     HistoryScope::task(18));
    run();
    history.loadEarlierButton()->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, historyPath(), 500));
    run();
    EXPECT_FALSE(history.loadingEarlier());
    ASSERT_NE(history.loadEarlierButton(), nullptr);
    EXPECT_EQ(history.loadEarlierButton()->text(), "Load earlier");
    EXPECT_TRUE(history.loadEarlierButton()->isEnabled());
    EXPECT_EQ(history.stepRows().size(), 1u);
}

TEST_F(TaskWorkHistoryTest, ACommitAddressOpensOnlyThroughTheSafeOpener)
{
    std::vector<std::string> opened;
    app::ScopedDesktopActions desktop({[&](const QUrl& url) {
                                           opened.push_back(url.toString().toStdString());
                                           return true;
                                       },
                                       nullptr});
    auto& history = show();
    answer(page({}));
    const std::string address = "https://github.com/tovra/kv/commit/a1b2c3d4e5";
    TaskCommits code;
    code.state = CodeState::noPushes;
    code.commits = {commit("a1b2c3d4e5", "2026-03-04T10:00:00Z", address),
                    commit("b2c3d4e5f6", "2026-03-04T11:00:00Z", "javascript:alert(1)"),
                    commit("c3d4e5f6a7", "2026-03-04T12:00:00Z", "file:///etc/passwd")};
    setCode(code);
    ASSERT_EQ(history.stepRows().size(), 3u);
    auto* link = history.stepRows()[0]->commitStep()->link();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->toolTip().toStdString(), "Open on GitHub: " + address);
    link->click();
    EXPECT_EQ(opened, std::vector<std::string>{address});
    // The step is read as one element, and its link is its action, named by what it does.
    QWidget& step = *history.stepRows()[0];
    EXPECT_EQ(accessibleRead(step).children, 0);
    EXPECT_EQ(accessibleRead(step).name, QStringLiteral("10:00Z, Pushed a1b2c3d Retry the push hook"));
    // A screen reader speaks no action: the step tells where its press goes, one without a link nothing.
    EXPECT_EQ(accessibleRead(step).description, QStringLiteral("Open a1b2c3d on GitHub"));
    EXPECT_EQ(accessibleRead(*history.stepRows()[1]).description, QString());
    const QStringList actions = QAccessible::queryAccessibleInterface(&step)->actionInterface()->actionNames();
    EXPECT_TRUE(actions.contains(QStringLiteral("Open a1b2c3d on GitHub"))) << actions.join(", ").toStdString();
    QAccessible::queryAccessibleInterface(&step)->actionInterface()->doAction(QStringLiteral("Open a1b2c3d on GitHub"));
    EXPECT_EQ(opened, (std::vector<std::string>{address, address}));
    EXPECT_EQ(history.stepRows()[1]->commitStep()->link(), nullptr);
    EXPECT_EQ(history.stepRows()[2]->commitStep()->link(), nullptr);
}

TEST_F(TaskWorkHistoryTest, TheFoldHoldsForTheTaskAndStartsAfreshForAnother)
{
    auto& history = show();
    answer(page({entry(1, "2026-03-05T09:00:00Z", maya)}));
    QPointer<QWidget> list = history.findChild<QWidget*>(QStringLiteral("stepsList"));
    ASSERT_TRUE(list);
    QApplication::processEvents();
    history.toggleSteps();
    EXPECT_EQ(history.stepsOpen(), false);
    EXPECT_TRUE(history.stepRows().empty());
    QPointer<QWidget> going = leavingPicture(*history.window());
    ASSERT_TRUE(going) << "the folded list fades out where it stood";
    stepMotions(history, 0.5);
    ASSERT_TRUE(going);
    EXPECT_LT(app::motionLookOf(*going).opacity, 1);
    EXPECT_TRUE(goneAfterMotions(history, going));
    EXPECT_TRUE(list.isNull());
    model->store()->storeHistoryPage(
        HistoryPage{{entry(2, "2026-03-05T09:30:00Z", lee), entry(1, "2026-03-05T09:00:00Z", maya)}, std::nullopt},
        false, std::nullopt, HistoryScope::task(18));
    run();
    EXPECT_EQ(history.stepsOpen(), false);
    EXPECT_EQ(history.stepsHeader()->foldButton()->accessibleName(), "Show 2 steps");

    history.setInputs({19, StageCategory::review, "Kestrove", std::nullopt, RouteColour::blue});
    run();
    EXPECT_EQ(history.stepsOpen(), true);
    EXPECT_NE(history.loadingRow(), nullptr);
    EXPECT_TRUE(transport->heldRequest(HTTPMethod::get, historyPath(19)));
}

TEST_F(TaskWorkHistoryTest, AnotherTaskWhoseHistoryIsHeldShowsItsOwnStepsAfresh)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = show();
    answer(page({entry(1, "2026-03-05T09:00:00Z", maya), entry(2, "2026-03-05T08:00:00Z", lee)}));
    model->store()->storeHistoryPage(HistoryPage{{entry(7, "2026-03-05T07:00:00Z", lee)}, std::nullopt}, false,
                                     std::nullopt, HistoryScope::task(19));
    history.setInputs({19, StageCategory::inProgress, "Kestrove", std::nullopt, RouteColour::blue});
    run();
    ASSERT_EQ(history.stepRows().size(), 1u);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(history.findChildren<QWidget*>(QStringLiteral("stepRow")).size(), 1u)
        << "none of the last Task's steps fade out here";
    EXPECT_EQ(app::motionLookOf(*history.stepRows()[0]), app::MotionLook{}) << "drawn at once";
}

TEST_F(TaskWorkHistoryTest, TheQuietNoteComesAtTheMinuteWithoutAReload)
{
    auto& history = show();
    answer(page({entry(1, "2026-03-04T10:01:00Z", maya)}));
    EXPECT_EQ(history.quietStretch(), nullptr);
    wall->set(at("2026-03-05T10:01:00Z"));
    advance(std::chrono::minutes(1));
    ASSERT_NE(history.quietStretch(), nullptr);
    EXPECT_EQ(history.quietStretch()->text(), "Nothing recorded since yesterday, 10:01Z");
    EXPECT_EQ(sent(HTTPMethod::get, historyPath()), 1u);
}

// The quiet note takes what it tells next in place, its words fading over, heard and helped anew:
// the minute turning the day and a time reference switched elsewhere.
TEST_F(TaskWorkHistoryTest, TheQuietNoteTakesItsNewWordsInPlace)
{
    auto& history = show();
    answer(page({entry(1, "2026-03-04T10:01:00Z", maya)}));
    wall->set(at("2026-03-05T10:01:00Z"));
    advance(std::chrono::minutes(1));
    settleLayouts();
    const QPointer<app::QuietLine> quiet = history.quietStretch();
    ASSERT_TRUE(quiet);
    const QString help = quiet->toolTip();
    const struct {
        const char* what;
        std::function<void()> change;
        std::string says;
    } changes[] = {
        {"the minute turns the day", [&] { wall->set(at("2026-03-06T10:01:00Z")); advance(std::chrono::minutes(1)); },
         "Nothing recorded since Wednesday, 10:01Z"},
        {"the time reference switched", [&] { model->toggleTimeReference(); run(); }, ""},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const std::string was = quiet->text();
        bool faded = false;
        EXPECT_EQ(watchChange(*history.window(), *executor, change.change,
                              [&] { faded = faded || (quiet && app::fadingTextOf(*quiet->label())); }),
                  std::vector<std::string>{});
        ASSERT_EQ(history.quietStretch(), quiet.data()) << "the note is kept";
        EXPECT_NE(quiet->text(), was);
        if (!change.says.empty()) EXPECT_EQ(quiet->text(), change.says);
        EXPECT_EQ(quiet->label()->text().toStdString(), quiet->text());
        EXPECT_EQ(quiet->accessibleName().toStdString(), quiet->text());
        EXPECT_TRUE(faded) << "the old words fade as the new ones come";
    }
    EXPECT_NE(quiet->toolTip(), help) << "the full moment is told in local time too";
}

// The quiet note's ring stands in a column as wide as the header's mark, centred over it, and the
// words keep 12 points from that column, level with the ring, on one line or two.
TEST_F(TaskWorkHistoryTest, TheQuietNotesRingStandsOverTheHeadersMark)
{
    auto& history = show();
    answer(page({entry(1, "2026-03-04T10:01:00Z", maya)}));
    wall->set(at("2026-03-05T10:01:00Z"));
    advance(std::chrono::minutes(1));
    settleLayouts();
    ASSERT_NE(history.quietStretch(), nullptr);
    const QWidget& quiet = *history.quietStretch();
    const QWidget& words = *history.quietStretch()->label();
    const QWidget* ring = nullptr;
    for (const QWidget* child : quiet.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != &words) ring = child;
    const auto* mark = history.findChild<QWidget*>(QStringLiteral("stepsHeaderMark"));
    ASSERT_TRUE(ring && mark);
    const auto centre = [&history](const QWidget& part) {
        return part.mapTo(&history, QRectF(part.rect()).center());
    };
    for (const int width : {720, 260}) {
        SCOPED_TRACE(width);
        history.resize(width, 900);
        settleLayouts();
        EXPECT_EQ(ring->width(), mark->width());
        EXPECT_NEAR(centre(*ring).x(), centre(*mark).x(), 0.5);
        EXPECT_EQ(words.x() - ring->geometry().right() - 1, 12);
        EXPECT_NEAR(centre(*ring).y(), centre(words).y(), 1);
    }
}

TEST_F(TaskWorkHistoryTest, TheNewestHandOffStandsAtTopUntilTheCodeSummaryTellsIt)
{
    auto& history = show();
    answer(page({update(9, "2026-03-05T09:05:00Z", maya, "Tried it on staging.", Attribution::unknown),
                 handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                 handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")}));
    EXPECT_EQ(history.handOffCard(), nullptr) << "no code answer yet";
    TaskCommits code;
    code.state = CodeState::noPushes;
    setCode(code);
    ASSERT_NE(history.handOffCard(), nullptr);

    const auto* open = history.leftOpenLine();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->reportedBy(), "Reported by Maya Okafor\u2019s agent, Claude Code. Kestrove has not checked it.");
    // What hovering the report says of it is heard with the line, which is read as one element.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<app::LeftOpenLine*>(open))->text(QAccessible::Description).toStdString(),
              "The agent's own account of its work. Nobody has confirmed it.");
    const auto updates = history.updateLines();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0]->byline(), "You \u00B7 09:05Z");
    // Heard as one line whose sentence keeps its own full stop.
    EXPECT_EQ(updates[0]->accessibleName(), "Tried it on staging. You \u00B7 09:05Z. Unattributed");

    ASSERT_EQ(history.stepRows().size(), 2u);
    auto* older = history.stepRows()[0]->handOffStep();
    EXPECT_EQ(history.stepRows()[1]->handOffStep()->readButton(), nullptr);
    ASSERT_NE(older->readButton(), nullptr);
    older->readButton()->click();
    EXPECT_NE(history.stepRows()[0]->handOffStep()->card(), nullptr);

    code.state = CodeState::written;
    code.summary = CodeSummary{};
    setCode(code);
    EXPECT_EQ(history.handOffCard(), nullptr);
    EXPECT_NE(history.stepRows()[1]->handOffStep()->readButton(), nullptr);
    EXPECT_NE(history.stepRows()[0]->handOffStep()->card(), nullptr) << "reading survives the redraw";
}

// The newest hand-off's step offers no reading while the card at the top tells it. When the card
// comes, or a newer hand-off takes its place there, the step keeps its row (its focus and hover
// with it) and its read button fades out or in where it stands.
TEST_F(TaskWorkHistoryTest, AHandOffStepKeepsItsRowAsTheCardAtTheTopComesOrGoes)
{
    const std::vector<WorkHistoryEntry> two{handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                                            handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")};
    auto newer = two;
    newer.insert(newer.begin(), entry(12, "2026-03-05T09:30:00Z", claude, "task.handed_off", "Handed off.",
                                      details({{"summary", "Shipped the retry."}, {"remaining", "Tell support."}}),
                                      Attribution::agentReported));
    struct Case {
        const char* what;
        // Whether the card at the top tells the newest hand-off before the change.
        bool atTop;
        std::function<void()> change;
        bool offers;
    };
    const std::vector<Case> cases{
        {"the card at the top comes", false, [&] {
             TaskCommits code;
             code.state = CodeState::noPushes;
             setCode(code);
         }, false},
        {"a newer hand-off takes the top", true, [&] {
             model->store()->storeHistoryPage(HistoryPage{newer, std::nullopt}, false, std::nullopt,
                                              HistoryScope::task(18));
             run();
         }, true},
    };
    for (const Case& played : cases)
        for (const bool reduce : {false, true}) {
            SCOPED_TRACE(std::string(played.what) + (reduce ? ", reduced" : ", full motion"));
            app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
            model->store()->editTaskCommits([](IdTable<TaskCommits>& table) { table.clear(); });
            auto& history = played.atTop ? showTwoHandOffs() : show();
            if (!played.atTop) answer(page(two));
            settleLayouts();
            stepMotions(*history.window(), 1);
            settleLayouts();
            ASSERT_EQ(history.stepRows().size(), 2u);
            QPointer<app::StepRow> was = history.stepRows()[1];
            ASSERT_EQ(was->handOffStep()->readButton() != nullptr, !played.atTop);
            std::vector<double> shown;
            const auto findings = watchChange(*history.window(), *executor, played.change, [&] {
                if (was && was->handOffStep()->readButton())
                    shown.push_back(drawnOpacity(*was->handOffStep()->readButton()));
            });
            // The code card that comes with the first code answer moves the page on its own terms.
            if (played.atTop) EXPECT_EQ(findings, std::vector<std::string>{});
            ASSERT_TRUE(was) << "kept, not made again";
            EXPECT_NE(std::ranges::find(history.stepRows(), was.data()), history.stepRows().end());
            EXPECT_EQ(was->handOffStep()->readButton() != nullptr, played.offers);
            if (played.offers) {
                ASSERT_GE(shown.size(), 3u);
                EXPECT_LT(shown.front(), 1) << "it fades in";
                EXPECT_EQ(shown.back(), 1);
            }
            view.reset();
        }
}

TEST_F(TaskWorkHistoryTest, ReadingAHandOffOpensItsCardInPlaceWhileTheChevronTurns)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = showTwoHandOffs();
    ASSERT_EQ(history.stepRows().size(), 2u);
    QPointer<app::StepRow> row = history.stepRows()[0];
    auto* step = row->handOffStep();
    ASSERT_NE(step->readButton(), nullptr);
    EXPECT_EQ(step->chevronTurn(), 0);
    step->readButton()->click();
    ASSERT_TRUE(row) << "the step is not drawn again";
    EXPECT_EQ(history.stepRows()[0], row.data());
    QPointer<QWidget> card = step->card();
    ASSERT_TRUE(card);
    EXPECT_EQ(step->readButton()->accessibleName(), QStringLiteral("Hide the hand-off"));
    stepMotions(history, 0);
    EXPECT_EQ(app::motionLookOf(*card).opacity, 0) << "it fades in";
    stepMotions(history, 0.5);
    EXPECT_GT(step->chevronTurn(), 0);
    EXPECT_LT(step->chevronTurn(), 90);
    stepMotions(history, 1);
    EXPECT_EQ(step->chevronTurn(), 90);
    EXPECT_EQ(app::motionLookOf(*card), app::MotionLook{});

    step->readButton()->click();
    EXPECT_EQ(step->card(), nullptr);
    ASSERT_TRUE(card) << "it fades out where it stood";
    stepMotions(history, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
    EXPECT_EQ(step->chevronTurn(), 0);
    EXPECT_EQ(step->readButton()->accessibleName(), QStringLiteral("Read the hand-off"));

    // The row is read as one element, where the keyboard on the button is heard: the button's
    // press is the row's action under its name, and opens the card as a click does.
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(row.data())->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QStringLiteral("Read the hand-off"))) << actions->actionNames().join(", ").toStdString();
    actions->doAction(QStringLiteral("Read the hand-off"));
    EXPECT_NE(step->card(), nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QStringLiteral("Hide the hand-off")));
}

// A hand-off step is heard as what it shows, once, shut or open: the read button's words are its
// action and its description, not its name as well, and the step folds as the button does.
TEST_F(TaskWorkHistoryTest, AHandOffStepIsHeardOnceWithItsButtonAsItsPressAndFold)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = show();
    answer(page({handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load.", lee),
                 handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")}));
    TaskCommits code;
    code.state = CodeState::noPushes;
    setCode(code);
    settleLayouts();
    int heardRows = 0;
    for (app::StepRow* row : history.stepRows()) {
        app::HandOffStep* step = row->handOffStep();
        ASSERT_NE(step, nullptr);
        if (!step->readButton()) continue;
        const QString person = row->actorChip() ? QStringLiteral("Lee Park") : QString();
        for (const bool open : {false, true}) {
            SCOPED_TRACE(open ? "open" : "shut");
            if (open) {
                step->readButton()->click();
                stepMotions(history, 1);
                settleLayouts();
            }
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
            const QString name = face->text(QAccessible::Name);
            const QString press = step->readButton()->accessibleName();
            EXPECT_FALSE(name.contains(press)) << name.toStdString();
            EXPECT_EQ(name.count(QStringLiteral("Handed off the work.")), 1) << name.toStdString();
            // Its press is heard as its description, and the step as a fold, open while the card shows.
            EXPECT_EQ(face->text(QAccessible::Description), press);
            EXPECT_TRUE(face->state().expandable);
            EXPECT_EQ(bool(face->state().expanded), open);
            EXPECT_EQ(bool(face->state().collapsed), !open);
            if (!person.isEmpty()) EXPECT_EQ(name.count(person), 1) << name.toStdString();
            ASSERT_NE(face->actionInterface(), nullptr);
            EXPECT_TRUE(face->actionInterface()->actionNames().contains(press));
        }
        ++heardRows;
    }
    EXPECT_GT(heardRows, 0);
}

// A step is one element, read as text, but one whose button unfolds its card is heard as that
// button: a screen reader tells "expanded" or "collapsed" of a button, and of text never.
TEST_F(TaskWorkHistoryTest, AStepWhoseButtonFoldsItsCardIsHeardAsAButton)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = show();
    answer(page({entry(9, "2026-03-05T09:30:00Z", maya), handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                 handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")}));
    TaskCommits code;
    code.state = CodeState::noPushes;
    setCode(code);
    settleLayouts();
    const struct {
        const char* step;
        std::size_t row;
        QAccessible::Role role;
    } steps[] = {
        {"an older hand-off, read in its step", 0, QAccessible::Button},
        {"the newest hand-off, read in the card at the top", 1, QAccessible::StaticText},
        {"an entry", 2, QAccessible::StaticText},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(history.stepRows()[step.row]);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), step.role);
        EXPECT_EQ(bool(face->state().expandable), step.role == QAccessible::Button);
    }
    // Unfolded, still the button, now expanded.
    history.stepRows()[0]->handOffStep()->readButton()->click();
    QAccessibleInterface* older = QAccessible::queryAccessibleInterface(history.stepRows()[0]);
    EXPECT_EQ(older->role(), QAccessible::Button);
    EXPECT_TRUE(older->state().expanded);
    stepMotions(history, 1);
    // Once the card at the top is gone, the newest step offers its press and is a button too.
    code.state = CodeState::written;
    code.summary = CodeSummary{};
    setCode(code);
    settleLayouts();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(history.stepRows()[1])->role(), QAccessible::Button);
    stepMotions(history, 1);
}

// An open hand-off is read as it shows: the step, then its card on its own after it, whose
// headings are headings and whose words are heard there once, not in the step's name as well.
TEST_F(TaskWorkHistoryTest, AnOpenHandOffIsReadAfterItsStepWithItsHeadingsAsHeadings)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = show();
    answer(page({handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                 handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")}));
    settleLayouts();
    app::StepRow* row = history.stepRows()[0];
    ASSERT_NE(row->handOffStep()->readButton(), nullptr);
    row->handOffStep()->readButton()->click();
    stepMotions(history, 1);
    settleLayouts();

    QAccessibleInterface* step = QAccessible::queryAccessibleInterface(row);
    const QString name = step->text(QAccessible::Name);
    EXPECT_TRUE(name.contains(QStringLiteral("Handed off the work."))) << name.toStdString();
    QStringList headings;
    QStringList heard;
    const std::function<void(QAccessibleInterface&)> walk = [&](QAccessibleInterface& face) {
        if (face.state().invisible) return;
        if (face.role() == QAccessible::Heading) headings << face.text(QAccessible::Name);
        heard << face.text(QAccessible::Name);
        for (int index = 0; index < face.childCount(); ++index)
            if (QAccessibleInterface* child = face.child(index)) walk(*child);
    };
    walk(*step);
    EXPECT_EQ(headings, (QStringList{QStringLiteral("What changed"), QStringLiteral("Not checked yet")}));
    for (const QString& words : {QStringLiteral("What changed"), QStringLiteral("Wired the push hook."),
                                 QStringLiteral("Write the docs.")})
        EXPECT_EQ(heard.filter(words).size(), 1) << words.toStdString() << " in " << heard.join(" | ").toStdString();

    // Shut, the card is read no more.
    row->handOffStep()->readButton()->click();
    headings.clear();
    heard.clear();
    walk(*step);
    EXPECT_TRUE(headings.isEmpty()) << headings.join(", ").toStdString();
}

// Two hand-offs of one person and agent show the same words: what tells them apart on the screen
// is the time each shows, which its step says first, rather than a text of its own read before
// it, which a step reached by Tab would leave behind.
TEST_F(TaskWorkHistoryTest, TwoStepsOfTheSameWordsAreHeardApartByTheTimesTheyShow)
{
    auto& history = show();
    answer(page({handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                 handOff(4, "2026-03-05T08:30:00Z", "Write the docs.")}));
    settleLayouts();
    ASSERT_EQ(history.stepRows().size(), 2u);
    QStringList names;
    for (app::StepRow* row : history.stepRows()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
        names << face->text(QAccessible::Name);
        EXPECT_TRUE(names.back().startsWith(QString::fromStdString(row->clock()) + QStringLiteral(", ")))
            << names.back().toStdString();
        // The time is not heard a second time on its own.
        for (int index = 0; index < face->childCount(); ++index)
            EXPECT_NE(face->child(index)->text(QAccessible::Name), QString::fromStdString(row->clock()));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("08:30Z, Handed off the work. With Claude Code"),
                                  QStringLiteral("09:00Z, Handed off the work. With Claude Code")}));
}

// The header's mark says nothing the line beside it does not: that line names its person, as
// "You" where the person is the user, whose own name beside it would be someone else's.
TEST_F(TaskWorkHistoryTest, TheStepsHeaderNamesItsPeopleOnlyInItsLine)
{
    auto& history = show();
    answer(page({entry(2, "2026-03-05T09:40:00Z", lee), entry(1, "2026-03-04T16:00:00Z", maya)}));
    settleLayouts();
    ASSERT_NE(history.stepsHeader(), nullptr);
    QStringList heard;
    const std::function<void(QAccessibleInterface&)> walk = [&](QAccessibleInterface& face) {
        if (face.state().invisible) return;
        heard << face.text(QAccessible::Name);
        for (int index = 0; index < face.childCount(); ++index)
            if (QAccessibleInterface* child = face.child(index)) walk(*child);
    };
    walk(*QAccessible::queryAccessibleInterface(history.stepsHeader()));
    const QString all = heard.join(QStringLiteral(" | "));
    EXPECT_TRUE(app::saysWords(all, QStringLiteral("You"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Maya Okafor"))) << all.toStdString();
    EXPECT_EQ(all.count(QStringLiteral("Lee Park")), 1) << all.toStdString();
}

// The code card's answer that changes and changes back within one motion: the face it let go of
// half faded in is drawn no more, and nothing of it keeps running on the animation clock (where
// it would carry on the next motion by the time it had run for).
TEST_F(TaskWorkHistoryTest, ACodeCardFaceLetGoWithinItsMotionLeavesNothingRunning)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = show();
    answer(page({handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load.")}));
    settleLayouts();
    TaskCommits code;
    code.state = CodeState::noPushes;
    setCode(code);
    stepMotions(history, 1);
    settleLayouts();
    ASSERT_NE(history.handOffCard(), nullptr);
    code.state = CodeState::written;
    code.summary = CodeSummary{};
    setCode(code);
    stepMotions(history, 0.1);
    code.state = CodeState::noPushes;
    code.summary.reset();
    setCode(code);
    stepMotions(history, 1);
    settleLayouts();
    QStringList running;
    for (QWidget* window : QApplication::topLevelWidgets())
        for (auto* animation : window->findChildren<QAbstractAnimation*>())
            if (!animation->group() && animation->state() == QAbstractAnimation::Running)
                running << window->objectName() + QStringLiteral("/") + animation->parent()->objectName();
    EXPECT_TRUE(running.isEmpty()) << running.join(QStringLiteral(", ")).toStdString();
}

// A newer hand-off at the top is taken by the card standing there: what it tells in the same words
// stays as it is, what it tells anew fades in and what it tells no more fades where it stood.
TEST_F(TaskWorkHistoryTest, ANewerHandOffIsTakenInPlaceByTheCardAtTheTop)
{
    const auto told = [](QWidget& card, const char* words) -> QLabel* {
        for (auto* label : card.findChildren<QLabel*>())
            if (label->isVisibleTo(&card) && label->text() == QLatin1String(words)) return label;
        return nullptr;
    };
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        model->store()->editTaskCommits([](IdTable<TaskCommits>& table) { table.clear(); });
        auto& history = showTwoHandOffs();
        stepMotions(*history.window(), 1);
        settleLayouts();
        QPointer<QWidget> card = history.handOffCard();
        ASSERT_TRUE(card);
        QPointer<QLabel> kept = told(*card, "Wired the push hook.");
        QPointer<QLabel> was = told(*card, "Added the retry.");
        ASSERT_TRUE(kept && was);
        const QRect wasStood(was->mapTo(&history, QPoint(0, 0)), was->size());

        model->store()->storeHistoryPage(
            HistoryPage{{entry(12, "2026-03-05T09:30:00Z", claude, "task.handed_off", "Handed off.",
                               details({{"summary", "Wired the push hook. Shipped the retry."}}), Attribution::agentReported),
                         handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                         handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")},
                        std::nullopt},
            false, std::nullopt, HistoryScope::task(18));
        run();
        ASSERT_EQ(history.handOffCard(), card.data()) << "the same card";
        EXPECT_EQ(told(*card, "Wired the push hook."), kept.data()) << "the same words keep their view";
        EXPECT_EQ(told(*card, "Added the retry."), nullptr);
        QLabel* anew = told(*card, "Shipped the retry.");
        ASSERT_NE(anew, nullptr);
        stepMotions(*history.window(), 0);
        EXPECT_EQ(drawnOpacity(*kept), 1);
        EXPECT_EQ(drawnOpacity(*anew), 0) << "what it tells anew fades in";
        QPointer<QWidget> leaving;
        for (auto* picture : history.window()->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
            if (QRect(picture->mapTo(&history, QPoint(0, 0)), picture->size()) == wasStood) leaving = picture;
        ASSERT_TRUE(leaving) << "what it tells no more fades where it stood";
        stepMotions(*history.window(), 0.5);
        EXPECT_GT(drawnOpacity(*anew), 0);
        EXPECT_TRUE(goneAfterMotions(history, leaving));
        EXPECT_EQ(drawnOpacity(*anew), 1);
        view.reset();
    }
}

TEST_F(TaskWorkHistoryTest, AnOpeningHandOffCardMakesItsRoomOnTheCurveAndTheStepsBelowFollow)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = show();
    answer(page({handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                 handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")}));
    settleLayouts();
    ASSERT_EQ(history.stepRows().size(), 2u);
    QWidget* below = history.stepRows()[1];
    const auto top = [&] { return below->mapTo(&history, QPoint()).y(); };
    const int stood = top();
    history.stepRows()[0]->handOffStep()->readButton()->click();
    stepMotions(history, 0);
    QApplication::processEvents();
    EXPECT_EQ(top(), stood) << "it starts where it stood";
    stepMotions(history, 0.05);
    QApplication::processEvents();
    const int halfway = top();
    EXPECT_GT(halfway, stood);
    stepMotions(history, 1);
    settleLayouts();
    EXPECT_GT(top(), halfway);
}

// A refresh (a new entry, the minute) keeps each step's row by its id: an open hand-off stays open
// in the same row, and only the new entry's row is made, rising into its place.
TEST_F(TaskWorkHistoryTest, AStepKeepsItsRowAndAnOpenHandOffAcrossARefresh)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = show();
    const std::vector<WorkHistoryEntry> first{handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                                              handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")};
    answer(page(first));
    settleLayouts();
    ASSERT_EQ(history.stepRows().size(), 2u);
    QPointer<app::StepRow> older = history.stepRows()[0];
    QPointer<app::StepRow> newer = history.stepRows()[1];
    older->handOffStep()->readButton()->click();
    stepMotions(history, 1);
    settleLayouts();
    QPointer<QWidget> card = older->handOffStep()->card();
    ASSERT_TRUE(card);

    auto entries = first;
    entries.insert(entries.begin(), entry(12, "2026-03-05T09:30:00Z", lee));
    model->store()->storeHistoryPage(HistoryPage{entries, std::nullopt}, false, std::nullopt, HistoryScope::task(18));
    run();
    ASSERT_EQ(history.stepRows().size(), 3u);
    EXPECT_EQ(history.stepRows()[0], older.data()) << "kept, not made again";
    EXPECT_EQ(history.stepRows()[1], newer.data());
    ASSERT_TRUE(card);
    EXPECT_EQ(older->handOffStep()->card(), card.data()) << "the open card stays open";
    EXPECT_EQ(older->handOffStep()->chevronTurn(), 90);
    auto* arrived = history.stepRows()[2];
    stepMotions(history, 0);
    EXPECT_EQ(app::motionLookOf(*arrived), (app::MotionLook{0, QPointF(0, 6)})) << "the new step rises into place";
    EXPECT_EQ(app::motionLookOf(*older), app::MotionLook{}) << "a kept step stands still";
    stepMotions(history, 1);
    EXPECT_EQ(app::motionLookOf(*arrived), app::MotionLook{});

    wall->set(at("2026-03-06T10:01:00Z"));
    advance(std::chrono::minutes(1));
    ASSERT_NE(history.quietStretch(), nullptr) << "the minute redrew the section";
    EXPECT_EQ(history.stepRows()[0], older.data());
    EXPECT_EQ(older->handOffStep()->card(), card.data());
}

// The card that leaves the top fades where it stood while its room closes, also across a redraw,
// and a new one fades in; under Reduce Motion they only fade.
TEST_F(TaskWorkHistoryTest, TheHandOffCardFadesInAndOutWithItsRoom)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        model->store()->editTaskCommits([](IdTable<TaskCommits>& table) { table.clear(); });
        auto& history = show();
        answer(page({handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load.")}));
        settleLayouts();
        TaskCommits code;
        code.state = CodeState::noPushes;
        setCode(code);
        ASSERT_NE(history.handOffCard(), nullptr);
        stepMotions(history, 0);
        EXPECT_EQ(app::motionLookOf(*history.handOffCard()).opacity, 0) << "a card coming in fades";
        stepMotions(history, 1);
        settleLayouts();
        EXPECT_EQ(app::motionLookOf(*history.handOffCard()), app::MotionLook{});
        QPointer<QWidget> card = history.handOffCard();
        const QRect stood(card->mapTo(&history, QPoint(0, 0)), card->size());
        model->toggleTimeReference();
        run();
        EXPECT_EQ(history.handOffCard(), card.data()) << "a redraw keeps the card";

        code.state = CodeState::written;
        code.summary = CodeSummary{};
        setCode(code);
        EXPECT_EQ(history.handOffCard(), nullptr);
        // The code card above takes its new face fading too: the card's picture is the one where it stood.
        QPointer<QWidget> leaving;
        for (auto* picture : history.window()->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
            if (QRect(picture->mapTo(&history, QPoint(0, 0)), picture->size()) == stood) leaving = picture;
        ASSERT_TRUE(leaving) << "a picture of the card fading where it stood";
        stepMotions(history, 0.5);
        ASSERT_TRUE(leaving);
        EXPECT_TRUE(leaving->isVisibleTo(&history));
        EXPECT_GT(app::motionLookOf(*leaving).opacity, 0);
        EXPECT_LT(app::motionLookOf(*leaving).opacity, 1);
        // A redraw while it fades keeps it fading.
        history.toggleSteps();
        ASSERT_TRUE(leaving);
        EXPECT_TRUE(leaving->isVisibleTo(&history));
        EXPECT_TRUE(goneAfterMotions(history, leaving));
        view.reset();
    }
}

// Where `widget` is drawn within `root`: its place and the motion offsets of it and what holds it.
QPointF drawnIn(const QWidget& widget, const QWidget& root)
{
    QPointF at = widget.mapTo(&root, QPoint(0, 0));
    for (const QWidget* step = &widget; step && step != &root; step = step->parentWidget())
        at += app::motionLookOf(*step).offset;
    return at;
}


// Where `view` is drawn in its window, as far as the widgets holding it, where they are drawn, leave
// it room.
QRectF drawnWithin(const QWidget& view)
{
    QRectF drawn(drawnIn(view, *view.window()), QSizeF(view.size()));
    for (const QWidget* at = view.parentWidget(); at && !at->isWindow(); at = at->parentWidget())
        drawn &= QRectF(drawnIn(*at, *at->window()), QSizeF(at->size()));
    return drawn;
}

// What a user sees of `view` in this frame that it does not draw whole: the edge of a box holding
// it across it, or something else drawn over its room (a widget of `scope` that draws, one that
// holds no shown widget of its own, or a picture of what went). Nothing while it is too faint to see.
std::vector<std::string> drawnAcross(const QWidget& view, const QWidget& scope)
{
    std::vector<std::string> across;
    if (!view.isVisible() || drawnOpacity(view) < 0.05) return across;
    const QRectF drawn(drawnIn(view, *view.window()), QSizeF(view.size()));
    if (drawnWithin(view) != drawn) across.emplace_back("the edge of what holds it");
    for (const auto* other : view.window()->findChildren<QWidget*>()) {
        const bool picture = other->objectName() == QStringLiteral("leavingPicture");
        if (other == &view || view.isAncestorOf(other) || other->isAncestorOf(&view) || !other->isVisible() ||
            (!picture && !scope.isAncestorOf(other)) || drawnOpacity(*other) < 0.05)
            continue;
        const auto inside = other->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (std::any_of(inside.begin(), inside.end(), [](const QWidget* widget) { return widget->isVisible(); })) continue;
        const QRectF over = drawnWithin(*other) & drawn;
        if (over.width() > 1 && over.height() > 1)
            across.push_back((picture ? std::string("a leaving picture") : std::string(other->metaObject()->className())) +
                             (other->parentWidget() ? " in " + other->parentWidget()->objectName().toStdString() : ""));
    }
    return across;
}

// An entry that the store brings comes in on the history's 0.26 s curve, with Reduce Motion on as
// well, where it only fades.
TEST_F(TaskWorkHistoryTest, AnEntryThatArrivesComesOnTheHistorysCurveWhateverReduceMotionSays)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        auto& history = show();
        const std::vector<WorkHistoryEntry> first{entry(5, "2026-03-05T09:00:00Z", maya),
                                                  entry(4, "2026-03-05T08:00:00Z", maya)};
        answer(page(first));
        settleLayouts();
        stepMotions(history, 1);
        const std::vector<app::StepRow*> before = history.stepRows();

        auto entries = first;
        entries.insert(entries.begin(), entry(6, "2026-03-05T09:30:00Z", maya));
        model->store()->storeHistoryPage(HistoryPage{entries, std::nullopt}, false, std::nullopt, HistoryScope::task(18));
        run();
        ASSERT_EQ(history.stepRows().size(), 3u);
        const auto arrivedAt = std::ranges::find_if(history.stepRows(), [&before](app::StepRow* row) {
            return std::ranges::find(before, row) == before.end();
        });
        ASSERT_NE(arrivedAt, history.stepRows().end());
        app::StepRow* arrived = *arrivedAt;
        const auto lengths = runningDurations(history);
        ASSERT_FALSE(lengths.empty());
        for (const int length : lengths) EXPECT_EQ(length, 260);
        stepMotions(history, 0);
        EXPECT_EQ(app::motionLookOf(*arrived), (app::MotionLook{0, reduce ? QPointF() : QPointF(0, 6)}));
        stepMotions(history, 0.5);
        EXPECT_GT(app::motionLookOf(*arrived).opacity, 0);
        EXPECT_LT(app::motionLookOf(*arrived).opacity, 1);
        stepMotions(history, 1);
        EXPECT_EQ(app::motionLookOf(*arrived), app::MotionLook{});
        view.reset();
    }
}

// An earlier page that brings another first person gives the steps that stood an actor's chip in
// place: the rows stay (their focus and hover with them), each chip fading in as the words beside
// it make way, and the steps glide down as the earlier one comes above them.
TEST_F(TaskWorkHistoryTest, AnotherFirstPersonGivesTheStepsThatStoodTheirChipsInPlace)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget host;
    auto& history = showOnPage(host, StageCategory::inProgress, {720, 1200});
    const std::vector<WorkHistoryEntry> first{entry(5, "2026-03-05T09:00:00Z", maya),
                                              entry(4, "2026-03-05T08:00:00Z", maya)};
    answer(page(first));
    settleLayouts();
    stepMotions(history, 1);
    settleLayouts();
    const std::vector<app::StepRow*> before = history.stepRows();
    ASSERT_EQ(before.size(), 2u);
    std::vector<double> stood;
    for (const auto* row : before) {
        EXPECT_EQ(row->actorChip(), nullptr) << "the first person's own steps carry no chip";
        stood.push_back(drawnIn(*row, history).y());
    }

    auto entries = first;
    entries.push_back(entry(3, "2026-03-05T07:00:00Z", lee));
    model->store()->storeHistoryPage(HistoryPage{entries, std::nullopt}, false, std::nullopt, HistoryScope::task(18));
    run();
    ASSERT_EQ(history.stepRows().size(), 3u);
    for (auto* row : before)
        EXPECT_NE(std::ranges::find(history.stepRows(), row), history.stepRows().end()) << "kept, not made again";
    stepMotions(history, 0);
    for (std::size_t at = 0; at < before.size(); ++at) {
        ASSERT_NE(before[at]->actorChip(), nullptr);
        EXPECT_EQ(drawnOpacity(*before[at]->actorChip()), 0) << "the chip fades in";
        EXPECT_NEAR(drawnIn(*before[at], history).y(), stood[at], 0.5) << "drawn where it stood";
    }
    stepMotions(history, 0.5);
    std::vector<double> midway;
    for (const auto* row : before) midway.push_back(drawnIn(*row, history).y());
    stepMotions(history, 1);
    settleLayouts();
    for (std::size_t at = 0; at < before.size(); ++at) {
        const double end = drawnIn(*before[at], history).y();
        ASSERT_GT(end, stood[at] + 10) << "the earlier step came above it";
        EXPECT_GT(midway[at], stood[at]) << "on its way";
        EXPECT_LT(midway[at], end) << "not there yet";
        EXPECT_EQ(drawnOpacity(*before[at]->actorChip()), 1);
        // The signed-in first person's chip says "You".
        EXPECT_EQ(QAccessible::queryAccessibleInterface(before[at])->text(QAccessible::Name).toStdString(),
                  before[at]->clock() + ", You, Changed the title.")
            << "the step is heard with its chip";
    }
}

// The store reloading the newest page drops the earlier one, and with it the story's first person:
// the steps that stood lose their chips as they glide up into the room the dropped steps leave.
// Each chip fades in its row, riding with it, never left behind where the row stood.
TEST_F(TaskWorkHistoryTest, AChipThatGoesFadesInItsRowAsTheRowGlidesAway)
{
    using namespace std::chrono_literals;
    underEachMotion([&](bool, AnimationClock& animations) {
        QWidget host;
        auto& history = showOnPage(host);
        const std::vector<WorkHistoryEntry> newest{entry(5, "2026-03-05T08:00:00Z", maya),
                                                   entry(4, "2026-03-05T07:00:00Z", maya, "task.updated", "Moved it.")};
        answer(page(newest, 3));
        history.loadEarlierButton()->click();
        run();
        answer(page({entry(2, "2026-03-04T08:00:00Z", lee, "task.updated", "Opened it."),
                     entry(1, "2026-03-03T08:00:00Z", lee, "task.created", "Created it.")}));
        settleLayouts();
        stepMotions(history, 1);
        settleLayouts();
        ASSERT_EQ(history.stepRows().size(), 4u);
        QPointer<app::StepRow> last = history.stepRows().back();
        ASSERT_NE(last->actorChip(), nullptr);
        const int listEnded = int(drawnIn(*last, host).y()) + last->height();
        const QImage bare = host.grab(QRect(0, listEnded + 40, host.width(), 1)).toImage();
        const QRgb ground = bare.pixel(bare.width() / 2, 0);

        model->store()->storeHistoryPage(HistoryPage{newest, 3}, false, std::nullopt, HistoryScope::task(18));
        run();
        ASSERT_EQ(history.stepRows().size(), 2u);
        EXPECT_EQ(history.stepRows().back(), last.data()) << "kept";
        EXPECT_EQ(last->actorChip(), nullptr);
        std::vector<double> tops{drawnIn(*last, host).y()};
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            ASSERT_TRUE(last);
            tops.push_back(drawnIn(*last, host).y());
            // What the list gave back under its last step shows nothing.
            const int below = int(tops.back()) + last->height() + 1;
            if (below >= listEnded) continue;
            const QImage seen = host.grab(QRect(0, below, host.width(), listEnded - below)).toImage();
            int inked = 0;
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x) inked += std::abs(qGray(seen.pixel(x, y)) - qGray(ground)) > 32;
            EXPECT_LE(inked, 4) << "drawn under the last step, frame " << frame;
        }
        EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
    });
}

// The steps' header tells what a page brings in place, as a user sees it: another lead's mark
// fades in over the one that goes, the fold button takes its new count and width on the curve
// (and keeps the keyboard), the people beside it make way, and the header glides up as the quiet
// note above it goes.
TEST_F(TaskWorkHistoryTest, TheStepsHeaderTakesWhatAPageBringsInPlace)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget host;
    auto& history = showOnPage(host, StageCategory::review, {760, 900});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    run();
    wall->set(at("2026-03-06T12:00:00Z"));
    std::vector<WorkHistoryEntry> entries{entry(28, "2026-03-05T08:40:00Z", maya), entry(27, "2026-03-04T10:00:00Z", lee)};
    answer(page(entries, 26));
    settleLayouts();
    stepMotions(history, 1);
    ASSERT_NE(history.quietStretch(), nullptr);
    const QPointer<QAbstractButton> fold = history.stepsHeader()->foldButton();
    ASSERT_NE(fold, nullptr);
    host.activateWindow();
    fold->setFocus(Qt::TabFocusReason);

    const struct {
        const char* change;
        WorkHistoryEntry arriving;
        bool earlier;
    } changes[] = {
        {"an older entry brings another lead and another count", entry(26, "2026-03-03T09:00:00Z", maya), true},
        {"a newer entry ends the quiet stretch", entry(29, "2026-03-06T11:50:00Z", lee), false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        if (change.earlier)
            entries.push_back(change.arriving);
        else
            entries.insert(entries.begin(), change.arriving);
        EXPECT_EQ(watchChange(host, *executor,
                              [&] {
                                  model->store()->storeHistoryPage(HistoryPage{entries, std::nullopt}, false,
                                                                   std::nullopt, HistoryScope::task(18));
                              }),
                  std::vector<std::string>{});
        EXPECT_EQ(history.stepsHeader()->foldButton(), fold.data());
        EXPECT_TRUE(fold->hasFocus());
        EXPECT_EQ(fold->accessibleName().toStdString(),
                  Copy::History::stepsToggle(static_cast<std::int64_t>(entries.size()), true));
    }
    EXPECT_EQ(history.quietStretch(), nullptr);
}

// The code card that arrives above the history opens its room as it fades in: the steps below
// glide down from where they stood; under Reduce Motion all of it takes its place at once.
TEST_F(TaskWorkHistoryTest, TheCodeCardOpensItsRoomAsItComesAndTheStepsGlideDown)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        model->store()->editTaskCommits([](IdTable<TaskCommits>& table) { table.clear(); });
        QWidget holder;
        auto& history = showOnPage(holder);
        answer(page({entry(2, "2026-03-05T09:40:00Z", maya), entry(1, "2026-03-04T16:00:00Z", maya)}));
        settleLayouts();
        ASSERT_FALSE(history.stepRows().empty());
        const QWidget& step = *history.stepRows().front();
        const double stood = drawnIn(step, history).y();
        TaskCommits code;
        code.state = CodeState::written;
        code.commits = {commit("a1b2c3d4e5", "2026-03-04T10:00:00Z")};
        setCode(code);
        ASSERT_TRUE(history.codeCard()->isVisibleTo(&history));
        stepMotions(history, 0);
        const double first = drawnIn(step, history).y();
        stepMotions(history, 0.5);
        const double midway = drawnIn(step, history).y();
        stepMotions(history, 1);
        settleLayouts();
        const double end = drawnIn(step, history).y();
        EXPECT_GT(end, stood + history.codeCard()->height() / 2);
        if (reduce) {
            EXPECT_EQ(first, end);
            EXPECT_EQ(app::motionLookOf(*history.codeCard()), app::MotionLook{});
        } else {
            EXPECT_EQ(first, stood);
            EXPECT_GT(midway, stood);
            EXPECT_LT(midway, end);
        }
    }
}

// A written summary tells the newest hand-off, so the card at the top goes as the code card takes
// the summary. Under Reduce Motion the code card keeps its room while its list fades and grows once
// it has: the hand-off fades below it meanwhile, what stands under it goes down with it, and every
// step stays in sight.
TEST_F(TaskWorkHistoryTest, UnderReduceMotionTheCodeCardThatGrowsCarriesTheHistoryBelowItDown)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(true, QApplication::instance());
    AnimationClock animations{*executor};
    QWidget holder;
    auto& history = showOnPage(holder);
    answer(page({update(9, "2026-03-05T09:05:00Z", maya, "Tried it on staging.", Attribution::unknown),
                 handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."), entry(5, "2026-03-04T16:00:00Z", maya),
                 handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")}));
    TaskCommits code;
    code.state = CodeState::written;
    code.commits = {commit("a1b2c3d4e5", "2026-03-04T10:00:00Z")};
    setCode(code);
    for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
    ASSERT_NE(history.handOffCard(), nullptr);
    const int short_ = history.codeCard()->height();
    code.summary = CodeSummary{"Retries the gate feed with backoff and logs each failure, so that support sees it. The "
                               "boards show the time they last read, and the desk can ask one to read again at once; "
                               "the late gates come first and the cancelled ones are struck through.",
                               "a1b2c3d4e5", {}, {}};
    setCode(code);
    EXPECT_EQ(history.handOffCard(), nullptr);
    int fading = 0;
    for (int frame = 0; frame < 20; ++frame) {
        playFrame(*executor, animations, 16ms);
        // Where each is drawn in the window, the glides of what holds it included.
        const auto drawn = [](const QWidget& widget) {
            return QRectF(app::LayoutMotion::drawnAt(widget), QSizeF(widget.size())).toAlignedRect();
        };
        const QRect card = drawn(*history.codeCard());
        // The hand-off's picture: the commit list's fades inside the card.
        for (QWidget* going : history.findChildren<QWidget*>(QStringLiteral("leavingPicture"))) {
            if (!going->isVisible() || drawnOpacity(*going) <= 0 || history.codeCard()->isAncestorOf(going)) continue;
            ++fading;
            EXPECT_GT(drawn(*going).top(), card.bottom()) << "the card never covers it, frame " << frame;
        }
        for (const auto* row : history.stepRows())
            EXPECT_TRUE(drawn(history).contains(drawn(*row))) << "a step out of sight in frame " << frame;
    }
    EXPECT_GT(fading, 2) << "the hand-off fades";
    EXPECT_GT(history.codeCard()->height(), short_) << "the summary takes more room than the list";
}

// A human update that arrives fades in at the top of the lines while the lines and the steps below
// glide down and the history's height follows; the lines that stay are the same widgets. One that
// goes fades where it stood while the lines under it glide up into its room.
TEST_F(TaskWorkHistoryTest, TheFoldsWordsCrossFadeAsItsButtonTakesTheirWidthOnTheCurve)
{
    using namespace std::chrono_literals;
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = showTwoStageSteps();
    QAbstractButton* fold = history.stepsHeader()->foldButton();
    ASSERT_EQ(fold->accessibleName(), "Show 2 steps");
    auto* words = fold->findChild<app::ThemedLabel*>();
    ASSERT_NE(words, nullptr);
    // Where a widget is drawn in the window, with the glides of what holds it.
    const auto drawnLeft = [&history](const QWidget& widget) {
        double left = widget.mapTo(&history, QPoint(0, 0)).x();
        for (const QWidget* at = &widget; at && at != &history; at = at->parentWidget()) left += app::motionLookOf(*at).offset.x();
        return left;
    };
    for (const auto& [opens, name] : {std::pair{true, "Hide 2 steps"}, std::pair{false, "Show 2 steps"}}) {
        std::vector<double> lefts;
        std::vector<double> widths;
        std::vector<double> chevron;
        const auto look = [&] {
            lefts.push_back(drawnLeft(*fold));
            widths.push_back(fold->width());
            chevron.push_back(drawnLeft(*fold) + fold->width());
        };
        look();
        fold->click();
        ASSERT_EQ(history.stepsHeader()->foldButton(), fold);
        EXPECT_EQ(fold->accessibleName(), name);
        EXPECT_NE(app::fadingTextOf(*words), nullptr) << "the old words fade where they stood";
        look();
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            look();
        }
        EXPECT_TRUE(glidesAlong(lefts)) << opens;
        EXPECT_TRUE(glidesAlong(widths)) << opens;
        // The chevron at the button's trailing edge stays where it stands as it turns.
        for (const double at : chevron) EXPECT_NEAR(at, chevron.front(), 1) << opens;
        EXPECT_EQ(history.stepsHeader()->chevronTurn(), opens ? 1 : 0);
    }
}

// Under Reduce Motion the fold's new words fade in where they rest and the chevron at the button's
// trailing edge never moves: the button takes its narrower width at once, nothing stepping across
// as the fade ends.
TEST_F(TaskWorkHistoryTest, UnderReduceMotionTheFoldsNewWordsFadeInWhereTheyRest)
{
    using namespace std::chrono_literals;
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(true, QApplication::instance());
    auto& history = showTwoStageSteps();
    // The first page's lines at rest.
    for (int frame = 0; frame < 40; ++frame) playFrame(*executor, animations, 16ms);
    QAbstractButton* fold = history.stepsHeader()->foldButton();
    auto* words = fold->findChild<app::ThemedLabel*>();
    ASSERT_NE(words, nullptr);
    for (const char* name : {"Hide 2 steps", "Show 2 steps"}) {
        SCOPED_TRACE(name);
        const double trailing = drawnIn(*fold, history).x() + fold->width();
        fold->click();
        ASSERT_EQ(fold->accessibleName(), name);
        std::vector<std::pair<double, double>> seen;
        for (int frame = 0; frame < 40; ++frame) {
            playFrame(*executor, animations, 16ms);
            if (drawnOpacity(*words) > 0.02) seen.emplace_back(drawnIn(*words, history).x(), drawnOpacity(*words));
            EXPECT_NEAR(drawnIn(*fold, history).x() + fold->width(), trailing, 1) << "frame " << frame;
        }
        settleLayouts();
        const double rests = drawnIn(*words, history).x();
        ASSERT_FALSE(seen.empty());
        for (const auto& [left, opacity] : seen) EXPECT_NEAR(left, rests, 0.5) << "seen at opacity " << opacity;
    }
}

// "Read the hand-off" and "Hide the hand-off" cross-fade as the button takes the new words' width on
// the reading's curve, its chevron at the trailing edge staying where it stands as it turns; under
// Reduce Motion the words still cross-fade in place.
TEST_F(TaskWorkHistoryTest, TheReadButtonsWordsCrossFadeAsItTakesTheirWidthOnTheCurve)
{
    using namespace std::chrono_literals;
    underEachMotion([&](bool reduce, AnimationClock& animations) {
        auto& history = showTwoHandOffs();
        QAbstractButton* read = history.stepRows()[0]->handOffStep()->readButton();
        ASSERT_NE(read, nullptr);
        auto* words = read->findChild<app::ThemedLabel*>();
        ASSERT_NE(words, nullptr);
        for (const char* name : {"Hide the hand-off", "Read the hand-off"}) {
            SCOPED_TRACE(name);
            std::vector<double> widths;
            std::vector<double> trailing;
            const auto look = [&] {
                widths.push_back(read->width());
                trailing.push_back(drawnIn(*read, history).x() + read->width());
            };
            look();
            read->click();
            EXPECT_EQ(read->accessibleName(), name);
            EXPECT_NE(app::fadingTextOf(*words), nullptr) << "the old words fade where they stood";
            look();
            for (int frame = 0; frame < 30; ++frame) {
                playFrame(*executor, animations, 16ms);
                look();
            }
            if (!reduce) EXPECT_TRUE(glidesAlong(widths));
            EXPECT_EQ(read->width(), read->layout()->sizeHint().width()) << "at the new words' width";
            for (const double at : trailing) EXPECT_NEAR(at, trailing.front(), 1);
            EXPECT_EQ(fadingWordsOpacities(history), std::vector<double>{});
        }
        view.reset();
    });
}

// The page that ends the paging takes "Load earlier" away on the history's motion: it fades where it
// stood as its room closes, the steps below gliding up into it; a page with more brings it back,
// fading in as its room opens.
TEST_F(TaskWorkHistoryTest, LoadEarlierFadesWhereItStoodAsItsRoomClosesAndComesBackFadingIn)
{
    using namespace std::chrono_literals;
    underEachMotion([&](bool reduce, AnimationClock& animations) {
        QWidget host;
        auto& history = showOnPage(host);
        const std::vector<WorkHistoryEntry> entries{entry(5, "2026-03-05T09:00:00Z", maya),
                                                    entry(4, "2026-03-05T08:00:00Z", maya)};
        answer(page(entries, 40));
        settleLayouts();
        ASSERT_NE(history.loadEarlierButton(), nullptr);
        QPointer<QWidget> earlier = history.loadEarlierButton()->parentWidget();
        const QRect stood(earlier->mapTo(&history, QPoint(0, 0)), earlier->size());
        auto* day = history.findChild<QWidget*>(QStringLiteral("stepDay"));
        ASSERT_NE(day, nullptr);
        std::vector<double> tops{drawnIn(*day, history).y()};
        history.loadEarlierButton()->click();
        run();
        answer(page({entries.back()}));
        ASSERT_EQ(history.loadEarlierButton(), nullptr);
        QPointer<QWidget> leaving;
        for (auto* picture : host.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
            if (QRect(picture->mapTo(&history, QPoint(0, 0)), picture->size()) == stood) leaving = picture;
        ASSERT_TRUE(leaving) << "a picture of it fading where it stood";
        std::vector<double> fades;
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            tops.push_back(drawnIn(*day, history).y());
            if (leaving && leaving->isVisible()) fades.push_back(app::motionLookOf(*leaving).opacity);
        }
        ASSERT_FALSE(fades.empty());
        EXPECT_TRUE(std::ranges::any_of(fades, [](double opacity) { return opacity > 0 && opacity < 1; }));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(leaving) << "gone once faded";
        settleLayouts();
        EXPECT_EQ(tops.back(), stood.top()) << "the steps took its room";
        EXPECT_EQ(drawnIn(*day, history).y(), tops.back());
        if (reduce) {
            // It fades in its room, which closes once it has faded.
            EXPECT_EQ(tops[1], tops.front());
        } else {
            EXPECT_TRUE(glidesAlong(tops));
        }

        ASSERT_TRUE(earlier);
        model->store()->storeHistoryPage(HistoryPage{entries, 30}, false, std::nullopt, HistoryScope::task(18));
        run();
        ASSERT_NE(history.loadEarlierButton(), nullptr);
        std::vector<double> shown{drawnOpacity(*earlier)};
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            shown.push_back(drawnOpacity(*earlier));
        }
        EXPECT_LT(shown[1], 0.5) << "it fades in";
        EXPECT_EQ(shown.back(), 1);
        EXPECT_TRUE(earlier->isVisible());
        settleLayouts();
        EXPECT_EQ(drawnIn(*day, history).y(), tops.front()) << "below it again";
    });
}

// An earlier page that brings another first person (each step's chip changing) arrives in the
// same turn as "Load earlier" stops loading: the steps that stood glide down under what came,
// never all the way in one frame.
TEST_F(TaskWorkHistoryTest, StepsGlideUnderAnEarlierPageThatBringsAnotherFirstPerson)
{
    using namespace std::chrono_literals;
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = show();
    answer(page({entry(5, "2026-03-05T09:00:00Z", maya), entry(4, "2026-03-05T08:00:00Z", maya)}, 3));
    settleLayouts();
    stepMotions(history, 1);
    ASSERT_EQ(history.stepRows().size(), 2u);
    QPointer<app::StepRow> last = history.stepRows()[1];
    // The step's words, which make way for the chip that comes beside them.
    auto* entryStep = last->findChild<QWidget*>(QStringLiteral("entryStep"));
    ASSERT_NE(entryStep, nullptr);
    QPointer<QWidget> words = entryStep->layout()->itemAt(entryStep->layout()->count() - 1)->widget();
    std::vector<double> tops{drawnIn(*last, history).y()};
    std::vector<double> widths{double(words->width())};
    history.loadEarlierButton()->click();
    run();
    answer(page({entry(2, "2026-03-04T08:00:00Z", lee, "task.updated", "Opened it.")}, 1));
    for (int frame = 0; frame < 30; ++frame) {
        playFrame(*executor, animations, 16ms);
        ASSERT_TRUE(last && words);
        tops.push_back(drawnIn(*last, history).y());
        widths.push_back(words->width());
    }
    ASSERT_EQ(history.stepRows().size(), 3u);
    EXPECT_EQ(history.stepRows()[2], last.data());
    EXPECT_NE(last->actorChip(), nullptr) << "another first person";
    EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
    EXPECT_TRUE(glidesAlong(widths)) << ::testing::PrintToString(widths);
}

// "Load earlier" turning into "Loading" as it is pressed, and back as a page with more arrives,
// cross-fades its words and takes their width on the curve. Under Reduce Motion the words and the
// width change at once: nothing is seen cut at the button's sides or shifted while it fades.
TEST_F(TaskWorkHistoryTest, LoadingCrossFadesItsWordsAsTheButtonTakesTheirWidth)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        QWidget host;
        auto& history = showWithEarlier(host);
        auto* button = static_cast<app::StyledButton*>(history.loadEarlierButton());
        ASSERT_NE(button, nullptr);
        const struct {
            const char* words;
            std::function<void()> change;
        } changes[] = {
            {"Loading", [&] { button->click(); }},
            {"Load earlier", [&] {
                 ASSERT_TRUE(transport->respond(HTTPMethod::get, historyPath(), 200,
                                                page({entry(2, "2026-03-04T08:00:00Z", maya)}, 1)));
                 run();
             }},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.words);
            std::vector<double> widths;
            bool crossFaded = false;
            // The row where both words stand, wide enough for either.
            const QRect words(button->mapTo(&host, QPoint(0, 0)) - QPoint(8, 0), QSize(button->width() + 40, button->height()));
            const QImage before = host.grab(words).toImage();
            std::vector<QImage> frames;
            const auto findings = watchChange(host, *executor, change.change, [&] {
                widths.push_back(button->width());
                crossFaded = crossFaded || app::labelFadeOf(*button).has_value();
                frames.push_back(host.grab(words).toImage());
            }, reduce);
            EXPECT_EQ(findings, std::vector<std::string>{});
            EXPECT_EQ(button->text().toStdString(), change.words);
            if (!reduce) {
                EXPECT_TRUE(crossFaded);
                EXPECT_TRUE(glidesAlong(widths)) << ::testing::PrintToString(widths);
                continue;
            }
            EXPECT_FALSE(crossFaded);
            const QImage after = host.grab(words).toImage();
            // Words drawn only where the old ones stood or the new ones stand: none cut or shifted.
            for (std::size_t frame = 1; frame < frames.size(); ++frame)
                EXPECT_LE(inkBesideBothWords(before, after, frames[frame]), 8) << "frame " << frame;
        }
    }
}

// "Load earlier" narrowing to "Loading", and widening back, on the curve: the words fading in
// or out are never cut by the button's sides, whose columns show only the ground beside it.
TEST_F(TaskWorkHistoryTest, LoadEarliersWordsAreNeverCutAtItsSidesAsItsWidthGlides)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget host;
    auto& history = showWithEarlier(host);
    auto* button = static_cast<app::StyledButton*>(history.loadEarlierButton());
    ASSERT_NE(button, nullptr);
    const std::function<void()> changes[] = {
        [&] { history.loadEarlier(); },
        [&] {
            ASSERT_TRUE(transport->respond(HTTPMethod::get, historyPath(), 200,
                                           page({entry(2, "2026-03-04T08:00:00Z", maya)}, 1)));
            run();
        },
    };
    for (const auto& change : changes) {
        int frames = 0;
        bool crossFaded = false;
        watchChange(host, *executor, change, [&] {
            crossFaded = crossFaded || app::labelFadeOf(*button).has_value();
            const QPoint at = button->mapTo(&host, QPoint(0, 0));
            const QImage seen = host.grab(QRect(at - QPoint(4, 0), QSize(button->width() + 8, button->height()))).toImage();
            const int ground = qGray(seen.pixel(0, seen.height() / 2));
            for (const int x : {4, 4 + button->width() - 1})
                for (int y = 0; y < seen.height(); ++y)
                    EXPECT_LE(std::abs(qGray(seen.pixel(x, y)) - ground), 3)
                        << "frame " << frames << " column " << x << " row " << y << ", " << button->text().toStdString();
            ++frames;
        });
        EXPECT_TRUE(crossFaded);
    }
}

// The first page takes the loading row's place: its picture fades where the row stood, and the
// work left open that comes over its room fades in only once that picture is too faint to be seen,
// so the words of the two never lie over each other.
TEST_F(TaskWorkHistoryTest, TheFirstPagesLinesFadeInOnceTheLoadingRowHasFaded)
{
    using namespace std::chrono_literals;
    underEachMotion([&](bool, AnimationClock& animations) {
        model->store()->editHistories([](auto& histories) { histories.clear(); });
        QWidget host;
        auto& history = showOnPage(host);
        settleLayouts();
        QApplication::processEvents();
        ASSERT_NE(history.loadingRow(), nullptr);
        const QRect stood(history.loadingRow()->mapTo(&host, QPoint(0, 0)), history.loadingRow()->size());
        answer(page({update(9, "2026-03-05T09:30:00Z", lee, "Checked the retry on staging."),
                     handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                     entry(4, "2026-03-04T09:00:00Z", maya)}));
        QPointer<app::LeftOpenLine> open = history.leftOpenLine();
        ASSERT_TRUE(open);
        QPointer<QWidget> loading;
        for (auto* picture : host.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
            if (QRect(picture->mapTo(&host, QPoint(0, 0)), picture->size()) == stood) loading = picture;
        ASSERT_TRUE(loading) << "the loading row fades where it stood";
        bool faded = false;
        for (int frame = 0; frame < 40; ++frame) {
            playFrame(*executor, animations, 16ms);
            const double was = loading && loading->isVisible() ? app::motionLookOf(*loading).opacity : 0;
            faded = faded || (was > 0.05 && was < 1);
            if (was > 0.05) EXPECT_EQ(drawnOpacity(*open), 0) << "frame " << frame;
        }
        EXPECT_TRUE(faded);
        EXPECT_EQ(drawnOpacity(*open), 1);
    });
}

// A reload that drops what stood above the steps (the hand-off card at the top, the work it left
// open) and brings a human update: the steps it drops fade from where they stood on the screen, not
// where the list's new place would put them, and go with their header as it glides there.
TEST_F(TaskWorkHistoryTest, StepsAReloadDropsFadeWhereTheyStoodAsTheBlocksAboveChange)
{
    using namespace std::chrono_literals;
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget host;
    auto& history = showOnPage(host, StageCategory::inProgress, {720, 1400});
    TaskCommits code;
    code.state = CodeState::noPushes;
    setCode(code);
    answer(page({update(9, "2026-03-05T09:05:00Z", maya, "Tried it on staging."),
                 handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                 entry(3, "2026-03-03T10:00:00Z", maya, "task.stage_changed", "Moved from Ready to Doing."),
                 entry(2, "2026-03-02T10:00:00Z", maya, "task.updated", "Approved readiness."),
                 entry(1, "2026-02-26T10:00:00Z", maya, "task.created", "Created the Task.")}));
    settleLayouts();
    stepMotions(host, 1);
    settleLayouts();
    ASSERT_NE(history.handOffCard(), nullptr);
    std::vector<std::pair<QPointer<app::StepRow>, QPointF>> stood;
    for (auto* row : history.stepRows()) stood.emplace_back(row, app::LayoutMotion::drawnAt(*row));
    QPointer<app::StepsHeader> header = history.stepsHeader();
    ASSERT_TRUE(header);
    const QPointF headerStood = app::LayoutMotion::drawnAt(*header);

    model->store()->storeHistoryPage(HistoryPage{{update(12, "2026-03-05T09:30:00Z", lee, "Checked the retry."),
                                                  entry(11, "2026-03-05T09:20:00Z", maya, "task.updated", "Four."),
                                                  entry(10, "2026-03-05T09:10:00Z", maya, "task.updated", "Five.")},
                                                 std::nullopt},
                                     false, std::nullopt, HistoryScope::task(18));
    run();
    ASSERT_EQ(history.handOffCard(), nullptr);
    ASSERT_EQ(history.stepsHeader(), header.data());
    int leaving = 0;
    for (int frame = 0; frame < 3; ++frame) {
        playFrame(*executor, animations, 16ms);
        const double headerMoved = app::LayoutMotion::drawnAt(*header).y() - headerStood.y();
        for (const auto& [row, was] : stood) {
            if (!row || !row->isVisible()) continue;
            leaving += frame == 0;
            EXPECT_NEAR(app::LayoutMotion::drawnAt(*row).y() - was.y(), headerMoved, 1)
                << "row " << row->entryId().value_or(-1) << ", frame " << frame;
        }
    }
    EXPECT_GT(leaving, 0);
}

TEST_F(TaskWorkHistoryTest, HumanUpdatesComeAndGoWhileTheirNeighboursGlide)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = show();
    // On a page that gives it the height it asks for.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->addWidget(&history);
    column->addStretch(1);
    const std::unique_ptr<QWidget, void (*)(QWidget*)> leave(&history, [](QWidget* view) { view->setParent(nullptr); });
    host.resize(720, 1200);
    host.show();
    history.show();
    QApplication::processEvents();
    const std::vector<WorkHistoryEntry> first{update(9, "2026-03-05T09:05:00Z", maya, "Tried it on staging."),
                                              handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                                              entry(1, "2026-03-05T08:00:00Z", maya)};
    answer(page(first));
    settleLayouts();
    stepMotions(history, 1);
    settleLayouts();
    ASSERT_EQ(history.updateLines().size(), 1u);
    QPointer<app::UpdateLine> older = history.updateLines()[0];
    QPointer<app::LeftOpenLine> open = history.leftOpenLine();
    ASSERT_TRUE(open);
    const QWidget* header = history.stepsHeader();
    const QWidget* content = history.findChild<QWidget*>(QStringLiteral("workHistoryContent"));
    const double olderStood = drawnIn(*older, history).y();
    const double headerStood = drawnIn(*header, history).y();
    const int heightStood = content->height();

    auto entries = first;
    entries.insert(entries.begin(), update(12, "2026-03-05T09:30:00Z", lee, "Checked the retry."));
    model->store()->storeHistoryPage(HistoryPage{entries, std::nullopt}, false, std::nullopt, HistoryScope::task(18));
    run();
    ASSERT_EQ(history.updateLines().size(), 2u);
    EXPECT_EQ(history.updateLines()[1], older.data()) << "kept, not made again";
    EXPECT_EQ(history.leftOpenLine(), open.data());
    EXPECT_EQ(history.stepsHeader(), header);
    QPointer<app::UpdateLine> arrived = history.updateLines()[0];
    stepMotions(history, 0);
    EXPECT_EQ(app::motionLookOf(*arrived).opacity, 0);
    EXPECT_NEAR(drawnIn(*older, history).y(), olderStood, 0.5) << "drawn where it stood";
    EXPECT_NEAR(drawnIn(*header, history).y(), headerStood, 0.5);
    EXPECT_EQ(content->height(), heightStood);
    stepMotions(history, 1);
    settleLayouts();
    const double olderThen = drawnIn(*older, history).y();
    const double headerThen = drawnIn(*header, history).y();
    const int heightThen = content->height();
    ASSERT_GT(olderThen, olderStood + 10);
    ASSERT_GT(headerThen, headerStood + 10);
    ASSERT_GT(heightThen, heightStood + 10);
    EXPECT_EQ(app::motionLookOf(*arrived), app::MotionLook{});

    // Half way, everything is on its way.
    const QPointF wentFrom = drawnIn(*arrived, history);
    model->store()->storeHistoryPage(HistoryPage{first, std::nullopt}, false, std::nullopt, HistoryScope::task(18));
    run();
    ASSERT_EQ(history.updateLines().size(), 1u);
    EXPECT_EQ(history.updateLines()[0], older.data());
    // The picture of the update that went, where it stood; others may fade beside it.
    QPointer<QWidget> leaving;
    for (auto* picture : history.window()->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
        if (std::abs(drawnIn(*picture, history).y() - wentFrom.y()) < 0.5) leaving = picture;
    ASSERT_TRUE(leaving) << "the update that went fades where it stood";
    stepMotions(history, 0.5);
    EXPECT_GT(app::motionLookOf(*leaving).opacity, 0);
    EXPECT_LT(app::motionLookOf(*leaving).opacity, 1);
    EXPECT_LT(drawnIn(*older, history).y(), olderThen - 1);
    EXPECT_GT(drawnIn(*older, history).y(), olderStood + 1);
    EXPECT_LT(drawnIn(*header, history).y(), headerThen - 1);
    EXPECT_GT(drawnIn(*header, history).y(), headerStood + 1);
    EXPECT_LT(content->height(), heightThen);
    EXPECT_GT(content->height(), heightStood);
    EXPECT_TRUE(goneAfterMotions(history, leaving));
    settleLayouts();
    EXPECT_NEAR(drawnIn(*older, history).y(), olderStood, 0.5);
    EXPECT_EQ(content->height(), heightStood);
    EXPECT_TRUE(arrived.isNull());
}

// The header's line stands where it is as the steps open under it or fold away: folding or
// unfolding moves the fold button and the headline only as far as their places at rest differ,
// on the history's curve, never past them and back.
TEST_F(TaskWorkHistoryTest, TheStepsHeadersLineStaysPutAsTheStepsOpenAndFold)
{
    using namespace std::chrono_literals;
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& history = showTwoStageSteps();
    app::StepsHeader* header = history.stepsHeader();
    QAbstractButton* fold = header->foldButton();
    auto* headline = header->findChild<QWidget*>(QStringLiteral("stepsHeadline"));
    ASSERT_TRUE(fold && headline);
    const auto drawnTop = [&history](const QWidget& widget) {
        double top = widget.mapTo(&history, QPoint(0, 0)).y();
        for (const QWidget* at = &widget; at && at != &history; at = at->parentWidget()) top += app::motionLookOf(*at).offset.y();
        return top;
    };
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opens" : "folds");
        std::vector<double> folds{drawnTop(*fold)};
        std::vector<double> headlines{drawnTop(*headline)};
        fold->click();
        ASSERT_EQ(history.stepsOpen(), opens);
        for (int frame = 0; frame < 40; ++frame) {
            playFrame(*executor, animations, 16ms);
            folds.push_back(drawnTop(*fold));
            headlines.push_back(drawnTop(*headline));
        }
        settleLayouts();
        for (const auto* path : {&folds, &headlines}) {
            const double low = std::min(path->front(), path->back());
            const double high = std::max(path->front(), path->back());
            for (std::size_t at = 0; at < path->size(); ++at) {
                EXPECT_GE((*path)[at], low - 1) << "frame " << at;
                EXPECT_LE((*path)[at], high + 1) << "frame " << at;
            }
        }
        EXPECT_NEAR(drawnTop(*fold), folds.back(), 1) << "at rest where the last frame drew it";
    }
}

// The fold's chevron turns half a turn as the steps open and back as they fold; under Reduce Motion
// nothing turns: it cross-fades between its ends where it stands, as every fold's chevron does.
TEST_F(TaskWorkHistoryTest, UnderReduceMotionTheFoldsChevronCrossFadesInsteadOfTurning)
{
    using namespace std::chrono_literals;
    AnimationClock animations{*executor};
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto& history = showTwoStageSteps();
        // The first page's lines at rest.
        for (int frame = 0; frame < 40; ++frame) playFrame(*executor, animations, 16ms);
        QAbstractButton* fold = history.stepsHeader()->foldButton();
        ASSERT_TRUE(fold);
        QLayout* label = fold->layout();
        QWidget* chevron = label->itemAt(label->count() - 1)->widget();
        ASSERT_TRUE(chevron);
        // As the window draws it where it is drawn: the boxes holding it may carry it by an offset.
        const auto drawn = [&] {
            QPointF at = chevron->mapTo(&history, QPoint(0, 0));
            for (const QWidget* box = chevron; box && box != &history; box = box->parentWidget())
                at += app::motionLookOf(*box).offset;
            return inkOf(history.grab(QRect(at.toPoint(), chevron->size())).toImage());
        };
        for (const bool opens : {true, false}) {
            SCOPED_TRACE(opens ? "opens" : "folds");
            const QImage from = drawn();
            fold->click();
            std::vector<QImage> frames;
            for (int frame = 0; frame < 40; ++frame) {
                playFrame(*executor, animations, 16ms);
                frames.push_back(drawn());
            }
            ASSERT_EQ(history.stepsHeader()->chevronTurn(), opens ? 1 : 0);
            const TurnSeen seen = turnSeen(from, drawn(), frames);
            if (reduced) {
                EXPECT_EQ(seen.between, 0) << "nothing turns";
                EXPECT_TRUE(seen.bothEnds) << "its ends cross-fade";
            } else {
                EXPECT_GT(seen.between, 0) << "it turns";
            }
        }
    }
}

// A newer hand-off makes an older one's open card tell the work it left open: the card stays, and
// the work left open fades in inside it as its room opens, where the card was made again and the
// old one's words were seen through the new one's.
TEST_F(TaskWorkHistoryTest, AnOpenCardTakesTheWorkLeftOpenInPlaceWhenANewerHandOffArrives)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        const std::vector<WorkHistoryEntry> two{handOff(8, "2026-03-05T09:00:00Z", "Check the retry under load."),
                                                handOff(4, "2026-03-04T09:00:00Z", "Write the docs.")};
        QWidget host;
        auto& history = showOnPage(host);
        answer(page(two));
        // A written summary: the newest hand-off is read in its step, without the work it left open.
        TaskCommits code;
        code.state = CodeState::written;
        code.summary = CodeSummary{};
        setCode(code);
        settleLayouts();
        stepMotions(*history.window(), 1);
        app::HandOffStep* step = history.stepRows()[1]->handOffStep();
        ASSERT_NE(step->readButton(), nullptr);
        step->readButton()->click();
        stepMotions(*history.window(), 1);
        settleLayouts();
        QPointer<QWidget> card = step->card();
        ASSERT_TRUE(card);
        auto* body = card->findChild<app::HandOffCard*>(QStringLiteral("handOffStepCard"));
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->remaining(), nullptr);

        auto newer = two;
        newer.insert(newer.begin(), handOff(12, "2026-03-05T09:30:00Z", "Tell support."));
        std::vector<double> shown;
        const auto findings = watchChange(*history.window(), *executor, [&] {
            model->store()->storeHistoryPage(HistoryPage{newer, std::nullopt}, false, std::nullopt,
                                             HistoryScope::task(18));
        }, [&] {
            if (card && body->remaining()) shown.push_back(drawnOpacity(*body->remaining()));
        }, reduce);
        EXPECT_EQ(findings, std::vector<std::string>{});
        ASSERT_TRUE(card);
        EXPECT_EQ(step->card(), card.data()) << "kept, not made again";
        ASSERT_NE(body->remaining(), nullptr);
        ASSERT_GE(shown.size(), 3u);
        EXPECT_LT(shown.front(), 1) << "it fades in";
        EXPECT_EQ(shown.back(), 1);
        model->store()->editTaskCommits([](IdTable<TaskCommits>& table) { table.clear(); });
    }
}

// The steps that fold away fade whole where they stood as their room closes: the section draws only
// its rule, and is no card whose edge cuts them off.
TEST_F(TaskWorkHistoryTest, FoldedStepsFadeWholeAsTheirRoomCloses)
{
    using namespace std::chrono_literals;
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget host;
    auto& history = showOnPage(host);
    answer(page({entry(5, "2026-03-05T09:00:00Z", maya), entry(4, "2026-03-05T08:00:00Z", maya),
                 entry(3, "2026-03-04T08:00:00Z", maya)}));
    settleLayouts();
    stepMotions(history, 1);
    history.toggleSteps();
    QPointer<QWidget> leaving = seenLeavingPicture(*history.window());
    ASSERT_TRUE(leaving) << "the steps fade where they stood";
    const QSize stood = leaving->size();
    int seen = 0;
    for (int frame = 0; frame < 30 && leaving && leaving->isVisible(); ++frame) {
        playFrame(*executor, animations, 16ms);
        if (!leaving || !leaving->isVisible() || app::motionLookOf(*leaving).opacity <= 0) break;
        EXPECT_EQ(drawnRegion(*leaving), QRegion(drawnPart(*leaving).drawn)) << "frame " << frame;
        EXPECT_EQ(leaving->size(), stood);
        ++seen;
    }
    EXPECT_GT(seen, 1);
}


// The history's own parts are drawn whole as they come and go, frame by frame: the hand-off card
// at the top, a read hand-off's card, the quiet note and the folded route wait unseen while a
// neighbour glides across their room, a box's edge opening it grows over them or what went there
// still fades, and what goes fades where it stands before its room closes. Under Reduce Motion
// they only fade, one after the other.
TEST_F(TaskWorkHistoryTest, ItsOwnPartsAreDrawnWholeAsTheyComeAndGo)
{
    using namespace std::chrono_literals;
    underEachMotion([&](bool reduce, AnimationClock& animations) {
        QWidget host;
        auto& history = showOnPage(host);
        // Seen whole in every frame of `change`, as `part` says what it is in each: the part itself
        // or, once it has gone, the picture of it fading where it stood; and so is `alongside`.
        const auto drawnWhole = [&](const char* what, const std::function<void()>& change,
                                    const std::function<QWidget*()>& part,
                                    const std::function<QWidget*()>& alongside = {}) {
            SCOPED_TRACE(what);
            stepMotions(host, 1);
            settleLayouts();
            change();
            int seen = 0;
            for (int frame = 0; frame < 40; ++frame) {
                if (QWidget* shown = part(); shown && shown->isVisible() && drawnOpacity(*shown) >= 0.05) {
                    ++seen;
                    EXPECT_EQ(drawnAcross(*shown, history), std::vector<std::string>{})
                        << "frame " << frame << ", opacity " << drawnOpacity(*shown);
                }
                if (QWidget* shown = alongside ? alongside() : nullptr)
                    EXPECT_EQ(drawnAcross(*shown, history), std::vector<std::string>{}) << "beside it, frame " << frame;
                playFrame(*executor, animations, 16ms);
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            EXPECT_GT(seen, 0) << "it is seen on its way";
        };
        // What stood at `stood` (in its window) and goes: itself while it fades there, or its picture.
        const auto goneFrom = [](QPointer<QWidget> widget, QRect stood) {
            return [widget, stood]() -> QWidget* {
                if (widget && widget->isVisible()) return widget;
                for (auto* picture : stood.isNull() ? QList<QWidget*>{} : qApp->allWidgets())
                    if (picture->objectName() == QStringLiteral("leavingPicture") && picture->isVisible() &&
                        picture->size() == stood.size())
                        return picture;
                return nullptr;
            };
        };
        const auto standing = [](const QWidget& widget) {
            return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
        };

        std::vector<WorkHistoryEntry> entries{
            entry(9, "2026-03-04T11:30:00Z", maya), handOff(8, "2026-03-04T11:00:00Z", "Check the retry under load."),
            entry(5, "2026-03-04T10:00:00Z", maya, "task.stage_changed", "Moved from Doing to Review."),
            entry(4, "2026-03-03T10:00:00Z", maya, "task.stage_changed", "Moved from Ready to Doing.")};
        answer(page(entries));
        TaskCommits code;
        code.state = CodeState::noPushes;
        drawnWhole("the hand-off card comes at the top", [&] { setCode(code); }, [&] { return history.handOffCard(); });
        QPointer<QWidget> card = history.handOffCard();
        ASSERT_TRUE(card);
        const QRect cardStood = standing(*card);
        code.state = CodeState::written;
        code.summary = CodeSummary{};
        drawnWhole("the hand-off card leaves the top", [&] { setCode(code); }, goneFrom(card, cardStood));

        app::HandOffStep* step = history.stepRows()[2]->handOffStep();
        ASSERT_TRUE(step && step->readButton());
        drawnWhole("a read hand-off opens", [&] { step->readButton()->click(); }, [&] { return step->card(); });
        QPointer<QWidget> read = step->card();
        ASSERT_TRUE(read);
        const QRect readStood = standing(*read);
        drawnWhole("a read hand-off closes", [&] { step->readButton()->click(); }, goneFrom(read, readStood));

        drawnWhole("the route comes as the steps fold", [&] { history.toggleSteps(); },
                   [&] { return history.stepsHeader()->routeStops(); });
        QPointer<QWidget> stops = history.stepsHeader()->routeStops();
        ASSERT_TRUE(stops);
        const QRect stopsStood = standing(*stops);
        drawnWhole("the route goes as the steps open", [&] { history.toggleSteps(); }, goneFrom(stops, stopsStood));

        wall->set(at("2026-03-05T11:31:00Z"));
        drawnWhole("the quiet note comes at the minute", [&] { advance(std::chrono::minutes(1)); },
                   [&] { return history.quietStretch(); });
        QPointer<QWidget> quiet = history.quietStretch();
        ASSERT_TRUE(quiet);
        const QRect quietStood = standing(*quiet);
        entries.insert(entries.begin(), entry(12, "2026-03-05T11:31:30Z", lee));
        // The step it brings comes in at the bottom once the list's growing edge has passed it (under
        // Reduce Motion the list grows on the entries' curve all the same, and the step waiting for it
        // would be carried as it fades in).
        drawnWhole("a newer entry ends the quiet stretch", [&] {
            model->store()->storeHistoryPage(HistoryPage{entries, std::nullopt}, false, std::nullopt, HistoryScope::task(18));
        }, goneFrom(quiet, quietStood), [&]() -> QWidget* { return reduce ? nullptr : history.stepRows().back(); });
        EXPECT_EQ(history.quietStretch(), nullptr);
        wall->set(at("2026-03-05T10:00:00Z"));
        model->store()->editTaskCommits([](IdTable<TaskCommits>& table) { table.clear(); });
    });
}

} // namespace
} // namespace kestrove::test
