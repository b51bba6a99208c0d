#pragma once

// The sheet that puts company people on one Project, one request per person, and through which a
// company admin invites someone new to the company and the Project. Its loads end with it; an add
// or invitation already sent runs to its end after the sheet has closed.

#include "Kestrove/Company/AddPeopleSheetModel.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

class QScrollArea;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class InvitationCodePlate;
class LayoutMotion;
class SheetHeight;
class KeyedRows;
class KestroveTextField;
class StyledButton;
class ThemedLabel;

class AddPeopleSheet final : public QDialog {
public:
    AddPeopleSheet(AppModel& model, std::int64_t projectId, QWidget* parent = nullptr);
    ~AddPeopleSheet() override;

    std::int64_t projectId() const noexcept { return projectId_; }
    const std::set<std::int64_t>& adding() const noexcept { return adding_; }
    bool inviting() const noexcept { return inviting_; }
    bool read() const noexcept { return read_; }
    const std::optional<Invitation>& issued() const noexcept { return issued_; }
    AddPeoplePanel panel() const noexcept { return panel_; }
    // A company admin, not on sample data: may invite someone new.
    bool invites() const;

    void addPerson(std::int64_t userId);
    void setEmail(std::string email);
    void sendInvitation();
    void tryAgain();

    KestroveTextField* emailField() const noexcept { return emailField_; }
    StyledButton* inviteButton() const noexcept { return invite_; }
    // The plate of the invitation just issued; none before one.
    InvitationCodePlate* plate() const noexcept { return plate_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Flows;

    void refresh();
    void showHeading();
    void refreshPanel();
    // Plays the invite part's change; `showInvite` shows it as it stands.
    void refreshInvite();
    void showInvite();
    void placeRows(const std::vector<Person>& candidates);
    void fitList();
    void fit();

    QPointer<AppModel> model_;
    std::int64_t projectId_;
    std::set<std::int64_t> adding_;
    std::string email_;
    bool inviting_ = false;
    std::optional<Invitation> issued_;
    bool read_ = false;
    AddPeoplePanel panel_ = AddPeoplePanel::loading;

    QVBoxLayout* column_ = nullptr;
    QWidget* dotSlot_ = nullptr;
    ThemedLabel* title_ = nullptr;
    QWidget* panelBox_ = nullptr;
    QVBoxLayout* panelColumn_ = nullptr;
    QWidget* inviteSection_ = nullptr;
    ThemedLabel* inviteNote_ = nullptr;
    ThemedLabel* needsInvitation_ = nullptr;
    KestroveTextField* emailField_ = nullptr;
    StyledButton* invite_ = nullptr;
    QWidget* plateSlot_ = nullptr;
    InvitationCodePlate* plate_ = nullptr;
    SheetHeight* height_ = nullptr;
    LayoutMotion* room_ = nullptr;
    QScrollArea* listScroll_ = nullptr;
    QVBoxLayout* listRows_ = nullptr;
    // The rows of the people listed, by user id.
    KeyedRows* rows_ = nullptr;
    KeyedRows* pendingRows_ = nullptr;
};

} // namespace kestrove::app
