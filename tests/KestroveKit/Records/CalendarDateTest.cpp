/*
 * Checks a calendar day without a time: strict and lenient parsing, writing, JSON, day arithmetic,
 * ordering and conversion to instants in UTC. Factories and parsers answer with an empty optional
 * for a day that does not exist, whereas a value filled in field by field can hold one. The last
 * test pins down what the operations return for such a value.
 */
#include "KestroveKit/Records/CalendarDate.h"

#include "KestroveKit/Wire/RecordCoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace kestrove {
namespace {

// Gives an optional, and the tests below dereference it unchecked, so they must pass days that
// exist.
std::optional<CalendarDate> madeDay(int year, int month, int d) { return CalendarDate::make(year, month, d); }

TEST(CalendarDate, StrictParsingTakesOnlyRealDaysInTheExactForm)
{
    // The strict form fixes the width of each part, so "2026-2-4" fails. A plus sign may take one
    // of the two month places: "2026-+1-05" reads as 5 January. Shape alone is not enough, since
    // 29 February passes for 2024 and fails for 2025.
    const struct {
        const char* text;
        std::optional<CalendarDate> expected;
    } cases[] = {
        {"2026-11-24", CalendarDate{2026, 11, 24}},
        {"2024-02-29", CalendarDate{2024, 2, 29}},
        {"0999-01-05", CalendarDate{999, 1, 5}},
        {"2026-+1-05", CalendarDate{2026, 1, 5}},
        {"2025-02-29", std::nullopt},
        {"2026-02-30", std::nullopt},
        {"2026-04-31", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"2026-2-4", std::nullopt},
        {"26-11-24", std::nullopt},
        {"2026-11-24T10:00:00Z", std::nullopt},
        {"2026--11-24", std::nullopt},
        {"2026-11-24-", std::nullopt},
        {"2026/11/24", std::nullopt},
        {"2026-1a-05", std::nullopt},
        {" 2026-11-24", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarDate::parse(c.text), c.expected) << c.text;
}

TEST(CalendarDate, LenientReadingTrimsBlanksAndTakesShortMonthsAndDays)
{
    // Blanks here are spaces and tabs; a trailing newline still fails. Month and day may have one
    // digit, but the year needs four and a three-digit month such as "011" is refused.
    const struct {
        const char* text;
        std::optional<CalendarDate> expected;
    } cases[] = {
        {"2026-11-24", CalendarDate{2026, 11, 24}},
        {" \t2026-11-24\t ", CalendarDate{2026, 11, 24}},
        {"2026-1-5", CalendarDate{2026, 1, 5}},
        {"2028-2-29", CalendarDate{2028, 2, 29}},
        {"2026-11-24\n", std::nullopt},
        {"2026-02-30", std::nullopt},
        {"26-11-24", std::nullopt},
        {"2026-011-24", std::nullopt},
        {"2026--24", std::nullopt},
        {"2026-11-24-", std::nullopt},
        {"2026-13-1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarDate::fromText(c.text), c.expected) << c.text;
}

TEST(CalendarDate, WritesZeroPaddedTextThatReadsBack)
{
    for (const CalendarDate date : {CalendarDate{2026, 11, 24}, CalendarDate{999, 1, 5}, CalendarDate{2026, 1, 5}}) {
        EXPECT_EQ(CalendarDate::parse(date.text()), date) << date.text();
        EXPECT_EQ(decodeJSON<CalendarDate>(encodeJSON(date)), date);
    }
    EXPECT_EQ((CalendarDate{999, 1, 5}.text()), "0999-01-05");
    // Years below 1000 are padded to four digits, which the strict parser needs to read them back.
    EXPECT_EQ((CalendarDate{99, 7, 4}.text()), "0099-07-04");
    EXPECT_EQ(encodeJSON(CalendarDate{2026, 1, 5}), "\"2026-01-05\"");
}

TEST(CalendarDate, DecodingFailsOnTextsThatAreNoDayAndOnOtherTypes)
{
    // A string that is no date counts as corrupted data and its text is quoted in the message,
    // while a number is a type mismatch. FAIL() leaves the test, so the second attempt runs only
    // once the first has thrown.
    try {
        decodeJSON<CalendarDate>("\"24.11.2026\"");
        FAIL() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), JSONDecodingError::Kind::dataCorrupted);
        EXPECT_EQ(error.description(), "Expected a date such as 2026-11-24, found 24.11.2026");
    }
    try {
        decodeJSON<CalendarDate>("20261124");
        FAIL() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), JSONDecodingError::Kind::typeMismatch);
    }
}

