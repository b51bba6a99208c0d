#pragma once

// A Project's guests: the guests and the guest invitations the server holds for it, inviting a
// new guest by e-mail address (the sheet shows the new invitation's code), removing a guest after
// asking, and cancelling a waiting invitation. The callers and the server decide who may.

#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/Membership.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kestrove {
struct Invitation;
struct ProjectDetail;
}

namespace kestrove::app {

class AppModel;
class InvitationCodePlate;
class KeyedRows;
class LayoutMotion;
class SheetHeight;
class KestroveTextField;
class RouteDot;
class StyledButton;
class ThemedLabel;

enum class GuestsListState { loading, list, empty };

struct GuestsSheetFace {
    std::string title;
    std::string explanation;
    std::string inviteNote;
    GuestsListState list = GuestsListState::loading;

    friend bool operator==(const GuestsSheetFace&, const GuestsSheetFace&) = default;
};

// The Project is absent until its detail is loaded; the company may be none.
GuestsSheetFace guestsSheetFace(const ProjectDetail* project, std::size_t invitations,
                                const std::optional<std::string>& company);
// Blanks of any width and tabs (not line breaks) are trimmed.
std::string guestsSheetAddress(const std::string& email);
bool guestsSheetCanInvite(const std::string& email, bool inviting, bool projectPresent);

// A row's record: a guest's membership or an invitation, two tables of the server whose ids may be
// equal.
enum class GuestsRecord { guest, invitation };
using GuestsRecordId = std::pair<GuestsRecord, std::int64_t>;

class GuestsSheet final : public QDialog {
    Q_OBJECT

public:
    GuestsSheet(AppModel& model, std::int64_t projectId, QWidget* parent = nullptr);
    ~GuestsSheet() override;

    void invite();
    // Asks first; the removal runs only when confirmed.
    void askToRemove(const Membership& guest);
    void remove(const Membership& guest);
    void cancelInvitation(const Invitation& invitation);

    std::int64_t projectId() const noexcept { return projectId_; }
    bool inviting() const noexcept { return inviting_; }
    const std::optional<Invitation>& issued() const noexcept { return issued_; }
    const std::optional<Membership>& removing() const noexcept { return removing_; }
    const std::set<GuestsRecordId>& busy() const noexcept { return busy_; }
    const GuestsSheetFace& face() const noexcept { return face_; }

    KestroveTextField* emailField() const noexcept { return email_; }
    StyledButton* inviteButton() const noexcept { return invite_; }
    InvitationCodePlate* plate() const noexcept { return plate_; }
    QDialog* confirmation() const noexcept { return confirmation_; }
    // The row buttons by record; null when not listed.
    StyledButton* rowButton(GuestsRecord record, std::int64_t id) const;

    static constexpr int sheetWidth = 460;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Flows;

    // Each plays its change with the sheet's height; `showList` and `showFace` show it as it stands.
    void rebuildList();
    void showList();
    void placeRows(const ProjectDetail& project, const std::vector<Invitation>& invitations);
    void refresh();
    void showFace();

    QPointer<AppModel> model_;
    std::int64_t projectId_;
    std::string emailText_;
    bool inviting_ = false;
    std::optional<Invitation> issued_;
    std::optional<Membership> removing_;
    std::set<GuestsRecordId> busy_;
    GuestsSheetFace face_;
    TaskHandle<void> load_;

    QVBoxLayout* column_ = nullptr;
    RouteDot* dot_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* explanation_ = nullptr;
    ThemedLabel* note_ = nullptr;
    QWidget* box_ = nullptr;
    QVBoxLayout* boxLayout_ = nullptr;
    QWidget* listContent_ = nullptr;
    KeyedRows* listRows_ = nullptr;
    KestroveTextField* email_ = nullptr;
    StyledButton* invite_ = nullptr;
    QVBoxLayout* plateSlot_ = nullptr;
    SheetHeight* height_ = nullptr;
    LayoutMotion* plateRoom_ = nullptr;
    InvitationCodePlate* plate_ = nullptr;
    QPointer<QDialog> confirmation_;
    std::vector<std::pair<GuestsRecordId, StyledButton*>> rowButtons_;
};

} // namespace kestrove::app
