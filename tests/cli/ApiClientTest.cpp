/*
 * Checks the API client from address building to error reporting, mostly by sending real requests
 * to a fake server and reading back what it recorded. The fixture builds a fully configured client
 * for the running server, and answer() makes the canned replies. Refusals by the server surface as
 * Error, while failed or timed-out exchanges surface as UnreachableError and cancelled ones as
 * CanceledError. The final test replaces the transport with a lambda, so it sees the request as
 * the client hands it over, with no network involved.
 */
#include "internal/api/Client.h"
#include "internal/api/Person.h"

#include "tests/support/FakeServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kestrove;
using namespace kestrove::api;
using kestrove::test::CannedResponse;
using kestrove::test::FakeServer;

namespace {

CannedResponse answer(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {})
{
    CannedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

TEST(ApiClientURL, BuildsAddressesFromPathsAndQueries)
{
    Client client;
    client.Server = "https://app.example.test";
    struct Case {
        std::string path;
        Values query;
        std::string url;
    };
    // A plain path goes under /api/v1/ with one leading slash dropped. A path starting with /api/
    // is kept as it is, but /apis is not, as the match needs the closing slash. Two leading
    // slashes mean the server's root: //up becomes /up, and ///tasks/KV-12 loses just one slash.
    // Query keys are sorted, so after precedes stage, while repeated values keep their order, as
    // label=b&label=a shows. A path that already has a query is extended with &.
    const std::vector<Case> cases = {
        {"me", {}, "https://app.example.test/api/v1/me"},
        {"/me", {}, "https://app.example.test/api/v1/me"},
        {"///tasks/KV-12", {}, "https://app.example.test//tasks/KV-12"},
        {"//up", {}, "https://app.example.test/up"},
        {"/api/v2/things", {}, "https://app.example.test/api/v2/things"},
        {"/apis", {}, "https://app.example.test/api/v1/apis"},
        {"api/v2/x", {}, "https://app.example.test/api/v1/api/v2/x"},
        {"tasks", {{"stage", "in progress"}, {"after", "a&b=c/d"}},
         "https://app.example.test/api/v1/tasks?after=a%26b%3Dc%2Fd&stage=in+progress"},
        {"tasks", {{"label", "b"}, {"label", "a"}, {"id", "\xC3\xA9~-._"}},
         "https://app.example.test/api/v1/tasks?id=%C3%A9~-._&label=b&label=a"},
        {"search?q=x", {{"limit", "5"}}, "https://app.example.test/api/v1/search?q=x&limit=5"},
        {"history", {{"before", ""}}, "https://app.example.test/api/v1/history?before="},
    };
    for (const auto& item : cases) EXPECT_EQ(client.URL(item.path, item.query), item.url) << item.path;
}

TEST(ApiClientURL, EscapesQueriesAndPathSegmentsAsGoDoes)
{
    // In a query, a space becomes + and so a real + must become %2B.
    EXPECT_EQ(QueryEscape("a b+c/d?e=f&g:h@i$j,k;l'm!n*o(p)~"),
              "a+b%2Bc%2Fd%3Fe%3Df%26g%3Ah%40i%24j%2Ck%3Bl%27m%21n%2Ao%28p%29~");
    // In a path segment, + stands for itself and a space becomes %20. The slash is escaped, so an
    // identifier containing one stays a single segment.
    EXPECT_EQ(PathEscape("a b+c/d?e=f&g:h@i$j,k;l'm!n*o(p)~"),
              "a%20b+c%2Fd%3Fe=f&g:h@i$j%2Ck%3Bl%27m%21n%2Ao%28p%29~");
    Values values;
    values.Set("k", "1");
    values.Add("k", "2");
    // Get gives the first of several values for a key, here 1 and not the added 2.
    EXPECT_EQ(values.Get("k"), "1");
    // Set replaces all values of the key, so neither 1 nor 2 is left in the encoded text.
    values.Set("k", "3");
    EXPECT_EQ(values.Encode(), "k=3");
    values.Del("k");
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(values.Encode(), "");
}

TEST(ApiClientUserAgent, NamesTheBuildsSystemAndProcessorInGosWords)
{
    const std::vector<std::string> systems = {"linux", "darwin", "windows", "freebsd"};
    const std::vector<std::string> processors = {"amd64", "arm64", "386", "arm", "riscv64", "ppc64le", "s390x"};
    // A build for a system or processor outside these lists fails here until its Go name is added.
    EXPECT_NE(std::find(systems.begin(), systems.end(), BuildOS()), systems.end());
    EXPECT_NE(std::find(processors.begin(), processors.end(), BuildArch()), processors.end());
    EXPECT_EQ(UserAgentFor("1.4.2"),
              "kestrove-cli/1.4.2 (" + std::string(BuildOS()) + "; " + std::string(BuildArch()) + ")");
#if defined(__linux__) && defined(__x86_64__)
    // The check above builds its expectation from the same functions it tests, so one platform is
    // also compared with a fixed text.
    EXPECT_EQ(UserAgentFor("1.4.2"), "kestrove-cli/1.4.2 (linux; amd64)");
#endif
}

// Pairs a fresh server with clients that have each setting filled in, so a test changes only what
// it is about.
class ApiClientTest : public ::testing::Test {
protected:
    // Builds a new client on each call and returns it by value, so a test can alter its copy
    // without affecting later calls.
    Client client() const
    {
        Client client;
        client.Server = server.baseUrl();
        client.Token = "tok-123";
        client.Company = "42";
        client.UserAgent = "kestrove-cli/9.9 (linux; amd64)";
        return client;
    }

    test::RecordedRequest onlyRequest() const
    {
        const auto requests = server.requests();
        // A non-fatal check, because the method returns a value. With no requests it gives an
        // empty record instead of reading the back of an empty vector.
        EXPECT_EQ(requests.size(), 1U);
        return requests.empty() ? test::RecordedRequest{} : requests.back();
    }

    FakeServer server;
};

TEST_F(ApiClientTest, SendsTheHeadersOfEveryRequest)
{
    server.on("GET", "/api/v1/me", answer(200, R"({"id": 7, "name": "Ada"})", {{"X-Trace", "t1"}}));
    // The null first argument is the place of the cancellation; passing null means that the caller
    // does not intend to cancel.
    const Response response = client().Get(nullptr, "me", {{"with", "companies"}});
    EXPECT_EQ(response.Status, 200);
    // The reply was set up with X-Trace, so this also shows that response headers are found
    // without regard to case.
    EXPECT_EQ(response.HeaderValue("x-trace"), "t1");
    EXPECT_EQ(response.Body, R"({"id": 7, "name": "Ada"})");

    const auto request = onlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/v1/me?with=companies");
    EXPECT_EQ(request.header("accept"), "application/json");
    // The client adds the Bearer prefix itself; Token holds the bare value.
    EXPECT_EQ(request.header("authorization"), "Bearer tok-123");
    EXPECT_EQ(request.header("x-kestrove-company"), "42");
    EXPECT_EQ(request.header("user-agent"), "kestrove-cli/9.9 (linux; amd64)");
    // A GET has no body, so it must not declare a type for one.
    EXPECT_FALSE(request.hasHeader("content-type"));
    EXPECT_EQ(request.body, "");
}

TEST_F(ApiClientTest, LeavesOutTheHeadersOfWhatIsNotSet)
{
    server.on("POST", "/api/v1/recordings", answer(201, "{}"));
    // Only the server is set. An unset token or company must leave its header out entirely, not
    // send it with an empty value.
    Client bare;
    bare.Server = server.baseUrl();
    bare.Post(nullptr, "recordings");
    const auto request = onlyRequest();
    EXPECT_FALSE(request.hasHeader("authorization"));
    EXPECT_FALSE(request.hasHeader("x-kestrove-company"));
    EXPECT_EQ(request.header("accept"), "application/json");
}

TEST_F(ApiClientTest, SendsBodiesByVerb)
{
    for (const char* method : {"POST", "PUT", "PATCH", "DELETE"}) server.on(method, "/api/v1/x", answer(200, ""));
    struct Case {
        std::string method;
        std::function<void(const Client&)> send;
        std::optional<std::string> body;  // nullopt: no body and no Content-Type
    };
    Person person{7, "Ada <3", "AL", "human"};
    const std::vector<Case> cases = {
        {"POST", [](const Client& c) { c.Post(nullptr, "x"); }, "{}"},
        {"POST", [](const Client& c) { c.Post(nullptr, "x", {{"task", {{"title", "Fix"}, {"stage_id", 4}}}}); },
         R"({"task":{"stage_id":4,"title":"Fix"}})"},
        {"POST", [&](const Client& c) { c.Post(nullptr, "x", person); },
         R"({"id":7,"name":"Ada \u003c3","initials":"AL","kind":"human"})"},
        {"PUT", [](const Client& c) { c.Put(nullptr, "x"); }, "{}"},
        {"PUT", [](const Client& c) { c.Put(nullptr, "x", {{"position", 2}}); }, R"({"position":2})"},
        {"PATCH", [](const Client& c) { c.Patch(nullptr, "x"); }, "{}"},
        {"PATCH", [](const Client& c) { c.Patch(nullptr, "x", {{"name", "B"}}); }, R"({"name":"B"})"},
        {"DELETE", [](const Client& c) { c.Delete(nullptr, "x"); }, std::nullopt},
        {"DELETE", [](const Client& c) { c.Delete(nullptr, "x", {{"reason", "dup"}}); }, R"({"reason":"dup"})"},
        {"POST", [](const Client& c) { c.Do(nullptr, "POST", "x", {}, RequestBody::Raw("a,b\n", "text/csv")); },
         "a,b\n"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].send(client());
        ASSERT_TRUE(server.waitForRequests(i + 1));
        // The server keeps recording across the loop and each case sends one request, so request i
        // belongs to case i.
        const auto request = server.requests()[i];
        EXPECT_EQ(request.method, cases[i].method) << i;
        if (cases[i].body) {
            EXPECT_EQ(request.body, *cases[i].body) << i;
            // The raw case is recognised by being last in the list; a case added after it would be
            // expected to send text/csv.
            EXPECT_EQ(request.header("content-type"), i + 1 == cases.size() ? "text/csv" : "application/json") << i;
        } else {
            EXPECT_EQ(request.body, "") << i;
            EXPECT_FALSE(request.hasHeader("content-type")) << i;
            // An empty body may be announced as length 0 or not at all, so both forms pass.
            EXPECT_FALSE(request.hasHeader("content-length") && request.header("content-length") != "0") << i;
        }
    }
}

TEST_F(ApiClientTest, BuildsRefusalsFromTheBodyOrTheStatus)
{
    struct Case {
        int status;
        std::string body;
        std::string code;
        std::string message;
    };
    // The error may be an object with code and message, or a plain string that serves as the code.
    // Values of another type are ignored: in the case with message 7, the code is kept and the
    // text comes from the status. With no usable message, 401, 404 and 429 have wording of their
    // own and the others name the status. Only 401 also has a fallback code, used when the body
    // gives none. Status 599 has no reason phrase, which leaves the space before the full stop.
    const std::vector<Case> cases = {
        {422, R"({"error": {"code": "dependencies_unresolved", "message": "It waits on KV-7.",
                            "details": {"prerequisites": ["KV-7", {"identifier": "KV-8"}]}}})",
         "dependencies_unresolved", "It waits on KV-7."},
        {409, R"({"error": "blocked"})", "blocked", "The server answered 409 Conflict."},
        {400, R"({"error": {"code": "bad_stage"}})", "bad_stage", "The server answered 400 Bad Request."},
        {401, "", "unauthenticated", "Sign in to continue."},
        {401, R"({"error": "invalid_credentials"})", "invalid_credentials", "Sign in to continue."},
        {401, R"({"error": {"code": "session_ended", "message": "Your session ended."}})", "session_ended",
         "Your session ended."},
        {403, R"({"error": {"message": "Only leads can do that."}})", "", "Only leads can do that."},
        {404, "", "", "Kestrove couldn't find that."},
        {429, "slow down", "", "Too many requests. Try again shortly."},
        {500, "<html>oops</html>", "", "The server answered 500 Internal Server Error."},
        {503, R"({"error": 5})", "", "The server answered 503 Service Unavailable."},
        {422, R"({"error": {"code": "blocked", "message": 7, "details": "none"}})", "blocked",
         "The server answered 422 Unprocessable Entity."},
        {502, R"([{"error": "x"}])", "", "The server answered 502 Bad Gateway."},
        {599, "", "", "The server answered 599 ."},
    };
    for (const auto& item : cases) {
        // The route is registered again in each round, and the newest answer has to replace the
        // previous one.
        server.on("POST", "/api/v1/tasks/KV-12/ready", answer(item.status, item.body));
        try {
            client().Post(nullptr, "tasks/KV-12/ready");
            ADD_FAILURE() << item.status << " did not fail";
        } catch (const Error& error) {
            EXPECT_EQ(error.Status, item.status);
            EXPECT_EQ(error.Code, item.code) << item.body;
            EXPECT_EQ(error.Message, item.message) << item.body;
            EXPECT_STREQ(error.what(), item.message.c_str());
            // The path is kept as the caller wrote it, without the /api/v1/ prefix that the
            // request itself had.
            EXPECT_EQ(error.Path, "tasks/KV-12/ready");
            EXPECT_EQ(error.Raw, item.body);
            if (item.code == "dependencies_unresolved") {
                ASSERT_EQ(error.Details.count("prerequisites"), 1U);
                // The details stay as parsed JSON, so a list can mix plain strings and objects, as
                // this one does.
                EXPECT_EQ(error.Details.at("prerequisites")[1]["identifier"], "KV-8");
            }
        }
    }
    // An error with no message still needs a text, so what() builds one from the status.
    Error bare;
    bare.Status = 418;
    EXPECT_STREQ(bare.what(), "the server answered 418");
}

