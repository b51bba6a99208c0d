#pragma once

// Names for files made from names that came from outside.

#include <string>
#include <string_view>

namespace kestrove::app {

// A name that is safe to create in a folder: no path separators, control or format characters
// (bidirectional overrides included), no leading dots or blanks; an extension of up to ten ASCII
// letters and digits kept; at most 200 bytes before the extension; `fallback` when nothing is left.
std::string safeFileName(std::string_view suggested, std::string_view fallback = "file");

} // namespace kestrove::app
