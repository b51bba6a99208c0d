#pragma once

#include "KestroveKit/Wire/StringEnum.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

namespace design::detail {

constexpr int hexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Strict unsigned 32-bit reading in base 16: an optional sign, then hex digits and nothing else.
// After a minus sign only zero reads.
constexpr std::optional<std::uint32_t> parseHexNumber(std::string_view text) noexcept
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFF'FFFFull)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace design::detail

// One sRGB colour, each channel from 0 to 1.
struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    constexpr RGBA() = default;
    constexpr RGBA(double red, double green, double blue, double alpha)
        : red(red), green(green), blue(blue), alpha(alpha)
    {
    }
    // "#RRGGBB" or "RRGGBB", with the given alpha. Text that does not read as a 32-bit hex number
    // gives black; other lengths read as the number they spell (so "#FFF" is 0x000FFF).
    constexpr RGBA(std::string_view hex, double alpha) : alpha(alpha)
    {
        if (!hex.empty() && hex.front() == '#')
            hex.remove_prefix(1);
        const std::uint32_t number = design::detail::parseHexNumber(hex).value_or(0);
        red = static_cast<double>((number >> 16) & 0xFF) / 255;
        green = static_cast<double>((number >> 8) & 0xFF) / 255;
        blue = static_cast<double>(number & 0xFF) / 255;
    }

    // "#RRGGBB" in upper case; alpha is not written. Channels outside 0...1 are clamped and NaN
    // writes as 0.
    std::string hex() const;

    friend constexpr bool operator==(const RGBA&, const RGBA&) = default;
};

KESTROVE_STRING_ENUM(Appearance, (dark, "dark"), (light, "light"));

// A colour with one value for each appearance.
struct ThemedColor {
    RGBA dark;
    RGBA light;

    constexpr ThemedColor() = default;
    constexpr ThemedColor(RGBA dark, RGBA light) : dark(dark), light(light) {}
    // Both opaque.
    constexpr ThemedColor(std::string_view darkHex, std::string_view lightHex)
        : dark(darkHex, 1), light(lightHex, 1)
    {
    }
    // The same colour in both appearances.
    constexpr ThemedColor(std::string_view hex, double alpha) : dark(hex, alpha), light(hex, alpha) {}

    constexpr RGBA resolved(Appearance appearance) const { return appearance == Appearance::dark ? dark : light; }

    friend constexpr bool operator==(const ThemedColor&, const ThemedColor&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::RGBA> {
    std::size_t operator()(const kestrove::RGBA& colour) const noexcept;
};

template <>
struct std::hash<kestrove::ThemedColor> {
    std::size_t operator()(const kestrove::ThemedColor& colour) const noexcept;
};
