#pragma once

// The app's own menu items: their texts, shortcuts, whether they exist and whether they can be
// chosen, from the state they read. The menu bar rebuilds from this whenever that state changes.

#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

enum class MenuCommand {
    checkForUpdates,
    restartToUpdate,
    newProject,
    newCategory,
    addTranscript,
    importTasks,
    searchOrJump,
    dailyBrief,
    dashboard,
    waitingOnYou,
    back,
    refresh,
    howItWorks,
    finishSetup,
    recordThisMac,
    toggleInspector,
};

// The menu a command sits in (the app's own items, inserted into the platform's menus).
enum class MenuGroup { update, createAndFind, go, help, inspector };

struct MenuInputs {
    bool updatePending = false;
    bool canCheckForUpdates = false;
    bool canCreateProjects = false;
    bool canEditCategories = false;
    bool canImportTasks = false;
    bool isGuest = false;
    bool hasTaskPages = false;
    bool inWorkspace = false;
    bool canRevisitSetup = false;
    bool setupStopOpen = false;
    bool canFinishSetup = false;
    bool canRecordThisMac = false;
    bool inspectorPresented = false;
    bool shownTaskUnavailable = false;
};

struct MenuItem {
    MenuCommand command;
    MenuGroup group;
    std::string text;
    // Qt's portable key sequence text ("Ctrl+Shift+N"); empty without a shortcut.
    std::string shortcut;
    bool present = true;
    bool enabled = true;
    // A separator goes before this item.
    bool separatorBefore = false;
};

// Every item in menu order, separators marked.
std::vector<MenuItem> menuItems(const MenuInputs& inputs);

// "Import Tasks…": a Project destination whose detail is loaded, in a real workspace, where the
// user is a member, lead or admin. `role` is the detail's role, empty when unknown.
bool canImportTasks(bool projectDestination, bool detailLoaded, bool inWorkspace, bool isSample, std::string_view role);

} // namespace kestrove::app
