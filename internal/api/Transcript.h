/*
 * Records for a call transcript and the placements made from it, described for reflection so that
 * generic code can walk them; a new member must also go into its BOOST_DESCRIBE_STRUCT list.
 */
#pragma once

#include "internal/api/Project.h"
#include "internal/api/Time.h"

#include <vector>

namespace kestrove::api {

// Where a transcript was placed.
struct Placement {
    ProjectRef project;
    std::string reading;
    std::string summary;
    std::int64_t tasks = 0;

    bool operator==(const Placement&) const = default;
};
BOOST_DESCRIBE_STRUCT(Placement, (), (project, reading, summary, tasks))

// A call transcript (envelopes {"transcript": ...}, {"transcripts": [...]}).
struct Transcript {
    std::int64_t id = 0;
    std::string title;
    // May be empty, whereas createdAt starts as the zero time.
    std::optional<Time> occurredAt;
    std::string status;
    std::string reason;
    std::string detail;
    std::int64_t characters = 0;
    Time createdAt;
    // Holds each placement with its own project, so one transcript can be spread over several.
    std::vector<Placement> placements;

    bool operator==(const Transcript&) const = default;
};
BOOST_DESCRIBE_STRUCT(Transcript, (), (id, title, occurredAt, status, reason, detail, characters, createdAt, placements))

} // namespace kestrove::api
