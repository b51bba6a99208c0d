/*
 * Runs the inbox command in-process against the fake server and checks the three things it leaves
 * behind: standard output, standard error and the requests sent. The listing and the outcome of
 * each action go to standard output, while offers and questions go to standard error, so the two
 * streams are compared separately. A walk through the items is scripted by putting every answer
 * into the input beforehand, one line per question. The clock is fixed, because the listing prints
 * ages.
 */
#include "internal/cli/Inbox.h"

#include "tests/cli/CliHarness.h"

#include "Platform/Text.h"

using namespace kestrove;

namespace {

using kestrove::test::json;

// Builds the expected heading: the label in capitals, the right-hand text pushed to column 72, a
// rule of 72 and the title. Widths are counted in characters, since labels may hold a multi-byte
// "·". For "Waiting on you" (14) and "read 09:45Z" (11) the gap is 72 - 25 = 47 spaces; a label
// too long for the line still gets 2.
std::string inboxSign(const std::string& label, const std::string& right, const std::string& title)
{
    std::string top = platform::uppercased(label);
    if (!right.empty()) {
        const auto used = static_cast<int>(platform::characterCount(top) + platform::characterCount(right));
        top += std::string(static_cast<std::size_t>(std::max(2, 72 - used)), ' ') + right;
    }
    std::string rule;
    for (int i = 0; i < 72; ++i) rule += "─";
    return top + "\n" + rule + "\n" + title + "\n";
}

class CliInbox : public kestrove::test::CliTest {
protected:
    // Does what run() does, but needs the App between makeApp() and Run() to set the clock and the
    // width. The streams are read only after Run returns, and makeApp() replaces them on the next
    // call.
    kestrove::test::RunResult runAt(const std::vector<std::string>& arguments)
    {
        auto app = makeApp();
        app->IO.Now = [] { return *platform::parseISO8601("2026-11-20T10:00:00Z"); };
        app->IO.FixedWidth = terminals ? 100 : 0;
        kestrove::test::RunResult result;
        result.code = app->Run(arguments);
        result.out = out->str();
        result.err = err->str();
        return result;
    }
    // Lists every request since the test began, GETs included, and not just those of the last run:
    // the server lives as long as the fixture. A request without a body ends after its target.
    std::vector<std::string> writes()
    {
        std::vector<std::string> seen;
        for (const auto& request : server.requests())
            seen.push_back(request.method + " " + request.target + (request.body.empty() ? "" : " " + request.body));
        return seen;
    }
};

// The items are deliberately not in the order of the groups in the listing, so sorting by kind is
// visible. "odd_thing" stands for a kind the tool has no heading for. Transcripts come in a list
// of their own but count as well: five items and one transcript make six.
const char* inboxBody = R"({"generated_at":"2026-11-20T09:45:00Z","items":[
  {"kind":"review","title":"Parser","task":{"identifier":"KV-12"},"project":{"key":"KV","name":"Kestrel"},"occurred_at":"2026-11-20T09:00:00Z"},
  {"kind":"past_due","title":"Late one","task":{"identifier":"KV-3"},"occurred_at":"2026-11-20T09:58:00Z"},
  {"kind":"proposal","title":"Use Postgres","detail":"Proposed by Claude","knowledge_item":{"id":5,"reference":"D3","rationale":"It is there",
    "citations":[{"reference":"S4v2·p3","source_title":"Call notes","quote":"we run Postgres"}]},"project":{"key":"KV","name":"Kestrel"},"occurred_at":"2026-11-19T10:00:00Z"},
  {"kind":"question","title":"Which port?","task":{"identifier":"KV-2"},"question":{"id":9,"answers":[{"body":"8080?","answered_by":{"name":"Bo"}}],
    "files":[{"id":3,"filename":"log.txt"}]},"also_waiting_on":[{"name":"Bo"},{"name":"Cy"}],"occurred_at":"2026-11-20T09:30:00Z"},
  {"kind":"odd_thing","title":"Mystery","occurred_at":"2026-11-20T09:59:00Z"}
 ],"transcripts":[{"id":4,"title":"Monday call"}]})";

// Ages are measured from the fixed 10:00Z, so 09:30 gives "30m ago" and 10:00 the day before "1d
// ago". An unknown kind is headed by its own name with the underscore turned into a space, and an
// item without a reference leaves that column blank.
const std::string listing =
    inboxSign("Waiting on you", "read 09:45Z", "Six items wait on you.") +
    "\n"
    "  Proposals to decide (1)\n"
    "    D3  Use Postgres  1d ago\n"
    "  Asked of you (1)\n"
    "    KV-2  Which port?  30m ago\n"
    "  Reviews (1)\n"
    "    KV-12  Parser  1h ago\n"
    "  Past due (1)\n"
    "    KV-3  Late one  2m ago\n"
    "  odd thing (1)\n"
    "      Mystery  1m ago\n"
    "  Call transcripts to place (1)\n"
    "    4  Monday call\n";

