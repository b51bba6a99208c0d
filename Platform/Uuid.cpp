/*
 * Makes random UUID text and checks the shape of UUID text. Generation sets the version and
 * variant bits after filling the bytes, so neither source of randomness can disturb them.
 */
#include "Platform/Uuid.h"

#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <random>

namespace kestrove::platform {
namespace {

constexpr bool isDashAt(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::string makeUuid()
{
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        // Rewrites all sixteen bytes, keeping the low eight bits of each draw.
        for (auto& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    // Keeps the low four bits: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant

    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Byte 6 follows twelve digits and one dash, so its dash lands at position 13, matching
        // isDashAt.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0F];
    }
    return out;
}

bool isUuid(std::string_view text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDashAt(i) ? text[i] != '-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace kestrove::platform
