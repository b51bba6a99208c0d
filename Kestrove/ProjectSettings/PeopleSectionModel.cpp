/*
 * Turns a Project's record and what the viewer may do into one plain value for the People section
 * to draw. peopleSectionFace sorts the memberships into members and guests, then asks
 * memberRemoval for the control on each member's row. Both functions read only their arguments, so
 * the same input gives the same face.
 */
#include "Kestrove/ProjectSettings/PeopleSectionModel.h"

#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <algorithm>

namespace kestrove::app {

namespace PS = Copy::ProjectSettings;

MemberRemoval memberRemoval(const Membership& member, bool leads, std::optional<std::int64_t> myId, bool onlyOneLead)
{
    if (!leads) return MemberRemoval::none;
    // With no known id a row could be the viewer's own, so a lead then gets the placeholder on
    // every row.
    if (!myId || member.user.id == *myId) return MemberRemoval::placeholder;
    // The last lead stays.
    if (member.role == ProjectRole::lead && onlyOneLead) return MemberRemoval::placeholder;
    return MemberRemoval::menu;
}

PeopleSectionFace peopleSectionFace(const ProjectDetail& detail, const PeopleSectionInputs& inputs)
{
    PeopleSectionFace face;
    const bool leads = detail.isLeadOrAdmin();
    const bool guest = detail.isGuest();
    std::vector<Membership> members;
    std::vector<Membership> guests;
    for (const auto& member : detail.members) (member.role == ProjectRole::guest ? guests : members).push_back(member);
    // Also true with no lead at all, which changes nothing, as memberRemoval reads it only for a
    // lead's row. With two leads the count is 2, so a viewer who is one of them gets the menu on
    // the other's row.
    const bool onlyOneLead =
        std::ranges::count_if(members, [](const Membership& member) { return member.role == ProjectRole::lead; }) < 2;

    face.addPeople = inputs.adds;
    if (!inputs.adds)
        face.membersFootnote = std::string(detail.peopleAddedBy ? PS::leadsAddPeopleNote : Copy::NewProject::whoAddsPeople);
    for (const auto& member : members)
        face.members.push_back({member, std::string(Copy::ProjectOverview::memberRole(member.role)),
                                memberRemoval(member, leads, inputs.myId, onlyOneLead)});
    // A guest's face ends here: both group flags stay false and the guest list stays empty, even
    // when the record holds guests.
    if (guest) return face;

    face.whoAddsGroup = detail.peopleAddedBy.has_value();
    face.whoAddsFootnote = std::string(PS::peopleAddedNote);
    if (!leads) face.whoAddsFootnote += " " + std::string(PS::leadsChangeThese);
    face.whoAddsOnlyLeads = detail.peopleAddedBy == PeopleAddedBy::leads;
    face.whoAddsEnabled = leads && !inputs.saving;

    face.guestsGroup = inputs.manages || !guests.empty();
    face.guestsFootnote = Copy::Guests::explanation(inputs.companyName.value_or("the company"));
    if (inputs.manages) face.guestsAccessory = guests.empty() ? GuestsAccessory::invite : GuestsAccessory::manage;
    for (const auto& member : guests)
        face.guests.push_back({member, std::string(Copy::ProjectOverview::memberRole(member.role)), MemberRemoval::none});
    return face;
}

} // namespace kestrove::app
