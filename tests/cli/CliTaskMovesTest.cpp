/*
 * Runs `task` subcommands as they would be typed and checks the exit code, standard output,
 * standard error and the HTTP requests that the stub server recorded. A test registers replies
 * with server.on, sets terminals and input where the command asks or reads something, calls run,
 * then compares the results with writes() or server.requests(). Registering the same method and
 * path again replaces the earlier reply, and the request log keeps growing through a test, so the
 * order of these steps matters. Exit codes seen here are 0 for success, 1 for a declined
 * confirmation, 2 for wrong usage, 4 when a person is needed and 5 for a server refusal.
 */
#include "tests/cli/CliTaskHarness.h"

#include <gtest/gtest.h>

using namespace kestrove;
using kestrove::test::CliTaskTest;
using kestrove::test::json;
using kestrove::test::RecordedRequest;
using kestrove::test::writeText;

namespace {

using kestrove::test::taskBody;

// The stage ids (10, 12, 13, 15) differ from the positions (0, 2, 3, 5), and the user ids (7, 8)
// from the membership ids (1, 2). An assertion on `stage_id` 13 or `primary_owner_id` 8 therefore
// also proves which of the two numbers the command sent.
const char* movesProjectBody = R"({"project":{"id":1,"key":"KV","name":"Kestrove",
"stages":[{"id":10,"name":"Backlog","category":"backlog","position":0},{"id":12,"name":"In Progress","category":"in_progress","position":2},
 {"id":13,"name":"Code review","category":"review","position":3},{"id":15,"name":"Done","category":"complete","position":5}],
"members":[{"id":1,"user":{"id":7,"name":"Ada Lovelace"},"role":"lead"},{"id":2,"user":{"id":8,"name":"Grace Hopper"},"role":"member"}]}})";

class CliTaskMoves : public CliTaskTest {
protected:
    // Commands need this reply to turn "review" into stage 13 or "grace" into user 8, so it is
    // registered before any test body runs.
    CliTaskMoves() { server.on("GET", "/api/v1/projects/KV", json(movesProjectBody)); }

    // Requests other than the Project's, as "METHOD target body".
    std::vector<std::string> writes() const
    {
        std::vector<std::string> lines;
        for (const auto& request : server.requests()) {
            // The comparison takes the exact path, so the listing at /api/v1/projects/KV/tasks
            // stays in the result, and so do GET requests for single Tasks. A test that compares
            // the whole list has to include those reads.
            if (request.path == "/api/v1/projects/KV") continue;
            // `target` includes the query string, which `path` does not. A request without a body
            // gets no trailing space, so it can be told apart from one that sends `{}`.
            lines.push_back(request.method + " " + request.target + (request.body.empty() ? "" : " " + request.body));
        }
        return lines;
    }
};

// The first Task is refused with 422, yet the second is still sent, so a refusal does not end the
// loop. Successes go to standard output and refusals to standard error, followed by the count, and
// one refusal is enough for exit code 5. The lower-case kv-13 reaches the server as KV-13.
TEST_F(CliTaskMoves, OneRefusalAmongSeveralMovesTheOthersAndEndsWithTheSummary)
{
    server.on("PUT", "/api/v1/tasks/KV-12/stage",
              json(422, R"({"error":{"code":"readiness_required","message":"KV-12 needs Readiness Approval first."}})"));
    server.on("PUT", "/api/v1/tasks/KV-13/stage", json(taskBody("KV-13")));
    const auto moved = run({"task", "move", "KV-12", "kv-13", "review"});
    EXPECT_EQ(moved.code, 5);
    EXPECT_EQ(moved.out, "KV-13 moved to Code review.\n");
    EXPECT_EQ(moved.err, "KV-12 stays where it is. KV-12 needs Readiness Approval first.\nkestrove: 1 of 2 Tasks moved.\n");
    EXPECT_EQ(writes(), (std::vector<std::string>{R"(PUT /api/v1/tasks/KV-12/stage {"stage_id":13})",
                                                  R"(PUT /api/v1/tasks/KV-13/stage {"stage_id":13})"}));
}

