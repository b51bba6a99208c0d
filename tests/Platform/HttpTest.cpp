/*
 * Runs the HTTP client against a local FakeServer and checks both ends: the outcome the caller
 * gets and the request the server recorded. Tests register routes first, then call httpExchange,
 * which returns either a response or an error with a kind. An HTTP status such as 404 counts as a
 * response; errors stand for failed, refused or cancelled exchanges. Exchanges that might hang run
 * on another thread with a time limit. Secrets are placed in headers and bodies so that the error
 * messages can be searched for them.
 */
#include "Platform/Http.h"

#include "tests/support/FakeServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <future>
#include <thread>

namespace kestrove::platform {
namespace {

using test::CannedResponse;
using test::FakeServer;
using test::RecordedRequest;
using namespace std::chrono_literals;
using namespace std::string_literals;

// Longer than the one-second limits the tests set and shorter than the 60-second delays of the
// slow routes. An exchange that ended only because the late answer finally came would therefore
// still fail.
constexpr auto generous = 20s;

// Turns a kind into text so that a failed comparison prints a word. The last return covers a value
// outside the enumeration.
const char* kindName(HttpError::Kind kind)
{
    switch (kind) {
    case HttpError::Kind::timedOut: return "timedOut";
    case HttpError::Kind::cannotConnect: return "cannotConnect";
    case HttpError::Kind::cancelled: return "cancelled";
    case HttpError::Kind::tooLarge: return "tooLarge";
    case HttpError::Kind::other: return "other";
    }
    return "?";
}

// Leaves the method at its default. Tests that need another one start from this request and
// overwrite it.
HttpRequest get(const std::string& url)
{
    HttpRequest request;
    request.url = url;
    return request;
}

// Headers are a list of pairs rather than a map, because a name may occur twice and the order is
// checked.
CannedResponse answer(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {})
{
    CannedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

// A port on 127.0.0.1 that nothing listens on: bound, then released.
std::uint16_t closedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then reads back which it was. The
    // address holds it in network byte order, hence ntohs at the end.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "could not bind a loopback port";
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

// Runs the exchange on another thread so that a hang fails the test instead of blocking it.
template <class Fn>
HttpOutcome within(std::chrono::seconds bound, Fn fn)
{
    auto pending = std::async(std::launch::async, fn);
    if (pending.wait_for(bound) != std::future_status::ready) {
        ADD_FAILURE() << "the exchange did not end in time";
        // Returning is no way out here: the destructor of a future from std::async waits for its
        // task, so a hung exchange would hang the test as well. Ending the process is what keeps
        // the limit.
        std::abort();
    }
    return pending.get();
}

// Each test gets a server of its own, so routes, recorded requests and connection counts start
// empty.
class HttpExchange : public ::testing::Test {
protected:
    std::string url(const std::string& target) const { return server.baseUrl() + target; }

    FakeServer server;
};

// ----- answers -----------------------------------------------------------------------------------------

TEST_F(HttpExchange, EveryStatusIsAnAnswerWithItsBodyAndHeadersInOrder)
{
    struct Case {
        std::string route;
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/ok", 200, R"({"ok":true})"},
        {"/missing", 404, R"({"error":"not found"})"},
        {"/broken", 500, "internal trouble"},
        {"/nothing", 204, ""},
        {"/teapot", 418, "short and stout"},
    };
    for (const auto& c : cases) {
        // X-First is sent twice with another header in between. A client that merged or sorted
        // headers would lose the order compared below.
        server.on("GET", c.route, answer(c.status, c.body, {{"X-First", "1"}, {"X-Second", "2"}, {"X-First", "3"}}));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        auto outcome = httpExchange(get(url(c.route)));
        ASSERT_TRUE(outcome.ok()) << outcome.error().message;
        EXPECT_EQ(outcome.response().status, c.status);
        EXPECT_EQ(outcome.response().body, c.body);
        HttpHeaders custom;
        for (const auto& header : outcome.response().headers) {
            // Keeps the headers this test set, since the answer may carry others that the server
            // added.
            if (header.name.rfind("X-", 0) == 0) custom.push_back(header);
        }
        EXPECT_EQ(custom, (HttpHeaders{{"X-First", "1"}, {"X-Second", "2"}, {"X-First", "3"}}));
        // Found although the case differs, so the lookup ignores the case of names.
        EXPECT_EQ(outcome.response().header("x-second"), "2");
        EXPECT_EQ(outcome.response().header("X-Absent"), std::nullopt);
    }
}

TEST_F(HttpExchange, RoutesMatchMethodAndPathIgnoringTheQueryAndTheLatestRouteWins)
{
    server.on("GET", "/thing", answer(200, "first"));
    server.on("GET", "/thing", answer(200, "second"));
    server.on("POST", "/thing", answer(201, "posted"));

    auto latest = httpExchange(get(url("/thing?page=2")));
    ASSERT_TRUE(latest.ok());
    EXPECT_EQ(latest.response().body, "second");

    HttpRequest post = get(url("/thing"));
    post.method = "POST";
    post.body = "x";
    auto posted = httpExchange(post);
    ASSERT_TRUE(posted.ok());
    EXPECT_EQ(posted.response().status, 201);

    auto unmatched = httpExchange(get(url("/other")));
    ASSERT_TRUE(unmatched.ok());
    // No route matched, yet the outcome is ok: the server answered, and the status is for the
    // caller to judge.
    EXPECT_EQ(unmatched.response().status, 404);
    EXPECT_EQ(unmatched.response().body, "");
}

// ----- what the server receives ------------------------------------------------------------------------

TEST_F(HttpExchange, MethodTargetHeadersAndBodyArriveExactlyAsGiven)
{
    // Starts with a zero byte and holds 0xff and a CRLF. The s suffix keeps the full length, so a
    // client that measured the body as a C string would send nothing and be caught.
    const std::string binary = "\0\x01\xff{\"a\":1}\r\n\0end"s;
    struct Case {
        std::string method;
        std::string target;
        std::optional<std::string> body;
    };
    const std::vector<Case> cases = {
        {"GET", "/items?filter=open&sort=-date", std::nullopt},
        {"POST", "/items?dry=1", binary},
        {"POST", "/items/empty", std::nullopt},
        {"PUT", "/items/7", binary},
        {"PATCH", "/items/7", "{\"title\":\"new\"}"},
        {"DELETE", "/items/7", std::nullopt},
        {"PROPFIND", "/items", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target);
        // A new server for each case, so that exactly one request is recorded and the first one
        // belongs to this case.
        FakeServer fresh;
        HttpRequest request;
        request.method = c.method;
        request.url = fresh.baseUrl() + c.target;
        request.headers = {{"Authorization", "Bearer abc.def"},
                           {"Accept", "application/json"},
                           {"X-Request-Id", "1234"},
                           {"X-Empty", ""}};
        request.body = c.body;
        auto outcome = httpExchange(request);
        ASSERT_TRUE(outcome.ok()) << outcome.error().message;
        ASSERT_EQ(fresh.requests().size(), 1u);
        const RecordedRequest seen = fresh.requests()[0];
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.target, c.target);
        EXPECT_EQ(seen.header("authorization"), "Bearer abc.def");
        EXPECT_EQ(seen.header("accept"), "application/json");
        EXPECT_EQ(seen.header("x-request-id"), "1234");
        // Presence is checked apart from the value, because an empty value alone would not show
        // that the header was sent.
        EXPECT_TRUE(seen.hasHeader("x-empty"));
        EXPECT_EQ(seen.header("x-empty"), "");
        // A request without a body and one with an empty body look alike to the server, so both
        // are compared with an empty string.
        EXPECT_EQ(seen.body, c.body.value_or(""));
        // Nothing the caller did not ask for that a server would act on.
        EXPECT_FALSE(seen.hasHeader("content-type"));
        EXPECT_FALSE(seen.hasHeader("expect"));
        EXPECT_FALSE(seen.hasHeader("cookie"));
    }
}

TEST_F(HttpExchange, LargeBodiesTravelBothWays)
{
    std::string big(1 << 20, '\0');
    // The pattern repeats after 251 bytes, a prime, so it does not line up with blocks whose size
    // is a power of two. A block of 4096 bytes put in the wrong place would be 80 steps out and
    // the comparison would fail.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    // The route takes a function instead of a canned response, so the answer can be made from the
    // request it received.
    server.on("POST", "/echo", test::RequestHandler([](const RecordedRequest& request) {
                  return answer(200, request.body, {{"Content-Type", "application/octet-stream"}});
              }));
    HttpRequest request = get(url("/echo"));
    request.method = "POST";
    request.headers = {{"Content-Type", "application/octet-stream"}};
    request.body = big;
    auto outcome = httpExchange(request);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(outcome.response().body.size(), big.size());
    // Compared inside EXPECT_TRUE so that a failure does not print two bodies of a megabyte each.
    EXPECT_TRUE(outcome.response().body == big);
    EXPECT_EQ(server.requests().at(0).header("content-type"), "application/octet-stream");
}

TEST_F(HttpExchange, ReusesTheConnectionForTheNextExchangeOnTheSameThread)
{
    server.on("GET", "/a", answer(200, "a"));
    // The exchanges run one after another. Three requests over one connection show that it was
    // kept open between them.
    for (int i = 0; i < 3; ++i) {
        auto outcome = httpExchange(get(url("/a")));
        ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    }
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.connectionCount(), 1u);
}

TEST_F(HttpExchange, InvalidHeadersAreRefusedWithoutEchoingThem)
{
    // The first value would start a second header at its line break, the second name contains a
    // space and the third is empty. Each value holds the same marker, which the error message must
    // not repeat.
    const std::vector<HttpHeader> invalid = {
        {"Authorization", "Bearer secret-token\r\nX-Injected: 1"},
        {"Bad Name", "secret-token"},
        {"", "secret-token"},
    };
    for (const auto& header : invalid) {
        HttpRequest request = get(url("/x"));
        request.headers = {header};
        auto outcome = httpExchange(request);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error().kind, HttpError::Kind::other);
        EXPECT_EQ(outcome.error().message.find("secret-token"), std::string::npos) << outcome.error().message;
    }
    // The requests were refused before anything was sent.
    EXPECT_TRUE(server.requests().empty());
}

