/*
 * Runs the project and deliverable commands against a fake server and compares the exit code, both
 * output streams and the requests that were sent. The CliProject fixture signs in, selects the
 * Project KV and serves kvProject, from which names, letters and positions are resolved to ids.
 * Where a command asks for confirmation, a test sets terminals and puts the answer in input before
 * the run. Requests pile up over a whole test, so later checks count from the number of writes
 * seen before. One test needs no server and calls revisedOptions directly.
 */
#include "tests/cli/CliHarness.h"

#include "internal/cli/Errors.h"
#include "internal/cli/ProjectPage.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrove;
using kestrove::test::CliTest;
using kestrove::test::json;
using kestrove::test::readText;
using kestrove::test::writeText;

namespace {

// Ids are grouped by kind: stages from 10, labels from 20, fields from 30, memberships from 40 and
// Deliverables from 50, so a request path shows which record was resolved. Membership ids differ
// from the user ids inside them: Grace is user 8 but membership 41. Stage positions run from 0 to
// 4 without gaps, which the expected moves in the stage test depend on.
const char* kvProject =
    R"({"project":{"id":1,"key":"KV","name":"Kestrove","role":"lead","route_colour":"green",)"
    R"("stages":[{"id":10,"name":"Backlog","category":"backlog","position":0},)"
    R"({"id":11,"name":"Ready","category":"ready","position":1},)"
    R"({"id":12,"name":"Doing","category":"in_progress","position":2},)"
    R"({"id":13,"name":"Review","category":"review","position":3},)"
    R"({"id":14,"name":"Done","category":"complete","position":4}],)"
    R"("labels":[{"id":20,"name":"UI","colour":"blue","default_for_people":true,"default_for_agents":true},)"
    R"({"id":21,"name":"Build"}],)"
    R"("fields":[{"id":30,"name":"Size","kind":"select","options":["Small","Med","Large"]},)"
    R"({"id":31,"name":"Estimate","kind":"number"}],)"
    R"("members":[{"id":40,"user":{"id":7,"name":"Ada"},"role":"lead"},{"id":41,"user":{"id":8,"name":"Grace"},"role":"guest"}],)"
    R"("deliverables":[{"id":50,"letter":"A","title":"Sign-in","task_count":1},{"id":51,"letter":"B","title":"Billing","task_count":4,"primary_owner":{"name":"Ada"}}]}})";

// The line under a page's heading, 72 columns wide. The character takes three bytes in UTF-8, so
// the string's size is 216, not 72.
std::string rule()
{
    std::string line;
    for (int i = 0; i < 72; ++i) line += "─";
    return line;
}

// Every test on this fixture starts signed in, with KV as the Project for commands that name none.
// A test may register a route again to change the reply, as the list test does with the
// categories.
class CliProject : public CliTest {
protected:
    void SetUp() override
    {
        signIn();
        env["KESTROVE_PROJECT"] = "KV";
        server.on("GET", "/api/v1/projects/KV", json(kvProject));
    }

    // The requests that change something.
    std::vector<test::RecordedRequest> writes() const
    {
        // Keeps the order of the recorded requests, which the stage and import tests compare step
        // by step.
        std::vector<test::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.method != "GET") found.push_back(request);
        }
        return found;
    }
};

