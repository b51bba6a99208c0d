/*
 * Drives the coming-next strip as a real widget through folding, unfolding, opening Tasks and
 * taking new inputs, on an executor whose time the tests step by hand. The fixture makes the
 * inputs and the strip, either alone or above a footer whose position shows the strip's height.
 * Tests change the strip with toggle() or setInputs(), play frames, then read looks, focus,
 * accessibility or drawn pixels. Widgets that leave are gone only once deferred deletes have been
 * sent, so checks that something went away or stayed send those first.
 */
#include "Kestrove/ProjectPages/TimelineComingNext.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/ProjectPages/ComingNextMark.h"
#include "Kestrove/ProjectPages/ComingNextRow.h"
#include "Kestrove/ProjectPages/RiseInTurn.h"
#include "Kestrove/ProjectPages/TimelineComingNextModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/ProjectPages/ComingNextTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using NextStage = ComingNextItem::Stage;

// Shares one set of inputs and a few ways into the strip's children among the tests. The executor
// comes from the base class, and a strip has to be given it before its motions are played.
class TimelineComingNextTest : public ManualClockViewTest {
protected:
    // Task ids in the order they were opened, written by the action that inputs() makes. Comparing
    // the whole list also catches a Task opened twice by one click.
    std::vector<std::int64_t> opened;

    // Two in Review (one waits on the user), five more on the Board, and two in progress.
    app::TimelineComingNextInputs inputs(bool guest = false)
    {
        app::TimelineComingNextInputs made;
        made.items = {comingNextItem(1, NextStage::review, true), comingNextItem(2, NextStage::review), comingNextItem(3, NextStage::inProgress),
                      comingNextItem(4, NextStage::inProgress)};
        // Counts the whole stage, not the items above: 7 less the 2 listed gives the five more,
        // and 7 + 2 gives the 9 in "Show all 9".
        made.inReview = 7;
        made.inProgress = 2;
        made.now = platform::Instant(std::chrono::hours(24 * 20000));
        // An empty action is what makes a guest. The lambda writes to the fixture, so a strip
        // holding it must not be used after the test has ended.
        if (!guest) made.openTask = [this](std::int64_t taskId) { opened.push_back(taskId); };
        return made;
    }

    std::unique_ptr<app::TimelineComingNext> shown(app::TimelineComingNextInputs given)
    {
        auto strip = std::make_unique<app::TimelineComingNext>(std::move(given));
        // Set before the strip is shown, so its motions go by the time the test steps and not by
        // real time.
        app::setMotionExecutor(*strip, executor);
        strip->resize(1100, 300);
        strip->show();
        return strip;
    }

    // The strip in a page with a footer under it, which moves as the strip's height changes.
    std::pair<app::TimelineComingNext*, QWidget*> stripAboveFooter(QWidget& window)
    {
        auto* column = new QVBoxLayout(&window);
        // With no margins or spacing, the footer's y is the strip's height, which is what the
        // tests read.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* strip = new app::TimelineComingNext(inputs(), &window);
        app::setMotionExecutor(*strip, executor);
        column->addWidget(strip);
        auto* footer = new QWidget(&window);
        footer->setFixedHeight(20);
        column->addWidget(footer);
        // Takes up the spare height of the window, so the footer stays right under the strip and
        // is not pushed away.
        column->addStretch(1);
        window.resize(1100, 900);
        window.show();
        return {strip, footer};
    }

    // The blocks that rise, in the strip's order.
    static std::vector<QWidget*> risers(const app::TimelineComingNext& strip)
    {
        // A RiseInTurn is a child of the block it moves, so the blocks are found through their
        // entrances. This reads content() directly, so call it once the strip has unfolded.
        std::vector<QWidget*> blocks;
        for (auto* entrance : strip.content()->findChildren<app::RiseInTurn*>()) blocks.push_back(static_cast<QWidget*>(entrance->parent()));
        return blocks;
    }
    static std::vector<app::ComingNextMark*> gliding(const app::TimelineComingNext& strip)
    {
        // Takes only direct children of the strip and leaves hidden ones out, so a mark that no
        // longer shows is not counted as flying.
        std::vector<app::ComingNextMark*> marks;
        for (auto* mark : strip.findChildren<app::ComingNextMark*>(QStringLiteral("comingNextGlide"), Qt::FindDirectChildrenOnly))
            if (!mark->isHidden()) marks.push_back(mark);
        return marks;
    }
    // Only for blocks that have an entrance, since the pointer is followed without a check.
    static app::RiseInTurn& entrance(QWidget& block) { return *app::RiseInTurn::of(block); }
    // Gives null when there is no such child, which the tests also use to ask whether a section is
    // there.
    static QWidget* byName(const app::TimelineComingNext& strip, const char* name)
    {
        return strip.findChild<QWidget*>(QString::fromUtf8(name));
    }
};

