#pragma once

// The words the source reader shows about a source itself: where it came from and how much
// weight it carries.

#include <string>
#include <string_view>

namespace kestrove {
enum class SourceAuthority;
}

namespace kestrove::app {

enum class Tone;

// "Pasted", "Uploaded file", "Link", "Integration", "Imported" for the server's own codes (matched
// exactly); any other code with each word's first letter in capitals and the rest in lower case.
std::string originLabel(std::string_view origin);

// The pill that stands for an authority, also the label of the reader's authority menu.
struct AuthorityPill {
    std::string_view label;
    std::string_view symbol;
    Tone tone{};

    friend bool operator==(const AuthorityPill&, const AuthorityPill&) = default;
};
AuthorityPill authorityPill(SourceAuthority authority);

// The line under the authority menu: what the authority means to people and agents.
std::string_view authorityMeaning(SourceAuthority authority);

} // namespace kestrove::app
