#pragma once

// The panel the menu-bar item opens: where work stands at a glance. The wordmark and the live
// connection, the four board counts on a black split-flap board, the user's agents at work in
// the last ten minutes, the first four things waiting on the user, a downloaded update, and the
// buttons that open the main window, open Settings and quit. It sends no requests itself.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Controls/FlapDisplay.h"
#include "KestroveKit/Records/AgentAtWork.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct Account;
enum class TimeReference;
} // namespace kestrove

namespace kestrove::app {

class AppModel;
class AppUpdater;
class AgentsAtWorkSection;
class ConnectionLine;
class KeyedRows;
class LayoutMotion;
class MenuBarRow;
class UpdateRow;
class StyledButton;
enum class AppPhase;
template <class K> class KeyedTask;

// One of the board's four counts, as the menu-bar panel shows it (the dashboard's own signal is
// the enumeration OverviewSignal).
struct MenuBarSignal {
    enum class Kind { decisions, inReview, blocked, unconfirmed };

    Kind kind = Kind::decisions;
    std::int64_t count = 0;
    // "IN REVIEW"
    std::string title;
    // "In Review", the display's accessibility label.
    std::string label;

    // The count on as many cells as it has digits, at least two, zero-padded.
    FlapDisplayContent display() const;

    friend bool operator==(const MenuBarSignal&, const MenuBarSignal&) = default;
};
// In display order: decisions, in review, blocked, unconfirmed.
std::vector<MenuBarSignal> menuBarSignals(const Board& board);

// What the panel shows between its header and its rule.
enum class MenuBarPanelBlock {
    // Outside the workspace: the note that asks the user to sign in.
    signIn,
    // In the workspace before the overview loaded: nothing.
    none,
    workspace,
};

struct MenuBarPanelContent {
    bool connectionLine = false;
    MenuBarPanelBlock block = MenuBarPanelBlock::signIn;
    std::vector<MenuBarSignal> board;
    std::vector<AgentAtWork> agents;
    std::string person;
    TimeReference time{};
    // The first four.
    std::vector<InboxItem> waiting;
    // The version of a downloaded update waiting to install.
    std::optional<std::string> update;

    friend bool operator==(const MenuBarPanelContent&, const MenuBarPanelContent&) = default;
};

inline constexpr std::size_t menuBarPanelWaitingShown = 4;

// The agents are the ones at work at `now`.
MenuBarPanelContent menuBarPanelContent(AppPhase phase, const std::optional<Overview>& overview,
                                        const std::optional<Inbox>& inbox, const std::optional<Account>& account,
                                        TimeReference time, const std::optional<std::string>& update,
                                        platform::Instant now);

class MenuBarPanel final : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 340;

    // `openMainWindow` opens the window "main" and brings the app forward.
    MenuBarPanel(AppModel& model, AppUpdater& updater, std::function<void()> openMainWindow,
                 QWidget* parent = nullptr);
    ~MenuBarPanel() override;

    // Opens the panel under `anchor` (a point on the screen).
    void popUp(const QPoint& anchor);

    const MenuBarPanelContent& content() const noexcept { return content_; }
    // When an agent last left the ten-minute window; each change rebuilds the list.
    const std::optional<platform::Instant>& agentWentQuietAt() const noexcept { return agentWentQuietAt_; }
    void setAgentWentQuietAt(platform::Instant at);
    // The task that keeps the agent list current while the panel shows.
    const KeyedTask<std::optional<std::vector<AgentAtWork>>>& agentWatch() const noexcept { return *agentWatch_; }

    ConnectionLine* connectionLine() const noexcept { return connectionLine_; }
    AgentsAtWorkSection* agentsSection() const noexcept { return agentsSection_; }
    const std::vector<FlapDisplay*>& boardDisplays() const noexcept { return boardDisplays_; }
    const std::vector<MenuBarRow*>& waitingRows() const noexcept { return waitingRows_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showBoard();
    void showAgents();
    void showWaiting();
    void showUpdate();
    void openThen(const std::function<void(AppModel&)>& then);

    AppModel& model_;
    AppUpdater& updater_;
    std::function<void()> openMainWindow_;
    MenuBarPanelContent content_;
    bool built_ = false;
    std::optional<platform::Instant> agentWentQuietAt_;

    ConnectionLine* connectionLine_ = nullptr;
    QWidget* signInNote_ = nullptr;
    QWidget* workspace_ = nullptr;
    QWidget* board_ = nullptr;
    std::vector<QWidget*> boardTitles_;
    std::vector<FlapDisplay*> boardDisplays_;
    AgentsAtWorkSection* agentsSection_ = nullptr;
    QWidget* waitingHolder_ = nullptr;
    QWidget* waitingBody_ = nullptr;
    KeyedRows* waitingList_ = nullptr;
    std::vector<MenuBarRow*> waitingRows_;
    QWidget* updateHolder_ = nullptr;
    QWidget* updateBody_ = nullptr;
    UpdateRow* updateRow_ = nullptr;
    // Plays the sections coming and going, what follows them gliding and the window's size with them.
    LayoutMotion* motion_ = nullptr;
    KeyedTask<std::optional<std::vector<AgentAtWork>>>* agentWatch_ = nullptr;
};

} // namespace kestrove::app
