#include "KestroveKit/Records/ProjectKey.h"

#include "Platform/Text.h"

#include <cstddef>
#include <vector>

namespace kestrove::ProjectKey {
namespace {

constexpr std::size_t maximumLength = 6;

bool isASCIILetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isASCIIDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool isCapital(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// Pieces between the characters that are not ASCII letters or digits. Working on bytes is safe:
// every byte of a multi-byte UTF-8 character is outside ASCII and so cuts.
std::vector<std::string_view> words(std::string_view name)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t index = 0; index <= name.size(); ++index) {
        if (index == name.size() || !(isASCIILetter(name[index]) || isASCIIDigit(name[index]))) {
            if (index > start)
                pieces.push_back(name.substr(start, index - start));
            start = index + 1;
        }
    }
    return pieces;
}

} // namespace

bool isValid(std::string_view key) noexcept
{
    if (key.size() < 2 || key.size() > maximumLength || !isCapital(key.front()))
        return false;
    for (char c : key.substr(1))
        if (!isCapital(c) && !isASCIIDigit(c))
            return false;
    return true;
}

std::string cleaned(std::string_view typed)
{
    std::string key;
    for (char c : platform::uppercased(typed)) {
        if (key.size() == maximumLength)
            break;
        if (isASCIILetter(c) || isASCIIDigit(c))
            key.push_back(c);
    }
    return key;
}

std::string suggested(std::string_view name)
{
    std::vector<std::string> cleanedWords;
    for (std::string_view word : words(name))
        cleanedWords.push_back(cleaned(word));
    std::size_t first = 0;
    while (first < cleanedWords.size() && !isCapital(cleanedWords[first].front()))
        ++first;
    if (first == cleanedWords.size())
        return {};
    std::string initials;
    for (std::size_t index = first; index < cleanedWords.size() && initials.size() < maximumLength; ++index)
        initials.push_back(cleanedWords[index].front());
    if (initials.size() >= 2)
        return initials;
    return cleanedWords[first].substr(0, 3);
}

} // namespace kestrove::ProjectKey
