#pragma once

#include "internal/api/Error.h"
#include "internal/ui/Format.h"

#include "Platform/NlohmannJSON.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrove::cli {

// Wrong use of a command: the run ends with exit code 2 and the message.
class usageError : public std::runtime_error {
public:
    explicit usageError(const std::string& message) : std::runtime_error(message) {}
};

template <typename... Args>
usageError usagef(std::string_view format, const Args&... args)
{
    return usageError(ui::Sprintf(format, args...));
}

// An error that carries its own exit code; its text is the wrapped error's.
class exitError : public std::runtime_error {
public:
    exitError(int code, const std::string& message) : std::runtime_error(message), Code(code) {}
    exitError(int code, const std::exception& inner) : std::runtime_error(inner.what()), Code(code) {}

    int Code;
};

// The command line does not fit the command tree (an unknown flag or command, a flag without
// its value). Exit code 2, with the hint "See: kestrove help".
class commandLineError : public std::runtime_error {
public:
    explicit commandLineError(const std::string& message) : std::runtime_error(message) {}
};

// "You are not signed in. Sign in with: kestrove auth login", exit code 3.
exitError signedOut();

// The exit code and hint of a server's refusal.
struct Refusal {
    int code = 5;
    std::string hint;
};
Refusal refusalExit(const api::Error& error);

// 0 for no error; usage 2; exitError its own; a refusal by refusalExit; unreachable 7; the
// cancelled error 1; the parser's usage message 2; anything else 1.
int exitCode(const std::exception_ptr& error);

// The dim line printed under an error's message, or empty.
std::string hintFor(const std::exception_ptr& error);

// The texts of a JSON list, and the "identifier" of each object in it, joined by ui::List; empty
// for anything else.
std::string detailList(const nlohmann::json& value);

} // namespace kestrove::cli