// ----- multipart ---------------------------------------------------------------------------------------

struct FormPartSeen {
    std::string disposition;
    std::string contentType;
    std::string content;
};

// Splits a multipart body into its parts so the test can compare them one by one. It expects the
// boundary to be the last parameter and unquoted, as it takes the rest of the header for it.
// Without a boundary the result is empty; a body that breaks off gives the parts completed so far.
std::vector<FormPartSeen> splitMultipart(const std::string& body, const std::string& contentType)
{
    std::vector<FormPartSeen> parts;
    auto at = contentType.find("boundary=");
    if (at == std::string::npos) return parts;
    const std::string delimiter = "--" + contentType.substr(at + 9);
    std::size_t position = body.find(delimiter);
    while (position != std::string::npos) {
        position += delimiter.size();
        // Two dashes straight after the delimiter mark the end of the form.
        if (body.compare(position, 2, "--") == 0) break;
        position += 2;  // CRLF after the delimiter
        auto headersEnd = body.find("\r\n\r\n", position);
        // The line break before a delimiter belongs to the delimiter, so it is part of the search
        // and stays out of the content. A failed search for the headers' end makes this one fail
        // too, and the check below stops for both.
        auto next = body.find("\r\n" + delimiter, headersEnd);
        if (headersEnd == std::string::npos || next == std::string::npos) break;
        FormPartSeen part;
        std::string headers = body.substr(position, headersEnd - position);
        std::size_t lineStart = 0;
        while (lineStart < headers.size()) {
            auto lineEnd = headers.find("\r\n", lineStart);
            // The last header line has no line break of its own, because the cut at headersEnd
            // left it out.
            if (lineEnd == std::string::npos) lineEnd = headers.size();
            std::string line = headers.substr(lineStart, lineEnd - lineStart);
            // 21 and 14 are the lengths of the two prefixes, so what is kept is the bare value.
            // The names are matched with their exact case.
            if (line.rfind("Content-Disposition: ", 0) == 0) part.disposition = line.substr(21);
            if (line.rfind("Content-Type: ", 0) == 0) part.contentType = line.substr(14);
            lineStart = lineEnd + 2;
        }
        // The four characters skipped are the line break and the blank line after the headers. For
        // the content "a,b", next lies seven past headersEnd, which leaves a length of 3.
        part.content = body.substr(headersEnd + 4, next - headersEnd - 4);
        parts.push_back(part);
        // Steps over the line break to stand on the next delimiter, where the loop expects to
        // begin.
        position = next + 2;
    }
    return parts;
}

