#pragma once

#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include "Platform/NlohmannJSON.h"

namespace kestrove::test {

// An agent's connect callback as the server sends it, for a local agent.
inline std::string callbackJSON(const std::string& url)
{
    return nlohmann::json{{"callback_url", url}, {"is_local", true}}.dump();
}

// Answers whatever is held with 503, again for the requests those answers lead to, so no load
// outlives the test.
inline void answerEveryHeldRequest(HeldTransport& transport, ManualExecutor& executor)
{
    HTTPResponse unavailable;
    unavailable.status = 503;
    for (int round = 0; round < 100 && transport.heldCount() > 0; ++round) {
        while (transport.respondAt(0, unavailable)) {
        }
        executor.runUntilIdle();
    }
}

// A store test that answers whatever is still held at its end, so no load outlives the test
// (a held load keeps the store alive through the transport it waits on).
class LoadsTest : public StoreTest {
protected:
    void TearDown() override { answerEveryHeldRequest(*transport, *executor); }
};

} // namespace kestrove::test