TEST_F(ApiClientTest, FetchDecodesTheAnswer)
{
    server.on("GET", "/api/v1/users/7", answer(200, R"({"id": 7, "name": "Ada", "extra": [1]})"));
    Person person;
    client().Fetch(nullptr, "users/7", {}, person);
    // The unknown field extra is ignored, and the fields missing from the answer, initials and
    // kind, are empty.
    EXPECT_EQ(person, (Person{7, "Ada", "", ""}));

    server.on("GET", "/api/v1/users/8", answer(200, "<html>"));
    // The status is 200, so this is not a refusal: the body fails to parse and gets its own error
    // type.
    EXPECT_THROW(client().Fetch(nullptr, "users/8", {}, person), DecodeError);
}

TEST_F(ApiClientTest, UploadSendsTheFilesBytesUnderItsBaseName)
{
    server.on("POST", "/api/v1/tasks/KV-12/images", answer(201, "{}"));
    // The process id and a random number keep test processes running side by side out of each
    // other's folders.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kestrove-upload-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "my shot.png";
    // The length is explicit because the content holds NUL bytes: 8 + 2 + 6 = 16. Those NULs and
    // the line breaks would expose text handling somewhere along the way.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\0binary", 16);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Upload reads it.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    client().Upload(nullptr, "tasks/KV-12/images", file);
    // Upload has returned, so the file is no longer needed. Removing it before the checks means
    // that a failed check leaves nothing behind.
    std::filesystem::remove_all(folder);

    const auto request = onlyRequest();
    EXPECT_EQ(request.method, "POST");
    // Only the base name is sent, not the folder, and its space is encoded as + because it travels
    // in the query.
    EXPECT_EQ(request.target, "/api/v1/tasks/KV-12/images?filename=my+shot.png");
    EXPECT_EQ(request.header("content-type"), "application/octet-stream");
    EXPECT_EQ(request.body, bytes);
}

