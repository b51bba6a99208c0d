/*
 * Checks what the menu bar label, its icon and its panel show as the app's phase and the stored
 * records change. The first test computes the label's inputs straight from the model; the others
 * build a whole MenuBarExtra and call run() after a change, before reading the widgets. The store
 * keeps its records across phase changes, so the phase alone has to hide them.
 */
#include "Kestrove/Shell/MenuBarExtra.h"

#include "Kestrove/Brief/MenuBarPanel.h"

#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"

#include <QIcon>

namespace kestrove::test {
namespace {

using MenuBarExtraTest = AppModelTest;

TEST_F(MenuBarExtraTest, TheLabelCountsOnlyInTheWorkspace)
{
    signIn();
    Overview overview;
    overview.board.decisions = 4;
    overview.agentHandedOffAt = at("2026-03-05T09:00:00Z");
    model->store()->setOverview(overview);

    // Launching, then signed out: whatever the store still holds.
    for (const auto next : {app::AppPhase::signedOut, app::AppPhase::workspace}) {
        // Read before the phase moves on: the first pass sees launching, the second signedOut, and
        // the loop leaves the model in the workspace. The overview is never set again, so the 4
        // read below is the one that was stored all along.
        const auto inputs = app::menuBarLabelInputs(*model);
        EXPECT_EQ(inputs.count, 0);
        EXPECT_FALSE(inputs.handedOffAt);
        model->setPhase(next);
    }
    const auto inputs = app::menuBarLabelInputs(*model);
    EXPECT_EQ(inputs.count, 4);
    EXPECT_EQ(inputs.handedOffAt, at("2026-03-05T09:00:00Z"));
}

// The label follows the store as the model announces it, and its icon carries the number.
TEST_F(MenuBarExtraTest, TheLabelFollowsTheStoreAndItsIconTheNumber)
{
    app::FakeFramework::Log log;
    app::AppUpdater updater(std::make_unique<app::FakeFramework>(log), [] { return std::optional<std::filesystem::path>(); });
    app::MenuBarExtra extra(*model, updater, [] {});
    EXPECT_EQ(extra.label().inputs().count, 0);
    enterWorkspace();
    Inbox inbox;
    // Three default items are enough, as only their number matters here: the label must read 3. In
    // the test above the count comes from the overview's decisions instead.
    inbox.items.resize(3);
    model->store()->setReceivedInbox(inbox);
    run();
    EXPECT_EQ(extra.label().inputs().count, 3);
    EXPECT_EQ(extra.label().accessibilityLabel(), "Kestrove, 3 decisions waiting");
    model->setPhase(app::AppPhase::signedOut);
    run();
    EXPECT_EQ(extra.label().inputs().count, 0);

    // The two icons differ only in the count, 0 against 3, so the extra width is the number's,
    // while the height must stay the same to fit the bar.
    const auto markOnly = app::menuBarIcon({0, 1, 1}).availableSizes();
    const auto withNumber = app::menuBarIcon({3, 1, 1}).availableSizes();
    ASSERT_FALSE(markOnly.empty());
    ASSERT_FALSE(withNumber.empty());
    EXPECT_GT(withNumber.front().width(), markOnly.front().width());
    EXPECT_EQ(withNumber.front().height(), markOnly.front().height());
}

// The panel is made when first opened: made after the store moved on, it shows where things stand
// then, and from then on follows them.
TEST_F(MenuBarExtraTest, APanelMadeLateShowsTheWorkspaceAsItIsAndFollowsIt)
{
    app::FakeFramework::Log log;
    app::AppUpdater updater(std::make_unique<app::FakeFramework>(log), [] { return std::optional<std::filesystem::path>(); });
    // Declared after the updater it refers to, so it is destroyed before it.
    app::MenuBarExtra extra(*model, updater, [] {});
    enterWorkspace();
    Overview overview;
    overview.board.decisions = 2;
    model->store()->setOverview(overview);
    run();
    // The first call comes after the overview is stored, so the panel cannot rely on having heard
    // that change. The second call must return the same object.
    auto& panel = extra.panel();
    EXPECT_EQ(&panel, &extra.panel());
    auto* workspace = panel.findChild<QWidget*>(QStringLiteral("workspaceBlock"));
    auto* signIn = panel.findChild<QWidget*>(QStringLiteral("signInNote"));
    ASSERT_TRUE(workspace && signIn);
    // The panel itself is never shown, so isVisible() would be false for both blocks;
    // isVisibleTo() asks whether a block would show if the panel did.
    EXPECT_TRUE(workspace->isVisibleTo(&panel));
    EXPECT_FALSE(signIn->isVisibleTo(&panel));
    model->setPhase(app::AppPhase::signedOut);
    run();
    EXPECT_FALSE(workspace->isVisibleTo(&panel));
    EXPECT_TRUE(signIn->isVisibleTo(&panel));
}

} // namespace
} // namespace kestrove::test
