/*
 * Drives the real page over a test model and watches what it shows, asks for and draws. A test
 * opens the page, answers its "brief" request and then "brief/settings" by hand, or sets a brief
 * straight into the store, and steps time on. Three kinds of time matter: the wall clock gives the
 * day, the executor's clock plays the arrival's frames, and Qt's animations are stepped by
 * stepMotions or tied to the executor by an AnimationClock. Widgets are held in QPointers across a
 * change, which turn null on deletion and so tell a kept widget from one made again.
 */
#include "Kestrove/Brief/DailyBriefView.h"

#include "Kestrove/Brief/DailyBriefModel.h"

#include "Kestrove/Brief/BriefClock.h"
#include "Kestrove/Brief/BriefSectionFrame.h"
#include "Kestrove/Brief/BriefTaskLists.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Brief/MorningArrivalPlayer.h"
#include "Kestrove/Brief/MovedList.h"
#include "Kestrove/Brief/MovementLine.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/History/WeekSignBriefLine.h"
#include "Kestrove/History/WeekSignOffers.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/NlohmannJSON.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/History/WeekSignTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::BriefPageState;
using app::DailyBriefView;

// The counts must hold five entries, in stage order, since they are indexed unchecked. The moved
// count is their sum, so {2, 0, 1, 3, 4} moves 10 Tasks and five zeros leave the moved section
// out. No "due" key is written, which makes it a due list the server left out.
nlohmann::json dailyBriefViewJSON(const std::string& generatedAt, std::vector<int> counts = {0, 0, 0, 0, 0})
{
    const nlohmann::json stages = {{"backlog", counts[0]}, {"ready", counts[1]}, {"in_progress", counts[2]},
                                   {"review", counts[3]},  {"complete", counts[4]}};
    const nlohmann::json none = {{"backlog", 0}, {"ready", 0}, {"in_progress", 0}, {"review", 0}, {"complete", 0}};
    return {{"generated_at", generatedAt},
            {"since", "2026-03-04T16:20:00Z"},
            {"moved",
             {{"count", counts[0] + counts[1] + counts[2] + counts[3] + counts[4]},
              {"stage_counts", stages},
              {"agent_stage_counts", none},
              {"people", nlohmann::json::array()}}},
            {"waiting",
             {{"count", 0}, {"decisions", nlohmann::json::array()}, {"batches", nlohmann::json::array()}}},
            {"stuck", nlohmann::json::array()},
            {"next", nlohmann::json::array()}};
}

class DailyBriefViewTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<DailyBriefView> view;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        // The view goes before the model it was made over. Deferred deletions are then delivered
        // by hand, as no event loop runs here to do it, and Qt's messages are read last so that a
        // warning raised during the teardown still fails the test.
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    DailyBriefView& open()
    {
        view = std::make_unique<DailyBriefView>(*model);
        view->resize(1100, 800);
        view->show();
        // Work the page queued as it appeared runs here, so its first requests are out when this
        // returns. A test that looks at the page before that work shows the view itself.
        run();
        return *view;
    }
    void close()
    {
        // Hiding comes first, while the view still exists, so the page leaves as it does for a
        // user. The requests still held are answered before it goes, so that none is left to take
        // an answer meant for the next page.
        view->hide();
        run();
        answerEveryHeldRequest(*transport, *executor);
        view.reset();
    }
    bool answerBrief(const std::string& generatedAt, std::vector<int> counts = {0, 0, 0, 0, 0})
    {
        const bool answered = transport->respond(HTTPMethod::get, "brief", 200,
                                                 dailyBriefViewJSON(generatedAt, std::move(counts)).dump());
        // The answer reaches the store and the page in this run, so a caller can check the page at
        // once.
        run();
        return answered;
    }
    // Reads a setting under the key the model scopes it to. No such key and no stored text both
    // give an empty optional.
    std::optional<std::string> stored(std::string_view name) const
    {
        const auto key = model->scopedDefaultsKey(name);
        return key ? defaults->text(*key) : std::nullopt;
    }
    // A model over settings of its own, as on another computer.
    void freshModel(const std::string& name)
    {
        // The settings are swapped before the model is made, so that the new model reads them.
        // Call this with no view open, since a view refers to the model being replaced.
        defaults = std::make_shared<app::QSettingsUserDefaults>(folder.path() / (name + ".settings"));
        makeModel();
        enterWorkspace();
    }
    const MorningArrivalRun& arrivalRun() const { return view->player().run(); }
};

TEST_F(DailyBriefViewTest, LoadsTheBriefThenItsSettingsAndPlaysTheArrivalOnce)
{
    auto& page = open();
    EXPECT_EQ(page.page().state, BriefPageState::loading);
    EXPECT_EQ(page.sign()->content().title, "Daily brief");
    EXPECT_EQ(page.sign()->content().statement, "Loading the brief.");
    // Both days are written as the page appears, before any brief has come. A load that later
    // fails therefore does not bring the arrival back the same day.
    EXPECT_EQ(stored("briefShownOn"), "2026-03-05");
    EXPECT_EQ(stored("briefArrivedOn"), "2026-03-05");
    EXPECT_EQ(page.arrivalDay(), "2026-03-05");
    ASSERT_TRUE(arrivalRun().isPlaying()) << "a blank board while the brief loads";
    ASSERT_TRUE(page.frame());
    EXPECT_EQ(page.frame()->stops.size(), 5u);
    // The line draws the blank board's frame rather than its loading riffle.
    EXPECT_EQ(page.movement()->inputs().frame, page.frame());
    EXPECT_FALSE(page.movement()->inputs().loading);
    EXPECT_FALSE(page.movement()->inputs().moved);
    EXPECT_EQ(sent(HTTPMethod::get, "brief/settings"), 0u) << "the settings follow the brief";

    advance(300ms);
    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {2, 0, 1, 3, 4}));
    EXPECT_EQ(page.page().state, BriefPageState::brief);
    EXPECT_EQ(page.sign()->content().title, "10 Tasks moved since yesterday.");
    EXPECT_EQ(page.sign()->content().statement, "Nothing waits on you. Nothing is stuck.");
    EXPECT_TRUE(arrivalRun().departedAt()) << "the fresh brief's counts depart";
    ASSERT_TRUE(page.movement()->inputs().moved);
    EXPECT_EQ(page.movement()->inputs().moved->count, 10);
    // The stops depend on the counts and on a seed taken from the day, so they can be computed
    // here again and compared whole.
    EXPECT_EQ(page.player().arrival().stops,
              MorningArrival::makeStops({2, 0, 1, 3, 4}, MorningArrival::seed("2026-03-05")));
    EXPECT_EQ(sent(HTTPMethod::get, "brief/settings"), 1u);
    EXPECT_FALSE(page.page().settingsLink);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "brief/settings", 200,
                                   R"({"email":true,"time":"07:30","quiet":"short","next_at":"2026-03-06T07:30:00Z"})"));
    run();
    EXPECT_TRUE(page.page().settingsLink);
    EXPECT_EQ(page.page().endText, "That is everything since Wed 16:20. The next brief is ready at 07:30 tomorrow, "
                                   "here and by email.");

    // The frames step on the executor's clock and stop with the run: departed at 0.3 s, over 0.98 s later.
    const double ruleBefore = page.frame()->rule;
    // The line and the rule are added up, so the check holds whichever of them is moving in these
    // first 48 ms.
    advance(48ms);
    ASSERT_TRUE(page.frame());
    EXPECT_GT(page.frame()->line + page.frame()->rule, ruleBefore);
    // With the 48 ms above this makes 1.048 s since the departure, past the 0.98 s the run takes.
    advance(1s);
    EXPECT_FALSE(arrivalRun().isPlaying());
    EXPECT_FALSE(page.frame());
    EXPECT_FALSE(page.sign()->content().ruleProgress) << "the settled sign";
    EXPECT_FALSE(page.movement()->inputs().frame);
    EXPECT_EQ(page.player().cuts(), 0);

    // Again the same day: shown at once, no arrival, and the brief and settings load again.
    close();
    auto& again = open();
    // The run was never opened, which says more than that it is not playing: a run that had ended
    // would not be playing either.
    EXPECT_FALSE(arrivalRun().openedAt());
    EXPECT_EQ(again.page().state, BriefPageState::brief);
    EXPECT_EQ(sent(HTTPMethod::get, "brief"), 2u);

    // After midnight it plays again.
    close();
    // The day is read as the page appears, so the wall clock is moved while no page is open.
    wall->set(at("2026-03-06T00:01:00Z"));
    open();
    EXPECT_TRUE(arrivalRun().isPlaying());
    EXPECT_EQ(stored("briefArrivedOn"), "2026-03-06");
}

