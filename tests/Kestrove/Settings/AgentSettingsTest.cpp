/*
 * Tests the pane that lists agent connections, from the plain functions behind it (endpoint, list
 * case, row buttons and summary) to a live pane over the fixture's store and transport. The pane
 * tests fill the store, find rows by connection id through rowButton, then change the store or
 * answer a request and call run() before checking. The motion tests first settle the pane in a
 * shown window, then sample it frame by frame through watchChange while the list changes. Several
 * tests hold a row's widgets across such a change, because focus, clicks and an opened explanation
 * last only as long as the widget does.
 */
#include "Kestrove/Settings/AgentSettings.h"
#include "Kestrove/Agents/PluginFixViews.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Copy/CopyAgentHealth.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyPluginInstall.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Settings/AgentSettingsFixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(AgentSettingsModel, TheEndpointLosesOneTrailingSlash)
{
    EXPECT_EQ(app::agentMCPEndpoint(false, "https://k.example.test/"), "https://k.example.test/mcp");
    // Just one slash is cut: an address ending in two keeps the first, and the joining slash
    // follows it, giving "//mcp".
    EXPECT_EQ(app::agentMCPEndpoint(false, "https://k.example.test//"), "https://k.example.test//mcp");
    EXPECT_EQ(app::agentMCPEndpoint(false, "https://k.example.test"), "https://k.example.test/mcp");
    EXPECT_EQ(app::agentMCPEndpoint(true, "https://k.example.test"), "Not available with sample data");
}

TEST(AgentSettingsModel, TheListCaseAndTheRowButtons)
{
    using app::AgentListCase;
    using app::AppPhase;
    // The rows fix an order of precedence. Sample data wins even with the workspace phase and both
    // lists filled; next, signedOut and launching win whatever the lists hold; only then do the
    // lists count. The none case needs both to be empty, so a single ended agent is enough for a
    // list.
    const struct {
        bool isSample;
        AppPhase phase;
        bool noLive;
        bool noEnded;
        AgentListCase shown;
    } cases[] = {
        {true, AppPhase::workspace, false, false, AgentListCase::sample},
        {false, AppPhase::signedOut, false, false, AgentListCase::signedOut},
        {false, AppPhase::launching, true, true, AgentListCase::signedOut},
        {false, AppPhase::workspace, true, true, AgentListCase::none},
        {false, AppPhase::workspace, true, false, AgentListCase::list},
        {false, AppPhase::workspace, false, true, AgentListCase::list},
    };
    for (const auto& c : cases) EXPECT_EQ(app::agentListCase(c.isSample, c.phase, c.noLive, c.noEnded), c.shown);
    // Revoking needs both conditions: the id is not in the given set and the last flag is false.
    // Connection 5 fails the first, 6 with the flag set fails the second, and 6 without it passes.
    EXPECT_FALSE(app::agentRevokeEnabled(5, {5}, false));
    EXPECT_FALSE(app::agentRevokeEnabled(6, {5}, true));
    EXPECT_TRUE(app::agentRevokeEnabled(6, {5}, false));
    // The same missing plugin shows its lines or not by the second argument alone, while an agent
    // active now shows none even when that argument is false.
    EXPECT_TRUE(app::agentRowShowsStateLines(AgentHealth::State{AgentHealth::State::PluginMissing{}}, false));
    EXPECT_FALSE(app::agentRowShowsStateLines(AgentHealth::State{AgentHealth::State::PluginMissing{}}, true));
    EXPECT_FALSE(app::agentRowShowsStateLines(AgentHealth::State{AgentHealth::State::ActiveNow{}}, false));
}

