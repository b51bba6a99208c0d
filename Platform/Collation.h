#pragma once

#include <string_view>

// Ordering texts as people read them in a language. Locales are ICU/POSIX identifiers.
namespace kestrove::platform {

// Negative, zero or positive as `a` sorts before, with or after `b` in the way a file browser
// sorts names: the locale's collation, case differences ignored and runs of digits compared by
// their value ("Project 9" before "Project 10"). Safe to call from any thread.
int localizedStandardCompare(std::string_view a, std::string_view b, std::string_view locale);

} // namespace kestrove::platform
