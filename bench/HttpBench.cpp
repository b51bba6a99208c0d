/*
 * Times whole HTTP GET exchanges against a FakeServer, once with a tiny JSON body and once with
 * one of about a megabyte. Both benchmarks hand their body to runGets, which registers it under
 * one path, repeats the same request and reports bytes per second from the body size.
 */
#include "Platform/Http.h"

#include "tests/support/FakeServer.h"

#include <benchmark/benchmark.h>

namespace {

using kestrove::platform::HttpRequest;
using kestrove::platform::httpExchange;
using kestrove::test::CannedResponse;
using kestrove::test::FakeServer;

void runGets(benchmark::State& state, std::string body)
{
    FakeServer server;
    CannedResponse response;
    response.headers = {{"Content-Type", "application/json"}};
    response.body = std::move(body);
    server.on("GET", "/resource", response);
    HttpRequest request;
    request.url = server.baseUrl() + "/resource";
    request.headers = {{"Accept", "application/json"}, {"Authorization", "Bearer bench-token"}};

    for (auto _ : state) {
        auto outcome = httpExchange(request);
        if (!outcome.ok() || outcome.response().body.size() != response.body.size()) {
            // SkipWithError does not leave the loop, so the break has to.
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(response.body.size()));
}

void BM_HttpGetSmallJson(benchmark::State& state)
{
    runGets(state, R"({"id":"task_01H","title":"Write the report","state":"open","labels":["a","b"],"priority":2})");
}
BENCHMARK(BM_HttpGetSmallJson)->UseRealTime();

void BM_HttpGetOneMegabyte(benchmark::State& state)
{
    std::string body = "[";
    while (body.size() < (1u << 20)) body += R"({"id":"task_01H","title":"Write the report","done":false},)";
    // The loop stops at 18,079 items of 58 bytes, 1,048,583 bytes with the opening bracket; the
    // last comma becomes the closing bracket.
    body.back() = ']';
    runGets(state, std::move(body));
}
BENCHMARK(BM_HttpGetOneMegabyte)->UseRealTime();

} // namespace
