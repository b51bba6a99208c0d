#pragma once

// The state and decisions of the sheet that approves a coding agent's connection request: it
// loads the request, approves or denies it through the store and hands the answer back to the
// waiting agent itself. No drawing here; the view reads the stage and calls the actions.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/AgentConnection.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kestrove {
class HTTPTransport;
class WorkspaceStore;
namespace platform {
class WallClock;
}
} // namespace kestrove

namespace kestrove::app {

class ConnectAgentSheet final : public QObject {
    Q_OBJECT

public:
    // Why the sheet stopped.
    struct Notice {
        struct OtherServer { // the request belongs to another server
            std::string host;
            friend bool operator==(const OtherServer&, const OtherServer&) = default;
        };
        struct Failed { // the request could not be loaded or answered
            std::string message;
            friend bool operator==(const Failed&, const Failed&) = default;
        };
        struct Expired { // the server no longer knows the request, or it lapsed
            friend bool operator==(Expired, Expired) = default;
        };
        struct Unreachable { // the agent's address on this computer did not answer
            friend bool operator==(Unreachable, Unreachable) = default;
        };

        std::variant<OtherServer, Failed, Expired, Unreachable> value;
        friend bool operator==(const Notice&, const Notice&) = default;
    };

    struct Stage {
        struct Ready { // the request is shown; approve or deny
            friend bool operator==(Ready, Ready) = default;
        };
        struct Connecting { // an answer is on its way
            friend bool operator==(Connecting, Connecting) = default;
        };
        struct Stopped {
            Notice notice;
            std::optional<std::string> agent;
            friend bool operator==(const Stopped&, const Stopped&) = default;
        };
        struct Loading {
            friend bool operator==(Loading, Loading) = default;
        };

        std::variant<Ready, Connecting, Stopped, Loading> value;
        friend bool operator==(const Stage&, const Stage&) = default;
    };

    struct Services {
        std::shared_ptr<WorkspaceStore> store;
        // The callback's own connection (5-second time-out, no redirects), never the store's.
        std::shared_ptr<HTTPTransport> callbackTransport;
        // Opens an address with the application registered for its scheme; false when refused.
        std::function<bool(const URL&)> openWithSystem;
        std::shared_ptr<const platform::WallClock> clock;

        // The program's: the network, the desktop's URL handlers and the system clock.
        static Services standard(std::shared_ptr<WorkspaceStore> store);
    };

    // For the connectAgent sheet: loading its link's request. For connectOtherServer: stopped at
    // once, explaining, without a link. std::invalid_argument for any other sheet.
    ConnectAgentSheet(const WorkspaceSheet& sheet, Services services, QObject* parent = nullptr);
    ~ConnectAgentSheet() override;

    const std::optional<ConnectLink>& link() const noexcept { return link_; }
    const Stage& stage() const noexcept { return stage_; }
    // Why the last answer did not go through; it may be tried again.
    const std::optional<std::string>& problem() const noexcept { return problem_; }
    // The request once loaded.
    const std::optional<AgentAuthorizationRequest>& request() const noexcept { return request_; }
    // Where the agent waits: "This Mac" when on this computer, else the host; none before loading.
    std::optional<std::string> returnsTo() const;

    // Loads the request while the sheet is loading; a lapsed one stops the sheet.
    Task<void> load();
    // From ready only: sends the answer, then hands it back to the agent. True once the agent
    // has it, when the sheet's work is done.
    Task<bool> approve();
    Task<bool> deny();

signals:
    // After every change of the stage, the problem or the request.
    void changed();

private:
    // The coroutines behind load, approve and deny.
    struct Flow;

    Task<bool> send(bool approving);
    void setStage(Stage stage);
    std::optional<std::string> agentName() const;

    Services services_;
    std::optional<ConnectLink> link_;
    Stage stage_;
    std::optional<std::string> problem_;
    std::optional<AgentAuthorizationRequest> request_;
};

} // namespace kestrove::app
