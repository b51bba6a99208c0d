/*
 * Builds the people, Project and concourse records that the client pane's tests start from, each a
 * new value that a test may change freely. The records agree with each other: the request lead is
 * the Project's lead member, with the same id and name. The Project's id is 12, under which
 * callers store the concourse.
 */
#pragma once

#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <optional>
#include <string>

namespace kestrove::test {

inline Person clientTestPerson(std::int64_t id, std::string name)
{
    return Person{id, std::move(name), {}, ActorKind::human};
}

// "Harbour site", with Lena (lead), Omar (member) and Gus (guest); the user's role as given.
inline ProjectDetail clientTestProject(std::optional<ProjectRole> role = ProjectRole::lead)
{
    ProjectDetail project;
    project.id = 12;
    project.name = "Harbour site";
    project.role = role;
    // The first numbers, 1 to 3, never equal a person's id, 21 to 23, so a request that carried 2
    // in place of 22 would show.
    project.members = {Membership{1, clientTestPerson(21, "Lena Park"), ProjectRole::lead},
                       Membership{2, clientTestPerson(22, "Omar Ali"), ProjectRole::member},
                       Membership{3, clientTestPerson(23, "Gus Guest"), ProjectRole::guest}};
    return project;
}

inline ClientPerson clientTestPersonOf(std::int64_t id, std::string name, std::optional<bool> weekly = true)
{
    ClientPerson person;
    person.id = id;
    person.name = std::move(name);
    person.emailAddress = "person" + std::to_string(id) + "@larkfield.example";
    person.weeklyEmail = weekly;
    return person;
}

// Concourse on, not open, client company "Larkfield", lead Lena.
inline ProjectConcourse clientTestConcourse(bool open = false)
{
    ProjectConcourse concourse;
    concourse.open = open;
    concourse.concourseOn = true;
    concourse.clientCompanyName = "Larkfield";
    concourse.requestLead = clientTestPerson(21, "Lena Park");
    return concourse;
}

} // namespace kestrove::test
