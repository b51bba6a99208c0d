/*
 * Checks how a knowledge item becomes the words and flags of a record row, a citation chip and an
 * open question, without building a widget. The helpers start from one shared test item and change
 * just the fields a case is about, and each table pairs an input with its full expected result.
 * Locale and zone are arguments where a date is written, so the expected days hold on every
 * machine.
 */
#include "Kestrove/Knowledge/KnowledgeRecordModel.h"
#include "tests/Kestrove/Knowledge/KnowledgeTestRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrove::app {
namespace {

// The person who raised the item, the day and the statement all come from knowledgeTestItem, so
// the expected strings below depend on that record as well.
KnowledgeItem entry(KnowledgeItemStatus status, KnowledgeItemKind kind = KnowledgeItemKind::decision)
{
    return test::knowledgeTestItem(12, "D-1", status, kind);
}

// Works on its own copy and leaves the status as it was. That lets a case give a decider to a
// status that should ignore one, such as superseded or unknown.
KnowledgeItem decided(KnowledgeItem item, std::optional<Instant> when, std::optional<std::string> note = {})
{
    item.decidedBy = Person{.id = 1, .name = "Maya Okafor", .initials = "MO", .kind = ActorKind::human};
    item.decidedAt = when;
    item.decisionNote = std::move(note);
    return item;
}

TEST(RecordEntryProvenance, WhoDecidedOrRaisedTheItemAndWhen)
{
    using S = KnowledgeItemStatus;
    const Instant march1 = at("2026-03-01T10:00:00Z");
    struct Case {
        const char* name;
        KnowledgeItem item;
        std::string provenance;
    };
    // The status picks the sentence. Accepted and rejected name the decider, or "a project lead"
    // when there is none, and add the date if it is set. Superseded drops both even though they
    // are given here. Resolved puts the note where the date would be, and without a note the text
    // ends after the colon and its space. Every other status falls back to who raised the item,
    // whatever its decision fields hold.
    const Case cases[] = {
        {"accepted with a date", decided(entry(S::accepted), march1), "Accepted by Maya Okafor \u00B7 1 Mar"},
        {"accepted without a date", decided(entry(S::accepted), std::nullopt), "Accepted by Maya Okafor"},
        {"accepted by nobody named", entry(S::accepted), "Accepted by a project lead"},
        {"rejected with a date", decided(entry(S::rejected), march1), "Rejected by Maya Okafor \u00B7 1 Mar"},
        {"rejected by nobody named", entry(S::rejected), "Rejected by a project lead"},
        {"replaced names nobody", decided(entry(S::superseded), march1), "Replaced"},
        {"answered with its answer", decided(entry(S::resolved), march1, "Thirty days."),
         "Answered by Maya Okafor: Thirty days."},
        {"answered without a note", decided(entry(S::resolved), march1), "Answered by Maya Okafor: "},
        {"proposed", entry(S::proposed), "Raised by Theo Lindqvist \u00B7 28 Feb"},
        {"open", entry(S::open), "Raised by Theo Lindqvist \u00B7 28 Feb"},
        {"a status the app does not know", decided(entry(S::unknown), march1),
         "Raised by Theo Lindqvist \u00B7 28 Feb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordEntryProvenance(c.item, "en_GB", "UTC"), c.provenance);
    }
    EXPECT_EQ(recordEntryProvenance(decided(entry(S::accepted), march1), "en_US", "UTC"),
              "Accepted by Maya Okafor \u00B7 Mar 1");
}

TEST(RecordEntryContent, ClosedItemsAreMutedAndOnlyRejectedOrReplacedOnesStruckThrough)
{
    using S = KnowledgeItemStatus;
    struct Case {
        S status;
        bool muted;
        bool struck;
        const char* statusLabel;
    };
    // Muting and striking through are separate flags: a resolved item is muted, but its statement
    // still stands. The label here is "Superseded", while the provenance line of the same status
    // says "Replaced".
    const Case cases[] = {
        {S::accepted, false, false, "Agreed"},     {S::proposed, false, false, "Proposed, not agreed"},
        {S::open, false, false, "Open"},           {S::rejected, true, true, "Rejected"},
        {S::superseded, true, true, "Superseded"}, {S::resolved, true, false, "Answered"},
        {S::unknown, false, false, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusLabel);
        const auto content = recordEntryContent(entry(c.status), "en_GB", "UTC");
        EXPECT_EQ(content.muted, c.muted);
        EXPECT_EQ(content.struckThrough, c.struck);
        EXPECT_EQ(content.accessibleName,
                  std::string("Decision D-1, ") + c.statusLabel + ": A card in Review names its reviewer.");
    }
}

TEST(RecordEntryContent, KindAndARationaleOnlyWhenItSaysSomething)
{
    using K = KnowledgeItemKind;
    struct Case {
        K kind;
        const char* label;
    };
    const Case cases[] = {
        {K::decision, "Decision"},       {K::requirement, "Requirement"},
        {K::constraint, "Constraint"}, {K::assumption, "Assumption"},
        {K::openQuestion, "Open question"}, {K::unknown, "Record entry"},
    };
    for (const Case& c : cases) {
        const auto content = recordEntryContent(entry(KnowledgeItemStatus::accepted, c.kind), "en_GB", "UTC");
        EXPECT_EQ(content.kindLabel, c.label);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix and leaves the statement after it out of the comparison.
        EXPECT_EQ(content.accessibleName.rfind(std::string(c.label) + " D-1, Agreed: ", 0), 0u) << c.label;
    }

    // An unset rationale and an empty one both come out as no value, so a row has a single case to
    // test before it leaves the line out.
    auto item = entry(KnowledgeItemStatus::accepted);
    EXPECT_EQ(recordEntryContent(item, "en_GB", "UTC").rationale, std::nullopt);
    item.rationale = "";
    EXPECT_EQ(recordEntryContent(item, "en_GB", "UTC").rationale, std::nullopt);
    item.rationale = "Clients asked who to chase.";
    EXPECT_EQ(recordEntryContent(item, "en_GB", "UTC").rationale, "Clients asked who to chase.");
}

TEST(SourceCitationContent, LabelAddsALocatorThatSaysMoreAndTheTooltipQuotes)
{
    // Reference and title stay fixed, so any difference between the results below comes from the
    // locator or the quote.
    const auto citation = [](std::optional<std::string> locator, std::optional<std::string> quote) {
        KnowledgeCitation c;
        c.reference = "S-3 v2 \u00B62";
        c.sourceTitle = "Board review notes";
        c.locator = std::move(locator);
        c.quote = std::move(quote);
        return c;
    };
    struct Case {
        const char* name;
        KnowledgeCitation citation;
        SourceCitationContent content;
    };
    // The expected values are the label, the tooltip, and the label again behind "Source: ". A
    // locator is added to the label only if it is set, not empty and different from the title. The
    // tooltip is the quote in curly quotation marks, or the reference when there is no quote.
    const Case cases[] = {
        {"locator and quote", citation("00:14:32", "names its reviewer"),
         {"Board review notes \u00B7 00:14:32", "\u201Cnames its reviewer\u201D",
          "Source: Board review notes \u00B7 00:14:32"}},
        {"neither", citation(std::nullopt, std::nullopt),
         {"Board review notes", "S-3 v2 \u00B62", "Source: Board review notes"}},
        {"empty locator", citation("", std::nullopt),
         {"Board review notes", "S-3 v2 \u00B62", "Source: Board review notes"}},
        {"locator that repeats the title", citation("Board review notes", "who to chase"),
         {"Board review notes", "\u201Cwho to chase\u201D", "Source: Board review notes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sourceCitationContent(c.citation), c.content);
    }
}

TEST(OpenQuestionContent, RaisedByAndThePopoversTitle)
{
    auto item = entry(KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
    item.reference = "Q-1";
    item.statement = "How long do screenshots stay?";
    // Compares the whole struct at once: reference, statement, who raised it, and the popover's
    // title, which is built from the reference.
    EXPECT_EQ(openQuestionContent(item, "en_GB", "UTC"),
              (OpenQuestionContent{"Q-1", "How long do screenshots stay?", "Raised by Theo Lindqvist \u00B7 28 Feb",
                                   "Answer Q-1"}));
}

} // namespace
} // namespace kestrove::app
