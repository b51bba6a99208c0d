/*
 * Builds and drives the company pane of the settings: a scrolling page that shows a sign-in note,
 * a note with ways to get a company, or a form for the current one. The page follows the app model
 * and its store, and hands a changed company to the form it already shows as long as the id is the
 * same. The form builds its sections from the viewer's role, then refreshes rows, buttons and
 * visibility as the store reports changes. Edits go out as coroutines spawned on the model's
 * executor; a flag or pending value set before the spawn marks the work as under way, and the
 * coroutine clears it when it returns.
 */
#include "Kestrove/Company/CompanySettings.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/Company/CompanySettingsModel.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace CC = Copy::Company;

namespace {

// These operations are plain coroutines that take their arguments by value. The arguments live in
// the coroutine's own frame, so the lambda that starts one may be gone before the request has
// finished.
Task<void> companyRenameOp(std::shared_ptr<WorkspaceStore> store, std::string name)
{
    co_await store->renameCompany(std::move(name));
}

Task<void> companyBriefEmailOp(std::shared_ptr<WorkspaceStore> store, bool on) { co_await store->setBriefEmail(on); }

Task<void> companyRoleOp(std::shared_ptr<WorkspaceStore> store, std::int64_t membershipId, CompanyRole role)
{
    co_await store->changeMemberRole(membershipId, role);
}

Task<void> companyRemoveOp(std::shared_ptr<WorkspaceStore> store, std::int64_t membershipId)
{
    co_await store->removeMember(membershipId);
}

// The invitation comes back through `issued`, since the model's `perform` gives its caller only
// whether the operation worked. It stays empty if the store's call throws, and the caller reads
// that as nothing issued.
Task<void> companyInviteOp(std::shared_ptr<WorkspaceStore> store, std::string email,
                           std::vector<std::int64_t> projectIds, std::shared_ptr<std::optional<Invitation>> issued)
{
    *issued = co_await store->invite(std::move(email), std::nullopt, std::move(projectIds));
}

Task<void> companyCancelInvitationOp(std::shared_ptr<WorkspaceStore> store, std::int64_t invitationId)
{
    co_await store->cancelInvitation(invitationId);
}

// A null store is a valid key for the form's load and loads nothing.
Task<void> companyPeopleLoad(std::shared_ptr<WorkspaceStore> store)
{
    if (store) co_await store->loadCompanyMembers();
}

ThemedLabel* companyText(std::string_view text, double size, ThemedColor colour, QWidget* parent,
                         QFont::Weight weight = QFont::Normal)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size, weight));
    // Names, addresses and company names come from people, so text that looks like markup must be
    // shown as typed. A label left to detect the format itself could render it as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A row of the form: its own layout inside a panel row's margins.
QWidget* companyRow(QWidget* parent, QHBoxLayout*& line, int spacing = 10)
{
    auto* row = new QWidget(parent);
    line = new QHBoxLayout(row);
    line->setContentsMargins(12, 9, 12, 9);
    line->setSpacing(spacing);
    return row;
}

// A role without the section has no panel and so gets no rows. The cast relies on the panel's
// layout being a box layout.
KeyedRows* companyPanelRows(GroupedFormSection* panel)
{
    return panel ? new KeyedRows(*static_cast<QBoxLayout*>(panel->layout())) : nullptr;
}

LayoutMotion* companyPanelMotion(GroupedFormSection* panel) { return panel ? cardRowsMotion(*panel) : nullptr; }

} // namespace

// The form's requests as static coroutines, nested so that they can reach its private state. They
// hold the form and the model through QPointer, because the form can be deleted while a request is
// under way: after a wait the pointer has to be tested again before the form is touched.
struct CompanyForm::Flows {
    static Task<void> rename(QPointer<CompanyForm> form, QPointer<AppModel> model, std::string name)
    {
        if (model) {
            // The store is taken once, before the wait. If the model moves to another store
            // meanwhile, the request still goes to the one it was made for.
            auto store = model->store();
            auto sending = model->perform(std::string(CC::renamed),
                                    [store, name] { return companyRenameOp(store, name); });
            co_await std::move(sending);
        }
        if (!form) co_return;
        // Cleared whether or not the rename worked, or the button would stay on "Saving". The
        // typed name is left alone, so a failed rename can be tried again.
        form->renaming_ = false;
        form->refreshButtons();
    }

    // The pending value stands in for the company's own while the request runs. Say the switch is
    // off and is clicked: pending is true, and if the request fails the reset leaves
    // `company_.briefEmail`, still false, to decide what the switch shows.
    static Task<void> briefEmail(QPointer<CompanyForm> form, QPointer<AppModel> model, bool on)
    {
        if (model) {
            auto store = model->store();
            auto sending = model->perform(std::nullopt, [store, on] { return companyBriefEmailOp(store, on); });
            co_await std::move(sending);
        }
        if (!form) co_return;
        form->briefEmailPending_.reset();
        form->refresh();
    }

    // Takes no form, as there is no state of the form to clear afterwards; the rows follow the
    // store's member list. The member is held by value because that list can be replaced during
    // the wait.
    static Task<void> changeRole(QPointer<AppModel> model, CompanyMember member, CompanyRole role, std::string message)
    {
        if (!model) co_return;
        auto store = model->store();
        const std::int64_t id = member.id;
        auto sending = model->perform(std::move(message), [store, id, role] { return companyRoleOp(store, id, role); });
        const bool ok = co_await std::move(sending);
        if (!ok || !store) co_return;
        const auto& account = store->account();
        // Someone who changed their own role may now see a different workspace, so it is loaded
        // again. The test compares user ids, not the membership id used for the request: an
        // account with id 7 that edits membership 31 reloads only if that membership's user is 7.
        if (account && account->id == member.user.id) co_await store->loadWorkspace();
    }

    static Task<void> remove(QPointer<AppModel> model, std::int64_t membershipId, std::string message)
    {
        if (!model) co_return;
        auto store = model->store();
        auto sending = model->perform(std::move(message), [store, membershipId] { return companyRemoveOp(store, membershipId); });
        co_await std::move(sending);
    }

    // Leaving goes through the model rather than straight to the store, unlike the other flows
    // here.
    static Task<void> leave(QPointer<AppModel> model, std::int64_t membershipId)
    {
        if (model) co_await model->leaveCompany(membershipId);
    }

