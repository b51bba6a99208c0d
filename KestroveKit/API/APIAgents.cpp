// Builders of what a person settles for themselves: connected coding agents, a board's changes
// since last seen, the Daily Brief, personal settings and call transcripts.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/CallTranscript.h"
#include "KestroveKit/Records/DailyBrief.h"

#include <algorithm>

namespace kestrove {

using namespace API::detail;

namespace {

// The ref is encoded here as one path segment, so callers pass it raw.
std::string authorizationPath(std::string_view requestRef)
{
    return "agent_authorizations/" + percentEncodedPathSegment(requestRef);
}

// Approving and denying differ only in the last path segment: ref "abc" with "approve" posts to
// agent_authorizations/abc/approve, with no body. The decision is appended without encoding, so it
// has to be plain path text.
Endpoint<AgentCallback> decideAuthorization(std::string_view requestRef, std::string_view decision)
{
    return Endpoint<AgentCallback>(HTTPMethod::post, sub(authorizationPath(requestRef), decision),
                                   decodeWholeBody<AgentCallback>());
}

// Shared by the three ways of marking changes seen, which differ only in the object put under
// "seen". The answer is read just as boardChanges reads it, so a caller gets the board's changes
// back from the same call.
Endpoint<BoardChanges> boardChangesSeen(std::string_view projectRef, JSONValue seen)
{
    return Endpoint<BoardChanges>(HTTPMethod::patch, sub(projectPath(projectRef), "board/changes"),
                                  decodeWholeBody<BoardChanges>())
        .withBody(wrapped("seen", std::move(seen)));
}

// An unordered_set iterates in no dependable order, so the ids are sorted to make equal sets give
// equal request bodies: {8, 3} becomes [3, 8]. An empty set gives an empty array, which is still
// sent.
JSONValue ascending(const std::unordered_set<std::int64_t>& ids)
{
    std::vector<std::int64_t> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    return numbers(sorted);
}

// Sends one setting as a top-level key, as in {"clarify_tasks": true}, so changing one never
// restates the others. The answer is the Account, taken out of its envelope.
Endpoint<Account> personalSetting(const char* key, JSONValue value)
{
    return Endpoint<Account>(HTTPMethod::patch, "me", decodeInEnvelope<AccountEnvelope>())
        .withBody(JSONValue::object({{key, std::move(value)}}));
}

// Adding, placing and dismissing all answer one transcript in the same envelope, whatever the
// method.
Endpoint<CallTranscript> answeringTranscript(HTTPMethod method, std::string path)
{
    return Endpoint<CallTranscript>(method, std::move(path), decodeInEnvelope<CallTranscriptEnvelope>());
}

std::string transcriptPath(std::int64_t transcriptId) { return "transcripts/" + std::to_string(transcriptId); }

} // namespace

const Endpoint<AgentConnectionList>& API::agentConnections()
{
    // Takes no arguments, so one endpoint is built on the first call and shared from then on; C++
    // makes that initialisation safe across threads. Callers get a const reference, and
    // APIClient::send takes its endpoint by value, so sending leaves this one unchanged.
    static const Endpoint<AgentConnectionList> endpoint(HTTPMethod::get, "agent_connections",
                                                        decodeWholeBody<AgentConnectionList>());
    return endpoint;
}

Endpoint<NoContent> API::revokeAgentConnection(std::int64_t connectionId)
{
    return Endpoint<NoContent>(HTTPMethod::delete_, "agent_connections/" + std::to_string(connectionId),
                               decodeNoContent());
}

// Reads the pending request from the same path the decision is posted beneath; being a GET, it
// carries no decision.
Endpoint<AgentAuthorizationRequest> API::agentAuthorization(std::string_view requestRef)
{
    return Endpoint<AgentAuthorizationRequest>(HTTPMethod::get, authorizationPath(requestRef),
                                               decodeInEnvelope<AgentAuthorizationEnvelope>());
}

Endpoint<AgentCallback> API::approveAgentAuthorization(std::string_view requestRef)
{
    return decideAuthorization(requestRef, "approve");
}

Endpoint<AgentCallback> API::denyAgentAuthorization(std::string_view requestRef)
{
    return decideAuthorization(requestRef, "deny");
}

Endpoint<BoardChanges> API::boardChanges(std::string_view projectRef)
{
    return Endpoint<BoardChanges>(HTTPMethod::get, sub(projectPath(projectRef), "board/changes"),
                                  decodeWholeBody<BoardChanges>());
}

// With ids {8, 3} the body is {"seen": {"task_ids": [3, 8]}}.
Endpoint<BoardChanges> API::markBoardChangesSeen(std::string_view projectRef,
                                                 const std::unordered_set<std::int64_t>& taskIds)
{
    return boardChangesSeen(projectRef, JSONValue::object({{"task_ids", ascending(taskIds)}}));
}

// Takes the same kind of set as markBoardChangesSeen; only the key "watched_task_ids" tells the
// two apart on the wire.
Endpoint<BoardChanges> API::markWatchedBoardChangesSeen(std::string_view projectRef,
                                                        const std::unordered_set<std::int64_t>& taskIds)
{
    return boardChangesSeen(projectRef, JSONValue::object({{"watched_task_ids", ascending(taskIds)}}));
}

// Names no tasks: "all" goes together with the caller's instant. The time is not read from the
// clock here, so the caller decides which moment it stands for.
Endpoint<BoardChanges> API::markAllBoardChangesSeen(std::string_view projectRef, Instant at)
{
    return boardChangesSeen(projectRef, JSONValue::object({{"all", true}, {"at", jsonTimestamp(at)}}));
}

const Endpoint<DailyBrief>& API::brief()
{
    static const Endpoint<DailyBrief> endpoint(HTTPMethod::get, "brief", decodeWholeBody<DailyBrief>());
    return endpoint;
}

// Patches the path that brief() reads, but the answer has no content, so a caller that wants the
// brief afterwards has to fetch it again.
Endpoint<NoContent> API::markBriefSeen(Instant at)
{
    return Endpoint<NoContent>(HTTPMethod::patch, "brief", decodeNoContent())
        .withBody(JSONValue::object({{"seen_at", jsonTimestamp(at)}}));
}

const Endpoint<BriefSettings>& API::briefSettings()
{
    static const Endpoint<BriefSettings> endpoint(HTTPMethod::get, "brief/settings",
                                                  decodeWholeBody<BriefSettings>());
    return endpoint;
}

// The change supplies the complete body and no envelope is added here. The answer is read as full
// BriefSettings, the same type briefSettings() gives.
Endpoint<BriefSettings> API::updateBriefSettings(const BriefSettingsChange& change)
{
    return Endpoint<BriefSettings>(HTTPMethod::patch, "brief/settings", decodeWholeBody<BriefSettings>())
        .withBody(change.body());
}

Endpoint<Account> API::setClarifyTasks(bool on) { return personalSetting("clarify_tasks", on); }

// The enum travels as its rawValue, so those raw values are part of the wire format.
Endpoint<Account> API::setNewTaskPlacement(NewTaskPlacement placement)
{
    return personalSetting("new_task_placement", rawValue(placement));
}

Endpoint<Account> API::setProjectTab(ProjectTab tab) { return personalSetting("project_tab", rawValue(tab)); }

// Deletes only what lies under the task's "clarification" path, and so answers the changed task
// rather than no content.
Endpoint<TaskDetail> API::clearClarification(std::string_view taskRef)
{
    return answeringTask(HTTPMethod::delete_, sub(taskPath(taskRef), "clarification"));
}

const Endpoint<std::vector<CallTranscript>>& API::callTranscripts()
{
    static const Endpoint<std::vector<CallTranscript>> endpoint(HTTPMethod::get, "transcripts",
                                                                decodeInEnvelope<CallTranscriptsEnvelope>());
    return endpoint;
}

Endpoint<CallTranscript> API::addCallTranscript(const NewCallTranscript& transcript)
{
    return answeringTranscript(HTTPMethod::post, "transcripts").withBody(transcript.body());
}

// Unlike the seen-marking calls, this keeps the ids in the order given, with any duplicates; an
// empty list is sent as an empty array.
Endpoint<CallTranscript> API::placeCallTranscript(std::int64_t transcriptId, const std::vector<std::int64_t>& projectIds)
{
    return answeringTranscript(HTTPMethod::post, sub(transcriptPath(transcriptId), "placement"))
        .withBody(JSONValue::object({{"project_ids", numbers(projectIds)}}));
}

// A DELETE that still answers a transcript, so its reply must have a body to decode, unlike that
// of revokeAgentConnection.
Endpoint<CallTranscript> API::dismissCallTranscript(std::int64_t transcriptId)
{
    return answeringTranscript(HTTPMethod::delete_, transcriptPath(transcriptId));
}

} // namespace kestrove