TEST_F(HttpExchange, MultipartFormArrivesWithItsPartsInOrder)
{
    server.on("POST", "/upload", answer(201, "stored"));
    // Holds a line break, a zero byte and 0xff, so a file treated as text would arrive changed or
    // cut short.
    const std::string fileBytes = "line one\n\0binary\xff"s;
    HttpRequest request = get(url("/upload"));
    request.method = "POST";
    request.headers = {{"Authorization", "Bearer abc"}};
    request.form = HttpMultipartForm{}
                       .addField("title", "Quarterly report")
                       .addFile("attachment", "notes.txt", "text/plain", fileBytes)
                       .addField("tags", "a,b");
    auto outcome = httpExchange(request);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(outcome.response().status, 201);

    const RecordedRequest seen = server.requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.header("authorization"), "Bearer abc");
    // The boundary is the client's choice, so just the part before it can be compared;
    // splitMultipart reads the rest from the header.
    ASSERT_EQ(seen.header("content-type").rfind("multipart/form-data; boundary=", 0), 0u) << seen.header("content-type");
    auto parts = splitMultipart(seen.body, seen.header("content-type"));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].disposition, "form-data; name=\"title\"");
    EXPECT_EQ(parts[0].content, "Quarterly report");
    EXPECT_EQ(parts[1].disposition, "form-data; name=\"attachment\"; filename=\"notes.txt\"");
    EXPECT_EQ(parts[1].contentType, "text/plain");
    EXPECT_EQ(parts[1].content, fileBytes);
    EXPECT_EQ(parts[2].disposition, "form-data; name=\"tags\"");
    EXPECT_EQ(parts[2].content, "a,b");
}

