/*
 * Pins the exact wording of the call transcript lines and of the note left after a title and
 * description are rewritten. placement() builds one Project entry and transcript() wraps such
 * entries with a status and an optional detail, so a test names just the fields that matter to it.
 * Results are compared as whole strings, which makes punctuation, curly quotes and the locale's
 * list style part of the contract.
 */
#include "KestroveKit/Copy/CopyClarify.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace Copy::Transcripts;

CallTranscript::Placement placement(std::string project, std::optional<SourceReading> reading = std::nullopt,
                                    std::optional<std::string> summary = std::nullopt)
{
    CallTranscript::Placement p;
    p.project.name = std::move(project);
    p.reading = reading;
    p.summary = std::move(summary);
    return p;
}

CallTranscript transcript(CallTranscriptStatus status, std::vector<CallTranscript::Placement> placements = {},
                          std::optional<std::string> detail = std::nullopt)
{
    CallTranscript t;
    t.status = status;
    t.placements = std::move(placements);
    t.detail = std::move(detail);
    return t;
}

TEST(CopyTranscripts, StatusLineByStatus)
{
    EXPECT_EQ(statusLine(transcript(CallTranscriptStatus::sorting), "en_GB"), "Working out which Projects it is about.");
    EXPECT_EQ(statusLine(transcript(CallTranscriptStatus::needsProject), "en_GB"), "Which Project is this call about?");
    EXPECT_EQ(statusLine(transcript(CallTranscriptStatus::needsProject, {}, "Atlas or Beacon?"), "en_GB"),
              "Atlas or Beacon?");
    // A detail that is present replaces the stock question even when it is empty; the fallback
    // applies to nullopt alone.
    EXPECT_EQ(statusLine(transcript(CallTranscriptStatus::needsProject, {}, ""), "en_GB"), "");
    // The placement is ignored here, so a dismissed call does not read as being in Atlas.
    EXPECT_EQ(statusLine(transcript(CallTranscriptStatus::dismissed, {placement("Atlas")}), "en_GB"),
              "Not about a Project.");
}

TEST(CopyTranscripts, SortedAndUnknownListTheirProjectsInTheLocale)
{
    // Both statuses share one wording, so an unknown one must pass the same checks as sorted.
    for (auto status : {CallTranscriptStatus::sorted, CallTranscriptStatus::unknown}) {
        EXPECT_EQ(statusLine(transcript(status), "en_GB"), "Sorted.");
        EXPECT_EQ(statusLine(transcript(status, {placement("Atlas")}), "en_GB"), "In Atlas.");
        // Three names are the shortest list that shows the locale's rule: en_US puts a comma
        // before the last "and", en_GB does not.
        const auto three = transcript(status, {placement("Atlas"), placement("Beacon"), placement("Comet")});
        EXPECT_EQ(statusLine(three, "en_GB"), "In Atlas, Beacon and Comet.");
        EXPECT_EQ(statusLine(three, "en_US"), "In Atlas, Beacon, and Comet.");
    }
}

TEST(CopyTranscripts, PlacementLineAddsOneFullStopToASummary)
{
    EXPECT_EQ(placementLine(placement("A", SourceReading::reading)), "Claude is reading it for Tasks and decisions.");
    EXPECT_EQ(placementLine(placement("A", SourceReading::read, "Two Tasks made.")), "Two Tasks made.");
    EXPECT_EQ(placementLine(placement("A", SourceReading::read, "Two Tasks made")), "Two Tasks made.");
    EXPECT_EQ(placementLine(placement("A", SourceReading::read, "")), ".");
    EXPECT_EQ(placementLine(placement("A", SourceReading::read)), "Read.");
    EXPECT_EQ(placementLine(placement("A", SourceReading::notRead)), "Added to Knowledge. Claude didn’t read it.");
    // An unknown reading must not claim that Claude did or didn't read the call, so it is worded
    // like an absent one.
    EXPECT_EQ(placementLine(placement("A", SourceReading::unknown)), "Added to Knowledge.");
    EXPECT_EQ(placementLine(placement("A")), "Added to Knowledge.");
}

TEST(CopyTranscripts, ReadingLineIsNothingWhenUnknown)
{
    EXPECT_EQ(readingLine(SourceReading::read), "Claude read this call for Tasks and decisions.");
    EXPECT_EQ(readingLine(SourceReading::notRead), "Claude didn’t read this call.");
    // Nothing comes back, rather than an empty string, so a caller can tell that there is no line
    // to show.
    EXPECT_EQ(readingLine(SourceReading::unknown), std::nullopt);
    EXPECT_EQ(readingLine(std::nullopt), std::nullopt);
}

TEST(CopyTranscripts, AddedToProjectsCountsInDigitsWithThePluralForAnythingButOne)
{
    EXPECT_EQ(addedToProjects(1), "Transcript added to 1 Project.");
    EXPECT_EQ(addedToProjects(3), "Transcript added to 3 Projects.");
    EXPECT_EQ(addedToProjects(12), "Transcript added to 12 Projects.");
}

TEST(CopyClarify, RewroteNoteFollowsTheLocaleAndZone)
{
    const auto newYork = *platform::Calendar::zone("America/New_York");
    // 02:00 UTC on 4 March is still 3 March in New York.
    const auto at = *platform::parseISO8601("2026-03-04T02:00:00Z");
    // New York is five hours behind UTC on this date, so the instant is 21:00 on 3 March there.
    // The call below reads the same instant in UTC and gets Mar 4.
    EXPECT_EQ(Copy::Clarify::rewroteNote(at, newYork, "en_GB"),
              "Claude rewrote the title and description on 3 Mar so anyone on the Project can pick this up.");
    EXPECT_EQ(Copy::Clarify::rewroteNote(at, platform::Calendar::utc(), "en_US"),
              "Claude rewrote the title and description on Mar 4 so anyone on the Project can pick this up.");
    // The spaces around Weekly stay inside the quotes: the name is inserted without trimming.
    EXPECT_EQ(Copy::Clarify::capturedFromCall(" Weekly "), "Captured from the call \u201C Weekly \u201D.");
}

} // namespace
} // namespace kestrove::test