TEST_F(TimelineComingNextTest, TheLineUnfoldsAndHideFoldsBack)
{
    auto strip = shown(inputs());
    // Stops the test if the line is missing, because the lines below read through the pointer.
    ASSERT_TRUE(strip->foldedLine());
    EXPECT_FALSE(strip->isOpen());
    EXPECT_EQ(strip->rows().size(), 0u);
    EXPECT_EQ(strip->lineMarks().size(), 4u);
    EXPECT_EQ(static_cast<QLabel*>(byName(*strip, "comingNextOpener"))->text(), "Show all 9");
    EXPECT_EQ(strip->foldedLine()->toolTip(), "Show what is in Review and in progress");
    // The line is heard as one button its label names, with its help as the hint; the marks are not heard.
    const auto line = accessibleRead(*strip->foldedLine());
    EXPECT_EQ(line.role, QAccessible::Button);
    EXPECT_EQ(line.children, 0);
    EXPECT_TRUE(line.name.startsWith(QStringLiteral("Being built: "))) << line;
    EXPECT_EQ(line.description, QStringLiteral("Show what is in Review and in progress"));
    // Its label says all it is: the kicker and the opener it shows are not added, the dots between
    // its parts not said.
    EXPECT_EQ(line.name, strip->foldedLine()->accessibleName().replace(QStringLiteral(" \u00B7 "), QStringLiteral(", ")))
        << line;
    // The line's own name already tells what the marks show, so a screen reader should not stop at
    // them too.
    for (auto* mark : strip->lineMarks()) EXPECT_TRUE(accessibleRead(*mark).hidden);
    // Its fold is told as the app's other folds tell theirs, and it is no choice of a list.
    const auto foldOf = [](QWidget& toggle) {
        const QAccessible::State state = QAccessible::queryAccessibleInterface(&toggle)->state();
        EXPECT_TRUE(state.expandable);
        EXPECT_FALSE(state.selectable);
        return std::pair{bool(state.expanded), accessibleRead(toggle).value};
    };
    EXPECT_EQ(foldOf(*strip->foldedLine()), std::pair(false, QStringLiteral("Closed")));

    // Clicks 4 pixels from the right edge, so the button has to reach across the line and not only
    // cover its first words.
    QTest::mouseClick(strip->foldedLine(), Qt::LeftButton, {}, QPoint(strip->foldedLine()->width() - 4, 10));
    EXPECT_TRUE(strip->isOpen());
    // Only one toggle exists at a time: the folded line is gone while the strip is open, and the
    // Hide link takes its place.
    EXPECT_EQ(strip->foldedLine(), nullptr);
    ASSERT_EQ(strip->rows().size(), 4u);
    EXPECT_TRUE(byName(*strip, "comingNextSection-review"));
    EXPECT_TRUE(byName(*strip, "comingNextSection-inProgress"));
    // Only Review has more than it lists, 7 against 2. The 2 in progress are both shown, so that
    // section has no closing line.
    ASSERT_EQ(strip->moreLines().size(), 1u);
    EXPECT_EQ(strip->moreLines()[0]->findChild<QLabel*>()->text(), "Five more are on the Board.");
    // The pattern matches both comingNextTitle and comingNextSectionTitle, so the two sections and
    // one further title make the 3.
    const auto titles = strip->content()->findChildren<QLabel*>(QRegularExpression("comingNext(Section)?Title"));
    EXPECT_EQ(titles.size(), 3);
    for (auto* title : titles)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(title)->role(), QAccessible::Heading) << title->text().toStdString();
    ASSERT_TRUE(strip->hideLink());
    EXPECT_EQ(strip->hideLink()->label(), "Hide");
    EXPECT_EQ(strip->hideLink()->toolTip(), "Fold what is coming next back to one line");
    // Read with the same lambda as the folded line, so both toggles must tell their state in the
    // same way.
    EXPECT_EQ(foldOf(*strip->hideLink()), std::pair(true, QStringLiteral("Open")));

    QTest::mouseClick(strip->hideLink(), Qt::LeftButton);
    EXPECT_FALSE(strip->isOpen());
    EXPECT_TRUE(strip->foldedLine());
    EXPECT_TRUE(strip->rows().empty());
}

TEST_F(TimelineComingNextTest, ARowOrItsReviewButtonOpensItsTask)
{
    auto strip = shown(inputs());
    strip->toggle();
    const auto& rows = strip->rows();
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_TRUE(rows[0]->reviewButton());
    EXPECT_EQ(rows[0]->reviewButton()->text(), "Review");
    // Task 2 is in Review too, but it does not wait on the user, so its row has no button.
    EXPECT_EQ(rows[1]->reviewButton(), nullptr);
    EXPECT_EQ(rows[0]->toolTip(), "Open Task KV-1");

    QTest::mouseClick(rows[2], Qt::LeftButton, {}, QPoint(rows[2]->width() / 2, rows[2]->height() / 2));
    // The button lies inside the row, yet the click must open Task 1 once. If it reached the row
    // as well, the list would read 3, 1, 1.
    QTest::mouseClick(rows[0]->reviewButton(), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{3, 1}));
    auto* accessible = QAccessible::queryAccessibleInterface(rows[3]);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    // Task 4 has no person, no start and nothing waiting, so only its title and identifier are
    // left to be read out.
    EXPECT_EQ(accessible->text(QAccessible::Name), "Task 4, KV-4");

    // The keyboard reaches every row, not the Review button inside one, and opens its Task.
    for (auto* row : rows) EXPECT_TRUE(row->focusPolicy() & Qt::TabFocus);
    // Return and Space on the row already open the same Task, so the button would only be a second
    // Tab stop for it.
    EXPECT_FALSE(rows[0]->reviewButton()->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(rows[1], Qt::Key_Return);
    QTest::keyClick(rows[0], Qt::Key_Space);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{3, 1, 2, 1}));
}

