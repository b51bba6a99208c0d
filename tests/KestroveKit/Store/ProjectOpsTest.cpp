/*
 * Checks saving hidden stages, creating a Project and making a recording key, each by what is
 * sent, what the caller gets and what the store keeps in memory and in snapshots. The fixture
 * fills and reads both places, so a test can compare them around an answer. Saving takes its
 * answer in and reloads nothing, creating also reloads the list and then the overview, and a
 * recording key is only handed back. The later tests follow the connection through answers,
 * failures, a company switch and the end of a session.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "Platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kestrove::test {
namespace {

using Get = std::vector<std::string>;

// A Project answer as a server might spell it, spacing and all: a snapshot keeps these bytes.
std::string projectBody(std::int64_t id, std::vector<std::int64_t> hidden)
{
    auto detail = projectDetailFixture();
    detail["id"] = id;
    detail["hidden_stage_ids"] = hidden;
    // dump(1) spreads the text over indented lines, so a snapshot written from compact JSON would
    // not equal it.
    return json{{"project", detail}}.dump(1);
}

const std::string overviewBody = R"({"generated_at":"2026-03-01T09:00:00Z","board":{"decisions":2,"in_review":0,)"
                                 R"("blocked":0,"unconfirmed":0,"agents_active":0},"projects":[]})";

std::string projectsBody(std::int64_t id)
{
    json summary = {{"id", id},          {"name", "Kestrel Vista"}, {"key", "KV"},
                    {"route_colour", "blue"}, {"ongoing", false},        {"role", "lead"}};
    return json{{"projects", json::array({summary})}}.dump();
}

// The recording key test searches the cached files for the tail of this key.
const std::string keyBody = R"({"id":12,"name":"Ada's laptop","key":"rk_live_5ecret"})";

class ProjectOpsTest : public OperationsTest {
protected:
    // Gives the stored payload as it is, without decoding, so tests can compare it byte for byte.
    // None means there is no snapshot under this Project's key.
    std::optional<std::string> snapshotOf(std::int64_t projectId) const
    {
        const auto stored = cache.loadStored(SnapshotKey::project(projectId));
        if (!stored) return std::nullopt;
        return stored->payload;
    }

    // None means that no detail is held. A detail whose hidden stages are absent gives an empty
    // list, so the two cases stay apart.
    std::optional<std::vector<std::int64_t>> hiddenHeld(std::int64_t projectId) const
    {
        const auto found = store->projectDetails().find(projectId);
        if (found == store->projectDetails().end()) return std::nullopt;
        return found->second.hiddenStageIds.value_or(std::vector<std::int64_t>{});
    }

    // Puts one body in both places, as detail and as snapshot, so a test can see whether an
    // operation changes them together or leaves both alone.
    void holdProject(std::int64_t id, std::vector<std::int64_t> hidden)
    {
        const auto body = projectBody(id, hidden);
        // Nothing is sent here; the endpoint is used only for its decoding.
        store->storeProjectDetail(API::project("17").decode(body));
        cache.save(body, SnapshotKey::project(id), at("2026-03-01T08:00:00Z"));
    }
};

TEST_F(ProjectOpsTest, HiddenStagesAreSavedAndTheAnswerKeptAsDetailAndSnapshot)
{
    struct Case {
        std::vector<std::int64_t> hidden;
        std::string body;
    };
    // An empty list has to be sent as [] and not left out, since it is how all stages are shown
    // again.
    const Case cases[] = {
        {{504, 502}, R"({"board":{"hidden_stage_ids":[504,502]}})"}, // in the order given
        {{}, R"({"board":{"hidden_stage_ids":[]}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Each round starts from 501, which neither case sends, so a different held value can only
        // come from the answer.
        holdProject(17, {501});
        // The clock moves before each save, so a sync time equal to the present cannot be left
        // over from the round before.
        wall->advance(std::chrono::minutes(1));
        // Made after holdProject, whose own change to the details would otherwise be counted as
        // well.
        NotificationRecorder recorder(store);
        auto saved = start(store->setHiddenStages(17, c.hidden));
        run();
        EXPECT_EQ(heldPaths(), (Get{"PATCH projects/17/board"}));
        EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/17/board"), c.body);
        EXPECT_EQ(hiddenHeld(17), (std::vector<std::int64_t>{501})); // nothing shown before the answer

        const auto body = projectBody(17, c.hidden);
        // Answered with the raw text, because answer() takes JSON and sends it in compact form,
        // and the snapshot is compared with these exact bytes below.
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17/board", 200, body));
        run();
        ASSERT_TRUE(saved.done());
        EXPECT_EQ(saved.result().hiddenStageIds, c.hidden);
        EXPECT_EQ(hiddenHeld(17), c.hidden);
        EXPECT_EQ(recorder.count(StoreProperty::projectDetails), 1u);
        EXPECT_EQ(snapshotOf(17), body);
        EXPECT_EQ(cache.loadStored(SnapshotKey::project(17))->syncedAt, wall->now());
        EXPECT_EQ(transport->heldCount(), 0u); // no reload follows
    }
}

TEST_F(ProjectOpsTest, HiddenStagesKeepTheDetailUnderTheAnsweredIdAndTheSnapshotUnderTheAskedOne)
{
    auto saved = start(store->setHiddenStages(17, {502}));
    run();
    // Two different ids show which one is used where: the detail is filed under 18, from the body,
    // and the bytes under 17, from the call.
    const auto body = projectBody(18, {502});
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17/board", 200, body));
    run();
    EXPECT_EQ(saved.result().id, 18);
    EXPECT_EQ(hiddenHeld(18), (std::vector<std::int64_t>{502}));
    EXPECT_FALSE(store->projectDetails().contains(17));
    EXPECT_EQ(snapshotOf(17), body);
    EXPECT_FALSE(snapshotOf(18));
}

TEST_F(ProjectOpsTest, TwoSavesOfOneBoardLeaveTheLaterAnswerWhicheverWasSentFirst)
{
    auto first = start(store->setHiddenStages(17, {501}));
    auto second = start(store->setHiddenStages(17, {502}));
    run();
    ASSERT_EQ(transport->heldCount(), 2u);
    const auto secondBody = projectBody(17, {502});
    const auto firstBody = projectBody(17, {501});
    // The second request is answered first.
    ASSERT_TRUE(transport->respondAt(1, HTTPResponse{200, secondBody}));
    run();
    // With the second save answered and gone, index 0 is the first save, the only one still held.
    ASSERT_TRUE(transport->respondAt(0, HTTPResponse{200, firstBody}));
    run();
    EXPECT_EQ(first.result().hiddenStageIds, (std::vector<std::int64_t>{501}));
    EXPECT_EQ(second.result().hiddenStageIds, (std::vector<std::int64_t>{502}));
    // What arrives last stays. The 501 answer comes after the 502 one and replaces it in detail
    // and snapshot alike, although 502 was asked for later. Each caller still gets the answer to
    // its own request.
    EXPECT_EQ(hiddenHeld(17), (std::vector<std::int64_t>{501}));
    EXPECT_EQ(snapshotOf(17), firstBody);
}

TEST_F(ProjectOpsTest, AFailedSaveLeavesDetailAndSnapshotAsTheyWere)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        WorkspaceError::Case thrown;
    };
    // The three failures differ in how far the request got: refused by status, never connected,
    // and answered with 200 but with a Project that cannot be decoded. Each has its own error
    // case.
    const Case cases[] = {
        {"refused", [&] { transport->respond(HTTPMethod::patch, "projects/17/board", 422); },
         WorkspaceError::Case::api},
        {"unreachable", [&] { transport->fail(HTTPMethod::patch, "projects/17/board", "down"); },
         WorkspaceError::Case::offline},
        {"unreadable", [&] { transport->respond(HTTPMethod::patch, "projects/17/board", 200, R"({"project":{}})"); },
         WorkspaceError::Case::unreadableResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdProject(17, {501});
        const auto before = snapshotOf(17);
        NotificationRecorder recorder(store);
        auto saved = start(store->setHiddenStages(17, {502}));
        run();
        c.fail();
        run();
        EXPECT_EQ(failureCase(saved), c.thrown);
        EXPECT_EQ(hiddenHeld(17), (std::vector<std::int64_t>{501}));
        // A count of zero also rules out a value that was shown early and then put back.
        EXPECT_EQ(recorder.count(StoreProperty::projectDetails), 0u);
        EXPECT_EQ(snapshotOf(17), before);
    }
}

TEST_F(ProjectOpsTest, ASaveAnsweredAfterACompanySwitchIsReturnedButNotKept)
{
    auto saved = start(store->setHiddenStages(17, {502}));
    run();
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17/board", 200, projectBody(17, {502})));
    run();
    EXPECT_EQ(saved.result().hiddenStageIds, (std::vector<std::int64_t>{502}));
    // No detail was held before the save, so anything found here would have come from the late
    // answer.
    EXPECT_TRUE(store->projectDetails().empty());
    EXPECT_FALSE(snapshotOf(17));
}

TEST_F(ProjectOpsTest, WithoutASnapshotCacheASaveIsKeptInMemoryOnly)
{
    // Replaces the fixture's store before anything is started. The fixture's cache object stays,
    // and serves below to show that not even its directory was created.
    store = makeStore(std::nullopt);
    auto saved = start(store->setHiddenStages(17, {502}));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17/board", 200, projectBody(17, {502})));
    run();
    EXPECT_EQ(saved.result().id, 17);
    EXPECT_EQ(hiddenHeld(17), (std::vector<std::int64_t>{502}));
    EXPECT_FALSE(std::filesystem::exists(cache.directory()));
}

TEST_F(ProjectOpsTest, ACreatedProjectIsKeptThenTheListAndTheOverviewReloadInTurn)
{
    ProjectChanges changes;
    changes.name = "Kestrel Vista";
    changes.key = "KV";
    NotificationRecorder recorder(store);
    auto created = start(store->createProject(changes));
    run();
    EXPECT_EQ(heldPaths(), (Get{"POST projects"}));
    // Only the name and the key were set, so nothing else is sent. The text has key before name,
    // whatever the order they were set in.
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects"), R"({"project":{"key":"KV","name":"Kestrel Vista"}})");

    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, projectBody(17, {})));
    run();
    // The detail is there as soon as the creation is answered, before either reload has come back.
    EXPECT_TRUE(store->projectDetails().contains(17));
    EXPECT_EQ(recorder.count(StoreProperty::projectDetails), 1u);
    EXPECT_TRUE(store->projects().empty()); // known through its detail until the list is back
    EXPECT_EQ(heldPaths(), (Get{"GET projects"}));

    // The reloads run one after the other: the overview is asked for only when the list is in, and
    // the caller waits for both.
    answer(HTTPMethod::get, "projects", 200, json::parse(projectsBody(17)));
    ASSERT_EQ(store->projects().size(), 1u);
    EXPECT_EQ(heldPaths(), (Get{"GET overview"}));
    EXPECT_FALSE(created.done());

    ASSERT_TRUE(transport->respond(HTTPMethod::get, "overview", 200, overviewBody));
    run();
    ASSERT_TRUE(created.done());
    EXPECT_EQ(created.result().id, 17);
    EXPECT_TRUE(store->overview());
    // The reloads refresh their own snapshots; the new Project's detail gets none here.
    EXPECT_TRUE(cache.loadStored(SnapshotKey::projects()));
    EXPECT_TRUE(cache.loadStored(SnapshotKey::overview()));
    EXPECT_FALSE(snapshotOf(17));
}

TEST_F(ProjectOpsTest, ACreationStillSucceedsWhenTheListReloadFindsNoConnection)
{
    auto created = start(store->createProject(ProjectChanges{}));
    run();
    // With nothing set the project object is still sent, only empty.
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects"), R"({"project":{}})");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, projectBody(17, {})));
    run();
    // This failure belongs to the reload and not to the creation. It marks the store offline but
    // does not reach the caller.
    ASSERT_TRUE(transport->fail(HTTPMethod::get, "projects", "down"));
    run();
    EXPECT_TRUE(store->connection().isOffline());
    EXPECT_EQ(heldPaths(), (Get{"GET overview"})); // still attempted
    // Now both reloads have failed, and the creation still returns its Project, known to the store
    // through its detail alone.
    answer(HTTPMethod::get, "overview", 503);
    ASSERT_TRUE(created.done());
    EXPECT_FALSE(failureOf(created));
    EXPECT_TRUE(store->projectDetails().contains(17));
    EXPECT_TRUE(store->projects().empty());
}

TEST_F(ProjectOpsTest, ACreationRefusedOrAnsweredForAnotherCompanyKeepsNothingAndReloadsNothing)
{
    auto refused = start(store->createProject(ProjectChanges{}));
    run();
    answer(HTTPMethod::post, "projects", 422,
           json{{"error", {{"code", "key_taken"}, {"message", "Another Project uses this key."}}}});
    // An ASSERT, because the next line reads the error and needs one to be there.
    ASSERT_EQ(failureCase(refused), WorkspaceError::Case::api);
    EXPECT_EQ(failureOf(refused)->code(), "key_taken");
    EXPECT_TRUE(store->projectDetails().empty());
    EXPECT_EQ(transport->heldCount(), 0u);

    auto switched = start(store->createProject(ProjectChanges{}));
    run();
    // The switch falls between request and answer, so the caller gets Project 17 while the store
    // keeps no detail and starts no reload.
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, projectBody(17, {})));
    run();
    EXPECT_EQ(switched.result().id, 17);
    EXPECT_TRUE(store->projectDetails().empty());
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(ProjectOpsTest, ARecordingKeyIsHandedBackAndKeptNowhere)
{
    auto made = start(store->makeRecordingKey("Ada's laptop"));
    run();
    EXPECT_EQ(heldPaths(), (Get{"POST recording_keys"}));
    EXPECT_EQ(sentBody(HTTPMethod::post, "recording_keys"), R"({"name":"Ada's laptop"})");
    // A company switch on the way does not withhold it.
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "recording_keys", 201, keyBody));
    run();
    EXPECT_EQ(made.result().key, "rk_live_5ecret");
    EXPECT_EQ(made.result().id, 12);
    EXPECT_EQ(made.result().name, "Ada's laptop");
    EXPECT_EQ(transport->heldCount(), 0u);
    // The directory need not exist when nothing was cached, and iterating over a missing one
    // throws.
    if (std::filesystem::exists(cache.directory())) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(cache.directory())) {
            // Looking for the tail alone finds the key inside longer text too. An entry that
            // readFile gives nothing for counts as empty.
            EXPECT_EQ(platform::readFile(file.path()).value_or("").find("5ecret"), std::string::npos) << file.path();
        }
    }
}

// The online-marking send, seen through an operation that keeps nothing of its own.
TEST_F(ProjectOpsTest, EachOutcomeOfASendMovesTheConnectionByItsOwnRule)
{
    const auto t0 = at("2026-03-01T09:00:00Z");
    // The table expects an answer to stamp the connection with this time, so it has to equal the
    // fixture's clock, which this test does not move.
    const auto now = at("2026-03-01T10:00:00Z");
    using C = ConnectionState;
    enum class Outcome { answer, unreachable, refused, unreadable };
    struct Case {
        const char* name;
        C before;
        Outcome outcome;
        C after;
    };
    // An answer makes the store online as of now. An unreachable server makes it offline and keeps
    // the last sync time if there is one: online(t0) becomes offline(t0), while connecting has no
    // time to pass on and becomes offline without one. A refusal leaves offline as it was, and an
    // unreadable answer leaves online with its old time.
    const Case cases[] = {
        {"answer from offline", C::offline(t0), Outcome::answer, C::online(now)},
        {"answer from connecting", C::connecting(), Outcome::answer, C::online(now)},
        {"answer at the same time", C::online(now), Outcome::answer, C::online(now)},
        {"unreachable from online", C::online(t0), Outcome::unreachable, C::offline(t0)},
        {"unreachable again", C::offline(t0), Outcome::unreachable, C::offline(t0)},
        {"unreachable never synced", C::offline(std::nullopt), Outcome::unreachable, C::offline(std::nullopt)},
        {"unreachable from connecting", C::connecting(), Outcome::unreachable, C::offline(std::nullopt)},
        {"unreachable from signed out", C::signedOut(), Outcome::unreachable, C::offline(std::nullopt)},
        {"refused while offline", C::offline(t0), Outcome::refused, C::offline(t0)},
        {"unreadable while online", C::online(t0), Outcome::unreadable, C::online(t0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the recorder is made, so that only a move caused by the send is counted.
        store->setConnection(c.before);
        NotificationRecorder recorder(store);
        auto made = start(store->makeRecordingKey("Ada's laptop"));
        run();
        // The request counts as active while it is held, and the count must be back at zero below
        // after a failure as well as after an answer.
        EXPECT_EQ(store->activeRequests(), 1);
        switch (c.outcome) {
        case Outcome::answer: transport->respond(HTTPMethod::post, "recording_keys", 201, keyBody); break;
        case Outcome::unreachable: transport->fail(HTTPMethod::post, "recording_keys", "down"); break;
        case Outcome::refused: transport->respond(HTTPMethod::post, "recording_keys", 422); break;
        case Outcome::unreadable: transport->respond(HTTPMethod::post, "recording_keys", 200, "{}"); break;
        }
        run();
        ASSERT_TRUE(made.done());
        const auto thrown = failureCase(made);
        switch (c.outcome) {
        case Outcome::answer: EXPECT_FALSE(thrown); break;
        case Outcome::unreachable: EXPECT_EQ(thrown, WorkspaceError::Case::offline); break;
        case Outcome::refused: EXPECT_EQ(refusalStatus(made), 422); break;
        case Outcome::unreadable: EXPECT_EQ(thrown, WorkspaceError::Case::unreadableResponse); break;
        }
        EXPECT_EQ(store->connection(), c.after);
        // A state that ends equal to where it began notifies nobody: an answer at the same time
        // counts 0, while online(t0) to offline(t0) counts 1.
        EXPECT_EQ(recorder.count(StoreProperty::connection), c.before == c.after ? 0u : 1u);
        EXPECT_EQ(store->activeRequests(), 0);
        // The failure goes to the caller alone and is not recorded as the store's last error.
        EXPECT_FALSE(store->lastError());
    }
}

TEST_F(ProjectOpsTest, AnEndedSessionComesBackToTheCallerAsSessionEndedWithTheStoreSignedOut)
{
    // Fills the detail and the snapshot first, so that finding both gone below shows they were
    // removed.
    holdProject(17, {501});
    store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
    auto saved = start(store->setHiddenStages(17, {502}));
    run();
    // A 401 is not passed on as an ordinary refusal like 422. It ends the session, and with it go
    // the token, the details and the whole cache directory.
    answer(HTTPMethod::patch, "projects/17/board", 401);
    EXPECT_EQ(failureCase(saved), WorkspaceError::Case::sessionEnded);
    EXPECT_EQ(store->connection(), ConnectionState::signedOut());
    EXPECT_EQ(tokens->load(), std::nullopt);
    EXPECT_TRUE(store->projectDetails().empty());
    EXPECT_FALSE(std::filesystem::exists(cache.directory()));
}

TEST_F(ProjectOpsTest, ALateOutcomeMovesTheConnectionAfterACompanySwitchButNeverAfterSignOut)
{
    const auto t0 = at("2026-03-01T09:00:00Z");
    store->setConnection(ConnectionState::online(t0));
    // Five minutes on, the time of the late answer differs from t0, so the check below can tell a
    // fresh mark from the old one.
    wall->advance(std::chrono::minutes(5));
    auto switched = start(store->makeRecordingKey("Ada's laptop"));
    run();
    // A reset changes the company but not the session, so the outcome of the earlier request still
    // counts for the connection.
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "recording_keys", 201, keyBody));
    run();
    EXPECT_EQ(store->connection(), ConnectionState::online(wall->now()));
    EXPECT_FALSE(failureOf(switched));

    struct Case {
        const char* name;
        std::function<void()> outcome;
    };
    const Case cases[] = {
        {"answer", [&] { transport->respond(HTTPMethod::post, "recording_keys", 201, keyBody); }},
        {"unreachable", [&] { transport->fail(HTTPMethod::post, "recording_keys", "down"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round ends signed out, so the next one needs its token back in both the token store
        // and the client, and a connection that is online again.
        tokens->save("token-1");
        store->editClient([](APIClient& client) { client.token = "token-1"; });
        store->setConnection(ConnectionState::online(t0));
        // The key request goes out before the sign-out and is still held when the session ends.
        // That differs from the table above, where a send that begins signed out does move to
        // offline.
        auto late = start(store->makeRecordingKey("Ada's laptop"));
        auto signingOut = start(store->signOut());
        run();
        // Answers the sign-out by its path and leaves the key request waiting for its late
        // outcome.
        answer(HTTPMethod::delete_, "session", 204);
        ASSERT_TRUE(signingOut.done());
        ASSERT_EQ(store->connection(), ConnectionState::signedOut());
        // Made once the sign-out is complete, so its own move of the connection is not counted.
        NotificationRecorder recorder(store);
        c.outcome();
        run();
        ASSERT_TRUE(late.done());
        // Elsewhere an answer would bring online and a lost connection offline. After the sign-out
        // both are ignored, and the caller's operation still ends.
        EXPECT_EQ(store->connection(), ConnectionState::signedOut());
        EXPECT_EQ(recorder.count(StoreProperty::connection), 0u);
        EXPECT_FALSE(store->connection().hasSession());
    }
}

} // namespace
} // namespace kestrove::test
