/*
 * Runs the category commands from the command line to the request body. Each change first fetches
 * the category list to turn a name into an id, then checks the other arguments, asks a person to
 * confirm, and only then writes. The tests script the replies by id and look at the recorded
 * requests, so a wrong lookup or an early write shows up.
 */
#include "tests/cli/CliHarness.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

using namespace kestrove;
using kestrove::test::CliTest;
using kestrove::test::json;

namespace {

// The names are chosen for the matching rules. "client" is part of two names and so is ambiguous,
// "clients" fits only the first, and "pitch" only the last.
const char* threeCategories =
    R"({"categories":[{"id":3,"name":"Clients","position":0},{"id":4,"name":"Internal","position":1},)"
    R"({"id":5,"name":"Client pitches","position":2}]})";

class CliCategory : public CliTest {
protected:
    void SetUp() override
    {
        signIn();
        server.on("GET", "/api/v1/project_categories", json(threeCategories));
    }
};

TEST_F(CliCategory, ListPrintsNamesInOrderOrTheEmptyLine)
{
    auto listed = run({"category", "list"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.out, "Clients\nInternal\nClient pitches\n");

    // This reply replaces the one from SetUp. An empty list gets a sentence for people, while
    // --json below prints the body with its empty array.
    server.on("GET", "/api/v1/project_categories", json(R"({"categories":[]})"));
    listed = run({"category", "list"});
    EXPECT_EQ(listed.out, "No categories. The company's Projects sit in one list.\n");
    listed = run({"--json", "category", "list"});
    EXPECT_EQ(listed.out, "{\n  \"categories\": []\n}\n");
}

TEST_F(CliCategory, CreateAsksThenPosts)
{
    server.on("POST", "/api/v1/project_categories", json(R"({"category":{"id":9,"name":"Ops"}})"));
    terminals = true;
    // The confirmation needs both a terminal and an answer waiting, so both are set before the
    // run.
    input = "y\n";
    const auto created = run({"category", "create", "Ops"});
    ASSERT_EQ(created.code, 0) << created.err;
    // The question goes to the error stream, which leaves only the result on the output.
    EXPECT_EQ(created.err, "Add the category Ops for everyone in the company? [y/N] ");
    EXPECT_EQ(created.out, "Added the category Ops.\n");
    const auto request = server.requests().back();
    // Both sides are compared as parsed JSON, so spacing and the order of keys don't matter.
    EXPECT_EQ(nlohmann::json::parse(request.body), (nlohmann::json{{"category", {{"name", "Ops"}}}}));
}

TEST_F(CliCategory, RenameMoveAndDeleteSendTheirChange)
{
    struct Case {
        std::vector<std::string> args;
        std::string method;
        std::string body;  // empty: none
        std::string question;
        std::string done;
    };
    // Names are matched without regard to case and by part: clients is id 3, Internal 4 and pitch
    // 5. A position may carry a plus sign, and "+2" is sent as the number 2. The question and the
    // result use the category's full name, not what was typed.
    const Case cases[] = {
        {{"category", "rename", "clients", "Customers"}, "PATCH", R"({"category":{"name":"Customers"}})",
         "Rename Clients to Customers for everyone in the company?", "Clients is now Customers.\n"},
        {{"category", "move", "Internal", "0"}, "PATCH", R"({"category":{"position":0}})",
         "Move Internal for everyone in the company?", "Internal moved.\n"},
        {{"category", "move", "Internal", "+2"}, "PATCH", R"({"category":{"position":2}})",
         "Move Internal for everyone in the company?", "Internal moved.\n"},
        {{"category", "delete", "pitch"}, "DELETE", "",
         "Delete Client pitches? Its Projects move to Uncategorised; nothing else is deleted.",
         "Deleted Client pitches. Its Projects are uncategorised.\n"},
    };
    // Replies exist only for the ids the names should lead to, so picking another category would
    // fail the run.
    server.on("PATCH", "/api/v1/project_categories/3", json(R"({"category":{}})"));
    server.on("PATCH", "/api/v1/project_categories/4", json(R"({"category":{}})"));
    server.on("DELETE", "/api/v1/project_categories/5", json(204, ""));
    terminals = true;
    for (const auto& c : cases) {
        input = "yes\n";
        // Requests pile up over the turns, so the count taken here marks where this run begins.
        // Exactly two must follow: the list, then the change.
        const std::size_t before = server.requests().size();
        const auto result = run(c.args);
        ASSERT_EQ(result.code, 0) << c.args[1] << ": " << result.err;
        EXPECT_EQ(result.err, c.question + " [y/N] ");
        EXPECT_EQ(result.out, c.done);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_EQ(requests[before].target, "/api/v1/project_categories");
        EXPECT_EQ(requests.back().method, c.method);
        // The DELETE has nothing to send, and an empty string is not valid JSON, so it is compared
        // as text.
        if (c.body.empty())
            EXPECT_EQ(requests.back().body, "");
        else
            EXPECT_EQ(nlohmann::json::parse(requests.back().body), nlohmann::json::parse(c.body));
    }
}

TEST_F(CliCategory, RefusalsComeBeforeAnyQuestionOrWrite)
{
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // The order of the checks shows in "move Nowhere first": both arguments are wrong, and the
    // complaint is about the category, so the name is looked up before the position is read. The
    // last case has nothing wrong with it except that nobody is at a terminal, hence code 4
    // instead of 2.
    const Case cases[] = {
        {{"category", "move", "Internal", "-1"}, 2, "kestrove: A position is a number, counting from 0.\n"},
        {{"category", "move", "Internal", "first"}, 2, "kestrove: A position is a number, counting from 0.\n"},
        {{"category", "move", "Nowhere", "first"}, 2,
         "kestrove: There is no category named \"Nowhere\". There is Clients, Internal and Client pitches.\n"},
        {{"category", "rename", "client", "X"}, 2,
         "kestrove: \"client\" matches Clients and Client pitches. Say which category.\n"},
        {{"category", "rename", "Clients"}, 2, "kestrove: Usage: kestrove category rename CATEGORY NEW-NAME\n"},
        {{"category", "delete", "a", "b"}, 2, "kestrove: Usage: kestrove category delete CATEGORY\n"},
        {{"category", "delete", "Internal"}, 4,
         "kestrove: Changing a category needs a person at the terminal, where Kestrove asks you to confirm it. "
         "Nothing was changed.\n"},
    };
    for (const auto& c : cases) {
        const auto result = run(c.args);
        EXPECT_EQ(result.code, c.code) << c.args[1];
        EXPECT_EQ(result.err, c.err);
    }
    // Looking up a name may have sent a GET, but none of the refused commands may have gone on to
    // write.
    for (const auto& request : server.requests()) EXPECT_EQ(request.method, "GET");

    // With no categories the message stops after the first sentence, since there are no names to
    // offer.
    server.on("GET", "/api/v1/project_categories", json(R"({"categories":[]})"));
    const auto none = run({"category", "delete", "Internal"});
    EXPECT_EQ(none.err, "kestrove: There is no category named \"Internal\".\n");
}

TEST_F(CliCategory, AloneItShowsItsHelp)
{
    // Without a subcommand the help goes to the output and counts as success, and the list is not
    // fetched.
    const auto alone = run({"category"});
    EXPECT_EQ(alone.code, 0);
    EXPECT_NE(alone.out.find("The categories a company groups its Projects into."), std::string::npos);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
