/*
 * Covers the toasts the model shows and the operations that produce them: how long a toast stays,
 * how an error becomes text, tone and symbol, and when a retry is offered. Small coroutines stand
 * in for operations that succeed, fail or send a real request to the held transport. Work moves
 * forward when a test calls run() or advance(), so a toast's end can be checked to the
 * millisecond. The last tests follow failures that change more than toasts: an ended session and
 * an inbox item whose answer is refused.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Store/WorkspaceError.h"

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::Tone;

Task<void> succeed()
{
    co_return;
}

// The co_return is never reached but makes this function a coroutine. Without it the exception
// would leave the call itself instead of being raised inside the task that the model awaits.
Task<void> failWith(std::exception_ptr error)
{
    std::rethrow_exception(error);
    co_return;
}

// An operation is a factory: each call builds a new task, which a retry needs because a finished
// coroutine cannot run again. The error is captured by value so that it outlives this call.
app::AppModel::Operation failing(WorkspaceError error)
{
    return [error] { return failWith(std::make_exception_ptr(error)); };
}

WorkspaceError apiError(int status, std::string code = "refused", std::string message = "Refused.")
{
    return WorkspaceError::api(APIError(status, std::move(code), std::move(message)));
}

// The store is taken by value, so the coroutine frame shares ownership of it while the request is
// held.
Task<void> sendAnswer(std::shared_ptr<WorkspaceStore> store)
{
    co_await store->request(namedEndpoint("questions/5/answer"));
}

std::vector<std::string> messages(const app::AppModel& model)
{
    std::vector<std::string> texts;
    for (const auto& toast : model.toasts()) texts.push_back(toast.message);
    return texts;
}

TEST_F(AppModelTest, KeepsTheThreeNewestToastsEachForItsDwellTime)
{
    // Times from the start: "one" would end at 3.5 s and "two" at 6 s. "three" and "four" are
    // shown at 1 s and end at 4.5 s and 7 s. The fourth toast exceeds the limit of three, so the
    // oldest, "one", is dropped early.
    model->showToast("one", Tone::positive);   // 3.5 s
    model->showToast("two", Tone::error);      // 6 s
    advance(1s);
    model->showToast("three", Tone::neutral);  // 3.5 s, until 4.5 s
    model->showToast("four", Tone::info, "star");
    EXPECT_EQ(messages(*model), (std::vector<std::string>{"two", "three", "four"}));
    EXPECT_EQ(model->toasts()[2].symbol, "star");
    // Shown without a symbol, so this is the default for the neutral tone.
    EXPECT_EQ(model->toasts()[1].symbol, "circle.dashed");

    // The first toast's removal comes after it was pushed out and removes nothing.
    AppChangeRecorder changes(*model);
    // The clock now reads 3.5 s, the moment at which "one" was due to go.
    advance(2500ms);
    EXPECT_EQ(changes.count(app::AppProperty::toasts), 0u);
    advance(1s);
    EXPECT_EQ(messages(*model), (std::vector<std::string>{"two", "four"}));
    // This reaches 6 s, the end of "two"; the next second reaches 7 s, the end of "four".
    advance(1500ms);
    EXPECT_EQ(messages(*model), std::vector<std::string>{"four"});
    advance(1s);
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(AppModelTest, DwellTimes)
{
    const app::ToastAction action{"Undo", [] { return succeed(); }};
    struct Case {
        Tone tone;
        bool withAction;
        Duration dwell;
    };
    // An action lengthens the short dwell: a positive toast stays 3.5 s alone but 6 s with a
    // button to press.
    const std::vector<Case> cases = {
        {Tone::positive, false, 3500ms}, {Tone::neutral, false, 3500ms}, {Tone::attention, false, 6s},
        {Tone::error, false, 6s},        {Tone::info, false, 6s},         {Tone::positive, true, 6s},
    };
    for (const auto& c : cases) {
        model->showToast("toast", c.tone, std::nullopt, c.withAction ? std::optional(action) : std::nullopt);
        // Checking 1 ms before the end and again at the end fixes the dwell from both sides. Each
        // toast is gone before the next case, so the size of 1 holds throughout.
        advance(c.dwell - 1ms);
        EXPECT_EQ(model->toasts().size(), 1u);
        advance(1ms);
        EXPECT_TRUE(model->toasts().empty());
    }
}

TEST_F(AppModelTest, PerformShowsTheSuccessMessageOnlyWhenGiven)
{
    auto quiet = start(model->perform(std::nullopt, [] { return succeed(); }));
    run();
    EXPECT_TRUE(quiet.result());
    EXPECT_TRUE(model->toasts().empty());

    // An empty string still counts as a given message and shows a toast; nullopt is what keeps a
    // success silent.
    auto told = start(model->perform(std::string(), [] { return succeed(); }));
    run();
    EXPECT_TRUE(told.result());
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].tone, Tone::positive);
    EXPECT_EQ(model->toasts()[0].symbol, "checkmark.circle");
}

TEST_F(AppModelTest, AnErrorOfAnotherKindShowsItsOwnDescriptionWithoutRetry)
{
    // The exception is not a WorkspaceError, so its what() text becomes the message. Although the
    // call is the retryable one, no action is offered for it.
    auto failed = start(model->performRetryable(std::nullopt, [] {
        return failWith(std::make_exception_ptr(std::runtime_error("Disk full.")));
    }));
    run();
    EXPECT_FALSE(failed.result());
    ASSERT_EQ(model->toasts().size(), 1u);
    const auto& toast = model->toasts()[0];
    EXPECT_EQ(toast.message, "Disk full.");
    EXPECT_EQ(toast.tone, Tone::error);
    EXPECT_EQ(toast.symbol, "exclamationmark.octagon");
    EXPECT_FALSE(toast.action);
}

TEST_F(AppModelTest, OnlyFailuresThatARetryMayMendOfferTryAgain)
{
    // Statuses 408 and 429 are retryable although they lie in the 400 range, and 599 checks the
    // upper end of the 500 range. The other 4xx cases would be refused again for the same request.
    const std::vector<std::pair<WorkspaceError, bool>> cases = {
        {apiError(408), true},
        {apiError(429), true},
        {apiError(500), true},
        {apiError(503), true},
        {apiError(599), true},
        {WorkspaceError::unreadableResponse("bad"), true},
        {WorkspaceError::offline(), true},
        {apiError(400), false},
        {apiError(404), false},
        {apiError(409), false},
        {apiError(422, "sample_read_only", "Read-only."), false},
    };
    for (const auto& [error, retryable] : cases) {
        // No time passes between the cases, so the previous toast would still be there and break
        // the size check.
        model->setToasts({});
        auto failed = start(model->performRetryable(std::nullopt, failing(error)));
        run();
        EXPECT_FALSE(failed.result());
        ASSERT_EQ(model->toasts().size(), 1u) << error.code();
        const auto& action = model->toasts()[0].action;
        EXPECT_EQ(action.has_value(), retryable) << error.code() << " " << error.message();
        if (action) {
            EXPECT_EQ(action->title, "Try again");
        }
    }
}

TEST_F(AppModelTest, TryAgainRunsTheSameOperationWithTheSameMessage)
{
    int attempts = 0;
    // The counter is captured by reference, so copies of the operation kept in a toast's action
    // share one count. Attempts 1 and 2 fail as offline and attempt 3 succeeds.
    app::AppModel::Operation operation = [&attempts] {
        return ++attempts < 3 ? failWith(std::make_exception_ptr(WorkspaceError::offline())) : succeed();
    };
    start(model->performRetryable(std::string("Saved."), operation));
    run();
    // The action is an optional, so it is asserted before it is dereferenced. back() picks the
    // newest toast, as earlier ones may still be showing.
    ASSERT_TRUE(model->toasts().back().action);
    start(model->toasts().back().action->run());
    run();
    EXPECT_EQ(attempts, 2);
    // A retry that fails offers another retry, so the chain goes on until an attempt succeeds or
    // is refused for good.
    ASSERT_TRUE(model->toasts().back().action);
    start(model->toasts().back().action->run());
    run();
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(model->toasts().back().message, "Saved.");
    EXPECT_EQ(model->toasts().back().tone, Tone::positive);
}

TEST_F(AppModelTest, ErrorsAreShownByTheirCode)
{
    const app::ToastAction given{"Again", [] { return succeed(); }};
    struct Case {
        WorkspaceError error;
        Tone tone;
        std::string symbol;
        bool keepsAction;
        std::string message;
    };
    // Three cases share status 422 or an offline meaning and are told apart by code. An "offline"
    // code sent by the server looks like the local one but keeps the server's message. Sample data
    // drops even an action the caller gave, and the detail "bad" of an unreadable response is not
    // shown.
    const std::vector<Case> cases = {
        {WorkspaceError::offline(), Tone::neutral, "wifi.slash", true,
         "Offline. Changes need a connection, so nothing was changed."},
        {apiError(422, "sample_read_only", "Sample data is read-only."), Tone::neutral, "lock", false,
         "Sample data is read-only."},
        {apiError(422, "offline", "Server says offline."), Tone::neutral, "wifi.slash", true, "Server says offline."},
        {apiError(409, "stage_locked", "That stage is locked."), Tone::attention, "exclamationmark.circle", true,
         "That stage is locked."},
        {WorkspaceError::unreadableResponse("bad"), Tone::error, "exclamationmark.octagon", true,
         "The server sent a response Kestrove could not read. Nothing was changed."},
    };
    for (const auto& c : cases) {
        model->setToasts({});
        model->showError(c.error, given);
        ASSERT_EQ(model->toasts().size(), 1u);
        const auto& toast = model->toasts()[0];
        EXPECT_EQ(toast.tone, c.tone) << c.message;
        EXPECT_EQ(toast.symbol, c.symbol);
        EXPECT_EQ(toast.action.has_value(), c.keepsAction) << c.message;
        EXPECT_EQ(toast.message, c.message);
    }
}

TEST_F(AppModelTest, AnOfflineFailureStaysLongerWhenItOffersARetry)
{
    // Both toasts are neutral and appear at the same moment. The plain one ends at 3.5 s, while
    // the one with a retry lasts the 2.5 s more that make up 6 s.
    start(model->perform(std::nullopt, failing(WorkspaceError::offline())));
    start(model->performRetryable(std::nullopt, failing(WorkspaceError::offline())));
    run();
    advance(3500ms);
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_TRUE(model->toasts()[0].action);
    advance(2500ms);
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(AppModelTest, AnEndedSessionSignsOutOfTheWorkspaceOnce)
{
    // While the app is still launching there is no workspace to leave, so the error changes
    // neither the phase nor the toasts.
    model->showError(WorkspaceError::sessionEnded());
    EXPECT_TRUE(model->toasts().empty());
    EXPECT_EQ(model->phase(), app::AppPhase::launching);

    model->setPhase(app::AppPhase::workspace);
    model->setPath({{12}});
    // The same ending arrives here as a server error with the code "session_ended". It is
    // recognised inside perform, and the server's "Gone." gives way to a fixed message.
    start(model->perform(std::nullopt, failing(apiError(401, "session_ended", "Gone."))));
    run();
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
    EXPECT_TRUE(model->path().empty());
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].message, "Your session ended. Sign in to continue.");
    EXPECT_EQ(model->toasts()[0].tone, Tone::attention);

    // The model is already signed out, so a repeated report, as from several requests failing
    // together, adds no second toast.
    model->sessionEnded();
    EXPECT_EQ(model->toasts().size(), 1u);
    advance(6s);
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(AppModelTest, ASettledInboxItemHidesAtOnceAndReturnsWhenTheAnswerFails)
{
    const std::string key = "question-5";
    const auto store = model->store();
    // Each call sends a new request through the same store, which lets the test count requests to
    // see whether an operation ran.
    app::AppModel::Operation answer = [store] { return sendAnswer(store); };

    auto first = start(model->settleInboxItem(key, std::string("Answered."), answer));
    run();
    // The request is still held at this point, so the key was hidden before any answer came.
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{key});
    // A key that is already settled is turned away: the result is false and the operation does not
    // run, so the transport still has one request.
    auto second = start(model->settleInboxItem(key, std::nullopt, answer));
    run();
    EXPECT_FALSE(second.result());
    EXPECT_EQ(transport->requests().size(), 1u);

    // The refusal takes the key out of the settled set, and the server's message becomes the
    // toast. Removing the key is also what allows the third call to settle it again.
    transport->respond(HTTPMethod::get, "questions/5/answer", 422,
                       R"({"error":{"code":"closed","message":"That question is closed."}})");
    run();
    EXPECT_FALSE(first.result());
    EXPECT_TRUE(model->settledInboxKeys().empty());
    EXPECT_EQ(messages(*model), std::vector<std::string>{"That question is closed."});

    auto third = start(model->settleInboxItem(key, std::string("Answered."), answer));
    run();
    transport->respond(HTTPMethod::get, "questions/5/answer", 200, namedBody("ok"));
    run();
    EXPECT_TRUE(third.result());
    // After a success the key stays in the set, so the item remains hidden.
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{key});
    EXPECT_EQ(model->toasts().back().message, "Answered.");
}

} // namespace
} // namespace kestrove::test
