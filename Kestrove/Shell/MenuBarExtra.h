#pragma once

// The app's item in the desktop's tray: its icon is the menu-bar label (the mark and the count of
// what waits on the user, turning over as it changes), and a click opens the panel. Desktops
// without a tray reach the same panel from the app's menu.

#include "Kestrove/Brief/MenuBarLabel.h"

#include <QObject>

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace kestrove::app {

class AppModel;
class AppUpdater;
class MenuBarPanel;

// Nothing counts outside the workspace, whatever the store still holds.
MenuBarLabelInputs menuBarLabelInputs(const AppModel& model);

// The tray has no template tint of its own: the label is drawn in the light ink that reads on
// the dark panels desktops draw their trays on.
QIcon menuBarIcon(const MenuBarLabelFrame& frame);

class MenuBarExtra final : public QObject {
    Q_OBJECT

public:
    MenuBarExtra(AppModel& model, AppUpdater& updater, std::function<void()> openMainWindow,
                 QObject* parent = nullptr);
    ~MenuBarExtra() override;

    // Whether the desktop shows the tray item; without one the app menu opens the panel.
    bool inTray() const noexcept { return tray_ != nullptr; }
    // Made when first opened: a start shows no panel, and a hidden one need not follow the store.
    MenuBarPanel& panel() const;
    const MenuBarLabel& label() const noexcept { return *label_; }

private:
    void refreshLabel();
    void showLabel();

    AppModel& model_;
    AppUpdater& updater_;
    std::function<void()> openMainWindow_;
    mutable MenuBarPanel* panel_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    std::unique_ptr<MenuBarLabel> label_;
    bool refreshScheduled_ = false;
};

} // namespace kestrove::app
