#pragma once

// The code summary card's decisions without drawing: which face it shows for the store's answer,
// its texts, rows, links and status line, and the view state of its open rows.

#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/TaskCommits.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

// What the user opened in the card; it outlives each new answer from the server.
struct CodeViewState {
    // By position in the summary's areas, so the same position stays open after a new answer.
    std::optional<std::size_t> openArea;
    std::set<std::string> openCommits;
    bool showsAll = false;

    // At most one area open: opening one closes the other, pressing the open one closes it.
    void toggleArea(std::size_t position);
    void toggleCommit(const std::string& sha);
    void showAll() { showsAll = true; }
    friend bool operator==(const CodeViewState&, const CodeViewState&) = default;
};

// A link the card may show: only addresses the safe opener accepts.
struct CodeLinkFacts {
    std::string label;
    std::string url;
    // "Open on GitHub: <url>"
    std::string tooltip;
    std::string spoken;
    friend bool operator==(const CodeLinkFacts&, const CodeLinkFacts&) = default;
};

struct CodeFileFacts {
    std::string mark; // "A", "M", "D"
    ThemedColor tint;
    std::string path;
    std::string spoken; // "Added, <path>"
    friend bool operator==(const CodeFileFacts&, const CodeFileFacts&) = default;
};

struct CodeCommitFacts {
    std::string sha;
    std::string shortSha;
    std::string title;
    std::string fileCount;
    // Empty when the commit has no time.
    std::string time;
    bool open = false;
    // Files and link only while open.
    std::vector<CodeFileFacts> files;
    std::optional<CodeLinkFacts> link;
    friend bool operator==(const CodeCommitFacts&, const CodeCommitFacts&) = default;
};

struct CodeAreaFacts {
    std::string title;
    std::string line;
    std::string fileCount;
    bool open = false;
    // Detail and commits only while open.
    std::string detail;
    std::vector<CodeCommitFacts> commits;
    friend bool operator==(const CodeAreaFacts&, const CodeAreaFacts&) = default;
};

struct CodeStatusFacts {
    // The symbol's name; none in state unavailable.
    std::optional<std::string> symbol;
    ThemedColor tint;
    std::string text;
    friend bool operator==(const CodeStatusFacts&, const CodeStatusFacts&) = default;
};

enum class CodeFace { none, notice, card };

struct CodeSummaryFacts {
    CodeFace face = CodeFace::none;

    // notice: the line naming the repository, or the Project without one.
    std::string noticeLine;

    // card
    std::string title; // upper-cased when drawn
    std::string counts;
    // The shown summary's body; dimmed to the link colour once new commits came after it.
    std::optional<std::string> body;
    bool bodyDimmed = false;
    bool areasBlock = false;
    std::vector<CodeAreaFacts> areas;
    // Without a shown summary: the visible commit rows, then "Show n more" or the GitHub link.
    std::vector<CodeCommitFacts> commits;
    std::optional<std::string> showMore;
    std::optional<CodeLinkFacts> moreOnGitHub;
    CodeStatusFacts status;
    std::optional<CodeLinkFacts> pullRequest;

    friend bool operator==(const CodeSummaryFacts&, const CodeSummaryFacts&) = default;
};

struct CodeClock {
    TimeReference reference = TimeReference::local;
    std::string zone;
    std::string locale;
    std::string text(Instant instant) const;
};

// `answer` is the store's answer for the Task, null while it holds none.
CodeSummaryFacts codeSummaryFacts(const TaskCommits* answer, std::string_view projectName,
                                  const std::optional<std::string>& repository, const CodeViewState& view,
                                  const CodeClock& clock);

// Where "Show me how" leads: the code host's page on reviewing installed apps.
const std::string& codeAccessHelpURL();

} // namespace kestrove::app
