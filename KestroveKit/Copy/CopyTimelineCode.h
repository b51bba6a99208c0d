#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::Copy::Timeline::Code {

inline constexpr std::string_view title = "What changed in the code";
// The captions and headings are drawn in capitals.
inline constexpr std::string_view linesAdded = "Lines added";
inline constexpr std::string_view linesRemoved = "Lines removed";
inline constexpr std::string_view files = "Files";
inline constexpr std::string_view area = "Area";
inline constexpr std::string_view file = "File";
inline constexpr std::string_view added = "Added";
inline constexpr std::string_view removed = "Removed";
inline constexpr std::string_view help = "The code this Task changed, from the commits pushed to its branch.";
inline constexpr std::string_view openAtCode = "Open the Task at its code";

std::string commits(std::int64_t count, bool merged);
// The files beyond the listed rows, with the areas they fall in.
std::string moreFiles(std::int64_t count, const std::vector<std::string>& areas);
std::string allFiles(std::int64_t count);
// The area as it reads after "the": 'Billing' becomes 'billing'; 'API docs' and 'Mac app' stay.
std::string areaPhrase(std::string_view area);

} // namespace kestrove::Copy::Timeline::Code
