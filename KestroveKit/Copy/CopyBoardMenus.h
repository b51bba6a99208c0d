#pragma once

#include <string>
#include <string_view>

// The board's menus, its move toasts and the prerequisite it cannot show.
namespace kestrove::Copy::BoardMenus {

inline constexpr std::string_view moveTo = "Move to";
inline constexpr std::string_view readinessApproved = "Readiness approved.";

// "Open KV-12".
std::string openTask(std::string_view identifier);
// "KV-12 moved to Review."
std::string movedTo(std::string_view identifier, std::string_view stageName);
// "KV-12 is not in this view. Clear the filters to find it."
std::string notInThisView(std::string_view identifier);

} // namespace kestrove::Copy::BoardMenus
