/*
 * Holds one deliverable as a plain value with member-wise equality and a Boost.Describe list of
 * its members.
 */
#pragma once

#include "internal/api/Person.h"

#include <vector>

namespace kestrove::api {

// A Deliverable (envelopes {"deliverable": ...}, {"deliverables": [...]}).
struct Deliverable {
    std::int64_t id = 0;
    std::string letter;
    std::string title;
    std::string description;
    std::string completionCriteria;
    std::optional<Person> primaryOwner;
    // Equality compares this list in order, so the same people in another order make the
    // deliverables unequal.
    std::vector<Person> coOwners;
    std::int64_t taskCount = 0;

    bool operator==(const Deliverable&) const = default;
};
BOOST_DESCRIBE_STRUCT(Deliverable, (),
                      (id, letter, title, description, completionCriteria, primaryOwner, coOwners, taskCount))

} // namespace kestrove::api
