/*
 * Works out what the add-people sheet shows from plain values passed in, and keeps no state
 * between calls. The candidate list feeds the choice of panel: an absent list and an empty one
 * lead to different panels, so the two must stay distinct. The text builders use general words
 * while the Project or the company is not known.
 */
#include "Kestrove/Company/AddPeopleSheetModel.h"

#include "Kestrove/Company/CompanySettingsModel.h"
#include "KestroveKit/Copy/CopyGuests.h"

#include <algorithm>
#include <set>

namespace kestrove::app {

namespace NP = Copy::NewProject;

std::optional<std::vector<Person>> addPeopleCandidates(const ProjectDetail* project,
                                                       const std::vector<Person>* peopleToAdd, bool unsupported,
                                                       const std::vector<Person>& companyPeople)
{
    // Without a Project the list is empty, not absent; addPeoplePanel tests projectLoaded first,
    // so this does not show as everyone added.
    if (!project) return std::vector<Person>{};
    std::set<std::int64_t> members;
    for (const auto& member : project->members) members.insert(member.user.id);
    // The Project's own list wins even when it is empty. The company's people count only when that
    // list is null and unsupported is true.
    const std::vector<Person>* source = peopleToAdd ? peopleToAdd : unsupported ? &companyPeople : nullptr;
    if (!source) return std::nullopt;
    std::vector<Person> candidates;
    // With members 1 and 2 and a source of humans 2 and 3 and a non-human 4, only 3 is kept.
    for (const auto& person : *source)
        if (!members.contains(person.id) && person.kind == ActorKind::human) candidates.push_back(person);
    return candidates;
}

std::vector<Invitation> projectPendingInvitations(const std::vector<Invitation>& invitations, std::int64_t projectId)
{
    std::vector<Invitation> kept;
    for (const auto& invitation : invitations)
        if (invitation.status == InvitationStatus::pending && invitation.includesProject(projectId))
            kept.push_back(invitation);
    return kept;
}

std::optional<std::string> addPeopleInviteAddress(std::string_view email, bool inviting, bool projectLoaded)
{
    if (!projectLoaded) return std::nullopt;
    return invitationAddress(email, inviting);
}

AddPeoplePanel addPeoplePanel(bool projectLoaded, bool read, const std::optional<std::vector<Person>>& candidates)
{
    // Loading is tested before the candidates, because an absent or empty list means nothing until
    // the read has ended.
    if (!projectLoaded || !read) return AddPeoplePanel::loading;
    if (!candidates) return AddPeoplePanel::unreadable;
    return candidates->empty() ? AddPeoplePanel::everyoneAdded : AddPeoplePanel::list;
}

std::string addPeopleTitle(const ProjectDetail* project)
{
    return "Add people to " + (project ? project->name : std::string("this Project"));
}

std::string addPeopleEveryone(const std::optional<CompanyRef>& company)
{
    return NP::everyoneAlreadyOn(company ? company->name : std::string("the company"));
}

std::string addPeopleInviteNote(const std::optional<CompanyRef>& company, const ProjectDetail* project)
{
    return NP::codeJoinsProject(company ? company->name : std::string("the company"),
                                project ? project->name : std::string("this Project"));
}

std::string addPeopleNeedsInvitation(const std::optional<CompanyRef>& company)
{
    return NP::needsInvitation(company ? company->name : std::string("the company"));
}

} // namespace kestrove::app
