/*
 * Follows a captured task from its POST to its end: sending, failed with a message, arrived, then
 * gone. The transport holds each request until a test answers it and the executor's clock moves
 * only by advance(), so every wait can be checked to the millisecond. A test acts on the store or
 * transport, calls run() to let the pending work go on, then reads the outcome through stateOf()
 * and posts(). The last tests send task requests without a capture and look at what the store
 * takes over and reloads.
 */
#include "tests/support/kit/TaskFixtures.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"

#include <gtest/gtest.h>

#include <set>

namespace kestrove::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Answers and posts() both go by this path, so a capture into another project would be neither
// counted nor answered.
const char* createPath = "projects/17/tasks";

// Builds the body of a successful answer. The project is fixed at 17 to agree with createPath; two
// tasks that arrive in one test need different ids, or the second would be the same task.
std::string capturedTaskAnswer(const std::string& title, std::int64_t id = 4201)
{
    auto task = taskDetailFixture();
    task["id"] = id;
    task["project_id"] = 17;
    task["title"] = title;
    return json{{"task", task}}.dump();
}

NewTask newTask(std::string title)
{
    NewTask task;
    task.title = std::move(title);
    return task;
}

class CaptureTest : public LoadsTest {
protected:
    // Answers what is held and lets every capture wait run out: a pending one holds the store.
    void TearDown() override
    {
        // The loop asks for the next due timer anew each time, since a timer that fires may set
        // another, and advances by just the time left. The base teardown then runs a second time
        // to deal with whatever the timers set going.
        LoadsTest::TearDown();
        while (const auto due = executor->nextTimerDue()) executor->advance(*due - executor->now());
        LoadsTest::TearDown();
    }

    // The pointer leads into what captures() hands out, so tests look the capture up again for
    // each check and don't keep it across a run(). Null means that the store no longer holds it.
    const Capture* capture(const std::string& id) const
    {
        for (const auto& held : store->captures())
            if (held.id == id) return &held;
        return nullptr;
    }
    // "sending", "arrived <title>", the failure's message, or "gone".
    std::string stateOf(const std::string& id) const
    {
        // The order of the checks matters: failure() is read without a test of its own, so it must
        // stay the last case, reached only when the capture is neither sending nor arrived.
        const auto* held = capture(id);
        if (!held) return "gone";
        if (held->isSending()) return "sending";
        if (const auto* task = held->arrivedTask()) return "arrived " + task->title;
        return held->failure()->message();
    }
    // Counts answered requests as well as held ones, so the number only grows within a test; loops
    // compare it with the count from before their pass.
    std::size_t posts() const { return transport->requests(HTTPMethod::post, createPath).size(); }
    std::string lastSentTitle() const
    {
        // Needs at least one POST to have been sent, as back() on an empty list is undefined.
        const auto sent = transport->requests(HTTPMethod::post, createPath);
        return json::parse(*sent.back().body).at("task").at("title").get<std::string>();
    }
    void goOnline() { store->setConnection(ConnectionState::online(at("2026-03-01T10:00:00Z"))); }
};

// Covers both default waits at their edges: 9999 ms without an answer is still "sending", and an
// arrived capture stays for 1199 ms and leaves at 1200 ms.
TEST_F(CaptureTest, ArrivedCaptureIsTakenOverAndLeavesAfterItsMoment)
{
    const auto id = store->captureTask(newTask("Lobby board"), 17);
    EXPECT_EQ(stateOf(id), "sending");
    run();
    ASSERT_EQ(posts(), 1u);
    EXPECT_EQ(lastSentTitle(), "Lobby board");
    EXPECT_EQ(capture(id)->attempt, 1);
    EXPECT_FALSE(capture(id)->retriedOnReturn);

    executor->advance(milliseconds(9999));
    EXPECT_EQ(stateOf(id), "sending");
    transport->respond(HTTPMethod::post, createPath, 201, capturedTaskAnswer("Lobby board"));
    run();
    EXPECT_EQ(stateOf(id), "arrived Lobby board");
    // The request's entry goes as soon as the answer is in, while the capture itself stays on show
    // for its moment.
    EXPECT_TRUE(store->captureRequests().empty());
    EXPECT_EQ(store->taskDetails().at(4201).title, "Lobby board");
    // No time passes between the answer and this check, so the recorded change must carry exactly
    // the clock's current time.
    EXPECT_EQ(store->ownChanges().at(4201), executor->now());
    EXPECT_TRUE(cache.load(SnapshotKey::task(4201), API::task("4201")));

    executor->advance(milliseconds(1199));
    EXPECT_EQ(stateOf(id), "arrived Lobby board");
    executor->advance(milliseconds(1));
    EXPECT_EQ(stateOf(id), "gone");
}

