/*
 * Fixes the wording shown for project knowledge and the rules that read a file name when a source
 * is added. The Copy::Knowledge tests pass counts, names and dates and compare whole sentences.
 * The SourceIntake tests run tables of names through the extension, kind, badge and base name
 * rules. The expected version targets agree with those base names, so a change to how names are
 * reduced can also change which source receives a new version. Locale and zone are passed as
 * arguments where they matter.
 */
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/SourceIntake.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

TEST(CopyKnowledge, AddButtonByMix)
{
    // Two or more new sources keep their own noun, but as soon as versions are involved and the
    // total is above one, the text says files: 10 sources and 3 versions give 13 files. With
    // nothing chosen it falls back to "Add source".
    const struct {
        int sources, versions;
        const char* expected;
    } cases[] = {
        {0, 0, "Add source"},      {1, 0, "Add source"},  {0, 1, "Add new version"}, {2, 0, "Add 2 sources"},
        {13, 0, "Add 13 sources"}, {1, 1, "Add 2 files"}, {0, 2, "Add 2 files"},     {10, 3, "Add 13 files"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::Knowledge::addButton(c.sources, c.versions), c.expected) << c.sources << "," << c.versions;
}

TEST(CopyKnowledge, CountsSingularOnlyForOne)
{
    using namespace Copy::Knowledge;
    // Everything but exactly 1 is plural. 0 checks the lower end, and 21 would catch a rule that
    // looks only at the last digit.
    for (int n : {0, 2, 10, 21}) {
        const std::string digits = std::to_string(n);
        EXPECT_EQ(agreedCount(n), digits + " things agreed.");
        EXPECT_EQ(proposalsWaiting(n), digits + " proposals wait for a decision");
        EXPECT_EQ(readFound(n), "Read \u00B7 " + digits + " possible decisions found");
        EXPECT_EQ(reviewProposals(n), "Review " + digits + " proposals");
        EXPECT_EQ(addedCount(n), digits + " sources added. Claude will suggest what was agreed.");
    }
    EXPECT_EQ(agreedCount(1), "1 thing agreed.");
    // The verb changes with the noun: one proposal waits, several wait.
    EXPECT_EQ(proposalsWaiting(1), "1 proposal waits for a decision");
    EXPECT_EQ(readFound(1), "Read \u00B7 1 possible decision found");
    EXPECT_EQ(reviewProposals(1), "Review 1 proposal");
    // For a single source the count is dropped altogether, not just put in the singular.
    EXPECT_EQ(addedCount(1), "Added. Claude will suggest what was agreed.");
    // Zero gives no value, so that a caller can leave the line out instead of showing "0 still
    // open."
    EXPECT_EQ(openCount(0), std::nullopt);
    EXPECT_EQ(openCount(1), "1 still open.");
    EXPECT_EQ(openCount(13), "13 still open.");
}

TEST(CopyKnowledge, SourceAndByLines)
{
    using namespace Copy::Knowledge;
    EXPECT_EQ(sourceLine("Transcript", std::nullopt, 3, true), "Transcript \u00B7 cited by 3");
    // The last argument tells whether AI may use the source, and exclusion hides the citation
    // count: the 5 does not appear. The count, or "not cited yet" for 0, is shown only for sources
    // that are not excluded.
    EXPECT_EQ(sourceLine("Spec", std::nullopt, 5, false), "Spec \u00B7 excluded from AI");
    EXPECT_EQ(sourceLine("Spec", std::nullopt, 0, true), "Spec \u00B7 not cited yet");
    EXPECT_EQ(sourceLine("Spec", "3 Mar", 0, false), "Spec \u00B7 3 Mar \u00B7 excluded from AI");
    EXPECT_EQ(raisedBy("Ana"), "Raised by Ana");
    EXPECT_EQ(raisedBy("Ana", "3 Mar"), "Raised by Ana \u00B7 3 Mar");
    EXPECT_EQ(acceptedBy("Ben", "from the kickoff"), "Accepted by Ben \u00B7 from the kickoff");
    EXPECT_EQ(rejectedBy("Ben", "3 Mar"), "Rejected by Ben \u00B7 3 Mar");
    EXPECT_EQ(rejectedBy("a project lead"), "Rejected by a project lead");
    EXPECT_EQ(answeredBy("Ana", "Thirty days"), "Answered by Ana: Thirty days");
    // A missing answer leaves the colon and the space after it in place, so the trailing space in
    // the expected text matters.
    EXPECT_EQ(answeredBy("Ana", std::nullopt), "Answered by Ana: ");
    EXPECT_EQ(waitingCount(1), "1 waiting");
    EXPECT_EQ(waitingCount(12), "12 waiting");
}

// Day and abbreviated month only, ordered by the locale, on the day of the given zone.
TEST(CopyKnowledge, ShortKnowledgeDateFollowsLocaleAndZone)
{
    const auto at = [](std::int64_t seconds) { return platform::Instant(std::chrono::seconds(seconds)); };
    // 2026-03-14T23:30:00Z
    const platform::Instant lateOnThe14th = at(1773531000);
    // The instant is half an hour before midnight UTC. Berlin is one hour ahead, so it is 00:30 on
    // the 15th there; New York is four hours behind on this date, so it is 19:30 on the 14th.
    EXPECT_EQ(Copy::Knowledge::shortKnowledgeDate(lateOnThe14th, "en_GB", "UTC"), "14 Mar");
    EXPECT_EQ(Copy::Knowledge::shortKnowledgeDate(lateOnThe14th, "en_US", "UTC"), "Mar 14");
    EXPECT_EQ(Copy::Knowledge::shortKnowledgeDate(lateOnThe14th, "en_GB", "Europe/Berlin"), "15 Mar");
    EXPECT_EQ(Copy::Knowledge::shortKnowledgeDate(lateOnThe14th, "en_US", "America/New_York"), "Mar 14");
}

TEST(SourceIntake, ExtensionsAndReadability)
{
    // The extension is what follows the last dot, in lower case. A name that starts with its only
    // dot, ends in a dot or has a space after the dot has none. An extension alone does not make a
    // file readable: png is recognised but refused.
    const struct {
        const char* name;
        const char* extension;
        bool readable;
    } cases[] = {
        {"Notes.Final.PDF", "pdf", true}, {"CALL.VTT", "vtt", true},  {"notes", "", false},
        {".md", "", false},               {"v2. draft", "", false},    {"photo.png", "png", false},
        {"a.markdown", "markdown", true}, {"spec.", "", false},        {"Über.DOCX", "docx", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SourceIntake::fileExtension(c.name), c.extension) << c.name;
        EXPECT_EQ(SourceIntake::canRead(c.name), c.readable) << c.name;
    }
    // Guards the size of the list: adding or removing a readable format means changing this number
    // too.
    EXPECT_EQ(SourceIntake::readableExtensions().size(), 14u);
}

TEST(SourceIntake, GuessKindTakesTheFirstRuleThatHolds)
{
    // Several names fit more than one rule, so the order counts: "Brand spec" is brand before
    // spec, and "design-brief" is brief before design. Words are also found inside longer ones, as
    // call in "Recall". Words in the name win over the general md rule, so Decisions.md is a
    // decision log while notes.md is a note. Names that fit no rule become a reference.
    const struct {
        const char* name;
        SourceKind kind;
    } cases[] = {
        {"Kickoff call.pdf", SourceKind::meetingTranscript},
        {"notes.srt", SourceKind::meetingTranscript},
        {"Recall plan.docx", SourceKind::meetingTranscript},
        {"Brand spec.pdf", SourceKind::brandGuidelines},
        {"Style guide.pdf", SourceKind::brandGuidelines},
        {"PRD v2.docx", SourceKind::requirements},
        {"design-brief.pdf", SourceKind::brief},
        {"Mockup.png", SourceKind::design},
        {"Glossary.doc", SourceKind::glossary},
        {"Decisions.md", SourceKind::decisionLog},
        {"SOW.pdf", SourceKind::companyDocument},
        {"notes.md", SourceKind::note},
        {"README.TXT", SourceKind::note},
        {"photo.png", SourceKind::reference},
        {"plan", SourceKind::reference},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceIntake::guessKind(c.name), c.kind) << c.name;
}

TEST(SourceIntake, FormatBadge)
{
    // The link kind wins over everything, even a png extension. Otherwise the extension in the
    // name wins over the stored format, so Plan.Docx stays DOCX although its format says text.
    // Without an extension the format decides, and TXT is used when there is no format. Markdown
    // is shortened to MD.
    const struct {
        const char* name;
        SourceKind kind;
        std::optional<std::string_view> format;
        const char* badge;
    } cases[] = {
        {"brief.pdf", SourceKind::brief, std::nullopt, "PDF"},
        {"Plan.Docx", SourceKind::requirements, "text", "DOCX"},
        {"index.html", SourceKind::reference, std::nullopt, "HTML"},
        {"Overview", SourceKind::link, "markdown", "LINK"},
        {"spec.markdown", SourceKind::requirements, "markdown", "MD"},
        {"Call", SourceKind::meetingTranscript, std::nullopt, "TXT"},
        {"Call", SourceKind::meetingTranscript, "transcript", "VTT"},
        {"Call", SourceKind::note, "text", "TXT"},
        {"photo.png", SourceKind::link, std::nullopt, "LINK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceIntake::formatBadge(c.name, c.kind, c.format), c.badge) << c.name;
}

TEST(SourceIntake, BaseNameDropsExtensionAndOneVersionSuffix)
{
    // Only readable extensions are dropped, so "Logo v2.png" keeps its ending and the version is
    // no longer at the end to be removed. The Roadmap name loses its outer white space, .md,
    // v10.2.3 and the joining dash. The version needs no separator before it, which turns rev2
    // into "re", and a version in the middle stays. A name that is only a version becomes empty.
    const struct {
        const char* name;
        const char* base;
    } cases[] = {
        {"Brand Guide v2.pdf", "brand guide"},
        {"SPEC_version 3.1.docx", "spec"},
        {"Logo v2.png", "logo v2.png"},
        {"  Roadmap-v10.2.3.md \n", "roadmap"},
        {"plan_version12", "plan"},
        {"notes - v2 - final.md", "notes - v2 - final"},
        {"v2.pdf", ""},
        {"Brief v2.", "brief v2."},
        {"rev2.txt", "re"},
        {"_draft_.txt", "draft"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceIntake::baseName(c.name), c.base) << c.name;
}

TEST(SourceIntake, VersionTargetFindsTheFirstMatchingSource)
{
    auto source = [](std::int64_t id, std::string title) {
        KnowledgeSource s;
        s.id = id;
        s.title = std::move(title);
        return s;
    };
    // Ids 2 and 3 both reduce to "brand guide", so the expected 2 shows that the order of the list
    // decides, not which title is the closer match.
    const std::vector<KnowledgeSource> sources{source(1, "Roadmap"), source(2, "Brand Guide v2.pdf"),
                                               source(3, "brand guide")};
    const auto target = SourceIntake::versionTarget("Brand Guide v3.pdf", sources);
    // Stops the test here if nothing was found, since the next line reads through the result.
    ASSERT_TRUE(target);
    EXPECT_EQ(target->id, 2);
    EXPECT_EQ(SourceIntake::versionTarget("Brand Guide v3.pdf", {source(3, "brand guide")})->id, 3);
    // Both names reduce to an empty base name. Two empty names must not match, or a file called
    // only v2 would become a version of an untitled source.
    EXPECT_FALSE(SourceIntake::versionTarget("v2.pdf", {source(4, "")}));
    EXPECT_FALSE(SourceIntake::versionTarget("Budget.pdf", sources));
}

// The estimate is grouped as the given locale groups digits.
TEST(CopyKnowledge, ContextCopiedGroupsTheEstimateByLocale)
{
    // Only the digit grouping follows the locale; the words stay English. 980 and 0 are too short
    // to be grouped and must come out without a separator.
    const struct {
        std::int64_t tokens;
        const char* locale;
        const char* expected;
    } cases[] = {
        {12345, "en_US", "Context copied \u00B7 ~12,345 tokens"},
        {12345, "de_DE", "Context copied \u00B7 ~12.345 tokens"},
        {1234567, "en_GB", "Context copied \u00B7 ~1,234,567 tokens"},
        {980, "en_US", "Context copied \u00B7 ~980 tokens"},
        {0, "en_US", "Context copied \u00B7 ~0 tokens"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::Knowledge::contextCopied(c.tokens, c.locale), c.expected) << c.tokens << " " << c.locale;
}

} // namespace
} // namespace kestrove