// With a single Task there is no "stays where it is" line and no count: the server's message is
// printed as the error itself. The code readiness_required adds the hint, which shows the
// identifier in upper case although kv-12 was typed.
TEST_F(CliTaskMoves, ASingleRefusalNamesTheTaskInItsHint)
{
    server.on("PUT", "/api/v1/tasks/KV-12/stage",
              json(422, R"({"error":{"code":"readiness_required","message":"It needs Readiness Approval first."}})"));
    const auto refused = run({"task", "move", "kv-12", "Code review"});
    EXPECT_EQ(refused.code, 5);
    EXPECT_EQ(refused.err, "kestrove: It needs Readiness Approval first.\nApprove it with: kestrove task ready KV-12\n");
}

// Moving into a stage of category complete needs a confirmation, whether it is asked for with
// `complete` or with `move ... done`. The three runs cover no terminal, a refusal at the prompt
// and an agreement.
TEST_F(CliTaskMoves, CompletionNeedsAPersonAtTheTerminal)
{
    const auto script = run({"task", "complete", "KV-12", "KV-13", "KV-14"});
    EXPECT_EQ(script.code, 4);
    EXPECT_EQ(script.err, "kestrove: Confirming completion needs a person at the terminal, where Kestrove asks you to "
                          "confirm it. Nothing was changed.\n");
    // Reads may happen before the refusal, but a PUT here would mean that a Task was changed
    // without a confirmation.
    for (const auto& request : server.requests()) EXPECT_EQ(request.method, "GET");

    terminals = true;
    input = "n\n";
    // The prompt repeats the Tasks as typed, so kv-12 stays in lower case here, while the success
    // line further down takes KV-12 from the server's reply.
    const auto declined = run({"task", "move", "kv-12", "KV-13", "done"});
    EXPECT_EQ(declined.code, 1);
    EXPECT_EQ(declined.err, "Confirm completion of kv-12 and KV-13, recorded under your name? [y/N] "
                            "kestrove: Not confirmed. Nothing was changed.\n");

    input = "y\n";
    server.on("PUT", "/api/v1/tasks/KV-12/stage", json(taskBody("KV-12", R"("stage":{"name":"Done"})")));
    const auto confirmed = run({"task", "move", "kv-12", "done", "--above", "7"});
    EXPECT_EQ(confirmed.code, 0) << confirmed.err;
    EXPECT_EQ(confirmed.out, "KV-12 moved to Done.\n");
    // `--above 7` becomes before_task_id as a number. The body's keys come out in alphabetical
    // order, which is why before_task_id stands ahead of stage_id in the expected text.
    EXPECT_EQ(writes().back(), R"(PUT /api/v1/tasks/KV-12/stage {"before_task_id":7,"stage_id":15})");
}

// With --json each reply is printed as its own indented document, one after the other with no
// enclosing array, and the "moved to" sentences are left out. A reader of this output has to
// accept a stream of documents.
TEST_F(CliTaskMoves, JSONPrintsOneDocumentPerMovedTask)
{
    for (const char* id : {"KV-1", "KV-2", "KV-3"})
        server.on("PUT", std::string("/api/v1/tasks/") + id + "/stage", json(R"({"task":{"identifier":")" + std::string(id) + "\"}}"));
    const auto moved = run({"--json", "task", "move", "KV-1", "KV-2", "KV-3", "backlog"});
    EXPECT_EQ(moved.code, 0);
    EXPECT_EQ(moved.out, "{\n  \"task\": {\n    \"identifier\": \"KV-1\"\n  }\n}\n{\n  \"task\": {\n    \"identifier\": \"KV-2\"\n  }\n}\n"
                         "{\n  \"task\": {\n    \"identifier\": \"KV-3\"\n  }\n}\n");
    // Placement flags exclude each other, and giving both is a usage error with exit code 2, not a
    // case where the later flag wins.
    const auto both = run({"task", "move", "KV-1", "backlog", "--above", "KV-2", "--below", "KV-3"});
    EXPECT_EQ(both.code, 2);
    EXPECT_EQ(both.err, "kestrove: Give --above or --below, not both.\n");
}

