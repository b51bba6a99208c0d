/*
 * Builds knowledge sources, items and citations with fixed sample values, so that a test names
 * just the fields it is about. The builders share no state and return by value, so a test may
 * change its copy freely. Each source gets id 6, so a test that needs two different sources has to
 * renumber one.
 */
#pragma once

// Knowledge records for the rail's and the record's tests: only what the rows read is set.

#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "tests/support/TestTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove::test {

inline KnowledgeSource knowledgeTestSource(SourceKind kind, std::string title, bool aiAccess = true,
                                           std::optional<Instant> occurredAt = std::nullopt,
                                           std::optional<std::string> format = std::nullopt)
{
    KnowledgeSource source;
    source.id = 6;
    source.kind = kind;
    source.title = std::move(title);
    source.aiAccess = aiAccess;
    source.occurredAt = occurredAt;
    // The format sits inside the current version, so a version is made only when a format is
    // passed; otherwise currentVersion is left alone.
    if (format) {
        source.currentVersion = SourceVersionSummary{};
        source.currentVersion->format = *format;
    }
    return source;
}

// Raised by Theo Lindqvist on 28 February.
inline KnowledgeItem knowledgeTestItem(std::int64_t id, std::string reference, KnowledgeItemStatus status,
                                       KnowledgeItemKind kind = KnowledgeItemKind::decision)
{
    KnowledgeItem item;
    item.id = id;
    item.reference = std::move(reference);
    item.projectId = 1;
    item.kind = kind;
    item.status = status;
    item.statement = "A card in Review names its reviewer.";
    item.proposerName = "Theo Lindqvist";
    item.createdAt = at("2026-02-28T09:00:00Z");
    return item;
}

inline KnowledgeCitation knowledgeTestCitation(std::string reference, std::int64_t sourceId, std::string title)
{
    KnowledgeCitation citation;
    citation.reference = std::move(reference);
    citation.sourceId = sourceId;
    citation.sourceTitle = std::move(title);
    // Derived from the source: source 6 is cited at passage 60, and two citations of one source
    // share their passage.
    citation.passageId = sourceId * 10;
    return citation;
}

} // namespace kestrove::test
