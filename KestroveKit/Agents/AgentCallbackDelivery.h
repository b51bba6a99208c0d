#pragma once

#include "KestroveKit/API/HTTPTransport.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/AgentConnection.h"

#include <functional>
#include <memory>

namespace kestrove {

// How handing an approval or a denial back to the waiting agent ended.
enum class AgentCallbackOutcome {
    delivered,    // the agent's address answered (any HTTP status), or the system opened it
    unreachable,  // the address could not be reached or did not answer in time
    notDelivered, // the address was refused, or the system would not open it
};

// The one GET of a callback on this computer: the agent's address alone, with no header at all,
// so the agent never receives the session's token, company or request id.
HTTPRequest agentCallbackRequest(const AgentCallback& callback);

// Delivers the callback as its address decides (AgentCallback::delivery). `transport` is the
// delivery's own connection (5 seconds without progress and 5 for the whole request, no
// redirects, no cookies: URLSessionTransport(5, false, 5)), never the store's client; `openWithSystem` hands an address to
// the application registered for its scheme and says whether it was opened.
Task<AgentCallbackOutcome> deliverAgentCallback(AgentCallback callback, std::shared_ptr<HTTPTransport> transport,
                                                std::function<bool(const URL&)> openWithSystem);

} // namespace kestrove
