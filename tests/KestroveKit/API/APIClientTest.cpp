/*
 * Exercises APIClient against a transport that holds requests until the test answers them, so no
 * network is needed. makeRequest combines the client's address, token and company with an Endpoint
 * into a request; send hands that to the transport and then decodes the answer or fails with a
 * typed error. A manual executor advances the send in steps, so a test runs it once before
 * answering and again afterwards. Copies of a client share one memory of sent request ids, which
 * several tests inspect to see when an id is recorded.
 */
#include "KestroveKit/API/APIClient.h"

#include "KestroveKit/Async/Async.h"
#include "Platform/Uuid.h"
#include "tests/support/kit/HeldTransport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <unordered_set>

namespace kestrove::apiclienttest {

// A number and a string are enough to provoke decoding errors, such as a mismatch at widget.id.
// The record macro below has to name the same fields.
struct Widget {
    std::int64_t id = 0;
    std::string name;
};
KESTROVE_RECORD(Widget, (id, name));
KESTROVE_ENVELOPE(WidgetEnvelope, widget, Widget);

namespace {

using test::HeldTransport;
using Headers = std::map<std::string, std::string>;

// The answer is expected as {"widget": {...}}. The path is taken as already percent-encoded.
Endpoint<Widget> widgetCall(HTTPMethod method, std::string path = "widgets/5")
{
    return Endpoint<Widget>(method, std::move(path), decodeInEnvelope<WidgetEnvelope>());
}

// Turns the outcome of a finished send into a value: result() rethrows a stored failure, which is
// captured here. Success gives a null pointer, for which errorAs yields std::nullopt.
template <class T>
std::exception_ptr failureOf(const TaskHandle<T>& handle)
{
    try {
        handle.result();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Rethrowing is the way to look inside an exception_ptr. A match of E, or of a class derived from
// it, is copied out; another type is swallowed by the second handler and gives std::nullopt, as
// does a null pointer.
template <class E>
std::optional<E> errorAs(const std::exception_ptr& failure)
{
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const E& error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}

class APIClientTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<HeldTransport> transport = std::make_shared<HeldTransport>();
    APIClient client{"https://127.0.0.1/team/", "tok", transport};

    // Sends, answers the one request it makes with `answer` and runs the send to its end.
    template <class T>
    TaskHandle<T> sendAnswered(Endpoint<T> endpoint, HTTPResponse answer)
    {
        auto handle = spawn(executor, client.send(std::move(endpoint)));
        // The send has to reach the transport first; before this run there is no request to
        // answer.
        executor->runUntilIdle();
        // Index 0 must be the request just made, so no earlier one may still be held when this
        // helper is called.
        EXPECT_TRUE(transport->respondAt(0, std::move(answer)));
        // Lets the send resume with the answer and finish, leaving a value or an exception in the
        // handle.
        executor->runUntilIdle();
        EXPECT_TRUE(handle.done());
        return handle;
    }
};

// Building the URL

TEST_F(APIClientTest, URLIsTheBasePathLessOneSlashThenTheAPIRootAndTheEncodedQuery)
{
    struct Case {
        const char* base;
        const char* path;
        std::vector<QueryItem> query;
        const char* url;
    };
    const Case cases[] = {
        {"https://127.0.0.1", "tasks/5", {}, "https://127.0.0.1/api/v1/tasks/5"},
        {"https://127.0.0.1/", "tasks/5", {}, "https://127.0.0.1/api/v1/tasks/5"},
        {"https://127.0.0.1/team/", "tasks/5", {}, "https://127.0.0.1/team/api/v1/tasks/5"},
        {"https://127.0.0.1/team", "tasks/5", {}, "https://127.0.0.1/team/api/v1/tasks/5"},
        {"https://127.0.0.1//", "tasks/5", {}, "https://127.0.0.1//api/v1/tasks/5"},
        {"https://127.0.0.1/team//", "tasks/5", {}, "https://127.0.0.1/team//api/v1/tasks/5"},
        {"http://127.0.0.1:3000/x%20y/", "tasks/a%2Fb", {}, "http://127.0.0.1:3000/x%20y/api/v1/tasks/a%2Fb"},
        {"https://127.0.0.1/team/", "search", {{"q", "a b&c~"}}, "https://127.0.0.1/team/api/v1/search?q=a%20b%26c~"},
        {"https://127.0.0.1", "search", {{"q", "1+1=2/3"}, {"empty", ""}, {"\xC3\xA9t\xC3\xA9", "-._~"}},
         "https://127.0.0.1/api/v1/search?q=1%2B1%3D2%2F3&empty=&%C3%A9t%C3%A9=-._~"},
        {"https://127.0.0.1/team/?tenant=a", "tasks", {}, "https://127.0.0.1/team/api/v1/tasks?tenant=a"},
        {"https://127.0.0.1/team/?tenant=a", "tasks", {{"page", "2"}}, "https://127.0.0.1/team/api/v1/tasks?page=2"},
    };
    for (const auto& c : cases) {
        client.baseURL = c.base;
        auto endpoint = widgetCall(HTTPMethod::get, c.path).withQuery(c.query);
        EXPECT_EQ(client.makeRequest(endpoint).url, c.url) << c.base << " + " << c.path;
    }
}

TEST_F(APIClientTest, AnAddressThatFormsNoURLFailsAndRemembersNothing)
{
    // The rows cover a missing scheme or host, a port above 65535, and a blank or a bad escape in
    // the path. The last one shows that a query cannot be passed inside the path; it has to go
    // through withQuery.
    const std::pair<const char*, const char*> cases[] = {
        {"", "tasks/5"},
        {"not a url", "tasks/5"},
        {"127.0.0.1/team", "tasks/5"},
        {"https:///team", "tasks/5"},
        {"https://127.0.0.1:99999", "tasks/5"},
        {"https://127.0.0.1", "tasks/a b"},
        {"https://127.0.0.1", "tasks/%zz"},
        {"https://127.0.0.1", "tasks/5?x=1"},
    };
    for (const auto& [base, path] : cases) {
        client.baseURL = base;
        try {
            // POST is used because it would earn a request id. That gives the size check after the
            // loop something to catch: an id may be remembered only once the URL has been formed.
            client.makeRequest(widgetCall(HTTPMethod::post, path));
            ADD_FAILURE() << base << " + " << path << " formed a URL";
        } catch (const TransportError& error) {
            EXPECT_EQ(error.message(), "The server address is not valid.") << base << " + " << path;
        }
    }
    EXPECT_EQ(client.sentRequestIds()->size(), 0u);
}

// Headers and bodies

TEST_F(APIClientTest, HeadersFollowMethodSessionCompanyAndBody)
{
    struct Case {
        const char* name;
        Endpoint<Widget> endpoint;
        std::optional<std::string> token;
        std::optional<std::int64_t> company;
        Headers headers; // the request id, when there is one, is checked apart
        bool requestId;
        std::optional<std::string> body;
    };
    // The length is given because the literal holds a zero byte; built from the pointer alone, the
    // string would stop after four bytes instead of six.
    const std::string binary("\x89PNG\x00\x01", 6);
    // Accept is expected in each row, the session and company headers just when set, and
    // Content-Type follows the body. When both are given, the upload wins over the JSON body. An
    // empty upload still counts as a body, so it keeps its Content-Type and sends "". JSON keys
    // come out sorted: b, a is written as a, b.
    const Case cases[] = {
        {"GET with session and company", widgetCall(HTTPMethod::get), "tok", 42,
         {{"Accept", "application/json"}, {"Authorization", "Bearer tok"}, {"X-Kestrove-Company", "42"}}, false,
         std::nullopt},
        {"DELETE without body, signed out", widgetCall(HTTPMethod::delete_), std::nullopt, std::nullopt,
         {{"Accept", "application/json"}}, true, std::nullopt},
        {"POST with a JSON body", widgetCall(HTTPMethod::post).withBody(JSONValue::object({{"b", 1}, {"a", JSONValue::array({true, nullptr})}})),
         "tok", std::nullopt,
         {{"Accept", "application/json"}, {"Authorization", "Bearer tok"}, {"Content-Type", "application/json"}}, true,
         R"({"a":[true,null],"b":1})"},
        {"PUT with an upload and a body sends only the upload",
         widgetCall(HTTPMethod::put).withBody(JSONValue::object({{"a", 1}})).withUpload(binary), std::nullopt, 7,
         {{"Accept", "application/json"}, {"X-Kestrove-Company", "7"}, {"Content-Type", "application/octet-stream"}},
         true, binary},
        {"PATCH with an empty upload", widgetCall(HTTPMethod::patch).withUpload(""), std::nullopt, std::nullopt,
         {{"Accept", "application/json"}, {"Content-Type", "application/octet-stream"}}, true, ""},
    };
    for (const auto& c : cases) {
        client.token = c.token;
        client.companyId = c.company;
        auto request = client.makeRequest(c.endpoint);
        auto headers = request.headers;
        // Taking the random id out of the copied headers lets the rest be compared exactly.
        // extract gives an empty node when the header is absent, as for GET.
        auto id = headers.extract(std::string(APIClient::requestIdHeader));
        EXPECT_EQ(headers, c.headers) << c.name;
        EXPECT_EQ(!id.empty(), c.requestId) << c.name;
        if (!id.empty()) {
            EXPECT_TRUE(platform::isUuid(id.mapped())) << id.mapped();
            // The id's hex letters must be upper case; a single one from a to f in lower case
            // fails here.
            EXPECT_EQ(id.mapped().find_first_of("abcdef"), std::string::npos) << id.mapped();
            EXPECT_TRUE(client.sentRequestIds()->contains(id.mapped())) << c.name;
        }
        EXPECT_EQ(request.body, c.body) << c.name;
        EXPECT_EQ(request.method, c.endpoint.method) << c.name;
    }
}

// Ids belong to requests, not to endpoints: two POSTs of the same call must differ. Four methods
// with POST repeated give five ids, and the GET after them adds none.
TEST_F(APIClientTest, EveryRequestButGETGetsADistinctRememberedId)
{
    std::set<std::string> ids;
    for (auto method : {HTTPMethod::post, HTTPMethod::put, HTTPMethod::patch, HTTPMethod::delete_, HTTPMethod::post}) {
        auto request = client.makeRequest(widgetCall(method));
        ids.insert(request.headers.at(std::string(APIClient::requestIdHeader)));
    }
    client.makeRequest(widgetCall(HTTPMethod::get));
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(client.sentRequestIds()->size(), 5u);
    for (const auto& id : ids) EXPECT_TRUE(client.sentRequestIds()->contains(id));
    // An id that was not sent guards against a contains() that answers true for anything.
    EXPECT_FALSE(client.sentRequestIds()->contains(platform::makeUuid()));
}

// Token and company belong to each copy, but the id memory is shared, so an id made through one
// copy is recognised by the other.
TEST_F(APIClientTest, CopiesShareTheIdsButKeepTheirOwnSession)
{
    client.companyId = 1;
    // Taken before the original changes, the copy must keep "tok" and 1 while the original moves
    // on to "new" and 2.
    const APIClient copy = client;
    client.token = "new";
    client.companyId = 2;

    auto fromCopy = copy.makeRequest(widgetCall(HTTPMethod::post));
    EXPECT_EQ(fromCopy.headers.at("Authorization"), "Bearer tok");
    EXPECT_EQ(fromCopy.headers.at("X-Kestrove-Company"), "1");
    EXPECT_TRUE(client.sentRequestIds()->contains(fromCopy.headers.at(std::string(APIClient::requestIdHeader))));

    // A new client starts with an empty memory.
    APIClient other("https://127.0.0.1", std::nullopt, transport);
    EXPECT_EQ(other.sentRequestIds()->size(), 0u);
    EXPECT_EQ(other.companyId, std::nullopt);
}

// The memory is bounded at 500 ids and drops them in order of first insertion, so it cannot grow
// without end.
TEST(SentRequestIds, KeepsTheLatestFiveHundred)
{
    SentRequestIds ids;
    for (int i = 0; i < 500; ++i) ids.insert("id-" + std::to_string(i));
    EXPECT_TRUE(ids.contains("id-0"));
    EXPECT_EQ(ids.size(), 500u);

    // The 501st id pushes out the oldest, id-0, which leaves id-1 next in line.
    ids.insert("id-500");
    EXPECT_FALSE(ids.contains("id-0"));
    EXPECT_TRUE(ids.contains("id-1"));
    EXPECT_TRUE(ids.contains("id-500"));
    EXPECT_EQ(ids.size(), 500u);

    // Inserting a remembered id again neither duplicates nor refreshes it.
    ids.insert("id-1");
    // Had the repeat moved id-1 to the back, this insertion would drop id-2 instead. As id-1 keeps
    // its place, it goes, and id-2 to id-501 remain, 500 in number.
    ids.insert("id-501");
    EXPECT_FALSE(ids.contains("id-1"));
    EXPECT_TRUE(ids.contains("id-2"));
    EXPECT_EQ(ids.size(), 500u);
}

// Sending

TEST_F(APIClientTest, SendsTheBuiltRequestAndDecodesA2xxAnswer)
{
    client.companyId = 3;
    auto handle = spawn(executor, client.send(widgetCall(HTTPMethod::patch).withBody(JSONValue::object({{"n", 1}}))));
    executor->runUntilIdle();
    // Stops the test here if nothing was sent, since taking front() of an empty list would be
    // undefined.
    ASSERT_EQ(transport->heldCount(), 1u);
    const auto sent = transport->held().front();
    EXPECT_EQ(sent.method, HTTPMethod::patch);
    EXPECT_EQ(sent.url, "https://127.0.0.1/team/api/v1/widgets/5");
    EXPECT_EQ(sent.body, R"({"n":1})");
    EXPECT_EQ(sent.headers.at("X-Kestrove-Company"), "3");

    // 299 is the top of the success range; 300 is treated as a failure in
    // StatusesOutside2xxBecomeAPIErrors.
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "widgets/5", 299, R"({"widget": {"id": 5, "name": "Bolt"}})"));
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(handle.result().name, "Bolt");
}

TEST_F(APIClientTest, UnreadableSuccessfulAnswersAreDecodingFailures)
{
    // A 204 with an empty body fails here because a widget is expected; a no-content endpoint
    // would accept it. The messages name the nested place, as widget.id for the string "5", which
    // is not converted to a number.
    const std::pair<HTTPResponse, const char*> cases[] = {
        {{204, ""}, "Invalid JSON"},
        {{200, R"({"widget": null})"}, "Value not found at widget: "},
        {{200, R"({"widget": {"id": "5", "name": "x"}})"}, "Type mismatch at widget.id: "},
        {{201, R"({"widgets": []})"}, "Key not found at widget: "},
    };
    for (const auto& [answer, start] : cases) {
        auto failure = errorAs<DecodingFailure>(failureOf(sendAnswered(widgetCall(HTTPMethod::get), answer)));
        ASSERT_TRUE(failure) << answer.body;
        // Comparing just the start leaves the wording after the path open. what() puts a general
        // sentence in front of the same message.
        EXPECT_TRUE(failure->message().starts_with(start)) << failure->message();
        EXPECT_EQ(failure->what(), "The server response could not be read. " + failure->message());
    }
}

// These decoders do not parse: the no-content one ignores even "<html>", and raw bytes hand back
// an empty body without an error.
TEST_F(APIClientTest, NoContentAndRawBytesAnswersTakeAnyBody)
{
    auto none = sendAnswered(Endpoint<NoContent>(HTTPMethod::delete_, "widgets/5", decodeNoContent()),
                             HTTPResponse{204, ""});
    EXPECT_EQ(none.result(), NoContent{});
    auto ignored = sendAnswered(Endpoint<NoContent>(HTTPMethod::post, "widgets/5/seen", decodeNoContent()),
                                HTTPResponse{200, "<html>"});
    EXPECT_EQ(ignored.result(), NoContent{});
    auto raw = sendAnswered(Endpoint<std::string>(HTTPMethod::get, "export", decodeRawBytes()), HTTPResponse{200, ""});
    EXPECT_EQ(raw.result(), "");
}

// Errors from an endpoint's own decode function and from the transport reach the caller with their
// type and text intact, not wrapped in DecodingFailure or APIError.
TEST_F(APIClientTest, OtherFailuresPassThroughUnchanged)
{
    auto decodeFails = [](std::string_view) -> Widget { throw std::out_of_range("own failure"); };
    auto own = sendAnswered(Endpoint<Widget>(HTTPMethod::get, "widgets/5", decodeFails), HTTPResponse{200, "{}"});
    auto ownError = errorAs<std::out_of_range>(failureOf(own));
    ASSERT_TRUE(ownError);
    EXPECT_STREQ(ownError->what(), "own failure");

    // sendAnswered does not fit here, as it would supply an answer; this request has to fail
    // inside the transport.
    auto handle = spawn(executor, client.send(widgetCall(HTTPMethod::get)));
    executor->runUntilIdle();
    ASSERT_TRUE(transport->fail(HTTPMethod::get, "widgets/5", "Could not connect to the server."));
    executor->runUntilIdle();
    auto transportError = errorAs<TransportError>(failureOf(handle));
    ASSERT_TRUE(transportError);
    EXPECT_EQ(transportError->message(), "Could not connect to the server.");
}

TEST_F(APIClientTest, ABodyThatCannotBeWrittenFailsWithTheWritersErrorAndSendsNothing)
{
    // JSON has no notation for infinity, so writing the body throws. That happens before the
    // transport is called, and the error ends up in the handle.
    auto body = JSONValue::object({{"score", std::numeric_limits<double>::infinity()}});
    auto handle = spawn(executor, client.send(widgetCall(HTTPMethod::post).withBody(body)));
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    EXPECT_TRUE(errorAs<JSONEncodingError>(failureOf(handle)));
    EXPECT_TRUE(transport->requests().empty());
}

// The same failure as from makeRequest, seen through send: it arrives in the handle, and no id is
// remembered although a POST would get one.
TEST_F(APIClientTest, AnInvalidAddressSendsNothing)
{
    client.baseURL = "no address";
    auto handle = spawn(executor, client.send(widgetCall(HTTPMethod::post)));
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    auto error = errorAs<TransportError>(failureOf(handle));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "The server address is not valid.");
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_EQ(client.sentRequestIds()->size(), 0u);
}

