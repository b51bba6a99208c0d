#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The catalogue's one rule for the computer a text speaks of. Texts are written as the Mac app
// words them ("on this Mac", "Record this Mac…") and wrapped in forThisComputer<"…">; on any other
// system the word "Mac" reads "computer" there. Only literals of the catalogue go through it, never
// names from data (a code area called "Mac app" keeps its name).
namespace kestrove::Copy {

enum class Computer { mac, other };

inline constexpr Computer thisComputer =
#if defined(__APPLE__)
    Computer::mac;
#else
    Computer::other;
#endif

namespace thisComputerRule {

constexpr bool isLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isWordCharacter(char c) noexcept { return isLetter(c) || (c >= '0' && c <= '9'); }
constexpr bool isCapital(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// Whether the word beginning at `at` opens a sentence: nothing but blanks before it since the
// start or since ".", "?" or "!".
constexpr bool opensSentence(std::string_view text, std::size_t at) noexcept
{
    while (at > 0 && text[at - 1] == ' ') --at;
    return at == 0 || text[at - 1] == '.' || text[at - 1] == '?' || text[at - 1] == '!';
}

// "computer", or "Computer" where the word opens a sentence or follows a capitalised word
// that does not (a title such as "Record Work from This Mac…").
constexpr std::string_view replacement(std::string_view text, std::size_t at) noexcept
{
    if (opensSentence(text, at)) return "Computer";
    std::size_t end = at;
    while (end > 0 && text[end - 1] == ' ') --end;
    std::size_t start = end;
    while (start > 0 && isLetter(text[start - 1])) --start;
    const bool titled = start < end && isCapital(text[start]) && !opensSentence(text, start);
    return titled ? "Computer" : "computer";
}

// Where "Mac" stands as a word of its own from `from` on; the text's size when nowhere. A plain
// loop: the library's find fails in constant evaluation under the undefined-behaviour sanitizer.
constexpr std::size_t nextMac(std::string_view text, std::size_t from) noexcept
{
    for (std::size_t at = from; at + 3 <= text.size(); ++at) {
        if (text[at] != 'M' || text[at + 1] != 'a' || text[at + 2] != 'c') continue;
        if ((at > 0 && isWordCharacter(text[at - 1])) || (at + 3 < text.size() && isWordCharacter(text[at + 3])))
            continue;
        return at;
    }
    return text.size();
}

// Hands the worded text to `sink` piece by piece.
template <class Sink>
constexpr void word(std::string_view text, Computer computer, Sink&& sink)
{
    std::size_t copied = 0;
    if (computer != Computer::mac) {
        for (std::size_t at = nextMac(text, 0); at < text.size(); at = nextMac(text, at + 3)) {
            sink(text.substr(copied, at - copied));
            sink(replacement(text, at));
            copied = at + 3;
        }
    }
    sink(text.substr(copied));
}

constexpr std::size_t wordedSize(std::string_view text, Computer computer)
{
    std::size_t size = 0;
    word(text, computer, [&size](std::string_view piece) { size += piece.size(); });
    return size;
}

template <std::size_t N>
constexpr std::array<char, N + 1> wordedChars(std::string_view text, Computer computer)
{
    std::array<char, N + 1> chars{};
    std::size_t next = 0;
    word(text, computer, [&](std::string_view piece) {
        for (char c : piece) chars[next++] = c;
    });
    return chars;
}

template <std::size_t N>
struct Literal {
    char chars[N]{};
    constexpr Literal(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

template <Literal text, Computer computer>
struct Worded {
    static constexpr std::size_t size = wordedSize(text.view(), computer);
    static constexpr std::array<char, size + 1> chars = wordedChars<size>(text.view(), computer);
};

} // namespace thisComputerRule

// A catalogue text as it reads on `computer`, built at compile time.
template <thisComputerRule::Literal text, Computer computer = thisComputer>
inline constexpr std::string_view forThisComputer{thisComputerRule::Worded<text, computer>::chars.data(),
                                                  thisComputerRule::Worded<text, computer>::size};

} // namespace kestrove::Copy