TEST_F(DailyBriefViewTest, SettingsThatArriveAfterTheBriefKeepItsSectionsAndTheirEntrance)
{
    AnimationClock animations{*executor}; // the entrance must not run on real time between steps
    auto& page = open();
    // A turn of the event loop: the page has been drawn as it stands.
    QCoreApplication::processEvents();
    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {2, 0, 1, 3, 4}));
    std::vector<QPointer<QWidget>> kept;
    for (auto* widget : page.findChildren<QWidget*>())
        if (dynamic_cast<app::BriefSectionFrame*>(widget)) kept.emplace_back(widget);
    ASSERT_FALSE(kept.empty());
    // Part of the way in, the last section must still be short of full opacity, or the comparison
    // after the settings would prove nothing.
    stepMotions(page, 0.3);
    const double entering = app::motionLookOf(*kept.back()).opacity;
    ASSERT_LT(entering, 1) << "the sections are coming in";

    ASSERT_TRUE(transport->respond(HTTPMethod::get, "brief/settings", 200,
                                   R"({"email":true,"time":"07:30","quiet":"short","next_at":"2026-03-06T07:30:00Z"})"));
    run();
    ASSERT_TRUE(page.page().settingsLink);
    for (const auto& frame : kept) {
        ASSERT_TRUE(frame) << "a section showing the same stays";
        EXPECT_TRUE(frame->isVisible());
    }
    // Exact equality is right here: no time passes on the virtual clock between the two readings,
    // so any difference would mean the entrance was started again.
    EXPECT_EQ(app::motionLookOf(*kept.back()).opacity, entering) << "its entrance goes on from where it was";
}

TEST_F(DailyBriefViewTest, ANewBriefComesInWhileTheLastOnesSectionsLeaveTheirRoomOnTheCurve)
{
    // Held on the virtual clock: on real time a loaded machine plays the change out before it is
    // stepped to its middle.
    AnimationClock animations{*executor};
    auto& page = open();
    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {2, 0, 1, 3, 4}));
    // Laying out one widget can post a request to the one around it, so a single round may not
    // reach the top. Deferred deletions are asked for by type, as a plain call outside an event
    // loop leaves them waiting.
    const auto settleLayouts = [] {
        for (int round = 0; round < 8; ++round) QApplication::sendPostedEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    stepMotions(page, 1);
    settleLayouts();
    const auto sections = [&page] {
        std::vector<QPointer<QWidget>> found;
        for (auto* widget : page.findChildren<QWidget*>())
            if (dynamic_cast<app::BriefSectionFrame*>(widget) && widget->isVisible()) found.emplace_back(widget);
        return found;
    };
    ASSERT_EQ(sections().size(), 1U) << "what moved";
    // The two resting heights are measured first, by playing the change once to its end. Only then
    // is it played again and stopped half-way, where the height can be compared with both.
    const int before = page.content()->height();

    // Nothing moved in the next one: the legend takes the section's place.
    model->store()->setBrief(decodeJSON<DailyBrief>(dailyBriefViewJSON("2026-03-05T07:30:00Z").dump()));
    run();
    ASSERT_TRUE(page.page().legend);
    stepMotions(page, 1);
    settleLayouts();
    const int after = page.content()->height();
    ASSERT_NE(after, before) << "the fixture changes the page's height";

    // The same change again, watched on its way.
    model->store()->setBrief(decodeJSON<DailyBrief>(dailyBriefViewJSON("2026-03-05T08:30:00Z", {2, 0, 1, 3, 4}).dump()));
    run();
    stepMotions(page, 1);
    settleLayouts();
    // Back at the first height, the second playing starts from the same place as the first.
    ASSERT_EQ(page.content()->height(), before);
    const auto shown = sections();
    ASSERT_EQ(shown.size(), 1U);
    const QPoint stoodAt = shown.front()->mapTo(&page, QPoint());
    model->store()->setBrief(decodeJSON<DailyBrief>(dailyBriefViewJSON("2026-03-05T09:30:00Z").dump()));
    run();
    QPointer<QWidget> coming;
    for (auto* widget : page.findChildren<QWidget*>())
        if (dynamic_cast<app::BriefLegend*>(widget)) coming = widget;
    ASSERT_TRUE(coming);
    // The legend is already in the page at this point, but not yet drawn. Its opacity must rise
    // from 0 while the section's picture goes down to it.
    EXPECT_EQ(drawnOpacity(*coming), 0) << "the legend waits for its turn in the entrance";
    stepMotions(page, 0.5);
    settleLayouts();
    const QPointer<QWidget> going = leavingPicture(page);
    ASSERT_TRUE(going) << "the section leaves its picture fading";
    EXPECT_EQ(going->mapTo(&page, QPoint()), stoodAt) << "where it stood";
    EXPECT_GT(drawnOpacity(*going), 0);
    EXPECT_LT(drawnOpacity(*going), 1);
    EXPECT_GT(drawnOpacity(*coming), 0);
    EXPECT_LT(drawnOpacity(*coming), 1);
    const int midway = page.content()->height();
    // Strictly between the two heights: a page that jumped at once to its new height, or waited
    // until the fade was over, would be equal to one of them.
    EXPECT_GT(midway, std::min(before, after)) << "the page's height follows the curve";
    EXPECT_LT(midway, std::max(before, after));
    stepMotions(page, 1);
    settleLayouts();
    EXPECT_FALSE(going);
    EXPECT_EQ(drawnOpacity(*coming), 1);
    EXPECT_EQ(page.content()->height(), after);
}

