/*
 * Checks, without building a widget, the functions that turn coming-next items, two counts and a
 * moment into words, order, turns, colours and timings. Most tests walk a table of cases, and
 * SCOPED_TRACE names the case a failure belongs to. The counts are handed over beside the items,
 * because more Tasks can be in a stage than the items list. The last test asks RiseInTurn for an
 * entrance by turn and then for its look at a given time, the pair the unfolded blocks rise by.
 */
#include "Kestrove/ProjectPages/TimelineComingNextModel.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/ProjectPages/RiseInTurn.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/ProjectPages/ComingNextTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using NextStage = ComingNextItem::Stage;
namespace P = Tokens::Palette;

// Keeps the order of the items, so comparing two id lists checks which items are there and where
// they stand, and a failure prints plain numbers.
std::vector<std::int64_t> ids(const std::vector<ComingNextItem>& items)
{
    std::vector<std::int64_t> out;
    for (const auto& shown : items) out.push_back(shown.taskId);
    return out;
}

// An item that waits on the user leads wherever it stands in the list. Only when none does is the
// first item the lead.
TEST(TimelineComingNextModel, TheFoldedLineLeadsWithWhatWaitsOnYou)
{
    std::vector<ComingNextItem> seven;
    for (int id = 1; id <= 7; ++id) seven.push_back(comingNextItem(id, id <= 3 ? NextStage::review : NextStage::inProgress));
    // Index 2 is Task 3, which is in Review. The question still puts it ahead of Tasks 1 and 2 and
    // words its status, so the stage is not what the lead's status says here.
    seven[2].questionForYou = true;
    const struct {
        const char* name;
        std::vector<ComingNextItem> items;
        // Totals come from the counts, not from the list: the third case lists one item in Review
        // but counts 2, so it expects "2 in Review" and, with 1 in progress, "Show all 3".
        std::int64_t inReview;
        std::int64_t inProgress;
        bool amber;
        // At most six marks are expected: seven items give marks 1 to 6, in the order of the list.
        std::vector<std::int64_t> marks;
        std::optional<std::int64_t> lead;
        std::string status;
        // The lead is taken off the count of its own stage and a stage left at zero is not named.
        // With 3 in Review and Task 3 leading, "2 in Review" remains; with one Task in all,
        // nothing is left to say.
        std::optional<std::string> others;
        // A total of one reads "Show", without a number. Other totals are counted out, zero
        // included.
        std::string opener;
        std::string label;
    } cases[] = {
        {"seven items, the third waits", seven, 3, 4, true, {1, 2, 3, 4, 5, 6}, 3, "is paused on a question for you",
         "2 in Review \u00B7 4 being built", "Show all 7",
         "Being built: Task 3 is paused on a question for you, 2 in Review \u00B7 4 being built"},
        {"one Task in Review alone", {comingNextItem(9, NextStage::review)}, 1, 0, false, {9}, 9, "is in Review", std::nullopt, "Show",
         "Being built: Task 9 is in Review"},
        {"nothing waits: the first leads", {comingNextItem(4, NextStage::inProgress), comingNextItem(5, NextStage::review)}, 2, 1, false, {4, 5}, 4,
         "is being built", "2 in Review", "Show all 3", "Being built: Task 4 is being built, 2 in Review"},
        {"a review that waits", {comingNextItem(4, NextStage::inProgress), comingNextItem(5, NextStage::review, true)}, 1, 1, true, {4, 5}, 5,
         "waits for your review", "1 being built", "Show all 2",
         "Being built: Task 5 waits for your review, 1 being built"},
        {"empty", {}, 0, 0, false, {}, std::nullopt, "", std::nullopt, "Show all 0", "Being built"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = app::comingNextLine(c.items, c.inReview, c.inProgress);
        EXPECT_EQ(line.waitsOnYou, c.amber);
        EXPECT_EQ(ids(line.marks), c.marks);
        EXPECT_EQ(line.lead ? std::optional(line.lead->taskId) : std::nullopt, c.lead);
        EXPECT_EQ(line.leadStatus, c.status);
        EXPECT_EQ(line.others, c.others);
        EXPECT_EQ(line.opener, c.opener);
        EXPECT_EQ(line.accessibilityLabel, c.label);
    }
}

TEST(TimelineComingNextModel, SectionsKeepThePageOrderAndRiseInTurn)
{
    struct Shown {
        NextStage stage;
        std::vector<std::int64_t> rows;
        int headerTurn;
        int firstRowTurn;
        // Worded from the stage's count less the rows listed: 5 in Review with 2 rows leaves
        // "Three more". A stage counted but without a listed item gets no section, so it has no
        // such line either and is told only in the summary.
        std::optional<std::string> more;
        int moreTurn;
    };
    const struct {
        const char* name;
        std::vector<ComingNextItem> items;
        std::int64_t inReview;
        std::int64_t inProgress;
        std::string summary;
        std::vector<Shown> sections;
    } cases[] = {
        {"both, more in Review than shown",
         {comingNextItem(8, NextStage::inProgress), comingNextItem(3, NextStage::review), comingNextItem(1, NextStage::review)},
         5,
         1,
         "Five wait for review, one is being built.",
         {{NextStage::review, {3, 1}, 0, 1, "Three more are on the Board.", 3}, {NextStage::inProgress, {8}, 3, 4, {}, 5}}},
        {"only in progress",
         {comingNextItem(2, NextStage::inProgress), comingNextItem(6, NextStage::inProgress), comingNextItem(4, NextStage::inProgress)},
         0,
         3,
         "Three are being built.",
         {{NextStage::inProgress, {2, 6, 4}, 0, 1, {}, 4}}},
        {"only Review, more in progress on the Board", {comingNextItem(5, NextStage::review)}, 1, 2, "One waits for review, two are being built.",
         {{NextStage::review, {5}, 0, 1, {}, 2}}},
        {"empty", {}, 0, 0, "Zero are being built.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto unfolded = app::comingNextUnfolded(c.items, c.inReview, c.inProgress);
        EXPECT_EQ(unfolded.summary, c.summary);
        // An assertion that stops the test, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(unfolded.sections.size(), c.sections.size());
        for (std::size_t i = 0; i < c.sections.size(); ++i) {
            const auto& shown = unfolded.sections[i];
            const auto& expected = c.sections[i];
            EXPECT_EQ(shown.stage, expected.stage);
            EXPECT_EQ(shown.title, expected.stage == NextStage::review ? "In Review" : "In progress");
            EXPECT_EQ(ids(shown.rows), expected.rows);
            EXPECT_EQ(shown.headerTurn, expected.headerTurn);
            EXPECT_EQ(shown.firstRowTurn, expected.firstRowTurn);
            EXPECT_EQ(shown.more, expected.more);
            // A turn for the closing line matters only when there is such a line, so the table's
            // value is not compared otherwise.
            if (shown.more) {
                EXPECT_EQ(shown.moreTurn, expected.moreTurn);
            }
        }
    }
}

TEST(TimelineComingNextModel, RowsTellWhatWaitsOnYouAndOpenOnlyWithAnAction)
{
    // A fixed moment, so the durations worded below do not depend on when the test runs.
    const platform::Instant now = platform::Instant(std::chrono::hours(24 * 20000));
    auto withPerson = comingNextItem(1, NextStage::review, true);
    withPerson.person = Person{7, "Ana Diaz", "AD", ActorKind::unknown};
    // Durations round down to whole units: 150 minutes reads "2 hours", and 3 days and 5 minutes
    // reads "3 days".
    withPerson.since = now - 150min;
    auto both = comingNextItem(2, NextStage::review, true, true);
    auto question = comingNextItem(3, NextStage::inProgress, false, true);
    auto building = comingNextItem(4, NextStage::inProgress);
    building.since = now - 3 * 24h - 5min;
    auto early = comingNextItem(5, NextStage::inProgress);
    // A start 10 minutes after now must not give a negative duration. It reads as under an hour.
    early.since = now + 10min;
    auto asks = comingNextItem(6, NextStage::inProgress);
    // The title ends in its own mark, so the spoken text adds no comma after it and starts the
    // next part with a capital: "first? In progress for 3 days".
    asks.title = "Should belt numbers show first?";
    asks.since = now - 3 * 24h;
    const struct {
        const char* name;
        ComingNextItem item;
        bool openable;
        std::string meta;
        app::ComingNextTag tag;
        // True only when the tag has a meta text before it to be set apart from. A tag that stands
        // alone takes no dot.
        bool separated;
        bool review;
        // The identifier is inset by 4 when no Review button is shown and by 0 when there is one.
        int inset;
        std::optional<std::string> tooltip;
        std::string accessible;
    } cases[] = {
        {"review waits, openable", withPerson, true, "Ana Diaz \u00B7 in Review for 2 hours",
         app::ComingNextTag::waitingOnYou, true, true, 0, "Open Task KV-1",
         "Task 1, Ana Diaz \u00B7 in Review for 2 hours \u00B7 waiting on you, Review, KV-1"},
        {"review waits, guest", withPerson, false, "Ana Diaz \u00B7 in Review for 2 hours",
         app::ComingNextTag::waitingOnYou, true, false, 4, std::nullopt,
         "Task 1, Ana Diaz \u00B7 in Review for 2 hours \u00B7 waiting on you, KV-1"},
        {"both flags show only the review", both, true, "", app::ComingNextTag::waitingOnYou, false, true, 0,
         "Open Task KV-2", "Task 2, waiting on you, Review, KV-2"},
        {"a question with nothing else", question, true, "", app::ComingNextTag::pausedOnQuestion, false, false, 4,
         "Open Task KV-3", "Task 3, paused on a question for you, KV-3"},
        {"days in progress", building, true, "in progress for 3 days", app::ComingNextTag::none, false, false, 4,
         "Open Task KV-4", "Task 4, in progress for 3 days, KV-4"},
        {"a since after now", early, false, "in progress for under an hour", app::ComingNextTag::none, false, false, 4,
         std::nullopt, "Task 5, in progress for under an hour, KV-5"},
        {"a title ending in its own stop", asks, false, "in progress for 3 days", app::ComingNextTag::none, false, false,
         4, std::nullopt, "Should belt numbers show first? In progress for 3 days, KV-6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = app::comingNextRowContent(c.item, now, c.openable);
        EXPECT_EQ(row.meta, c.meta);
        EXPECT_EQ(row.tag, c.tag);
        EXPECT_EQ(row.tagSeparated, c.separated);
        EXPECT_EQ(row.showsReview, c.review);
        EXPECT_EQ(row.identifierInset, c.inset);
        EXPECT_EQ(row.tooltip, c.tooltip);
        EXPECT_EQ(row.accessibleText, c.accessible);
    }
    EXPECT_EQ(app::comingNextTagColour(app::ComingNextTag::waitingOnYou), P::accentInk);
    EXPECT_EQ(app::comingNextTagColour(app::ComingNextTag::pausedOnQuestion), P::attention);
}

// Review gives a filled mark, even with a question open. Progress gives a ring, whose colour tells
// of a question and whose width goes by size: 1.5 at 8 and 9.5, and 2 at 10, so the wider ring
// does not begin at 9.5.
TEST(TimelineComingNextModel, MarksFillForReviewAndRingForProgress)
{
    const struct {
        ComingNextItem item;
        double size;
        app::ComingNextMarkLook look;
    } cases[] = {
        {comingNextItem(1, NextStage::review, false, true), 8, {true, P::accentInk, 0}},
        {comingNextItem(2, NextStage::inProgress), 8, {false, P::text2, 1.5}},
        {comingNextItem(3, NextStage::inProgress), 10, {false, P::text2, 2}},
        {comingNextItem(4, NextStage::inProgress, false, true), 10, {false, P::attention, 2}},
        {comingNextItem(5, NextStage::inProgress, false, true), 9.5, {false, P::attention, 1.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.taskId);
        EXPECT_EQ(app::comingNextMarkLook(c.item, c.size), c.look);
    }
}

// Durations are in seconds. Under reduced motion both directions take the same animation, so the
// direction no longer matters.
TEST(TimelineComingNextModel, UnfoldingIsSlowerThanFoldingUnlessMotionIsReduced)
{
    EXPECT_EQ(app::comingNextToggleAnimation(true, false).duration, 0.26);
    EXPECT_EQ(app::comingNextToggleAnimation(false, false).duration, 0.18);
    EXPECT_EQ(app::comingNextToggleAnimation(true, false).curve, Tokens::Motion::easeOutStrong);
    for (const bool unfolding : {true, false})
        EXPECT_EQ(app::comingNextToggleAnimation(unfolding, true), app::Animation::reducedMotion());
}

// A turn adds 48 ms of delay up to the third: turn 2 waits 0.096 s, while turns 3 and 9 both wait
// 0.144 s, so a long list does not keep its last rows back.
TEST(RiseInTurn, LaterTurnsWaitLongerUpToAThirdTurn)
{
    const struct {
        int index;
        double delay;
    } cases[] = {{0, 0}, {1, 0.048}, {2, 0.096}, {3, 0.144}, {9, 0.144}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const auto entrance = app::RiseInTurn::entrance(c.index, false);
        EXPECT_DOUBLE_EQ(entrance.delay, c.delay);
        EXPECT_EQ(entrance.animation, app::Animation::measured());
        // Reduced motion drops the delay as well as changing the animation, so no block waits for
        // another.
        EXPECT_EQ(app::RiseInTurn::entrance(c.index, true), (app::RiseInTurn::Entrance{app::Animation::reducedMotion(), 0}));
    }
    const auto second = app::RiseInTurn::entrance(2, false);
    // At 0.09 s the second turn's 0.096 s delay has not run out, so the block is still unseen and
    // 6 lower than its place.
    EXPECT_EQ(app::RiseInTurn::look(second, false, 0.09), (app::MotionLook{0, QPointF(0, 6)}));
    // This is 0.11 s into a rise of 0.22 s. Half the time gives more than half the opacity,
    // because the curve is fast at first.
    const auto rising = app::RiseInTurn::look(second, false, 0.096 + 0.11);
    EXPECT_GT(rising.opacity, 0.5);
    EXPECT_LT(rising.opacity, 1);
    // Opacity and offset follow one progress: at an opacity of 0.9 the block would stand 0.6 below
    // its place.
    EXPECT_NEAR(rising.offset.y(), 6 * (1 - rising.opacity), 1e-9);
    EXPECT_EQ(app::RiseInTurn::look(second, false, 0.096 + 0.22), app::MotionLook{});
    // Turn 5 would still be waiting at 0.06 s with motion on. Reduced, it is already fading in,
    // and in its final place.
    const auto faded = app::RiseInTurn::look(app::RiseInTurn::entrance(5, true), true, 0.06);
    EXPECT_GT(faded.opacity, 0);
    EXPECT_EQ(faded.offset, QPointF());
}

} // namespace
} // namespace kestrove::test