TEST_F(HttpExchange, BodyAndFormTogetherAreRefused)
{
    HttpRequest request = get(url("/upload"));
    request.method = "POST";
    request.body = "x";
    // A request can carry one payload. With both set there is no right one to send, so the
    // exchange ends before the server sees a request.
    request.form = HttpMultipartForm{}.addField("a", "b");
    auto outcome = httpExchange(request);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind, HttpError::Kind::other);
    EXPECT_TRUE(server.requests().empty());
}

// ----- redirects ---------------------------------------------------------------------------------------

TEST_F(HttpExchange, RedirectsAreFollowedButCredentialsStayWithTheirOrigin)
{
    FakeServer elsewhere;  // same address, another port: another origin
    struct Case {
        std::string name;
        FakeServer* target;
        bool keepsCredentials;
    };
    const std::vector<Case> cases = {{"same origin", &server, true}, {"other origin", &elsewhere, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.target->on("GET", "/landing", answer(200, "landed"));
        // Registered anew in each round; the latest route wins, so the second round leads to the
        // other server.
        server.on("GET", "/start", answer(302, "", {{"Location", c.target->baseUrl() + "/landing?from=start"}}));
        HttpRequest request = get(url("/start"));
        request.headers = {{"Authorization", "Bearer secret-token"}, {"X-Trace", "t-1"}};
        auto outcome = httpExchange(request);
        ASSERT_TRUE(outcome.ok()) << outcome.error().message;
        EXPECT_EQ(outcome.response().status, 200);
        EXPECT_EQ(outcome.response().body, "landed");
        // The redirect carried a Location header, so finding none shows that the headers come from
        // the final answer alone.
        EXPECT_EQ(outcome.response().header("Location"), std::nullopt) << "headers of the redirect itself";
        // The last request, because with the same origin the server has recorded /start before it.
        const RecordedRequest landing = c.target->requests().back();
        EXPECT_EQ(landing.target, "/landing?from=start");
        EXPECT_EQ(landing.header("x-trace"), "t-1");
        // The ordinary X-Trace header travels along in both cases, while Authorization is dropped
        // once the port changes.
        EXPECT_EQ(landing.hasHeader("authorization"), c.keepsCredentials);
        if (c.keepsCredentials) {
            EXPECT_EQ(landing.header("authorization"), "Bearer secret-token");
        }
    }
}

TEST_F(HttpExchange, EndlessOrForeignRedirectsAreNotFollowed)
{
    // A relative address that leads back to itself, so the exchange ends by the client's limit and
    // not by an answer.
    server.on("GET", "/loop", answer(302, "", {{"Location", "/loop"}}));
    // Leads out of HTTP to a local file, which must give an error and not the file's contents.
    server.on("GET", "/file", answer(302, "", {{"Location", "file:///etc/passwd"}}));
    for (const std::string route : {"/loop", "/file"}) {
        SCOPED_TRACE(route);
        auto outcome = httpExchange(get(url(route)));
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error().kind, HttpError::Kind::other);
        EXPECT_FALSE(outcome.error().message.empty());
    }
    // The first request plus at most ten followed ones.
    std::size_t loops = 0;
    // Each comparison adds 0 or 1. Requests for /file are in the same list and are left out of the
    // count.
    for (const auto& request : server.requests()) loops += request.path == "/loop";
    EXPECT_EQ(loops, 11u);
}

