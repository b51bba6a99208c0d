/*
 * Follows source files from being chosen or dropped, through reading and guessing their kind, to
 * the list of pending sources that the user can still change. The first tests call the plain
 * functions and the list directly with text already read. The load tests write real files and run
 * the reading on the model's executor, where unreadable files end up in one toast. The drop test
 * uses an executor that is stepped by hand, to show when files are delivered.
 */
#include "Kestrove/Knowledge/PendingSourceFile.h"

#include "Kestrove/Model/AppModel.h"
#include "Platform/Uuid.h"
#include "tests/Kestrove/Knowledge/SourceFixtures.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::PendingSourceFile;

KnowledgeSource titled(std::int64_t id, std::string title)
{
    KnowledgeSource source;
    source.id = id;
    source.title = std::move(title);
    return source;
}

// Kind and format are guessed from the file name: "standup.md" counts as a transcript while
// "notes.md" is a note, though both hold the same text. A version ending is dropped and case
// ignored when looking for a source to replace, so "spec-v2.docx" finds "Spec", id 9. The whole
// title has to match: "notes.md" does not replace "Lobby notes".
TEST(PendingSourceFile, AFileReadBecomesAPendingSourceOfItsGuessedKindAndFormat)
{
    const std::vector<KnowledgeSource> sources = {titled(4, "Lobby notes"), titled(9, "Spec")};
    const struct {
        const char* name;
        const char* text;
        SourceKind kind;
        SourceFormat format;
        std::optional<std::int64_t> replaces;
    } cases[] = {
        {"Kickoff call.vtt", "00:47:12.000 --> x", SourceKind::meetingTranscript, SourceFormat::transcript, {}},
        {"standup.md", "# Notes", SourceKind::meetingTranscript, SourceFormat::transcript, {}},
        {"notes.md", "# Notes", SourceKind::note, SourceFormat::markdown, {}},
        {"todo.txt", "Text", SourceKind::note, SourceFormat::text, {}},
        {"Terminal brand.pdf", "Text", SourceKind::brandGuidelines, SourceFormat::markdown, {}},
        {"spec-v2.docx", "Text", SourceKind::requirements, SourceFormat::markdown, 9},
        {"Lobby Notes_version 3.1.TXT", "Text", SourceKind::note, SourceFormat::text, 4},
        {"report.html", "Text", SourceKind::reference, SourceFormat::markdown, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = app::pendingSourceFile(c.name, {c.text, "7 characters"}, sources);
        ASSERT_TRUE(file);
        EXPECT_TRUE(platform::isUuid(file->id));
        EXPECT_EQ(file->fileName, c.name);
        EXPECT_EQ(file->kind, c.kind);
        EXPECT_EQ(file->format, c.format);
        EXPECT_EQ(file->content, c.text);
        // The measure is passed through as given and not counted again; "Text" has four characters
        // and still says seven.
        EXPECT_EQ(file->measure, "7 characters");
        // Reduced to the id, so that a row without a replaced source compares as nullopt.
        EXPECT_EQ(file->replaces ? std::optional(file->replaces->id) : std::nullopt, c.replaces);
    }
    // Text kept whole, not trimmed; only white space is no text.
    EXPECT_EQ(app::pendingSourceFile("a.txt", {"  two words \n", "x"}, {})->content, "  two words \n");
    // The last character is an ideographic space, so white space here means more than the ASCII
    // blanks.
    EXPECT_EQ(app::pendingSourceFile("a.txt", {" \n\t \u3000", "x"}, {}), std::nullopt);
    // The id is new for each call, even for the same name and text, so two readings of one file
    // stay apart in the list.
    EXPECT_NE(app::pendingSourceFile("a.txt", {"x", "x"}, {})->id, app::pendingSourceFile("a.txt", {"x", "x"}, {})->id);
}

TEST(PendingSourceFile, TheChooserOffersTheReadableTypesOnce)
{
    const QStringList& types = PendingSourceFile::importableTypes();
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(types.front(), QStringLiteral("text/plain"));
    for (const char* expected : {"application/pdf", "text/html", "text/markdown"})
        EXPECT_TRUE(types.contains(QLatin1String(expected))) << expected;
    // removeDuplicates returns how many entries it took out. It works on a copy because the list
    // itself is const.
    EXPECT_EQ(QStringList(types).removeDuplicates(), 0);
    // Compares addresses: the list is built once and lent out, not made again for each call.
    EXPECT_EQ(&types, &PendingSourceFile::importableTypes());

    const QString& filter = PendingSourceFile::chooserFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("PDF, Word, Markdown, text, or a .vtt / .srt transcript (")));
    for (const char* pattern : {"*.txt", "*.vtt", "*.srt", "*.docx", "*.doc", "*.odt", "*.rtfd", "*.htm"})
        EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << pattern;
}

