/*
 * Runs the settings store against a real file in a temporary folder. Tests mostly write through
 * one instance and read through another, so that a value has to travel between them instead of
 * coming from the writer's memory. Ending the writer's scope, or calling waitForWrites, comes
 * before the checks that concern the file itself. The later tests add a held lock and several
 * writing threads.
 */
#include "Kestrove/Platform/QSettingsUserDefaults.h"

#include "Platform/Files.h"

#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

using kestrove::app::QSettingsUserDefaults;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and no
// settings file.
class QSettingsUserDefaultsTest : public ::testing::Test {
protected:
    // The inner folder does not exist at first; it has to be made by whatever writes there first.
    fs::path file() const { return fs::path(folder_.path().toStdString()) / "Kestrove" / "Kestrove.settings"; }
    QTemporaryDir folder_;
};

TEST_F(QSettingsUserDefaultsTest, KeysWithSlashesBackslashesAndEscapesStayDistinct)
{
    // Each would fold into another (or into a group) if stored as QSettings keys unchanged.
    const std::vector<std::string> keys = {
        "workArrivals.https://kestrove.example:8443/.12.34",
        "workArrivals.https:/kestrove.example:8443.12.34",
        "a/b", "a//b", "/a/b/", "a\\b", "a%2Fb", "a%5Cb", "a%b", "a",
    };
    {
        QSettingsUserDefaults writer(file());
        // The value carries the key's index. If "a/b" (2) and "a//b" (3) fell together, both would
        // read "value 3" and the check on "a/b" would fail.
        for (std::size_t i = 0; i < keys.size(); ++i) writer.setData(keys[i], "value " + std::to_string(i));
    }
    QSettingsUserDefaults reader(file()); // another instance reads what reached the file
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(reader.data(keys[i]), "value " + std::to_string(i)) << keys[i];
    // Pieces of stored keys that were never written themselves must read as absent.
    EXPECT_EQ(reader.data("b"), std::nullopt);
    EXPECT_EQ(reader.data("a/"), std::nullopt);
}

TEST_F(QSettingsUserDefaultsTest, ValuesKeepTheirTypeAndAnotherTypeReadsAsAbsent)
{
    {
        QSettingsUserDefaults writer(file());
        // The length, 8, is given because the NUL would end the literal early. The byte 0xff is
        // not valid UTF-8, so the data must survive without passing through text.
        writer.setData("bytes", std::string("{\"a\":\0\xff}", 8));
        // Text that spells a boolean must still not read as one.
        writer.setText("text", "true");
        writer.setText("unicode", "Zürich ✓");
        writer.setBoolean("flag", false);
    }
    QSettingsUserDefaults defaults(file());
    // At most one column is set in a row: a value answers only to the type it was written with.
    struct Case {
        const char* key;
        std::optional<std::string> data;
        std::optional<std::string> text;
        std::optional<bool> boolean;
    };
    const Case cases[] = {
        {"bytes", std::string("{\"a\":\0\xff}", 8), std::nullopt, std::nullopt},
        {"text", std::nullopt, "true", std::nullopt},
        {"unicode", std::nullopt, "Zürich ✓", std::nullopt},
        {"flag", std::nullopt, std::nullopt, false},
        {"missing", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.data(c.key), c.data);
        EXPECT_EQ(defaults.text(c.key), c.text);
        EXPECT_EQ(defaults.boolean(c.key), c.boolean);
    }

    defaults.setBoolean("text", true); // a new value replaces the old one whatever its type
    defaults.remove("bytes");
    defaults.remove("never there");
    // Opened while `defaults` is still alive and without waiting, so it must see the changes even
    // if they are not on disk yet.
    QSettingsUserDefaults again(file());
    EXPECT_EQ(again.text("text"), std::nullopt);
    EXPECT_EQ(again.boolean("text"), true);
    EXPECT_EQ(again.data("bytes"), std::nullopt);
    EXPECT_EQ(again.text("unicode"), "Zürich ✓");
}

