#pragma once

#include "KestroveKit/Wire/StringEnum.h"

namespace kestrove {

// Where a client's request through the portal stands.
KESTROVE_FORWARD_COMPATIBLE_ENUM(ConcourseRequestState, (toRead, "to_read"), (asked, "asked"), (accepted, "accepted"),
                                 (joined, "joined"), (declined, "declined"), (unknown, "unknown"));

} // namespace kestrove