// A newer brief keeps the moved section and the list in it: the group opened stays open, the new
// move comes in among its rows, and the section's entrance is not played again.
TEST_F(DailyBriefViewTest, ANewerBriefKeepsTheMovedListAndItsOpenedGroups)
{
    auto& page = open();
    const DailyBrief sample = SampleData::brief();
    model->store()->setBrief(sample);
    run();
    stepMotions(page, 1);
    const QPointer<app::MovedList> moved = page.findChild<app::MovedList*>();
    ASSERT_TRUE(moved);
    const QPointer<QWidget> section = moved->parentWidget();
    QPointer<app::FoldedMoves> group;
    // Only the first row with an unfold button is clicked, since setting the group stops the later
    // ones. That leaves exactly one opened key, which is used below to find where the new move
    // belongs.
    for (auto* list : moved->findChildren<app::FoldedMoves*>())
        for (auto* row : list->rows())
            if (row->unfoldButton() && !group) {
                group = list;
                row->unfoldButton()->click();
            }
    ASSERT_TRUE(group) << "the sample brief folds a group";
    const auto opened = group->opened();
    ASSERT_EQ(opened.size(), 1u);
    stepMotions(page, 1);
    const std::size_t rows = group->rows().size();

    // One more move into the opened group.
    DailyBrief newer = sample;
    newer.generatedAt = sample.generatedAt + std::chrono::hours(1);
    // The new move is a copy of one in the opened group, so it has the same group key, and its new
    // task id makes it a row of its own. It is copied out before push_back and the loop ends right
    // after, because growing the vector can leave both the reference and the iteration dangling.
    const auto addInto = [&](std::vector<BriefMove>& moves, const std::string& name) {
        for (const BriefMove& move : moves)
            if (app::movesGroupKey(name, move) == *opened.begin()) {
                BriefMove again = move;
                again.task.id = 9999;
                moves.push_back(again);
                return;
            }
    };
    for (auto& mover : newer.moved.people) {
        addInto(mover.moves, app::personMovesGroup(mover));
        for (auto& agent : mover.agents) addInto(agent.moves, app::agentMovesGroup(mover, agent));
    }
    model->store()->setBrief(newer);
    run();
    ASSERT_TRUE(moved) << "the moved list stays";
    EXPECT_EQ(moved->parentWidget(), section.data());
    // Read before any motion is stepped, since an entrance played again would stand at its start
    // here and only later come to rest.
    EXPECT_EQ(app::motionLookOf(*section), app::MotionLook{}) << "its entrance does not play again";
    ASSERT_TRUE(group);
    EXPECT_EQ(group->opened(), opened);
    stepMotions(page, 1);
    EXPECT_EQ(group->rows().size(), rows + 1) << "the new move comes in among the opened group's rows";
}

