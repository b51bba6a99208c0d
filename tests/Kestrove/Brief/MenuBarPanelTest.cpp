/*
 * Checks the menu bar panel from its content rules up to its motion. The first tests call the pure
 * functions that turn a board, an overview, an inbox and an account into what is to be shown. The
 * others build a real panel on the model and updater of MenuBarPanelTest, change the store or
 * announce an update, and look at the widgets that result. Row identity is followed with QPointer,
 * which turns null if a widget is destroyed. Motion tests put an AnimationClock on the executor
 * and sample positions, heights and opacities every 16 ms.
 */
#include "Kestrove/Brief/MenuBarPanel.h"

#include "Kestrove/Board/AgentStepSlot.h"
#include "Kestrove/Brief/AgentsAtWorkSection.h"
#include "Kestrove/Brief/MenuBarRow.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Navigation/ConnectionLine.h"
#include "Kestrove/Navigation/UpdateCard.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "tests/Kestrove/Brief/MenuBarTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "Kestrove/Controls/TextFade.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <set>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::MenuBarPanelBlock;

TEST(MenuBarPanelRules, TheBoardShowsItsFourCountsZeroPaddedToTwoCells)
{
    // The agents' count is set as well, to show that it gets no cell of its own.
    Board board;
    board.decisions = 7;
    board.inReview = 123;
    board.blocked = 0;
    board.unconfirmed = 10;
    board.agentsActive = 5;
    const auto cells = app::menuBarSignals(board);
    // The value stays unpadded and the length carries the padding: 7 is drawn in two cells as 07,
    // while 123 needs three and takes them, so nothing is cut off.
    const struct {
        const char* title;
        const char* label;
        const char* value;
        std::size_t length;
    } expected[] = {{"DECISIONS", "Decisions", "7", 2},
                    {"IN REVIEW", "In Review", "123", 3},
                    {"BLOCKED", "Blocked", "0", 2},
                    {"UNCONFIRMED", "Unconfirmed", "10", 2}};
    ASSERT_EQ(cells.size(), std::size(expected));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto display = cells[i].display();
        EXPECT_EQ(cells[i].title, expected[i].title);
        EXPECT_EQ(cells[i].label, expected[i].label);
        EXPECT_EQ(display.value, expected[i].value);
        EXPECT_EQ(display.length, expected[i].length);
        EXPECT_TRUE(display.zeroPad);
        EXPECT_EQ(display.size, app::FlapSize::small);
        EXPECT_EQ(display.label, expected[i].label);
        EXPECT_FALSE(display.spoken);
        EXPECT_FALSE(display.loading || display.dimmed || !display.accentCells.empty());
    }
}

TEST(MenuBarPanelRules, WhatShowsByPhaseOverviewAndInbox)
{
    // Against this moment KV-4 is 9 min 59 s old and stays, KV-9 is 10 min 1 s old and drops out,
    // and KV-3 is recent but has an unknown step. KV-4 is passed ahead of KV-2 so that the sorted
    // result can't come from the input order.
    const auto now = at("2026-03-05T10:00:00Z");
    const auto overview = menuBarOverview({menuBarAgent("KV-4", "Codex", AgentStepWord::pushed, "2026-03-05T09:50:01Z"),
                                           menuBarAgent("KV-2", "Claude Code", AgentStepWord::read, "2026-03-05T09:55:00Z"),
                                           menuBarAgent("KV-3", "Codex", AgentStepWord::unknown, "2026-03-05T09:58:00Z"),
                                           menuBarAgent("KV-9", "Codex", AgentStepWord::pushed, "2026-03-05T09:49:59Z")});
    const auto inbox = menuBarInbox(7);
    Account account;
    account.name = "Ada";

    // The flags say which parts are handed in. The first two cases hand in everything and still
    // expect only the sign-in block, so the phase outranks the data; in the third the missing
    // overview also holds back the inbox and the person's name.
    const struct {
        const char* name;
        app::AppPhase phase;
        bool overview;
        bool inbox;
        bool account;
        bool connectionLine;
        MenuBarPanelBlock block;
        std::vector<std::string> agents;
        std::size_t waiting;
        std::string person;
    } cases[] = {
        {"launching", app::AppPhase::launching, true, true, true, false, MenuBarPanelBlock::signIn, {}, 0, ""},
        {"signed out", app::AppPhase::signedOut, true, true, true, false, MenuBarPanelBlock::signIn, {}, 0, ""},
        {"before the overview", app::AppPhase::workspace, false, true, true, true, MenuBarPanelBlock::none, {}, 0, ""},
        // Fresh known steps only, by identifier; four of the seven waiting items.
        {"workspace", app::AppPhase::workspace, true, true, true, true, MenuBarPanelBlock::workspace,
         {"KV-2", "KV-4"}, 4, "Ada"},
        {"no inbox, no account", app::AppPhase::workspace, true, false, false, true, MenuBarPanelBlock::workspace,
         {"KV-2", "KV-4"}, 0, ""},
    };
    for (const auto& c : cases) {
        const auto content = app::menuBarPanelContent(
            c.phase, c.overview ? std::optional(overview) : std::nullopt, c.inbox ? std::optional(inbox) : std::nullopt,
            c.account ? std::optional(account) : std::nullopt, TimeReference::zulu, "2.1", now);
        EXPECT_EQ(content.connectionLine, c.connectionLine) << c.name;
        EXPECT_EQ(content.block, c.block) << c.name;
        std::vector<std::string> agents;
        for (const auto& agent : content.agents) agents.push_back(agent.task.identifier);
        EXPECT_EQ(agents, c.agents) << c.name;
        ASSERT_EQ(content.waiting.size(), c.waiting) << c.name;
        for (std::size_t i = 0; i < c.waiting; ++i) EXPECT_EQ(content.waiting[i], inbox.items[i]) << c.name;
        EXPECT_EQ(content.person, c.person) << c.name;
        // The downloaded update doesn't depend on the phase or the block, so it is expected in
        // every case.
        EXPECT_EQ(content.update, std::optional<std::string>("2.1")) << c.name;
        EXPECT_EQ(content.board.size(), c.block == MenuBarPanelBlock::workspace ? 4u : 0u) << c.name;
    }
}

