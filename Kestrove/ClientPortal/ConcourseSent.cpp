/*
 * Awaits one portal change and folds its ending into a saved, refused or failed outcome.
 * Cancellation is passed on as an exception instead.
 */
#include "Kestrove/ClientPortal/ConcourseSent.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Store/WorkspaceError.h"

namespace kestrove::app {

bool keepsNoRefusal(const ConcourseRefusal&)
{
    return false;
}

namespace {

Task<ConcourseSent> runConcourseChange(QPointer<AppModel> model, std::function<bool(const ConcourseRefusal&)> keeping,
                                       std::function<Task<CompanyConcourse>()> operation)
{
    std::exception_ptr failure;
    try {
        CompanyConcourse answer = co_await operation();
        co_return ConcourseSent::saved(std::move(answer));
    } catch (const Cancelled&) {
        // Rethrown before the general handler, so a cancelled change is neither tested as a
        // refusal nor reported.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // An empty `keeping` keeps nothing, so the refusal is then reported like other failures.
    if (auto refusal = ConcourseRefusal::from(failure); refusal && keeping && keeping(*refusal))
        co_return ConcourseSent::refused(std::move(*refusal));
    // The model may have gone during the await; the outcome is still failed, with nothing shown.
    if (model) reportFailure(*model, failure);
    co_return ConcourseSent::failed();
}

} // namespace

void reportFailure(AppModel& model, std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const WorkspaceError& error) {
        model.showError(error);
    } catch (const std::exception& error) {
        model.showToast(error.what(), Tone::error, "exclamationmark.octagon");
    } catch (...) {
        model.showToast("The operation could not be completed.", Tone::error, "exclamationmark.octagon");
    }
}

Task<ConcourseSent> sendConcourseChange(AppModel& model, std::function<bool(const ConcourseRefusal&)> keeping,
                                        std::function<Task<CompanyConcourse>()> operation)
{
    // Not itself a coroutine: the reference becomes a weak pointer before anything can suspend.
    return runConcourseChange(QPointer<AppModel>(&model), std::move(keeping), std::move(operation));
}

} // namespace kestrove::app
