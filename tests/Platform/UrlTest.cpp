/*
 * Checks splitting URLs into parts, joining them again, and percent-encoding. Parts are kept as
 * written, escapes included, and an absent part is distinct from an empty one, so that parsing and
 * then joining gives back the same text. Joining validates as well, and yields nothing when the
 * parts would not form a URL or would read back differently.
 */
#include "Platform/Url.h"

#include <gtest/gtest.h>

using namespace kestrove::platform;

namespace {

// The parts are listed in the order they take in a URL: scheme, user info, host, port, path,
// query, fragment.
struct ParseCase {
    const char* text;
    UrlComponents parts;
};

} // namespace

TEST(UrlComponents, TakesURLsApartAndPutsThemBackTogether)
{
    const ParseCase cases[] = {
        {"https://example.com", {"https", {}, "example.com", {}, "", {}, {}}},
        {"https://example.com/", {"https", {}, "example.com", {}, "/", {}, {}}},
        {"http://127.0.0.1:8080/team/?a=1&b=%20#top",
         {"http", {}, "127.0.0.1", 8080, "/team/", "a=1&b=%20", "top"}},
        {"https://user:pw@host/x%2Fy", {"https", "user:pw", "host", {}, "/x%2Fy", {}, {}}},
        {"http://[::1]:3000/api", {"http", {}, "[::1]", 3000, "/api", {}, {}}},
        {"file:///etc/hosts", {"file", {}, "", {}, "/etc/hosts", {}, {}}},
        {"mailto:someone@example.com", {"mailto", {}, {}, {}, "someone@example.com", {}, {}}},
        {"/relative/path?q", {"", {}, {}, {}, "/relative/path", "q", {}}},
        {"https://host?", {"https", {}, "host", {}, "", "", {}}},
    };
    for (const auto& c : cases) {
        auto parsed = UrlComponents::parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.parts) << c.text;
        EXPECT_EQ(parsed->text(), c.text);
    }
}

TEST(UrlComponents, RefusesTextThatIsNoURL)
{
    // Among these, 99999 exceeds the highest port, 65535, and a fragment may not contain a second
    // #. Non-ASCII bytes must arrive already escaped.
    for (const char* text : {"https://exa mple.com", "https://host/a b", "https://host/%zz", "https://host/%4",
                             "https://host:99999/", "https://host:8a/", "https://[::1/", "1http://host",
                             "https://host/\xC3\xA9", "https://ho<st/", "https://host/?a=\"b\"", "https://host/#a#b"}) {
        EXPECT_FALSE(UrlComponents::parse(text)) << text;
    }
}

TEST(UrlComponents, EmptyPortReadsAsNone)
{
    auto parsed = UrlComponents::parse("http://host:/x");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->port, std::nullopt);
    // The one form here that does not come back as written: the bare colon is lost because no port
    // is stored.
    EXPECT_EQ(parsed->text(), "http://host/x");
}

TEST(UrlComponents, PartsThatCannotFormAURL)
{
    UrlComponents withHost{"https", {}, "host", {}, "", {}, {}};
    withHost.path = "api/v1/x"; // a path after an authority starts with "/"
    EXPECT_FALSE(withHost.text());
    withHost.path = "/api/v1/a b";
    EXPECT_FALSE(withHost.text());
    withHost.path = "/api/v1/%";
    EXPECT_FALSE(withHost.text());
    withHost.path = "/api/v1/a%20b";
    EXPECT_EQ(withHost.text(), "https://host/api/v1/a%20b");
    // The path was made valid just above, so this refusal can only come from the space in the
    // scheme.
    withHost.scheme = "w s";
    EXPECT_FALSE(withHost.text());

    UrlComponents noHost{"", {}, {}, {}, "//api", {}, {}};
    EXPECT_FALSE(noHost.text()); // would read back as an authority
    noHost.path = "a:b/c";
    EXPECT_FALSE(noHost.text()); // would read back as a scheme
    // The leading "./" puts a slash before the colon, so "a" can no longer be taken for a scheme.
    noHost.path = "./a:b";
    EXPECT_EQ(noHost.text(), "./a:b");
}

TEST(PercentEncoding, EncodesEverythingOutsideTheSetWithUpperCaseHex)
{
    // Each set decides what stays bare: "/" passes in path and query but not in pathSegment, and
    // "?" passes only in query. "%" is escaped, as in 50% becoming 50%25, since decoding could not
    // restore the text otherwise. Escapes stand for bytes, so é yields two.
    const std::tuple<const char*, UrlCharacters, const char*> cases[] = {
        {"a b&c~", UrlCharacters::unreserved, "a%20b%26c~"},
        {"A-Z.a_z~09", UrlCharacters::unreserved, "A-Z.a_z~09"},
        {"+/=?#%", UrlCharacters::unreserved, "%2B%2F%3D%3F%23%25"},
        {"\xC3\xA9", UrlCharacters::unreserved, "%C3%A9"},
        {"a/b c", UrlCharacters::pathSegment, "a%2Fb%20c"},
        {"!$&'()*+,;=:@", UrlCharacters::pathSegment, "!$&'()*+,;=:@"},
        {"50%?#", UrlCharacters::pathSegment, "50%25%3F%23"},
        {"a/b?c", UrlCharacters::path, "a/b%3Fc"},
        {"a/b?c#d", UrlCharacters::query, "a/b?c%23d"},
        {"", UrlCharacters::unreserved, ""},
    };
    for (const auto& [text, set, expected] : cases) {
        EXPECT_EQ(percentEncoded(text, set), expected) << text;
        EXPECT_TRUE(isPercentEncoded(expected, set)) << expected;
        EXPECT_EQ(percentDecoded(expected), text) << expected;
    }
}

TEST(PercentEncoding, DecodingRefusesMalformedEscapes)
{
    EXPECT_EQ(percentDecoded("%41%62c"), "Abc");
    // Lower-case hex digits are accepted here although encoding writes upper case.
    EXPECT_EQ(percentDecoded("%e2%82%ac"), "\xE2\x82\xAC");
    for (const char* text : {"%", "%4", "%G0", "a%2"}) {
        EXPECT_EQ(percentDecoded(text), std::nullopt) << text;
        EXPECT_FALSE(isPercentEncoded(text, UrlCharacters::query)) << text;
    }
    // Well-formed escapes are not enough: a bare character outside the set fails too.
    EXPECT_FALSE(isPercentEncoded("a b", UrlCharacters::query));
}
