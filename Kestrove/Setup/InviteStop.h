#pragma once

// The setup journey's invite stop: the new company's admin invites colleagues by e-mail address,
// each as a Member or an Admin and optionally into the journey's Project, all at once; and may
// make one shared code to paste into a chat. It records how many were invited as its answer.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class KeyedRows;
class LayoutMotion;
class KestroveTextField;
class SetupPage;
class StyledButton;
class ThemedLabel;

struct InviteRow {
    std::int64_t id = 0;
    std::string email;
    CompanyRole role = CompanyRole::member;

    friend bool operator==(const InviteRow&, const InviteRow&) = default;
};

// The rows whose address is not blank (whitespace and line breaks), in row order.
std::vector<InviteRow> inviteStopFilledRows(const std::vector<InviteRow>& rows);
std::string inviteStopSendTitle(bool sending, std::size_t filledRows);
// The code without its dashes, split after four characters.
std::pair<std::string, std::string> inviteStopCodeHalves(const std::string& code);
// The note under the sent list: some invitation was not e-mailed (or did not say).
bool inviteStopShowsNotEmailedNote(const std::vector<Invitation>& sent);

// What the stop keeps once every row's request has ended: the invitations in row order and the
// rows still to send (failed and blank ones; one empty row when none is left).
struct InviteStopOutcome {
    std::vector<Invitation> sent;
    std::vector<InviteRow> rows;
};
// `results` holds one entry per row of `filled`, none where that row's request failed.
InviteStopOutcome inviteStopOutcome(const std::vector<InviteRow>& rows, const std::vector<InviteRow>& filled,
                                    const std::vector<std::optional<Invitation>>& results,
                                    std::int64_t freshRowId);

class InviteStop final : public QWidget {
    Q_OBJECT

public:
    explicit InviteStop(AppModel& model, QWidget* parent = nullptr);
    ~InviteStop() override;

    void addRow();
    void removeRow(std::int64_t rowId);
    void setRowEmail(std::int64_t rowId, std::string email);
    void setRowRole(std::int64_t rowId, CompanyRole role);
    void setAlsoAddToProject(bool on);
    // Return in an e-mail field.
    void submitRow();
    void send();
    void makeSharedCode();

    const std::vector<InviteRow>& rows() const noexcept { return rows_; }
    bool sending() const noexcept { return sending_; }
    const std::vector<Invitation>& sent() const noexcept { return sent_; }
    const std::optional<Invitation>& sharedCode() const noexcept { return sharedCode_; }
    bool makingCode() const noexcept { return makingCode_; }
    bool mayInvite() const;
    std::optional<std::int64_t> firstProjectId() const;

    SetupPage* page() const noexcept { return page_; }
    StyledButton* sendButton() const noexcept { return send_; }
    StyledButton* skipButton() const noexcept { return sent_.empty() ? skip_ : nullptr; }
    StyledButton* continueButton() const noexcept { return continue_; }
    QWidget* codeButton() const noexcept { return codeButton_; }
    QWidget* codePlate() const noexcept { return codePlate_; }
    QCheckBox* projectCheck() const noexcept { return projectCheck_; }
    ThemedLabel* projectLabel() const noexcept { return projectLabel_; }
    // The row's field, picker and remove button by screen order.
    KestroveTextField* emailField(std::size_t index) const;
    StyledButton* rolePicker(std::size_t index) const;
    QWidget* removeButton(std::size_t index) const;

private:
    struct Flows;
    struct RowView;

    void buildEditor();
    void placeRows();
    void placeRowsMoving();
    std::unique_ptr<RowView> buildRow(const InviteRow& row);
    void placeSent();
    void placeCode();
    void placeButtons();
    void refresh();
    void showRemove(RowView& view, bool shows);
    void finishSending(const std::vector<InviteRow>& filled, const std::vector<std::optional<Invitation>>& results);

    AppModel& model_;
    std::vector<InviteRow> rows_;
    std::int64_t nextRowId_ = 1;
    bool alsoAddToProject_ = true;
    bool sending_ = false;
    std::vector<Invitation> sent_;
    std::optional<Invitation> sharedCode_;
    bool makingCode_ = false;

    SetupPage* page_ = nullptr;
    QWidget* blocks_ = nullptr;
    LayoutMotion* blocksMotion_ = nullptr;
    LayoutMotion* buttonsMotion_ = nullptr;
    QWidget* editor_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    KeyedRows* keyedRows_ = nullptr;
    std::vector<std::unique_ptr<RowView>> rowViews_;
    QCheckBox* projectCheck_ = nullptr;
    ThemedLabel* projectLabel_ = nullptr;
    QWidget* sentList_ = nullptr;
    QVBoxLayout* codeSlot_ = nullptr;
    QWidget* codeButton_ = nullptr;
    QWidget* codePlate_ = nullptr;
    StyledButton* skip_ = nullptr;
    StyledButton* send_ = nullptr;
    StyledButton* continue_ = nullptr;
    StyledButton* primary_ = nullptr;
};

} // namespace kestrove::app
