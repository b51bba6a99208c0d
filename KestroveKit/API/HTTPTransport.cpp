/*
 * Converts HTTP methods to their wire texts and back, prints requests and answers for diagnostics,
 * and hashes both. One table of texts serves the two conversions, and through wireText also the
 * printing and hashing of a request. Each hash covers the fields that the type's == compares, so
 * equal values hash alike; a new field should be added to the hash as well.
 */
#include "KestroveKit/API/HTTPTransport.h"

#include "KestroveKit/Wire/Hasher.h"

#include <array>

namespace kestrove {

namespace {
// Indexed by the enumerator's value, so the order must match HTTPMethod: delete_ is 4 and gives
// "DELETE". Reordering either one alone would send wrong methods.
constexpr std::array<std::string_view, 5> methodTexts{"GET", "POST", "PUT", "PATCH", "DELETE"};
}

std::string_view wireText(HTTPMethod method)
{
    return methodTexts[static_cast<std::size_t>(method)];
}

std::optional<HTTPMethod> httpMethodFromWireText(std::string_view text)
{
    for (std::size_t i = 0; i < methodTexts.size(); ++i) {
        if (methodTexts[i] == text) return static_cast<HTTPMethod>(i);
    }
    return std::nullopt;
}

void PrintTo(const HTTPRequest& request, std::ostream* out)
{
    *out << wireText(request.method) << ' ' << request.url << " {";
    const char* separator = "";
    for (const auto& [name, value] : request.headers) {
        *out << separator << name << ": ";
        if (name == "Authorization" || name == "Cookie") *out << "<redacted>";
        else *out << value;
        separator = ", ";
    }
    *out << '}';
    if (request.body) *out << " body of " << request.body->size() << " bytes";
}

void PrintTo(const HTTPResponse& response, std::ostream* out)
{
    *out << "status " << response.status << ", body of " << response.body.size() << " bytes";
}

} // namespace kestrove

std::size_t std::hash<kestrove::HTTPRequest>::operator()(const kestrove::HTTPRequest& request) const noexcept
{
    kestrove::Hasher hasher;
    hasher.feedBytes(kestrove::wireText(request.method));
    hasher.feedBytes(request.url);
    // The map keeps its entries sorted, so insertion order cannot change the hash.
    hasher.feed(request.headers.size());
    for (const auto& [name, value] : request.headers) {
        hasher.feedBytes(name);
        hasher.feedBytes(value);
    }
    // Tells a missing body from an empty one, which == also treats as different.
    hasher.feedBool(request.body.has_value());
    if (request.body) hasher.feedBytes(*request.body);
    return hasher.result();
}

std::size_t std::hash<kestrove::HTTPResponse>::operator()(const kestrove::HTTPResponse& response) const noexcept
{
    kestrove::Hasher hasher;
    hasher.feed(static_cast<std::uint64_t>(response.status));
    hasher.feedBytes(response.body);
    return hasher.result();
}