// The first list replaces all the options and the second holds Old=New renames. The result
// separates options that were renamed from those that were dropped.
TEST(ProjectRevisedOptions, RenamesReplacementsAndDrops)
{
    api::Field size;
    size.name = "Size";
    size.kind = "select";
    size.options = {"Small", "Med", "Large"};

    // Spaces around both names are trimmed and the old name matches in any case. The new name
    // takes the old one's place in the middle, and the map's key is the stored spelling Med, not
    // the typed med.
    auto renamed = cli::revisedOptions(size, {}, {" med = Medium "});
    EXPECT_EQ(renamed.options, (std::vector<std::string>{"Small", "Medium", "Large"}));
    EXPECT_EQ(renamed.renamed, (std::map<std::string, std::string>{{"Med", "Medium"}}));
    EXPECT_TRUE(renamed.dropped.empty());

    auto replaced = cli::revisedOptions(size, {"Small", "Large"}, {});
    EXPECT_EQ(replaced.dropped, (std::vector<std::string>{"Med"}));
    EXPECT_TRUE(replaced.renamed.empty());

    // A change of case alone is not a drop; the new spelling simply replaces the old.
    auto cased = cli::revisedOptions(size, {"small", "med", "LARGE"}, {});
    EXPECT_TRUE(cased.dropped.empty());
    EXPECT_EQ(cased.options.front(), "small");

    // One has no equals sign, one has no old name and one has no new name. All three get the same
    // message, with the text quoted back.
    for (const char* bad : {"Med", "=Medium", "Med="}) {
        try {
            cli::revisedOptions(size, {}, {bad});
            // Reached only when nothing was thrown, so an accepted bad value fails the test.
            ADD_FAILURE() << bad;
        } catch (const cli::usageError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Give a renamed option as Old=New, such as --rename-option \"Med=Medium\". \"" + std::string(bad) +
                          "\" isn't one.");
        }
    }
    try {
        cli::revisedOptions(size, {}, {"Huge=Giant"});
        ADD_FAILURE();
    } catch (const cli::usageError& error) {
        EXPECT_STREQ(error.what(), "Size has no option \"Huge\". Its options are Small, Med and Large.");
    }
}

TEST_F(CliProject, ListShowsCategoryAndArchivedNotes)
{
    // The rows cover a known category with an archived note, a note without a category, and
    // category 99, which the category list doesn't hold and so leaves the row bare.
    server.on("GET", "/api/v1/projects",
              json(R"({"projects":[{"key":"KV","name":"Kestrove","role":"lead","category_id":3,"archived_at":"2026-01-01T00:00:00Z"},)"
                   R"({"key":"WEB","name":"Web","role":"member","archived_at":"2026-01-01T00:00:00Z"},)"
                   R"({"key":"OPS","name":"Ops","role":"member","category_id":99}]})"));
    server.on("GET", "/api/v1/project_categories", json(R"({"categories":[{"id":3,"name":"Clients"}]})"));
    const auto listed = run({"project", "list", "--archived"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.out, "KV   Kestrove  lead    Clients archived\n"
                          "WEB  Web       member  archived\n"
                          "OPS  Ops       member\n");
    // The Projects are asked for first; the categories only supply names afterwards.
    EXPECT_EQ(server.requests().at(0).target, "/api/v1/projects?include_archived=true");

    // Being refused the categories must not fail the listing. The last target proves that they
    // were still asked for.
    server.on("GET", "/api/v1/project_categories", json(403, R"({"error":"forbidden"})"));
    EXPECT_EQ(run({"project", "ls"}).code, 0);
    EXPECT_EQ(server.requests().back().target, "/api/v1/project_categories");
}

TEST_F(CliProject, ShowPrintsThePage)
{
    const auto shown = run({"project", "show"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    // The heading fills the rule's 72 columns: 2 for KV, 56 spaces and 14 for "you are a lead".
    // The reply gives no staleness days and no repository, which print as 0 days and "not linked".
    // One Task is singular and four are plural, and a Deliverable without an owner ends after its
    // count.
    EXPECT_EQ(shown.out, "KV" + std::string(56, ' ') + "you are a lead\n" + rule() + "\nKestrove\n"
                         "\n"
                         "  Route              Backlog → Ready → Doing → Review → Done\n"
                         "  Route colour       green\n"
                         "  Labels             UI (default), Build\n"
                         "  Fields             Size (select: Small, Med, Large), Estimate (number)\n"
                         "  New Tasks start    at the bottom of the priority order\n"
                         "  Unconfirmed after  0 days without confirmed activity\n"
                         "  GitHub repository  not linked\n"
                         "\nDeliverables\n"
                         "  A  Sign-in  1 Task\n"
                         "  B  Billing  4 Tasks  Ada\n"
                         "\nPeople\n"
                         "  Ada    lead\n"
                         "  Grace  guest\n");
}

TEST_F(CliProject, CreateAndEditSendOnlyTheGivenSettings)
{
    server.on("POST", "/api/v1/projects", json(R"({"project":{"key":"WEB","name":"Website relaunch"}})"));
    // The key is typed in lower case and sent as WEB. This runs before terminals is set and still
    // succeeds, so creating a Project needs no confirmation, unlike the edit below.
    const auto created = run({"project", "create", "Website relaunch", "--key", "web", "--colour", "green"});
    ASSERT_EQ(created.code, 0) << created.err;
    EXPECT_EQ(created.out, "Started Website relaunch (WEB). You lead it. Only you and the company's admins see it "
                           "until you add people.\nLink a repository to it with: kestrove project link WEB\n");
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body),
              nlohmann::json::parse(R"({"project":{"name":"Website relaunch","key":"WEB","route_colour":"green"}})"));
    EXPECT_EQ(run({"project", "create", "X"}).err,
              "kestrove: Give the Project a key of 2 to 6 letters or digits: --key WEB\n");

    server.on("GET", "/api/v1/project_categories", json(R"({"categories":[{"id":3,"name":"Clients"}]})"));
    server.on("PATCH", "/api/v1/projects/KV", json(R"({"project":{}})"));
    terminals = true;
    input = "y\n";
    // Each value takes a different path into the body. 0 is sent as a real value and not mistaken
    // for a flag left out. " None " is trimmed, read in any case and sent as null, while none for
    // the repository becomes an empty string. OFF becomes false, and client is enough to find
    // Clients, id 3.
    const auto edited = run({"project", "edit", "--staleness-days", "0", "--target-date", " None ", "--github", "none",
                             "--ai", "OFF", "--category", "client"});
    ASSERT_EQ(edited.code, 0) << edited.err;
    EXPECT_EQ(edited.err, "Change the settings of KV? [y/N] ");
    EXPECT_EQ(edited.out, "KV updated.\n");
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body),
              nlohmann::json::parse(R"({"project":{"staleness_days":0,"target_date":null,"github_repository":"",)"
                                    R"("ai_enabled":false,"category_id":3}})"));

    // Both mistakes have to be caught before anything is sent, so the count of writes must not
    // move.
    const std::size_t before = writes().size();
    EXPECT_EQ(run({"project", "edit", "--ai", "maybe"}).err, "kestrove: --ai takes on or off.\n");
    EXPECT_EQ(run({"project", "edit"}).err, "kestrove: Say what to change. See: kestrove project edit --help\n");
    EXPECT_EQ(writes().size(), before);
}

