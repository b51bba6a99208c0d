/*
 * Resolves which Projects an invitation covers, so that the test for one id searches the same list
 * callers get, whichever field was filled.
 */
#include "KestroveKit/Records/CompanyRef.h"

#include <algorithm>

namespace kestrove {

std::vector<Invitation::InvitedProject> Invitation::invitedProjects() const
{
    if (projects)
        return *projects;
    if (project)
        return {*project};
    return {};
}

bool Invitation::includesProject(std::int64_t projectId) const
{
    const auto named = invitedProjects();
    return std::any_of(named.begin(), named.end(), [&](const InvitedProject& p) { return p.id == projectId; });
}

} // namespace kestrove
