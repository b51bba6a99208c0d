#include "Kestrove/Dashboard/CompanyDashboard.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Dashboard/AgentsCell.h"
#include "Kestrove/Dashboard/FinishSettingUpLine.h"
#include "Kestrove/Dashboard/FocusPanel.h"
#include "Kestrove/Dashboard/SignalBoard.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "Kestrove/Route/ProjectRouteStrip.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Model/FakeRecordingTool.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/KestroveKit/Agents/AgentTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::OverviewSignal;

const char* const server = "https://work.example.com";

Overview dashboardOverviewOf(std::vector<std::int64_t> ids)
{
    Overview overview;
    overview.board = {2, 1, 0, 3, 0};
    for (const auto id : ids) {
        ProjectOverview project;
        project.id = id;
        project.name = "Project " + std::to_string(id);
        project.key = "P" + std::to_string(id);
        overview.projects.push_back(project);
    }
    return overview;
}

// A home whose Claude Code has a hand-made server entry and the plugin turned off, and whose
// Codex has the plugin installed and turned off.
void writeAgentHome(const TempFolder& home)
{
    home.write(".claude.json", R"({"mcpServers": {"hand": {"url": "https://work.example.com/mcp"}}})");
    home.write(".claude/plugins/installed_plugins.json", R"({"plugins": {"kestrove@kestrove": [{"version": "1.4.0"}]}})");
    home.write(".claude/settings.json", R"({"enabledPlugins": {"kestrove@kestrove": false}})");
    home.write(".codex/config.toml", "[plugins.\"kestrove@kestrove\"]\nenabled = false\n");
    home.write(".codex/plugins/cache/kestrove/kestrove/1.2.0/plugin.json", "{}");
}

class CompanyDashboardTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    TempFolder home;
    std::unique_ptr<app::CompanyDashboard> page;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        model->agentPlugins()->setScanHome(home.path());
        transport->answerAlways(HTTPMethod::get, "agent_connections", HTTPResponse{200, R"({"agent_connections":[]})"});
    }
    void TearDown() override
    {
        page.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
    void show()
    {
        page = std::make_unique<app::CompanyDashboard>(*model);
        app::setMotionExecutor(*page, executor);
        page->resize(1200, 900);
        page->show();
        run();
    }
    std::size_t agentLoads() const { return sent(HTTPMethod::get, "agent_connections"); }
    // The scan runs on a worker thread: wait for its result to be stored.
    void awaitScan()
    {
        ASSERT_TRUE(executor->runUntil([&] { return !model->agentPlugins()->turnedOff().empty(); }));
        run();
    }
};

TEST_F(CompanyDashboardTest, WhatShowsFollowsTheOverview)
{
    Inbox inbox;
    inbox.items = {InboxItem{}};
    inbox.items[0].key = "a";
    model->store()->setReceivedInbox(inbox);
    show();
    EXPECT_EQ(page->sign()->content().title, "Dashboard") << "no waiting sentence before the overview";
    EXPECT_EQ(page->sign()->content().statement, "Loading the board.");
    EXPECT_TRUE(page->board()->cell(OverviewSignal::blocked)->face().loading);
    EXPECT_TRUE(page->routes().empty());
    EXPECT_EQ(page->emptyState(), nullptr);

    model->store()->setOverview(dashboardOverviewOf({1, 2, 3}));
    run();
    EXPECT_EQ(page->sign()->content().title, "One decision waits on you.") << "the inbox counts, not the board";
    EXPECT_EQ(page->sign()->content().statement, "Three Tasks are unconfirmed.");
    EXPECT_EQ(page->board()->cell(OverviewSignal::unconfirmed)->face().digits, "3");
    ASSERT_EQ(page->routes().size(), 3u);
    EXPECT_EQ(page->emptyState(), nullptr);

    // The "As of" note flips every time of the app between local time and Zulu, and stays under
    // the keyboard that pressed it.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    const QPointer<QAbstractButton> note = page->sign()->findChild<QAbstractButton*>("asOfNote");
    ASSERT_NE(note, nullptr);
    note->setFocus(Qt::TabFocusReason);
    const auto reference = model->timeReference();
    const QString before = note->accessibleName();
    QTest::keyClick(note, Qt::Key_Space);
    run();
    EXPECT_NE(model->timeReference(), reference);
    auto* flipped = page->sign()->findChild<QAbstractButton*>("asOfNote");
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(flipped, note.data());
    EXPECT_TRUE(flipped->hasFocus());
    EXPECT_NE(flipped->accessibleName(), before);
    EXPECT_TRUE(flipped->accessibleName().startsWith("As of "));

    model->store()->setOverview(dashboardOverviewOf({}));
    run();
    EXPECT_TRUE(page->routes().empty());
    ASSERT_NE(page->emptyState(), nullptr);
    EXPECT_NE(page->emptyState()->findChild<QWidget*>("startProject"), nullptr);
}

