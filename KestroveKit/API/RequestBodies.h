#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/ProjectWork.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Wire/JSONValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What views fill to create or change things; each turns itself into the inner object of its
// request (the builders add the envelope). Absent parts are simply not sent.
namespace kestrove {

// Points a reference at a record, or removes it.
struct Assignment {
    std::optional<std::int64_t> target{}; // none removes the reference

    static Assignment id(std::int64_t value) { return {value}; }
    static Assignment none() { return {}; }

    // The id as a number, or null.
    JSONValue jsonValue() const;
    friend bool operator==(const Assignment&, const Assignment&) = default;
};

// Sets a day, or clears it.
struct DateChange {
    std::optional<CalendarDate> day{}; // none clears the day

    static DateChange set(CalendarDate value) { return {value}; }
    static DateChange clear() { return {}; }

    // "YYYY-MM-DD", or null.
    JSONValue jsonValue() const;
    friend bool operator==(const DateChange&, const DateChange&) = default;
};

// A day as the server reads it: "%04d-%02d-%02d".
std::string requestDayText(const CalendarDate& day);

struct TaskChanges {
    std::optional<std::string> title{};
    std::optional<std::string> description{};
    std::optional<std::string> acceptanceCriteria{};
    std::optional<Assignment> deliverable{};
    std::optional<Assignment> parent{};
    std::optional<std::int64_t> primaryOwnerId{};
    std::optional<Assignment> executionOwner{};
    std::optional<std::int64_t> labelId{};
    std::optional<DateChange> startsOn{};
    std::optional<DateChange> dueOn{};
    std::map<std::int64_t, TaskFieldChange> fieldValues{};

    JSONValue body() const;
    friend bool operator==(const TaskChanges&, const TaskChanges&) = default;
};

struct NewTask {
    std::string title{};
    std::optional<std::string> description{};
    std::optional<std::string> acceptanceCriteria{};
    std::optional<std::int64_t> deliverableId{};
    std::optional<std::int64_t> parentId{};
    std::optional<std::int64_t> primaryOwnerId{};
    std::optional<std::int64_t> labelId{};
    std::vector<std::string> images{}; // signed ids of images uploaded beforehand
    std::optional<CalendarDate> startsOn{};
    std::optional<CalendarDate> dueOn{};
    std::map<std::int64_t, TaskFieldChange> fieldValues{};

    JSONValue body() const;
    friend bool operator==(const NewTask&, const NewTask&) = default;
};

struct DeliverableChanges {
    std::optional<std::string> title{};
    std::optional<std::string> letter{};
    std::optional<std::string> description{};
    std::optional<std::string> completionCriteria{};
    std::optional<std::int64_t> primaryOwnerId{};
    std::optional<std::int64_t> position{};

    JSONValue body() const;
    friend bool operator==(const DeliverableChanges&, const DeliverableChanges&) = default;
};

// The settings of a Project to create or change.
struct ProjectChanges {
    std::optional<std::string> name{};
    std::optional<std::string> key{};
    std::optional<RouteColour> routeColour{};
    std::optional<std::string> brief{};
    std::optional<std::string> completionCriteria{};
    std::optional<bool> ongoing{};
    std::optional<std::string> targetDate{}; // passed through as written
    std::optional<std::int64_t> stalenessDays{};
    std::optional<NewTaskPlacement> newTaskPlacement{};
    std::optional<Assignment> category{};
    std::optional<std::string> githubRepository{};
    std::optional<std::string> repositoryRemote{};
    std::optional<bool> aiEnabled{};
    std::optional<std::map<std::string, bool>> agentApps{}; // by the app's key
    std::optional<bool> timelineInReview{};
    std::optional<bool> timelineCompleted{};
    std::optional<PeopleAddedBy> peopleAddedBy{};
    std::optional<WorkAnswer> workAnswer{};     // `notAsked` sends nothing
    std::optional<ClientAnswer> clientAnswer{}; // `unknown` sends nothing

    JSONValue body() const;
    friend bool operator==(const ProjectChanges&, const ProjectChanges&) = default;
};

// Which Tasks of a Project a list request asks for.
struct TaskFilter {
    std::optional<std::int64_t> deliverableId{};
    bool standaloneOnly = false;
    bool topLevelOnly = false;
    std::optional<std::int64_t> stageId{};

