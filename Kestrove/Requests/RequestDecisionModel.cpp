/*
 * Works out what the join, ask and decline sheets show, when they may send and how they answer a
 * failure, from the values passed in and with no state of its own. For a join, joinCandidates
 * filters and orders the tasks and shownJoinCandidates narrows that list for display, while
 * pickedJoinTask and joinCanConfirm take the list before narrowing, so a search does not undo a
 * choice. The proposed title goes through proposedJoinTitle and then refilledJoinTitle, which
 * decides whether it may replace what the field holds.
 */
#include "Kestrove/Requests/RequestDecisionModel.h"

#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::app {

namespace R = Copy::Requests;
using RefusalField = ConcourseRefusal::Field;

std::string_view rawValue(RequestDecision decision) noexcept
{
    switch (decision) {
    case RequestDecision::join: return "join";
    case RequestDecision::ask: return "ask";
    case RequestDecision::decline: return "decline";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "join";
}

std::optional<RequestDecision> requestDecisionOf(std::string_view raw) noexcept
{
    // Comparing through rawValue keeps both directions on one spelling. A new enumerator has to be
    // added to this list as well, or its string gives nullopt.
    for (auto decision : {RequestDecision::join, RequestDecision::ask, RequestDecision::decline})
        if (rawValue(decision) == raw) return decision;
    return std::nullopt;
}

std::string requesterFirstName(const ConcourseRequest& request)
{
    const std::string& name = request.askedBy.name;
    const auto start = name.find_first_not_of(' ');
    // An empty or all-blank name comes back unchanged. Otherwise "  Ana B" gives start 2 and end
    // 5, so three characters are taken: "Ana".
    if (start == std::string::npos) return name;
    const auto end = name.find(' ', start);
    return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string requestClientCompany(const ProjectDetail& project)
{
    return project.client ? project.client->companyName : std::string();
}

RequestMessageTexts requestMessageTexts(RequestMessageKind kind, std::string_view firstName, std::string_view company)
{
    if (kind == RequestMessageKind::ask)
        return {R::askQuestion(firstName), std::string(R::ask), std::string(R::yourQuestion),
                R::askNote(firstName, company), R::asked(firstName)};
    return {std::string(R::declineWithReason), std::string(R::decline), std::string(R::whyNotGoingAhead),
            R::reasonNote(firstName), R::declined(firstName)};
}

bool requestMessageCanSend(std::string_view text, bool sending)
{
    return !sending && !platform::trimmed(text).empty();
}

RequestFailureWay requestFailureWay(RequestDecision decision, const std::optional<ConcourseRefusal>& refusal)
{
    if (!refusal) return RequestFailureWay::report;
    // Tested before the field comparison because a moved request closes the sheet whatever the
    // decision was.
    if (refusal->field == RefusalField::requestMoved) return RequestFailureWay::dismissThenReport;
    const RefusalField own = decision == RequestDecision::join  ? RefusalField::clientTitle
                             : decision == RequestDecision::ask ? RefusalField::question
                                                                : RefusalField::reason;
    // A refusal about another sheet's field, such as question during a decline, has no place here
    // and is reported instead.
    return refusal->field == own ? RequestFailureWay::inPlace : RequestFailureWay::report;
}

std::vector<TaskSummary> joinCandidates(const std::vector<TaskSummary>& tasks, const ConcourseRequest& request)
{
    std::vector<TaskSummary> kept;
    for (const auto& task : tasks)
        if (task.stage.category != StageCategory::complete && !task.maintenance) kept.push_back(task);
    if (request.similarTask) {
        // The search runs on the filtered list, so a similar task that is complete or under
        // maintenance is not brought back. The rotate moves one element and keeps the order of the
        // rest: a, b, s, c becomes s, a, b, c.
        const auto similar = std::find_if(kept.begin(), kept.end(),
                                          [&](const TaskSummary& task) { return task.id == request.similarTask->id; });
        if (similar != kept.end()) std::rotate(kept.begin(), similar, similar + 1);
    }
    return kept;
}

std::vector<TaskSummary> shownJoinCandidates(const std::vector<TaskSummary>& candidates, std::string_view query)
{
    const std::string needle = platform::folded(platform::trimmed(query));
    if (needle.empty()) return candidates;
    std::vector<TaskSummary> shown;
    for (const auto& task : candidates) {
        if (platform::folded(task.title).find(needle) != std::string::npos ||
            platform::folded(task.identifier).find(needle) != std::string::npos)
            shown.push_back(task);
    }
    return shown;
}

const TaskSummary* pickedJoinTask(const std::vector<TaskSummary>& candidates, std::optional<std::int64_t> chosen)
{
    if (!chosen) return nullptr;
    const auto found =
        std::find_if(candidates.begin(), candidates.end(), [&](const TaskSummary& task) { return task.id == *chosen; });
    // The pointer leads into the caller's vector, so it holds only while that vector lives
    // unchanged.
    return found == candidates.end() ? nullptr : &*found;
}

bool joinCanConfirm(const std::vector<TaskSummary>& candidates, std::optional<std::int64_t> chosen,
                    std::string_view clientTitle, bool sending)
{
    return !sending && pickedJoinTask(candidates, chosen) && !platform::trimmed(clientTitle).empty();
}

std::string proposedJoinTitle(const ConcourseRequest& request, const TaskDetail* chosenDetail)
{
    if (chosenDetail && chosenDetail->client && chosenDetail->client->title) return *chosenDetail->client->title;
    return request.title;
}

std::optional<std::string> refilledJoinTitle(const std::string& clientTitle, const std::optional<std::string>& filled,
                                             std::string proposed)
{
    // With "Logo" filled in, a field reading "Logo" takes the proposal and one reading "Logo 2" is
    // left alone.
    if (filled && clientTitle != *filled) return std::nullopt;
    return proposed;
}

} // namespace kestrove::app
