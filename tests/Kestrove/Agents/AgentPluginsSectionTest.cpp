#include "Kestrove/Agents/AgentPluginsSection.h"

#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Agents/PluginModelTestSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::agentPluginRowFace;

// One model is moved through several states. The plugins reference is to the live model, so each
// face shows what was stored last, and the order of the blocks matters.
TEST(AgentPluginsSectionFace, EachAgentSaysWhereItsPluginStands)
{
    PluginModelRig rig;
    const auto& plugins = *rig.plugins;
    // The two files work together: the first lists the plugin with its version, the second turns
    // it on.
    rig.home.write(".claude/plugins/installed_plugins.json",
                   R"({"plugins": {"kestrove@kestrove": [{"version": "1.3.9"}]}})");
    rig.home.write(".claude/settings.json", R"({"enabledPlugins": {"kestrove@kestrove": true}})");
    rig.start(rig.plugins->refreshPlans("https://work.example.com"));
    rig.finish();

    // The last argument is the version to compare with the installed one. Against the installed
    // 1.3.9, "1.3.9" reads as up to date and "1.4.0" as out of date.
    auto claude = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::string("1.3.9"));
    EXPECT_EQ(claude.status, "Installed and up to date");
    EXPECT_EQ(claude.action, std::nullopt);
    claude = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::string("1.4.0"));
    EXPECT_EQ(claude.status, "Out of date. Update it from its row under Connected agents.");
    EXPECT_TRUE(claude.attention);

    // Codex's copy answers its marketplace help without "upgrade": too old for the plugin.
    auto codex = agentPluginRowFace(PluginAgent::codex, plugins, std::nullopt);
    EXPECT_EQ(codex.status, "The Codex on this computer has no plugin command. Update Codex, then come back here. "
                            "Kestrove looks again when this window comes forward.");
    EXPECT_EQ(codex.action, std::nullopt);

    // Storing a plan by hand replaces the one the refresh arrived at, so the same rig can also
    // show an agent that was not found.
    rig.plugins->storePlan(PluginAgent::codex, PluginUpdatePlan{PluginUpdatePlan::NotFound{}});
    codex = agentPluginRowFace(PluginAgent::codex, plugins, std::nullopt);
    EXPECT_EQ(codex.guide, "Get Codex");
    EXPECT_EQ(codex.guideAddress, "https://developers.openai.com/codex/cli");

    app::AgentConfigurationScan off;
    off.turnedOff.emplace(PluginAgent::claudeCode, PluginOff::everywhere());
    // The installed version equals the one asked about below, so being out of date cannot explain
    // the status: it comes from the plugin being turned off.
    off.installedClaudePlugin = "1.4.0";
    rig.plugins->store(off);
    claude = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::string("1.4.0"));
    EXPECT_EQ(claude.status, "Turned off in Claude Code. Turn it on from its row under Connected agents.");
}

// Follows one install through its faces: ready, running, failed, then done on a second attempt.
TEST(AgentPluginsSectionFace, InstallRunsTheStepsWithTheAgentsToolAndOffersThemAfterAFailure)
{
    PluginModelRig rig;
    const auto& plugins = *rig.plugins;
    rig.runner->shared()->script = [](const ToolCommand& command) {
        // The size is checked before the index, since a command may have fewer than two arguments.
        // Only the install step fails; the steps before it succeed, so the run gets that far.
        return command.arguments.size() > 1 && command.arguments[1] == "install"
                   ? ToolOutput{1, "Error: network is down\n"}
                   : ToolOutput{0, {}};
    };
    rig.start(rig.plugins->refreshPlans("https://work.example.com"));
    rig.finish();
    auto face = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::nullopt);
    EXPECT_EQ(face.status, "No Kestrove plugin yet. Install adds it and its MCP, then opens sign-in in your browser.");
    EXPECT_EQ(face.action, "Install");

    // Forgets the calls recorded up to here, so that the checks below see the install's own
    // commands and nothing from the refresh.
    rig.runner->shared()->calls.clear();
    rig.start(rig.plugins->install(PluginAgent::claudeCode, "https://work.example.com"));
    // Read between start and finish, while the steps are still under way; after finish() the busy
    // face would be gone.
    face = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::nullopt);
    EXPECT_EQ(face.status, "Installing\u2026");
    EXPECT_FALSE(face.actionEnabled);
    EXPECT_TRUE(face.actionBusy);
    rig.finish();
    // Without this an empty list would pass the loop unnoticed, and back() would have nothing to
    // return.
    ASSERT_FALSE(rig.runner->shared()->calls.empty());
    for (const auto& call : rig.runner->shared()->calls)
        EXPECT_EQ(call.executable, rig.claude()) << "only the agent's own tool runs";
    EXPECT_EQ(rig.runner->shared()->calls.back().arguments[1], "install") << "nothing runs after the failed step";
    face = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::nullopt);
    EXPECT_EQ(face.status, "The install didn\u2019t finish");
    // The tool's output ended in a newline, which the row's words no longer have.
    EXPECT_EQ(face.agentWords, "Error: network is down");
    EXPECT_EQ(face.action, "Try again");
    ASSERT_TRUE(face.commands);
    // The step that failed was the install, yet the commands begin with adding the marketplace:
    // the person is offered the sequence from its start, not just the failed step.
    EXPECT_TRUE(face.commands->starts_with("claude plugin marketplace add ")) << *face.commands;

    // Replaces the failing script for the second attempt. The files are written only when the
    // install step runs, so the model cannot find the plugin earlier.
    rig.runner->shared()->script = [&rig](const ToolCommand& command) {
        // As Claude Code does: the plugin is listed and turned on.
        if (command.executable == rig.claude() && command.arguments.size() > 1 && command.arguments[1] == "install") {
            rig.home.write(".claude/plugins/installed_plugins.json",
                           R"({"plugins": {"kestrove@kestrove": [{"version": "1.4.0"}]}})");
            rig.home.write(".claude/settings.json", R"({"enabledPlugins": {"kestrove@kestrove": true}})");
        }
        return ToolOutput{0, {}};
    };
    rig.start(rig.plugins->install(PluginAgent::claudeCode, "https://work.example.com"));
    rig.finish();
    // The first test has a listed, enabled plugin of the matching version read "Installed and up
    // to date". Right after an install the row points to approving the connection instead.
    face = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::string("1.4.0"));
    EXPECT_EQ(face.status, "Installed on this computer. Approve the connection here when Kestrove asks.");
}

