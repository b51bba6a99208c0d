/*
 * Drives a workspace store through its setters and in-place edits and checks what it then holds,
 * derives and announces. A NotificationRecorder lists property changes, while
 * `observation().track` wakes a callback after something read in its scope has changed. Several
 * reads are derived from other state: lastSyncedAt from the connection, the shown inbox from the
 * received inbox and two key collections, and inboxCount from the inbox or the overview. Where no
 * network use is expected, the transport's list of requests must be empty.
 */
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class WorkspaceStoreStateTest : public StoreTest {};

TEST_F(WorkspaceStoreStateTest, ANewStoreIsSignedOutAndEmptyAndTouchesNothing)
{
    // A token is stored beforehand, so signedOut below shows that construction alone does not
    // start a session from it.
    tokens->save("stored");
    const auto fresh = makeStore(cache);
    EXPECT_EQ(fresh->connection(), ConnectionState::signedOut());
    EXPECT_EQ(fresh->activeRequests(), 0);
    EXPECT_EQ(fresh->companyEpoch(), 0);
    EXPECT_EQ(fresh->liveGeneration(), 0);
    EXPECT_FALSE(fresh->account());
    EXPECT_FALSE(fresh->currentCompany());
    EXPECT_FALSE(fresh->lastError());
    EXPECT_FALSE(fresh->overview());
    EXPECT_FALSE(fresh->callTranscripts());
    EXPECT_TRUE(fresh->projects().empty());
    EXPECT_TRUE(fresh->taskDetails().empty());
    EXPECT_TRUE(fresh->histories().empty());
    EXPECT_TRUE(fresh->localEdits().empty());
    EXPECT_TRUE(fresh->followUps().empty());
    EXPECT_EQ(fresh->unsentStepIds(), 0);
    EXPECT_FALSE(fresh->wantsLiveUpdates());
    EXPECT_EQ(fresh->captureTimings(), (CaptureTimings{std::chrono::seconds(10), std::chrono::milliseconds(1200)}));
    const LiveTimings timings = fresh->liveTimings();
    EXPECT_EQ(timings.settle, std::chrono::milliseconds(250));
    EXPECT_EQ(timings.staleAfter, std::chrono::seconds(10));
    EXPECT_EQ(timings.retryDelays, (std::vector<Duration>{std::chrono::seconds(1), std::chrono::seconds(2),
                                                          std::chrono::seconds(5), std::chrono::seconds(10),
                                                          std::chrono::seconds(30)}));
    EXPECT_EQ(timings.echoWindow, std::chrono::seconds(5));
    EXPECT_EQ(fresh->pollInterval(), std::chrono::seconds(20));
    EXPECT_EQ(fresh->client().sentRequestIds()->size(), 0u);
    // Nothing read, written or sent.
    EXPECT_EQ(tokens->load(), "stored");
    EXPECT_EQ(companyMemory->read(), 7);
    EXPECT_FALSE(std::filesystem::exists(cache.directory()));
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(WorkspaceStoreStateTest, WholeValueWritesNotifyOnlyOnAChange)
{
    NotificationRecorder recorder(store);
    ProjectSummary project;
    project.id = 1;
    project.name = "Route";
    // Three writes make two notifications: the second holds an equal ProjectSummary and is
    // dropped, the third differs by name.
    store->setProjects({project});
    store->setProjects({project});
    project.name = "Route 2";
    store->setProjects({project});
    EXPECT_EQ(recorder.count(StoreProperty::projects), 2u);

    store->setLastError(WorkspaceError::api(APIError(500, "x", "y")));
    store->setLastError(WorkspaceError::api(APIError(500, "x", "y")));
    store->setActiveRequests(0);
    // nullopt equals the starting value and stays silent, but an empty vector is a list that is
    // present, so it counts as a change.
    store->setCallTranscripts(std::nullopt);
    store->setCallTranscripts(std::vector<CallTranscript>{});
    EXPECT_EQ(recorder.count(StoreProperty::lastError), 1u);
    EXPECT_EQ(recorder.count(StoreProperty::activeRequests), 0u);
    EXPECT_EQ(recorder.count(StoreProperty::callTranscripts), 1u);
    EXPECT_EQ(recorder.openChanges(), 0u);
}

TEST_F(WorkspaceStoreStateTest, InPlaceEditsAndValuesWithoutAChangeTestAlwaysNotify)
{
    NotificationRecorder recorder(store);
    // An in-place edit is announced whether or not it altered something: the same assignment made
    // twice gives two entries. The three setters after it behave the same way when handed the
    // value already held.
    store->editKnowledgeSources([](auto& sources) { sources[4] = {}; });
    store->editKnowledgeSources([](auto& sources) { sources[4] = {}; });
    store->setLiveTimings(store->liveTimings());
    store->setCache(store->cache());
    store->setClient(store->client());
    EXPECT_EQ(recorder.changeNames(),
              (std::vector<std::string>{"knowledgeSources", "knowledgeSources", "liveTimings", "cache", "client"}));
}

TEST_F(WorkspaceStoreStateTest, ConnectionComparesCasesAndTimes)
{
    const auto t = at("2026-03-01T10:00:00Z");
    const auto later = at("2026-03-01T10:00:00.001Z");
    EXPECT_EQ(ConnectionState::online(t), ConnectionState::online(t));
    EXPECT_NE(ConnectionState::online(t), ConnectionState::online(later));
    EXPECT_EQ(ConnectionState::offline(std::nullopt), ConnectionState::offline(std::nullopt));
    EXPECT_NE(ConnectionState::offline(t), ConnectionState::offline(std::nullopt));
    EXPECT_NE(std::hash<ConnectionState>{}(ConnectionState::offline(std::nullopt)),
              std::hash<ConnectionState>{}(ConnectionState::offline(t)));

    NotificationRecorder recorder(store);
    // Seven writes give six notifications. Only the second online(t) repeats the held state; a
    // later time, or losing the time, counts as a change even within one case.
    const ConnectionState steps[] = {
        ConnectionState::online(t),       ConnectionState::online(t),           ConnectionState::online(later),
        ConnectionState::offline(t),      ConnectionState::offline(std::nullopt), ConnectionState::connecting(),
        ConnectionState::online(later),
    };
    for (const auto& step : steps) store->setConnection(step);
    EXPECT_EQ(recorder.count(StoreProperty::connection), 6u);

    // The sync time is carried by the connection state: online(t) and offline(t) return t, and
    // states without a time return nullopt rather than the last known one.
    const std::pair<ConnectionState, std::optional<platform::Instant>> synced[] = {
        {ConnectionState::online(t), t},
        {ConnectionState::offline(t), t},
        {ConnectionState::offline(std::nullopt), std::nullopt},
        {ConnectionState::connecting(), std::nullopt},
        {ConnectionState::signedOut(), std::nullopt},
    };
    for (const auto& [state, expected] : synced) {
        store->setConnection(state);
        EXPECT_EQ(store->lastSyncedAt(), expected);
        EXPECT_EQ(state.hasSession(), !state.isSignedOut());
    }
}

TEST_F(WorkspaceStoreStateTest, TrackingScopesHearOnceAfterWhatTheyReadChanges)
{
    int woken = 0;
    std::int64_t seen = -1;
    // The first callable reads activeRequests and thereby registers it; the second runs once after
    // a change and is then spent. Seeing 2 shows that it runs with the new value in place and
    // before the write of 3, which wakes nobody.
    store->observation().track([&] { (void)store->activeRequests(); }, [&] {
        ++woken;
        seen = store->activeRequests();
    });
    store->setProjects({ProjectSummary{}});
    store->setActiveRequests(0);
    EXPECT_EQ(woken, 0);
    store->setActiveRequests(2);
    store->setActiveRequests(3);
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(seen, 2);
}

// With withTranscripts false the inbox has no transcript list at all, which differs from an empty
// one; transcriptIds is then ignored.
Inbox inboxOf(std::vector<std::string> keys, std::vector<std::int64_t> transcriptIds, bool withTranscripts = true)
{
    Inbox inbox;
    for (auto& key : keys) {
        InboxItem item;
        item.key = key;
        inbox.items.push_back(item);
    }
    if (withTranscripts) {
        inbox.transcripts.emplace();
        for (auto id : transcriptIds) {
            CallTranscript transcript;
            transcript.id = id;
            inbox.transcripts->push_back(transcript);
        }
    }
    return inbox;
}

TEST_F(WorkspaceStoreStateTest, TheShownInboxLeavesOutAnswersOnTheirWayOrGiven)
{
    store->setSendingInboxKeys({"B"});
    EXPECT_FALSE(store->inbox());
    EXPECT_EQ(store->inboxCount(), 0);

    // B is hidden as an answer being sent, and the transcript with id 7 as one already given,
    // matched by the key "transcript-7". A remains, and the transcript list is emptied but still
    // present.
    store->setReceivedInbox(inboxOf({"A", "B"}, {7}));
    store->setAnsweredInboxKeys({{"transcript-7", TimePoint{}}});
    const auto shown = store->inbox();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->items.size(), 1u);
    EXPECT_EQ(shown->items[0].key, "A");
    EXPECT_TRUE(shown->transcripts && shown->transcripts->empty());

    store->setSendingInboxKeys({});
    store->setAnsweredInboxKeys({});
    EXPECT_EQ(store->inbox(), store->receivedInbox());

    // An observer of the shown inbox hears the key collections while an inbox is held.
    int woken = 0;
    store->observation().track([&] { (void)store->inbox(); }, [&] { ++woken; });
    // The scope read the inbox and not the keys themselves, yet a change of keys must wake it
    // because it alters the result.
    store->setSendingInboxKeys({"A"});
    EXPECT_EQ(woken, 1);

    // Asked again, it is made again only after one of the three changed, in place too.
    ASSERT_EQ(store->inbox()->items.size(), 1u);
    // The held items are A and B with A hidden, so one is shown. Removing B in place leaves only
    // the hidden A; a kept result that the edit did not discard would still show B.
    store->editReceivedInbox([](std::optional<Inbox>& held) { held->items.pop_back(); });
    EXPECT_TRUE(store->inbox()->items.empty());
    store->setReceivedInbox(std::nullopt);
    EXPECT_FALSE(store->inbox());
}

