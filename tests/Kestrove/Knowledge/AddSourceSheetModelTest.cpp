/*
 * Checks the functions that turn the sheet's fields and pending files into button state, row texts
 * and the requests to send, without a window or a store. Two helpers build the inputs, and each
 * test changes only the fields it is about. The button and row tests run through tables of cases,
 * while the send test compares the exact JSON, so a changed key, default or trimming rule shows up
 * as a different string.
 */
#include "Kestrove/Knowledge/AddSourceSheetModel.h"

#include "KestroveKit/Wire/KestroveJSON.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::AddSourceFields;
using app::AddSourceMode;
using app::PendingSourceFile;

// Builds a file as if already read, with id and content derived from its name: "a.md" gets id
// "id-a.md" and content "Text of a.md". Passing `replaces` makes it a new version of the source
// with that id, otherwise it is a new source. The measure is a fixed text, not a count of the
// content.
PendingSourceFile pending(std::string name, std::optional<std::int64_t> replaces = std::nullopt,
                          SourceKind kind = SourceKind::note, SourceFormat format = SourceFormat::markdown)
{
    PendingSourceFile file;
    // Has to come before the next line, which moves `name` away. The content below reads
    // file.fileName for the same reason.
    file.id = "id-" + name;
    file.fileName = std::move(name);
    file.kind = kind;
    file.content = "Text of " + file.fileName;
    file.format = format;
    file.measure = "12 characters";
    if (replaces) {
        KnowledgeSource source;
        source.id = *replaces;
        // The same title whatever the id; the row test expects it after "new version of".
        source.title = "Gate display rules";
        file.replaces = source;
    }
    return file;
}

// Kind, AI access and the saving flag keep their defaults, so a test that needs other values sets
// them on the result.
AddSourceFields inMode(AddSourceMode mode, std::string title = {}, std::string content = {}, std::string link = {})
{
    AddSourceFields fields;
    fields.mode = mode;
    fields.title = std::move(title);
    fields.content = std::move(content);
    fields.link = std::move(link);
    return fields;
}