    // Sends the invitation and, if one was issued, clears the address and shows its plate. On
    // failure the typed address stays for another try.
    static Task<void> invite(QPointer<CompanyForm> form, QPointer<AppModel> model, std::string email,
                             std::vector<std::int64_t> projectIds)
    {
        // Shared between this coroutine and the operation it starts, so that either may finish
        // with it last.
        auto issued = std::make_shared<std::optional<Invitation>>();
        if (model) {
            auto store = model->store();
            auto sending = model->perform(std::nullopt, [store, email, projectIds, issued] {
                return companyInviteOp(store, email, projectIds, issued);
            });
            co_await std::move(sending);
        }
        if (!form) co_return;
        form->inviting_ = false;
        if (*issued) {
            form->issued_ = **issued;
            // The address is held twice, in `email_` and in the field, and both are cleared.
            // `email_` is what the Invite button's state is worked out from.
            form->email_.clear();
            CompanyForm* shown = form.data();
            // A change of role during the request can have taken the button and the field away.
            // The invitation is then still kept in `issued_`, and building the admin's sections
            // again shows its plate.
            if (shown->invite_ && shown->emailField_) {
                shown->emailField_->setText({});
                placeIssuedPlate(*shown->invite_, *shown->emailField_, [shown] {
                    shown->refreshPlate();
                    return shown->plate_;
                });
            } else {
                shown->refreshPlate();
            }
        }
        form->refreshButtons();
    }

    // Cancels a pending invitation and takes its plate away if that is the one on show. With a
    // plate up for invitation 12, cancelling 9 leaves it standing.
    static Task<void> cancelInvitation(QPointer<CompanyForm> form, QPointer<AppModel> model, Invitation invitation)
    {
        if (!model) co_return;
        auto store = model->store();
        const std::int64_t id = invitation.id;
        auto sending = model->perform(CC::invitationCancelled(invitation.emailAddress),
                                                [store, id] { return companyCancelInvitationOp(store, id); });
        const bool ok = co_await std::move(sending);
        if (!ok || !form) co_return;
        if (form->issued_ && form->issued_->id == id) {
            form->issued_.reset();
            form->refreshPlate();
        }
    }
};

// Builds the sections before anything is connected, because the refreshes use the Leave row's
// widgets without testing them.
CompanyForm::CompanyForm(AppModel& model, CompanyRef company, QWidget* parent)
    : QWidget(parent), model_(&model), company_(std::move(company)), name_(company_.name)
{
    setObjectName(QStringLiteral("companyForm"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(18);
    sectionsMotion_ = new LayoutMotion(*this, {3, [](const QWidget&) -> std::optional<ShiftFade> {
        return ShiftFade{QSizeF(0, 6), QSizeF(0, 0)};
    }});
    build();

    // Loads the company's people for the store the model has now. The store is the task's key, so
    // a switch to another store hands it a new key below.
    auto* load = new KeyedTask<std::shared_ptr<WorkspaceStore>>(
        *this, model.executor(), model.store(), [](std::shared_ptr<WorkspaceStore> store) { return companyPeopleLoad(store); });
    connect(&model, &AppModel::changed, this, [this, load](AppProperty property) {
        if (property == AppProperty::store && model_) load->setKey(model_->store());
        if (property == AppProperty::isSample) refresh();
    });
    // Members and the account also decide whether Leave can be used, which is why the general
    // refresh follows the people's own. The invitations' cards are changed from inside
    // `showSections`, so that the accepted section can come or go in the same movement as its
    // rows.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::companyMembers || property == StoreProperty::account) refreshPeople();
        if (property == StoreProperty::invitations) showSections([this] { refreshInvitations(); });
        if (property == StoreProperty::companyMembers || property == StoreProperty::account ||
            property == StoreProperty::invitations)
            refresh();
    });
}

CompanyForm::~CompanyForm() = default;

// Gives null for a section that the present role doesn't have; callers use that to skip it.
QWidget* CompanyForm::section(const char* name) const
{
    const auto found = sections_.find(name);
    return found == sections_.end() ? nullptr : found->second;
}

// Takes newer values of the company the form already shows. A change of role alters which sections
// exist and builds them again; anything else is only refreshed, so half-typed text and the
// keyboard's place survive.
void CompanyForm::setCompany(CompanyRef company)
{
    // Both comparisons need the old company and must come before it is replaced.
    const bool renamed = company.name != company_.name;
    const bool roleChanged = company.role != company_.role;
    company_ = std::move(company);
    // The name field is overwritten only when the company's name itself changed. If just the brief
    // e-mail setting changes while "Alder Ltd" is being typed over "Alder", the typing stays.
    if (renamed) setName(company_.name);
    if (!roleChanged) {
        refresh();
        return;
    }
    // The sections of the role shown before go as those of the new one come, in one change; the
    // people's section stays, and its rows with it, each taking the new role's parts in place.
    if (isVisible())
        sectionsMotion_->play(Animation::gentle(), [this] { build(); });
    else
        build();
}

// Sets the name from code rather than from typing. The field is written to only if its text
// differs, so setting the same name again doesn't disturb it.
void CompanyForm::setName(std::string name)
{
    name_ = std::move(name);
    if (nameField_ && nameField_->text().toStdString() != name_) nameField_->setText(qt(name_));
    refreshButtons();
}

void CompanyForm::setEmail(std::string email)
{
    email_ = std::move(email);
    if (emailField_ && emailField_->text().toStdString() != email_) emailField_->setText(qt(email_));
    refreshButtons();
}

