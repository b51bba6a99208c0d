/*
 * Exercises the store's client-facing operations against a transport that holds requests until a
 * test answers them, then checks what was sent, what the store keeps and when the returned task
 * finishes. The steps follow one rhythm: start an operation, run() until it waits, answer or fail
 * the held request, run() again, and only then read the handle or the store. Store and transport
 * are shared by the steps of a test, so what one step leaves behind is the starting point of the
 * next. Several answers carry a different id from the one asked for, which reveals the key the
 * store files a record under.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Records/TimelineFixtures.h"
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include "KestroveKit/API/API.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

// Builds both the answer body and the expected value, so a test can compare whole records instead
// of single fields. The identifier follows from the id: 99 gives "KV-99".
ConcourseShare share(std::int64_t taskId, std::string headline, bool shared = true)
{
    ConcourseShare share;
    share.taskId = taskId;
    share.identifier = "KV-" + std::to_string(taskId);
    share.client.companyName = "Harbour Hotels";
    share.headline = std::move(headline);
    share.shared = shared;
    return share;
}

// Only the id, the Project and the state vary; the remaining fields are fixed so that two requests
// built with the same arguments compare equal.
ConcourseRequest clientRequest(std::int64_t id, std::int64_t projectId, ConcourseRequestState state)
{
    ConcourseRequest request;
    request.id = id;
    request.projectId = projectId;
    request.state = state;
    request.title = "Departures in the lobby";
    request.words = "Could guests see the day's departures?";
    request.askedBy = Person{40, "Mara Quint", "MQ", ActorKind::human};
    request.sentAt = at("2026-03-01T09:00:00Z");
    request.clientStatus = "With the team";
    return request;
}

std::string requestBody(const ConcourseRequest& request) { return bodyOf("concourse_request", request); }

// The cursor becomes the page's pointer to older entries, and leaving it out describes a page with
// nothing older. The fixed timestamp is the one the refresh tests also give their held timelines,
// so held and answered copies differ in entries and cursor only.
std::string timelineBody(const std::vector<EntrySpec>& entries, std::optional<std::string> cursor = std::nullopt)
{
    return bodyOf(timelineOf(entries, "2026-03-01T00:00:00Z", std::move(cursor)));
}

using Status = TimelineEntry::Status;

class ConcourseWorkTest : public CompanyStoreTest {
protected:
    // Puts the timeline straight into the store under Project 5, replacing one already there. No
    // request is sent for it, so counts of sent requests stay meaningful.
    void holdTimeline(ProjectTimeline timeline)
    {
        store->editTimelines([&](IdTable<ProjectTimeline>& timelines) { timelines.insert_or_assign(5, std::move(timeline)); });
    }
    // The "before" cursor of each timeline request, in order ("" for a first page).
    std::vector<std::string> timelineCursors() const
    {
        // The transport's list includes requests that were already answered, so this result grows
        // during a test. A caller interested in one round has to drop the cursors of earlier
        // rounds.
        std::vector<std::string> cursors;
        for (const auto& request : transport->requests(HTTPMethod::get, "projects/5/timeline")) {
            std::string before;
            for (const auto& item : queryItems(request))
                if (item.name == "before") before = item.value;
            cursors.push_back(before);
        }
        return cursors;
    }
    // Covers only the requests still waiting for an answer, in the transport's order; sort the
    // result where that order does not matter.
    std::vector<std::string> heldPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : transport->held()) paths.push_back(apiPath(request));
        return paths;
    }
};

TEST_F(ConcourseWorkTest, PreviewLinksAndDraftsStoreOnlyTheDraftUnderTheAskedTask)
{
    auto plain = start(store->concoursePreviewLink(5, std::nullopt));
    auto forTask = start(store->concoursePreviewLink(6, 9));
    run();
    // Without a task the request has no body at all, rather than a body with a null task_id.
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects/5/concourse_preview"), std::nullopt);
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects/6/concourse_preview"), std::optional<std::string>(R"({"task_id":9})"));
    const std::string link = R"({"url":"https://clients.tovra.example/p/1","client":{"id":40,"name":"Mara Quint","initials":"MQ","kind":"human"}})";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/5/concourse_preview", 200, link));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/6/concourse_preview", 200, link));
    run();
    EXPECT_EQ(plain.result().client.id, 40);
    EXPECT_TRUE(forTask.done());
    // Preview links go to the caller only. Even the link made for task 9 must leave no share
    // behind.
    EXPECT_TRUE(store->concourseShares().empty());

    auto draft = start(store->draftConcourseShare(7));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/7/concourse_share/draft", 200,
                                   bodyOf("concourse_share", share(99, "Drafted"))));
    run();
    // Task 7 was asked for but the answer names task 99. The caller gets the record as answered,
    // while the store files it under 7, the key a reader of task 7 would look up.
    EXPECT_EQ(draft.result().taskId, 99);
    EXPECT_EQ(store->concourseShares().at(7), share(99, "Drafted"));

    // The store is reset while this draft is in flight. The caller still receives the answer, but
    // it must not reappear in the emptied store.
    auto late = start(store->draftConcourseShare(8));
    run();
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/8/concourse_share/draft", 200,
                                   bodyOf("concourse_share", share(8, "Late"))));
    run();
    EXPECT_EQ(late.result().headline, "Late");
    EXPECT_TRUE(store->concourseShares().empty());
}

TEST_F(ConcourseWorkTest, ShareLoadsAreQuietButEndSessionsAndMarkTheStoreOffline)
{
    // Runs one load from start to finish with the given answer. The first run() gets the request
    // to the transport, where the answer can reach it; the second lets the operation take that
    // answer. A fatal assertion in here leaves only the lambda, not the test around it.
    auto load = [&](std::function<void()> answer) {
        auto handle = start(store->loadConcourseShare(7));
        run();
        answer();
        run();
        ASSERT_TRUE(handle.done());
    };
    load([&] { transport->respond(HTTPMethod::get, "tasks/7/concourse_share", 200, bodyOf("concourse_share", share(70, "Shared"))); });
    EXPECT_EQ(store->concourseShares().at(7), share(70, "Shared"));

    // A missing share is neither reported nor taken as a reason to drop the copy loaded before,
    // which stays as it was.
    load([&] { transport->respond(HTTPMethod::get, "tasks/7/concourse_share", 404); });
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(store->concourseShares().at(7), share(70, "Shared"));

    // The offline state has to keep the time of the last contact, so a known online time is set
    // first: online at 09:00 must turn into offline since 09:00.
    store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
    load([&] { transport->fail(HTTPMethod::get, "tasks/7/concourse_share", "no connection"); });
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T09:00:00Z")));
    EXPECT_FALSE(store->lastError());

    // An ended session is the exception to quiet loading: it signs out, sets the error and empties
    // the shares. It has to be the last step, because the earlier ones rely on the stored share.
    load([&] { transport->respond(HTTPMethod::get, "tasks/7/concourse_share", 401); });
    EXPECT_TRUE(store->connection().isSignedOut());
    EXPECT_EQ(store->lastError(), WorkspaceError::sessionEnded());
    EXPECT_TRUE(store->concourseShares().empty());
}

TEST_F(ConcourseWorkTest, ShareChangesRefreshOnlyALoadedTimelineAndReturnAfterIt)
{
    ConcourseShareChange change;
    change.headline = "Lobby screens";
    // No timeline is held for Project 5 yet, so the PATCH has to be the only request. The body
    // carries just the headline, since the other fields of the change were not set.
    auto unloaded = start(store->updateConcourseShare(7, 5, change));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "tasks/7/concourse_share"), std::optional<std::string>(R"({"headline":"Lobby screens"})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/7/concourse_share", 200,
                                   bodyOf("concourse_share", share(7, "Lobby screens"))));
    run();
    ASSERT_TRUE(unloaded.done());
    // The count includes answered requests, so 1 proves that no timeline request followed the
    // PATCH.
    EXPECT_EQ(transport->requests().size(), 1u);

    // From here on a timeline is held, which is what makes the following changes refresh it.
    holdTimeline(timelineOf({{1, "2026-03-05T09:00:00Z"}}));
    // Stopping uses the same PATCH as an update, with only the shared flag in the body.
    auto stop = start(store->stopSharing(7, 5));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "tasks/7/concourse_share"), std::optional<std::string>(R"({"shared":false})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/7/concourse_share", 200,
                                   bodyOf("concourse_share", share(7, "Lobby screens", false))));
    run();
    EXPECT_EQ(store->concourseShares().at(7), share(7, "Lobby screens", false));
    // The refresh begins at the first page: the query asks for review entries and has no "before"
    // cursor.
    const auto page = transport->heldRequest(HTTPMethod::get, "projects/5/timeline");
    ASSERT_TRUE(page);
    EXPECT_EQ(queryItems(*page), (std::vector<QueryItem>{{"with_review", "1"}}));
    // The changed share is already stored, yet the operation is unfinished because it waits for
    // the timeline answer. A caller that resumes therefore finds both up to date.
    EXPECT_FALSE(stop.done());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/timeline", 200,
                                   timelineBody({{2, "2026-03-06T09:00:00Z"}, {1, "2026-03-05T09:00:00Z"}})));
    run();
    ASSERT_TRUE(stop.done());
    EXPECT_EQ(taskIds(store->timelines().at(5).entries), (std::vector<std::int64_t>{2, 1}));

    // A failing refresh stays quiet and the change still counts.
    auto quietFailure = start(store->updateConcourseShare(7, 5, change));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/7/concourse_share", 200,
                                   bodyOf("concourse_share", share(7, "Again"))));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/timeline", 500));
    run();
    // The result comes from the PATCH answer, so the timeline's 500 affects neither it nor the
    // stored entries 2 and 1.
    EXPECT_EQ(quietFailure.result().headline, "Again");
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(taskIds(store->timelines().at(5).entries), (std::vector<std::int64_t>{2, 1}));
}

// Held: 1..5 newest first, 4 in review, more beyond "s". Fresh first page: 1, 2 with more beyond.
const std::vector<EntrySpec> heldEntries = {{1, "2026-03-09T09:00:00Z"}, {2, "2026-03-08T09:00:00Z"},
                                            {3, "2026-03-07T09:00:00Z"}, {4, "2026-03-06T09:00:00Z", Status::inReview},
                                            {5, "2026-03-05T09:00:00Z"}};

TEST_F(ConcourseWorkTest, TimelineRefreshFetchesOlderPagesAgainWhileAKeptEntryIsInReview)
{
    // The expected entries are the same in each case. What tells the cases apart is the cursors
    // asked for and the cursor left in the store.
    struct Case {
        const char* name;
        bool inReview;
        bool secondOlderPageFails;
        std::vector<std::string> cursors;
        std::vector<std::int64_t> storedAfter;
    };
    auto held = heldEntries;
    auto noneInReview = heldEntries;
    // Index 3 is task 4, the only held entry in review. Changing its status removes the reason to
    // fetch older pages.
    noneInReview[3].status = Status::complete;
    const std::vector<Case> cases = {
        {"in review", true, false, {"", "c1", "c2"}, {1, 2, 3, 4, 5}},
        {"older page fails", true, true, {"", "c1", "c2"}, {1, 2, 3, 4, 5}},
        {"none in review", false, false, {""}, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // The held cursor "s" differs from the answered "c1" to "c3", so the cursor stored at the
        // end shows which copy it came from.
        const auto stored = timelineOf(c.inReview ? held : noneInReview, "2026-03-01T00:00:00Z", "s");
        holdTimeline(stored);
        // This test asks for timeline pages only, so the overall number of requests sent so far is
        // also the number of cursors to skip when this round is compared.
        const auto sentBefore = transport->requests().size();
        auto handle = start(store->refreshTimeline(5));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/timeline", 200,
                                       timelineBody({{1, "2026-03-09T09:00:00Z"}, {2, "2026-03-08T09:00:00Z"}}, "c1")));
        run();
        if (c.inReview) {
            // Traced against the five held entries: the first page brings 1 and 2, this one 3 and
            // 4, which makes four, so "c2" is asked for as well. Entry 5 completes the set; "c3"
            // is then stored but not requested.
            ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/timeline", 200,
                                           timelineBody({{3, "2026-03-07T09:00:00Z"}, {4, "2026-03-06T09:00:00Z"}}, "c2")));
            run();
            // Still short of the five held: one more page.
            if (c.secondOlderPageFails)
                ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/timeline", 500));
            else
                ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/timeline", 200,
                                               timelineBody({{5, "2026-03-05T09:00:00Z"}}, "c3")));
            run();
        }
        ASSERT_TRUE(handle.done());
        auto cursors = timelineCursors();
        cursors.erase(cursors.begin(), cursors.begin() + static_cast<std::ptrdiff_t>(sentBefore));
        EXPECT_EQ(cursors, c.cursors);
        EXPECT_EQ(taskIds(store->timelines().at(5).entries), c.storedAfter);
        // One failed page discards the whole refresh. Comparing the complete timeline, cursor "s"
        // included, proves that the pages fetched before the failure were not merged in.
        if (c.secondOlderPageFails)
            EXPECT_EQ(store->timelines().at(5), stored);
        else if (c.inReview)
            EXPECT_EQ(store->timelines().at(5).nextBefore, std::optional<std::string>("c3"));
        else
            // Held entries older than the fresh page are kept with the held cursor.
            EXPECT_EQ(store->timelines().at(5).nextBefore, std::optional<std::string>("s"));
    }
}

TEST_F(ConcourseWorkTest, TimelineRefreshStoresNothingWhenAVisitBeganOrTheStoreWasReset)
{
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "visit");
        const auto stored = timelineOf(heldEntries, "2026-03-01T00:00:00Z");
        holdTimeline(stored);
        auto handle = start(store->refreshTimeline(5));
        run();
        // Both changes happen after the request went out and before its answer. The raised visit
        // count stands for a visit that began meanwhile; the refresh must notice it and leave the
        // held timeline alone, just as it must not refill a store that was reset.
        if (reset)
            store->reset();
        else
            store->timelineVisits()[5] += 1;
        // A fresh copy the store would otherwise take at once.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/timeline", 200,
                                       timelineBody({{9, "2026-03-10T09:00:00Z"}})));
        run();
        ASSERT_TRUE(handle.done());
        if (reset)
            EXPECT_TRUE(store->timelines().empty());
        else
            EXPECT_EQ(store->timelines().at(5), stored);
    }
}

TEST_F(ConcourseWorkTest, DecisionsStoreTheAnswerUnderItsOwnIdThenRefreshTheProjectQuietly)
{
    struct Case {
        const char* name;
        // A function rather than a ready task, so that each operation is created in its own round
        // and not while the table is built.
        std::function<Task<ConcourseRequest>()> decide;
        const char* path;
        std::optional<std::string> body;
    };
    // Accepting posts no body. Joining with an empty title still sends "client_title", so an empty
    // string is passed on and not treated as absent.
    const std::vector<Case> cases = {
        {"accept", [&] { return store->acceptConcourseRequest(3, 5); }, "concourse_requests/3/accept", std::nullopt},
        {"join", [&] { return store->joinConcourseRequest(3, 5, 42, ""); }, "concourse_requests/3/join",
         R"({"client_title":"","task_id":42})"},
        {"ask", [&] { return store->askAboutConcourseRequest(3, 5, "Which lobby?"); }, "concourse_requests/3/question",
         R"({"body":"Which lobby?"})"},
        {"decline", [&] { return store->declineConcourseRequest(3, 5, "Out of scope"); }, "concourse_requests/3/decline",
         R"({"reason":"Out of scope"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round's answer has id 4, so a detail left by the previous round would satisfy the
        // check below even if this round stored nothing.
        store->setConcourseRequestDetails({});
        auto handle = start(c.decide());
        run();
        EXPECT_EQ(sentBody(HTTPMethod::post, c.path), c.body);
        // Request 3 is decided but the answer is request 4. Here the answered id counts: the
        // detail is stored under 4, and the catch-up that follows asks for 4 too.
        ASSERT_TRUE(transport->respond(HTTPMethod::post, c.path, 200,
                                       requestBody(clientRequest(4, 5, ConcourseRequestState::accepted))));
        run();
        EXPECT_TRUE(store->concourseRequestDetails().contains(4));
        // Side by side: the Project's requests, its catch-up (of the Project only the answered
        // request is held) and the inbox.
        auto held = heldPaths();
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, (std::vector<std::string>{"concourse_requests/4", "inbox", "projects/5/concourse_requests"}));
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse_requests", 500));
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "concourse_requests/4", 500));
        run();
        // Two of the three reloads have failed, and the operation still waits for the inbox. It
        // finishes when the last one ends, and the failures reach neither the result nor
        // lastError.
        EXPECT_FALSE(handle.done());
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "inbox", 200,
                                       R"({"generated_at":"2026-03-01T09:00:00Z","items":[]})"));
        run();
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(handle.result().id, 4);
        EXPECT_FALSE(store->lastError());
    }

    // A refused decision fails the operation itself, and the server's error code stays readable
    // from that failure.
    store->setConcourseRequestDetails({});
    auto refused = start(store->acceptConcourseRequest(3, 5));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "concourse_requests/3/accept", 422,
                                   R"({"error":{"code":"already_decided","message":"Someone decided already."}})"));
    run();
    ASSERT_TRUE(workspaceFailure(refused));
    EXPECT_EQ(workspaceFailure(refused)->apiError()->code(), "already_decided");

    // After a reset the late answer is still returned, but it is not stored and starts no reloads,
    // so the transport ends with nothing held.
    auto late = start(store->declineConcourseRequest(3, 5, "No"));
    run();
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "concourse_requests/3/decline", 200,
                                   requestBody(clientRequest(3, 5, ConcourseRequestState::declined))));
    run();
    EXPECT_EQ(late.result().state, ConcourseRequestState::declined);
    EXPECT_TRUE(store->concourseRequestDetails().empty());
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(ConcourseWorkTest, RequestLoadsStoreUnderTheAskedIdsAndReportUnlessQuiet)
{
    auto list = start(store->loadConcourseRequests(5, false));
    auto one = start(store->loadConcourseRequest(3));
    run();
    ConcourseRequestList answered;
    answered.requests = {clientRequest(3, 5, ConcourseRequestState::toRead)};
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse_requests", 200, bodyOf(answered)));
    // The answer has id 30 although 3 was asked for. Unlike the decisions above, a load files the
    // record under the asked id.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "concourse_requests/3", 200,
                                   requestBody(clientRequest(30, 5, ConcourseRequestState::asked))));
    run();
    EXPECT_EQ(store->concourseRequests().at(5), answered);
    EXPECT_EQ(store->concourseRequestDetails().at(3).id, 30);

    // The quiet round has to come first: the other one leaves lastError set, which would spoil the
    // check for no error. Both rounds keep the list loaded earlier.
    for (const bool quietly : {true, false}) {
        SCOPED_TRACE(quietly ? "quiet" : "not quiet");
        auto failing = start(store->loadConcourseRequests(5, quietly));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse_requests", 500));
        run();
        EXPECT_EQ(store->lastError().has_value(), !quietly);
        EXPECT_EQ(store->concourseRequests().at(5), answered);
    }

    // File contents come back as the plain response body, without being parsed.
    auto file = start(store->concourseRequestFile(3, 8));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "concourse_requests/3/files/8", 200, "%PDF-1.7"));
    run();
    EXPECT_EQ(file.result(), "%PDF-1.7");
}

TEST_F(ConcourseWorkTest, VisibilitySendsTheTitleOnlyWhenGivenAndCatchesUpTheHeldTask)
{
    struct Case {
        bool shown;
        std::optional<std::string> title;
        const char* body;
    };
    // A missing title leaves the key out of the body, while an empty one is sent as an empty
    // string. The two must stay distinct on the way to the server.
    const std::vector<Case> cases = {
        {false, std::nullopt, R"({"shown":false})"},
        {true, "Lobby screens", R"({"shown":true,"title":"Lobby screens"})"},
        {true, "", R"({"shown":true,"title":""})"},
    };
    const std::string answer = R"({"client":{"company_name":"Harbour Hotels","open":true,"shown":true,"marked":false,"requests":[]}})";
    for (const auto& c : cases) {
        auto handle = start(store->setConcourseVisibility(9, 5, c.shown, c.title));
        run();
        EXPECT_EQ(sentBody(HTTPMethod::patch, "tasks/9/concourse_visibility"), std::optional<std::string>(c.body));
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/9/concourse_visibility", 200, answer));
        run();
        // Nothing of the Project or the Task is held: nothing to reload.
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(handle.result().companyName, "Harbour Hotels");
    }
    EXPECT_EQ(transport->heldCount(), 0u);

    // With Task 9 of Project 5 held, the same call has something to bring up to date. The
    // fixture's own ids are overwritten so that the record matches the ids passed to the
    // operation.
    auto detail = taskDetailFixture();
    detail["id"] = 9;
    detail["project_id"] = 5;
    store->storeServerTask(decodeJSON<TaskDetail>(detail.dump()));
    auto refresh = start(store->setConcourseVisibility(9, 5, true, std::nullopt));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/9/concourse_visibility", 200, answer));
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "tasks/9"));
    EXPECT_FALSE(refresh.done());
    // The visibility change has already succeeded, so a failing reload must not show up as an
    // error.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/9", 500));
    run();
    TearDown();
    EXPECT_TRUE(refresh.done());
    EXPECT_FALSE(store->lastError());

    // Two requests wait on the same path, and the checks expect answers in the order of sending:
    // the 403 goes to the first, the 200 to the second. The refusal reaches its caller without
    // setting lastError, and the answer given after the reset triggers no reload.
    auto refused = start(store->setConcourseVisibility(9, 5, true, std::nullopt));
    auto late = start(store->setConcourseVisibility(9, 5, false, std::nullopt));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/9/concourse_visibility", 403));
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/9/concourse_visibility", 200, answer));
    run();
    ASSERT_TRUE(workspaceFailure(refused));
    EXPECT_TRUE(late.done());
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(transport->heldCount(), 0u);
}

} // namespace
} // namespace kestrove::test
