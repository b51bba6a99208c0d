/*
 * Builds the texts of the card about a Task's commits: counts, the source and age of the summary,
 * the reason there is none, and the links to GitHub. Counts of commits and files go through one
 * helper so that singular and plural are decided in one place. Clock times arrive as finished text
 * and are inserted unchanged.
 */
#include "KestroveKit/Copy/CopyCode.h"

namespace kestrove::Copy::Code {

namespace {

// Takes both full forms instead of adding an "s". Exactly 1 is singular, so 0 gives "0 files".
std::string counted(std::int64_t count, std::string_view singular, std::string_view plural)
{
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

} // namespace

std::string commitsAndFiles(std::int64_t commitCount, std::int64_t files)
{
    // The parameter is named files because the header's name for it, fileCount, would hide the
    // function called here. 1 and 3 give "1 commit · 3 files".
    return counted(commitCount, "commit", "commits") + " · " + fileCount(files);
}

std::string fileCount(std::int64_t count) { return counted(count, "file", "files"); }

std::string summarySource(std::string_view commitReference, std::string_view clockTime)
{
    return "From the commits on GitHub, up to " + std::string(commitReference) + " at " + std::string(clockTime) +
           ". Written by Claude.";
}

std::string newSince(std::int64_t newCommits, std::string_view clockTime)
{
    return std::to_string(newCommits) + (newCommits == 1 ? " new commit" : " new commits") + " since " +
           std::string(clockTime) + ". Claude rewrites this once pushes stop for 10 minutes.";
}

std::string unavailableReason(const std::optional<std::string>& reasonCode, std::string_view projectName)
{
    // An empty optional compares unequal to each code, so no check is needed first; a missing or
    // unrecognised code reaches the last sentence.
    if (reasonCode == "not_written") {
        return "There is no summary of these commits yet.";
    }
    if (reasonCode == "ai_off") {
        return "AI is off for " + std::string(projectName) + ", so there is no summary. A Project lead can turn it on.";
    }
    if (reasonCode == "cap_reached") {
        return "This month's AI limit is reached, so there is no summary.";
    }
    return "Your company has not connected AI, so there is no summary.";
}

std::string connectGitHubApp(std::string_view repository)
{
    return "Let the Kestrove GitHub App read pushes for " + std::string(repository) +
           ". Commits pushed after that will show here.";
}

std::string openOnGitHub(std::string_view text) { return "Open " + std::string(text) + " on GitHub"; }

std::string moreOnGitHub(std::int64_t count) { return "And " + std::to_string(count) + " more on GitHub"; }

std::string showMore(std::int64_t count) { return "Show " + std::to_string(count) + " more"; }

std::string fileStatus(FileStatus status)
{
    switch (status) {
    case FileStatus::added:
        return "Added";
    case FileStatus::removed:
        return "Deleted";
    // Shares the "Changed" wording after the switch with values that have no case.
    case FileStatus::modified:
        break;
    }
    return "Changed";
}

} // namespace kestrove::Copy::Code