// KV-12 carries its Project's key, but a bare id such as 41 does not. The Task has to be fetched
// first to learn which Project's stages give "review" its id, 13. The PUT keeps 41 in its path,
// and the message takes the identifier from the reply.
TEST_F(CliTaskMoves, AMoveByIdFetchesTheTaskForItsProject)
{
    server.on("GET", "/api/v1/tasks/41", json(taskBody("KV-12")));
    server.on("PUT", "/api/v1/tasks/41/stage", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "move", "41", "review"}).out, "KV-12 moved to Code review.\n");
    EXPECT_EQ(writes(), (std::vector<std::string>{"GET /api/v1/tasks/41", R"(PUT /api/v1/tasks/41/stage {"stage_id":13})"}));
}

// Starting is up to two requests: the stage change, then a PATCH that makes the signed-in user (id
// 7) the Execution Owner. Whether the second is sent depends on the reply to the first, so the PUT
// has to come before it.
TEST_F(CliTaskMoves, StartTakesTheTaskOnlyWhenNobodyDoesIt)
{
    server.on("PUT", "/api/v1/tasks/KV-12/stage", json(taskBody("KV-12", R"("stage":{"name":"In Progress"})")));
    server.on("PATCH", "/api/v1/tasks/KV-12",
              json(taskBody("KV-12", R"("stage":{"name":"In Progress"},"execution_owner":{"name":"Ada"})")));
    const auto started = run({"task", "start", "kv-12"});
    EXPECT_EQ(started.out, "KV-12 is in In Progress with Ada.\n");
    EXPECT_EQ(writes(), (std::vector<std::string>{R"(PUT /api/v1/tasks/KV-12/stage {"stage_id":12})",
                                                  R"(PATCH /api/v1/tasks/KV-12 {"task":{"execution_owner_id":7}})"}));

    // This reply to the stage change already names Grace, so no PATCH follows and the PUT stays
    // the last request. The command sent stage 12, yet the sentence says Code review, because the
    // stage it prints is read from the reply.
    server.on("PUT", "/api/v1/tasks/KV-13/stage",
              json(taskBody("KV-13", R"("execution_owner":{"name":"Grace"},"execution_agent":{"name":"Claude"})")));
    EXPECT_EQ(run({"task", "start", "KV-13"}).out, "KV-13 is in Code review with Grace via Claude.\n");
    EXPECT_EQ(writes().back(), R"(PUT /api/v1/tasks/KV-13/stage {"stage_id":12})");
}

// The listing gives the priority order as ids 41, 5, 6, where 41 is KV-12 itself. The Task must be
// skipped when its neighbour is chosen: --top goes before 5, not before 41, and --bottom goes
// after 6.
TEST_F(CliTaskMoves, RankPlacesAgainstTheProjectsOrder)
{
    server.on("GET", "/api/v1/tasks/KV-12", json(taskBody("KV-12")));
    server.on("GET", "/api/v1/projects/KV/tasks", json(R"({"tasks":[{"id":41},{"id":5},{"id":6}]})"));
    server.on("PATCH", "/api/v1/tasks/KV-12/priority", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "rank", "KV-12", "--top"}).out, "KV-12 moved to the top of the priority order.\n");
    EXPECT_EQ(writes().back(), R"(PATCH /api/v1/tasks/KV-12/priority {"before_task_id":5})");
    EXPECT_EQ(run({"task", "prioritize", "KV-12", "--bottom"}).out, "KV-12 moved to the bottom of the priority order.\n");
    EXPECT_EQ(writes().back(), R"(PATCH /api/v1/tasks/KV-12/priority {"after_task_id":6})");
    // A reference given with --below is repeated in the message as it was typed, here 9.
    EXPECT_EQ(run({"task", "rank", "KV-12", "--below", "9"}).out, "KV-12 moved below 9 in priority.\n");

    // Two choices and no choice at all break the same rule, exactly one placement, and give the
    // same message.
    for (const auto& choices : std::vector<std::vector<std::string>>{{"--top", "--bottom"}, {}}) {
        std::vector<std::string> arguments{"task", "rank", "KV-12"};
        arguments.insert(arguments.end(), choices.begin(), choices.end());
        const auto wrong = run(arguments);
        EXPECT_EQ(wrong.code, 2);
        EXPECT_EQ(wrong.err, "kestrove: Give one of --above TASK, --below TASK, --top or --bottom.\n");
    }

    // With the Task alone in the listing there is no neighbour to place it against, so the command
    // ends without a PATCH. The two further requests are the reads of the Task and of the listing.
    // The sentence is printed even with --json, as there is no reply to a change to show.
    server.on("GET", "/api/v1/projects/KV/tasks", json(R"({"tasks":[{"id":41}]})"));
    const std::size_t before = server.requests().size();
    EXPECT_EQ(run({"--json", "task", "rank", "KV-12", "--top"}).out, "KV-12 is the Project's only Task.\n");
    EXPECT_EQ(server.requests().size(), before + 2);
}

