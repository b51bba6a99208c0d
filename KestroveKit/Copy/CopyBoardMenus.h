#pragma once

#include <string>
#include <string_view>

// The board's menus and the prerequisite it cannot show.
namespace kestrove::Copy::BoardMenus {

inline constexpr std::string_view moveTo = "Move to";

// "Open KV-12".
std::string openTask(std::string_view identifier);
// "KV-12 is not in this view. Clear the filters to find it."
std::string notInThisView(std::string_view identifier);

} // namespace kestrove::Copy::BoardMenus
