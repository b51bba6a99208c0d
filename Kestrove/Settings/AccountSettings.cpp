/*
 * Turns the signed-in account, its company, the server address and any save in progress into one
 * plain value, AccountSettingsFace, and copies that value onto the pane's widgets. Inputs are
 * gathered from the model and its store by face(), a free function decides what they mean, and
 * refresh() applies the outcome, so the widgets never hold state of their own that matters. A
 * press records the value asked for and a saving flag, refreshes, then spawns a coroutine that
 * writes to the store. That coroutine comes back through a finish method, which clears the flag so
 * that the stored value shows again.
 */
#include "Kestrove/Settings/AccountSettings.h"

#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Settings/SettingsPaneParts.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyCommandBar.h"
#include "KestroveKit/Copy/CopyPriority.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

constexpr std::string_view accountSampleNote = "Sample data is read-only.";
constexpr std::string_view accountServerNote = "To use another server, sign out and choose it on the sign-in screen.";

// Both pointers are QPointers taken by value because the model or the pane may be destroyed while
// the save is awaited; each is tested just before it is used.
Task<void> saveAccountClarify(QPointer<AppModel> model, QPointer<AccountSettings> pane, bool on)
{
    if (model) {
        // The store is copied into the operation here, so the write goes to the store that was
        // current when the save began, even if the model has moved to another one since.
        AppModel::Operation operation = [store = model->store(), on]() -> Task<void> {
            return store->setClarifyTasks(on);
        };
        co_await model->perform(std::nullopt, std::move(operation));
    }
    // Called whatever perform returned and even when the model was already gone. Otherwise the
    // pane would stay in its saving state and setClarify would refuse later presses.
    if (pane) pane->finishSavingClarify();
}

// Follows the same path as saveAccountClarify, but ends in finishSavingPlacement, since the two
// preferences have separate flags and can be saved at the same time.
Task<void> saveAccountPlacement(QPointer<AppModel> model, QPointer<AccountSettings> pane, NewTaskPlacement placement)
{
    if (model) {
        AppModel::Operation operation = [store = model->store(), placement]() -> Task<void> {
            return store->setNewTaskPlacement(placement);
        };
        co_await model->perform(std::nullopt, std::move(operation));
    }
    if (pane) pane->finishSavingPlacement();
}

// A row of a label and its value, the value secondary and selectable.
QWidget* accountValueRow(std::string_view label, ThemedLabel*& value, QWidget* parent)
{
    // The label starts empty and goes back to the caller through the reference, so that the
    // constructor can keep it in a field for refresh() to fill.
    value = settingsPaneText({}, 13, Tokens::Palette::text2, nullptr);
    value->setWordWrap(false);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return groupedFormRow(qt(label), value, parent);
}

} // namespace

// A role other than admin or guest reads as "Company member", so a value this switch does not know
// still gives a usable line. A guest of Larkfield gives "Guest · Larkfield".
std::string accountAccessText(const std::optional<CompanyRef>& company)
{
    if (!company) return "No company";
    std::string role;
    switch (company->role) {
    case CompanyRole::admin: role = "Company admin"; break;
    case CompanyRole::guest: role = "Guest"; break;
    default: role = "Company member"; break;
    }
    return role + " \u00B7 " + company->name;
}

// Depends on its inputs alone, so a state can be worked out without a widget. For sample data with
// an account that has settings, the server reads "Sample data", both preference sections are
// hidden, and the foot note is the read-only one.
AccountSettingsFace accountSettingsFace(const AccountSettingsInputs& inputs)
{
    AccountSettingsFace face;
    const std::optional<Account>* account = inputs.account;
    // Absence has two levels here: the pointer may be null, or it may point to an empty optional.
    // Both count as no account.
    const bool hasAccount = account && account->has_value();
    if (hasAccount) {
        face.name = (*account)->name;
        face.emailAddress = (*account)->emailAddress;
        face.access = accountAccessText(inputs.company ? *inputs.company : std::nullopt);
    }
    face.server = inputs.isSample ? "Sample data" : inputs.serverURL;
    // Null when there is no account or the account carries no settings. The lines below test it
    // before reading through it.
    const PersonalSettings* settings = hasAccount && (*account)->settings ? &*(*account)->settings : nullptr;
    face.showsClarify = settings && !inputs.isSample;
    // The conditional binds more loosely than &&, so this reads as: the asked value while saving,
    // otherwise the stored one, or false without settings. With false stored and a press asking
    // for true, it is true during the save and then follows the store again, going back to false
    // if the store did not change.
    face.clarify = inputs.savingClarify ? inputs.askedClarify : settings && settings->clarifyTasks;
    face.clarifyBusy = inputs.savingClarify;
    face.showsPlacement = settings && settings->newTaskPlacement && !inputs.isSample;
    // An account without a stored placement compares unequal to bottom here, so it falls to top,
    // though showsPlacement then hides the section anyway.
    const bool storedBottom = settings && settings->newTaskPlacement == NewTaskPlacement::bottom;
    // Both branches reduce the value to top or bottom, which lets refresh() select exactly one
    // radio and lets choosePlacement compare against what is shown.
    if (inputs.savingPlacement)
        face.placement = inputs.askedPlacement == NewTaskPlacement::bottom ? NewTaskPlacement::bottom : NewTaskPlacement::top;
    else
        face.placement = storedBottom ? NewTaskPlacement::bottom : NewTaskPlacement::top;
    face.placementBusy = inputs.savingPlacement;
    face.footText = std::string(inputs.isSample ? accountSampleNote : accountServerNote);
    if (inputs.phase == AppPhase::workspace)
        face.button = std::string(inputs.isSample ? Copy::CommandBar::leaveSampleData : Copy::CommandBar::signOut);
    return face;
}

