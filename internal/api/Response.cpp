/*
 * Looks up a response header and tells whether a body holds nothing but white space, walking its
 * UTF-8 bytes without decoding them.
 */
#include "internal/api/Response.h"

namespace kestrove::api {

std::string Response::HeaderValue(std::string_view name) const
{
    // A missing header and one present with an empty value both give "".
    return platform::findHeader(Header, name).value_or("");
}

bool Response::isBlank(std::string_view body)
{
    std::size_t i = 0;
    // Each pass skips one whole character, so i stays on a character's first byte; an empty body
    // skips the loop and counts as blank.
    while (i < body.size()) {
        const auto c = static_cast<unsigned char>(body[i]);
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            ++i;
            continue;
        }
        // The white space of Unicode beyond ASCII, in UTF-8: U+0085, U+00A0, U+1680, U+2000-U+200A,
        // U+2028, U+2029, U+202F, U+205F, U+3000.
        const std::string_view rest = body.substr(i);
        // substr stops at the end of the body, so a sequence cut short there simply fails to
        // match.
        auto starts = [&](std::string_view prefix) { return rest.substr(0, prefix.size()) == prefix; };
        if (starts("\xC2\x85") || starts("\xC2\xA0")) {
            i += 2;
            continue;
        }
        if (starts("\xE1\x9A\x80") || starts("\xE2\x80\xA8") || starts("\xE2\x80\xA9") || starts("\xE2\x80\xAF") ||
            starts("\xE2\x81\x9F") || starts("\xE3\x80\x80")) {
            i += 3;
            continue;
        }
        // The size test must come before rest[2] is read. E2 80 8A (U+200A) is skipped, while E2
        // 80 8B falls through to false.
        if (rest.size() >= 3 && starts("\xE2\x80") && static_cast<unsigned char>(rest[2]) >= 0x80 &&
            static_cast<unsigned char>(rest[2]) <= 0x8A) {
            i += 3;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace kestrove::api
