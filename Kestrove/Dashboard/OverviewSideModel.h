#pragma once

// What the side column of an overview says about a Project's people, client and code: pure
// functions, no widgets.

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

// Leads, then everyone but guests, then guests; list order within each group.
std::vector<Membership> sideMemberOrder(const std::vector<Membership>& members);

struct SideMember {
    Person person;
    bool you = false;
    std::string role;
    // A lead's role reads stronger.
    bool lead = false;

    friend bool operator==(const SideMember&, const SideMember&) = default;
};

struct SideClientPerson {
    std::int64_t id = 0;
    std::string name;
    std::string initials;
    std::string status;

    friend bool operator==(const SideClientPerson&, const SideClientPerson&) = default;
};

struct SideClient {
    std::string company;
    // The pill: open in Concourse.
    bool open = false;
    std::vector<SideClientPerson> people;
    // Only with the hub's client record.
    std::optional<std::string> shared;
    bool seeInConcourse = false;
    bool inviteClient = false;

    friend bool operator==(const SideClient&, const SideClient&) = default;
};

struct SideWork {
    bool change = false;
    std::string repository;
    // Only with the hub's summary of this week's pushes.
    std::optional<std::string> recorded;

    friend bool operator==(const SideWork&, const SideWork&) = default;
};

struct OverviewSideContent {
    std::string memberCount;
    bool addPeople = false;
    std::vector<SideMember> members;
    // Who can open the Project; only without a client.
    std::optional<std::string> whoCanOpen;
    bool manageGuests = false;
    std::optional<SideClient> client;
    std::optional<SideWork> work;

    friend bool operator==(const OverviewSideContent&, const OverviewSideContent&) = default;
};

struct OverviewSideFacts {
    const ProjectDetail* project = nullptr;
    const ProjectHub* hub = nullptr;
    bool canEdit = false;
    // The app model's word for this Project's role.
    bool canAddPeople = false;
    std::optional<std::int64_t> accountId;
    std::optional<std::string> companyName;
    platform::Instant now;
    const platform::Calendar* calendar = nullptr;
};
OverviewSideContent overviewSideContent(const OverviewSideFacts& facts);

} // namespace kestrove::app