    std::vector<QueryItem> queryItems() const;
    friend bool operator==(const TaskFilter&, const TaskFilter&) = default;
};

// A knowledge source to add to a Project.
struct NewSource {
    std::string title{};
    SourceKind kind = SourceKind::unknown;
    SourceAuthority authority = SourceAuthority::unknown;
    bool aiAccess = false; // false keeps it from AI and agents
    bool shareable = false;
    std::optional<Instant> occurredAt{};
    std::optional<std::string> summary{};
    std::optional<std::string> origin{};
    std::optional<std::string> originUrl{};
    std::string content{};
    SourceFormat format = SourceFormat::markdown;

    NewSource() = default;
    // Without a format the kind picks one (a meeting transcript is a transcript, a note is text).
    NewSource(std::string title, SourceKind kind, SourceAuthority authority, bool aiAccess, bool shareable,
              std::optional<Instant> occurredAt, std::optional<std::string> summary,
              std::optional<std::string> origin, std::optional<std::string> originUrl, std::string content,
              std::optional<SourceFormat> format = std::nullopt);

    // {"source": {...}, "content": ..., "format": ...}.
    JSONValue body() const;
    friend bool operator==(const NewSource&, const NewSource&) = default;
};

// An edit of a source: a value can be replaced, never cleared.
struct SourceChanges {
    std::optional<std::string> title{};
    std::optional<std::string> summary{};
    std::optional<SourceKind> kind{};
    std::optional<SourceAuthority> authority{};
    std::optional<bool> aiAccess{};
    std::optional<bool> shareable{};
    std::optional<Instant> occurredAt{};
    std::optional<bool> archived{}; // true archives as of `now`, false takes it out of the archive

    // {"source": {...}}.
    JSONValue body(Instant now) const;
    friend bool operator==(const SourceChanges&, const SourceChanges&) = default;
};

struct NewKnowledgeItemCitation {
    std::int64_t passageId = 0;
    std::optional<std::string> quote{};

    friend bool operator==(const NewKnowledgeItemCitation&, const NewKnowledgeItemCitation&) = default;
};

// A knowledge item to propose, or with `agreed` to record as agreed at once.
struct NewKnowledgeItem {
    using Citation = NewKnowledgeItemCitation;

    KnowledgeItemKind kind = KnowledgeItemKind::unknown;
    std::string statement{};
    std::optional<std::string> rationale{};
    std::optional<std::int64_t> taskId{};
    std::optional<std::int64_t> deliverableId{};
    bool agreed = false;
    std::vector<Citation> citations{};

    // {"item": {...}, "agreed": ..., "citations": [...]}.
    JSONValue body() const;
    friend bool operator==(const NewKnowledgeItem&, const NewKnowledgeItem&) = default;
};

// What a Project's item list is narrowed to; empty parts narrow nothing.
struct KnowledgeItemFilter {
    std::vector<KnowledgeItemStatus> statuses{};
    std::vector<KnowledgeItemKind> kinds{};
    std::optional<std::int64_t> taskId{};

    std::vector<QueryItem> query() const;
    friend bool operator==(const KnowledgeItemFilter&, const KnowledgeItemFilter&) = default;
};

namespace API {

// What a new decision request is about.
struct DecisionSubject {
    enum class Kind { task, deliverable };
    Kind kind = Kind::task;
    std::int64_t id = 0;

    static DecisionSubject task(std::int64_t taskId) { return {Kind::task, taskId}; }
    static DecisionSubject deliverable(std::int64_t deliverableId) { return {Kind::deliverable, deliverableId}; }

    // Adds "subject_type" and "subject_id".
    void addTo(JSONObject& object) const;
    friend bool operator==(const DecisionSubject&, const DecisionSubject&) = default;
};

} // namespace API

namespace detail {
// "fields": one member per field id's decimal text.
JSONValue fieldValuesObject(const std::map<std::int64_t, TaskFieldChange>& values);
} // namespace detail

} // namespace kestrove

template <>
struct std::hash<kestrove::NewSource> {
    std::size_t operator()(const kestrove::NewSource& source) const;
};
template <>
struct std::hash<kestrove::SourceChanges> {
    std::size_t operator()(const kestrove::SourceChanges& changes) const;
};
template <>
struct std::hash<kestrove::NewKnowledgeItemCitation> {
    std::size_t operator()(const kestrove::NewKnowledgeItemCitation& citation) const;
};
template <>
struct std::hash<kestrove::NewKnowledgeItem> {
    std::size_t operator()(const kestrove::NewKnowledgeItem& item) const;
};
template <>
struct std::hash<kestrove::KnowledgeItemFilter> {
    std::size_t operator()(const kestrove::KnowledgeItemFilter& filter) const;
};
