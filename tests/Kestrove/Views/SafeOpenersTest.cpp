/*
 * Checks how links and received files are vetted, named, written and handed to the desktop. The
 * fixture swaps the desktop's actions for recorders, so a test reads from them what the code tried
 * to open or reveal. Files go into a temporary folder, where names, mode bits, contents and links
 * are examined on disk. The asynchronous calls run on a manual executor: a test has to run it
 * until the handle is done before it reads the result.
 */
#include "Kestrove/Views/SafeOpeners.h"

#include "KestroveKit/Async/Async.h"
#include "Platform/Files.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrove::app {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link is described itself and not what it points at. A path that can't be read
// gives 0, which matches none of the modes expected below.
unsigned fileModeOf(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// A file that can't be read gives a marker text, so a comparison fails with something readable.
std::string writtenContentsOf(const fs::path& path) { return platform::readFile(path).value_or("<missing>"); }

// Records what would have been opened or revealed; nothing is launched.
class SafeOpenersTest : public ::testing::Test {
protected:
    std::vector<QUrl> opened;
    std::vector<fs::path> revealed;
    // The answer the recorder gives for an opened link or file. It is read at each call, so a test
    // can change it halfway.
    bool desktopOpens = true;
    // Declared after the members its callbacks write to, and so destroyed before them.
    ScopedDesktopActions desktop{{[this](const QUrl& url) {
                                      opened.push_back(url);
                                      return desktopOpens;
                                  },
                                  [this](const fs::path& path) { revealed.push_back(path); }}};
    test::TemporaryFolder temporary;
    // Only a path: nothing creates the folder here. The first write has to make it, and some tests
    // put a link in its place instead.
    fs::path folder = temporary.path() / "Received Files";
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    test::QtMessageGuard messages;

    // Runs one opening to its end and returns its outcome. The executor does nothing by itself, so
    // the spawned work advances only inside runUntil.
    ReceivedFileOpening open(std::string name, std::string type, std::string bytes,
                             OpenableKinds kinds = OpenableKinds::imagesAndDocuments)
    {
        const auto handle = spawn(executor, openReceivedFile(std::move(name), std::move(type), std::move(bytes), kinds, folder));
        EXPECT_TRUE(executor->runUntil([&] { return handle.done(); }));
        return handle.result();
    }
    // A test also fails when the guard holds a message at its end, even if its own expectations
    // passed.
    void TearDown() override { EXPECT_TRUE(messages.takeMessages().empty()); }
};

TEST_F(SafeOpenersTest, OnlyHttpAndHttpsLinksWithAHostOpen)
{
    struct Case {
        const char* text;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"http://example.com/a/b?c=d#e", true},
        {"HTTPS://Example.COM/Path", true},
        {"  https://example.com/padded  ", true},
        {"http://[::1]:8080/", true},
        {"https://", false},
        {"https:///no-host", false},
        {"https:example.com", false},
        {"//example.com/relative", false},
        {"example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/file", false},
        {"mailto:someone@example.com", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"kestrove://open/task/1", false},
        {"https://exa mple.com", false},
        {"https://example.com/\x01", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isOpenableLink(c.text), c.opens);
        // Emptied for each row, so the count below belongs to this link alone and a refused one
        // must leave it at 0.
        opened.clear();
        EXPECT_EQ(openLink(c.text), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
    // The desktop gets the trimmed address, not the text as it was typed.
    openLink(" https://example.com/x ");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), QUrl("https://example.com/x"));
}

