/*
 * Turns a Task's record into one sentence about where it stands. standing works out who is waiting
 * on whom and hands plain values to standingLine, which picks the wording. That wording draws on
 * dayText for the day the stage was entered and on joinedList for several names. The calendar
 * decides which day an instant falls on, and the locale shapes only the formatted dates: the other
 * words are fixed English.
 */
#include "KestroveKit/Copy/CopyDayText.h"

#include "KestroveKit/Records/TaskDetail.h"
#include "Platform/Calendar.h"
#include "Platform/DateFormatting.h"

#include <algorithm>

namespace kestrove::Copy {

std::string dayText(platform::Instant date, platform::Instant now, const platform::Calendar& calendar,
                    std::string_view locale)
{
    const int days = calendar.daysBetween(date, now);
    // A negative count also reads as "today".
    if (days <= 0)
        return "today";
    if (days == 1)
        return "yesterday";
    // From 2 to 6 days back a weekday name is unambiguous. At 7 it would be the same weekday as
    // today, so the month and day take over.
    return platform::formatDateSkeleton(date, days <= 6 ? "EEEE" : "MMMd", locale, calendar.identifier());
}

std::string joinedList(const std::vector<std::string>& items, std::string_view conjunction)
{
    if (items.empty())
        return {};
    std::string text = items[0];
    // Stops before the last item, which takes the conjunction instead of a comma. For A, B, C the
    // text grows as "A", "A, B", "A, B and C".
    for (std::size_t i = 1; i + 1 < items.size(); ++i)
        text += ", " + items[i];
    if (items.size() > 1)
        text += " " + std::string(conjunction) + " " + items.back();
    return text;
}

} // namespace kestrove::Copy

namespace kestrove::Copy::TaskPage {

namespace {

std::string placeWord(StageCategory stage)
{
    switch (stage) {
    case StageCategory::backlog:
        return "in the Backlog";
    case StageCategory::ready:
        return "ready";
    case StageCategory::inProgress:
        return "in progress";
    case StageCategory::review:
        return "in review";
    case StageCategory::complete:
    case StageCategory::unknown:
        break;
    }
    return "where it was";
}

} // namespace

std::string standing(const TaskDetail& task, platform::Instant now, const platform::Calendar& calendar,
                     std::string_view locale)
{
    // Holds pointers into task.questions, not copies, so they are good only while the Task is left
    // unchanged.
    std::vector<const TaskQuestion*> open;
    if (task.questions)
        for (const TaskQuestion& question : *task.questions)
            if (question.status == QuestionStatus::open)
                open.push_back(&question);
    // Oldest first, with the id settling equal times, so the wording doesn't depend on the order
    // in which the questions are stored.
    std::ranges::stable_sort(open, [](const TaskQuestion* a, const TaskQuestion* b) {
        return a->createdAt != b->createdAt ? a->createdAt < b->createdAt : a->id < b->id;
    });

    std::optional<std::string> asker;
    for (const TaskQuestion* question : open)
        if (question->waitingOnYou) {
            // The oldest open question waiting on the reader wins, and its agent is named in
            // preference to the person who asked.
            asker = question->agentName ? *question->agentName : question->askedBy.name;
            break;
        }

    std::optional<std::string> agentName;
    // An agent with an empty name counts as no agent, which lets standingLine name the owner
    // instead.
    if (task.executionAgent && !task.executionAgent->name.empty())
        agentName = task.executionAgent->name;
    std::optional<std::string> ownerName;
    if (task.executionOwner)
        ownerName = task.executionOwner->name;

    std::vector<std::string> agentWaitsOn;
    if (agentName && task.executionOwner)
        for (const TaskQuestion* question : open) {
            // Only questions asked by this agent on behalf of the current owner count. agentName
            // is set here, so a question without an agent name never matches.
            if (question->agentName != agentName || question->askedBy.id != task.executionOwner->id)
                continue;
            for (const QuestionParty& party : question->waitingOn) {
                std::string name = party.agentName ? *party.agentName
                                   : party.person  ? party.person->name
                                                   : std::string("Someone");
                // Names keep the order of first appearance and appear once. Two parties with
                // neither an agent nor a person give a single "Someone".
                if (std::ranges::find(agentWaitsOn, name) == agentWaitsOn.end())
                    agentWaitsOn.push_back(std::move(name));
            }
        }

    return standingLine(task.stage.category, agentName, ownerName, task.openBlockerCount, task.readinessStatus,
                        task.confidence.level, task.stageChangedAt, asker, agentWaitsOn, now, calendar, locale);
}

// The first test that matches decides, so the order of the tests is the priority. A complete Task
// says so even with questions open, and a blocked one reports the block before its readiness.
std::string standingLine(StageCategory stage, const std::optional<std::string>& agentName,
                         const std::optional<std::string>& ownerName, std::int64_t openBlockerCount,
                         ReadinessStatus readiness, ConfidenceLevel confidence,
                         std::optional<platform::Instant> stageEnteredAt, const std::optional<std::string>& asker,
                         const std::vector<std::string>& agentWaitsOn, platform::Instant now,
                         const platform::Calendar& calendar, std::string_view locale)
{
    if (stage == StageCategory::complete)
        return "Complete.";
    if (asker)
        return *asker + " is waiting on your answer.";
    if (agentName && !agentWaitsOn.empty())
        return *agentName + " is waiting on an answer from " + joinedList(agentWaitsOn, "and") + ".";
    if (openBlockerCount >= 1)
        return "Blocked. Still " + placeWord(stage) + ".";
    if (readiness == ReadinessStatus::reassessmentNeeded)
        return "Reassessment needed before work moves on.";
    if (readiness == ReadinessStatus::notApproved || readiness == ReadinessStatus::unknown)
        return "Waiting for Readiness Approval.";
    if (stage == StageCategory::backlog || stage == StageCategory::ready)
        return "Ready for delegation. No work has started.";
    if (confidence == ConfidenceLevel::unconfirmed) {
        std::string place = placeWord(stage);
        // Raises the first letter by ASCII arithmetic: 'i' is 105, and 105 - 97 + 65 gives 73,
        // 'I'. This relies on placeWord returning text that starts with a lower-case ASCII letter.
        place[0] = static_cast<char>(place[0] - 'a' + 'A');
        return place + ", but unconfirmed.";
    }
    // Without an entry time this stays empty and the sentence closes without a day.
    const std::string since = stageEnteredAt ? " since " + dayText(*stageEnteredAt, now, calendar, locale) : "";
    if (stage == StageCategory::review)
        return "In review" + since + ".";
    std::string text = "In progress";
    // The agent is named before the owner, as in "In progress with Scout since yesterday."; with
    // neither, the "with" part is left out.
    if (const auto& who = agentName ? agentName : ownerName)
        text += " with " + *who;
    return text + since + ".";
}

} // namespace kestrove::Copy::TaskPage
