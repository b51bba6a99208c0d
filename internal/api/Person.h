/*
 * Models a person as a plain value, compared member by member and described to Boost.Describe
 * under the listed names.
 */
#pragma once

#include "internal/api/Coding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove::api {

// A person (lists {"users": [...]}).
struct Person {
    std::int64_t id = 0;
    std::string name;
    std::string initials;
    std::string kind;

    bool operator==(const Person&) const = default;
};
BOOST_DESCRIBE_STRUCT(Person, (), (id, name, initials, kind))

} // namespace kestrove::api