TEST_F(SafeOpenersTest, NamesLoseSeparatorsControlsAndLeadingDotsAndKeepASaneExtension)
{
    struct Case {
        std::string suggested;
        std::string safe;
    };
    // Separators between kept parts become underscores, while leading dots and separators go:
    // "../../etc/passwd" keeps just the one between "etc" and "passwd". Control and invisible
    // characters vanish without a replacement, and a name left empty becomes "file". The length
    // limit applies to the part before the extension, so 300 letters are cut to 200 and ".pdf"
    // still follows.
    const std::vector<Case> cases{
        {"Quarterly report.pdf", "Quarterly report.pdf"},
        {"../../etc/passwd", "etc_passwd"},
        {"folder/sub\\file.txt", "folder_sub_file.txt"},
        {".bashrc", "bashrc"},
        {"...", "file"},
        {"", "file"},
        {"  spaced  .pdf", "spaced.pdf"},
        {"report.pdf.", "report.pdf"},
        {"line\nbreak\t.txt", "linebreak.txt"},
        {"invoice\xE2\x80\xAE" "fdp.exe", "invoicefdp.exe"}, // a right-to-left override hiding ".exe"
        {"zero\xE2\x80\x8Bwidth.png", "zerowidth.png"},
        {"archive.tar.gz", "archive.tar.gz"},
        {"notes.with space", "notes.with space"},
        {"data.superlongextension", "data.superlongextension"},
        {std::string(300, 'a') + ".pdf", std::string(200, 'a') + ".pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested);
        EXPECT_EQ(safeFileName(c.suggested), c.safe);
    }
    // Cut on a character boundary, never inside one.
    const std::string accents = std::string(199, 'a') + "\xC3\xA9\xC3\xA9.txt";
    // The limit counts bytes. After 199 letters a two-byte character would end at 201, so it is
    // dropped whole and 199 bytes remain before the extension.
    EXPECT_EQ(safeFileName(accents), std::string(199, 'a') + ".txt");
}

TEST_F(SafeOpenersTest, OnlyImagesAndDocumentsAreOpenableAndNeverAnythingExecutable)
{
    struct Case {
        const char* name;
        const char* type;
        std::string bytes;
        ReceivedFileKind kind;
    };
    // Name, type and leading bytes can each refuse a file: "report.pdf" with the right type is
    // still refused for its bytes, and "scan.pdf" for a type that contradicts it. An empty or
    // generic type leaves the decision to the other two, and parameters after a semicolon are
    // ignored. Some literals are split after a hex escape, as in "\x7f" "ELF", because E is a hex
    // digit and would be read as part of the escape.
    const std::vector<Case> cases{
        {"photo.PNG", "image/png", "\x89PNG", ReceivedFileKind::image},
        {"photo.jpg", "image/jpeg; charset=binary", "", ReceivedFileKind::image},
        {"scan.pdf", "application/pdf", "%PDF-1.7", ReceivedFileKind::document},
        {"scan.pdf", "", "%PDF-1.7", ReceivedFileKind::document},
        {"scan.pdf", "application/octet-stream", "%PDF", ReceivedFileKind::document},
        {"sheet.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "PK",
         ReceivedFileKind::document},
        {"notes.odt", "application/vnd.oasis.opendocument.text", "PK", ReceivedFileKind::document},
        {"notes.txt", "text/plain", "hello", ReceivedFileKind::document},
        {"scan.pdf", "application/x-desktop", "%PDF", ReceivedFileKind::other},
        {"photo.png", "text/html", "<html>", ReceivedFileKind::other},
        {"drawing.svg", "image/svg+xml", "<svg/>", ReceivedFileKind::other},
        {"macro.docm", "", "PK", ReceivedFileKind::other},
        {"run.sh", "", "echo", ReceivedFileKind::other},
        {"script.py", "text/x-python", "print()", ReceivedFileKind::other},
        {"Tool.AppImage", "", "\x7f" "ELF", ReceivedFileKind::other},
        {"launch.desktop", "", "[Desktop Entry]", ReceivedFileKind::other},
        {"setup.exe", "", "MZ", ReceivedFileKind::other},
        {"tool.bat", "", "@echo off", ReceivedFileKind::other},
        {"invoice.pdf.exe", "", "MZ", ReceivedFileKind::other},
        {"no-extension", "", "plain", ReceivedFileKind::other},
        {"report.pdf", "application/pdf", "\x7f" "ELF\x02\x01", ReceivedFileKind::other},
        {"notes.txt", "text/plain", "#!/bin/sh\nrm -rf ~", ReceivedFileKind::other},
        {"notes.txt", "", "# notes\n[Desktop Entry]\nExec=sh", ReceivedFileKind::other},
        {"photo.png", "image/png", std::string("\xcf\xfa\xed\xfe", 4), ReceivedFileKind::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(receivedFileKind(c.name, c.type, c.bytes), c.kind);
    }
}

TEST_F(SafeOpenersTest, ReceivedFilesAreWrittenPrivatelyUnderUniqueNamesWithoutFollowingLinks)
{
    const fs::path first = writeReceivedFile(folder, "../Plan.pdf", "one");
    EXPECT_EQ(first, folder / "Plan.pdf");
    EXPECT_EQ(fileModeOf(folder), 0700u);
    EXPECT_EQ(fileModeOf(first), 0600u);
    EXPECT_EQ(writtenContentsOf(first), "one");

    // A taken name gets a number before its extension, starting at 2. The first file is read again
    // to show that it kept its contents.
    const fs::path second = writeReceivedFile(folder, "Plan.pdf", "two");
    EXPECT_EQ(second, folder / "Plan 2.pdf");
    EXPECT_EQ(writtenContentsOf(first), "one");

    // A link planted under the next name is passed over, and what it points at is untouched.
    const fs::path target = temporary.path() / "elsewhere";
    platform::writeFileAtomically(target, "keep");
    fs::create_symlink(target, folder / "Plan 3.pdf");
    const fs::path third = writeReceivedFile(folder, "Plan.pdf", "three");
    // "Plan.pdf" and "Plan 2.pdf" are files and "Plan 3.pdf" is a link, so the first free number
    // is 4.
    EXPECT_EQ(third, folder / "Plan 4.pdf");
    EXPECT_EQ(writtenContentsOf(target), "keep");

    // A folder others may enter is closed to them first.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    writeReceivedFile(folder, "x.txt", "x");
    // The mode was 0750 before this write, so it is set on a folder that already exists and not
    // just on one being created.
    EXPECT_EQ(fileModeOf(folder), 0700u);
}

TEST_F(SafeOpenersTest, AReplacingWriteKeepsOneCopyAndReplacesALinkWithoutFollowingIt)
{
    const fs::path first = writeReceivedFile(folder, "../Plan.pdf", "one", ReceivedFileWrite::replacing);
    EXPECT_EQ(first, folder / "Plan.pdf");
    const fs::path target = temporary.path() / "elsewhere";
    platform::writeFileAtomically(target, "keep");
    ::chmod(first.c_str(), 0755);
    // The old file was made 0755 just before. The new one must come out as 0600, so the mode of
    // what it replaces isn't carried over.
    EXPECT_EQ(writeReceivedFile(folder, "Plan.pdf", "two", ReceivedFileWrite::replacing), first);
    EXPECT_EQ(writtenContentsOf(first), "two");
    EXPECT_EQ(fileModeOf(first), 0600u) << "a replacement is never executable";

    fs::remove(first);
    fs::create_symlink(target, first);
    // Here the name itself is a link. It has to give way to a regular file, and the target's
    // unchanged text shows that nothing was written through it.
    EXPECT_EQ(writeReceivedFile(folder, "Plan.pdf", "three", ReceivedFileWrite::replacing), first);
    EXPECT_FALSE(fs::is_symlink(first));
    EXPECT_EQ(writtenContentsOf(first), "three");
    EXPECT_EQ(writtenContentsOf(target), "keep");
    // A numbered copy or a leftover temporary file would raise the count above 1.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no partial file left";
}

TEST_F(SafeOpenersTest, AFolderThatIsALinkOrSomeoneElsesIsRefused)
{
    const fs::path real = temporary.path() / "real";
    platform::ensurePrivateFolder(real);
    fs::create_symlink(real, folder);
    // The link leads to a private folder of the same user, so it is being a link that gets it
    // refused. The real folder stays empty, so the refusal comes before any file is made.
    EXPECT_THROW(writeReceivedFile(folder, "a.pdf", "x"), platform::FileError);
    EXPECT_TRUE(fs::is_empty(real));

    // Giving a folder to another user takes root's rights, so this half runs only as root. With
    // any other user the test ends after the link case.
    if (::geteuid() == 0) {
        const fs::path foreign = temporary.path() / "foreign";
        platform::ensurePrivateFolder(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 4242, 4242), 0);
        EXPECT_THROW(writeReceivedFile(foreign, "a.pdf", "x"), platform::FileError);
        EXPECT_TRUE(fs::is_empty(foreign));
    }
}

TEST_F(SafeOpenersTest, AChosenPlaceIsWrittenPrivatelyAndALinkThereIsReplacedNotFollowed)
{
    const fs::path target = temporary.path() / "target";
    platform::writeFileAtomically(target, "keep");
    const fs::path chosen = temporary.path() / "Saved.sh";
    fs::create_symlink(target, chosen);
    // The chosen name keeps its ".sh", unlike an opening, which turns such a file down. Mode 0600
    // means the saved script can't be run as it stands.
    writeChosenFile(chosen, "#!/bin/sh");
    EXPECT_FALSE(fs::is_symlink(chosen));
    EXPECT_EQ(writtenContentsOf(chosen), "#!/bin/sh");
    EXPECT_EQ(fileModeOf(chosen), 0600u);
    EXPECT_EQ(writtenContentsOf(target), "keep");
}

TEST_F(SafeOpenersTest, AScreenOpensTheKindsItMeansAndLeavesTheRestToBeSaved)
{
    const auto document = open("Brief.pdf", "application/pdf", "%PDF");
    EXPECT_EQ(document.outcome, ReceivedFileOpening::Outcome::opened);
    EXPECT_EQ(document.path, folder / "Brief.pdf");
    EXPECT_EQ(fileModeOf(document.path), 0600u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(document.path.string())));

    opened.clear();
    // The first two names are openable under no kind. The last two are a document and an image,
    // each asked for under the other kind alone. All are sent without a type, so the name has to
    // decide.
    for (const auto& [name, kinds] : std::vector<std::pair<std::string, OpenableKinds>>{
             {"install.sh", OpenableKinds::imagesAndDocuments},
             {"Tool.AppImage", OpenableKinds::imagesAndDocuments},
             {"Brief.pdf", OpenableKinds::images},
             {"photo.png", OpenableKinds::documents}}) {
        SCOPED_TRACE(name);
        const auto refused = open(name, "", "bytes", kinds);
        EXPECT_EQ(refused.outcome, ReceivedFileOpening::Outcome::saveOnly);
        EXPECT_TRUE(refused.path.empty());
    }
    EXPECT_TRUE(opened.empty());
    // Only "Brief.pdf" from the first opening is there: a refused file is never written.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // The file is written before the desktop is asked, so when the desktop declines, the outcome
    // still carries the path of the copy on disk.
    desktopOpens = false;
    const auto unopened = open("photo.png", "image/png", "\x89PNG");
    EXPECT_EQ(unopened.outcome, ReceivedFileOpening::Outcome::openFailed);
    EXPECT_EQ(unopened.path, folder / "photo.png");

    // With a link where the folder was, the write is refused. That reaches the caller as an
    // outcome with an error text, not as an exception.
    fs::remove_all(folder);
    fs::create_symlink(temporary.path(), folder);
    const auto failed = open("photo.png", "image/png", "\x89PNG");
    EXPECT_EQ(failed.outcome, ReceivedFileOpening::Outcome::writeFailed);
    EXPECT_FALSE(failed.error.empty());
}

