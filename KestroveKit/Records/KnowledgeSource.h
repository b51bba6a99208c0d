#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/CallTranscript.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// One version of a source; a revision adds one and earlier versions stay, so citations keep
// pointing at the text that was read.
struct SourceVersionSummary {
    std::int64_t number = 0;
    std::string reference;
    // Taken as the server writes it, whatever it says.
    std::string format;
    std::int64_t characters = 0;
    std::int64_t passageCount = 0;
    std::optional<std::string> note;
    Person addedBy;
    std::optional<std::string> fileName;
    Instant createdAt{};
};
KESTROVE_RECORD(SourceVersionSummary,
                (number, reference, format, characters, passageCount, note, addedBy, fileName, createdAt));

// A knowledge source as listed. Without `aiAccess` it is never shown to agents or AI providers.
struct KnowledgeSource {
    std::int64_t id = 0;
    std::string reference;
    std::int64_t projectId = 0;
    SourceKind kind = SourceKind::unknown;
    std::string title;
    std::optional<std::string> summary;
    SourceAuthority authority = SourceAuthority::unknown;
    bool aiAccess = false;
    bool shareable = false;
    std::string origin;
    std::optional<std::string> originUrl;
    std::optional<Instant> occurredAt;
    Person addedBy;
    std::optional<Instant> archivedAt;
    std::optional<SourceReading> reading;
    std::optional<SourceVersionSummary> currentVersion;
    Instant createdAt{};
    Instant updatedAt{};

    std::int64_t passageCount() const noexcept { return currentVersion ? currentVersion->passageCount : 0; }
};
KESTROVE_RECORD(KnowledgeSource, (id, reference, projectId, kind, title, summary, authority, aiAccess, shareable,
                                  origin, originUrl, occurredAt, addedBy, archivedAt, reading, currentVersion,
                                  createdAt, updatedAt));

// A source opened: the listed fields, then its text, versions and passages.
struct KnowledgeSourceDetail {
    std::int64_t id = 0;
    std::string reference;
    std::int64_t projectId = 0;
    SourceKind kind = SourceKind::unknown;
    std::string title;
    std::optional<std::string> summary;
    SourceAuthority authority = SourceAuthority::unknown;
    bool aiAccess = false;
    bool shareable = false;
    std::string origin;
    std::optional<std::string> originUrl;
    std::optional<Instant> occurredAt;
    Person addedBy;
    std::optional<Instant> archivedAt;
    std::optional<SourceReading> reading;
    std::optional<SourceVersionSummary> currentVersion;
    Instant createdAt{};
    Instant updatedAt{};
    std::optional<std::string> content;
    std::vector<SourceVersionSummary> versions;
    std::vector<KnowledgePassage> passages;

    // The listed form: the first eighteen fields unchanged.
    KnowledgeSource source() const;
};
KESTROVE_RECORD(KnowledgeSourceDetail, (id, reference, projectId, kind, title, summary, authority, aiAccess,
                                        shareable, origin, originUrl, occurredAt, addedBy, archivedAt, reading,
                                        currentVersion, createdAt, updatedAt, content, versions, passages));

KESTROVE_ENVELOPE(KnowledgeSourceEnvelope, source, KnowledgeSourceDetail);

// A Project's sources, not wrapped, with how many of them are excluded from AI.
struct KnowledgeSourceList {
    std::vector<KnowledgeSource> sources;
    std::int64_t excludedFromAi = 0;
};
KESTROVE_RECORD(KnowledgeSourceList, (sources, excludedFromAi));

} // namespace kestrove