TEST(AgentSettingsModel, TheSummaryNamesTurnedOffPluginsThenARestartThenTheOverallLine)
{
    // A fixed instant, 20000 days past the clock's epoch, keeps the summary's wording independent
    // of when the test runs.
    const auto now = platform::Instant(std::chrono::hours(24 * 20000));
    auto outdated = agentSettingsConnection(5, "Claude Code", now, "1.3.0");
    outdated.plugin = AgentPluginStatus::outdated;
    const AgentHealth oneOutdated({outdated}, {}, std::string("1.4.0"), now);
    const AgentHealth healthy({agentSettingsConnection(5, "Claude Code", now, "1.4.0")}, {}, std::string("1.4.0"), now);
    // Stands in for the check of whether an agent still runs an old plugin. An empty version
    // compares unequal to "1.3.0", so an agent that reports none is never said to need a restart.
    const auto restart = [](const std::string&, const std::optional<std::string>& running) {
        return running == "1.3.0";
    };
    const auto never = [](const std::string&, const std::optional<std::string>&) { return false; };

    const auto off = app::agentSummaryFace(healthy, {"Codex"}, never);
    EXPECT_TRUE(off.warns) << "a turned-off plugin warns even when every agent works";
    EXPECT_EQ(off.title, "Codex's Kestrove plugin is turned off");
    // The next two checks pass the same outdated agent with nothing turned off, so only the
    // predicate decides between the restart line and the overall line.
    EXPECT_EQ(app::agentSummaryFace(oneOutdated, {}, restart).title, Copy::PluginUpdate::needsRestart("Claude Code"));
    EXPECT_EQ(app::agentSummaryFace(oneOutdated, {}, never).title, Copy::AgentHealth::overallLine(oneOutdated));
    EXPECT_TRUE(app::agentSummaryFace(oneOutdated, {}, never).warns);
    const auto fine = app::agentSummaryFace(healthy, {}, never);
    EXPECT_FALSE(fine.warns);
    EXPECT_EQ(fine.title, Copy::AgentHealth::overallLine(healthy));
}

class AgentSettingsTest : public AppModelTest {
protected:
    // The pane alone in `window`, `height` tall, showing the loaded list as of `now`, its layouts and
    // motions played to their end.
    app::AgentSettings& showListedPane(QWidget& window, int height, platform::Instant now)
    {
        // The store is filled before the pane is built, so the rows are part of its first layout
        // and do not arrive as a change with a motion of its own.
        showAgentSettingsConnections(*model->store(), now);
        // The window owns the pane, so the returned reference is good only as long as the caller's
        // window.
        auto* pane = new app::AgentSettings(*model, &window);
        (new QVBoxLayout(&window))->addWidget(pane);
        window.resize(560, height);
        window.show();
        run();
        // The reads held so far are answered before anything is measured, so that no late reply
        // changes the list during a watched motion.
        answerHeldReads(200);
        settleLayouts(window);
        return *pane;
    }
    // The window just short of the pane's content: ten points to scroll.
    static void fitWithTenPointsToScroll(QWidget& window, const QScrollArea& scroll)
    {
        // The part of the window's height that the scroll area does not get. With a window of 900
        // and a scroll area of 880 it is 20, so content of 700 gives a window of 710 and a scroll
        // area of 690, ten short of its content.
        const int chrome = window.height() - scroll.height();
        window.resize(560, scroll.widget()->sizeHint().height() - 10 + chrome);
        settleLayouts(window);
    }
    static void settleLayouts(QWidget& window)
    {
        // One pass is not enough: handling a layout request can resize children that post requests
        // of their own, and a motion step can change sizes again.
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            stepMotions(window, 1);
            QApplication::processEvents();
        }
    }
};

TEST_F(AgentSettingsTest, SampleDataShowsTheLockAndTheCommandButNoRows)
{
    start(model->enterSampleData(false));
    run();
    app::AgentSettings pane(*model);
    EXPECT_EQ(pane.endpoint()->text(), "Not available with sample data");
    EXPECT_FALSE(pane.copyButton()->isEnabled());
    EXPECT_EQ(pane.rowButton(5), nullptr);
    EXPECT_EQ(pane.summaryTitle(), nullptr);
    const auto* plugins = pane.findChild<QWidget*>(QStringLiteral("agentPluginsSection"));
    ASSERT_NE(plugins, nullptr);
    // isVisibleTo asks whether the section would show if the pane did; plain isVisible would be
    // false here for any child, as the pane itself is not shown.
    EXPECT_FALSE(plugins->isVisibleTo(&pane)) << "no plugin to install where no agent can connect";
}

