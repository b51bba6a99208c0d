#pragma once

// What the settings sections' tests build their records from.

#include "KestroveKit/Records/ProjectDetail.h"

#include <optional>
#include <string>

namespace kestrove::test {

// Project 17, "KV", seen with `role`.
inline ProjectDetail settingsTestProject(std::optional<ProjectRole> role)
{
    ProjectDetail project;
    project.id = 17;
    project.key = "KV";
    project.name = "Kestrel Vista";
    project.role = role;
    return project;
}

// Membership `id` of person 100 + id, "Person <id>".
inline Membership settingsTestMember(std::int64_t id, ProjectRole role)
{
    Membership member;
    member.id = id;
    member.user.id = 100 + id;
    member.user.name = "Person " + std::to_string(id);
    member.role = role;
    return member;
}

} // namespace kestrove::test