// The wait and the request end separately. After 10 s the capture shows a failure, but its POST is
// still open, and a plain retry joins that one: posts() stays at 1 while attempt goes to 2. A
// second POST here could create the task twice.
TEST_F(CaptureTest, NoAnswerAfterTenSecondsRetryWaitsForTheSameRequestAndALateAnswerArrives)
{
    const auto id = store->captureTask(newTask("Lobby board"), 17);
    run();
    executor->advance(milliseconds(9999));
    EXPECT_EQ(stateOf(id), "sending");
    executor->advance(milliseconds(1));
    EXPECT_EQ(stateOf(id), "The server did not answer.");
    EXPECT_TRUE(capture(id)->failure()->isConnectionProblem());

    // Without a task the retry keeps the captured one as it is; an edited retry passes the new
    // task here.
    store->retryCapture(id, std::nullopt);
    run();
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(stateOf(id), "sending");
    EXPECT_EQ(capture(id)->attempt, 2);
    executor->advance(seconds(10));
    EXPECT_EQ(stateOf(id), "The server did not answer.");

    // Both waits have run out by now, yet the answer still turns the failure into an arrival.
    transport->respond(HTTPMethod::post, createPath, 201, capturedTaskAnswer("Lobby board"));
    run();
    EXPECT_EQ(stateOf(id), "arrived Lobby board");
    executor->advance(milliseconds(1200));
    EXPECT_EQ(stateOf(id), "gone");
}

// The first send starts at 0 s with its wait due at 10 s. It fails at 2 s and the retry starts a
// wait due at 12 s. Passing 10 s must leave the retry sending; only 12 s ends it.
TEST_F(CaptureTest, TimerOfAnEarlierSendLeavesTheNewerSendAlone)
{
    const auto id = store->captureTask(newTask("Lobby board"), 17);
    run();
    executor->advance(seconds(2));
    transport->respond(HTTPMethod::post, createPath, 503, "");
    run();
    EXPECT_EQ(stateOf(id), "The server did not answer.");
    store->retryCapture(id, std::nullopt);
    run();
    // The 503 closed the first request, so this retry has nothing to join and sends a POST of its
    // own.
    EXPECT_EQ(posts(), 2u);
    executor->advance(seconds(8));
    EXPECT_EQ(stateOf(id), "sending");
    executor->advance(seconds(2));
    EXPECT_EQ(stateOf(id), "The server did not answer.");
}

TEST_F(CaptureTest, NewTimingsApplyToTheWaitsThatStartAfterThem)
{
    const auto before = store->captureTask(newTask("Before"), 17);
    // First the wait for an answer, then the time an arrived capture stays. The change is made
    // before any run(), which shows that the wait of "Before" was already fixed by captureTask().
    store->setCaptureTimings(CaptureTimings{seconds(3), milliseconds(500)});
    const auto after = store->captureTask(newTask("After"), 17);
    run();
    executor->advance(seconds(3));
    EXPECT_EQ(stateOf(before), "sending");
    EXPECT_EQ(stateOf(after), "The server did not answer.");
    // 3 s and 7 s make the 10 s that "Before" started with.
    executor->advance(seconds(7));
    EXPECT_EQ(stateOf(before), "The server did not answer.");

    // Both POSTs are held under one path and the oldest is answered first, so the answers are
    // given in the order of the captures.
    transport->respond(HTTPMethod::post, createPath, 201, capturedTaskAnswer("Before", 4201));
    transport->respond(HTTPMethod::post, createPath, 201, capturedTaskAnswer("After", 4202));
    run();
    // "Before" leaves after the new 500 ms too: its stay begins with the arrival, which came after
    // the change.
    executor->advance(milliseconds(500));
    EXPECT_EQ(stateOf(before), "gone");
    EXPECT_EQ(stateOf(after), "gone");
}

