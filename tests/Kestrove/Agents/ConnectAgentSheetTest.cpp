/*
 * Takes the sheet that answers an agent's connection request through loading, approving and
 * denying, with transports that hold each request until the test answers it. Calls to the server
 * go through the store's transport, while the hand-back to the agent goes through a transport of
 * its own or the system's opener, so a test can tell which way an answer left. The usual order is
 * to start an operation, run the executor until its request is held, respond, and run again so
 * that the sheet takes the answer in.
 */
#include "Kestrove/Agents/ConnectAgentSheet.h"

#include "KestroveKit/API/URLSessionTransport.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "Platform/NlohmannJSON.h"

namespace kestrove::test {
namespace {

using app::ConnectAgentSheet;
using app::WorkspaceSheet;
using json = nlohmann::json;
using Notice = ConnectAgentSheet::Notice;
using Stage = ConnectAgentSheet::Stage;

// Names the server the store is signed in to; req-1 is the id in the paths the tests answer.
const WorkspaceSheet agentConnectSheet{WorkspaceSheet::ConnectAgent{{serverAddress, "req-1"}}};

// The default expiry is still ahead on the fixture's clock, whereas 10:00:00, used by the lapsed
// case, already counts as past.
json requestJSON(bool isLocal, const char* expiresAt = "2026-03-01T10:10:00Z")
{
    return {{"agent_authorization",
             {{"agent_name", "Claude Code"},
              {"client_name", "claude-code"},
              {"redirect_host", "agent.example.test"},
              {"is_local", isLocal},
              {"expires_at", expiresAt},
              {"status", "pending"}}}};
}

std::string errorJSON(const std::string& code, const std::string& message)
{
    return json{{"error", {{"code", code}, {"message", message}}}}.dump();
}

// The agent's name is left out where the sheet stopped before it could read the request.
Stage stopped(Notice::Expired notice, std::optional<std::string> agent = std::nullopt)
{
    return {Stage::Stopped{Notice{notice}, std::move(agent)}};
}

class ConnectAgentSheetTest : public LoadsTest {
protected:
    std::shared_ptr<HeldTransport> callbackTransport = std::make_shared<HeldTransport>();
    std::vector<std::string> opened;
    // Read when a link is opened, not when the sheet is made, so a test may change it at any time
    // before that.
    bool systemOpens = true;

    std::unique_ptr<ConnectAgentSheet> makeSheet(const WorkspaceSheet& sheet = agentConnectSheet)
    {
        ConnectAgentSheet::Services services;
        services.store = store;
        services.callbackTransport = callbackTransport;
        services.openWithSystem = [this](const URL& url) {
            opened.push_back(url.text);
            return systemOpens;
        };
        services.clock = wall;
        return std::make_unique<ConnectAgentSheet>(sheet, std::move(services));
    }

    // A sheet showing the loaded request.
    std::unique_ptr<ConnectAgentSheet> readySheet(bool isLocal = true)
    {
        auto sheet = makeSheet();
        // The first run sends the request, which must be held before respond can answer it; the
        // second lets the sheet read the answer.
        start(sheet->load());
        run();
        transport->respond(HTTPMethod::get, "agent_authorizations/req-1", 200, requestJSON(isLocal).dump());
        run();
        EXPECT_EQ(sheet->stage(), Stage{Stage::Ready{}});
        return sheet;
    }