// Failed answers

TEST_F(APIClientTest, StatusesOutside2xxBecomeAPIErrors)
{
    struct Case {
        int status;
        const char* body;
        const char* code;
        const char* message;
        std::optional<JSONValue> details;
    };
    // The server's code and message are used when both are present. Other bodies fall back to
    // texts chosen by status: 401, 403 and 404 have their own, the rest give server_error with the
    // number. Keys in details change from snake_case to camelCase, also inside nested arrays:
    // retry_after to retryAfter, field_name to fieldName. Null details count as none, while a
    // plain string is kept. 199 and 300 lie just outside the success range.
    const Case cases[] = {
        {401, R"({"error": {"code": "session_expired", "message": "Your session ended.", "details": {"retry_after": 3, "fields": [{"field_name": "x"}]}}})",
         "session_expired", "Your session ended.",
         JSONValue::object({{"retryAfter", 3}, {"fields", JSONValue::array({JSONValue::object({{"fieldName", "x"}})})}})},
        {422, R"({"error": {"code": "invalid", "message": "Title is missing.", "details": null}})", "invalid",
         "Title is missing.", std::nullopt},
        {409, R"({"error": {"code": "stale", "message": "Changed.", "details": "text"}})", "stale", "Changed.",
         JSONValue("text")},
        {422, R"({"error": {"code": "invalid"}})", "server_error", "The server could not complete the request (422).",
         std::nullopt},
        {401, R"({"error": {"message": "No code."}})", "unauthenticated", "Sign in to continue.", std::nullopt},
        {401, "<html><body>Unauthorized</body></html>", "unauthenticated", "Sign in to continue.", std::nullopt},
        {403, "", "not_permitted", "You are not permitted to do this.", std::nullopt},
        {404, R"({"message": "gone"})", "not_found", "Not found.", std::nullopt},
        {502, "", "server_error", "The server could not complete the request (502).", std::nullopt},
        {500, R"({"error": "boom"})", "server_error", "The server could not complete the request (500).", std::nullopt},
        {302, "", "server_error", "The server could not complete the request (302).", std::nullopt},
        {199, "", "server_error", "The server could not complete the request (199).", std::nullopt},
        {300, "", "server_error", "The server could not complete the request (300).", std::nullopt},
    };
    for (const auto& c : cases) {
        auto error = errorAs<APIError>(failureOf(sendAnswered(widgetCall(HTTPMethod::get), HTTPResponse{c.status, c.body})));
        ASSERT_TRUE(error) << c.status << " " << c.body;
        EXPECT_EQ(*error, APIError(c.status, c.code, c.message, c.details)) << c.status << " " << c.body;
        EXPECT_STREQ(error->what(), c.message);
        // The predicates follow the status, not the code: a 401 with session_expired is still
        // unauthenticated.
        EXPECT_EQ(error->isUnauthenticated(), c.status == 401);
        EXPECT_EQ(error->isNotPermitted(), c.status == 403);
        EXPECT_EQ(error->isNotFound(), c.status == 404);
    }
}

