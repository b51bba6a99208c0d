#pragma once

#include "tests/cli/CliHarness.h"

#include "internal/recording/Store.h"

#include "Platform/Process.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kestrove::test {

// A keychain in memory, or one that refuses everything.
class MemoryKeychain : public recording::Keychain {
public:
    explicit MemoryKeychain(bool works = true) : works_(works) {}
    std::string get(const std::string& service, const std::string& account) override
    {
        std::lock_guard guard(lock_);
        auto found = items_.find(service + "\n" + account);
        if (!works_ || found == items_.end()) throw std::runtime_error("no item");
        return found->second;
    }
    void set(const std::string& service, const std::string& account, const std::string& secret) override
    {
        std::lock_guard guard(lock_);
        if (!works_) throw std::runtime_error("keychain refused");
        items_[service + "\n" + account] = secret;
    }
    void setWorks(bool works) { works_ = works; }

private:
    std::mutex lock_;
    bool works_;
    std::map<std::string, std::string> items_;
};

// Runs git with a fixed identity and no user or system configuration.
inline std::string git(const std::filesystem::path& dir, const std::vector<std::string>& args,
                       const std::filesystem::path& home)
{
    platform::ProcessOptions options;
    options.argv = {"git"};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.workingFolder = dir;
    options.environment.remove = {"GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE"};
    options.environment.set = {{"HOME", home.string()},           {"GIT_CONFIG_NOSYSTEM", "1"},
                               {"GIT_AUTHOR_NAME", "Ada Lovelace"}, {"GIT_AUTHOR_EMAIL", "ada@example.test"},
                               {"GIT_COMMITTER_NAME", "Ada Lovelace"}, {"GIT_COMMITTER_EMAIL", "ada@example.test"},
                               {"KESTROVE_HOOK", "off"}};
    options.timeLimit = std::chrono::seconds(30);
    const auto result = platform::runProcess(options);
    EXPECT_TRUE(result.succeeded()) << "git " << args.front() << ": " << result.standardError;
    std::string out = result.standardOutput;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// A bare remote with "main" and a clone of it linked to Project KV.
struct GitWorld {
    explicit GitWorld(const std::filesystem::path& root) : root(root)
    {
        home = root / "home";
        std::filesystem::create_directories(home);
        remote = root / "remote.git";
        work = root / "work";
        std::filesystem::create_directories(remote);
        git(remote, {"init", "-q", "--bare", "-b", "main"}, home);
        git(root, {"clone", "-q", remote.string(), work.string()}, home);
        git(work, {"checkout", "-q", "-b", "main"}, home);
        writeText(work / ".kestrove.json", R"({"project":"KV"})" "\n");
        commit("README.md", "hello\n", "First commit");
        git(work, {"push", "-q", "origin", "main"}, home);
        git(work, {"remote", "set-head", "origin", "main"}, home);
    }

    std::string commit(const std::string& file, const std::string& text, const std::string& message)
    {
        writeText(work / file, text);
        git(work, {"add", "-A"}, home);
        git(work, {"commit", "-q", "-m", message}, home);
        return git(work, {"rev-parse", "HEAD"}, home);
    }

    std::filesystem::path root, home, remote, work;
};

} // namespace kestrove::test
