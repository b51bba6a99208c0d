/*
 * Checks how source files become plain text and a short measure such as "47 min" or "12 pages".
 * The first tests call the text functions directly on strings. The later ones use a fixture that
 * writes real files into a temporary folder and reads them through readSourceText, with the locale
 * and the converter folder set by the test. An empty optional is the expected answer wherever no
 * text can be had.
 */
#include "Kestrove/Knowledge/SourceTextReading.h"

#include "tests/Kestrove/Knowledge/SourceFixtures.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestrove::test {
namespace {

using app::SourceText;

// The hours count as sixty minutes each, so a last cue at 01:02:03 gives 62. A cue at 00:00:00
// still gives 1, the least a transcript can measure here. Dot and comma both separate the
// milliseconds, which need three digits, and the spaces around the arrow are optional. In the
// 123:04:05 case the hours read as 23, and 23 * 60 + 4 is 1384.
TEST(SourceTextReading, TranscriptMinutesComeFromTheLastCueLine)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> minutes;
    } cases[] = {
        {"WEBVTT\n\n00:00:01.000 --> 00:00:04.000\nHello\n\n00:47:12.000 --> 00:47:15.000\nBye\n", 47},
        {"1\n00:00:01,000 --> 00:00:02,000\nHi\n\n2\n01:02:03,250 --> 01:02:05,000\nBye\n", 62},
        {"00:00:40.000 --> 00:00:41.000\nShort\n", 1},
        {"00:00:00.000-->00:00:01.000\n", 1},
        // Hours of two digits at most: the match starts one digit in.
        {"123:04:05.000 --> x", 1384},
        // Minutes and seconds alone are not a cue line.
        {"00:12.000 --> 00:14.000\nNo hours\n", std::nullopt},
        {"00:47:12.00 --> 00:47:15.000\n", std::nullopt},
        {"Meeting at 10:30:00.000 sharp", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, minutes] : cases) EXPECT_EQ(app::transcriptMinutes(text), minutes) << text;
}

TEST(SourceTextReading, MeasuresCountWhatTheReaderSees)
{
    EXPECT_EQ(app::characterMeasure(std::string(12480, 'a'), "en_US"), "12,480 characters");
    // The count is of visible characters, not bytes or code points: the last symbol is three code
    // points held together by a joiner and counts as one, after four letters and a space.
    EXPECT_EQ(app::characterMeasure("caf\u00E9 \U0001F469\u200D\U0001F4BB", "en_US"), "6 characters");
    EXPECT_EQ(app::characterMeasure(std::string(12480, 'a'), "de_DE"), "12.480 characters");
    EXPECT_EQ(app::pageMeasure(1), "1 page");
    EXPECT_EQ(app::pageMeasure(12), "12 pages");
    // Zero takes the plural; only 1 is singular.
    EXPECT_EQ(app::pageMeasure(0), "0 pages");
}

TEST(SourceTextReading, TextIsUTF8ElseLatin1)
{
    EXPECT_EQ(app::decodedText("caf\xC3\xA9"), "caf\u00E9");
    EXPECT_EQ(app::decodedText("\xEF\xBB\xBFNotes"), "Notes");
    // One byte sequence that is not valid UTF-8 turns the whole text over to Latin-1. Byte 80
    // therefore becomes U+0080, not the euro sign that Windows-1252 would give.
    EXPECT_EQ(app::decodedText("caf\xE9 \x80\xFF"), "caf\u00E9 \u0080\u00FF");
}

TEST(SourceTextReading, RtfKeepsTheDocumentsTextOnly)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "{\\*\\generator Writer 1.0;}{\\info{\\title Secret title}}\\f0\\fs24 Caf\\'e9 rules\\par\n"
        "Boards\\~show \\u8217?s text\\tab end\\par\n"
        "{\\field{\\*\\fldinst HYPERLINK \"https://example.com\"}{\\fldrslt the site}}\\par\n"
        "{\\pict\\pngblip 89504e47}\\uc2\\u-3913\\'3f\\'3f smile\\line \\{braces\\} and \\\\slash\\par\n"
        "\\uc1\\u55357?\\u56832? ok}";
    EXPECT_EQ(app::rtfText(rtf), "Caf\u00E9 rules\nBoards\u00A0show \u2019s text\tend\nthe site\n\uF0B7 smile\n{braces} "
                                 "and \\slash\n\U0001F600 ok");
    // Input that is not RTF gives no value, which differs from an RTF document with empty text.
    EXPECT_EQ(app::rtfText("Plain text, not RTF"), std::nullopt);
    // Nesting deeper than any writer's neither crashes nor loses the text.
    EXPECT_EQ(app::rtfText("{\\rtf1 " + std::string(5000, '{') + "deep" + std::string(5000, '}') + "}"), "deep");
}

