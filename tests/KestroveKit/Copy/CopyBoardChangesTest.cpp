/*
 * Pins the wording of changes on a board: when one happened, what it was, who made it and how many
 * there are. The when function picks the form of the time, and the longer lines show that same
 * form inside their own text. Tests build a change with changeOf, then compare its sentence,
 * by-line or detail line with the expected text. Now and the calendar are arguments, because the
 * calendar's zone decides which day an instant belongs to.
 */
#include "KestroveKit/Copy/CopyBoardChanges.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace Copy::BoardChanges;

// Tuesday 10 March 2026, 21:30 in London (GMT); New York is four hours behind (EDT).
const platform::Calendar boardLondon = *platform::Calendar::zone("Europe/London");
const platform::Calendar newYork = *platform::Calendar::zone("America/New_York");
const platform::Instant boardNow = boardLondon.instant(2026, 3, 10, 21, 30);

// Actor and stage default to none, so a case states only the parts that should show in its text.
BoardChange changeOf(BoardChangeWord word, platform::Instant at, std::optional<BoardChangeActor> by = std::nullopt,
                     std::optional<std::string> fromStage = std::nullopt)
{
    BoardChange change;
    change.word = word;
    change.occurredAt = at;
    change.by = std::move(by);
    change.fromStage = std::move(fromStage);
    return change;
}

TEST(CopyBoardChanges, WhenIsTimeTodayWeekdayThisWeekElseDayAndMonth)
{
    // The same day gives the time alone. 4 March is six days back and gets its weekday. 3 March is
    // seven days back, where a weekday would repeat today's Tuesday, so it gets a date. Tomorrow
    // also gets a date, not a weekday, and 24 December shows no year.
    const std::pair<platform::Instant, const char*> cases[] = {
        {boardLondon.instant(2026, 3, 10, 18, 20), "18:20"},
        {boardLondon.instant(2026, 3, 10, 0, 5), "00:05"},
        {boardLondon.instant(2026, 3, 9, 23, 59), "Mon 23:59"},
        {boardLondon.instant(2026, 3, 4, 9, 5), "Wed 09:05"},
        {boardLondon.instant(2026, 3, 3, 9, 5), "3 Mar"},
        {boardLondon.instant(2025, 12, 24, 9, 5), "24 Dec"},
        {boardLondon.instant(2026, 3, 11, 9, 0), "11 Mar"},
    };
    for (const auto& [at, expected] : cases) {
        EXPECT_EQ(when(at, boardNow, boardLondon), expected) << expected;
    }
}

TEST(CopyBoardChanges, DaysTurnInTheCalendarsZone)
{
    // 02:00 UTC on the 10th is still the 9th in New York.
    const platform::Instant at = boardLondon.instant(2026, 3, 10, 2, 0);
    // One instant and one now give two texts, as only the calendar changes between these calls.
    EXPECT_EQ(when(at, boardNow, boardLondon), "02:00");
    EXPECT_EQ(when(at, boardNow, newYork), "Mon 22:00");
    // The preposition follows the form of the time: "at" before a bare time, "on" once a weekday
    // or date leads.
    EXPECT_EQ(sentence(changeOf(BoardChangeWord::asked, at), boardNow, newYork), "Asked on Mon 22:00.");
}

