/*
 * Puts the buttons and the detail text of a plugin fix over one shared model and checks that they
 * follow it. A click starts work in the model, the rig's executor moves that work on, and the
 * widgets then show the new phase without the test updating them. Removing a server differs: its
 * click only calls back to ask.
 */
#include "Kestrove/Agents/PluginFixViews.h"

#include "Kestrove/Views/CommandBox.h"
#include "tests/Kestrove/Agents/PluginModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::PluginFix;

// Null while the commands are folded, since dynamic_cast passes a null pointer through.
app::CommandBox* pluginFixViewCommands(const app::PluginFixDetail& detail)
{
    return dynamic_cast<app::CommandBox*>(detail.findChild<QWidget*>(QStringLiteral("pluginFixCommands")));
}

// Adds " (off)" to disabled buttons, so one comparison covers order, label and state, as in
// "Updating (off)".
std::vector<std::string> pluginFixViewTitles(const app::PluginFixAction& action)
{
    std::vector<std::string> titles;
    for (auto* button : action.buttons())
        titles.push_back(button->text().toStdString() + (button->isEnabled() ? "" : " (off)"));
    return titles;
}

class PluginFixViewsTest : public ::testing::Test {
protected:
    QtMessageGuard qtMessages;
    PluginModelRig rig;
    std::shared_ptr<Executor> executor() { return std::static_pointer_cast<Executor>(rig.executor); }
    void TearDown() override
    {
        rig.finish();
        // deleteLater() only queues a deletion. Delivering it here lets the check below catch
        // messages from those destructors too.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

TEST_F(PluginFixViewsTest, UpdateRunsInTheModelAndTheButtonFollowsItsPhase)
{
    const PluginFix update{PluginFix::Update{PluginAgent::claudeCode, "1.3.9", "1.4.0"}};
    app::PluginFixAction action(update, rig.plugins, "https://work.example.com", nullptr, executor());
    app::PluginFixDetail detail(update, AgentHealth::State{AgentHealth::State::PluginOutdated{"1.3.9", "1.4.0"}},
                                rig.plugins, rig.home.path().string(), executor());
    EXPECT_EQ(pluginFixViewTitles(action), std::vector<std::string>{"Update"});
    ASSERT_NE(detail.commandsToggle(), nullptr);
    EXPECT_EQ(pluginFixViewCommands(detail), nullptr) << "the commands start folded";
    detail.commandsToggle()->click();
    EXPECT_TRUE(detail.showsCommands());
    ASSERT_NE(pluginFixViewCommands(detail), nullptr);
    EXPECT_EQ(pluginFixViewCommands(detail)->text(),
              "claude plugin marketplace update kestrove\nclaude plugin update kestrove@kestrove");

    action.buttons().front()->click();
    rig.settle();
    EXPECT_EQ(pluginFixViewTitles(action), std::vector<std::string>{"Updating (off)"});
    EXPECT_EQ(detail.text().title, "Updating the Kestrove plugin to 1.4.0\u2026");
    // finish() watches only tasks passed to rig.start(), and this one was started by the click, so
    // the clock is stepped by hand. Two tool runs of one second each fit well within five.
    rig.runFor(5);
    EXPECT_TRUE(pluginFixViewTitles(action).empty()) << "nothing to press while the restart waits";
    EXPECT_EQ(detail.text().title, "Updated to 1.4.0 on this computer");
    ASSERT_EQ(rig.runner->shared()->calls.size(), 2u);
    for (const auto& call : rig.runner->shared()->calls) EXPECT_EQ(call.executable, rig.claude());
}

TEST_F(PluginFixViewsTest, TheRemoveButtonOnlyAsks)
{
    const PluginFix plain{PluginFix::PlainServer{{PlainMCPServer{"hand", std::nullopt}}, "1.4.0"}};
    int asked = 0;
    app::PluginFixAction action(plain, rig.plugins, "https://work.example.com", [&asked] { ++asked; }, executor());
    ASSERT_EQ(pluginFixViewTitles(action), std::vector<std::string>{"Remove server\u2026"});
    action.buttons().front()->click();
    // Gives a tool run the chance to start, so that the empty call list means something.
    rig.settle();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(rig.runner->shared()->calls.empty());
}

} // namespace
} // namespace kestrove::test
