/*
 * Checks what remains on disk when saving a snapshot goes wrong: on a full or read-only disk, and
 * when the save is killed midway. The fixture puts a cache on a small disk and hands it to a
 * store, so a test can break the disk, answer the store's request, and compare what was shown with
 * what the cache still reads. If the disk can't be made, the fixture's tests are skipped. A
 * separate test covers the sweep of temporary folders that ended runs left.
 */
#include "tests/KestroveKit/Store/StoreTestSupport.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/LeftFolders.h"

#include "Platform/Files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kestrove::test {
namespace {

// A coroutine copies its parameters into its frame, so taking both shared pointers by value keeps
// the store and the list alive while the load is suspended. The answer is kept under the overview
// key, which storedName reads.
Task<void> loadThings(std::shared_ptr<WorkspaceStore> store, std::shared_ptr<std::vector<std::string>> shown)
{
    CachedLoad<Named> load;
    load.endpoint = namedEndpoint("things");
    load.cacheKey = SnapshotKey::overview();
    load.apply = [shown](Named value) { shown->push_back(value.name); };
    co_await store->loadCached(std::move(load));
}

class SnapshotDiskFaultsTest : public StoreTest {
protected:
    // The cache path comes from the disk and the store takes the cache, hence the order. A skip
    // here also skips the test body, so the body can use disk without checking it.
    void SetUp() override
    {
        std::string why;
        disk = SmallDisk::make(why);
        if (!disk) GTEST_SKIP() << why;
        onDisk = SnapshotCache(disk->folder() / "Snapshots" / "server", serverAddress);
        store = makeStore(onDisk);
    }

    // Reads through the cache and not the store, so the result tells what the disk holds and not
    // what is in memory.
    std::optional<std::string> storedName()
    {
        const auto snapshot = onDisk.load(SnapshotKey::overview(), namedEndpoint());
        if (!snapshot) return std::nullopt;
        return snapshot->value.name;
    }

    // The first run brings the load to its request, and the second carries the answer back to it.
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void loadAndAnswer(const std::string& name)
    {
        auto running = start(loadThings(store, shown));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "things", 200, namedBody(name)));
        run();
        ASSERT_TRUE(running.done());
    }

    std::unique_ptr<SmallDisk> disk;
    SnapshotCache onDisk{std::filesystem::path(), serverAddress};
    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
};

TEST_F(SnapshotDiskFaultsTest, AFullOrReadOnlyDiskKeepsTheLastSnapshotWhileTheAnswerIsShownFromMemory)
{
    // Neither this name nor this time is used by the later saves, so together they prove that the
    // old record is untouched.
    onDisk.save(namedBody("kept"), SnapshotKey::overview(), at("2026-03-01T09:00:00Z"));
    for (const auto& fault : diskFaults) {
        SCOPED_TRACE(fault.name);
        shown->clear();
        disk->inflict(fault);
        // The cache itself reports the failure, naming the file.
        try {
            onDisk.save(namedBody(std::string(32 * 1024, 'n')), SnapshotKey::overview(), at("2026-03-01T09:30:00Z"));
            ADD_FAILURE() << "the save reported success";
        } catch (const platform::FileError& error) {
            EXPECT_TRUE(error.code());
            EXPECT_NE(std::string(error.what()).find("overview.json"), std::string::npos) << error.what();
        }
        // The store shows the answer and goes online as ever.
        loadAndAnswer("fresh");
        // The store's own save meets the same fault, yet it must show neither in the connection
        // nor as the last error.
        EXPECT_EQ(*shown, std::vector<std::string>{"fresh"});
        EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-01T10:00:00Z")));
        EXPECT_FALSE(store->lastError());
        disk->repair(fault);
        EXPECT_EQ(storedName(), "kept");
        EXPECT_EQ(onDisk.load(SnapshotKey::overview(), namedEndpoint())->syncedAt, at("2026-03-01T09:00:00Z"));
    }
    // With room again, the next answer is kept.
    loadAndAnswer("later");
    EXPECT_EQ(storedName(), "later");
}

TEST_F(SnapshotDiskFaultsTest, ASaveKilledMidWriteLeavesTheOldSnapshotOrTheNewOne)
{
    disk.reset();  // a big file wants an ordinary disk
    TemporaryFolder big;
    const SnapshotCache cache(big.path() / "server", serverAddress);
    // The leading number tells which round wrote a snapshot, and the 512 KiB of filler make the
    // write long enough to be caught halfway.
    const auto nameOf = [](int round) { return std::to_string(round) + std::string(512 * 1024, 'x'); };
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Round -1 is there before the killing starts, so a kill during round 0 still has an old
        // snapshot to fall back on.
        cache.save(namedBody(nameOf(-1)), SnapshotKey::task(4), at("2026-03-01T09:00:00Z"));
        const int done = killWhileWriting(
            [&](int round) { cache.save(namedBody(nameOf(round)), SnapshotKey::task(4), at("2026-03-01T09:00:00Z")); },
            seed);
        const auto snapshot = cache.load(SnapshotKey::task(4), namedEndpoint());
        ASSERT_TRUE(snapshot) << "the snapshot no longer reads";
        // stoi stops at the first "x", so "-1xxx" reads as -1. With done at 3 the snapshot must be
        // round 2, the last one finished, or round 3, the one under way. Comparing the whole name
        // then rules out a cut or mixed record.
        const int round = std::stoi(snapshot->value.name);
        EXPECT_TRUE(round == done - 1 || round == done) << round << " after " << done;
        EXPECT_EQ(snapshot->value.name, nameOf(round));
    }
}

// Folders that killed runs left go; those of runs still going, and whatever else is there, stay.
TEST(TemporaryFolder, ASweepTakesOnlyWhatEndedRunsLeft)
{
    namespace fs = std::filesystem;
    TemporaryFolder scratch;
    // The first entry is old enough, a directory, and named like a store test's folder, so it
    // goes. Each of the others fails one condition: too young at 50 minutes, a plain file, another
    // prefix.
    const struct {
        std::string_view name;
        bool directory;
        std::chrono::minutes untouched;
        bool stays;
    } cases[] = {
        {"store-test-Vafkeg", true, std::chrono::minutes(61), false},
        {"store-test-Wbglfh", true, std::chrono::minutes(50), true},
        {"store-test-Xchmgi", false, std::chrono::minutes(120), true},
        {"keyring-test-Ydinhj", true, std::chrono::minutes(120), true},
    };
    for (const auto& made : cases) {
        const fs::path path = scratch.path() / made.name;
        if (made.directory) {
            fs::create_directory(path);
            std::ofstream(path / "test.settings") << "KSTV";
        } else {
            std::ofstream(path) << "KSTV";
        }
        // Set last, because writing test.settings into the folder would move its time back to now.
        fs::last_write_time(path, fs::file_time_type::clock::now() - made.untouched);
    }

    sweepLeftTemporaryFolders(scratch.path());

    for (const auto& made : cases) EXPECT_EQ(fs::exists(scratch.path() / made.name), made.stays) << made.name;
}

} // namespace
} // namespace kestrove::test
