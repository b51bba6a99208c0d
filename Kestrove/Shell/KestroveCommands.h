#pragma once

// The app's own menu items in the main window's menu bar: each reads the app model or the
// updater and calls one of their operations. The menus follow the state they read.

#include "Kestrove/Shell/MenuCommands.h"

#include <QObject>

#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace kestrove::app {

class AppModel;
class AppUpdater;

class KestroveCommands final : public QObject {
    Q_OBJECT

public:
    // Adds the menus ("Kestrove", "File", "View", "Go", "Help") with the app's items to `bar`.
    KestroveCommands(AppModel& model, AppUpdater& updater, QMenuBar& bar, QObject* parent = nullptr);

    // The state the items read, now.
    MenuInputs inputs() const;
    // What choosing the item does; nothing when the item may not be chosen now.
    void perform(MenuCommand command);

    QAction* action(MenuCommand command) const;
    // The menu that holds the group's items; the app adds its standard items after them.
    QMenu* menu(MenuGroup group) const;

private:
    // Texts, presence and enabling from the state, once per turn of the event loop.
    void scheduleRefresh();
    void refresh();

    AppModel& model_;
    AppUpdater& updater_;
    std::map<MenuGroup, QMenu*> menus_;
    std::map<MenuCommand, QAction*> actions_;
    bool refreshScheduled_ = false;
};

} // namespace kestrove::app