TEST_F(QSettingsUserDefaultsTest, AnUnreadableFileReadsAsEmptyAndIsReplacedOnTheNextWrite)
{
    // The first text even names flapMotion, yet must not be taken for a setting. The second holds
    // NUL bytes, hence its explicit length of 10.
    for (const std::string& garbage : {std::string("[General]\nflapMotion=true\n"), std::string("KSTV\0\0\0\x01zz", 10)}) {
        kestrove::platform::writeFileAtomically(file(), garbage);
        {
            QSettingsUserDefaults defaults(file());
            EXPECT_EQ(defaults.text("flapMotion"), std::nullopt);
            EXPECT_EQ(defaults.boolean("flapMotion"), std::nullopt);
            defaults.setBoolean("flapMotion", true);
        }
        // The writer is gone by now, so the value has to come from the file that replaced the
        // garbage.
        EXPECT_EQ(QSettingsUserDefaults(file()).boolean("flapMotion"), true); // read from the file again
    }
}

TEST_F(QSettingsUserDefaultsTest, AWriteDoesNotWaitForTheFileAndIsReadBackAtOnce)
{
    // Another holds the file's lock, as a sync does while it waits on the disk.
    fs::create_directories(file().parent_path());
    // QLockFile does not create missing folders, so the folder is made first. The lock only
    // matters if its name is the one the store uses: the settings path with ".lock" added.
    QLockFile elsewhere(QString::fromStdString(file().string() + ".lock"));
    ASSERT_TRUE(elsewhere.tryLock());
    {
        QSettingsUserDefaults defaults(file());
        // Set first so that the removal below has to win over a write that is still pending.
        defaults.setText("gone", "soon");
        // Runs on another thread so that a blocked write shows up as a timeout instead of hanging
        // the test here.
        auto written = std::async(std::launch::async, [&] {
            defaults.setText("appearance", "dark");
            defaults.remove("gone");
        });
        // A guard against a write that waits for the lock; nothing here measures how long one takes.
        const bool returned = written.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        EXPECT_TRUE(returned) << "the write waited for the file";
        if (returned) {
            // The lock is still held, so a second instance can know the new values only if the two
            // share what waits to be written.
            QSettingsUserDefaults another(file());
            EXPECT_EQ(another.text("appearance"), "dark");
            EXPECT_EQ(another.text("gone"), std::nullopt);
        }
        // Has to come before both waits: a write stuck on the lock would never finish while this
        // thread held it.
        elsewhere.unlock();
        written.wait();
        defaults.waitForWrites();
        EXPECT_EQ(QSettingsUserDefaults(file()).text("appearance"), "dark");
    }
    QSettingsUserDefaults after(file()); // the file read afresh
    EXPECT_EQ(after.text("appearance"), "dark");
    EXPECT_EQ(after.text("gone"), std::nullopt);
}

TEST_F(QSettingsUserDefaultsTest, WritesFromSeveralThreadsAllReachTheFile)
{
    // Each thread has its own keys: 4 times 25 makes 100, plus one "last" key per thread, 104
    // entries in all. A save that dropped another thread's entries would leave gaps.
    constexpr int threads = 4;
    constexpr int perThread = 25;
    {
        QSettingsUserDefaults defaults(file());
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t)
            writers.emplace_back([&defaults, t] {
                for (int i = 0; i < perThread; ++i) defaults.setText("key " + std::to_string(t) + "." + std::to_string(i), std::to_string(i));
                defaults.setText("last " + std::to_string(t), "first");
                defaults.setText("last " + std::to_string(t), "second"); // the later write stays
            });
        // The threads use `defaults` by reference, so they must end before it does; destroying a
        // std::thread that was not joined would also terminate the program.
        for (auto& writer : writers) writer.join();
    }
    QSettingsUserDefaults after(file());
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < perThread; ++i)
            EXPECT_EQ(after.text("key " + std::to_string(t) + "." + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(after.text("last " + std::to_string(t)), "second");
    }
}

} // namespace
