#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/Text.h"

// UTF-8 stepping that keeps bytes which are not UTF-8, as Go's utf8 package does.
namespace kestrove::ui::detail {

constexpr char32_t runeError = 0xFFFD;

// Go's utf8.DecodeRune: one invalid byte reads as (RuneError, 1).
inline std::pair<char32_t, std::size_t> decodeRune(std::string_view s, std::size_t i)
{
    return platform::decodeCharacter(s, i);
}

using platform::appendUTF8;

} // namespace kestrove::ui::detail
