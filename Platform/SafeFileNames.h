#pragma once

// Names for files made from names that came from outside: the desktop app and the tool save a
// server's file under the same rules.

#include <string>
#include <string_view>

namespace kestrove::platform {

// A name that is safe to create in a folder: no path separators, control or format characters
// (bidirectional overrides included), no leading dots or blanks; an extension of up to ten ASCII
// letters and digits kept; at most 200 bytes before the extension; `fallback` when nothing is left.
// Bytes that are not UTF-8 read as U+FFFD, so the name is always well-formed.
std::string safeFileName(std::string_view suggested, std::string_view fallback = "file");

} // namespace kestrove::platform
