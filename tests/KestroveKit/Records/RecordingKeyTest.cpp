/*
 * Checks the texts built around a recording key: its keychain names, a tidied computer name, the
 * decoded key record, and the comparison and display of server addresses. Nearly all of it is
 * tables of input and expected output for functions called without an object, so the tests share
 * no state and can run in any order.
 */
#include "KestroveKit/Records/RecordingKey.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

TEST(RecordingKey, KeychainNames)
{
    // A keychain item is found by its service and account, so a change to either text would no
    // longer match items stored under the old one. The account keeps the address as given, with
    // its slash.
    EXPECT_EQ(RecordingKey::service, "inc.tovra.kestrove.recording-key");
    EXPECT_EQ(RecordingKey::account("https://k.example/", 42), "https://k.example/ user 42");
}

TEST(RecordingKey, ComputerNameTable)
{
    struct Case {
        std::optional<std::string> system;
        std::string name;
    };
    const std::string hundred(100, 'a');
    // Outer whitespace goes first, then a lower-case .local ending; the space before that ending
    // stays, as in "Studio ". The length limit is 100 characters, not bytes: 99 letters plus the
    // two-byte \xC3\xA9 are kept whole at 101 bytes. A space left at the end by the cut is
    // dropped, which gives 99 letters. When nothing remains, or there was no name, the fallback is
    // used.
    const std::vector<Case> cases{
        {" \tStudio Mac.local\n", "Studio Mac"},
        {"Studio Mac.LOCAL", "Studio Mac.LOCAL"},
        {"Studio .local", "Studio "},
        {std::string(120, 'a'), hundred},
        {std::string(99, 'a') + " " + "bcdef", std::string(99, 'a')},
        {std::string(100, 'e') + "\xC3\xA9", std::string(100, 'e')},
        {std::string(99, 'e') + "\xC3\xA9" + "x", std::string(99, 'e') + "\xC3\xA9"},
        {"   \n ", "Unnamed computer"},
        {".local", "Unnamed computer"},
        {std::nullopt, "Unnamed computer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingKey::computerName(c.system), c.name) << c.system.value_or("(none)");
}

TEST(MadeRecordingKey, AllKeysRequired)
{
    EXPECT_EQ(decodeJSON<MadeRecordingKey>(R"({"id": 7, "name": "Mac", "key": "s3cret"})"),
              (MadeRecordingKey{7, "Mac", "s3cret"}));
    // The first three texts each lack one key; the last shows that a null key fails like a missing
    // one.
    for (const char* json : {R"({"name": "Mac", "key": "s"})", R"({"id": 7, "key": "s"})",
                             R"({"id": 7, "name": "Mac"})", R"({"id": 7, "name": "Mac", "key": null})"})
        EXPECT_THROW(decodeJSON<MadeRecordingKey>(json), JSONDecodingError) << json;
}

TEST(RecordingServer, MatchesIgnoresOneTrailingSlashOnly)
{
    struct Case {
        std::optional<std::string> server;
        std::string url;
        bool matches;
    };
    // A missing or empty server matches any address. One slash is ignored on either side, so two
    // slashes still leave a difference, and case and scheme count as written.
    const std::vector<Case> cases{
        {std::nullopt, "https://k.example", true},
        {"", "https://k.example", true},
        {"https://k.example/", "https://k.example", true},
        {"https://k.example", "https://k.example/", true},
        {"https://k.example//", "https://k.example", false},
        {"https://K.example", "https://k.example", false},
        {"http://k.example", "https://k.example", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingServer::matches(c.server, c.url), c.matches) << c.server.value_or("(none)");
}

TEST(RecordingServer, MoveAndDisplayNames)
{
    // There is a move only where the two addresses don't match by the rule above. Its names are in
    // display form, without scheme or slash but with the port.
    EXPECT_EQ(RecordingServer::move(std::nullopt, "https://k.example"), std::nullopt);
    EXPECT_EQ(RecordingServer::move("", "https://k.example"), std::nullopt);
    EXPECT_EQ(RecordingServer::move("https://k.example/", "https://k.example"), std::nullopt);
    EXPECT_EQ(RecordingServer::move("http://old.example:8080/", "https://k.example/"),
              (RecordingServer::Move{"old.example:8080", "k.example"}));

    struct Case {
        std::string text;
        std::string shown;
    };
    // Host and port are shown and the path is dropped. A text in which no host can be found is
    // shown unchanged.
    const std::vector<Case> cases{
        {"https://k.example:8443/api", "k.example:8443"},
        {"https://k.example/", "k.example"},
        {"file:///tmp/x", "file:///tmp/x"},
        {"not a url", "not a url"},
        {"k.example", "k.example"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingServer::displayName(c.text), c.shown) << c.text;
}

} // namespace
} // namespace kestrove