TEST(CalendarDate, ArithmeticCarriesAcrossMonthsAndYears)
{
    EXPECT_EQ(madeDay(2026, 12, 31)->addingDays(1), madeDay(2027, 1, 1));
    EXPECT_EQ(madeDay(2026, 3, 1)->addingDays(-1), madeDay(2026, 2, 28));
    EXPECT_EQ(madeDay(2024, 3, 1)->addingDays(-1), madeDay(2024, 2, 29));
    // The count runs from the object to the argument, so an earlier argument gives a negative
    // number: from the 24th to the 20th is -4.
    EXPECT_EQ(madeDay(2026, 11, 24)->daysUntil(*madeDay(2026, 11, 20)), -4);
    EXPECT_EQ(madeDay(2026, 11, 24)->daysUntil(*madeDay(2026, 11, 24)), 0);
    EXPECT_EQ(madeDay(2026, 1, 1)->daysUntil(*madeDay(2027, 1, 1)), 365);
    // Weekdays run from 1 for Sunday to 7 for Saturday; 24 November 2026 is a Tuesday, hence 3.
    EXPECT_EQ(madeDay(2026, 11, 24)->weekday(), 3);
    EXPECT_EQ(madeDay(2026, 11, 22)->weekday(), 1);
    EXPECT_EQ(madeDay(2026, 11, 28)->weekday(), 7);
}

TEST(CalendarDate, OrdersByYearMonthDayAndHashesEqualValuesAlike)
{
    // In each pair the earlier date has the larger day or month, so comparing the fields in the
    // wrong order would fail.
    EXPECT_LT(*madeDay(2026, 11, 24), *madeDay(2026, 12, 1));
    EXPECT_LT(*madeDay(2026, 12, 1), *madeDay(2027, 1, 1));
    EXPECT_LT(*madeDay(2026, 1, 31), *madeDay(2026, 2, 1));
    EXPECT_EQ(std::hash<CalendarDate>{}(*madeDay(2026, 11, 24)), std::hash<CalendarDate>{}(*CalendarDate::parse("2026-11-24")));
}

TEST(CalendarDate, MeetsInstantsAtTheStartOfTheDayInUTC)
{
    const CalendarDate date{2026, 11, 24};
    EXPECT_EQ(date.startUTC(), *platform::parseISO8601("2026-11-24T00:00:00Z"));
    EXPECT_EQ(CalendarDate::fromInstantUTC(*platform::parseISO8601("2026-11-24T23:59:59.999Z")), date);
    // 23:30 at an offset of -01:00 is 00:30 UTC on the next day, so the date moves on by one.
    EXPECT_EQ(CalendarDate::fromInstantUTC(*platform::parseISO8601("2026-11-24T23:30:00-01:00")), date.addingDays(1));
    EXPECT_EQ((CalendarDate{1, 1, 1}.startUTC()), Instant::min()) << "outside the clock's range";
}

TEST(CalendarDate, ValuesBuiltFieldByFieldThatNameNoDayFallBack)
{
    // Brace initialisation skips the check that make() performs, which is how 30 February gets in.
    const CalendarDate invalid{2026, 2, 30};
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(invalid.startUTC(), Instant::min());
    EXPECT_EQ(invalid.addingDays(3), invalid);
    // Zero is also the answer for two equal days, so a caller who needs to tell them apart has to
    // ask isValid().
    EXPECT_EQ(invalid.daysUntil(CalendarDate{2026, 3, 1}), 0);
    EXPECT_EQ(CalendarDate::make(40000, 1, 1), std::nullopt);
}

} // namespace
} // namespace kestrove
