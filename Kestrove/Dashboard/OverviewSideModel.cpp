/*
 * Turns a Project, and its hub record when there is one, into the plain values that the side
 * column shows. overviewSideContent fills the members in the order sideMemberOrder gives, then
 * either the line on who can open the Project or the client's details, then the linked repository.
 * It keeps no state, so equal facts give equal content, which a caller can compare with what it
 * shows already.
 */
#include "Kestrove/Dashboard/OverviewSideModel.h"

#include "KestroveKit/Copy/CopyProjectOverview.h"

#include <algorithm>

namespace kestrove::app {

namespace PO = Copy::ProjectOverview;

namespace {

int memberGroup(ProjectRole role)
{
    // The rank is the sort key: lead 0, guest 2, any other role 1.
    if (role == ProjectRole::lead) return 0;
    if (role == ProjectRole::guest) return 2;
    return 1;
}

} // namespace

std::vector<Membership> sideMemberOrder(const std::vector<Membership>& members)
{
    std::vector<Membership> ordered = members;
    // The sort must be stable to keep list order within a rank: guest A, member B, lead C, member
    // D becomes C, B, D, A.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Membership& a, const Membership& b) {
        return memberGroup(a.role) < memberGroup(b.role);
    });
    return ordered;
}

OverviewSideContent overviewSideContent(const OverviewSideFacts& facts)
{
    // The project pointer must be set; hub may be null, and each use of it below checks first.
    const ProjectDetail& project = *facts.project;
    const ProjectHub* hub = facts.hub;
    OverviewSideContent content;
    content.memberCount = std::to_string(project.members.size());
    content.addPeople = facts.canAddPeople;
    for (const Membership& member : sideMemberOrder(project.members))
        content.members.push_back({member.user, facts.accountId && member.user.id == *facts.accountId,
                                   std::string(PO::memberRole(member.role)), member.role == ProjectRole::lead});

    if (!project.client) {
        // Guests are counted apart from the rest: five members with two guests give others 3 and
        // guests 2.
        const auto guests = static_cast<std::int64_t>(std::count_if(
            project.members.begin(), project.members.end(),
            [](const Membership& member) { return member.role == ProjectRole::guest; }));
        const auto others = static_cast<std::int64_t>(project.members.size()) - guests;
        content.whoCanOpen = PO::whoCanOpen(facts.companyName, others, guests);
        content.manageGuests = guests >= 1 && facts.canEdit;
    } else {
        SideClient client;
        client.company = project.client->companyName;
        // The hub's word on whether the client has it open wins over the Project's own; without a
        // hub client, people stays empty and shared unset.
        client.open = hub && hub->client ? hub->client->open : project.client->open;
        if (hub && hub->client) {
            for (const HubClientPerson& person : hub->client->people)
                client.people.push_back({person.id, person.name, person.initials,
                                         PO::clientPersonStatus(person.lastSeenAt, person.invitedAt, facts.now,
                                                                *facts.calendar)});
            client.shared = PO::sharedPieces(hub->client->sharedCount);
        }
        client.seeInConcourse = client.open;
        client.inviteClient = facts.canEdit;
        content.client = std::move(client);
    }

    // The work section needs a linked answer and a remote that is present and not empty.
    if (project.work && project.work->answer == WorkAnswer::linked && project.repositoryRemote &&
        !project.repositoryRemote->empty()) {
        SideWork work;
        work.change = project.work->canAnswer;
        work.repository = PO::repositoryShortName(*project.repositoryRemote);
        if (hub && hub->recorded) work.recorded = PO::commitsThisWeek(hub->recorded->commits, hub->recorded->tasks);
        content.work = std::move(work);
    }
    return content;
}

} // namespace kestrove::app