// Each change of owner is confirmed first, so `input` is filled again before each run that gets as
// far as the prompt. The prompt goes to standard error, which keeps standard output to the result.
TEST_F(CliTaskMoves, AssignConfirmsAndNamesTheOwner)
{
    terminals = true;
    input = "y\n";
    server.on("PATCH", "/api/v1/tasks/KV-12", json(taskBody("KV-12")));
    const auto nobody = run({"task", "assign", "kv-12", "none"});
    EXPECT_EQ(nobody.err, "Make nobody the Execution Owner of KV-12? [y/N] ");
    EXPECT_EQ(nobody.out, "KV-12 has no Execution Owner.\n");
    // "none" is sent as an explicit null. Leaving the key out would not tell the server to clear
    // the owner.
    EXPECT_EQ(writes().back(), R"(PATCH /api/v1/tasks/KV-12 {"task":{"execution_owner_id":null}})");

    input = "y\n";
    server.on("PATCH", "/api/v1/tasks/KV-12", json(taskBody("KV-12", R"("primary_owner":{"name":"Grace Hopper"})")));
    // Part of a name is enough: "grace" finds Grace Hopper among the Project's members, and both
    // the prompt and the request use the match, her full name and user id 8.
    const auto grace = run({"task", "assign", "KV-12", "grace", "--primary"});
    EXPECT_EQ(grace.err, "Make Grace Hopper the Primary Owner of KV-12? [y/N] ");
    EXPECT_EQ(grace.out, "Grace Hopper is the Primary Owner of KV-12.\n");
    EXPECT_EQ(writes().back(), R"(PATCH /api/v1/tasks/KV-12 {"task":{"primary_owner_id":8}})");

    input = "y\n";
    // The reply still in place names a Primary Owner but no Execution Owner. The command does not
    // claim the assignment from what it sent, and falls back to the neutral "updated".
    const auto me = run({"task", "assign", "KV-12", "me"});
    EXPECT_EQ(me.err, "Make you the Execution Owner of KV-12? [y/N] ");
    EXPECT_EQ(me.out, "KV-12 updated.\n");

    // "none" is recognised in any case, but it is valid just for the Execution Owner. With
    // --primary it is a usage error.
    const auto primaryNone = run({"task", "assign", "KV-12", "NONE", "--primary"});
    EXPECT_EQ(primaryNone.code, 2);
    EXPECT_EQ(primaryNone.err, "kestrove: A Task always has a Primary Owner.\n");
}