TEST_F(ApiClientTest, UploadOfAFileThatCannotBeReadSendsNothing)
{
    const std::string missing = "/nonexistent-kestrove/shot.png";
    try {
        client().Upload(nullptr, "tasks/KV-12/images", missing);
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(),
                     "couldn't read /nonexistent-kestrove/shot.png: open /nonexistent-kestrove/shot.png: no such file "
                     "or directory");
    }
    try {
        // A directory gets past the opening step and fails at reading, so the message says read
        // where the previous one said open.
        client().Upload(nullptr, "x", std::filesystem::temp_directory_path());
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(": read "), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(": is a directory"), std::string::npos) << error.what();
    }
    // Both files failed before a request was made, so the server must have seen nothing.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ApiClientTest, PostFormSendsTheFieldsThenTheFile)
{
    server.on("POST", "/api/v1/questions", answer(201, "{}"));
    // The content is passed as an argument and the path supplies only the name log.txt. The
    // embedded NUL needs the explicit length: 7 characters for the first line and its break, 7 for
    // the rest.
    client().PostForm(nullptr, "questions", {{"body", "Which IdP?"}, {"task", "KV-12"}}, "files[]",
                      "/tmp/some folder/log.txt", std::string("line 1\nline\0 2", 14));
    const auto request = onlyRequest();
    const std::string contentType = request.header("content-type");
    ASSERT_TRUE(contentType.starts_with("multipart/form-data; boundary=")) << contentType;
    // The boundary is not known beforehand, so it is cut from the header and used to look for the
    // parts.
    const std::string boundary = contentType.substr(std::string("multipart/form-data; boundary=").size());
    const std::string& body = request.body;
    // Each search text runs on to the next boundary, so it matches only if the value ends exactly
    // there, with nothing added.
    const auto body1 = body.find("Content-Disposition: form-data; name=\"body\"\r\n\r\nWhich IdP?\r\n--" + boundary);
    const auto task = body.find("Content-Disposition: form-data; name=\"task\"\r\n\r\nKV-12\r\n--" + boundary);
    // The closing -- after the boundary marks the end of the whole body, so this match also proves
    // that the file is the last part.
    const auto file = body.find("Content-Disposition: form-data; name=\"files[]\"; filename=\"log.txt\"\r\n"
                                "Content-Type: application/octet-stream\r\n\r\n" +
                                std::string("line 1\nline\0 2", 14) + "\r\n--" + boundary + "--");
    ASSERT_NE(body1, std::string::npos) << body;
    ASSERT_NE(task, std::string::npos) << body;
    ASSERT_NE(file, std::string::npos) << body;
    EXPECT_LT(body1, task);
    EXPECT_LT(task, file);
    EXPECT_EQ(request.header("authorization"), "Bearer tok-123");
}

