#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::platform {

// Which characters a part of a URL may hold unencoded.
enum class UrlCharacters {
    // A-Z a-z 0-9 - . _ ~ (query names and values of our requests)
    unreserved,
    // One path segment: unreserved, the sub-delimiters !$&'()*+,;= and ":" "@"; "/" is encoded.
    pathSegment,
    // A whole path: a segment's characters and "/".
    path,
    // A query or a fragment: a path's characters and "?".
    query,
};

bool isUrlCharacter(char c, UrlCharacters set) noexcept;

// Every byte outside `allowed` (all bytes of a multi-byte UTF-8 character included) becomes "%"
// and two upper-case hexadecimal digits.
std::string percentEncoded(std::string_view text, UrlCharacters allowed);
// nullopt when a "%" is not followed by two hexadecimal digits.
std::optional<std::string> percentDecoded(std::string_view text);
// Every character is in `allowed` or part of a well-formed "%XX" escape.
bool isPercentEncoded(std::string_view text, UrlCharacters allowed) noexcept;

// The parts of a URL or relative reference (RFC 3986), each as written: escapes are kept,
// nothing is decoded and no case is changed.
struct UrlComponents {
    std::string scheme;                   // empty when there is none
    std::optional<std::string> userInfo;  // before "@" in the authority
    std::optional<std::string> host;      // present exactly when there is an authority ("//")
    std::optional<std::uint16_t> port;    // an empty port reads as none
    std::string path;
    std::optional<std::string> query;     // without "?"
    std::optional<std::string> fragment;  // without "#"

    // nullopt for text that is no URL: a space or other character a URL cannot hold, a
    // malformed escape, a port that is not a number up to 65535, an unclosed "[".
    static std::optional<UrlComponents> parse(std::string_view text);

    // The text these parts form, or nullopt when they cannot form one: a part holds a character
    // it cannot, an authority with a path that neither is empty nor starts with "/", a path
    // starting with "//" without an authority, a scheme-less path whose first segment has ":".
    std::optional<std::string> text() const;

    bool operator==(const UrlComponents&) const = default;
};

} // namespace kestrove::platform
