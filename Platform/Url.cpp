/*
 * Splits URL text into parts, joins parts back into text, and percent-encodes or decodes single
 * strings. Parsing cuts the text at its delimiters with few checks of its own, then runs the
 * result through the joining step, so whatever it returns can be written out again. The character
 * rules are small predicates handed to one shared scan that also understands escapes. No state is
 * kept between calls, and results own their text.
 */
#include "Platform/Url.h"

#include <charconv>

namespace kestrove::platform {

namespace {

constexpr bool isAlpha(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool isHexDigit(char c) noexcept
{
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Requires a character that isHexDigit accepts. Lower-case letters sort after upper-case ones, so
// the test against 'a' tells the cases apart: 'c' and 'C' both give 12.
constexpr int hexValue(char c) noexcept
{
    return isDigit(c) ? c - '0' : (c >= 'a' ? c - 'a' + 10 : c - 'A' + 10);
}
constexpr bool isUnreserved(char c) noexcept
{
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
constexpr bool isSubDelimiter(char c) noexcept
{
    switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}

bool isUserInfoCharacter(char c) noexcept { return isUnreserved(c) || isSubDelimiter(c) || c == ':'; }
// Leaves out ':', so a host with a stray colon fails: "a:b:80" is split at the last colon and
// "a:b" is then refused.
bool isRegNameCharacter(char c) noexcept { return isUnreserved(c) || isSubDelimiter(c); }

// Accepts a character that `allowed` takes or a complete escape. Empty text passes, which is how
// an empty host or path gets through.
template <class Allowed>
bool isEncodedWith(std::string_view text, Allowed allowed) noexcept
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Since i is below the size, the subtraction cannot wrap; fewer than three characters
            // left means the escape is cut short, and the test comes before either digit is read.
            if (text.size() - i < 3 || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
            i += 2;
        } else if (!allowed(text[i])) {
            return false;
        }
    }
    return true;
}

bool isScheme(std::string_view text) noexcept
{
    if (text.empty() || !isAlpha(text.front())) return false;
    for (char c : text) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// A bracketed host needs at least one character between the brackets and may not contain escapes;
// other hosts may.
bool isHost(std::string_view host) noexcept
{
    if (!host.empty() && host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2)) {
            if (!isUnreserved(c) && !isSubDelimiter(c) && c != ':') return false;
        }
        return true;
    }
    return isEncodedWith(host, isRegNameCharacter);
}

} // namespace

// Each wider set calls the narrower one, so a character added to pathSegment also becomes valid in
// path and query. '%' is in none of them; escapes are handled by the callers.
bool isUrlCharacter(char c, UrlCharacters set) noexcept
{
    switch (set) {
    case UrlCharacters::unreserved:
        return isUnreserved(c);
    case UrlCharacters::pathSegment:
        return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@';
    case UrlCharacters::path:
        return isUrlCharacter(c, UrlCharacters::pathSegment) || c == '/';
    case UrlCharacters::query:
        return isUrlCharacter(c, UrlCharacters::path) || c == '?';
    }
    return false;
}

// Expects raw text: as '%' is always encoded, an existing "%20" becomes "%2520".
std::string percentEncoded(std::string_view text, UrlCharacters allowed)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (isUrlCharacter(c, allowed)) {
            out += c;
        } else {
            // Where char is signed, a byte above 0x7F would be negative and index outside the
            // digits; as unsigned, 0xC3 gives "%C3".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (text.size() - i < 3 || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, which is '/'. The result can be any byte, NUL included,
        // and '+' stays a plus sign.
        out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    return out;
}

bool isPercentEncoded(std::string_view text, UrlCharacters allowed) noexcept
{
    return isEncodedWith(text, [allowed](char c) { return isUrlCharacter(c, allowed); });
}

std::optional<UrlComponents> UrlComponents::parse(std::string_view text)
{
    UrlComponents parts;
    std::string_view rest = text;

    // The fragment goes first because it may contain '?', and the query next because it may
    // contain ':', '/' and '@'. "a?b#c?d" gives path "a", query "b" and fragment "c?d".
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    // A scheme is the text before the first ":" when no "/" comes earlier and it has a scheme's form.
    if (auto colon = rest.find(':'); colon != std::string_view::npos && colon < rest.find('/')) {
        if (!isScheme(rest.substr(0, colon))) return std::nullopt;
        parts.scheme = std::string(rest.substr(0, colon));
        rest = rest.substr(colon + 1);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto pathStart = rest.find('/');
        std::string_view authority = rest.substr(0, pathStart);
        rest = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);

        // Splitting at the last '@' leaves an earlier one in the user info, where text() refuses
        // it.
        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            parts.userInfo = std::string(authority.substr(0, at));
            authority = authority.substr(at + 1);
        }
        std::string_view host = authority;
        std::string_view port;
        // The colons inside brackets belong to the address, so the port is looked for after "]":
        // "[::1]:80" gives host "[::1]" and port 80.
        if (!authority.empty() && authority.front() == '[') {
            const auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(0, close + 1);
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return std::nullopt;
                port = after.substr(1);
            }
        } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        parts.host = std::string(host);
        if (!port.empty()) {
            unsigned value = 0;
            auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
            // "80x" stops before the end, 65536 fits `value` but exceeds the limit, and a number
            // too large for unsigned sets `error`.
            if (error != std::errc{} || end != port.data() + port.size() || !isDigit(port.front()) || value > 65535)
                return std::nullopt;
            parts.port = static_cast<std::uint16_t>(value);
        }
    }
    parts.path = std::string(rest);

    if (!parts.text()) return std::nullopt;
    return parts;
}

std::optional<std::string> UrlComponents::text() const
{
    std::string out;
    if (!scheme.empty()) {
        if (!isScheme(scheme)) return std::nullopt;
        out += scheme;
        out += ':';
    }
    if (host) {
        if (!isHost(*host)) return std::nullopt;
        // Without the slash the path would run into the authority: host "a" and path "b" would
        // read back as host "ab".
        if (!path.empty() && path.front() != '/') return std::nullopt;
        out += "//";
        if (userInfo) {
            if (!isEncodedWith(*userInfo, isUserInfoCharacter)) return std::nullopt;
            out += *userInfo;
            out += '@';
        }
        out += *host;
        if (port) {
            out += ':';
            out += std::to_string(*port);
        }
    } else {
        // User info and port are written inside the authority, so without a host they have no
        // place in the text.
        if (userInfo || port) return std::nullopt;
        // Such a path would read back as an authority: "//a/b" parses as host "a" and path "/b".
        if (path.starts_with("//")) return std::nullopt;
        // Without a scheme, a ":" in the first segment would read back as one.
        if (scheme.empty() && path.substr(0, path.find('/')).find(':') != std::string::npos) return std::nullopt;
    }
    if (!isPercentEncoded(path, UrlCharacters::path)) return std::nullopt;
    out += path;
    if (query) {
        if (!isPercentEncoded(*query, UrlCharacters::query)) return std::nullopt;
        out += '?';
        out += *query;
    }
    if (fragment) {
        if (!isPercentEncoded(*fragment, UrlCharacters::query)) return std::nullopt;
        out += '#';
        out += *fragment;
    }
    return out;
}

} // namespace kestrove::platform
