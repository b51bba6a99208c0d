/*
 * Works out what the requests page shows from values passed in, keeping no state of its own. The
 * list is split into rows by state, a selection falls back to the first row, and its record is
 * looked up among the loaded details before the list. The request's state then decides which area
 * and actions the detail offers. The file functions sort attachments into images and others and
 * build the names their copies are written under.
 */
#include "Kestrove/Requests/RequestsModel.h"

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>

namespace kestrove::app {

namespace {

// Works on copies, so the list keeps the server's order.
std::vector<ConcourseRequest> requestsNewestFirst(const ConcourseRequestList& list, ConcourseRequestState state)
{
    std::vector<ConcourseRequest> kept;
    for (const auto& request : list.requests)
        if (request.state == state) kept.push_back(request);
    // The sort is stable: sent times 10, 30, 10 come out as 30, then the two 10s in the order they
    // arrived.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ConcourseRequest& a, const ConcourseRequest& b) { return a.sentAt > b.sentAt; });
    return kept;
}

// A state not named here counts as undecided.
bool requestDecided(ConcourseRequestState state)
{
    return state == ConcourseRequestState::accepted || state == ConcourseRequestState::joined ||
           state == ConcourseRequestState::declined;
}

} // namespace

RequestLists requestLists(const ConcourseRequestList& list)
{
    return {requestsNewestFirst(list, ConcourseRequestState::toRead),
            requestsNewestFirst(list, ConcourseRequestState::asked)};
}

std::optional<std::int64_t> selectedRequestId(std::optional<std::int64_t> chosen, const ConcourseRequestList* list)
{
    // Returned without a look at the list, so a choice holds even when its request has no row any
    // more.
    if (chosen) return chosen;
    if (!list) return std::nullopt;
    const auto lists = requestLists(*list);
    // Both lists are newest first, so the front is the newest.
    if (!lists.toRead.empty()) return lists.toRead.front().id;
    if (!lists.waiting.empty()) return lists.waiting.front().id;
    return std::nullopt;
}

std::optional<ConcourseRequest> selectedRequestRecord(std::optional<std::int64_t> id,
                                                      const std::unordered_map<std::int64_t, ConcourseRequest>& details,
                                                      const ConcourseRequestList* list)
{
    if (!id) return std::nullopt;
    // Looked up before the list is checked, so a loaded record is found even while the list is
    // null.
    if (const auto found = details.find(*id); found != details.end()) return found->second;
    if (!list) return std::nullopt;
    for (const auto& request : list->requests)
        if (request.id == *id) return request;
    return std::nullopt;
}

// A null list proves nothing and keeps the choice; a loaded but empty list forgets it.
bool forgetsChoiceOnLeaving(std::optional<std::int64_t> chosen, const ConcourseRequestList* list)
{
    if (!chosen || !list) return false;
    return std::none_of(list->requests.begin(), list->requests.end(),
                        [&](const ConcourseRequest& request) { return request.id == *chosen; });
}

std::vector<std::int64_t> requestIds(const ConcourseRequestList& list)
{
    std::vector<std::int64_t> ids;
    for (const auto& request : list.requests) ids.push_back(request.id);
    return ids;
}

std::int64_t requestsToReadCount(const ConcourseRequestList* list, const ProjectDetail& project)
{
    // A loaded list is used even when it is empty, giving 0; the Project's count serves only while
    // the list is null. A Project without a client also gives 0.
    if (list)
        return std::count_if(list->requests.begin(), list->requests.end(),
                             [](const ConcourseRequest& request) { return request.state == ConcourseRequestState::toRead; });
    return project.client ? project.client->requestsToRead : 0;
}

std::string requestTimeText(Instant at, Instant now, std::string_view locale)
{
    // The absolute difference covers a sender's clock that runs ahead: 59 seconds either way takes
    // the named form, exactly 60 goes on to the relative date.
    if (std::chrono::abs(now - at) < std::chrono::seconds(60)) return Copy::namedRelativeAge(at, now, locale);
    // Its units written out, "3 hours ago": a screen reader spells "hr." out.
    return platform::formatRelativeDate(at, now, locale, platform::RelativeUnits::wide);
}

std::string requestRowLine(const ConcourseRequest& request, Instant now, std::string_view locale)
{
    std::optional<std::string> similar;
    if (request.similarTask) similar = request.similarTask->identifier;
    return Copy::Requests::rowLine(request.askedBy.name, requestTimeText(request.sentAt, now, locale), request.kind,
                                   similar);
}

// A decided request shows its outcome whatever `decidable` says. An undecided one that is to read
// or asked shows buttons if decidable; `hasReader` matters only if it is not, so asked, not
// decidable and with a reader gives readerNote.
RequestDecisionArea requestDecisionArea(const ConcourseRequest& request, bool hasReader)
{
    if (requestDecided(request.state)) return RequestDecisionArea::outcome;
    if (request.state == ConcourseRequestState::toRead || request.state == ConcourseRequestState::asked) {
        if (request.decidable) return RequestDecisionArea::buttons;
        return hasReader ? RequestDecisionArea::readerNote : RequestDecisionArea::nothing;
    }
    return RequestDecisionArea::nothing;
}

// Does not check for a decided state: any state but toRead gets accept, join and decline. Whether
// buttons show at all is for requestDecisionArea to say.
std::vector<RequestAction> requestActions(ConcourseRequestState state)
{
    std::vector<RequestAction> actions{RequestAction::accept, RequestAction::join};
    if (state == ConcourseRequestState::toRead) actions.push_back(RequestAction::ask);
    actions.push_back(RequestAction::decline);
    return actions;
}

// An answer that is missing and one that is an empty string are both left out.
std::vector<ConcourseRequestFollowUp> answeredFollowUps(const ConcourseRequest& request)
{
    std::vector<ConcourseRequestFollowUp> shown;
    for (const auto& followUp : request.followUps)
        if (followUp.answer && !followUp.answer->empty()) shown.push_back(followUp);
    return shown;
}

std::vector<ConcourseRequestMessage> messagesInOrder(const ConcourseRequest& request)
{
    // A copy, since sorting in place would need to change the request.
    auto messages = request.messages;
    std::stable_sort(messages.begin(), messages.end(),
                     [](const ConcourseRequestMessage& a, const ConcourseRequestMessage& b) {
                         return a.createdAt < b.createdAt;
                     });
    return messages;
}

// Meant for a decided request: every state but declined gets the checkmark, toRead and asked
// included.
RequestOutcomeLook requestOutcomeLook(ConcourseRequestState state)
{
    if (state == ConcourseRequestState::declined) return {"xmark.circle", Tone::neutral};
    return {"checkmark.circle", Tone::positive};
}

std::optional<std::string> acceptedTaskIdentifier(const ConcourseRequest& answer, const ConcourseRequest* stored)
{
    // A stored record that has no Task yet falls through to the answer's.
    if (stored && stored->task) return stored->task->identifier;
    if (answer.task) return answer.task->identifier;
    return std::nullopt;
}

bool isRequestImage(const ConcourseRequestFile& file) { return file.contentType.starts_with("image/"); }

RequestFileGroups requestFileGroups(const std::vector<ConcourseRequestFile>& files)
{
    RequestFileGroups groups;
    // Each file goes into exactly one group, and both keep the order given.
    for (const auto& file : files) (isRequestImage(file) ? groups.images : groups.others).push_back(file);
    return groups;
}

// The dash keeps pairs apart: 1 and 27 give "1-27", 12 and 7 give "12-7", where bare digits would
// both read "127".
std::string requestThumbnailKey(std::int64_t requestId, std::int64_t fileId)
{
    return std::to_string(requestId) + "-" + std::to_string(fileId);
}

// Traced: "docs/.plan.v2.pdf" loses its folder, then ".pdf", then the leading dot, and gives
// "plan.v2". Only a forward slash counts as a folder mark.
std::string requestFileBaseName(const ConcourseRequestFile& file)
{
    std::string_view name = file.filename;
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // The last extension goes; a name that is only an extension (".env") keeps nothing.
    if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    std::string base = platform::trimmed(name);
    // Trimming blanks can bare another dot, so both go on until neither end has one: ". report. ."
    // becomes "report." in the first round and "report" in the second.
    while (!base.empty() && (base.front() == '.' || base.back() == '.')) {
        if (base.front() == '.') base.erase(0, 1);
        // The base may have been a single dot, and back() must not be called on an empty string.
        if (!base.empty() && base.back() == '.') base.pop_back();
        base = platform::trimmed(base);
    }
    // For ".env" with file id 42 the name is "42".
    return base.empty() ? std::to_string(file.id) : base;
}

std::optional<std::string> requestFileExtension(std::string_view contentType)
{
    // The size is passed because a string_view need not end in a null character.
    const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromUtf8(contentType.data(), qsizetype(contentType.size())));
    // The default type is application/octet-stream, which says nothing about the content, so it
    // counts as unknown too.
    if (!type.isValid() || type.isDefault()) return std::nullopt;
    const QString suffix = type.preferredSuffix();
    if (suffix.isEmpty()) return std::nullopt;
    return suffix.toStdString();
}

// The client's own extension is never used: "plans/scan.jpeg" sent as application/pdf becomes
// "scan.pdf". A type without a known extension gives no name at all.
std::optional<std::string> requestFileName(const ConcourseRequestFile& file)
{
    const auto extension = requestFileExtension(file.contentType);
    if (!extension) return std::nullopt;
    // The preferred suffix comes without its dot, so the dot is added here.
    return requestFileBaseName(file) + "." + *extension;
}

} // namespace kestrove::app
