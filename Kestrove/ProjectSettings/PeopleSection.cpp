/*
 * Shows a Project's people and guests and lets those with the right to do so change them. Each
 * refresh works out one face from the sheet's detail and the store, and stops if it equals the
 * face already shown. The widgets are built once, on the first refresh that has a detail; later
 * ones update rows, texts and visibility in place. Actions go through the sheet, and what they
 * change is shown when a refresh reads the new detail.
 */
#include "Kestrove/ProjectSettings/PeopleSection.h"

#include "Kestrove/Controls/AppearanceMenuButton.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LabelFade.h"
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

// The parameters are taken by value because a coroutine keeps its own copies across suspension,
// where references to a caller's strings could dangle. The QPointer reads null if the sheet is
// destroyed before the body runs, and then nothing is sent.
Task<void> removeProjectPerson(QPointer<ProjectSettingsSheet> sheet, std::int64_t projectId,
                               std::int64_t membershipId, std::string message)
{
    if (!sheet) co_return;
    const auto store = sheet->model().store();
    // The closure holds its own copy of the store handle and the ids, so it does not reach back
    // through the sheet when it is called.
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
    // Both labels are set by personRow before the row is handed over; showFace uses them
    // unchecked.
    ThemedLabel* name = nullptr;
    ThemedLabel* role = nullptr;

    // Returns false, with nothing changed, when the new face needs other widgets than the row was
    // made with. A rename that leaves the initials the same is taken in place; one that alters
    // them is not, since the avatar is only given its user when the row is made.
    bool showFace(const PersonRowFace& face)
    {
        if (face.removal != face_.removal || face.member.user.initials != face_.member.user.initials ||
            face.member.user.kind != face_.member.user.kind)
            return false;
        face_ = face;
        name->setText(qt(face.member.user.name));
        role->setText(qt(face.roleLabel));
        role->setColour(face.member.role == ProjectRole::lead ? P::text2 : P::text3);
        // Only rows made with a removal menu have this button, so the search finds nothing in the
        // others. The button names the person, so a rename must reach it too.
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

PeopleSection::PeopleSection(ProjectSettingsSheet& sheet, QWidget* parent) : SettingsSectionBody(sheet, parent)
{
}

// Does nothing until the sheet has a detail. The order matters: face_ is replaced before build and
// the placing steps, which read it, and motion_ is made last, so the first filling appears without
// playing.
void PeopleSection::refresh()
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    AppModel& model = sheet().model();
    const auto& store = model.store();
    PeopleSectionInputs inputs;
    inputs.manages = model.canManageProject(detail->role);
    inputs.adds = model.canAddPeople(detail->role, detail->addsPeople);
    // Without a store or a signed-in account the id keeps its default.
    if (store && store->account()) inputs.myId = store->account()->id;
    if (store && store->currentCompany()) inputs.companyName = store->currentCompany()->name;
    inputs.saving = sheet().state().saving;
    auto face = peopleSectionFace(*detail, inputs);
    if (face_ == face) return;
    const bool first = !face_;
    // Which groups, buttons and notes show: a change of it plays, the groups and controls staying.
    const auto shape = [](const PeopleSectionFace& shown) {
        // Only what alters the section's outline is compared. Going from one guest to none flips
        // guests.empty() and plays; a changed role label leaves every term equal and is applied
        // directly.
        return std::tuple(shown.addPeople, shown.membersFootnote.value_or("").empty(), shown.whoAddsGroup,
                          shown.whoAddsFootnote.empty(), shown.guestsGroup, shown.guestsFootnote.empty(),
                          shown.guestsAccessory, shown.guests.empty());
    };
    // The test of first guards the dereference, as there is no earlier face to compare with on the
    // first refresh.
    const bool reshaped = !first && shape(*face_) != shape(face);
    face_ = std::move(face);
    if (first) build();
    // Captures only this and reads face_ when it runs, so it places the new face, not the one just
    // replaced.
    const auto change = [this] {
        placePeople(memberRows_, face_->members);
        placePeople(guestRows_, face_->guests);
        showInPlace();
    };
    if (reshaped)
        motion_->play(Animation::standard(), change);
    else
        change();
    // Deep enough for a group's button in its header and the rows in its box.
    if (first) motion_ = new LayoutMotion(*this, {.depth = 4});
}

// Runs once. It makes every group and control whatever the face says; showInPlace then decides
// which of them are seen, so that later changes only show or hide.
void PeopleSection::build()
{
    addButton_ = settingsAddButton(std::string(Copy::NewProject::addPeople), this);
    addButton_->setObjectName(QStringLiteral("addPeople"));
    connect(addButton_, &QPushButton::clicked, this, [this] { sheet().presentAddPeople(); });
    auto* members = settingsBox(this);
    // The cast is unchecked: the box's layout has to be a QBoxLayout, here and for the guests
    // below.
    memberRows_ = new KeyedRows(*static_cast<QBoxLayout*>(members->layout()), 0, KeyedRows::Motion::framed());
    // Each footnote is made once and shows while it says something.
    membersGroup_ = new SettingsGroup(std::string(PS::members), std::string(), addButton_, members, this);
    column()->addWidget(membersGroup_);

    auto* box = settingsBox(this);
    picker_ = new SettingsMenuPicker(std::string(PS::whoAddsPeople),
                                     {PS::whoAddsPeopleChoice(false), PS::whoAddsPeopleChoice(true)}, box);
    picker_->setObjectName(QStringLiteral("whoAddsPeople"));
    // Index 1 is the choice made with true, only leads. The order of the choices above, this test
    // and setChosen in showInPlace must agree.
    picker_->setOnPick([this](int index) { pickWhoAdds(index == 1); });
    box->addRow(settingsRow(std::string(PS::whoAddsPeople), picker_, false, box));
    whoAddsGroup_ = new SettingsGroup(std::nullopt, std::string(), nullptr, box, this);
    column()->addWidget(whoAddsGroup_);

    // "Manage…" and "Invite guest…" are one button, which keeps the keyboard as the last guest goes.
    guestsButton_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    guestsButton_->setObjectName(QStringLiteral("manageGuests"));
    LayoutMotion::setSizeFollows(*guestsButton_);
    connect(guestsButton_, &QPushButton::clicked, this, [this] { sheet().presentGuests(); });
    guestsBox_ = settingsBox(this);
    guestRows_ = new KeyedRows(*static_cast<QBoxLayout*>(guestsBox_->layout()), 0, KeyedRows::Motion::framed());
    guestsGroup_ = new SettingsGroup(std::string(PS::guests), std::string(), guestsButton_, guestsBox_, this);
    // The line that stands in the box's place while there are no guests.
    noGuests_ = settingsEmptyRow(std::string(PS::noGuests), guestsGroup_);
    static_cast<QBoxLayout*>(guestsGroup_->layout())->insertWidget(1, noGuests_);
    column()->addWidget(guestsGroup_);
}

// Applies face_ to the widgets already built, so it must not run before build. It can be repeated,
// since each value is set outright rather than toggled.
void PeopleSection::showInPlace()
{
    const auto& face = *face_;
    const auto note = [](SettingsGroup* group, const std::string& text) {
        group->footnote()->setText(qt(text));
        group->footnote()->setVisible(!text.empty());
    };
    note(membersGroup_, face.membersFootnote.value_or(""));
    note(whoAddsGroup_, face.whoAddsFootnote);
    note(guestsGroup_, face.guestsFootnote);
    // Focus is handed on before hiding, because Qt moves the focus by itself once a focused widget
    // is hidden, and it would then be too late to choose where it goes.
    const auto show = [](QWidget& view, bool shown) {
        if (!shown) handOnFocus(view);
        view.setVisible(shown);
    };
    show(*addButton_, face.addPeople);
    picker_->setChosen(face.whoAddsOnlyLeads ? 1 : 0);
    // Picked from the keyboard, it keeps the keyboard while the choice saves.
    setBusy(*picker_, sheet().state().saving, face.whoAddsEnabled);
    show(*whoAddsGroup_, face.whoAddsGroup);
    const bool manage = face.guestsAccessory == GuestsAccessory::manage;
    const QString guestsLabel = qt(manage ? PS::manage : PS::inviteGuest);
    // The button is made without text, so the first label is set directly; later ones cross-fade,
    // and an unchanged label is left alone so that no fade starts for nothing.
    if (guestsButton_->text().isEmpty())
        guestsButton_->setText(guestsLabel);
    else if (guestsButton_->text() != guestsLabel)
        crossFadeLabel(*guestsButton_, guestsLabel, motion(Animation::standard(), reducesMotion()));
    guestsButton_->setLeadingSymbol(manage ? std::string() : std::string("plus"));
    show(*guestsButton_, face.guestsAccessory != GuestsAccessory::none);
    // The box and the line for no guests depend on the same test, so exactly one of them is set
    // visible.
    show(*guestsBox_, !face.guests.empty());
    noGuests_->setVisible(face.guests.empty());
    show(*guestsGroup_, face.guestsGroup);
}

// Rows are matched by membership id, so a person who changes place keeps the same row. The ids are
// gathered in the order of faces, which is what lets both callbacks use the index they are given
// to find the face.
void PeopleSection::placePeople(KeyedRows* rows, const std::vector<PersonRowFace>& faces)
{
    if (!rows) return;
    std::vector<std::int64_t> ids;
    for (const auto& face : faces) ids.push_back(face.member.id);
    // New rows become children of this widget; the cast needs the parent of rows to be a widget.
    auto* box = static_cast<QWidget*>(rows->parent());
    rows->setRows(
        rowKeys(ids), [this, &faces, box](const RowKey&, std::size_t index) { return personRow(faces[index], box); },
        [&faces](const RowKey&, QWidget& row, std::size_t index) {
            return static_cast<PeopleSectionRow&>(row).showFace(faces[index]);
        });
}

// Lays out avatar, name, role and, where the face asks for it, a trailing removal control. The
// name takes the spare width and is elided, so a long one does not push the role out of the row.
QWidget* PeopleSection::personRow(const PersonRowFace& row, QWidget* parent)
{
    auto* widget = new PeopleSectionRow(row, parent);
    widget->setObjectName(QStringLiteral("personRow"));
    widget->setFixedHeight(40);
    auto* line = new QHBoxLayout(widget);
    // A row with no trailing control ends 14 from the edge; one with a menu or its placeholder
    // ends 8 from it.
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
        // An empty square holds the place of the menu button for a person who has none, and is
        // hidden from assistive technology because it says nothing.
        auto* square = new QWidget(widget);
        square->setFixedSize(22, 22);
        AccessibleActions::on(*square).hidden();
        line->addWidget(square, 0, Qt::AlignVCenter);
    } else if (row.removal == MemberRemoval::menu) {
        const QString label = QStringLiteral("More for ") + qt(row.member.user.name);
        auto* more = new AppearanceMenuButton(label, label, widget);
        more->setObjectName(QStringLiteral("moreForPerson"));
        // The menu is a child of its button and is destroyed with it when the row is made again.
        auto* menu = new QMenu(more);
        auto* removeItem = menu->addAction(qt(PS::removeFromProject));
        // The id is copied because row refers into face_, which the next refresh replaces; a
        // captured reference would dangle by the time the item is chosen.
        const std::int64_t membershipId = row.member.id;
        connect(removeItem, &QAction::triggered, this, [this, membershipId] { confirmRemoval(membershipId); });
        more->setMenu(menu);
        line->addWidget(more, 0, Qt::AlignVCenter);
    }
    return widget;
}

