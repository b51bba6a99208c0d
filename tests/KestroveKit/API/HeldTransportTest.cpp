/*
 * Checks the HeldTransport test double, which keeps a request waiting until the test answers it,
 * unless a route was set up for it. The fixture's start() spawns a coroutine that sends one
 * request and returns its status, and runUntilIdle() then moves it on to its next wait. After each
 * respond(), fail() or cancel() the executor has to run again before the task's outcome can be
 * checked.
 */
#include "tests/support/kit/HeldTransport.h"

#include "KestroveKit/Async/Async.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

HTTPRequest requestFor(HTTPMethod method, std::string url)
{
    HTTPRequest request;
    request.method = method;
    request.url = std::move(url);
    return request;
}

// Both parameters are taken by value so that they live in the coroutine's frame; references to
// start()'s temporaries would dangle once the task is suspended.
Task<int> statusOf(std::shared_ptr<HTTPTransport> transport, HTTPRequest request)
{
    auto response = co_await transport->send(std::move(request));
    co_return response.status;
}

class HeldTransportTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<HeldTransport> transport = std::make_shared<HeldTransport>();

    TaskHandle<int> start(HTTPMethod method, std::string url)
    {
        return spawn(executor, statusOf(transport, requestFor(method, std::move(url))));
    }
};

TEST_F(HeldTransportTest, HoldsEachRequestUntilAnsweredInAnyOrder)
{
    auto first = start(HTTPMethod::get, "https://127.0.0.1/api/v1/tasks/1");
    auto second = start(HTTPMethod::patch, "https://127.0.0.1/api/v1/tasks/2?x=1");
    auto third = start(HTTPMethod::get, "https://127.0.0.1/api/v1/tasks/1");
    executor->runUntilIdle();
    ASSERT_EQ(transport->heldCount(), 3u);
    // The request was sent to "tasks/2?x=1", so matching leaves the query out, while the method
    // does count, as the next line shows.
    EXPECT_TRUE(transport->isHeld(HTTPMethod::patch, "tasks/2"));
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, "tasks/2"));

    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/2", 200));
    executor->runUntilIdle();
    EXPECT_TRUE(second.done());
    EXPECT_FALSE(first.done());

    // The oldest of two alike is answered first.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/1", 404));
    executor->runUntilIdle();
    EXPECT_EQ(first.result(), 404);
    EXPECT_FALSE(third.done());

    ASSERT_TRUE(transport->fail(HTTPMethod::get, "tasks/1", "offline"));
    // The third request was the last one held for this path, so nothing is left to answer and the
    // call reports false.
    EXPECT_FALSE(transport->respond(HTTPMethod::get, "tasks/1", 200));
    executor->runUntilIdle();
    EXPECT_THROW(third.result(), TransportError);
    EXPECT_EQ(transport->heldCount(), 0u);
    // Answered and failed requests stay in the record: nothing is held any more, yet all three are
    // still listed.
    EXPECT_EQ(transport->requests().size(), 3u);
    EXPECT_EQ(transport->requests(HTTPMethod::get, "tasks/1").size(), 2u);
}

TEST_F(HeldTransportTest, RoutesAnswerAtOnce)
{
    transport->answerAlways(HTTPMethod::get, "overview", jsonAnswer(200, JSONValue::object({{"a", 1}})));
    transport->failAlways(HTTPMethod::get, "inbox", "offline");
    auto answered = start(HTTPMethod::get, "https://127.0.0.1/api/v1/overview");
    auto failed = start(HTTPMethod::get, "https://127.0.0.1/api/v1/inbox");
    // The route was set for GET, so a POST to the same path is held as usual.
    auto held = start(HTTPMethod::post, "https://127.0.0.1/api/v1/overview");
    executor->runUntilIdle();
    EXPECT_EQ(answered.result(), 200);
    EXPECT_THROW(failed.result(), TransportError);
    EXPECT_FALSE(held.done());
    EXPECT_EQ(transport->heldCount(), 1u);
}

TEST_F(HeldTransportTest, CancellationLeavesARequestHeldUnlessAskedOtherwise)
{
    auto kept = start(HTTPMethod::get, "https://127.0.0.1/api/v1/a");
    executor->runUntilIdle();
    kept.cancel();
    executor->runUntilIdle();
    // A cancelled task doesn't finish while its request is held; the later answer still arrives as
    // a normal result.
    EXPECT_FALSE(kept.done());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "a", 200));
    executor->runUntilIdle();
    EXPECT_EQ(kept.result(), 200);

    // From here on, cancelling ends the wait with Cancelled and drops the request, so a late
    // respond() finds nothing.
    transport->setEndsOnCancel(true);
    auto ended = start(HTTPMethod::get, "https://127.0.0.1/api/v1/b");
    executor->runUntilIdle();
    ended.cancel();
    executor->runUntilIdle();
    EXPECT_THROW(ended.result(), Cancelled);
    EXPECT_EQ(transport->heldCount(), 0u);
    EXPECT_FALSE(transport->respond(HTTPMethod::get, "b", 200));
}

TEST_F(HeldTransportTest, RequestHelpersReadPathQueryAndBody)
{
    // The path starts after "api/v1/", whatever comes before it, and keeps "%2F" encoded so the
    // slash isn't taken for a separator. Query values are decoded, and a name without "=" gets an
    // empty value.
    auto request = requestFor(HTTPMethod::post, "https://127.0.0.1/team/api/v1/tasks/a%2Fb?q=a%20b&empty=&flag");
    request.body = R"({"task_id": 1})";
    EXPECT_EQ(apiPath(request), "tasks/a%2Fb");
    EXPECT_EQ(queryItems(request), (std::vector<QueryItem>{{"q", "a b"}, {"empty", ""}, {"flag", ""}}));
    EXPECT_EQ(jsonBody(request), JSONValue::object({{"taskId", 1}}));
    EXPECT_EQ(jsonBody(requestFor(HTTPMethod::get, "https://127.0.0.1/")), std::nullopt);
}

} // namespace
} // namespace kestrove::test