TEST_F(CliProject, ArchiveNeedsAPersonAndBringsBackWithNull)
{
    // Nobody is at a terminal to confirm, so the command ends with code 4 and changes nothing.
    const auto scripted = run({"project", "archive"});
    EXPECT_EQ(scripted.code, 4);
    EXPECT_TRUE(writes().empty());

    server.on("PATCH", "/api/v1/projects/KV", json(R"({"project":{}})"));
    terminals = true;
    input = "y\n";
    // No key is given, so KV comes from the environment. Unarchiving sends an explicit null, since
    // leaving the setting out would change nothing.
    const auto back = run({"project", "unarchive"});
    ASSERT_EQ(back.code, 0) << back.err;
    EXPECT_EQ(back.out, "KV is active again.\n");
    EXPECT_EQ(nlohmann::json::parse(writes().back().body), nlohmann::json::parse(R"({"project":{"archived_at":null}})"));

    // The answer is filled in again because the earlier confirmation has used it.
    input = "y\n";
    ASSERT_EQ(run({"project", "archive", "KV"}).code, 0);
    const auto archivedAt = nlohmann::json::parse(writes().back().body)["project"]["archived_at"].get<std::string>();
    // The time differs on every run, so only its shape is checked: a UTC time such as
    // 2026-01-01T00:00:00Z has 20 characters.
    EXPECT_EQ(archivedAt.size(), 20u);
    EXPECT_EQ(archivedAt.back(), 'Z');
}

