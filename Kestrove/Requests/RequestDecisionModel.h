#pragma once

// What the request decision sheets show and allow, as plain functions of their state.

#include "KestroveKit/Records/ConcourseColour.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct ConcourseRequest;
struct ProjectDetail;
struct TaskDetail;
struct TaskSummary;
} // namespace kestrove

namespace kestrove::app {

// The answer a sheet gives a request; accepting happens in place and has no sheet.
enum class RequestDecision { join, ask, decline };

std::string_view rawValue(RequestDecision decision) noexcept;
// Exactly "join", "ask" or "decline"; anything else is no decision.
std::optional<RequestDecision> requestDecisionOf(std::string_view raw) noexcept;

// The first blank-separated word of the requester's name; the whole name when it has none.
std::string requesterFirstName(const ConcourseRequest& request);
// The Project's client company; empty without a client.
std::string requestClientCompany(const ProjectDetail& project);

enum class RequestMessageKind { ask, decline };

struct RequestMessageTexts {
    std::string title;
    std::string confirm;
    // Also the editor's accessibility label.
    std::string placeholder;
    std::string hint;
    std::string toast;

    friend bool operator==(const RequestMessageTexts&, const RequestMessageTexts&) = default;
};
RequestMessageTexts requestMessageTexts(RequestMessageKind kind, std::string_view firstName,
                                        std::string_view company);
bool requestMessageCanSend(std::string_view text, bool sending);

// How a sheet answers a failed send.
enum class RequestFailureWay {
    // Under the sheet's own field, which takes the focus; the sheet stays.
    inPlace,
    // The request changed on the server: the sheet closes, then the failure is reported.
    dismissThenReport,
    // Reported; the sheet stays with what was typed.
    report,
};
RequestFailureWay requestFailureWay(RequestDecision decision, const std::optional<ConcourseRefusal>& refusal);

// The Project's open Tasks a request may join, the similar Task first, then the store's order.
std::vector<TaskSummary> joinCandidates(const std::vector<TaskSummary>& tasks, const ConcourseRequest& request);
// Those whose title or identifier holds the trimmed query, ignoring case and accents.
std::vector<TaskSummary> shownJoinCandidates(const std::vector<TaskSummary>& candidates, std::string_view query);
// The chosen Task among every candidate, shown or not.
const TaskSummary* pickedJoinTask(const std::vector<TaskSummary>& candidates, std::optional<std::int64_t> chosen);
bool joinCanConfirm(const std::vector<TaskSummary>& candidates, std::optional<std::int64_t> chosen,
                    std::string_view clientTitle, bool sending);
// The title to propose: the chosen Task's client title when its detail has one, else the request's.
std::string proposedJoinTitle(const ConcourseRequest& request, const TaskDetail* chosenDetail);
// The new title when the field still holds what the sheet last put in (or nothing was put yet);
// none once the user has edited it.
std::optional<std::string> refilledJoinTitle(const std::string& clientTitle, const std::optional<std::string>& filled,
                                             std::string proposed);

} // namespace kestrove::app
