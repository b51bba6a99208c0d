#pragma once

// The Settings window's Company pane. CompanySettings shows a sign-in note, the not-in-a-company
// section, or a CompanyForm for the store's current company: a new form for each company id, so
// a form's state (typed name, e-mail, ticks, issued invitation, pending values) never crosses
// companies. The form reads the store and sends every change through AppModel.perform.

#include "Kestrove/Company/CompanySettingsModel.h"
#include "Kestrove/Company/InviteProjectsChecklist.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QScrollArea;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class GroupedFormSection;
class InvitationCodePlate;
class LayoutMotion;
class KeyedRows;
class KestroveSwitch;
class KestroveTextField;
class StyledButton;
class ThemedLabel;

class CompanyForm final : public QWidget {
public:
    CompanyForm(AppModel& model, CompanyRef company, QWidget* parent = nullptr);
    ~CompanyForm() override;

    // The store's newer value of the same company.
    void setCompany(CompanyRef company);
    const CompanyRef& company() const noexcept { return company_; }

    // ---- Actions (the controls call these; each re-checks its guard) ----
    void rename();
    void switchBriefEmail(bool on);
    void chooseRole(std::int64_t membershipId, CompanyRole role);
    void askToRemove(std::int64_t membershipId);
    void askToLeave();
    void sendInvitation();
    void cancelInvitation(std::int64_t invitationId);

    // ---- State, for tests ----
    const std::string& name() const noexcept { return name_; }
    void setName(std::string name);
    void setEmail(std::string email);
    bool renaming() const noexcept { return renaming_; }
    bool inviting() const noexcept { return inviting_; }
    const std::optional<Invitation>& issued() const noexcept { return issued_; }
    std::optional<bool> briefEmailPending() const noexcept { return briefEmailPending_; }
    const std::optional<CompanyMember>& removing() const noexcept { return removing_; }
    bool leaving() const noexcept { return leaving_; }
    ProjectIdSet& inviteProjectIds() noexcept { return inviteProjectIds_; }

    KestroveTextField* nameField() const noexcept { return nameField_; }
    StyledButton* saveButton() const noexcept { return save_; }
    KestroveTextField* emailField() const noexcept { return emailField_; }
    StyledButton* inviteButton() const noexcept { return invite_; }
    KestroveSwitch* briefEmailSwitch() const noexcept { return briefSwitch_; }
    StyledButton* leaveButton() const noexcept { return leave_; }
    // The plate of the invitation just issued; none once it has gone.
    InvitationCodePlate* plate() const noexcept { return plate_; }
    // The section boxes by name ("sampleNote", "company", "people", "invite", "pending",
    // "accepted", "briefEmail", "leave"); null for an unknown name.
    QWidget* section(const char* name) const;

private:
    struct Flows;

    void build();
    void refresh();
    // Shows the sections the form has now, making `cards`' changes inside their motion.
    void showSections(const std::function<void()>& cards);
    void refreshPeople();
    // The parts of a member's row that come and go with the record: "you", the address, Remove.
    void showMemberParts(QWidget& row, const CompanyMemberRow& face);
    // The member's role in `row`: a picker for an admin, else the role's title.
    QWidget* memberRolePart(QWidget& row, const CompanyMemberRow& face);
    QWidget* memberRow(const CompanyMemberRow& face, const CompanyMember& member);
    void refreshInvitations();
    void refreshButtons();
    void refreshPlate();

    QPointer<AppModel> model_;
    CompanyRef company_;
    std::string name_;
    bool renaming_ = false;
    std::string email_;
    bool inviting_ = false;
    std::optional<Invitation> issued_;
    ProjectIdSet inviteProjectIds_;
    std::optional<CompanyMember> removing_;
    bool leaving_ = false;
    std::optional<bool> briefEmailPending_;
    std::map<std::string, QWidget*> sections_;

    QVBoxLayout* column_ = nullptr;
    KestroveTextField* nameField_ = nullptr;
    StyledButton* save_ = nullptr;
    KestroveTextField* emailField_ = nullptr;
    StyledButton* invite_ = nullptr;
    KestroveSwitch* briefSwitch_ = nullptr;
    ThemedLabel* briefFooter_ = nullptr;
    ThemedLabel* leaveText_ = nullptr;
    StyledButton* leave_ = nullptr;
    QWidget* plateSlot_ = nullptr;
    InvitationCodePlate* plate_ = nullptr;
    LayoutMotion* plateRoom_ = nullptr;
    ThemedLabel* peopleHeader_ = nullptr;
    GroupedFormSection* peoplePanel_ = nullptr;
    ThemedLabel* pendingHeader_ = nullptr;
    GroupedFormSection* pendingPanel_ = nullptr;
    ThemedLabel* acceptedHeader_ = nullptr;
    GroupedFormSection* acceptedPanel_ = nullptr;
    // The rows of the three lists, kept by id across refreshes.
    KeyedRows* peopleRows_ = nullptr;
    KeyedRows* pendingRows_ = nullptr;
    KeyedRows* acceptedRows_ = nullptr;
    // Each list's card plays its rows' changes, so that a row that goes fades inside it.
    LayoutMotion* peopleMotion_ = nullptr;
    LayoutMotion* pendingMotion_ = nullptr;
    LayoutMotion* acceptedMotion_ = nullptr;
    // The sections that come and go (the accepted invitations with the first or the last of them)
    // fade in their room as the sections below glide, with the changes of the cards' rows: what
    // glides waits with a card that keeps a going row's room, and then takes one path.
    LayoutMotion* sectionsMotion_ = nullptr;
    // The cards' changes are being made inside the sections' motion, which plays them.
    bool cardsInSections_ = false;
    std::map<std::int64_t, CompanyMemberRow> memberFaces_;
};

class CompanySettings final : public QWidget {
public:
    explicit CompanySettings(AppModel& model, QWidget* parent = nullptr);
    ~CompanySettings() override;

    // The form shown; none on the other two faces.
    CompanyForm* form() const noexcept { return form_; }
    QWidget* signInNote() const noexcept { return signIn_; }
    QWidget* notInACompany() const noexcept { return noCompany_; }
    QScrollArea* scroll() const noexcept { return scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<AppModel> model_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* signIn_ = nullptr;
    QWidget* noCompany_ = nullptr;
    CompanyForm* form_ = nullptr;
};

} // namespace kestrove::app