TEST_F(ApiClientTest, AServerThatRefusesTheConnectionIsUnreachable)
{
    // The address is read while the server runs and set again on the client below, so the test
    // does not depend on what baseUrl() gives after stop().
    const std::string address = server.baseUrl();
    server.stop();
    Client unreachable = client();
    unreachable.Server = address;
    try {
        unreachable.Get(nullptr, "me");
        ADD_FAILURE() << "no error";
    } catch (const UnreachableError& error) {
        EXPECT_EQ(error.Server, address);
        EXPECT_EQ(std::string(error.what()), "Couldn't reach " + address + ". Nothing was changed.");
        // Only the beginning is compared, since the reason after the colon comes from the
        // transport. The method is written as Get, and the address is the full one that was
        // requested.
        EXPECT_TRUE(error.Err.starts_with("Get \"" + address + "/api/v1/me\": ")) << error.Err;
    }
}

TEST_F(ApiClientTest, ARaisedContextEndsTheRequestWithItsError)
{
    server.on("GET", "/api/v1/me", answer(200, "{}"));
    auto cancelled = platform::Cancellation::make();
    cancelled->cancel();
    EXPECT_THROW(client().Get(cancelled, "me"), CanceledError);
    // The cancellation was raised beforehand, so the request must not reach the server at all.
    EXPECT_TRUE(server.requests().empty());

    CannedResponse slow = answer(200, "{}");
    // Longer than the 10 seconds the canceller waits for the request, so the answer cannot arrive
    // first and hide a cancellation that had no effect.
    slow.delay = std::chrono::seconds(30);
    server.on("GET", "/api/v1/slow", slow);
    auto ctx = platform::Cancellation::make();
    std::thread canceller([&] {
        // Cancels only after the request has arrived, so the call is interrupted while it waits
        // for the answer and not before it starts.
        if (server.waitForRequests(1, std::chrono::seconds(10))) ctx->cancel();
    });
    try {
        client().Get(ctx, "slow");
        ADD_FAILURE() << "no error";
    } catch (const CanceledError& error) {
        EXPECT_STREQ(error.what(), "context canceled");
    }
    // Destroying a thread that is still joinable ends the process. ADD_FAILURE does not return, so
    // the join is also reached when no error was thrown.
    canceller.join();
}