// A newer brief whose closing line reads otherwise keeps the line: its words cross-fade as it
// glides down below the moved list that grows above it, where a line made anew left the old one's
// picture fading at its old place, under the rows that came across it.
TEST_F(DailyBriefViewTest, ANewerBriefKeepsTheClosingLineAndItsWordsGoAlongWithIt)
{
    auto& page = open();
    const DailyBrief sample = SampleData::brief();
    // The earlier brief differs in two ways that matter. Its period starts 30 hours sooner, which
    // changes the closing line's words, and it lists no people, which leaves the moved list short
    // and the closing line higher up.
    DailyBrief earlier = sample;
    earlier.generatedAt = sample.generatedAt - std::chrono::hours(1);
    earlier.since = sample.since - std::chrono::hours(30);
    earlier.moved.people.clear();
    model->store()->setBrief(earlier);
    run();
    stepMotions(page, 1);
    const QPointer<app::BriefEnd> end =
        dynamic_cast<app::BriefEnd*>(page.findChild<QWidget*>(QStringLiteral("briefEnd")));
    ASSERT_TRUE(end);
    const QString before = end->textLabel()->text();
    const int stoodAt = end->mapTo(&page, QPoint()).y();

    model->store()->setBrief(sample);
    run();
    ASSERT_TRUE(end) << "the closing line stays";
    const QString after = QString::fromStdString(*page.page().endText);
    ASSERT_NE(after, before) << "the fixture changes its words";
    EXPECT_EQ(end->textLabel()->text().toStdString(), after.toStdString());
    stepMotions(page, 0.5);
    const QPointer<QWidget> oldWords = app::fadingTextOf(*end->textLabel());
    ASSERT_TRUE(oldWords) << "the old words fade out over the new";
    EXPECT_GT(drawnOpacity(*oldWords), 0);
    // Both sides are heights within the closing line: the fading words measured from the line's
    // top, and the label that holds the new words. While they are equal the old words move with
    // the line, wherever it is on its way down.
    EXPECT_EQ(oldWords->mapTo(&page, QPoint()).y() - end->mapTo(&page, QPoint()).y(),
              end->textLabel()->mapTo(end.data(), QPoint()).y())
        << "they go along with the line";
    // Checked half-way, when a picture left behind would still be partly drawn. Pictures that are
    // hidden, fully faded or at another height belong to other changes and are let through.
    for (auto* picture : page.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
        EXPECT_FALSE(picture->isVisible() && drawnOpacity(*picture) > 0 && picture->mapTo(&page, QPoint()).y() == stoodAt)
            << "no picture of the line is left where it stood";
    stepMotions(page, 1);
    EXPECT_GT(end->mapTo(&page, QPoint()).y(), stoodAt) << "the line glides down below the moves";
}

// A newer brief keeps the stuck section and the row of every item that stays, its age measured
// anew on the row's own label; an item that comes fades in among them, where the whole section
// was made again.
TEST_F(DailyBriefViewTest, ANewerBriefKeepsTheStuckListAndTheRowsOfItsItems)
{
    auto& page = open();
    const DailyBrief sample = SampleData::brief();
    ASSERT_GE(sample.stuck.size(), 2u);
    model->store()->setBrief(sample);
    run();
    stepMotions(page, 1);
    // A list without a meta-object of its own.
    QPointer<app::StuckList> stuck;
    for (auto* widget : page.findChildren<QWidget*>())
        if (auto* list = dynamic_cast<app::StuckList*>(widget)) stuck = list;
    ASSERT_TRUE(stuck);
    ASSERT_EQ(stuck->rows().size(), sample.stuck.size());
    // The second row is followed because the newer brief drops the first item, so this row must
    // become the front one.
    const QPointer<app::BriefListRow> stays = stuck->rows()[1];
    const QPointer<QLabel> age = stays->findChild<QLabel*>(QStringLiteral("stuckAge"));
    ASSERT_TRUE(age);

    DailyBrief newer = sample;
    // Thirty hours more make the item's age read otherwise, so a label that was kept but not
    // updated would be caught.
    newer.generatedAt = sample.generatedAt + std::chrono::hours(30);
    newer.stuck.erase(newer.stuck.begin());
    // A copy of an item that stays, told apart by its key: with the key unchanged the list would
    // have two items for one row.
    BriefStuckItem coming = newer.stuck.front();
    coming.key = "stuck-coming";
    coming.title = "Confirm the crossing lights";
    newer.stuck.push_back(coming);
    model->store()->setBrief(newer);
    run();
    ASSERT_TRUE(stuck) << "the stuck list takes the newer brief in place";
    ASSERT_TRUE(stays) << "the item that stays keeps its row";
    ASSERT_EQ(stuck->rows().size(), newer.stuck.size());
    EXPECT_EQ(stuck->rows().front(), stays.data());
    ASSERT_TRUE(age) << "and its age label";
    // The expected age comes from the same function the list's texts are made with, measured at
    // the newer brief's time.
    const auto ages = app::stuckRows(newer.stuck, newer.generatedAt, newer.generatedAt, "en_US");
    EXPECT_EQ(age->text().toStdString(), ages.front().age);
    stepMotions(page, 0.5);
    const double midway = drawnOpacity(*stuck->rows().back());
    EXPECT_GT(midway, 0) << "the new item fades in";
    EXPECT_LT(midway, 1);
    stepMotions(page, 1);
    EXPECT_EQ(drawnOpacity(*stuck->rows().back()), 1);
}

// A newer brief whose batches changed keeps the waiting list: the decision under the keyboard keeps
// it, and the batch panel stands, its rows kept by kind and its words the newer brief's.
TEST_F(DailyBriefViewTest, ANewerBriefsBatchesTakeTheirPlaceInTheWaitingListThatStands)
{
    auto& page = open();
    const DailyBrief sample = SampleData::brief();
    ASSERT_GE(sample.waiting.batches.size(), 3u);
    ASSERT_FALSE(sample.waiting.decisions.empty());
    model->store()->setBrief(sample);
    run();
    stepMotions(page, 1);
    // A list without a meta-object of its own.
    QPointer<app::WaitingList> waiting;
    for (auto* widget : page.findChildren<QWidget*>())
        if (auto* list = dynamic_cast<app::WaitingList*>(widget)) waiting = list;
    ASSERT_TRUE(waiting);
    ASSERT_TRUE(waiting->batchPanel());
    const QPointer<app::BatchPanel> panel = waiting->batchPanel();
    const QPointer<QWidget> decision = waiting->rows().front();
    // The second batch's row, because the first batch is taken away below and this one moves to
    // the front.
    const QPointer<QWidget> keptBatch = panel->findChildren<QWidget*>(QStringLiteral("batchRow"))[1];
    // The focus is a second witness beside the pointer: a row that was taken out and put back
    // would lose it even though the widget lived on.
    decision->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), decision.data());

    DailyBrief newer = sample;
    newer.generatedAt = sample.generatedAt + std::chrono::hours(1);
    // The first kind's work is done and the second's grows by one.
    newer.waiting.batches.erase(newer.waiting.batches.begin());
    newer.waiting.batches.front().count += 1;
    // The item is borrowed from the batch that went, so that the list grows together with its
    // count.
    newer.waiting.batches.front().items.push_back(sample.waiting.batches.front().items.front());
    model->store()->setBrief(newer);
    run();
    stepMotions(page, 1);
    // A batch row that had been replaced may only be marked for deletion. Delivering those
    // deletions first is what lets the check on keptBatch find it gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(waiting) << "the waiting list takes the newer batches in place";
    ASSERT_EQ(waiting->batchPanel(), panel.data());
    EXPECT_EQ(QApplication::focusWidget(), decision.data());
    EXPECT_TRUE(keptBatch) << "a kind still waiting keeps its row";
    // Whether the panel is primary is taken from the panel itself, so the comparison covers the
    // words and rows and leaves that choice out.
    const auto shown = app::batchPanelContent(newer.waiting.batches, panel->content().primary);
    EXPECT_EQ(panel->content(), shown);
    EXPECT_EQ(panel->button()->text().toStdString(), shown.buttonText);
    std::vector<std::string> labels;
    // Rows are asked whether they are visible within the panel, so one that is hidden on its way
    // out does not count as shown.
    for (auto* row : panel->findChildren<QWidget*>(QStringLiteral("batchRow")))
        if (auto* label = row->findChild<QLabel*>(QStringLiteral("batchLabel")); label && row->isVisibleTo(panel))
            labels.push_back(label->text().toStdString());
    std::vector<std::string> wanted;
    for (const auto& row : shown.rows) wanted.push_back(row.label);
    EXPECT_EQ(labels, wanted);
}

