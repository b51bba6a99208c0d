#pragma once

// The add-people sheet's rules as plain functions: who may be added, which invitations of the
// Project wait, when an invitation may go, and which state the people panel shows.

#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

// Humans who are not members of the Project: from the Project's own list, else (when the server
// has no such list) from the company's people; absent when neither can be read.
std::optional<std::vector<Person>> addPeopleCandidates(const ProjectDetail* project,
                                                       const std::vector<Person>* peopleToAdd, bool unsupported,
                                                       const std::vector<Person>& companyPeople);
// Pending invitations that include the Project, in store order.
std::vector<Invitation> projectPendingInvitations(const std::vector<Invitation>& invitations, std::int64_t projectId);
// Blanks and tabs trimmed; none while inviting, when empty, or before the Project is loaded.
std::optional<std::string> addPeopleInviteAddress(std::string_view email, bool inviting, bool projectLoaded);

enum class AddPeoplePanel { loading, unreadable, everyoneAdded, list };
AddPeoplePanel addPeoplePanel(bool projectLoaded, bool read, const std::optional<std::vector<Person>>& candidates);

std::string addPeopleTitle(const ProjectDetail* project);
std::string addPeopleEveryone(const std::optional<CompanyRef>& company);
std::string addPeopleInviteNote(const std::optional<CompanyRef>& company, const ProjectDetail* project);
std::string addPeopleNeedsInvitation(const std::optional<CompanyRef>& company);

} // namespace kestrove::app
