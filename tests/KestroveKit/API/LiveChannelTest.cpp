/*
 * Drives LiveChannel::run against an in-memory socket and a hand-moved clock, checking what it
 * sends, what it delivers and how it ends. The fixture's start() spawns the run with callbacks
 * that write into a shared Handlers object, push() feeds it one frame and lets it settle, and
 * advance() moves time to the exact millisecond. Since the run ends by throwing,
 * transportFailure() turns that end into text that tables can compare. Tests that loop over cases
 * replace the executor and socket before each start().
 */
#include "KestroveKit/API/LiveChannel.h"

#include "KestroveKit/Async/Async.h"
#include "tests/support/kit/InMemoryWebSocket.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

namespace {

const std::string identifier42 = R"({"channel":"WorkspaceChannel","company_id":42})";
// The identifier as it appears inside a frame: a JSON string.
const std::string quoted42 = R"("{\"channel\":\"WorkspaceChannel\",\"company_id\":42}")";
// Spelled out in full instead of being assembled from the parts above, so a change in key order,
// spacing or escaping shows up as a difference.
const std::string subscribe42 =
    R"({"command":"subscribe","identifier":"{\"channel\":\"WorkspaceChannel\",\"company_id\":42}"})";
const std::string quotedOther = R"("{\"channel\":\"WorkspaceChannel\",\"company_id\":43}")";

// The message is pasted in as raw JSON, so a caller can pass an object, a number, null or a quoted
// string.
std::string broadcast(const std::string& message, const std::string& quotedIdentifier = quoted42)
{
    return R"({"identifier":)" + quotedIdentifier + R"(,"message":)" + message + "}";
}

std::string typed(const std::string& type, const std::string& quotedIdentifier = quoted42)
{
    return R"({"type":")" + type + R"(","identifier":)" + quotedIdentifier + "}";
}

const std::string welcome = R"({"type":"welcome"})";
const std::string ping = R"({"type":"ping","message":1700000000})";

// Records what the callbacks saw. Counting the start and the end of the live callback separately
// shows whether it was still running, or was cut short, at a given moment.
struct Handlers {
    std::vector<WorkspaceChange> changes;
    int liveCalls = 0;
    int liveEnded = 0;
    Duration liveTakes{};
};

Task<void> goLive(std::shared_ptr<Handlers> handlers)
{
    ++handlers->liveCalls;
    // With the default of zero the callback finishes without suspending; a positive value keeps it
    // busy until the test advances the clock.
    if (handlers->liveTakes > Duration::zero()) co_await sleepFor(handlers->liveTakes);
    ++handlers->liveEnded;
}

class LiveChannelTest : public ::testing::Test {
protected:
    void start(std::int64_t companyId = 42, Duration staleAfter = 10s)
    {
        // The callbacks hold their own shared pointer instead of reaching through the fixture, so
        // a run keeps writing to the record it started with even after a later case replaces
        // handlers_.
        auto handlers = handlers_;
        run_ = spawn(executor_, LiveChannel::run(
                                    socket_, companyId, staleAfter, [handlers] { return goLive(handlers); },
                                    [handlers](WorkspaceChange change) { handlers->changes.push_back(change); }));
        // Lets the run reach its first receive, so a test begins with the channel already waiting
        // for a frame.
        executor_->runUntilIdle();
    }

    void push(const std::string& text)
    {
        socket_->pushText(text);
        executor_->runUntilIdle();
    }

    bool running() const { return !run_.done(); }

    // The run's error; fails the test when the run has not ended.
    std::exception_ptr failure() const
    {
        // EXPECT doesn't leave the function, so the next line returns before result() is asked of
        // an unfinished run.
        EXPECT_TRUE(run_.done());
        if (!run_.done()) return nullptr;
        try {
            run_.result();
        } catch (...) {
            return std::current_exception();
        }
        // A normal return counts as a failure too: each expected end of a run is an exception.
        ADD_FAILURE() << "the live channel returned normally";
        return nullptr;
    }