// The section over a home whose ~/.local/bin holds Claude Code, each tool run pausing a second of
// the virtual clock.
class AgentPluginsSectionTest : public AppModelTest {
protected:
    TempFolder home;
    // The pause holds an install in flight until the virtual clock is advanced, which lets a test
    // press keys or inspect the row midway.
    std::shared_ptr<PausingToolRunner> runner = std::make_shared<PausingToolRunner>(std::chrono::seconds(1));
    QWidget window;

    void SetUp() override
    {
        AppModelTest::SetUp();
        auto made = environment();
        const std::string bin = (home.path() / ".local/bin/").string();
        // The predicate stands for the file system: only the claude path exists, so no executable
        // has to be written and no other tool can be found. It holds its own copy of bin because
        // it outlives this function's locals.
        ToolFinder finder{home.path(), std::nullopt, [bin](const std::string& path) { return path == bin + "claude"; }};
        // Must be set before the environment is moved into the model on the next line.
        made.pluginUpdater = std::make_shared<PluginUpdater>(PluginUpdater{finder, runner, std::chrono::seconds(120)});
        model = std::make_unique<app::AppModel>(std::move(made));
        // Keeps the model's scan inside the temporary folder, the same home the tool finder uses.
        model->agentPlugins()->setScanHome(home.path());
    }
    void TearDown() override
    {
        // The window is a member and lives on past this function, so it is taken off the screen
        // before the base class takes its part down.
        window.hide();
        AppModelTest::TearDown();
    }
    // Claude Code ready to install, its install step failing; Codex not on this computer.
    void readyToFailInstalling()
    {
        runner->shared()->script = [](const ToolCommand& command) {
            return command.arguments.size() > 1 && command.arguments[1] == "install" ? ToolOutput{1, "Error: offline\n"}
                                                                                     : ToolOutput{0, {}};
        };
        const auto claude = home.path() / ".local/bin/claude";
        // Both plans are stored directly, so no refresh has to run and the runner's calls come
        // from the install alone.
        model->agentPlugins()->storePlan(PluginAgent::claudeCode, PluginUpdatePlan{PluginUpdatePlan::Ready{claude}});
        model->agentPlugins()->storePlan(PluginAgent::codex, PluginUpdatePlan{PluginUpdatePlan::NotFound{}});
    }
    // Runs Claude Code's install steps to their end; whether they ended.
    bool installEnds()
    {
        // Each tool run takes one virtual second. The limit of 20 turns an install that never ends
        // into a false result instead of an endless loop.
        for (int second = 0; second < 20 && model->agentPlugins()->installRun(PluginAgent::claudeCode).running; ++second)
            advance(std::chrono::seconds(1));
        QApplication::processEvents();
        return !model->agentPlugins()->installRun(PluginAgent::claudeCode).running;
    }
    // Looks the button up afresh through the row's key, the agent's enum value. Callers ask again
    // after each change, since a row may have been made anew and an older pointer would then
    // dangle. Null when there is no such row or it has no action.
    QPushButton* actionOf(const app::AgentPluginsSection& section, PluginAgent agent) const
    {
        QWidget* row = section.rows()->row(app::RowKey(static_cast<std::int64_t>(agent)));
        return row ? row->findChild<QPushButton*>(QStringLiteral("agentPluginAction")) : nullptr;
    }
};

