#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// The client portal's closed lists: a text outside them fails the answer that holds it.
KESTROVE_STRING_ENUM(ConcourseShareShownAs, (entry, "entry"), (maintenance, "maintenance"));
KESTROVE_STRING_ENUM(ConcourseShareWording, (claude, "claude"), (person, "person"));

// A timeline entry's state on the client portal.
struct TimelineShare {
    bool shared = false;
    std::optional<Instant> sharedAt;
    ConcourseShareShownAs shownAs = ConcourseShareShownAs::entry;
    std::vector<std::string> steps;
    std::optional<std::string> tryUrl;
    std::optional<ConcourseShareWording> wording;
    bool writing = false;
    std::vector<std::string> seenBy;
    std::optional<std::vector<std::string>> askedBy;

    bool wasAskedFor() const { return askedBy && !askedBy->empty(); }
};
KESTROVE_RECORD(TimelineShare, (shared, sharedAt, shownAs, steps, tryUrl, wording, writing, seenBy, askedBy));

} // namespace kestrove
