#include "KestroveKit/Agents/ToolFinder.h"

#include <gtest/gtest.h>

#include <set>

namespace kestrove {
namespace {

struct Probe {
    std::set<std::string> executables;
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();

    ToolFinder finder(std::optional<std::string> path) const
    {
        return ToolFinder{"/home/ann", std::move(path), [executables = executables, asked = asked](const std::string& p) {
                              asked->push_back(p);
                              return executables.count(p) > 0;
                          }};
    }
};

std::vector<std::string> texts(const std::vector<std::filesystem::path>& paths)
{
    std::vector<std::string> out;
    for (const auto& path : paths)
        out.push_back(path.string());
    return out;
}

TEST(ToolFinderTest, SearchesTheFixedPlacesThenPathInOrder)
{
    Probe probe{{"/opt/homebrew/bin/claude", "/home/ann/.local/bin/claude", "/usr/bin/claude"}};
    EXPECT_EQ(texts(probe.finder(std::nullopt).candidates("claude")),
              (std::vector<std::string>{"/home/ann/.local/bin/claude", "/opt/homebrew/bin/claude"}));
    EXPECT_EQ(texts(probe.finder("/usr/bin").candidates("claude")),
              (std::vector<std::string>{"/home/ann/.local/bin/claude", "/opt/homebrew/bin/claude", "/usr/bin/claude"}));
    EXPECT_EQ(*probe.asked, (std::vector<std::string>{
                                "/home/ann/.local/bin/claude", "/home/ann/.claude/local/claude", "/opt/homebrew/bin/claude",
                                "/usr/local/bin/claude", "/home/ann/.npm-global/bin/claude", "/home/ann/.bun/bin/claude",
                                "/home/ann/.volta/bin/claude",
                                // second search
                                "/home/ann/.local/bin/claude", "/home/ann/.claude/local/claude", "/opt/homebrew/bin/claude",
                                "/usr/local/bin/claude", "/home/ann/.npm-global/bin/claude", "/home/ann/.bun/bin/claude",
                                "/home/ann/.volta/bin/claude", "/usr/bin/claude"}));
}

TEST(ToolFinderTest, EachCandidateTextIsTestedOnce)
{
    Probe probe{{"/usr/local/bin/codex"}};
    const auto found = probe.finder(":/usr/local/bin/::/usr/bin:/usr/local/bin:").candidates("codex");
    EXPECT_EQ(texts(found), (std::vector<std::string>{"/usr/local/bin/codex"}));
    EXPECT_EQ(std::count(probe.asked->begin(), probe.asked->end(), "/usr/local/bin/codex"), 1);
    EXPECT_EQ(std::count(probe.asked->begin(), probe.asked->end(), "/usr/bin/codex"), 1);
}

TEST(ToolFinderTest, OnlyCodexIsLookedForInTheDesktopApp)
{
    const std::string inApp = "/Applications/ChatGPT.app/Contents/Resources/codex-cli/bin/";
    Probe probe{{inApp + "codex", "/home/ann" + inApp + "codex", inApp + "claude", inApp + "Codex"}};
    EXPECT_EQ(texts(probe.finder(std::nullopt).candidates("codex")),
              (std::vector<std::string>{inApp + "codex", "/home/ann" + inApp + "codex"}));
    EXPECT_TRUE(probe.finder(std::nullopt).candidates("claude").empty());
    EXPECT_TRUE(probe.finder(std::nullopt).candidates("Codex").empty());
}

} // namespace
} // namespace kestrove
