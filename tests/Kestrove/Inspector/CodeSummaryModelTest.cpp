/*
 * Checks how codeSummaryFacts turns a store answer, a view state and a clock into the texts, rows
 * and links a card shows, without building a widget. The helpers make small, predictable answers,
 * which each test alters in the one respect it is about. Facts are a snapshot: after a change to
 * the CodeViewState or the answer, they have to be computed again. Most expectations are whole
 * strings, so a change of wording in the model shows up here.
 */
#include "Kestrove/Inspector/CodeSummaryModel.h"

#include "KestroveKit/Design/Tokens.h"
#include "Platform/Time.h"

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

namespace P = Tokens::Palette;

// The text must be a valid ISO 8601 time, because the parse result is dereferenced unchecked.
Instant codeModelAt(std::string_view text) { return *platform::parseISO8601(text); }

// Pads the sha with zeros to 40 characters, so "c0aaaaa" gets 33 of them and tests can spell out
// the full value. The sha may not be longer than 40, or the unsigned subtraction wraps round.
// Without a time, committedAt stays empty.
PushedCommit codeModelCommit(std::string sha, std::string title, std::vector<CommitFile> files = {},
                             std::optional<std::string> at = std::nullopt)
{
    PushedCommit commit;
    commit.sha = sha + std::string(40 - sha.size(), '0');
    commit.shortSha = sha;
    commit.title = std::move(title);
    commit.url = URL{"https://github.com/acme/app/commit/" + commit.sha};
    if (at) commit.committedAt = codeModelAt(*at);
    commit.files = std::move(files);
    return commit;
}

// Commit n has the short sha "cNaaaaa" with n in place of N and is dated 09:0n Zulu, so commit 1
// is c1aaaaa at 09:01Z. This holds for up to ten commits; index 10 would spell the time
// 09:010:00Z.
TaskCommits codeModelAnswer(CodeState state, std::size_t commitCount)
{
    TaskCommits answer;
    answer.state = state;
    for (std::size_t index = 0; index < commitCount; ++index) {
        answer.commits.push_back(codeModelCommit("c" + std::to_string(index) + "aaaaa", "Commit " + std::to_string(index),
                                                 {{"src/a.cpp", FileStatus::modified}}, "2026-03-02T09:0" +
                                                     std::to_string(index) + ":00Z"));
    }
    // Each commit touches the same path, so there is one distinct file however many commits there
    // are.
    answer.filesCount = 1;
    return answer;
}

// The zone is set although Zulu times ignore it; the test of local time uses the same zone with
// the other reference.
const CodeClock zuluClock{TimeReference::zulu, "Europe/Berlin", "en_GB"};

// A null answer is allowed and stands for a store that has none yet. The Project is "Orchard"
// throughout, which is the name the expected texts contain.
CodeSummaryFacts codeModelFacts(const TaskCommits* answer, CodeViewState view = {},
                                std::optional<std::string> repository = std::nullopt, CodeClock clock = zuluClock)
{
    return codeSummaryFacts(answer, "Orchard", repository, view, clock);
}

TEST(CodeSummaryModelTest, FaceFollowsTheStoresAnswer)
{
    struct Case {
        const char* name;
        // An empty state means that no answer is passed at all, as opposed to an answer that says
        // there is no code.
        std::optional<CodeState> state;
        CodeFace face;
    };
    const Case cases[] = {
        {"no answer", std::nullopt, CodeFace::none},     {"no code", CodeState::noCode, CodeFace::none},
        {"no pushes", CodeState::noPushes, CodeFace::notice}, {"written", CodeState::written, CodeFace::card},
        {"new commits", CodeState::newCommits, CodeFace::card}, {"writing", CodeState::writing, CodeFace::card},
        {"unavailable", CodeState::unavailable, CodeFace::card},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<TaskCommits> answer;
        if (c.state) answer = codeModelAnswer(*c.state, 2);
        const auto facts = codeModelFacts(answer ? &*answer : nullptr);
        EXPECT_EQ(facts.face, c.face);
        if (c.face == CodeFace::none) {
            // The whole value must equal the default, not just the face. The "no code" answer does
            // carry two commits, and none of them may show up in the facts.
            EXPECT_EQ(facts, CodeSummaryFacts{});
        }
    }
    // A refusal leaves the empty answer, which shows nothing.
    EXPECT_EQ(codeModelFacts(&TaskCommits::empty()).face, CodeFace::none);
}

