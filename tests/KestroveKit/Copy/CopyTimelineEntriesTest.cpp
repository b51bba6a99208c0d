/*
 * Checks the text for items that come next and for timeline entries: which item leads, how long a
 * stage has lasted, who gets credit, and how a text is split or classified. The item() helper sets
 * the fields that choose a phrase and leaves person and since empty, so a test adds those when it
 * needs a detail line. Instants are fixed and handed in, so no result depends on when the tests
 * run. Where the user's locale affects the text, the expected value is computed instead of written
 * out.
 */
#include "KestroveKit/Copy/CopyTimelineEntries.h"

#include "Platform/Calendar.h"
#include "Platform/DateFormatting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using namespace std::chrono_literals;
using platform::Instant;
using ItemStage = ComingNextItem::Stage;
namespace TL = Copy::Timeline;

// The two flags default to false, so an item made from an id and a stage waits on nobody.
ComingNextItem item(std::int64_t id, ItemStage stage, bool reviewForYou = false, bool questionForYou = false)
{
    ComingNextItem i;
    i.taskId = id;
    i.stage = stage;
    i.reviewWaitsOnYou = reviewForYou;
    i.questionForYou = questionForYou;
    return i;
}

// List order decides among items that wait on you, whatever they wait for. Item 2 has a question
// and item 3 a review, yet item 2 leads because it comes earlier. When none waits on you the first
// item leads, and an empty list has no lead.
TEST(CopyTimelineComingNext, LeadItemIsTheFirstThatWaitsOnYou)
{
    EXPECT_EQ(TL::leadItem({}), std::nullopt);
    EXPECT_EQ(TL::leadItem({item(1, ItemStage::review), item(2, ItemStage::inProgress)})->taskId, 1);
    EXPECT_EQ(TL::leadItem({item(1, ItemStage::review), item(2, ItemStage::inProgress, false, true),
                            item(3, ItemStage::review, true)})->taskId,
              2);
}

// A review outranks a question, and a question outranks the stage, which is used when neither flag
// is set.
TEST(CopyTimelineComingNext, ItemPhrasePutsTheReviewFirst)
{
    EXPECT_EQ(TL::itemPhrase(item(1, ItemStage::inProgress, true, true)), "waits for your review");
    EXPECT_EQ(TL::itemPhrase(item(1, ItemStage::inProgress, false, true)), "is paused on a question for you");
    EXPECT_EQ(TL::itemPhrase(item(1, ItemStage::inProgress)), "is being built");
    EXPECT_EQ(TL::itemPhrase(item(1, ItemStage::review)), "is in Review");
}

// The two counts include the lead, so one is taken off the count of the lead's own stage. With a
// lead in Review, 3 and 2 become "2 in Review" and "2 being built". A part that reaches zero is
// dropped, and nullopt is returned when both are zero.
TEST(CopyTimelineComingNext, AlsoLineLeavesOutTheLead)
{
    EXPECT_EQ(TL::alsoLine(item(1, ItemStage::review), 1, 0), std::nullopt);
    EXPECT_EQ(TL::alsoLine(item(1, ItemStage::review), 3, 2), "2 in Review \u00B7 2 being built");
    EXPECT_EQ(TL::alsoLine(item(1, ItemStage::inProgress), 1, 1), "1 in Review");
    EXPECT_EQ(TL::alsoLine(item(1, ItemStage::inProgress), 0, 13), "12 being built");
}