// The status decides, not the body: 422 and 403 show the server's own message, while 408, 429 and
// 500 with the same body count as a connection problem. So does a 201 whose task can't be read.
TEST_F(CaptureTest, EachFailureBecomesTheCapturesState)
{
    struct Case {
        int status; // 0: no connection
        std::string body;
        std::string state;
        bool connectionProblem;
    };
    const std::string refusal = R"({"error":{"code":"invalid","message":"Title is too long."}})";
    const std::vector<Case> cases{
        {422, refusal, "Title is too long.", false},
        {403, refusal, "Title is too long.", false},
        {408, refusal, "The server did not answer.", true},
        {429, refusal, "The server did not answer.", true},
        {500, refusal, "The server did not answer.", true},
        {503, "", "The server did not answer.", true},
        {201, "{\"task\": 5}", "The server did not answer.", true},
        {0, "", "You are offline.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const auto id = store->captureTask(newTask("Lobby board"), 17);
        run();
        if (c.status == 0)
            transport->fail(HTTPMethod::post, createPath, "no connection");
        else
            transport->respond(HTTPMethod::post, createPath, c.status, c.body);
        run();
        EXPECT_EQ(stateOf(id), c.state);
        if (const auto* held = capture(id); held && held->failure()) {
            EXPECT_EQ(held->failure()->isConnectionProblem(), c.connectionProblem);
        }
        // The discard has to come before goOnline(). The case without a connection leaves the
        // store offline, and its capture would otherwise be resent on the way back and disturb the
        // next pass.
        store->discardCapture(id);
        goOnline();
    }

    // An ended session takes the capture with it.
    const auto id = store->captureTask(newTask("Lobby board"), 17);
    run();
    transport->respond(HTTPMethod::post, createPath, 401, "");
    run();
    EXPECT_EQ(stateOf(id), "gone");
    EXPECT_TRUE(store->connection().isSignedOut());
}

// A capture made offline fails at once without a POST, though it counts as attempt 1. The store
// resends it by itself a single time; after that only retryCapture() does.
TEST_F(CaptureTest, OfflineCaptureIsResentOnceWhenTheConnectionReturns)
{
    store->setConnection(ConnectionState::offline(std::nullopt));
    const auto id = store->captureTask(newTask("Lobby board"), 17);
    run();
    EXPECT_EQ(stateOf(id), "You are offline.");
    EXPECT_EQ(capture(id)->attempt, 1);
    EXPECT_EQ(posts(), 0u);

    // Only the way from offline to online sends it.
    store->setConnection(ConnectionState::connecting());
    // This goes online from connecting, not from offline, so nothing is sent.
    goOnline();
    run();
    EXPECT_EQ(posts(), 0u);
    store->setConnection(ConnectionState::offline(std::nullopt));
    goOnline();
    run();
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(stateOf(id), "sending");
    // This mark is what tells a later return that the automatic resend has been used up.
    EXPECT_TRUE(capture(id)->retriedOnReturn);
    EXPECT_EQ(capture(id)->attempt, 2);

    // Lost again: the next return leaves it to the person.
    transport->fail(HTTPMethod::post, createPath, "no connection");
    // The failed request alone takes the store offline; the test sets no connection here.
    run();
    EXPECT_TRUE(store->connection().isOffline());
    EXPECT_EQ(stateOf(id), "You are offline.");
    store->setConnection(ConnectionState::online(at("2026-03-01T10:05:00Z")));
    run();
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(stateOf(id), "You are offline.");

    // The used-up automatic resend doesn't hold back a retry by hand.
    store->retryCapture(id, std::nullopt);
    run();
    EXPECT_EQ(posts(), 2u);
}

// An edited retry waits for the outcome of the open request. If that fails, the edited task goes
// out as a second POST; if the connection is lost, nothing more is sent; if it succeeds, "First"
// arrives and the edit is not sent.
TEST_F(CaptureTest, EditedRetryWhileTheFirstRequestIsOnItsWay)
{
    struct Case {
        const char* outcome;
        std::size_t posts;
        std::string state;
    };
    const std::vector<Case> cases{
        {"fails", 2, "sending"},
        {"offline", 1, "You are offline."},
        {"succeeds", 1, "arrived First"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        const auto sentBefore = posts();
        const auto id = store->captureTask(newTask("First"), 17);
        run();
        // Lets the wait run out while the POST stays open, so the retry meets a failed capture
        // with a request still on its way.
        executor->advance(seconds(10));
        store->retryCapture(id, newTask("Edited"));
        run();
        EXPECT_EQ(posts() - sentBefore, 1u);
        // The capture takes the edited title at once, although the open request still carries
        // "First".
        EXPECT_EQ(capture(id)->task.title, "Edited");
        EXPECT_EQ(stateOf(id), "sending");

        const std::string outcome = c.outcome;
        if (outcome == "fails")
            transport->respond(HTTPMethod::post, createPath, 503, "");
        else if (outcome == "offline")
            transport->fail(HTTPMethod::post, createPath, "no connection");
        else
            transport->respond(HTTPMethod::post, createPath, 201, capturedTaskAnswer("First"));
        run();
        EXPECT_EQ(posts() - sentBefore, c.posts);
        EXPECT_EQ(stateOf(id), c.state);
        if (c.posts == 2) {
            EXPECT_EQ(lastSentTitle(), "Edited");
            transport->respond(HTTPMethod::post, createPath, 201, capturedTaskAnswer("Edited"));
            run();
            EXPECT_EQ(stateOf(id), "arrived Edited");
        }
        store->discardCapture(id);
        goOnline();
        run();
    }
}

// Discarding drops the capture, not the request: the created task still enters the task details,
// but neither its answer nor the 10 s timer may bring the capture back.
TEST_F(CaptureTest, DiscardedCaptureStaysGoneWhenItsTaskArrives)
{
    const auto id = store->captureTask(newTask("Lobby board"), 17);
    run();
    store->discardCapture(id);
    EXPECT_TRUE(store->captures().empty());
    transport->respond(HTTPMethod::post, createPath, 201, capturedTaskAnswer("Lobby board"));
    run();
    EXPECT_TRUE(store->captures().empty());
    EXPECT_TRUE(store->taskDetails().contains(4201));
    executor->advance(seconds(10));
    EXPECT_TRUE(store->captures().empty());
}

// The late answer belongs to a capture from before reset(). It must not settle the new capture,
// remove its request entry or store task 4201.
TEST_F(CaptureTest, AnswerForTheCompanyLeftChangesNothing)
{
    const auto left = store->captureTask(newTask("Left behind"), 17);
    run();
    store->reset();
    EXPECT_EQ(stateOf(left), "gone");
    const auto id = store->captureTask(newTask("New company"), 17);
    run();

    transport->respond(HTTPMethod::post, createPath, 201, capturedTaskAnswer("Left behind"));
    run();
    EXPECT_EQ(stateOf(id), "sending");
    ASSERT_EQ(store->captureRequests().size(), 1u);
    EXPECT_TRUE(store->captureRequests().contains(id));
    EXPECT_FALSE(store->taskDetails().contains(4201));
}

// Being offline keeps the captures in the list without any answers to give. The one for project 18
// is left out without upsetting the order of the other two.
TEST_F(CaptureTest, CapturesInProjectKeepCreationOrder)
{
    store->setConnection(ConnectionState::offline(std::nullopt));
    const auto first = store->captureTask(newTask("One"), 17);
    store->captureTask(newTask("Elsewhere"), 18);
    const auto third = store->captureTask(newTask("Three"), 17);
    std::vector<std::string> ids;
    for (const auto& held : store->capturesInProject(17)) ids.push_back(held.id);
    EXPECT_EQ(ids, (std::vector<std::string>{first, third}));
    EXPECT_TRUE(store->capturesInProject(99).empty());
}

// Starts with an empty history for task 4201 and an empty list for project 17 in the store, both
// of which the reload test expects to be asked for again.
class TaskRequestTest : public CaptureTest {
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        store->editHistories([](HistoryTable& histories) { histories[HistoryScope::task(4201)] = HistoryFeed{}; });
        store->editTaskLists([](IdTable<std::vector<TaskSummary>>& lists) { lists[17] = {}; });
    }
    std::vector<std::string> loads() const
    {
        std::vector<std::string> paths;
        for (const auto& request : transport->requests())
            if (request.method == HTTPMethod::get) paths.push_back(apiPath(request));
        return paths;
    }
};

// Runs once with and once without the history flag; the only difference allowed is the extra
// reload of tasks/4201/history.
TEST_F(TaskRequestTest, AnswerIsTakenOverAndSchedulesItsReloads)
{
    for (const bool history : {true, false}) {
        SCOPED_TRACE(history);
        const auto sentBefore = transport->requests().size();
        auto handle = start(store->sendTaskRequest(API::updateTask("4201", TaskChanges{}), history));
        run();
        transport->respond(HTTPMethod::patch, "tasks/4201", 200, capturedTaskAnswer("Renamed"));
        run();
        EXPECT_EQ(handle.result().title, "Renamed");
        EXPECT_EQ(store->taskDetails().at(4201).title, "Renamed");
        const auto sent = transport->requests();
        std::multiset<std::string> reloads;
        // The added 1 skips the PATCH itself, so only the requests that follow it are gathered. A
        // multiset leaves their order open but still shows a reload sent twice.
        for (auto request = sent.begin() + static_cast<std::ptrdiff_t>(sentBefore) + 1; request != sent.end(); ++request)
            reloads.insert(apiPath(*request));
        std::multiset<std::string> expected{"overview", "inbox", "projects/17/tasks"};
        if (history) expected.insert("tasks/4201/history");
        EXPECT_EQ(reloads, expected);
        while (transport->heldCount() > 0) transport->respondAt(0, HTTPResponse{503, ""});
        // Lets the store handle the 503 answers, so that no reload of this pass is still open in
        // the next.
        run();
    }
}

// The caller gets its task even though reset() came in between, but the store keeps no trace: no
// details, own change, cache entry, reload or follow-up. A refusal likewise reaches the caller, as
// a WorkspaceError from result().
TEST_F(TaskRequestTest, AnswerAfterACompanySwitchIsOnlyReturned)
{
    auto handle = start(store->createTask(17, newTask("Lobby board")));
    run();
    store->reset();
    transport->respond(HTTPMethod::post, createPath, 201, capturedTaskAnswer("Lobby board"));
    run();
    EXPECT_EQ(handle.result().title, "Lobby board");
    EXPECT_TRUE(store->taskDetails().empty());
    EXPECT_TRUE(store->ownChanges().empty());
    EXPECT_FALSE(cache.load(SnapshotKey::task(4201), API::task("4201")));
    EXPECT_TRUE(loads().empty());
    EXPECT_FALSE(store->followUpTask());

    auto refused = start(store->createTask(17, newTask("Lobby board")));
    run();
    transport->respond(HTTPMethod::post, createPath, 422,
                       R"({"error":{"code":"invalid","message":"Title is too long."}})");
    run();
    try {
        refused.result();
        ADD_FAILURE() << "expected a refusal";
    } catch (const WorkspaceError& error) {
        EXPECT_EQ(error.code(), "invalid");
    }
}

} // namespace
} // namespace kestrove::test
