#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrove {

// A person or agent as every server record names it. Equal only when all four fields are equal,
// so a renamed person reaches every view that compares records; places that tell people apart
// compare `id` alone.
struct Person {
    std::int64_t id = 0;
    std::string name;
    std::string initials;
    ActorKind kind = ActorKind::unknown;
};
KESTROVE_RECORD(Person, (id, name, initials, kind));

// The company's people, as GET "users" answers them.
KESTROVE_ENVELOPE(UsersEnvelope, users, std::vector<Person>);

} // namespace kestrove
