/*
 * Turns a Project's records and the form's unsent state into the order, texts and enabled flags of
 * the client form, and starts an opening or closing and settles its refusal. The functions keep
 * nothing between calls: the caller owns one ClientFormState, seeds it once from the record and
 * passes it in each time. Beginning a send sets sendingOpen, which the next frame reads to show
 * the value asked for and to disable both rows. A refusal routed into the state shows under the
 * open row in the next frame. Nothing here clears sendingOpen, so that falls to whoever sends the
 * change.
 */
#include "Kestrove/ClientPortal/ClientFormModel.h"

#include "KestroveKit/Copy/CopyConcoursePreview.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "Platform/Text.h"

#include <algorithm>
#include <utility>

namespace kestrove::app {

namespace ClientText = Copy::Concourse::Client;

ClientFormState clientFormStart(const ProjectConcourse& concourse)
{
    ClientFormState state;
    state.companyText = concourse.clientCompanyName.value_or("");
    state.facingText = concourse.clientFacingName.value_or("");
    state.testSiteText = concourse.testSiteUrl.value_or("");
    return state;
}

bool clientFormCanOpen(const ClientFormState& state)
{
    return !platform::trimmed(state.companyText).empty();
}

// A stored name wins even while another is being typed: stored "Birch" with "Birch Ltd" typed
// gives "Birch". The result is empty when neither has a name.
std::string clientFormClientName(const ProjectConcourse& concourse, const ClientFormState& state)
{
    if (concourse.clientCompanyName && !concourse.clientCompanyName->empty()) return *concourse.clientCompanyName;
    return platform::trimmed(state.companyText);
}

namespace {

// Used both to draw a refusal under the open row and to route one into the state, so the two agree
// on which refusals belong there. No refusal answers false.
bool isOpenRowRefusal(const std::optional<ConcourseRefusal>& refusal)
{
    return refusal && (refusal->field == ConcourseRefusal::Field::clientCompany ||
                       refusal->field == ConcourseRefusal::Field::concourseOff);
}

std::int64_t waitingInvites(const ProjectConcourse& concourse)
{
    return std::count_if(concourse.clientPeople.begin(), concourse.clientPeople.end(),
                         [](const ClientPerson& person) { return person.inviteWaiting.value_or(false); });
}

ClientOpenRow openRow(const ProjectDetail& project, const ProjectConcourse& concourse, const ClientFormState& state)
{
    ClientOpenRow row;
    const bool editable = project.isLeadOrAdmin();
    row.named = clientFormCanOpen(state);
    row.title = ClientText::openTo(project.name, platform::trimmed(state.companyText));
    // While a send is out the switch shows the value asked for: stored closed with sendingOpen
    // true draws it on.
    row.switchOn = state.sendingOpen.value_or(concourse.open);
    // This tests whether a send is out, not its value: closing holds false and has to disable the
    // switch too.
    row.switchEnabled = editable && row.named && !state.sendingOpen;
    // A refusal comes before the note and the naming hint, so it stays under the row until the
    // state drops it, even if the name field has changed since.
    if (isOpenRowRefusal(state.refusal)) {
        row.under = ClientOpenRow::Under::refusal;
        row.underText = state.refusal->message;
    } else if (row.named) {
        row.under = ClientOpenRow::Under::note;
        row.underText = ClientText::openingNote(waitingInvites(concourse), clientFormClientName(concourse, state));
    } else {
        row.under = ClientOpenRow::Under::nameCompany;
        row.underText = std::string(ClientText::nameCompanyToOpen);
    }
    return row;
}

// Does not look at who the user is: the frame lists this row only for those who may edit.
ClientCloseRow closeRow(const ProjectDetail& project, const ProjectConcourse& concourse, const ClientFormState& state)
{
    const std::string client = clientFormClientName(concourse, state);
    ClientCloseRow row;
    row.note = ClientText::closingNote(project.name, client);
    row.button = ClientText::closeToMenu(client);
    row.enabled = !state.sendingOpen;
    row.question = ClientText::closeToQuestion(client);
    row.warning = ClientText::closeDetail(project.name);
    return row;
}

} // namespace

ClientFormFrame clientFormFrame(const ProjectDetail& project, const ProjectConcourse& concourse,
                                const ClientFormState& state)
{
    ClientFormFrame frame;
    const bool editable = project.isLeadOrAdmin();
    if (concourse.open) {
        frame.order = {ClientFormPart::people, ClientFormPart::details, ClientFormPart::companyWideNote};
        if (editable) frame.order.push_back(ClientFormPart::closeRow);
        frame.detailsTitle = std::string(ClientText::details);
    } else {
        // Unlike the close row, the open row is listed for everyone; for those who may not edit,
        // its switch is disabled instead.
        frame.order = {ClientFormPart::details, ClientFormPart::people, ClientFormPart::openRow};
        frame.detailsTitle = std::string(ClientText::whoTheClientIs);
    }
    if (!editable) frame.detailsFootnote = std::string(Copy::ProjectSettings::leadsChangeThese);
    // Both rows are filled in either state of the Project, and the order alone decides which one
    // is listed.
    frame.openRow = openRow(project, concourse, state);
    frame.closeRow = closeRow(project, concourse, state);
    frame.seeInConcourse = concourse.open && concourse.concourseOn && !concourse.clientPeople.empty();
    return frame;
}

std::optional<ProjectConcourseChange> clientFormBeginSetOpen(ClientFormState& state, bool editable, bool open)
{
    if (!editable || state.sendingOpen) return std::nullopt;
    std::string name = platform::trimmed(state.companyText);
    // Only opening needs a name; closing goes ahead with an empty field.
    if (open && name.empty()) {
        state.refusal = ConcourseRefusal::of(ConcourseRefusal::Field::clientCompany, std::string(ClientText::nameCompanyFirst));
        return std::nullopt;
    }
    // An earlier refusal goes only once a send really starts, so a press that is turned away does
    // not wipe it.
    state.refusal.reset();
    state.sendingOpen = open;
    ProjectConcourseChange change;
    // The typed name travels with the opening in one change; a closing leaves the company unset in
    // the change.
    if (open) change.clientCompanyName = std::move(name);
    change.open = open;
    return change;
}

// With asToast the state is left untouched and the message goes back in the result. A missing
// refusal, or one for another field, sets report.
ClientFormFailure clientFormRouteRefusal(ClientFormState& state, const std::optional<ConcourseRefusal>& refusal,
                                         bool asToast)
{
    ClientFormFailure failure;
    if (isOpenRowRefusal(refusal)) {
        if (asToast) failure.toast = refusal->message;
        else state.refusal = refusal;
    } else if (refusal && refusal->field == ConcourseRefusal::Field::testSite) {
        if (asToast) failure.toast = refusal->message;
        else state.testSiteRefusal = refusal->message;
    } else {
        failure.report = true;
    }
    return failure;
}

} // namespace kestrove::app