TEST_F(TimelineComingNextTest, AGuestSeesTheRowsButOpensNothing)
{
    auto strip = shown(inputs(true));
    strip->toggle();
    const auto& rows = strip->rows();
    ASSERT_EQ(rows.size(), 4u);
    // A row without an action has no button, tooltip or click, and the clicks here must leave the
    // list of opened Tasks empty.
    for (auto* row : rows) {
        EXPECT_EQ(row->reviewButton(), nullptr);
        EXPECT_TRUE(row->toolTip().isEmpty());
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    }
    EXPECT_TRUE(opened.empty());
    // Still amber: the review waits on the user even where it cannot be opened.
    EXPECT_EQ(rows[0]->content().tagText, "waiting on you");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rows[0])->role(), QAccessible::StaticText);
    EXPECT_EQ(rows[0]->focusPolicy(), Qt::NoFocus) << "a row that opens nothing is no stop of the Tab order";

    // The pointer's arrival is sent as an event, so the test does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(6, 6), QPointF(6, 6), rows[0]->mapToGlobal(QPointF(6, 6)));
    QApplication::sendEvent(rows[0], &enter);
    // The row still knows the pointer is over it. Only the wash is held back, since a wash would
    // promise that a click does something.
    EXPECT_TRUE(rows[0]->hovering());
    QTest::qWait(200);
    EXPECT_EQ(rows[0]->washNow().alpha(), 0);

    // The strip still folds.
    strip->toggle();
    EXPECT_FALSE(strip->isOpen());
}

TEST_F(TimelineComingNextTest, HoverWashesAnOpenableRow)
{
    auto strip = shown(inputs());
    strip->toggle();
    auto* row = strip->rows()[1];
    QEnterEvent enter(QPointF(6, 6), QPointF(6, 6), row->mapToGlobal(QPointF(6, 6)));
    QApplication::sendEvent(row, &enter);
    // The palette colour is resolved against the row itself, because what it comes to depends on
    // the appearance the widget is shown in.
    const QColor wash = app::resolve(Tokens::Palette::hover, *row);
    // A step of 1 takes the motions to their end, so the wash is compared at its full colour.
    stepMotions(*strip, 1);
    EXPECT_EQ(row->washNow(), wash);
    // The row the keyboard is on is washed as the one under the pointer.
    auto* focused = strip->rows()[2];
    // Qt gives keyboard focus only in the active window, so the window is activated first and the
    // events are let through before the wash is read.
    strip->activateWindow();
    focused->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    stepMotions(*strip, 1);
    EXPECT_EQ(focused->washNow(), wash);
}

TEST_F(TimelineComingNextTest, BlocksRiseOneTurnAfterAnotherOnTheClock)
{
    AnimationClock clock{*executor};
    auto strip = shown(inputs());
    strip->toggle();
    // Summary 0; Review header 0, rows 1 and 2, more line 3; in progress header 3, rows 4 and 5.
    auto* summary = byName(*strip, "comingNextSummary");
    const auto& rows = strip->rows();
    ASSERT_EQ(rows.size(), 4u);
    QWidget* more = strip->moreLines().at(0);
    EXPECT_EQ(entrance(*summary).index(), 0);
    EXPECT_EQ(entrance(*rows[1]->textColumn()).index(), 2);
    EXPECT_EQ(entrance(*more).index(), 3);
    EXPECT_EQ(entrance(*rows[3]->trailingColumn()).index(), 5);
    // Before the first frame the blocks of every turn are alike: unseen and 6 below their place,
    // turn 0 included.
    for (auto* block : risers(*strip)) EXPECT_EQ(entrance(*block).lookNow(), (app::MotionLook{0, QPointF(0, 6)}));

    // At 60 ms turns 0 and 1 have begun, at 0 and 48 ms. Turn 2 waits until 96 ms, so the second
    // row is still unseen.
    playFrame(*executor, clock, 60ms);
    EXPECT_GT(entrance(*summary).lookNow().opacity, 0);
    EXPECT_GT(entrance(*rows[0]->textColumn()).lookNow().opacity, 0);
    EXPECT_EQ(entrance(*rows[1]->textColumn()).lookNow().opacity, 0);

    // The clock now stands at 160 ms, 16 ms past the 144 ms at which turn 3 begins.
    playFrame(*executor, clock, 100ms);
    // Turn 3 and every later turn start together.
    const auto third = entrance(*more).lookNow();
    EXPECT_GT(third.opacity, 0);
    // The last row has turn 5 and the one before it turn 4. The delay stops growing at turn 3, so
    // their looks must equal that of the closing line.
    EXPECT_EQ(entrance(*rows[3]->trailingColumn()).lookNow(), third);
    EXPECT_EQ(entrance(*rows[2]->textColumn()).lookNow(), third);

    // Plays the rest up to 364 ms, the longest delay of 144 ms plus the 220 ms rise: 160 ms have
    // been played, so 204 ms remain.
    playFrame(*executor, clock, 144ms + 220ms - 160ms);
    for (auto* block : risers(*strip)) {
        EXPECT_TRUE(entrance(*block).shown());
        EXPECT_EQ(app::motionLookOf(*block), app::MotionLook{});
    }

    // Unfolding again rises afresh.
    strip->toggle();
    strip->toggle();
    // Unfolding makes the entrances start over, so no block may count as shown before a frame has
    // been played.
    for (auto* block : risers(*strip)) EXPECT_FALSE(entrance(*block).shown());
}

