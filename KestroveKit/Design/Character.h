#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// One user-perceived character (an extended grapheme cluster) in UTF-8, as a split-flap cell
// holds it. Two characters are equal when they are canonically equivalent.
struct Character {
    std::string text;

    Character() = default;
    Character(std::string text) : text(std::move(text)) {}
    Character(const char* text) : text(text) {}

    bool isBlank() const { return text == " "; }
    // The Unicode numeric property of its first scalar: digits of every script, fractions, numerals.
    bool isNumber() const;

    friend bool operator==(const Character& a, const Character& b);
};

// The characters of a text in order; bytes that are not UTF-8 read as U+FFFD.
std::vector<Character> characters(std::string_view text);
std::string joined(const std::vector<Character>& characters);

} // namespace kestrove

template <>
struct std::hash<kestrove::Character> {
    std::size_t operator()(const kestrove::Character& character) const noexcept;
};