class SourceFilesTest : public ::testing::Test {
protected:
    TemporaryFolder folder;

    std::filesystem::path file(const std::string& name, const std::string& bytes)
    {
        return writeSourceFile(folder.path() / name, bytes);
    }
    // The locale is fixed so that digit grouping does not depend on the machine. Unless a test
    // names a tools folder, the search path is one that is not created here, so a converter
    // installed on the machine cannot change a result.
    std::optional<SourceText> read(const std::filesystem::path& path, std::optional<std::string> tools = std::nullopt)
    {
        app::SourceReadingOptions options;
        options.locale = "en_US";
        options.toolSearchPath = tools.value_or((folder.path() / "no-tools").string());
        return app::readSourceText(path, options);
    }
};

TEST_F(SourceFilesTest, EveryFormatGivesItsTextAndMeasure)
{
    // The stylesheet and the image do not exist in the folder. Neither may stop the read, and the
    // image must leave no placeholder character in the text.
    const std::string html =
        "<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"missing.css\"><style>p { color: red; }"
        "</style></head><body><h1>Gate rules</h1><p>Boards&nbsp;refresh <b>every</b> 20 s.</p>"
        "<img src=\"missing.png\"><p>Caf\xC3\xA9</p></body></html>";
    // The last paragraph holds only deleted text and a field instruction. Both are dropped but the
    // paragraph keeps its line end, which is why the expected text closes with two line breaks.
    const std::string docx = writeZip(folder.path() / "Spec v2.docx",
                                      {{"[Content_Types].xml", "<Types/>"},
                                       {"word/document.xml",
                                        wordDocumentXml("<w:p><w:r><w:t>Scope</w:t></w:r></w:p><w:p><w:r><w:t "
                                                        "xml:space=\"preserve\">Boards refresh </w:t></w:r><w:r><w:tab/>"
                                                        "<w:t>every 20 s</w:t><w:br/><w:t>next line</w:t></w:r></w:p>"
                                                        "<w:p><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
                                                        "<w:r><w:instrText>PAGE</w:instrText></w:r></w:p>")}})
                                 .string();
    // The space element with a count of 2 gives two spaces, whereas the raw line break and indent
    // after "two" shrink to one. The annotation's own paragraph must not appear.
    const auto odt = writeZip(folder.path() / "Brand.odt",
                              {{"mimetype", "application/vnd.oasis.opendocument.text"},
                               {"content.xml",
                                openDocumentXml("<text:h>Brand rules</text:h><text:p>Yellow<text:s text:c=\"2\"/>on "
                                                "black<text:tab/>always</text:p><text:p>Line<text:line-break/>two\n  "
                                                "<office:annotation><text:p>a comment</text:p></office:annotation>"
                                                "end</text:p>")}});
    std::filesystem::create_directory(folder.path() / "Notes.rtfd");
    file("Notes.rtfd/TXT.rtf", "{\\rtf1\\ansi Bundle text\\par}");
    file("Notes.rtfd/picture.png", "not read");

    // PDFs are measured in pages, transcripts with an hour-long cue format in minutes, the rest in
    // characters, line ends included. The cue lines in minutes.text have no hours, so that file
    // falls back to characters.
    const struct {
        std::filesystem::path path;
        std::string text;
        std::string measure;
    } cases[] = {
        {file("notes.txt", "Caf\xE9 au lait"), "Caf\u00E9 au lait", "12 characters"},
        {file("Notes.MD", "# Brief\n\nShip it.\n"), "# Brief\n\nShip it.\n", "18 characters"},
        {file("Kickoff call.vtt", "WEBVTT\n\n00:47:12.000 --> 00:47:13.000\nBye\n"),
         "WEBVTT\n\n00:47:12.000 --> 00:47:13.000\nBye\n", "47 min"},
        {file("call.srt", "1\n01:02:03,250 --> 01:02:04,000\nHi\n"), "1\n01:02:03,250 --> 01:02:04,000\nHi\n",
         "62 min"},
        {file("minutes.text", "00:12.000 --> 00:14.000\nNo hours\n"), "00:12.000 --> 00:14.000\nNo hours\n",
         "33 characters"},
        {file("one.pdf", pdfDocument({"Boards refresh every twenty seconds"})),
         "Boards refresh every twenty seconds", "1 page"},
        {docx, "Scope\nBoards refresh \tevery 20 s\nnext line\n\n", "44 characters"},
        {odt, "Brand rules\nYellow  on black\talways\nLine\ntwo end\n", "49 characters"},
        {file("rules.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}Yellow on black\\par}"), "Yellow on black\n",
         "16 characters"},
        {folder.path() / "Notes.rtfd", "Bundle text\n", "12 characters"},
        {file("gate.html", html), "Gate rules\nBoards refresh every 20 s.\nCaf\u00E9", "42 characters"},
        // A Word document saved as RTF is read as what it is.
        {file("old.doc", "{\\rtf1 Saved as RTF\\par}"), "Saved as RTF\n", "13 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        const auto text = read(c.path);
        // The text is dereferenced below, so an unreadable file ends the test here; the trace
        // names it.
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->measure, c.measure);
    }
}