TEST_F(TimelineComingNextTest, WhatFollowsTheStripMovesWithItsHeightAndTheKeyboardGoesOnToTheToggle)
{
    QWidget window;
    const auto [strip, footer] = stripAboveFooter(window);
    QApplication::sendPostedEvents();
    const auto settled = [] {
        // Lets posted layout requests reach the strip and the page, since the footer's position is
        // read right after.
        for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents();
    };
    strip->foldedLine()->setFocus(Qt::TabFocusReason);

    for (const bool unfolds : {true, false}) {
        SCOPED_TRACE(unfolds);
        const int from = footer->y();
        strip->toggle();
        settled();
        ASSERT_EQ(strip->isOpen(), unfolds);
        // Asks the window which child holds its focus, which Qt answers even when the window is
        // not the active one. The cast gives both arms of the choice one type.
        EXPECT_EQ(window.focusWidget(), unfolds ? static_cast<QWidget*>(strip->hideLink()) : strip->foldedLine());
        EXPECT_EQ(footer->y(), from) << "nothing has moved yet";
        // Half of the motion, so that a footer jumping straight to its new place would fail the
        // comparisons below.
        stepMotions(window, 0.5);
        settled();
        const int midway = footer->y();
        stepMotions(window, 1);
        settled();
        // Deferred deletes normally wait for an event loop, which is not running here, so they are
        // asked for by type.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int to = footer->y();
        EXPECT_NE(to, from);
        // Compared by the smaller and larger of the two ends because the footer moves down on the
        // first pass and up on the second.
        EXPECT_GT(midway, std::min(from, to)) << "what follows the strip moves on the toggle's curve";
        EXPECT_LT(midway, std::max(from, to));
    }
}

// A Task entering Review, folded and unfolded: the control under the keyboard and the rows that
// stay are the same, and the strip's height and what follows it move on the clock instead of snapping.
TEST_F(TimelineComingNextTest, ATaskEnteringReviewKeepsTheKeyboardAndTheRowsAndMovesWhatFollows)
{
    AnimationClock clock{*executor};
    QWidget window;
    const auto [strip, footer] = stripAboveFooter(window);
    QApplication::setActiveWindow(&window);
    playFrame(*executor, clock, 1s);

    for (const bool unfolded : {false, true}) {
        SCOPED_TRACE(unfolded);
        // Each pass starts from the plain inputs, so what the folded pass added does not count in
        // the unfolded one. The second is settled before it unfolds.
        strip->setInputs(inputs());
        playFrame(*executor, clock, 1s);
        if (unfolded) {
            strip->toggle();
            playFrame(*executor, clock, 1s);
        }
        QWidget* toggle = unfolded ? static_cast<QWidget*>(strip->hideLink()) : strip->foldedLine();
        // A QPointer turns null when its widget is deleted, so the check after the deletes can
        // tell a kept control from a new one in the same place.
        const QPointer<QWidget> kept = toggle;
        toggle->setFocus(Qt::TabFocusReason);
        std::map<std::int64_t, QPointer<app::ComingNextRow>> before;
        for (auto* row : strip->rows()) before[row->item().taskId] = row;
        const int from = footer->y();

        auto next = inputs();
        // Task 3 changes section and Task 9 is new. Tasks 1, 2 and 4 keep their stage, so only
        // they are asked to keep their row.
        next.items[2].stage = NextStage::review;
        next.items.push_back(comingNextItem(9, NextStage::inProgress));
        if (unfolded) next.items[2].reviewWaitsOnYou = true;
        strip->setInputs(std::move(next));
        for (const std::int64_t id : {1, 2, 4})
            if (unfolded) EXPECT_TRUE(before[id] && std::count(strip->rows().begin(), strip->rows().end(), before[id].data())) << id;
        // 60 ms is meant to fall inside the motion: the footer must have left its old place and
        // not yet have reached its new one.
        playFrame(*executor, clock, 60ms);
        const int early = footer->y();
        playFrame(*executor, clock, 1s);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int to = footer->y();
        ASSERT_TRUE(kept) << "the control under the keyboard stays";
        EXPECT_EQ(window.focusWidget(), kept.data());
        // The folded line is asked only to keep its widget and the keyboard. The checks on height
        // and rows below are for the open strip.
        if (!unfolded) continue;
        EXPECT_GT(to, from) << "a row came in Review";
        EXPECT_GT(early, from) << "what follows the strip moves with its height";
        EXPECT_LT(early, to);
        EXPECT_EQ(strip->rows().size(), 5u);
    }
}