// Makes the sections for the present role, first clearing those of the role before. It runs once
// from the constructor and again at a change of role, and what must survive that (typed name and
// address, chosen projects, issued invitation) lives in the form's fields, not in the widgets.
void CompanyForm::build()
{
    // The people's section outlives a change of the viewer's role that still shows it.
    QWidget* keptPeople = nullptr;
    // Extracting the entry takes the section out of the map, so the loop below doesn't delete it.
    // On the first build `peoplePanel_` is null and there is nothing to keep; a viewer who becomes
    // a guest loses the section with the rest.
    if (company_.role != CompanyRole::guest && peoplePanel_)
        if (auto found = sections_.extract("people")) keptPeople = found.mapped();
    // Deleting a box deletes the panel, rows and buttons inside it at once. The pointers to them
    // are therefore cleared or set anew before the refreshes at the end, which take a non-null
    // pointer as a living widget.
    for (auto& [name, box] : sections_) delete box;
    sections_.clear();
    // The stretch under the sections of the role shown before.
    while (auto* item = column_->takeAt(0)) delete item;
    nameField_ = nullptr;
    save_ = nullptr;
    emailField_ = nullptr;
    invite_ = nullptr;
    briefSwitch_ = nullptr;
    plate_ = nullptr;
    const bool admin = company_.role == CompanyRole::admin;

    // Adds a section at the end of the column: a box with an optional header over a panel. It
    // hands the panel back through `panel` and returns the box's layout, to which a caller may add
    // a footer. The order of the calls is the order on screen.
    const auto block = [this](const char* name, std::optional<std::string> header, GroupedFormSection*& panel,
                              ThemedLabel** headerLabel = nullptr) {
        auto* box = new QWidget(this);
        box->setObjectName(QString::fromLatin1(name));
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        if (header) {
            auto* label = groupedFormHeader(qt(*header), box);
            v->addWidget(label);
            if (headerLabel) *headerLabel = label;
        }
        panel = new GroupedFormSection(box);
        v->addWidget(panel);
        column_->addWidget(box);
        // Built again on a form already shown when the role changes.
        box->show();
        sections_[name] = box;
        return v;
    };
    GroupedFormSection* panel = nullptr;

    // Sample note.
    {
        // Made for every role and shown or hidden later by `showSections`, since a sample
        // workspace can start or stop being one without a change of role.
        block("sampleNote", std::nullopt, panel);
        QHBoxLayout* line = nullptr;
        auto* row = companyRow(panel, line, 6);
        line->addWidget(new SymbolView("lock", 11.5, P::text3, row), 0, Qt::AlignVCenter);
        line->addWidget(companyText(CC::sampleReadOnly, 11.5, P::text3, row), 1);
        panel->addRow(row);
    }

    // Company.
    {
        auto* v = block("company", std::nullopt, panel);
        if (admin) {
            QHBoxLayout* line = nullptr;
            auto* row = companyRow(panel, line, 10);
            KestroveTextField::Options options;
            options.title = qt(CC::name);
            options.text = qt(name_);
            options.onSubmit = [this] { rename(); };
            nameField_ = new KestroveTextField(options, row);
            nameField_->setObjectName(QStringLiteral("companyNameField"));
            // `name_` follows the typing and is what gets compared and sent; the field is only its
            // view. Save is worked out again at each edit.
            connect(nameField_, &KestroveTextField::textEdited, this, [this](const QString& typed) {
                name_ = typed.toStdString();
                refreshButtons();
            });
            line->addWidget(nameField_, 1, Qt::AlignBottom);
            save_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, row);
            save_->setObjectName(QStringLiteral("companySave"));
            connect(save_, &QAbstractButton::clicked, this, [this] { rename(); });
            // "Saving" takes no more room than "Save": the field beside it keeps its width.
            keepWidestWordsWidth(*save_, {CC::save, CC::saving});
            line->addWidget(save_, 0, Qt::AlignBottom);
            panel->addRow(row);
        } else {
            // Someone who isn't an admin reads the name as plain words. `nameField_` and `save_`
            // then stay null, and the refreshes pass over them.
            panel->addRow(groupedFormRow(qt(CC::name), companyText(company_.name, 13, P::text3, nullptr), panel));
        }
        panel->addRow(groupedFormRow(qt(CC::yourAccess), companyText(companyRoleTitle(company_.role), 13, P::text3, nullptr),
                                     panel));
        if (company_.role == CompanyRole::guest) {
            auto* footer = groupedFormFooter(qt(Copy::Guests::whatAGuestSees), sections_["company"]);
            footer->setFont(systemFont(11));
            v->addWidget(footer);
        }
    }

    // People.
    if (company_.role != CompanyRole::guest) {
        QVBoxLayout* v = nullptr;
        if (keptPeople) {
            // The kept section lost its place when the column was emptied, though the widget
            // itself lived on. Adding it here puts it back between the company's section and those
            // that follow.
            column_->addWidget(keptPeople);
            sections_["people"] = keptPeople;
            v = static_cast<QVBoxLayout*>(keptPeople->layout());
        } else {
            v = block("people", peopleHeader(0), peoplePanel_, &peopleHeader_);
        }
        // The line saying that admins manage people is for members who aren't admins. A kept
        // section may have it or lack it from the role before: a member made admin loses it, and
        // an admin made member gains it.
        auto* footer = keptPeople ? keptPeople->findChild<ThemedLabel*>(QStringLiteral("peopleFooter")) : nullptr;
        if (!admin && !footer) {
            footer = groupedFormFooter(qt(CC::adminsManage), sections_["people"]);
            footer->setObjectName(QStringLiteral("peopleFooter"));
            footer->setFont(systemFont(11));
            v->addWidget(footer);
            // A widget added to a parent that is already on screen stays hidden until it is shown.
            footer->show();
        } else if (admin && footer) {
            dropCardRowPart(footer);
        }
    } else {
        // The panel and header were deleted with the section; null makes `refreshPeople` return at
        // once.
        peoplePanel_ = nullptr;
        peopleHeader_ = nullptr;
    }

    // Null for everyone but an admin, and `refreshInvitations` goes by the pending one alone: the
    // two panels are made together below or not at all.
    pendingPanel_ = nullptr;
    acceptedPanel_ = nullptr;
    if (admin) {
        // Invite people.
        auto* v = block("invite", std::string(CC::inviteHeader), panel);
        QHBoxLayout* line = nullptr;
        auto* row = companyRow(panel, line, 10);
        KestroveTextField::Options options;
        options.title = qt(CC::emailAddress);
        options.prompt = qt(CC::emailPrompt);
        // Filled from `email_`, so an address typed before the sections were rebuilt is still
        // there.
        options.text = qt(email_);
        options.onSubmit = [this] { sendInvitation(); };
        emailField_ = new KestroveTextField(options, row);
        emailField_->setObjectName(QStringLiteral("inviteEmailField"));
        connect(emailField_, &KestroveTextField::textEdited, this, [this](const QString& typed) {
            email_ = typed.toStdString();
            refreshButtons();
        });
        line->addWidget(emailField_, 1, Qt::AlignBottom);
        invite_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, row);
        invite_->setObjectName(QStringLiteral("inviteButton"));
        connect(invite_, &QAbstractButton::clicked, this, [this] { sendInvitation(); });
        keepWidestWordsWidth(*invite_, {CC::invite, CC::inviting});
        line->addWidget(invite_, 0, Qt::AlignBottom);
        panel->addRow(row);

        auto* projects = new QWidget(panel);
        auto* projectColumn = new QVBoxLayout(projects);
        projectColumn->setContentsMargins(12, 9, 12, 10);
        projectColumn->setSpacing(6);
        projectColumn->addWidget(companyText(CC::addThemToProjects, 13, P::text1, projects));
        // The checklist reads and writes the chosen projects through these two functions. The set
        // belongs to the form, so it outlives the checklist and is at hand when the invitation is
        // sent.
        auto* checklist = new InviteProjectsChecklist(
            *model_, {[this] { return inviteProjectIds_; }, [this](ProjectIdSet ids) { inviteProjectIds_ = std::move(ids); }},
            projects);
        checklist->setObjectName(QStringLiteral("inviteChecklist"));
        projectColumn->addWidget(checklist);
        panel->addRow(projects);

        // An empty row kept ready for the plate with an invitation's code. It starts hidden, and
        // `refreshPlate` fills it and shows it.
        plateSlot_ = new QWidget(panel);
        plateSlot_->setObjectName(QStringLiteral("plateSlot"));
        auto* plateColumn = new QVBoxLayout(plateSlot_);
        plateColumn->setContentsMargins(12, 6, 12, 12);
        panel->addRow(plateSlot_);
        plateSlot_->hide();
        // The form makes and gives back the plate's room as it fades, the rows below gliding.
        plateRoom_ = new LayoutMotion(*panel, {2});
        auto* footer = groupedFormFooter(
            qt(std::string(CC::sharedCodeRule) + " " + std::string(CC::addThemToProjectsDetail)), sections_["invite"]);
        footer->setFont(systemFont(11));
        v->addWidget(footer);

        // Headers start with a count of zero; the refreshes at the end of the build put in the
        // real numbers.
        block("pending", pendingHeader(0), pendingPanel_, &pendingHeader_);
        block("accepted", acceptedHeader(0), acceptedPanel_, &acceptedHeader_);

        // Daily-brief e-mail.
        auto* bv = block("briefEmail", std::nullopt, panel);
        briefSwitch_ = new KestroveSwitch(qt(CC::emailDailyBrief));
        briefSwitch_->setObjectName(QStringLiteral("briefEmailSwitch"));
        briefSwitch_->setShowsOwnerValue(true);
        // A click asks for the opposite of what the switch shows, so one shown off asks for on.
        // The value it then shows is set by `refresh` from the pending or the company's value.
        connect(briefSwitch_, &QAbstractButton::clicked, this, [this] { switchBriefEmail(!briefSwitch_->isChecked()); });
        panel->addRow(groupedFormRow(qt(CC::emailDailyBrief), briefSwitch_, panel));
        briefFooter_ = groupedFormFooter({}, sections_["briefEmail"]);
        briefFooter_->setFont(systemFont(11));
        bv->addWidget(briefFooter_);
    } else {
        // These aren't cleared at the top with the others, so a role without them must do it here.
        plateSlot_ = nullptr;
        plateRoom_ = nullptr;
        briefFooter_ = nullptr;
    }

    // Leave.
    {
        // Each role gets this section, and the refreshes use its text and button without testing
        // for null. Keep it outside the role branches.
        block("leave", std::nullopt, panel);
        QHBoxLayout* line = nullptr;
        auto* row = companyRow(panel, line, 12);
        leaveText_ = companyText(CC::youLoseAccess(company_.name), 11.5, P::text3, row);
        leaveText_->setWordWrap(true);
        line->addWidget(leaveText_, 1, Qt::AlignVCenter);
        leave_ = new StyledButton(DestructiveButtonStyle{ControlSize::regular}, row);
        leave_->setObjectName(QStringLiteral("leaveCompany"));
        leave_->setText(qt(CC::leaveCompany));
        connect(leave_, &QAbstractButton::clicked, this, [this] { askToLeave(); });
        line->addWidget(leave_, 0, Qt::AlignVCenter);
        panel->addRow(row);
    }
    column_->addStretch(1);
    // Rows, motion and remembered faces belong to one people's panel. If the section was kept they
    // still match it; if it was made anew or is gone, old faces would describe rows that no longer
    // exist.
    if (!keptPeople) {
        peopleRows_ = companyPanelRows(peoplePanel_);
        // Two deep: the parts of a member's row come, go and glide inside it.
        peopleMotion_ = peoplePanel_ ? cardRowsMotion(*peoplePanel_, 2) : nullptr;
        memberFaces_.clear();
    }
    pendingRows_ = companyPanelRows(pendingPanel_);
    acceptedRows_ = companyPanelRows(acceptedPanel_);
    pendingMotion_ = companyPanelMotion(pendingPanel_);
    acceptedMotion_ = companyPanelMotion(acceptedPanel_);

    // The rows and the plate are filled first, and `refresh` comes last to settle which sections
    // show and which buttons can be used.
    refreshPeople();
    refreshInvitations();
    refreshPlate();
    refresh();
}