TEST_F(CliProject, LinkWritesTheFileWithTheCompanyOnlyForSeveral)
{
    // The path carries the key as typed, in lower case, while the file gets KV from the reply.
    server.on("GET", "/api/v1/projects/kv", json(kvProject));
    // The account is in two companies with 13 as the current one, so the link has to say which
    // company it means.
    signIn(13, {{12, "Acme", "admin"}, {13, "Beta & Co", "member"}});
    // An existing link is replaced as a whole: neither OLD nor the extra setting survives.
    writeText(workFolder.path() / ".kestrove.json", R"({"project":"OLD","extra":1})");
    const auto linked = run({"project", "link", "kv"});
    ASSERT_EQ(linked.code, 0) << linked.err;
    EXPECT_EQ(linked.out, "Linked this folder to Kestrove (KV). Commit .kestrove.json.\n");
    const auto file = workFolder.path() / ".kestrove.json";
    EXPECT_EQ(readText(file), "{\n  \"company\": \"Beta \\u0026 Co\",\n  \"project\": \"KV\"\n}\n");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask leaves only the permission bits: the owner may write and everyone may read.
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // The link just written names Beta & Co, which this account is no longer in.
    std::filesystem::remove(file);
    // With a single company there is nothing to tell apart, so the file names only the Project.
    signIn(12, {{12, "Acme", "admin"}});
    ASSERT_EQ(run({"project", "link", "kv"}).code, 0);
    EXPECT_EQ(readText(file), "{\n  \"project\": \"KV\"\n}\n");
}

// A new stage goes after the last one of its kind unless a position is given, and the stages from
// there on move up by one first. Moving the last stage first means each one steps into a place
// that is already free, so no two share a position on the way.
TEST_F(CliProject, StageAddMakesRoomFromTheFarEnd)
{
    server.on("POST", "/api/v1/projects/KV/stages", json(R"({"stage":{}})"));
    for (int id = 10; id <= 14; ++id)
        server.on("PATCH", "/api/v1/projects/KV/stages/" + std::to_string(id), json(R"({"stage":{}})"));
    terminals = true;

    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, int>> moves;  // stage path, new position
        std::string created;
    };
    // QA is a review stage, and Review sits at 3, so QA gets 4 and only Done moves, to 5. Inbox
    // follows Backlog at 0, so it gets 1 and four stages move. Start asks for 0, so all five move.
    // Later asks for 9, past the end, so nothing moves and 9 is sent unchanged.
    const Case cases[] = {
        {{"project", "stage", "add", "QA", "--kind", "review"},
         {{"/api/v1/projects/KV/stages/14", 5}},
         R"({"stage":{"name":"QA","category":"review","position":4}})"},
        {{"project", "stage", "add", "Inbox", "--kind", "Backlog"},
         {{"/api/v1/projects/KV/stages/14", 5}, {"/api/v1/projects/KV/stages/13", 4},
          {"/api/v1/projects/KV/stages/12", 3}, {"/api/v1/projects/KV/stages/11", 2}},
         R"({"stage":{"name":"Inbox","category":"backlog","position":1}})"},
        {{"project", "stage", "add", "Start", "--kind", "In-Progress", "--position", "0"},
         {{"/api/v1/projects/KV/stages/14", 5}, {"/api/v1/projects/KV/stages/13", 4},
          {"/api/v1/projects/KV/stages/12", 3}, {"/api/v1/projects/KV/stages/11", 2},
          {"/api/v1/projects/KV/stages/10", 1}},
         R"({"stage":{"name":"Start","category":"in_progress","position":0}})"},
        {{"project", "stage", "add", "Later", "--kind", "complete", "--position", "9"},
         {},
         R"({"stage":{"name":"Later","category":"complete","position":9}})"},
    };
    // The fake server's reply for KV doesn't change, so each case starts from the same five stages
    // whatever the earlier ones sent.
    for (const auto& c : cases) {
        input = "y\n";
        const std::size_t before = writes().size();
        const auto added = run(c.args);
        ASSERT_EQ(added.code, 0) << c.args[3] << ": " << added.err;
        const auto sent = writes();
        // The extra one is the request that creates the stage, which comes after the moves.
        // Stopping here on a wrong count keeps the indexing below within range.
        ASSERT_EQ(sent.size(), before + c.moves.size() + 1) << c.args[3];
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            EXPECT_EQ(sent[before + i].path, c.moves[i].first);
            EXPECT_EQ(nlohmann::json::parse(sent[before + i].body),
                      (nlohmann::json{{"stage", {{"position", c.moves[i].second}}}}));
        }
        EXPECT_EQ(nlohmann::json::parse(sent.back().body), nlohmann::json::parse(c.created));
    }

    const std::size_t before = writes().size();
    // A stage is named Done, but its kind is complete, so done is refused as a kind.
    EXPECT_EQ(run({"project", "stage", "add", "X", "--kind", "done"}).err,
              "kestrove: A stage's kind is backlog, ready, in_progress, review or complete.\n");
    EXPECT_EQ(run({"project", "stage", "add", "X"}).err,
              "kestrove: Say what kind of stage it is: --kind backlog, ready, in_progress, review or complete\n");
    EXPECT_EQ(writes().size(), before);

    const auto listed = run({"project", "stage", "list", "-p", "KV"});
    EXPECT_EQ(listed.out, "Backlog  backlog\nReady    ready\nDoing    in progress\nReview   review\nDone     complete\n");
}

