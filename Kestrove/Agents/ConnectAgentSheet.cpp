/*
 * Takes a coding agent's connection request from loading through the user's answer to handing that
 * answer back to the agent. The stage steers it: load acts only in Loading, approve and deny only
 * in Ready, and a failed answer either returns to Ready or ends in Stopped. The waiting is done by
 * coroutines in Flow, which hold their own copies of the services and a guarded pointer to the
 * sheet. An answer the server has accepted is therefore still delivered after the sheet is gone.
 */
#include "Kestrove/Agents/ConnectAgentSheet.h"

#include "KestroveKit/API/URLSessionTransport.h"
#include "KestroveKit/Agents/AgentCallbackDelivery.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Time.h"

#include <QDesktopServices>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <stdexcept>

namespace kestrove::app {

namespace {

// The server's answer when it no longer knows the request or it has lapsed.
bool isGone(const WorkspaceError& error)
{
    // A refusal with status 404 or 410 counts as gone. A 500, or an error that carries no refusal
    // at all, does not and is reported with its own message.
    const auto* refusal = error.apiError();
    return refusal && (refusal->status() == 404 || refusal->status() == 410);
}

// The server took the answer but the agent's address would not take it (refused, or the system
// would not open it).
constexpr std::string_view notDelivered = "Kestrove could not hand the answer back to the agent.";

} // namespace

// Parameters are taken by value because a coroutine can outlive the call that made it and the
// sheet itself. The QPointer turns null when the sheet is destroyed, so it has to be tested again
// after each co_await before use.
struct ConnectAgentSheet::Flow {
    using Sheet = QPointer<ConnectAgentSheet>;

    static Task<void> load(Sheet sheet, Services services, std::string requestId)
    {
        std::optional<AgentAuthorizationRequest> request;
        std::optional<WorkspaceError> failure;
        try {
            request = co_await services.store->agentAuthorization(std::move(requestId));
        } catch (const WorkspaceError& error) {
            // Only a WorkspaceError becomes a stage; any other exception leaves the coroutine.
            failure = error;
        }
        // The sheet may have been destroyed or moved on during the wait. If load was called twice,
        // the second reply finds the stage no longer Loading and is dropped.
        if (!sheet || !std::holds_alternative<Stage::Loading>(sheet->stage_.value)) co_return;
        if (failure) {
            sheet->setStage({Stage::Stopped{isGone(*failure) ? Notice{Notice::Expired{}}
                                                             : Notice{Notice::Failed{failure->message()}},
                                            std::nullopt}});
            co_return;
        }
        // Stored before the stage changes, since agentName and whoever hears the signal read it.
        sheet->request_ = std::move(request);
        // A request that expires exactly now already counts as lapsed.
        if (sheet->request_->expiresAt <= services.clock->now())
            sheet->setStage({Stage::Stopped{Notice{Notice::Expired{}}, sheet->agentName()}});
        else
            sheet->setStage({Stage::Ready{}});
    }

    static Task<bool> answer(Sheet sheet, Services services, std::string requestId, bool approving)
    {
        std::optional<AgentCallback> callback;
        std::optional<WorkspaceError> failure;
        try {
            if (approving)
                callback = co_await services.store->approveAgentAuthorization(std::move(requestId));
            else
                callback = co_await services.store->denyAgentAuthorization(std::move(requestId));
        } catch (const WorkspaceError& error) {
            failure = error;
        }
        // The callback has a value only when there was no failure, so this branch must return
        // before it is used below.
        if (failure) {
            if (!sheet) co_return false;
            if (isGone(*failure)) {
                sheet->setStage({Stage::Stopped{Notice{Notice::Expired{}}, sheet->agentName()}});
            } else {
                // Nothing was decided: the user may try again.
                sheet->problem_ = failure->message();
                // problem_ is set before this call, so observers woken by the signal see the
                // message and the Ready stage together.
                sheet->setStage({Stage::Ready{}});
            }
            co_return false;
        }
        // The server has the answer; the agent waits for it whether or not the sheet is still shown.
        const auto outcome =
            co_await deliverAgentCallback(std::move(*callback), services.callbackTransport, services.openWithSystem);
        // With no sheet left to show a stage, the outcome is still returned to whoever awaits the
        // task.
        if (!sheet) co_return outcome == AgentCallbackOutcome::delivered;
        switch (outcome) {
        // The stage stays Connecting here; the true result is what tells the caller that the work
        // is done.
        case AgentCallbackOutcome::delivered: co_return true;
        case AgentCallbackOutcome::unreachable:
            sheet->setStage({Stage::Stopped{Notice{Notice::Unreachable{}}, sheet->agentName()}});
            break;
        case AgentCallbackOutcome::notDelivered:
            sheet->setStage({Stage::Stopped{Notice{Notice::Failed{std::string(notDelivered)}}, sheet->agentName()}});
            break;
        }
        co_return false;
    }