// Shows or hides the sections that depend on more than the role, and runs `cards`, which may be
// empty, to change the cards' contents along the way.
void CompanyForm::showSections(const std::function<void()>& cards)
{
    const auto store = model_ ? model_->store() : nullptr;
    const auto invitations = store ? store->invitations() : std::vector<Invitation>{};
    const auto sections = companyFormSections(company_, model_ && model_->isSample(), invitations);
    const std::pair<const char*, bool> shown[] = {
        {"sampleNote", sections.sampleNote}, {"accepted", sections.accepted}, {"briefEmail", sections.briefEmail}};
    const bool comesOrGoes = std::any_of(std::begin(shown), std::end(shown), [this](const auto& entry) {
        // `isVisibleTo` tells whether the section would show once the form does. Plain visibility
        // is false for everything in a form not yet on screen, and a section that should be hidden
        // would wrongly look settled. A section the role lacks is null and counts as no change.
        const QWidget* box = section(entry.first);
        return box && box->isVisibleTo(this) != entry.second;
    });
    // Played only where a section comes or goes, the form playing the cards' changes too, down to
    // their rows: a play of the form after theirs would take them over, closing a card over the row
    // that fades in it, and one beside theirs would glide the sections below to make a section's
    // room and then again as a card closes once its row has faded.
    if (!comesOrGoes) {
        if (cards) cards();
        return;
    }
    sectionsMotion_->play(Animation::gentle(), [&] {
        // While the flag is up, the invitation cards leave the animation to the form. The earlier
        // value is put back rather than false, so a call made inside another doesn't end the outer
        // one's hold.
        const bool was = std::exchange(cardsInSections_, true);
        if (cards) cards();
        cardsInSections_ = was;
        // The contents are changed before this, so a section that comes in already has its rows.
        for (const auto& [name, visible] : shown)
            if (auto* box = section(name)) box->setVisible(visible);
    });
}

// Brings everything that doesn't belong to a list in line with the company, the model and the
// pending values. It can be called at any time after the build and sends nothing.
void CompanyForm::refresh()
{
    if (!model_) return;
    // With no cards to change, this only settles which sections show.
    showSections({});
    // The switch and its footer are made together for an admin, so one test covers both.
    if (briefSwitch_) {
        const bool shown = shownBriefEmail(briefEmailPending_, company_.briefEmail);
        briefSwitch_->setChecked(shown);
        setBusy(*briefSwitch_, briefEmailPending_.has_value());
        briefFooter_->setText(qt(briefEmailFooter(shown, company_.name)));
    }
    leaveText_->setText(qt(CC::youLoseAccess(company_.name)));
    refreshButtons();
}

