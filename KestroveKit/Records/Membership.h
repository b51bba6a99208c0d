#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>

namespace kestrove {

// One person's place on a Project. Removing a member addresses the membership's own `id`, not
// the person's.
struct Membership {
    std::int64_t id = 0;
    Person user;
    ProjectRole role = ProjectRole::unknown;
};
KESTROVE_RECORD(Membership, (id, user, role));

} // namespace kestrove