TEST_F(CompanyDashboardTest, TheFirstStripsEnterOneAfterAnotherAndLaterOnesAtOnce)
{
    show();
    model->store()->setOverview(dashboardOverviewOf({1, 2}));
    run();
    ASSERT_EQ(page->routes().size(), 2u);
    for (auto* strip : page->routes()) EXPECT_EQ(app::motionLookOf(*strip).opacity, 0) << "waits for its turn";
    stepMotions(*page, 1);
    for (auto* strip : page->routes()) EXPECT_EQ(app::motionLookOf(*strip), app::MotionLook{});

    advance(1s);
    model->store()->setOverview(dashboardOverviewOf({1, 2, 3}));
    run();
    ASSERT_EQ(page->routes().size(), 3u);
    for (auto* strip : page->routes()) EXPECT_EQ(app::motionLookOf(*strip), app::MotionLook{});
}

// The last strip rises into place at the page's end: on every frame of its rise it is drawn
// whole inside the box of strips, none of it cut off by the box's edge, and the page still ends 48
// points below it.
TEST_F(CompanyDashboardTest, TheLastStripRisesWholeAtThePagesEnd)
{
    show();
    AnimationClock animations{*executor};
    model->store()->setOverview(dashboardOverviewOf({1, 2, 3}));
    run();
    ASSERT_EQ(page->routes().size(), 3u);
    app::ProjectRoute& last = *page->routes().back();
    const QWidget& column = *page->findChild<QWidget*>(QStringLiteral("companyDashboardColumn"));
    bool seenRising = false;
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const app::MotionLook look = app::motionLookOf(last);
        if (look.opacity > 0.05 && look.offset.y() > 1) seenRising = true;
        const QRect drawn = last.geometry().translated(look.offset.toPoint());
        EXPECT_TRUE(last.parentWidget()->rect().contains(drawn))
            << "drawn " << drawn.top() << ".." << drawn.bottom() << " in a box of " << last.parentWidget()->height();
        EXPECT_EQ(column.height() - (last.mapTo(&column, QPoint()).y() + last.height()), 48);
        playFrame(*executor, animations, 16ms);
    }
    EXPECT_TRUE(seenRising);
    EXPECT_EQ(app::motionLookOf(last), app::MotionLook{});
}

// Views stay by what they show: a strip stays with its Project when others come and go, the
// empty state stays across overviews that change nothing in it, and the sign takes a new count in
// place, its focused note staying under the keyboard.
TEST_F(CompanyDashboardTest, StripsTheEmptyStateAndTheSignAreKeptByWhatTheyShow)
{
    model->store()->setOverview(dashboardOverviewOf({1, 2, 3}));
    show();
    const auto made = page->routes();
    const std::vector<QPointer<app::ProjectRoute>> strips(made.begin(), made.end());
    ASSERT_EQ(strips.size(), 3u);
    auto changed = dashboardOverviewOf({4, 1, 3});
    changed.projects[1].name = "Renamed";
    model->store()->setOverview(changed);
    run();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(page->routes().size(), 3u);
    EXPECT_EQ(page->routes()[1], strips[0].data()) << "Project 1 keeps its strip";
    EXPECT_EQ(page->routes()[2], strips[2].data()) << "Project 3 keeps its strip";
    EXPECT_EQ(page->routes()[1]->project().name, "Renamed") << "and takes its new record in place";
    EXPECT_TRUE(strips[1].isNull()) << "Project 2's strip went";

    model->store()->setOverview(dashboardOverviewOf({}));
    run();
    const QPointer<QWidget> empty = page->emptyState();
    ASSERT_TRUE(empty);
    auto later = dashboardOverviewOf({});
    later.board.blocked = 4;
    model->store()->setOverview(later);
    run();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->emptyState(), empty.data());

    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    const QPointer<QAbstractButton> note = page->sign()->findChild<QAbstractButton*>("asOfNote");
    ASSERT_TRUE(note);
    note->setFocus(Qt::TabFocusReason);
    Inbox inbox;
    inbox.items = {InboxItem{}, InboxItem{}};
    inbox.items[0].key = "a";
    inbox.items[1].key = "b";
    model->store()->setReceivedInbox(inbox);
    run();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->sign()->content().title, "Two decisions wait on you.");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->hasFocus());
}

