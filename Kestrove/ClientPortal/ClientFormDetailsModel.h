#pragma once

// The client details card of the client form as pure decisions: when a field saves and what it
// sends, how the texts follow the stored names, and the request reader's picker and choice.

#include "Kestrove/ClientPortal/ClientFormModel.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct ClientDetailsFace {
    bool editable = false;
    // A field's text on its way: the field waits for the answer, keeping the keyboard that sent it.
    bool companyBusy = false;
    bool facingBusy = false;
    bool testSiteBusy = false;
    // The name the client sees falls back to the Project's own name.
    std::string facingPlaceholder;
    bool companyRefused = false;
    std::optional<std::string> testSiteRefusal;

    friend bool operator==(const ClientDetailsFace&, const ClientDetailsFace&) = default;
};
ClientDetailsFace clientDetailsFace(const ProjectDetail& project, const ClientFormState& state);

// A field's save: the change to send (only that field, trimmed, maybe empty) with its saving flag
// set; nothing when the user may not edit, a save of the field is in flight, or the trimmed text
// equals the stored value.
std::optional<ProjectConcourseChange> clientFormBeginSave(ClientFormState& state, ClientFormField field,
                                                          const ProjectConcourse& stored, bool editable);
// The end of a save: the answered value becomes the text; the flag goes whatever the outcome.
void clientFormFinishSave(ClientFormState& state, ClientFormField field, const std::optional<ProjectConcourse>& answer);
// Typing: a client-company refusal goes with an edit of the company, a test-site refusal with an
// edit of the test site.
void clientFormEdit(ClientFormState& state, ClientFormField field, std::string text);
// A stored name that changed replaces its text, unless that field has the focus.
void clientFormFollowStored(ClientFormState& state, const ProjectConcourse& before, const ProjectConcourse& after);

// The request reader.
RequestReaderChoice clientFormStoredReader(const ProjectConcourse& concourse);
struct ClientReaderItem {
    RequestReaderChoice choice;
    std::string text;
    bool checked = false;

    friend bool operator==(const ClientReaderItem&, const ClientReaderItem&) = default;
};
struct ClientReaderPicker {
    std::string label;
    std::vector<ClientReaderItem> items;
    bool enabled = false;
    // The choice on its way: the picker waits for it, keeping the keyboard that chose it.
    bool busy = false;

    friend bool operator==(const ClientReaderPicker&, const ClientReaderPicker&) = default;
};
// None for a Project without a lead.
std::optional<ClientReaderPicker> clientReaderPicker(const ProjectDetail& project, const ProjectConcourse& concourse,
                                                     const ClientFormState& state);
// Sets `sendingReader`; none when the user may not or a choice is in flight. Never compared with
// the stored reader.
std::optional<ProjectConcourseChange> clientFormBeginChooseReader(ClientFormState& state, bool editable,
                                                                  RequestReaderChoice choice);

} // namespace kestrove::app
