#pragma once

// What a Project's Knowledge page shows, decided from the store's lists for the Project and the
// page's own state: which layout, the record's sections and headline, who may answer a question,
// how the sources column splits and counts the sources, and what the search shows.

#include "Kestrove/Knowledge/SourceFocus.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/KnowledgeSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct Account;
struct ProjectDetail;
struct TaskSummary;
} // namespace kestrove

namespace kestrove::app {

// ---- The record column --------------------------------------------------------------------------

// The Project's items by status, each list in the store's order; an item of an unknown status is
// in none.
struct KnowledgeRecordLists {
    std::vector<KnowledgeItem> agreed;
    std::vector<KnowledgeItem> open;
    std::vector<KnowledgeItem> proposals;
    std::vector<KnowledgeItem> closed;

    friend bool operator==(const KnowledgeRecordLists&, const KnowledgeRecordLists&) = default;
};

KnowledgeRecordLists knowledgeRecordLists(const std::vector<KnowledgeItem>& items);

enum class KnowledgePageLayout { progress, empty, columns };

// `items` and `sources`: how many the store holds for the Project.
KnowledgePageLayout knowledgePageLayout(bool loaded, std::size_t items, std::size_t sources);

// How the two columns share `width`: side by side once both fit at their ideal widths (72 points
// apart), else stacked; each column between its least and greatest width.
struct KnowledgeColumnFrames {
    bool sideBySide = false;
    int record = 0;
    int sources = 0;

    friend bool operator==(const KnowledgeColumnFrames&, const KnowledgeColumnFrames&) = default;
};

inline constexpr int knowledgeColumnGap = 72;
inline constexpr int knowledgeStackGap = 56;

KnowledgeColumnFrames knowledgeColumnFrames(int width);

// The headline's two runs: the agreed count in ink, then the open count in muted (none when no
// question is open), the second with its leading space.
struct KnowledgeHeadline {
    std::string agreed;
    std::optional<std::string> open;

    friend bool operator==(const KnowledgeHeadline&, const KnowledgeHeadline&) = default;
};

KnowledgeHeadline knowledgeHeadline(const KnowledgeRecordLists& lists);

// Whether the signed-in person may answer the open question: a lead or admin of the Project, else
// the primary owner of the Task it names (found in the board's `tasks`) or of the deliverable.
bool canAnswerKnowledgeItem(const KnowledgeItem& item, const ProjectDetail& project,
                            const std::optional<Account>& account, const std::vector<TaskSummary>* tasks);

// ---- The sources column -------------------------------------------------------------------------

// The proposed items citing the source, each counted once.
int sourceProposalCount(const KnowledgeSource& source, const std::vector<KnowledgeItem>& items);
// The open and agreed items citing the source, each counted once.
int sourceCitedCount(const KnowledgeSource& source, const std::vector<KnowledgeItem>& items);

// In flight: still being read, or updated within 48 hours of `now` with proposals citing it. Both
// lists keep the sources' order.
struct KnowledgeSourceSplit {
    std::vector<KnowledgeSource> inFlight;
    std::vector<KnowledgeSource> settled;

    friend bool operator==(const KnowledgeSourceSplit&, const KnowledgeSourceSplit&) = default;
};

KnowledgeSourceSplit splitKnowledgeSources(const std::vector<KnowledgeSource>& sources,
                                           const std::vector<KnowledgeItem>& items, Instant now);
// The first step of the column's change from the ids it shows to `next`, where the change takes
// entries out of its lists (or some still fade out) and brings others in: only what stays, in its
// new order, so that what comes waits for what goes to fade and the rooms of both then change
// together. None where the change needs no such step.
std::optional<KnowledgeSourceSplit> knowledgeSplitWhileGoing(const KnowledgeSourceSplit& next,
                                                             const std::vector<std::int64_t>& shownCards,
                                                             const std::vector<std::int64_t>& shownRows,
                                                             bool stillFading);

// ---- The search ---------------------------------------------------------------------------------

// The query the store is asked for: trimmed of white space and line breaks.
std::string trimmedKnowledgeQuery(std::string_view query);
// A query shorter than two characters once trimmed asks nothing and shows nothing.
bool knowledgeQueryAsks(std::string_view query);

// The search waits this long after the last keystroke, and asks for at most so many passages.
inline constexpr double knowledgeSearchPause = 0.26;
inline constexpr std::int64_t knowledgeSearchLimit = 20;

enum class KnowledgeSearchBody {
    // Below the field: nothing (a short query, or a first search still waiting).
    nothing,
    noMatch,
    results,
};

KnowledgeSearchBody knowledgeSearchBody(std::string_view query, bool hasResults, bool searching);

// The column header's search button: its symbol and its tooltip, open or closed.
struct KnowledgeSearchButtonFace {
    std::string symbol;
    std::string help;

    friend bool operator==(const KnowledgeSearchButtonFace&, const KnowledgeSearchButtonFace&) = default;
};

KnowledgeSearchButtonFace knowledgeSearchButtonFace(bool open);

struct SearchResultContent {
    // The source's title; none for a passage without a source.
    std::optional<std::string> title;
    // None when absent or empty.
    std::optional<std::string> locator;
    // The snippet, or the first 240 characters of the content.
    std::string snippet;
    // The title (else "Source"), ", ", then the locator (else, as for an empty one, the reference).
    std::string accessibleName;

    friend bool operator==(const SearchResultContent&, const SearchResultContent&) = default;
};

SearchResultContent searchResultContent(const KnowledgePassage& passage);

// What choosing the result opens: the reader on the passage; none without a source.
std::optional<SourceFocus> searchResultFocus(const KnowledgePassage& passage);

} // namespace kestrove::app
