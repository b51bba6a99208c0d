#pragma once

// The client people of the client form: "People from <client>" with "Invite…", one row per person
// with their status, weekly e-mail switch and a menu that removes them, or an empty row.

#include "Kestrove/ClientPortal/ClientFormPeopleModel.h"

#include <QWidget>

#include <vector>

class QMenu;
class QVBoxLayout;

namespace kestrove::app {

class ClientForm;
class KestroveSwitch;
class KeyedRows;
class LayoutMotion;
class StyledButton;
class ThemedLabel;

class ClientFormPeople final : public QWidget {
    Q_OBJECT

public:
    explicit ClientFormPeople(ClientForm& form, QWidget* parent = nullptr);

    void refresh();
    const ClientPeopleFace& face() const noexcept { return face_; }

    ThemedLabel* title() const noexcept { return title_; }
    StyledButton* inviteButton() const noexcept { return invite_; }
    ThemedLabel* footnote() const noexcept { return footnote_; }
    ThemedLabel* emptyRow() const noexcept { return empty_; }
    // The rows shown, in the stored order.
    std::vector<QWidget*> rows() const;
    KestroveSwitch* weeklySwitch(std::int64_t personId) const;
    QWidget* rowMenuButton(std::int64_t personId) const;
    QMenu* makeRowMenu(std::int64_t personId);

private:
    QWidget* buildRow(const ClientPersonRow& row);
    // Shows `shown` in the row made for the same person; false where its parts differ (a weekly
    // column or menu that comes or goes), to be made again.
    bool updateRow(QWidget& row, const ClientPersonRow& was, const ClientPersonRow& shown);
    QWidget* rowOf(std::int64_t personId) const;
    // A row's switch and menu busy while their change is out, holding the keyboard if they have it.
    void showRowBusy(QWidget& row, const ClientPersonRow& shown);

    ClientForm& form_;
    ClientPeopleFace face_;
    ThemedLabel* title_ = nullptr;
    StyledButton* invite_ = nullptr;
    ThemedLabel* footnote_ = nullptr;
    QWidget* emptyBox_ = nullptr;
    ThemedLabel* empty_ = nullptr;
    QWidget* box_ = nullptr;
    QVBoxLayout* boxRows_ = nullptr;
    // A person keeps their row while they stay (its switch, menu and the keyboard on them); one who
    // goes fades as the rows below glide into the room.
    KeyedRows* rows_ = nullptr;
    LayoutMotion* rowsMotion_ = nullptr;
};

} // namespace kestrove::app