TEST(MenuBarPanelRules, AnAgentsRowTellsItsStepInTheTimeReference)
{
    // The same pushed step is read in both time references. Paris is an hour ahead of UTC in early
    // March, so 14:30Z becomes 3:30 PM in the sentence, while the narrow clock column leaves out
    // the PM.
    const auto checks = menuBarAgent("KV-12", "Codex", AgentStepWord::checks, "2026-03-05T09:05:00Z", "running");
    const auto pushed = menuBarAgent("KV-7", "Claude Code", AgentStepWord::pushed, "2026-03-05T14:30:00Z");
    const struct {
        AgentAtWork agent;
        TimeReference time;
        const char* sentence;
        const char* clock;
    } cases[] = {
        {checks, TimeReference::zulu, "Checks on work by Codex for Ada were running at 09:05Z.", "09:05Z"},
        {pushed, TimeReference::zulu, "Claude Code for Ada pushed 3 commits at 14:30Z.", "14:30Z"},
        {pushed, TimeReference::local, "Claude Code for Ada pushed 3 commits at 3:30 PM.", "3:30"},
    };
    for (const auto& c : cases) {
        const auto row = app::agentAtWorkRowContent(c.agent, "Ada", c.time, "Europe/Paris", "en_US");
        EXPECT_EQ(row.sentence, c.sentence);
        EXPECT_EQ(row.time, c.clock);
        // The tooltip names the Task by identifier and title; the accessible name joins the
        // identifier to the whole sentence, so a screen reader hears which Task the step belongs
        // to.
        EXPECT_EQ(row.tooltip, c.agent.task.identifier + " \u00B7 " + c.agent.task.title);
        EXPECT_EQ(row.accessibleName, c.agent.task.identifier + ". " + c.sentence);
        EXPECT_EQ(row.agent, c.agent.agent);
    }
}

// Shared ground for the panel tests: the app model of the base class, an updater over a fake
// framework, and a guard that collects Qt's messages, which many of the tests expect to be empty
// at their end.
class MenuBarPanelTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    // Declared ahead of the updater, whose initialiser hands it to the fake framework.
    app::FakeFramework::Log updates;
    app::AppUpdater updater{std::make_unique<app::FakeFramework>(updates),
                            [] { return std::optional<std::filesystem::path>(); }};
    // Counts how often the panel asked for the main window, in the tests whose callback raises it.
    int opened = 0;

    // Wall clock and executor move together, as in the app.
    void pass(Duration by)
    {
        // The wall clock goes first, so a wake-up that runs during advance() already reads the
        // later time when it judges how old a step is.
        wall->advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(by));
        advance(by);
    }
    // isVisibleTo() asks whether the widget would show along with the panel, so it doesn't depend
    // on the panel being on screen. A child that doesn't exist counts as not shown.
    static bool shown(const QWidget* widget, const QWidget& panel) { return widget && widget->isVisibleTo(&panel); }
};

