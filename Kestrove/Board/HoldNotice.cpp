/*
 * Turns a refused move of a Task into the notice that explains it. The error's code chooses the
 * tone, symbol, texts and offered action, and whether the person may decide chooses between
 * approving on the spot and asking the owner. Where the move waits on other Tasks, their names are
 * read from the error's details and go both into the title and into the notice's own list. The
 * notice's spoken form is put together from the same heading, title and detail that are shown.
 */
#include "Kestrove/Board/HoldNotice.h"

#include "KestroveKit/Copy/CopyHolds.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "Platform/Uuid.h"

namespace kestrove::app {

namespace H = Copy::Holds;

HoldNotice HoldNotice::forRefusal(const WorkspaceError& error, const TaskSummary& task, const Stage& target,
                                  std::optional<TaskPlace> place, bool mayDecide)
{
    HoldNotice notice;
    // A fresh id for each refusal: the same Task refused twice gives two notices, and the second
    // restarts the callout's lifetime.
    notice.id = platform::makeUuid();
    notice.taskId = task.id;
    notice.identifier = task.identifier;
    notice.target = target;
    notice.place = place;
    notice.heading = H::heading(target.name);

    const std::string code = error.code();
    const std::string& owner = task.primaryOwner.name;
    const std::string message = error.message();
    // A branch that never calls this leaves the notice without an action label, as offline, the
    // read-only sample and the fallback do.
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
            set(Tone::attention, "hand.raised", std::string(H::readinessTitle), std::string(H::readinessDecide));
            offer(Action::approveReadiness, std::string(H::approveReadiness));
        } else {
            set(Tone::attention, "hand.raised", std::string(H::readinessTitle), H::readinessAsk(owner, target.name));
            offer(Action::openTask, H::open(task.identifier));
        }
    } else if (code == "readiness_reassessment_needed") {
        if (mayDecide) {
            set(Tone::attention, "arrow.triangle.2.circlepath", std::string(H::reassessTitle), H::reassessDecide(message));
            offer(Action::approveReadiness, std::string(H::approveAgain));
        } else {
            set(Tone::attention, "arrow.triangle.2.circlepath", std::string(H::reassessTitle),
                H::reassessAsk(message, owner));
            offer(Action::openTask, std::string(H::seeWhatChanged));
        }
    } else if (code == "dependencies_unresolved") {
        // Names may come back empty; the title and detail are then made for a count of 0.
        auto names = prerequisiteNames(error);
        if (mayDecide) {
            set(Tone::attention, "hourglass", H::waitingOn(names), H::dependenciesDecide(names.size()));
            // Even a person who may decide is sent to the Task here; only the two readiness codes
            // offer an approval from the notice itself.
            offer(Action::openTask, std::string(H::openToOverride));
        } else {
            set(Tone::attention, "hourglass", H::waitingOn(names), H::dependenciesAsk(names.size(), owner));
            offer(Action::openTask, H::open(task.identifier));
        }
        // Moved last, because the title and the count above still read the names.
        notice.waitingOn = std::move(names);
    } else if (code == "blocked") {
        set(Tone::error, "exclamationmark.octagon", std::string(H::blockedTitle), H::blockedDetail(task.identifier));
        offer(Action::openTask, std::string(H::openBlockers));
    } else if (code == "not_permitted") {
        // Completion has a wording of its own that names the owner; a refusal for another stage
        // shows the error's message.
        if (target.category == StageCategory::complete)
            set(Tone::attention, "person.crop.circle.badge.checkmark", H::confirmCompletionTitle(owner),
                std::string(H::confirmCompletionDetail));
        else
            set(Tone::attention, "person.crop.circle.badge.checkmark", std::string(H::notYoursTitle), message);
        offer(Action::openTask, H::open(task.identifier));
    } else if (code == "offline") {
        set(Tone::neutral, "wifi.slash", std::string(H::offlineTitle), std::string(H::offlineDetail));
    } else if (code == "sample_read_only") {
        set(Tone::neutral, "lock", std::string(H::sampleTitle), std::string(H::sampleDetail));
    } else {
        set(Tone::attention, "exclamationmark.circle", std::string(H::notMoved), message);
    }
    return notice;
}

// Reads the strings of the "prerequisites" array in the error's details, keeping their order and
// duplicates. Missing details, a missing member or one that is no array gives an empty list, and
// an element that is no string is skipped: ["A", 3, "B"] gives A and B.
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
    return H::spoken(heading, title, detail);
}

} // namespace kestrove::app