// Builds the widgets first, connects to the model and store next, and refreshes last, because
// refresh() writes to nearly all the widget fields without testing them for null.
AccountSettings::AccountSettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model)
{
    setObjectName(QStringLiteral("accountSettings"));
    QVBoxLayout* column = settingsPanePage(*this, "accountSettingsScroll", SettingsTab::account);

    auto* identity = new GroupedFormSection(this);
    nameRow_ = accountValueRow("Name", name_, identity);
    emailRow_ = accountValueRow("Email address", email_, identity);
    accessRow_ = accountValueRow("Access", access_, identity);
    auto* serverRow = accountValueRow("Server", server_, identity);
    server_->setObjectName(QStringLiteral("accountServer"));
    access_->setObjectName(QStringLiteral("accountAccess"));
    for (QWidget* row : {nameRow_, emailRow_, accessRow_, serverRow}) identity->addRow(row);
    column->addWidget(identity);

    clarifySection_ = new QWidget(this);
    auto* clarifyColumn = new QVBoxLayout(clarifySection_);
    clarifyColumn->setContentsMargins(0, 18, 0, 0);
    clarifyColumn->setSpacing(7);
    auto* clarifyPanel = new GroupedFormSection(clarifySection_);
    clarify_ = new KestroveSwitch;
    clarify_->setObjectName(QStringLiteral("accountClarify"));
    clarify_->setAccessibleName(qt(Copy::Clarify::settingTitle));
    clarify_->setShowsOwnerValue(true);
    // Asks for the opposite of what isChecked reports at this moment. The visible change comes
    // from setClarify, which glides the switch through refresh(true).
    connect(clarify_, &QAbstractButton::clicked, this, [this] { setClarify(!clarify_->isChecked()); });
    clarifyPanel->addRow(groupedFormRow(settingsTitledLabel(std::string(Copy::Clarify::settingTitle),
                                                            std::string(Copy::Clarify::settingDetail), *clarify_),
                                        clarify_, clarifyPanel));
    clarifyColumn->addWidget(clarifyPanel);
    auto* scope = groupedFormFooter(qt(Copy::Clarify::settingScope), clarifySection_);
    scope->setFont(systemFont(11.5));
    clarifyColumn->addWidget(scope);
    column->addWidget(clarifySection_);

    placementSection_ = new QWidget(this);
    auto* placementColumn = new QVBoxLayout(placementSection_);
    placementColumn->setContentsMargins(0, 18, 0, 0);
    auto* placementPanel = new GroupedFormSection(placementSection_);
    auto* choices = new QWidget;
    auto* choiceColumn = new QVBoxLayout(choices);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(6);
    // Makes one radio and returns it so it can be stored in its field. The click handler copies
    // placement, as the parameter is gone by the time a click arrives.
    const auto addChoice = [this, choices, choiceColumn](NewTaskPlacement placement, const char* name) {
        auto* choice = new GroupedFormRadio(qt(Copy::Priority::placementName(placement)), choices);
        choice->setObjectName(QLatin1String(name));
        connect(choice, &QAbstractButton::clicked, this, [this, placement] { choosePlacement(placement); });
        choiceColumn->addWidget(choice);
        return choice;
    };
    // The choices are heard as one group, under the setting's title.
    AccessibleActions::on(*choices).group();
    top_ = addChoice(NewTaskPlacement::top, "accountPlacementTop");
    bottom_ = addChoice(NewTaskPlacement::bottom, "accountPlacementBottom");
    placementPanel->addRow(groupedFormRow(settingsTitledLabel(std::string(Copy::Priority::myPlacementLabel),
                                                              std::string(Copy::Priority::myPlacementDetail), *choices),
                                          choices, placementPanel));
    placementColumn->addWidget(placementPanel);
    column->addWidget(placementSection_);

    auto* last = new GroupedFormSection(this);
    auto* lastRow = new QWidget(last);
    auto* lastLine = new QHBoxLayout(lastRow);
    lastLine->setContentsMargins(12, 10, 12, 10);
    lastLine->setSpacing(12);
    foot_ = settingsPaneText({}, 11.5, Tokens::Palette::text2, lastRow);
    foot_->setObjectName(QStringLiteral("accountFoot"));
    lastLine->addWidget(foot_, 1, Qt::AlignVCenter);
    signOut_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, lastRow);
    signOut_->setObjectName(QStringLiteral("accountSignOut"));
    connect(signOut_, &QPushButton::clicked, this, [this] { signOut(); });
    lastLine->addWidget(signOut_, 0, Qt::AlignVCenter);
    last->addRow(lastRow);
    column->addSpacing(18);
    column->addWidget(last);
    column->addStretch(1);

    // These are the model properties that face() reads; other changes are ignored. The call uses
    // the default argument, so the switch takes a changed value at once instead of gliding.
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::isSample || property == AppProperty::store || property == AppProperty::phase ||
            property == AppProperty::serverURL)
            refresh();
    });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::account || property == StoreProperty::currentCompany ||
            property == StoreProperty::connection)
            refresh();
    });
    refresh();
}