// Install pressed from the keyboard keeps it while the steps run, heard busy and taking no second
// press; once the steps end, the keyboard is still on the row's action.
TEST_F(AgentPluginsSectionTest, InstallPressedFromTheKeyboardKeepsItWhileTheStepsRun)
{
    readyToFailInstalling();
    auto* section = new app::AgentPluginsSection(*model, &window);
    (new QVBoxLayout(&window))->addWidget(section);
    window.show();
    run();
    QPushButton* install = actionOf(*section, PluginAgent::claudeCode);
    ASSERT_TRUE(install);
    ASSERT_TRUE(pressWithKeyboard(*install));
    run();
    // Compares pointers, not texts: a new button that looked the same would have lost the
    // keyboard.
    ASSERT_EQ(actionOf(*section, PluginAgent::claudeCode), install) << "the row is kept while it runs";
    EXPECT_TRUE(keyboardKeptOn(*install, true));
    // Counted while the first step is held by its pause. The clock is not advanced before the
    // second count, so a higher number could only come from the extra key presses.
    const std::size_t runs = runner->shared()->calls.size();
    QTest::keyClick(install, Qt::Key_Space);
    QTest::keyClick(install, Qt::Key_Return);
    run();
    EXPECT_EQ(runner->shared()->calls.size(), runs) << "no second install";

    // Asserted rather than expected, because the texts checked next exist only once the steps have
    // ended.
    ASSERT_TRUE(installEnds());
    QPushButton* again = actionOf(*section, PluginAgent::claudeCode);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), QStringLiteral("Try again"));
    EXPECT_TRUE(keyboardKeptOn(*again, false));

    // Try again makes the row anew without the failure's words: its action keeps the keyboard, busy.
    QTest::keyClick(again, Qt::Key_Space);
    run();
    QPushButton* retrying = actionOf(*section, PluginAgent::claudeCode);
    ASSERT_TRUE(retrying);
    EXPECT_TRUE(keyboardKeptOn(*retrying, true));
    ASSERT_TRUE(installEnds());
    again = actionOf(*section, PluginAgent::claudeCode);
    ASSERT_TRUE(again);
    EXPECT_TRUE(keyboardKeptOn(*again, false));
}

// Install pressed, the row's status takes one line where it took two: the row closes inside its
// card on the curve and the row below glides up, the button widening as it reads Installing.
TEST_F(AgentPluginsSectionTest, ARowThatTakesFewerLinesClosesAsTheRowBelowGlides)
{
    // False means that motion is not reduced, so the change is animated and there are frames to
    // watch.
    app::ManualReduceMotion moving(false, QApplication::instance());
    const auto claude = home.path() / ".local/bin/claude";
    model->agentPlugins()->storePlan(PluginAgent::claudeCode, PluginUpdatePlan{PluginUpdatePlan::Ready{claude}});
    // The Codex row is wanted only as the row below, whose position shows the glide.
    model->agentPlugins()->storePlan(PluginAgent::codex, PluginUpdatePlan{PluginUpdatePlan::NotFound{}});
    auto* section = new app::AgentPluginsSection(*model, &window);
    withNeighbourBelow(window, *section, 40);
    // The width matters: the status has to wrap to two lines before the press for the row to have
    // a line to lose.
    window.resize(560, 600);
    window.show();
    run();
    QPushButton* install = actionOf(*section, PluginAgent::claudeCode);
    ASSERT_TRUE(install);
    const QWidget* codex = section->rows()->row(app::RowKey(static_cast<std::int64_t>(PluginAgent::codex)));
    // The resting position, taken before the press, against which the end of the glide is
    // measured.
    const int before = drawnPart(*codex).drawn.top();
    std::vector<double> glides;
    // The first function makes the change; the second notes where the Codex row is drawn as the
    // frames pass.
    const auto findings = watchChange(window, *executor, [&] {
        install->click();
        run();
    }, [&] { glides.push_back(drawnPart(*codex).drawn.top()); });
    EXPECT_EQ(findings, std::vector<std::string>{});
    // Positions grow downwards, so a smaller top means the row ended higher up.
    EXPECT_LT(glides.back(), before) << "the status took one line fewer";
    EXPECT_TRUE(glidesAlong(glides)) << "the row below glides up";
}