TEST_F(CliInbox, ListsGroupsInKindOrderWithoutAskingWhenPiped)
{
    signIn(12);
    server.on("GET", "/api/v1/inbox", json(inboxBody));
    // The terminals flag is still false here, so the run counts as piped: the listing is printed
    // and no question may appear on standard error.
    auto result = runAt({"inbox", "--zulu"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, listing);
    EXPECT_EQ(result.err, "");

    terminals = true;
    // At a terminal the offer to go through the items would follow; --list holds it back, and the
    // output is the same as when piped.
    result = runAt({"inbox", "--zulu", "--list"});
    EXPECT_EQ(result.out, listing);
    EXPECT_EQ(result.err, "");

    result = runAt({"inbox", "--json"});
    // The first 18 characters are the brace, the line break, two spaces and the quoted key. They
    // show that the JSON is indented and starts with the key the server sent first.
    EXPECT_EQ(result.out.substr(0, 18), "{\n  \"generated_at\"");
    // Three runs, one request each: neither --list nor --json asks the server for anything more.
    EXPECT_EQ(writes().size(), 3u);
}

TEST_F(CliInbox, EmptyInboxAndQuitAtTheOffer)
{
    signIn(12);
    // The answer has neither "items" nor "transcripts". Missing lists count as empty, and with
    // nothing to go through there is no offer even at a terminal.
    server.on("GET", "/api/v1/inbox", json(R"({"generated_at":"2026-11-20T09:45:00Z"})"));
    terminals = true;
    auto result = runAt({"inbox", "--zulu"});
    EXPECT_EQ(result.out, inboxSign("Waiting on you", "read 09:45Z", "Nothing waits on you."));
    EXPECT_EQ(result.err, "");

    server.on("GET", "/api/v1/inbox", json(inboxBody));
    // The offer names only "q", but the whole word in any case stops as well, and stopping is a
    // success with exit code 0.
    input = "Quit\n";
    result = runAt({"inbox", "--zulu"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, listing);
    EXPECT_EQ(result.err, "\nPress Enter to go through them, or q to stop: ");
}

TEST_F(CliInbox, WalkThroughActsSkipsAndStops)
{
    signIn(12);
    server.on("GET", "/api/v1/inbox", json(inboxBody));
    // Confirming a review has to look up which stage is the complete one; here that is id 11,
    // which returns in the PUT below.
    server.on("GET", "/api/v1/projects/KV",
              json(R"({"project":{"id":1,"key":"KV","name":"Kestrel","stages":[
                  {"id":10,"name":"Doing","category":"in_progress","position":2},
                  {"id":11,"name":"Shipped","category":"complete","position":4}]}})"));
    server.on("PUT", "/api/v1/tasks/KV-12/stage", json("{}"));
    server.on("GET", "/api/v1/projects/ZZ", json(404, R"({"error":{"code":"not_found","message":"No such Project."}})"));
    // This refusal must not end the walk: its message is printed under the item and the next item
    // follows.
    server.on("POST", "/api/v1/knowledge/items/5/accept", json(403, R"({"error":{"code":"forbidden","message":"Only a lead decides."}})"));
    server.on("POST", "/api/v1/tasks/KV-2/questions/9/answers", json("{}"));
    terminals = true;
    // Start; an unknown letter; accept the proposal with no note (refused). Answer the question
    // after going back once. Confirm the review. Skip the past-due item and the odd one. Place
    // the transcript with an unknown key, then stop.
    input = "\nx\na\n\na\n\na\n8080\nC\n\ns\np\nKV, ZZ\nq\n";
    const auto result = runAt({"inbox", "--zulu"});
    ASSERT_EQ(result.code, 0) << result.err;
    // Only the answered question and the confirmed review count towards "2 of 6 settled". The
    // refused acceptance, the skipped items and the transcript left with "q" do not.
    EXPECT_EQ(result.out,
              listing + "\n" + inboxSign("1 of 6 · Proposals to decide", "KV Kestrel", "D3  Use Postgres") +
                  "Proposed by Claude\n"
                  "Rationale: It is there\n"
                  "Cites S4v2·p3 Call notes: “we run Postgres”\n"
                  "Only a lead decides.\n"
                  "\n" + inboxSign("2 of 6 · Asked of you", "", "KV-2  Which port?") +
                  "↳ Bo: 8080?\n"
                  "File 3: log.txt\n"
                  "Also waiting on Bo and Cy. Whoever answers first clears it for everyone.\n"
                  "Answered on KV-2.\n"
                  "\n" + inboxSign("3 of 6 · Reviews", "KV Kestrel", "KV-12  Parser") +
                  "KV-12 confirmed complete under your name.\n"
                  "\n" + inboxSign("4 of 6 · Past due", "", "KV-3  Late one") +
                  "\n" + inboxSign("5 of 6 · odd thing", "", "Mystery") +
                  "\n" + inboxSign("6 of 6 · Call transcript to place", "", "Monday call") +
                  "\n2 of 6 settled.\n");
    // Each kind of item has its own set of letters. Enter is shown as the way to skip, yet the
    // script also skips the odd item with "s".
    const std::string proposalOffer = "\n[a] accept   [r] reject   [Enter] skip   [q] stop: ";
    const std::string questionOffer = "\n[a] answer   [v] view the Task   [Enter] skip   [q] stop: ";
    const std::string reviewOffer =
        "\n[c] confirm complete   [b] send back to In Progress   [v] view the Task   [Enter] skip   [q] stop: ";
    // Past-due items and unknown kinds have nothing to act on, so both get this short offer.
    const std::string bare = "\n[Enter] skip   [q] stop: ";
    const std::string transcriptOffer =
        "\n[p] say which Projects it is about   [n] it belongs to no Project   [Enter] skip   [q] stop: ";
    // Typed answers are not echoed into the stream, so the prompts follow one another directly. An
    // offer appears twice wherever the walk returned to the same item: after the unknown letter,
    // after the empty answer and after the unknown Project.
    EXPECT_EQ(result.err, "\nPress Enter to go through them, or q to stop: " + proposalOffer +
                              "Choose one of the letters shown.\n" + proposalOffer +
                              "Why, if it helps (optional): " + questionOffer + "Your answer (empty to go back): " +
                              questionOffer + "Your answer (empty to go back): " + reviewOffer + bare + bare +
                              transcriptOffer + "Project keys, separated by spaces (empty to go back): " +
                              "There is no Project ZZ that you can see.\n" + transcriptOffer);
    // KV is fetched once, for the review; when the transcript names "KV, ZZ" only ZZ is still
    // asked for. Because ZZ is not found, no placement is sent, not even for KV.
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            "GET /api/v1/inbox",
                            "POST /api/v1/knowledge/items/5/accept {\"note\":\"\"}",
                            "POST /api/v1/tasks/KV-2/questions/9/answers {\"body\":\"8080\"}",
                            "GET /api/v1/projects/KV",
                            "PUT /api/v1/tasks/KV-12/stage {\"stage_id\":11}",
                            "GET /api/v1/projects/ZZ",
                        }));
}

