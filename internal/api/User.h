#pragma once

#include "internal/api/CompanyRef.h"
#include "internal/api/Person.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove::api {

// The signed-in person's saved preferences.
struct PersonalSettings {
    bool clarifyTasks = false;
    std::optional<std::string> newTaskPlacement;  // "top", "bottom"
    std::optional<std::string> projectTab;        // "overview", "timeline", "board", "list", "knowledge"

    bool operator==(const PersonalSettings&) const = default;
};
BOOST_DESCRIBE_STRUCT(PersonalSettings, (), (clarifyTasks, newTaskPlacement, projectTab))

// The signed-in user (envelope {"user": ...} of GET and PATCH me).
struct User : Person {
    std::string emailAddress;
    std::vector<CompanyRef> companies;
    std::optional<PersonalSettings> settings;

    bool operator==(const User&) const = default;
};
BOOST_DESCRIBE_STRUCT(User, (Person), (emailAddress, companies, settings))

// The answer of signing in: the session's token and the user. The token is a credential: it is
// stored, never printed.
struct SessionGrant {
    std::string token;
    User user;
};
BOOST_DESCRIBE_STRUCT(SessionGrant, (), (token, user))

} // namespace kestrove::api