// Equal errors must also hash alike, or an unordered container could hold duplicates or miss an
// entry.
TEST(APIError, EqualityAndHashCoverEveryField)
{
    const APIError base(409, "stale", "Changed.", JSONValue::object({{"a", 1}}));
    const APIError same(409, "stale", "Changed.", JSONValue::object({{"a", 1}}));
    EXPECT_EQ(base, same);
    EXPECT_EQ(std::hash<APIError>{}(base), std::hash<APIError>{}(same));

    // Each variant differs from base in one field. The last two set absent details beside a
    // default JSONValue, which must count as different.
    const APIError variants[] = {
        APIError(410, "stale", "Changed.", JSONValue::object({{"a", 1}})),
        APIError(409, "gone", "Changed.", JSONValue::object({{"a", 1}})),
        APIError(409, "stale", "Moved.", JSONValue::object({{"a", 1}})),
        APIError(409, "stale", "Changed.", JSONValue::object({{"a", 2}})),
        APIError(409, "stale", "Changed.", std::nullopt),
        APIError(409, "stale", "Changed.", JSONValue()),
    };
    std::unordered_set<APIError> distinct{base};
    for (const auto& variant : variants) {
        EXPECT_NE(variant, base);
        distinct.insert(variant);
    }
    // Six variants plus base make seven entries, so the variants must be unequal to one another as
    // well.
    EXPECT_EQ(distinct.size(), std::size(variants) + 1);
}

