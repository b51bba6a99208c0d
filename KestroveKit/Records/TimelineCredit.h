#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// The pull request that carried a timeline entry's change.
struct TimelinePullRequest {
    std::int64_t number = 0;
    std::optional<std::string> url;
};
KESTROVE_RECORD(TimelinePullRequest, (number, url));

// Who is credited for a timeline entry, in the server's order.
struct TimelineCredit {
    std::vector<Person> people;
    std::optional<TimelinePullRequest> pullRequest;
};
KESTROVE_RECORD(TimelineCredit, (people, pullRequest));
KESTROVE_FIELD_RULES(TimelineCredit, {.field = "people", .absentAsDefault = true});

} // namespace kestrove
