#pragma once

#include <string_view>

// The words of a Task's standing: where it stands on its route, how sure that is, and its four
// delivery facts.
namespace kestrove::Copy::Standing {

inline constexpr std::string_view whereItStands = "Where it stands";
inline constexpr std::string_view execution = "Execution";
inline constexpr std::string_view verification = "Verification";
inline constexpr std::string_view acceptance = "Acceptance";
inline constexpr std::string_view deployment = "Deployment";
inline constexpr std::string_view lastConfirmedHelp = "Last confirmed. Click to switch between local time and Zulu";
inline constexpr std::string_view boardTimeHelp = "Switch between local time and Zulu";
inline constexpr std::string_view boardTimePrefix = "\u00B7 last confirmed ";
inline constexpr std::string_view deliveryStage = "Delivery Stage";
inline constexpr std::string_view daysInThisStage = "Days in this stage";
inline constexpr std::string_view stageOf = ", stage ";
inline constexpr std::string_view of = " of ";
inline constexpr std::string_view enteredToday = ", entered today";
inline constexpr std::string_view loadingPrefix = "Loading ";

} // namespace kestrove::Copy::Standing
