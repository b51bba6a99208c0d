/*
 * Checks what the store drops, keeps and announces when its company data is reset, when the
 * session ends and when live updates restart. The first two tests load the store through fill(),
 * attach a recorder so that it sees just the changes of the reset, and then compare both the state
 * left behind and the order of the announcements. The third starts a real coroutine and calls
 * run() between steps, because work on the manual executor moves only when the test drives it.
 */
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

class StoreResetTest : public StoreTest {
protected:
    // Something in every property the reset empties, and in some it leaves alone.
    void fill()
    {
        // Default-built values are enough here, since the tests mostly ask whether something is
        // present or empty, not what it holds.
        auto& s = *store;
        s.setOverview(Overview{});
        s.setReceivedInbox(Inbox{});
        s.setSendingInboxKeys({"a"});
        s.setAnsweredInboxKeys({{"b", TimePoint{}}});
        s.setCaptures({Capture{}});
        // An empty list still counts as filled: the reset test expects callTranscripts among the
        // announced changes, so "loaded, but none" differs from the state after a reset.
        s.setCallTranscripts(std::vector<CallTranscript>{});
        s.setBrief(DailyBrief{});
        s.setBriefUnavailable(true);
        s.setProjects({ProjectSummary{}});
        s.setCategories({ProjectCategory{}});
        s.setPeople({Person{}});
        s.setCompanyMembers({CompanyMember{}});
        s.setInvitations({Invitation{}});
        // The map has one entry, key 1 with an empty value, so the map itself is not empty and
        // clearing it is a change.
        s.setGuestInvitations({{1, {}}});
        s.setPeopleToAdd({{1, {}}});
        s.setPeopleToAddUnsupported(true);
        s.setCompanyAI(CompanyAI{});
        s.setCompanyAIUnavailable(true);
        s.setCompanyConcourse(CompanyConcourse{});
        s.setCompanyConcourseUnavailable(true);
        s.setConcourseLogoVersion(3);
        s.setProjectConcourse({{1, ProjectConcourse{}}});
        s.setProjectConcourseUnavailable({1});
        s.setConcourseShares({{1, ConcourseShare{}}});
        s.setConcourseRequests({{1, ConcourseRequestList{}}});
        s.setConcourseRequestDetails({{1, ConcourseRequest{}}});
        s.setProjectDetails({{1, ProjectDetail{}}});
        s.setTaskLists({{1, {}}});
        s.setCompleteCounts({{1, 2}});
        s.setBoardChanges({{1, BoardChanges{}}});
        s.setProjectHubs({{1, ProjectHub{}}});
        s.setProjectsWithoutHub({2});
        s.setTimelines({{1, ProjectTimeline{}}});
        s.setTaskDetails({{1, TaskDetail{}}});
        s.setQuestionFiles({{1, "q"}});
        s.setTaskImages({{1, "i"}});
        s.setHistories({{HistoryScope::task(1), HistoryFeed{}}});
        s.setTaskCommits({{1, TaskCommits{}}});
        s.setCommitReloads({1});
        s.setKnowledgeSources({{1, {}}});
        s.setExcludedSourceCounts({{1, 1}});
        s.setSourceDetails({{1, KnowledgeSourceDetail{}}});
        s.setKnowledgeItems({{1, {}}});
        s.setContextPacks({{1, ContextPack{}}});
        s.setAnnouncedChanges({WorkspaceChange{}});

        // These are changed in place through references instead of setters. They have no name in
        // the expected announcements, so the reset test reads them back one by one.
        s.localEdits().push_back(LocalEdit{});
        s.confirmedDetails()[1] = TaskDetail{};
        s.timelineVisits()[1] = 4;
        s.boardRevisions()[1] = 2;
        s.ownChanges()[1] = TimePoint{};
        s.followUps().taskLists.insert(1);
        s.allCompleteWanted().insert(1);

        // Left alone.
        s.setBriefSettings(BriefSettings{});
        // Keeping these is a rule of reset() alone. resetSession() also drops the brief settings
        // and the agent connections and replaces the connection state, while the last error
        // survives both.
        s.setAgentConnections({AgentConnection{}});
        s.setAgentConnectionsLoaded(true);
        s.setCommitLoads({5});
        s.markedBriefAt() = at("2026-03-01T08:00:00Z");
        s.forgottenTasks().insert(9);
        s.unsentStepIds() = -3;
        s.setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
        s.setLastError(WorkspaceError::offline());
    }
};