// A newer brief that adds a row to one list and takes rows from two others is one change: what
// follows the lists glides to its place, and under Reduce Motion takes it in one step, once what
// goes has faded, never first down for the row that comes and then up.
TEST_F(DailyBriefViewTest, ANewerBriefsListsMoveWhatFollowsThemInOneChange)
{
    const DailyBrief sample = SampleData::brief();
    ASSERT_GE(sample.dueItems().size(), 1u);
    ASSERT_GE(sample.stuck.size(), 2u);
    ASSERT_GE(sample.next.size(), 2u);
    // One row comes into the due list and one leaves each of the stuck and next lists. These pull
    // the closing line in opposite directions, which is what would show if the lists were laid out
    // one after another.
    DailyBrief newer = sample;
    newer.generatedAt = sample.generatedAt + std::chrono::minutes(20);
    auto due = sample.dueItems();
    auto extra = due.front();
    extra.task = TaskReference{998, "KV-98", "Renew the permit for the square"};
    due.push_back(extra);
    newer.due = due;
    newer.next.erase(newer.next.begin());
    newer.stuck.erase(newer.stuck.begin());
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        // Set again for each pass, because the first one leaves the newer brief in the store.
        model->store()->setBrief(sample);
        auto& page = open();
        page.resize(1100, 3000);
        stepMotions(page, 1);
        run();
        auto* end = page.findChild<QWidget*>(QStringLiteral("briefEnd"));
        ASSERT_TRUE(end);
        std::vector<double> endAt;
        // The second function given here is called as the change plays and notes where the closing
        // line is drawn, which during a glide is not where the layout has already put it.
        const auto findings = watchChange(
            page, *executor, [&] { model->store()->setBrief(newer); },
            [&] { endAt.push_back(app::LayoutMotion::drawnAt(*end).y()); }, reduce);
        EXPECT_EQ(findings, std::vector<std::string>{});
        ASSERT_GE(endAt.size(), 3u);
        EXPECT_GT(std::abs(endAt.back() - endAt.front()), 20) << "the fixture moves the closing line";
        if (reduce) {
            // Repeated heights are folded into one: 500, 500, 460, 460 leaves two places, the old
            // and the new. A line pushed down first, as in 500, 540, 460, would leave three.
            std::vector<double> places{endAt.front()};
            for (const double y : endAt)
                if (y != places.back()) places.push_back(y);
            EXPECT_EQ(places.size(), 2u) << testing::PrintToString(endAt);
        } else {
            EXPECT_TRUE(glidesAlong(endAt)) << testing::PrintToString(endAt);
        }
        close();
    }
}

// Under Reduce Motion the page fades in on the day's first appearance. A brief that comes before
// it has faded in takes the loading words' place fading, and those words, seen then only as far as
// the page was, fade from there: they never show more as the page comes up around them.
TEST_F(DailyBriefViewTest, ABriefThatComesAsThePageFadesInFadesTheLoadingWordsFromWhatWasSeen)
{
    app::ManualReduceMotion reduceMotion(true, QApplication::instance());
    AnimationClock animations{*executor};
    // Shown without open(), whose run would take the page further before the first frame is drawn.
    // The fade-in has to be under way when the brief comes.
    view = std::make_unique<DailyBriefView>(*model);
    view->resize(1100, 500);
    view->show();
    QApplication::processEvents();
    ASSERT_FALSE(view->pageShown() && app::motionLookOf(*view->content()).opacity == 1) << "the page fades in";
    const auto frame = [&] { playFrame(*executor, animations, std::chrono::milliseconds(16)); };
    std::vector<QImage> frames;
    // Frames 0 and 1 show the loading words alone and the brief comes just before frame 2. The
    // sixteen frames of 16 ms make 256 ms, by which the page and its words must be at rest.
    constexpr int briefAt = 2;
    for (int at = 0; at < 16; ++at) {
        if (at == briefAt) ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {1, 0, 0, 0, 0}));
        frame();
        frames.push_back(view->grab().toImage());
    }
    ASSERT_EQ(view->page().state, BriefPageState::brief);
    ASSERT_EQ(app::motionLookOf(*view->content()).opacity, 1);
    // The loading words are what is drawn in the sign's heading where the brief's words, at rest,
    // leave the page's ground.
    const QWidget* heading = view->sign()->findChild<QWidget*>(QStringLiteral("signTitleBlock"));
    ASSERT_NE(heading, nullptr);
    const QRect area(heading->mapTo(view.get(), QPoint()), heading->size());
    const QImage& rest = frames.back();
    // The page's ground is read from the last frame, four pixels outside the heading's lower right
    // corner, where no words stand.
    const int ground = rest.pixelColor(area.bottomRight() + QPoint(4, 4)).lightness();
    std::vector<int> loadingInk;
    // Only pixels that are bare ground in the last frame are looked at, so the brief's own words
    // cannot be taken for the loading ones. The darkest of them gives the ink: with the ground at
    // 240 and a pixel at 200 it is 40.
    for (const QImage& image : frames) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (rest.pixelColor(x, y).lightness() >= ground - 1)
                    ink = std::max(ink, ground - image.pixelColor(x, y).lightness());
        loadingInk.push_back(ink);
    }
    // Without visible loading words before the brief, the falling values checked next would hold
    // for an empty heading too.
    ASSERT_GT(loadingInk[briefAt - 1], 5) << "the loading words were seen " << testing::PrintToString(loadingInk);
    // Each frame is held against the one before it, with two steps of lightness allowed for
    // rounding. The words may stay as they are or fade, but never come up with the page.
    for (std::size_t at = briefAt; at < loadingInk.size(); ++at)
        EXPECT_LE(loadingInk[at], loadingInk[at - 1] + 2) << "frame " << at << " " << testing::PrintToString(loadingInk);
    EXPECT_LE(loadingInk.back(), 2) << "gone at rest " << testing::PrintToString(loadingInk);
}

TEST_F(DailyBriefViewTest, WhenTheArrivalIsDue)
{
    // The flags are separate because they part ways. Without split-flap motion nothing plays but
    // the day is still spent on the fade; for a guest, sample data or a sheet nothing plays and
    // the day stays unmarked.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool plays;
        // The day counts as arrived afterwards.
        bool marked;
        bool fades;
        bool loadsSettings;
    } cases[] = {
        {"a member of the company", [] {}, true, true, false, true},
        {"a guest", [this] { enterWorkspace(9, 3, CompanyRole::guest); }, false, false, false,
         true},
        {"sample data", [this] { model->setIsSample(true); }, false, false, false, false},
        {"a sheet on show",
         [this] { model->setSheet(app::WorkspaceSheet{app::WorkspaceSheet::NewProject{}}); },
         false, false, false, true},
        {"without split-flap motion", [this] { model->setFlapMotion(false); }, false, true, true,
         true},
        {"another company the same day",
         [this] {
             // The day is marked for the first company before the other is entered. The key
             // belongs to the workspace, so the mark must not count for company 4.
             if (const auto key = model->scopedDefaultsKey("briefArrivedOn")) defaults->setText(*key, "2026-03-05");
             enterWorkspace(9, 4);
         },
         true, true, false, true},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings under a new name for each case, so that a day marked by one case cannot stop
        // the arrival in the next. The case's own preparation comes after it and may enter another
        // workspace.
        freshModel("case" + std::to_string(++made));
        c.prepare();
        // The requests sent add up over all the cases, so only the difference is compared.
        const auto settingsBefore = sent(HTTPMethod::get, "brief/settings");
        auto& page = open();
        EXPECT_EQ(arrivalRun().isPlaying(), c.plays);
        EXPECT_EQ(stored("briefShownOn"), "2026-03-05");
        // The day the page was shown is stored in every case, while the day of the arrival is
        // stored only where the case says so.
        EXPECT_EQ(stored("briefArrivedOn"), c.marked ? std::optional<std::string>("2026-03-05") : std::nullopt);
        EXPECT_TRUE(page.pageShown()) << "the fade-in's task has run";
        EXPECT_EQ(page.content()->graphicsEffect() != nullptr, c.fades) << "still fading on the event loop's clock";
        ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {1, 1, 1, 1, 1}));
        EXPECT_EQ(sent(HTTPMethod::get, "brief/settings") - settingsBefore, c.loadsSettings ? 1u : 0u);
        close();
    }

    // The day a sheet skipped stays due: the next appearance plays it.
    freshModel("sheet");
    model->setSheet(app::WorkspaceSheet{app::WorkspaceSheet::NewProject{}});
    open();
    EXPECT_FALSE(arrivalRun().openedAt());
    close();
    model->setSheet(std::nullopt);
    open();
    EXPECT_TRUE(arrivalRun().isPlaying());
}

