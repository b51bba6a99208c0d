/*
 * Downloads one Task image through the App's download call and checks what lands in the work
 * folder and what is printed. The destination decides the rules: an empty output uses a cleaned
 * form of the server's name and refuses to replace anything, a given path is replaced, and "-"
 * writes the bytes to standard output. Failures are checked for what they leave behind as well as
 * for the error.
 */
#include "tests/cli/CliTaskHarness.h"
#include "tests/cli/CliTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrove;
using kestrove::test::CliTaskTest;
using kestrove::test::CannedResponse;
using kestrove::test::readText;
using kestrove::test::writeText;

namespace {

using kestrove::test::modeOf;

CannedResponse bytes(std::string body)
{
    CannedResponse response;
    response.body = std::move(body);
    response.headers = {{"Content-Type", "image/png"}};
    return response;
}

class CliTaskDownload : public CliTaskTest {
protected:
    // Calls the App directly instead of through Run, so the config is loaded here before the
    // download. Relative paths land in workFolder, where the tests look for them.
    void downloadTo(std::string_view output, std::string_view defaultName)
    {
        auto app = printer();
        app->loadConfig();
        app->download(nullptr, "tasks/KV-12/images/5", {}, output, defaultName);
    }
};

TEST_F(CliTaskDownload, SavesUnderTheDefaultNamesLastElementOnlyWhenNothingIsThere)
{
    ::umask(022);
    // 1536 bytes is exactly 1.5 KB, so the "2 KB" printed below pins the rounding.
    server.on("GET", "/api/v1/tasks/KV-12/images/5", bytes(std::string(1536, 'x')));
    downloadTo("", "shots/one.png");
    EXPECT_EQ(printed(), "Saved one.png (2 KB).\n");
    EXPECT_EQ(readText(workFolder.path() / "one.png"), std::string(1536, 'x'));
    // With the umask fixed at 022 above, a file created with 0666 ends up as 0644. Without that
    // line the result would depend on the shell that started the tests.
    EXPECT_EQ(modeOf(workFolder.path() / "one.png"), 0644u);
    EXPECT_FALSE(std::filesystem::exists(workFolder.path() / "shots"));

    writeText(workFolder.path() / "one.png", "mine");
    try {
        downloadTo("", "one.png");
        FAIL() << "saved over a file";
    } catch (const cli::usageError& error) {
        EXPECT_STREQ(error.what(), "one.png is already here. Choose where to save it with -o FILE.");
    }
    EXPECT_EQ(readText(workFolder.path() / "one.png"), "mine");

    // A link left there (even one to nothing) is never followed.
    std::filesystem::create_symlink(workFolder.path() / "elsewhere", workFolder.path() / "two.png");
    // std::filesystem::exists follows links and reports false for this dangling one, so a check
    // built on it would let the write through and create "elsewhere".
    EXPECT_THROW(downloadTo("", "two.png"), cli::usageError);
    EXPECT_FALSE(std::filesystem::exists(workFolder.path() / "elsewhere"));
}

// A teammate names the file; the name must not pick a file of the user's (".gitconfig" in a home
// folder runs commands) or hide what it is at the terminal.
TEST_F(CliTaskDownload, AServersNameIsMadeSafeBeforeItNamesAFile)
{
    server.on("GET", "/api/v1/tasks/KV-12/images/5", bytes("x"));
    struct Case {
        std::string fromServer;
        std::string saved;
    };
    // Folders and leading dots are dropped, and a name with nothing left becomes "file".
    // Backslashes turn into underscores. Control and text-direction characters vanish while the
    // printable rest of an escape sequence stays. A long stem is cut to 200 characters with its
    // extension kept. The saved names must all differ, since a repeat would be refused as already
    // there. One literal is split before "2J" because the 2 would otherwise be read as part of the
    // hex escape.
    const std::vector<Case> cases{
        {"uploads/.gitconfig", "gitconfig"},
        {"..", "file"},
        {"shot\\..\\..\\.bashrc", "shot_.._.._.bashrc"},
        {"invoice\xE2\x80\xAE" "gnp.exe", "invoicegnp.exe"},
        {"\x1b]0;pwned\x07\x1b[2J\xc2\x9b" "2Jpicture.png", "]0;pwned[2J2Jpicture.png"},
        {std::string(300, 'a') + ".png", std::string(200, 'a') + ".png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromServer);
        downloadTo("", c.fromServer);
        EXPECT_EQ(printed(), "Saved " + c.saved + " (1 bytes).\n");
        EXPECT_EQ(readText(workFolder.path() / c.saved), "x");
    }
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(workFolder.path()))
        made.push_back(entry.path().filename().string());
    // One entry per case shows that no download left a second file here under its uncleaned name.
    EXPECT_EQ(made.size(), cases.size());
    EXPECT_FALSE(std::filesystem::exists(workFolder.path() / ".gitconfig"));

    // The safe name is the one that must not be there yet.
    try {
        downloadTo("", "other/.gitconfig");
        FAIL() << "saved over a file";
    } catch (const cli::usageError& error) {
        EXPECT_STREQ(error.what(), "gitconfig is already here. Choose where to save it with -o FILE.");
    }
}

TEST_F(CliTaskDownload, AnOutputPathIsReplacedAndDashWritesTheBytes)
{
    // The explicit length keeps the trailing zero byte, which a plain C string would lose. A
    // download that treated the body as text would come out one byte short.
    server.on("GET", "/api/v1/tasks/KV-12/images/5", bytes(std::string("\x89PNG\0", 5)));
    writeText(workFolder.path() / "out.png", "old contents");
    downloadTo("out.png", "one.png");
    EXPECT_EQ(printed(), "Saved out.png (5 bytes).\n");
    EXPECT_EQ(readText(workFolder.path() / "out.png"), std::string("\x89PNG\0", 5));

    downloadTo("-", "one.png");
    // Only the image bytes may appear: a "Saved" line on the same stream would corrupt piped
    // output.
    EXPECT_EQ(printed(), std::string("\x89PNG\0", 5));
    EXPECT_FALSE(std::filesystem::exists(workFolder.path() / "one.png"));
}

TEST_F(CliTaskDownload, AFolderThatCannotBeWrittenGivesTheSystemsReason)
{
    server.on("GET", "/api/v1/tasks/KV-12/images/5", bytes("x"));
    try {
        // The missing folder is not created; the system's reason is reported with the path as the
        // user typed it.
        downloadTo("missing/out.png", "one.png");
        FAIL() << "wrote into a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "couldn't write missing/out.png: open missing/out.png: no such file or directory");
    }
}

TEST_F(CliTaskDownload, ARefusalWritesNothing)
{
    server.on("GET", "/api/v1/tasks/KV-12/images/5", kestrove::test::json(404, R"({"error":"not_found"})"));
    EXPECT_THROW(downloadTo("", "one.png"), api::Error);
    // A refused request must not leave an empty or partial file, which would also block the next
    // try under the same name.
    EXPECT_FALSE(std::filesystem::exists(workFolder.path() / "one.png"));
}

} // namespace
