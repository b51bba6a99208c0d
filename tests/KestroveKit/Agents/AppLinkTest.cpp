/*
 * Checks the links that open the app, from raw text to the decision about what to do with them.
 * Parsing gives either a complete value or nothing, so the tables list near misses beside the
 * accepted forms. A parsed connect link then goes to ConnectRoute::decide together with the app's
 * standing and server. The tests for server comparison and host labels pin the rules that the
 * expected routes also show: equal servers in different spellings, and a port shown just when it
 * is not the default.
 */
#include "KestroveKit/Agents/AppLink.h"
#include "KestroveKit/Agents/ConnectRoute.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

// Accepted links may vary in the letter case of scheme and kind, in leading zeros (0042 is 42), in
// percent-encoding and in unknown extra parameters. Parameter names are case-sensitive, so
// "Server" does not stand for "server".
TEST(AppLinkTest, ParsesTheFormsAndRejectsEverythingElse)
{
    const std::string server = "https://10.0.0.5";
    struct Case {
        std::string url;
        std::optional<AppLink> expected;
    };
    // An id is digits alone, above zero, and must fit its integer type, so a sign or twenty nines
    // is rejected. The path holds exactly that one segment: a trailing slash, a doubled slash or a
    // further segment fails. The server must appear once, with http or https and a host; a repeat
    // is refused even when both values agree. A question also needs a valid task id. The open form
    // tolerates a query but no path, and connect links are left to their own parser.
    const Case cases[] = {
        {"KESTROVE://TASK/42?server=https://10.0.0.5", AppLink{AppLink::Task{42, server}}},
        {"kestrove://task/0042?server=https://10.0.0.5", AppLink{AppLink::Task{42, server}}},
        {"kestrove://task/42?server=https%3A%2F%2F10.0.0.5&other=1", AppLink{AppLink::Task{42, server}}},
        {"kestrove://task/0?server=https://10.0.0.5", std::nullopt},
        {"kestrove://task/-3?server=https://10.0.0.5", std::nullopt},
        {"kestrove://task/+3?server=https://10.0.0.5", std::nullopt},
        {"kestrove://task/99999999999999999999?server=https://10.0.0.5", std::nullopt},
        {"kestrove://task/42", std::nullopt},
        {"kestrove://task/42?server=", std::nullopt},
        {"kestrove://task/42?server", std::nullopt},
        {"kestrove://task/42?server=ftp://10.0.0.5", std::nullopt},
        {"kestrove://task/42?server=https://", std::nullopt},
        {"kestrove://task/42?server=https://10.0.0.5&server=https://10.0.0.5", std::nullopt},
        {"kestrove://task/42?Server=https://10.0.0.5", std::nullopt},
        {"kestrove://task/42/?server=https://10.0.0.5", std::nullopt},
        {"kestrove://task//42?server=https://10.0.0.5", std::nullopt},
        {"kestrove://task/42/7?server=https://10.0.0.5", std::nullopt},
        {"kestrove:task/42?server=https://10.0.0.5", std::nullopt},
        {"other://task/42?server=https://10.0.0.5", std::nullopt},
        {"kestrove://question/7?server=https://10.0.0.5", std::nullopt},
        {"kestrove://question/7?task=12&server=https://10.0.0.5", AppLink{AppLink::Question{7, 12, server}}},
        {"kestrove://question/7?task=0&server=https://10.0.0.5", std::nullopt},
        {"kestrove://open", AppLink{AppLink::Open{}}},
        {"kestrove://open?x=1", AppLink{AppLink::Open{}}},
        {"kestrove://open/", std::nullopt},
        {"kestrove://connect?server=https://10.0.0.5&request=abc", std::nullopt},
        {"kestrove://elsewhere/42?server=https://10.0.0.5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(AppLink::parse(c.url), c.expected);
    }
}

TEST(AppLinkTest, ServerAndInboxKey)
{
    const auto question = AppLink::parse("kestrove://question/7?task=12&server=https://10.0.0.5");
    ASSERT_TRUE(question);
    // The key comes from the question's own id, 7, not from its task's id, 12. A task link has no
    // key.
    EXPECT_EQ(question->inboxKey(), "question-7");
    EXPECT_EQ(question->server(), "https://10.0.0.5");
    const auto task = AppLink::parse("kestrove://task/3?server=http://[::1]:3001/w");
    ASSERT_TRUE(task);
    // The server is kept with its brackets, port and path, since a server may live below a path.
    EXPECT_EQ(task->server(), "http://[::1]:3001/w");
    EXPECT_EQ(task->inboxKey(), std::nullopt);
    EXPECT_EQ(AppLink{AppLink::Open{}}.server(), std::nullopt);
}

TEST(ConnectLinkTest, ParsesServerAndRequest)
{
    // The longest request id accepted; the table adds one more character to show that 129 is
    // refused.
    const std::string longest(128, 'a');
    struct Case {
        std::string url;
        std::optional<ConnectLink> expected;
    };
    // A request id is made of letters, digits, underscores and hyphens. It is judged after
    // decoding, so "a%20b" fails for its space. Unlike a task link, a connect link may carry a
    // further path, which is ignored.
    const Case cases[] = {
        {"kestrove://connect/anything?server=https://10.0.0.5&request=r_1-A", ConnectLink{"https://10.0.0.5", "r_1-A"}},
        {"kestrove://Connect?server=https://10.0.0.5&request=abc", ConnectLink{"https://10.0.0.5", "abc"}},
        {"kestrove://connect?server=http://[::1]:3001&request=abc", ConnectLink{"http://[::1]:3001", "abc"}},
        {"kestrove://connect?server=https://10.0.0.5&request=" + longest, ConnectLink{"https://10.0.0.5", longest}},
        {"kestrove://connect?server=https://10.0.0.5&request=" + longest + "a", std::nullopt},
        {"kestrove://connect?server=https://10.0.0.5&request=a.b", std::nullopt},
        {"kestrove://connect?server=https://10.0.0.5&request=a%20b", std::nullopt},
        {"kestrove://connect?server=https://10.0.0.5&request=", std::nullopt},
        {"kestrove://connect?Server=https://10.0.0.5&request=abc", std::nullopt},
        {"kestrove://connect?server=https://10.0.0.5", std::nullopt},
        {"kestrove://connect?server=file:///etc&request=abc", std::nullopt},
        {"kestrove://connect", std::nullopt},
        {"kestrove://task/1?server=https://10.0.0.5&request=abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ConnectLink::parse(c.url), c.expected);
    }
}

TEST(ConnectLinkTest, SameServerNormalisesSchemeHostPortAndPath)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Both sides are normalised before they are compared: scheme and host in lower case, the
    // scheme's default port dropped, and the trailing slash, user, query and fragment left out.
    // The path still counts, so "/ws" is a different server from the bare host, and so is port
    // 8443 from no port.
    const Case cases[] = {
        {"https://10.0.0.5", "HTTPS://10.0.0.5:443/", true},
        {"http://Example.com", "http://example.com:80", true},
        {"https://10.0.0.5", "http://10.0.0.5", false},
        {"https://h/a", "https://h/a/", true},
        {"https://h/a", "https://h/b", false},
        {"https://h/ws", "https://h", false},
        {"http://[::1]:3001", "http://[::1]:3001/", true},
        {"https://h?x=1#f", "https://user@h", true},
        {"https://h:8443", "https://h", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(ConnectLink::isSameServer(c.a, c.b), c.same);
        // The order of the two arguments must not change the answer.
        EXPECT_EQ(ConnectLink::isSameServer(c.b, c.a), c.same);
    }
}

TEST(ConnectLinkTest, HostLabel)
{
    // A port is left out just when it is the default of the link's own scheme. Port 80 disappears
    // from an http address, but 443 on http stays, because there it is not the default. IPv6 hosts
    // keep their brackets, so the port remains distinguishable.
    EXPECT_EQ(ConnectLink::hostLabel("https://10.0.0.5:443"), "10.0.0.5");
    EXPECT_EQ(ConnectLink::hostLabel("http://10.0.0.5:8080"), "10.0.0.5:8080");
    EXPECT_EQ(ConnectLink::hostLabel("http://[::1]:8080"), "[::1]:8080");
    EXPECT_EQ(ConnectLink::hostLabel("https://[::1]"), "[::1]");
    EXPECT_EQ(ConnectLink::hostLabel("HTTP://Example.COM:80/x"), "example.com");
    EXPECT_EQ(ConnectLink::hostLabel("http://example.com:443"), "example.com:443");
}

TEST(ConnectRouteTest, DecidesFromStandingSampleAndServer)
{
    using Standing = ConnectRoute::Standing;
    // The app's own server in another spelling. A plain text comparison would send it to
    // OtherServer instead of Approve.
    const ConnectLink here{"HTTPS://10.0.0.5:443/", "r"};
    const ConnectLink elsewhere{"http://10.0.0.5:3001", "r"};
    const std::string app = "https://10.0.0.5";
    struct Case {
        // A reference to one of the locals above, which outlive the table.
        const ConnectLink& link;
        Standing standing;
        bool sample;
        ConnectRoute expected;
    };
    // The rows fix the order of the checks. While launching, the link is held whatever the other
    // inputs say. Signed out, the server decides between signing in first and naming the other
    // server, and the row with sample set still asks for sign-in. Signed in, the sample check
    // comes before the server check, so a link to another server gives SampleCannotConnect there
    // and OtherServer just without the sample.
    const Case cases[] = {
        {here, Standing::launching, false, {ConnectRoute::Hold{}}},
        {elsewhere, Standing::launching, true, {ConnectRoute::Hold{}}},
        {here, Standing::signedOut, true, {ConnectRoute::SignInFirst{}}},
        {elsewhere, Standing::signedOut, false, {ConnectRoute::OtherServer{"10.0.0.5:3001"}}},
        {here, Standing::signedIn, true, {ConnectRoute::SampleCannotConnect{}}},
        {elsewhere, Standing::signedIn, true, {ConnectRoute::SampleCannotConnect{}}},
        {here, Standing::signedIn, false, {ConnectRoute::Approve{}}},
        {elsewhere, Standing::signedIn, false, {ConnectRoute::OtherServer{"10.0.0.5:3001"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.server + " standing " + std::to_string(static_cast<int>(c.standing)));
        EXPECT_EQ(ConnectRoute::decide(c.link, c.standing, c.sample, app), c.expected);
    }
    // The schemes differ: the label names the link's server, never the app's.
    EXPECT_EQ(ConnectRoute::decide(ConnectLink{"http://10.0.0.5", "r"}, Standing::signedIn, false, app),
              (ConnectRoute{ConnectRoute::OtherServer{"10.0.0.5"}}));
}

} // namespace
} // namespace kestrove
