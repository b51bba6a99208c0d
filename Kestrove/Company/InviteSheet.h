#pragma once

// The sheet through which a company admin invites one person at a time into the current company
// by e-mail address, and optionally into ticked open Projects; each invitation's code shows on the
// plate, and the sheet stays open for the next one.

#include "Kestrove/Company/InviteProjectsChecklist.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

class QScrollArea;
class QVBoxLayout;

namespace kestrove::app {

struct Animation;
class AppModel;
class InvitationCodePlate;
class LayoutMotion;
class SheetHeight;
class KestroveTextField;
class StyledButton;
class ThemedLabel;

// The address as sent: spaces and tabs trimmed (line breaks are the store's to remove).
std::string inviteSheetAddress(const std::string& email);
bool inviteSheetCanInvite(const std::string& email, bool inviting);
std::string inviteSheetButtonTitle(bool inviting, bool issued);
std::string inviteSheetDismissTitle(bool issued);
// More than six open Projects scroll inside a box of fixed height.
bool inviteSheetProjectsScroll(std::size_t openProjects);
inline constexpr int inviteSheetProjectsHeight = 168;

class InviteSheet final : public QDialog {
    Q_OBJECT

public:
    explicit InviteSheet(AppModel& model, QWidget* parent = nullptr);
    ~InviteSheet() override;

    // In place of the app's Settings window (tests).
    void setOpenSettings(std::function<void()> openSettings);

    // Return in the field and the invite button: does nothing unless an address is typed and no
    // invitation is on its way.
    void invite();
    void manageInvitations();

    bool inviting() const noexcept { return inviting_; }
    const std::optional<Invitation>& issued() const noexcept { return issued_; }
    const ProjectIdSet& projectIds() const noexcept { return projectIds_; }

    KestroveTextField* emailField() const noexcept { return email_; }
    InviteProjectsChecklist* checklist() const noexcept { return checklist_; }
    QScrollArea* projectsScroll() const noexcept { return scroll_; }
    InvitationCodePlate* plate() const noexcept { return plate_; }
    StyledButton* inviteButton() const noexcept { return invite_; }
    StyledButton* dismissButton() const noexcept { return dismiss_; }
    StyledButton* manageButton() const noexcept { return manage_; }

    static constexpr int sheetWidth = 480;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Flows;

    void issue(Invitation invitation);
    void placeProjects();
    // `fade`: the buttons cross-fade to new titles on it, instead of taking them at once.
    void refresh(const Animation* fade = nullptr);

    QPointer<AppModel> model_;
    std::function<void()> openSettings_;
    std::string emailText_;
    bool inviting_ = false;
    std::optional<Invitation> issued_;
    ProjectIdSet projectIds_;

    QVBoxLayout* column_ = nullptr;
    ThemedLabel* title_ = nullptr;
    KestroveTextField* email_ = nullptr;
    QWidget* box_ = nullptr;
    QVBoxLayout* boxLayout_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    InviteProjectsChecklist* checklist_ = nullptr;
    QVBoxLayout* plateSlot_ = nullptr;
    InvitationCodePlate* plate_ = nullptr;
    SheetHeight* height_ = nullptr;
    LayoutMotion* plateRoom_ = nullptr;
    StyledButton* manage_ = nullptr;
    StyledButton* dismiss_ = nullptr;
    StyledButton* invite_ = nullptr;
};

// Opens the invite sheet window-modal over `parent`, outside the model's sheet; it deletes itself
// once closed. The workspace shows the same sheet for the model's `invite` sheet.
InviteSheet* showInviteSheet(AppModel& model, QWidget* parent);

} // namespace kestrove::app
