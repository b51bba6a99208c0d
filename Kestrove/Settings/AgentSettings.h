#pragma once

// The Settings window's Agents pane: the coding agents connected to the server with their health,
// plugin version and a way to revoke each, the connections the server ended with a way to stop
// listing them, a summary over them, and the server's MCP endpoint with a ready command that adds
// it to Claude Code.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/AgentHealth.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace kestrove {
struct AgentConnection;
}

namespace kestrove::app {

class AppModel;
class CommandBox;
class KeyedRows;
class LayoutMotion;
struct AgentListRow;
struct PluginFix;
class StyledButton;
class ThemedLabel;

// The server address with one trailing "/" taken off, then "/mcp"; a fixed text for sample data.
std::string agentMCPEndpoint(bool isSample, const std::string& serverURL);

enum class AgentListCase { sample, signedOut, none, list };
AgentListCase agentListCase(bool isSample, AppPhase phase, bool noConnections, bool noEnded);

// The summary over the rows: its title and whether it warns.
struct AgentSummaryFace {
    std::string title;
    bool warns = false;
    friend bool operator==(const AgentSummaryFace&, const AgentSummaryFace&) = default;
};
// `turnedOff`: display names of the agents whose plugin is turned off. `awaitsRestart`: whether
// an agent's outdated plugin, running the version given, has been updated and waits for a restart.
AgentSummaryFace agentSummaryFace(const AgentHealth& health, const std::vector<std::string>& turnedOff,
                                  const std::function<bool(const std::string& agentName,
                                                           const std::optional<std::string>& running)>& awaitsRestart);
// A row shows its state's warning lines when it offers no fix and the state needs fixing.
bool agentRowShowsStateLines(const AgentHealth::State& state, bool hasFix);
// A live connection's "Revoke" works unless its removal is in flight or a plugin update runs.
bool agentRevokeEnabled(std::int64_t id, const std::set<std::int64_t>& inFlight, bool pluginUpdating);

class AgentSettings final : public QWidget {
    Q_OBJECT

public:
    explicit AgentSettings(AppModel& model, QWidget* parent = nullptr);
    ~AgentSettings() override;

    bool canConnect() const;
    const std::set<std::int64_t>& revokingIds() const noexcept { return revokingIds_; }
    QWidget* connectionList() const noexcept { return list_; }
    // The row button ("Revoke" or "Dismiss") of a connection; null when it has no row.
    QAbstractButton* rowButton(std::int64_t id) const;
    ThemedLabel* summaryTitle() const noexcept { return summaryTitle_; }
    ThemedLabel* endpoint() const noexcept { return endpoint_; }
    StyledButton* copyButton() const noexcept { return copy_; }

    // Asks to confirm, then revokes; dismisses at once.
    void askToRevoke(std::int64_t id);
    void revoke(std::int64_t id);
    void dismiss(std::int64_t id);
    void copyMCPCommand();
    // Asks to remove Claude Code's plain MCP server entries, then has the plugin model remove them.
    void confirmRemoval();
    void finishRemoval(std::int64_t id);
    // The window became the key window.
    void refreshOnKey();

protected:
    bool event(QEvent* event) override;

private:
    struct RowShapes;
    void rebuildList();
    void listRows(std::vector<AgentListRow>& rows);
    // Shows in a connection's row its plugin version and its fix, made or taken out as it needs them.
    void showConnectionParts(QWidget& row, const AgentConnection& connection, const AgentHealth::State& state,
                             const std::optional<PluginFix>& fix);
    void refreshMCP();
    void startRemoval(std::int64_t id, bool reloads);
    void load();

    QPointer<AppModel> model_;
    QWidget* list_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* plugins_ = nullptr;
    ThemedLabel* summaryTitle_ = nullptr;
    ThemedLabel* endpoint_ = nullptr;
    QVBoxLayout* commandSlot_ = nullptr;
    CommandBox* command_ = nullptr;
    ThemedLabel* mcpNote_ = nullptr;
    StyledButton* copy_ = nullptr;
    std::set<std::int64_t> revokingIds_;
    KeyedRows* rows_ = nullptr;
    // The list's card plays its rows' changes, so that a row that goes fades inside it.
    LayoutMotion* listMotion_ = nullptr;
    std::unique_ptr<RowShapes> shapes_;
    std::optional<bool> loadedFor_;
};

} // namespace kestrove::app
