/*
 * Works out what the people group shows, with no widgets involved: records, form state and time go
 * in and one comparable value comes out. A value in flight in the state is taken over the stored
 * one, which lets a pressed switch show its new value before the record changes.
 * clientFormBeginSetWeekly adds that entry and clientPeopleFace reads it; while it is there it
 * also blocks another send for the same person, so the caller has to remove it when the send ends.
 */
#include "Kestrove/ClientPortal/ClientFormPeopleModel.h"

#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Copy/CopyConcoursePreview.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <algorithm>

namespace kestrove::app {

namespace ClientText = Copy::Concourse::Client;

// A Project's own value settles it whichever way it points: Project on and company off answers
// false. With neither set the update counts as on.
bool weeklyOffForAllClients(const ProjectConcourse& concourse, const std::optional<CompanyConcourse>& company)
{
    if (concourse.weeklyOn) return !*concourse.weeklyOn;
    if (company && company->emails && company->emails->weeklyOn) return !*company->emails->weeklyOn;
    return false;
}

namespace {

ClientPersonRow personRow(const ProjectDetail& project, const ClientPerson& person, const ClientFormState& state,
                          bool editable, platform::Instant now, const platform::Calendar& calendar)
{
    ClientPersonRow row;
    row.id = person.id;
    row.avatar = person.person();
    row.name = person.name;
    row.emailAddress = person.emailAddress;
    row.status = person.inviteWaiting.value_or(false) ? std::string(ClientText::inviteWaits)
                                                       : ClientText::lastSeen(person.lastSeenAt, now, calendar);
    const bool stopped = person.weeklyStopped.value_or(false);
    row.weeklyShown = editable && person.weeklyEmail.has_value();
    // Kept as an iterator because presence and value mean different things: an entry holding false
    // is a turning off in flight.
    const auto sending = state.sendingWeekly.find(person.id);
    const bool inFlight = sending != state.sendingWeekly.end();
    // A stop by the client outweighs the stored wish: weeklyEmail true with weeklyStopped true
    // draws the switch off.
    row.weeklyOn = inFlight ? sending->second : (person.weeklyEmail.value_or(false) && !stopped);
    row.weeklyEnabled = !stopped && !inFlight;
    if (row.weeklyShown && stopped) row.stoppedNote = Copy::Concourse::turnedItOff(person.firstName());
    row.menuShown = editable;
    // Only the person being removed loses their menu; the other rows keep theirs.
    row.menuEnabled = state.removingId != person.id;
    row.menuText = ClientText::removeFromMenu(project.name);
    return row;
}

} // namespace

ClientPeopleFace clientPeopleFace(const ProjectDetail& project, const ProjectConcourse& concourse,
                                  const ClientFormState& state, const std::optional<CompanyConcourse>& company,
                                  platform::Instant now, const platform::Calendar& calendar)
{
    ClientPeopleFace face;
    const bool editable = project.isLeadOrAdmin();
    const std::string client = concourse.clientCompanyName.value_or("");
    face.title = client.empty() ? std::string(ClientText::peopleFromClient) : ClientText::peopleFrom(client);
    face.inviteShown = editable;
    const auto& people = concourse.clientPeople;
    // Asks whether a weekly value is present, not whether it is true, because the optional itself
    // is the test. One person with a stored false is enough.
    const bool someWeekly =
        std::any_of(people.begin(), people.end(), [](const ClientPerson& person) { return person.weeklyEmail; });
    if (editable && someWeekly && weeklyOffForAllClients(concourse, company))
        face.footnote = std::string(Copy::Concourse::weeklyUpdateOffForAll);
    // Filled exactly when there will be no rows, so the group shows either the one or the other.
    if (people.empty())
        face.emptyText = concourse.open ? ClientText::noOneInvited(client) : std::string(ClientText::noOneYet);
    for (const ClientPerson& person : people) face.rows.push_back(personRow(project, person, state, editable, now, calendar));
    face.trailingInset = editable ? 7 : 10;
    return face;
}

bool clientFormBeginSetWeekly(ClientFormState& state, bool editable, std::int64_t personId, bool on)
{
    if (!editable || state.sendingWeekly.contains(personId)) return false;
    state.sendingWeekly[personId] = on;
    return true;
}

} // namespace kestrove::app