TEST_F(CliInbox, EachKindSendsItsRequest)
{
    signIn(12);
    // Two stages are in_progress, and the one listed second has the lower position. Sending a
    // review back must choose that one, "Doing" with id 12. The member has two ids as well: the
    // membership is 3, the user 44, and 44 is what an owner assignment sends.
    server.on("GET", "/api/v1/projects/KV",
              json(R"({"project":{"id":1,"key":"KV","name":"Kestrel","stages":[
                  {"id":10,"name":"In progress","category":"in_progress","position":2},
                  {"id":12,"name":"Doing","category":"in_progress","position":1}],
                  "members":[{"id":3,"role":"member","user":{"id":44,"name":"Cy Young"}}]}})"));
    // Needed for the answer "ME", which stands for the signed-in person and resolves to user id 7.
    server.on("GET", "/api/v1/me", json(R"({"user":{"id":7,"name":"Ada"}})"));
    for (const char* path : {"/api/v1/tasks/KV-12/stage"}) server.on("PUT", path, json("{}"));
    server.on("PATCH", "/api/v1/tasks/KV-12", json("{}"));
    for (const char* path : {"/api/v1/knowledge/items/5/reject", "/api/v1/knowledge/items/5/resolve",
                             "/api/v1/tasks/KV-12/human_updates", "/api/v1/decision_requests/31/answer",
                             "/api/v1/execution_handovers/8/acknowledge", "/api/v1/tasks/KV-12/readiness_approval",
                             "/api/v1/transcripts/4/placement"})
        server.on("POST", path, json("{}"));
    server.on("DELETE", "/api/v1/transcripts/4", json("{}"));
    // One row is one run: the kind of the item, the lines typed once the walk has started, the
    // last request expected and the sentence printed as its outcome.
    struct Case {
        std::string kind;
        std::string answers;
        std::string request;
        std::string message;
    };
    // The id in each path comes from a different part of the item: 5 from its knowledge entry, 31
    // from its decision request, 8 from its handover. An optional text left empty is still sent,
    // as the empty scope of the readiness approval shows.
    const std::vector<Case> cases = {
        {"review", "b\n", "PUT /api/v1/tasks/KV-12/stage {\"stage_id\":12}", "KV-12 moved back to Doing."},
        {"proposal", "r\ntoo soon\n", "POST /api/v1/knowledge/items/5/reject {\"note\":\"too soon\"}", "D3 rejected."},
        {"open_question", "a\nyes\n", "POST /api/v1/knowledge/items/5/resolve {\"answer\":\"yes\"}",
         "D3 answered. The question and your answer stay in the record."},
        {"confirmation", "u\nhalf done\n",
         "POST /api/v1/tasks/KV-12/human_updates {\"body\":\"half done\",\"kind\":\"progress\"}",
         "Reported progress on KV-12, as human-reported."},
        {"decision_request", "a\nGo\n", "POST /api/v1/decision_requests/31/answer {\"response\":\"Go\"}",
         "Answered. Recorded under your name."},
        {"execution_handover", "a\n", "POST /api/v1/execution_handovers/8/acknowledge {}", "Acknowledged."},
        {"assign_execution_owner", "a\ncy\n", "PATCH /api/v1/tasks/KV-12 {\"task\":{\"execution_owner_id\":44}}",
         "Cy Young is the Execution Owner of KV-12."},
        {"assign_execution_owner", "a\nME\n", "PATCH /api/v1/tasks/KV-12 {\"task\":{\"execution_owner_id\":7}}",
         "You are the Execution Owner of KV-12."},
        {"readiness_reassessment", "a\n\n", "POST /api/v1/tasks/KV-12/readiness_approval {\"scope\":\"\"}",
         "Readiness approved for KV-12 under your name."},
        {"transcript", "n\n", "DELETE /api/v1/transcripts/4", "Set aside. It belongs to no Project."},
        {"transcript", "p\nKV\n", "POST /api/v1/transcripts/4/placement {\"project_ids\":[1]}",
         "Placed. Each Project's part is read for Tasks and decisions."},
    };
    terminals = true;
    for (const auto& c : cases) {
        // Every item carries all the ids at once, so only its kind can decide which request is
        // sent. A transcript travels in its own list and needs a body of another shape.
        const std::string items =
            c.kind == "transcript"
                ? R"("items":[],"transcripts":[{"id":4,"title":"Call"}])"
                : R"("items":[{"kind":")" + c.kind + R"(","title":"T","task":{"identifier":"KV-12"},"project":{"key":"KV","name":"Kestrel"},)"
                  R"("knowledge_item":{"id":5,"reference":"D3"},"decision_request_id":31,"execution_handover_id":8,"occurred_at":"2026-11-20T09:00:00Z"}])";
        server.on("GET", "/api/v1/inbox", json("{" + items + "}"));
        // The leading line break answers the offer to go through the items; without it the first
        // answer of the row would be taken for that reply.
        input = "\n" + c.answers;
        const auto before = server.requests().size();
        const auto result = runAt({"inbox", "--zulu"});
        ASSERT_EQ(result.code, 0) << c.kind << result.err;
        // The message must be a line of its own, directly followed by the closing count. With
        // everything settled that count reads "All 1 settled" instead of "1 of 1".
        EXPECT_NE(result.out.find("\n" + c.message + "\n\nAll 1 settled. Nothing waits on you.\n"), std::string::npos)
            << c.kind << "\n" << result.out;
        const auto sent = writes();
        // The action has to be the very last request, so nothing may be fetched after it.
        EXPECT_EQ(sent.back(), c.request) << c.kind;
        EXPECT_GT(sent.size(), before);
    }
}

