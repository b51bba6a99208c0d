#pragma once

#include <string>
#include <string_view>

// The sheets that join or start a company and the New-Project sheet: the words the rest of the
// catalogue does not hold yet.
namespace kestrove::Copy::Company {

inline constexpr std::string_view joinTitle = "Join a company";
inline constexpr std::string_view invitationCode = "Invitation code";
inline constexpr std::string_view join = "Join company";
inline constexpr std::string_view joining = "Joining";
inline constexpr std::string_view nameField = "Name";
inline constexpr std::string_view start = "Start company";
inline constexpr std::string_view starting = "Starting";
inline constexpr std::string_view cancel = "Cancel";

} // namespace kestrove::Copy::Company

namespace kestrove::Copy::NewProject {

inline constexpr std::string_view nameField = "Name";
inline constexpr std::string_view keyField = "Key";
inline constexpr std::string_view category = "Category";
inline constexpr std::string_view briefField = "Project Brief (optional)";
inline constexpr std::string_view cancel = "Cancel";

// "New Project in <company>", or "New Project" without one.
std::string sheetTitle(std::string_view company);

} // namespace kestrove::Copy::NewProject
