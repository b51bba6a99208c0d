/*
 * Gives store tests a complete store whose time, network answers and saved credentials are under
 * the test's control. SetUp() builds the store from the fixture's members, and tests keep those
 * members to inspect or steer what the store uses. Coroutines go in through start() and advance
 * through run().
 */
#pragma once

#include "KestroveKit/Async/Async.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Time.h"
#include "tests/KestroveKit/Async/AsyncTestSupport.h"
#include "tests/support/kit/HeldTransport.h"
#include "tests/support/kit/NotificationRecorder.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

namespace kestrove::test {

// A folder of its own for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "store-test-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters, so it needs the string's own
        // writable buffer, and path_ is taken only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TemporaryFolder()
    {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const char* serverAddress = "https://127.0.0.1:8443/";

// A small answer record for the routes and the loader.
struct Named {
    std::string name;
};
KESTROVE_RECORD(Named, (name));

inline Endpoint<Named> namedEndpoint(std::string path = "things")
{
    return Endpoint<Named>(HTTPMethod::get, std::move(path), decodeWholeBody<Named>());
}

// The name goes in unescaped, so it must hold no quotes or backslashes. For "a" the body is
// {"name":"a"}.
inline std::string namedBody(const std::string& name)
{
    return "{\"name\":\"" + name + "\"}";
}

// A store on virtual time over a held transport, signed in with "token-1", with a snapshot cache
// in a temporary folder and a wall clock the test sets.
class StoreTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<HeldTransport> transport = std::make_shared<HeldTransport>();
    std::shared_ptr<InMemoryTokenStore> tokens = std::make_shared<InMemoryTokenStore>("token-1");
    std::shared_ptr<InMemoryCompanyMemory> companyMemory = std::make_shared<InMemoryCompanyMemory>(7);
    std::shared_ptr<platform::FixedWallClock> wall =
        std::make_shared<platform::FixedWallClock>(at("2026-03-01T10:00:00Z"));
    TemporaryFolder folder;
    // Declared after folder because its path is built from it. Members are destroyed in reverse
    // order, so the folder is removed after the store and the cache are gone.
    SnapshotCache cache{folder.path() / "snapshots", serverAddress};
    std::shared_ptr<WorkspaceStore> store;

    void SetUp() override { store = makeStore(cache); }

    std::shared_ptr<WorkspaceStore> makeStore(std::optional<SnapshotCache> snapshots,
                                              std::shared_ptr<WebSocketTransport> liveTransport = nullptr)
    {
        APIClient client(serverAddress, "token-1", transport);
        // Matches the 7 in companyMemory, so client and memory start with the same company.
        client.companyId = 7;
        // Holds its own shared pointer and asks the clock on each call, so a time set later by the
        // test reaches the store.
        auto clock = [wall = wall] { return wall->now(); };
        return WorkspaceStore::make(executor, std::move(client), tokens, std::move(snapshots), clock, companyMemory,
                                    std::move(liveTransport));
    }

    template <class T>
    TaskHandle<T> start(Task<T> task)
    {
        return spawn<T>(executor, std::move(task));
    }
    void run() { executor->runUntilIdle(); }
};

} // namespace kestrove::test