TEST_F(CliInbox, ViewShowsTheTaskPageAndAsksAgain)
{
    signIn(12);
    // Leaves out "generated_at" and the item's project, which the page and the offer must do
    // without.
    server.on("GET", "/api/v1/inbox",
              json(R"({"items":[{"kind":"review","title":"Parser","task":{"identifier":"KV-12"},"occurred_at":"2026-11-20T09:00:00Z"}]})"));
    server.on("GET", "/api/v1/tasks/KV-12", json(R"({"task":{"id":12,"identifier":"KV-12","title":"Parser"}})"));
    terminals = true;
    // The input ends after "v". The offer is made a second time, and the end of the input there
    // stops the walk as "q" would, with exit code 0.
    input = "\nv\n";
    const auto result = runAt({"inbox", "--zulu"});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::string offer =
        "\n[c] confirm complete   [b] send back to In Progress   [v] view the Task   [Enter] skip   [q] stop: ";
    // The final line break closes the prompt that was never answered.
    EXPECT_EQ(result.err, "\nPress Enter to go through them, or q to stop: " + offer + offer + "\n");
    EXPECT_NE(result.out.find("Parser"), std::string::npos);
    EXPECT_EQ(writes().back(), "GET /api/v1/tasks/KV-12");
    // Viewing is not settling, so the closing line says that nothing changed.
    EXPECT_TRUE(result.out.ends_with("\nNothing was changed.\n")) << result.out;
}

} // namespace