// Works out the words and the state of the buttons from the typed text and the flags. Call it
// after changing `name_`, `email_`, `renaming_` or `inviting_`, as nothing watches those fields.
void CompanyForm::refreshButtons()
{
    if (save_) {
        save_->setText(qt(renaming_ ? CC::saving : CC::save));
        // The same test guards `rename`, so the button and the Return key in the field agree on
        // what can be saved.
        setBusy(*save_, renaming_, canSaveCompanyName(name_, company_.name, renaming_));
    }
    if (invite_) {
        invite_->setText(qt(inviting_ ? CC::inviting : CC::invite));
        setBusy(*invite_, inviting_, invitationAddress(email_, inviting_).has_value());
    }
    const auto store = model_ ? model_->store() : nullptr;
    // Leaving needs the id of the viewer's own membership, which is found by matching the account
    // against the member list. Until the people have loaded there is no match, and the button
    // stays off.
    leave_->setEnabled(store && ownMembershipId(store->companyMembers(), store->account()).has_value());
}

// Brings the people's rows in line with the store's members, matching rows to members by
// membership id, so that a row stays with its member when others come or go.
void CompanyForm::refreshPeople()
{
    if (!peoplePanel_ || !model_) return;
    const auto store = model_->store();
    if (!store) return;
    const auto& members = store->companyMembers();
    peopleHeader_->setText(qt(peopleHeader(members.size())));
    // Rows and members are read below with the same index. `companyMemberRows` must therefore keep
    // the members' count and order: row 2 takes its picture from `members[2]`.
    const auto rows = companyMemberRows(members, store->account(), company_.role == CompanyRole::admin);
    std::vector<std::int64_t> ids;
    for (const auto& face : rows) ids.push_back(face.id);
    // The functions passed on borrow `rows` and `members` by reference, so they must have run by
    // the time this method returns. The first makes a row for a new id, the second updates one
    // that exists and returns false if it couldn't.
    peopleMotion_->play(Animation::gentle(), [&] {
        peopleRows_->setRows(
            rowKeys(ids), [this, &rows, &members](const RowKey&, std::size_t i) { return memberRow(rows[i], members[i]); },
            // A member takes a new name, address or role in place, so that its row keeps the
            // hover, the keyboard and the picker that chose the role; a part that comes or goes
            // (the address, "you", Remove) fades in the row, and so does the role as it turns
            // from a picker to plain words, or back, the one fading into the other where it stands.
            [this, &rows, &members](const RowKey&, QWidget& row, std::size_t i) {
                // The face last shown is compared with the new one to find what has to change. A
                // row without a remembered face can't be updated in place.
                const auto shown = memberFaces_.find(rows[i].id);
                if (shown == memberFaces_.end()) return false;
                const CompanyMemberRow& now = rows[i];
                const CompanyMemberRow& was = shown->second;
                // Having choices is what makes the role a picker. The part is swapped only when
                // that flips, as when a viewer becomes an admin; a change from one role to another
                // just gets new words further down.
                if (now.roleChoices.empty() != was.roleChoices.empty()) {
                    auto* line = static_cast<QHBoxLayout*>(row.layout());
                    QWidget* old = row.findChild<QWidget*>(
                        was.roleChoices.empty() ? QStringLiteral("memberRole") : QStringLiteral("rolePicker"),
                        Qt::FindDirectChildrenOnly);
                    if (!line || !old) return false;
                    QWidget* part = memberRolePart(row, now);
                    // The new part takes the old one's place in the line, so that the one fades in
                    // where the other fades out.
                    line->insertWidget(line->indexOf(old), part, 0, Qt::AlignVCenter);
                    LayoutMotion::setTransition(*part, ShiftFade{});
                    part->show();
                    dropCardRowPart(old);
                }
                if (auto* avatar = row.findChild<Avatar*>()) avatar->setPerson(members[i].user);
                if (auto* name = row.findChild<ThemedLabel*>(QStringLiteral("memberName"))) name->setText(qt(now.name));
                showMemberParts(row, now);
                if (auto* picker = row.findChild<StyledButton*>(QStringLiteral("rolePicker"))) {
                    picker->setText(qt(now.roleTitle));
                    picker->setAccessibleName(qt("Role for " + now.name));
                }
                if (auto* title = row.findChild<ThemedLabel*>(QStringLiteral("memberRole")))
                    title->setText(qt(now.roleTitle));
                // Stored last, because `was` refers to this same entry. The picker's menu reads
                // its choices from here as well.
                shown->second = now;
                return true;
            },
            false);
    });
}

// Makes a member's row with its fixed parts (picture and name) and leaves the rest to the two
// helpers that also serve updates. The object names given here are how those helpers find the
// parts again.
QWidget* CompanyForm::memberRow(const CompanyMemberRow& face, const CompanyMember& member)
{
    // Remembered now, so that the next refresh has something to compare with and the picker finds
    // its choices.
    memberFaces_[face.id] = face;
    QHBoxLayout* line = nullptr;
    auto* row = companyRow(peoplePanel_, line, 10);
    row->setObjectName(QStringLiteral("memberRow"));
    line->addWidget(new Avatar(member.user, 26, AvatarRole::plain, row), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setObjectName(QStringLiteral("memberNames"));
    names->setSpacing(1);
    auto* nameLine = new QHBoxLayout;
    nameLine->setObjectName(QStringLiteral("memberNameLine"));
    nameLine->setSpacing(6);
    auto* name = companyText(face.name, 13, P::text1, row);
    name->setObjectName(QStringLiteral("memberName"));
    nameLine->addWidget(name);
    nameLine->addStretch(1);
    names->addLayout(nameLine);
    line->addLayout(names, 1);
    // At its own height, centred: the name glides up as an address comes under it.
    line->setAlignment(names, Qt::AlignVCenter);
    // The role has to be in the line before the other parts are made: Remove is added at the
    // line's end and so lands after it, and the address and "you" are put ahead of it in reading
    // order.
    line->addWidget(memberRolePart(*row, face), 0, Qt::AlignVCenter);
    showMemberParts(*row, face);
    return row;
}

// Makes the role as plain words or as a picker, whichever the face calls for. The part is a child
// of the row but isn't in its layout yet; placing it is up to the caller, who either adds it or
// puts it over an old one.
QWidget* CompanyForm::memberRolePart(QWidget& row, const CompanyMemberRow& face)
{
    if (face.roleChoices.empty()) {
        auto* title = companyText(face.roleTitle, 12, P::text3, &row);
        title->setObjectName(QStringLiteral("memberRole"));
        // Read, and drawn, before the row's Remove where one is still there.
        if (auto* remove = row.findChild<QWidget*>(QStringLiteral("removeMember"), Qt::FindDirectChildrenOnly))
            title->stackUnder(remove);
        return title;
    }
    auto* picker = new StyledButton(SecondaryButtonStyle{ControlSize::small}, &row);
    picker->setObjectName(QStringLiteral("rolePicker"));
    picker->setText(qt(face.roleTitle));
    picker->setTrailingSymbol("chevron.up.chevron.down");
    picker->setAccessibleName(qt("Role for " + face.name));
    readAsPicker(*picker);
    // The click comes long after `face` is gone, so the id is copied and the rest is looked up
    // when it is needed.
    const std::int64_t id = face.id;
    connect(picker, &QAbstractButton::clicked, this, [this, picker, id] {
        // The choices of the role the member has now: the row outlives a change of it.
        const auto shown = memberFaces_.find(id);
        if (shown == memberFaces_.end() || !model_ || !model_->store()) return;
        // The tick comes from the store's list, since the face has the role only as a title. If
        // the member is no longer listed this stays empty, equals none of the choices, and no item
        // is ticked.
        std::optional<CompanyRole> current;
        for (const auto& listed : model_->store()->companyMembers())
            if (listed.id == id) current = listed.role;
        const auto choices = shown->second.roleChoices;
        auto* menu = new QMenu(picker);
        // Each click makes a new menu, so it has to delete itself when closed or they would pile
        // up under the picker.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const CompanyRole role : choices) {
            auto* action = menu->addAction(qt(companyRoleTitle(role)));
            action->setCheckable(true);
            action->setChecked(role == current);
            connect(action, &QAction::triggered, this, [this, id, role] { chooseRole(id, role); });
        }
        // Returns at once rather than waiting for a choice. The list may change while the menu is
        // open, which is why an item passes on only the id and the role.
        menu->popup(picker->mapToGlobal(QPoint(0, picker->height())));
    });
    if (auto* remove = row.findChild<QWidget*>(QStringLiteral("removeMember"), Qt::FindDirectChildrenOnly))
        picker->stackUnder(remove);
    return picker;
}

