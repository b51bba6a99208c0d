#pragma once

// What the decision detail pane shows for one inbox item, worked out from the item, the store's
// Task and the clock; the pane only lays it out.

#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

// "just now" when the instant lies less than a minute from now either way, else the locale's
// relative text with abbreviated units ("2 hr. ago").
std::string decisionAge(platform::Instant at, platform::Instant now, std::string_view locale);

// A proposal's Task: the item's own, else its Knowledge item's; none for any other kind.
std::optional<TaskReference> decisionProposalTask(const InboxItem& item);

struct DecisionRuleNote {
    // As given; the note sets it in capitals.
    std::string text;
    // A button that opens this Task, with its help.
    std::optional<std::int64_t> taskId;
    std::string help;

    friend bool operator==(const DecisionRuleNote&, const DecisionRuleNote&) = default;
};

struct DecisionStatusPill {
    std::string label;
    std::string symbol;

    friend bool operator==(const DecisionStatusPill&, const DecisionStatusPill&) = default;
};
DecisionStatusPill knowledgeStatusPill(KnowledgeItemStatus status);

struct DecisionMetaLine {
    RouteColour route = RouteColour::unknown;
    std::string projectName;
    // The identifier as a button to the Task; not for proposals.
    std::optional<TaskReference> task;
    // Only for questions.
    std::optional<std::string> taskTitle;
    std::optional<std::string> proposedBy;
    std::optional<std::string> appliesTo;
    std::string time;
    std::string timeHelp;

    friend bool operator==(const DecisionMetaLine&, const DecisionMetaLine&) = default;
};

// What stands under the status row.
enum class DecisionHeaderBody { none, askedBy, detail };

struct DecisionHeaderLook {
    std::string eyebrow;
    DecisionRuleNote ruleNote;
    std::string title;
    // A proposal titled by its statement: smaller, tighter.
    bool titleIsStatement = false;
    double titleSize = 30;
    double letterSpacing = 0;
    double lineSpacing = 0;
    std::optional<std::string> statement;
    std::optional<DecisionStatusPill> status;
    DecisionMetaLine meta;
    DecisionHeaderBody body = DecisionHeaderBody::none;

    friend bool operator==(const DecisionHeaderLook&, const DecisionHeaderLook&) = default;
};

struct DecisionClock {
    platform::Instant now{};
    TimeReference reference = TimeReference::local;
    std::string zone;
    std::string locale;
};
DecisionHeaderLook decisionHeaderLook(const InboxItem& item, const DecisionClock& clock);

// The answer block by the item's kind (and what the item carries).
enum class DecisionActionBlock { none, decisionCard, knowledge, question, handover, requests, taskBlock };
DecisionActionBlock decisionActionBlock(const InboxItem& item);

struct DecisionCardLook {
    std::string buttonTitle;
    bool buttonEnabled = false;

    friend bool operator==(const DecisionCardLook&, const DecisionCardLook&) = default;
};
DecisionCardLook decisionCardLook(const std::string& response, bool working);

struct HandoverOwnerLook {
    Person owner;
    std::optional<std::string> agentName;
    std::string ownerLine;
    std::string stageLine;

    friend bool operator==(const HandoverOwnerLook&, const HandoverOwnerLook&) = default;
};
struct HandoverLook {
    // None without the Task or its Execution Owner.
    std::optional<HandoverOwnerLook> owner;
    // "Open <identifier>" when the item names a Task.
    std::optional<std::string> openTitle;
    std::string acknowledgeTitle;
    bool acknowledgeEnabled = false;

    friend bool operator==(const HandoverLook&, const HandoverLook&) = default;
};
HandoverLook handoverLook(const InboxItem& item, const TaskDetail* task, bool working);

struct LatestUpdateLook {
    Person author;
    std::string byline;
    std::string body;

    friend bool operator==(const LatestUpdateLook&, const LatestUpdateLook&) = default;
};
struct TaskBlockLook {
    bool showsDates = false;
    bool showsConfirmation = false;
    std::optional<LatestUpdateLook> latest;
    std::string openTitle;

    friend bool operator==(const TaskBlockLook&, const TaskBlockLook&) = default;
};
TaskBlockLook taskBlockLook(InboxKind kind, const TaskDetail& task, platform::Instant now, std::string_view locale);

} // namespace kestrove::app
