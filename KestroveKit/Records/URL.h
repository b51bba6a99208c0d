#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <string>
#include <string_view>

namespace kestrove {

// A link as the server sends it: a text that forms a URL reference (no blanks, controls or
// characters outside RFC 3986, every "%" followed by two hex digits, not empty). A text that
// does not fails the record that holds it.
struct URL {
    std::string text;

    static bool isWellFormed(std::string_view text) noexcept;

    friend bool operator==(const URL&, const URL&) = default;
};

template <>
struct JSONCoding<URL> {
    static URL decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const URL& url) { return JSONValue(url.text); }
    static void feedHash(Hasher& hasher, const URL& url) noexcept { hasher.feedBytes(url.text); }
};

} // namespace kestrove
