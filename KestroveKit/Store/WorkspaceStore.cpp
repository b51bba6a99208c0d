/*
 * Runs groups of loads for the company they were planned under and empties the store when the
 * company or the session ends. companyEpoch ties the two together: reset raises it, and a grouped
 * load that has not started yet compares it and gives up. resetSession clears the credentials and
 * the account's data first, then calls reset for the company's data, and restarts live updates
 * last.
 */
#include "KestroveKit/Store/WorkspaceStore.h"

#include "KestroveKit/Async/WhenAll.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

namespace kestrove {
namespace {

// A load planned under `epoch`: skipped when the company changed before it got to run.
Task<void> loadUnderEpoch(std::shared_ptr<WorkspaceStore> store, std::int64_t epoch, Task<void> load)
{
    // Tested once, as the child starts; a load already under way is not stopped here by a later
    // company change.
    if (store->companyEpoch() != epoch) co_return;
    co_await std::move(load);
}

Task<void> runLoadsTogether(std::shared_ptr<WorkspaceStore> store, std::vector<Task<void>> loads)
{
    if (loads.empty()) co_return;
    if (loads.size() == 1) {
        co_await std::move(loads.front());
        co_return;
    }
    // Read once, before any child exists, so all of them compare with the same value. If it is 4
    // here and the company changes, raising it to 5, a child that starts afterwards ends without
    // loading.
    const auto epoch = store->companyEpoch();
    std::vector<Task<void>> children;
    children.reserve(loads.size());
    for (auto& load : loads) children.push_back(loadUnderEpoch(store, epoch, std::move(load)));
    co_await whenAll(std::move(children));
}

} // namespace

Task<void> WorkspaceStore::runTogether(std::vector<Task<void>> loads)
{
    // Passing shared_from_this() puts an owning pointer in the coroutine, so the store stays alive
    // until the loads end. The store must therefore already be held by a shared_ptr.
    return runLoadsTogether(shared_from_this(), std::move(loads));
}

void WorkspaceStore::reset()
{
    auto& state = *state_;
    // Raised before anything is emptied, so observers woken by the setters below already see the
    // new epoch.
    setCompanyEpoch(state.companyEpoch + 1);

    setOverview(std::nullopt);
    setReceivedInbox(std::nullopt);
    setSendingInboxKeys({});
    setAnsweredInboxKeys({});

    // Pending edits and the confirmed records beneath them are dropped together, so neither can be
    // combined with the next company's data.
    state.localEdits.clear();
    state.confirmedDetails.clear();
    state.confirmedLists.clear();

    setCaptures({});
    state.captureRequests.clear();

    setCallTranscripts(std::nullopt);

    setBrief(std::nullopt);
    // The unavailable marks describe the company being left, so they are cleared along with the
    // data they refer to.
    setBriefUnavailable(false);

    setProjects({});
    setCategories({});
    setPeople({});
    setCompanyMembers({});
    setInvitations({});
    setGuestInvitations({});
    setPeopleToAdd({});
    setPeopleToAddUnsupported(false);

    setCompanyAI(std::nullopt);
    setCompanyAIUnavailable(false);
    setCompanyConcourse(std::nullopt);
    setCompanyConcourseUnavailable(false);
    setConcourseLogoVersion(0);

    setProjectConcourse({});
    setProjectConcourseUnavailable({});
    setConcourseShares({});
    setConcourseRequests({});
    setConcourseRequestDetails({});

    setProjectDetails({});
    setTaskLists({});
    setCompleteCounts({});
    state.allCompleteWanted.clear();
    setBoardChanges({});
    state.boardRevisions.clear();
    setProjectHubs({});
    setProjectsWithoutHub({});
    state.seenHubs.clear();
    state.hubRevisions.clear();
    setTimelines({});
    state.timelineVisits.clear();
    state.boardsWithoutChanges.clear();
    setTaskDetails({});

    setQuestionFiles({});
    state.questionFileUse.clear();
    state.questionFileFetches.clear();
    setTaskImages({});
    state.taskImageUse.clear();
    state.taskImageFetches.clear();
    // Steps of the company left behind; their temporary ids are never handed out again.
    state.unsentSteps.clear();

    setHistories({});
    setTaskCommits({});
    setCommitReloads({});

    setKnowledgeSources({});
    setExcludedSourceCounts({});
    setSourceDetails({});
    setKnowledgeItems({});
    setContextPacks({});

    setAnnouncedChanges({});
    state.followUps = FollowUps{};
    state.ownChanges.clear();

    // The copies held belong to the company left behind.
    state.heldSyncs.clear();
    // These notes vouch for data that was filled in from snapshots, so they must not outlive the
    // tables emptied above.
    state.appliedSnapshots.clear();
}

void WorkspaceStore::resetSession()
{
    state_->tokenStore->remove();
    if (const auto& held = cache()) held->removeFolder();
    // Taking the token away also raises sessionGeneration, so a late 401 to a request of the old
    // session cannot end a newer one.
    editClient([](APIClient& client) { client.token.reset(); });
    editClient([](APIClient& client) { client.companyId.reset(); });
    setConnection(ConnectionState::signedOut());
    setAccount(std::nullopt);
    setCurrentCompany(std::nullopt);
    // Agent connections and brief settings are not touched by reset(), so they have to be cleared
    // here.
    setAgentConnections({});
    setDisconnectedAgents({});
    setExpectedPluginVersion(std::nullopt);
    setAgentConnectionsLoaded(false);
    setBriefSettings(std::nullopt);
    setBriefSettingsUnavailable(false);
    reset();
    // Runs last because the live job is matched to the session and company, which must already be
    // gone.
    restartLiveUpdates();
}

} // namespace kestrove