// The overview's first arrival, and a later one that counts otherwise, change the sign's words
// where they stand: the old ones fade out as the new fade in, the note fades in beside the label,
// and the board below stays or glides on the sign's curve.
TEST_F(CompanyDashboardTest, TheSignTakesTheOverviewInPlaceItsWordsAndNoteFading)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduced, QApplication::instance());
        model->store()->setOverview(std::nullopt);
        show();
        const QPointer<app::KestroveSign> sign = page->sign();
        ASSERT_TRUE(sign);
        const QWidget* board = page->findChild<QWidget*>(QStringLiteral("signalBoardHost"));
        ASSERT_TRUE(board);
        const auto watch = [&](const std::function<void()>& change, bool noteComes) {
            bool wordsFade = false;
            bool noteFades = false;
            std::vector<int> boardAt;
            const auto found = watchChange(
                *page, *executor, change,
                [&] {
                    wordsFade = wordsFade || !fadingWordsOpacities(*page).empty();
                    const auto* note = sign ? sign->findChild<QWidget*>(QStringLiteral("asOfNote")) : nullptr;
                    const double shown = note && note->isVisible() ? drawnOpacity(*note) : 0;
                    noteFades = noteFades || (shown > 0.1 && shown < 0.9);
                    boardAt.push_back(drawnPart(*board).drawn.y());
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(page->sign(), sign.data()) << "the sign is kept";
            EXPECT_TRUE(wordsFade) << "its words cross-fade";
            if (noteComes) EXPECT_TRUE(noteFades) << "the note fades in";
            int longest = 0;
            for (std::size_t at = 1; at < boardAt.size(); ++at)
                longest = std::max(longest, std::abs(boardAt[at] - boardAt[at - 1]));
            const int way = std::abs(boardAt.back() - boardAt.front());
            // Under Reduce Motion it takes its new place at once, as the watch allows.
            if (!reduced) EXPECT_TRUE(way == 0 || longest * 2 <= way) << ::testing::PrintToString(boardAt);
        };
        watch([&] { model->store()->setOverview(dashboardOverviewOf({})); }, true);
        EXPECT_EQ(page->sign()->content().statement, "Three Tasks are unconfirmed.");
        auto later = dashboardOverviewOf({});
        later.board.blocked = 2;
        watch([&] { model->store()->setOverview(later); }, false);
        EXPECT_EQ(page->sign()->content().statement, "Two Tasks are blocked and three are unconfirmed.");
        page.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CompanyDashboardTest, ChoosingASignalMovesTheFocusAndThePanelFollows)
{
    model->store()->setOverview(dashboardOverviewOf({}));
    show();
    EXPECT_EQ(page->focusSignal(), OverviewSignal::decisions);
    EXPECT_EQ(page->focusPanel()->inputs().focus, OverviewSignal::decisions);
    EXPECT_TRUE(page->board()->cell(OverviewSignal::decisions)->selected());

    page->board()->cell(OverviewSignal::inReview)->click();
    run();
    EXPECT_EQ(page->focusSignal(), OverviewSignal::inReview);
    EXPECT_EQ(page->focusPanel()->inputs().focus, OverviewSignal::inReview);
    EXPECT_TRUE(page->board()->cell(OverviewSignal::inReview)->selected());
    EXPECT_FALSE(page->board()->cell(OverviewSignal::decisions)->selected());
    EXPECT_EQ(page->focusPanel()->title()->text(), "In review");
}

// A signal cell is one button that says its signal, its count (or that it is loading) and the
// caption it paints; its tiles are not read again.
TEST_F(CompanyDashboardTest, ASignalCellSaysItsCountAndCaptionAsOneButton)
{
    app::SignalBoard board(*model);
    app::SignalCell& blocked = *board.cell(OverviewSignal::blocked);
    EXPECT_EQ(accessibleRead(blocked).name, "Blocked, Loading, none open");
    blocked.setCount(2);
    const AccessibleRead read = accessibleRead(blocked);
    EXPECT_EQ(read.role, QAccessible::RadioButton);
    EXPECT_EQ(read.name, "Blocked, 2, with open Blockers");
    EXPECT_EQ(read.children, 0);
    EXPECT_TRUE(read.presses);
}

// The chosen cell's yellow bar is seen while the keyboard is on the cell, over the mark along its
// foot: the mark covered it, so the bar a press from the keyboard glided there was not seen to land.
TEST_F(CompanyDashboardTest, TheChosenCellsBarShowsOverTheKeyboardsMark)
{
    app::SignalBoard board(*model);
    board.resize(900, board.sizeHint().height());
    board.show();
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    QWidget* cell = board.cell(OverviewSignal::decisions);
    ASSERT_TRUE(static_cast<app::SignalCell*>(cell)->selected());
    // Reached by Tab, where the window may have given it the focus as it became active.
    cell->clearFocus();
    cell->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(drawsFocusMark(*cell));
    const QImage drawn = board.grab().toImage();
    const QPoint foot = cell->mapTo(&board, QPoint(cell->width() / 2, cell->height() - 2));
    EXPECT_EQ(drawn.pixelColor(foot), QColor(0xF2, 0xC4, 0x3A));
    cell->clearFocus();
    // The way the keyboard came is the application's: it does not carry into the next test.
    app::focusCameWithScreen();
}

// The board is dark in either look: the mark on a cell the keyboard is on stands out from it, where
// the light look's blue ring was hardly seen on the black.
TEST_F(CompanyDashboardTest, TheFocusMarkOnACellStandsOutFromTheBoard)
{
    app::SignalBoard board(*model);
    board.resize(900, board.sizeHint().height());
    board.show();
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    std::vector<std::pair<std::string, QWidget*>> cells;
    for (const auto signal : app::overviewSignals) cells.emplace_back(std::string(app::rawValue(signal)), board.cell(signal));
    cells.emplace_back("agents", board.agentsCell());
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        app::forceAppearance(board, appearance);
        for (const auto& [name, cell] : cells) {
            SCOPED_TRACE(name + (appearance == Appearance::dark ? ", dark" : ", light"));
            // Reached by Tab, where the window may have given the first cell the focus as it became active.
            cell->clearFocus();
            cell->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(cell->hasFocus());
            EXPECT_GE(focusMarkContrastInside(board, *cell), 3);
        }
    }
    // The way the keyboard came is the application's: it does not carry into the next test.
    app::focusCameWithScreen();
}

