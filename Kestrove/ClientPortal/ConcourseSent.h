#pragma once

// The outcome of one change of the company's client portal.

#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/ConcourseColour.h"

#include <exception>
#include <functional>
#include <optional>

namespace kestrove::app {

class AppModel;

struct ConcourseSent {
    enum class Outcome {
        // The store has taken the answer in, unless the company changed meanwhile.
        saved,
        // A refusal the sender said it shows itself.
        refused,
        // Already reported with a toast.
        failed,
    };

    Outcome outcome = Outcome::failed;
    std::optional<CompanyConcourse> settings;
    std::optional<ConcourseRefusal> refusal;

    static ConcourseSent saved(CompanyConcourse settings) { return {Outcome::saved, std::move(settings), {}}; }
    static ConcourseSent refused(ConcourseRefusal refusal) { return {Outcome::refused, {}, std::move(refusal)}; }
    static ConcourseSent failed() { return {}; }

    friend bool operator==(const ConcourseSent&, const ConcourseSent&) = default;
};

// One change of the company's client portal, as every section sends it: the answer, or the
// refusal `keeping` says the sender shows beside its own field; any other failure is reported as
// AppModel::perform reports one. Holds the model weakly.
Task<ConcourseSent> sendConcourseChange(AppModel& model, std::function<bool(const ConcourseRefusal&)> keeping,
                                        std::function<Task<CompanyConcourse>()> operation);
// The toast AppModel::perform shows for a failure.
void reportFailure(AppModel& model, std::exception_ptr failure);

// Keeping tests of the senders.
bool keepsNoRefusal(const ConcourseRefusal& refusal);
inline auto keepsRefusalOf(ConcourseRefusal::Field field)
{
    return [field](const ConcourseRefusal& refusal) { return refusal.field == field; };
}

} // namespace kestrove::app
