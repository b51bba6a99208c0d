#pragma once

// What the rows of a Project's record show, decided from the items the page hands them: each
// entry's kind, how its statement reads, who decided it when, its citations' labels, and an open
// question's answer form.

#include <optional>
#include <string>
#include <string_view>

namespace kestrove {
struct KnowledgeCitation;
struct KnowledgeItem;
} // namespace kestrove

namespace kestrove::app {

// Who decided or raised the item, and when: "Accepted by Ana · 14 Mar", "Replaced", ...
std::string recordEntryProvenance(const KnowledgeItem& item, std::string_view locale, std::string_view zoneId);

struct RecordEntryContent {
    std::string reference;
    // The kind, drawn in capitals.
    std::string kindLabel;
    std::string statement;
    // Rejected, replaced or answered: no longer holds.
    bool muted = false;
    // Rejected or replaced.
    bool struckThrough = false;
    // None for an empty one.
    std::optional<std::string> rationale;
    std::string provenance;
    // "<Kind> <reference>, <status>: <statement>".
    std::string accessibleName;

    friend bool operator==(const RecordEntryContent&, const RecordEntryContent&) = default;
};

RecordEntryContent recordEntryContent(const KnowledgeItem& item, std::string_view locale, std::string_view zoneId);

struct SourceCitationContent {
    // The source's title, then " · <locator>" when it says more.
    std::string label;
    // The quote in typographic quotes, else the citation's reference.
    std::string help;
    std::string accessibleName;

    friend bool operator==(const SourceCitationContent&, const SourceCitationContent&) = default;
};

SourceCitationContent sourceCitationContent(const KnowledgeCitation& citation);

struct OpenQuestionContent {
    std::string reference;
    std::string statement;
    // "Raised by <name> · <date>".
    std::string raisedBy;
    // "Answer <reference>".
    std::string popoverTitle;

    friend bool operator==(const OpenQuestionContent&, const OpenQuestionContent&) = default;
};

OpenQuestionContent openQuestionContent(const KnowledgeItem& item, std::string_view locale, std::string_view zoneId);

} // namespace kestrove::app
