#pragma once

// The client form of a Project, as plain state and pure decisions: what it holds while it is on
// show, how its groups are ordered in each state of the Project, what the open and close rows say,
// and the steps that start a send (opening, closing, a field save, a reader choice), each of which
// answers the change to send or nothing.

#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Records/ProjectClient.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

enum class ClientFormField { company, facing, testSite };

struct ClientFormState {
    std::string companyText;
    std::string facingText;
    std::string testSiteText;
    std::optional<ClientFormField> focus;
    bool savingCompany = false;
    bool savingFacing = false;
    bool savingTestSite = false;
    std::optional<std::string> testSiteRefusal;
    // The open state being sent: true while opening, false while closing.
    std::optional<bool> sendingOpen;
    // Only a client-company or Concourse-off refusal.
    std::optional<ConcourseRefusal> refusal;
    bool inviting = false;
    std::optional<ClientPerson> confirmingRemoval;
    std::optional<std::int64_t> removingId;
    std::map<std::int64_t, bool> sendingWeekly;
    std::optional<RequestReaderChoice> sendingReader;
    bool confirmingClose = false;
};

// Seeded from the record the form is first shown with.
ClientFormState clientFormStart(const ProjectConcourse& concourse);

// The texts typed are trimmed of white space and line breaks before anything uses them.
bool clientFormCanOpen(const ClientFormState& state);
// The stored client company when it has a name, else the typed one.
std::string clientFormClientName(const ProjectConcourse& concourse, const ClientFormState& state);

enum class ClientFormPart { details, people, companyWideNote, openRow, closeRow };

struct ClientOpenRow {
    std::string title;
    // False while no client company is typed: the title and explanation are drawn faint.
    bool named = false;
    bool switchOn = false;
    bool switchEnabled = false;
    enum class Under { refusal, note, nameCompany };
    Under under = Under::nameCompany;
    std::string underText;

    friend bool operator==(const ClientOpenRow&, const ClientOpenRow&) = default;
};

struct ClientCloseRow {
    std::string note;
    std::string button;
    bool enabled = true;
    std::string question;
    std::string warning;

    friend bool operator==(const ClientCloseRow&, const ClientCloseRow&) = default;
};

struct ClientFormFrame {
    std::vector<ClientFormPart> order;
    std::string detailsTitle;
    // "Project leads change these." for everyone who cannot change them.
    std::optional<std::string> detailsFootnote;
    ClientOpenRow openRow;
    ClientCloseRow closeRow;
    // "See in Concourse ↗" beside the company-wide note.
    bool seeInConcourse = false;

    friend bool operator==(const ClientFormFrame&, const ClientFormFrame&) = default;
};

ClientFormFrame clientFormFrame(const ProjectDetail& project, const ProjectConcourse& concourse,
                                const ClientFormState& state);

// Opening (true) or closing (false): the change to send, with `sendingOpen` set; nothing when the
// user may not, one is already in flight, or opening has no client company (which leaves the
// refusal "Name the client company first." instead).
std::optional<ProjectConcourseChange> clientFormBeginSetOpen(ClientFormState& state, bool editable, bool open);

// Where a refused send goes. Client-company and Concourse-off refusals land in `refusal`, a
// test-site refusal in `testSiteRefusal`; with `asToast` (the form is going) each becomes an
// error toast with its message instead. Anything else is reported by the caller.
struct ClientFormFailure {
    std::optional<std::string> toast;
    bool report = false;
};
ClientFormFailure clientFormRouteRefusal(ClientFormState& state, const std::optional<ConcourseRefusal>& refusal,
                                         bool asToast);

} // namespace kestrove::app