TEST(CopyBoardChanges, SentenceHeadsWithAndWithoutActor)
{
    const platform::Instant today = boardLondon.instant(2026, 3, 10, 9, 5);
    const platform::Instant yesterday = boardLondon.instant(2026, 3, 9, 18, 20);
    const BoardChangeActor agent{"Ada", "Claude Code"};
    const BoardChangeActor person{"Ben", std::nullopt};
    struct Case {
        BoardChange change;
        const char* expected;
    };
    // Moved leaves out its actor and names the stage it came from, if there is one. The other
    // known words name the actor, as "Claude Code for Ada" when an agent acted for a person and as
    // "Ben" when not. Missing parts drop out with their punctuation, and an unknown word gives an
    // empty sentence.
    const Case cases[] = {
        {changeOf(BoardChangeWord::moved, today, person, "Ready"), "Moved from Ready at 09:05."},
        {changeOf(BoardChangeWord::moved, today, person), "Moved at 09:05."},
        {changeOf(BoardChangeWord::new_, today, person), "New, raised by Ben at 09:05."},
        {changeOf(BoardChangeWord::new_, today), "New at 09:05."},
        {changeOf(BoardChangeWord::blocked, yesterday, agent), "Blocked by Claude Code for Ada on Mon 18:20."},
        {changeOf(BoardChangeWord::asked, today, person), "Asked by Ben at 09:05."},
        {changeOf(BoardChangeWord::review, today, agent), "For your review, from Claude Code for Ada at 09:05."},
        {changeOf(BoardChangeWord::review, today), "For your review at 09:05."},
        {changeOf(BoardChangeWord::clear, boardLondon.instant(2026, 3, 3, 9, 5), person), "Clear, by Ben on 3 Mar."},
        {changeOf(BoardChangeWord::unknown, today, person), ""},
    };
    for (const auto& [change, expected] : cases) {
        EXPECT_EQ(sentence(change, boardNow, boardLondon), expected);
    }
}

TEST(CopyBoardChanges, ByLineAndDetailLine)
{
    const platform::Instant today = boardLondon.instant(2026, 3, 10, 9, 5);
    const BoardChangeActor agent{"Ada", "Claude Code"};
    const auto moved = changeOf(BoardChangeWord::moved, today, agent);
    // Moved has no by-line even with an actor set, so its detail line starts with the stage or is
    // just the time.
    EXPECT_EQ(byLine(moved), "");
    EXPECT_EQ(detailLine(moved, boardNow, boardLondon), "09:05");
    const auto movedFrom = changeOf(BoardChangeWord::moved, today, agent, "Ready");
    // The middle dot joins two parts and must not appear when the first is empty, as in the case
    // above.
    EXPECT_EQ(detailLine(movedFrom, boardNow, boardLondon), "from Ready · 09:05");
    const auto blocked = changeOf(BoardChangeWord::blocked, today, agent);
    // The by-line names only the person, Ada, although the full sentence would name the agent too.
    EXPECT_EQ(byLine(blocked), "by Ada");
    EXPECT_EQ(detailLine(blocked, boardNow, boardLondon), "by Ada · 09:05");
    EXPECT_EQ(byLine(changeOf(BoardChangeWord::blocked, today)), "");
}

TEST(CopyBoardChanges, CountsAndMarks)
{
    // Counts up to nine are spelled out and larger ones use digits, so 9 gives "Nine" and 10 gives
    // "10". Only one takes the singular "change". The closing comma lets a time follow directly.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "Zero changes since you last looked,"}, {1, "One change since you last looked,"},
        {2, "Two changes since you last looked,"},  {3, "Three changes since you last looked,"},
        {9, "Nine changes since you last looked,"}, {10, "10 changes since you last looked,"},
        {12, "12 changes since you last looked,"},  {21, "21 changes since you last looked,"},
    };
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(countSince(count), expected);
    }
    // The time after the comma takes the form used by when, here a weekday because the last look
    // was yesterday.
    EXPECT_EQ(stripSentence(3, boardLondon.instant(2026, 3, 9, 8, 0), boardNow, boardLondon),
              "Three changes since you last looked, Mon 08:00. Your own are left out.");
    // Zero keeps its plus sign rather than becoming empty.
    EXPECT_EQ(plusCount(0), "+0");
    EXPECT_EQ(arrivedSince(1), "1 arrived since you last looked");
    EXPECT_EQ(arrivedAt(boardLondon.instant(2026, 3, 10, 9, 5), boardNow, boardLondon), "· arrived 09:05");
    EXPECT_EQ(markWord(BoardChangeWord::new_), "New");
    EXPECT_EQ(markWord(BoardChangeWord::review), "Review");
    // An unknown word has no mark, in line with its empty sentence.
    EXPECT_EQ(markWord(BoardChangeWord::unknown), "");
}

} // namespace
} // namespace kestrove::test
