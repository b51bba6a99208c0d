#pragma once

// The content of the Settings window: a row of tabs over one pane per settings tab, the selected
// one being AppModel.settingsTab, so any screen opens the window on a chosen pane. Two panes show
// only to an admin of the current company; every pane has a fixed width and a preferred height,
// fitted to the room the window's screen offers.

#include "Kestrove/Model/AppModelTypes.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <map>
#include <optional>
#include <string_view>
#include <vector>

class QStackedLayout;

namespace kestrove {
enum class CompanyRole;
}

namespace kestrove::app {

class AppModel;
class SettingsTabButton;

// One pane of the window: its tab, the tab's title and icon, and the pane's size.
struct SettingsPaneInfo {
    SettingsTab tab;
    std::string_view title;
    std::string_view symbol;
    QSize size;
    // A stack of the model's toasts lies over the pane's foot.
    bool toasts = true;
    // Shown only to an admin of the current company.
    bool adminOnly = false;
    // Builds the pane; null while the window has no pane for the tab yet.
    QWidget* (*make)(AppModel&) = nullptr;
};

// Every pane, in tab order.
const std::vector<SettingsPaneInfo>& settingsPanes();
// The title of `tab`'s tab.
std::string_view settingsPaneTitle(SettingsTab tab);
// The panes a user of `role` in the current company (none: no current company) sees.
std::vector<SettingsPaneInfo> settingsPanesFor(const std::optional<CompanyRole>& role,
                                               const std::vector<SettingsPaneInfo>& panes = settingsPanes());
// The pane shown for the selected tab: that one when it is offered, else the first offered, so the
// window never opens empty on a tab whose pane is missing.
SettingsTab shownSettingsTab(SettingsTab selected, const std::vector<SettingsPaneInfo>& panes);
// Where the selection goes when the role changes while the window is open: to General from an
// admin's pane, once the user is no admin. None: it stays.
std::optional<SettingsTab> settingsTabAfterRoleChange(SettingsTab selected, const std::optional<CompanyRole>& role);

// The smallest height of every pane.
inline constexpr int settingsPaneMinimumHeight = 360;
// What the window's frame takes while no room has been measured.
inline constexpr int settingsChromeEstimate = 90;
// A pane's height: its preferred height, lowered to the room the screen offers (measured, else the
// main screen's visible height less the estimated frame; unbounded with neither), never below 360.
int settingsPaneHeight(int preferred, std::optional<int> room, std::optional<int> mainScreenVisibleHeight);
// The room a window has for its content on a screen: the screen's visible height less the
// window's frame (its whole height less its content's).
int settingsScreenRoom(int frameHeight, int contentHeight, int screenVisibleHeight);

// Measures the room of the window that holds `view`: when the view is first shown in a window, when
// that window changes screen and when the screens change. Each measurement arrives one event-loop
// turn later and is kept only when it differs.
class ScreenRoomReader final : public QObject {
    Q_OBJECT

public:
    explicit ScreenRoomReader(QWidget& view);
    ~ScreenRoomReader() override;

    const std::optional<int>& room() const noexcept { return room_; }
    // Takes a measured room; tells only a changed one.
    void report(int room);
    // Measures now (the answer comes a turn later).
    void measure();

signals:
    void roomChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();

    QPointer<QWidget> view_;
    QPointer<QObject> window_;
    std::vector<QMetaObject::Connection> connections_;
    std::optional<int> room_;
};

class SettingsView final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsView(AppModel& model, QWidget* parent = nullptr);
    ~SettingsView() override;

    SettingsTab shownTab() const noexcept { return shown_; }
    // The pane of a tab; none for a tab that is not offered now.
    QWidget* pane(SettingsTab tab) const;
    QWidget* tabButton(SettingsTab tab) const;
    ScreenRoomReader& roomReader() const noexcept { return *reader_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void roleChanged();
    void fitPanes();
    std::optional<CompanyRole> role() const;

    AppModel& model_;
    QStackedLayout* stack_ = nullptr;
    ScreenRoomReader* reader_ = nullptr;
    std::map<SettingsTab, QWidget*> panes_;
    std::map<SettingsTab, SettingsTabButton*> tabs_;
    std::vector<SettingsPaneInfo> offered_;
    std::optional<CompanyRole> role_;
    SettingsTab shown_ = SettingsTab::general;
};

} // namespace kestrove::app
