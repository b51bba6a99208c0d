/*
 * Loads and changes call transcripts, changes account settings and fetches the personal week. The
 * public methods build an endpoint; changeTranscript and changeSettings send it and then bring the
 * store into line, the first by reloading, the second by merging the answered settings into the
 * held account. The personal week is only returned to the caller.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/PersonalWeek.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <utility>

namespace kestrove {
namespace {

// The list and the inbox both carry the transcript: reloaded one after the other.
Task<CallTranscript> changeTranscript(std::shared_ptr<WorkspaceStore> store, Endpoint<CallTranscript> endpoint)
{
    // Taken before the send. After a company switch the reloads are left out, but the caller still
    // gets the answer.
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(std::move(endpoint));
    if (store->companyEpoch() == epoch) {
        co_await store->loadCallTranscripts();
        co_await store->loadInbox();
    }
    co_return std::move(answer.value);
}

// Only the settings are taken from the answer, and only for the person it describes.
Task<void> changeSettings(std::shared_ptr<WorkspaceStore> store, Endpoint<Account> endpoint)
{
    auto answer = co_await store->send(std::move(endpoint));
    // Looked up after the await, so the answer is matched against the account held now, which may
    // be another one or none.
    const auto& held = store->account();
    if (!held || held->id != answer.value.id) co_return;
    // Changed as a copy and written back whole: setAccount can then compare old and new and notify
    // only on a difference.
    auto account = *held;
    account.settings = std::move(answer.value.settings);
    store->setAccount(std::move(account));
}

// Gives methods that are not coroutines a Task to return when there is no request to make.
Task<void> nothingToSend()
{
    co_return;
}

} // namespace

Task<void> WorkspaceStore::loadCallTranscripts()
{
    return loadCached(cachedLoadInto(*this, API::callTranscripts(), std::nullopt,
                                     [](WorkspaceStore& store, std::vector<CallTranscript> transcripts) {
                                         // The property is an optional vector, so an empty answer
                                         // reads as loaded without transcripts, not as never
                                         // loaded.
                                         store.setCallTranscripts(std::move(transcripts));
                                     }));
}

Task<CallTranscript> WorkspaceStore::addCallTranscript(NewCallTranscript transcript)
{
    return changeTranscript(shared_from_this(), API::addCallTranscript(transcript));
}

Task<CallTranscript> WorkspaceStore::placeCallTranscript(std::int64_t transcriptId, std::vector<std::int64_t> projectIds)
{
    return changeTranscript(shared_from_this(), API::placeCallTranscript(transcriptId, projectIds));
}

Task<CallTranscript> WorkspaceStore::dismissCallTranscript(std::int64_t transcriptId)
{
    return changeTranscript(shared_from_this(), API::dismissCallTranscript(transcriptId));
}

Task<void> WorkspaceStore::setClarifyTasks(bool on)
{
    return changeSettings(shared_from_this(), API::setClarifyTasks(on));
}

// "unknown" stands for a value this app cannot name; sending it would overwrite the real one.
Task<void> WorkspaceStore::setNewTaskPlacement(NewTaskPlacement placement)
{
    if (placement == NewTaskPlacement::unknown) return nothingToSend();
    return changeSettings(shared_from_this(), API::setNewTaskPlacement(placement));
}

Task<void> WorkspaceStore::setProjectTab(ProjectTab tab)
{
    if (tab == ProjectTab::unknown) return nothingToSend();
    return changeSettings(shared_from_this(), API::setProjectTab(tab));
}

Task<PersonalWeek> WorkspaceStore::loadPersonalWeek(std::optional<CalendarDate> day, std::string timeZone)
{
    return detail::sentAnswer(shared_from_this(), API::personalWeek(day, timeZone));
}

} // namespace kestrove
