#pragma once

#include "tests/KestroveKit/Store/StoreTestSupport.h"

namespace kestrove::test {

// A store test that answers whatever is still held at its end, so no load outlives the test
// (a held load keeps the store alive through the transport it waits on).
class LoadsTest : public StoreTest {
protected:
    void TearDown() override
    {
        HTTPResponse unavailable;
        unavailable.status = 503;
        for (int round = 0; round < 100 && transport->heldCount() > 0; ++round) {
            while (transport->respondAt(0, unavailable)) {
            }
            run();
        }
    }
};

} // namespace kestrove::test
