#pragma once

// Held requests answered as the sample data answers them, for tests whose store goes on loading
// after the step they look at.

#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "tests/support/kit/HeldTransport.h"

#include <vector>

namespace kestrove::test {

// Answers the oldest held request, runs the executor, and again, until none is held or `rounds`
// have been answered. Returns the requests answered, in order.
inline std::vector<HTTPRequest> answerFromSamples(HeldTransport& transport, ManualExecutor& executor,
                                                  int rounds = 20)
{
    executor.runUntilIdle();
    const SampleTransport samples;
    std::vector<HTTPRequest> answered;
    for (int round = 0; round < rounds && transport.heldCount() > 0; ++round) {
        const auto request = transport.held().front();
        transport.respondAt(0, samples.answer(request.method, request.url));
        answered.push_back(request);
        executor.runUntilIdle();
    }
    return answered;
}

} // namespace kestrove::test