// Adds, updates or drops the parts a row may lack: "you", the address and Remove. What the row has
// now is found by object name, so one method serves a new row and an old one.
void CompanyForm::showMemberParts(QWidget& row, const CompanyMemberRow& face)
{
    auto* line = static_cast<QHBoxLayout*>(row.layout());
    auto* names = row.findChild<QVBoxLayout*>(QStringLiteral("memberNames"));
    auto* nameLine = row.findChild<QHBoxLayout*>(QStringLiteral("memberNameLine"));
    // A widget not laid out by `memberRow` lacks these layouts and is left as it is.
    if (!line || !names || !nameLine) return;
    // Each part is made where it stands when it comes, and dropped, fading, when it goes. One made
    // after the row's controls is read, and drawn, before them, in the order the row shows.
    const auto readBefore = [&row](QWidget& part, std::initializer_list<const char*> names) {
        // The names are tried in the order given and the first part found decides. "You" goes
        // before the address if there is one, otherwise before the role in whichever form it has.
        for (const char* name : names)
            if (auto* next = row.findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly)) {
                part.stackUnder(next);
                return;
            }
    };
    auto* you = row.findChild<ThemedLabel*>(QStringLiteral("memberYou"));
    if (face.own && !you) {
        you = companyText(CC::you, 11, P::text3, &row);
        you->setObjectName(QStringLiteral("memberYou"));
        // Index 1 lies between the name at 0 and the stretch after it, so the word sits right
        // beside the name.
        nameLine->insertWidget(1, you);
        readBefore(*you, {"memberEmail", "memberRole", "rolePicker"});
        you->show();
    } else if (!face.own) {
        dropCardRowPart(you);
    }
    auto* email = row.findChild<ThemedLabel*>(QStringLiteral("memberEmail"));
    if (face.emailAddress && !email) {
        email = companyText(*face.emailAddress, 11, P::text3, &row);
        email->setObjectName(QStringLiteral("memberEmail"));
        email->setTextInteractionFlags(Qt::TextSelectableByMouse);
        names->addWidget(email);
        readBefore(*email, {"memberRole", "rolePicker"});
        email->show();
    } else if (face.emailAddress) {
        // The label stays and only its text changes, so an address that is corrected doesn't fade.
        email->setText(qt(*face.emailAddress));
    } else {
        dropCardRowPart(email);
    }
    auto* remove = row.findChild<StyledButton*>(QStringLiteral("removeMember"));
    if (face.removable && !remove) {
        remove = new StyledButton(GhostButtonStyle{ControlSize::small}, &row);
        remove->setObjectName(QStringLiteral("removeMember"));
        remove->setText(qt(CC::remove));
        const std::int64_t id = face.id;
        connect(remove, &QAbstractButton::clicked, this, [this, id] { askToRemove(id); });
        line->addWidget(remove, 0, Qt::AlignVCenter);
        remove->show();
    } else if (!face.removable) {
        dropCardRowPart(remove);
    }
    // The buttons all read the same, so the accessible name says whom each would remove. It is set
    // on every pass because the member's name can change while the button stays.
    if (remove && face.removable) remove->setAccessibleName(qt("Remove " + face.name));
}

