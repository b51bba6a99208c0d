/*
 * Checks that a SampleTransport answers API requests with the bundled sample data, in one form for
 * members and another for guests, and refuses changes. Most tests hand a method and a whole URL
 * straight to answer and compare the status and body with the sample files or with SampleData's
 * generated bodies. Two tests go through send on a ManualExecutor instead, one of them with an
 * APIClient on top so that the answers are decoded as well. The last tests call guestView with
 * small hand-written bodies, which pin what the guest form contains. The pinned clock sampleNow
 * joins the two sides: generated bodies match only when the transport and the expectation use the
 * same moment.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIClient.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/CallTranscript.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ConcourseShare.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/DecisionRequest.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/PersonalWeek.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Store/SampleContent.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "tests/KestroveKit/Store/SampleTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace kestrove::test {
namespace {

using json = nlohmann::json;
using M = HTTPMethod;

// The project, hub, timeline and board changes bodies are built from a moment, so the transport
// and the expected values must share this one. The "read_at" and "since" check spells the same
// moment out as text, so the two have to be changed together.
const platform::Instant sampleNow = at("2030-01-10T12:00:00Z");
// Paths are appended to this as they stand, so each one has to bring its own leading slash.
const std::string server = "https://sample.kestrove.example";

// Every call builds a new transport, so nothing one request did can reach the next unless a test
// keeps the transport in a variable.
SampleTransport transport(bool asGuest)
{
    return SampleTransport(asGuest, [] { return sampleNow; });
}

// Gives the code inside the "error" object, or an empty string when there is no such object, so an
// unexpected success shows up as a plain mismatch.
std::string errorCode(const HTTPResponse& response)
{
    // With exceptions turned off, a body that is not JSON parses to a discarded value. That is not
    // an object, so the result is the empty string and the test goes on to report a mismatch.
    const auto body = json::parse(response.body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"]["code"].get<std::string>() : "";
}

// What a route answers, by kind: "file:<name>" (the sample file, in the guest's form for guests),
// "error:<code>", "project", "hub", "timeline", "changes", "image", "item:<id>", "request:<id>" (that
// request of the sample list), "raw:<body>",
// "read_at" or "since" (the moment of the request).
struct Route {
    // Decides both which transport is asked and which form of the answer is expected.
    bool asGuest;
    M method;
    // May carry a query string, and is sent exactly as written, percent signs included.
    const char* path;
    int status;
    // Left empty when only the status is to be compared, as for a member's guest invitations.
    std::string kind;
};

// Labels a row in failure messages. Only guest rows are marked, so a label that starts with the
// method belongs to a member.
std::string describe(const Route& route)
{
    return std::string(route.asGuest ? "guest " : "") + std::string(wireText(route.method)) + " " + route.path;
}

// Compares the body alone; the caller has already compared the status. The text before the colon
// picks the comparison and the text after it is the argument, while kinds without a colon are
// matched whole.
void expectAnswer(const Route& route, const HTTPResponse& response)
{
    const std::string& kind = route.kind;
    // The expected guest bytes come from guestView itself, so these rows show that the answer has
    // the guest form, not that the form is right. The guestView tests further down settle that
    // with literal bodies.
    const auto guestFile = [&](const std::string& name, const std::string& bytes) {
        return route.asGuest ? SampleTransport::guestView(bytes, name) : bytes;
    };
    if (kind.starts_with("file:")) {
        // "file:" is five characters long, so "file:task_64" leaves "task_64".
        const std::string name = kind.substr(5);
        // The file is read under its full name but viewed under the name of its kind of answer:
        // "task_64" is loaded as "task_64" and turned into the guest's form as "task", the name
        // guestView is given for a single Task.
        EXPECT_EQ(response.body, guestFile(name.starts_with("task_") ? "task" : name, bundledSample(name)));
    } else if (kind.starts_with("error:")) {
        EXPECT_EQ(errorCode(response), kind.substr(6));
    } else if (kind.starts_with("raw:")) {
        EXPECT_EQ(response.body, kind.substr(4));
    } else if (kind.starts_with("item:") || kind.starts_with("request:")) {
        // Two prefixes of different length share this branch, so the id is cut at the colon:
        // "item:12" has it at 4 and gives 12, "request:131" has it at 7 and gives 131.
        const auto colon = kind.find(':');
        const std::string envelope = kind.starts_with("item:") ? "item" : "concourse_request";
        // The parsed value is not const, so a missing envelope or id reads as null and fails the
        // comparison instead of ending the test.
        EXPECT_EQ(json::parse(response.body)[envelope]["id"], std::stoi(kind.substr(colon + 1)));
        // The envelope has to be the only key. The body is parsed again for this, so a key added
        // by the lookup above cannot be counted.
        EXPECT_EQ(json::parse(response.body).size(), 1u);
    } else if (kind == "project") {
        // The project body is built for the moment first and then put into the guest's form,
        // whereas the timeline and the board changes below take the guest flag while they are
        // being built.
        EXPECT_EQ(response.body, guestFile("project", SampleData::projectData(sampleNow)));
    } else if (kind == "hub") {
        // There is no guest form to choose here, because a guest who reads the hub is refused with
        // 403.
        EXPECT_EQ(response.body, SampleData::projectHubData(sampleNow));
    } else if (kind == "timeline") {
        EXPECT_EQ(response.body, SampleData::timelineData(sampleNow, route.asGuest));
    } else if (kind == "changes") {
        EXPECT_EQ(response.body, SampleData::boardChangesData(sampleNow, route.asGuest));
    } else if (kind == "image") {
        EXPECT_EQ(response.body, SampleData::files().resourceData("task_image_702.png"));
    } else if (kind == "read_at" || kind == "since") {
        // The kind is also the key of the answer: "since" expects one object with "since" set to
        // the pinned moment, written with milliseconds.
        EXPECT_EQ(json::parse(response.body), json({{kind, "2030-01-10T12:00:00.000Z"}}));
    } else {
        // A misspelt kind fails its row here rather than passing with its body unchecked.
        ADD_FAILURE() << "no such kind " << kind;
    }
}

// The share is the sample file as it is, whichever Task is asked about; a client request is the
// one the sample list shows under that id, so its page says what its row does, and any other id
// is the sample request.
TEST(SampleTransportTest, TheShareIsTheSampleFileForEveryTaskAndARequestIsTheOneListed)
{
    // One transport answers every request of this test, so earlier answers must not alter later
    // ones.
    const SampleTransport sample = transport(false);
    for (const char* task : {"24", "60", "999"})
        for (const auto method : {M::get, M::post}) {
            // The share is read by GET, while the POST goes to its draft; both must return the
            // same file.
            const std::string path = std::string("/api/v1/tasks/") + task + "/concourse_share" +
                                     (method == M::post ? "/draft" : "");
            const auto answer = sample.answer(method, server + path);
            EXPECT_EQ(answer.status, 200) << path;
            EXPECT_EQ(answer.body, bundledSample("concourse_share")) << path;
        }
    // Neither id may appear in the sample list, because a listed id answers with its own row
    // instead of this file.
    for (const char* request : {"5", "951"}) {
        const auto answer = sample.answer(M::get, server + "/api/v1/concourse_requests/" + request);
        EXPECT_EQ(answer.status, 200) << request;
        EXPECT_EQ(answer.body, bundledSample("concourse_request")) << request;
    }
    const auto listed = json::parse(bundledSample("concourse_requests"))["requests"];
    // Keeps the loop below from passing on an empty list. With two different ids, one fixed
    // request returned for both would fail as well.
    ASSERT_GE(listed.size(), 2u);
    for (const auto& entry : listed) {
        const std::string id = std::to_string(entry["id"].get<int>());
        const auto answer = sample.answer(M::get, server + "/api/v1/concourse_requests/" + id);
        EXPECT_EQ(answer.status, 200) << id;
        // The row moves from the "requests" list into an envelope of its own, so its bytes differ
        // from the file. Comparing parsed values ignores spacing but still covers every field of
        // the row.
        EXPECT_EQ(json::parse(answer.body), json({{"concourse_request", entry}})) << id;
    }
}

// Rows that look alike mark the edges of the matching. A prefix before /api/v1 and a query are
// ignored, but a trailing slash is not. Task keys match in either letter case and percent-encoded,
// so KV%2D59 reads as KV-59 and finds Task 59, while 999 falls back to the general Task file.
// Image numbers are compared as numbers, so +702 and 0702 both find 702, and twenty nines, too
// large for a 64-bit integer, give 404.
TEST(SampleTransportTest, RoutesByMethodAndPath)
{
    // In these rows a GET that nothing answers is 404, while a change that is not acknowledged is
    // 422 whether or not its path could be read. "raw:" with nothing after it expects an empty
    // body. Each row gets its own transport, so the order of the rows does not matter.
    const Route routes[] = {
        // The session, and paths read whole.
        {false, M::post, "/api/v1/session", 201, "file:session"},
        {false, M::delete_, "/api/v1/session", 204, "raw:"},
        {false, M::get, "/api/v1/session", 404, "error:not_found"},
        {false, M::put, "/api/v1/session", 422, "error:sample_read_only"},
        {false, M::patch, "/api/v1/session", 422, "error:sample_read_only"},
        {false, M::get, "/api/v1/", 404, "error:not_found"},
        {false, M::get, "/api/v1/me/", 404, "error:not_found"},
        {false, M::get, "/api/v1/me", 200, "file:me"},
        {false, M::get, "/prefix/api/v1/week?on=2030-01-07", 200, "file:week"},
        {false, M::get, "/api/v1/companies", 200, "file:companies"},
        {false, M::get, "/api/v1/transcripts", 404, "error:not_found"},
        {true, M::get, "/api/v1/transcripts", 404, "error:not_found"},
        {false, M::post, "/api/v1/transcripts/41/placement", 422, "error:sample_read_only"},
        {false, M::get, "/api/v1/agent_connections", 200, R"(raw:{"agent_connections":[]})"},
        {true, M::get, "/api/v1/agent_connections", 200, R"(raw:{"agent_connections":[]})"},
        // Companies: any company answers the same.
        {false, M::get, "/api/v1/companies/5/ai", 200, "file:company_ai"},
        {false, M::get, "/api/v1/companies/1/memberships", 200, "file:company_memberships"},
        {false, M::get, "/api/v1/companies/1/concourse", 200, "file:company_concourse"},
        {false, M::get, "/api/v1/companies/1/concourse/logo", 404, "error:not_found"},
        {false, M::get, "/api/v1/companies/1/billing", 404, "error:not_found"},
        // Projects: any Project answers the same.
        {false, M::get, "/api/v1/projects/1", 200, "project"},
        {false, M::get, "/api/v1/projects/99", 200, "project"},
        {false, M::get, "/api/v1/projects/1/overview", 200, "hub"},
        {false, M::get, "/api/v1/projects/1/timeline?before=abc", 200, "timeline"},
        {false, M::get, "/api/v1/projects/1/board/changes", 200, "changes"},
        {false, M::get, "/api/v1/projects/1/tasks", 200, "file:tasks"},
        {false, M::get, "/api/v1/projects/1/concourse", 200, "file:project_concourse"},
        {false, M::get, "/api/v1/projects/1/decision_requests", 200, "file:decision_requests"},
        {false, M::get, "/api/v1/projects/1/history", 200, "file:project_history"},
        {false, M::get, "/api/v1/projects/1/concourse_requests", 200, "file:concourse_requests"},
        {false, M::get, "/api/v1/projects/3/archive", 404, "error:not_found"},
        // Every Project id answers the one sample Project and its lists.
        {false, M::get, "/api/v1/projects/2", 200, "project"},
        {false, M::get, "/api/v1/projects/2/tasks", 200, "file:tasks"},
        {false, M::get, "/api/v1/projects/2/timeline", 200, "timeline"},
        {true, M::get, "/api/v1/projects/2", 200, "project"},
        {false, M::get, "/api/v1/projects/1/knowledge/search?query=anything", 200, "file:knowledge_search"},
        {false, M::get, "/api/v1/projects/1/knowledge/sources", 200, "file:knowledge_sources"},
        {false, M::get, "/api/v1/projects/1/knowledge/items", 200, "file:knowledge_items"},
        {false, M::get, "/api/v1/projects/1/knowledge/graph", 404, "error:not_found"},
        // Knowledge, client requests and Tasks.
        {false, M::get, "/api/v1/knowledge/sources/77", 200, "file:knowledge_source"},
        {false, M::get, "/api/v1/knowledge/items/12", 200, "item:12"},
        {false, M::get, "/api/v1/knowledge/items/999", 404, "error:not_found"},
        {false, M::get, "/api/v1/concourse_requests/5", 200, "file:concourse_request"},
        {false, M::get, "/api/v1/concourse_requests/131", 200, "request:131"},
        {false, M::get, "/api/v1/concourse_requests/126", 200, "request:126"},
        {false, M::get, "/api/v1/concourse_requests/128/files/951", 404, "error:not_found"},
        {false, M::get, "/api/v1/tasks/17", 200, "file:task_17"},
        {false, M::get, "/api/v1/tasks/kv-24", 200, "file:task_24"},
        {false, M::get, "/api/v1/tasks/KV%2D59", 200, "file:task_59"},
        {false, M::get, "/api/v1/tasks/999", 200, "file:task"},
        {false, M::get, "/api/v1/tasks/17/context", 200, "file:knowledge_context"},
        {false, M::get, "/api/v1/tasks/60/concourse_share", 200, "file:concourse_share"},
        {false, M::get, "/api/v1/tasks/17/history", 200, "file:task_history"},
        {false, M::get, "/api/v1/tasks/24/images/702", 200, "image"},
        {false, M::get, "/api/v1/tasks/24/images/+702", 200, "image"},
        {false, M::get, "/api/v1/tasks/24/images/0702", 200, "image"},
        {false, M::get, "/api/v1/tasks/24/images/x", 404, "error:not_found"},
        {false, M::get, "/api/v1/tasks/24/images/3", 404, "error:not_found"},
        {false, M::get, "/api/v1/tasks/24/images/99999999999999999999", 404, "error:not_found"},
        {false, M::get, "/api/v1/tasks/17/questions/88/files/901", 404, "error:not_found"},
        // Writes: a few harmless ones are acknowledged, every other change refused.
        {false, M::post, "/api/v1/tasks/60/concourse_share/draft", 200, "file:concourse_share"},
        {false, M::patch, "/api/v1/projects/1/timeline", 200, "read_at"},
        {false, M::patch, "/api/v1/projects/1/overview", 200, "since"},
        {false, M::delete_, "/api/v1/projects/3", 422, "error:sample_read_only"},
        {false, M::post, "/api/v1/projects/1/tasks", 422, "error:sample_read_only"},
        {false, M::put, "/api/v1/tasks/60/concourse_share/draft", 422, "error:sample_read_only"},
        // A guest's view.
        {false, M::get, "/api/v1/projects/1/guest_invitations", 200, ""},
        {true, M::get, "/api/v1/projects/1/guest_invitations", 404, "error:not_found"},
        {true, M::get, "/api/v1/projects/1/overview", 403, "error:forbidden"},
        {true, M::patch, "/api/v1/projects/1/overview", 422, "error:sample_read_only"},
        {true, M::patch, "/api/v1/projects/1/timeline", 200, "read_at"},
        {true, M::get, "/api/v1/projects/1", 200, "project"},
        {true, M::get, "/api/v1/projects/1/timeline", 200, "timeline"},
        {true, M::get, "/api/v1/projects/1/board/changes", 200, "changes"},
        {true, M::get, "/api/v1/me", 200, "file:me"},
        {true, M::post, "/api/v1/session", 201, "file:session"},
        {true, M::get, "/api/v1/tasks/64", 200, "file:task_64"},
        {true, M::get, "/api/v1/knowledge/items/12", 200, "item:12"},
        {true, M::get, "/api/v1/tasks/24/images/702", 200, "image"},
    };
    for (const Route& route : routes) {
        // Failures raised inside expectAnswer all point at the same few lines, so this label is
        // what tells which row failed.
        SCOPED_TRACE(describe(route));
        const auto response = transport(route.asGuest).answer(route.method, server + route.path);
        EXPECT_EQ(response.status, route.status);
        // An empty kind would otherwise end in the "no such kind" failure.
        if (!route.kind.empty()) expectAnswer(route, response);
    }
}

// Both the project list and the overview carry a "projects" array, and the two must agree on the
// single Project for members and guests alike.
TEST(SampleTransportTest, TheWorkspaceHasOneProjectAndNoConnectedAgents)
{
    for (bool asGuest : {false, true}) {
        SCOPED_TRACE(asGuest ? "guest" : "member");
        const auto sample = transport(asGuest);
        for (const char* path : {"/api/v1/projects", "/api/v1/overview"}) {
            const auto body = json::parse(sample.answer(M::get, server + path).body);
            // The size has to hold before element 0 is read, so a mismatch leaves the test at
            // once, skipping the remaining paths and the guest pass.
            ASSERT_EQ(body["projects"].size(), 1u) << path;
            EXPECT_EQ(body["projects"][0]["id"], 1) << path;
        }
        // A missing key would read as null, which is not equal to an empty array, so the list must
        // be present as well as empty.
        EXPECT_EQ(json::parse(sample.answer(M::get, server + "/api/v1/agent_connections").body)["agent_connections"],
                  json::array());
    }
}

TEST(SampleTransportTest, RefusesChangesWithTheReadOnlyError)
{
    const auto refusal = transport(false).answer(M::delete_, server + "/api/v1/projects/3");
    EXPECT_EQ(refusal.status, 422);
    // The refusal is compared byte for byte, key order included. The two literals are joined into
    // one, so the space that ends the first one belongs to the message.
    EXPECT_EQ(refusal.body, R"({"error":{"code":"sample_read_only","details":{},"message":"Sample data is read-only. )"
                            R"(Sign in to a Kestrove server to make changes."}})");
}

// The client portal is no exception to the read-only rule: what it is sent is refused and the
// settings read back are the bundled ones.
TEST(SampleTransportTest, ClientPortalChangesAreRefusedAndLeaveTheSettingsAsBundled)
{
    // Sending is asynchronous and moves forward only while this executor is run, which keeps the
    // whole test on one thread and in a fixed order.
    auto executor = std::make_shared<ManualExecutor>();
    // The same transport takes all the changes and the final read, since a new one for the read
    // could not show whether a change had been kept.
    SampleTransport sample = transport(false);
    // Sends one request and waits for it: the task is spawned, the executor runs until nothing is
    // left to do, and only then is the result read.
    const auto sent = [&](M method, const std::string& path, std::optional<std::string> body) {
        auto handle = spawn(executor, sample.send(HTTPRequest{method, server + "/api/v1/" + path, {}, std::move(body)}));
        executor->runUntilIdle();
        return handle.result();
    };
    // The bodies are well formed, so a refusal cannot be put down to broken JSON. The DELETE has
    // no body at all, which is why the body is optional.
    const std::vector<std::tuple<M, std::string, std::optional<std::string>>> changes{
        {M::patch, "projects/1/concourse", R"({"client_company_name":"Changed"})"},
        {M::post, "projects/1/client_people", R"({"name":"Ada","email_address":"ada@example.com"})"},
        {M::patch, "projects/1/client_people/41", R"({"weekly_email":false})"},
        {M::delete_, "projects/1/client_people/41", std::nullopt},
        {M::post, "projects/1/concourse_preview", "{}"},
    };
    for (const auto& [method, path, body] : changes) {
        const auto refusal = sent(method, path, body);
        EXPECT_EQ(refusal.status, 422) << path;
        EXPECT_EQ(errorCode(refusal), SampleTransport::readOnlyCode) << path;
    }
    // Read after all the refusals, so a change that was refused yet still applied would show up
    // here.
    const auto settings = sent(M::get, "projects/1/concourse", std::nullopt);
    EXPECT_EQ(settings.status, 200);
    EXPECT_EQ(settings.body, bundledSample("project_concourse"));
}

TEST(SampleTransportTest, ASearchAnswersTheSamplePassagesWhateverItAsks)
{
    const auto file = SampleData::files().fileData("knowledge_search");
    // The file is dereferenced in the loop, so the test stops here if it is absent.
    ASSERT_TRUE(file);
    // The last case sends no query string at all, so the search must not depend on having one.
    for (const char* query : {"?q=Reviewer&limit=20", "?q=kiosk", ""}) {
        const auto answer = transport(false).answer(M::get, server + "/api/v1/projects/1/knowledge/search" + query);
        EXPECT_EQ(answer.status, 200) << query;
        EXPECT_EQ(answer.body, *file) << query;
    }
}

TEST(SampleTransportTest, WithoutSampleFilesFileRoutesAreNotFound)
{
    // The third argument replaces the bundled files with a set that has no folder. The paths below
    // cover a plain file, a Task, an item picked out of a list and an image, each of which must
    // give 404 instead of an empty success.
    const SampleTransport empty(false, [] { return sampleNow; }, SampleFiles(std::nullopt));
    for (const char* path : {"/api/v1/me", "/api/v1/tasks/17", "/api/v1/knowledge/items/12",
                             "/api/v1/tasks/24/images/702"})
        EXPECT_EQ(empty.answer(M::get, server + path).status, 404) << path;
    // Signing in is answered from a file too, so without one it is 404 rather than 201.
    EXPECT_EQ(empty.answer(M::post, server + "/api/v1/session").status, 404);
}

// Every read the app makes, sent through a client over the transport and decoded as the app does.
TEST(SampleTransportTest, EveryAnswerDecodesForMembersAndGuests)
{
    auto executor = std::make_shared<ManualExecutor>();
    // Turns the outcome of a request into text: empty when it was answered and decoded, otherwise
    // the message of the exception that result rethrows. It takes any task type because each API
    // call decodes to a type of its own.
    const auto failure = [&executor](auto task) -> std::string {
        auto handle = spawn(executor, std::move(task));
        executor->runUntilIdle();
        try {
            handle.result();
            return "";
        } catch (const std::exception& error) {
            return error.what();
        }
    };
    using Send = std::function<std::string(const APIClient&)>;
    // Each entry hides its own result type behind the text from failure, so reads of different
    // types fit in one list. The client is a parameter, which lets the same list run for members
    // and then for guests.
    const std::vector<std::pair<const char*, Send>> reads{
        {"session", [&](const APIClient& c) { return failure(c.send(API::signIn("maya@larkfield.example", "x"))); }},
        {"me", [&](const APIClient& c) { return failure(c.send(API::account())); }},
        {"users", [&](const APIClient& c) { return failure(c.send(API::people())); }},
        {"overview", [&](const APIClient& c) { return failure(c.send(API::overview())); }},
        {"inbox", [&](const APIClient& c) { return failure(c.send(API::inbox())); }},
        {"brief", [&](const APIClient& c) { return failure(c.send(API::brief())); }},
        {"week", [&](const APIClient& c) { return failure(c.send(API::personalWeek(std::nullopt, "UTC"))); }},
        {"companies", [&](const APIClient& c) { return failure(c.send(API::companies())); }},
        {"memberships", [&](const APIClient& c) { return failure(c.send(API::companyMembers(1))); }},
        {"invitations", [&](const APIClient& c) { return failure(c.send(API::invitations(1))); }},
        {"company AI", [&](const APIClient& c) { return failure(c.send(API::companyAI(1))); }},
        {"company portal", [&](const APIClient& c) { return failure(c.send(API::companyConcourse(1))); }},
        {"agents", [&](const APIClient& c) { return failure(c.send(API::agentConnections())); }},
        {"projects", [&](const APIClient& c) { return failure(c.send(API::projects(false))); }},
        {"categories", [&](const APIClient& c) { return failure(c.send(API::projectCategories())); }},
        {"project", [&](const APIClient& c) { return failure(c.send(API::project("1"))); }},
        {"tasks", [&](const APIClient& c) { return failure(c.send(API::tasks("1", TaskFilter{}, false))); }},
        {"timeline", [&](const APIClient& c) { return failure(c.send(API::projectTimeline(1, std::nullopt))); }},
        {"timeline read", [&](const APIClient& c) { return failure(c.send(API::markTimelineRead(1, sampleNow))); }},
        {"board changes", [&](const APIClient& c) { return failure(c.send(API::boardChanges("1"))); }},
        {"decisions", [&](const APIClient& c) { return failure(c.send(API::decisionRequests("1", std::nullopt))); }},
        {"project history",
         [&](const APIClient& c) { return failure(c.send(API::projectHistory("1", std::nullopt, std::nullopt))); }},
        {"task history",
         [&](const APIClient& c) { return failure(c.send(API::taskHistory("18", std::nullopt, std::nullopt))); }},
        {"sources", [&](const APIClient& c) { return failure(c.send(API::knowledgeSources("1", false))); }},
        {"source", [&](const APIClient& c) { return failure(c.send(API::knowledgeSource(6))); }},
        {"items", [&](const APIClient& c) { return failure(c.send(API::knowledgeItems("1", {}))); }},
        {"search",
         [&](const APIClient& c) { return failure(c.send(API::searchKnowledge("1", "x", std::nullopt, false))); }},
        {"context", [&](const APIClient& c) { return failure(c.send(API::contextPack("59", std::nullopt))); }},
        {"project portal", [&](const APIClient& c) { return failure(c.send(API::projectConcourse(1))); }},
        {"requests", [&](const APIClient& c) { return failure(c.send(API::concourseRequests(1))); }},
        {"request", [&](const APIClient& c) { return failure(c.send(API::concourseRequest(128))); }},
        {"share", [&](const APIClient& c) { return failure(c.send(API::concourseShare(60))); }},
        {"share draft", [&](const APIClient& c) { return failure(c.send(API::draftConcourseShare(60))); }},
        {"image", [&](const APIClient& c) { return failure(c.send(API::taskImage("24", 702))); }},
    };
    for (bool asGuest : {false, true}) {
        // No clock is passed, so unlike transport() this one is not tied to sampleNow, and the
        // check is about decoding rather than exact bodies.
        APIClient client(server, "sample-session", std::make_shared<SampleTransport>(asGuest));
        client.companyId = 1;
        for (const auto& [name, send] : reads) EXPECT_EQ(send(client), "") << name << (asGuest ? " as a guest" : "");
        // The ids come from the sample data, so a Task added there is decoded here without
        // extending the list above.
        for (const auto& task : SampleData::tasks()) {
            const auto id = std::to_string(task.id);
            EXPECT_EQ(failure(client.send(API::task(id))), "") << "task " << id;
        }
        // A guest is refused these three, so for a guest failure would return an error text
        // instead of an empty one.
        if (!asGuest) {
            EXPECT_EQ(failure(client.send(API::projectHub(1))), "");
            EXPECT_EQ(failure(client.send(API::markProjectHubSeen(1, sampleNow))), "");
            EXPECT_EQ(failure(client.send(API::guestInvitations("1"))), "");
        }
    }
}

TEST(SampleTransportTest, GuestsSeeTheFirstCompanyAsGuests)
{
    // Of two companies only the first is kept. Its role changes from admin to guest and it gains a
    // membership_id, while its id and name stay.
    const auto companies = json::parse(SampleTransport::guestView(
        R"({"companies": [{"id": 1, "name": "A", "role": "admin"}, {"id": 2, "name": "B", "role": "member"}]})",
        "companies"));
    EXPECT_EQ(companies,
              json::parse(R"({"companies": [{"id": 1, "name": "A", "role": "guest", "membership_id": 4}]})"));
    // An empty list, a first entry that is not an object and a missing key all end as an empty
    // list, so the key is present in each case.
    for (const char* bytes : {R"({"companies": []})", R"({"companies": [1]})", R"({})"})
        EXPECT_EQ(json::parse(SampleTransport::guestView(bytes, "companies")), json::parse(R"({"companies": []})"));

    // The guest is another person than the bundled account, with id 4 and a different email
    // address, but keeps that account's settings. The same id marks the Tasks a guest has
    // captured.
    const auto me = json::parse(SampleTransport::guestView(bundledSample("me"), "me"))["user"];
    EXPECT_EQ(me["id"], 4);
    EXPECT_EQ(me["kind"], "human");
    EXPECT_NE(me["email_address"], json::parse(bundledSample("me"))["user"]["email_address"]);
    ASSERT_EQ(me["companies"].size(), 1u);
    EXPECT_EQ(me["companies"][0]["role"], "guest");
    EXPECT_EQ(me["settings"], json::parse(bundledSample("me"))["user"]["settings"]);
}

TEST(SampleTransportTest, GuestsGetNoPeopleWaitingItemsOrProjectSettings)
{
    EXPECT_EQ(json::parse(SampleTransport::guestView(R"({"users": [{"id": 1}]})", "users")),
              json::parse(R"({"users": []})"));
    // The time stays, the items go, and an empty "transcripts" list is added even though the input
    // has none.
    EXPECT_EQ(json::parse(SampleTransport::guestView(R"({"generated_at": "t", "items": [{}]})", "inbox")),
              json::parse(R"({"generated_at": "t", "items": [], "transcripts": []})"));
    EXPECT_EQ(json::parse(SampleTransport::guestView(R"({"categories": [{"id": 1}]})", "project_categories")),
              json::parse(R"({"categories": []})"));

    // The brief and the AI settings become null instead of disappearing, so the keys are still
    // there to decode. The role changes from lead to guest, and the id and name pass through.
    const auto project = json::parse(SampleTransport::guestView(
        R"({"project": {"id": 1, "role": "lead", "brief": "b", "ai": {}, "name": "N"}})", "project"));
    EXPECT_EQ(project,
              json::parse(R"({"project": {"id": 1, "role": "guest", "brief": null, "ai": null, "name": "N"}})"));
    // Only the count of decisions drops, from 3 to 0, while blocked stays at 1. The Project loses
    // its category and gains the guest role, which the input did not have.
    const auto overview = json::parse(SampleTransport::guestView(
        R"({"board": {"decisions": 3, "blocked": 1}, "projects": [{"id": 1, "category_id": 2}]})", "overview"));
    EXPECT_EQ(overview, json::parse(R"({"board": {"decisions": 0, "blocked": 1},
                                        "projects": [{"id": 1, "category_id": null, "role": "guest"}]})"));
}

// A Task counts as the guest's own by its id and stage: in the backlog, ids 2, 4 and 6 do and 5
// does not. Such a Task may be revised, but a guest may not edit or ask on any Task here that has
// permissions.
TEST(SampleTransportTest, GuestsMayReviseOnlyTheirOwnCapturedTasks)
{
    // Wraps the text of one Task in its envelope, applies the guest view and unwraps the result,
    // so the cases below write only the Task itself.
    const auto guestTask = [](const std::string& task) {
        return json::parse(SampleTransport::guestView(R"({"task": )" + task + "}", "task"))["task"];
    };
    // These are members without braces, to be spliced into a Task's text, so the commas and the
    // closing brace come from each case.
    const std::string permissions = R"("permissions": {"can_edit": true, "can_ask": true})";
    const std::string extras = R"("questions": [{"id": 1}], "from_source": {"id": 2}, "client": {"open": true})";

    // Everything meets here: id 4, the backlog, permissions and all the extras. The guest is named
    // as the one who captured it, both permissions turn false with can_revise added, questions
    // becomes an empty list, and the source and client become null.
    const auto captured =
        guestTask(R"({"id": 4, "stage": {"category": "backlog"}, )" + permissions + ", " + extras + "}");
    EXPECT_EQ(captured["captured_by"], json::parse(R"({"id": 4, "name": "Jonah Reyes", "initials": "JR",
                                                       "kind": "human"})"));
    EXPECT_EQ(captured["permissions"], json::parse(R"({"can_edit": false, "can_ask": false, "can_revise": true})"));
    EXPECT_EQ(captured["questions"], json::array());
    EXPECT_TRUE(captured["from_source"].is_null());
    EXPECT_TRUE(captured["client"].is_null());

    // Same stage as before but id 5, so nobody is named and can_revise is present as false, not
    // left out.
    const auto odd = guestTask(R"({"id": 5, "stage": {"category": "backlog"}, )" + permissions + "}");
    EXPECT_FALSE(odd.contains("captured_by"));
    EXPECT_EQ(odd["permissions"]["can_revise"], false);
    // A Task without an id may be revised when it is in the backlog.
    const auto noId = guestTask(R"({"stage": {"category": "backlog"}, )" + permissions + "}");
    EXPECT_EQ(noId["permissions"]["can_revise"], true);
    // Id 4 again, so the stage alone makes the difference: work that has started can no longer be
    // revised.
    const auto started = guestTask(R"({"id": 4, "stage": {"category": "in_progress"}, )" + permissions + "}");
    EXPECT_EQ(started["permissions"]["can_revise"], false);

    // Without a permissions object the questions and the client stay as they were, so its presence
    // is what decides whether the extras are taken out.
    const auto withoutPermissions = guestTask(R"({"id": 5, )" + extras + "}");
    EXPECT_EQ(withoutPermissions["questions"].size(), 1u);
    EXPECT_TRUE(withoutPermissions["client"].is_object());

    // Each subtask is judged on its own: 6 is in the backlog and may be revised, while its parent,
    // 3, has no stage and may not.
    const auto parent = guestTask(R"({"id": 3, "subtasks": [{"id": 6, "stage": {"category": "backlog"}, )" +
                                  permissions + "}], " + permissions + "}");
    EXPECT_EQ(parent["subtasks"][0]["permissions"]["can_revise"], true);
    EXPECT_EQ(parent["permissions"]["can_revise"], false);
    // An empty Task stays empty: no permissions or other keys are made up for it.
    EXPECT_EQ(guestTask("{}"), json::object());

    // Rows of a list get the captured_by mark even without permissions. Row 2 is in the backlog
    // and is marked; row 3 has no stage and is not.
    const auto list = json::parse(SampleTransport::guestView(
        R"({"tasks": [{"id": 2, "stage": {"category": "backlog"}}, {"id": 3}]})", "tasks"))["tasks"];
    EXPECT_TRUE(list[0].contains("captured_by"));
    EXPECT_FALSE(list[1].contains("captured_by"));
}

TEST(SampleTransportTest, GuestViewLeavesOtherAnswersAsTheyAre)
{
    // Bodies that are not JSON objects must come back byte for byte. The double space in the first
    // one would be lost if it were parsed and written out again.
    for (const std::string bytes : {"[1, 2,  3]", "not json", "\"text\""})
        EXPECT_EQ(SampleTransport::guestView(bytes, "tasks"), bytes);
    const std::string other = R"({"users": [1]})";
    // The name decides what is removed, not the keys: the same "users" list is emptied under the
    // name "users" but kept under this one. Parsed values are compared, so a change in spacing
    // alone would not fail.
    EXPECT_EQ(json::parse(SampleTransport::guestView(other, "knowledge_items")), json::parse(other));
}

} // namespace
} // namespace kestrove::test