// A stage with a count of zero is left out, except that two zeros still give the sentence about
// building. Numbers are words up to twelve and digits from 13, and each verb agrees with its own
// count.
TEST(CopyTimelineComingNext, SummarySentence)
{
    const struct {
        std::int64_t inReview, inProgress;
        const char* expected;
    } cases[] = {
        {0, 1, "One is being built."},
        {0, 2, "Two are being built."},
        {0, 13, "13 are being built."},
        {3, 0, "Three wait for review."},
        {1, 1, "One waits for review, one is being built."},
        {12, 4, "Twelve wait for review, four are being built."},
        {0, 0, "Zero are being built."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TL::comingNextSummary(c.inReview, c.inProgress), c.expected);
}

// Durations are cut down, not rounded to the nearest unit: 1439 minutes are 23 hours, and 2879
// minutes are still one day. Days begin at 1440 minutes and do not turn into weeks, as the 21 days
// show. A start that lies in the future reads as under an hour.
TEST(CopyTimelineComingNext, StageDurationRoundsDownToWholeHoursAndDays)
{
    const Instant now = platform::Calendar::utc().instant(2025, 3, 6, 12);
    const struct {
        std::chrono::seconds ago;
        const char* expected;
    } cases[] = {
        {-2h, "in progress for under an hour"},
        {59min + 59s, "in progress for under an hour"},
        {60min, "in progress for an hour"},
        {119min, "in progress for an hour"},
        {120min, "in progress for 2 hours"},
        {1439min, "in progress for 23 hours"},
        {1440min, "in progress for a day"},
        {2879min, "in progress for a day"},
        {2880min, "in progress for 2 days"},
        {24h * 21, "in progress for 21 days"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TL::stageDuration(ItemStage::inProgress, now - c.ago, now), c.expected);
    EXPECT_EQ(TL::stageDuration(ItemStage::review, now - 3h, now), "in Review for 3 hours");

    ComingNextItem withBoth = item(1, ItemStage::review);
    withBoth.person = Person{1, "Ana", "A", ActorKind::unknown};
    withBoth.since = now - 3h;
    EXPECT_EQ(TL::itemDetail(withBoth, now), "Ana \u00B7 in Review for 3 hours");
    // Each variant is a copy with one field cleared, which shows that the separator appears when
    // both parts exist. With neither part the detail is an empty string, not nullopt.
    ComingNextItem sinceOnly = withBoth;
    sinceOnly.person.reset();
    EXPECT_EQ(TL::itemDetail(sinceOnly, now), "in Review for 3 hours");
    ComingNextItem personOnly = withBoth;
    personOnly.since.reset();
    EXPECT_EQ(TL::itemDetail(personOnly, now), "Ana");
    EXPECT_EQ(TL::itemDetail(item(1, ItemStage::review), now), "");
}

// A count of one drops the number from the button and makes the Board sentence singular. The
// button uses digits, while the sentence uses words up to twelve.
TEST(CopyTimelineComingNext, ShowAllAndMoreOnBoard)
{
    EXPECT_EQ(TL::showAll(1), "Show");
    EXPECT_EQ(TL::showAll(0), "Show all 0");
    EXPECT_EQ(TL::showAll(14), "Show all 14");
    EXPECT_EQ(TL::moreOnBoard(1), "One more is on the Board.");
    EXPECT_EQ(TL::moreOnBoard(12), "Twelve more are on the Board.");
    EXPECT_EQ(TL::moreOnBoard(13), "13 more are on the Board.");
}

// A complete entry carries no tag. The pull request part of the meta line appears only when there
// is a pull request.
TEST(CopyTimelineEntry, TagsMetaLineAndCredits)
{
    EXPECT_EQ(TL::statusTag(TimelineEntry::Status::complete), std::nullopt);
    EXPECT_EQ(TL::statusTag(TimelineEntry::Status::inReview), "In review");
    EXPECT_EQ(TL::statusTag(TimelineEntry::Status::sentBack), "Sent back");
    EXPECT_EQ(TL::metaLine("KV-12", std::nullopt), "KV-12");
    EXPECT_EQ(TL::metaLine("KV-12", TimelinePullRequest{481, std::nullopt}), "KV-12 \u00B7 Pull request 481");

    // Takes the names by value so that each can be moved into its Person. The id and the other
    // fields are fillers, since the credits are made of names.
    const auto people = [](std::vector<std::string> names) {
        std::vector<Person> list;
        for (auto& name : names)
            list.push_back({0, std::move(name), "", ActorKind::unknown});
        return list;
    };
    EXPECT_EQ(TL::creditNames({}), "");
    EXPECT_EQ(TL::creditNames(people({"Ana"})), "Ana");
    EXPECT_EQ(TL::creditNames(people({"Ana", "Ben"})), "Ana and Ben");
    EXPECT_EQ(TL::creditNames(people({"Ana", "Ben", "Cleo", "Dan"})), "Ana, Ben, Cleo and Dan");
}

TEST(CopyTimelineEntry, SinceShowsTheClockOfTheTimeReference)
{
    // Tokyo is nine hours ahead of UTC, so a Zulu time that wrongly used the calendar's zone would
    // read 18:05 instead of 09:05.
    const platform::Calendar tokyo = *platform::Calendar::zone("Asia/Tokyo");
    EXPECT_EQ(TL::since(platform::Calendar::utc().instant(2025, 3, 6, 9, 5), tokyo, TimeReference::zulu),
              "Since 09:05Z");
    // Local time: the user's locale, in the calendar's zone rather than the process's.
    const Instant instant = platform::Calendar::utc().instant(2025, 3, 6, 9, 5);
    // The locale belongs to the machine that runs the test, so the expected clock text is
    // formatted with that same locale.
    EXPECT_EQ(TL::since(instant, tokyo, TimeReference::local),
              "Since " + LocalTime::text(instant, "Asia/Tokyo", platform::userLocale()));
    // The same instant must read differently under the two calendars, which proves that the
    // calendar passed in sets the zone.
    EXPECT_NE(TL::since(instant, tokyo, TimeReference::local),
              TL::since(instant, platform::Calendar::utc(), TimeReference::local));
}

// The split falls at the first full stop followed by a space, and that space belongs to neither
// half. A line break does not count as the blank, and neither does the dot inside v1.2. A stop at
// the very end leaves nothing to split off, so the result is nullopt.
TEST(CopyTimelineEntry, FirstSentenceSplitsOnlyAtAFullStopAndABlank)
{
    using Split = std::optional<std::pair<std::string, std::string>>;
    EXPECT_EQ(TL::firstSentence("Export works. Try it on a big board."),
              Split({"Export works.", "Try it on a big board."}));
    EXPECT_EQ(TL::firstSentence("One. Two. Three."), Split({"One.", "Two. Three."}));
    EXPECT_EQ(TL::firstSentence("Ends here."), std::nullopt);
    EXPECT_EQ(TL::firstSentence("Line one.\nLine two."), std::nullopt);
    EXPECT_EQ(TL::firstSentence("v1.2 ships"), std::nullopt);
    EXPECT_EQ(TL::firstSentence(". rest"), Split({".", "rest"}));
}

// Letter case is ignored, but the phrase has to open the text, so "Still not checked" does not
// match. "Nothing checked" and "Notchecked" show that "not" must stand as a word of its own.
TEST(CopyTimelineEntry, SoundsUncheckedLooksOnlyAtTheStart)
{
    const std::pair<const char*, bool> cases[] = {
        {"Not checked on Safari", true},   {"NOT YET TESTED", true},       {"not verified with real data", true},
        {"Unchecked: the export", true},   {"untested on Linux", true},    {"Not yet verified", true},
        {"Still not checked", false},      {"Checked on Safari", false},   {"", false},
        {"Nothing checked", false},        {"not tested.", true},          {"Notchecked", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TL::soundsUnchecked(text), expected) << text;
}

} // namespace
} // namespace kestrove