namespace {

// A title over a detail; `cancel` adds the pending invitation's Cancel.
QWidget* companyInvitationRow(const InvitationRow& face, bool pending, QWidget* parent)
{
    QHBoxLayout* line = nullptr;
    auto* row = companyRow(parent, line);
    row->setObjectName(pending ? QStringLiteral("pendingInvitation") : QStringLiteral("acceptedInvitation"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = companyText(face.title, 13, P::text1, row);
    title->setObjectName(QStringLiteral("invitationTitle"));
    texts->addWidget(title);
    auto* detail = companyText(face.detail, 11, P::text3, row);
    detail->setObjectName(QStringLiteral("invitationDetail"));
    detail->setWordWrap(pending);
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    return row;
}

// Updates a row made by `companyInvitationRow`, relying on the title and detail being there; the
// note shown for an empty list must not be passed in. Cancel is looked for because accepted
// invitations have none.
bool companyShowInvitation(QWidget& row, const InvitationRow& face)
{
    row.findChild<ThemedLabel*>(QStringLiteral("invitationTitle"))->setText(qt(face.title));
    row.findChild<ThemedLabel*>(QStringLiteral("invitationDetail"))->setText(qt(face.detail));
    if (auto* cancel = row.findChild<StyledButton*>(QStringLiteral("cancelInvitation")))
        cancel->setAccessibleName(qt(face.cancelLabel));
    return true;
}

} // namespace

// Fills the pending and the accepted card from the store's one list of invitations, split by
// status. Both cards animate by themselves unless the form is already animating a section that
// comes or goes.
void CompanyForm::refreshInvitations()
{
    if (!pendingPanel_ || !model_) return;
    const auto store = model_->store();
    if (!store) return;
    const std::string zone = platform::currentZoneIdentifier();
    const std::string locale = platform::userLocale();
    const auto pending = invitationsWithStatus(store->invitations(), InvitationStatus::pending);
    pendingHeader_->setText(qt(pendingHeader(pending.size())));
    std::vector<InvitationRow> pendingFaces;
    for (const auto& invitation : pending) pendingFaces.push_back(pendingInvitationRow(invitation, zone, locale));
    // The note stands in the list's place while nothing is waiting.
    std::vector<RowKey> pendingKeys;
    // The note is a row with a text key, while invitations have numeric keys, so the two can't be
    // confused. With none pending the keys are just the note; when invitation 5 arrives they are
    // just 5, so the note goes as the row comes.
    if (pending.empty()) pendingKeys.emplace_back(std::string("noInvitationsWaiting"));
    for (const auto& face : pendingFaces) pendingKeys.emplace_back(face.id);
    pendingMotion_->play(Animation::gentle(), [&] {
        pendingRows_->setRows(
            pendingKeys,
            [this, &pendingFaces](const RowKey& key, std::size_t i) -> QWidget* {
                // The note is the sole key when it is used, so for the other keys the index also
                // fits `pendingFaces`.
                if (std::holds_alternative<std::string>(key)) {
                    QHBoxLayout* line = nullptr;
                    auto* row = companyRow(pendingPanel_, line);
                    line->addWidget(companyText(CC::noInvitationsWaiting, 12, P::text3, row), 1);
                    return row;
                }
                const auto& face = pendingFaces[i];
                auto* row = companyInvitationRow(face, true, pendingPanel_);
                auto* cancel = new StyledButton(SecondaryButtonStyle{ControlSize::small}, row);
                cancel->setObjectName(QStringLiteral("cancelInvitation"));
                cancel->setText(qt(CC::cancelAction));
                cancel->setAccessibleName(qt(face.cancelLabel));
                const std::int64_t id = face.id;
                connect(cancel, &QAbstractButton::clicked, this, [this, id] { cancelInvitation(id); });
                static_cast<QHBoxLayout*>(row->layout())->addWidget(cancel, 0, Qt::AlignVCenter);
                return row;
            },
            [&pendingFaces](const RowKey& key, QWidget& row, std::size_t i) {
                // The note's words never change, so an existing one counts as up to date.
                return std::holds_alternative<std::string>(key) || companyShowInvitation(row, pendingFaces[i]);
            },
            false);
    }, !cardsInSections_);

    const auto accepted = invitationsWithStatus(store->invitations(), InvitationStatus::accepted);
    acceptedHeader_->setText(qt(acceptedHeader(accepted.size())));
    std::vector<InvitationRow> acceptedFaces;
    std::vector<std::int64_t> acceptedIds;
    for (const auto& invitation : accepted) {
        acceptedFaces.push_back(acceptedInvitationRow(invitation, zone, locale));
        acceptedIds.push_back(invitation.id);
    }
    acceptedMotion_->play(Animation::gentle(), [&] {
        acceptedRows_->setRows(
            rowKeys(acceptedIds),
            [this, &acceptedFaces](const RowKey&, std::size_t i) {
                return companyInvitationRow(acceptedFaces[i], false, acceptedPanel_);
            },
            [&acceptedFaces](const RowKey&, QWidget& row, std::size_t i) {
                return companyShowInvitation(row, acceptedFaces[i]);
            },
            false);
    }, !cardsInSections_);
}

// Shows the plate for the invitation just issued, or takes it away if there is none. The plate now
// shown is passed in and the returned one kept, so `plate_` follows what is in the slot.
void CompanyForm::refreshPlate()
{
    if (!plateSlot_ || !model_) return;
    // An invitation without a code has nothing to show on a plate and is treated like none.
    const auto shown = issued_ && issued_->code ? issued_ : std::nullopt;
    plate_ = placeInvitationPlate(*model_, *static_cast<QBoxLayout*>(plateSlot_->layout()), *plateSlot_, plate_, shown,
                                  *plateRoom_, [this](bool showing) { plateSlot_->setVisible(showing); });
}

// Reached from the Save button and from submitting the field. The flag is raised before the
// request starts, and the test takes it into account along with the typed and the present name.
void CompanyForm::rename()
{
    if (!canSaveCompanyName(name_, company_.name, renaming_) || !model_) return;
    renaming_ = true;
    refreshButtons();
    spawn(model_->executor(), Flows::rename(QPointer<CompanyForm>(this), model_, name_));
}

// Sends a new value for the brief e-mail, unless the pending and the present value say that there
// is nothing to send. In that case the refresh still puts the switch back to the value that holds.
void CompanyForm::switchBriefEmail(bool on)
{
    if (!model_ || !sendsBriefEmail(briefEmailPending_, company_.briefEmail, on)) {
        refresh();
        return;
    }
    // Set before the refresh, so that the switch shows the wanted value and is busy from the click
    // on.
    briefEmailPending_ = on;
    refresh();
    spawn(model_->executor(), Flows::briefEmail(QPointer<CompanyForm>(this), model_, on));
}

// Looks the member up again by id, since the list can have changed while the menu was open.
// Someone who has left it meanwhile matches nothing, and nothing is sent.
void CompanyForm::chooseRole(std::int64_t membershipId, CompanyRole role)
{
    if (!model_ || !model_->store()) return;
    for (const auto& member : model_->store()->companyMembers()) {
        if (member.id != membershipId) continue;
        auto message = roleChangeMessage(member, role);
        // No message means no change worth sending, so the request is skipped too.
        if (!message) return;
        spawn(model_->executor(), Flows::changeRole(model_, member, role, std::move(*message)));
        return;
    }
}

// Asks before removing a member. A copy of the member is kept in `removing_` while the sheet is
// up, so the answer applies to the person named in the question even if the list changes.
void CompanyForm::askToRemove(std::int64_t membershipId)
{
    if (!model_ || !model_->store()) return;
    removing_.reset();
    for (const auto& member : model_->store()->companyMembers())
        if (member.id == membershipId) removing_ = member;
    if (!removing_) return;
    // Captured for the answer, so that the message afterwards names the company as the question
    // did.
    const std::string companyName = company_.name;
    auto* sheet = showConfirmationSheet(
        this, removeMemberTitle(removing_->user.name, companyName), CC::removeMemberDetail(companyName),
        SheetChoice{std::string(CC::remove), true, std::string(CC::cancelAction)});
    sheet->setObjectName(QStringLiteral("removeConfirmation"));
    connect(sheet, &QDialog::finished, this, [this, companyName](int result) {
        // The signal comes for either answer. The member is copied out and the field cleared
        // first, so that declining also leaves nothing behind.
        const auto member = removing_;
        removing_.reset();
        if (result != QDialog::Accepted || !member || !model_) return;
        spawn(model_->executor(), Flows::remove(model_, member->id, removedMemberMessage(member->user.name, companyName)));
    });
}

void CompanyForm::askToLeave()
{
    if (!model_) return;
    leaving_ = true;
    const std::string companyName = company_.name;
    auto* sheet = showConfirmationSheet(this, leaveTitle(companyName), CC::youLoseAccess(companyName),
                                        SheetChoice{std::string(CC::leaveCompany), true, std::string(CC::cancelAction)});
    sheet->setObjectName(QStringLiteral("leaveConfirmation"));
    connect(sheet, &QDialog::finished, this, [this](int result) {
        leaving_ = false;
        if (result != QDialog::Accepted || !model_ || !model_->store()) return;
        // Looked up when the answer comes, not when the question is asked, because the store and
        // its members may have changed while the sheet was open. With no membership found there is
        // nothing to leave.
        const auto own = ownMembershipId(model_->store()->companyMembers(), model_->store()->account());
        if (!own) return;
        spawn(model_->executor(), Flows::leave(model_, *own));
    });
}

// Reached from the Invite button and from submitting the field. The address sent is the one
// `invitationAddress` returns, not the raw text, and the same call decides whether the button can
// be used.
void CompanyForm::sendInvitation()
{
    const auto address = invitationAddress(email_, inviting_);
    if (!address || !model_ || !model_->store()) return;
    inviting_ = true;
    refreshButtons();
    // The chosen ids are checked against the store's projects as they are now, since the set in
    // the form may date from an earlier state of the list.
    auto projectIds = chosenOpenProjectIds(model_->store()->projects(), inviteProjectIds_, platform::userLocale());
    spawn(model_->executor(), Flows::invite(QPointer<CompanyForm>(this), model_, *address, std::move(projectIds)));
}

void CompanyForm::cancelInvitation(std::int64_t invitationId)
{
    if (!model_ || !model_->store()) return;
    for (const auto& invitation : model_->store()->invitations())
        if (invitation.id == invitationId) {
            // The whole invitation is passed by value: the request needs its id, and the message
            // afterwards its address.
            spawn(model_->executor(), Flows::cancelInvitation(QPointer<CompanyForm>(this), model_, invitation));
            return;
        }
}

// Makes the two notes once and leaves the form to `follow`, which makes it when there is a company
// to show.
CompanySettings::CompanySettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model)
{
    setObjectName(QStringLiteral("companySettings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the canvas colour painted by the pane show through behind the sections.
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(20, 16, 20, 16);
    // No spacing of its own, as the column is meant to show one of the two notes or the form at a
    // time.
    column_->setSpacing(0);
    // The pane paints its own background.
    setScrolledContent(*scroll_, content, qt(Copy::Company::company));
    layScrollBarOverContent(*scroll_);
    stopOnlyWhileItScrolls(*scroll_);

    {
        auto* panel = new GroupedFormSection(content);
        panel->setObjectName(QStringLiteral("signInNote"));
        QHBoxLayout* line = nullptr;
        auto* row = companyRow(panel, line);
        line->addWidget(companyText(CC::signInToSee, 13, P::text3, row), 1);
        panel->addRow(row);
        signIn_ = panel;
        column_->addWidget(panel);
    }
    {
        auto* panel = new GroupedFormSection(content);
        panel->setObjectName(QStringLiteral("notInACompany"));
        auto* body = new QWidget(panel);
        auto* v = new QVBoxLayout(body);
        v->setContentsMargins(12, 12, 12, 12);
        v->setSpacing(4);
        v->addWidget(companyText(CC::notInACompany, 13, P::text1, body, QFont::DemiBold));
        auto* detail = companyText(CC::notInACompanyDetail, 11.5, P::text3, body);
        detail->setWordWrap(true);
        v->addWidget(detail);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto* join = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, body);
        join->setObjectName(QStringLiteral("joinWithCode"));
        join->setText(qt(CC::joinWithCode));
        connect(join, &QAbstractButton::clicked, this, [this] {
            // The button only asks the model for a sheet; the joining itself isn't done here.
            if (model_) model_->setSheet(WorkspaceSheet{WorkspaceSheet::JoinCompany{}});
        });
        buttons->addWidget(join);
        auto* start = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, body);
        start->setObjectName(QStringLiteral("startCompany"));
        start->setText(qt(CC::startCompany));
        connect(start, &QAbstractButton::clicked, this, [this] {
            if (model_) model_->setSheet(WorkspaceSheet{WorkspaceSheet::StartCompany{}});
        });
        buttons->addWidget(start);
        v->addSpacing(6);
        v->addLayout(buttons);
        panel->addRow(body);
        noCompany_ = panel;
        column_->addWidget(panel);
    }
    column_->addStretch(1);

    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::store || property == AppProperty::phase) follow();
    });
    // These store properties, with the model's store and phase above, are what decide which face
    // to show. Other changes inside a company are left to the form's own watch.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::account || property == StoreProperty::currentCompany ||
            property == StoreProperty::connection)
            follow();
    });
    follow();
}

