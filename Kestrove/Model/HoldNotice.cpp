/*
 * Turns the error of a refused move into a filled HoldNotice. The error's code picks one branch,
 * which sets the tone, symbol and texts and, where a next step is offered, one action with its
 * label. Most wording comes from the Copy::Holds helpers, and a few branches show the error's own
 * message instead. The prerequisite names are read from the error's structured details, not from
 * its message.
 */
#include "Kestrove/Model/HoldNotice.h"

#include "KestroveKit/Copy/CopyHolds.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "Platform/Uuid.h"

namespace kestrove::app {

namespace HD = Copy::Holds;

// mayDecide matters for the two readiness codes and the dependency code; the other branches ignore
// it. With "readiness_required", true offers approveReadiness, while false offers openTask and
// names the owner to ask.
HoldNotice HoldNotice::forRefusal(const WorkspaceError& error, const TaskSummary& task, const Stage& target,
                                  std::optional<TaskPlace> place, bool mayDecide)
{
    HoldNotice notice;
    notice.id = platform::makeUuid();
    notice.taskId = task.id;
    notice.identifier = task.identifier;
    notice.target = target;
    notice.place = place;
    notice.heading = HD::heading(target.name);

    const std::string code = error.code();
    const std::string& owner = task.primaryOwner.name;
    const std::string message = error.message();
    // A branch that does not call offer leaves action and actionLabel as HoldNotice initialises
    // them. That is the case for "offline", "sample_read_only" and a code with no branch of its
    // own.
    const auto offer = [&notice](Action action, std::string label) {
        notice.action = action;
        notice.actionLabel = std::move(label);
    };
    const auto set = [&notice](Tone tone, std::string_view symbol, std::string title, std::string detail) {
        notice.tone = tone;
        notice.symbol = std::string(symbol);
        notice.title = std::move(title);
        notice.detail = std::move(detail);
    };

    if (code == "readiness_required") {
        if (mayDecide) {
            set(Tone::attention, "hand.raised", std::string(HD::readinessTitle), std::string(HD::readinessDecide));
            offer(Action::approveReadiness, std::string(HD::approveReadiness));
        } else {
            set(Tone::attention, "hand.raised", std::string(HD::readinessTitle), HD::readinessAsk(owner, target.name));
            offer(Action::openTask, HD::open(task.identifier));
        }
    } else if (code == "readiness_reassessment_needed") {
        // The action is the same as for a first approval; the label and the error's message in the
        // detail tell the user that something changed since.
        if (mayDecide) {
            set(Tone::attention, "arrow.triangle.2.circlepath", std::string(HD::reassessTitle), HD::reassessDecide(message));
            offer(Action::approveReadiness, std::string(HD::approveAgain));
        } else {
            set(Tone::attention, "arrow.triangle.2.circlepath", std::string(HD::reassessTitle),
                HD::reassessAsk(message, owner));
            offer(Action::openTask, std::string(HD::seeWhatChanged));
        }
    } else if (code == "dependencies_unresolved") {
        // May be empty when the error carries no usable list; the helpers then get an empty list
        // and a count of 0.
        auto names = prerequisiteNames(error);
        if (mayDecide) {
            set(Tone::attention, "hourglass", HD::waitingOn(names), HD::dependenciesDecide(names.size()));
            offer(Action::openTask, std::string(HD::openToOverride));
        } else {
            set(Tone::attention, "hourglass", HD::waitingOn(names), HD::dependenciesAsk(names.size(), owner));
            offer(Action::openTask, HD::open(task.identifier));
        }
        // Moved last, because the title and detail above are built from names and its size.
        notice.waitingOn = std::move(names);
    } else if (code == "blocked") {
        set(Tone::error, "exclamationmark.octagon", std::string(HD::blockedTitle), HD::blockedDetail(task.identifier));
        offer(Action::openTask, std::string(HD::openBlockers));
    } else if (code == "not_permitted") {
        // For a move into a complete stage the notice names the owner who confirms completion; for
        // other stages it shows the error's message.
        if (target.category == StageCategory::complete)
            set(Tone::attention, "person.crop.circle.badge.checkmark", HD::confirmCompletionTitle(owner),
                std::string(HD::confirmCompletionDetail));
        else
            set(Tone::attention, "person.crop.circle.badge.checkmark", std::string(HD::notYoursTitle), message);
        offer(Action::openTask, HD::open(task.identifier));
    } else if (code == "offline") {
        set(Tone::neutral, "wifi.slash", std::string(HD::offlineTitle), std::string(HD::offlineDetail));
    } else if (code == "sample_read_only") {
        set(Tone::neutral, "lock", std::string(HD::sampleTitle), std::string(HD::sampleDetail));
    } else {
        set(Tone::attention, "exclamationmark.circle", std::string(HD::notMoved), message);
    }
    return notice;
}

// A gap at any level (no API error, no details, no "prerequisites" member, or a member that is not
// an array) gives an empty list. Elements that are not strings are skipped, so ["A", 7, "B"]
// yields A and B, in that order.
std::vector<std::string> HoldNotice::prerequisiteNames(const WorkspaceError& error)
{
    std::vector<std::string> names;
    const APIError* api = error.apiError();
    if (!api || !api->details()) return names;
    const JSONValue* listed = api->details()->member("prerequisites");
    const auto* array = listed ? listed->asArray() : nullptr;
    if (!array) return names;
    for (const auto& element : *array)
        if (const auto* name = element.asString()) names.push_back(*name);
    return names;
}

std::string HoldNotice::spoken() const
{
    return HD::spoken(heading, title, detail);
}

} // namespace kestrove::app
