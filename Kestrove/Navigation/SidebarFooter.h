#pragma once

// The foot of the sidebar: an update card while an update waits, a divider, and the account row
// with the person's avatar and name, the connection line, the Settings gear and the account menu.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Navigation/SidebarModel.h"
#endif

#include "Kestrove/Navigation/UpdateCard.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;

namespace kestrove {
struct Account;
struct CompanyRef;
} // namespace kestrove

namespace kestrove::app {

class AppModel;
class AppUpdater;
class ConnectionLine;
class LayoutMotion;

// The e-mail address, the company and role, Settings, and signing out (or leaving the sample
// data). The same entries in the menu button and in the row's context menu.
std::vector<SidebarMenuEntry> accountMenu(const Account& account, const std::optional<CompanyRef>& company,
                                          bool isSample);

class SidebarFooter final : public QWidget {
    Q_OBJECT

public:
    // Without an updater no update card shows.
    SidebarFooter(AppModel& model, AppUpdater* updater, QWidget* parent = nullptr);

    QWidget* accountRow() const noexcept { return accountRow_; }
    QWidget* updateCard() const noexcept { return card_; }
    ConnectionLine* connectionLine() const noexcept { return line_; }
    QAbstractButton* settingsButton() const noexcept { return settings_; }
    QAbstractButton* accountButton() const noexcept { return menuButton_; }
    // The account menu as it would open now.
    std::vector<SidebarMenuEntry> menuEntries() const;

private:
    void refreshAccount();
    void refreshUpdate();
    void openMenu(const QPoint& at);

    AppModel& model_;
    QPointer<AppUpdater> updater_;
    LayoutMotion* motion_ = nullptr;
    QWidget* cardSlot_ = nullptr;
    UpdateCard* card_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* accountRow_ = nullptr;
    QWidget* avatarSlot_ = nullptr;
    QLabel* name_ = nullptr;
    ConnectionLine* line_ = nullptr;
    QAbstractButton* settings_ = nullptr;
    QAbstractButton* menuButton_ = nullptr;
};

} // namespace kestrove::app
