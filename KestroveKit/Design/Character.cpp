#include "KestroveKit/Design/Character.h"

#include "KestroveKit/Wire/Hasher.h"
#include "Platform/Text.h"

namespace kestrove {

bool Character::isNumber() const
{
    return !text.empty() && platform::isNumeric(platform::decodeCharacter(text, 0).first);
}

bool operator==(const Character& a, const Character& b) { return platform::canonicallyEqual(a.text, b.text); }

std::vector<Character> characters(std::string_view text)
{
    const std::string valid = platform::utf8Text(text);
    std::vector<Character> result;
    std::string_view rest = valid;
    while (!rest.empty()) {
        std::string first = platform::prefixCharacters(rest, 1);
        // A well-formed text always yields a cluster; the guard only keeps the loop finite.
        if (first.empty())
            first = std::string(rest.substr(0, platform::decodeCharacter(rest, 0).second));
        rest.remove_prefix(first.size());
        result.emplace_back(std::move(first));
    }
    return result;
}

std::string joined(const std::vector<Character>& characters)
{
    std::string text;
    for (const Character& character : characters)
        text += character.text;
    return text;
}

} // namespace kestrove

std::size_t std::hash<kestrove::Character>::operator()(const kestrove::Character& character) const noexcept
{
    kestrove::Hasher hasher;
    hasher.feedBytes(kestrove::platform::canonicalForm(character.text));
    return static_cast<std::size_t>(hasher.result());
}