TEST_F(WorkspaceStoreStateTest, InboxCount)
{
    Overview overview;
    overview.board.decisions = 4;
    struct Row {
        const char* what;
        std::optional<Inbox> inbox;
        std::optional<Overview> overview;
        std::int64_t count;
    };
    // A received inbox takes precedence over the overview: three items give 3 although the
    // overview says 4. Transcripts add to the items, 3 + 2 = 5, and the overview's decisions count
    // only when no inbox is held.
    const Row rows[] = {
        {"three items", inboxOf({"a", "b", "c"}, {}, false), overview, 3},
        {"three items and two transcripts", inboxOf({"a", "b", "c"}, {1, 2}), std::nullopt, 5},
        {"no inbox, an overview", std::nullopt, overview, 4},
        {"neither", std::nullopt, std::nullopt, 0},
    };
    for (const auto& row : rows) {
        // Both values are written for each row, null ones too, so nothing from the row before is
        // counted.
        store->setReceivedInbox(row.inbox);
        store->setOverview(row.overview);
        EXPECT_EQ(store->inboxCount(), row.count) << row.what;
    }
}

TEST_F(WorkspaceStoreStateTest, LookupsSearchOnlyLoadedRecordsIgnoringCase)
{
    ProjectDetail project;
    project.id = 3;
    project.key = "ROUTE";
    ProjectSummary listed;
    listed.id = 4;
    listed.key = "OTHER";
    // OTHER is only listed as a summary, with no detail held, so looking it up must give null
    // rather than fetch it.
    store->setProjects({listed});
    store->setProjectDetails({{3, project}});
    TaskDetail task;
    task.id = 9;
    task.projectId = 3;
    task.identifier = "ROUTE-12";
    store->setTaskDetails({{9, task}});

    ASSERT_NE(store->projectDetailByKey("route"), nullptr);
    EXPECT_EQ(store->projectDetailByKey("route")->id, 3);
    EXPECT_EQ(store->projectDetailByKey("other"), nullptr);
    ASSERT_NE(store->taskDetailByIdentifier("route-12"), nullptr);
    EXPECT_EQ(store->projectDetail(task), store->projectDetailByKey("ROUTE"));
    task.projectId = 4;
    EXPECT_EQ(store->projectDetail(task), nullptr);
    EXPECT_TRUE(transport->requests().empty());
}

TEST(HistoryFeedTest, HasMoreWhenACursorIsPresent)
{
    EXPECT_FALSE(HistoryFeed{}.hasMore());
    // Cursor 0 still counts as present; only the lack of a cursor means that there is no more.
    EXPECT_TRUE((HistoryFeed{{}, 0}).hasMore());
}

} // namespace
} // namespace kestrove::test
