#pragma once

// The dialog over an agent's connection request: one face for each stage of ConnectAgentSheet.

#include "Kestrove/Agents/ConnectAgentSheet.h"

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrove {
struct Account;
}

namespace kestrove::app {

class AppModel;

// What the sheet shows; each part left empty is not shown.
struct ConnectAgentFace {
    std::string title;
    // While the request loads or the answer is sent.
    std::optional<std::string> busy;
    // What connecting means (ready), or why the sheet stopped.
    std::optional<std::string> statement;
    // Label and value: the account, the server and where the agent waits.
    std::vector<std::pair<std::string, std::string>> rows;
    // What an agent can and can't do.
    bool listsPowers = false;
    std::optional<std::string> problem;
    // Connect and deny.
    bool answers = false;
    bool closes = false;

    friend bool operator==(const ConnectAgentFace&, const ConnectAgentFace&) = default;
};

// `account` is the signed-in one (none while signed out); `server` the address the app uses.
ConnectAgentFace connectAgentFace(const ConnectAgentSheet& sheet, const std::optional<Account>& account,
                                  std::string_view server);

class ConnectAgentSheetView final : public QDialog {
    Q_OBJECT

public:
    // `sheet` is a connectAgent or connectOtherServer sheet. A connect link starts loading at once.
    ConnectAgentSheetView(AppModel& model, const WorkspaceSheet& sheet, ConnectAgentSheet::Services services,
                          QWidget* parent = nullptr);
    ~ConnectAgentSheetView() override;

    const ConnectAgentSheet& sheet() const noexcept { return *sheet_; }
    const ConnectAgentFace& face() const noexcept { return face_; }

private:
    struct Answer;

    void showFace();
    void answer(bool approving);

    AppModel& model_;
    ConnectAgentSheet* sheet_ = nullptr;
    ConnectAgentFace face_;
    QWidget* content_ = nullptr;
};

} // namespace kestrove::app