    void TearDown() override
    {
        // Answers callbacks a test left waiting before the base class shuts down, so that no
        // operation stays suspended on them.
        answerEveryHeldRequest(*callbackTransport, *executor);
        LoadsTest::TearDown();
    }
};

// The sheet is stopped from the moment it is made, and neither loading nor approving sends
// anything. A sheet of a kind without an agent request is refused in construction.
TEST_F(ConnectAgentSheetTest, ARequestOfAnotherServerStopsAtOnceWithoutALink)
{
    auto sheet = makeSheet({WorkspaceSheet::ConnectOtherServer{"work.example.test:8443"}});
    EXPECT_EQ(sheet->link(), std::nullopt);
    EXPECT_EQ(sheet->stage(), (Stage{Stage::Stopped{Notice{Notice::OtherServer{"work.example.test:8443"}}, {}}}));
    start(sheet->load());
    start(sheet->approve());
    run();
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_THROW(makeSheet({WorkspaceSheet::Invite{}}), std::invalid_argument);
}

TEST_F(ConnectAgentSheetTest, TheLoadedRequestSaysWhereTheAgentWaits)
{
    auto sheet = makeSheet();
    EXPECT_EQ(sheet->stage(), Stage{Stage::Loading{}});
    EXPECT_EQ(sheet->returnsTo(), std::nullopt);
    sheet.reset();

    // Both requests carry the same redirect host and differ only in is_local, so it is that flag
    // that makes the host give way to "This computer".
    EXPECT_EQ(readySheet(true)->returnsTo(), "This computer");
    EXPECT_EQ(readySheet(false)->returnsTo(), "agent.example.test");
}

TEST_F(ConnectAgentSheetTest, ARequestThatCannotBeShownStopsTheSheet)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        Stage stage;
    };
    // The lapsed request arrives with a 200 and is stopped by its expiry, so the agent's name is
    // known. The 404 and 410 end in the same notice without a name, and the 403 shows the server's
    // own message.
    const std::vector<Case> cases = {
        {"lapsed", 200, requestJSON(true, "2026-03-01T10:00:00Z").dump(), stopped(Notice::Expired{}, "Claude Code")},
        {"unknown to the server", 404, errorJSON("not_found", "Not found."), stopped(Notice::Expired{})},
        {"gone", 410, errorJSON("gone", "Gone."), stopped(Notice::Expired{})},
        {"refused", 403, errorJSON("forbidden", "Not yours."),
         Stage{Stage::Stopped{Notice{Notice::Failed{"Not yours."}}, std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = makeSheet();
        start(sheet->load());
        run();
        transport->respond(HTTPMethod::get, "agent_authorizations/req-1", c.status, c.body);
        run();
        EXPECT_EQ(sheet->stage(), c.stage);
    }
}

TEST_F(ConnectAgentSheetTest, AnApprovalIsHandedBackToTheAgentOnThisComputer)
{
    auto sheet = readySheet();
    auto approved = start(sheet->approve());
    // Checked before run(): the stage changes as soon as the approval starts, not when the server
    // answers.
    EXPECT_EQ(sheet->stage(), Stage{Stage::Connecting{}});
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "agent_authorizations/req-1/approve", 200,
                                   callbackJSON("http://localhost:53682/callback?code=x")));
    run();
    const auto calls = callbackTransport->requests();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, HTTPMethod::get);
    EXPECT_EQ(calls[0].url, "http://localhost:53682/callback?code=x");
    // The agent never sees the session's credentials.
    EXPECT_TRUE(calls[0].headers.empty());
    // The server has already agreed, but the approval is not over until the agent has answered the
    // callback.
    EXPECT_FALSE(approved.done());

    // Any answer of the agent counts as delivered.
    HTTPResponse notFound;
    notFound.status = 404;
    callbackTransport->respondAt(0, notFound);
    run();
    ASSERT_TRUE(approved.done());
    EXPECT_TRUE(approved.result());
}

// Uses the standard services instead of the test's own, since the limits belong to the transport
// they build. A redirect could carry the callback on to an address that the sheet never checked.
TEST_F(ConnectAgentSheetTest, TheCallbackGoesOutWithinFiveSecondsInAllAndFollowsNoRedirect)
{
    const auto services = ConnectAgentSheet::Services::standard(store);
    const auto* http = dynamic_cast<const URLSessionTransport*>(services.callbackTransport.get());
    ASSERT_NE(http, nullptr);
    EXPECT_EQ(http->timeout(), 5.0);
    EXPECT_EQ(http->wholeLimit(), std::optional<double>(5.0));
    EXPECT_FALSE(http->followsRedirects());
}