// The "As of" note is its words alone, flush with the sign's rule: Tab's ring stands out past it,
// where it ran through the first and last letters, whole, and the words stay on the rule's line.
TEST_F(CompanyDashboardTest, TheAsOfNotesFocusMarkStandsClearOfItsWords)
{
    model->store()->setOverview(dashboardOverviewOf({1}));
    show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* note = page->sign()->findChild<QAbstractButton*>("asOfNote");
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->isVisible());
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        app::forceAppearance(*page, appearance);
        const int trailing = note->geometry().right();
        EXPECT_TRUE(focusMarkKeepsClearOfTheWords(*page, *note)) << "no mark was drawn";
        EXPECT_EQ(note->geometry().right(), trailing);
        // Whole: the sign, flush with the note, cut off its trailing side.
        const auto views = page->findChildren<QWidget*>();
        const auto shown = std::find_if(views.begin(), views.end(), [](QWidget* view) {
            return dynamic_cast<app::FocusMarkOver*>(view) && view->isVisible();
        });
        ASSERT_NE(shown, views.end());
        std::vector<QPoint> hidden;
        EXPECT_FALSE(focusInkOf(*page, **shown, QImage(), &hidden).empty());
        EXPECT_EQ(hidden.size(), 0u);
    }
    app::focusCameWithScreen();
}

// The "As of" note flips between local time and Zulu, narrower or wider. Gliding, its room follows
// the curve and its words cross-fade as they go with its leading edge; standing still under Reduce
// Motion, the old words fade out whole where they stood before the new ones fade in at theirs.
TEST_F(CompanyDashboardTest, TheAsOfNoteTakesItsNewWidthOnTheCurveAsItsTimeFlips)
{
    model->store()->setOverview(dashboardOverviewOf({1}));
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduced, QApplication::instance());
        show();
        const QPointer<QAbstractButton> note = page->sign()->findChild<QAbstractButton*>("asOfNote");
        ASSERT_TRUE(note);
        const QLabel* words = note->findChild<QLabel*>();
        ASSERT_TRUE(words);
        for (int flip = 0; flip < 2; ++flip) {
            SCOPED_TRACE(flip);
            const QString was = note->accessibleName();
            const QRect stood = drawnPart(*note).drawn;
            std::vector<int> leading;
            bool oldWordsFade = false;
            bool oldWordsWhole = true;
            double bothSeen = 0;
            const auto found = watchChange(
                *page, *executor, [&] { model->toggleTimeReference(); },
                [&] {
                    if (!note) return;
                    leading.push_back(drawnPart(*note).drawn.left());
                    const auto fading = fadingWordsOpacities(*page);
                    double old = fading.empty() ? 0 : fading.front();
                    if (const QWidget* picture = seenLeavingPicture(*page)) {
                        old = drawnOpacity(*picture);
                        oldWordsWhole = oldWordsWhole && drawnPart(*picture).drawn == stood;
                    }
                    oldWordsFade = oldWordsFade || (old > 0.1 && old < 0.9);
                    bothSeen = std::max(bothSeen, std::min(old, drawnOpacity(*words)));
                },
                reduced);
            ASSERT_TRUE(note) << "the note is kept";
            EXPECT_NE(note->accessibleName(), was);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_TRUE(oldWordsFade) << "the old words fade out";
            const int way = std::abs(leading.back() - leading.front());
            ASSERT_GT(way, 0) << "the note's width changes with its time";
            int longest = 0;
            for (std::size_t at = 1; at < leading.size(); ++at)
                longest = std::max(longest, std::abs(leading[at] - leading[at - 1]));
            if (!reduced) {
                EXPECT_LE(longest * 2, way) << ::testing::PrintToString(leading);
            } else {
                EXPECT_TRUE(oldWordsWhole) << "where the note stood, as wide as it was";
                EXPECT_LT(bothSeen, 0.05) << "never seen over the new ones";
            }
        }
        page.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CompanyDashboardTest, TheFocusBarAndItsWashGlideOrUnderReduceMotionFadeInAtTheNewPlace)
{
    model->store()->setOverview(dashboardOverviewOf({}));
    show();
    auto* board = page->board();
    const QRectF decisions = board->shownBar();
    board->cell(OverviewSignal::inReview)->click();
    run();
    stepMotions(*board, 1);
    const QRectF inReview = board->shownBar();
    ASSERT_NE(inReview, decisions);
    board->cell(OverviewSignal::decisions)->click();
    run();
    EXPECT_EQ(runningDurations(*board), std::vector<int>{160});
    stepMotions(*board, 0.5);
    EXPECT_LT(board->shownBar().left(), inReview.left()) << "on its way";
    EXPECT_GT(board->shownBar().left(), decisions.left());
    EXPECT_EQ(board->barOpacity(), 1);
    // The selected cell's wash goes with the bar, not ahead of it.
    const auto washHalfway = [board] {
        for (const auto signal : {OverviewSignal::inReview, OverviewSignal::decisions}) {
            EXPECT_GT(board->cell(signal)->selectedWash(), 0) << static_cast<int>(signal);
            EXPECT_LT(board->cell(signal)->selectedWash(), 1) << static_cast<int>(signal);
        }
    };
    washHalfway();
    stepMotions(*board, 1);
    EXPECT_EQ(board->cell(OverviewSignal::decisions)->selectedWash(), 1);
    EXPECT_EQ(board->cell(OverviewSignal::inReview)->selectedWash(), 0);

    const auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    board->cell(OverviewSignal::inReview)->click();
    run();
    EXPECT_EQ(board->shownBar(), inReview) << "at its new place at once";
    EXPECT_EQ(runningDurations(*board), std::vector<int>{120});
    stepMotions(*board, 0.5);
    EXPECT_GT(board->barOpacity(), 0);
    EXPECT_LT(board->barOpacity(), 1);
    washHalfway();
    // Both bars are seen halfway: the one that stood fading out, the new one fading in.
    const QImage halfway = board->grab().toImage();
    for (const QRectF& bar : {decisions, inReview}) {
        const QColor seen = halfway.pixelColor(bar.center().toPoint());
        EXPECT_GT(seen.red(), 0x50) << "a yellow bar halfway at " << bar.left();
        EXPECT_LT(seen.red(), 0xE0) << "not yet, or no longer, whole at " << bar.left();
    }
    stepMotions(*board, 1);
    EXPECT_EQ(board->barOpacity(), 1);
    EXPECT_EQ(board->cell(OverviewSignal::inReview)->selectedWash(), 1);
    EXPECT_EQ(board->cell(OverviewSignal::decisions)->selectedWash(), 0);
}

