/*
 * Gives each reply shape a struct with a single member, described through Boost.Describe so that
 * generic code can reach it by name. The commands pass an empty envelope to Response::Decode and
 * read the record out of it; company use also goes the other way, through api::Marshal. A member
 * added to a struct must be added to its macro as well.
 */
#pragma once

#include "internal/api/CompanyRef.h"
#include "internal/api/Person.h"
#include "internal/api/Project.h"
#include "internal/api/Source.h"
#include "internal/api/User.h"

#include <vector>

// The one-key objects the server wraps its records in.
namespace kestrove::cli {

struct ProjectEnvelope {
    api::Project project;
};
BOOST_DESCRIBE_STRUCT(ProjectEnvelope, (), (project))

struct ProjectsEnvelope {
    std::vector<api::Project> projects;
};
BOOST_DESCRIBE_STRUCT(ProjectsEnvelope, (), (projects))

struct SourceEnvelope {
    api::Source source;
};
BOOST_DESCRIBE_STRUCT(SourceEnvelope, (), (source))

struct CompanyEnvelope {
    api::CompanyRef company;
};
BOOST_DESCRIBE_STRUCT(CompanyEnvelope, (), (company))

struct CompaniesEnvelope {
    std::vector<api::CompanyRef> companies;
};
BOOST_DESCRIBE_STRUCT(CompaniesEnvelope, (), (companies))

struct UsersEnvelope {
    std::vector<api::Person> users;
};
BOOST_DESCRIBE_STRUCT(UsersEnvelope, (), (users))

struct UserEnvelope {
    api::User user;
};
BOOST_DESCRIBE_STRUCT(UserEnvelope, (), (user))

} // namespace kestrove::cli