// The Task is fetched before the confirmation, since the prompt shows its title. That is why the
// run without a terminal still records one GET, and must record nothing after it.
TEST_F(CliTaskMoves, ReadinessAsksAfterFetchingAndSendsTheScope)
{
    server.on("GET", "/api/v1/tasks/KV-12", json(taskBody("KV-12")));
    const auto script = run({"task", "ready", "KV-12"});
    EXPECT_EQ(script.code, 4);
    EXPECT_EQ(script.err, "kestrove: Approving readiness needs a person at the terminal, where Kestrove asks you to "
                          "confirm it. Nothing was changed.\n");
    EXPECT_EQ(writes(), std::vector<std::string>{"GET /api/v1/tasks/KV-12"});

    terminals = true;
    // The full word "yes" is accepted as well as "y".
    input = "yes\n";
    server.on("POST", "/api/v1/tasks/KV-12/readiness_approval", json(taskBody("KV-12", R"("stage":{"name":"Ready"})")));
    const auto approved = run({"task", "ready", "KV-12"});
    EXPECT_EQ(approved.err, "KV-12  Fix the clock\nApprove readiness, recorded under your name? [y/N] ");
    EXPECT_EQ(approved.out, "Readiness approved for KV-12. It is in Ready; no work has started.\n");
    // An approval without a scope still sends the key with an empty string, and taking it back
    // does the same with `reason`, in the body of a DELETE.
    EXPECT_EQ(writes().back(), R"(POST /api/v1/tasks/KV-12/readiness_approval {"scope":""})");

    input = "y\n";
    server.on("DELETE", "/api/v1/tasks/KV-12/readiness_approval", json(taskBody("KV-12", R"("stage":{"name":"Backlog"})")));
    const auto back = run({"task", "unready", "KV-12"});
    EXPECT_EQ(back.out, "Readiness Approval taken back for KV-12. It is in Backlog.\n");
    EXPECT_EQ(writes().back(), R"(DELETE /api/v1/tasks/KV-12/readiness_approval {"reason":""})");
}

TEST_F(CliTaskMoves, BlockersAndReports)
{
    server.on("POST", "/api/v1/tasks/KV-12/blockers", json(taskBody("KV-12", R"("open_blocker_count":2)")));
    // A "-" in place of the description reads it from standard input, and the line ends at its end
    // are dropped, so "No test zone\n\n" is sent as "No test zone".
    input = "No test zone\n\n";
    EXPECT_EQ(run({"task", "block", "kv-12", "-"}).out, "Blocker raised on KV-12. It has 2 open Blockers.\n");
    EXPECT_EQ(writes().back(), R"(POST /api/v1/tasks/KV-12/blockers {"description":"No test zone"})");

    // Three Blockers are listed, but number 3 has a resolved_at and does not count, which leaves
    // two open. With more than one open the command refuses to pick and asks for --blocker.
    server.on("GET", "/api/v1/tasks/KV-12", json(taskBody("KV-12", R"("blockers":[{"id":4},{"id":5},{"id":3,"resolved_at":"2026-11-19T10:00:00Z"}])")));
    const auto several = run({"task", "unblock", "KV-12", "Fixed"});
    EXPECT_EQ(several.code, 2);
    EXPECT_EQ(several.err,
              "kestrove: KV-12 has 2 open Blockers. Name one with --blocker ID (see kestrove task show KV-12).\n");

    server.on("POST", "/api/v1/tasks/KV-12/blockers/5/resolution", json(taskBody("KV-12", R"("open_blocker_count":1)")));
    // Naming the Blocker makes the lookup needless, so exactly one request, the POST, is expected.
    const std::size_t before = server.requests().size();
    EXPECT_EQ(run({"task", "unblock", "KV-12", "Fixed", "--blocker", "5"}).out,
              "Blocker resolved. KV-12 still has 1 open Blocker.\n");
    EXPECT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(writes().back(), R"(POST /api/v1/tasks/KV-12/blockers/5/resolution {"resolution":"Fixed"})");

    // The kinds are matched with their case, so "Completion" is refused although "completion" is
    // accepted below.
    const auto kind = run({"task", "report", "KV-12", "Done", "--kind", "Completion"});
    EXPECT_EQ(kind.code, 2);
    EXPECT_EQ(kind.err, "kestrove: --kind takes progress, completion or blocker.\n");
    server.on("POST", "/api/v1/tasks/KV-12/human_updates", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "report", "KV-12", "Shipped.", "--kind", "completion"}).out,
              "Reported completion on KV-12, as human-reported.\n");
    EXPECT_EQ(writes().back(), R"(POST /api/v1/tasks/KV-12/human_updates {"body":"Shipped.","kind":"completion"})");
}