TEST_F(CliProject, LabelAndFieldEditsSendWhatWasGiven)
{
    server.on("PATCH", "/api/v1/projects/KV/labels/20", json(R"({"label":{}})"));
    server.on("PATCH", "/api/v1/projects/KV/fields/30", json(R"({"field":{}})"));
    terminals = true;
    input = "y\n";
    // The label is found in any case. Position 0 is sent as a value, and the settings not named
    // stay out of the body.
    ASSERT_EQ(run({"project", "label", "edit", "ui", "--position", "0", "--default-for-agents"}).code, 0);
    EXPECT_EQ(nlohmann::json::parse(writes().back().body),
              nlohmann::json::parse(R"({"label":{"position":0,"default_for_agents":true}})"));

    input = "y\n";
    // The options given are the whole new list, not additions. Med is missing from it, so the
    // question warns that Tasks set to Med lose their value.
    const auto dropped = run({"project", "field", "edit", "Size", "--option", "Small", "--option", "Large"});
    ASSERT_EQ(dropped.code, 0) << dropped.err;
    EXPECT_EQ(dropped.err,
              "Change the field Size in KV? Med is no longer an option, so Tasks set to it are cleared. [y/N] ");
    EXPECT_EQ(nlohmann::json::parse(writes().back().body),
              nlohmann::json::parse(R"({"field":{"options":["Small","Large"]}})"));

    input = "y\n";
    // The full list goes out together with the pair of old and new names. With the list alone, Med
    // would look dropped, as in the edit above.
    ASSERT_EQ(run({"project", "field", "edit", "Size", "--rename-option", "Med=Medium"}).code, 0);
    EXPECT_EQ(nlohmann::json::parse(writes().back().body),
              nlohmann::json::parse(
                  R"({"field":{"options":["Small","Medium","Large"],"renamed_options":{"Med":"Medium"}}})"));

    // Options on a number field, an edit without changes and a select field without options are
    // all refused before a write. The kind " Select " is trimmed and read in any case.
    const std::size_t before = writes().size();
    EXPECT_EQ(run({"project", "field", "edit", "Estimate", "--option", "1"}).err,
              "kestrove: Only a select field has options. Estimate is a number field.\n");
    EXPECT_EQ(run({"project", "label", "edit", "ui"}).err,
              "kestrove: Say what to change. See: kestrove project label edit --help\n");
    EXPECT_EQ(run({"project", "field", "add", "X", "--kind", " Select "}).err,
              "kestrove: A select field needs its options: --option Small --option Medium --option Large\n");
    EXPECT_EQ(writes().size(), before);

    const auto fields = run({"--json", "project", "field", "list"});
    EXPECT_EQ(nlohmann::json::parse(fields.out)["fields"].size(), 2u);
}

