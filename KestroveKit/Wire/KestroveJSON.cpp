/*
 * Converts the two kinds of value that travel as JSON strings with a fixed form: instants as ISO
 * 8601 text and byte strings as padded Base64. The platform layer formats and parses instants,
 * while decodeTimestamp adds the kind check and errors that carry the path. Both Base64 directions
 * share one alphabet, from which the decoding table is built at compile time, so they cannot drift
 * apart. Bad Base64 gives nullopt instead of an exception; decodeBytes in RecordCoder turns that
 * into an error with a path.
 */
#include "KestroveKit/Wire/KestroveJSON.h"

#include "KestroveKit/Wire/RecordCoder.h"

#include <array>

namespace kestrove {

std::string jsonTimestamp(Instant instant) { return platform::formatISO8601(instant); }

Instant decodeTimestamp(const JSONValue& value, const CodingPath& path)
{
    const std::string* text = value.asString();
    // Null ends here too, and throwWrongType reports it as a missing value, not as a type
    // mismatch.
    if (!text)
        coding::throwWrongType(path, "a string (an ISO 8601 timestamp)", value);
    if (auto instant = platform::parseISO8601(*text))
        return *instant;
    coding::throwDataCorrupted(path, "Expected an ISO 8601 timestamp, found " + *text);
}

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte to its 6-bit value, or to -1 when it is outside the alphabet; '=' is outside it.
constexpr std::array<signed char, 256> decodingTable()
{
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    return table;
}

} // namespace

std::string base64Encoded(std::string_view bytes)
{
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const auto n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8)
            | std::uint8_t(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, placed as if zeros followed. The single byte "M" (0x4D) gives
        // the values 19 and 16, so "TQ==".
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2)
            n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += rest == 2 ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decoded(std::string_view text)
{
    static constexpr auto table = decodingTable();
    if (text.size() % 4 != 0)
        return std::nullopt;
    if (text.empty())
        return std::string();
    // Snapshots carry their bodies in Base64, some of them megabytes: the whole quads are decoded
    // straight into the answer, and only the last one can hold padding.
    std::string out(text.size() / 4 * 3, '\0');
    char* write = out.data();
    // Cannot wrap below zero, as empty text has returned already and the length is a multiple of
    // 4.
    const std::size_t whole = text.size() - 4;
    for (std::size_t i = 0; i < whole; i += 4) {
        const int a = table[static_cast<unsigned char>(text[i])];
        const int b = table[static_cast<unsigned char>(text[i + 1])];
        const int c = table[static_cast<unsigned char>(text[i + 2])];
        const int d = table[static_cast<unsigned char>(text[i + 3])];
        // A single -1 makes the whole OR negative, so one test covers four characters. It also
        // refuses '=' before the last quad.
        if ((a | b | c | d) < 0)
            return std::nullopt;
        const auto n = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) | std::uint32_t(d);
        *write++ = static_cast<char>((n >> 16) & 0xFF);
        *write++ = static_cast<char>((n >> 8) & 0xFF);
        *write++ = static_cast<char>(n & 0xFF);
    }
    const std::string_view last = text.substr(whole);
    const int padding = (last[3] == '=') + (last[2] == '=');
    // Refuses "ab=c", where padding is followed by a character. In "a===" the count is 2 and the
    // table lookup below refuses the '=' at index 1.
    if (padding == 1 && last[2] == '=')
        return std::nullopt;
    // The last quad is gathered from the top down, so unused bits end up lowest. "TQ==" leaves the
    // low 16 bits zero, but "TR==" sets 0x1000 there and is refused below.
    std::uint32_t n = 0;
    for (int k = 0; k < 4 - padding; ++k) {
        const signed char v = table[static_cast<unsigned char>(last[static_cast<std::size_t>(k)])];
        if (v < 0)
            return std::nullopt;
        n |= std::uint32_t(v) << (18 - 6 * k);
    }
    // Bits below the last whole byte must be zero, so every text has one decoding.
    if ((padding == 1 && (n & 0xFF)) || (padding == 2 && (n & 0xFFFF)))
        return std::nullopt;
    *write++ = static_cast<char>((n >> 16) & 0xFF);
    if (padding < 2)
        *write++ = static_cast<char>((n >> 8) & 0xFF);
    if (padding < 1)
        *write++ = static_cast<char>(n & 0xFF);
    // The buffer was sized for three bytes per quad, so this drops one byte for each '='.
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}

} // namespace kestrove
