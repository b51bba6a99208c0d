/*
 * Decides from a callback address alone how its outcome is delivered; an address that does not
 * parse counts as one without a scheme and is refused.
 */
#include "KestroveKit/Records/AgentConnection.h"

#include "Platform/Text.h"
#include "Platform/Url.h"

namespace kestrove {

AgentCallback::Delivery AgentCallback::delivery() const
{
    const auto parts = platform::UrlComponents::parse(callbackUrl.text);
    const std::string scheme = parts ? platform::lowercased(parts->scheme) : std::string();
    std::string host = parts && parts->host ? platform::lowercased(*parts->host) : std::string();
    // A parsed IPv6 host may keep its brackets, so "[::1]" becomes "::1" before the comparison; a
    // host of nothing but brackets becomes empty.
    const std::size_t first = host.find_first_not_of("[]");
    host = first == std::string::npos ? std::string() : host.substr(first, host.find_last_not_of("[]") + 1 - first);

    if (scheme == "http")
        return host == "localhost" || host == "127.0.0.1" || host == "::1" ? Delivery::fetchOnThisMac
                                                                          : Delivery::refused;
    if (scheme.empty() || scheme == "file")
        return Delivery::refused;
    return Delivery::openWithSystem;
}

} // namespace kestrove
