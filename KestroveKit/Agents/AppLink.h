#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The app's "kestrove:" links. Parsing is pure and silent: a link that does not fit gives nothing.
namespace kestrove {

struct AppLink {
    struct Open {
        friend bool operator==(const Open&, const Open&) = default;
    };
    struct Task {
        std::int64_t id = 0;
        std::string server; // the server's URL as the link gave it
        friend bool operator==(const Task&, const Task&) = default;
    };
    struct Question {
        std::int64_t id = 0;
        std::int64_t taskId = 0;
        std::string server;
        friend bool operator==(const Question&, const Question&) = default;
    };

    std::variant<Open, Task, Question> value;

    static std::optional<AppLink> parse(std::string_view url);

    // The server of a Task or question link.
    std::optional<std::string> server() const;
    // "question-<id>" for a question link: the key under which the inbox lists it.
    std::optional<std::string> inboxKey() const;

    friend bool operator==(const AppLink&, const AppLink&) = default;
};

// A coding agent asks to be connected to a workspace server.
struct ConnectLink {
    std::string server;    // unchanged from the link
    std::string requestId; // 1 to 128 of A-Z a-z 0-9 "_" "-"

    static std::optional<ConnectLink> parse(std::string_view url);

    // Same scheme, host, port (the scheme's default when absent) and path (one trailing "/" aside).
    static bool isSameServer(std::string_view a, std::string_view b);
    // The short text that names a server to the user: host, and the port when not the default.
    static std::string hostLabel(std::string_view server);

    friend bool operator==(const ConnectLink&, const ConnectLink&) = default;
};

} // namespace kestrove