// If the membership is no longer among the members, nothing opens.
void PeopleSection::confirmRemoval(std::int64_t membershipId)
{
    // The row is kept across refreshes, so it asks about the person as the section shows them now.
    for (const auto& row : face_->members)
        if (row.member.id == membershipId) return confirmRemoval(row.member);
}

// Picking the stored choice again sends nothing. Otherwise the changes carry this one setting.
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
    // One confirmation is open at a time. Closing a QDialog finishes it as rejected, so the
    // earlier question removes nobody.
    if (confirmation_) confirmation_->close();
    confirmation_ = showConfirmationSheet(&sheet(), Copy::Guests::removeFrom(member.user.name, detail->name),
                                          PS::removeNote(detail->name), SheetChoice{std::string(PS::remove), true});
    // The member is captured by value, since a refresh may replace the rows while the question is
    // open. With this as the context, the connection ends if the section is destroyed first.
    connect(confirmation_, &QDialog::finished, this, [this, member](int result) {
        if (result == QDialog::Accepted) remove(member);
    });
}

// The detail is read again because it may have changed or gone while the question was open. The
// message is put together now, while the names of the person and the Project are at hand, and the
// task gets a QPointer since the sheet may close before it starts.
void PeopleSection::remove(const Membership& member)
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    spawn<void>(sheet().model().executor(),
                removeProjectPerson(QPointer<ProjectSettingsSheet>(&sheet()), detail->id, member.id,
                                    Copy::Guests::noLongerHasAccess(member.user.name, detail->name)));
}

} // namespace kestrove::app
