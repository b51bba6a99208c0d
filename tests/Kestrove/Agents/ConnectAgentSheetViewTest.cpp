/*
 * Drives the sheet that approves or denies an agent's connection request, from loading to closing.
 * Two held transports stand in for the outside: transport carries calls to the server, and
 * callbackTransport carries the delivery to the agent's own callback address. A request waits
 * until a test answers it, and run() then lets the view react, so the tests can look at the sheet
 * between steps. Expectations read the view's face or the labels and buttons looked up by name.
 */
#include "Kestrove/Agents/ConnectAgentSheetView.h"

#include "KestroveKit/Copy/CopyAgents.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"

#include <QLabel>
#include <QPushButton>

#include "Platform/NlohmannJSON.h"

namespace kestrove::test {
namespace {

using app::ConnectAgentFace;
using app::ConnectAgentSheetView;
using app::WorkspaceSheet;
using json = nlohmann::json;

// Expiry is judged against the fixture's clock, not by status: the default of 10:10 still counts
// as open, while 09:59 gives a lapsed request whose status says pending.
std::string requestJSON(const char* expiresAt = "2026-03-05T10:10:00Z")
{
    return json{{"agent_authorization",
                 {{"agent_name", "Claude Code"},
                  {"client_name", "claude-code"},
                  {"redirect_host", "agent.example.test"},
                  {"is_local", true},
                  {"expires_at", expiresAt},
                  {"status", "pending"}}}}
        .dump();
}

class ConnectAgentSheetViewTest : public AppModelTest {
protected:
    std::shared_ptr<HeldTransport> callbackTransport = std::make_shared<HeldTransport>();
    std::unique_ptr<ConnectAgentSheetView> view;

    // Builds a new sheet over the same model and replaces the one from an earlier call, so a test
    // can loop over several sheets. openWithSystem is stubbed to report success and opens nothing.
    ConnectAgentSheetView& show(const WorkspaceSheet& sheet)
    {
        app::ConnectAgentSheet::Services services;
        services.store = model->store();
        services.callbackTransport = callbackTransport;
        services.openWithSystem = [](const URL&) { return true; };
        services.clock = wall;
        view = std::make_unique<ConnectAgentSheetView>(*model, sheet, std::move(services));
        view->show();
        run();
        return *view;
    }

    // Shows the request of "req-1", loaded.
    ConnectAgentSheetView& showReady()
    {
        show({WorkspaceSheet::ConnectAgent{{builtInServer, "req-1"}}});
        // EXPECT is needed here: gtest's ASSERT macros return without a value, which doesn't
        // compile in a function that returns a reference.
        EXPECT_TRUE(transport->respond(HTTPMethod::get, "agent_authorizations/req-1", 200, requestJSON()));
        run();
        return *view;
    }

    // A label that isn't shown gives a null QString, which Qt treats as equal to an empty one. To
    // check that a label is gone, use shownChild itself.
    QString shownText(const char* name) const
    {
        auto* label = shownChild<QLabel>(*view, name);
        return label ? label->text() : QString();
    }
    QPushButton* button(const char* name) const { return shownChild<QPushButton>(*view, name); }

    void signInWithAddress()
    {
        signIn();
        auto account = *model->store()->account();
        account.emailAddress = "person@example.test";
        model->store()->setAccount(account);
    }

