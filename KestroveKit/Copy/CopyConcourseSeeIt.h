/*
 * Declares the texts for viewing a Project in Concourse, and the sidebar's optional count texts.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::Copy::Concourse::SeeIt {

inline constexpr std::string_view seeInConcourse = "See in Concourse";
// The escape is an arrow pointing up and to the right; seeInConcourse is the same label without
// it.
inline constexpr std::string_view seeInConcourseLink = "See in Concourse \u2197";
inline constexpr std::string_view companyWideNote =
    "Logo, colour and when the weekly email goes are set for the whole company in Settings, under Concourse.";
inline constexpr std::string_view browserFailed = "The browser didn't open the preview.";

} // namespace kestrove::Copy::Concourse::SeeIt

namespace kestrove::Copy::Sidebar {

// Nothing below 1.
std::optional<std::string> countBadge(std::int64_t count);
// The same rule as countBadge: 3 gives "3 in Review", 0 gives no value.
std::optional<std::string> inReview(std::int64_t tasksInReview);

} // namespace kestrove::Copy::Sidebar
