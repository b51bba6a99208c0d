#include "Kestrove/ProjectSettings/PeopleSection.h"

#include "Kestrove/Controls/AppearanceMenuButton.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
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

#include <tuple>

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

// A person's row; it takes a new role label or name in place, and is made again when the person's
// avatar or removal control changes.
class PeopleSectionRow final : public QWidget {
public:
    PeopleSectionRow(const PersonRowFace& face, QWidget* parent) : QWidget(parent), face_(face) {}

    const PersonRowFace& face() const noexcept { return face_; }
    ThemedLabel* name = nullptr;
    ThemedLabel* role = nullptr;

    bool showFace(const PersonRowFace& face)
    {
        if (face.removal != face_.removal || face.member.user.initials != face_.member.user.initials ||
            face.member.user.kind != face_.member.user.kind)
            return false;
        face_ = face;
        name->setText(qt(face.member.user.name));
        role->setText(qt(face.roleLabel));
        role->setColour(face.member.role == ProjectRole::lead ? P::text2 : P::text3);
        if (auto* more = findChild<AppearanceMenuButton*>(QStringLiteral("moreForPerson"))) {
            const QString label = QStringLiteral("More for ") + qt(face.member.user.name);
            more->setToolTip(label);
            more->setAccessibleName(label);
        }
        return true;
    }

private:
    PersonRowFace face_;
};

namespace {

// What the groups are made of: a change of it draws them again, any other change shows in place.
auto peopleSectionShape(const PeopleSectionFace& face)
{
    return std::tuple(face.addPeople, face.membersFootnote.value_or("").empty(), face.whoAddsGroup,
                      face.whoAddsFootnote.empty(), face.guestsGroup, face.guestsFootnote.empty(),
                      face.guestsAccessory, face.guests.empty());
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
    const bool reshaped = !face_ || peopleSectionShape(*face_) != peopleSectionShape(face);
    face_ = std::move(face);
    // Drawn anew with the keyboard in it, or kept for when a sheet over it closes: the guests'
    // "Manage…" turning into "Invite guest…" as the last guest goes.
    if (reshaped)
        drawAnewKeepingFocus([this] { rebuild(); });
    else
        showInPlace();
    placePeople(memberRows_, face_->members);
    placePeople(guestRows_, face_->guests);
}

void PeopleSection::rebuild()
{
    clearColumn();
    picker_ = nullptr;
    membersGroup_ = whoAddsGroup_ = guestsGroup_ = nullptr;
    memberRows_ = guestRows_ = nullptr;
    const auto& face = *face_;

    StyledButton* add = nullptr;
    if (face.addPeople) {
        add = settingsAddButton(std::string(Copy::NewProject::addPeople), this);
        add->setObjectName(QStringLiteral("addPeople"));
        connect(add, &QPushButton::clicked, this, [this] { sheet().presentAddPeople(); });
    }
    auto* members = settingsBox(this);
    memberRows_ = new KeyedRows(*static_cast<QBoxLayout*>(members->layout()), 0, KeyedRows::Motion::framed());
    membersGroup_ = static_cast<SettingsGroup*>(
        settingsGroup(std::string(PS::members), add, members, face.membersFootnote.value_or(""), this));
    column()->addWidget(membersGroup_);

    if (face.whoAddsGroup) {
        auto* box = settingsBox(this);
        picker_ = new SettingsMenuPicker(std::string(PS::whoAddsPeople),
                                         {PS::whoAddsPeopleChoice(false), PS::whoAddsPeopleChoice(true)}, box);
        picker_->setObjectName(QStringLiteral("whoAddsPeople"));
        picker_->setOnPick([this](int index) { pickWhoAdds(index == 1); });
        box->addRow(settingsRow(std::string(PS::whoAddsPeople), picker_, false, box));
        whoAddsGroup_ = static_cast<SettingsGroup*>(settingsGroup({}, nullptr, box, face.whoAddsFootnote, this));
        column()->addWidget(whoAddsGroup_);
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
            guestRows_ = new KeyedRows(*static_cast<QBoxLayout*>(box->layout()), 0, KeyedRows::Motion::framed());
            guests = box;
        }
        guestsGroup_ = static_cast<SettingsGroup*>(
            settingsGroup(std::string(PS::guests), accessory, guests, face.guestsFootnote, this));
        column()->addWidget(guestsGroup_);
    }
    showInPlace();
}

