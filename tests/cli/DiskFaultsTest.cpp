/*
 * Drives saves of the configuration and of the recording queue into disk faults and into kills
 * partway through a write, then checks that what was stored before can still be read. Two tests
 * share the fixture's small disk and walk diskFaults over it: a fault is inflicted just before the
 * write and repaired before the files are read back. The last test gives that disk up for an
 * ordinary temporary folder and repeats large writes, each round with its own seed.
 */
#include "internal/config/Config.h"
#include "internal/recording/Store.h"
#include "tests/cli/CliHarness.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/DiskFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace kestrove::test {
namespace {

// The tool's words for the fault's error.
std::string causeOf(const SmallDisk::Fault& fault)
{
    // Reads cause as an errno value, so the expected words are the platform's own text for that
    // error.
    return std::generic_category().message(fault.cause);
}

// Only the branch varies. It comes back as DefaultBranch, so it serves both to size an entry and
// to recognise it.
recording::Entry queuedReport(const std::string& branch)
{
    recording::Entry entry;
    entry.Kind = "report";
    entry.Server = "https://kestrove.example";
    entry.Dir = "/work/repo";
    entry.CreatedAt = std::chrono::system_clock::now();
    entry.Report = recording::Report{"git@h.example:a/b", "hook", branch, {}, {}};
    return entry;
}

class CliDiskFaults : public CliTest {
protected:
    void SetUp() override
    {
        std::string why;
        disk = SmallDisk::make(why);
        // A skip in SetUp also skips the test body, so the tests use disk without a null check.
        if (!disk) GTEST_SKIP() << why;
        env["KESTROVE_CONFIG_DIR"] = (disk->folder() / "kestrove").string();
    }
    std::unique_ptr<SmallDisk> disk;
};

TEST_F(CliDiskFaults, AConfigurationThatCannotBeSavedIsReportedAndTheFileKept)
{
    // Writes company 12 into the file while the disk still works; the text read next is what every
    // failed save must leave.
    signIn(12, {{12, "Acme", "admin"}});
    const fs::path file = disk->folder() / "kestrove" / "config.json";
    const std::string before = readText(file);
    server.on("GET", "/api/v1/companies", json(twoCompanies));
    for (const auto& fault : diskFaults) {
        SCOPED_TRACE(fault.name);
        disk->inflict(fault);
        const auto use = run({"company", "use", "beta"});
        disk->repair(fault);
        EXPECT_EQ(use.code, 1);
        EXPECT_EQ(use.out, "") << "no word of success";
        // The exact cause is compared only on a real file system; otherwise just the start of the
        // message is fixed.
        if (disk->isRealFileSystem()) {
            EXPECT_EQ(use.err, "kestrove: couldn't save your configuration in " + file.string() + ": " + causeOf(fault) + "\n");
        } else {
            EXPECT_TRUE(use.err.starts_with("kestrove: couldn't save your configuration in " + file.string())) << use.err;
        }
        EXPECT_EQ(readText(file), before);
        EXPECT_EQ(storedConfig().AccountFor(server.baseUrl())->CompanyID, 12);
    }
    // The same command succeeds once the disk is repaired and moves the account from 12 to 13.
    ASSERT_EQ(run({"company", "use", "beta"}).code, 0);
    EXPECT_EQ(storedConfig().AccountFor(server.baseUrl())->CompanyID, 13);
}

TEST_F(CliDiskFaults, AQueueEntryThatCannotBeWrittenFailsTheEnqueueAndLeavesTheQueueAsItWas)
{
    recording::Store store;
    store.Dir = disk->folder() / "kestrove" / "recording";
    store.Enqueue(queuedReport("main"));
    for (const auto& fault : diskFaults) {
        SCOPED_TRACE(fault.name);
        disk->inflict(fault);
        try {
            store.Enqueue(queuedReport(std::string(64 * 1024, 'b')));
            // This records a failure without leaving the loop, so the repair below still runs.
            ADD_FAILURE() << "the entry was reported written";
        } catch (const recording::Error& error) {
            const std::string text = error.what();
            EXPECT_TRUE(text.starts_with("couldn't write " + store.queueDir().string() + "/")) << text;
            if (disk->isRealFileSystem()) {
                EXPECT_TRUE(text.ends_with(causeOf(fault))) << text;
            }
        }
        disk->repair(fault);
        EXPECT_EQ(store.Waiting(), 1);
        ASSERT_TRUE(store.Newest());
        EXPECT_EQ(store.Newest()->Report->DefaultBranch, "main");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(store.queueDir())) names.push_back(entry.path().filename());
        // Counts whatever lies in the folder, so a leftover that Waiting passes over would still
        // show.
        EXPECT_EQ(names.size(), 1u) << "a temporary file was left behind";
    }
}

TEST_F(CliDiskFaults, AConfigurationOrQueueWriterKilledMidWriteLeavesOnlyWholeFiles)
{
    disk.reset();  // big files want an ordinary disk
    TemporaryFolder big;
    config::Config stored;
    stored.Path = big.path() / "config.json";
    std::vector<config::Company> many;
    for (int i = 0; i < 3000; ++i) many.push_back({i, "Company number " + std::to_string(i), "member"});
    // The round number is stored as CompanyID, so the file itself tells which save it holds.
    const auto saveRound = [&](int round) {
        config::Account account;
        account.Token = "token";
        account.CompanyID = round;
        account.Companies = many;
        stored.SetAccount("https://kestrove.example", account);
        stored.Save();
    };
    recording::Store store;
    store.Dir = big.path() / "recording";
    const std::string longBranch(256 * 1024, 'q');

    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        saveRound(-1);
        const int saved = killWhileWriting(saveRound, seed);
        const auto read = config::LoadFile(stored.Path);
        const auto* account = read.AccountFor("https://kestrove.example");
        ASSERT_TRUE(account);
        // With saved at 3, rounds 0 to 2 finished: the file holds 2, or 3 when the kill came after
        // the new file was in place. With saved at 0 the baseline of -1 may remain.
        EXPECT_TRUE(account->CompanyID == saved - 1 || account->CompanyID == saved) << account->CompanyID;
        EXPECT_EQ(account->Companies.size(), many.size());

        const int before = store.Waiting();
        const int queued = killWhileWriting([&](int) { store.Enqueue(queuedReport(longBranch)); }, seed);
        const int waiting = store.Waiting();
        // One entry more than reported is allowed, as the kill can fall between the write and its
        // count.
        EXPECT_TRUE(waiting == before + queued || waiting == before + queued + 1) << waiting;
        // A claim drops what it cannot read; every entry must come back whole.
        const auto claimed = store.Claim();
        EXPECT_EQ(static_cast<int>(claimed.size()), waiting);
        for (const auto& entry : claimed) {
            ASSERT_TRUE(entry.Report);
            EXPECT_EQ(entry.Report->DefaultBranch, longBranch);
            store.Finish(entry);
        }
    }
}

} // namespace
} // namespace kestrove::test