TEST_F(ConnectAgentSheetTest, ADenialIsHandedBackToo)
{
    auto sheet = readySheet();
    auto denied = start(sheet->deny());
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "agent_authorizations/req-1/deny", 200,
                                   callbackJSON("claude-agent://denied")));
    run();
    ASSERT_TRUE(denied.done());
    EXPECT_TRUE(denied.result());
    // A link with the agent's own scheme is handed to the system to open; the callback transport
    // is not used for it.
    EXPECT_EQ(opened, std::vector<std::string>{"claude-agent://denied"});
    EXPECT_TRUE(callbackTransport->requests().empty());
}

TEST_F(ConnectAgentSheetTest, ACallbackThatDoesNotArriveStopsTheSheet)
{
    struct Case {
        const char* name;
        std::string callback;
        bool systemOpens;
        bool unreachable; // else the callback was not delivered
    };
    // Only the loopback address is called over HTTP, and there the connection fails. Plain HTTP to
    // another host and a file link fail although the opener would have said yes; the https link
    // fails because the opener says no.
    const std::vector<Case> cases = {
        {"agent gone", "http://127.0.0.1:53682/callback", true, true},
        {"another computer in clear", "http://agent.example.test/callback", true, false},
        {"a file", "file:///etc/passwd", true, false},
        {"the system would not open it", "https://agent.example.test/callback", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        systemOpens = c.systemOpens;
        auto sheet = readySheet();
        auto approved = start(sheet->approve());
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::post, "agent_authorizations/req-1/approve", 200,
                                       callbackJSON(c.callback)));
        run();
        // Only the first case has a callback waiting, so index 0 is the right one; the others
        // never send any.
        if (c.unreachable) callbackTransport->failAt(0, std::make_exception_ptr(TransportError("refused")));
        run();
        ASSERT_TRUE(approved.done());
        EXPECT_FALSE(approved.result());
        const auto* halted = std::get_if<Stage::Stopped>(&sheet->stage().value);
        ASSERT_TRUE(halted);
        EXPECT_EQ(halted->agent, "Claude Code");
        // The two checks together ask for exactly one of the notices in each case.
        EXPECT_EQ(std::holds_alternative<Notice::Unreachable>(halted->notice.value), c.unreachable);
        EXPECT_EQ(std::holds_alternative<Notice::Failed>(halted->notice.value), !c.unreachable);
    }
    // Nothing but the loopback address was ever called by the app itself.
    for (const auto& call : callbackTransport->requests()) EXPECT_EQ(call.url, "http://127.0.0.1:53682/callback");
}

// Tells two failures apart: when the server could not be reached the sheet returns to Ready and
// may be answered again, while a 404 stops it for good.
TEST_F(ConnectAgentSheetTest, AnAnswerTheServerDidNotTakeMayBeTriedAgain)
{
    auto sheet = readySheet();
    auto first = start(sheet->approve());
    run();
    transport->fail(HTTPMethod::post, "agent_authorizations/req-1/approve", "no route");
    run();
    ASSERT_TRUE(first.done());
    EXPECT_FALSE(first.result());
    EXPECT_EQ(sheet->stage(), Stage{Stage::Ready{}});
    EXPECT_EQ(sheet->problem(), "Offline. Changes need a connection, so nothing was changed.");

    auto second = start(sheet->approve());
    // Checked before run(): a new attempt clears the old problem at once.
    EXPECT_EQ(sheet->problem(), std::nullopt);
    run();
    transport->respond(HTTPMethod::post, "agent_authorizations/req-1/approve", 404, errorJSON("not_found", "Gone."));
    run();
    EXPECT_EQ(sheet->stage(), stopped(Notice::Expired{}, "Claude Code"));

    // Only a shown request can be answered.
    auto third = start(sheet->approve());
    run();
    ASSERT_TRUE(third.done());
    EXPECT_FALSE(third.result());
    // Two posts for three approvals: the third ended without asking the server.
    EXPECT_EQ(transport->requests(HTTPMethod::post, "agent_authorizations/req-1/approve").size(), 2u);
}

} // namespace
} // namespace kestrove::test
