#pragma once

#include <string>
#include <string_view>

namespace kestrove::platform {

// A random (version 4) UUID in upper case: "8-4-4-4-12" hexadecimal digits.
std::string makeUuid();

// True for the 8-4-4-4-12 hexadecimal form in either case; any version.
bool isUuid(std::string_view text);

} // namespace kestrove::platform