// The live channel's request

TEST_F(APIClientTest, LiveChannelRequestCarriesOnlyTheToken)
{
    struct Case {
        const char* base;
        std::optional<std::string> token;
        const char* url;
    };
    // cable is joined to the base path without api/v1, after one trailing slash is removed. The
    // scheme becomes wss for https in upper, lower or mixed case and ws for the others here, even
    // ftp. A query on the base is kept behind the new path.
    const Case cases[] = {
        {"https://127.0.0.1/team/", "tok", "wss://127.0.0.1/team/cable"},
        {"http://127.0.0.1:3000", "tok", "ws://127.0.0.1:3000/cable"},
        {"https://127.0.0.1/", std::nullopt, "wss://127.0.0.1/cable"},
        {"https://127.0.0.1/team//", "tok", "wss://127.0.0.1/team//cable"},
        {"https://127.0.0.1/?tenant=a%20b", "tok", "wss://127.0.0.1/cable?tenant=a%20b"},
        {"ftp://127.0.0.1/x", "tok", "ws://127.0.0.1/x/cable"},
        {"HTTPS://127.0.0.1/team", "tok", "wss://127.0.0.1/team/cable"},
        {"Https://127.0.0.1", "tok", "wss://127.0.0.1/cable"},
    };
    // Set so that the exact header comparison below would reveal a company header if one were
    // sent.
    client.companyId = 9;
    for (const auto& c : cases) {
        client.baseURL = c.base;
        client.token = c.token;
        auto request = client.liveChannelRequest();
        EXPECT_EQ(request.url, c.url) << c.base;
        EXPECT_EQ(request.method, HTTPMethod::get);
        EXPECT_EQ(request.body, std::nullopt);
        const Headers expected = c.token ? Headers{{"Authorization", "Bearer " + *c.token}} : Headers{};
        EXPECT_EQ(request.headers, expected) << c.base;
    }
    // Opening the channel is a GET, so it must leave the id memory untouched.
    EXPECT_EQ(client.sentRequestIds()->size(), 0u);

    // An address without a scheme throws here just as it does in makeRequest.
    client.baseURL = "127.0.0.1";
    EXPECT_THROW(client.liveChannelRequest(), TransportError);
}

} // namespace
} // namespace kestrove::apiclienttest