// The arrival opens on a blank board: its dots stand unlit from the first frame, and each lights
// with a fade only as the line reaches it.
TEST_F(DailyBriefViewTest, TheArrivalsBlankBoardShowsItsDotsUnlitFromTheFirstFrame)
{
    AnimationClock clock(*executor);
    auto& page = open();
    ASSERT_TRUE(arrivalRun().isPlaying());
    const app::MovementLine& line = *page.movement();
    for (std::size_t stop = 0; stop < 5; ++stop) EXPECT_EQ(line.dot(stop).litness(), 0) << stop;

    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {2, 0, 1, 3, 4}));
    std::vector<double> first;
    // Forty frames of 16 ms cover 640 ms, long enough for the first dot to be caught part-lit and
    // then to reach full light.
    for (int frame = 0; frame < 40; ++frame) {
        advance(16ms);
        // Qt takes up an animation started in this turn in the next.
        QCoreApplication::processEvents();
        // The order matters: the executor's frame starts the dot's fade, Qt registers it as events
        // are processed, and only then can the animation clock move it on.
        clock.advance();
        first.push_back(line.dot(0).litness());
    }
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](double level) { return level > 0 && level < 1; }))
        << "the first stop's dot fades in as the line departs";
    EXPECT_EQ(first.back(), 1);
}

TEST_F(DailyBriefViewTest, WithoutSplitFlapMotionThePageFadesInInstead)
{
    model->setFlapMotion(false);
    // Not through open(), whose run would already start the fade: the checks before run() need the
    // page while it is still waiting to be shown.
    view = std::make_unique<DailyBriefView>(*model);
    view->resize(1100, 800);
    view->show();
    EXPECT_FALSE(view->pageShown());
    EXPECT_FALSE(arrivalRun().openedAt());
    run();
    EXPECT_TRUE(view->pageShown());
    // The app's own fade, which draws each frame of what moves inside the page.
    QWidget& content = *view->content();
    EXPECT_EQ(app::motionLookOf(content).opacity, 0);
    stepMotions(*view, 0.5);
    EXPECT_GT(app::motionLookOf(content).opacity, 0);
    EXPECT_LT(app::motionLookOf(content).opacity, 1);
    stepMotions(*view, 1);
    // At the end the effect is taken off the content altogether and not left in place at full
    // opacity.
    EXPECT_EQ(content.graphicsEffect(), nullptr);
}

// The sign stays as the page goes from loading to a brief and on to the next one: its texts and its
// note change in place, so nothing under the pointer or the keyboard is made again.
TEST_F(DailyBriefViewTest, TheSignTakesTheNextStateAndBriefInPlace)
{
    auto& page = open();
    ASSERT_EQ(page.page().state, BriefPageState::loading);
    // The sign and its note are held from the loading state through two briefs, so the comparisons
    // below cover both the change of state and the change from one brief to the next.
    const QPointer<app::KestroveSign> sign(page.sign());
    const QPointer<QWidget> note(sign->findChild<QWidget*>(QStringLiteral("briefSignNote")));
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {1, 0, 0, 0, 0}));
    model->store()->setBrief(decodeJSON<DailyBrief>(dailyBriefViewJSON("2026-03-05T07:30:00Z", {2, 1, 0, 0, 0}).dump()));
    run();
    ASSERT_EQ(page.page().state, BriefPageState::brief);
    EXPECT_EQ(page.sign(), sign);
    EXPECT_EQ(sign->findChild<QWidget*>(QStringLiteral("briefSignNote")), note);
    EXPECT_EQ(sign->content().title, page.page().title);
    EXPECT_EQ(sign->content().statement, page.page().statement);
    EXPECT_EQ(static_cast<app::BriefSignNote*>(note.data())->text(), page.page().note);
}

// The brief's title and statement cross-fade into the loading words' place on the top's curve,
// from the first frame.
TEST_F(DailyBriefViewTest, TheSignsWordsCrossFadeFromLoadingIntoTheBriefs)
{
    AnimationClock animations{*executor};
    auto& page = open();
    const auto frame = [&] { playFrame(*executor, animations, std::chrono::milliseconds(16)); };
    // The loading page plays for 160 ms first, so the words that fade out are ones that had really
    // been on show.
    for (int at = 0; at < 10; ++at) frame();
    ASSERT_EQ(page.page().state, BriefPageState::loading);
    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {1, 0, 0, 0, 0}));
    ASSERT_EQ(page.page().state, BriefPageState::brief);
    // Starting from full opacity makes the first frame count as well: words still at 1 after it
    // would fail, as would any frame that does not go lower than the one before.
    std::vector<double> fading{1, 1};
    for (int at = 0; at < 6; ++at) {
        frame();
        const auto words = fadingWordsOpacities(*page.sign());
        ASSERT_EQ(words.size(), 2u) << "the title's and the statement's, frame " << at;
        for (std::size_t line = 0; line < 2; ++line) {
            EXPECT_LT(words[line], fading[line]) << "frame " << at;
            EXPECT_GT(words[line], 0) << "frame " << at;
        }
        fading = words;
    }
    // Another 60 frames, 960 ms, take the cross-fade to its end, where the fading copies must be
    // gone and not just transparent.
    for (int at = 0; at < 60; ++at) frame();
    EXPECT_TRUE(fadingWordsOpacities(*page.sign()).empty());
}

TEST_F(DailyBriefViewTest, TheSameBriefAgainEndsTheArrivalWithoutPlayingIt)
{
    // The brief is in the store before the page opens, so the answer below has the same time as
    // the held one. Only a newer brief brings counts to the arrival, and so the run ends without
    // departing.
    model->store()->setBrief(decodeJSON<DailyBrief>(dailyBriefViewJSON("2026-03-05T06:30:00Z", {3, 0, 0, 0, 0}).dump()));
    auto& page = open();
    EXPECT_EQ(page.page().state, BriefPageState::brief) << "the held brief shows at once";
    ASSERT_TRUE(arrivalRun().isPlaying());
    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {3, 0, 0, 0, 0}));
    EXPECT_FALSE(arrivalRun().isPlaying());
    // The brief counts 3 in its first stage, so a 0 here shows that the board was never given the
    // brief's counts.
    EXPECT_EQ(page.player().arrival().stops[0].count, 0) << "the blank board never departed";
    EXPECT_EQ(page.player().cuts(), 0);
    EXPECT_FALSE(page.frame());
}