TEST(PendingSourceFile, TheUnreadableAreNamedInOneSentence)
{
    EXPECT_EQ(app::unreadableFilesMessage({"slides.key"}), "slides.key: Kestrove can't read the text in this file.");
    EXPECT_EQ(app::unreadableFilesMessage({"slides.key", "scan.png"}),
              "slides.key, scan.png: Kestrove can't read the text in this file.");
}

// The signal count is the measure throughout: a call that alters something adds one, however many
// entries it touches, and a call that alters nothing adds none.
TEST(PendingSourceFiles, TheLentListChangesOnlyWhatItHolds)
{
    app::PendingSourceFiles list;
    QSignalSpy changes(&list, &app::PendingSourceFiles::changed);
    auto first = *app::pendingSourceFile("a.md", {"A", "1 characters"}, {});
    auto second = *app::pendingSourceFile("b.md", {"B", "1 characters"}, {});
    // Three entries in one call make one signal, and the empty append after it makes none.
    list.append({first, second, first});
    list.append({});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(list.files().size(), 3u);

    // Only the first of these three counts: the second sets the kind already there, and the third
    // names an id that is not in the list.
    list.setKind(second.id, SourceKind::glossary);
    list.setKind(second.id, SourceKind::glossary);
    list.setKind("gone", SourceKind::glossary);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(list.file(second.id)->kind, SourceKind::glossary);

    // A file taken in twice is listed twice and removed together.
    list.remove(first.id);
    // The first removal took both entries with this id, leaving one of three, so the second finds
    // nothing and stays silent.
    list.remove(first.id);
    EXPECT_EQ(changes.count(), 3);
    ASSERT_EQ(list.files().size(), 1u);
    EXPECT_EQ(list.files().front().id, second.id);
    list.clear();
    list.clear();
    EXPECT_EQ(changes.count(), 4);
    EXPECT_TRUE(list.files().empty());
}

class PendingSourceLoadTest : public AppModelTest {
protected:
    TemporaryFolder folder;
    QtMessageGuard qtMessages;

