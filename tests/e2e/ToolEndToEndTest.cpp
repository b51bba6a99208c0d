// The built kestrove binary as a person or a CI job runs it.
#include "tests/support/FakeServer.h"

#include "Platform/Process.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

using kestrove::test::CannedResponse;
using kestrove::test::FakeServer;
namespace platform = kestrove::platform;

namespace {

CannedResponse json(int status, std::string body)
{
    CannedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = {{"Content-Type", "application/json"}};
    return response;
}

unsigned modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class ToolEndToEnd : public ::testing::Test {
protected:
    ToolEndToEnd()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrove-e2e-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~ToolEndToEnd() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    platform::ProcessResult kestrove(std::vector<std::string> arguments, std::optional<std::string> input = {})
    {
        platform::ProcessOptions options;
        options.argv = {KESTROVE_TOOL_PATH};
        options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
        options.workingFolder = folder;
        options.environment.remove = {"KESTROVE_TOKEN", "KESTROVE_COMPANY", "KESTROVE_PROJECT", "KESTROVE_ZULU",
                                      "XDG_CONFIG_HOME"};
        options.environment.set = {{"KESTROVE_CONFIG_DIR", (folder / "config").string()},
                                   {"KESTROVE_SERVER", server.baseUrl()}};
        options.input = std::move(input);
        options.timeLimit = std::chrono::seconds(60);
        return platform::runProcess(options);
    }

    FakeServer server;
    std::filesystem::path folder;
};

TEST_F(ToolEndToEnd, SignInChooseACompanyAndCallTheAPI)
{
    const std::string companies =
        R"({"companies":[{"id":12,"name":"Acme","role":"admin"},{"id":13,"name":"Beta Works","role":"member"}]})";
    server.on("GET", "/api/v1/me",
              json(200, R"({"user":{"id":7,"name":"Ada","email_address":"ada@example.test","companies":)"
                        R"([{"id":12,"name":"Acme","role":"admin"},{"id":13,"name":"Beta Works","role":"member"}]}})"));
    server.on("GET", "/api/v1/companies", json(200, companies));
    server.on("GET", "/api/v1/projects", json(200, R"({"projects":[{"id":1,"key":"KV","name":"Kestrove"}]})"));

    const auto login = kestrove({"auth", "login", "--with-token"}, "tok-e2e\n");
    ASSERT_EQ(login.exitCode, 0) << login.standardError;
    EXPECT_EQ(login.standardOutput, "Signed in to " + server.baseUrl() +
                                        " as Ada (ada@example.test).\nYou are in several companies. Choose one with: "
                                        "kestrove company use NAME\n");
    const auto config = folder / "config" / "config.json";
    EXPECT_EQ(modeOf(config), 0600u);
    EXPECT_EQ(modeOf(folder / "config"), 0700u);

    const auto use = kestrove({"company", "use", "beta"});
    ASSERT_EQ(use.exitCode, 0) << use.standardError;
    EXPECT_EQ(use.standardOutput, "You work in Beta Works now.\n");

    const auto api = kestrove({"api", "projects"});
    ASSERT_EQ(api.exitCode, 0) << api.standardError;
    EXPECT_EQ(api.standardOutput,
              "{\n  \"projects\": [\n    {\n      \"id\": 1,\n      \"key\": \"KV\",\n      \"name\": \"Kestrove\"\n"
              "    }\n  ]\n}\n");
    const auto request = server.requests().back();
    EXPECT_EQ(request.target, "/api/v1/projects");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-e2e");
    EXPECT_EQ(request.header("X-Kestrove-Company"), "13");
    EXPECT_EQ(request.header("User-Agent").rfind("kestrove-cli/", 0), 0u);

    const auto missing = kestrove({"api", "projects/NOPE"});
    EXPECT_EQ(missing.exitCode, 6);
    EXPECT_EQ(missing.standardOutput, "");
    EXPECT_EQ(missing.standardError, "kestrove: Kestrove couldn't find that.\n");

    for (const auto* result : {&login, &use, &api}) {
        EXPECT_EQ(result->standardOutput.find("tok-e2e"), std::string::npos);
        EXPECT_EQ(result->standardError.find("tok-e2e"), std::string::npos);
    }
}

TEST_F(ToolEndToEnd, WithoutACommandOrSessionItHelpsAndExitsByTheTable)
{
    const auto help = kestrove({});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.standardOutput.find("Usage:\n  kestrove [flags]\n  kestrove [command]\n"), std::string::npos);

    const auto signedOut = kestrove({"api", "me"});
    EXPECT_EQ(signedOut.exitCode, 3);
    EXPECT_EQ(signedOut.standardError, "kestrove: You are not signed in. Sign in with: kestrove auth login\n");

    const auto misuse = kestrove({"--nope"});
    EXPECT_EQ(misuse.exitCode, 2);
    EXPECT_EQ(misuse.standardError, "kestrove: unknown flag: --nope\nSee: kestrove help\n");
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