TEST_F(DailyBriefViewTest, InputCutsTheArrivalShortAndLeavingEndsIt)
{
    auto& page = open();
    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {1, 2, 3, 4, 5}));
    ASSERT_TRUE(arrivalRun().isPlaying());
    // Kept only to be compared: after the cut the old line may be gone, so the pointer must not be
    // followed.
    QWidget* line = page.movementLine();
    QTest::mouseClick(&page, Qt::LeftButton);
    EXPECT_FALSE(arrivalRun().isPlaying());
    EXPECT_EQ(page.player().cuts(), 1);
    EXPECT_NE(page.movementLine(), line) << "a cut gives the line a fresh identity";
    EXPECT_FALSE(page.frame());
    close();

    // Leaving the page while the arrival plays ends it, not as a cut.
    wall->set(at("2026-03-06T08:00:00Z"));
    auto& next = open();
    ASSERT_TRUE(arrivalRun().isPlaying());
    next.hide();
    // No run comes between hiding and this check: the arrival ends within the hide itself, and the
    // count of cuts stays 0.
    EXPECT_FALSE(arrivalRun().isPlaying());
    EXPECT_EQ(next.player().cuts(), 0);
}

// Cut short mid-way, the arrival gives way to the settled counts at once: from the frame of the cut
// on, every tile rests on its count, none flips or shows the blank board's dimmed dash.
TEST_F(DailyBriefViewTest, ACutArrivalShowsTheSettledCountsWithoutAnotherRiffle)
{
    AnimationClock animations{*executor};
    auto& page = open();
    // The last count has two digits, so the checks also cover a display with more than one tile to
    // settle.
    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z", {2, 0, 1, 3, 14}));
    // Thirty-six frames of 16 ms are 576 ms, well inside the 0.98 s the run takes after the
    // departure.
    for (int frame = 0; frame < 36; ++frame) playFrame(*executor, animations, 16ms);
    ASSERT_TRUE(arrivalRun().isPlaying()) << "cut mid-way";
    QTest::keyClick(&page, Qt::Key_A);
    ASSERT_EQ(page.player().cuts(), 1);
    // Frame 0 is looked at before any time passes, which is the frame of the cut itself. The
    // twelve that follow, 192 ms, would show a riffle that started late.
    for (int frame = 0; frame <= 12; ++frame) {
        if (frame > 0) playFrame(*executor, animations, 16ms);
        // The line is fetched anew after the cut, because the cut puts another in its place.
        const app::MovementLine& line = *page.movement();
        for (std::size_t stop = 0; stop < 5; ++stop) {
            const app::FlapDisplay& display = line.countDisplay(stop);
            if (!display.isVisible()) continue;
            EXPECT_FALSE(display.content().dimmed) << "stop " << stop << ", frame " << frame;
            for (const app::FlapCell* cell : display.cells()) {
                EXPECT_FALSE(cell->isFlipping()) << "stop " << stop << ", frame " << frame;
                EXPECT_NE(cell->settled().text, "\u2013") << "stop " << stop << ", frame " << frame;
            }
        }
        EXPECT_EQ(line.countDisplay(4).content().value, "14") << "frame " << frame;
    }
}

TEST_F(DailyBriefViewTest, FailuresKeepWhatTheStoreHolds)
{
    auto& page = open();
    // Only a 404 says that the server has no brief. A 503 leaves the store as it was, so the page
    // goes on loading.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "brief", 503));
    run();
    EXPECT_EQ(page.page().state, BriefPageState::loading) << "a failed load is not an unavailable brief";
    // With no counts there is no departure to end the run, so it must give up waiting by itself;
    // two seconds are enough for that.
    advance(2s);
    EXPECT_FALSE(arrivalRun().isPlaying()) << "no counts came in time";
    close();

    // A server without a brief: the unavailable state and its way to the dashboard.
    auto& unavailable = open();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "brief", 404));
    run();
    EXPECT_EQ(unavailable.page().state, BriefPageState::unavailable);
    EXPECT_EQ(unavailable.sign()->content().title, "This server has no brief yet.");
    EXPECT_EQ(unavailable.movement()->inputs(), app::MovementLine::Inputs{}) << "every stop unlit";
    auto* dashboard = shownChild<app::StyledButton>(unavailable, "openDashboard");
    ASSERT_NE(dashboard, nullptr);
    EXPECT_EQ(dashboard->text(), QStringLiteral("Open the Dashboard"));
    QTest::mouseClick(dashboard, Qt::LeftButton);
    EXPECT_EQ(model->destination(), app::Destination::overview());
}

TEST_F(DailyBriefViewTest, TheWeekSignLineStandsAboveTheClosingLineOfABrief)
{
    // The offers are kept outside the model and outlast a test, so they are cleared before this
    // one, and after it for the tests that follow.
    app::WeekSignOffers::forgetAll();
    // A Friday: with the brief made the same morning, the week is asked about once the brief is
    // there, and not while it loads.
    wall->set(at("2026-03-06T09:00:00Z"));
    auto& page = open();
    EXPECT_EQ(page.findChild<app::WeekSignBriefLine*>(), nullptr) << "not while the brief loads";
    ASSERT_TRUE(answerBrief("2026-03-06T06:30:00Z"));
    auto* line = page.findChild<app::WeekSignBriefLine*>();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "week", 200, weekJSON({})));
    run();
    EXPECT_TRUE(line->offered());
    EXPECT_TRUE(line->isVisible());
    auto* column = line->parentWidget()->layout();
    auto* end = page.findChild<QWidget*>(QStringLiteral("briefEnd"));
    ASSERT_NE(end, nullptr);
    // The line's place is checked by its index in the shared column, directly before the closing
    // line, so nothing may be put between them.
    EXPECT_EQ(column->indexOf(line) + 1, column->indexOf(end));
    app::WeekSignOffers::forgetAll();
}

