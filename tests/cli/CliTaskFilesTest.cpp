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
    server.on("GET", "/api/v1/tasks/KV-12/images/5", bytes(std::string(1536, 'x')));
    downloadTo("", "shots/one.png");
    EXPECT_EQ(printed(), "Saved one.png (2 KB).\n");
    EXPECT_EQ(readText(workFolder.path() / "one.png"), std::string(1536, 'x'));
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
    EXPECT_THROW(downloadTo("", "two.png"), cli::usageError);
    EXPECT_FALSE(std::filesystem::exists(workFolder.path() / "elsewhere"));
}

TEST_F(CliTaskDownload, AnOutputPathIsReplacedAndDashWritesTheBytes)
{
    server.on("GET", "/api/v1/tasks/KV-12/images/5", bytes(std::string("\x89PNG\0", 5)));
    writeText(workFolder.path() / "out.png", "old contents");
    downloadTo("out.png", "one.png");
    EXPECT_EQ(printed(), "Saved out.png (5 bytes).\n");
    EXPECT_EQ(readText(workFolder.path() / "out.png"), std::string("\x89PNG\0", 5));

    downloadTo("-", "one.png");
    EXPECT_EQ(printed(), std::string("\x89PNG\0", 5));
    EXPECT_FALSE(std::filesystem::exists(workFolder.path() / "one.png"));
}

TEST_F(CliTaskDownload, AFolderThatCannotBeWrittenGivesTheSystemsReason)
{
    server.on("GET", "/api/v1/tasks/KV-12/images/5", bytes("x"));
    try {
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
    EXPECT_FALSE(std::filesystem::exists(workFolder.path() / "one.png"));
}

} // namespace
