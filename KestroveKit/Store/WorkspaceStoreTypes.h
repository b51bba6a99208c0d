#pragma once

// The small value types the store's state is made of.

#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskEdit.h"
#include "KestroveKit/Records/TaskPlace.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace kestrove {

// The server names Projects and Tasks by a text reference; the store holds their numeric ids.
inline std::string idRef(std::int64_t id) { return std::to_string(id); }

// Names one Work History: a Task's or a Project's.
struct HistoryScope {
    enum class Kind { task, project };
    Kind kind = Kind::task;
    std::int64_t id = 0;

    static HistoryScope task(std::int64_t taskId) { return {Kind::task, taskId}; }
    static HistoryScope project(std::int64_t projectId) { return {Kind::project, projectId}; }
    friend bool operator==(const HistoryScope&, const HistoryScope&) = default;
};

// The loaded part of one Work History, newest first.
struct HistoryFeed {
    std::vector<WorkHistoryEntry> entries;
    // The cursor of the next, older page; none when there is none.
    std::optional<std::int64_t> nextBefore;

    bool hasMore() const noexcept { return nextBefore.has_value(); }
    friend bool operator==(const HistoryFeed&, const HistoryFeed&) = default;
};

// A change of a Task shown before the server confirmed it.
struct LocalEdit {
    std::string id; // a UUID
    std::int64_t taskId = 0;
    std::int64_t projectId = 0;
    std::vector<TaskEdit> edits;
    std::optional<TaskPlace> place;

    friend bool operator==(const LocalEdit&, const LocalEdit&) = default;
};

// Why a quick capture did not become a Task.
struct CaptureFailure {
    struct NoAnswer {
        friend bool operator==(NoAnswer, NoAnswer) = default;
    };
    struct Offline {
        friend bool operator==(Offline, Offline) = default;
    };
    struct Refused {
        std::string message;
        friend bool operator==(const Refused&, const Refused&) = default;
    };
    std::variant<NoAnswer, Offline, Refused> value;

    // What the card of a capture not captured says.
    std::string message() const;
    // No answer or offline: the same Task may simply be sent again.
    bool isConnectionProblem() const noexcept { return !std::holds_alternative<Refused>(value); }

    friend bool operator==(const CaptureFailure&, const CaptureFailure&) = default;
};

// A quickly captured Task on its way to the server.
struct Capture {
    struct Sending {
        friend bool operator==(Sending, Sending) = default;
    };
    using State = std::variant<Sending, TaskDetail, CaptureFailure>; // sending, arrived, notCaptured

    std::string id; // a UUID
    std::int64_t projectId = 0;
    NewTask task;
    State state;
    bool retriedOnReturn = false;
    std::int64_t attempt = 0;

    bool isSending() const noexcept { return std::holds_alternative<Sending>(state); }
    // The server's Task once it arrived, else null.
    const TaskDetail* arrivedTask() const noexcept { return std::get_if<TaskDetail>(&state); }
    // Why it was not captured, else null.
    const CaptureFailure* failure() const noexcept { return std::get_if<CaptureFailure>(&state); }

    friend bool operator==(const Capture&, const Capture&) = default;
};

// The waits of quick captures.
struct CaptureTimings {
    Duration noAnswerAfter = std::chrono::seconds(10);
    Duration arrivedFor = std::chrono::milliseconds(1200);

    friend bool operator==(const CaptureTimings&, const CaptureTimings&) = default;
};

enum class Attention { overview, inbox, callTranscripts };

// Reloads still to run after a change.
struct FollowUps {
    std::unordered_set<Attention> attention;
    std::unordered_set<std::int64_t> taskHistories;
    std::unordered_set<std::int64_t> taskLists;

    bool empty() const noexcept { return attention.empty() && taskHistories.empty() && taskLists.empty(); }
    friend bool operator==(const FollowUps&, const FollowUps&) = default;
};

// A checklist step added locally, under its temporary id, while its add is on its way.
struct UnsentStep {
    TaskHandle<TaskDetail> add;
    // The server's id of the step, once the add's answer showed it.
    std::optional<std::int64_t> savedId;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::HistoryScope> {
    std::size_t operator()(const kestrove::HistoryScope& scope) const noexcept
    {
        return std::hash<std::int64_t>{}(scope.id) * 2 + static_cast<std::size_t>(scope.kind);
    }
};
