/*
 * Checks link texts byte by byte and refuses to decode one that fails, so a decoded URL is never
 * empty and holds printable ASCII only. Scheme, host and path are not parsed, and a URL built
 * directly from a text is not checked.
 */
#include "KestroveKit/Records/URL.h"

namespace kestrove {
namespace {

bool isHexDigit(char c) noexcept { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

bool URL::isWellFormed(std::string_view text) noexcept
{
    if (text.empty())
        return false;
    constexpr std::string_view excluded = "\"<>\\^`{|}";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are refused too, so non-ASCII text must arrive percent-encoded.
        if (byte <= 0x20 || byte >= 0x7F || excluded.find(c) != std::string_view::npos)
            return false;
        if (c == '%') {
            // "%4" at the end fails because i + 2 reaches the size; "%41" passes and both digits
            // are skipped.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
                return false;
            i += 2;
        }
    }
    return true;
}

URL JSONCoding<URL>::decode(const JSONValue& value, const CodingPath& path)
{
    const std::string& text = coding::decodeString(value, path);
    if (!URL::isWellFormed(text))
        coding::throwDataCorrupted(path, "Invalid URL string.");
    return URL{text};
}

} // namespace kestrove
