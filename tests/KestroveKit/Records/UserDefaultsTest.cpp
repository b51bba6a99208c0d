/*
 * Exercises the in-memory key-value store: one value per key with replacing and removing, keys
 * told apart by their bytes, and use from several threads at once. The tests read values back with
 * data() and count what is left with snapshot(), so a lost, merged or leftover entry shows up as a
 * wrong size.
 */
#include "KestroveKit/Records/UserDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kestrove {
namespace {

TEST(InMemoryUserDefaults, StoresReplacesAndRemoves)
{
    InMemoryUserDefaults defaults;
    EXPECT_EQ(defaults.data("serverURL"), std::nullopt);
    defaults.setData("serverURL", "https://a.example");
    defaults.setData("serverURL", "https://b.example");
    EXPECT_EQ(defaults.data("serverURL"), "https://b.example");
    // An empty string is a stored value, not the same as nullopt. It is the one entry the final
    // snapshot still holds.
    defaults.setData("empty", "");
    EXPECT_EQ(defaults.data("empty"), "");
    defaults.remove("serverURL");
    defaults.remove("never stored");
    EXPECT_EQ(defaults.data("serverURL"), std::nullopt);
    EXPECT_EQ(defaults.snapshot().size(), 1u);
}

TEST(InMemoryUserDefaults, KeysAreComparedByteForByte)
{
    // Keys that name a server keep its address as written: another letter case, a trailing
    // slash or another Unicode form of the same text is another key.
    const std::vector<std::string> keys{
        "workArrivals.https://k.example/.4.12",     "workArrivals.https://K.example/.4.12",
        "workArrivals.https://k.example.4.12",      "workArrivals.https://caf\u00e9.example/.4.12",
        "workArrivals.https://cafe\u0301.example/.4.12", std::string("workArrivals.\0x", 15),
    };
    InMemoryUserDefaults defaults;
    for (std::size_t i = 0; i < keys.size(); ++i)
        defaults.setData(keys[i], std::to_string(i));
    // Two keys folded into one would make this less than six. The last key has a zero byte inside,
    // so it is built with its length of 15; without it the text would end at "workArrivals.".
    ASSERT_EQ(defaults.snapshot().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(defaults.data(keys[i]), std::to_string(i)) << i;
}

TEST(InMemoryUserDefaults, SharedBetweenThreads)
{
    InMemoryUserDefaults defaults;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&defaults, t] {
            for (int i = 0; i < 200; ++i) {
                const std::string key = "k" + std::to_string(t) + "." + std::to_string(i);
                defaults.setData(key, key);
                EXPECT_EQ(defaults.data(key), key);
                // Odd numbers are removed again: 100 of 200 keys stay per thread, 400 over four
                // threads.
                if (i % 2 == 1)
                    defaults.remove(key);
            }
        });
    }
    // The threads must be joined before the snapshot is counted, and before the vector goes:
    // destroying a joinable std::thread ends the program.
    for (auto& writer : writers)
        writer.join();
    const auto stored = defaults.snapshot();
    EXPECT_EQ(stored.size(), 400u);
    for (const auto& [key, value] : stored)
        EXPECT_EQ(key, value);
}

} // namespace
} // namespace kestrove