AccountSettings::~AccountSettings() = default;

AccountSettingsFace AccountSettings::face() const
{
    if (!model_) return {};
    AccountSettingsInputs inputs;
    const auto& store = model_->store();
    const std::optional<Account> none;
    const std::optional<CompanyRef> noCompany;
    inputs.account = store ? &store->account() : &none;
    inputs.company = store ? &store->currentCompany() : &noCompany;
    inputs.isSample = model_->isSample();
    inputs.serverURL = model_->serverURL();
    inputs.phase = model_->phase();
    inputs.savingClarify = savingClarify_;
    inputs.askedClarify = askedClarify_;
    inputs.savingPlacement = savingPlacement_;
    inputs.askedPlacement = askedPlacement_;
    return accountSettingsFace(inputs);
}

// Gives the top radio for anything but bottom, matching how the face shows an unknown placement.
GroupedFormRadio* AccountSettings::placementChoice(NewTaskPlacement placement) const
{
    return placement == NewTaskPlacement::bottom ? bottom_ : top_;
}

// A press during a save is dropped, not queued, so one clarify write runs at a time.
void AccountSettings::setClarify(bool on)
{
    if (!model_ || savingClarify_) return;
    // The flag and the asked value are set before refresh(), which reads them through face(), and
    // before the spawn, so they cannot overwrite what finishSavingClarify clears.
    savingClarify_ = true;
    askedClarify_ = on;
    refresh(true);
    spawn(model_->executor(), saveAccountClarify(model_, QPointer<AccountSettings>(this), on));
}

void AccountSettings::choosePlacement(NewTaskPlacement placement)
{
    if (!model_ || savingPlacement_) return;
    const auto& store = model_->store();
    // Choosing what is already shown saves nothing. The comparison uses the shown value, so
    // pressing top while an unknown stored placement is displayed as top also returns here.
    // Without an account there is nothing stored to compare with, and the check is passed over.
    if (store && store->account() && placement == face().placement) return;
    savingPlacement_ = true;
    askedPlacement_ = placement;
    refresh();
    spawn(model_->executor(), saveAccountPlacement(model_, QPointer<AccountSettings>(this), placement));
}

// Serves both labels of the button, signing out and leaving the sample data. The task is given the
// model but not the pane, so it does not depend on this widget living on.
void AccountSettings::signOut()
{
    if (!model_) return;
    spawn(model_->executor(), AppModel::signOutAndEndSession(model_));
}

// The glide matters when the stored value differs from the one asked for: the switch then moves
// back visibly instead of jumping.
void AccountSettings::finishSavingClarify()
{
    savingClarify_ = false;
    refresh(true);
}

void AccountSettings::finishSavingPlacement()
{
    savingPlacement_ = false;
    refresh();
}

void AccountSettings::refresh(bool pressed)
{
    const AccountSettingsFace shown = face();
    // Each tuple pairs a row and its label with a pointer to an optional in the local face, hence
    // the double dereference for the string. The text is emptied along with hiding the row, so a
    // previous account's details do not linger in a hidden label.
    for (auto [row, label, value] : {std::tuple{nameRow_, name_, &shown.name},
                                     std::tuple{emailRow_, email_, &shown.emailAddress},
                                     std::tuple{accessRow_, access_, &shown.access}}) {
        row->setVisible(value->has_value());
        label->setText(value->has_value() ? qt(**value) : QString());
    }
    server_->setText(qt(shown.server));
    clarifySection_->setVisible(shown.showsClarify);
    if (pressed)
        clarify_->glideTo(shown.clarify);
    else
        clarify_->setChecked(shown.clarify);
    setBusy(*clarify_, shown.clarifyBusy);
    placementSection_->setVisible(shown.showsPlacement);
    top_->setSelected(shown.placement == NewTaskPlacement::top);
    bottom_->setSelected(shown.placement == NewTaskPlacement::bottom);
    setBusy(*top_, shown.placementBusy);
    setBusy(*bottom_, shown.placementBusy);
    foot_->setText(qt(shown.footText));
    // Outside the workspace phase the button has no label and is hidden; its old text is left in
    // place until a label exists again.
    signOut_->setVisible(shown.button.has_value());
    if (shown.button) signOut_->setText(qt(*shown.button));
}

} // namespace kestrove::app
