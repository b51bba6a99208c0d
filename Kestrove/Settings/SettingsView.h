#pragma once

// The content of the Settings window: a row of tabs over one pane per settings tab, the selected
// one being AppModel.settingsTab, so any screen opens the window on a chosen pane. Only the panes
// that are built are listed (settingsPanes); the others join that list as they are built.

#include "Kestrove/Model/AppModelTypes.h"

#include <QSize>
#include <QWidget>

#include <map>
#include <string_view>
#include <vector>

class QStackedLayout;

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
};

// The panes the window offers, in tab order.
const std::vector<SettingsPaneInfo>& settingsPanes();
// The pane shown for the selected tab: that one when it is offered, else the first offered, so the
// window never opens empty on a tab whose pane is missing.
SettingsTab shownSettingsTab(SettingsTab selected, const std::vector<SettingsPaneInfo>& panes);

class SettingsView final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsView(AppModel& model, QWidget* parent = nullptr);
    ~SettingsView() override;

    SettingsTab shownTab() const noexcept { return shown_; }
    // The pane of a tab; none for a tab that is not offered.
    QWidget* pane(SettingsTab tab) const;
    QWidget* tabButton(SettingsTab tab) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    AppModel& model_;
    QStackedLayout* stack_ = nullptr;
    std::map<SettingsTab, QWidget*> panes_;
    std::map<SettingsTab, SettingsTabButton*> tabs_;
    SettingsTab shown_ = SettingsTab::general;
};

} // namespace kestrove::app
