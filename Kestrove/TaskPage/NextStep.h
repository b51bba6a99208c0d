#pragma once

// The one next step of a Task, chosen by a pure rule from its record and, when loaded, its
// Project (which only supplies the target stages).

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskBlocker.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrove {
struct TaskDetail;
struct ProjectDetail;
} // namespace kestrove

namespace kestrove::app {

struct NextStep {
    struct ApproveReadiness {
        bool canApprove = false;
        Person owner;
        friend bool operator==(const ApproveReadiness&, const ApproveReadiness&) = default;
    };
    struct Reassess {
        std::string reason;
        bool canApprove = false;
        friend bool operator==(const Reassess&, const Reassess&) = default;
    };
    struct Blocked {
        Blocker blocker;
        friend bool operator==(const Blocked&, const Blocked&) = default;
    };
    struct ReadyToStart {
        std::optional<Person> approvedBy;
        std::vector<std::string> waitingOn;
        std::optional<Stage> start;
        friend bool operator==(const ReadyToStart&, const ReadyToStart&) = default;
    };
    struct CriteriaNeeded {
        std::optional<std::string> agent;
        std::optional<Stage> review;
        friend bool operator==(const CriteriaNeeded&, const CriteriaNeeded&) = default;
    };
    struct InProgress {
        std::optional<Person> owner;
        std::optional<std::string> agent;
        std::optional<std::string> message;
        std::optional<Stage> review;
        friend bool operator==(const InProgress&, const InProgress&) = default;
    };
    struct ReportedComplete {
        std::string message;
        std::optional<Stage> review;
        friend bool operator==(const ReportedComplete&, const ReportedComplete&) = default;
    };
    struct Review {
        bool canConfirm = false;
        Person owner;
        std::optional<Stage> complete;
        std::optional<Stage> back;
        friend bool operator==(const Review&, const Review&) = default;
    };
    struct Complete {
        friend bool operator==(const Complete&, const Complete&) = default;
    };

    using Value = std::variant<ApproveReadiness, Reassess, Blocked, ReadyToStart, CriteriaNeeded, InProgress,
                               ReportedComplete, Review, Complete>;
    Value value;

    static NextStep make(const TaskDetail& task, const std::optional<ProjectDetail>& project);
    // "approve", "reassess", "blocked", "ready", "criteria", "progress", "reported", "review", "complete".
    std::string_view key() const noexcept;

    template <class Case> const Case* as() const noexcept { return std::get_if<Case>(&value); }

    friend bool operator==(const NextStep&, const NextStep&) = default;
};

} // namespace kestrove::app