// Choosing a signal can make the page's scroll bar come or go, and the board narrows or widens
// under a bar on its way: the bar goes on from where it is drawn to where its cell now stands.
// Under Reduce Motion the bar that stood keeps fading out under its cell, wherever that now is.
TEST_F(CompanyDashboardTest, TheFocusBarGoesOnFromWhereItIsDrawnAsTheBoardResizesUnderIt)
{
    AnimationClock animations{*executor};
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        app::SignalBoard board(*model);
        app::setMotionExecutor(board, executor);
        board.resize(1100, 110);
        board.show();
        QApplication::sendPostedEvents();
        const auto underCell = [&board](OverviewSignal signal) {
            const QRect cell = board.cell(signal)->geometry();
            return std::pair{double(cell.left()), double(cell.width())};
        };
        board.setFocusSignal(OverviewSignal::blocked);
        std::vector<double> lefts{board.shownBar().left()};
        for (int frame = 0; frame < 3; ++frame) {
            playFrame(*executor, animations, 16ms);
            lefts.push_back(board.shownBar().left());
        }
        const auto leavingBefore = board.leavingBar();
        const auto stoodBefore = underCell(OverviewSignal::decisions);
        board.resize(1040, 110);
        QApplication::sendPostedEvents();
        ASSERT_NE(underCell(OverviewSignal::decisions), stoodBefore) << "the cells took the new width";
        if (reduce) {
            ASSERT_TRUE(leavingBefore);
            ASSERT_TRUE(board.leavingBar()) << "the bar that stood still fades out";
            EXPECT_EQ(std::pair(board.leavingBar()->left(), board.leavingBar()->width()),
                      underCell(OverviewSignal::decisions));
        } else {
            EXPECT_NEAR(board.shownBar().left(), lefts.back(), 0.5) << "it stays where it is drawn";
        }
        lefts.push_back(board.shownBar().left());
        for (int frame = 0; frame < 20; ++frame) {
            playFrame(*executor, animations, 16ms);
            lefts.push_back(board.shownBar().left());
        }
        // Its curve starts briskly: it only never goes back.
        if (!reduce)
            for (std::size_t at = 1; at < lefts.size(); ++at) EXPECT_GE(lefts[at], lefts[at - 1] - 0.5) << "frame " << at;
        EXPECT_EQ(std::pair(board.shownBar().left(), board.shownBar().width()), underCell(OverviewSignal::blocked));
        EXPECT_FALSE(board.leavingBar());
    }
}