TEST_F(AgentSettingsTest, ARefusedRevokeKeepsTheRowAndAFoundMissingOneReloads)
{
    enterWorkspace();
    showAgentSettingsConnections(*model->store(), wall->now());
    app::AgentSettings pane(*model);
    run();
    answerHeldReads(200);
    ASSERT_NE(pane.summaryTitle(), nullptr);
    ASSERT_NE(pane.rowButton(5), nullptr);
    ASSERT_NE(pane.rowButton(7), nullptr);
    EXPECT_EQ(pane.rowButton(5)->accessibleName(), "Revoke Claude Code");
    EXPECT_TRUE(pane.findChild<QWidget*>(QStringLiteral("agentPluginsSection"))->isVisibleTo(&pane));

    // Counted after the opening reads are answered, so the later comparisons see only the reloads
    // that revoking or dismissing causes.
    const auto listLoads = sent(HTTPMethod::get, "agent_connections");
    pane.revoke(5);
    // Only the row being revoked is blocked; the others can still be used while its request runs.
    EXPECT_FALSE(pane.rowButton(5)->isEnabled());
    EXPECT_TRUE(pane.rowButton(6)->isEnabled());
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "agent_connections/5", 403,
                                   R"({"error":"sample_read_only","message":"Sample data is read-only."})"));
    run();
    ASSERT_NE(pane.rowButton(5), nullptr) << "the row stays";
    EXPECT_TRUE(pane.rowButton(5)->isEnabled());
    EXPECT_FALSE(toastTexts().empty());
    EXPECT_EQ(sent(HTTPMethod::get, "agent_connections"), listLoads) << "no reload after a failure";

    pane.revoke(6);
    run();
    // A 404 means the connection is already gone, so it counts as revoked: the row goes at once
    // and the list is read again, without waiting for that reading to be answered.
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "agent_connections/6", 404));
    run();
    EXPECT_EQ(pane.rowButton(6), nullptr);
    EXPECT_EQ(sent(HTTPMethod::get, "agent_connections"), listLoads + 1);

    pane.dismiss(7);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "agent_connections/7", 204));
    run();
    EXPECT_EQ(pane.rowButton(7), nullptr);
    EXPECT_EQ(sent(HTTPMethod::get, "agent_connections"), listLoads + 1) << "a dismissal never reloads";
}

// Dismiss pressed from the keyboard waits with the keyboard on it, looking and acting disabled, as
// the list is laid out again around it; a refusal leaves it there, enabled again.
TEST_F(AgentSettingsTest, DismissPressedFromTheKeyboardKeepsTheKeyboardWhileItRuns)
{
    enterWorkspace();
    showAgentSettingsConnections(*model->store(), wall->now());
    QWidget window;
    auto* pane = new app::AgentSettings(*model, &window);
    window.resize(760, 640);
    run();
    answerHeldReads(200);
    // A QPointer turns null when its widget is destroyed, so a button rebuilt with the list would
    // fail the identity checks below instead of passing for the old one.
    QPointer<QAbstractButton> dismiss = pane->rowButton(7);
    ASSERT_TRUE(dismiss);
    ASSERT_TRUE(pressWithKeyboard(*dismiss));
    run();
    ASSERT_EQ(pane->rowButton(7), dismiss.data());
    EXPECT_EQ(QApplication::focusWidget(), dismiss.data());
    // Qt moves the focus off a widget that is disabled, so the waiting button is judged by how it
    // looks and not by isEnabled.
    EXPECT_FALSE(app::looksEnabled(*dismiss)) << "no second request while one runs";
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "agent_connections/7", 503));
    run();
    ASSERT_EQ(pane->rowButton(7), dismiss.data()) << "the row stays";
    EXPECT_EQ(QApplication::focusWidget(), dismiss.data());
    EXPECT_TRUE(app::looksEnabled(*dismiss));
}

