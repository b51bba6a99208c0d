#pragma once

#include <string_view>

namespace kestrove::Copy::Progress {

// What a screen reader hears of a progress indicator shown with no words beside it.
inline constexpr std::string_view loading = "Loading";

} // namespace kestrove::Copy::Progress