// The week's answer opens or gives back the line's room on the brief's curve: the closing line
// below glides as the line fades in or out. Under Reduce Motion the closing line takes its place
// as the line comes, or once it has faded, and nothing is laid over anything.
TEST_F(DailyBriefViewTest, TheClosingLineGlidesAsTheWeekSignLineComesAndGoes)
{
    wall->set(at("2026-03-06T09:00:00Z"));
    // Without split-flap motion no arrival plays, so its frames do not mix with the change being
    // watched.
    model->setFlapMotion(false);
    // One completed Task makes the week worth offering and none makes it not, which is how the two
    // directions are chosen below.
    const auto answerWeek = [&](int completed) {
        WeekFixture week;
        week.completed = completed;
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "week", 200, weekJSON(week)));
        run();
    };
    for (const bool comes : {true, false})
        for (const bool reduce : {false, true}) {
            SCOPED_TRACE(std::string(comes ? "comes" : "goes") + (reduce ? ", reduced" : ", full motion"));
            app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
            app::WeekSignOffers::forgetAll();
            auto& page = open();
            ASSERT_TRUE(answerBrief("2026-03-06T06:30:00Z"));
            if (!comes) {
                // To watch the line go, it must first be on show. The yes is then forgotten and a
                // newer brief set, which sends a second "week" request; that one stays unanswered
                // until the change is watched.
                answerWeek(1);
                // Asked again for a newer brief once the yes is forgotten, the week now says no.
                app::WeekSignOffers::forgetAll();
                model->store()->setBrief(decodeJSON<DailyBrief>(dailyBriefViewJSON("2026-03-06T07:30:00Z").dump()));
                run();
            }
            stepMotions(page, 1);
            run();
            auto* line = page.findChild<app::WeekSignBriefLine*>();
            auto* end = page.findChild<QWidget*>(QStringLiteral("briefEnd"));
            ASSERT_TRUE(line && end);
            // The line must start in the opposite state, or there would be no change to watch.
            ASSERT_NE(line->offered(), comes);
            QWidget* offer = line->findChild<QWidget*>(QStringLiteral("weekSignOffer"));
            std::vector<double> endAt;
            std::vector<double> offerOpacity;
            // The line's top rule, as drawn in the window.
            const QPoint rule = line->mapTo(&page, QPoint(line->width() / 2, 0));
            std::vector<int> ruleShade;
            // The ground is read six pixels above the rule, clear of it, before the change begins.
            const int background = page.grab(QRect(rule - QPoint(0, 6), QSize(1, 1))).toImage().pixelColor(0, 0).lightness();
            const auto findings = watchChange(
                page, *executor, [&] { answerWeek(comes ? 1 : 0); },
                [&] {
                    endAt.push_back(app::LayoutMotion::drawnAt(*end).y());
                    ruleShade.push_back(page.grab(QRect(rule, QSize(1, 1))).toImage().pixelColor(0, 0).lightness());
                    // A line that comes is measured on its own widget. One that goes is already
                    // out of the layout, so its opacity is read from the picture it leaves.
                    if (QWidget* seen = comes ? (offer->isVisible() ? offer : nullptr) : seenLeavingPicture(page)) offerOpacity.push_back(drawnOpacity(*seen));
                },
                reduce);
            EXPECT_EQ(findings, std::vector<std::string>{});
            ASSERT_EQ(line->offered(), comes);
            EXPECT_GE(endAt.size(), 3u);
            EXPECT_GT(std::abs(endAt.back() - endAt.front()), 40) << "the line's room opens or closes";
            if (reduce) {
                // adjacent_find gives the last sample at the old place, so one is added to get the
                // first at the new one: 300, 300, 340 gives frame 2. A line that comes must move
                // by frame 1, and for one that goes the move must wait for the last sample.
                const auto moved = std::ranges::adjacent_find(endAt, std::not_equal_to<>());
                ASSERT_NE(moved, endAt.end());
                const auto frame = moved - endAt.begin() + 1;
                // As the answer comes, or once the line has faded out.
                EXPECT_EQ(frame, comes ? 1 : endAt.size() - 1) << testing::PrintToString(endAt);
            } else {
                EXPECT_TRUE(glidesAlong(endAt)) << testing::PrintToString(endAt);
            }
            EXPECT_GE(offerOpacity.size(), 3u);
            EXPECT_TRUE(std::ranges::any_of(offerOpacity, [](double o) { return o > 0.1 && o < 0.9; }))
                << "the line fades " << testing::PrintToString(offerOpacity);
            // Seen over the page's background, a shade between the two is the rule half faded.
            const int drawnRule = comes ? ruleShade.back() : ruleShade.front();
            // With the rule at 200 and the ground at 240, a shade from 203 to 237 counts as half
            // faded. The margin of 2 at each end keeps rounding from passing for a fade.
            EXPECT_TRUE(std::ranges::any_of(ruleShade, [&](int shade) {
                return shade > drawnRule + 2 && shade < background - 2;
            })) << "its rule fades with it " << testing::PrintToString(ruleShade) << " over " << background;
            close();
        }
    app::WeekSignOffers::forgetAll();
}

TEST_F(DailyBriefViewTest, ARegeneratedInboxReloadsTheBrief)
{
    Inbox inbox;
    inbox.generatedAt = at("2026-03-05T06:00:00Z");
    // The first inbox is there before the page opens, so the page has a time to compare later ones
    // with.
    model->store()->setReceivedInbox(inbox);
    auto& page = open();
    ASSERT_TRUE(answerBrief("2026-03-05T06:30:00Z"));
    // Three seconds take the arrival past its end, so that if it were playing after the reload,
    // the reload would have started it.
    advance(3s);
    const auto loads = sent(HTTPMethod::get, "brief");
    model->store()->setReceivedInbox(inbox);
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "brief"), loads) << "the same inbox again";
    // It is the inbox's own time that counts: setting the same inbox again sent nothing, while a
    // later time sends one more request.
    inbox.generatedAt = at("2026-03-05T09:00:00Z");
    model->store()->setReceivedInbox(inbox);
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "brief"), loads + 1);
    ASSERT_TRUE(answerBrief("2026-03-05T09:00:00Z", {0, 0, 0, 0, 1}));
    EXPECT_EQ(page.sign()->content().title, "One Task moved since yesterday.");
    EXPECT_FALSE(arrivalRun().isPlaying()) << "the reload leaves the arrival alone";
}

TEST_F(DailyBriefViewTest, TheClockFlipsTheTimeReference)
{
    auto& page = open();
    auto* clock = shownChild<app::BriefClock>(page);
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->face().zulu);
    QTest::mouseClick(clock, Qt::LeftButton);
    EXPECT_EQ(model->timeReference(), TimeReference::zulu);
    // The clock is looked up again, since the flip may have replaced the widget that was clicked.
    clock = shownChild<app::BriefClock>(page);
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->face().zulu);
    // The hint says what the next click does, so on Zulu time it offers local time.
    EXPECT_EQ(clock->face().accessibleHint, "Shows every time in local time");
}

} // namespace
} // namespace kestrove::test
