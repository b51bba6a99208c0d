#pragma once

// The client-sharing context of a timeline page: which Project's timeline is shown and the client
// portal it is shared with. Without one, no sharing controls are drawn.

#include "KestroveKit/Records/ProjectTimeline.h"

#include <cstdint>

namespace kestrove::app {

struct TimelineSharing {
    std::int64_t projectId = 0;
    TimelineClient client;

    bool operator==(const TimelineSharing&) const = default;
};

} // namespace kestrove::app