TEST_F(CliProject, MembersResolveThroughTheProject)
{
    // The path ends in Grace's membership id, 41, and not in her user id, 8.
    server.on("PATCH", "/api/v1/projects/KV/memberships/41", json(R"({"membership":{}})"));
    terminals = true;
    input = "y\n";
    const auto role = run({"project", "member", "role", "grace", "LEAD"});
    ASSERT_EQ(role.code, 0) << role.err;
    EXPECT_EQ(role.out, "Grace is a lead of KV.\n");
    EXPECT_EQ(nlohmann::json::parse(writes().back().body), (nlohmann::json{{"role", "lead"}}));

    const std::size_t before = writes().size();
    // A number is looked up as an id, so the message differs from the one for an unknown name.
    EXPECT_EQ(run({"project", "member", "remove", "99"}).err, "kestrove: 99 is not on Kestrove.\n");
    // Both the person and the role are wrong here; the person is reported, so the role is checked
    // later.
    EXPECT_EQ(run({"project", "member", "role", "Nobody", "boss"}).err,
              "kestrove: There is no person on Kestrove named \"Nobody\". There is Ada and Grace.\n");
    EXPECT_EQ(run({"project", "member", "role", "Ada", "boss"}).err, "kestrove: A role is member or lead.\n");
    EXPECT_EQ(writes().size(), before);
}

TEST_F(CliProject, ImportPreviewsThenImportsAfterConfirming)
{
    writeText(workFolder.path() / "exports" / "tasks.csv", "Name\nOne\n");
    // The preview and the import post to the same path, so the count decides which reply is given.
    // It goes back to 0 before each later run so that the first request is answered as a preview
    // again.
    int calls = 0;
    server.on("POST", "/api/v1/projects/KV/tasks/import", [&calls](const test::RecordedRequest&) {
        ++calls;
        return json(calls == 1 ? R"({"import":{"dry_run":true,"format":"csv","created":[{"identifier":"KV-9","title":"One",)"
                                 R"("stage":{"name":"Backlog"}}],"existing":[{"identifier":"KV-2","title":"Two","matched_by":"same_title"}],)"
                                 R"("dependency_count":1,"warnings":["No dates"]}})"
                               : R"({"import":{"created":[{"identifier":"KV-9"},{"identifier":"KV-10"}]}})");
    });
    terminals = true;
    input = "y\n";
    const auto imported = run({"project", "import", "exports/tasks.csv", "--no-deliverables-from-sections"});
    ASSERT_EQ(imported.code, 0) << imported.err;
    // "Would add 1 Task" comes from the preview and "Imported 2 Tasks" from the second reply. The
    // replies differ on purpose here, so a total carried over from the preview would show.
    EXPECT_EQ(imported.out, "IMPORT INTO KV" + std::string(55, ' ') + "csv\n" + rule() +
                                "\nThis file would add 1 Task.\n"
                                "\nAdds\n  KV-9  One  Backlog\n"
                                "\nAlready here (1)\n  KV-2  Two  same title\n"
                                "\n1 prerequisite link carried over.\n"
                                "\nCould not carry over\n  No dates\n"
                                "Imported 2 Tasks into KV.\n");
    EXPECT_EQ(imported.err, "Import 1 Task into KV? [y/N] ");
    const auto sent = writes();
    ASSERT_EQ(sent.size(), 2u);
    // Only the file's own name is sent, without the exports folder, next to its full content. The
    // \n inside the raw string is a JSON escape and parses to a line break.
    EXPECT_EQ(nlohmann::json::parse(sent[0].body),
              nlohmann::json::parse(R"({"content":"Name\nOne\n","filename":"tasks.csv","dry_run":true,)"
                                    R"("deliverables_from_sections":false})"));
    EXPECT_EQ(nlohmann::json::parse(sent[1].body)["dry_run"], false);

    calls = 0;
    // Without a terminal the preview is still requested, which makes the third write. The command
    // then stops with code 4 before the import itself.
    terminals = false;
    const auto scripted = run({"project", "import", "exports/tasks.csv"});
    EXPECT_EQ(scripted.code, 4);
    EXPECT_EQ(writes().size(), 3u);

    calls = 0;
    // A dry run asks nothing and ends with code 0 after its one preview, the fourth write.
    const auto dry = run({"project", "import", "exports/tasks.csv", "--dry-run"});
    EXPECT_EQ(dry.code, 0);
    EXPECT_EQ(writes().size(), 4u);
}