TEST(AddSourceSheetModel, TheAddButtonFollowsTheModeAndWhatIsFilledIn)
{
    const std::vector<PendingSourceFile> none;
    const std::vector<PendingSourceFile> one = {pending("notes.md")};
    const std::vector<PendingSourceFile> two = {pending("a.md"), pending("b.md")};
    const std::vector<PendingSourceFile> version = {pending("rules v2.md", 7)};
    // Both files revise source 7, and the label still counts two: revisions of the same source are
    // not merged.
    const std::vector<PendingSourceFile> versions = {pending("rules v2.md", 7), pending("rules v3.md", 7)};
    const std::vector<PendingSourceFile> mixed = {pending("a.md"), pending("rules v2.md", 7)};
    const struct {
        const char* name;
        AddSourceFields fields;
        // A pointer to one of the vectors above, which have to outlive the table.
        const std::vector<PendingSourceFile>* files;
        bool enabled;
        // The label expected of both addLabel() and addButtonTitle() while nothing is being saved.
        std::string title;
    } cases[] = {
        {"no files", inMode(AddSourceMode::files), &none, false, "Add source"},
        {"one file", inMode(AddSourceMode::files), &one, true, "Add source"},
        {"two files", inMode(AddSourceMode::files), &two, true, "Add 2 sources"},
        {"a new version", inMode(AddSourceMode::files), &version, true, "Add new version"},
        {"two new versions", inMode(AddSourceMode::files), &versions, true, "Add 2 files"},
        {"a source and a version", inMode(AddSourceMode::files), &mixed, true, "Add 2 files"},
        {"paste: nothing", inMode(AddSourceMode::paste), &two, false, "Add source"},
        {"paste: a blank title", inMode(AddSourceMode::paste, " \n ", "Text"), &none, false, "Add source"},
        {"paste: no text", inMode(AddSourceMode::paste, "Call", "\n\t"), &none, false, "Add source"},
        {"paste: both", inMode(AddSourceMode::paste, " Call ", "Text"), &none, true, "Add source"},
        {"link: no scheme", inMode(AddSourceMode::link, "Pricing", "Text", "example.com/pricing"), &none, false,
         "Add source"},
        {"link: no text", inMode(AddSourceMode::link, "Pricing", " ", "https://example.com"), &none, false,
         "Add source"},
        {"link: no title", inMode(AddSourceMode::link, "", "Text", "https://example.com"), &none, false, "Add source"},
        {"link: https", inMode(AddSourceMode::link, "Pricing", "Text", "  https://example.com/pricing \n"), &none, true,
         "Add source"},
        {"link: http", inMode(AddSourceMode::link, "Pricing", "Text", "http://example.com"), &none, true, "Add source"},
        // Any scheme makes an address; opening it is the safe opener's concern.
        {"link: another scheme", inMode(AddSourceMode::link, "Pricing", "Text", "ftp://files.example/a.pdf"), &none,
         true, "Add source"},
        {"link: a file", inMode(AddSourceMode::link, "Pricing", "Text", "file:///etc/passwd"), &none, true,
         "Add source"},
        {"link: no host", inMode(AddSourceMode::link, "Pricing", "Text", "https://"), &none, true, "Add source"},
        {"link: not an address", inMode(AddSourceMode::link, "Pricing", "Text", "https://exa mple.com"), &none, false,
         "Add source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::canAdd(c.fields, *c.files), c.enabled);
        EXPECT_EQ(app::addLabel(c.fields, *c.files), c.title);
        EXPECT_EQ(app::addButtonTitle(c.fields, *c.files), c.title);
        // Every case is repeated on a copy with a save in flight. canAdd() then refuses even a
        // complete form, so a second add cannot start, while addable() still answers as before.
        // The title is "Adding" for incomplete forms too.
        auto saving = c.fields;
        saving.saving = true;
        EXPECT_FALSE(app::canAdd(saving, *c.files));
        EXPECT_EQ(app::addable(saving, *c.files), c.enabled) << "an add in flight leaves it busy, not unavailable";
        EXPECT_EQ(app::addButtonTitle(saving, *c.files), "Adding");
    }
    EXPECT_EQ(app::aiSwitchHelp(true), "Agents and AI providers may read these with a person's access.");
    EXPECT_EQ(app::aiSwitchHelp(false), "Agents and AI providers never see these. People still can.");
    EXPECT_EQ(app::addSourceModeLabel(AddSourceMode::files), "Files");
    EXPECT_EQ(app::addSourceModeLabel(AddSourceMode::paste), "Paste text");
    EXPECT_EQ(app::addSourceModeLabel(AddSourceMode::link), "Link");
}

// The tile comes from the file name's extension, not from the format: "gate rules v2.docx" is
// built as markdown and still shows DOCX. Only a name without an extension falls back to the
// format, giving MD. For a new version the measure also names the source it revises, and the flag
// after it turns false.
TEST(AddSourceSheetModel, AFileRowShowsItsTileMeasureAndWhatItRevises)
{
    const struct {
        PendingSourceFile file;
        app::PendingFileRowFace face;
    } cases[] = {
        {pending("Kickoff call.vtt", std::nullopt, SourceKind::meetingTranscript, SourceFormat::transcript),
         {"VTT", "Kickoff call.vtt", "12 characters", true, "Meeting transcript", "Remove Kickoff call.vtt"}},
        {pending("gate rules v2.docx", 7, SourceKind::requirements),
         {"DOCX", "gate rules v2.docx", "12 characters \u00B7 new version of Gate display rules", false,
          "Specification", "Remove gate rules v2.docx"}},
        {pending("no extension", std::nullopt, SourceKind::note, SourceFormat::markdown),
         {"MD", "no extension", "12 characters", true, "Note", "Remove no extension"}},
    };
    // Compares the whole face at once, so a difference in any one of its texts fails the row.
    for (const auto& [file, face] : cases) EXPECT_EQ(app::pendingFileRowFace(file), face) << file.fileName;
}

TEST(AddSourceSheetModel, OneAddSendsWhatItsModeShows)
{
    // The link and the pending file are filled in on purpose: in paste mode neither may reach the
    // request.
    auto paste = inMode(AddSourceMode::paste, "  Kick-off call \n", "  Speaker 1: hello\n", "https://ignored.example");
    const auto pasted = app::addSourceSends(paste, {pending("not sent.md")});
    ASSERT_EQ(pasted.size(), 1u);
    ASSERT_TRUE(pasted[0].source);
    EXPECT_EQ(pasted[0].fileId, std::nullopt);
    // The title is trimmed, but the content keeps its leading spaces and final newline, since
    // whitespace can matter in pasted text. With the kind left untouched this goes out as a
    // meeting transcript in transcript format.
    EXPECT_EQ(writeJSON(pasted[0].source->body()),
              "{\"content\":\"  Speaker 1: hello\\n\",\"format\":\"transcript\",\"source\":{\"ai_access\":true,"
              "\"authority\":\"supporting\",\"kind\":\"meeting_transcript\",\"origin\":\"paste\",\"shareable\":false,"
              "\"title\":\"Kick-off call\"}}");
    // The format of pasted text follows the chosen kind: the same words are sent as text for a
    // note and as markdown for a glossary.
    paste.kind = SourceKind::note;
    EXPECT_EQ(app::pastedSource(paste).format, SourceFormat::text);
    paste.kind = SourceKind::glossary;
    EXPECT_EQ(app::pastedSource(paste).format, SourceFormat::markdown);

    auto link = inMode(AddSourceMode::link, " Pricing page ", "Plans start at ten.", " https://example.com/pricing\n");
    link.aiAccess = false;
    const auto linked = app::addSourceSends(link, {});
    ASSERT_EQ(linked.size(), 1u);
    // The address is trimmed like the title, and the writer escapes each slash as \/. Kind and
    // origin are both "link", though the test never set a kind.
    EXPECT_EQ(writeJSON(linked[0].source->body()),
              "{\"content\":\"Plans start at ten.\",\"format\":\"text\",\"source\":{\"ai_access\":false,"
              "\"authority\":\"supporting\",\"kind\":\"link\",\"origin\":\"link\",\"origin_url\":"
              "\"https:\\/\\/example.com\\/pricing\",\"shareable\":false,\"title\":\"Pricing page\"}}");

    auto files = inMode(AddSourceMode::files, "ignored title", "ignored text");
    files.aiAccess = false;
    // Gives one send per file, in list order. The first becomes a new source, the second a new
    // version because it replaces source 7.
    const auto sent = app::addSourceSends(
        files, {pending("Kickoff call.vtt", std::nullopt, SourceKind::note, SourceFormat::transcript),
                pending("gate rules v2.docx", 7)});
    ASSERT_EQ(sent.size(), 2u);
    // A send made from a file carries that file's id, unlike the pasted one above.
    EXPECT_EQ(sent[0].fileId, "id-Kickoff call.vtt");
    ASSERT_TRUE(sent[0].source);
    // The file's name unchanged as the title, its own format whatever its kind.
    EXPECT_EQ(writeJSON(sent[0].source->body()),
              "{\"content\":\"Text of Kickoff call.vtt\",\"format\":\"transcript\",\"source\":{\"ai_access\":false,"
              "\"authority\":\"supporting\",\"kind\":\"note\",\"origin\":\"upload\",\"shareable\":false,"
              "\"title\":\"Kickoff call.vtt\"}}");
    // A version carries no source body, only the id it replaces, the new content, its format and a
    // note naming the file. The AI access turned off above therefore has no place in it.
    EXPECT_EQ(sent[1], (app::AddSourceSend{"id-gate rules v2.docx", std::nullopt, 7, "Text of gate rules v2.docx",
                                           SourceFormat::markdown, "Added from gate rules v2.docx"}));
    // With no files there is nothing to send, even though title and content are filled in.
    EXPECT_TRUE(app::addSourceSends(files, {}).empty());
}

} // namespace
} // namespace kestrove::test
