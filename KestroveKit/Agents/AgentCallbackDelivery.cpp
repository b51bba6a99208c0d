/*
 * Hands the user's answer back to the agent by the route that the callback's own delivery() picks:
 * nothing at all, the system opener, or one GET over the given transport.
 */
#include "KestroveKit/Agents/AgentCallbackDelivery.h"

#include <utility>

namespace kestrove {

HTTPRequest agentCallbackRequest(const AgentCallback& callback)
{
    HTTPRequest request;
    request.method = HTTPMethod::get;
    request.url = callback.callbackUrl.text;
    return request;
}

Task<AgentCallbackOutcome> deliverAgentCallback(AgentCallback callback, std::shared_ptr<HTTPTransport> transport,
                                                std::function<bool(const URL&)> openWithSystem)
{
    switch (callback.delivery()) {
    case AgentCallback::Delivery::refused:
        co_return AgentCallbackOutcome::notDelivered;
    case AgentCallback::Delivery::openWithSystem:
        // An empty openWithSystem counts as not delivered; calling it would throw
        // std::bad_function_call.
        co_return openWithSystem && openWithSystem(callback.callbackUrl) ? AgentCallbackOutcome::delivered
                                                                         : AgentCallbackOutcome::notDelivered;
    case AgentCallback::Delivery::fetchOnThisMac:
        break;
    }
    try {
        // The response is dropped because any status proves the agent was reached. Only
        // TransportError becomes an outcome.
        co_await transport->send(agentCallbackRequest(callback));
    } catch (const TransportError&) {
        co_return AgentCallbackOutcome::unreachable;
    }
    co_return AgentCallbackOutcome::delivered;
}

} // namespace kestrove
