/*
 * Checks how answering an inbox item hides it, refuses a second answer for the same key, and then
 * keeps it hidden or shows it again, depending on the outcome. The store tracks keys being sent
 * and keys answered, and the shown inbox is the received one without the items of either kind.
 * Each test starts with items A and B; the fixture's helpers start an answer and run the executor,
 * so its request is normally held when they return.
 */
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/Store/WorkspaceStoreInbox.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

Inbox inboxOf(std::vector<std::string> keys)
{
    Inbox inbox;
    inbox.generatedAt = at("2026-03-01T09:00:00Z");
    for (auto& key : keys) {
        InboxItem item;
        item.key = std::move(key);
        inbox.items.push_back(std::move(item));
    }
    return inbox;
}

// A missing inbox reads as an empty list, so a check against no keys can't tell the two apart.
std::vector<std::string> shownKeys(const std::optional<Inbox>& inbox)
{
    std::vector<std::string> keys;
    if (inbox)
        for (const auto& item : inbox->items) keys.push_back(item.key);
    return keys;
}

// An answer whose result nobody reads.
Task<void> sendOnly(std::shared_ptr<WorkspaceStore> store, std::string path)
{
    co_await store->send(namedEndpoint(std::move(path)));
}

class InboxAnswersTest : public LoadsTest {
protected:
    void SetUp() override
    {
        LoadsTest::SetUp();
        store->setReceivedInbox(inboxOf({"A", "B"}));
    }

    TaskHandle<Answered<Named>> answer(std::optional<std::string> key, std::string path)
    {
        // The send is built here but goes out only when the store awaits it, which is why a
        // refused answer leaves no request behind.
        auto handle = start(store->answerInboxItem(std::move(key), store->send(namedEndpoint(path))));
        run();
        return handle;
    }
    TaskHandle<void> answerOnly(std::optional<std::string> key, std::string path)
    {
        auto handle = start(store->answerInboxItem(std::move(key), sendOnly(store, std::move(path))));
        run();
        return handle;
    }
    // Puts a second between the start of a load and an answer, so that the two times differ.
    void later() { executor->advance(std::chrono::seconds(1)); }
};

TEST_F(InboxAnswersTest, ASecondAnswerForAKeyOnItsWayIsRefusedAndNeverSent)
{
    auto first = answer("A", "answers/1");
    EXPECT_TRUE(store->isSendingInboxAnswer("A"));
    EXPECT_EQ(shownKeys(store->inbox()), std::vector<std::string>{"B"});

    auto second = answer("A", "answers/2");
    ASSERT_TRUE(second.done());
    // This 409 is made by the store itself, in the form of a server error, so callers can handle
    // both alike.
    EXPECT_EQ(WorkspaceError::from(failureOf(second)),
              WorkspaceError::api(APIError(409, "already_sending", "That answer is already on its way.")));
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "answers/2").empty());

    // Answers without a key are never held back.
    auto loose1 = answerOnly(std::nullopt, "loose");
    auto loose2 = answerOnly(std::nullopt, "loose");
    EXPECT_EQ(transport->requests(HTTPMethod::get, "loose").size(), 2u);
    // Answers without a key leave no trace in the set: two are under way, yet A is its only entry.
    EXPECT_TRUE(store->sendingInboxKeys().contains("A"));
    EXPECT_EQ(store->sendingInboxKeys().size(), 1u);

    transport->respond(HTTPMethod::get, "answers/1", 200, namedBody("decided"));
    run();
    EXPECT_EQ(first.result().value.name, "decided");
    // The key passes from sending to answered, so A stays hidden throughout.
    EXPECT_FALSE(store->isSendingInboxAnswer("A"));
    EXPECT_TRUE(store->answeredInboxKeys().contains("A"));
    EXPECT_EQ(shownKeys(store->inbox()), std::vector<std::string>{"B"});
    // The standing follow-up reloads run.
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "overview"));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "inbox"));
}

TEST_F(InboxAnswersTest, AFailedAnswerFreesTheKeyAndShowsTheItemAgain)
{
    auto failing = answerOnly("A", "answers/1");
    transport->respond(HTTPMethod::get, "answers/1", 422, R"({"error":{"code":"invalid","message":"No."}})");
    run();
    ASSERT_TRUE(failing.done());
    EXPECT_EQ(WorkspaceError::from(failureOf(failing)), WorkspaceError::api(APIError(422, "invalid", "No.")));
    EXPECT_TRUE(store->sendingInboxKeys().empty());
    EXPECT_TRUE(store->answeredInboxKeys().empty());
    EXPECT_TRUE(store->followUps().empty());
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "overview").empty());
    // A returns to its old place ahead of B, because hiding never took it out of the received
    // inbox.
    EXPECT_EQ(shownKeys(store->inbox()), (std::vector<std::string>{"A", "B"}));

    // The key is free for the next try.
    answer("A", "answers/2");
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "answers/2"));
}

TEST_F(InboxAnswersTest, AnAnsweredItemStaysHiddenUntilAnInboxAskedForAfterTheAnswerArrives)
{
    auto earlierLoad = start(store->loadInbox());
    run();
    later();
    answer("A", "answers/1");
    transport->respond(HTTPMethod::get, "answers/1", 200, namedBody("decided"));
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::get, "inbox").size(), 2u); // the follow-up's reload

    // Begun before the answer, the earlier load still lists it.
    transport->respond(HTTPMethod::get, "inbox", 200, encodeJSON(inboxOf({"A", "B", "C"})));
    run();
    // The received inbox takes the older list as it came. Only the shown one is filtered, so the
    // new item C appears while A stays hidden.
    EXPECT_EQ(shownKeys(store->receivedInbox()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(shownKeys(store->inbox()), (std::vector<std::string>{"B", "C"}));
    EXPECT_TRUE(store->answeredInboxKeys().contains("A"));

    // This answers the reload that began after the answer. Its list already reflects the decision,
    // so the mark on A is dropped.
    transport->respond(HTTPMethod::get, "inbox", 200, encodeJSON(inboxOf({"B", "C"})));
    run();
    EXPECT_TRUE(store->answeredInboxKeys().empty());
    EXPECT_EQ(shownKeys(store->inbox()), (std::vector<std::string>{"B", "C"}));
}

TEST_F(InboxAnswersTest, AnAnswerEndingAfterACompanyChangeMarksNothing)
{
    answer("A", "answers/1");
    store->reset();
    store->setReceivedInbox(inboxOf({"A"}));
    // The reset freed the key: this answer for A is sent, though the first one has not ended.
    auto again = answer("A", "answers/2");
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "answers/2"));

    transport->respond(HTTPMethod::get, "answers/1", 200, namedBody("old company"));
    run();
    EXPECT_TRUE(store->answeredInboxKeys().empty());
    // A is still being sent for answers/2. If the old answer's end cleared the key by name alone,
    // it would free A too early and let a duplicate through.
    EXPECT_TRUE(store->isSendingInboxAnswer("A"));
}

} // namespace
} // namespace kestrove::test
