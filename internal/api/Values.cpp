/*
 * Holds query parameters in a map sorted by key and writes them as an escaped query string. Add
 * appends to a key's list and Set replaces it; Encode then goes through the keys in order and each
 * list in the order of adding. QueryEscape and PathEscape work byte by byte and share the helpers
 * above them.
 */
#include "internal/api/Values.h"

namespace kestrove::api {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

void appendEscaped(std::string& out, unsigned char c)
{
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    // The byte must be unsigned, or a value above 0x7F could give a negative index. 0xE9 becomes
    // "%E9".
    out += hex[c >> 4];
    out += hex[c & 0xF];
}

} // namespace

Values::Values(std::initializer_list<std::pair<std::string, std::string>> pairs)
{
    for (const auto& [key, value] : pairs) Add(key, value);
}

void Values::Set(const std::string& key, std::string value)
{
    values_[key] = {std::move(value)};
}

void Values::Add(const std::string& key, std::string value)
{
    values_[key].push_back(std::move(value));
}

std::string Values::Get(std::string_view key) const
{
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.empty()) return {};
    return it->second.front();
}

bool Values::Has(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

void Values::Del(std::string_view key)
{
    const auto it = values_.find(key);
    // Erasing through the iterator avoids building a std::string, which erase by key would need
    // before C++23.
    if (it != values_.end()) values_.erase(it);
}

std::string Values::Encode() const
{
    std::string out;
    for (const auto& [key, list] : values_) {
        const std::string escapedKey = QueryEscape(key);
        for (const auto& value : list) {
            // Even an empty key with an empty value writes "=", so an empty string here means that
            // no pair has been written yet.
            if (!out.empty()) out += '&';
            out += escapedKey;
            out += '=';
            out += QueryEscape(value);
        }
    }
    return out;
}

std::string QueryEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) out += ch;
        else if (c == ' ') out += '+';
        else appendEscaped(out, c);
    }
    return out;
}

std::string PathEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A slash is not in this list and becomes "%2F", so the text stays a single path segment.
        if (isUnreserved(c) || c == '$' || c == '&' || c == '+' || c == ':' || c == '=' || c == '@') out += ch;
        else appendEscaped(out, c);
    }
    return out;
}

} // namespace kestrove::api
