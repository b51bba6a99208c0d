/*
 * Checks the ways a request can leave the store: request() reports its outcome to the caller and
 * leaves connection and last error alone, send() also moves the connection state, and counted()
 * runs another job under the same activity count. Small coroutines wrap these calls so that tests
 * can start several at once and answer them in a chosen order. The store's client can change while
 * a request is out, so the tests also check which token and company a request carries and whose
 * session a 401 ends.
 */
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The store and the path are taken by value, so the coroutine keeps its own copies while it is
// suspended. References could outlive what the test passed in.
Task<Answered<Named>> requestNamed(std::shared_ptr<WorkspaceStore> store, std::string path)
{
    co_return co_await store->request(namedEndpoint(std::move(path)));
}

Task<Answered<Named>> sendNamed(std::shared_ptr<WorkspaceStore> store, std::string path)
{
    co_return co_await store->send(namedEndpoint(std::move(path)));
}

template <class T>
Task<Answered<T>> requestEndpoint(std::shared_ptr<WorkspaceStore> store, Endpoint<T> endpoint)
{
    co_return co_await store->request(std::move(endpoint));
}

// Goes straight to the transport, past the store, so nothing counts this request unless the caller
// wraps it. No method is set; the test finds it as a GET.
Task<HTTPResponse> sendDirectly(std::shared_ptr<HTTPTransport> transport, std::string url)
{
    HTTPRequest request;
    request.url = std::move(url);
    co_return co_await transport->send(std::move(request));
}

Task<void> countedSend(std::shared_ptr<WorkspaceStore> store, std::shared_ptr<HTTPTransport> transport)
{
    // counted() takes the job itself, so the count covers it from start to end, including when it
    // throws.
    co_await store->counted(sendDirectly(transport, "https://127.0.0.1:8443/api/v1/brief/seen"));
}

class RequestRoutesTest : public StoreTest {
protected:
    // Takes a sample of the count at each notification, so the order of the rises and falls can be
    // checked and not just the final value. The lambda holds its own pointer to the store.
    void watchCount(NotificationRecorder& recorder)
    {
        recorder.watch(StoreProperty::activeRequests,
                       [store = store] { return std::to_string(store->activeRequests()); });
    }
};

TEST_F(RequestRoutesTest, OverlappingRequestsAreCountedWhicheverEndsFirst)
{
    NotificationRecorder recorder(store);
    watchCount(recorder);
    auto first = start(requestNamed(store, "a"));
    auto second = start(requestNamed(store, "b"));
    run();
    // The second request ends first. The count goes 1, 2 as they start, then 1 when b ends and 0
    // when a does.
    transport->respond(HTTPMethod::get, "b", 200, namedBody("bee"));
    run();
    EXPECT_EQ(second.result().value.name, "bee");
    EXPECT_EQ(second.result().body, namedBody("bee"));
    transport->respond(HTTPMethod::get, "a", 200, namedBody("ay"));
    run();
    EXPECT_EQ(first.result().value.name, "ay");
    EXPECT_EQ(recorder.samples(StoreProperty::activeRequests), (std::vector<std::string>{"1", "2", "1", "0"}));
}

TEST_F(RequestRoutesTest, AFailedRequestLowersTheCountOnceAndPassesItsErrorOn)
{
    NotificationRecorder recorder(store);
    watchCount(recorder);
    auto refused = start(requestNamed(store, "a"));
    auto unreachable = start(requestNamed(store, "b"));
    auto unreadable = start(requestNamed(store, "c"));
    run();
    // Three kinds of failure are in play: a refusal with a status, a transport that gives no
    // answer, and a 200 whose body lacks the expected name. Each reaches its caller as a different
    // exception type.
    transport->respondJSON(HTTPMethod::get, "a", 422,
                           JSONValue::object({{"error", JSONValue::object({{"code", "nope"}, {"message", "No."}})}}));
    transport->fail(HTTPMethod::get, "b", "no route");
    transport->respond(HTTPMethod::get, "c", 200, "{\"title\":1}");
    run();
    try {
        refused.result();
        ADD_FAILURE() << "no error";
    } catch (const APIError& error) {
        EXPECT_EQ(error, APIError(422, "nope", "No."));
    }
    EXPECT_THROW(unreachable.result(), TransportError);
    EXPECT_THROW(unreadable.result(), DecodingFailure);
    // Three starts raise the count to 3 and three failures bring it back to 0, one step each. A
    // failure that lowered it twice, or not at all, would show in the samples.
    EXPECT_EQ(recorder.samples(StoreProperty::activeRequests),
              (std::vector<std::string>{"1", "2", "3", "2", "1", "0"}));
    EXPECT_FALSE(store->lastError());
    // request() does not touch the connection: even the transport failure above has not turned it
    // to offline.
    EXPECT_EQ(store->connection(), ConnectionState::signedOut());
}

TEST_F(RequestRoutesTest, ARequestKeepsTheClientItStartedWith)
{
    auto pending = start(requestNamed(store, "a"));
    // The first request must be out before the client is edited, as its headers are expected to
    // hold the old token and company.
    run();
    store->editClient([](APIClient& client) {
        client.token = "token-2";
        client.companyId = 8;
    });
    auto later = start(requestNamed(store, "b"));
    run();
    const auto first = transport->heldRequest(HTTPMethod::get, "a");
    const auto second = transport->heldRequest(HTTPMethod::get, "b");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->headers.at("Authorization"), "Bearer token-1");
    EXPECT_EQ(first->headers.at("X-Kestrove-Company"), "7");
    EXPECT_EQ(second->headers.at("Authorization"), "Bearer token-2");
    EXPECT_EQ(second->headers.at("X-Kestrove-Company"), "8");
    transport->respond(HTTPMethod::get, "a", 200, namedBody("old"));
    transport->respond(HTTPMethod::get, "b", 200, namedBody("new"));
    run();
    EXPECT_EQ(pending.result().value.name, "old");
    // Requests made under different clients share one count, and it returns to zero once both have
    // ended.
    EXPECT_EQ(store->activeRequests(), 0);
}

