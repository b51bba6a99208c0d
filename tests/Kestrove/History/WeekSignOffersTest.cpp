/*
 * Checks the memory of whether the week sign is to be offered. A decision is kept for one company
 * and one day along with the time it was made; recall gives it back as yes or no, or gives nothing
 * when none applies. The memory is shared by everything in the process, so the fixture empties it
 * before and after each test.
 */
#include "Kestrove/History/WeekSignOffers.h"

#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace Offers = app::WeekSignOffers;

constexpr CalendarDate friday{2026, 3, 6};
constexpr CalendarDate lastFriday{2026, 2, 27};

class WeekSignOffersTest : public ::testing::Test {
protected:
    void SetUp() override { Offers::forgetAll(); }
    void TearDown() override { Offers::forgetAll(); }
};

TEST_F(WeekSignOffersTest, AYesHoldsAllDayAndANoForHalfAnHour)
{
    struct Case {
        bool decision;
        const char* asked;
        // Empty means that nothing is remembered, which differs from a remembered no.
        std::optional<bool> recalled;
    };
    // Ages count from 09:00:00. The no is recalled at 1,799 seconds and gone at 1,800, so the half
    // hour excludes its own end. The yes is asked for eight hours later.
    const std::vector<Case> cases{
        {true, "2026-03-06T17:00:00Z", true},
        {false, "2026-03-06T09:29:59Z", false},
        {false, "2026-03-06T09:30:00Z", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Offers::forgetAll();
        Offers::remember(c.decision, 3, friday, at("2026-03-06T09:00:00Z"));
        EXPECT_EQ(Offers::recall(3, friday, at(c.asked)), c.recalled);
        // Only for that company and day.
        EXPECT_EQ(Offers::recall(4, friday, at(c.asked)), std::nullopt);
        EXPECT_EQ(Offers::recall(3, friday.addingDays(7), at(c.asked)), std::nullopt);
    }
}

TEST_F(WeekSignOffersTest, ADecisionForAnotherDayDropsEveryOlderDayButKeepsTheSameDaysCompanies)
{
    Offers::remember(true, 3, lastFriday, at("2026-02-27T09:00:00Z"));
    Offers::remember(true, 4, lastFriday, at("2026-02-27T09:00:00Z"));
    EXPECT_EQ(Offers::recall(3, lastFriday, at("2026-02-27T10:00:00Z")), true);
    Offers::remember(true, 5, friday, at("2026-03-06T08:00:00Z"));

    // The second decision for the new day must clear nothing of that day: company 5's yes from an
    // hour before is still expected below.
    Offers::remember(false, 3, friday, at("2026-03-06T09:00:00Z"));
    const auto now = at("2026-03-06T09:10:00Z");
    EXPECT_EQ(Offers::recall(3, lastFriday, now), std::nullopt);
    EXPECT_EQ(Offers::recall(4, lastFriday, now), std::nullopt);
    EXPECT_EQ(Offers::recall(5, friday, now), true);
    EXPECT_EQ(Offers::recall(3, friday, now), false);

    // A later decision for the same key replaces the earlier one.
    Offers::remember(true, 3, friday, now);
    // Almost fourteen hours on, the no would long have lapsed, so a yes here can only be the later
    // decision.
    EXPECT_EQ(Offers::recall(3, friday, at("2026-03-06T23:00:00Z")), true);
}

} // namespace
} // namespace kestrove::test
