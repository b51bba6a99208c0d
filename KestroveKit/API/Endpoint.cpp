#include "KestroveKit/API/Endpoint.h"

#include "KestroveKit/Wire/Hasher.h"
#include "Platform/Url.h"

namespace kestrove {

std::string percentEncodedPathSegment(std::string_view text)
{
    // ";" too: some servers cut a segment at it, so user text could otherwise lose its tail.
    std::string encoded;
    for (char c : platform::percentEncoded(text, platform::UrlCharacters::pathSegment)) {
        if (c == ';')
            encoded += "%3B";
        else
            encoded += c;
    }
    return encoded;
}

namespace detail {

std::string rawBytesOf(std::string_view body)
{
    return std::string(body);
}

NoContent noContentOf(std::string_view)
{
    return {};
}

} // namespace detail

} // namespace kestrove

std::size_t std::hash<kestrove::QueryItem>::operator()(const kestrove::QueryItem& item) const noexcept
{
    kestrove::Hasher hasher;
    hasher.feedBytes(item.name);
    hasher.feedBytes(item.value);
    return static_cast<std::size_t>(hasher.result());
}