TEST_F(CliTaskMoves, PrerequisitesChecklistAndCoOwners)
{
    server.on("POST", "/api/v1/tasks/KV-12/dependencies", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "dep", "add", "KV-12", "42"}).out, "KV-12 now waits on 42.\n");
    // The prerequisite is passed on as typed, so even a number travels as the string "42". Other
    // ids in these requests, such as user_id, are sent as numbers.
    EXPECT_EQ(writes().back(), R"(POST /api/v1/tasks/KV-12/dependencies {"prerequisite_id":"42"})");

    // Two kinds of id meet here: a dependency has its own (90, 91) and its prerequisite another
    // (5, 7). The user names the prerequisite, and the command must find the dependency for the
    // path: 7 is KV-9, reached through 91.
    server.on("GET", "/api/v1/tasks/KV-12", json(taskBody("KV-12", R"("dependencies":[{"id":90,"prerequisite":{"id":5,"identifier":"KV-7"}},
        {"id":91,"prerequisite":{"id":7,"identifier":"KV-9"}}],"checklist_steps":[{"id":1},{"id":2},{"id":3}])")));
    server.on("DELETE", "/api/v1/tasks/KV-12/dependencies/91", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "prerequisite", "remove", "KV-12", "7"}).out, "KV-12 no longer waits on KV-9.\n");
    const auto unknown = run({"task", "dep", "remove", "KV-12", "kv-8"});
    EXPECT_EQ(unknown.err, "kestrove: KV-12 does not wait on KV-8.\n");

    const std::size_t before = server.requests().size();
    // A reason made up of spaces counts as missing, and this is checked before any request goes
    // out, hence the unchanged count.
    const auto noReason = run({"task", "dep", "override", "KV-12", "KV-7", "--reason", "  "});
    EXPECT_EQ(noReason.err, "kestrove: An override needs a reason: --reason WHY\n");
    EXPECT_EQ(server.requests().size(), before);
    terminals = true;
    input = "y\n";
    server.on("POST", "/api/v1/tasks/KV-12/dependencies/90/override", json(taskBody("KV-12")));
    const auto overridden = run({"task", "dep", "override", "KV-12", "kv-7", "--reason", " not needed "});
    EXPECT_EQ(overridden.err, "Let KV-12 start without KV-7, recorded under your name? [y/N] ");
    EXPECT_EQ(overridden.out, "KV-12 no longer waits on KV-7: overridden.\n");
    // Trimming applies to the check for a blank reason, not to what is sent, so the outer spaces
    // reach the server.
    EXPECT_EQ(writes().back(), R"(POST /api/v1/tasks/KV-12/dependencies/90/override {"reason":" not needed "})");
    terminals = false;

    // Step numbers run from 1 to the length of the Checklist, 3 here. Zero, one past the end and a
    // word that is no number all give the same message.
    for (const char* number : {"0", "4", "two"}) {
        const auto wrong = run({"task", "checklist", "check", "KV-12", number});
        EXPECT_EQ(wrong.code, 2);
        EXPECT_EQ(wrong.err, "kestrove: KV-12 has steps 1 to 3. See them with: kestrove task show KV-12\n");
    }
    server.on("PATCH", "/api/v1/tasks/KV-12/checklist_steps/2", json(taskBody("KV-12", R"("checklist":{"done":2,"total":3})")));
    // A title of "-" is taken literally here, unlike the "-" of `task block`, which reads standard
    // input.
    EXPECT_EQ(run({"task", "checklist", "rename", "KV-12", "2", "-"}).out, "KV-12 Checklist: 2 of 3 done.\n");
    EXPECT_EQ(writes().back(), R"(PATCH /api/v1/tasks/KV-12/checklist_steps/2 {"title":"-"})");
    server.on("DELETE", "/api/v1/tasks/KV-12/checklist_steps/3", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "checklist", "remove", "KV-12", "3"}).out, "KV-12 has no Checklist steps.\n");

    terminals = true;
    input = "y\n";
    server.on("DELETE", "/api/v1/tasks/KV-12/co_owners/42", json(taskBody("KV-12")));
    // The number 42 is used without being found among the members, so the prompt can show no name
    // for it. With --json the prompt still goes to standard error, and standard output starts with
    // the document itself.
    const auto removed = run({"--json", "task", "co-owner", "remove", "KV-12", "42"});
    EXPECT_EQ(removed.err, "Remove 42 as a Co-owner of KV-12? [y/N] ");
    EXPECT_EQ(removed.out.rfind("{\n  \"task\": {", 0), 0u);
    input = "y\n";
    server.on("POST", "/api/v1/tasks/KV-12/co_owners",
              json(taskBody("KV-12", R"("co_owners":[{"name":"Ada"},{"name":"Grace"},{"name":"Linus"}])")));
    const auto added = run({"task", "co-owner", "add", "KV-12", "me"});
    EXPECT_EQ(added.err, "Add you as a Co-owner of KV-12? [y/N] ");
    EXPECT_EQ(added.out, "KV-12 is co-owned by Ada, Grace and Linus.\n");
    EXPECT_EQ(writes().back(), R"(POST /api/v1/tasks/KV-12/co_owners {"user_id":7})");
}