// The first overview makes the page grow past the view: its scroll bar comes over the page's margin,
// so the signal board keeps its width and no cell moves, where they moved sideways in one frame.
TEST_F(CompanyDashboardTest, TheBoardsCellsStandStillAsTheFirstOverviewBringsTheScrollBar)
{
    AnimationClock animations{*executor};
    show();
    auto* bar = page->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_FALSE(bar->isVisible());
    const auto drawnLeft = [this](const QWidget& view) {
        double left = view.mapTo(page.get(), QPoint()).x();
        for (const QWidget* at = &view; at != page.get(); at = at->parentWidget()) left += app::motionLookOf(*at).offset.x();
        return left;
    };
    std::vector<const QWidget*> cells;
    for (const auto signal : app::overviewSignals) cells.push_back(page->board()->cell(signal));
    cells.push_back(page->board()->agentsCell());
    ASSERT_NE(cells.back(), nullptr);
    std::vector<std::vector<double>> lefts(cells.size());
    std::vector<double> widths;
    const auto record = [&] {
        for (std::size_t i = 0; i < cells.size(); ++i) lefts[i].push_back(drawnLeft(*cells[i]));
        widths.push_back(page->board()->width());
    };
    record();
    model->store()->setOverview(dashboardOverviewOf({1, 2, 3}));
    for (int frame = 0; frame < 30; ++frame) {
        playFrame(*executor, animations, 16ms);
        QApplication::sendPostedEvents();
        record();
    }
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(widths, std::vector<double>(widths.size(), widths.front()));
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(lefts[i], std::vector<double>(lefts[i].size(), lefts[i].front())) << i;
}


// A count of two digits arrives on a cell that showed one tile loading: the tiles' row widens on the
// curve, and the dot, the name and the caption painted beside it glide with its edge, where they
// moved a tile's width in one frame.
TEST_F(CompanyDashboardTest, ACellsWordsGlideWithItsTilesToACountOfMoreDigits)
{
    AnimationClock animations{*executor};
    app::SignalBoard board(*model);
    app::setMotionExecutor(board, executor);
    board.resize(1100, 110);
    board.show();
    QApplication::sendPostedEvents();
    auto* cell = board.cell(OverviewSignal::inReview);
    // Where the cell's dot is painted: the first column holding its colour, #FF8A50.
    const auto dotLeft = [cell] {
        const QImage image = cell->grab().toImage();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.red() > 200 && colour.green() > 100 && colour.green() < 170 && colour.blue() < 120)
                    return static_cast<double>(x) / image.devicePixelRatio();
            }
        return -1.0;
    };
    std::vector<double> dots{dotLeft()};
    ASSERT_GT(dots.front(), 0);
    board.setBoard(Board{2, 34, 0, 7, 1});
    for (int frame = 0; frame < 20; ++frame) {
        playFrame(*executor, animations, 16ms);
        dots.push_back(dotLeft());
    }
    EXPECT_TRUE(glidesAlong(dots)) << ::testing::PrintToString(dots);
    EXPECT_EQ(cell->display()->width(), cell->display()->sizeHint().width());
}

// The app with its command-line tool inside, where this Mac's recording can be set up.
class CompanyDashboardFinishLineTest : public CompanyDashboardTest {
protected:
    void SetUp() override
    {
        CompanyDashboardTest::SetUp();
        auto seams = environment();
        bundleRecordingTool(seams);
        model = std::make_unique<app::AppModel>(std::move(seams));
        enterWorkspace();
        model->agentPlugins()->setScanHome(home.path());
    }
    static ProjectSummary needingFolder(std::int64_t id, std::string name)
    {
        ProjectSummary project;
        project.id = id;
        project.name = std::move(name);
        project.key = "P" + std::to_string(id);
        project.role = ProjectRole::member;
        project.repositoryRemote = "git@github.com:acme/app.git";
        return project;
    }
    static MacRecording refused(bool refused)
    {
        MacRecording memory;
        memory.refused = refused;
        return memory;
    }

    // Plays `change` and says how what stands below the line was drawn on its way.
    struct Played {
        std::vector<std::string> findings;
        std::vector<int> tops;
        // Whether the line, or its picture as it went, was seen half faded.
        bool fadedHalfway = false;
    };
    Played play(const std::function<void()>& change, bool reduceMotion = false)
    {
        Played played;
        QWidget& below = *page->board()->parentWidget();
        played.findings = watchChange(
            *page, *executor, change,
            [&] {
                played.tops.push_back(drawnPart(below).drawn.top());
                QWidget* line = page->finishLine();
                if (!line || !line->isVisible()) line = leavingPicture(*page);
                const double opacity = line ? drawnOpacity(*line) : 0;
                played.fadedHalfway = played.fadedHalfway || (opacity > 0.2 && opacity < 0.8);
            },
            reduceMotion);
        return played;
    }
};

