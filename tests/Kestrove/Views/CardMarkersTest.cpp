/*
 * Checks the small markers on a task card: the pull request marker, the discovered marker and the
 * small changes counter. For pull requests, the look worked out from a task's code record is
 * tested as plain values first, then the table from standing to style, and last the widget at two
 * widths. The tests that build widgets also hold a message guard and fail if Qt reported anything
 * while they ran.
 */
#include "Kestrove/Views/CardMarkers.h"

#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Copy/CopyTaskCard.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::Tone;
using app::toneColor;

// Sets the address alone, with nothing observed, which is the case where the pull request is
// linked but its state is unknown.
TaskCode linkedCode(std::string address)
{
    TaskCode code;
    code.pullRequestUrl = std::move(address);
    return code;
}

// The address is built from the number, so a test can link one pull request and have another
// observed.
ObservedPullRequest observedPull(std::int64_t number, ObservedPullRequestState state)
{
    ObservedPullRequest pull;
    pull.number = number;
    pull.url = "https://github.com/tovra/kestrove/pull/" + std::to_string(number);
    pull.state = state;
    return pull;
}

TEST(PullRequestMarker, NumberComesFromTheAddressAndHelpFromWhatTheServerObserved)
{
    auto look = app::pullRequestMarkerLook(linkedCode("https://github.com/tovra/kestrove/pull/42"));
    EXPECT_EQ(look.numberText, "#42");
    EXPECT_EQ(look.symbol, "arrow.triangle.pull");
    EXPECT_EQ(look.symbolColour, Tokens::Palette::text2);
    // No state has been observed, so there is no word to show and the help says no more than
    // "linked".
    EXPECT_FALSE(look.word);
    EXPECT_EQ(look.help, "Pull request #42 linked");

    // The last part of the address is "latest" and not a number, so both the text and the help go
    // without one.
    look = app::pullRequestMarkerLook(linkedCode("https://github.com/tovra/kestrove/pull/latest"));
    EXPECT_EQ(look.numberText, "Pull request");
    EXPECT_EQ(look.help, "Pull request linked");

    // The observed pull request's own number names it, not the one in the address.
    auto code = linkedCode("https://github.com/tovra/kestrove/pull/42");
    // The address says 42 and the observed record says 43. Text and help below both use 43, which
    // shows the observed record wins.
    code.observed = observedPull(43, ObservedPullRequestState::merged);
    look = app::pullRequestMarkerLook(code);
    EXPECT_EQ(look.numberText, "#43");
    EXPECT_EQ(look.symbol, "arrow.triangle.merge");
    EXPECT_EQ(look.word, "Merged");
    EXPECT_EQ(look.wordColour, toneColor(Tone::positive));
    // Once a state is known, the help gives the number and the state's word in place of "linked".
    EXPECT_EQ(look.help, "Pull request #43: Merged");
}

TEST(PullRequestMarker, EveryStandingHasItsSymbolWordAndTone)
{
    // One expected row for each standing. Closed, draft and open share the neutral tone, so they
    // are told apart by symbol and word and not by colour.
    struct Row {
        PullRequestStanding standing;
        std::string_view symbol, word;
        Tone tone;
    };
    const std::vector<Row> table{
        {PullRequestStanding::merged, "arrow.triangle.merge", "Merged", Tone::positive},
        {PullRequestStanding::closed, "xmark.circle", "Closed", Tone::neutral},
        {PullRequestStanding::draft, "circle.dashed", "Draft", Tone::neutral},
        {PullRequestStanding::checksFailing, "exclamationmark.octagon", "Checks failing", Tone::error},
        {PullRequestStanding::changesRequested, "exclamationmark.bubble", "Changes requested", Tone::attention},
        {PullRequestStanding::approved, "checkmark.circle", "Approved", Tone::positive},
        {PullRequestStanding::checksRunning, "clock", "Checks running", Tone::info},
        {PullRequestStanding::open, "arrow.triangle.pull", "Open", Tone::neutral},
    };
    for (const auto& row : table) {
        const auto& style = app::pullRequestStandingStyle(row.standing);
        EXPECT_EQ(style.symbol, row.symbol);
        EXPECT_EQ(style.word, row.word);
        // The word is printed on failure to tell which row was wrong, as the loop adds no trace of
        // its own.
        EXPECT_EQ(style.tone, row.tone) << row.word;
    }
}

TEST(PullRequestMarker, GivesUpItsWordWhenTheCardIsNarrow)
{
    QtMessageGuard guard;
    auto code = linkedCode("https://github.com/tovra/kestrove/pull/42");
    code.observed = observedPull(42, ObservedPullRequestState::merged);
    app::PullRequestMarker marker(code);
    // Sized by hand and never shown. At its preferred size the marker has room for the word, and
    // at its smallest it must drop it.
    marker.resize(marker.sizeHint());
    EXPECT_TRUE(marker.showsWord());
    marker.resize(marker.minimumSizeHint());
    EXPECT_FALSE(marker.showsWord());
    // The smaller size has to be narrower for the two checks above to mean that width decides.
    EXPECT_LT(marker.minimumSizeHint().width(), marker.sizeHint().width());
    // Read while the word is hidden: the tool tip still tells the state that the narrow marker no
    // longer shows.
    EXPECT_EQ(marker.toolTip().toStdString(), "Pull request #42: Merged");
    EXPECT_TRUE(guard.takeMessages().empty());
}

TEST(SmallMarkers, DiscoveredReadsItsWordAndTheCounterIsNotClamped)
{
    QtMessageGuard guard;
    // Without its word the marker is a single piece, so the tool tip has to begin with
    // "Discovered". The worded marker has two pieces, and its tool tip leaves out the word already
    // on show.
    app::DiscoveredMarker bare(false);
    EXPECT_EQ(bare.accessibleName().toStdString(), "Discovered");
    EXPECT_EQ(bare.toolTip().toStdString(),
              "Discovered. Created by a coding agent from work it found. Not planned by a person.");
    EXPECT_EQ(bare.pieces().size(), 1u);
    app::DiscoveredMarker worded(true);
    EXPECT_EQ(worded.toolTip().toStdString(), "Created by a coding agent from work it found. Not planned by a person.");
    EXPECT_EQ(worded.pieces().size(), 2u);

    struct Case {
        Maintenance maintenance;
        std::string value;
    };
    // The count is padded to two digits and the capacity is not: 0 of 5 reads "00/5" and 3 of 10
    // reads "03/10". A count above the capacity stays as it is, so 12 of 10 reads "12/10".
    for (const auto& c : std::vector<Case>{{{0, 5}, "00/5"}, {{3, 10}, "03/10"}, {{12, 10}, "12/10"}}) {
        EXPECT_EQ(Copy::TaskCard::smallChangesValue(c.maintenance.smallChanges, c.maintenance.capacity), c.value);
        app::SmallChangesCounter counter(c.maintenance, true);
        // The widget is checked against the same value as the copy function, so the two cannot
        // drift apart unnoticed.
        auto* display = boardChild<app::FlapDisplay>(counter);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->content().value, c.value);
        EXPECT_EQ(display->content().label, "Small changes");
        // The tool tip uses the plain numbers, without the padding: "0 of 5 small changes".
        EXPECT_EQ(counter.toolTip().toStdString(), std::to_string(c.maintenance.smallChanges) + " of " +
                                                       std::to_string(c.maintenance.capacity) + " small changes");
    }
    EXPECT_TRUE(guard.takeMessages().empty());
}

} // namespace
} // namespace kestrove::test