// A failed install brings the agent's words and the commands to run by hand into the row, and Try
// again takes them out: the row takes each in place, its name, status and action staying drawn
// whole, the lines fading in or leaving their picture fading, as the row below glides with the
// hairline over it.
TEST_F(AgentPluginsSectionTest, ARowTakesItsFailureLinesInPlaceOnTheCardsMotion)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    readyToFailInstalling();
    auto* section = new app::AgentPluginsSection(*model, &window);
    withNeighbourBelow(window, *section, 40);
    window.resize(560, 700);
    window.show();
    run();
    // A QPointer turns null when its widget is deleted, so the checks below can tell a kept row
    // from one that was replaced, without touching freed memory.
    const QPointer<QWidget> row = section->rows()->row(app::RowKey(static_cast<std::int64_t>(PluginAgent::claudeCode)));
    const QWidget* codex = section->rows()->row(app::RowKey(static_cast<std::int64_t>(PluginAgent::codex)));
    const QPointer<QPushButton> action = actionOf(*section, PluginAgent::claudeCode);
    ASSERT_TRUE(row && codex && action);
    action->click();
    run();
    // Moves on the motion that the press itself began, so that it does not mix with the frames of
    // the first step.
    stepMotions(window, 1);
    // The order is fixed: trying again needs the failure that the first step leaves behind.
    // linesCome says whether the step brings the failure's lines or takes them away.
    const struct {
        const char* name;
        std::function<void()> change;
        bool linesCome;
    } steps[] = {{"the install fails", [&] { ASSERT_TRUE(installEnds()); }, true},
                 {"try again",
                  [&] {
                      actionOf(*section, PluginAgent::claudeCode)->click();
                      run();
                  },
                  false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(row) << "the row is kept";
        const QPointer<QWidget> status = row->findChild<QWidget*>(QStringLiteral("agentPluginStatus"));
        std::vector<double> below;
        // whole counts the frames in which status and action are fully opaque and must end equal
        // to frames; linesFading counts those in which the lines are seen partly faded.
        int whole = 0, frames = 0, linesFading = 0;
        const auto findings = watchChange(window, *executor, step.change, [&] {
            below.push_back(drawnPart(*codex).drawn.top());
            // The hairline over the row below goes with it: looked for in the gap between its
            // words and its button, from the card's top down.
            const QWidget* buttons = codex->findChild<QWidget*>(QStringLiteral("agentPluginButtons"));
            // Eight pixels left of the buttons, in the window's coordinates, because the picture
            // is of the whole window.
            const int x = buttons->mapTo(&window, QPoint(-8, 0)).x();
            const QImage shot = window.grab().toImage();
            std::optional<int> line;
            const auto ink = [&shot, x](int y) { return qGray(shot.pixel(x, y)); };
            // A pixel counts as the hairline when it is more than 4 grey levels darker than both
            // the one above and the one below: 230 between two of 240 counts, 237 does not. The
            // bounds keep both neighbours inside the picture, and the first match ends the search.
            for (int y = drawnPart(*row).drawn.top() + 1; y + 1 < shot.height() && !line; ++y)
                if (ink(y) + 4 < ink(y - 1) && ink(y) + 4 < ink(y + 1)) line = y;
            EXPECT_TRUE(line && std::abs(*line - below.back()) <= 1)
                << "the hairline at " << (line ? *line : -1) << ", the row below at " << below.back() << ", frame "
                << frames;
            ++frames;
            whole += status && action && drawnOpacity(*status) == 1 && drawnOpacity(*action) == 1;
            // The row is used below, so a frame in which it is gone ends here; the checks after
            // the change report the loss.
            if (!row) return;
            // Lines that leave are already out of the row and only their picture fades, so that
            // picture is looked for in the section. Lines that come are the real widget, found in
            // the row.
            if (!step.linesCome) {
                linesFading += seenLeavingPicture(*section) != nullptr;
                return;
            }
            if (const auto* commands = row->findChild<QWidget*>(QStringLiteral("agentPluginCommands")))
                linesFading += drawnOpacity(*commands) > 0 && drawnOpacity(*commands) < 1;
        });
        EXPECT_EQ(findings, std::vector<std::string>{});
        ASSERT_EQ(section->rows()->row(app::RowKey(static_cast<std::int64_t>(PluginAgent::claudeCode))), row.data());
        EXPECT_EQ(actionOf(*section, PluginAgent::claudeCode), action.data());
        EXPECT_EQ(whole, frames) << "the name, status and action stay drawn";
        // Once the change is over the commands are there after the failure and gone after trying
        // again.
        EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("agentPluginCommands")) != nullptr, step.linesCome);
        // At least three frames partway are asked for, so lines that simply appear or vanish do
        // not pass.
        EXPECT_GT(linesFading, 2) << "the lines are seen fading";
        EXPECT_TRUE(glidesAlong(below)) << "the row below glides";
    }
}

} // namespace
} // namespace kestrove::test
