#pragma once

#include <string>
#include <string_view>

// Which Project keys the app proposes and lets a person submit; the server holds the key itself.
// All three take and give UTF-8 texts and never fail.
namespace kestrove::ProjectKey {

// One capital A-Z, then one to five capitals or digits, nothing else.
bool isValid(std::string_view key) noexcept;

// Upper-cased by the full Unicode rules first (so "ß" counts as "SS"), then only ASCII letters
// and digits kept, at most six. May be empty or start with a digit.
std::string cleaned(std::string_view typed);

// Initials of the words from the first one that starts with a letter (at most six); a single
// such word gives its first three characters. Possibly empty, not always valid.
std::string suggested(std::string_view name);

} // namespace kestrove::ProjectKey
