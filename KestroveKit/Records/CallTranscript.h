#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectReference.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Calls handed to the server, which files each in the Projects it is about.
namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(CallTranscriptStatus, (sorting, "sorting"), (sorted, "sorted"),
                                 (needsProject, "needs_project"), (dismissed, "dismissed"), (unknown, "unknown"));

// How far the server has read a knowledge source (a call's placement, or any source).
KESTROVE_FORWARD_COMPATIBLE_ENUM(SourceReading, (reading, "reading"), (read, "read"), (notRead, "not_read"),
                                 (unknown, "unknown"));

// The knowledge source made from a call in one Project.
struct CallTranscriptPlacementSource {
    std::int64_t id = 0;
    std::string reference;
};
KESTROVE_RECORD(CallTranscriptPlacementSource, (id, reference));

// One Project a call was filed in; identified by its source's id.
struct CallTranscriptPlacement {
    using Source = CallTranscriptPlacementSource;

    ProjectReference project;
    Source source;
    std::optional<SourceReading> reading;
    std::optional<std::string> summary;
    // Tasks made from the call in that Project.
    std::int64_t tasks = 0;
};
KESTROVE_RECORD(CallTranscriptPlacement, (project, source, reading, summary, tasks));

// A call as the server sorts it; identified by `id`.
struct CallTranscript {
    using Placement = CallTranscriptPlacement;

    std::int64_t id = 0;
    std::string title;
    std::optional<Instant> occurredAt;
    CallTranscriptStatus status = CallTranscriptStatus::unknown;
    // The server's question or note while the call needs a Project.
    std::optional<std::string> detail;
    std::int64_t characters = 0;
    Person addedBy;
    std::vector<Placement> placements;
    Instant createdAt;

    bool needsProject() const noexcept { return status == CallTranscriptStatus::needsProject; }
    // Sorting, or one of the placements still being read.
    bool isWorking() const noexcept;
};
KESTROVE_RECORD(CallTranscript,
                (id, title, occurredAt, status, detail, characters, addedBy, placements, createdAt));

KESTROVE_ENVELOPE(CallTranscriptsEnvelope, transcripts, std::vector<CallTranscript>);
KESTROVE_ENVELOPE(CallTranscriptEnvelope, transcript, CallTranscript);

// A call the user adds.
struct NewCallTranscript {
    std::optional<std::string> title;
    std::string content;
    std::optional<Instant> occurredAt;

    // {"content"} always; "title" only when present and not empty (blanks are sent as they are);
    // "occurred_at" only when present.
    JSONValue body() const;

    friend bool operator==(const NewCallTranscript&, const NewCallTranscript&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::NewCallTranscript> {
    std::size_t operator()(const kestrove::NewCallTranscript& transcript) const;
};