TEST(CodeSummaryModelTest, StatusLineTitleAndBodyPerState)
{
    CodeSummary summary;
    summary.body = "Adds retries.";
    // Names the second commit, made at 09:01Z. The summary itself is dated 11:45Z, so the expected
    // "09:01Z" proves that the commit's time is preferred.
    summary.throughSha = "c1aaaaa" + std::string(33, '0');
    summary.writtenAt = codeModelAt("2026-03-02T11:45:00Z");
    struct Case {
        const char* name;
        CodeState state;
        bool withSummary;
        std::optional<std::string> reason;
        std::string title;
        std::optional<std::string> body;
        bool dimmed;
        std::optional<std::string> symbol;
        ThemedColor tint;
        std::string text;
    };
    // A summary shows only in the written and new commits states; writing and unavailable ignore
    // one that was sent. Written without a summary reads just like writing. A reason that is not
    // recognised gives the same text as no reason.
    const Case cases[] = {
        {"written", CodeState::written, true, std::nullopt, "What the code did", "Adds retries.", false,
         "checkmark.circle", P::positive, "From the commits on GitHub, up to c1aaaaa at 09:01Z. Written by Claude."},
        {"new commits", CodeState::newCommits, true, std::nullopt, "What the code did", "Adds retries.", true,
         "arrow.clockwise", P::text3,
         "1 new commit since 09:01Z. Claude rewrites this once pushes stop for 10 minutes."},
        {"written without summary", CodeState::written, false, std::nullopt, "What the code did", std::nullopt,
         false, "ellipsis.circle", P::text3, "Claude is writing a summary of these commits."},
        {"writing hides a sent summary", CodeState::writing, true, std::nullopt, "What the code did", std::nullopt,
         false, "ellipsis.circle", P::text3, "Claude is writing a summary of these commits."},
        {"ai off", CodeState::unavailable, true, "ai_off", "Commits", std::nullopt, false, std::nullopt, P::text3,
         "AI is off for Orchard, so there is no summary. A Project lead can turn it on."},
        {"cap", CodeState::unavailable, false, "cap_reached", "Commits", std::nullopt, false, std::nullopt, P::text3,
         "This month's AI limit is reached, so there is no summary."},
        {"unknown reason", CodeState::unavailable, false, "shrug", "Commits", std::nullopt, false, std::nullopt,
         P::text3, "Your company has not connected AI, so there is no summary."},
        {"no reason", CodeState::unavailable, false, std::nullopt, "Commits", std::nullopt, false, std::nullopt,
         P::text3, "Your company has not connected AI, so there is no summary."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = codeModelAnswer(c.state, 2);
        // Set for every case, yet only the new commits text may mention it.
        answer.newCommits = 1;
        answer.unavailableReason = c.reason;
        if (c.withSummary) answer.summary = summary;
        const auto facts = codeModelFacts(&answer);
        EXPECT_EQ(facts.title, c.title);
        EXPECT_EQ(facts.body, c.body);
        EXPECT_EQ(facts.bodyDimmed, c.dimmed);
        EXPECT_EQ(facts.status.symbol, c.symbol);
        EXPECT_EQ(facts.status.tint, c.tint);
        EXPECT_EQ(facts.status.text, c.text);
        // With a summary shown the commits appear only inside areas.
        EXPECT_EQ(facts.commits.empty(), c.body.has_value());
    }
}

// The status line takes its sha and its time separately. A matching commit without a time keeps
// its short sha but borrows the summary's 11:45Z. With no match, the first seven characters of
// throughSha are used, so fedcba9876543210 becomes fedcba9.
TEST(CodeSummaryModelTest, StatusLineFallsBackToTheSummaryWhenNoCommitMatches)
{
    struct Case {
        const char* name;
        std::string throughSha;
        bool dropTime;
        std::string expected;
    };
    const Case cases[] = {
        {"match with time", "c0aaaaa" + std::string(33, '0'), false, "up to c0aaaaa at 09:00Z"},
        {"match without time", "c0aaaaa" + std::string(33, '0'), true, "up to c0aaaaa at 11:45Z"},
        {"no match", "fedcba9876543210", false, "up to fedcba9 at 11:45Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = codeModelAnswer(CodeState::written, 1);
        if (c.dropTime) answer.commits[0].committedAt.reset();
        answer.summary = CodeSummary{"Body", c.throughSha, codeModelAt("2026-03-02T11:45:00Z"), {}};
        // Looks for a part of the sentence only, as the full wording is compared in the test of
        // the status line.
        EXPECT_NE(codeModelFacts(&answer).status.text.find(c.expected), std::string::npos)
            << codeModelFacts(&answer).status.text;
    }
    // The local reference writes the time in the user's zone, never with a "Z".
    auto answer = codeModelAnswer(CodeState::written, 1);
    answer.summary = CodeSummary{"Body", answer.commits[0].sha, codeModelAt("2026-03-02T11:45:00Z"), {}};
    const auto local = codeModelFacts(&answer, {}, std::nullopt, {TimeReference::local, "Europe/Berlin", "en_GB"});
    // Berlin is one hour ahead of Zulu on 2 March, so the commit of 09:00Z reads 10:00. The full
    // stop in the search text proves that no "Z" follows.
    EXPECT_NE(local.status.text.find("at 10:00."), std::string::npos) << local.status.text;
}

// Up to three commits are listed, and the rest wait behind "Show n more". Counts add moreOnGithub
// whether or not the list is folded: 4 listed and 2 extra make 6 commits, of which 3 have rows and
// 1 is offered. The GitHub link appears once nothing is folded, and only with a compare address.
TEST(CodeSummaryModelTest, CommitListFoldsAfterThreeAndCountsIncludeGitHubsExtra)
{
    struct Case {
        const char* name;
        std::size_t commits;
        std::int64_t moreOnGithub;
        bool compare;
        bool showsAll;
        std::size_t rows;
        std::optional<std::string> showMore;
        std::optional<std::string> moreLink;
        std::string counts;
    };
    const Case cases[] = {
        {"one", 1, 0, true, false, 1, std::nullopt, std::nullopt, "1 commit · 1 file"},
        {"three", 3, 2, true, false, 3, std::nullopt, "And 2 more on GitHub", "5 commits · 1 file"},
        {"three without compare", 3, 2, false, false, 3, std::nullopt, std::nullopt, "5 commits · 1 file"},
        {"four folded", 4, 2, true, false, 3, "Show 1 more", std::nullopt, "6 commits · 1 file"},
        {"four shown", 4, 2, true, true, 4, std::nullopt, "And 2 more on GitHub", "6 commits · 1 file"},
        {"six folded", 6, 0, true, false, 3, "Show 3 more", std::nullopt, "6 commits · 1 file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing is used because a shown summary would empty the flat commit list.
        auto answer = codeModelAnswer(CodeState::writing, c.commits);
        answer.moreOnGithub = c.moreOnGithub;
        if (c.compare) answer.compareUrl = URL{"https://github.com/acme/app/compare/a...b"};
        CodeViewState view;
        if (c.showsAll) view.showAll();
        const auto facts = codeModelFacts(&answer, view);
        ASSERT_EQ(facts.commits.size(), c.rows);
        // Folding cuts off the end of the list, so the rows are the first commits of the answer in
        // their own order.
        for (std::size_t index = 0; index < c.rows; ++index) EXPECT_EQ(facts.commits[index].sha, answer.commits[index].sha);
        EXPECT_EQ(facts.showMore, c.showMore);
        EXPECT_EQ(facts.moreOnGitHub ? std::optional(facts.moreOnGitHub->label) : std::nullopt, c.moreLink);
        EXPECT_EQ(facts.counts, c.counts);
    }
}

TEST(CodeSummaryModelTest, OpenCommitRowsShowFilesAndOnlySafeLinks)
{
    auto answer = codeModelAnswer(CodeState::writing, 3);
    answer.commits[0].files = {{"a.txt", FileStatus::added}, {"b.txt", FileStatus::modified}, {"c.txt", FileStatus::removed}};
    answer.commits[2].url = URL{"javascript:alert(1)"};
    answer.pullRequestUrl = URL{"file:///etc/passwd"};
    CodeViewState view;
    // Rows are opened by full sha, not by position or short sha.
    view.toggleCommit(answer.commits[0].sha);
    view.toggleCommit(answer.commits[2].sha);
    // A sha that no commit in the answer has. It may stay in the view state, but it must not add a
    // row.
    view.toggleCommit("gone" + std::string(36, '0'));
    const auto facts = codeModelFacts(&answer, view);
    ASSERT_EQ(facts.commits.size(), 3u);
    const auto& first = facts.commits[0];
    EXPECT_TRUE(first.open);
    EXPECT_EQ(first.fileCount, "3 files");
    // Each file has a letter, a tint, its path and a spoken form that replaces the letter with a
    // word.
    const std::vector<CodeFileFacts> files{{"A", P::positive, "a.txt", "Added, a.txt"},
                                           {"M", P::attention, "b.txt", "Changed, b.txt"},
                                           {"D", P::error, "c.txt", "Deleted, c.txt"}};
    EXPECT_EQ(first.files, files);
    ASSERT_TRUE(first.link);
    EXPECT_EQ(first.link->label, "GitHub");
    EXPECT_EQ(first.link->spoken, "Open c0aaaaa on GitHub");
    EXPECT_EQ(first.link->tooltip, "Open on GitHub: " + answer.commits[0].url.text);
    // Closed rows build no files.
    EXPECT_FALSE(facts.commits[1].open);
    EXPECT_TRUE(facts.commits[1].files.empty());
    // This commit does have a web address, so the link is missing because the row is closed.
    EXPECT_FALSE(facts.commits[1].link);
    // Addresses that are not web links never become links.
    EXPECT_TRUE(facts.commits[2].open);
    EXPECT_FALSE(facts.commits[2].link);
    EXPECT_FALSE(facts.pullRequest);
}

TEST(CodeSummaryModelTest, PullRequestLinkNamesItsNumber)
{
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> label;
    };
    // The number is taken from an address of the form /pull/42. An address without one still gives
    // a link, with the plain label, and no address gives no link.
    const Case cases[] = {
        {"https://github.com/acme/app/pull/42", "Pull request 42"},
        {"https://github.com/acme/app/pulls", "Pull request"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.value_or("none"));
        auto answer = codeModelAnswer(CodeState::writing, 1);
        if (c.url) answer.pullRequestUrl = URL{*c.url};
        const auto facts = codeModelFacts(&answer);
        EXPECT_EQ(facts.pullRequest ? std::optional(facts.pullRequest->label) : std::nullopt, c.label);
        if (facts.pullRequest) {
            EXPECT_EQ(facts.pullRequest->spoken, *c.label + ", Open on GitHub");
        }
    }
}

// An area's file count covers distinct paths over its commits. The first area has commit 0 with x
// and y and commit 2 with x again, which makes 2 files and not 3.
TEST(CodeSummaryModelTest, AreasOpenOneAtATimeByPosition)
{
    auto answer = codeModelAnswer(CodeState::written, 3);
    answer.commits[0].files = {{"x", FileStatus::added}, {"y", FileStatus::added}};
    answer.commits[2].files = {{"x", FileStatus::modified}};
    // Leaves one commit without a time, which must come out as an empty string and not as a
    // borrowed time.
    answer.commits[2].committedAt.reset();
    CodeSummary summary{"Body", answer.commits[2].sha, codeModelAt("2026-03-02T11:45:00Z"), {}};
    summary.areas = {{"Retries", "Backs off.", "Detail one", {answer.commits[2].sha, answer.commits[0].sha}},
                     {"Docs", "Explains.", "Detail two", {answer.commits[1].sha}}};
    answer.summary = summary;

    CodeViewState view;
    auto facts = codeModelFacts(&answer, view);
    EXPECT_TRUE(facts.areasBlock);
    ASSERT_EQ(facts.areas.size(), 2u);
    EXPECT_EQ(facts.areas[0].fileCount, "2 files");
    EXPECT_EQ(facts.areas[1].fileCount, "1 file");
    // A closed area has its file count but neither detail nor commits; these are filled in once it
    // is open.
    EXPECT_FALSE(facts.areas[0].open);
    EXPECT_TRUE(facts.areas[0].detail.empty());
    EXPECT_TRUE(facts.areas[0].commits.empty());

    view.toggleArea(0);
    facts = codeModelFacts(&answer, view);
    EXPECT_TRUE(facts.areas[0].open);
    EXPECT_EQ(facts.areas[0].detail, "Detail one");
    ASSERT_EQ(facts.areas[0].commits.size(), 2u);
    // The answer's order, whatever the order of the area's list.
    EXPECT_EQ(facts.areas[0].commits[0].shortSha, "c0aaaaa");
    EXPECT_EQ(facts.areas[0].commits[0].time, "09:00Z");
    EXPECT_EQ(facts.areas[0].commits[1].time, "");
    // Commits inside an open area have their link at once, without being toggled themselves.
    EXPECT_TRUE(facts.areas[0].commits[1].link);

    // Opening the second area closes the first, as the view state holds a single position.
    // Toggling the open one again leaves no position at all.
    view.toggleArea(1);
    facts = codeModelFacts(&answer, view);
    EXPECT_FALSE(facts.areas[0].open);
    EXPECT_TRUE(facts.areas[1].open);
    view.toggleArea(1);
    EXPECT_FALSE(view.openArea);

    // A new answer keeps the open position; one past the end opens nothing.
    view.toggleArea(1);
    // Position 1 is still open in the view but now lies past the end, and the remaining area 0
    // must not open in its place.
    answer.summary->areas.pop_back();
    facts = codeModelFacts(&answer, view);
    ASSERT_EQ(facts.areas.size(), 1u);
    EXPECT_FALSE(facts.areas[0].open);
}

// The block exists if there is at least one area or one extra commit on GitHub. With no areas and
// 1 extra commit it is there just to hold the link.
TEST(CodeSummaryModelTest, AreasBlockNeedsAreasOrMoreOnGitHub)
{
    struct Case {
        bool areas;
        std::int64_t more;
        bool block;
        bool link;
    };
    const Case cases[] = {{false, 0, false, false}, {false, 1, true, true}, {true, 0, true, false}, {true, 2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.areas) + "/" + std::to_string(c.more));
        auto answer = codeModelAnswer(CodeState::written, 1);
        answer.moreOnGithub = c.more;
        // Set in every case, so that the link depends on the number of extra commits alone.
        answer.compareUrl = URL{"https://github.com/acme/app/compare/a...b"};
        answer.summary = CodeSummary{"Body", answer.commits[0].sha, codeModelAt("2026-03-02T11:45:00Z"), {}};
        if (c.areas) answer.summary->areas = {{"Area", "Line", "Detail", {answer.commits[0].sha}}};
        const auto facts = codeModelFacts(&answer);
        EXPECT_EQ(facts.areasBlock, c.block);
        EXPECT_EQ(facts.moreOnGitHub.has_value(), c.link);
    }
}

// The repository is named when it is known; otherwise the Project's name takes its place in the
// same sentence.
TEST(CodeSummaryModelTest, NoticeNamesTheRepositoryOrTheProject)
{
    const auto answer = codeModelAnswer(CodeState::noPushes, 0);
    EXPECT_EQ(codeModelFacts(&answer, {}, "acme/app").noticeLine,
              "Let the Kestrove GitHub App read pushes for acme/app. Commits pushed after that will show here.");
    EXPECT_EQ(codeModelFacts(&answer).noticeLine,
              "Let the Kestrove GitHub App read pushes for Orchard. Commits pushed after that will show here.");
    EXPECT_TRUE(codeAccessHelpURL().ends_with(
        "/apps/using-github-apps/reviewing-and-modifying-installed-github-apps"));
}

// Open commits form a set, so several can be open together, unlike areas, and a second toggle
// removes just that one. The second showAll shows that it sets a flag and does not flip it.
TEST(CodeSummaryModelTest, ToggleCommitOpensSeveralAndShowAllStays)
{
    CodeViewState view;
    view.toggleCommit("a");
    view.toggleCommit("b");
    EXPECT_EQ(view.openCommits, (std::set<std::string>{"a", "b"}));
    view.toggleCommit("a");
    EXPECT_EQ(view.openCommits, (std::set<std::string>{"b"}));
    view.showAll();
    view.showAll();
    EXPECT_TRUE(view.showsAll);
}

} // namespace
} // namespace kestrove::app