// The line comes and goes as its room opens and closes on the curve: what stands below it glides
// there frame by frame, from where it stood to its new place, while the line fades.
TEST_F(CompanyDashboardFinishLineTest, TheLineFadesAsItsRoomOpensAndClosesAndThePageBelowGlides)
{
    model->store()->setOverview(dashboardOverviewOf({1}));
    show();
    ASSERT_EQ(page->finishLine(), nullptr);
    struct Case {
        const char* name;
        std::function<void()> come;
        std::function<void()> go;
    };
    const std::vector<Case> cases = {
        {"this Mac's recording stopped, then set up again", [&] { model->setMacRecording(refused(true)); },
         [&] { model->setMacRecording(refused(false)); }},
        {"a Project that needs a folder, then no longer listed",
         [&] { model->store()->setProjects({needingFolder(1, "Gate")}); }, [&] { model->store()->setProjects({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int room = 0;
        for (const bool comes : {true, false}) {
            SCOPED_TRACE(comes ? "comes" : "goes");
            const auto played = play(comes ? c.come : c.go);
            EXPECT_EQ(played.findings, std::vector<std::string>{});
            ASSERT_EQ(page->finishLine() != nullptr, comes);
            ASSERT_GE(played.tops.size(), 3u);
            const int from = played.tops.front();
            const int to = played.tops.back();
            if (comes) room = page->finishLine()->height() + 24;
            EXPECT_GT(room, 24);
            EXPECT_EQ(to - from, comes ? room : -room) << "the line's room, its 24 points above it included";
            // Each frame a step on the way, none of them most of it.
            int between = 0;
            for (std::size_t i = 1; i < played.tops.size(); ++i) {
                EXPECT_LE(std::abs(played.tops[i] - played.tops[i - 1]), std::abs(to - from) / 2) << "frame " << i;
                between += played.tops[i] != from && played.tops[i] != to;
            }
            EXPECT_GE(between, 3) << "seen on its way";
            EXPECT_TRUE(played.fadedHalfway);
        }
    }

    // Under Reduce Motion the line only fades, and nothing the watch sees jumps.
    const auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    for (const bool comes : {true, false}) {
        SCOPED_TRACE(comes ? "comes under Reduce Motion" : "goes under Reduce Motion");
        const auto played = play([&] { model->setMacRecording(refused(comes)); }, true);
        EXPECT_EQ(played.findings, std::vector<std::string>{});
        EXPECT_EQ(page->finishLine() != nullptr, comes);
        EXPECT_TRUE(played.fadedHalfway);
    }
}

// Another form of the line takes its words in place: the button under the keyboard stays, and the
// line is heard by its new heading.
TEST_F(CompanyDashboardFinishLineTest, AnotherFormTakesItsWordsInPlaceUnderTheKeyboard)
{
    model->store()->setOverview(dashboardOverviewOf({1}));
    model->store()->setProjects({needingFolder(1, "Gate")});
    model->setMacRecording(refused(true));
    show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    const QPointer<app::FinishSettingUpLine> line = dynamic_cast<app::FinishSettingUpLine*>(page->finishLine());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->face().button, "Set up again");
    line->button()->setFocus(Qt::TabFocusReason);

    model->setMacRecording(refused(false));
    run();
    stepMotions(*page, 1);
    EXPECT_EQ(page->finishLine(), static_cast<QWidget*>(line.data()));
    EXPECT_EQ(line->face().heading, Copy::Recording::finishSettingUp);
    EXPECT_EQ(line->button()->text(), QStringLiteral("Set up"));
    EXPECT_EQ(line->accessibleName(), app::qt(Copy::Recording::finishSettingUp));
    EXPECT_TRUE(line->button()->hasFocus());
}

// As the line's room takes another form's height, its words cross-fade where they stand, the
// button's title with them, rather than swapping at once; nothing the watch sees jumps.
TEST_F(CompanyDashboardFinishLineTest, AnotherFormCrossFadesItsWordsAsItsRoomChanges)
{
    model->store()->setOverview(dashboardOverviewOf({1}));
    model->store()->setProjects({needingFolder(1, "Gate")});
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "under Reduce Motion" : "with motion");
        const app::ManualReduceMotion motion(reduce, QApplication::instance());
        model->setMacRecording(refused(true));
        show();
        auto* line = dynamic_cast<app::FinishSettingUpLine*>(page->finishLine());
        ASSERT_NE(line, nullptr);
        std::map<std::string, bool> crossFaded;
        const auto seen = [&] {
            for (const char* name : {"finishLineHeading", "finishLineDetail", "finishSetUp"}) {
                auto* words = line->findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(words, nullptr) << name;
                const QWidget* old = app::fadingTextOf(*words);
                const double opacity = drawnOpacity(*words);
                crossFaded[name] = crossFaded[name] || (old && old->isVisible() && opacity > 0.05 && opacity < 0.95);
            }
        };
        const auto found = watchChange(*page, *executor, [&] { model->setMacRecording(refused(false)); }, seen, reduce);
        EXPECT_EQ(found, std::vector<std::string>{});
        for (const char* name : {"finishLineHeading", "finishLineDetail", "finishSetUp"})
            EXPECT_TRUE(crossFaded[name]) << name << ": the old words are seen fading as the new ones come in";
        EXPECT_EQ(line->button()->text(), QStringLiteral("Set up"));
        page.reset();
    }
}

TEST_F(CompanyDashboardTest, TaskListsLoadOnceEachOneAfterAnother)
{
    model->store()->setTaskLists({{2, {}}});
    model->store()->setOverview(dashboardOverviewOf({1, 2, 3}));
    show();
    EXPECT_EQ(sent(HTTPMethod::get, "projects/1/tasks"), 1u);
    EXPECT_EQ(sent(HTTPMethod::get, "projects/3/tasks"), 0u) << "the next waits for the first";
    transport->respond(HTTPMethod::get, "projects/1/tasks", 503);
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "projects/3/tasks"), 1u);
    transport->respond(HTTPMethod::get, "projects/3/tasks", 503);
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "projects/2/tasks"), 0u) << "its list is held";

    // A Project added to the overview loads only its own list.
    model->store()->setTaskLists({{1, {}}, {2, {}}, {3, {}}});
    model->store()->setOverview(dashboardOverviewOf({1, 2, 3, 4}));
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "projects/4/tasks"), 1u);
    EXPECT_EQ(sent(HTTPMethod::get, "projects/1/tasks"), 1u);
    transport->respond(HTTPMethod::get, "projects/4/tasks", 503);
    run();
}

