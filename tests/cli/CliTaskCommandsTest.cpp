/*
 * Drives whole Task commands through run() against a fake server and checks the exit code, the
 * text on each output stream and the requests that reached the server. Each test stubs the answers
 * it needs, runs one or more command lines, then reads the server's record of requests. The
 * fixture supplies the Project answer, which the commands use to turn names typed on the command
 * line into ids. Several tests compare the literal body text, so key order and number format count
 * as well as values.
 */
#include "tests/cli/CliTaskHarness.h"

#include <gtest/gtest.h>

using namespace kestrove;
using kestrove::test::CannedResponse;
using kestrove::test::CliTaskTest;
using kestrove::test::json;
using kestrove::test::RecordedRequest;
using kestrove::test::writeText;

namespace {

using kestrove::test::taskBody;

// The entries are chosen to collide. Two stages share the category "review", so a category can be
// told apart from a stage name. Size has an option called "None" while Tier has not, so "none"
// means a value for one and clearing for the other. Feature is the default label, which is why a
// create without --label sends label_id 20.
const char* projectBody = R"({"project":{"id":1,"key":"KV","name":"Kestrove",
"stages":[{"id":10,"name":"Backlog","category":"backlog","position":0},{"id":11,"name":"Ready","category":"ready","position":1},
 {"id":12,"name":"In Progress","category":"in_progress","position":2},{"id":13,"name":"Code review","category":"review","position":3},
 {"id":14,"name":"Design review","category":"review","position":4},{"id":15,"name":"Done","category":"complete","position":5}],
"labels":[{"id":20,"name":"Feature","default_for_people":true},{"id":21,"name":"Bug"}],
"fields":[{"id":30,"name":"Estimate","kind":"number"},{"id":31,"name":"Size","kind":"select","options":["Small","None"]},
 {"id":32,"name":"Ship","kind":"date"},{"id":33,"name":"Customer","kind":"text"},{"id":34,"name":"Tier","kind":"select","options":["Gold"]}],
"members":[{"id":1,"user":{"id":7,"name":"Ada Lovelace"},"role":"lead"},{"id":2,"user":{"id":8,"name":"Grace Hopper"},"role":"member"}],
"deliverables":[{"id":40,"letter":"F","title":"Sign-in"}]}})";

class CliTaskCommands : public CliTaskTest {
protected:
    // gtest builds a new fixture for each test, so these defaults are set afresh every time. The
    // environment variable lets a command leave out -p, and the stub answers the Project lookup.
    CliTaskCommands()
    {
        env["KESTROVE_PROJECT"] = "KV";
        server.on("GET", "/api/v1/projects/KV", json(projectBody));
    }

    // Requests other than the Project's, as "METHOD target body".
    std::vector<std::string> writes() const
    {
        std::vector<std::string> lines;
        for (const auto& request : server.requests()) {
            if (request.path == "/api/v1/projects/KV") continue;
            lines.push_back(request.method + " " + request.target + (request.body.empty() ? "" : " " + request.body));
        }
        return lines;
    }
};

