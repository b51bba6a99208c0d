#pragma once

// The sheet that invites one person of the client to a Project's client portal: a name and an
// e-mail address, sent through the store; it closes on success with a toast and shows a refusal
// of the name, the address or the invitation in place.

#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class QHBoxLayout;
class QLineEdit;

namespace kestrove::app {

class AppModel;
class FieldFrame;
class RefusalLine;
class SheetHeight;
class StyledButton;
class ThemedLabel;

// Both trimmed; sendable when neither is empty and nothing is on its way.
std::pair<std::string, std::string> inviteClientTrimmed(const std::string& name, const std::string& email);
bool inviteClientCanSend(const std::string& name, const std::string& email, bool sending);
// The success toast: "Invited <name>." unless the Project is known to be closed to its client.
std::string inviteClientToast(const std::string& name, std::optional<bool> projectOpen);

// The sign ("<Project> · <client>") and the subtitle after "Invite your client.".
struct InviteClientHeading {
    std::string sign;
    std::string subtitle;

    friend bool operator==(const InviteClientHeading&, const InviteClientHeading&) = default;
};
InviteClientHeading inviteClientHeading(const std::string& projectName, const ProjectConcourse& settings);

// "What they get": the invitation e-mail's preview, shown only while the Project, its portal
// settings and their brand are all known; the link to the portal only while it is open to people.
struct InvitePreviewFace {
    bool seeIt = false;
    ConcourseBrand brand;
    std::string projectName;
    std::string signature;

    friend bool operator==(const InvitePreviewFace&, const InvitePreviewFace&) = default;
};
std::optional<InvitePreviewFace> invitePreviewFace(const ProjectDetail* project, const ProjectConcourse* settings,
                                                   const std::optional<Account>& account);

class ClientInviteTitle;
class InvitationCard;
class SeeInConcourseLink;

class InviteClientSheet final : public QDialog {
    Q_OBJECT

public:
    InviteClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent = nullptr);

    void send();
    // The end of a send that failed; the sheet stays with both texts.
    void failed(std::optional<ConcourseRefusal> refusal);
    bool sending() const noexcept { return sending_; }
    const std::optional<ConcourseRefusal>& refusal() const noexcept { return refusal_; }

    QLineEdit* nameField() const noexcept { return name_; }
    QLineEdit* emailField() const noexcept { return email_; }
    StyledButton* sendButton() const noexcept { return send_; }
    RefusalLine* nameRefusal() const noexcept { return nameRefusal_; }
    RefusalLine* emailRefusal() const noexcept { return emailRefusal_; }
    RefusalLine* inviteRefusal() const noexcept { return inviteRefusal_; }
    // Null when the Project or its client-portal settings are not in the store.
    ClientInviteTitle* title() const noexcept { return title_; }
    // Null without the portal's brand.
    InvitationCard* card() const noexcept { return card_; }
    // Only while the open portal already has client people.
    SeeInConcourseLink* seeInConcourse() const noexcept { return seeInConcourse_; }

    // Closing waits while the invitation is on its way.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Plays the change with the sheet's height; `showState` shows it as it stands.
    void refresh();
    void showState();
    void refreshHeading();
    void refreshWhatTheyGet();
    void showSeeInConcourse(bool shown);

    QPointer<AppModel> model_;
    std::int64_t projectId_ = 0;
    bool sending_ = false;
    std::optional<ConcourseRefusal> refusal_;

    QLineEdit* name_ = nullptr;
    QLineEdit* email_ = nullptr;
    FieldFrame* nameFrame_ = nullptr;
    FieldFrame* emailFrame_ = nullptr;
    ThemedLabel* greeting_ = nullptr;
    RefusalLine* nameRefusal_ = nullptr;
    RefusalLine* emailRefusal_ = nullptr;
    RefusalLine* inviteRefusal_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* send_ = nullptr;
    QWidget* heading_ = nullptr;
    std::optional<InviteClientHeading> headingFace_;
    bool headingBuilt_ = false;
    ClientInviteTitle* title_ = nullptr;
    QWidget* whatTheyGet_ = nullptr;
    std::optional<InvitePreviewFace> previewFace_;
    bool previewBuilt_ = false;
    InvitationCard* card_ = nullptr;
    SeeInConcourseLink* seeInConcourse_ = nullptr;
    QHBoxLayout* previewRow_ = nullptr;
    SheetHeight* height_ = nullptr;
};

// Opens the sheet window-modal over `parent`; it deletes itself once closed.
InviteClientSheet* showInviteClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent);

} // namespace kestrove::app
