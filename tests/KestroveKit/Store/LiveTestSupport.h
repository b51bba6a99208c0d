#pragma once

#include "tests/KestroveKit/Store/LoadsTestSupport.h"
#include "tests/support/kit/InMemoryWebSocket.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace kestrove::test {

using namespace std::chrono_literals;

// Frames of a company's channel as the server writes them.
inline const std::string liveWelcome = R"({"type":"welcome"})";

inline std::string quotedChannel(std::int64_t companyId)
{
    return R"("{\"channel\":\"WorkspaceChannel\",\"company_id\":)" + std::to_string(companyId) + R"(}")";
}

inline std::string liveFrame(const std::string& type, std::int64_t companyId = 7)
{
    return R"({"type":")" + type + R"(","identifier":)" + quotedChannel(companyId) + "}";
}

inline std::string liveChange(const std::string& message, std::int64_t companyId = 7)
{
    return R"({"identifier":)" + quotedChannel(companyId) + R"(,"message":)" + message + "}";
}

inline CompanyRef companyNamed(std::int64_t id)
{
    CompanyRef company;
    company.id = id;
    company.name = "Company " + std::to_string(id);
    return company;
}

// A signed-in, online store of company 7 with a live transport in memory. Its end stops live
// updates and lets every job finish, so nothing outlives the test.
class LiveTest : public LoadsTest {
protected:
    std::shared_ptr<InMemoryWebSocketTransport> sockets = InMemoryWebSocketTransport::make();

    void SetUp() override
    {
        store = makeStore(std::nullopt, sockets);
        store->setCurrentCompany(companyNamed(7));
        store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
    }

    void TearDown() override
    {
        if (store) store->stopLiveUpdates();
        for (int round = 0; round < 10; ++round) {
            LoadsTest::TearDown();
            executor->advance(1s);
        }
        LoadsTest::TearDown();
    }

    void advance(Duration by) { executor->advance(by); }

    // The paths of the requests sent since `from` (an index into every request), sorted.
    std::vector<std::string> pathsSince(std::size_t from) const
    {
        std::vector<std::string> paths;
        const auto all = transport->requests();
        for (std::size_t index = from; index < all.size(); ++index) paths.push_back(apiPath(all[index]));
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    std::size_t sentCount(HTTPMethod method, std::string_view path) const
    {
        return transport->requests(method, path).size();
    }
};

} // namespace kestrove::test