TEST_F(CliTaskCommands, TheGroupShowsItsHelpAndCountsArguments)
{
    // The group answers to "task", "t" and "tasks", and the usage lines name it "task" whichever
    // was typed.
    const auto help = run({"task"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Capture, read, move and discuss Tasks."), std::string::npos);
    const auto move = run({"t", "move", "KV-12"});
    EXPECT_EQ(move.code, 2);
    EXPECT_EQ(move.err, "kestrove: Usage: kestrove task move TASK... STAGE\n");
    const auto assign = run({"tasks", "assign", "KV-12"});
    EXPECT_EQ(assign.code, 2);
    EXPECT_EQ(assign.err, "kestrove: Usage: kestrove task assign TASK PERSON\n");
    // Help and argument counts are settled before any request, so a mistyped command costs no
    // network call.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CliTaskCommands, ShowPrintsThePageOrTheEnvelopeAndEscapesTheReference)
{
    // Only the upper-case address is stubbed, so the lower-case "kv-12" below has to be folded to
    // upper case before it is sent.
    server.on("GET", "/api/v1/tasks/KV-12", json(taskBody("KV-12")));
    const auto page = run({"task", "show", "kv-12"});
    ASSERT_EQ(page.code, 0) << page.err;
    EXPECT_NE(page.out.find("KV-12  Fix the clock\nIn review. Review required.\n"), std::string::npos) << page.out;

    const auto raw = run({"--json", "task", "view", "KV-12"});
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the Task open.
    EXPECT_EQ(raw.out.rfind("{\n  \"task\": {\n    \"id\": 41,", 0), 0u) << raw.out;

    // The slash and the space must be percent-encoded. A bare slash would split the reference into
    // two path segments and ask for a different address.
    server.on("GET", "/api/v1/tasks/a%2Fb%20c", json(404, R"({"error":{"code":"not_found","message":"No such Task."}})"));
    const auto missing = run({"task", "show", "a/b c"});
    EXPECT_EQ(missing.code, 6);
    EXPECT_EQ(missing.err, "kestrove: No such Task.\n");
    EXPECT_EQ(server.requests().back().target, "/api/v1/tasks/a%2Fb%20c");
}

TEST_F(CliTaskCommands, ListGroupsByStageAndCountsHiddenCompleteTasks)
{
    // Stages here carry an id and category but no name, so the headings must come from the Project
    // answer. KV-1 has user 7 as primary owner and user 8 as execution owner, while KV-3 has user
    // 7 as execution owner. KV-5 fell due the day before the fixed date of 20 November.
    server.on("GET", "/api/v1/projects/KV/tasks", json(R"({"tasks":[
        {"id":1,"identifier":"KV-1","title":"One","stage":{"id":13,"category":"review"},"primary_owner":{"id":7},"execution_owner":{"id":8,"name":"Grace"}},
        {"id":2,"identifier":"KV-2","title":"Two","stage":{"id":14,"category":"review"},"label":{"id":21,"name":"Bug"}},
        {"id":3,"identifier":"KV-3","title":"Three","stage":{"id":15,"category":"complete"},"execution_owner":{"id":7,"name":"Ada"}},
        {"id":4,"identifier":"KV-4","title":"Four","stage":{"id":15,"category":"complete"}},
        {"id":5,"identifier":"KV-5","title":"Five","stage":{"id":10,"category":"backlog"},"due_on":"2026-11-19"}]})"));
    const auto all = run({"task", "list", "-p", "KV"});
    ASSERT_EQ(all.code, 0) << all.err;
    // Headings follow stage position, and stages without a visible Task are left out. An empty
    // column still keeps its two-space gap: Five has neither label nor owner, so six spaces come
    // before its due text. The two complete Tasks are only counted.
    EXPECT_EQ(all.out, "KV  Kestrove\n"
                       "\nBacklog (1)\n  KV-5  Five      Past due since 19 Nov\n"
                       "\nCode review (1)\n  KV-1  One    Grace\n"
                       "\nDesign review (1)\n  KV-2  Two  Bug\n"
                       "\n2 complete Tasks not shown. See them with --all.\n");

    // "review" is a category and matches stages 13 and 14. "CODE REVIEW" below is a stage name,
    // compared without regard to case, and matches 13 alone.
    const auto review = run({"task", "list", "--stage", "review"});
    EXPECT_EQ(review.out, "KV  Kestrove\n\nCode review (1)\n  KV-1  One    Grace\n\nDesign review (1)\n  KV-2  Two  Bug\n");
    const auto named = run({"task", "list", "--stage", "CODE REVIEW"});
    EXPECT_EQ(named.out, "KV  Kestrove\n\nCode review (1)\n  KV-1  One    Grace\n");
    // Filters combine: KV-3 and KV-4 are complete but have no label, and KV-2 has the Bug label
    // but is in review, so nothing is left.
    const auto done = run({"task", "list", "--stage", "complete", "--label", "bug"});
    EXPECT_EQ(done.out, "KV  Kestrove\n\nNo Tasks match.\n");
    // Either kind of ownership counts as mine: KV-1 through its primary owner, KV-3 through its
    // execution owner. The row still shows the execution owner, hence Grace on KV-1. Without --all
    // the complete KV-3 would be hidden.
    const auto mine = run({"task", "list", "--mine", "--all"});
    EXPECT_EQ(mine.out, "KV  Kestrove\n\nCode review (1)\n  KV-1  One    Grace\n\nDone (1)\n  KV-3  Three    Ada\n");
    // The local filter applies to JSON as well, and the members keep the order in which the server
    // sent them.
    const auto overdue = run({"task", "list", "--overdue", "--json"});
    EXPECT_EQ(overdue.out, "{\n  \"tasks\": [\n    {\n      \"id\": 5,\n      \"identifier\": \"KV-5\",\n"
                           "      \"title\": \"Five\",\n      \"stage\": {\n        \"id\": 10,\n"
                           "        \"category\": \"backlog\"\n      },\n      \"due_on\": \"2026-11-19\"\n    }\n  ]\n}\n");
    // Deliverable and standalone go to the server as query parameters, with the letter "f"
    // resolved to id 40. The stub answers with the same five Tasks regardless, so the output still
    // begins with KV-1.
    const auto raw = run({"task", "list", "--json", "--all", "--deliverable", "f", "--standalone"});
    EXPECT_EQ(raw.out.rfind("{\n  \"tasks\": [\n    {\n      \"id\": 1,", 0), 0u);
    EXPECT_EQ(server.requests().back().target, "/api/v1/projects/KV/tasks?deliverable_id=40&standalone=true");

    const auto extra = run({"task", "list", "x"});
    EXPECT_EQ(extra.code, 2);
    EXPECT_EQ(extra.err, "kestrove: Usage: kestrove task list \n");
}

TEST_F(CliTaskCommands, CreateSendsOnlyWhatWasGivenWithImagesFirst)
{
    int uploads = 0;
    // The handler holds a reference to the local counter, so every upload has to happen before
    // this test returns. The numbers it hands out show which upload came first.
    server.on("POST", "/api/v1/projects/KV/task_images", [&uploads](const RecordedRequest&) {
        return json(R"({"image":{"signed_id":"sig-)" + std::to_string(++uploads) + R"("}})");
    });
    // The extra members repeat "stage", and the later one wins when parsed, so the message says
    // Backlog rather than Code review. The "processing" flag brings out the second line of output.
    server.on("POST", "/api/v1/projects/KV/tasks", json(taskBody("KV-50", R"("processing":true,"stage":{"name":"Backlog"})")));
    writeText(workFolder.path() / "a.png", "A");
    writeText(workFolder.path() / "shots/b.png", "BB");
    input = "It shows UTC.\n\n";
    // Standard input can be read only once: the description takes it, without its trailing
    // newlines, and the second "-" is sent as a plain dash. "Customer=" has nothing to clear on a
    // new Task and is left out. "a, b" is no option of Size, yet it goes out unchanged as one
    // string.
    const auto created = run({"task", "create", "Fix it ", "-p", "KV", "-d", "-", "--criteria", "-", "--start", "today",
                              "--due", "tomorrow", "--field", "Estimate=3", "--field", "Customer=", "--field",
                              "Size=a, b", "--image", (workFolder.path() / "a.png").string(), "--image",
                              (workFolder.path() / "shots/b.png").string()});
    ASSERT_EQ(created.code, 0) << created.err;
    EXPECT_EQ(created.out, "Captured KV-50 in Backlog: Fix the clock\nThe company's AI is reading it and may make it clearer.\n");
    const auto requests = server.requests();
    // One Project lookup, two uploads in flag order, then the create. The uploads must come first
    // because the create body carries the signed ids they return.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].target, "/api/v1/projects/KV/task_images?filename=a.png");
    EXPECT_EQ(requests[2].target, "/api/v1/projects/KV/task_images?filename=b.png");
    EXPECT_EQ(requests[2].body, "BB");
    EXPECT_EQ(nlohmann::json::parse(requests[3].body),
              nlohmann::json::parse(R"({"task":{"acceptance_criteria":"-","description":"It shows UTC.","due_on":"2026-11-21",
                  "fields":{"30":3,"31":"a, b"},"images":["sig-1","sig-2"],"label_id":20,"starts_on":"2026-11-20","title":"Fix it "}})"));
    // Parsed JSON treats 3 and 3.0 as equal, so only the raw text shows that the number was sent
    // as an integer.
    EXPECT_NE(requests[3].body.find(R"("30":3,)"), std::string::npos) << requests[3].body;
}

TEST_F(CliTaskCommands, CreateRefusesBeforeSending)
{
    const auto noTitle = run({"task", "create", "-p", "KV"});
    EXPECT_EQ(noTitle.code, 2);
    EXPECT_EQ(noTitle.err, "kestrove: Give the Task a title: kestrove task create \"TITLE\"\n");
    const auto blank = run({"task", "create", "  ", "-p", "KV"});
    EXPECT_EQ(blank.err, "kestrove: A Task needs a title.\n");
    // "none" clears a date on edit, but a new Task has no date to clear, so create refuses it.
    const auto none = run({"task", "create", "T", "-p", "KV", "--start", "none"});
    EXPECT_EQ(none.err, "kestrove: Give the day as 2026-11-20, today or yesterday.\n");
    const auto badDate = run({"task", "create", "T", "-p", "KV", "--field", "Ship=soon"});
    EXPECT_EQ(badDate.err, "kestrove: Ship takes a date as YYYY-MM-DD, such as 2026-12-10. \"soon\" isn't one.\n");
    const auto noEquals = run({"task", "create", "T", "-p", "KV", "--field", "=3"});
    EXPECT_EQ(noEquals.err, "kestrove: Give a field as Name=value, such as --field \"Estimate=3\". \"=3\" isn't one.\n");
    // A file that can't be read exits with 1, unlike the missing title above, which exits with 2.
    const auto missingImage = run({"task", "create", "T", "-p", "KV", "--image", "/nonexistent/x.png"});
    EXPECT_EQ(missingImage.code, 1);
    EXPECT_EQ(missingImage.err,
              "kestrove: couldn't read /nonexistent/x.png: open /nonexistent/x.png: no such file or directory\n");
    // Reading the Project is allowed before a refusal; a POST would mean that something had been
    // sent despite the error.
    for (const auto& request : server.requests()) EXPECT_EQ(request.method, "GET") << request.target;

    // With terminals on, a missing title is asked for instead of refused. The typed answer is
    // trimmed, whereas a title given as an argument keeps its trailing space, as "Fix it " does in
    // the create test. The prompt goes to the error stream.
    terminals = true;
    input = "  Asked title \n";
    server.on("POST", "/api/v1/projects/KV/tasks", json(taskBody("KV-51")));
    const auto asked = run({"task", "create", "-p", "KV", "--label", "bug"});
    EXPECT_EQ(asked.code, 0) << asked.err;
    EXPECT_EQ(asked.err, "Title: ");
    EXPECT_EQ(server.requests().back().body, R"({"task":{"label_id":21,"title":"Asked title"}})");
}

TEST_F(CliTaskCommands, EditSendsGivenFlagsAndClears)
{
    server.on("PATCH", "/api/v1/tasks/KV-12",
              json(taskBody("KV-12", R"("readiness":{"status":"reassessment_needed"})")));
    // Covers the ways to clear a value. "Customer=" and "Tier=NONE" become null, but "Size=none"
    // stays text because Size has an option of that name. An empty description is sent as an empty
    // string, not null. "three" is no number, so it is sent as text.
    const auto edited = run({"task", "edit", "kv-12", "--field", "Customer=", "--field", "Size=none", "--field",
                             "Tier=NONE", "--field", "Estimate=three", "--deliverable", "None", "--start", "none",
                             "--due", "2026-12-01", "--description", ""});
    ASSERT_EQ(edited.code, 0) << edited.err;
    EXPECT_EQ(edited.out, "KV-12 updated. Readiness needs reassessment.\n");
    EXPECT_EQ(server.requests().back().body,
              R"({"task":{"deliverable_id":null,"description":"","due_on":"2026-12-01",)"
              R"("fields":{"30":"three","31":"none","33":null,"34":null},"starts_on":null}})");

    // An empty --due counts as not given, unlike the empty --description above, so no change is
    // left to send.
    const auto nothing = run({"task", "edit", "KV-12", "--due", ""});
    EXPECT_EQ(nothing.code, 2);
    EXPECT_EQ(nothing.err, "kestrove: Say what to change. See: kestrove task edit --help\n");

    server.on("GET", "/api/v1/tasks/KV-9", json(404, R"({"error":{"code":"not_found","message":"No such Task."}})"));
    // The parent is looked up before the change is sent. When that lookup fails, the last request
    // is still a GET and KV-12 is left as it was.
    const auto parent = run({"task", "edit", "KV-12", "--parent", "kv-9"});
    EXPECT_EQ(parent.code, 6);
    EXPECT_EQ(server.requests().back().method, "GET");

    // "none" stands for no parent and becomes null instead of being looked up as a Task.
    const auto none = run({"--json", "task", "edit", "KV-12", "--parent", "none", "--title", "New"});
    EXPECT_EQ(server.requests().back().body, R"({"task":{"parent_id":null,"title":"New"}})");
    EXPECT_EQ(none.out.rfind("{\n  \"task\": {", 0), 0u);
}

} // namespace
