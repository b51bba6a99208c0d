/*
 * Checks what the app's own links do in each state of the app. handleURL() either acts at once or
 * holds the link: a connect link in pendingConnect, the others in pendingAppLink. Held connect
 * links are taken up by retryHeldLinks() when the workspace opens, and held app links when the
 * sheet in their way closes. A connect link goes first, so an app link waits behind it. Links for
 * another server and links in the sample data are not held.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Records/Inbox.h"

#include <QSignalSpy>

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::Destination;
using app::TaskRoute;
using app::WorkspaceSheet;

// The model's own server is the built-in one.
constexpr const char* connectHere = "kestrove://connect?server=https://app.example.test&request=req-1";
constexpr const char* taskHere = "kestrove://task/42?server=https://app.example.test";
// The link names the question's Task as well, which is where it leads when the question cannot be
// shown in the inbox.
constexpr const char* questionHere = "kestrove://question/5?task=42&server=https://app.example.test";

// The sheet a connect link to the model's own server is expected to open.
WorkspaceSheet connectSheet(std::string requestId = "req-1")
{
    return {WorkspaceSheet::ConnectAgent{{"https://app.example.test", std::move(requestId)}}};
}

const WorkspaceSheet invite{WorkspaceSheet::Invite{}};

class AppModelLinksTest : public AppModelTest {
protected:
    // Puts the item into the store directly, so the inbox is filled without a request.
    void inboxWith(std::string key)
    {
        Inbox inbox;
        InboxItem item;
        item.key = std::move(key);
        item.kind = InboxKind::question;
        inbox.items = {item};
        model->store()->setReceivedInbox(inbox);
    }
};

TEST_F(AppModelLinksTest, AConnectLinkDuringLaunchWaitsForTheLaunchToEnd)
{
    model->handleURL(connectHere);
    EXPECT_EQ(model->pendingConnect(), (ConnectLink{"https://app.example.test", "req-1"}));
    EXPECT_EQ(model->sheet(), std::nullopt);

    // Ending signed out holds it again, for after the sign-in.
    model->setPhase(app::AppPhase::signedOut);
    // A retry while signed out must not use the link up, since the one after the sign-in still
    // needs it.
    model->retryHeldLinks();
    EXPECT_TRUE(model->pendingConnect());
    EXPECT_EQ(model->sheet(), std::nullopt);

    enterWorkspace();
    // Opened here so the retry can be seen to close it, as the sheet would otherwise share the
    // screen with it.
    model->setIsCommandBarPresented(true);
    model->retryHeldLinks();
    EXPECT_EQ(model->pendingConnect(), std::nullopt);
    EXPECT_EQ(model->sheet(), connectSheet());
    EXPECT_FALSE(model->isCommandBarPresented());
}

TEST_F(AppModelLinksTest, SignedOutAConnectLinkClosesTheSheetAndWaitsForTheSignIn)
{
    model->setPhase(app::AppPhase::signedOut);
    model->setSheet(invite);
    model->handleURL(connectHere);
    EXPECT_TRUE(model->pendingConnect());
    EXPECT_EQ(model->sheet(), std::nullopt);
}

TEST_F(AppModelLinksTest, AConnectLinkOfAnotherServerExplainsWithItsHost)
{
    enterWorkspace();
    model->setIsCommandBarPresented(true);
    model->handleURL("kestrove://connect?server=https://Work.Example.test:8443&request=req-1");
    EXPECT_EQ(model->sheet(), (WorkspaceSheet{WorkspaceSheet::ConnectOtherServer{"work.example.test:8443"}}));
    EXPECT_EQ(model->pendingConnect(), std::nullopt);
    EXPECT_FALSE(model->isCommandBarPresented());
}

TEST_F(AppModelLinksTest, TheSampleDataCannotConnectAgents)
{
    enterWorkspace();
    model->setIsSample(true);
    model->handleURL(connectHere);
    EXPECT_EQ(model->sheet(), std::nullopt);
    // The link is refused for good and not held, so it cannot come back after the sample data is
    // left.
    EXPECT_EQ(model->pendingConnect(), std::nullopt);
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].message, "Sample data cannot connect agents.");
    EXPECT_EQ(model->toasts()[0].symbol, "lock");
    EXPECT_EQ(model->toasts()[0].tone, app::Tone::neutral);
}

TEST_F(AppModelLinksTest, TheSameRequestAgainReopensItsSheetUnlessAnotherWasOpenedMeanwhile)
{
    enterWorkspace();
    model->handleURL(connectHere);
    // The first link opens the sheet, the second closes it and opens it again 100 ms later: still
    // closed after 99 ms, open after one more.
    model->handleURL(connectHere);
    EXPECT_EQ(model->sheet(), std::nullopt);
    advance(99ms);
    EXPECT_EQ(model->sheet(), std::nullopt);
    advance(1ms);
    EXPECT_EQ(model->sheet(), connectSheet());

    model->handleURL(connectHere);
    // Another sheet is opened within the 100 ms, and the delayed reopening must not replace it.
    model->setSheet(invite);
    advance(1s);
    EXPECT_EQ(model->sheet(), invite);

    // Another request simply replaces the sheet shown.
    model->handleURL("kestrove://connect?server=https://app.example.test&request=req-2");
    EXPECT_EQ(model->sheet(), connectSheet("req-2"));
}

TEST_F(AppModelLinksTest, OnlyTheAppsOwnLinksBringItToTheFront)
{
    // The spy has to exist before the first link, as it counts signals from its creation on.
    // Neither a web address nor an unknown kind of kestrove link may raise one.
    QSignalSpy activations(model.get(), &app::AppModel::activationRequested);
    model->handleURL("https://app.example.test/tasks/42");
    model->handleURL("kestrove://elsewhere/42");
    EXPECT_EQ(activations.count(), 0);

    // An open link does nothing more, also in the sample data.
    enterWorkspace();
    model->setIsSample(true);
    model->handleURL("kestrove://open");
    EXPECT_EQ(activations.count(), 1);
    EXPECT_EQ(model->destination(), Destination::overview());
    // The sample data refuses this link, yet the app still comes to the front, where the toast
    // explains why. The count runs on from 1 to 2.
    model->handleURL(connectHere);
    EXPECT_EQ(activations.count(), 2);
}

TEST_F(AppModelLinksTest, AnAppLinkWaitsForTheSheetToCloseUntilItIsStale)
{
    struct Case {
        Duration waited;
        bool acted;
    };
    // The limit is 300 seconds and does not belong to the valid time: a link held for 299 seconds
    // still opens its Task, one held for 300 does not.
    for (const auto& c : {Case{299s, true}, Case{300s, false}}) {
        enterWorkspace();
        // Both cases share the model, so the page opened by the first has to be removed before the
        // second.
        model->setPath({});
        model->setSheet(invite);
        model->handleURL(taskHere);
        EXPECT_TRUE(model->path().empty());
        // The age of a link is measured on the wall clock, so moving that clock is enough and no
        // timer has to fire.
        wall->advance(c.waited);
        // Closing the sheet is itself what takes up the held link; no other call is needed.
        model->setSheet(std::nullopt);
        EXPECT_EQ(model->path() == std::vector<TaskRoute>{{42}}, c.acted);
        // Used up either way.
        EXPECT_FALSE(model->pendingAppLink());
    }
}

TEST_F(AppModelLinksTest, AppLinksWaitForTheWorkspaceAndForAHeldConnectLink)
{
    model->handleURL(taskHere); // launching
    EXPECT_TRUE(model->pendingAppLink());
    model->setPendingConnect(ConnectLink{"https://app.example.test", "req-1"});
    enterWorkspace();
    // In the workspace and with no sheet open, the held connect link alone keeps the app link
    // waiting.
    model->handlePendingAppLink();
    EXPECT_TRUE(model->pendingAppLink());
    EXPECT_TRUE(model->path().empty());

    // The workspace opening decides the connect link first, which opens its sheet.
    model->retryHeldLinks();
    EXPECT_EQ(model->sheet(), connectSheet());
    EXPECT_TRUE(model->pendingAppLink());
    // With the connect sheet gone, nothing is in the way and the Task opens at last.
    model->setSheet(std::nullopt);
    EXPECT_EQ(model->path(), std::vector<TaskRoute>{{42}});
}

TEST_F(AppModelLinksTest, AppLinksOfAnotherServerOrInTheSampleDataAreDropped)
{
    enterWorkspace();
    model->handleURL("kestrove://task/42?server=https://other.example.test");
    EXPECT_FALSE(model->pendingAppLink());
    EXPECT_TRUE(model->path().empty());

    model->setIsSample(true);
    // Same server this time, so the sample data alone is the reason for dropping it.
    model->handleURL(taskHere);
    EXPECT_FALSE(model->pendingAppLink());
    EXPECT_TRUE(model->path().empty());
}

TEST_F(AppModelLinksTest, ATaskLinkOpensThePageOnTopOfTheOverview)
{
    enterWorkspace();
    // Another place with a page open, to show that the link replaces both and does not add its
    // page to the path.
    model->navigate(Destination::project(4));
    model->setPath({{7}});
    model->handleURL(taskHere);
    EXPECT_EQ(model->destination(), Destination::overview());
    EXPECT_EQ(model->path(), std::vector<TaskRoute>{{42}});

    // Already on top: only the command bar closes.
    model->navigate(Destination::project(4));
    model->setPath({{7}, {42}});
    model->setIsCommandBarPresented(true);
    // Task 42 is the last entry of {7, 42} and so already on top. Going to the overview here would
    // lose the Project and page 7 beneath it.
    model->handleURL(taskHere);
    EXPECT_FALSE(model->isCommandBarPresented());
    EXPECT_EQ(model->destination(), Destination::project(4));
    EXPECT_EQ(model->path(), (std::vector<TaskRoute>{{7}, {42}}));
}

TEST_F(AppModelLinksTest, AQuestionLinkFocusesItsInboxItem)
{
    enterWorkspace();
    inboxWith("question-5");
    model->setIsCommandBarPresented(true);
    model->handleURL(questionHere);
    EXPECT_EQ(model->focusedInboxKey(), "question-5");
    EXPECT_EQ(model->destination(), Destination::decisions());
    EXPECT_FALSE(model->isCommandBarPresented());
    // The item was already in the store, so the inbox is not loaded again.
    EXPECT_EQ(sent(HTTPMethod::get, "inbox"), 0u);
}

TEST_F(AppModelLinksTest, AQuestionMissingFromTheInboxIsLookedForOnceMore)
{
    struct Case {
        const char* name;
        std::string reloadedKey;
        bool focused;
    };
    const std::vector<Case> cases = {
        {"found after the reload", "question-5", true},
        {"still missing", "question-6", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeModel();
        enterWorkspace();
        model->handleURL(questionHere);
        run();
        EXPECT_EQ(model->destination(), Destination::overview());
        // The item is put in place by hand while the request is held, and the request is then
        // answered with an error. What counts is thus the store's inbox after the reload, not
        // whether the reload succeeded.
        inboxWith(c.reloadedKey);
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "inbox", 500));
        run();
        EXPECT_EQ(model->focusedInboxKey().has_value(), c.focused);
        EXPECT_EQ(model->destination(), c.focused ? Destination::decisions() : Destination::overview());
        // When question 5 is still missing, the link falls back to its Task, 42, and does not look
        // a third time.
        EXPECT_EQ(model->path(), c.focused ? std::vector<TaskRoute>{} : std::vector<TaskRoute>{{42}});
    }
}

TEST_F(AppModelLinksTest, AfterTheReloadNothingHappensOutsideTheWorkspace)
{
    enterWorkspace();
    model->handleURL(questionHere);
    run();
    // The sign-out happens while the reload is under way, so the phase has to be checked again
    // after the wait; otherwise the fallback would open Task 42 on a signed-out app.
    model->setPhase(app::AppPhase::signedOut);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "inbox", 500));
    run();
    EXPECT_TRUE(model->path().empty());
}

TEST_F(AppModelLinksTest, AGuestsQuestionLinkOpensTheTask)
{
    enterWorkspace(9, 3, CompanyRole::guest);
    // The question is in the inbox, so the guest role alone sends the link to the Task.
    inboxWith("question-5");
    model->handleURL(questionHere);
    EXPECT_EQ(model->focusedInboxKey(), std::nullopt);
    EXPECT_EQ(model->path(), std::vector<TaskRoute>{{42}});
}

} // namespace
} // namespace kestrove::test
