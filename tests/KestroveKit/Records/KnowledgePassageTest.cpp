/*
 * Tests decoding of knowledge passages and search results, and the choice of a source format from
 * a file extension and a source kind. Passages are decoded from the shared fixture with single
 * values replaced, to cover presence rules, enum texts and number types. The format test is a
 * table that sets extension against kind to show which of them wins. It ends by pinning the raw
 * texts and the sizes of the choice lists.
 */
#include "KestroveKit/Records/KnowledgePassage.h"

#include "tests/KestroveKit/Records/KnowledgeFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(KnowledgePassageDecoding, PresenceRulesAndKinds)
{
    // The source may be missing altogether, but once present it must carry all its keys except
    // occurred_at. Score and snippet are optional too, so a passage decodes whether or not it came
    // from a search.
    checkPresenceRules<KnowledgePassage>(passageJSON(), {{"/id", Presence::required},
                                                         {"/reference", Presence::required},
                                                         {"/position", Presence::required},
                                                         {"/heading", Presence::optional},
                                                         {"/speaker", Presence::optional},
                                                         {"/starts_at_seconds", Presence::optional},
                                                         {"/locator", Presence::optional},
                                                         {"/content", Presence::required},
                                                         {"/source", Presence::optional},
                                                         {"/source/id", Presence::required},
                                                         {"/source/reference", Presence::required},
                                                         {"/source/title", Presence::required},
                                                         {"/source/kind", Presence::required},
                                                         {"/source/authority", Presence::required},
                                                         {"/source/occurred_at", Presence::optional},
                                                         {"/source/version", Presence::required},
                                                         {"/score", Presence::optional},
                                                         {"/snippet", Presence::optional}});
    checkUnknownEnumTexts<KnowledgePassage>(passageJSON(), {"/source/kind", "/source/authority"});
    // Compares multiword raw texts with their enumerators. The last row shows that a text matching
    // no kind, here because of its capital letter, decodes to unknown and doesn't fail.
    const std::vector<std::pair<std::string, SourceKind>> kinds = {
        {"brand_guidelines", SourceKind::brandGuidelines}, {"meeting_transcript", SourceKind::meetingTranscript},
        {"decision_log", SourceKind::decisionLog},         {"company_document", SourceKind::companyDocument},
        {"Brief", SourceKind::unknown},
    };
    for (const auto& [text, kind] : kinds)
        EXPECT_EQ(decodeJSON<KnowledgePassage>(replaced(passageJSON(), "/source/kind", text).dump()).source->kind,
                  kind)
            << text;
    // JSON may write a whole score without a decimal point, so the integer 3 has to be accepted
    // and read as 3.0.
    const auto scored = decodeJSON<KnowledgePassage>(replaced(passageJSON(), "/score", 3).dump());
    EXPECT_EQ(scored.score, 3.0);
}

TEST(KnowledgePassageDecoding, SearchResults)
{
    const json answer = {{"query", "departures"}, {"terms", json::array({"departur"})},
                         {"results", json::array({passageJSON()})}};
    // Goes down into the first result to check that passages in a search answer follow their own
    // presence rules.
    checkPresenceRules<KnowledgeSearchResults>(answer, {{"/query", Presence::required},
                                                        {"/terms", Presence::required},
                                                        {"/results", Presence::required},
                                                        {"/results/0/content", Presence::required}});
    // The keys are required, but their values may be empty: a blank query with no terms and no
    // results is a valid answer.
    const json empty = {{"query", ""}, {"terms", json::array()}, {"results", json::array()}};
    EXPECT_TRUE(decodeJSON<KnowledgeSearchResults>(empty.dump()).results.empty());
}

TEST(SourceFormats, ForFileAndDefaults)
{
    // The extension is optional because a source need not come from a file.
    struct Case {
        std::optional<std::string_view> extension;
        SourceKind kind;
        SourceFormat expected;
    };
    // Subtitle extensions give a transcript whatever the kind, and case doesn't matter. A meeting
    // transcript stays a transcript even as "Md" or "TXT". For other kinds markdown and text
    // extensions decide, so "txt" with requirements gives text although that kind defaults to
    // markdown. With an unhandled, empty or missing extension the kind's default applies: "pdf"
    // gives markdown for requirements but text for a link.
    const std::vector<Case> cases = {
        {"VTT", SourceKind::note, SourceFormat::transcript},
        {"srt", SourceKind::requirements, SourceFormat::transcript},
        {"Md", SourceKind::meetingTranscript, SourceFormat::transcript},
        {"markdown", SourceKind::note, SourceFormat::markdown},
        {"txt", SourceKind::note, SourceFormat::text},
        {"TXT", SourceKind::meetingTranscript, SourceFormat::transcript},
        {"txt", SourceKind::requirements, SourceFormat::text},
        {"pdf", SourceKind::requirements, SourceFormat::markdown},
        {"pdf", SourceKind::link, SourceFormat::text},
        {std::nullopt, SourceKind::meetingTranscript, SourceFormat::transcript},
        {"", SourceKind::unknown, SourceFormat::markdown},
    };
    // Prints extension and kind on failure, with a placeholder so a missing extension can be told
    // from an empty one.
    for (const Case& c : cases)
        EXPECT_EQ(sourceFormatForFile(c.extension, c.kind), c.expected)
            << c.extension.value_or("<none>") << " " << rawValue(c.kind);
    // Formats match by exact text and have no unknown member, unlike the kinds above, so both
    // lookups find nothing.
    EXPECT_EQ(fromRawValue<SourceFormat>("TEXT"), std::nullopt);
    EXPECT_EQ(fromRawValue<SourceFormat>("unknown"), std::nullopt);
    // These sizes are pinned on purpose: adding a format, kind or authority to the lists has to be
    // matched here.
    EXPECT_EQ(allCases<SourceFormat>().size(), 3u);
    EXPECT_EQ(sourceKindChoices.size(), 11u);
    EXPECT_EQ(sourceKindChoices.front(), SourceKind::meetingTranscript);
    EXPECT_EQ(sourceAuthorityChoices.size(), 4u);
}

} // namespace
} // namespace kestrove::test
