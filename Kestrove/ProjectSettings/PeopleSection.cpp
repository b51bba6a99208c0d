#include "Kestrove/ProjectSettings/PeopleSection.h"

#include "Kestrove/Controls/AppearanceMenuButton.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Views/GroupedForm.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PS = Copy::ProjectSettings;

namespace {

Task<void> removeProjectPerson(QPointer<ProjectSettingsSheet> sheet, std::int64_t projectId,
                               std::int64_t membershipId, std::string message)
{
    if (!sheet) co_return;
    const auto store = sheet->model().store();
    std::function<Task<void>()> remove = [store, projectId, membershipId] {
        return store->removeProjectMember(projectId, membershipId);
    };
    co_await sheet->perform(std::move(message), std::move(remove));
}

} // namespace

PeopleSection::PeopleSection(ProjectSettingsSheet& sheet, QWidget* parent) : SettingsSectionBody(sheet, parent)
{
}

void PeopleSection::refresh()
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    AppModel& model = sheet().model();
    const auto& store = model.store();
    PeopleSectionInputs inputs;
    inputs.manages = model.canManageProject(detail->role);
    inputs.adds = model.canAddPeople(detail->role, detail->addsPeople);
    if (store && store->account()) inputs.myId = store->account()->id;
    if (store && store->currentCompany()) inputs.companyName = store->currentCompany()->name;
    inputs.saving = sheet().state().saving;
    auto face = peopleSectionFace(*detail, inputs);
    if (face_ == face) return;
    face_ = std::move(face);
    rebuild();
}

void PeopleSection::rebuild()
{
    clearColumn();
    picker_ = nullptr;
    const auto& face = *face_;

    StyledButton* add = nullptr;
    if (face.addPeople) {
        add = settingsAddButton(std::string(Copy::NewProject::addPeople), this);
        add->setObjectName(QStringLiteral("addPeople"));
        connect(add, &QPushButton::clicked, this, [this] { sheet().presentAddPeople(); });
    }
    auto* members = settingsBox(this);
    for (const auto& row : face.members) members->addRow(personRow(row, members));
    column()->addWidget(
        settingsGroup(std::string(PS::members), add, members, face.membersFootnote.value_or(""), this));

    if (face.whoAddsGroup) {
        auto* box = settingsBox(this);
        picker_ = new SettingsMenuPicker(std::string(PS::whoAddsPeople),
                                         {PS::whoAddsPeopleChoice(false), PS::whoAddsPeopleChoice(true)}, box);
        picker_->setObjectName(QStringLiteral("whoAddsPeople"));
        picker_->setChosen(face.whoAddsOnlyLeads ? 1 : 0);
        picker_->setEnabled(face.whoAddsEnabled);
        picker_->setOnPick([this](int index) { pickWhoAdds(index == 1); });
        box->addRow(settingsRow(std::string(PS::whoAddsPeople), picker_, false, box));
        column()->addWidget(settingsGroup({}, nullptr, box, face.whoAddsFootnote, this));
    }

    if (face.guestsGroup) {
        QWidget* accessory = nullptr;
        if (face.guestsAccessory == GuestsAccessory::manage) {
            auto* manage = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
            manage->setText(qt(PS::manage));
            accessory = manage;
        } else if (face.guestsAccessory == GuestsAccessory::invite) {
            accessory = settingsAddButton(std::string(PS::inviteGuest), this);
        }
        if (auto* button = qobject_cast<QPushButton*>(accessory)) {
            button->setObjectName(QStringLiteral("manageGuests"));
            connect(button, &QPushButton::clicked, this, [this] { sheet().presentGuests(); });
        }
        QWidget* guests = nullptr;
        if (face.guests.empty()) {
            guests = settingsEmptyRow(std::string(PS::noGuests), this);
        } else {
            auto* box = settingsBox(this);
            for (const auto& row : face.guests) box->addRow(personRow(row, box));
            guests = box;
        }
        column()->addWidget(settingsGroup(std::string(PS::guests), accessory, guests, face.guestsFootnote, this));
    }
}

QWidget* PeopleSection::personRow(const PersonRowFace& row, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("personRow"));
    widget->setFixedHeight(40);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(12, 0, row.removal == MemberRemoval::none ? 14 : 8, 0);
    line->setSpacing(10);
    line->addWidget(new Avatar(row.member.user, 22, AvatarRole::plain, widget), 0, Qt::AlignVCenter);
    auto* name = new ThemedLabel(qt(row.member.user.name), P::text1, widget);
    name->setFont(systemFont(13));
    name->setElided(true);
    line->addWidget(name, 1, Qt::AlignVCenter);
    line->addSpacing(8);
    auto* role = new ThemedLabel(qt(row.roleLabel), row.member.role == ProjectRole::lead ? P::text2 : P::text3, widget);
    role->setObjectName(QStringLiteral("roleLabel"));
    role->setFont(systemFont(12));
    line->addWidget(role, 0, Qt::AlignVCenter);
    if (row.removal == MemberRemoval::placeholder) {
        auto* square = new QWidget(widget);
        square->setFixedSize(22, 22);
        line->addWidget(square, 0, Qt::AlignVCenter);
    } else if (row.removal == MemberRemoval::menu) {
        const QString label = QStringLiteral("More for ") + qt(row.member.user.name);
        auto* more = new AppearanceMenuButton(label, label, widget);
        more->setObjectName(QStringLiteral("moreForPerson"));
        auto* menu = new QMenu(more);
        auto* removeItem = menu->addAction(qt(PS::removeFromProject));
        const Membership member = row.member;
        connect(removeItem, &QAction::triggered, this, [this, member] { confirmRemoval(member); });
        more->setMenu(menu);
        line->addWidget(more, 0, Qt::AlignVCenter);
    }
    return widget;
}

void PeopleSection::pickWhoAdds(bool onlyLeads)
{
    const auto choice = onlyLeads ? PeopleAddedBy::leads : PeopleAddedBy::members;
    const ProjectDetail* detail = sheet().detail();
    if (detail && detail->peopleAddedBy == choice) return;
    ProjectChanges changes;
    changes.peopleAddedBy = choice;
    sheet().saveSetting(std::move(changes));
}

void PeopleSection::confirmRemoval(const Membership& member)
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    if (confirmation_) confirmation_->close();
    confirmation_ = showConfirmationSheet(&sheet(), Copy::Guests::removeFrom(member.user.name, detail->name),
                                          PS::removeNote(detail->name), SheetChoice{std::string(PS::remove), true});
    connect(confirmation_, &QDialog::finished, this, [this, member](int result) {
        if (result == QDialog::Accepted) remove(member);
    });
}

void PeopleSection::remove(const Membership& member)
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    spawn<void>(sheet().model().executor(),
                removeProjectPerson(QPointer<ProjectSettingsSheet>(&sheet()), detail->id, member.id,
                                    Copy::Guests::noLongerHasAccess(member.user.name, detail->name)));
}

} // namespace kestrove::app