CompanySettings::~CompanySettings() = default;

void CompanySettings::paintEvent(QPaintEvent*)
{
    // The colour is resolved at each paint, so a repaint after a change of appearance picks up the
    // new one.
    QPainter(this).fillRect(rect(), resolve(P::canvas, *this));
}

// Chooses between the two notes and the form, and makes, updates or deletes the form to match.
// Calling it when nothing has changed merely hands the form the same company again.
void CompanySettings::follow()
{
    if (!model_) return;
    const auto store = model_->store();
    const auto company = store ? store->currentCompany() : std::nullopt;
    const auto face = companySettingsFace(model_->phase(), store && store->account(), company.has_value());
    // The same company keeps its form, with typed text, focus and running requests. Another id
    // gets a new form, so nothing typed for one company carries over to the next. The form's face
    // is relied on to mean that `company` has a value, here and below.
    if (face == CompanySettingsFace::form && form_ && form_->company().id == company->id) {
        form_->setCompany(*company);
        return;
    }
    // The keyboard on a form that goes lands on what takes its place, not nowhere.
    const bool heldFocus = form_ && letGoOfFocus(*form_);
    signIn_->setVisible(face == CompanySettingsFace::signIn);
    noCompany_->setVisible(face == CompanySettingsFace::notInACompany);
    // Deleted at once, so requests still under way find their QPointer null and leave the form
    // alone. The focus was taken off it above, which has to happen while it still exists.
    delete form_;
    form_ = nullptr;
    if (face == CompanySettingsFace::form) {
        form_ = new CompanyForm(*model_, *company, column_->parentWidget());
        // The notes stand at 0 and 1, so index 2 puts the form after them and before the stretch.
        // Adding a widget above it would move this number.
        column_->insertWidget(2, form_);
        form_->show();
    }
    if (heldFocus) focusComesWithScreen(*this);
}

} // namespace kestrove::app
