/*
 * Decides whether a text is a usable web address and, through that, which pull-request address a
 * Task offers and whether it has any code to show. isWebAddress first asks URL for
 * well-formedness, then checks scheme, "//" and host on views into the text, without copying it.
 * TaskCode's methods build on that answer, so an unusable address counts as none.
 */
#include "KestroveKit/Records/TaskCode.h"

#include "KestroveKit/Records/URL.h"

#include <algorithm>

namespace kestrove {

namespace {

bool isASCIIAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }

bool isSchemeText(std::string_view scheme)
{
    if (scheme.empty() || !isASCIIAlpha(scheme.front()))
        return false;
    return std::all_of(scheme.begin(), scheme.end(),
                       [](char c) { return isASCIIAlpha(c) || isASCIIDigit(c) || c == '+' || c == '-' || c == '.'; });
}

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The host of an authority ("user@host:port"); none when the port is not a number.
std::optional<std::string_view> hostOf(std::string_view authority)
{
    // The last '@' ends the user part: "a@b@host" leaves "host".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host has colons of its own, so the port is looked for only behind the ']':
    // "[::1]:80" splits into "[::1]" and ":80".
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && !port.starts_with(':'))
            return std::nullopt;
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    // The port still carries its ':', which begin() + 1 skips; "host:" therefore passes with no
    // digits.
    if (!port.empty() && !std::all_of(port.begin() + 1, port.end(), isASCIIDigit))
        return std::nullopt;
    return host;
}

} // namespace

bool isWebAddress(std::string_view text)
{
    if (!URL::isWellFormed(text))
        return false;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || !isSchemeText(text.substr(0, colon)))
        return false;
    const std::string_view scheme = text.substr(0, colon);
    if (!equalsIgnoringASCIICase(scheme, "http") && !equalsIgnoringASCIICase(scheme, "https"))
        return false;
    std::string_view rest = text.substr(colon + 1);
    if (!rest.starts_with("//"))
        return false;
    rest.remove_prefix(2);
    // Without a path, query or fragment the search gives npos, and substr then takes the whole
    // rest.
    const auto host = hostOf(rest.substr(0, rest.find_first_of("/?#")));
    return host && !host->empty();
}

std::optional<std::string> TaskCode::pullRequestURL() const
{
    // The observed pull request wins even when its address turns out unusable.
    const std::string* text = observed ? &observed->url : (pullRequestUrl ? &*pullRequestUrl : nullptr);
    if (!text || !isWebAddress(*text))
        return std::nullopt;
    return *text;
}

bool TaskCode::isEmpty() const
{
    if (branchName && !branchName->empty())
        return false;
    return !pullRequestURL().has_value();
}

} // namespace kestrove
