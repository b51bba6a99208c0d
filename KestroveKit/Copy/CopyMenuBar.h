#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The app's item in the desktop's menu bar (its tray) and the panel it opens.
namespace kestrove::Copy::MenuBar {

inline constexpr std::string_view signInToSee = "Sign in to see where work stands.";
inline constexpr std::string_view nothingWaits = "Nothing waits on you.";
inline constexpr std::string_view openKestrove = "Open Kestrove";
inline constexpr std::string_view settings = "Settings";
inline constexpr std::string_view quit = "Quit";

// "Kestrove" below 1, else "Kestrove, 1 decision waiting", "Kestrove, 3 decisions waiting".
std::string accessibilityLabel(std::int64_t count);

} // namespace kestrove::Copy::MenuBar