TEST_F(SafeOpenersTest, RevealGoesToTheDesktop)
{
    // No such file was written in this test: the path is passed on as given.
    revealInFolder(folder / "Brief.pdf");
    EXPECT_EQ(revealed, std::vector<fs::path>{folder / "Brief.pdf"});
}

TEST_F(SafeOpenersTest, SavingAsWritesWhereTheUserChoseOrNothingWhenCancelled)
{
    QWidget window;
    window.show();
    // Drives one save from the dialog's opening to the result. An empty choice stands for the user
    // cancelling.
    auto save = [&](const std::optional<fs::path>& choice) {
        const auto handle = spawn(executor, saveReceivedFileAs(&window, "../install.sh", "#!/bin/sh"));
        // Runs only until idle, because the work can't finish before the dialog is answered.
        // Waiting for the handle here would never end.
        executor->runUntilIdle();
        auto* dialog = window.findChild<QFileDialog*>();
        EXPECT_NE(dialog, nullptr);
        // An ASSERT returns without a value, which a lambda with a result can't do, so a missing
        // dialog is handled by hand.
        if (!dialog) return std::optional<fs::path>();
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        if (choice) {
            dialog->selectFile(QString::fromStdString(choice->string()));
            // QFileDialog makes accept protected, while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept(); // as its Save button does
        } else {
            dialog->reject();
        }
        EXPECT_TRUE(executor->runUntil([&] { return handle.done(); }));
        // Carries out any pending deleteLater, so that the next save doesn't find this dialog
        // among the window's children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return handle.result();
    };
    const fs::path chosen = temporary.path() / "install.sh";
    EXPECT_EQ(save(chosen), chosen);
    EXPECT_EQ(writtenContentsOf(chosen), "#!/bin/sh");
    EXPECT_EQ(fileModeOf(chosen), 0600u);
    EXPECT_EQ(save(std::nullopt), std::nullopt);
    EXPECT_TRUE(opened.empty());
}

} // namespace
} // namespace kestrove::app