TEST_F(CompanyDashboardTest, AgentsAreReadAgainEachMinuteOnlyWhileShown)
{
    writeAgentHome(home);
    show();
    awaitScan();
    EXPECT_EQ(agentLoads(), 1u);
    const auto& plugins = *model->agentPlugins();
    EXPECT_EQ(plugins.installedClaudePlugin(), "1.4.0");
    EXPECT_EQ(plugins.turnedOff().size(), 2u);
    EXPECT_EQ(page->board()->agentsCell()->face().status, "Plugin turned off");
    EXPECT_EQ(page->board()->agentsCell()->face().marks, (std::vector<std::string>{"Claude Code", "Codex"}));
    // Heard as the cell reads, its hint included.
    EXPECT_EQ(page->board()->agentsCell()->accessibleName(), QStringLiteral("Agents, Plugin turned off, Turn on in Settings"));
    // What hovering shows of each agent is heard after it, then where a press leads.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->board()->agentsCell())->text(QAccessible::Description).toStdString(),
              "Claude Code: Plugin turned off. Codex: Plugin turned off. Opens Settings, Agents");

    const auto steady = executor->timerCount();
    advance(59s);
    EXPECT_EQ(agentLoads(), 1u);
    advance(1s);
    EXPECT_EQ(agentLoads(), 2u);
    EXPECT_TRUE(executor->runUntil([&] { return executor->timerCount() >= steady; }));

    page->hide();
    advance(180s);
    EXPECT_EQ(agentLoads(), 2u) << "never while another destination is shown";
    page->show();
    run();
    EXPECT_EQ(agentLoads(), 3u) << "a first pass at once on each appearance";
    EXPECT_TRUE(executor->runUntil([&] { return executor->timerCount() >= steady; }));
}

// The pointer that leaves a cell before its wash has faded in turns that fade around: one fade at a
// time drives the wash, from where it stood.
TEST(SignalCellHoverTest, ANewHoverFadeTakesOverFromTheRunningOne)
{
    QWidget cell;
    double hover = 0;
    app::fadeHover(cell, hover, 1);
    stepMotions(cell, 0.5);
    const double midway = hover;
    ASSERT_GT(midway, 0);
    app::fadeHover(cell, hover, 0);
    EXPECT_EQ(runningDurations(cell).size(), 1u);
    stepMotions(cell, 0.5);
    EXPECT_LT(hover, midway);
    stepMotions(cell, 1);
    EXPECT_EQ(hover, 0);
    EXPECT_TRUE(runningDurations(cell).empty());
}

TEST(AgentConfigurationScanTest, ReadsTheAgentsFilesAndGivesEmptyPartsForUnreadableOnes)
{
    TempFolder home;
    writeAgentHome(home);
    auto scan = app::readAgentConfiguration(home.path(), server, {});
    ASSERT_EQ(scan.plainServers.size(), 1u);
    EXPECT_EQ(scan.plainServers[0].name, "hand");
    EXPECT_EQ(scan.installedClaudePlugin, "1.4.0");
    EXPECT_TRUE(scan.turnedOff.contains(PluginAgent::claudeCode));
    EXPECT_EQ(scan.turnedOff.at(PluginAgent::codex), PluginOff::everywhere());

    // Settings that do not turn the plugin on count only once the plugin is installed.
    TempFolder bare;
    bare.write(".claude/settings.json", "{}");
    EXPECT_TRUE(app::readAgentConfiguration(bare.path(), server, {}).turnedOff.empty());

    // Folders where files should be: nothing is read, nothing is thrown.
    TempFolder broken;
    for (const char* path : {".claude.json", ".claude/plugins/installed_plugins.json", ".claude/settings.json",
                             ".codex/config.toml"})
        std::filesystem::create_directories(broken / path);
    EXPECT_EQ(app::readAgentConfiguration(broken.path(), server, {"/no/such/folder"}), app::AgentConfigurationScan{});
    EXPECT_EQ(app::readAgentConfiguration(broken / "missing", server, {}), app::AgentConfigurationScan{});
}

} // namespace
} // namespace kestrove::test
