#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <string>

namespace kestrove {

// The four facts by which other records (a whole Task, inbox and brief items) name a Project.
struct ProjectReference {
    std::int64_t id = 0;
    std::string name;
    std::string key;
    RouteColour routeColour = RouteColour::unknown;
};
KESTROVE_RECORD(ProjectReference, (id, name, key, routeColour));

} // namespace kestrove