// New items while folded: the line and its label stay, under the keyboard, and the label's old
// words and marks fade out where they stood as the new ones fade in.
TEST_F(TimelineComingNextTest, TheFoldedLineTakesNewItemsInPlaceWithACrossFade)
{
    AnimationClock clock{*executor};
    // Fixes the setting to off for this test, so the cross-fade does not depend on how the machine
    // is set up.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto strip = shown(inputs());
    QApplication::setActiveWindow(strip.get());
    playFrame(*executor, clock, 1s);
    const QPointer<QAbstractButton> line = strip->foldedLine();
    ASSERT_TRUE(line);
    line->setFocus(Qt::TabFocusReason);
    const QPointer<QWidget> label = static_cast<app::RowButton*>(line.data())->content();
    ASSERT_TRUE(label);
    // Read before the inputs change, since the old words have to fade exactly where the label
    // stood.
    const QRect labelStood = label->geometry();
    // Counts afresh on each call, so the number before the change can be set against the one after
    // it.
    const auto marksShown = [&] { return label->findChildren<app::ComingNextMark*>().size(); };
    const auto marksWere = marksShown();

    auto next = inputs();
    next.items[2].stage = NextStage::review;
    next.items.push_back(comingNextItem(9, NextStage::inProgress));
    next.inReview = 8;
    // Handed over as a copy, because the same inputs are used below to work out what the line
    // should say.
    strip->setInputs(next);
    ASSERT_EQ(strip->foldedLine(), line.data());
    ASSERT_EQ(static_cast<app::RowButton*>(line.data())->content(), label.data()) << "the label stays";
    // The expected words come from the model function that has its own tests. What is checked here
    // is that the widget takes them over.
    const auto shown = app::comingNextLine(next.items, next.inReview, next.inProgress);
    EXPECT_EQ(line->accessibleName().toStdString(), shown.accessibilityLabel);
    // The marks go from 4 to 5. If the number were the same, the next check could pass on the old
    // marks.
    ASSERT_NE(shown.marks.size(), marksWere);
    EXPECT_EQ(marksShown(), shown.marks.size()) << "the new marks show at once under the fade";
    const QPointer<QWidget> oldWords = app::fadingTextOf(*label);
    ASSERT_TRUE(oldWords);
    EXPECT_EQ(oldWords->geometry(), labelStood);
    // No frame has been played yet, so the new words are in place but unseen, while the old ones
    // stand over them.
    EXPECT_EQ(app::motionLookOf(*label).opacity, 0);
    std::vector<double> opacities;
    // 40 frames of 16 ms make 640 ms. The opacity is kept for each frame because only a value
    // between 0 and 1 proves a fade and not a jump.
    for (int frame = 0; frame < 40; ++frame) {
        playFrame(*executor, clock, 16ms);
        opacities.push_back(app::motionLookOf(*label).opacity);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(std::ranges::any_of(opacities, [](double at) { return at > 0 && at < 1; })) << "it fades in";
    EXPECT_FALSE(oldWords) << "the old words are gone at the end";
    EXPECT_EQ(app::motionLookOf(*label), app::MotionLook{});
    EXPECT_EQ(strip->focusWidget(), line.data());
}

TEST_F(TimelineComingNextTest, ReducedMotionFadesEverythingAtOnceAndNothingGlides)
{
    app::ManualReduceMotion reduce(true, QCoreApplication::instance());
    auto strip = shown(inputs());
    QApplication::processEvents();
    std::vector<double> contentOpacities;
    // The unfolded content comes in one fade, every block with it: none fades on its own behind the
    // line that is still fading out, and nothing moves or glides.
    const auto found = watchChange(
        *strip, *executor,
        [&] {
            strip->toggle();
            // Read right after the toggle: the marks and blocks already have their final look, so
            // the fade has to come from the content that holds them.
            for (auto* row : strip->rows()) EXPECT_EQ(app::motionLookOf(*row->mark()), app::MotionLook{});
            EXPECT_TRUE(gliding(*strip).empty());
            for (auto* block : risers(*strip)) EXPECT_EQ(entrance(*block).lookNow(), app::MotionLook{});
        },
        [&] {
            // The content exists only while the strip is unfolded, so it is looked for on each
            // sample.
            if (strip->content()) contentOpacities.push_back(app::motionLookOf(*strip->content()).opacity);
        },
        true);
    // An empty list means the watch found nothing to report. The opacities gathered beside it show
    // that a fade did take place.
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_TRUE(std::ranges::any_of(contentOpacities, [](double at) { return at > 0 && at < 1; }));
}

TEST_F(TimelineComingNextTest, MarksGlideBetweenTheLineAndTheirRows)
{
    auto given = inputs();
    // Four further items make eight, two more than the line has marks for, and the count in
    // progress goes up with them to 6.
    for (int id = 10; id < 14; ++id) given.items.push_back(comingNextItem(id, NextStage::inProgress));
    given.inProgress = 6;
    auto strip = shown(std::move(given));
    ASSERT_EQ(strip->lineMarks().size(), 6u);
    strip->toggle();
    const auto& rows = strip->rows();
    ASSERT_EQ(rows.size(), 8u);
    // A Task with a mark in the line flies from there; the seventh and later just appear.
    std::set<std::int64_t> flying;
    // Collected as a set, because which Tasks fly matters here and the order of the gliding marks
    // does not.
    for (auto* glide : gliding(*strip)) flying.insert(glide->item().taskId);
    // The first six items in order. Tasks 12 and 13 had no mark in the line to start from, so
    // their marks show at once in their rows.
    EXPECT_EQ(flying, (std::set<std::int64_t>{1, 2, 3, 4, 10, 11}));
    for (auto* row : rows)
        EXPECT_EQ(app::motionLookOf(*row->mark()).opacity, flying.count(row->item().taskId) ? 0 : 1) << row->item().taskId;
    stepMotions(*strip, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gliding(*strip).empty());
    // Once the flying marks have landed and been deleted, the marks in the rows take over at their
    // full look.
    for (auto* row : rows) EXPECT_EQ(app::motionLookOf(*row->mark()), app::MotionLook{});

    strip->toggle();
    EXPECT_EQ(gliding(*strip).size(), 6u);
    // While the six fly back, the marks of the line are there but unseen. Otherwise each would be
    // drawn twice, in flight and at its goal.
    for (auto* mark : strip->lineMarks()) EXPECT_EQ(app::motionLookOf(*mark).opacity, 0);
}

// Each mark that flies is drawn once: the picture of the old line or rows, fading where it stood,
// holds no copy of it, on any frame of the fold and the unfold. Under Reduce Motion nothing flies
// and the old picture fades whole.
TEST_F(TimelineComingNextTest, AFlyingMarkIsLeftOutOfThePictureItLeaves)
{
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QCoreApplication::instance());
        auto strip = shown(inputs());
        AnimationClock clock{*executor};
        QApplication::processEvents();
        for (const bool unfolds : {true, false}) {
            SCOPED_TRACE(testing::Message() << (reduced ? "reduced " : "") << (unfolds ? "unfolding" : "folding"));
            // Where a mark stood on the screen and the colour it had, noted before the toggle
            // because the widget may be gone afterwards.
            struct Left {
                QRect frame;
                QColor colour;
            };
            std::vector<Left> left;
            // What leaves depends on the direction: the line's marks when unfolding, the rows'
            // marks when folding.
            for (auto* mark : unfolds ? strip->lineMarks() : [&] {
                     std::vector<app::ComingNextMark*> marks;
                     for (auto* row : strip->rows()) marks.push_back(row->mark());
                     return marks;
                 }())
                left.push_back({QRect(mark->mapToGlobal(QPoint()), mark->size()), app::resolve(mark->look().colour, *mark)});
            ASSERT_EQ(left.size(), 4u);
            strip->toggle();
            EXPECT_EQ(gliding(*strip).size(), reduced ? 0u : 4u);
            for (int frame = 0; frame < 6; ++frame) {
                int pictures = 0;
                for (auto* picture : strip->findChildren<QLabel*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly)) {
                    if (picture->isHidden()) continue;
                    ++pictures;
                    // Reads the picture's own pixmap and not the screen, so how far it has faded
                    // does not change the colours compared.
                    const QImage drawn = picture->pixmap().toImage();
                    for (const auto& mark : left) {
                        // Turns the mark's screen position into the picture's and clips it to the
                        // picture. A mark that lay outside gives an empty rectangle and no pixels
                        // to count.
                        const QRect at = QRect(picture->mapFromGlobal(mark.frame.topLeft()), mark.frame.size()) & drawn.rect();
                        int painted = 0;
                        for (int y = at.top(); y <= at.bottom(); ++y)
                            for (int x = at.left(); x <= at.right(); ++x) {
                                const QColor seen = drawn.pixelColor(x, y);
                                // Counts a pixel as the mark's when it is nearly opaque and each
                                // channel is less than 24 away: a red of 123 matches 100, while
                                // 124 does not.
                                painted += seen.alpha() > 200 && std::abs(seen.red() - mark.colour.red()) < 24 &&
                                           std::abs(seen.green() - mark.colour.green()) < 24 && std::abs(seen.blue() - mark.colour.blue()) < 24;
                            }
                        if (reduced)
                            EXPECT_GT(painted, 0) << "frame " << frame;
                        else
                            EXPECT_EQ(painted, 0) << "frame " << frame;
                    }
                }
                // At least one picture must be there on the first frame, or the pixel checks would
                // pass without having looked at anything.
                if (frame == 0) EXPECT_GT(pictures, 0);
                playFrame(*executor, clock, 16ms);
                QApplication::sendPostedEvents();
            }
            // What comes after what goes has its own frames.
            for (int frame = 0; frame < 60; ++frame) {
                playFrame(*executor, clock, 16ms);
                QApplication::sendPostedEvents();
            }
            // Clears what the unfolding left behind, so the folding pass does not find old
            // pictures among its own.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// In a page, a mark that flies is seen whole on every frame of the fold and the unfold: what it
// leaves and enters, fading (the dividers and headers of the rows the strip folds away, pictured in
// the page as the strip shrinks), is drawn beneath it, never across it.
TEST_F(TimelineComingNextTest, AFlyingMarkIsDrawnOverWhatItFliesAcross)
{
    QWidget window;
    // The strip is put in a page because what it folds away may be drawn by the page and not by
    // the strip, and that could cover a mark too.
    const auto [strip, footer] = stripAboveFooter(window);
    AnimationClock clock{*executor};
    QApplication::processEvents();
    for (const bool unfolds : {true, false}) {
        SCOPED_TRACE(unfolds ? "unfolding" : "folding");
        strip->toggle();
        int seen = 0;
        for (int frame = 0; frame < 14; ++frame) {
            // Grabs the whole window, so the image holds the mark together with whatever is
            // painted above or beneath it on this frame.
            const QImage shown = window.grab().toImage();
            for (auto* flying : window.findChildren<app::ComingNextMark*>(QStringLiteral("comingNextGlide"))) {
                // A mark may have landed before the last of the 14 frames, and one that is hidden
                // has nothing to compare.
                if (!flying->isVisible()) continue;
                ++seen;
                // The mark alone, on nothing.
                QImage own(flying->size(), QImage::Format_ARGB32_Premultiplied);
                own.fill(Qt::transparent);
                // Without the flag for the window background, only what the mark itself paints
                // lands on the transparent image.
                flying->render(&own, QPoint(), QRegion(), QWidget::DrawChildren);
                const QPoint at = flying->mapTo(&window, QPoint());
                int crossed = 0;
                for (int y = 0; y < own.height(); ++y)
                    for (int x = 0; x < own.width(); ++x) {
                        const QColor mark = own.pixelColor(x, y);
                        // Pixels at the edge are partly see-through and mix with what lies
                        // beneath, so they would differ even with the mark on top. Only opaque
                        // ones are compared.
                        if (mark.alpha() < 255) continue;
                        const QColor drawn = shown.pixelColor(at + QPoint(x, y));
                        // Adds 1 when the three channel differences together exceed 12: 4 + 4 + 4
                        // still passes as rounding, 5 + 4 + 4 counts as covered.
                        crossed += std::abs(drawn.red() - mark.red()) + std::abs(drawn.green() - mark.green()) +
                                       std::abs(drawn.blue() - mark.blue()) > 12;
                    }
                EXPECT_EQ(crossed, 0) << "frame " << frame << ", Task " << flying->item().taskId;
            }
            playFrame(*executor, clock, 16ms);
        }
        // Guards against passing on an empty search, if no flying mark was visible on any of the
        // frames.
        EXPECT_GT(seen, 0);
        // A further 640 ms lets the motions end before the strip is toggled the other way.
        for (int frame = 0; frame < 40; ++frame) playFrame(*executor, clock, 16ms);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TimelineComingNextTest, NewInputsKeepTheStripOpenAndShownRowsStill)
{
    AnimationClock clock{*executor};
    auto strip = shown(inputs());
    strip->toggle();
    playFrame(*executor, clock, 1s);
    auto next = inputs();
    next.now += 2h;
    next.items.push_back(comingNextItem(9, NextStage::inProgress));
    // Raised together with the added item, so the section lists its whole count and needs no
    // closing line.
    next.inProgress = 3;
    strip->setInputs(std::move(next));
    EXPECT_TRUE(strip->isOpen());
    ASSERT_EQ(strip->rows().size(), 5u);
    // The new row comes as the kept list brings it, not by a rise of its own.
    for (auto* row : strip->rows()) EXPECT_TRUE(entrance(*row->textColumn()).shown()) << row->item().taskId;
    // A summary already shown must not rise again when inputs change. Only unfolding starts the
    // entrances.
    EXPECT_TRUE(entrance(*byName(*strip, "comingNextSummary")).shown());
    // The same Tasks with another action: the rows stay and open with it.
    auto* first = strip->rows()[0];
    auto same = strip->inputs();
    // Writes the id negated, so the list tells whether the new action or the earlier one was
    // called.
    same.openTask = [this](std::int64_t taskId) { opened.push_back(-taskId); };
    strip->setInputs(std::move(same));
    // Must hold before the row is activated: a replaced row would leave this pointer without its
    // widget.
    ASSERT_EQ(strip->rows()[0], first);
    first->activate();
    EXPECT_EQ(opened, (std::vector<std::int64_t>{-1}));
}

// A Task whose record changes (renamed, its review now waiting on the user, a question answered)
// takes it in the row shown: the row keeps the keyboard and its wash, and shows the new record.
TEST_F(TimelineComingNextTest, ARowWhoseRecordChangesTakesItInPlaceAndKeepsTheKeyboard)
{
    AnimationClock clock{*executor};
    auto given = inputs();
    // Gives Task 2 a tag to start with. It is in Review but not waiting for a review, so its row
    // has no button yet.
    given.items[1].questionForYou = true;
    auto strip = shown(given);
    QApplication::setActiveWindow(strip.get());
    strip->toggle();
    playFrame(*executor, clock, 1s);
    const QPointer<app::ComingNextRow> row = strip->rows()[1];
    ASSERT_EQ(row->reviewButton(), nullptr);
    row->setFocus(Qt::TabFocusReason);
    playFrame(*executor, clock, 1s);
    const QColor wash = app::resolve(Tokens::Palette::hover, *row);
    // The wash comes from keyboard focus alone, as no pointer event is sent in this test.
    ASSERT_EQ(row->washNow(), wash);

    auto next = given;
    next.items[1].title = "Renamed";
    next.items[1].questionForYou = false;
    next.items[1].reviewWaitsOnYou = true;
    next.items[1].person = Person{8, "Ines", "", ActorKind::unknown};
    // The question is answered, a review now waits, and title and person change in one update, so
    // the row has to take them together.
    strip->setInputs(next);
    playFrame(*executor, clock, 1s);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row) << "the row stays";
    EXPECT_EQ(strip->rows()[1], row.data());
    EXPECT_EQ(strip->focusWidget(), row.data());
    EXPECT_EQ(row->washNow(), wash);
    EXPECT_EQ(row->item(), next.items[1]);
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("comingNextRowTitle"))->text(), QStringLiteral("Renamed"));
    const auto* meta = row->findChild<app::ComingNextRunsLabel*>(QStringLiteral("comingNextRowMeta"));
    // The person makes the meta text non-empty, so a dot stands between it and the tag.
    EXPECT_EQ(meta->plainText().toStdString(), row->content().meta + " \u00B7 " + row->content().tagText);
    EXPECT_EQ(row->content().tag, app::ComingNextTag::waitingOnYou);
    // The button is added to a row that was made without one, since its review now waits on the
    // user and can be opened.
    ASSERT_NE(row->reviewButton(), nullptr);
    EXPECT_TRUE(row->reviewButton()->isVisible());
    EXPECT_EQ(row->accessibleName().toStdString(), row->content().accessibleText);

    // Back to a record with no meta line: the line gives back its room.
    next.items[1] = comingNextItem(2, NextStage::review);
    strip->setInputs(next);
    playFrame(*executor, clock, 1s);
    ASSERT_TRUE(row);
    // The label is hidden and kept, ready for a later record. It is still read through the pointer
    // taken earlier.
    EXPECT_FALSE(meta->isVisible());
    EXPECT_EQ(row->reviewButton(), nullptr);
}

