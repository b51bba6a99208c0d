#pragma once

#include "KestroveKit/Records/URL.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The code pushed for one Task: the answer of the Task's code request, read and never written.
namespace kestrove {

// Where the written summary of a Task's commits stands. Not forward-compatible in the usual
// way: a state the app does not know reads as `noCode`.
KESTROVE_STRING_ENUM_WITH_FALLBACK(CodeState, noCode, (written, "written"), (newCommits, "new_commits"),
                                   (writing, "writing"), (unavailable, "unavailable"), (noPushes, "no_pushes"),
                                   (noCode, "none"));

// How a commit touched a file; anything but "added" and "removed" reads as `modified`.
KESTROVE_STRING_ENUM_WITH_FALLBACK(FileStatus, modified, (added, "added"), (modified, "modified"),
                                   (removed, "removed"));

struct CommitFile {
    std::string path;
    FileStatus status = FileStatus::modified;
};
KESTROVE_RECORD(CommitFile, (path, status));

struct PushedCommit {
    std::string sha;
    std::string shortSha;
    // Missing or null reads as the empty text.
    std::string title;
    std::string message;
    URL url;
    std::optional<Instant> committedAt;
    std::optional<std::string> authorName;
    std::vector<CommitFile> files;
};
KESTROVE_RECORD(PushedCommit, (sha, shortSha, title, message, url, committedAt, authorName, files));
KESTROVE_FIELD_RULES(PushedCommit, {.field = "title", .absentAsDefault = true},
                     {.field = "message", .absentAsDefault = true});

struct TaskCommits;

// One part of the work that the summary names, with the shas of its commits.
struct CodeArea {
    std::string title;
    std::string line;
    std::string detail;
    std::vector<std::string> shas;

    // TaskCommits::areaCommits seen from the area.
    std::vector<PushedCommit> commits(const TaskCommits& answer) const;
    // The different file paths that the area's commits touch.
    std::size_t fileCount(const TaskCommits& answer) const;
};
KESTROVE_RECORD(CodeArea, (title, line, detail, shas));

struct CodeSummary {
    std::string body;
    // The last commit the summary covers.
    std::string throughSha;
    Instant writtenAt;
    std::vector<CodeArea> areas;
};
KESTROVE_RECORD(CodeSummary, (body, throughSha, writtenAt, areas));

struct TaskCommits {
    CodeState state = CodeState::noCode;
    // Why there is no summary, as a code ("not_written", "ai_off", "cap_reached", ...).
    std::optional<std::string> unavailableReason;
    std::optional<CodeSummary> summary;
    std::vector<PushedCommit> commits;
    // Commits pushed after the summary was written.
    std::int64_t newCommits = 0;
    std::int64_t filesCount = 0;
    // Further commits that the code host shows but `commits` leaves out.
    std::int64_t moreOnGithub = 0;
    std::optional<URL> compareUrl;
    std::optional<URL> pullRequestUrl;

    // The answer kept for a Task whose code request the server refuses (403, 404).
    static const TaskCommits& empty();

    // The commits whose sha the area names, in the order of `commits`.
    std::vector<PushedCommit> areaCommits(const CodeArea& area) const;
};
KESTROVE_RECORD(TaskCommits, (state, unavailableReason, summary, commits, newCommits, filesCount, moreOnGithub,
                              compareUrl, pullRequestUrl));

} // namespace kestrove
