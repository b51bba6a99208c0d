#pragma once

// What the rows of the knowledge rail show, decided from the records the page hands them: the
// source rows' facts line, the in-flight cards' two looks and the drop zone's spoken label.

#include <optional>
#include <string>
#include <string_view>

namespace kestrove {
struct KnowledgeSource;
}

namespace kestrove::app {

// The format tile's letters: the title's document extension, else LINK, MD, VTT or TXT.
std::string sourceBadgeLabel(const KnowledgeSource& source);

struct SourceRowContent {
    std::string badge;
    std::string title;
    // Kind · date · cited part, then " · <n> waiting" while proposals wait.
    std::string facts;
    // The lock after the title: excluded from AI.
    bool locked = false;
    // The title, the kind in full and whether AI is kept out; the description tells the rest of the
    // facts line (its date, citations, what waits), not its short kind word again.
    std::string accessibleName;
    std::string accessibleDescription;

    friend bool operator==(const SourceRowContent&, const SourceRowContent&) = default;
};

// Dates in `zoneId`, written as `locale` orders day and month.
SourceRowContent sourceRowContent(const KnowledgeSource& source, int cited, int waiting, std::string_view locale,
                                  std::string_view zoneId);

struct InFlightCardContent {
    std::string badge;
    std::string title;
    // Still being read: no proposals yet, a progress bar and a neutral card.
    bool reading = true;
    std::string status;
    // The review link, once proposals exist.
    std::optional<std::string> reviewLabel;

    friend bool operator==(const InFlightCardContent&, const InFlightCardContent&) = default;
};

InFlightCardContent inFlightCardContent(const KnowledgeSource& source, int proposals);

// "Add source. Call transcripts, PDFs, specs, designs".
std::string railDropZoneAccessibleName();

} // namespace kestrove::app
