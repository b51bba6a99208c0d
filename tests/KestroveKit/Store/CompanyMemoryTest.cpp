/*
 * Checks the keepers of a company id and a token: the one backed by user defaults and the
 * in-memory ones, which must also stand up to use from several threads.
 */
#include "KestroveKit/Records/UserDefaults.h"
#include "KestroveKit/Store/CompanyMemory.h"
#include "KestroveKit/Store/TokenStore.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kestrove {
namespace {

TEST(CompanyMemoryTest, TheUserDefaultsKeepTheIdUnderItsKey)
{
    auto defaults = std::make_shared<InMemoryUserDefaults>();
    UserDefaultsCompanyMemory memory(defaults);
    EXPECT_EQ(memory.read(), std::nullopt);
    memory.write(5);
    EXPECT_EQ(memory.read(), 5);
    EXPECT_EQ(defaults->data("companyId"), "5");
    memory.write(std::nullopt);
    EXPECT_EQ(memory.read(), std::nullopt);
    EXPECT_EQ(defaults->data("companyId"), std::nullopt);

    // The whole text has to be an integer that fits: 5x is not read as 5, nor 1.5 as 1, and twenty
    // nines exceed 64 bits. Such text reads as no id rather than failing.
    for (const char* stored : {"acme", "5x", "", "1.5", "99999999999999999999"}) {
        defaults->setData("companyId", stored);
        EXPECT_EQ(memory.read(), std::nullopt) << stored;
    }
}

TEST(CompanyMemoryTest, InMemoryKeepersStartWithWhatTheyAreGiven)
{
    InMemoryCompanyMemory memory(3);
    EXPECT_EQ(memory.read(), 3);
    memory.write(std::nullopt);
    EXPECT_EQ(memory.read(), std::nullopt);

    InMemoryTokenStore tokens;
    tokens.remove();
    EXPECT_EQ(tokens.load(), std::nullopt);
    tokens.save("t-1");
    tokens.remove();
    tokens.save("t-2");
    EXPECT_EQ(tokens.load(), "t-2");
}

TEST(CompanyMemoryTest, ThreadsSeeWholeValuesOnly)
{
    InMemoryTokenStore tokens("a-long-token-of-the-first-kind");
    InMemoryCompanyMemory memory(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // i is captured by value because the loop changes it; the rest is captured by reference,
        // which holds because the threads are joined before tokens and memory go.
        threads.emplace_back([&, i] {
            for (int n = 0; n < 500; ++n) {
                if (i % 2 == 0) {
                    // The two tokens differ in length and content, so a half-written value would
                    // equal neither.
                    tokens.save(n % 2 ? "a-long-token-of-the-first-kind" : "short");
                    memory.write(n % 2 ? 1 : 2);
                } else {
                    const auto token = tokens.load();
                    EXPECT_TRUE(token == "a-long-token-of-the-first-kind" || token == "short");
                    const auto id = memory.read();
                    EXPECT_TRUE(id == 1 || id == 2);
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
}

} // namespace
} // namespace kestrove
