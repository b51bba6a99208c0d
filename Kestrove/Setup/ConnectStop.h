#pragma once

// The connect-your-AI stop: the coding agents with their lights and the command that connects
// each, or, for people who do not code, the page about agents on the server.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/SetupAgentStatus.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;
class KeyedRows;
class KeyedTaskBase;
class SetupPage;

class ConnectStop final : public QWidget {
public:
    explicit ConnectStop(AppModel& model, QWidget* parent = nullptr);

    bool showsServerPage() const noexcept { return serverPage_; }
    // The agent whose steps are open; none while the panel is closed.
    const std::optional<SetupAgent>& openAgent() const noexcept { return open_; }
    void openPanel(SetupAgent agent);

private:
    void refresh();
    void rebuild();
    void buildAgentsPage();
    void buildServerPage();
    void showHeading(std::string title, std::string statement);

    static Task<void> poll(std::shared_ptr<WorkspaceStore> store);

    AppModel& model_;
    bool serverPage_ = false;
    std::optional<SetupAgent> open_;
    // A rebuild for a card pressed, which plays; the others follow the record at once.
    bool toggling_ = false;
    SetupPage* page_ = nullptr;
    KeyedTaskBase* poll_ = nullptr;
    std::string shown_;
    // The agents' rows, kept by agent: the card pressed stays under the keyboard.
    KeyedRows* agentRows_ = nullptr;
};

} // namespace kestrove::app