    // The view goes first, while the model it refers to still exists. Requests still held by
    // callbackTransport are answered next, and the base fixture, which provides the model and
    // executor, comes last.
    void TearDown() override
    {
        view.reset();
        answerEveryHeldRequest(*callbackTransport, *executor);
        AppModelTest::TearDown();
    }
};

TEST_F(ConnectAgentSheetViewTest, AShownRequestSaysWhoConnectsWhereAndOffersTheAnswers)
{
    signInWithAddress();
    show({WorkspaceSheet::ConnectAgent{{builtInServer, "req-1"}}});
    EXPECT_EQ(view->face().title, "Connect an agent");
    EXPECT_EQ(shownText("busy"), QStringLiteral("Loading the request"));
    EXPECT_FALSE(button("approveButton"));

    ASSERT_TRUE(transport->respond(HTTPMethod::get, "agent_authorizations/req-1", 200, requestJSON()));
    run();
    // The whole face is compared, so an unexpected change in another field fails too. Because
    // is_local is true, the last row reads "This computer" and not the redirect_host from the
    // JSON.
    ConnectAgentFace ready;
    ready.title = "Connect Claude Code";
    ready.statement = Copy::Agents::willWorkAs("Claude Code", "Person");
    ready.rows = {{"Account", "person@example.test"}, {"Server", "app.example.test"}, {"Returns to", "This computer"}};
    ready.listsPowers = true;
    ready.answers = true;
    EXPECT_EQ(view->face(), ready);
    EXPECT_EQ(shownText("title"), QStringLiteral("Connect Claude Code"));
    EXPECT_TRUE(button("denyButton"));
    EXPECT_FALSE(button("closeButton"));
    ASSERT_TRUE(button("approveButton"));

    button("approveButton")->click();
    // Checked before run(): the click itself has to show the busy state and take the button away,
    // so the same answer can't be pressed twice.
    EXPECT_EQ(shownText("busy"), QStringLiteral("Connecting"));
    EXPECT_FALSE(button("approveButton"));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "agent_authorizations/req-1/approve", 200,
                                   callbackJSON("http://127.0.0.1:53682/callback")));
    run();
    EXPECT_TRUE(view->isVisible()) << "the agent does not have the answer yet";
    HTTPResponse taken;
    taken.status = 200;
    callbackTransport->respondAt(0, taken);
    run();
    EXPECT_EQ(view->result(), QDialog::Accepted);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(ConnectAgentSheetViewTest, AnAnswerThatDidNotGoThroughShowsTheProblemAndMayBeTriedAgain)
{
    showReady();
    button("denyButton")->click();
    run();
    ASSERT_TRUE(transport->fail(HTTPMethod::post, "agent_authorizations/req-1/deny", "no route"));
    run();
    EXPECT_TRUE(view->isVisible());
    // The server never took this denial, so the request is still open and the deny button comes
    // back beside the problem.
    EXPECT_EQ(shownText("problem"), QStringLiteral("Offline. Changes need a connection, so nothing was changed."));
    ASSERT_TRUE(button("denyButton"));

    button("denyButton")->click();
    EXPECT_FALSE(shownChild<QLabel>(*view, "problem"));
    run();
    // This callback has its own scheme instead of http, and the sheet closes without an answer
    // from callbackTransport. A denial also ends as Accepted: the result says that an answer went
    // through, not which one.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "agent_authorizations/req-1/deny", 200,
                                   callbackJSON("claude-agent://denied")));
    run();
    EXPECT_EQ(view->result(), QDialog::Accepted);
}

TEST_F(ConnectAgentSheetViewTest, AStoppedSheetExplainsAndOnlyCloses)
{
    struct Case {
        const char* name;
        bool signedIn;
        std::function<void()> stop; // after the sheet is shown
        WorkspaceSheet sheet;
        std::string title;
        std::string statement;
    };
    const WorkspaceSheet connect{WorkspaceSheet::ConnectAgent{{builtInServer, "req-1"}}};
    const WorkspaceSheet otherServer{WorkspaceSheet::ConnectOtherServer{"work.example.test"}};
    // The inner lambda runs later, from the case table, so it keeps its own copies of status and
    // body.
    const auto answerLoad = [this](int status, std::string body) {
        return [this, status, body] {
            transport->respond(HTTPMethod::get, "agent_authorizations/req-1", status, body);
            run();
        };
    };
    // The server accepts the approval, but the agent's address refuses the callback. Unlike a
    // failed call to the server, this leaves nothing to try again.
    const auto approveUnreachable = [this] {
        transport->respond(HTTPMethod::get, "agent_authorizations/req-1", 200, requestJSON());
        run();
        button("approveButton")->click();
        run();
        transport->respond(HTTPMethod::post, "agent_authorizations/req-1/approve", 200,
                           callbackJSON("http://127.0.0.1:53682/callback"));
        run();
        callbackTransport->failAt(0, std::make_exception_ptr(TransportError("refused")));
        run();
    };
    // The title shows how far a case got. A lapsed request did load, so the name Claude Code is
    // known; a 403 brings no name, so the general title stays and the server's message becomes the
    // statement.
    const std::vector<Case> cases = {
        {"other server, signed in", true, [] {}, otherServer, "Connect an agent",
         "This request is for work.example.test. Kestrove is signed in to another server."},
        {"other server, signed out", false, [] {}, otherServer, "Connect an agent",
         "This request is for work.example.test. Kestrove uses another server."},
        {"lapsed", true, answerLoad(200, requestJSON("2026-03-05T09:59:00Z")), connect, "Connect Claude Code",
         "This request expired. Start again from the agent."},
        {"refused", true, answerLoad(403, R"({"error":{"code":"forbidden","message":"Not yours."}})"), connect,
         "Connect an agent", "Not yours."},
        {"agent gone", true, approveUnreachable, connect, "Connect Claude Code",
         "The agent stopped waiting. Start again from the agent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model. Without this reset, the signed-out case would inherit the
        // account of the case before it.
        model->store()->setAccount(std::nullopt);
        if (c.signedIn) signInWithAddress();
        show(c.sheet);
        c.stop();
        EXPECT_EQ(view->face().title, c.title);
        EXPECT_EQ(shownText("statement").toStdString(), c.statement);
        EXPECT_FALSE(button("approveButton"));
        auto* close = button("closeButton");
        ASSERT_TRUE(close);
        close->click();
        EXPECT_EQ(view->result(), QDialog::Rejected);
        EXPECT_FALSE(view->isVisible());
    }
}

} // namespace
} // namespace kestrove::test