// A connection that the reloaded list no longer holds, the last of the card, fades whole where it
// stood inside the card, which keeps its room until it has faded and then closes, the sections
// below gliding up: never drawn past the card's edge over the footer.
TEST_F(AgentSettingsTest, AConnectionThatGoesFadesWholeInsideItsCard)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    enterWorkspace();
    const auto now = wall->now();
    QWidget window;
    auto* pane = &showListedPane(window, 900, now);
    // The row may be deleted at any point once its connection goes, so it is held weakly and
    // tested in each frame.
    const QPointer<QWidget> row = pane->rowButton(6)->parentWidget();
    // Measured before the change, as the place where each fading frame must still be drawn.
    const QRect stood = drawnPart(*row).drawn;
    const QWidget* card = pane->connectionList()->parentWidget();
    const QWidget* below = pane->findChild<QWidget*>(QStringLiteral("agentPluginsSection"));
    int seen = 0;
    std::vector<double> edges, glides;
    // The first function makes the change and the second is called for the frames that follow;
    // what watchChange itself objects to comes back as text, so an empty list is a pass.
    const auto findings = watchChange(window, *executor, [&] {
        model->store()->setAgentConnections({agentSettingsConnection(5, "Claude Code", now, "1.4.0")});
        run();
    }, [&] {
        edges.push_back(drawnPart(*card).drawn.bottom());
        glides.push_back(drawnPart(*below).drawn.top());
        // What fades may be a picture left behind or the row itself while it is still visible, and
        // the row takes precedence when it is already partly transparent. Frames at an opacity of
        // 0.05 or less are skipped as good as gone.
        QWidget* going = seenLeavingPicture(*pane);
        if (row && row->isVisible() && drawnOpacity(*row) < 1) going = row;
        if (!going || drawnOpacity(*going) <= 0.05) return;
        ++seen;
        const QRect room = drawnPart(*card).drawn;
        // Comparing whole regions, not just bounds, also catches a row that is partly covered or
        // clipped; the second half makes sure the card has not closed over its place yet.
        EXPECT_TRUE(drawnRegion(*going) == QRegion(stood) && room.contains(stood))
            << "drawn " << drawnRegion(*going).boundingRect().bottom() << " where the row stood to "
            << stood.bottom() << ", the card's edge at " << room.bottom() << ", frame " << edges.size();
    });
    EXPECT_EQ(findings, std::vector<std::string>{});
    // Without this count the test would pass if the row vanished at once, since the check inside
    // the frames would never run.
    EXPECT_GT(seen, 2) << "the row is seen fading";
    EXPECT_TRUE(glidesAlong(edges)) << "the card closes on a curve";
    EXPECT_TRUE(glidesAlong(glides)) << "the sections below glide up";
    EXPECT_EQ(pane->rowButton(6), nullptr);
}