void PeopleSection::showInPlace()
{
    const auto& face = *face_;
    const auto note = [](SettingsGroup* group, const std::string& text) {
        if (group && group->footnote()) group->footnote()->setText(qt(text));
    };
    note(membersGroup_, face.membersFootnote.value_or(""));
    note(whoAddsGroup_, face.whoAddsFootnote);
    note(guestsGroup_, face.guestsFootnote);
    if (picker_) {
        picker_->setChosen(face.whoAddsOnlyLeads ? 1 : 0);
        // Picked from the keyboard, it keeps the keyboard while the choice saves.
        setBusy(*picker_, sheet().state().saving, face.whoAddsEnabled);
    }
}

void PeopleSection::placePeople(KeyedRows* rows, const std::vector<PersonRowFace>& faces)
{
    if (!rows) return;
    std::vector<std::int64_t> ids;
    for (const auto& face : faces) ids.push_back(face.member.id);
    auto* box = static_cast<QWidget*>(rows->parent());
    rows->setRows(
        rowKeys(ids), [this, &faces, box](const RowKey&, std::size_t index) { return personRow(faces[index], box); },
        [&faces](const RowKey&, QWidget& row, std::size_t index) {
            return static_cast<PeopleSectionRow&>(row).showFace(faces[index]);
        });
}

QWidget* PeopleSection::personRow(const PersonRowFace& row, QWidget* parent)
{
    auto* widget = new PeopleSectionRow(row, parent);
    widget->setObjectName(QStringLiteral("personRow"));
    widget->setFixedHeight(40);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(12, 0, row.removal == MemberRemoval::none ? 14 : 8, 0);
    line->setSpacing(10);
    line->addWidget(new Avatar(row.member.user, 22, AvatarRole::plain, widget), 0, Qt::AlignVCenter);
    widget->name = new ThemedLabel(qt(row.member.user.name), P::text1, widget);
    widget->name->setFont(systemFont(13));
    widget->name->setElided(true);
    line->addWidget(widget->name, 1, Qt::AlignVCenter);
    line->addSpacing(8);
    widget->role = new ThemedLabel(qt(row.roleLabel), row.member.role == ProjectRole::lead ? P::text2 : P::text3, widget);
    widget->role->setObjectName(QStringLiteral("roleLabel"));
    widget->role->setFont(systemFont(12));
    line->addWidget(widget->role, 0, Qt::AlignVCenter);
    if (row.removal == MemberRemoval::placeholder) {
        auto* square = new QWidget(widget);
        square->setFixedSize(22, 22);
        AccessibleActions::on(*square).hidden();
        line->addWidget(square, 0, Qt::AlignVCenter);
    } else if (row.removal == MemberRemoval::menu) {
        const QString label = QStringLiteral("More for ") + qt(row.member.user.name);
        auto* more = new AppearanceMenuButton(label, label, widget);
        more->setObjectName(QStringLiteral("moreForPerson"));
        auto* menu = new QMenu(more);
        auto* removeItem = menu->addAction(qt(PS::removeFromProject));
        const std::int64_t membershipId = row.member.id;
        connect(removeItem, &QAction::triggered, this, [this, membershipId] { confirmRemoval(membershipId); });
        more->setMenu(menu);
        line->addWidget(more, 0, Qt::AlignVCenter);
    }
    return widget;
}

void PeopleSection::confirmRemoval(std::int64_t membershipId)
{
    // The row is kept across refreshes, so it asks about the person as the section shows them now.
    for (const auto& row : face_->members)
        if (row.member.id == membershipId) return confirmRemoval(row.member);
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
