#pragma once

// The requests page's decisions as plain functions of the store's values: the two lists, the
// selection, the sign's count, the row and detail texts, and what the detail offers.

#include "KestroveKit/Records/ConcourseRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

enum class Tone;

// ---- Page

// The rows: to read, then waiting on the client, each newest first (equal times keep the
// server's order). Answered requests get no row.
struct RequestLists {
    std::vector<ConcourseRequest> toRead;
    std::vector<ConcourseRequest> waiting;
};
RequestLists requestLists(const ConcourseRequestList& list);

// The explicit choice when there is one, else the newest to read, else the newest waiting.
std::optional<std::int64_t> selectedRequestId(std::optional<std::int64_t> chosen, const ConcourseRequestList* list);

// The fuller record loaded on its own wins over the list's entry (of any state).
std::optional<ConcourseRequest> selectedRequestRecord(std::optional<std::int64_t> id,
                                                      const std::unordered_map<std::int64_t, ConcourseRequest>& details,
                                                      const ConcourseRequestList* list);

// Leaving the page forgets a choice only when a loaded list no longer holds that request.
bool forgetsChoiceOnLeaving(std::optional<std::int64_t> chosen, const ConcourseRequestList* list);

// Every request id of the list in the server's order: what the rows' motion watches.
std::vector<std::int64_t> requestIds(const ConcourseRequestList& list);

// ---- Sign

// Counted from the loaded list; before it loads, the Project's own count.
std::int64_t requestsToReadCount(const ConcourseRequestList* list, const ProjectDetail& project);

// ---- Row

// "just now" within a minute either way, else the locale's named relative date.
std::string requestTimeText(Instant at, Instant now, std::string_view locale);
// Asker · time · "Looks like KV-12" or the kind.
std::string requestRowLine(const ConcourseRequest& request, Instant now, std::string_view locale);

// ---- Detail

enum class RequestDecisionArea {
    // The client's outcome pill, and the Task it went into.
    outcome,
    // Accept, Join, (Ask), Decline and the note.
    buttons,
    // "<reader> reads this Project's requests."
    readerNote,
    nothing,
};
RequestDecisionArea requestDecisionArea(const ConcourseRequest& request, bool hasReader);

enum class RequestAction { accept, join, ask, decline };
// In order; Ask only while the request is still to read.
std::vector<RequestAction> requestActions(ConcourseRequestState state);

// Follow-ups with an answer, in order.
std::vector<ConcourseRequestFollowUp> answeredFollowUps(const ConcourseRequest& request);
// Oldest first; equal times keep the server's order.
std::vector<ConcourseRequestMessage> messagesInOrder(const ConcourseRequest& request);

struct RequestOutcomeLook {
    std::string symbol;
    Tone tone;
};
RequestOutcomeLook requestOutcomeLook(ConcourseRequestState state);

// The Task the accept put the request into: the store's record of it first, else the answer.
std::optional<std::string> acceptedTaskIdentifier(const ConcourseRequest& answer, const ConcourseRequest* stored);

// ---- Files

// By a case-sensitive "image/" prefix, as the portal declares it.
bool isRequestImage(const ConcourseRequestFile& file);
struct RequestFileGroups {
    std::vector<ConcourseRequestFile> images;
    std::vector<ConcourseRequestFile> others;
};
RequestFileGroups requestFileGroups(const std::vector<ConcourseRequestFile>& files);

// "12-7": the request id and the file id.
std::string requestThumbnailKey(std::int64_t requestId, std::int64_t fileId);
// The client's name without its folder and extension, dots and blanks trimmed; the id when
// nothing is left.
std::string requestFileBaseName(const ConcourseRequestFile& file);
// The extension the platform prefers for the content type; none for a type it does not know.
std::optional<std::string> requestFileExtension(std::string_view contentType);
// The name a copy is written under: the base name and the content type's own extension.
std::optional<std::string> requestFileName(const ConcourseRequestFile& file);

} // namespace kestrove::app