// In a window just too short for the pane, a connection that goes takes the scroll bar away as its
// room closes: the rows beside keep their places and widths, only what follows the row glides, and
// with nothing left to scroll they stand as far from either side of the pane.
TEST_F(AgentSettingsTest, AScrollBarThatGoesWithARowLeavesTheRowsBesideInPlace)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    enterWorkspace();
    const auto now = wall->now();
    QWidget window;
    // Opened taller than needed at first, so that the content takes its natural height before the
    // window is cut down to ten points less.
    auto* pane = &showListedPane(window, 1400, now);
    auto* scroll = pane->findChild<QScrollArea*>(QStringLiteral("agentSettingsScroll"));
    ASSERT_NE(scroll, nullptr);
    fitWithTenPointsToScroll(window, *scroll);
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "ten points to scroll";
    const QWidget* below = pane->findChild<QWidget*>(QStringLiteral("agentPluginsSection"));
    const QRect stood = drawnPart(*below).drawn;
    std::vector<double> tops;
    const auto findings = watchChange(window, *executor, [&] {
        model->store()->setAgentConnections({agentSettingsConnection(5, "Claude Code", now, "1.4.0")});
        run();
    }, [&] {
        const QRect drawn = drawnPart(*below).drawn;
        // A vertical scroll bar takes width from the viewport, so its going could shift or widen
        // the rows; left edge and width must hold in each frame while the top alone may move.
        EXPECT_EQ(std::pair(drawn.left(), drawn.width()), std::pair(stood.left(), stood.width())) << "frame " << tops.size();
        tops.push_back(drawn.top());
    });
    EXPECT_EQ(findings, std::vector<std::string>{});
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "nothing left to scroll";
    EXPECT_TRUE(glidesAlong(tops));
    const QRect inPane(below->mapTo(scroll, QPoint(0, 0)), below->size());
    // QRect::right() is the last column inside the rectangle, hence the minus one: in a scroll
    // area 560 wide, a section from 20 with a width of 520 ends at 539, and 560 - 1 - 539 gives 20
    // on the other side as well.
    EXPECT_EQ(inPane.left(), scroll->width() - 1 - inPane.right()) << "even margins";
}

// The pane holding the keyboard in a window just too short for it: the connection that goes leaves
// nothing to scroll, so the pane is no Tab stop any more, and the keyboard goes on to the first stop
// Tab reaches in it, not left on a pane Tab no longer comes to.
TEST_F(AgentSettingsTest, ThePaneHandsOnTheKeyboardWhenARowThatGoesLeavesNothingToScroll)
{
    // Motion is reduced because only the end state matters here; the row's room closes without a
    // glide to wait for.
    app::ManualReduceMotion reduced(true, QApplication::instance());
    enterWorkspace();
    const auto now = wall->now();
    QWidget window;
    auto* pane = &showListedPane(window, 1400, now);
    auto* scroll = pane->findChild<QScrollArea*>(QStringLiteral("agentSettingsScroll"));
    ASSERT_NE(scroll, nullptr);
    fitWithTenPointsToScroll(window, *scroll);
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // A widget reports hasFocus only in an active window, so the focus set below would not count
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    scroll->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(scroll->hasFocus()) << "a stop while it scrolls";

    model->store()->setAgentConnections({agentSettingsConnection(5, "Claude Code", now, "1.4.0")});
    run();
    settleLayouts(window);
    ASSERT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "nothing left to scroll";
    // The first stop is looked up after the change rather than named, so the test holds whichever
    // control comes first in the pane.
    const std::vector<QWidget*> stops = tabStopsIn(window);
    ASSERT_FALSE(stops.empty());
    EXPECT_NE(stops.front(), scroll);
    EXPECT_EQ(QApplication::focusWidget(), stops.front());
}