TEST_F(CliProject, ExportNeverReplacesAFileItWasNotToldTo)
{
    // The body is plain CSV, not JSON, and its 9 bytes are the size reported when it is saved.
    server.on("GET", "/api/v1/projects/KV/tasks/export", [](const test::RecordedRequest&) {
        test::CannedResponse response;
        response.body = "id,title\n";
        return response;
    });
    const auto saved = run({"project", "export", "--csv"});
    ASSERT_EQ(saved.code, 0) << saved.err;
    EXPECT_EQ(saved.out, "Saved kv-tasks.csv (9 bytes).\n");
    EXPECT_EQ(server.requests().back().target, "/api/v1/projects/KV/tasks/export?format=csv");
    EXPECT_EQ(readText(workFolder.path() / "kv-tasks.csv"), "id,title\n");

    // Content that differs from the export shows whether the refused run touched the file.
    writeText(workFolder.path() / "kv-tasks.csv", "mine");
    const auto refused = run({"project", "export", "--csv"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err, "kestrove: kv-tasks.csv is already here. Choose where to save it with -o FILE.\n");
    EXPECT_EQ(readText(workFolder.path() / "kv-tasks.csv"), "mine");

    // Naming the file with -o counts as permission to replace it, even though it is the default
    // name.
    EXPECT_EQ(run({"project", "export", "--csv", "-o", "kv-tasks.csv"}).code, 0);
    EXPECT_EQ(readText(workFolder.path() / "kv-tasks.csv"), "id,title\n");
    // With --json the reply's body goes to standard output as it came. The fake route ignores the
    // format asked for, so the text is still CSV.
    EXPECT_EQ(run({"--json", "project", "export"}).out, "id,title\n");
}

TEST_F(CliProject, CIKeyAsksBeforeAnythingAndPrintsTheKeyOnce)
{
    const auto scripted = run({"project", "ci-key", "GitHub Actions"});
    EXPECT_EQ(scripted.code, 4);
    // Not even the Project is read before the refusal, so the check for a terminal comes first.
    EXPECT_TRUE(server.requests().empty());

    server.on("POST", "/api/v1/projects/KV/ci_key", json(R"({"key":"kci_secret"})"));
    terminals = true;
    input = "y\n";
    const auto made = run({"project", "ci-key", "GitHub \"CI\""});
    ASSERT_EQ(made.code, 0) << made.err;
    // Quotes in the name are escaped in the question only; the request carries the name as typed.
    EXPECT_EQ(made.err, "Make a CI key named \"GitHub \\\"CI\\\"\" for KV? [y/N] ");
    EXPECT_EQ(made.out, "kci_secret\nKeep it in your CI's secrets as KESTROVE_RECORDING_KEY. It isn't shown again.\n");
    EXPECT_EQ(nlohmann::json::parse(writes().back().body), (nlohmann::json{{"name", "GitHub \"CI\""}}));
}

TEST_F(CliProject, DeliverablesByLetterBeforeTitle)
{
    server.on("GET", "/api/v1/deliverables/51",
              json(R"({"deliverable":{"id":51,"letter":"B","title":"Billing","description":"Invoices."}})"));
    // The letter matches in any case and gives id 51 from the Project's list. The description is
    // only in the second reply, so the page needs both requests.
    const auto shown = run({"deliverable", "show", "b"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, "DELIVERABLE B\n" + rule() + "\nBilling\n\nDescription\n  Invoices.\n");

    server.on("POST", "/api/v1/projects/KV/deliverables", json(R"({"deliverable":{"letter":"C","title":"Docs"}})"));
    terminals = true;
    input = "y\n";
    // The owner me is sent as user id 7, and the letter C in the message comes from the server's
    // reply.
    const auto created = run({"deliverable", "create", "Docs", "--owner", "me"});
    ASSERT_EQ(created.code, 0) << created.err;
    EXPECT_EQ(created.out, "Added Deliverable C, Docs, to KV.\n");
    EXPECT_EQ(nlohmann::json::parse(writes().back().body),
              nlohmann::json::parse(R"({"deliverable":{"title":"Docs","primary_owner_id":7}})"));

    EXPECT_EQ(run({"deliverable", "edit", "Sign"}).err,
              "kestrove: Say what to change. See: kestrove deliverable edit --help\n");
}

} // namespace
