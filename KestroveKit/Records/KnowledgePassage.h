#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(SourceKind, (brief, "brief"), (requirements, "spec"), (design, "design"),
                                 (brandGuidelines, "brand_guidelines"), (meetingTranscript, "meeting_transcript"),
                                 (decisionLog, "decision_log"), (companyDocument, "company_document"),
                                 (glossary, "glossary"), (reference, "reference"), (note, "note"), (link, "link"),
                                 (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(SourceAuthority, (authoritative, "authoritative"), (supporting, "supporting"),
                                 (reference, "reference"), (superseded, "superseded"), (unknown, "unknown"));

// The format of a text the app sends; only ever written, so it has no `unknown`.
KESTROVE_STRING_ENUM(SourceFormat, (text, "text"), (markdown, "markdown"), (transcript, "transcript"));

// The kinds the add-source sheet offers: meeting transcripts first.
inline constexpr std::array<SourceKind, 11> sourceKindChoices{
    SourceKind::meetingTranscript, SourceKind::requirements,           SourceKind::brief,
    SourceKind::design,            SourceKind::brandGuidelines, SourceKind::decisionLog,
    SourceKind::companyDocument,   SourceKind::glossary,        SourceKind::reference,
    SourceKind::note,              SourceKind::link};

inline constexpr std::array<SourceAuthority, 4> sourceAuthorityChoices{
    SourceAuthority::authoritative, SourceAuthority::supporting, SourceAuthority::reference,
    SourceAuthority::superseded};

// The format a new source of this kind takes when none is given.
constexpr SourceFormat defaultFormat(SourceKind kind) noexcept
{
    switch (kind) {
    case SourceKind::meetingTranscript: return SourceFormat::transcript;
    case SourceKind::note:
    case SourceKind::link: return SourceFormat::text;
    default: return SourceFormat::markdown;
    }
}

// The format of a chosen file, by its extension (letter case ignored) and the chosen kind.
SourceFormat sourceFormatForFile(std::optional<std::string_view> extension, SourceKind kind);

// The source and version a passage belongs to.
struct PassageSource {
    std::int64_t id = 0;
    std::string reference;
    std::string title;
    SourceKind kind = SourceKind::unknown;
    SourceAuthority authority = SourceAuthority::unknown;
    std::optional<Instant> occurredAt;
    std::int64_t version = 0;
};
KESTROVE_RECORD(PassageSource, (id, reference, title, kind, authority, occurredAt, version));

// One passage of a source version; `score` and `snippet` come with search answers.
struct KnowledgePassage {
    std::int64_t id = 0;
    std::string reference;
    std::int64_t position = 0;
    std::optional<std::string> heading;
    std::optional<std::string> speaker;
    std::optional<std::int64_t> startsAtSeconds;
    std::optional<std::string> locator;
    std::string content;
    std::optional<PassageSource> source;
    std::optional<double> score;
    std::optional<std::string> snippet;
};
KESTROVE_RECORD(KnowledgePassage, (id, reference, position, heading, speaker, startsAtSeconds, locator, content,
                                   source, score, snippet));

struct KnowledgeSearchResults {
    std::string query;
    std::vector<std::string> terms;
    std::vector<KnowledgePassage> results;
};
KESTROVE_RECORD(KnowledgeSearchResults, (query, terms, results));

} // namespace kestrove
