/*
 * Decides what the client details show and which changes are sent, working only on the records and
 * the ClientFormState passed in. A save has two halves: clientFormBeginSave() raises the field's
 * saving flag and returns the change, and clientFormFinishSave() takes over the answer and lowers
 * the flag. Each change returned must therefore be finished, or that field cannot be saved again.
 * A reader choice is held in sendingReader in the same way and blocks further choices until the
 * caller resets it.
 */
#include "Kestrove/ClientPortal/ClientFormDetailsModel.h"

#include "KestroveKit/Copy/CopyConcoursePreview.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "Platform/Text.h"

#include <utility>

namespace kestrove::app {

namespace ClientText = Copy::Concourse::Client;

namespace {

// Returns a reference so that one lookup serves for testing, raising and lowering the flag.
bool& savingFlag(ClientFormState& state, ClientFormField field)
{
    switch (field) {
    case ClientFormField::company: return state.savingCompany;
    case ClientFormField::facing: return state.savingFacing;
    case ClientFormField::testSite: break;
    }
    return state.savingTestSite;
}

std::string& textOf(ClientFormState& state, ClientFormField field)
{
    switch (field) {
    case ClientFormField::company: return state.companyText;
    case ClientFormField::facing: return state.facingText;
    case ClientFormField::testSite: break;
    }
    return state.testSiteText;
}

// The reference points into `concourse`, which must outlive it. Callers turn an unset value into
// "", so unset and empty look the same to the form.
const std::optional<std::string>& storedOf(const ProjectConcourse& concourse, ClientFormField field)
{
    switch (field) {
    case ClientFormField::company: return concourse.clientCompanyName;
    case ClientFormField::facing: return concourse.clientFacingName;
    case ClientFormField::testSite: break;
    }
    return concourse.testSiteUrl;
}

} // namespace

ClientDetailsFace clientDetailsFace(const ProjectDetail& project, const ClientFormState& state)
{
    ClientDetailsFace face;
    face.editable = project.isLeadOrAdmin();
    // Tied to `editable`, so a user who may not edit never sees a busy field.
    face.companyBusy = face.editable && state.savingCompany;
    face.facingBusy = face.editable && state.savingFacing;
    face.testSiteBusy = face.editable && state.savingTestSite;
    face.facingPlaceholder = project.name;
    face.companyRefused = state.refusal && state.refusal->field == ConcourseRefusal::Field::clientCompany;
    face.testSiteRefusal = state.testSiteRefusal;
    return face;
}

std::optional<ProjectConcourseChange> clientFormBeginSave(ClientFormState& state, ClientFormField field,
                                                          const ProjectConcourse& stored, bool editable)
{
    std::string text = platform::trimmed(textOf(state, field));
    if (!editable || savingFlag(state, field)) return std::nullopt;
    // With "Acme" stored, " Acme " trims to the same text and sends nothing. An emptied field does
    // send an empty string, unless the stored value is already unset or empty.
    if (text == storedOf(stored, field).value_or("")) return std::nullopt;
    // Raised only after both early returns, so a call that returns nothing never leaves a flag
    // behind.
    savingFlag(state, field) = true;
    ProjectConcourseChange change;
    switch (field) {
    case ClientFormField::company: change.clientCompanyName = std::move(text); break;
    case ClientFormField::facing: change.clientFacingName = std::move(text); break;
    case ClientFormField::testSite: change.testSiteURL = std::move(text); break;
    }
    return change;
}

// Without an answer the typed text stays, ready to be corrected and sent again.
void clientFormFinishSave(ClientFormState& state, ClientFormField field, const std::optional<ProjectConcourse>& answer)
{
    if (answer) textOf(state, field) = storedOf(*answer, field).value_or("");
    savingFlag(state, field) = false;
}

void clientFormEdit(ClientFormState& state, ClientFormField field, std::string text)
{
    // An unchanged text returns early and so leaves a refusal standing.
    if (text == textOf(state, field)) return;
    textOf(state, field) = std::move(text);
    if (field == ClientFormField::company && state.refusal &&
        state.refusal->field == ConcourseRefusal::Field::clientCompany)
        state.refusal.reset();
    if (field == ClientFormField::testSite) state.testSiteRefusal.reset();
}

// Each field is compared on its own, so text typed but not yet saved survives an update that
// changed only another field.
void clientFormFollowStored(ClientFormState& state, const ProjectConcourse& before, const ProjectConcourse& after)
{
    for (const auto field : {ClientFormField::company, ClientFormField::facing, ClientFormField::testSite}) {
        if (storedOf(before, field) == storedOf(after, field) || state.focus == field) continue;
        textOf(state, field) = storedOf(after, field).value_or("");
    }
}

// Both conditions are needed: a reader that is present but not marked as chosen still counts as
// the lead.
RequestReaderChoice clientFormStoredReader(const ProjectConcourse& concourse)
{
    if (concourse.requestReaderChosen.value_or(false) && concourse.requestReader)
        return RequestReaderChoice::person(concourse.requestReader->id);
    return RequestReaderChoice::lead();
}

std::optional<ClientReaderPicker> clientReaderPicker(const ProjectDetail& project, const ProjectConcourse& concourse,
                                                     const ClientFormState& state)
{
    if (!concourse.requestLead) return std::nullopt;
    const Person& lead = *concourse.requestLead;
    // A choice in flight goes before the stored one, so the tick moves at once and falls back if
    // sendingReader is reset while the record is unchanged.
    const RequestReaderChoice current = state.sendingReader.value_or(clientFormStoredReader(concourse));
    ClientReaderPicker picker;
    picker.items.push_back({RequestReaderChoice::lead(), ClientText::theLead(lead.name), current.isLead()});
    for (const Person& member : project.team()) {
        // The lead already has the first item, which stands for the lead's role rather than a
        // person's id.
        if (member.id == lead.id) continue;
        const auto choice = RequestReaderChoice::person(member.id);
        picker.items.push_back({choice, member.name, current == choice});
    }
    // Stays the label when no item is ticked: with lead 1, team 1 and 2, and stored reader 3,
    // neither item matches.
    picker.label = lead.name;
    for (const auto& item : picker.items)
        if (item.checked) picker.label = item.text;
    picker.enabled = project.isLeadOrAdmin();
    picker.busy = picker.enabled && state.sendingReader.has_value();
    return picker;
}

std::optional<ProjectConcourseChange> clientFormBeginChooseReader(ClientFormState& state, bool editable,
                                                                  RequestReaderChoice choice)
{
    if (!editable || state.sendingReader) return std::nullopt;
    // Copied here before the move below empties `choice`; the two must keep this order.
    state.sendingReader = choice;
    ProjectConcourseChange change;
    change.requestReader = std::move(choice);
    return change;
}

} // namespace kestrove::app
