/*
 * Shapes strings for terminal output without keeping any state between calls. The helpers in the
 * unnamed namespace cut a text into words or lines as views into it, and the functions below copy
 * those views into a new string before returning. Scans move by the byte width that decodeRune
 * reports, while limits and line widths are counted in characters.
 */
#include "internal/ui/Text.h"

#include "Platform/Text.h"
#include "internal/ui/Runes.h"

#include <algorithm>
#include <array>

namespace kestrove::ui {

namespace {

using platform::WhiteSpace;

bool isSpace(char32_t c)
{
    // An undecodable byte comes back as runeError and is ruled out first, so it never splits a
    // word.
    return c != detail::runeError && platform::isWhiteSpace(c, WhiteSpace::unicode);
}

// The white-space separated words of a text; bytes that are not UTF-8 stay in their word.
std::vector<std::string_view> fields(std::string_view text)
{
    std::vector<std::string_view> words;
    // npos means that no word is open; any other value is the byte where the current one began.
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        auto [c, width] = detail::decodeRune(text, i);
        if (isSpace(c)) {
            if (start != std::string_view::npos) words.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = i;
        }
        i += width;
    }
    // A word that runs to the end of the text has no space after it to close it.
    if (start != std::string_view::npos) words.push_back(text.substr(start));
    return words;
}

// Works backwards by whole characters: from the last byte it steps over at most three continuation
// bytes to a lead byte, decodes there and cuts if the result is white space.
std::string trimRightSpace(std::string text)
{
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && text.size() - start < 4) --start;
        auto [c, width] = detail::decodeRune(text, start);
        // When the decoded character does not end exactly at the end of the text, the tail is a
        // broken sequence and is left whole.
        if (start + width != text.size() || !isSpace(c)) break;
        text.resize(start);
    }
    return text;
}

// Gives one line more than there are newlines: "a\n" gives "a" and "", and an empty text gives one
// empty line.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
}

} // namespace

std::string TrimASCIISpace(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return std::string(text.substr(first, last - first + 1));
}

std::string BlanksForUnderscores(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

std::string Truncate(std::string_view text, int n)
{
    if (n <= 0 || platform::characterCount(text) <= static_cast<std::size_t>(n)) return std::string(text);
    if (n == 1) return "…";
    // One character is kept back for the ellipsis. "ab cdef" with n of 4 takes "ab ", trims it to
    // "ab" and returns "ab…", shorter than n.
    return trimRightSpace(platform::prefixCharacters(text, static_cast<std::size_t>(n - 1))) + "…";
}

std::string oneLine(std::string_view text)
{
    std::string out;
    for (std::string_view word : fields(text)) {
        if (!out.empty()) out += ' ';
        out.append(word);
    }
    return out;
}

std::string Indent(std::string_view text, std::string_view prefix)
{
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::string out;
    // A flag rather than out.empty(), because an empty first line leaves out empty and its newline
    // would be lost.
    bool first = true;
    for (std::string_view line : splitLines(text)) {
        if (!first) out += '\n';
        first = false;
        if (!line.empty()) out.append(prefix);
        out.append(line);
    }
    return out;
}

std::string Wrap(std::string_view text, int width)
{
    if (width <= 0) return std::string(text);
    std::string out;
    bool firstLine = true;
    auto startLine = [&](std::string_view content) {
        if (!firstLine) out += '\n';
        firstLine = false;
        out.append(content);
    };
    for (std::string_view line : splitLines(text)) {
        std::vector<std::string_view> words = fields(line);
        if (words.empty()) {
            startLine("");
            continue;
        }
        std::size_t length = platform::characterCount(words[0]);
        startLine(words[0]);
        for (std::size_t k = 1; k < words.size(); ++k) {
            std::size_t wordLength = platform::characterCount(words[k]);
            // The 1 is the joining blank. At width 7, "one two" needs 3 + 1 + 3 and fits; "three"
            // would make 13 and starts a line. A word longer than the width is not split.
            if (length + 1 + wordLength <= static_cast<std::size_t>(width)) {
                out += ' ';
                out.append(words[k]);
                length += 1 + wordLength;
            } else {
                startLine(words[k]);
                length = wordLength;
            }
        }
    }
    return out;
}

std::string Count(std::int64_t n, std::string_view singular, std::string_view plural)
{
    if (n == 1) return "1 " + std::string(singular);
    return std::to_string(n) + " " + std::string(plural);
}

std::string Number(std::int64_t n, bool capital)
{
    static constexpr std::array<const char*, 10> words = {"zero", "one", "two", "three", "four",
                                                         "five", "six", "seven", "eight", "nine"};
    if (n < 0 || n > 9) return std::to_string(n);
    std::string word = words[static_cast<std::size_t>(n)];
    // The table holds lower-case ASCII only, so shifting the first byte is enough.
    if (capital) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

std::string List(const std::vector<std::string>& texts)
{
    if (texts.empty()) return "";
    if (texts.size() == 1) return texts[0];
    std::string out;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        if (i > 0) out += ", ";
        out += texts[i];
    }
    return out + " and " + texts.back();
}

std::string Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto [c, width] = detail::decodeRune(text, i);
        // A genuine U+FFFD in the text takes three bytes, so a width of 1 tells a failed decode
        // from it.
        bool invalidByte = width == 1 && c == detail::runeError;
        auto byte = static_cast<unsigned char>(text[i]);
        bool control = !invalidByte && ((c < 0x20 && c != U'\n' && c != U'\t') || (c >= 0x7F && c <= 0x9F));
        // A lone byte in 0x80-0x9F is a C1 control to a terminal that is not in UTF-8 mode.
        bool eightBitControl = invalidByte && byte >= 0x80 && byte <= 0x9F;
        // Other invalid bytes pass through unchanged.
        if (!control && !eightBitControl) out.append(text.substr(i, width));
        i += width;
    }
    return out;
}

} // namespace kestrove::ui