// A connection whose plugin is brought up to date, and one that falls behind: its row takes the
// new version and the fix's coming or going in place, its name and Revoke staying drawn whole, the
// explanation fading in or leaving its picture fading where it stood, as the row below glides.
TEST_F(AgentSettingsTest, AConnectionsFixComesAndGoesInItsRow)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    enterWorkspace();
    const auto now = wall->now();
    auto outdated = agentSettingsConnection(5, "Claude Code", now, "1.3.0");
    // The fixture sets no status, so the older version alone would not make this connection offer
    // a fix.
    outdated.plugin = AgentPluginStatus::outdated;
    const auto current = agentSettingsConnection(5, "Claude Code", now, "1.4.0");
    model->store()->setExpectedPluginVersion(std::string("1.4.0"));
    model->store()->setAgentConnections({outdated, agentSettingsConnection(6, "Codex", now)});
    model->store()->setAgentConnectionsLoaded(true);
    QWidget window;
    auto* pane = new app::AgentSettings(*model, &window);
    (new QVBoxLayout(&window))->addWidget(pane);
    // The Settings window's frame: the page scrolls.
    window.resize(560, 700);
    window.show();
    run();
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        stepMotions(window, 1);
        QApplication::processEvents();
    }
    const QPointer<QWidget> row = pane->rowButton(5)->parentWidget();
    const QPointer<QAbstractButton> revoke = pane->rowButton(5);
    QPointer<QWidget> name;
    // The name label has no object name to look up, so it is found by its text; the assertion
    // below stops the test if the row words it otherwise.
    for (auto* label : row->findChildren<app::ThemedLabel*>())
        if (label->text() == QStringLiteral("Claude Code")) name = label;
    ASSERT_TRUE(name);
    const QWidget* codex = pane->rowButton(6)->parentWidget();
    // The steps run in this order on one pane: it starts with the outdated connection, so the
    // first takes the fix away and the second brings it back to the row the first left.
    const struct {
        const char* name;
        AgentConnection connection;
        bool fixes;
    } steps[] = {{"brought up to date", current, false}, {"fallen behind", outdated, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<double> below;
        int frames = 0, whole = 0, fading = 0;
        const auto findings = watchChange(window, *executor, [&] {
            model->store()->setAgentConnections({step.connection, agentSettingsConnection(6, "Codex", now)});
            run();
        }, [&] {
            ++frames;
            below.push_back(drawnPart(*codex).drawn.top());
            if (!row) return;
            // Adds one for a frame in which both are fully opaque. It must equal the number of
            // frames at the end, so a single frame with either one dimmed or gone fails the step.
            whole += revoke && name && drawnOpacity(*name) == 1 && drawnOpacity(*revoke) == 1;
            const QWidget* detail = row->findChild<QWidget*>(QStringLiteral("agentFixDetail"));
            const QWidget* going = seenLeavingPicture(*pane);
            // An explanation that comes is the live widget fading in, while one that goes has left
            // the row and is seen only as a picture, so each direction is measured on a different
            // widget.
            const double seen = step.fixes ? (detail ? drawnOpacity(*detail) : 0) : (going ? drawnOpacity(*going) : 0);
            // Only partly transparent frames count, so an explanation that appears or disappears
            // at once gives 0 and fails the check for more than two.
            fading += seen > 0.05 && seen < 0.95;
        });
        EXPECT_EQ(findings, std::vector<std::string>{});
        // The same button, still in a row that was not destroyed, shows that the connection was
        // updated in place and not replaced by a new row.
        ASSERT_TRUE(row && pane->rowButton(5) == revoke.data()) << "the row is kept";
        EXPECT_EQ(whole, frames) << "its name and Revoke stay drawn";
        EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("agentFixDetail")) != nullptr, step.fixes);
        EXPECT_GT(fading, 2) << "the explanation is seen fading";
        EXPECT_TRUE(glidesAlong(below)) << "the row below glides";
    }
}

TEST_F(AgentSettingsTest, AnOutdatedPluginOffersItsFixAnUnknownAgentItsStateLines)
{
    enterWorkspace();
    auto outdated = agentSettingsConnection(5, "Claude Code", wall->now(), "1.3.0");
    outdated.plugin = AgentPluginStatus::outdated;
    // Outdated in the same way as the first connection, so that the agent's name is the only
    // reason one row offers a fix and the other does not.
    auto other = agentSettingsConnection(8, "Cursor", wall->now(), "1.3.0");
    other.plugin = AgentPluginStatus::outdated;
    model->store()->setExpectedPluginVersion(std::string("1.4.0"));
    model->store()->setAgentConnections({outdated, other});
    model->store()->setAgentConnectionsLoaded(true);
    app::AgentSettings pane(*model);
    const auto rowOf = [&pane](std::int64_t id) { return pane.rowButton(id)->parentWidget(); };
    // The fix views carry no meta-object of their own, so they are told apart by their type.
    const auto holds = [](QWidget* row, auto* kind) {
        for (QWidget* child : row->findChildren<QWidget*>())
            if (dynamic_cast<decltype(kind)>(child) != nullptr) return true;
        return false;
    };
    EXPECT_TRUE(holds(rowOf(5), static_cast<app::PluginFixAction*>(nullptr)));
    EXPECT_TRUE(holds(rowOf(5), static_cast<app::PluginFixDetail*>(nullptr)));
    EXPECT_FALSE(holds(rowOf(8), static_cast<app::PluginFixAction*>(nullptr))) << "only Claude Code and Codex";
    const auto showsLine = [](QWidget* row, const std::string& text) {
        for (const auto* label : row->findChildren<app::ThemedLabel*>())
            if (label->text() == QString::fromStdString(text)) return true;
        return false;
    };
    // The expected line is worked out from the same connection, version and clock as the pane's,
    // so the test checks that the line is shown without fixing its wording.
    const auto state = AgentHealth::connectionState(other, std::string("1.4.0"), wall->now(), true);
    const std::string line = Copy::AgentHealth::agentLine(state, wall->now());
    EXPECT_TRUE(showsLine(rowOf(8), line)) << "without a fix the state lines show";
}

