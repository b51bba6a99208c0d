#pragma once

#include "internal/cli/App.h"

#include "tests/support/FakeServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kestrove::test {

// A folder of its own under the system's temporary folder, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrove-cli-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline CannedResponse json(int status, std::string body)
{
    CannedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = {{"Content-Type", "application/json"}};
    return response;
}

inline CannedResponse json(std::string body)
{
    return json(200, std::move(body));
}

// What one run printed and how it ended.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the tool in-process: streams in memory, the environment from a map, the configuration in a
// temporary folder and the server a FakeServer on 127.0.0.1.
class CliTest : public ::testing::Test {
protected:
    CliTest()
    {
        env["KESTROVE_CONFIG_DIR"] = configFolder.path().string();
        env["KESTROVE_SERVER"] = server.baseUrl();
        env["HOME"] = configFolder.path().string();
    }

    // The App of the next run, made fresh each time, as each run of the tool is a process.
    std::unique_ptr<cli::App> makeApp()
    {
        in = std::make_unique<std::istringstream>(input);
        out = std::make_unique<std::ostringstream>();
        err = std::make_unique<std::ostringstream>();
        ui::IO io(*in, *out, *err);
        io.InTerminal = io.OutTerminal = io.ErrTerminal = terminals;
        auto app = std::make_unique<cli::App>(io);
        app->Version = "1.2.3";
        app->Getenv = [this](std::string_view name) {
            auto found = env.find(std::string(name));
            return found == env.end() ? std::string() : found->second;
        };
        app->Dir = workFolder.path();
        return app;
    }

    RunResult run(const std::vector<std::string>& arguments)
    {
        auto app = makeApp();
        RunResult result;
        result.code = app->Run(arguments);
        result.out = out->str();
        result.err = err->str();
        return result;
    }

    // A stored session for the fake server, as "auth login" leaves it.
    void signIn(std::int64_t companyID = 0, std::vector<config::Company> companies = {})
    {
        config::Config stored = config::Load([this](std::string_view name) { return env[std::string(name)]; });
        config::Account account;
        account.Token = "secret-token";
        account.UserID = 7;
        account.EmailAddress = "ada@example.test";
        account.CompanyID = companyID;
        account.Companies = std::move(companies);
        stored.SetAccount(server.baseUrl(), account);
        stored.Save();
    }

    config::Config storedConfig()
    {
        return config::Load([this](std::string_view name) { return env[std::string(name)]; });
    }

    FakeServer server;
    TemporaryFolder configFolder;
    TemporaryFolder workFolder;
    std::map<std::string, std::string> env;
    std::string input;
    bool terminals = false;
    std::unique_ptr<std::istringstream> in;
    std::unique_ptr<std::ostringstream> out;
    std::unique_ptr<std::ostringstream> err;
};

} // namespace kestrove::test