    // The base class is torn down first, so that Qt messages printed while it closes are checked
    // too.
    void TearDown() override
    {
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    std::filesystem::path file(const std::string& name, const std::string& bytes)
    {
        return writeSourceFile(folder.path() / name, bytes);
    }
    // Starts the reading and steps the executor until it is done. If it does not finish, the
    // expectation fails and an empty list is returned, because there is no result to ask for yet.
    std::vector<PendingSourceFile> load(std::vector<std::filesystem::path> files, std::vector<KnowledgeSource> sources = {})
    {
        app::SourceReadingOptions options;
        // Named here so that the expected texts do not hang on the locale of the machine.
        options.locale = "en_US";
        auto loading = start(PendingSourceFile::load(std::move(files), std::move(sources),
                                                     QPointer<app::AppModel>(model.get()), options));
        EXPECT_TRUE(executor->runUntil([&] { return loading.done(); }));
        return loading.done() ? loading.result() : std::vector<PendingSourceFile>{};
    }
};

TEST_F(PendingSourceLoadTest, ReadableFilesComeBackInOrderAndTheRestAreNamedOnce)
{
    EXPECT_TRUE(load({}).empty());
    EXPECT_TRUE(model->toasts().empty());

    // The two files joined to the folder path without file() are never written, while "blank.txt"
    // exists but holds only white space. All three have to be named in the toast, in the order
    // given, and the other four keep their order.
    const auto read = load({folder.path() / "slides.key", file("notes.md", "# Notes\n"), folder.path() / "scan.png",
                            file("blank.txt", " \n \n"), file("Kickoff call.vtt", "00:47:12.000 --> 00:47:13.000\nBye"),
                            file("spec-v2.rtf", "{\\rtf1 The spec\\par}"),
                            file("gates.htm", "<p>Gates <b>follow</b> the board.</p>")},
                           {titled(3, "Spec")});
    // Asserted, because the lines below index into the result.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].fileName, "notes.md");
    EXPECT_EQ(read[0].measure, "8 characters");
    EXPECT_EQ(read[1].fileName, "Kickoff call.vtt");
    EXPECT_EQ(read[1].kind, SourceKind::meetingTranscript);
    EXPECT_EQ(read[1].format, SourceFormat::transcript);
    // A transcript is measured by its cue times, here just past 47 minutes, and not by its
    // characters.
    EXPECT_EQ(read[1].measure, "47 min");
    EXPECT_EQ(read[2].content, "The spec\n");
    ASSERT_TRUE(read[2].replaces);
    EXPECT_EQ(read[2].replaces->id, 3);
    // Rich text is converted off the main thread too.
    EXPECT_EQ(read[3].content, "Gates follow the board.");
    EXPECT_EQ(read[3].measure, "23 characters");
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"slides.key, scan.png, blank.txt: Kestrove can't read the text "
                                                     "in this file."});
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts().front().tone, app::Tone::attention);
    EXPECT_EQ(model->toasts().front().symbol, "exclamationmark.circle");
}

TEST(PendingSourceDrop, EachDroppedFileArrivesByItselfOnALaterTurn)
{
    // Runs nothing until told to, which is what lets the test see that acceptDrop returns before
    // the handler is called.
    auto executor = std::make_shared<ManualExecutor>();
    std::vector<std::vector<std::filesystem::path>> delivered;
    const auto handler = [&](std::vector<std::filesystem::path> files) { delivered.push_back(std::move(files)); };

    QMimeData three;
    // The web address among the four is skipped without spoiling the drop, so three deliveries of
    // one file each are expected.
    three.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.md")), QUrl(QStringLiteral("https://example.com/b.pdf")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/Notes.rtfd/")), QUrl::fromLocalFile(QStringLiteral("/tmp/c.vtt"))});
    EXPECT_TRUE(PendingSourceFile::carriesFiles(three));
    EXPECT_TRUE(PendingSourceFile::acceptDrop(three, executor, handler));
    EXPECT_TRUE(delivered.empty());
    executor->runUntilIdle();
    const std::vector<std::vector<std::filesystem::path>> expected = {
        {"/tmp/a.md"}, {"/tmp/Notes.rtfd/"}, {"/tmp/c.vtt"}};
    EXPECT_EQ(delivered, expected);
    // The path of a dropped folder ends in a slash, and std::filesystem would give an empty file
    // name for it.
    EXPECT_EQ(app::sourceFileName("/tmp/Notes.rtfd/"), "Notes.rtfd");

    // Dragged text or web links alone are refused.
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.md"));
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.com/a.md"))});
    for (const QMimeData* refused : {&text, &link}) {
        EXPECT_FALSE(PendingSourceFile::carriesFiles(*refused));
        EXPECT_FALSE(PendingSourceFile::acceptDrop(*refused, executor, handler));
    }
    // Run once more, so that a delivery wrongly queued by a refused drop would show in the count.
    executor->runUntilIdle();
    EXPECT_EQ(delivered.size(), 3u);
}

} // namespace
} // namespace kestrove::test