TEST_F(SourceFilesTest, PdfPagesAreCountedAndAPdfWithoutTextIsNotRead)
{
    std::vector<std::string> twelve;
    for (int page = 1; page <= 12; ++page) twelve.push_back("Page " + std::to_string(page));
    const auto long_ = read(file("long.pdf", pdfDocument(twelve)));
    ASSERT_TRUE(long_);
    EXPECT_EQ(long_->measure, "12 pages");
    // The line break belongs to the search: "Page 1" alone would also match pages 10 to 12.
    EXPECT_NE(long_->text.find("Page 1\n"), std::string::npos);
    EXPECT_NE(long_->text.find("Page 12"), std::string::npos);
    EXPECT_LT(long_->text.find("Page 2"), long_->text.find("Page 3"));

    // Pages that hold no text give no value, not an empty text with a page count.
    EXPECT_EQ(read(file("scan.pdf", pdfDocument({"", ""}))), std::nullopt);
    EXPECT_EQ(read(file("broken.pdf", "%PDF-1.4\nnot a document")), std::nullopt);
}

TEST_F(SourceFilesTest, AWordDocumentIsMeasuredInGroupedCharacters)
{
    // 12,479 letters and the paragraph's line end make 12,480.
    const auto path = writeZip(folder.path() / "long.docx",
                               {{"word/document.xml", wordDocumentXml("<w:p><w:r><w:t>" + std::string(12479, 'x') +
                                                                      "</w:t></w:r></w:p>")}});
    const auto text = read(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->measure, "12,480 characters");
}

TEST_F(SourceFilesTest, WhatCannotBeReadGivesNothing)
{
    std::filesystem::create_directory(folder.path() / "folder.md");
    const auto pipe = folder.path() / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "Empty.rtfd");

    // The two archives fail differently: one is a sound zip without the document part, the other
    // has the part but its XML is never closed.
    const std::filesystem::path cases[] = {
        folder.path() / "folder.md",
        // Opening a pipe would wait for a writer for ever.
        pipe,
        folder.path() / "missing.txt",
        folder.path() / "Empty.rtfd",
        writeZip(folder.path() / "damaged.docx", {{"other.xml", "<x/>"}}),
        writeZip(folder.path() / "bad.odt", {{"content.xml", "<office:document-content><unclosed>"}}),
    };
    for (const auto& path : cases) EXPECT_EQ(read(path), std::nullopt) << path.filename();
}

TEST_F(SourceFilesTest, LegacyWordGoesThroughTheFirstConverterThatWorks)
{
    // The length is eight leading bytes plus the seven of " binary". The space also ends the last
    // hex escape, which would otherwise take in the "b".
    const std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 binary", 15);
    // The name starts with a dash, so passed bare it could be taken for an option. An absolute
    // path starts with a slash instead.
    const auto doc = file("-minutes.doc", ole);
    const auto tools = folder.path() / "tools";
    std::filesystem::create_directory(tools);

    // No converter installed: the file cannot be read.
    EXPECT_EQ(read(doc, tools.string()), std::nullopt);

    // Every argument reaches the program as given; the file's path is absolute.
    writeTool(tools / "catdoc", "printf 'catdoc read %s' \"$4\"");
    auto text = read(std::filesystem::relative(doc), tools.string());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "catdoc read " + doc.string());

    // With both programs present antiword's output is expected, so it is tried before catdoc. The
    // script prints its first two arguments and its fifth, the path, which pins their places in
    // the command.
    writeTool(tools / "antiword", "printf 'antiword read %s with %s %s' \"$5\" \"$1\" \"$2\"");
    text = read(doc, tools.string());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "antiword read " + doc.string() + " with -m UTF-8.txt");

    // A converter that fails hands over to the next.
    writeTool(tools / "antiword", "echo 'I cannot read this file' >&2; exit 1");
    text = read(doc, tools.string());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "catdoc read " + doc.string());
}

} // namespace
} // namespace kestrove::test