TEST_F(MenuBarPanelTest, SignedOutItAsksToSignInAndBeforeTheOverviewItShowsNothingBetween)
{
    // The model has not entered the workspace yet, which is the signed-out state here. The rule
    // and the button that opens the main window belong to the panel in any state.
    app::MenuBarPanel panel(*model, updater, [this] { ++opened; });
    panel.show();
    run();
    EXPECT_FALSE(shown(panel.connectionLine(), panel));
    EXPECT_TRUE(shown(panel.findChild<QLabel*>("signInNote"), panel));
    EXPECT_EQ(panel.findChild<QLabel*>("signInNote")->text(), "Sign in to see where work stands.");
    EXPECT_FALSE(shown(panel.findChild<QWidget*>("workspaceBlock"), panel));
    EXPECT_TRUE(shown(panel.findChild<QWidget*>("rule"), panel));
    EXPECT_TRUE(shown(panel.findChild<QWidget*>("openMainWindow"), panel));

    // No overview is in the store at this point, so only the connection line comes and neither
    // block takes the place of the sign-in note.
    enterWorkspace();
    run();
    EXPECT_TRUE(shown(panel.connectionLine(), panel));
    EXPECT_FALSE(shown(panel.findChild<QLabel*>("signInNote"), panel));
    EXPECT_FALSE(shown(panel.findChild<QWidget*>("workspaceBlock"), panel));
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

// The board, the agents and the first four waiting items; a row opens the main window, then its
// item or Task.
TEST_F(MenuBarPanelTest, TheWorkspaceBlockOpensItsRowsInTheMainWindow)
{
    enterWorkspace();
    auto overview = menuBarOverview({menuBarAgent("KV-2", "Claude Code", AgentStepWord::read, "2026-03-05T09:55:00Z")});
    overview.board.decisions = 7;
    overview.board.inReview = 123;
    model->store()->setOverview(overview);
    model->store()->setReceivedInbox(menuBarInbox(7));
    // Set before the panel is built, so that the agents' section has to pick the preference up
    // from the model as it is made.
    model->setFlapMotion(false);
    std::vector<std::string> log;
    // Records whether the model had already navigated when the window was asked for. A row has to
    // open the window first and go to its Task afterwards, so the agent's click must log "open".
    app::MenuBarPanel panel(*model, updater, [&] { log.push_back(model->path().empty() ? "open" : "open late"); });
    panel.show();
    run();

    ASSERT_EQ(panel.boardDisplays().size(), 4u);
    EXPECT_EQ(panel.boardDisplays()[0]->content().value, "7");
    EXPECT_EQ(panel.boardDisplays()[1]->content().value, "123");
    ASSERT_NE(panel.agentsSection(), nullptr);
    EXPECT_FALSE(app::flapMotionEnabled(*panel.agentsSection()));
    ASSERT_EQ(panel.agentsSection()->buttons().size(), 1u);
    EXPECT_EQ(panel.agentsSection()->findChild<QLabel*>("agentsHeading")->text(), "Your agents, last ten minutes");
    EXPECT_EQ(panel.waitingRows().size(), 4u);
    EXPECT_EQ(panel.findChild<QLabel*>("waitingHeading")->text(), "Your decision is needed");
    EXPECT_FALSE(panel.findChild<QWidget*>("nothingWaits")->isVisibleTo(&panel));

    // The click closes the panel as well as navigating, which is why it is shown again before the
    // next row is tried.
    panel.agentsSection()->buttons()[0]->click();
    EXPECT_EQ(log, std::vector<std::string>{"open"});
    EXPECT_FALSE(panel.isVisible());
    ASSERT_FALSE(model->path().empty());
    EXPECT_EQ(model->path().back().id, 102);

    // A decision request goes to the Decisions screen, focused on its item.
    panel.show();
    run();
    // The second row is the item with key item-2. Only the number of log entries is checked now,
    // because the earlier click has left the model's path filled.
    panel.waitingRows()[1]->click();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(model->focusedInboxKey(), std::optional<std::string>("item-2"));
    EXPECT_EQ(model->destination(), app::Destination::decisions());

    // The count on the board follows the overview on the same tiles.
    auto* decisions = panel.boardDisplays()[0];
    overview.board.decisions = 8;
    model->store()->setOverview(overview);
    // An empty inbox is different from none: it has been received and holds nothing, so the panel
    // says that nothing waits.
    model->store()->setReceivedInbox(Inbox{});
    run();
    EXPECT_EQ(panel.boardDisplays()[0], decisions);
    EXPECT_EQ(decisions->content().value, "8");
    EXPECT_TRUE(panel.waitingRows().empty());
    EXPECT_EQ(panel.findChild<QLabel*>("nothingWaits")->text(), "Nothing waits on you.");
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

TEST_F(MenuBarPanelTest, AnAgentsNewStepRifflesOnTheRowItAlreadyHas)
{
    enterWorkspace();
    auto overview = menuBarOverview({menuBarAgent("KV-2", "Claude Code", AgentStepWord::read, "2026-03-05T09:55:00Z")});
    model->store()->setOverview(overview);
    app::MenuBarPanel panel(*model, updater, [] {});
    panel.show();
    run();
    ASSERT_NE(panel.agentsSection(), nullptr);
    const QPointer<app::AgentsAtWorkSection> section = panel.agentsSection();
    const QPointer<app::MenuBarRow> row = section->buttons().front();
    // The cast rests on the object name alone, so the name agentStepLine has to stay reserved for
    // an AgentStepLine.
    const QPointer<app::AgentStepLine> line =
        static_cast<app::AgentStepLine*>(row->findChild<QWidget*>(QStringLiteral("agentStepLine")));
    ASSERT_TRUE(line);

    // Same identifier, other step. The identifier is what ties an agent to its row, so the row,
    // its step line and the section around them all have to survive the update.
    overview.yourAgents = {menuBarAgent("KV-2", "Claude Code", AgentStepWord::pushed, "2026-03-05T09:58:00Z")};
    model->store()->setOverview(overview);
    run();
    ASSERT_EQ(panel.agentsSection(), section.data());
    ASSERT_EQ(section->buttons().front(), row.data()) << "the agent's row stays";
    ASSERT_TRUE(line);
    EXPECT_EQ(line->look().word, std::optional<std::string>("PUSHED"));
    EXPECT_TRUE(line->tiles().riffles());
    // Another agent taking the Task draws its mark on the same row.
    overview.yourAgents = {menuBarAgent("KV-2", "Codex", AgentStepWord::read, "2026-03-05T09:59:00Z")};
    model->store()->setOverview(overview);
    run();
    ASSERT_EQ(section->buttons().front(), row.data()) << "the Task's row stays for another agent";
    const auto* mark = row->findChild<QWidget*>(QStringLiteral("agentMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->accessibleName(), "Codex");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->look().word, std::optional<std::string>("READ"));

    // So do the rows of what waits: a new item leaves the others' rows where they are.
    model->store()->setReceivedInbox(menuBarInbox(2));
    run();
    ASSERT_EQ(panel.waitingRows().size(), 2u);
    const QPointer<app::MenuBarRow> first = panel.waitingRows().front();
    model->store()->setReceivedInbox(menuBarInbox(3));
    run();
    ASSERT_EQ(panel.waitingRows().size(), 3u);
    EXPECT_EQ(panel.waitingRows().front(), first.data());
    // And an item that reads otherwise now takes its new words on the row it has.
    auto renamed = menuBarInbox(3);
    renamed.items[0].title = "KV-18 Record work from every push to git";
    renamed.items[0].actionLabel = "Look";
    model->store()->setReceivedInbox(renamed);
    run();
    ASSERT_EQ(panel.waitingRows().front(), first.data());
    EXPECT_EQ(first->accessibleName(), "KV-18 Record work from every push to git");
    // The complete list of labels is compared, so an old label left behind next to the new one
    // fails as well.
    std::vector<QString> shown;
    for (auto* label : first->findChildren<QLabel*>()) shown.push_back(label->text());
    EXPECT_EQ(shown, (std::vector<QString>{"KV-18 Record work from every push to git", "Look"}));
}

// The panel is a window of its own: its board's counts and its agents' steps follow the split-flap
// preference there too, as it is turned off and on while the panel stays open.
TEST_F(MenuBarPanelTest, TheBoardAndTheAgentsStepsFollowTheSplitFlapPreference)
{
    enterWorkspace();
    auto overview = menuBarOverview({menuBarAgent("KV-2", "Claude Code", AgentStepWord::read, "2026-03-05T09:55:00Z")});
    model->store()->setOverview(overview);
    // On when the panel opens, so that the first case below is already a change made to an open
    // panel.
    model->setFlapMotion(true);
    app::MenuBarPanel panel(*model, updater, [] {});
    panel.show();
    run();
    ASSERT_NE(panel.agentsSection(), nullptr);
    const QPointer<app::MenuBarRow> row = panel.agentsSection()->buttons().front();
    const QPointer<app::AgentStepLine> line =
        static_cast<app::AgentStepLine*>(row->findChild<QWidget*>(QStringLiteral("agentStepLine")));
    ASSERT_TRUE(line);

    // Off, on and off again covers both directions. Every case also brings a step word that
    // differs from the one before, since a repeated word would give the step line nothing to
    // riffle to.
    const struct {
        bool flaps;
        AgentStepWord word;
        const char* at;
    } cases[] = {
        {false, AgentStepWord::pushed, "2026-03-05T09:56:00Z"},
        {true, AgentStepWord::checks, "2026-03-05T09:57:00Z"},
        {false, AgentStepWord::asked, "2026-03-05T09:58:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flaps ? "split-flap motion on" : "split-flap motion off");
        model->setFlapMotion(c.flaps);
        run();
        EXPECT_EQ(app::flapMotionEnabled(*panel.agentsSection()), c.flaps);
        // The count has to change in each round too, or the tile would have no reason to move with
        // the preference on.
        ++overview.board.decisions;
        overview.yourAgents = {menuBarAgent("KV-2", "Claude Code", c.word, c.at)};
        model->store()->setOverview(overview);
        run();
        // A count that changes turns its tile over, or cross-fades it where nothing is to move.
        const auto* units = panel.boardDisplays()[0]->cells().back();
        // The last cell holds the units, hence the remainder by ten. It is read straight after the
        // change, while a turn would still be under way.
        EXPECT_EQ(units->character().text, std::to_string(overview.board.decisions % 10));
        EXPECT_EQ(units->isFlipping(), c.flaps);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->tiles().riffles(), c.flaps);
    }
}

// An agent whose step is 9 min 59 s old is listed and leaves the list about a second later, on the
// task's own wake-up, with no request sent; the task ends when no agent is left.
TEST_F(MenuBarPanelTest, AnAgentLeavesTheListTenMinutesAfterItsStep)
{
    enterWorkspace();
    model->store()->setOverview(
        menuBarOverview({menuBarAgent("KV-2", "Claude Code", AgentStepWord::read, "2026-03-05T09:50:01Z"),
                         menuBarAgent("KV-4", "Codex", AgentStepWord::pushed, "2026-03-05T09:58:00Z")}));
    app::MenuBarPanel panel(*model, updater, [] {});
    panel.show();
    run();
    // Taken once the panel has settled. The same number at the end shows that agents leave the
    // list by the passing of time alone.
    const auto requests = transport->requests().size();
    ASSERT_EQ(panel.content().agents.size(), 2u);
    EXPECT_TRUE(panel.agentWatch().running());
    // The wall clock starts at 10:00:00, so KV-2, whose step was at 09:50:01, is 9 min 59 s old
    // here.
    EXPECT_EQ(panel.agentWentQuietAt(), at("2026-03-05T10:00:00Z"));

    // At 10:00:01 the step is exactly ten minutes old and still listed. The wake-up comes slightly
    // later, and 50 ms more is enough for it; the moment the panel then judges by is 10:00:01.050.
    pass(1s);
    EXPECT_EQ(panel.content().agents.size(), 2u);
    pass(50ms);
    ASSERT_EQ(panel.content().agents.size(), 1u);
    EXPECT_EQ(panel.content().agents[0].task.identifier, "KV-4");
    EXPECT_EQ(panel.agentsSection()->rows().size(), 1u);
    EXPECT_EQ(panel.agentWentQuietAt(), at("2026-03-05T10:00:01.050Z"));

    // This reaches 10:07:59.050, when the step KV-4 made at 09:58:00 is still just under ten
    // minutes old. One more second brings 10:08:00.050 and empties the list, which leaves the
    // watch nothing to wait for.
    pass(std::chrono::minutes(7) + 58s);
    EXPECT_EQ(panel.content().agents.size(), 1u);
    pass(1s);
    EXPECT_TRUE(panel.content().agents.empty());
    EXPECT_TRUE(panel.agentsSection()->rows().empty());
    EXPECT_FALSE(panel.agentWatch().running());
    EXPECT_EQ(transport->requests().size(), requests);
}

// Where `view` is drawn in its window: its place with the offsets its holders and it are drawn at.
double menuBarDrawnTop(const QWidget& view)
{
    double top = view.mapTo(view.window(), QPoint(0, 0)).y();
    // Layout places don't include the offsets that motion draws with, so they are added here for
    // the view and each holder below the window. A row laid out at 120 in a holder drawn at -30 is
    // seen at 90.
    for (const QWidget* at = &view; at && !at->isWindow(); at = at->parentWidget()) top += app::motionLookOf(*at).offset.y();
    return top;
}

// The first agent that comes while the panel is open fades in as its room opens, what waits gliding
// down and the window growing; the last that goes fades where it stood as they glide back up.
TEST_F(MenuBarPanelTest, TheFirstAgentFadesInAndTheLastFadesOutWhatWaitsGliding)
{
    // Stands before the panel so that it outlives the panel's animations, and ties their time to
    // the executor's.
    AnimationClock animations{*executor};
    enterWorkspace();
    auto overview = menuBarOverview({});
    model->store()->setOverview(overview);
    model->store()->setReceivedInbox(menuBarInbox(2));
    app::MenuBarPanel panel(*model, updater, [] {});
    panel.show();
    panel.adjustSize();
    // Qt posts layout requests instead of acting on them at once. Delivering them here settles the
    // geometry, so the first sample is a resting place.
    QApplication::sendPostedEvents();
    ASSERT_EQ(panel.agentsSection() ? panel.agentsSection()->buttons().size() : 0u, 0u);
    const QPointer<app::MenuBarRow> waiting = panel.waitingRows().front();
    ASSERT_TRUE(waiting);

    // The tops and heights begin with a sample from before the change and so hold 31 values for 30
    // frames. The opacities hold frames only.
    struct Seen {
        std::vector<double> waitingTops;
        std::vector<double> heights;
        std::vector<double> agentOpacities;
    };
    // Plays the change frame by frame, with the agent's row as drawn: the row itself, or the
    // picture it left fading where it stood.
    const auto play = [&](const std::vector<AgentAtWork>& agents) {
        Seen seen{{menuBarDrawnTop(*waiting)}, {static_cast<double>(panel.height())}, {}};
        // When an agent goes, its row has to be taken before the store changes, as it may be gone
        // from the list right after. When one comes there is no row yet, and it is looked up after
        // the change.
        QPointer<QWidget> row = panel.agentsSection() && !panel.agentsSection()->buttons().empty()
                                    ? panel.agentsSection()->buttons().front()
                                    : nullptr;
        overview.yourAgents = agents;
        model->store()->setOverview(overview);
        if (!row && panel.agentsSection() && !panel.agentsSection()->buttons().empty())
            row = panel.agentsSection()->buttons().front();
        // Thirty frames of 16 ms play 480 ms, within which the whole change has to come to rest.
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            QApplication::sendPostedEvents();
            seen.waitingTops.push_back(menuBarDrawnTop(*waiting));
            seen.heights.push_back(panel.height());
            const QWidget* picture = leavingPicture(panel);
            // The row itself is measured while it is visible; otherwise the picture left in its
            // place, and 0 once neither is there.
            seen.agentOpacities.push_back(row && row->isVisible() ? drawnOpacity(*row)
                                          : picture                ? drawnOpacity(*picture)
                                                                   : 0);
        }
        return seen;
    };
    // One sample strictly between 0.15 and 0.85 is enough to tell a fade from a jump, which would
    // give only 0 and 1.
    const auto fades = [](const std::vector<double>& opacities) {
        return std::any_of(opacities.begin(), opacities.end(), [](double o) { return o > 0.15 && o < 0.85; });
    };

    const Seen coming = play({menuBarAgent("KV-2", "Claude Code", AgentStepWord::read, "2026-03-05T09:58:00Z")});
    ASSERT_TRUE(panel.agentsSection());
    ASSERT_EQ(panel.agentsSection()->buttons().size(), 1u);
    EXPECT_TRUE(glidesAlong(coming.waitingTops)) << ::testing::PrintToString(coming.waitingTops);
    EXPECT_TRUE(glidesAlong(coming.heights)) << ::testing::PrintToString(coming.heights);
    EXPECT_TRUE(fades(coming.agentOpacities)) << ::testing::PrintToString(coming.agentOpacities);
    EXPECT_DOUBLE_EQ(coming.agentOpacities.back(), 1);

    // Starts from the state the first change left behind, so its first sample is where the waiting
    // row came to rest. At the end that row has to be back at the very first top of all.
    const Seen going = play({});
    EXPECT_TRUE(glidesAlong(going.waitingTops)) << ::testing::PrintToString(going.waitingTops);
    EXPECT_TRUE(glidesAlong(going.heights)) << ::testing::PrintToString(going.heights);
    EXPECT_TRUE(fades(going.agentOpacities)) << ::testing::PrintToString(going.agentOpacities);
    EXPECT_DOUBLE_EQ(going.waitingTops.back(), coming.waitingTops.front()) << "what waits is back where it stood";
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

// A new agent's row comes in whole: while the section's edge grows across its room, or the row it
// comes above glides down through it, it waits unseen, and then fades in on its own curve.
TEST_F(MenuBarPanelTest, ANewAgentsRowWaitsUnseenWhileAnythingIsAcrossItsRoomThenFadesInWhole)
{
    AnimationClock animations{*executor};
    enterWorkspace();
    const auto staying = menuBarAgent("KV-2", "Claude Code", AgentStepWord::read, "2026-03-05T09:58:00Z");
    // Listed by identifier: the new row comes above the one there, or below it.
    for (const char* identifier : {"KV-1", "KV-4"}) {
        SCOPED_TRACE(identifier);
        auto overview = menuBarOverview({staying});
        model->store()->setOverview(overview);
        model->store()->setReceivedInbox(menuBarInbox(2));
        app::MenuBarPanel panel(*model, updater, [] {});
        panel.show();
        panel.adjustSize();
        QApplication::sendPostedEvents();
        const QPointer<app::MenuBarRow> kept = panel.agentsSection()->buttons().front();
        const QWidget* heading = panel.agentsSection()->findChild<QWidget*>(QStringLiteral("agentsHeading"));
        // Added at the end of the list in both rounds. The panel orders by identifier, so this
        // doesn't decide where the row appears.
        overview.yourAgents->push_back(menuBarAgent(identifier, "Codex", AgentStepWord::pushed, "2026-03-05T09:59:00Z"));
        model->store()->setOverview(overview);
        QPointer<app::MenuBarRow> fresh;
        // The new row's position differs between the rounds, so it is found as the one that isn't
        // the kept row.
        for (auto* row : panel.agentsSection()->buttons())
            if (row != kept) fresh = row;
        ASSERT_TRUE(fresh && kept);
        std::vector<double> opacities;
        for (int frame = 0; frame < 40; ++frame) {
            // Read before the frame is played, so the first sample shows the row as the update
            // left it, with no time passed.
            const double opacity = drawnOpacity(*fresh);
            opacities.push_back(opacity);
            // While the row has no opacity nothing is asked of it. From the first frame that draws
            // it, all of it has to be seen, to within a hundredth, so it can't show half cut off
            // or under its neighbour.
            if (opacity > 0) EXPECT_NEAR(seenShare(*fresh, {kept, heading}), 1, 0.01) << "frame " << frame;
            playFrame(*executor, animations, 16ms);
            QApplication::sendPostedEvents();
        }
        EXPECT_TRUE(std::any_of(opacities.begin(), opacities.end(), [](double o) { return o > 0.15 && o < 0.85; }))
            << ::testing::PrintToString(opacities);
        // The last sample is taken after 39 frames, about 624 ms, and by then the row has to be
        // fully opaque.
        EXPECT_DOUBLE_EQ(opacities.back(), 1);
    }
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

// A row that goes while another stays (an agent of two, an item of three) closes its room with the
// window: the panel shrinks on the rows' curve, or under Reduce Motion at once as the row's fade
// ends, and ends at its content's height; the row above it stays where it stood.
TEST_F(MenuBarPanelTest, ARowThatGoesClosesThePanelWithItsRoom)
{
    const auto agents = [](std::size_t count) {
        std::vector<AgentAtWork> listed{menuBarAgent("KV-2", "Claude Code", AgentStepWord::read, "2026-03-05T09:58:00Z"),
                                        menuBarAgent("KV-4", "Codex", AgentStepWord::pushed, "2026-03-05T09:58:00Z")};
        // Shortens from the end, so agents(1) keeps KV-2 and the lower row is the one that goes. A
        // count above 2 would add blank agents.
        listed.resize(count);
        return listed;
    };
    struct Case {
        const char* name;
        bool agentGoes;
        bool reduce;
    } cases[] = {{"an agent", true, false}, {"an agent", true, true}, {"an item", false, false}, {"an item", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.reduce ? ", Reduce Motion" : ""));
        // Lives for one round of the loop and is set up before the panel, so each case runs under
        // its own setting from the first layout on.
        app::ManualReduceMotion reduceMotion(c.reduce, QApplication::instance());
        AnimationClock animations{*executor};
        enterWorkspace();
        model->store()->setOverview(menuBarOverview(agents(2)));
        model->store()->setReceivedInbox(menuBarInbox(3));
        app::MenuBarPanel panel(*model, updater, [] {});
        panel.show();
        panel.adjustSize();
        QApplication::sendPostedEvents();
        ASSERT_EQ(panel.agentsSection()->buttons().size(), 2u);
        ASSERT_EQ(panel.waitingRows().size(), 3u);
        // The first row of whichever list loses one. Nothing above it changes, so it has no reason
        // to move.
        const QPointer<QWidget> staying =
            c.agentGoes ? static_cast<QWidget*>(panel.agentsSection()->buttons().front()) : panel.waitingRows().front();
        const double stood = menuBarDrawnTop(*staying);
        const int opened = panel.height();

        if (c.agentGoes)
            model->store()->setOverview(menuBarOverview(agents(1)));
        else
            model->store()->setReceivedInbox(menuBarInbox(2));
        // Starts from the open height, so that a jump in the very first frame also counts against
        // the glide.
        std::vector<double> heights{static_cast<double>(opened)};
        std::vector<double> stayingTops;
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            QApplication::sendPostedEvents();
            heights.push_back(panel.height());
            ASSERT_TRUE(staying);
            stayingTops.push_back(menuBarDrawnTop(*staying));
        }
        // The window's height is set apart from its layout's wish, so the two are compared: if the
        // window stayed taller, an empty strip would be left.
        EXPECT_EQ(panel.height(), panel.sizeHint().height()) << "no room is kept that shows nothing";
        EXPECT_LT(panel.height(), opened);
        // Under Reduce Motion the height changes in one step, which is no glide; there only the
        // final height and the still row are checked.
        if (!c.reduce) EXPECT_TRUE(glidesAlong(heights)) << ::testing::PrintToString(heights);
        // Compared exactly and for each frame, so a shift of even part of a point that is later
        // taken back would fail.
        EXPECT_EQ(stayingTops, std::vector<double>(stayingTops.size(), stood)) << "the row above stays where it stood";
    }
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

// One agent going as another comes at its place: the newcomer fades in there once the other's words
// have faded, so that the two never show at once, with or without Reduce Motion, and the panel keeps
// its height.
TEST_F(MenuBarPanelTest, AnAgentTakingAnothersPlaceComesInOnceThatOneHasFaded)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        AnimationClock animations{*executor};
        enterWorkspace();
        model->store()->setOverview(
            menuBarOverview({menuBarAgent("KV-2", "Claude Code", AgentStepWord::read, "2026-03-05T09:58:00Z")}));
        app::MenuBarPanel panel(*model, updater, [] {});
        panel.show();
        panel.adjustSize();
        QApplication::sendPostedEvents();
        const QPointer<QWidget> going = panel.agentsSection()->buttons().front();
        const double place = menuBarDrawnTop(*going);
        const int height = panel.height();

        // Another identifier means another row, even though it lands in the same place. The list
        // names only the newcomer at once, while the old row may still be fading.
        model->store()->setOverview(
            menuBarOverview({menuBarAgent("KV-5", "Codex", AgentStepWord::pushed, "2026-03-05T09:59:00Z")}));
        ASSERT_EQ(panel.agentsSection()->buttons().size(), 1u);
        const QPointer<QWidget> coming = panel.agentsSection()->buttons().front();
        ASSERT_NE(coming.data(), going.data());
        // A row that is hidden or already destroyed counts as 0, so the samples can go on after
        // the old row has been cleared away.
        const auto seen = [](const QPointer<QWidget>& row) { return row && row->isVisible() ? drawnOpacity(*row) : 0.0; };
        std::vector<std::pair<double, double>> both;
        std::vector<int> heights;
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            QApplication::sendPostedEvents();
            both.emplace_back(seen(going), seen(coming));
            heights.push_back(panel.height());
        }
        // A frame fails only if both rows are above 0.1, which leaves room for the faint ends of
        // the two fades to touch: 0.05 with 0.3 passes, 0.2 with 0.3 does not.
        EXPECT_TRUE(std::none_of(both.begin(), both.end(), [](const auto& seen) { return seen.first > 0.1 && seen.second > 0.1; }))
            << "old and new words at once: " << ::testing::PrintToString(both);
        // One row for one row, so the room must not close and open again in between; a dip in a
        // single frame would fail.
        EXPECT_EQ(heights, std::vector<int>(heights.size(), height));
        ASSERT_TRUE(coming);
        EXPECT_DOUBLE_EQ(drawnOpacity(*coming), 1);
        EXPECT_DOUBLE_EQ(menuBarDrawnTop(*coming), place);
    }
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

// An update that arrives while the panel is open fades in as its room opens: the rule and the footer
// glide down and the window grows with them. A later one only changes the version its row shows.
TEST_F(MenuBarPanelTest, AnUpdateArrivingWhileThePanelIsOpenOpensItsRoomAndALaterOneKeepsItsRow)
{
    AnimationClock animations{*executor};
    // Built without entering the workspace, so the update's row has to come even while the panel
    // asks to sign in.
    app::MenuBarPanel panel(*model, updater, [this] { ++opened; });
    panel.show();
    panel.adjustSize();
    QApplication::sendPostedEvents();
    auto* rule = panel.findChild<QWidget*>(QStringLiteral("rule"));
    ASSERT_NE(rule, nullptr);
    // The layout moves the rule at once and the motion offset brings it back to where it is seen,
    // so only their sum follows the glide.
    const auto ruleTop = [rule] { return rule->y() + app::motionLookOf(*rule).offset.y(); };
    std::vector<double> rulePath{ruleTop()};
    std::vector<double> heights{static_cast<double>(panel.height())};
    // The row is looked up directly after this call, so it has to be made while the call runs and
    // not on a later pass of the event loop.
    updater.updateWillInstallOnQuit("2.0", [] {});
    auto* row = panel.findChild<app::UpdateRow*>("updateRow");
    ASSERT_NE(row, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        playFrame(*executor, animations, 16ms);
        QApplication::sendPostedEvents();
        rulePath.push_back(ruleTop());
        heights.push_back(panel.height());
    }
    EXPECT_TRUE(glidesAlong(rulePath)) << ::testing::PrintToString(rulePath);
    EXPECT_TRUE(glidesAlong(heights)) << ::testing::PrintToString(heights);
    EXPECT_TRUE(row->isVisible());

    const QPointer<app::UpdateRow> kept(row);
    updater.updateWillInstallOnQuit("2.1", [] {});
    // Widgets dropped with deleteLater() die only when their deletion event is delivered. Doing
    // that here means a replaced row would already have turned the pointer null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(kept);
    EXPECT_EQ(panel.findChild<app::UpdateRow*>("updateRow"), kept.data());
    EXPECT_EQ(kept->findChild<QLabel*>("version")->text(), "Version 2.1 is ready.");
    EXPECT_NE(app::fadingTextOf(*kept->findChild<QLabel*>("version")), nullptr) << "the new version cross-fades in";
    const auto lengths = runningDurations(*kept);
    // As a set, the durations say that every animation now running lasts 220 ms, however many
    // there are. If none ran the set would be empty and the check would fail.
    EXPECT_EQ(std::set<int>(lengths.begin(), lengths.end()), std::set<int>{220});
}

TEST_F(MenuBarPanelTest, TheUpdateRowTheFooterAndTheWordmarkInEitherAppearance)
{
    app::MenuBarPanel panel(*model, updater, [this] { ++opened; });
    EXPECT_EQ(panel.findChild<QWidget*>("updateRow"), nullptr);
    std::vector<std::string> installed;
    updater.updateWillInstallOnQuit("2.0", [&] { installed.push_back("2.0"); });
    // The second update replaces the first, along with its callback, so restarting must run the
    // 2.1 installer and not the 2.0 one.
    updater.updateWillInstallOnQuit("2.1", [&] { installed.push_back("2.1"); });
    auto* row = shownChild<app::UpdateRow>(panel, "updateRow");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("version")->text(), "Version 2.1 is ready.");
    row->findChild<QAbstractButton*>("restart")->click();
    EXPECT_EQ(installed, std::vector<std::string>{"2.1"});

    auto* open = panel.findChild<app::StyledButton*>("openMainWindow");
    auto* settings = panel.findChild<app::StyledButton*>("settings");
    auto* quit = panel.findChild<app::StyledButton*>("quit");
    ASSERT_TRUE(open && settings && quit);
    EXPECT_EQ(open->text(), "Open Kestrove");
    // Styles are told apart by the address of their colour function, so a button with the same
    // colours from another style would not pass.
    EXPECT_EQ(open->body().colors, &app::PrimaryButtonStyle::colors);
    EXPECT_EQ(open->body().size, app::ControlSize::small);
    // Qt maps Ctrl in a key sequence to the Command key on macOS.
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(settings->text(), "Settings");
    EXPECT_EQ(settings->body().colors, &app::GhostButtonStyle::colors);
    EXPECT_EQ(quit->text(), "Quit");
    EXPECT_EQ(quit->body().colors, &app::GhostButtonStyle::colors);
    EXPECT_EQ(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    open->click();
    EXPECT_EQ(opened, 1);

    auto* name = panel.findChild<QLabel*>("wordmarkName");
    ASSERT_NE(name, nullptr);
    // Goes through dark and then light, so the wordmark has to follow a change on a panel that
    // already exists.
    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        app::applyAppearance(appearance == Appearance::dark ? app::AppearancePreference::dark
                                                            : app::AppearancePreference::light);
        // The panel is never shown in this test. Grabbing it makes it draw once in the new
        // appearance before its palette is read.
        panel.grab();
        EXPECT_EQ(name->palette().color(QPalette::WindowText),
                  app::toQColor(Tokens::Palette::text1.resolved(appearance)));
    }
    // The appearance belongs to the whole application, so it is put back for the tests that
    // follow. The loop above uses EXPECT, not ASSERT, so a mismatch there doesn't skip this line.
    app::applyAppearance(app::AppearancePreference::system);
}

} // namespace
} // namespace kestrove::test
