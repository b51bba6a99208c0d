/*
 * Keeps each new Task as a capture in the store while it is sent, and carries out Task requests in
 * general. A send spawns the request, a timer that shows a missing answer, and a waiter that
 * settles the capture. They are tied together by the capture's id, its attempt number and the
 * table of requests on their way: the attempt number silences outdated timers, and the table stops
 * a retry from sending twice. The company epoch is compared after a wait, so an answer for a
 * company already left changes nothing in the store.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Uuid.h"

#include <algorithm>

namespace kestrove {

std::string CaptureFailure::message() const
{
    // Only a refusal carries the server's own words; a missing answer falls through to the last
    // line.
    if (const auto* refused = std::get_if<Refused>(&value)) return refused->message;
    if (std::holds_alternative<Offline>(value)) return std::string(Copy::Capture::offline);
    return std::string(Copy::Capture::serverDidNotAnswer);
}

namespace {

// The pointer leads into the store's own list and holds only until that list is next edited, so
// coroutines look the capture up again after each wait.
const Capture* findCapture(const WorkspaceStore& store, const std::string& id)
{
    const auto& captures = store.captures();
    const auto found = std::find_if(captures.begin(), captures.end(), [&](const Capture& c) { return c.id == id; });
    return found == captures.end() ? nullptr : &*found;
}

// One observed change of the capture; false (and no change) when there is none with the id.
bool editCapture(WorkspaceStore& store, const std::string& id, const std::function<void(Capture&)>& edit)
{
    if (!findCapture(store, id)) return false;
    store.editCaptures([&](std::vector<Capture>& captures) {
        for (auto& capture : captures)
            if (capture.id == id) {
                edit(capture);
                return;
            }
    });
    return true;
}

void removeCapture(WorkspaceStore& store, const std::string& id)
{
    store.editCaptures([&](std::vector<Capture>& captures) {
        std::erase_if(captures, [&](const Capture& c) { return c.id == id; });
    });
}

// The result of the edit is ignored on purpose of the rule that a discarded capture stays gone:
// with no such id, nothing happens.
void setFailure(WorkspaceStore& store, const std::string& id, CaptureFailure failure)
{
    editCapture(store, id, [&](Capture& capture) { capture.state = std::move(failure); });
}

// The waits go on after an interruption: the capture must not stay stuck in its state.
Task<void> waitAtLeastUntilInterrupted(Duration wait)
{
    try {
        co_await sleepFor(wait);
    } catch (const Cancelled&) {
    }
}

// Takes the attempt number it was started for. If attempt 1 is followed by a retry as attempt 2,
// the first timer finds 2 and ends, and only the second can show the missing answer.
Task<void> noAnswerTimer(std::shared_ptr<WorkspaceStore> store, Duration wait, std::string id, std::int64_t attempt)
{
    co_await waitAtLeastUntilInterrupted(wait);
    const auto* capture = findCapture(*store, id);
    // A newer send or wait owns the capture; the request itself goes on and may still arrive.
    if (!capture || capture->attempt != attempt || !capture->isSending()) co_return;
    setFailure(*store, id, CaptureFailure{CaptureFailure::NoAnswer{}});
}

// These statuses do not settle the matter for the Task itself: 503 or 429 is shown as no answer,
// while 422 is shown as a refusal with the server's message.
bool countsAsNoAnswer(int status)
{
    return status == 408 || status == 429 || status > 499;
}

Task<void> captureResult(std::shared_ptr<WorkspaceStore> store, TaskHandle<TaskDetail> request, std::int64_t epoch,
                         std::string id, std::int64_t attempt)
{
    std::optional<TaskDetail> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await request);
    } catch (...) {
        // Held until later, so that the epoch check and the clearing of the request table also run
        // for a failure.
        failure = std::current_exception();
    }
    if (store->companyEpoch() != epoch) co_return;
    auto& requests = store->captureRequests();
    // A newer send may have put its own request under the same id. Erasing without the comparison
    // would lose that one, and the next retry would send again beside it.
    if (const auto held = requests.find(id); held != requests.end() && held->second == request) requests.erase(held);
    const auto* capture = findCapture(*store, id);
    // The capture was discarded meanwhile. That does not cancel the request, so an answer may
    // still have come.
    if (!capture) co_return;

    if (answer) {
        // A late answer still counts, whatever the capture showed meanwhile.
        editCapture(*store, id, [&](Capture& arrived) { arrived.state = std::move(*answer); });
        // The arrived capture stays in the list for this long before it is removed.
        co_await waitAtLeastUntilInterrupted(store->captureTimings().arrivedFor);
        removeCapture(*store, id);
        co_return;
    }
    // A newer request on its way speaks for the capture.
    if (capture->attempt != attempt && requests.contains(id)) co_return;
    // Also reached with an older attempt number when no request is left. A retry that joined this
    // request raised the number from 1 to 2 without sending, so this failure is the only news the
    // capture will get.
    const auto error = WorkspaceError::from(failure);
    switch (error.kind()) {
    case WorkspaceError::Case::api: {
        const auto& refusal = *error.apiError();
        if (countsAsNoAnswer(refusal.status()))
            setFailure(*store, id, CaptureFailure{CaptureFailure::NoAnswer{}});
        else
            setFailure(*store, id, CaptureFailure{CaptureFailure::Refused{refusal.message()}});
        break;
    }
    case WorkspaceError::Case::unreadableResponse:
        setFailure(*store, id, CaptureFailure{CaptureFailure::NoAnswer{}});
        break;
    case WorkspaceError::Case::offline:
        setFailure(*store, id, CaptureFailure{CaptureFailure::Offline{}});
        break;
    // With the session over, the capture is removed rather than shown as failed.
    case WorkspaceError::Case::sessionEnded:
        removeCapture(*store, id);
        break;
    }
}

// After an edit during a send: the edited Task goes out only once the earlier request failed, so
// the Task is never created twice.
Task<void> resendAfterFailure(std::shared_ptr<WorkspaceStore> store, TaskHandle<TaskDetail> request,
                              std::int64_t epoch, std::string id, std::int64_t attempt)
{
    bool failed = false;
    try {
        co_await request;
    } catch (...) {
        failed = true;
    }
    if (!failed || store->companyEpoch() != epoch) co_return;
    const auto* capture = findCapture(*store, id);
    // Each retry raises the number. Two edits during one send leave waiters for attempts 2 and 3;
    // only the one for 3 resends, and it sends the text edited last.
    if (!capture || capture->attempt != attempt) co_return;
    // Works in either order with captureResult. If this runs first, the new entry in the request
    // table makes that one leave the capture alone; if it runs second, the capture goes back to
    // sending.
    store->sendCapture(id);
}

Task<TaskDetail> taskRequest(std::shared_ptr<WorkspaceStore> store, Endpoint<TaskDetail> endpoint, bool reloadHistory)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(std::move(endpoint));
    // The caller still gets its Task, but nothing is stored, noted or reloaded for the new
    // company.
    if (store->companyEpoch() != epoch) co_return std::move(answer.value);
    const auto taskId = answer.value.id;
    const auto projectId = answer.value.projectId;
    store->storeServerTask(answer.value);
    store->ownChanges()[taskId] = store->executor()->now();
    // A Task deleted while its request was on its way must not come back from its snapshot.
    if (!store->forgottenTasks().contains(taskId)) store->saveSnapshot(SnapshotKey::task(taskId), answer.body);
    store->scheduleFollowUps({}, reloadHistory ? std::optional(taskId) : std::nullopt, projectId);
    co_return std::move(answer.value);
}

} // namespace

std::string WorkspaceStore::captureTask(NewTask task, std::int64_t projectId)
{
    Capture capture;
    capture.id = platform::makeUuid();
    capture.projectId = projectId;
    capture.task = std::move(task);
    capture.state = Capture::Sending{};
    // Copied before the capture is moved into the list, as both the send and the caller need it.
    auto id = capture.id;
    editCaptures([&](std::vector<Capture>& captures) { captures.push_back(std::move(capture)); });
    // Must follow the insertion, because a send for an id not in the list does nothing.
    sendCapture(id);
    return id;
}

void WorkspaceStore::sendCapture(const std::string& captureId)
{
    // Raised before the offline check, so even a send that stops there makes the timers of earlier
    // attempts void.
    if (!editCapture(*this, captureId, [](Capture& capture) { ++capture.attempt; })) return;
    if (connection().isOffline()) {
        setFailure(*this, captureId, CaptureFailure{CaptureFailure::Offline{}});
        return;
    }
    Capture sent;
    editCapture(*this, captureId, [&](Capture& capture) {
        capture.state = Capture::Sending{};
        // The request and both helpers work from this copy, so later edits of the capture do not
        // alter what is being sent.
        sent = capture;
    });
    const auto epoch = companyEpoch();
    auto self = shared_from_this();
    auto request = spawn(executor(), sendTaskRequest(API::createTask(std::to_string(sent.projectId), sent.task), true));
    // Entered before the waiter is spawned, since the waiter looks for this entry when the request
    // ends.
    captureRequests().insert_or_assign(captureId, request);
    spawn(executor(), noAnswerTimer(self, captureTimings().noAnswerAfter, captureId, sent.attempt));
    spawn(executor(), captureResult(self, std::move(request), epoch, captureId, sent.attempt));
}

void WorkspaceStore::retryCapture(const std::string& captureId, std::optional<NewTask> task)
{
    if (!findCapture(*this, captureId)) return;
    if (task) editCapture(*this, captureId, [&](Capture& capture) { capture.task = *task; });
    const auto pending = captureRequests().find(captureId);
    if (pending == captureRequests().end()) {
        sendCapture(captureId);
        return;
    }
    // The earlier request is still on its way: wait for it rather than create the Task twice.
    const auto request = pending->second;
    std::int64_t attempt = 0;
    editCapture(*this, captureId, [&](Capture& capture) {
        capture.state = Capture::Sending{};
        // The new number silences the earlier timer, and the one spawned below gives the capture a
        // full new wait.
        attempt = ++capture.attempt;
    });
    auto self = shared_from_this();
    spawn(executor(), noAnswerTimer(self, captureTimings().noAnswerAfter, captureId, attempt));
    // Without an edit no resend is needed: the pending request already carries this Task, and its
    // own waiter reports the outcome.
    if (task) spawn(executor(), resendAfterFailure(self, request, companyEpoch(), captureId, attempt));
}

void WorkspaceStore::discardCapture(const std::string& captureId)
{
    // Only the list entry goes; a request on its way continues, and its waiter ends on finding no
    // capture.
    removeCapture(*this, captureId);
}

std::vector<Capture> WorkspaceStore::capturesInProject(std::int64_t projectId) const
{
    std::vector<Capture> found;
    for (const auto& capture : captures())
        if (capture.projectId == projectId) found.push_back(capture);
    return found;
}

void WorkspaceStore::retryCapturesOnReturn()
{
    // A copy, because the retries below edit the store's list while this loop runs.
    const auto waiting = state_->captures;
    for (const auto& capture : waiting) {
        const auto* failure = capture.failure();
        if (!failure || !std::holds_alternative<CaptureFailure::Offline>(failure->value) || capture.retriedOnReturn)
            continue;
        // Only once in a capture's life: a second loss of the connection leaves it to the person.
        if (!editCapture(*this, capture.id, [](Capture& c) { c.retriedOnReturn = true; })) continue;
        retryCapture(capture.id, std::nullopt);
    }
}

Task<TaskDetail> WorkspaceStore::createTask(std::int64_t projectId, NewTask task)
{
    // Sends without a capture, so a failure reaches the caller instead of being shown in the list.
    return sendTaskRequest(API::createTask(std::to_string(projectId), task), true);
}

Task<TaskDetail> WorkspaceStore::sendTaskRequest(Endpoint<TaskDetail> endpoint, bool reloadHistory)
{
    return taskRequest(shared_from_this(), std::move(endpoint), reloadHistory);
}

} // namespace kestrove