    // Tasks for calls made in the wrong stage, so that callers can await the result in either
    // case.
    static Task<void> nothing() { co_return; }
    static Task<bool> refused() { co_return false; }
};

ConnectAgentSheet::Services ConnectAgentSheet::Services::standard(std::shared_ptr<WorkspaceStore> store)
{
    Services services;
    services.store = std::move(store);
    services.callbackTransport = std::make_shared<URLSessionTransport>(5.0, false, 5.0);
    services.openWithSystem = [](const URL& url) {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url.text)));
    };
    services.clock = std::make_shared<platform::SystemWallClock>();
    return services;
}

ConnectAgentSheet::ConnectAgentSheet(const WorkspaceSheet& sheet, Services services, QObject* parent)
    : QObject(parent), services_(std::move(services))
{
    if (const auto* connect = std::get_if<WorkspaceSheet::ConnectAgent>(&sheet.value)) {
        link_ = connect->link;
        stage_ = {Stage::Loading{}};
    } else if (const auto* other = std::get_if<WorkspaceSheet::ConnectOtherServer>(&sheet.value)) {
        // link_ stays empty on this path, so load, approve and deny all do nothing for such a
        // sheet.
        stage_ = {Stage::Stopped{Notice{Notice::OtherServer{other->host}}, std::nullopt}};
    } else {
        throw std::invalid_argument("not a sheet of an agent's connection request");
    }
}

ConnectAgentSheet::~ConnectAgentSheet() = default;

std::optional<std::string> ConnectAgentSheet::returnsTo() const
{
    if (!request_) return std::nullopt;
    return request_->isLocal ? std::string(Copy::Agents::thisMac) : request_->redirectHost;
}

Task<void> ConnectAgentSheet::load()
{
    if (!link_ || !std::holds_alternative<Stage::Loading>(stage_.value)) return Flow::nothing();
    return Flow::load(QPointer<ConnectAgentSheet>(this), services_, link_->requestId);
}

Task<bool> ConnectAgentSheet::approve()
{
    return send(true);
}

Task<bool> ConnectAgentSheet::deny()
{
    return send(false);
}

// Leaving Ready before the answer is sent keeps it to one answer at a time: a deny pressed while
// an approve is under way finds Connecting and gets false. The old problem is cleared first, so
// the signal does not show it again.
Task<bool> ConnectAgentSheet::send(bool approving)
{
    if (!link_ || !std::holds_alternative<Stage::Ready>(stage_.value)) return Flow::refused();
    problem_.reset();
    setStage({Stage::Connecting{}});
    return Flow::answer(QPointer<ConnectAgentSheet>(this), services_, link_->requestId, approving);
}

// Each stage change after construction goes through here, so observers hear of all of them.
void ConnectAgentSheet::setStage(Stage stage)
{
    stage_ = std::move(stage);
    emit changed();
}

std::optional<std::string> ConnectAgentSheet::agentName() const
{
    if (!request_) return std::nullopt;
    return request_->agentName;
}

} // namespace kestrove::app
