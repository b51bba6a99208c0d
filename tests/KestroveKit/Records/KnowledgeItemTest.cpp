/*
 * Tests decoding of knowledge items and the readings derived from their fields. The decoding test
 * works from the complete JSON fixture, while the readings tests fill a default item directly and
 * set only the fields a reading depends on. Each readings test runs a table of cases covering
 * titles, outcomes or status groups. Blank text is the recurring edge case: a title or outcome
 * made only of whitespace counts as absent.
 */
#include "KestroveKit/Records/KnowledgeItem.h"

#include "tests/KestroveKit/Records/KnowledgeFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(KnowledgeItemDecoding, PresenceRules)
{
    // The citations key is required, although its list may be empty. Within a citation the source
    // and version must be present, but the passage, locator and quote may be missing, so a
    // citation can refer to a source as a whole.
    checkPresenceRules<KnowledgeItem>(knowledgeItemJSON(), {{"/id", Presence::required},
                                                            {"/reference", Presence::required},
                                                            {"/project_id", Presence::required},
                                                            {"/kind", Presence::required},
                                                            {"/title", Presence::optional},
                                                            {"/statement", Presence::required},
                                                            {"/rationale", Presence::optional},
                                                            {"/if_accepted", Presence::optional},
                                                            {"/if_rejected", Presence::optional},
                                                            {"/status", Presence::required},
                                                            {"/task", Presence::optional},
                                                            {"/deliverable", Presence::optional},
                                                            {"/proposed_via", Presence::required},
                                                            {"/proposer_name", Presence::required},
                                                            {"/decided_by", Presence::optional},
                                                            {"/decided_at", Presence::optional},
                                                            {"/decision_note", Presence::optional},
                                                            {"/supersedes_id", Presence::optional},
                                                            {"/superseded_by_id", Presence::optional},
                                                            {"/citations", Presence::required},
                                                            {"/citations/0/reference", Presence::required},
                                                            {"/citations/0/source_id", Presence::required},
                                                            {"/citations/0/source_title", Presence::required},
                                                            {"/citations/0/version", Presence::required},
                                                            {"/citations/0/passage_id", Presence::optional},
                                                            {"/citations/0/locator", Presence::optional},
                                                            {"/citations/0/quote", Presence::optional},
                                                            {"/created_at", Presence::required}});
    // These three fields are enums that must cope with texts the app doesn't know, so a new server
    // value doesn't make the whole item undecodable.
    checkUnknownEnumTexts<KnowledgeItem>(knowledgeItemJSON(), {"/kind", "/status", "/proposed_via"});
    // Checks the one kind here whose raw text has an underscore while its enumerator is in camel
    // case.
    EXPECT_EQ(decodeJSON<KnowledgeItem>(replaced(knowledgeItemJSON(), "/kind", "open_question").dump()).kind,
              KnowledgeItemKind::openQuestion);
    EXPECT_TRUE(decodeJSON<KnowledgeItem>(replaced(knowledgeItemJSON(), "/citations", json::array()).dump())
                    .citations.empty());
    // The list envelope uses the key "items" and the single one "item", so the two can't be
    // swapped.
    const json items = {{"items", json::array({knowledgeItemJSON()})}};
    EXPECT_EQ(decodeJSON<KnowledgeItemsEnvelope>(items.dump()).items.size(), 1u);
    EXPECT_EQ(decodeJSON<KnowledgeItemEnvelope>(json{{"item", knowledgeItemJSON()}}.dump()).item.id, 301);
}

