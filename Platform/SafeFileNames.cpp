/*
 * Turns a suggested name into one usable as a single path component. The text is decoded to code
 * points, stripped of unwanted characters and trimmed, then split into base and extension so that
 * cutting a long base leaves the extension whole. The result is encoded back to UTF-8, and no
 * state is kept between calls.
 */
#include "Platform/SafeFileNames.h"

#include "Platform/Text.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace kestrove::platform {

namespace {

constexpr std::size_t safeNameBaseBytes = 200;
constexpr std::size_t safeExtensionLength = 10;

bool removedFromFileNames(char32_t c)
{
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_UNASSIGNED:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR: return true;
    default: return false;
    }
}

bool isBlankInName(char32_t c)
{
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isASCIILetterOrDigit(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

// The longest prefix of `text` (UTF-8) of at most `limit` bytes that ends on a character boundary.
std::string utf8PrefixWithin(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    // text[end] is the first byte to be dropped; while it is a continuation byte, the cut would
    // split a character, so it moves back. With three-byte characters and a limit of 200 the cut
    // lands on 198.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

} // namespace

std::string safeFileName(std::string_view suggested, std::string_view fallback)
{
    std::u32string cleaned;
    for (std::size_t i = 0; i < suggested.size();) {
        const auto [c, length] = decodeCharacter(suggested, i);
        i += length;
        if (c == U'/' || c == U'\\') cleaned += U'_';
        else if (!removedFromFileNames(c)) cleaned += c;
    }
    // Leading underscores go too, because separators have just become underscores:
    // "../../etc/passwd" reads ".._.._etc_passwd" here and ends up as "etc_passwd".
    std::size_t start = 0;
    while (start < cleaned.size() && (isBlankInName(cleaned[start]) || cleaned[start] == U'.' || cleaned[start] == U'_'))
        ++start;
    std::size_t end = cleaned.size();
    while (end > start && (isBlankInName(cleaned[end - 1]) || cleaned[end - 1] == U'.')) --end;
    cleaned = cleaned.substr(start, end - start);

    std::u32string base = cleaned;
    std::u32string extension;
    if (const auto dot = cleaned.rfind(U'.'); dot != std::u32string::npos && dot > 0) {
        const std::u32string candidate = cleaned.substr(dot + 1);
        if (!candidate.empty() && candidate.size() <= safeExtensionLength &&
            std::all_of(candidate.begin(), candidate.end(), isASCIILetterOrDigit)) {
            base = cleaned.substr(0, dot);
            while (!base.empty() && (isBlankInName(base.back()) || base.back() == U'.')) base.pop_back();
            extension = candidate;
        }
    }
    // The cap covers the base alone, so a name built from the suggestion can reach 211 bytes: 200,
    // the dot and ten for the extension.
    std::string out = utf8PrefixWithin(fromCodePoints(base), safeNameBaseBytes);
    if (out.empty()) out = fallback;
    if (!extension.empty()) out += "." + fromCodePoints(extension);
    return out;
}

} // namespace kestrove::platform
