#pragma once

// What the app says of itself: its name, version, copyright and licence, in the About sheet and
// at `Kestrove --version`; and its usage at `Kestrove --help`. Both options answer before any
// window system is asked for, so they work without a display.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrove::app {

inline constexpr std::string_view aboutCopyright = "Copyright \u00a9 2026 Tovra";
inline constexpr std::string_view aboutLicence = "Licence: proprietary. All rights reserved.";

// "Kestrove 0.1.0", the copyright and the licence, a line each.
std::string aboutVersionText();
std::string aboutHelpText();

struct CommandLineAnswer {
    std::string text;
    int exitCode = 0;
};

// The answer to --version, or to -h or --help, among the arguments after the program's name;
// none when the app is to start.
std::optional<CommandLineAnswer> answerWithoutDisplay(std::span<const std::string_view> arguments);

} // namespace kestrove::app
