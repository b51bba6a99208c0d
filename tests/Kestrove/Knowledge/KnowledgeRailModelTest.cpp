/*
 * Checks the texts the knowledge rail shows for a source as plain values, with no widget built.
 * Sources made by knowledgeTestSource go through sourceRowContent, sourceBadgeLabel and
 * inFlightCardContent, and the expected strings are written out in full, so a changed separator or
 * plural fails here. Locale and time zone are passed in with each row call, which keeps the dates
 * apart from the settings of the machine that runs the tests.
 */
#include "Kestrove/Knowledge/KnowledgeRailModel.h"
#include "tests/Kestrove/Knowledge/KnowledgeTestRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrove::app {
namespace {

// Takes as many fields as a case cares to name, and the rest are left to knowledgeTestSource. The
// fields go on as lvalues, so a value such as march14 is not moved from and can serve several
// cases.
constexpr auto source = [](auto&&... fields) { return test::knowledgeTestSource(fields...); };

TEST(SourceRowContent, FactsLineNamesKindDateCitationsAndWhatWaits)
{
    const Instant march14 = at("2026-03-14T10:00:00Z");
    struct Case {
        const char* name;
        KnowledgeSource source;
        int cited;
        int waiting;
        std::string facts;
    };
    // The parts run kind, date, citations, waiting, with a middle dot between them. A missing date
    // or a waiting count of 0 drops its part together with its dot, while 0 citations still reads
    // "not cited yet". Exclusion takes the place of the citations: the SOW is cited by 4, yet the
    // line ends in "excluded from AI".
    const Case cases[] = {
        {"transcript in full", source(SourceKind::meetingTranscript, "Kickoff", true, march14), 3, 2,
         "Transcript \u00B7 14 Mar \u00B7 cited by 3 \u00B7 2 waiting"},
        {"cited once, nothing waits", source(SourceKind::brief, "Brief"), 1, 0, "Project Brief \u00B7 cited by 1"},
        {"not cited yet", source(SourceKind::requirements, "Spec"), 0, 0, "Spec \u00B7 not cited yet"},
        {"one waiting", source(SourceKind::design, "Boards"), 0, 1, "Design \u00B7 not cited yet \u00B7 1 waiting"},
        {"excluded though cited", source(SourceKind::companyDocument, "SOW", false, march14), 4, 0,
         "Document \u00B7 14 Mar \u00B7 excluded from AI"},
        {"unknown kind", source(SourceKind::unknown, "Photo"), 0, 0, "Source \u00B7 not cited yet"},
        {"other kinds by full name", source(SourceKind::brandGuidelines, "Rules"), 2, 12,
         "Brand guidelines \u00B7 cited by 2 \u00B7 12 waiting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sourceRowContent(c.source, c.cited, c.waiting, "en_GB", "UTC").facts, c.facts);
    }
}

TEST(SourceRowContent, TheDateFollowsTheLocaleAndZone)
{
    // Tokyo is nine hours ahead of UTC, so 23:30 on 14 March is 08:30 on 15 March there. Taking
    // the day before applying the zone would still give 14 and fail the second check.
    const auto call = source(SourceKind::meetingTranscript, "Call", true, at("2026-03-14T23:30:00Z"));
    EXPECT_EQ(sourceRowContent(call, 0, 0, "en_US", "UTC").facts, "Transcript \u00B7 Mar 14 \u00B7 not cited yet");
    EXPECT_EQ(sourceRowContent(call, 0, 0, "en_GB", "Asia/Tokyo").facts,
              "Transcript \u00B7 15 Mar \u00B7 not cited yet");
}

// Heard in the words the row shows, each once: the title, then the facts line part by part, the
// kind as short as it shows, not in full and then again in short.
TEST(SourceRowContent, AnExcludedSourceIsLockedAndSaysSoAloud)
{
    const Instant march14 = at("2026-03-14T10:00:00Z");
    struct Case {
        KnowledgeSource source;
        int cited;
        int waiting;
        bool locked;
        std::string heard;
        std::string toldAfter;
    };
    // The name ends the title with a comma unless it closes with a mark of its own, as in "Who
    // signs off? Note". For an excluded source the description keeps the date but not the count: 5
    // citations leave just "14 Mar".
    const Case cases[] = {
        {source(SourceKind::meetingTranscript, "Kickoff call.vtt"), 0, 0, false, "Kickoff call.vtt, Meeting transcript",
         "not cited yet"},
        {source(SourceKind::note, "Pricing"), 2, 1, false, "Pricing, Note", "cited by 2, 1 waiting"},
        {source(SourceKind::companyDocument, "SOW.docx", false), 3, 0, true, "SOW.docx, Company document, excluded from AI",
         ""},
        {source(SourceKind::meetingTranscript, "Board review.vtt", false, march14), 5, 0, true,
         "Board review.vtt, Meeting transcript, excluded from AI", "14 Mar"},
        {source(SourceKind::note, "Who signs off?"), 0, 0, false, "Who signs off? Note", "not cited yet"},
    };
    for (const Case& c : cases) {
        const auto content = sourceRowContent(c.source, c.cited, c.waiting, "en_GB", "UTC");
        EXPECT_EQ(content.locked, c.locked) << c.heard;
        EXPECT_EQ(content.accessibleName, c.heard);
        EXPECT_EQ(content.accessibleDescription, c.toldAfter) << c.heard << ": the short kind and the exclusion are not said again";
    }
}

TEST(SourceBadgeLabel, FromTheTitleTheKindAndTheCurrentFormat)
{
    struct Case {
        KnowledgeSource source;
        const char* badge;
    };
    // A known extension in the title wins over the format, so "Card states v3.pdf" is PDF although
    // its format is markdown. Being a link wins over the format too: LINK, not TXT.
    const Case cases[] = {
        {source(SourceKind::requirements, "Card states v3.pdf", true, std::nullopt, "markdown"), "PDF"},
        {source(SourceKind::link, "Departure boards teardown", true, std::nullopt, "text"), "LINK"},
        {source(SourceKind::brief, "Kestrel Vista brief", true, std::nullopt, "markdown"), "MD"},
        {source(SourceKind::meetingTranscript, "Board review", true, std::nullopt, "transcript"), "VTT"},
        {source(SourceKind::note, "Pricing thoughts", true, std::nullopt, "text"), "TXT"},
        // Without a version and a known extension only the plain tile is left.
        {source(SourceKind::meetingTranscript, "Board review"), "TXT"},
    };
    for (const Case& c : cases) EXPECT_EQ(sourceBadgeLabel(c.source), c.badge) << c.source.title;
}

TEST(InFlightCardContent, ReadingUntilProposalsThenReadWithTheirCount)
{
    const auto card = source(SourceKind::requirements, "Card states v3.pdf");
    struct Case {
        int proposals;
        bool reading;
        const char* status;
        std::optional<std::string> review;
    };
    // The count alone decides the state. Zero and a negative count both mean still reading, with
    // no review label at all rather than an empty one; from 1 on both texts carry the number, and
    // 1 takes the singular.
    const Case cases[] = {
        {0, true, "Claude is reading it", std::nullopt},
        {-1, true, "Claude is reading it", std::nullopt},
        {1, false, "Read \u00B7 1 possible decision found", "Review 1 proposal"},
        {4, false, "Read \u00B7 4 possible decisions found", "Review 4 proposals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposals);
        const auto content = inFlightCardContent(card, c.proposals);
        EXPECT_EQ(content.badge, "PDF");
        EXPECT_EQ(content.title, "Card states v3.pdf");
        EXPECT_EQ(content.reading, c.reading);
        EXPECT_EQ(content.status, c.status);
        EXPECT_EQ(content.reviewLabel, c.review);
    }
}

TEST(RailDropZone, ItsSpokenLabelLeavesOutTheVisibleInvitation)
{
    EXPECT_EQ(railDropZoneAccessibleName(), "Add source. Call transcripts, PDFs, specs, designs");
}

} // namespace
} // namespace kestrove::app