TEST_F(AgentSettingsTest, AnOpenedFixExplanationAndItsRowOutliveAChangeOfTheList)
{
    enterWorkspace();
    auto outdated = agentSettingsConnection(5, "Claude Code", wall->now(), "1.3.0");
    outdated.plugin = AgentPluginStatus::outdated;
    model->store()->setExpectedPluginVersion(std::string("1.4.0"));
    model->store()->setAgentConnections({outdated, agentSettingsConnection(6, "Codex", wall->now())});
    model->store()->setAgentConnectionsLoaded(true);
    app::AgentSettings pane(*model);
    QPointer<QAbstractButton> revoke = pane.rowButton(5);
    ASSERT_TRUE(revoke);
    // The fix views carry no meta-object of their own, so they are told apart by their type.
    app::PluginFixDetail* found = nullptr;
    for (QWidget* child : revoke->parentWidget()->findChildren<QWidget*>())
        if (auto* fix = dynamic_cast<app::PluginFixDetail*>(child)) found = fix;
    ASSERT_TRUE(found);
    // A second, weak hold on the explanation: found is a raw pointer and would dangle if the row
    // were rebuilt, so held is asserted before found is used again.
    QPointer<QWidget> held(found);
    // Whether the commands are open is asked of the widget itself, so the setting is seen to last
    // only if this very widget is kept.
    found->setShowsCommands(true);

    // Another agent connects, and the list is read again.
    auto cursor = agentSettingsConnection(9, "Cursor", wall->now());
    // The outdated connection is passed again unchanged, so its row has no reason to differ while
    // others arrive beside it.
    model->store()->setAgentConnections({outdated, agentSettingsConnection(6, "Codex", wall->now()), cursor});
    model->store()->setDisconnectedAgents({agentSettingsEnded(7, "Aider", wall->now())});
    run();
    ASSERT_NE(pane.rowButton(9), nullptr) << "the new connection is listed";
    ASSERT_NE(pane.rowButton(7), nullptr);
    EXPECT_EQ(pane.rowButton(5), revoke.data()) << "a click on it lands on the row it was aimed at";
    ASSERT_TRUE(held);
    EXPECT_TRUE(found->showsCommands()) << "the opened explanation stays open";
}

TEST_F(AgentSettingsTest, CopyCommandPutsTheMCPCommandOnTheClipboard)
{
    // No workspace is entered: a server address is all the command needs. The trailing slash shows
    // that the copied text uses the trimmed endpoint, with a single slash before mcp.
    model->setServerURL("https://k.example.test/");
    app::AgentSettings pane(*model);
    ASSERT_TRUE(pane.copyButton()->isEnabled());
    pane.copyButton()->click();
    EXPECT_EQ(app::Clipboard::plainText(), "claude mcp add --transport http kestrove https://k.example.test/mcp");
    // Comparing the whole list also rules out a second toast for the one click.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{std::string(Copy::Agents::commandCopied)});
}

} // namespace
} // namespace kestrove::test
