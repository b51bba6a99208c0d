/*
 * Checks the rules that turn a plain MenuInputs value into menu items, with no model, window or
 * event loop. Each menuItems() call yields a list in which an item can be absent, greyed out or
 * renamed, and find() picks one out by its command. The import rule is a function of its own and
 * is tested on its arguments.
 */
#include "Kestrove/Shell/MenuCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::app {
namespace {

// The command must be in the list, since the result of the search is dereferenced unchecked;
// absent items are still listed, with present false. The reference points into `items`, so the
// list has to outlive it.
const MenuItem& find(const std::vector<MenuItem>& items, MenuCommand command)
{
    return *std::find_if(items.begin(), items.end(), [&](const MenuItem& item) { return item.command == command; });
}

TEST(MenuCommands, SignedOutLeavesOnlyWhatNeedsNoWorkspace)
{
    // Default inputs stand for the signed-out state.
    const auto items = menuItems(MenuInputs{});
    for (auto command : {MenuCommand::refresh, MenuCommand::newProject, MenuCommand::newCategory,
                         MenuCommand::addTranscript, MenuCommand::importTasks, MenuCommand::back,
                         MenuCommand::checkForUpdates})
        EXPECT_FALSE(find(items, command).enabled) << static_cast<int>(command);
    EXPECT_TRUE(find(items, MenuCommand::dashboard).enabled);
    EXPECT_TRUE(find(items, MenuCommand::searchOrJump).enabled);
    EXPECT_FALSE(find(items, MenuCommand::finishSetup).present) << "absent, not greyed";
    EXPECT_FALSE(find(items, MenuCommand::recordThisMac).present);
}

TEST(MenuCommands, UpdateItemsReplaceEachOther)
{
    MenuInputs in;
    in.canCheckForUpdates = true;
    auto items = menuItems(in);
    EXPECT_TRUE(find(items, MenuCommand::checkForUpdates).present && find(items, MenuCommand::checkForUpdates).enabled);
    EXPECT_FALSE(find(items, MenuCommand::restartToUpdate).present);
    // canCheckForUpdates stays true here, so a pending update alone must take the check away.
    in.updatePending = true;
    items = menuItems(in);
    EXPECT_FALSE(find(items, MenuCommand::checkForUpdates).present);
    EXPECT_EQ(find(items, MenuCommand::restartToUpdate).text, "Restart to Update");
}

TEST(MenuCommands, GuestsSetupAndInspector)
{
    MenuInputs in;
    in.isGuest = true;
    in.canRevisitSetup = true;
    in.setupStopOpen = true;
    in.inspectorPresented = true;
    in.shownTaskUnavailable = true;
    const auto items = menuItems(in);
    EXPECT_FALSE(find(items, MenuCommand::dailyBrief).enabled);
    EXPECT_FALSE(find(items, MenuCommand::waitingOnYou).enabled);
    EXPECT_FALSE(find(items, MenuCommand::howItWorks).enabled);
    EXPECT_TRUE(find(items, MenuCommand::howItWorks).present);
    // The text follows inspectorPresented even while the item is greyed out.
    EXPECT_EQ(find(items, MenuCommand::toggleInspector).text, "Hide Inspector");
    EXPECT_FALSE(find(items, MenuCommand::toggleInspector).enabled);
    EXPECT_EQ(find(items, MenuCommand::addTranscript).text, "Add call transcript\u2026");
}

TEST(MenuCommands, ImportNeedsALoadedProjectOfAMemberInARealWorkspace)
{
    // The one row that passes. Each row below breaks a single condition; the role also varies
    // between lead, admin and member, so that a refusal there is not down to the role.
    EXPECT_TRUE(canImportTasks(true, true, true, false, "lead"));
    EXPECT_FALSE(canImportTasks(false, true, true, false, "lead")) << "brief, dashboard or decisions";
    EXPECT_FALSE(canImportTasks(true, false, true, false, "admin")) << "detail not loaded";
    EXPECT_FALSE(canImportTasks(true, true, true, true, "member")) << "sample data";
    EXPECT_FALSE(canImportTasks(true, true, true, false, "guest"));
    EXPECT_FALSE(canImportTasks(true, true, true, false, ""));
}

} // namespace
} // namespace kestrove::app
