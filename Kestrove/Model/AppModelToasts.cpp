/*
 * Runs the user's actions and reports how they ended in toasts. perform and performRetryable both
 * go through runPerform, which awaits the operation, shows a success or failure toast and answers
 * whether it succeeded. A failure worth repeating gets a button that enters runPerform again with
 * the same operation. settleInboxItem puts a layer around this path: it marks the item as settled
 * before the answer is sent and takes the mark back when sending fails. The helpers hold the model
 * by QPointer, so an action may finish after the model is gone, and then shows nothing.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStoreInbox.h"
#include "Platform/Uuid.h"

#include <QPointer>

#include <algorithm>

namespace kestrove::app {

namespace {

constexpr std::string_view tryAgain = "Try again";

// A retry can help when the server was busy or failing, the answer was unreadable or the
// connection was down; not after a refusal or a session end.
bool isRetryable(const WorkspaceError& error)
{
    switch (error.kind()) {
    case WorkspaceError::Case::api: {
        // apiError is read only in this case. A 503 or 429 can be tried again; a 422 is a refusal
        // and can't.
        const int status = error.apiError()->status();
        return status == 408 || status == 429 || status >= 500;
    }
    case WorkspaceError::Case::unreadableResponse:
    case WorkspaceError::Case::offline: return true;
    case WorkspaceError::Case::sessionEnded: return false;
    }
    return false;
}

// Unlike failureOf, this catches a cancellation too and leaves runPerform to sort it out. The
// operation is taken by value so that its captures live in this frame for as long as the task made
// from them runs.
Task<std::exception_ptr> attempt(AppModel::Operation operation)
{
    try {
        co_await operation();
    } catch (...) {
        co_return std::current_exception();
    }
    co_return nullptr;
}

// Declared ahead because the calls form a circle: runPerform makes the button, the button calls
// retry, and retry calls runPerform.
Task<bool> runPerform(QPointer<AppModel> model, std::optional<std::string> successMessage,
                      AppModel::Operation operation, bool retryable);

Task<void> retry(QPointer<AppModel> model, std::optional<std::string> successMessage, AppModel::Operation operation)
{
    // With the model gone, the operation is not run again at all.
    if (!model) co_return;
    // Passes true, so a retry that fails the same way offers the button once more.
    co_await runPerform(std::move(model), std::move(successMessage), std::move(operation), true);
}

ToastAction retryAction(QPointer<AppModel> model, std::optional<std::string> successMessage,
                        AppModel::Operation operation)
{
    // The lambda is no coroutine itself: it passes copies to retry, whose frame then owns them, so
    // the task can outlast the toast and its button.
    return ToastAction{std::string(tryAgain), [model, successMessage, operation] {
                           return retry(model, successMessage, operation);
                       }};
}

Task<bool> runPerform(QPointer<AppModel> model, std::optional<std::string> successMessage,
                      AppModel::Operation operation, bool retryable)
{
    // The operation is copied, not moved, because the retry button below may need it again.
    const auto failure = co_await attempt(operation);
    // Without a model the outcome is only returned. A cancellation then counts as false and is not
    // thrown on.
    if (!model) co_return !failure;
    if (!failure) {
        if (successMessage) model->showToast(std::move(*successMessage), Tone::positive, "checkmark.circle");
        co_return true;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const Cancelled&) {
        // A cancelled action was given up, not failed: nothing to tell the user.
        throw;
    } catch (const WorkspaceError& error) {
        if (retryable && isRetryable(error))
            model->showError(error, retryAction(model, successMessage, operation));
        else
            model->showError(error);
    } catch (const std::exception& error) {
        model->showToast(error.what(), Tone::error, "exclamationmark.octagon");
    } catch (...) {
        model->showToast("The operation could not be completed.", Tone::error, "exclamationmark.octagon");
    }
    co_return false;
}

Task<bool> answered(bool value)
{
    co_return value;
}

Task<bool> settle(QPointer<AppModel> model, std::string key, Task<bool> performing)
{
    const bool sent = co_await std::move(performing);
    // Only an answer that was not sent takes the key out again; after success the item stays
    // settled.
    if (!sent && model) model->editSettledInboxKeys([&key](std::set<std::string>& keys) { keys.erase(key); });
    co_return sent;
}

} // namespace

void AppModel::showToast(std::string message, Tone tone, std::optional<std::string> symbol,
                         std::optional<ToastAction> action)
{
    Toast toast;
    toast.id = platform::makeUuid();
    toast.message = std::move(message);
    toast.tone = tone;
    toast.symbol = symbol ? std::move(*symbol) : std::string(defaultSymbol(tone));
    toast.action = std::move(action);
    addToast(std::move(toast));
}

void AppModel::addToast(Toast toast)
{
    // Dwell time and id are read first, because the toast is moved into the list below.
    const Duration dwell = dwellTime(toast);
    const std::string id = toast.id;
    editToasts([&toast](std::vector<Toast>& toasts) {
        toasts.push_back(std::move(toast));
        // At most three toasts stay: a fourth pushes out the oldest, even if its time is not up.
        if (toasts.size() > 3) toasts.erase(toasts.begin());
    });
    // Not kept and never cancelled: a toast already pushed out is simply not found.
    executor()->postAfter(dwell, [model = QPointer<AppModel>(this), id] {
        if (model) model->dismissToast(id);
    });
}

void AppModel::dismissToast(const std::string& toastId)
{
    auto toasts = state_->toasts;
    std::erase_if(toasts, [&toastId](const Toast& toast) { return toast.id == toastId; });
    setToasts(std::move(toasts));
}

Task<bool> AppModel::perform(std::optional<std::string> successMessage, Operation operation)
{
    return runPerform(QPointer<AppModel>(this), std::move(successMessage), std::move(operation), false);
}

// The operation is called again at each press of the button, so it must build its request anew
// every time and bear being run more than once.
Task<bool> AppModel::performRetryable(std::optional<std::string> successMessage, Operation operation)
{
    return runPerform(QPointer<AppModel>(this), std::move(successMessage), std::move(operation), true);
}

void AppModel::showError(const WorkspaceError& error, std::optional<ToastAction> action)
{
    const std::string code = error.code();
    if (code == "offline") {
        showToast(error.message(), Tone::neutral, "wifi.slash", std::move(action));
    } else if (code == "sample_read_only") {
        // The action is dropped here and for an ended session: repeating the request would not
        // change either outcome.
        showToast(error.message(), Tone::neutral, "lock");
    } else if (code == "session_ended") {
        sessionEnded();
    } else if (code != "unreadable_response") {
        showToast(error.message(), Tone::attention, "exclamationmark.circle", std::move(action));
    } else {
        showToast(error.message(), Tone::error, "exclamationmark.octagon", std::move(action));
    }
}

void AppModel::sessionEnded()
{
    // Several requests can fail on the same ended session. The first one signs out and changes the
    // phase, so the later ones stop here and the user sees one toast.
    if (state_->phase != Phase::workspace) return;
    signOut();
    showToast(std::string(Copy::sessionEnded), Tone::attention, "exclamationmark.circle");
}

Task<bool> AppModel::settleInboxItem(std::string key, std::optional<std::string> successMessage, Operation operation)
{
    auto store = state_->store;
    // While an answer for this key is on its way, a second one is turned down with false: no
    // toast, and the operation is not called.
    if (store->isSendingInboxAnswer(key)) return answered(false);
    // Marked before the request starts, so the item counts as settled without waiting for the
    // server.
    editSettledInboxKeys([&key](std::set<std::string>& keys) { keys.insert(key); });
    // operation() is called only when the answer is performed; the captured store is the one the
    // item was answered on, even if the model changes stores.
    Operation answer = [store, key, operation] { return store->answerInboxItem<void>(key, operation()); };
    return settle(QPointer<AppModel>(this), key, perform(std::move(successMessage), std::move(answer)));
}

} // namespace kestrove::app