TEST_F(HttpExchange, WithoutFollowingTheRedirectItselfIsTheAnswer)
{
    server.on("GET", "/landing", answer(200, "landed"));
    server.on("GET", "/start", answer(302, "moved", {{"Location", server.baseUrl() + "/landing"}}));
    HttpRequestOptions options;
    options.followRedirects = false;
    auto outcome = httpExchange(get(url("/start")), options);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(outcome.response().status, 302);
    EXPECT_EQ(outcome.response().body, "moved");
    // A single recorded request proves that /landing was not asked for behind the caller's back.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().path, "/start");
}

// ----- transport failures ------------------------------------------------------------------------------

TEST_F(HttpExchange, TransportFailuresHaveTheirKindAndNeverEchoTheRequest)
{
    CannedResponse stalled = answer(200, std::string(10000, 'x'));
    // 100 of the 10000 bytes go out and then nothing more, so the client has an answer under way
    // when progress stops.
    stalled.stallAfterBytes = 100;
    server.on("GET", "/stalled", stalled);
    CannedResponse silent = answer(200, "late");
    silent.delay = 60s;
    server.on("GET", "/silent", silent);
    CannedResponse dropped;
    dropped.dropConnection = true;
    server.on("GET", "/dropped", dropped);

    struct Case {
        std::string name;
        std::string url;
        HttpError::Kind kind;
    };
    const std::vector<Case> cases = {
        {"stalls mid-body", url("/stalled"), HttpError::Kind::timedOut},
        {"never answers", url("/silent"), HttpError::Kind::timedOut},
        {"refuses the connection", "http://127.0.0.1:" + std::to_string(closedPort()) + "/x", HttpError::Kind::cannotConnect},
        {"drops the connection", url("/dropped"), HttpError::Kind::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = get(c.url);
        request.headers = {{"Authorization", "Bearer secret-token"}};
        HttpRequestOptions options;
        // Short enough to end the two silent cases well before within gives up, and far below the
        // 60-second delay.
        options.noProgressTimeout = 1s;
        auto outcome = within(generous, [&] { return httpExchange(request, options); });
        ASSERT_FALSE(outcome.ok());
        // One side is made a std::string so that the texts are compared and not two pointers.
        EXPECT_EQ(kindName(outcome.error().kind), std::string(kindName(c.kind))) << outcome.error().message;
        EXPECT_FALSE(outcome.error().message.empty());
        EXPECT_EQ(outcome.error().message.find("secret-token"), std::string::npos) << outcome.error().message;
    }
}

// The bytes in gzip's framing.
std::string gzipped(const std::string& plain)
{
    z_stream stream{};
    // For zlib, adding 16 to the window size of 15 asks for gzip framing instead of its own.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives room for the worst case, so one call with Z_FINISH can complete the
    // stream and no loop is needed.
    std::string packed(deflateBound(&stream, plain.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    // zlib counts the input in a uInt, so the text must fit it; the largest one here is 64 MB and
    // one byte.
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    // Cuts the buffer to the bytes written, taken from the stream before it is released. A stream
    // that did not finish gives an empty string, which the caller checks for.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? packed : std::string();
}

TEST_F(HttpExchange, AnAnswerPastTheBodyCapIsStoppedThereWithAClearError)
{
    constexpr std::int64_t cap = HttpRequestOptions::defaultMaxBodyBytes;
    // A few kilobytes on the wire that inflate one byte past the cap.
    const std::string bomb = gzipped(std::string(static_cast<std::size_t>(cap) + 1, '\0'));
    ASSERT_FALSE(bomb.empty());
    // The packed form stays below one megabyte, so a cap that counted bytes on the wire would let
    // it through. The cap has to hold for the inflated size.
    ASSERT_LT(bomb.size(), 1u << 20);
    server.on("GET", "/bomb", answer(200, bomb, {{"Content-Encoding", "gzip"}}));
    server.on("GET", "/small", answer(200, gzipped("{\"ok\":true}"), {{"Content-Encoding", "gzip"}}));

    struct Case {
        const char* path;
        bool ok;
    };
    // The small answer is packed the same way and must pass, which shows that the size is refused
    // and not the encoding.
    for (const Case& c : {Case{"/bomb", false}, Case{"/small", true}}) {
        SCOPED_TRACE(c.path);
        auto outcome = within(generous, [&] { return httpExchange(get(url(c.path))); });
        ASSERT_EQ(outcome.ok(), c.ok) << (outcome.ok() ? "answered" : outcome.error().message);
        if (!c.ok) {
            EXPECT_EQ(outcome.error().kind, HttpError::Kind::tooLarge);
            EXPECT_EQ(outcome.error().message, "The answer is larger than 64 MB, so it was not read.");
        }
    }
    auto small = httpExchange(get(url("/small")));
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small.response().body, "{\"ok\":true}");

    // A cap of the caller's own, by the announced length and by the bytes as they inflate.
    HttpRequestOptions options;
    // With a cap of 100, a body of 101 bytes fails both plain and packed, and one of exactly 100
    // passes: the cap itself is still allowed.
    options.maxBodyBytes = 100;
    const std::string hundred(100, 'a');
    server.on("GET", "/over", answer(200, hundred + "a"));
    server.on("GET", "/over-inflated", answer(200, gzipped(hundred + "a"), {{"Content-Encoding", "gzip"}}));
    server.on("GET", "/at", answer(200, hundred));
    for (const char* path : {"/over", "/over-inflated"}) {
        const auto over = httpExchange(get(url(path)), options);
        ASSERT_FALSE(over.ok()) << path;
        EXPECT_EQ(over.error().kind, HttpError::Kind::tooLarge);
        EXPECT_EQ(over.error().message, "The answer is larger than 100 bytes, so it was not read.");
    }
    const auto at = httpExchange(get(url("/at")), options);
    ASSERT_TRUE(at.ok()) << at.error().message;
    EXPECT_EQ(at.response().body, hundred);
}

TEST_F(HttpExchange, TrickledBodyCompletesWhileItKeepsMoving)
{
    CannedResponse trickled = answer(200, "0123456789");
    // Ten single bytes with 200 ms between them. The limit applies to the gap without progress and
    // not to the whole transfer, so no gap comes near one second.
    trickled.trickleChunk = 1;
    trickled.trickleInterval = 200ms;  // two seconds in all, twice the no-progress limit
    server.on("GET", "/slow", trickled);
    HttpRequestOptions options;
    options.noProgressTimeout = 1s;
    auto outcome = within(generous, [&] { return httpExchange(get(url("/slow")), options); });
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(outcome.response().body, "0123456789");
}

TEST_F(HttpExchange, CancellingFromAnotherThreadEndsTheExchange)
{
    CannedResponse slow = answer(200, "late");
    slow.delay = 60s;
    server.on("POST", "/slow", slow);
    auto cancellation = Cancellation::make();
    HttpRequestOptions options;
    options.cancellation = cancellation;
    // Carries a body that can be recognised, to check that the message about the cancelled
    // exchange does not quote it.
    HttpRequest request = get(url("/slow"));
    request.method = "POST";
    request.body = "secret-body";

    std::thread canceller([&] {
        // Cancel once the request is surely in flight.
        if (server.waitForRequests(1, generous)) cancellation->cancel();
    });
    auto outcome = within(generous, [&] { return httpExchange(request, options); });
    // Joined before the assertions: they may leave the function early, and destroying a thread
    // that was not joined ends the program.
    canceller.join();
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(kindName(outcome.error().kind), std::string("cancelled"));
    EXPECT_EQ(outcome.error().message.find("secret-body"), std::string::npos);
}

TEST_F(HttpExchange, AlreadyCancelledExchangeSendsNothing)
{
    auto cancellation = Cancellation::make();
    // Cancelled before the exchange starts. The count of zero connections below shows that the
    // client did not even connect.
    cancellation->cancel();
    HttpRequestOptions options;
    options.cancellation = cancellation;
    auto outcome = httpExchange(get(url("/x")), options);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind, HttpError::Kind::cancelled);
    EXPECT_EQ(server.connectionCount(), 0u);
}

TEST_F(HttpExchange, ServerStoppingMidBodyEndsTheExchange)
{
    CannedResponse stalled = answer(200, std::string(10000, 'x'));
    stalled.stallAfterBytes = 10;
    server.on("GET", "/stalled", stalled);
    auto pending = std::async(std::launch::async, [&] { return httpExchange(get(url("/stalled"))); });
    // The stop must meet an exchange under way. Stopped earlier, the server might refuse the
    // connection, which is a different kind of error.
    ASSERT_TRUE(server.waitForRequests(1, generous));
    server.stop();
    ASSERT_EQ(pending.wait_for(generous), std::future_status::ready);
    auto outcome = pending.get();
    ASSERT_FALSE(outcome.ok());
    // Not timedOut: the exchange ended because the connection closed in the middle of the body,
    // and not because a limit ran out.
    EXPECT_EQ(outcome.error().kind, HttpError::Kind::other);
}

} // namespace
} // namespace kestrove::platform
