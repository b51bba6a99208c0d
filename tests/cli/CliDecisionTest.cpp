/*
 * Runs the decision commands against the test server and checks what they print, how they exit and
 * what they send. A test registers answers with server.on, calls run, and then looks at the output
 * and the recorded requests. Answers stay registered and the record keeps growing within a test,
 * so back() is the latest request and a count is meaningful only against an earlier one.
 */
#include "tests/cli/CliHarness.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

using namespace kestrove;
using kestrove::test::CliTest;
using kestrove::test::json;

namespace {

class CliDecision : public CliTest {
protected:
    // GoogleTest makes a new fixture object for each test and calls SetUp on it, so the sign-in is
    // repeated every time.
    void SetUp() override { signIn(); }
};

// The rows show how a state is chosen: open with a responder becomes "waits on Ada", open without
// one stays "open", and "answered_late" loses its underscore. The double space in the question
// shrinks to one. The answer is registered without a query, yet it serves the request that carries
// ?status=open.
TEST_F(CliDecision, ListShowsStateAndSubject)
{
    server.on("GET", "/api/v1/projects/kv/decision_requests",
              json(R"({"decision_requests":[)"
                   R"({"id":3,"question":"Ship  it?","status":"open","responder":{"name":"Ada"},"subject":{"label":"KV-3"}},)"
                   R"({"id":4,"question":"Who?","status":"open"},)"
                   R"({"id":5,"question":"Why?","status":"answered_late"}]})"));
    const auto listed = run({"decision", "list", "-p", "kv"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(server.requests().back().target, "/api/v1/projects/kv/decision_requests?status=open");
    EXPECT_EQ(listed.out, "3  Ship it?  waits on Ada   KV-3\n"
                          "4  Who?      open\n"
                          "5  Why?      answered late\n");

    // Registering the same method and path again replaces the earlier answer. With --all the
    // status filter disappears from the request.
    server.on("GET", "/api/v1/projects/kv/decision_requests", json(R"({"decision_requests":[]})"));
    EXPECT_EQ(run({"decision", "list", "--all", "-p", "kv"}).out, "No Decision Requests are open in kv.\n");
    EXPECT_EQ(server.requests().back().target, "/api/v1/projects/kv/decision_requests");
}

// No project is given, so KV has to come from the identifier KV-3, and the typed kv-3 must be
// looked up in capitals. "me" is turned into id 7 through /me, and the Task's numeric id 303, not
// its identifier, goes into the body.
TEST_F(CliDecision, AskTakesTheProjectFromTheTaskAndNamesTheResponder)
{
    server.on("GET", "/api/v1/projects/KV", json(R"({"project":{"id":1,"key":"KV","name":"Kestrove"}})"));
    server.on("GET", "/api/v1/tasks/KV-3", json(R"({"task":{"id":303,"identifier":"KV-3"}})"));
    server.on("GET", "/api/v1/me", json(R"({"user":{"id":7}})"));
    server.on("POST", "/api/v1/projects/KV/decision_requests", json(R"({"decision_request":{"id":21}})"));
    const auto asked = run({"decision", "ask", "Ship it?", "--to", "me", "--task", "kv-3"});
    ASSERT_EQ(asked.code, 0) << asked.err;
    EXPECT_EQ(asked.out, "Decision Request 21 waits on you.\n");
    // Parsing both sides makes the comparison independent of key order and spacing.
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body),
              nlohmann::json::parse(
                  R"({"question":"Ship it?","responder_id":7,"subject_type":"task","subject_id":303})"));

    // Digits are used directly as the person's id, so the message can show only 42. Without a Task
    // the subject keys are left out.
    const auto digits = run({"decision", "ask", "Q", "--to", "42", "-p", "KV"});
    ASSERT_EQ(digits.code, 0) << digits.err;
    EXPECT_EQ(digits.out, "Decision Request 21 waits on 42.\n");
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body),
              nlohmann::json::parse(R"({"question":"Q","responder_id":42})"));

    const auto nobody = run({"decision", "ask", "Q", "-p", "KV"});
    EXPECT_EQ(nobody.code, 2);
    EXPECT_EQ(nobody.err, "kestrove: Say who decides: --to PERSON\n");
}

TEST_F(CliDecision, ShowPrintsTheRequestAndAnswerNeedsAPerson)
{
    server.on("GET", "/api/v1/decision_requests/9",
              json(R"({"decision_request":{"id":9,"question":"Ship it?","status":"open",)"
                   R"("created_at":"2020-03-05T10:00:00Z","response":""}})"));
    const auto shown = run({"decision", "show", "9"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out.substr(0, 20), "DECISION REQUEST 9  ");
    // The answer names neither asker nor responder, which gives "Someone" and "someone".
    EXPECT_NE(shown.out.find("\nShip it?\nAsked by Someone, 5 Mar 2020. someone decides.\n"), std::string::npos);
    EXPECT_EQ(shown.out.find("Decision\n"), std::string::npos);

    input = "We ship.";
    const std::size_t before = server.requests().size();
    const auto answered = run({"decision", "answer", "9", "-"});
    EXPECT_EQ(answered.code, 4);
    EXPECT_EQ(answered.err, "kestrove: Answering a Decision Request needs a person at the terminal, where Kestrove "
                            "asks you to confirm it. Nothing was changed.\n");
    // Exactly one request was added and it is a GET, so the refusal came after reading the
    // Decision Request and before any change.
    EXPECT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(server.requests().back().method, "GET");

    server.on("POST", "/api/v1/decision_requests/9/withdraw", json(204, ""));
    const auto withdrawn = run({"decision", "withdraw", "9"});
    EXPECT_EQ(withdrawn.out, "Decision Request 9 withdrawn.\n");
    EXPECT_EQ(server.requests().back().body, "{}");
}

} // namespace
