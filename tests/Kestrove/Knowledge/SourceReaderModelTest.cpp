/*
 * Checks the functions that turn a stored knowledge source into the words and flags shown by the
 * reader, its passage and version rows, the settings column and the revise popover. No widget or
 * store is involved: each test builds a record or passage, changes the fields that matter and
 * compares the returned value. Most rules are laid out as tables of cases, where the trace names
 * the row that failed. The tests share only a constant date style, so they can run in any order.
 */
#include "Kestrove/Knowledge/PassageRow.h"
#include "Kestrove/Knowledge/ReviseSourcePopover.h"
#include "Kestrove/Knowledge/SourceLabels.h"
#include "Kestrove/Knowledge/SourceReaderModel.h"
#include "Kestrove/Knowledge/SourceSettingsModel.h"
#include "Kestrove/Knowledge/VersionRow.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "tests/Kestrove/Knowledge/SourceReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove::app {
namespace {

using test::readerDetail;
using test::readerPassage;
using test::readerVersion;

// Locale and time zone are spelled out so the expected dates do not depend on the machine running
// the tests. In February London is on UTC, so the sample times read the same as they are stored.
const Copy::Dates::FormatStyle londonDates{"en_GB", "Europe/London"};

// The first argument says whether a record is held, the second whether the load has finished. A
// held record wins whatever the load is doing, so a refresh does not take the text away from the
// reader.
TEST(SourceReaderModel, AHeldRecordIsReadAtOnceAndOnlyAFinishedLoadWithoutOneIsUnavailable)
{
    EXPECT_EQ(sourceReaderState(true, false), SourceReaderState::reading);
    EXPECT_EQ(sourceReaderState(true, true), SourceReaderState::reading);
    EXPECT_EQ(sourceReaderState(false, false), SourceReaderState::loading);
    EXPECT_EQ(sourceReaderState(false, true), SourceReaderState::unavailable);
    // The flag picks the wording for sample data; the other message has to cover both an archived
    // source and one that was not synced.
    EXPECT_EQ(sourceUnavailableMessage(true), "The sample data includes one source in full.");
    EXPECT_EQ(sourceUnavailableMessage(false), "It may have been archived, or it is not in the last synced view.");
}

// Three functions have to agree on one citation: which passage to mark, whether the citation
// counts as current, and which note the reading face shows.
TEST(SourceReaderModel, OnlyACitedPassageOfTheCurrentVersionIsMarkedAnyOtherIsExplained)
{
    auto detail = readerDetail();
    auto withoutCurrent = detail;
    withoutCurrent.currentVersion.reset();
    auto withoutPassages = detail;
    withoutPassages.passages.clear();
    struct Case {
        const char* name;
        const KnowledgeSourceDetail* detail;
        std::optional<std::int64_t> passageId;
        std::optional<std::int64_t> marked;
        std::optional<std::string> note;
    };
    // The note names the version on screen, not the one the citation came from. When there is no
    // current version the number falls back to 1.
    const std::string third = "The cited passage is in an earlier version. This is v3, the current text.";
    const std::string first = "The cited passage is in an earlier version. This is v1, the current text.";
    // Citing nothing counts as current, so it gives neither a mark nor a note. Membership in the
    // record's passages decides the rest: 123 is marked while it is listed, but the same id is
    // explained as earlier once the list is empty.
    const Case cases[] = {
        {"no passage cited", &detail, std::nullopt, std::nullopt, std::nullopt},
        {"a current passage", &detail, 123, 123, std::nullopt},
        {"an earlier passage", &detail, 77, std::nullopt, third},
        {"no current version", &withoutCurrent, 77, std::nullopt, first},
        {"a version without passages", &withoutPassages, 123, std::nullopt, third},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceFocus focus{12, c.passageId};
        EXPECT_EQ(passageToMark(*c.detail, focus), c.marked);
        // A note is expected exactly when the cited passage is not current, so the case's note
        // serves for both checks.
        EXPECT_EQ(citedPassageIsCurrent(*c.detail, focus), !c.note.has_value());
        EXPECT_EQ(sourceReadingFace(*c.detail, focus, londonDates).earlierVersionNote, c.note);
    }
}

TEST(SourceReaderModel, TheReadingFaceNamesTheCurrentVersionAndFallsBackToTheWholeText)
{
    auto detail = readerDetail();
    auto face = sourceReadingFace(detail, {12, std::nullopt}, londonDates);
    EXPECT_EQ(face.title, "Kickoff call with Harbour Air");
    EXPECT_EQ(face.symbol, "waveform");
    EXPECT_EQ(face.reference, "S-12 v3") << "the current version's reference, not the source's";
    EXPECT_EQ(face.kindName, "Meeting transcript");
    EXPECT_EQ(face.occurred, "24 Feb 2026, 09:30");
    EXPECT_FALSE(face.archived);
    EXPECT_EQ(face.summary, detail.summary);
    EXPECT_TRUE(face.showsPassages);
    // Passages and whole text are alternatives: while passages are shown, the text stays empty so
    // nothing appears twice.
    EXPECT_EQ(face.text, "");

    // Each change below takes away one preferred value, so one call shows all the fallbacks: the
    // source's own reference for the version's, no time, no summary block, and the content in
    // place of the passages.
    detail.currentVersion.reset();
    detail.occurredAt.reset();
    detail.archivedAt = at("2026-03-01T00:00:00Z");
    detail.summary = "";
    detail.passages.clear();
    face = sourceReadingFace(detail, {12, std::nullopt}, londonDates);
    EXPECT_EQ(face.reference, "S-12");
    EXPECT_EQ(face.occurred, std::nullopt);
    EXPECT_TRUE(face.archived);
    EXPECT_EQ(face.summary, std::nullopt) << "an empty summary shows no block";
    EXPECT_FALSE(face.showsPassages);
    EXPECT_EQ(face.text, *detail.content);

    // With neither passages nor content the face still carries a sentence, so the reading area is
    // not left blank.
    detail.content.reset();
    EXPECT_EQ(sourceReadingFace(detail, {12, std::nullopt}, londonDates).text, "This version has no text.");
}

// The label is the last piece that is not empty after cutting the reference at its middle dots;
// only when there is no such piece is it built from the position.
TEST(PassageRowModel, TheShortLabelIsTheLastPieceBetweenDotsAndThePositionWithoutAny)
{
    struct Case {
        std::string reference;
        std::int64_t position;
        std::string label;
    };
    const Case cases[] = {
        {"S-3 \u00B7 v2 \u00B7 \u00B64", 4, " \u00B64"},
        {"S-3\u00B7v2\u00B7\u00B64", 4, "\u00B64"},
        {"S-3 v2 \u00B64", 4, "S-3 v2 \u00B64"},
        {"S-3\u00B7\u00B612\u00B7", 12, "\u00B612"},
        {"", 7, "p7"},
        {"\u00B7\u00B7", 2, "p2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        KnowledgePassage passage;
        passage.reference = c.reference;
        passage.position = c.position;
        EXPECT_EQ(passageShortLabel(passage), c.label);
    }
}

// The header's flag follows whether a speaker is set at all, not whether the name has any letters,
// and a speaker alone does not make a header.
TEST(PassageRowModel, TheHeaderIsTheLocatorElseTheHeadingAndNeverAnEmptyOne)
{
    using H = std::optional<PassageHeader>;
    struct Case {
        const char* name;
        std::optional<std::string> locator;
        std::optional<std::string> heading;
        std::optional<std::string> speaker;
        H header;
    };
    // A locator that is present but empty still takes precedence over the heading, and as an empty
    // header is not shown the result is none. Only a missing locator lets the heading step in.
    const Case cases[] = {
        {"locator", "00:04:10", "Cards", std::nullopt, PassageHeader{"00:04:10", false}},
        {"heading", std::nullopt, "Cards", std::nullopt, PassageHeader{"Cards", false}},
        {"speaker's symbol", std::nullopt, "Cards", "", PassageHeader{"Cards", true}},
        {"speaker alone", std::nullopt, std::nullopt, "Elena", std::nullopt},
        {"empty locator, no fallback", "", "Cards", "Elena", std::nullopt},
        {"empty heading", std::nullopt, "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The helper takes the speaker before the heading, the reverse of the order in the table.
        // All three are optional strings, so the compiler would not notice a swap.
        auto passage = readerPassage(1, 1, "Text", c.locator, c.speaker, c.heading);
        EXPECT_EQ(passageHeader(passage), c.header);
    }
}

TEST(PassageRowModel, TheRowSpeaksItsReferenceAndCopiesExactlyWhatItsCommandsSay)
{
    auto passage = readerPassage(1, 2, "Departures stay in yellow.", "00:07:45");
    // The mark is heard as its word, not as the character's name.
    EXPECT_EQ(passageAccessibleName(passage), "Passage S-12 v3 \u00B7 paragraph 2, 00:07:45");
    // An empty locator must drop its comma as well, or the spoken name would end in a dangling
    // separator.
    passage.locator = "";
    EXPECT_EQ(passageAccessibleName(passage), "Passage S-12 v3 \u00B7 paragraph 2");

    // A command's title uses the spoken form with the word "paragraph", while the text it copies
    // keeps the mark, as in the reference itself. The order counts too: the reference alone comes
    // first, the passage with its reference second.
    const auto commands = passageCopyCommands(passage);
    // The extra parentheses keep the macro from reading the comma inside the braces as the start
    // of another argument.
    EXPECT_EQ(commands[0], (PassageCopyCommand{"Copy reference S-12 v3 \u00B7 paragraph 2", "S-12 v3 \u00B7 \u00B62"}));
    EXPECT_EQ(commands[1], (PassageCopyCommand{"Copy passage with reference",
                                               "Departures stay in yellow.\n\u2014 S-12 v3 \u00B7 \u00B62"}));
}

TEST(VersionRowModel, TheLinesCountPassagesAndNameTheFileElseTheFormat)
{
    struct Case {
        std::int64_t passages;
        std::optional<std::string> fileName;
        std::optional<std::string> note;
        VersionRowLines lines;
    };
    // Only a count of 1 takes the singular, so 0 reads "0 passages". A missing file name gives way
    // to the format, but an empty one is used as it stands and leaves nothing after the dot. An
    // empty note, in contrast, is treated as no note.
    const Case cases[] = {
        {1, "kickoff.vtt", "Second half", {"v2", "Priya Nair \u00B7 26 Feb 2026", "1 passage \u00B7 kickoff.vtt", "Second half"}},
        {0, std::nullopt, std::nullopt, {"v2", "Priya Nair \u00B7 26 Feb 2026", "0 passages \u00B7 transcript", std::nullopt}},
        {12, "", "", {"v2", "Priya Nair \u00B7 26 Feb 2026", "12 passages \u00B7 ", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.facts);
        // Half past eleven at night in UTC is the same time in London in February, so the day
        // stays the 26th; a zone further east would already show the 27th.
        const auto version = readerVersion(2, "2026-02-26T23:30:00Z", c.note, c.fileName, c.passages);
        EXPECT_EQ(versionRowLines(version, londonDates), c.lines);
    }
    // The day is the user's: late in the evening in New York is the next day in London.
    const auto late = readerVersion(2, "2026-02-27T03:30:00Z");
    // New York is five hours behind UTC in February, so 03:30 on the 27th is 22:30 on the 26th
    // there. The American locale also puts the month first.
    EXPECT_EQ(versionRowLines(late, {"en_US", "America/New_York"}).byLine, "Priya Nair \u00B7 Feb 26, 2026");
}

// Known names match only in their exact lower-case spelling. "PASTE" is not one of them, so it is
// capitalised to "Paste" and does not become "Pasted". Capitalising lowers the other letters and
// starts a new word after a space or a hyphen, and an empty origin stays empty.
TEST(SourceLabels, OriginsTheServerNamesHaveWordsAndOthersAreCapitalised)
{
    const std::pair<std::string, std::string> cases[] = {
        {"paste", "Pasted"},          {"upload", "Uploaded file"}, {"url", "Link"},
        {"integration", "Integration"}, {"import", "Imported"},    {"PASTE", "Paste"},
        {"google drive", "Google Drive"}, {"slack-export", "Slack-Export"}, {"", ""},
    };
    for (const auto& [origin, label] : cases) EXPECT_EQ(originLabel(origin), label) << origin;
}

TEST(SourceLabels, EachAuthorityHasItsPillAndWhatItMeans)
{
    struct Case {
        SourceAuthority authority;
        AuthorityPill pill;
        std::string_view meaning;
    };
    // An unknown authority is a case of its own, with a pill that asks for a rating, and does not
    // pass for one of the rated levels. The rows are listed by hand, so a new level needs a row
    // here to be checked.
    const Case cases[] = {
        {SourceAuthority::authoritative, {"Authoritative", "checkmark.seal", Tone::positive},
         "The final word. Agents are told it outranks other sources."},
        {SourceAuthority::supporting, {"Supporting", "doc.on.doc", Tone::neutral},
         "Useful context that agrees with, but does not set, the record."},
        {SourceAuthority::reference, {"Reference", "books.vertical", Tone::neutral},
         "Background. Read when relevant, never binding."},
        {SourceAuthority::superseded, {"Superseded", "clock.arrow.circlepath", Tone::attention},
         "Kept for people. Never given to an AI provider or agent."},
        {SourceAuthority::unknown, {"Unrated", "circle.dashed", Tone::neutral},
         "Set how much weight this source carries."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pill.label));
        EXPECT_EQ(authorityPill(c.authority), c.pill);
        EXPECT_EQ(authorityMeaning(c.authority), c.meaning);
    }
}

// The same record is read twice: first as a live source open to AI, then archived, closed to AI
// and without a current version, which turns the access note, the row marks and the archive action
// around.
TEST(SourceSettingsModel, TheColumnShowsTheStoredRecordWithItsVersionsNewestFirst)
{
    auto detail = readerDetail();
    auto face = sourceSettingsFace(detail, londonDates);
    EXPECT_EQ(face.authority.label, "Authoritative");
    EXPECT_TRUE(face.aiAccess);
    EXPECT_FALSE(face.shareable);
    EXPECT_EQ(face.accessNote, "Agents and AI providers may read it, with a person's access.");
    EXPECT_EQ(face.facts, (std::vector<SourceFact>{
                              {"Added by", "Priya Nair"}, {"Added", "24 Feb 2026"}, {"Origin", "Uploaded file"}}));
    // The flag says that the address can be opened as a link.
    EXPECT_EQ(face.original, (SourceOriginal{"https://drive.example.com/calls/kickoff", true}));
    // Number and current flag are gathered as pairs in the order of the rows, so one comparison
    // checks the newest-first order and that version 3 alone is current.
    std::vector<std::pair<std::int64_t, bool>> versions;
    for (const auto& line : face.versions) versions.emplace_back(line.version.number, line.current);
    EXPECT_EQ(versions, (std::vector<std::pair<std::int64_t, bool>>{{3, true}, {2, false}, {1, false}}));
    EXPECT_TRUE(face.archives);
    EXPECT_EQ(face.archiveTitle, "Archive source");

    detail.aiAccess = false;
    detail.currentVersion.reset();
    detail.archivedAt = at("2026-03-03T00:00:00Z");
    face = sourceSettingsFace(detail, londonDates);
    EXPECT_EQ(face.accessNote, "Agents and AI providers never see it. Its passages are left out of every context.");
    for (const auto& line : face.versions) EXPECT_FALSE(line.current) << "no current version, no current row";
    // The flag describes what the button would do next: an archived source can only be restored,
    // so it turns false and the title changes with it.
    EXPECT_FALSE(face.archives);
    EXPECT_EQ(face.archiveTitle, "Restore source");
}

TEST(SourceSettingsModel, OnlyAnHttpOrHttpsAddressWithAHostOpensAnyOtherIsPlainText)
{
    struct Case {
        std::optional<std::string> originUrl;
        std::optional<SourceOriginal> original;
    };
    const Case cases[] = {
        {"https://drive.example.com/a", SourceOriginal{"https://drive.example.com/a", true}},
        {"  http://intranet.example/b ", SourceOriginal{"http://intranet.example/b", true}},
        {"javascript:alert(1)", SourceOriginal{"javascript:alert(1)", false}},
        {"file:///etc/passwd", SourceOriginal{"file:///etc/passwd", false}},
        {"https:///no-host", SourceOriginal{"https:///no-host", false}},
        {"not a link", SourceOriginal{"not a link", false}},
        {"  ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.originUrl.value_or("(none)"));
        auto detail = readerDetail();
        detail.originUrl = c.originUrl;
        EXPECT_EQ(sourceSettingsFace(detail, londonDates).original, c.original);
    }
}

TEST(SourceSettingsModel, EachActionSendsOneFieldAndSaysWhatChanged)
{
    const auto detail = readerDetail();
    auto archived = detail;
    archived.archivedAt = at("2026-03-03T00:00:00Z");
    // Builds the expected changes from an empty set with one field filled in. As the whole value
    // is compared below, an action that also sent a second field would fail its case.
    const auto only = [](auto set) {
        SourceChanges changes;
        set(changes);
        return changes;
    };
    struct Case {
        SourceSettingChange change;
        SourceChanges changes;
        std::string message;
        bool closes;
    };
    // Asking for a value the record already has still sends it, as the first row does with an
    // authority that is authoritative from the start. Archiving takes no target: it reads the
    // record's archive date and picks the opposite, so the same call archives one record and
    // restores the other. Only archiving closes the reader.
    const Case cases[] = {
        {authorityChange(detail, SourceAuthority::authoritative),
         only([](SourceChanges& c) { c.authority = SourceAuthority::authoritative; }), "S-12 is now authoritative.",
         false},
        {authorityChange(detail, SourceAuthority::superseded),
         only([](SourceChanges& c) { c.authority = SourceAuthority::superseded; }), "S-12 is now superseded.", false},
        {aiAccessChange(detail, true), only([](SourceChanges& c) { c.aiAccess = true; }), "AI may read S-12.", false},
        {aiAccessChange(detail, false), only([](SourceChanges& c) { c.aiAccess = false; }), "S-12 is excluded from AI.",
         false},
        {sharingChange(detail, true), only([](SourceChanges& c) { c.shareable = true; }),
         "S-12 may be shared with the client.", false},
        {sharingChange(detail, false), only([](SourceChanges& c) { c.shareable = false; }), "S-12 stays internal.",
         false},
        {archiveChange(detail), only([](SourceChanges& c) { c.archived = true; }),
         "S-12 archived. Citations to it still open.", true},
        {archiveChange(archived), only([](SourceChanges& c) { c.archived = false; }), "S-12 restored.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.change.changes, c.changes);
        EXPECT_EQ(c.change.message, c.message);
        EXPECT_EQ(c.change.closesReader, c.closes);
    }
}

// The popover's title counts one up from the current version, or starts at 1 without one. The
// button is enabled when nothing is being saved, the text differs from the current one and it
// holds more than white space.
TEST(ReviseSourceModel, TheButtonWaitsForANewTextThatIsNotBlank)
{
    const std::optional<std::string> current = "Boards refresh every twenty seconds.";
    struct Case {
        const char* name;
        std::optional<std::string> currentText;
        std::optional<std::int64_t> number;
        std::string content;
        bool working;
        ReviseSourceFace face;
    };
    // The comparison with the current text is exact, so a single line break at the end counts as a
    // change, although white space alone is refused as content. While saving, even a new text
    // leaves the button disabled, and its label changes to "Adding".
    const Case cases[] = {
        {"unchanged", current, 3, *current, false, {"Add version 4", "Add version", false}},
        {"one more character", current, 3, *current + "!", false, {"Add version 4", "Add version", true}},
        {"blank lines only", current, 3, " \n\t\n", false, {"Add version 4", "Add version", false}},
        {"trailing blank line counts as a change", current, 3, *current + "\n", false,
         {"Add version 4", "Add version", true}},
        {"saving", current, 3, "New text", true, {"Add version 4", "Adding", false}},
        {"no current text", std::nullopt, std::nullopt, "x", false, {"Add version 1", "Add version", true}},
        {"nothing typed, no current text", std::nullopt, std::nullopt, "", false,
         {"Add version 1", "Add version", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reviseSourceFace(c.currentText, c.number, c.content, c.working), c.face);
    }
    // Unlike the content, the note is trimmed, and one made only of white space is left out
    // altogether and not sent as an empty string.
    EXPECT_EQ(reviseSourceNote("   "), std::nullopt);
    EXPECT_EQ(reviseSourceNote("\n Revised after the call \t"), "Revised after the call");
}

} // namespace
} // namespace kestrove::app
