#pragma once

// The app's item in the desktop's tray: its icon carries the count of what waits on the user,
// and a click opens the panel that brings the main window back (and offers a pending update).
// Desktops without a tray reach the same panel from the app's menu.

#include "Platform/Time.h"

#include <QObject>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QSystemTrayIcon;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class AppUpdater;

// What the tray icon shows.
struct MenuBarLabelInputs {
    std::int64_t count = 0;
    std::optional<platform::Instant> handedOffAt;
    bool animates = false;
    friend bool operator==(const MenuBarLabelInputs&, const MenuBarLabelInputs&) = default;
};
// Nothing counts outside the workspace, whatever the store still holds.
MenuBarLabelInputs menuBarLabelInputs(const AppModel& model);

// The icon of the label: the brand bullet, with the count when there is one.
QIcon menuBarIcon(const MenuBarLabelInputs& inputs);

class MenuBarPanel final : public QWidget {
    Q_OBJECT

public:
    // `openMainWindow` opens the window "main" and brings the app forward.
    MenuBarPanel(AppModel& model, AppUpdater& updater, std::function<void()> openMainWindow,
                 QWidget* parent = nullptr);

    // Opens the panel under `anchor` (a point on the screen).
    void popUp(const QPoint& anchor);

private:
    void showPending();

    AppModel& model_;
    AppUpdater& updater_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* updateRow_ = nullptr;
};

class MenuBarExtra final : public QObject {
    Q_OBJECT

public:
    MenuBarExtra(AppModel& model, AppUpdater& updater, std::function<void()> openMainWindow,
                 QObject* parent = nullptr);
    ~MenuBarExtra() override;

    // Whether the desktop shows the tray item; without one the app menu opens the panel.
    bool inTray() const noexcept { return tray_ != nullptr; }
    MenuBarPanel& panel() const noexcept { return *panel_; }
    const MenuBarLabelInputs& label() const noexcept { return label_; }

private:
    void refreshLabel();

    AppModel& model_;
    MenuBarPanel* panel_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    MenuBarLabelInputs label_;
    bool refreshScheduled_ = false;
};

} // namespace kestrove::app
