/*
 * Decides the menu's contents from the flags alone, with no access to the model or to Qt. The same
 * inputs give the same list, so it can be rebuilt on each change and applied to existing actions.
 */
#include "Kestrove/Shell/MenuCommands.h"

#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopyTaskTransfer.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Copy/CopyUpdates.h"

namespace kestrove::app {

std::vector<MenuItem> menuItems(const MenuInputs& in)
{
    using C = MenuCommand;
    using G = MenuGroup;
    // Leaves separatorBefore false; the loop below sets it.
    const auto item = [](C command, G group, std::string_view text, std::string shortcut, bool present, bool enabled) {
        return MenuItem{command, group, std::string(text), std::move(shortcut), present, enabled, false};
    };
    // Each command appears exactly once whatever the inputs, because the menu bar keeps one action
    // per command. An item that does not apply gets present = false. With updatePending true, for
    // example, checkForUpdates is absent and restartToUpdate present, so the two swap places. A
    // guest still sees dailyBrief and waitingOnYou, but disabled.
    std::vector<MenuItem> items{
        item(C::checkForUpdates, G::update, Copy::Updates::checkForUpdates, "", !in.updatePending, in.canCheckForUpdates),
        item(C::restartToUpdate, G::update, Copy::Updates::restartToUpdateCommand, "", in.updatePending, true),
        item(C::newProject, G::createAndFind, "New Project\u2026", "Ctrl+Shift+N", true, in.canCreateProjects),
        item(C::newCategory, G::createAndFind, Copy::Categories::newCategory, "Ctrl+Alt+N", true, in.canEditCategories),
        item(C::addTranscript, G::createAndFind, std::string(Copy::Transcripts::addCallTranscript) + "\u2026",
             "Ctrl+Shift+T", true, in.canCreateProjects),
        item(C::importTasks, G::createAndFind, Copy::TaskTransfer::importTasks, "", true, in.canImportTasks),
        item(C::searchOrJump, G::createAndFind, "Search or Jump To\u2026", "Ctrl+K", true, true),
        item(C::dailyBrief, G::go, Copy::Brief::dailyBrief, "Ctrl+1", true, !in.isGuest),
        item(C::dashboard, G::go, Copy::dashboard, "Ctrl+2", true, true),
        item(C::waitingOnYou, G::go, Copy::waitingOnYou, "Ctrl+3", true, !in.isGuest),
        item(C::back, G::go, "Back", "Ctrl+[", true, in.hasTaskPages),
        item(C::refresh, G::go, "Refresh", "Ctrl+R", true, in.inWorkspace),
        item(C::howItWorks, G::help, Copy::Setup::howItWorksMenu, "", true, in.canRevisitSetup && !in.setupStopOpen),
        item(C::finishSetup, G::help, Copy::Setup::finishSetupMenu, "", in.canFinishSetup, true),
        item(C::recordThisMac, G::help, Copy::Recording::menuCommand, "", in.canRecordThisMac, true),
        item(C::toggleInspector, G::inspector, in.inspectorPresented ? "Hide Inspector" : "Show Inspector", "Ctrl+Alt+I",
             true, !in.shownTaskUnavailable),
    };
    // Sets Back and Refresh each apart: the Go menu reads three destinations, a separator, Back, a
    // separator, Refresh.
    for (auto& entry : items)
        entry.separatorBefore = entry.command == C::back || entry.command == C::refresh;
    return items;
}

// Every condition must hold. A "lead" with the detail loaded passes in a real workspace but not in
// the sample one, and an empty or unlisted role fails. The comparison is exact, so "Lead" would
// fail too.
bool canImportTasks(bool projectDestination, bool detailLoaded, bool inWorkspace, bool isSample, std::string_view role)
{
    return projectDestination && detailLoaded && inWorkspace && !isSample &&
           (role == "member" || role == "lead" || role == "admin");
}

} // namespace kestrove::app
