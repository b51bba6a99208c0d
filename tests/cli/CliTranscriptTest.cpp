/*
 * Runs the transcript commands of the tool against a fake server and checks the exit code, the
 * printed text and the requests that arrived. A test first registers canned answers with
 * server.on, then calls run, then reads server.requests(), where back() is the latest request. The
 * fixture signs in before the test body, so the commands start with an account. Registering a
 * method and path again replaces the earlier answer.
 */
#include "tests/cli/CliHarness.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

using namespace kestrove;
using kestrove::test::CliTest;
using kestrove::test::json;
using kestrove::test::writeText;

namespace {

class CliTranscript : public CliTest {
protected:
    void SetUp() override { signIn(); }
};

TEST_F(CliTranscript, ListPrintsEachTranscriptBlock)
{
    // The three entries cover different wordings. Status needs_project adds the hint with the id
    // filled in, an empty title leaves its two separators side by side, and waiting_on_server is
    // shown with its underscores as spaces. A placement shows its summary, else its reading, else
    // the bare key: KV, WEB and OPS in that order.
    server.on("GET", "/api/v1/transcripts",
              json(R"({"transcripts":[)"
                   R"({"id":4,"title":"Kick-off","status":"needs_project","detail":"","created_at":"2020-03-05T10:00:00Z"},)"
                   R"({"id":5,"title":"","status":"sorted","detail":"Two Projects.","created_at":"2020-03-05T10:00:00Z",)"
                   R"("placements":[{"project":{"key":"KV"},"summary":"Sign-in work","reading":"read_for_tasks"},)"
                   R"({"project":{"key":"WEB"},"reading":"read_for_tasks"},{"project":{"key":"OPS"}}]},)"
                   R"({"id":6,"title":"Call","status":"waiting_on_server","created_at":"2020-03-05T10:00:00Z"}]})"));
    const auto listed = run({"transcript", "list"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.out, "4  Kick-off  added 5 Mar 2020\n"
                          "   Waits on you to say which Project it is about.\n"
                          "   Place it with: kestrove transcript place 4 PROJECT\n"
                          "5    added 5 Mar 2020\n"
                          "   Sorted. Two Projects.\n"
                          "   KV: Sign-in work\n"
                          "   WEB: read for tasks\n"
                          "   OPS\n"
                          "6  Call  added 5 Mar 2020\n"
                          "   waiting on server\n");

    server.on("GET", "/api/v1/transcripts", json(R"({"transcripts":[]})"));
    EXPECT_EQ(run({"transcript", "ls"}).out,
              "You have added no call transcripts. Add one with: kestrove transcript add FILE\n");
}

TEST_F(CliTranscript, AddSendsTheFileAsAFormPart)
{
    writeText(workFolder.path() / "calls" / "weekly.vtt", "WEBVTT\n\nhello\n");
    server.on("POST", "/api/v1/transcripts",
              json(R"({"transcript":{"id":8,"title":"weekly","status":"sorting","created_at":"2020-03-05T10:00:00Z"}})"));
    auto added = run({"transcript", "add", "calls/weekly.vtt", "--occurred-at", "2026-10-28"});
    ASSERT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(added.out, "8  weekly  added 5 Mar 2020\n   Being sorted into Projects.\n");
    auto request = server.requests().back();
    EXPECT_NE(request.header("Content-Type").find("multipart/form-data"), std::string::npos);
    EXPECT_NE(request.body.find("name=\"occurred_at\"\r\n\r\n2026-10-28\r\n"), std::string::npos);
    // No title was given, so the part is left out rather than sent empty.
    EXPECT_EQ(request.body.find("name=\"title\""), std::string::npos);
    // Just the last path component is sent as the name, without calls/.
    EXPECT_NE(request.body.find("name=\"file\"; filename=\"weekly.vtt\""), std::string::npos);
    EXPECT_NE(request.body.find("WEBVTT\n\nhello\n"), std::string::npos);

    // A file that can't be read ends the command with 1 before the server is contacted, so the
    // count stays put.
    const std::size_t before = server.requests().size();
    const auto missing = run({"transcript", "add", "nope.vtt"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "kestrove: couldn't read nope.vtt: open nope.vtt: no such file or directory\n");
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(CliTranscript, PlaceResolvesEveryKeyBeforeSending)
{
    // The keys are typed in lower case and go into the lookup path as typed; the ids 11 and 12 in
    // the answers are what the placement sends.
    server.on("GET", "/api/v1/projects/kv", json(R"({"project":{"id":11,"key":"KV"}})"));
    server.on("GET", "/api/v1/projects/web", json(R"({"project":{"id":12,"key":"WEB"}})"));
    server.on("POST", "/api/v1/transcripts/4/placement", json(204, ""));
    const auto placed = run({"transcript", "place", "4", "kv", "web"});
    ASSERT_EQ(placed.code, 0) << placed.err;
    EXPECT_EQ(placed.out, "Placed in KV and WEB. Each Project's part is read for Tasks and decisions.\n");
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body),
              (nlohmann::json{{"project_ids", {11, 12}}}));

    // kv is looked up and found, zz has no answer registered, so two requests are added and the
    // last is the lookup of zz. A third would mean a placement was sent for a part of the list.
    const std::size_t before = server.requests().size();
    const auto unknown = run({"transcript", "place", "4", "kv", "zz"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "kestrove: There is no Project zz that you can see.\n");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests.back().path, "/api/v1/projects/zz");

    const auto short_ = run({"transcript", "place", "4"});
    EXPECT_EQ(short_.code, 2);
    EXPECT_EQ(short_.err, "kestrove: Usage: kestrove transcript place ID PROJECT...\n");
}

TEST_F(CliTranscript, DismissDeletesAndUnderJSONPrintsOnlyTheBody)
{
    server.on("DELETE", "/api/v1/transcripts/4", json(R"({"transcript":{"id":4}})"));
    EXPECT_EQ(run({"transcript", "dismiss", "4"}).out, "Set aside. It belongs to no Project.\n");
    EXPECT_EQ(server.requests().back().method, "DELETE");
    EXPECT_EQ(server.requests().back().body, "");
    EXPECT_EQ(run({"--json", "transcript", "dismiss", "4"}).out, "{\n  \"transcript\": {\n    \"id\": 4\n  }\n}\n");
    // A 204 answer has no body, so --json prints nothing, not even a newline.
    server.on("DELETE", "/api/v1/transcripts/4", json(204, ""));
    EXPECT_EQ(run({"--json", "transcript", "dismiss", "4"}).out, "");
}

} // namespace