TEST(KnowledgeItemReadings, TitlesAndSubtitles)
{
    // One row gives a title and a statement with the three readings expected from them.
    struct Case {
        const char* name;
        std::optional<std::string> title;
        std::string statement;
        bool hasTitle;
        std::string display;
        std::optional<std::string> subtitle;
    };
    // A title is trimmed before use, and one that is blank or missing gives way to the statement,
    // which is shown untouched: " Statement " keeps its spaces. The subtitle is the statement,
    // left out when there is no title or when the trimmed title equals it. That comparison trims
    // only the title, so "Same words" against "Same words " still yields a subtitle.
    const std::vector<Case> cases = {
        {"padded title", "  Board shows departures\n", "The board shows departures.", true, "Board shows departures",
         "The board shows departures."},
        {"blank title", "   ", "Statement", false, "Statement", std::nullopt},
        {"no title", std::nullopt, " Statement ", false, " Statement ", std::nullopt},
        {"title repeats statement", " Same words ", "Same words", true, "Same words", std::nullopt},
        {"statement ends in a space", "Same words", "Same words ", true, "Same words", "Same words "},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since the checks below run for each row from
        // the same lines.
        SCOPED_TRACE(c.name);
        KnowledgeItem item;
        item.title = c.title;
        item.statement = c.statement;
        EXPECT_EQ(item.hasTitle(), c.hasTitle);
        EXPECT_EQ(item.displayTitle(), c.display);
        EXPECT_EQ(item.subtitle(), c.subtitle);
    }
}

TEST(KnowledgeItemReadings, Outcomes)
{
    using Text = std::optional<std::string>;
    // The first pair is what the item stores and the second what the readings return.
    struct Case {
        Text ifAccepted, ifRejected;
        bool has;
        Text accepted, rejected;
    };
    // Each side is judged by itself. In the first row the blank acceptance text becomes absent,
    // while the rejection text is returned without its padding and is enough to make hasOutcomes()
    // true. A space and a tab together count as no outcomes.
    const std::vector<Case> cases = {
        {"   ", " Keep the poster.\n", true, std::nullopt, "Keep the poster."},
        {"Build it", std::nullopt, true, "Build it", std::nullopt},
        {" ", "\t", false, std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        KnowledgeItem item;
        item.ifAccepted = c.ifAccepted;
        item.ifRejected = c.ifRejected;
        EXPECT_EQ(item.hasOutcomes(), c.has);
        EXPECT_EQ(item.acceptedOutcome(), c.accepted);
        EXPECT_EQ(item.rejectedOutcome(), c.rejected);
    }
}

TEST(KnowledgeItemReadings, StatusGroups)
{
    // The four flags follow the order of the checks in the loop below, so a new column has to be
    // added in the same place in each row.
    struct Case {
        KnowledgeItemStatus status;
        bool proposed, accepted, open, closed;
    };
    using S = KnowledgeItemStatus;
    // A known status sets exactly one flag. Rejected, superseded and resolved all count as closed.
    // Unknown sets none, so code that branches on these readings needs a path for an item that
    // fits no group.
    const std::vector<Case> cases = {
        {S::proposed, true, false, false, false},   {S::accepted, false, true, false, false},
        {S::rejected, false, false, false, true},   {S::superseded, false, false, false, true},
        {S::open, false, false, true, false},       {S::resolved, false, false, false, true},
        {S::unknown, false, false, false, false},
    };
    for (const Case& c : cases) {
        KnowledgeItem item;
        item.status = c.status;
        // rawValue() is turned into a std::string so the trace message shows the status text.
        SCOPED_TRACE(std::string(rawValue(c.status)));
        EXPECT_EQ(item.isProposed(), c.proposed);
        EXPECT_EQ(item.isAccepted(), c.accepted);
        EXPECT_EQ(item.isOpen(), c.open);
        EXPECT_EQ(item.isClosed(), c.closed);
    }
    // The comparison depends on order, so rearranging the choices fails here as surely as adding
    // one. Unknown isn't among them, because it stands for unreadable input and not for something
    // to pick. The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(knowledgeItemKindChoices,
              (std::array{KnowledgeItemKind::decision, KnowledgeItemKind::requirement, KnowledgeItemKind::constraint,
                          KnowledgeItemKind::assumption, KnowledgeItemKind::openQuestion}));
}

} // namespace
} // namespace kestrove::test
