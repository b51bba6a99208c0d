/*
 * Chooses where a connect link leads: launching holds it whatever the server, a signed-in sample
 * is refused even when the servers match, and a mismatch otherwise falls through to OtherServer.
 */
#include "KestroveKit/Agents/ConnectRoute.h"

namespace kestrove {

ConnectRoute ConnectRoute::decide(const ConnectLink& link, Standing standing, bool isSample, std::string_view server)
{
    const bool sameServer = ConnectLink::isSameServer(link.server, server);
    switch (standing) {
    case Standing::launching: return {Hold{}};
    case Standing::signedOut:
        if (sameServer) return {SignInFirst{}};
        break;
    case Standing::signedIn:
        if (isSample) return {SampleCannotConnect{}};
        if (sameServer) return {Approve{}};
        break;
    }
    return {OtherServer{ConnectLink::hostLabel(link.server)}};
}

} // namespace kestrove
