#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The sidebar's own texts: its headings, menus, account menu and connection line. Key hints are
// written with the Mac's glyphs; the app spells them for its platform.
namespace kestrove::Copy::Sidebar {

inline constexpr std::string_view projectsHeading = "Projects";
inline constexpr std::string_view newProjectOrCategory = "New Project or category";
inline constexpr std::string_view newProjectMenu = "New Project\u2026";
inline constexpr std::string_view newProject = "New Project";
inline constexpr std::string_view newProjectHelp = "New Project (\u21E7\u2318N)";
inline constexpr std::string_view addCallTranscriptMenu = "Add call transcript\u2026";
inline constexpr std::string_view newCategoryMenu = "New category\u2026";
inline constexpr std::string_view unfolded = "Unfolded";
inline constexpr std::string_view searchOrJumpTo = "Search or jump to";
inline constexpr std::string_view searchKeys = "\u2318K";

inline constexpr std::string_view settings = "Settings";
inline constexpr std::string_view settingsHelp = "Settings (\u2318,)";
inline constexpr std::string_view settingsMenu = "Settings\u2026";
inline constexpr std::string_view account = "Account";
inline constexpr std::string_view signOut = "Sign out";
inline constexpr std::string_view leaveSampleData = "Leave sample data";

inline constexpr std::string_view sampleData = "Sample data";
inline constexpr std::string_view offline = "Offline";
inline constexpr std::string_view signedOut = "Signed out";
inline constexpr std::string_view connecting = "Connecting";

// "Expand Atlas" while collapsed, "Collapse Atlas" while expanded.
std::string expandLabel(std::string_view projectName, bool expanded);
// "+8": the routes a folded header has no dot for.
std::string moreRoutes(std::int64_t hidden);
// "Larkfield Software · Company admin".
std::string companyLine(std::string_view company, std::string_view roleName);

std::string synced(std::string_view time);
std::string syncedNotLive(std::string_view time);
std::string offlineLastSynced(std::string_view time);
// The tooltip of a line that polls: how soon changes made elsewhere show.
std::string pollingNote(std::int64_t seconds);

} // namespace kestrove::Copy::Sidebar
