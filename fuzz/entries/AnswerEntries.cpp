// The kit's answer decoders that no other target reads: one table, an answer per kind of record.
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzInput.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/CallTranscript.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ConcourseShare.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/DecisionRequest.h"
#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/HumanUpdate.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "KestroveKit/Records/Membership.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/PersonalWeek.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskClient.h"
#include "KestroveKit/Records/TaskCommits.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Records/TaskImportResult.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Records/TaskQuestion.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Wire/JSONDecodingError.h"

#include <functional>

namespace kestrove::fuzz {

namespace {

using Decoder = std::function<void(std::string_view body)>;

// Hides the record type T behind one signature, so that endpoints with different answers fit in a
// single table. A JSONDecodingError is the expected reply to a malformed body and is swallowed; an
// exception of another type passes through to the caller. The decoded value is dropped, as the
// decoding itself is what is exercised.
template <class T>
Decoder reading(Endpoint<T> endpoint)
{
    // The closure owns its endpoint, because the ones passed in are temporaries that are gone once
    // the table is built. std::function needs a callable that can be copied, so an Endpoint has to
    // be copyable as well.
    return [endpoint = std::move(endpoint)](std::string_view body) {
        try {
            (void)endpoint.decode(body);
        } catch (const JSONDecodingError&) {
        }
    };
}

// In a fixed order: a corpus input's first byte names its decoder by place.
const std::vector<Decoder>& decoders()
{
    // Built on the first call and kept for the later ones, so the endpoints are not made anew for
    // each input. The arguments are samples that just satisfy the signatures: nothing is sent
    // here, and only decode is called on the endpoints. The place is taken modulo the table's
    // size, so even an entry added at the end moves some inputs: with these 54, byte 54 means the
    // first entry again, and with 55 it would mean the new one. One byte can reach 256 entries at
    // most.
    static const std::vector<Decoder> all = {
        reading(API::signIn("ada@example.test", "p")),
        reading(API::account()),
        reading(API::people()),
        reading(API::companies()),
        reading(API::createCompany("Acme")),
        reading(API::companyMembers(1)),
        reading(API::invitations(1)),
        reading(API::createGuestInvitation("KV", std::nullopt)),
        reading(API::companyAI(1)),
        reading(API::agentConnections()),
        reading(API::agentAuthorization("r-1")),
        reading(API::approveAgentAuthorization("r-1")),
        reading(API::boardChanges("KV")),
        reading(API::briefSettings()),
        reading(API::callTranscripts()),
        reading(API::dismissCallTranscript(1)),
        reading(API::projectCategories()),
        reading(API::createCategory("Clients")),
        reading(API::setProjectMemberRole("KV", 1, ProjectRole::unknown)),
        reading(API::deliverables("KV")),
        reading(API::deliverable(1)),
        reading(API::companyConcourse(1)),
        reading(API::sendConcourseSample(1)),
        reading(API::projectConcourse(1)),
        reading(API::setClientWeeklyEmail(1, 1, true)),
        reading(API::concoursePreview(1, std::nullopt)),
        reading(API::concourseShare(1)),
        reading(API::setConcourseVisibility(1, true, std::nullopt)),
        reading(API::concourseRequests(1)),
        reading(API::concourseRequest(1)),
        reading(API::knowledgeSources("KV", true)),
        reading(API::knowledgeSource(1)),
        reading(API::searchKnowledge("KV", "q", std::nullopt, false)),
        reading(API::contextPack("KV-1", std::nullopt)),
        reading(API::knowledgeItems("KV", KnowledgeItemFilter{})),
        reading(API::reopenKnowledgeItem(1)),
        reading(API::projects(true)),
        reading(API::humanUpdates("KV-1")),
        reading(API::taskCode("KV-1")),
        reading(API::acknowledgeHandover(1)),
        reading(API::taskSummaries("KV", TaskFilter{})),
        reading(API::taskHistory("KV-1", std::nullopt, std::nullopt)),
        reading(API::decisionRequests("KV", std::nullopt)),
        reading(API::decisionRequest(1)),
        reading(API::deleteLabel("KV", 1)),
        reading(API::uploadTaskImage("KV", "a.png", "x")),
        reading(API::uploadQuestionFile("KV-1", "a.pdf", "x")),
        reading(API::makeRecordingKey("Laptop")),
        reading(API::markProjectHubSeen(1, Instant{})),
        reading(API::deleteField("KV", 1)),
        reading(API::importTasks("KV", TaskImportFile{}, true)),
        reading(API::markTimelineRead(1, Instant{})),
        reading(API::personalWeek(std::nullopt, "Europe/London")),
        reading(API::signOut()),
    };
    // The table is static, so the reference stays valid after the return.
    return all;
}

} // namespace

// The first byte chooses the decoder and the rest is the answer's body. With 54 entries, byte 56
// gives place 2, the people decoder.
int fuzzKitAnswers(const std::uint8_t* data, std::size_t size)
{
    // Keeps data[0] within the input and size - 1 from wrapping. A single byte is enough to go on:
    // its decoder then gets an empty body.
    if (size == 0) return 0;
    const auto& all = decoders();
    // The body is a view of the input's bytes, without a copy, and is used just for the length of
    // this call.
    all[data[0] % all.size()](textOf(data + 1, size - 1));
    return 0;
}

} // namespace kestrove::fuzz