TEST_F(ApiClientTest, AnExchangeThatOutlivesTheLimitIsUnreachable)
{
    CannedResponse slow = answer(200, "{}");
    slow.delay = std::chrono::seconds(30);
    server.on("GET", "/api/v1/slow", slow);
    auto http = std::make_shared<HTTPClient>();
    // Far below the 30 second delay, so the limit is what ends the exchange.
    http->Timeout = std::chrono::milliseconds(200);
    Client limited = client();
    limited.HTTP = http;
    try {
        limited.Get(nullptr, "slow");
        ADD_FAILURE() << "no error";
    } catch (const UnreachableError& error) {
        // A timeout shares its type with a refused connection; only Err tells the two apart.
        EXPECT_NE(error.Err.find("timed out"), std::string::npos) << error.Err;
    }
}

TEST(ApiClientTransport, AnInjectedTransportCarriesEveryRequest)
{
    std::vector<platform::HttpRequest> seen;
    auto http = std::make_shared<HTTPClient>();
    // Takes the place of the network and picks its outcome by the end of the address. It refers to
    // the local list of requests, so that list must outlive the client's calls.
    http->Transport = [&](const platform::HttpRequest& request, const platform::HttpRequestOptions& options) {
        seen.push_back(request);
        // The callers below pass null, yet the transport must still be given a cancellation.
        EXPECT_TRUE(options.cancellation);
        if (request.url.ends_with("/down")) {
            return platform::HttpOutcome(
                platform::HttpError{platform::HttpError::Kind::cannotConnect, "Could not connect to the server."});
        }
        return platform::HttpOutcome(platform::HttpResponse{200, {}, R"({"id": 3})"});
    };
    Client client;
    client.Server = "https://app.example.test";
    client.HTTP = http;

    Person person;
    client.Fetch(nullptr, "users/3", {}, person);
    EXPECT_EQ(person.id, 3);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].url, "https://app.example.test/api/v1/users/3");

    try {
        client.Delete(nullptr, "down");
        ADD_FAILURE() << "no error";
    } catch (const UnreachableError& error) {
        // The reason supplied by the transport is passed on unchanged after the method and the
        // address.
        EXPECT_EQ(error.Err, "Delete \"https://app.example.test/api/v1/down\": Could not connect to the server.");
    }
    // A DELETE without a body must reach the transport with no body at all, not with an empty
    // object.
    EXPECT_FALSE(seen.back().body);
}

} // namespace
