#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

// How this computer's recording key is kept in the Keychain and what the computer calls it.
struct RecordingKey {
    static constexpr std::string_view service = "inc.tovra.kestrove.recording-key";

    // `serverURL` is the server's absolute URL text.
    static std::string account(std::string_view serverURL, std::int64_t userId);
    // The name for a new key from the name the system reports for this computer.
    static std::string computerName(const std::optional<std::string>& systemName);
};

// The server's answer when it makes a recording key; `key` is a secret kept only in memory.
struct MadeRecordingKey {
    std::int64_t id = 0;
    std::string name;
    std::string key;
};
KESTROVE_RECORD(MadeRecordingKey, (id, name, key));

// The server the command-line tool records for, compared with the app's own.
struct RecordingServer {
    // Display names of the tool's server and of the app's.
    struct Move {
        std::string from;
        std::string to;

        friend bool operator==(const Move&, const Move&) = default;
    };

    // An absent or empty stored server matches every URL; otherwise one trailing "/" on
    // either side is ignored and the rest compared exactly.
    static bool matches(const std::optional<std::string>& server, std::string_view url);
    static std::optional<Move> move(const std::optional<std::string>& reported, std::string_view appURL);
    // The host (and ":port" when named) of a URL with a host; any other text as it is.
    static std::string displayName(std::string_view server);
};

} // namespace kestrove
