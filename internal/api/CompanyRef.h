#pragma once

#include "internal/api/Person.h"

namespace kestrove::api {

// A company the user belongs to (envelope {"companies": [...]}).
struct CompanyRef {
    std::int64_t id = 0;
    std::string name;
    std::string role;
    std::optional<Person> invitedBy;
    std::int64_t membershipID = 0;

    bool operator==(const CompanyRef&) const = default;
};
BOOST_DESCRIBE_STRUCT(CompanyRef, (), (id, name, role, invitedBy, membershipID))

} // namespace kestrove::api
