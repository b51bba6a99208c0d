/*
 * Holds one invitation as a plain value with member-wise equality and a Boost.Describe list of its
 * members.
 */
#pragma once

#include "internal/api/Person.h"
#include "internal/api/Project.h"
#include "internal/api/Time.h"

namespace kestrove::api {

// A guest invitation (envelopes {"invitation": ...}, {"invitations": [...]}).
struct Invitation {
    std::int64_t id = 0;
    std::string emailAddress;
    std::string role;
    std::optional<ProjectRef> project;
    std::optional<Person> invitedBy;
    std::string status;
    Time expiresAt;
    std::optional<Time> acceptedAt;
    std::optional<Person> acceptedBy;
    std::string code;
    // Has three states: absent, false and true. Testing the optional itself asks only whether a
    // value is there, so a present false would count as yes.
    std::optional<bool> emailSent;

    bool operator==(const Invitation&) const = default;
};
BOOST_DESCRIBE_STRUCT(Invitation, (),
                      (id, emailAddress, role, project, invitedBy, status, expiresAt, acceptedAt, acceptedBy, code,
                       emailSent))

} // namespace kestrove::api
