#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// A lettered part of a Project's work, with its owners and the server's count of its Tasks.
struct Deliverable {
    std::int64_t id = 0;
    std::int64_t projectId = 0;
    std::string letter;
    std::string title;
    std::optional<std::string> description;
    std::optional<std::string> completionCriteria;
    Person primaryOwner;
    std::vector<Person> coOwners;
    std::int64_t position = 0;
    std::int64_t taskCount = 0;
};
KESTROVE_RECORD(Deliverable, (id, projectId, letter, title, description, completionCriteria, primaryOwner, coOwners,
                              position, taskCount));

} // namespace kestrove
