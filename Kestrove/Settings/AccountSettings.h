#pragma once

// The Settings window's Account pane: who is signed in, with which access and on which server;
// the two preferences the server keeps for the account (clarifying captured Tasks, where added
// Tasks start); and signing out or leaving the sample data.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace kestrove {
struct Account;
struct CompanyRef;
}

namespace kestrove::app {

class AppModel;
class GroupedFormRadio;
class KestroveSwitch;
class StyledButton;
class ThemedLabel;

struct AccountSettingsFace {
    // Name, e-mail address and access: only with an account.
    std::optional<std::string> name;
    std::optional<std::string> emailAddress;
    std::optional<std::string> access;
    std::string server;
    bool showsClarify = false;
    bool clarify = false;
    // A change on its way: the control waits for it, keeping the keyboard that changed it.
    bool clarifyBusy = false;
    bool showsPlacement = false;
    // top or bottom: an unknown placement shows as top.
    NewTaskPlacement placement = NewTaskPlacement::top;
    bool placementBusy = false;
    std::string footText;
    // "Sign out" or "Leave sample data"; none outside the workspace.
    std::optional<std::string> button;

    friend bool operator==(const AccountSettingsFace&, const AccountSettingsFace&) = default;
};

struct AccountSettingsInputs {
    const std::optional<Account>* account = nullptr;
    const std::optional<CompanyRef>* company = nullptr;
    bool isSample = false;
    std::string serverURL;
    AppPhase phase = AppPhase::launching;
    bool savingClarify = false;
    // What the press asked for, shown while it is saved; the stored value shows again after.
    bool askedClarify = false;
    bool savingPlacement = false;
    // The placement chosen, shown while it is saved, as the clarify switch's value is.
    NewTaskPlacement askedPlacement = NewTaskPlacement::top;
};

AccountSettingsFace accountSettingsFace(const AccountSettingsInputs& inputs);
// "Company admin · Larkfield", or "No company".
std::string accountAccessText(const std::optional<CompanyRef>& company);

class AccountSettings final : public QWidget {
    Q_OBJECT

public:
    explicit AccountSettings(AppModel& model, QWidget* parent = nullptr);
    ~AccountSettings() override;

    AccountSettingsFace face() const;
    bool savingClarify() const noexcept { return savingClarify_; }
    bool savingPlacement() const noexcept { return savingPlacement_; }
    KestroveSwitch* clarifySwitch() const noexcept { return clarify_; }
    GroupedFormRadio* placementChoice(NewTaskPlacement placement) const;
    StyledButton* signOutButton() const noexcept { return signOut_; }

    void setClarify(bool on);
    void choosePlacement(NewTaskPlacement placement);
    void signOut();
    void finishSavingClarify();
    void finishSavingPlacement();

private:
    // `pressed`: the clarify switch's value changes by the press or its save's end, so it glides.
    void refresh(bool pressed = false);

    QPointer<AppModel> model_;
    QWidget* identity_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* email_ = nullptr;
    ThemedLabel* access_ = nullptr;
    ThemedLabel* server_ = nullptr;
    QWidget* nameRow_ = nullptr;
    QWidget* emailRow_ = nullptr;
    QWidget* accessRow_ = nullptr;
    QWidget* clarifySection_ = nullptr;
    KestroveSwitch* clarify_ = nullptr;
    QWidget* placementSection_ = nullptr;
    GroupedFormRadio* top_ = nullptr;
    GroupedFormRadio* bottom_ = nullptr;
    ThemedLabel* foot_ = nullptr;
    StyledButton* signOut_ = nullptr;
    bool savingClarify_ = false;
    bool askedClarify_ = false;
    bool savingPlacement_ = false;
    NewTaskPlacement askedPlacement_ = NewTaskPlacement::top;
};

} // namespace kestrove::app