// A later minute words the durations anew on the rows shown: the row under the pointer stays, washed,
// where the whole strip was made again every minute and the wash went with it.
TEST_F(TimelineComingNextTest, ALaterMinuteKeepsTheRowsAndTheWashUnderThePointer)
{
    AnimationClock clock{*executor};
    auto given = inputs();
    // 30 minutes reads as under an hour. With 2 hours added to now it is 150 minutes, which reads
    // "2 hours", so the words must change.
    given.items[1].since = given.now - 30min;
    auto strip = shown(given);
    strip->toggle();
    playFrame(*executor, clock, 1s);
    const QPointer<app::ComingNextRow> row = strip->rows()[1];
    // No leave event follows, so the row stays under the pointer for the rest of the test.
    QEnterEvent enter(QPointF(6, 6), QPointF(6, 6), row->mapToGlobal(QPointF(6, 6)));
    QApplication::sendEvent(row, &enter);
    playFrame(*executor, clock, 1s);
    const QColor wash = app::resolve(Tokens::Palette::hover, *row);
    ASSERT_EQ(row->washNow(), wash);
    const auto* meta = row->findChild<app::ComingNextRunsLabel*>(QStringLiteral("comingNextRowMeta"));
    ASSERT_NE(meta, nullptr);
    const QString before = meta->plainText();

    auto later = strip->inputs();
    // Only the moment changes. The items stay equal, so there is no reason to make a row anew.
    later.now += 2h;
    strip->setInputs(std::move(later));
    ASSERT_TRUE(row) << "the row stays";
    EXPECT_EQ(strip->rows()[1], row.data());
    // Checked before another frame is played, so a wash that went out and came back would be
    // caught.
    EXPECT_EQ(row->washNow(), wash);
    EXPECT_NE(meta->plainText(), before);
    EXPECT_EQ(meta->plainText().toStdString(), row->content().meta);
}

} // namespace
} // namespace kestrove::test
