#include "KestroveKit/Records/TaskCommits.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove {
namespace {

using test::json;
using test::Presence;

json commitJSON(std::string sha, json files)
{
    return {{"sha", sha},
            {"short_sha", sha.substr(0, 3)},
            {"title", "Draw the flaps"},
            {"message", "Draw the flaps\n\nWith Reduce Motion respected."},
            {"url", "https://github.com/tovra/kv/commit/" + sha},
            {"committed_at", "2026-03-02T10:00:00Z"},
            {"author_name", "Ada"},
            {"files", std::move(files)}};
}

json fileJSON(std::string path, std::string status) { return {{"path", std::move(path)}, {"status", std::move(status)}}; }

json commitsFixture()
{
    return {{"state", "new_commits"},
            {"unavailable_reason", "not_written"},
            {"summary",
             {{"body", "The board draws its flaps."},
              {"through_sha", "aaa111"},
              {"written_at", "2026-03-02T12:00:00Z"},
              {"areas",
               json::array({{{"title", "Flaps"},
                             {"line", "Drawn"},
                             {"detail", "All of them"},
                             {"shas", json::array({"ccc333", "aaa111", "aaa111", "fff999"})}}})}}},
            {"commits", json::array({commitJSON("aaa111", json::array({fileJSON("Board.swift", "added"),
                                                                          fileJSON("Flap.swift", "modified")})),
                                     commitJSON("bbb222", json::array({fileJSON("README.md", "modified")})),
                                     commitJSON("ccc333", json::array({fileJSON("Board.swift", "removed")}))})},
            {"new_commits", 2},
            {"files_count", 3},
            {"more_on_github", 0},
            {"compare_url", "https://github.com/tovra/kv/compare/a...c"},
            {"pull_request_url", "https://github.com/tovra/kv/pull/3"}};
}

TEST(TaskCommits, PresenceOfEachKey)
{
    test::checkPresenceRules<TaskCommits>(
        commitsFixture(),
        {{"/state", Presence::required},
         {"/unavailable_reason", Presence::optional},
         {"/summary", Presence::optional},
         {"/commits", Presence::required},
         {"/new_commits", Presence::required},
         {"/files_count", Presence::required},
         {"/more_on_github", Presence::required},
         {"/compare_url", Presence::optional},
         {"/pull_request_url", Presence::optional},
         {"/summary/body", Presence::required},
         {"/summary/through_sha", Presence::required},
         {"/summary/written_at", Presence::required},
         {"/summary/areas", Presence::required},
         {"/summary/areas/0/title", Presence::required},
         {"/summary/areas/0/line", Presence::required},
         {"/summary/areas/0/detail", Presence::required},
         {"/summary/areas/0/shas", Presence::required},
         {"/commits/0/sha", Presence::required},
         {"/commits/0/short_sha", Presence::required},
         {"/commits/0/url", Presence::required},
         {"/commits/0/committed_at", Presence::optional},
         {"/commits/0/author_name", Presence::optional},
         {"/commits/0/files", Presence::required},
         {"/commits/0/files/0/path", Presence::required},
         {"/commits/0/files/0/status", Presence::required}});
}

TEST(TaskCommits, CommitTitleAndMessageReadAsEmptyWhenMissingOrNull)
{
    for (const char* key : {"/commits/0/title", "/commits/0/message"}) {
        for (test::Bend bend : {test::Bend::drop, test::Bend::null}) {
            SCOPED_TRACE(std::string(key) + " " + std::string(test::bendName(bend)));
            const auto commits = test::decoded<TaskCommits>(test::bent(commitsFixture(), key, bend));
            ASSERT_TRUE(commits.has_value());
            const PushedCommit& commit = commits->commits.at(0);
            EXPECT_EQ(std::string(key).ends_with("title") ? commit.title : commit.message, "");
        }
        EXPECT_FALSE(test::decoded<TaskCommits>(test::bent(commitsFixture(), key, test::Bend::wrongType)));
    }
}

TEST(TaskCommits, LinksThatFormNoURLFailTheAnswer)
{
    for (const char* key : {"/commits/0/url", "/compare_url", "/pull_request_url"}) {
        for (const char* text : {"", "https://github.com/tovra/kv pull", "https://x/%zz"}) {
            SCOPED_TRACE(std::string(key) + " = " + text);
            EXPECT_FALSE(test::decoded<TaskCommits>(test::replaced(commitsFixture(), key, text)));
        }
    }
    const auto commits = test::decoded<TaskCommits>(commitsFixture());
    ASSERT_TRUE(commits.has_value());
    EXPECT_EQ(commits->pullRequestUrl, URL{"https://github.com/tovra/kv/pull/3"});
}

TEST(TaskCommits, UnknownStatesReadAsNoCodeAndUnknownFileStatusesAsModified)
{
    const struct {
        const char* text;
        CodeState state;
    } states[] = {
        {"written", CodeState::written},         {"new_commits", CodeState::newCommits},
        {"writing", CodeState::writing},         {"unavailable", CodeState::unavailable},
        {"no_pushes", CodeState::noPushes},      {"none", CodeState::noCode},
        {"Written", CodeState::noCode},          {"archived", CodeState::noCode},
        {"unknown", CodeState::noCode},
    };
    for (const auto& s : states) {
        const auto commits = test::decoded<TaskCommits>(test::replaced(commitsFixture(), "/state", s.text));
        ASSERT_TRUE(commits.has_value()) << s.text;
        EXPECT_EQ(commits->state, s.state) << s.text;
        EXPECT_EQ(commits->commits.size(), 3u) << "the rest reads as sent";
    }

    const struct {
        const char* text;
        FileStatus status;
    } statuses[] = {
        {"added", FileStatus::added},       {"removed", FileStatus::removed}, {"modified", FileStatus::modified},
        {"renamed", FileStatus::modified},  {"ADDED", FileStatus::modified},  {"", FileStatus::modified},
    };
    for (const auto& s : statuses) {
        const auto commits =
            test::decoded<TaskCommits>(test::replaced(commitsFixture(), "/commits/0/files/0/status", s.text));
        ASSERT_TRUE(commits.has_value()) << s.text;
        EXPECT_EQ(commits->commits.at(0).files.at(0).status, s.status) << s.text;
    }

    for (const char* pointer : {"/state", "/commits/0/files/0/status"})
        EXPECT_FALSE(test::decoded<TaskCommits>(test::replaced(commitsFixture(), pointer, 3))) << pointer;
}

TEST(TaskCommits, WrittenStateWithANullSummaryHasNone)
{
    const auto commits = test::decoded<TaskCommits>(
        test::replaced(test::replaced(commitsFixture(), "/state", "written"), "/summary", nullptr));
    ASSERT_TRUE(commits.has_value());
    EXPECT_EQ(commits->state, CodeState::written);
    EXPECT_EQ(commits->summary, std::nullopt);
}

TEST(TaskCommits, AreaCommitsFollowTheCommitOrderAndCountEachPathOnce)
{
    const auto commits = test::decoded<TaskCommits>(commitsFixture());
    ASSERT_TRUE(commits.has_value());
    const CodeArea& area = commits->summary->areas.at(0);

    std::vector<std::string> shas;
    for (const PushedCommit& commit : commits->areaCommits(area))
        shas.push_back(commit.sha);
    EXPECT_EQ(shas, (std::vector<std::string>{"aaa111", "ccc333"}))
        << "the commit order, each once, unknown shas skipped";
    EXPECT_EQ(area.commits(*commits).size(), 2u);
    EXPECT_EQ(area.fileCount(*commits), 2u) << "Board.swift added and removed counts once";

    const CodeArea stranger{"Other", "", "", {"zzz000"}};
    EXPECT_TRUE(commits->areaCommits(stranger).empty());
    EXPECT_EQ(stranger.fileCount(*commits), 0u);
}

TEST(TaskCommits, TheEmptyAnswerHasNoCode)
{
    const TaskCommits& none = TaskCommits::empty();
    EXPECT_EQ(none.state, CodeState::noCode);
    EXPECT_TRUE(none.commits.empty());
    EXPECT_EQ(none.newCommits + none.filesCount + none.moreOnGithub, 0);
    EXPECT_TRUE(test::emptyOptionals(none).size() == 4u) << "no reason, summary or links";
}

} // namespace
} // namespace kestrove