    // The message of a TransportError end, or a description of whatever else it ended with.
    std::string transportFailure() const
    {
        try {
            if (auto error = failure()) std::rethrow_exception(error);
        } catch (const TransportError& error) {
            return error.message();
        } catch (const LiveChannel::Refused&) {
            return "<refused>";
        } catch (const Cancelled&) {
            return "<cancelled>";
        } catch (const std::exception& error) {
            return std::string("<other: ") + error.what() + ">";
        }
        return "<none>";
    }

    std::shared_ptr<ManualExecutor> executor_ = std::make_shared<ManualExecutor>();
    std::shared_ptr<InMemoryWebSocket> socket_ = InMemoryWebSocket::make();
    std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
    TaskHandle<void> run_;
};

TEST_F(LiveChannelTest, WelcomeSendsTheSubscribeFrameByteForByte)
{
    start();
    // Nothing may be sent on opening; the subscribe frame waits for the server's welcome.
    EXPECT_TRUE(socket_->sent().empty());
    push(welcome);
    EXPECT_EQ(socket_->sent(), std::vector<std::string>{subscribe42});
    EXPECT_TRUE(running());
    EXPECT_TRUE(socket_->receivePending());
}

TEST_F(LiveChannelTest, TheIdentifierWritesTheCompanyIdAsAWholeNumber)
{
    // This id doesn't fit in 32 bits, so a narrower type would change it, and a floating-point
    // style of writing could add an exponent or a fraction.
    start(123456789012);
    push(welcome);
    EXPECT_EQ(socket_->sent(),
        std::vector<std::string>{
            R"({"command":"subscribe","identifier":"{\"channel\":\"WorkspaceChannel\",\"company_id\":123456789012}"})"});
}

TEST_F(LiveChannelTest, EveryWelcomeSendsTheSameSubscribeFrameAgain)
{
    start();
    push(welcome);
    push(welcome);
    EXPECT_EQ(socket_->sent(), (std::vector<std::string>{subscribe42, subscribe42}));
}

TEST_F(LiveChannelTest, EveryMatchingConfirmationAwaitsOnLive)
{
    start();
    push(welcome);
    push(typed("confirm_subscription"));
    EXPECT_EQ(handlers_->liveCalls, 1);
    // A confirmation for another company, or one without an identifier, must leave the count at
    // one.
    push(typed("confirm_subscription", quotedOther));
    push(R"({"type":"confirm_subscription"})");
    EXPECT_EQ(handlers_->liveCalls, 1);
    push(typed("confirm_subscription"));
    EXPECT_EQ(handlers_->liveCalls, 2);
    EXPECT_TRUE(handlers_->changes.empty());
    EXPECT_TRUE(running());
}

TEST_F(LiveChannelTest, TheNextMessageIsReadOnlyAfterOnLiveEnded)
{
    handlers_->liveTakes = 30s; // longer than staleAfter: handling a frame is not silence
    start();
    push(typed("confirm_subscription"));
    EXPECT_EQ(handlers_->liveCalls, 1);
    // Arrives while the live callback is still sleeping, so it must wait in the socket: no receive
    // is pending until the callback ends at 30 s.
    push(broadcast(R"({"task_id":1})"));
    executor_->advance(29s);
    EXPECT_TRUE(handlers_->changes.empty());
    EXPECT_FALSE(socket_->receivePending());
    executor_->advance(1s);
    EXPECT_EQ(handlers_->liveEnded, 1);
    ASSERT_EQ(handlers_->changes.size(), 1u);
    EXPECT_EQ(handlers_->changes[0].taskId, 1);
    // The silence is counted from when reading resumes, not from the last frame's arrival. The
    // callback ends at 30 s and staleAfter is 10 s, so the run is alive at 39.999 s and quiet at
    // 40 s.
    executor_->advance(10s - 1ms);
    EXPECT_TRUE(running());
    executor_->advance(1ms);
    EXPECT_EQ(transportFailure(), "The live channel went quiet.");
}

struct BroadcastCase {
    const char* name;
    std::string frame;
    // Empty when the frame must be dropped; a WorkspaceChange without values means that one is
    // still delivered.
    std::optional<WorkspaceChange> delivered;
};

TEST_F(LiveChannelTest, BroadcastsDeliverAChangeOnlyWhenTheyCarryOurIdentifierAndAReadableMessage)
{
    // The identifier is compared as text, so the same JSON with added blanks doesn't match. A type
    // of ping or an unknown type doesn't stop a change that carries our identifier, but a
    // confirmation isn't delivered as one. A single mistyped field drops the whole change instead
    // of leaving that field empty.
    const std::vector<BroadcastCase> cases{
        {"full change", broadcast(R"({"project_id":12,"task_id":7,"request_id":"R-1"})"),
            WorkspaceChange{12, 7, "R-1"}},
        {"empty message", broadcast("{}"), WorkspaceChange{}},
        {"nulls and unknown keys", broadcast(R"({"project_id":null,"task_id":3,"extra":[1]})"),
            WorkspaceChange{std::nullopt, 3, std::nullopt}},
        {"ping type with a change", R"({"type":"ping","identifier":)" + quoted42 + R"(,"message":{"task_id":4}})",
            WorkspaceChange{std::nullopt, 4, std::nullopt}},
        {"unknown type with a change",
            R"({"type":"something_new","identifier":)" + quoted42 + R"(,"message":{"project_id":5}})",
            WorkspaceChange{5, std::nullopt, std::nullopt}},
        {"mistyped project id", broadcast(R"({"project_id":"12"})"), std::nullopt},
        {"fractional task id", broadcast(R"({"task_id":1.5})"), std::nullopt},
        {"message a string", broadcast(R"("changed")"), std::nullopt},
        {"message a number", broadcast("5"), std::nullopt},
        {"message null", broadcast("null"), std::nullopt},
        {"no message", R"({"identifier":)" + quoted42 + "}", std::nullopt},
        {"other identifier", broadcast(R"({"task_id":1})", quotedOther), std::nullopt},
        {"no identifier", R"({"message":{"task_id":1}})", std::nullopt},
        {"identifier with blanks", broadcast(R"({"task_id":1})", R"("{\"channel\": \"WorkspaceChannel\", \"company_id\": 42}")"),
            std::nullopt},
        {"plain ping", ping, std::nullopt},
        {"confirmation with a change", R"({"type":"confirm_subscription","identifier":)" + quoted42 +
                                            R"(,"message":{"task_id":1}})",
            std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own executor, socket and record, because the previous run is still
        // waiting and its changes would mix with the new ones. They must be replaced before
        // start(), which spawns on them.
        executor_ = std::make_shared<ManualExecutor>();
        socket_ = InMemoryWebSocket::make();
        handlers_ = std::make_shared<Handlers>();
        start();
        push(c.frame);
        EXPECT_TRUE(running());
        if (c.delivered) {
            EXPECT_EQ(handlers_->changes, std::vector<WorkspaceChange>{*c.delivered});
        } else {
            // The streamed text is evaluated only when the expectation fails, so front() isn't
            // called on an empty vector.
            EXPECT_TRUE(handlers_->changes.empty()) << handlers_->changes.front();
        }
        EXPECT_TRUE(socket_->sent().empty());
    }
}

TEST_F(LiveChannelTest, BroadcastsArriveOncePerFrameInOrderEvenBeforeConfirmation)
{
    start();
    // All four frames are queued before the executor runs, which tests that a backlog is worked
    // through in order. The second belongs to another company and is skipped, leaving three
    // changes.
    socket_->pushText(broadcast(R"({"task_id":1})"));
    socket_->pushText(broadcast(R"({"task_id":2})", quotedOther));
    socket_->pushText(broadcast(R"({"task_id":3,"request_id":"A"})"));
    socket_->pushText(broadcast(R"({"project_id":4})"));
    executor_->runUntilIdle();
    EXPECT_EQ(handlers_->changes, (std::vector<WorkspaceChange>{{std::nullopt, 1, std::nullopt},
                                      {std::nullopt, 3, "A"}, {4, std::nullopt, std::nullopt}}));
    // No confirmation was sent, so delivery doesn't depend on the live callback having run.
    EXPECT_EQ(handlers_->liveCalls, 0);
}

TEST_F(LiveChannelTest, ABinaryMessageIsHandledLikeText)
{
    start();
    socket_->pushBinary(welcome);
    socket_->pushBinary(broadcast(R"({"project_id":9})"));
    executor_->runUntilIdle();
    EXPECT_EQ(socket_->sent(), std::vector<std::string>{subscribe42});
    EXPECT_EQ(handlers_->changes, (std::vector<WorkspaceChange>{{9, std::nullopt, std::nullopt}}));
}

TEST_F(LiveChannelTest, UnreadableFramesAreIgnoredAndTheRunGoesOn)
{
    // Several of these are close to frames that would act: a reconnect flag given as text, or a
    // welcome or rejection whose identifier isn't a string. The wrong type makes the whole frame
    // unreadable, so it neither subscribes nor ends the run.
    const std::vector<std::string> frames{
        "not json",
        "",
        "[1,2]",
        R"("welcome")",
        R"({"type":"disconnect","reconnect":"false"})",
        R"({"type":5})",
        R"({"type":"welcome","identifier":42})",
        R"({"type":"reject_subscription","identifier":{"channel":"WorkspaceChannel"}})",
    };
    start();
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame);
        push(frame);
        EXPECT_TRUE(running());
    }
    // Shows that the loop still reads and delivers after the bad frames, not merely that the task
    // hasn't ended.
    push(broadcast(R"({"task_id":8})"));
    EXPECT_EQ(handlers_->changes, (std::vector<WorkspaceChange>{{std::nullopt, 8, std::nullopt}}));
    EXPECT_TRUE(socket_->sent().empty());
    EXPECT_EQ(socket_->closeCount(), 0);
}

struct EndCase {
    const char* name;
    std::string frame;
    std::string end; // "<refused>" or a TransportError message
};

TEST_F(LiveChannelTest, TheServerEndsTheRunWithoutTheChannelClosingTheSocket)
{
    // A rejection ends the run whichever identifier it carries, unlike a confirmation, which has
    // to match. A disconnect counts as a refusal only when reconnect is explicitly false; missing,
    // null or true gives the ordinary closing error.
    const std::vector<EndCase> cases{
        {"reject ours", typed("reject_subscription"), "<refused>"},
        {"reject another", typed("reject_subscription", quotedOther), "<refused>"},
        {"reject without identifier", R"({"type":"reject_subscription"})", "<refused>"},
        {"disconnect forbidding reconnect", R"({"type":"disconnect","reason":"unauthorized","reconnect":false})",
            "<refused>"},
        {"disconnect without reconnect", R"({"type":"disconnect","reason":"unauthorized"})",
            "The server closed the live channel."},
        {"disconnect allowing reconnect", R"({"type":"disconnect","reason":"server_restart","reconnect":true})",
            "The server closed the live channel."},
        {"disconnect with null reconnect", R"({"type":"disconnect","reconnect":null})",
            "The server closed the live channel."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        executor_ = std::make_shared<ManualExecutor>();
        socket_ = InMemoryWebSocket::make();
        start();
        push(welcome);
        push(c.frame);
        EXPECT_EQ(transportFailure(), c.end);
        // When the server ends the run, the socket is left for the caller to close, unlike after
        // silence, a failed receive or cancellation.
        EXPECT_EQ(socket_->closeCount(), 0);
        // The timer that watches for silence must not outlive the run.
        EXPECT_FALSE(executor_->hasPendingTimers());
    }
}

TEST_F(LiveChannelTest, PingsWithinStaleAfterKeepTheRunAlive)
{
    start();
    // Each ping comes one millisecond before the limit, so the run lasts for over half an hour of
    // test time. A limit on the total time instead of on each silence would end it early.
    for (int i = 0; i < 200; ++i) {
        executor_->advance(10s - 1ms);
        push(ping);
        ASSERT_TRUE(running()) << "after ping " << i;
    }
    EXPECT_TRUE(handlers_->changes.empty());
    EXPECT_EQ(socket_->closeCount(), 0);
}

TEST_F(LiveChannelTest, SilenceForStaleAfterFromTheStartClosesTheSocketAndGoesQuiet)
{
    // No frame is ever pushed, so the limit has to count from the start of the run and not from
    // the welcome.
    start(42, 3s);
    executor_->advance(3s - 1ms);
    EXPECT_TRUE(running());
    EXPECT_EQ(socket_->closeCount(), 0);
    executor_->advance(1ms);
    EXPECT_EQ(transportFailure(), "The live channel went quiet.");
    EXPECT_TRUE(socket_->isClosed());
    EXPECT_EQ(socket_->closeCode(), 1001);
    EXPECT_FALSE(socket_->receivePending());
    EXPECT_FALSE(executor_->hasPendingTimers());
    // The caller closes again after every run.
    const int closes = socket_->closeCount();
    // A second close is counted, but the code from the first one stays in place.
    socket_->close();
    EXPECT_EQ(socket_->closeCount(), closes + 1);
    EXPECT_EQ(socket_->closeCode(), 1001);
}

TEST_F(LiveChannelTest, EveryMessageStartsTheSilenceAnew)
{
    // Frames arrive at 6 s and 12 s, and the first isn't even JSON, yet both restart the wait. The
    // run is therefore still alive at 21 s and goes quiet at 22 s, ten seconds after the last
    // frame.
    start();
    executor_->advance(6s);
    push("not json either");
    executor_->advance(6s);
    push(ping);
    executor_->advance(9s);
    EXPECT_TRUE(running());
    executor_->advance(1s);
    EXPECT_EQ(transportFailure(), "The live channel went quiet.");
}

struct ReceiveFailureCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // socket is passed in, since each case makes a new one.
    void (*cause)(InMemoryWebSocket&);
    std::string end;
};

TEST_F(LiveChannelTest, AFailedReceiveClosesTheSocketAndEndsWithItsError)
{
    const std::vector<ReceiveFailureCase> cases{
        {"neither text nor binary", [](InMemoryWebSocket& socket) { socket.pushUnreadable(); },
            "The live channel sent an unreadable message."},
        {"connection lost", [](InMemoryWebSocket& socket) { socket.pushFailure("The connection was lost."); },
            "The connection was lost."},
        {"disconnected", [](InMemoryWebSocket& socket) { socket.disconnect("Could not connect."); },
            "Could not connect."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        executor_ = std::make_shared<ManualExecutor>();
        socket_ = InMemoryWebSocket::make();
        start();
        push(welcome);
        // Breaks the connection after the welcome, while the run is waiting for its next frame.
        // The error given to the socket must come out unchanged as the run's own.
        c.cause(*socket_);
        executor_->runUntilIdle();
        EXPECT_EQ(transportFailure(), c.end);
        EXPECT_TRUE(socket_->isClosed());
        EXPECT_FALSE(executor_->hasPendingTimers());
    }
}

TEST_F(LiveChannelTest, AFailedSubscribeEndsWithTheSendsErrorAndLeavesTheSocketOpen)
{
    // Set before start() so that it hits the subscribe frame, the first thing the channel sends.
    // Unlike a failed receive, a failed send leaves the socket open.
    socket_->failNextSend("The connection was reset.");
    start();
    push(welcome);
    EXPECT_EQ(transportFailure(), "The connection was reset.");
    EXPECT_EQ(socket_->closeCount(), 0);
    EXPECT_TRUE(socket_->sent().empty());
}

TEST_F(LiveChannelTest, CancellingDuringAWaitEndsPromptlyAndClosesTheSocket)
{
    start();
    push(welcome);
    // Four seconds is well within the 10 s limit, so the end seen below comes from the
    // cancellation and not from silence.
    executor_->advance(4s);
    // Makes sure the run is suspended in a receive, the wait this test is meant to interrupt.
    ASSERT_TRUE(socket_->receivePending());
    run_.cancel();
    executor_->runUntilIdle();
    EXPECT_EQ(transportFailure(), "<cancelled>");
    EXPECT_TRUE(socket_->isClosed());
    EXPECT_FALSE(executor_->hasPendingTimers());
}

TEST_F(LiveChannelTest, CancellingWhileOnLiveRunsEndsWithCancelledAndClosesTheSocket)
{
    // Long enough that the callback is still asleep when the run is cancelled.
    handlers_->liveTakes = 1h;
    start();
    push(typed("confirm_subscription"));
    run_.cancel();
    executor_->runUntilIdle();
    EXPECT_EQ(transportFailure(), "<cancelled>");
    // Cancellation reaches into the callback's sleep, so the line after it, which counts the end,
    // doesn't run.
    EXPECT_EQ(handlers_->liveEnded, 0);
    EXPECT_TRUE(socket_->isClosed());
}

} // namespace