TEST_F(StoreResetTest, EmptiesTheCompanysDataInOrderAfterRaisingTheEpoch)
{
    fill();
    // Attached after fill(), or the announcements of the setters would mix with those of the
    // reset.
    NotificationRecorder recorder(store);
    store->reset();
    // The whole list must match, names and order. A property added to the reset needs a value in
    // fill() and its name at the right place here. The epoch comes first, so whoever reacts to a
    // later change already sees the new number.
    EXPECT_EQ(recorder.changeNames(),
              (std::vector<std::string>{
                  "companyEpoch", "overview", "receivedInbox", "sendingInboxKeys", "answeredInboxKeys", "captures",
                  "callTranscripts", "brief", "briefUnavailable", "projects", "categories", "people", "companyMembers",
                  "invitations", "guestInvitations", "peopleToAdd", "peopleToAddUnsupported", "companyAI",
                  "companyAIUnavailable", "companyConcourse", "companyConcourseUnavailable", "concourseLogoVersion",
                  "projectConcourse", "projectConcourseUnavailable", "concourseShares", "concourseRequests",
                  "concourseRequestDetails", "projectDetails", "taskLists", "completeCounts", "boardChanges",
                  "projectHubs", "projectsWithoutHub", "timelines", "taskDetails", "questionFiles", "taskImages",
                  "histories", "taskCommits", "commitReloads", "knowledgeSources", "excludedSourceCounts",
                  "sourceDetails", "knowledgeItems", "contextPacks", "announcedChanges"}));
    EXPECT_EQ(store->companyEpoch(), 1);
    EXPECT_TRUE(store->localEdits().empty());
    EXPECT_TRUE(store->confirmedDetails().empty());
    EXPECT_TRUE(store->timelineVisits().empty());
    EXPECT_TRUE(store->boardRevisions().empty());
    EXPECT_TRUE(store->ownChanges().empty());
    EXPECT_TRUE(store->followUps().empty());
    EXPECT_TRUE(store->allCompleteWanted().empty());

    EXPECT_TRUE(store->briefSettings());
    EXPECT_EQ(store->agentConnections().size(), 1u);
    EXPECT_TRUE(store->agentConnectionsLoaded());
    // The 5 in commitLoads stays, although commitReloads, which held 1, was emptied by the same
    // reset.
    EXPECT_EQ(store->commitLoads(), IdSet{5});
    EXPECT_TRUE(store->markedBriefAt());
    EXPECT_EQ(store->forgottenTasks(), IdSet{9});
    EXPECT_EQ(store->unsentStepIds(), -3);
    EXPECT_TRUE(store->connection().isOnline());
    EXPECT_EQ(store->lastError(), WorkspaceError::offline());

    // On a store that is already empty the setters have nothing to change and announce nothing.
    // The epoch still goes up, from 1 to 2, so each reset can be told from the one before.
    recorder.clear();
    store->reset();
    EXPECT_EQ(recorder.changeNames(), (std::vector<std::string>{"companyEpoch"}));
    EXPECT_EQ(store->companyEpoch(), 2);
}

TEST_F(StoreResetTest, TheSessionResetForgetsTheSessionButNotTheChosenCompany)
{
    fill();
    // Session values that fill() leaves out, set here so that their absence afterwards proves
    // something.
    store->setAccount(Account{});
    store->setCurrentCompany(CompanyRef{});
    store->setExpectedPluginVersion("1.2");
    store->setBriefSettingsUnavailable(true);
    store->setWantsLiveUpdates(true);
    store->setLiveCompanyId(7);
    store->setIsLive(true);
    // Writes one snapshot so that the cache folder has content before the reset has to remove it.
    cache.save("{}", SnapshotKey::account(), at("2026-03-01T09:00:00Z"));
    NotificationRecorder recorder(store);

    store->resetSession();

    // The fixture began with "token-1" in the token store and in the client, and both copies must
    // go.
    EXPECT_EQ(tokens->load(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(cache.directory()));
    EXPECT_EQ(store->client().token, std::nullopt);
    EXPECT_EQ(store->client().companyId, std::nullopt);
    EXPECT_EQ(store->connection(), ConnectionState::signedOut());
    EXPECT_FALSE(store->account());
    EXPECT_FALSE(store->currentCompany());
    EXPECT_TRUE(store->agentConnections().empty());
    EXPECT_FALSE(store->expectedPluginVersion());
    EXPECT_FALSE(store->agentConnectionsLoaded());
    EXPECT_FALSE(store->briefSettings());
    EXPECT_FALSE(store->briefSettingsUnavailable());
    EXPECT_TRUE(store->projects().empty());
    EXPECT_EQ(store->companyEpoch(), 1);
    EXPECT_EQ(store->liveGeneration(), 1);
    EXPECT_FALSE(store->liveCompanyId());
    EXPECT_FALSE(store->isLive());

    // The fixture's company memory started with 7 and still holds it, although the client has lost
    // its company id. The wish for live updates stays as well, while the live state itself is
    // cleared.
    EXPECT_EQ(companyMemory->read(), 7);
    EXPECT_EQ(store->lastError(), WorkspaceError::offline());
    EXPECT_TRUE(store->wantsLiveUpdates());

    // The session's own data goes before the company's, the live switch last.
    const auto names = recorder.changeNames();
    // Gives the index of the first announcement with that name, or names.size() if there is none,
    // which is greater than the index of any announced name.
    const auto position = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(position("client"), position("connection"));
    EXPECT_LT(position("connection"), position("account"));
    EXPECT_LT(position("briefSettings"), position("companyEpoch"));
    EXPECT_LT(position("companyEpoch"), position("liveGeneration"));
    EXPECT_EQ(names.back(), "isLive");
}

// Waits long enough to be still asleep when the test cancels it. The executor's time is virtual,
// so no real hour passes.
Task<void> sleepLong()
{
    co_await sleepFor(std::chrono::hours(1));
}

TEST_F(StoreResetTest, TheLiveSwitchStopsTheRunningJob)
{
    const auto job = JobHandle::of(start(sleepLong()));
    // Lets the job reach its sleep, so the restart meets a task that is suspended midway.
    run();
    store->setLiveTask(job);
    store->setLiveCompanyId(7);
    store->setIsLive(true);
    store->restartLiveUpdates();
    // The cancelled coroutine needs another turn on the executor before its handle reports done.
    run();
    EXPECT_TRUE(job.handle.done());
    EXPECT_TRUE(endedCancelled(job.handle));
    // With wantsLiveUpdates never set in this test, the restart stops the old job and leaves no
    // new one in its place.
    EXPECT_FALSE(store->liveTask());
    EXPECT_FALSE(store->liveCompanyId());
    EXPECT_FALSE(store->isLive());
    EXPECT_EQ(store->liveGeneration(), 1);
    // The generation rises even with no job to stop, here from 1 to 2.
    store->restartLiveUpdates();
    EXPECT_EQ(store->liveGeneration(), 2);
}

} // namespace
} // namespace kestrove::test