// A file is uploaded first, and the signed_id from that reply, "f-1", goes into the question's
// `files`. The people keep the order of their --to flags, giving [8,7]. The printed number is that
// of the last question in the reply, 3, and the agent is left out of those it waits on.
TEST_F(CliTaskMoves, QuestionsAndWording)
{
    server.on("POST", "/api/v1/tasks/KV-12/question_files", json(R"({"file":{"signed_id":"f-1"}})"));
    server.on("POST", "/api/v1/tasks/KV-12/questions",
              json(taskBody("KV-12", R"("questions":[{"id":1},{"id":3,"waiting_on":[{"person":{"name":"Grace Hopper"}},{"agent_name":"Claude"}]}])")));
    writeText(workFolder.path() / "zones.txt", "UTC");
    const auto asked = run({"task", "ask", "kv-12", "Which zone?", "--to", "grace", "--to", "me", "--agent", "--file",
                            (workFolder.path() / "zones.txt").string()});
    // An assertion that ends the test is used here, so a failed run reports its error text before
    // the later checks read its output.
    ASSERT_EQ(asked.code, 0) << asked.err;
    EXPECT_EQ(asked.out, "Question 3 asked on KV-12. It waits on Grace Hopper.\n");
    EXPECT_EQ(writes().back(),
              R"(POST /api/v1/tasks/KV-12/questions {"body":"Which zone?","files":["f-1"],"mention_agent":true,"mention_ids":[8,7]})");

    // Options that were not given leave no keys in the body, and a reply that lists no questions
    // gives the short sentence without a number.
    server.on("POST", "/api/v1/tasks/KV-12/questions", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "ask", "KV-12", "Plain?"}).out, "Asked on KV-12.\n");
    EXPECT_EQ(writes().back(), R"(POST /api/v1/tasks/KV-12/questions {"body":"Plain?"})");

    // The question number goes into the path and the message as typed, so 07 keeps its zero.
    server.on("POST", "/api/v1/tasks/KV-12/questions/07/answers", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "answer", "KV-12", "07", "UTC"}).out, "Answered question 07 on KV-12.\n");
    server.on("DELETE", "/api/v1/tasks/KV-12/questions/3/withdrawal", json(taskBody("KV-12")));
    // Undoing is a DELETE of the withdrawal with no body, while withdrawing is a POST with an
    // empty object.
    EXPECT_EQ(run({"task", "withdraw", "KV-12", "3", "--undo"}).out, "Question 3 on KV-12 is open again.\n");
    EXPECT_EQ(writes().back(), "DELETE /api/v1/tasks/KV-12/questions/3/withdrawal");
    server.on("POST", "/api/v1/tasks/KV-12/questions/3/withdrawal", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "withdraw", "KV-12", "3"}).out, "Question 3 on KV-12 withdrawn.\n");
    EXPECT_EQ(writes().back(), "POST /api/v1/tasks/KV-12/questions/3/withdrawal {}");

    server.on("DELETE", "/api/v1/tasks/KV-12/clarification", json(taskBody("KV-12")));
    EXPECT_EQ(run({"task", "restore-wording", "KV-12"}).out, "KV-12 reads as it was typed: Fix the clock\n");
    const auto noTask = run({"task", "restore-wording"});
    EXPECT_EQ(noTask.code, 2);
    EXPECT_EQ(noTask.err, "kestrove: Name a Task, such as KV-12. On a branch named after one (kv-12-fix-sign-in) it "
                          "can be left out.\n");
}

