#include "KestroveKit/Records/TaskCode.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(TaskCodeReadings, PullRequestURLKeepsOnlyWebAddressesWithAHost)
{
    struct Case {
        const char* text;
        bool address;
    };
    const std::vector<Case> cases{
        {"https://github.com/tovra/kestrel-vista/pull/311", true},
        {"http://git.example.invalid/pr/4?tab=checks#top", true},
        {"HTTPS://github.com/tovra/pull/1", true},
        {"Http://user:secret@example.invalid:8443/pr/2", true},
        {"https://[::1]:3000/pr/3", true},
        {"https://xn--caf-dma.example/pr/5", true},
        {"ftp://github.com/pr/1", false},
        {"file:///Users/ada/pr.html", false},
        {"mailto:ada@example.invalid", false},
        {"github.com/tovra/pull/1", false},
        {"//github.com/tovra/pull/1", false},
        {"https:///pull/1", false},
        {"https:github.com/pull/1", false},
        {"https://:443/pull/1", false},
        {"https://github.com:port/pull/1", false},
        {"https://github.com/pull request/1", false},
        {"https://github.com/pull/%zz", false},
        {"https://caf\u00e9.example/pr/5", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TaskCode code{.branchName = std::nullopt, .pullRequestUrl = c.text, .observed = std::nullopt};
        EXPECT_EQ(code.pullRequestURL(), c.address ? std::optional<std::string>(c.text) : std::nullopt);
        EXPECT_EQ(code.isEmpty(), !c.address);
    }
}

ObservedPullRequest observed(std::string url)
{
    ObservedPullRequest pullRequest;
    pullRequest.number = 311;
    pullRequest.url = std::move(url);
    pullRequest.title = "Lobby board";
    return pullRequest;
}

TEST(TaskCodeReadings, TheObservedPullRequestWinsEvenWhenUnusable)
{
    const std::string recorded = "https://github.com/tovra/kestrel-vista/pull/310";
    const std::string seen = "https://github.com/tovra/kestrel-vista/pull/311";

    EXPECT_EQ((TaskCode{std::nullopt, recorded, observed(seen)}.pullRequestURL()), seen);
    EXPECT_EQ((TaskCode{std::nullopt, recorded, observed("https:///pull/311")}.pullRequestURL()), std::nullopt);
    EXPECT_EQ((TaskCode{std::nullopt, recorded, std::nullopt}.pullRequestURL()), recorded);
    EXPECT_EQ((TaskCode{std::nullopt, std::nullopt, std::nullopt}.pullRequestURL()), std::nullopt);

    // "pull_request": null leaves the recorded address in charge.
    const auto code = decodeJSON<TaskCode>(R"({"pull_request": null, "pull_request_url": ")" + recorded + "\"}");
    EXPECT_FALSE(code.observed.has_value());
    EXPECT_EQ(code.pullRequestURL(), recorded);
}

TEST(TaskCodeReadings, IsEmptyWithoutBranchOrAddress)
{
    struct Case {
        const char* name;
        std::optional<std::string> branch;
        std::optional<std::string> url;
        bool empty;
    };
    const std::vector<Case> cases{
        {"nothing", std::nullopt, std::nullopt, true},
        {"empty branch name", "", std::nullopt, true},
        {"empty branch name and unusable address", "", "mailto:ada@example.invalid", true},
        {"branch only", "kv-42", std::nullopt, false},
        {"branch and unusable address", "kv-42", "no scheme", false},
        {"address only", std::nullopt, "https://github.com/pr/1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((TaskCode{c.branch, c.url, std::nullopt}.isEmpty()), c.empty);
    }
}

} // namespace
} // namespace kestrove::test
