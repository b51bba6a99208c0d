/*
 * Runs agent callbacks against a held transport and a recording opener, to pin which of them make
 * a network request, which are offered to the system and which go nowhere. Each delivery is a task
 * on a manual executor: one run() takes it to its wait, the test answers or fails the held
 * request, and a second run() lets it finish so that its result can be read. One transport and one
 * opened list serve the whole test, so the closing checks count over all deliveries.
 */
#include "KestroveKit/Agents/AgentCallbackDelivery.h"

#include "KestroveKit/Async/Async.h"
#include "tests/support/kit/HeldTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

// The agent waits at an address of its own: it must never receive the session's token, company
// or request id, which the store's client puts on every request.
class AgentCallbackDeliveryTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<HeldTransport> transport = std::make_shared<HeldTransport>();

    template <class T>
    TaskHandle<T> start(Task<T> task)
    {
        return spawn<T>(executor, std::move(task));
    }
    void run() { executor->runUntilIdle(); }
};

TEST_F(AgentCallbackDeliveryTest, OnThisComputerOneBareGetElseTheSystemOrNothing)
{
    std::vector<std::string> opened;
    const auto opener = [&opened](const URL& url) {
        opened.push_back(url.text);
        // Just the figma scheme is accepted. A refusal here is what turns the https case below
        // into notDelivered.
        return url.text.starts_with("figma:");
    };
    auto delivered = start(deliverAgentCallback(AgentCallback{URL{"http://127.0.0.1:7777/cb?code=1"}, true},
                                                transport, opener));
    run();
    ASSERT_EQ(transport->held().size(), 1u);
    const auto request = transport->held().front();
    EXPECT_EQ(request.url, "http://127.0.0.1:7777/cb?code=1");
    EXPECT_TRUE(request.headers.empty());
    EXPECT_FALSE(request.body);
    // A status of 500 still ends as delivered: the outcome rests on an answer having come, not on
    // what it says.
    ASSERT_TRUE(transport->respondAt(0, HTTPResponse{500, ""}));
    run();
    EXPECT_EQ(delivered.result(), AgentCallbackOutcome::delivered);

    auto unreachable = start(deliverAgentCallback(AgentCallback{URL{"http://localhost:1/cb"}, true},
                                                  transport, opener));
    run();
    // Index 0 now names the second request, since the first left the held list when it was
    // answered.
    ASSERT_TRUE(transport->failAt(0, std::make_exception_ptr(TransportError("refused"))));
    run();
    EXPECT_EQ(unreachable.result(), AgentCallbackOutcome::unreachable);

    struct Case {
        std::string url;
        AgentCallbackOutcome outcome;
    };
    const Case others[] = {
        {"https://localhost/cb", AgentCallbackOutcome::notDelivered}, // the system would not open it
        {"figma://cb", AgentCallbackOutcome::delivered},
        {"http://agent.example/cb", AgentCallbackOutcome::notDelivered},
        {"file:///etc/passwd", AgentCallbackOutcome::notDelivered},
    };
    for (const auto& c : others) {
        auto handed = start(deliverAgentCallback(AgentCallback{URL{c.url}, false}, transport, opener));
        run();
        EXPECT_EQ(handed.result(), c.outcome) << c.url;
    }
    // The https address was offered and refused, so it is listed; the plain http and file
    // addresses were turned down before the opener was asked.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://localhost/cb", "figma://cb"}));
    EXPECT_EQ(transport->requests().size(), 2u);
}

} // namespace
} // namespace kestrove::test