TEST_F(CliTaskMoves, ImagesFilesHistoryAndContext)
{
    // The second image has id 6 and the filename "5", which is also the first image's id. Asking
    // for 5 below returns PNG6, so a filename is matched before an id. Without a name the first
    // image is saved, under its last path part, one.png.
    server.on("GET", "/api/v1/tasks/KV-12", json(taskBody("KV-12", R"("images":[{"id":5,"filename":"shots/one.png"},{"id":6,"filename":"5"}],
        "questions":[{"id":7,"files":[{"id":2,"filename":"notes.txt"}]}])")));
    server.on("GET", "/api/v1/tasks/KV-12/images/5", json("PNG5"));
    server.on("GET", "/api/v1/tasks/KV-12/images/6", json("PNG6"));
    EXPECT_EQ(run({"task", "image", "save", "KV-12"}).out, "Saved one.png (4 bytes).\n");
    EXPECT_EQ(run({"task", "image", "save", "KV-12", "5", "-o", "-"}).out, "PNG6");
    const auto missing = run({"task", "image", "save", "KV-12", "9"});
    EXPECT_EQ(missing.err, "kestrove: KV-12 has no image 9. See them with: kestrove task show KV-12\n");

    // Question ids are compared as text here, so 07 does not find question 7. The same file is
    // found once the zero is gone.
    const auto noFile = run({"task", "file", "KV-12", "07", "2"});
    EXPECT_EQ(noFile.err, "kestrove: Question 07 on KV-12 has no file 2.\n");
    server.on("GET", "/api/v1/tasks/KV-12/questions/7/files/2", json("notes"));
    EXPECT_EQ(run({"--json", "task", "file", "KV-12", "7", "2"}).out, "Saved notes.txt (5 bytes).\n");

    int uploads = 0;
    // Each file is uploaded with its own request, and the second reply alone lists three images.
    // The expected sentence therefore needs both uploads and the last reply. The lambda holds
    // `uploads` by reference, so the counter must outlive the requests to this route.
    server.on("POST", "/api/v1/tasks/KV-12/images", [&uploads](const RecordedRequest&) {
        ++uploads;
        return json(taskBody("KV-12", uploads == 2 ? R"("images":[{"id":1},{"id":2},{"id":3}])" : ""));
    });
    writeText(workFolder.path() / "a.png", "A");
    EXPECT_EQ(run({"task", "image", "add", "KV-12", (workFolder.path() / "a.png").string(),
                   (workFolder.path() / "a.png").string()})
                  .out,
              "KV-12 has 3 images.\n");

    server.on("GET", "/api/v1/tasks/KV-12/history", json(R"({"entries":[{"actor":{"name":"Ada"},"summary":"Moved",
        "occurred_at":"2026-11-20T10:00:00Z"}]})"));
    EXPECT_EQ(run({"task", "history", "KV-12", "--limit", "5"}).out, "20 Nov 10:00Z  Ada  Moved\n");
    EXPECT_EQ(server.requests().back().target, "/api/v1/tasks/KV-12/history?limit=5");

    // The surplus line ends after the pack are cut down to one. The plain form asks for
    // format=markdown, while --json leaves that parameter out and indents the JSON it gets back.
    server.on("GET", "/api/v1/tasks/KV-12/context", json("# KV-12\n\nPack\n\n\n"));
    EXPECT_EQ(run({"task", "context", "KV-12"}).out, "# KV-12\n\nPack\n");
    EXPECT_EQ(server.requests().back().target, "/api/v1/tasks/KV-12/context?format=markdown");
    server.on("GET", "/api/v1/tasks/KV-12/context", json(R"({"pack":1})"));
    EXPECT_EQ(run({"--json", "task", "context", "KV-12", "--budget", "900"}).out, "{\n  \"pack\": 1\n}\n");
    EXPECT_EQ(server.requests().back().target, "/api/v1/tasks/KV-12/context?budget=900");
}

} // namespace