TEST_F(RequestRoutesTest, CopiesShareTheMemoryOfSentRequestIds)
{
    auto change = start(requestEndpoint(store, Endpoint<NoContent>(HTTPMethod::patch, "tasks/1", decodeNoContent())));
    run();
    const auto sent = transport->heldRequest(HTTPMethod::patch, "tasks/1");
    ASSERT_TRUE(sent);
    // The id is looked up through the store's client while the answer is still out. It is found
    // there because the copy that sent the request shares its set of ids with the store's client.
    EXPECT_TRUE(store->client().sentRequestIds()->contains(sent->headers.at("X-Kestrove-Request-Id")));
    transport->respond(HTTPMethod::patch, "tasks/1", 204);
    run();
    EXPECT_EQ(change.result().body, "");
}

TEST_F(RequestRoutesTest, RawBytesAreTheirOwnBody)
{
    auto file = start(requestEndpoint(store, Endpoint<std::string>(HTTPMethod::get, "file", decodeRawBytes())));
    run();
    // The length is given because the data ends in a zero byte. Without it the string would stop
    // there and hold 4 bytes instead of 5.
    transport->respond(HTTPMethod::get, "file", 200, std::string("\x89PNG\0", 5));
    run();
    EXPECT_EQ(file.result().value, std::string("\x89PNG\0", 5));
    EXPECT_EQ(file.result().body, file.result().value);
}

TEST_F(RequestRoutesTest, ACountedJobIsCountedLikeARequest)
{
    NotificationRecorder recorder(store);
    watchCount(recorder);
    auto job = start(countedSend(store, transport));
    run();
    EXPECT_EQ(store->activeRequests(), 1);
    // The job fails on purpose: the count must fall back to 0 when the exception passes through,
    // and the caller must still receive it.
    transport->fail(HTTPMethod::get, "brief/seen", "gone");
    run();
    EXPECT_THROW(job.result(), TransportError);
    EXPECT_EQ(recorder.samples(StoreProperty::activeRequests), (std::vector<std::string>{"1", "0"}));
}

TEST_F(RequestRoutesTest, TheOnlineMarkingSendFollowsTheOutcome)
{
    const auto t0 = at("2026-03-01T10:00:00Z");
    store->setConnection(ConnectionState::connecting());
    auto ok = start(sendNamed(store, "a"));
    run();
    transport->respond(HTTPMethod::get, "a", 200, namedBody("x"));
    run();
    EXPECT_EQ(ok.result().value.name, "x");
    EXPECT_EQ(store->connection(), ConnectionState::online(t0));

    // The clock moves to 10:05, so a state stamped anew would differ from t0.
    wall->advance(std::chrono::minutes(5));
    auto refused = start(sendNamed(store, "b"));
    auto unreachable = start(sendNamed(store, "c"));
    run();
    transport->respond(HTTPMethod::get, "b", 500);
    run();
    // A 500 is still an answer from the server, so the store stays online, but the time is not
    // renewed: it remains 10:00.
    EXPECT_EQ(store->connection(), ConnectionState::online(t0));
    transport->fail(HTTPMethod::get, "c", "down");
    run();
    EXPECT_EQ(WorkspaceError::from(failureOf(refused)).code(), "server_error");
    EXPECT_EQ(WorkspaceError::from(failureOf(unreachable)), WorkspaceError::offline());
    // Only the request without an answer takes the store offline, and the state keeps 10:00 as the
    // last time online.
    EXPECT_EQ(store->connection(), ConnectionState::offline(t0));
    EXPECT_FALSE(store->lastError());
}

TEST_F(RequestRoutesTest, A401EndsOnlyTheSessionItAnswers)
{
    store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
    // This request must go out before the token changes, since the test needs a 401 that answers
    // the old session.
    auto fromOldSession = start(sendNamed(store, "a"));
    run();
    // The session changes while the request is out: a new token.
    store->editClient([](APIClient& client) { client.token = "token-2"; });
    // The saved token is changed along with the client's, so both can be checked after each 401.
    tokens->save("token-2");
    auto fromThisSession = start(sendNamed(store, "b"));
    run();

    transport->respond(HTTPMethod::get, "a", 401);
    run();
    // Not sessionEnded: that would sign the new session out.
    const auto late = WorkspaceError::from(failureOf(fromOldSession));
    ASSERT_EQ(late.kind(), WorkspaceError::Case::api);
    EXPECT_EQ(late.apiError()->status(), 401);
    // The late 401 must leave both copies of the new token in place, and the store online.
    EXPECT_EQ(tokens->load(), "token-2");
    EXPECT_EQ(store->client().token, "token-2");
    EXPECT_TRUE(store->connection().isOnline());

    transport->respond(HTTPMethod::get, "b", 401);
    run();
    // This request was sent with the current token, so its 401 does end the session: the saved
    // token and the client's are both cleared and the connection becomes signed out.
    EXPECT_EQ(WorkspaceError::from(failureOf(fromThisSession)), WorkspaceError::sessionEnded());
    EXPECT_EQ(tokens->load(), std::nullopt);
    EXPECT_EQ(store->client().token, std::nullopt);
    EXPECT_EQ(store->connection(), ConnectionState::signedOut());
    // The ended session is reported through the thrown error and the connection state, and the
    // last error stays empty.
    EXPECT_FALSE(store->lastError());
}

} // namespace
} // namespace kestrove::test
