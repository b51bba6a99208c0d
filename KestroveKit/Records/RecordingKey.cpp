/*
 * Builds the texts that identify a recording key and its computer, and compares the tool's server
 * with the app's. move() relies on matches() to decide whether there is anything to report, then
 * shortens both addresses with displayName().
 */
#include "KestroveKit/Records/RecordingKey.h"

#include "Platform/Text.h"
#include "Platform/Url.h"

namespace kestrove {

namespace {

constexpr std::size_t maximumNameLength = 100;

std::string_view withoutTrailingSlash(std::string_view text)
{
    if (text.ends_with('/'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string RecordingKey::account(std::string_view serverURL, std::int64_t userId)
{
    return std::string(serverURL) + " user " + std::to_string(userId);
}

std::string RecordingKey::computerName(const std::optional<std::string>& systemName)
{
    std::string name = platform::trimmed(systemName.value_or(""));
    constexpr std::string_view localSuffix = ".local";
    if (name.ends_with(localSuffix))
        name.resize(name.size() - localSuffix.size());
    // The limit counts code points rather than bytes, so the cut cannot fall inside a multi-byte
    // character.
    std::u32string scalars = platform::toCodePoints(name);
    if (scalars.size() > maximumNameLength) {
        scalars.resize(maximumNameLength);
        // The cut may leave a space at the end, hence the second trim.
        name = platform::trimmed(platform::fromCodePoints(scalars));
    }
    // A reported name of just ".local" is empty by now and gets the fallback too.
    return name.empty() ? std::string("Unnamed computer") : name;
}

bool RecordingServer::matches(const std::optional<std::string>& server, std::string_view url)
{
    if (!server || server->empty())
        return true;
    return withoutTrailingSlash(*server) == withoutTrailingSlash(url);
}

std::optional<RecordingServer::Move> RecordingServer::move(const std::optional<std::string>& reported,
                                                           std::string_view appURL)
{
    if (matches(reported, appURL))
        return std::nullopt;
    // matches() returned false, so reported holds a non-empty text here and may be dereferenced.
    return Move{displayName(*reported), displayName(appURL)};
}

std::string RecordingServer::displayName(std::string_view server)
{
    auto parts = platform::UrlComponents::parse(server);
    if (!parts || !parts->host || parts->host->empty())
        return std::string(server);
    std::string name = *parts->host;
    // Host "localhost" with port 8080 gives "localhost:8080".
    if (parts->port)
        name += ":" + std::to_string(*parts->port);
    return name;
}

} // namespace kestrove
