/*
 * Drives a WorkspaceStore through its session: signing in, registering, signing out, changing
 * company or server, and starting from saved snapshots. Requests stay held in a shared transport
 * until a test answers them, so the state can be checked between two steps; after an answer, run()
 * has to be called before its effect shows. The JSON builders supply matching accounts, grants and
 * overviews, and an overview's decision count serves as a marker of which answer or snapshot is on
 * screen. Token store, company memory and snapshot cache outlast a single store, so looped cases
 * set them again before building the next one.
 */
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Store/WorkspaceStoreSession.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

std::string companyJSON(std::int64_t id)
{
    return "{\"id\":" + std::to_string(id) + ",\"name\":\"Company " + std::to_string(id) + "\",\"role\":\"admin\"}";
}

// Puts a comma before each company but the first, so {7, 8} gives two entries and an empty list
// gives "companies":[], the account without a company.
std::string accountJSON(std::vector<std::int64_t> companyIds)
{
    std::string companies;
    for (const auto id : companyIds) companies += (companies.empty() ? "" : ",") + companyJSON(id);
    return "{\"id\":1,\"name\":\"Ada\",\"initials\":\"A\",\"kind\":\"human\",\"email_address\":\"ada@example.com\","
           "\"companies\":[" + companies + "]}";
}

std::string meBody(std::vector<std::int64_t> companyIds) { return "{\"user\":" + accountJSON(std::move(companyIds)) + "}"; }

// The token goes into the text unescaped, so it must not contain quotes or backslashes.
std::string grantBody(std::string token, std::vector<std::int64_t> companyIds)
{
    return "{\"token\":\"" + token + "\",\"user\":" + accountJSON(std::move(companyIds)) + "}";
}

// Only the decision count varies. Tests give each source its own number and later read that number
// back from the store to learn where the overview came from.
std::string overviewBody(int decisions)
{
    return "{\"generated_at\":\"2026-03-01T09:00:00Z\",\"board\":{\"decisions\":" + std::to_string(decisions) +
           ",\"in_review\":0,\"blocked\":0,\"unconfirmed\":0,\"agents_active\":0},\"projects\":[]}";
}

const std::string inboxBody = "{\"generated_at\":\"2026-03-01T09:00:00Z\",\"items\":[]}";
const std::string categoriesBody = "{\"categories\":[{\"id\":3,\"name\":\"Clients\",\"position\":0}]}";

// Relies on result() throwing what the task failed with. Only a WorkspaceError becomes a value;
// any other exception passes through and fails the test, and a task that ended well gives nullopt.
std::optional<WorkspaceError> failureOf(const TaskHandle<void>& handle)
{
    try {
        handle.result();
    } catch (const WorkspaceError& error) {
        return error;
    }
    return std::nullopt;
}

// Holds no token and throws on every save, so that a sign-in the server granted fails at the step
// of storing its token.
class RefusingTokenStore final : public TokenStore {
public:
    std::optional<std::string> load() const override { return std::nullopt; }
    void save(std::string) override { throw std::runtime_error("keyring locked"); }
    void remove() noexcept override {}
};

// The company's loads that go out beside "me". The same list answers them in answerCompanyLoads()
// and states what a workspace load is expected to ask for, so a new load has to be added here.
const std::vector<std::string> companyPaths{"agent_connections", "overview", "inbox", "projects", "project_categories",
                                            "users"};

class SessionTest : public LoadsTest {
protected:
    // Answers the company's loads of every workspace load under way (the new company's too, when
    // the account moved it), so that the operations waiting for them end.
    void answerCompanyLoads()
    {
        // respond() tells whether a request was held for the path. The inner loop takes several
        // for one path, as when two loads overlap; the outer one goes on because run() can release
        // new requests, and ends after a pass that answered nothing. The 503 brings no data, so
        // values seen afterwards come from a test's own answers or the snapshots. "me" is not in
        // the list and stays with the test.
        bool answered = true;
        while (answered) {
            answered = false;
            for (const auto& path : companyPaths)
                while (transport->respond(HTTPMethod::get, path, 503)) answered = true;
            run();
        }
    }
    // Builds a store whose client has no token, on the fixture's cache and company memory. It does
    // not clear the token store handed in, so callers that need it empty do that first, and they
    // assign the result to store themselves.
    std::shared_ptr<WorkspaceStore> signedOutStore(std::shared_ptr<TokenStore> tokenStore)
    {
        APIClient client(serverAddress, std::nullopt, transport);
        auto clock = [wall = wall] { return wall->now(); };
        auto made = WorkspaceStore::make(executor, std::move(client), std::move(tokenStore), cache, clock,
                                         companyMemory, nullptr);
        made->setConnection(ConnectionState::signedOut());
        return made;
    }
    std::optional<std::string> bodyOf(HTTPMethod method, std::string_view path)
    {
        // Looks through all requests sent, answered ones included, and takes the latest, so it
        // works before and after the answer.
        const auto sent = transport->requests(method, path);
        if (sent.empty()) return std::nullopt;
        return sent.back().body;
    }
};

TEST_F(SessionTest, SignInStoresTheTokenChoosesTheRememberedCompanyAndLoadsBeforeFinishing)
{
    tokens->remove();
    // Company 8 comes second in the grant below, so its being chosen shows that the memory decided
    // and not the order of the list.
    companyMemory->write(8);
    store = signedOutStore(tokens);
    const auto signIn = start(store->signIn(" ada@example.com", "secret "));
    run();
    EXPECT_TRUE(store->connection().isConnecting());
    EXPECT_EQ(store->activeRequests(), 1);
    const auto sent = transport->heldRequest(HTTPMethod::post, "session");
    ASSERT_TRUE(sent);
    // Signing in sends address and password exactly as typed, outer spaces included, unlike
    // registration and the reset, which trim the address.
    EXPECT_EQ(sent->body, std::optional<std::string>("{\"email_address\":\" ada@example.com\",\"password\":\"secret \"}"));
    EXPECT_FALSE(sent->headers.contains("Authorization"));

    // The grant carries the account as well as the token, so the company is chosen and the store
    // online before "me" has been answered.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 200, grantBody("granted", {7, 8})));
    run();
    EXPECT_EQ(tokens->load(), std::optional<std::string>("granted"));
    EXPECT_EQ(store->client().token, std::optional<std::string>("granted"));
    ASSERT_TRUE(store->currentCompany());
    EXPECT_EQ(store->currentCompany()->id, 8);
    EXPECT_EQ(store->client().companyId, std::optional<std::int64_t>(8));
    EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-01T10:00:00Z")));
    // The workspace load is part of the operation.
    const auto me = transport->heldRequest(HTTPMethod::get, "me");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->headers.at("Authorization"), "Bearer granted");
    EXPECT_FALSE(signIn.done());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, meBody({7, 8})));
    run();
    // With "me" answered the sign-in is still open, because the company's loads are held. Once
    // they end it finishes, and without an error although each was answered 503.
    EXPECT_FALSE(signIn.done());
    answerCompanyLoads();
    EXPECT_TRUE(signIn.done());
    EXPECT_FALSE(failureOf(signIn));
    EXPECT_EQ(store->activeRequests(), 0);
}

TEST_F(SessionTest, AFailedSignInLeavesTheStoreSignedOutWithTheRightError)
{
    struct Case {
        const char* name;
        std::function<void(HeldTransport&)> answer;
        WorkspaceError::Case expected;
    };
    const std::vector<Case> cases = {
        {"refused", [](HeldTransport& t) {
             // A 401 to the sign-in itself is an ordinary API error that keeps its status. The
             // same status in answer to "me" ends the session instead, as the start-up cases
             // check.
             t.respond(HTTPMethod::post, "session", 401, "{\"error\":{\"code\":\"invalid_credentials\",\"message\":\"Wrong password\"}}");
         }, WorkspaceError::Case::api},
        {"no connection", [](HeldTransport& t) { t.fail(HTTPMethod::post, "session", "no route"); },
         WorkspaceError::Case::offline},
        {"unreadable", [](HeldTransport& t) { t.respond(HTTPMethod::post, "session", 200, "{\"token\":5}"); },
         WorkspaceError::Case::unreadableResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tokens->remove();
        store = signedOutStore(tokens);
        // Begins as offline, not signed out, so the signed-out state checked below has to be set
        // by the failed sign-in.
        store->setConnection(ConnectionState::offline(at("2026-03-01T08:00:00Z")));
        const auto signIn = start(store->signIn("ada@example.com", "wrong"));
        run();
        c.answer(*transport);
        run();
        const auto error = failureOf(signIn);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.expected);
        if (c.expected == WorkspaceError::Case::api) {
            // Asked for in the API case alone, since the other two kinds stem from no error answer
            // of the server.
            EXPECT_EQ(error->apiError()->status(), 401);
        }
        EXPECT_TRUE(store->connection().isSignedOut());
        EXPECT_EQ(store->activeRequests(), 0);
        EXPECT_FALSE(tokens->load());
        EXPECT_FALSE(store->client().token);
        EXPECT_FALSE(store->account());
        // A request for "me" here would mean that the workspace load had begun without a session.
        EXPECT_FALSE(transport->isHeld(HTTPMethod::get, "me"));
    }
}

TEST_F(SessionTest, AGrantWhoseTokenCannotBeSavedIsDiscardedAndItsServerSessionEnded)
{
    store = signedOutStore(std::make_shared<RefusingTokenStore>());
    const auto signIn = start(store->signIn("ada@example.com", "secret"));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 200, grantBody("orphan", {7})));
    run();
    // The server has already opened a session for this token, so the store ends it with the token
    // from the grant, although it keeps that token neither in the token store nor in its client
    // afterwards.
    const auto end = transport->heldRequest(HTTPMethod::delete_, "session");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->headers.at("Authorization"), "Bearer orphan");
    EXPECT_FALSE(signIn.done());
    // The delete fails too, which by itself would count as offline. The sign-in still reports
    // unreadableResponse, so the failure to save is the one passed on.
    ASSERT_TRUE(transport->fail(HTTPMethod::delete_, "session", "gone"));
    run();
    const auto error = failureOf(signIn);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), WorkspaceError::Case::unreadableResponse);
    EXPECT_TRUE(store->connection().isSignedOut());
    EXPECT_FALSE(store->client().token);
    EXPECT_FALSE(store->account());
    EXPECT_FALSE(store->currentCompany());
}

TEST_F(SessionTest, RegistrationAndPasswordResetPrepareTheirValues)
{
    tokens->remove();
    struct Case {
        const char* name;
        std::function<Task<void>(WorkspaceStore&)> operation;
        HTTPMethod method;
        const char* path;
        const char* body;
    };
    // Each case pairs raw input with the exact body expected. Names, addresses, company names and
    // codes lose their outer white space, while passwords keep theirs. The reset code is also
    // reduced to ASCII letters and digits in capitals: "ab-12 c" followed by two non-ASCII
    // characters becomes "AB12C".
    const std::vector<Case> cases = {
        {"new company",
         [](WorkspaceStore& s) {
             return s.register_({" Ada\n", "\tada@example.com ", "pass ", RegistrationChoice::newCompany("  Acme Ltd ")});
         },
         HTTPMethod::post, "registration",
         "{\"company_name\":\"Acme Ltd\",\"email_address\":\"ada@example.com\",\"name\":\"Ada\",\"password\":\"pass \"}"},
        {"invitation",
         [](WorkspaceStore& s) {
             // The invitation code is trimmed but keeps its case and hyphen, unlike the reset code
             // in the next case.
             return s.register_({"Ada", "ada@example.com", " pass", RegistrationChoice::invitation(" AbC-12 ")});
         },
         HTTPMethod::post, "registration",
         "{\"email_address\":\"ada@example.com\",\"invitation_code\":\"AbC-12\",\"name\":\"Ada\",\"password\":\" pass\"}"},
        {"reset",
         [](WorkspaceStore& s) { return s.resetPassword(" ada@example.com\n", "ab-12 c\xC3\xA9\xD9\xA3", " new "); },
         HTTPMethod::put, "password_reset",
         "{\"code\":\"AB12C\",\"email_address\":\"ada@example.com\",\"password\":\" new \"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = signedOutStore(tokens);
        const auto operation = start(c.operation(*store));
        run();
        const auto sent = transport->heldRequest(c.method, c.path);
        ASSERT_TRUE(sent);
        // Compares text, so the order of the keys counts; they are expected alphabetically. The
        // body names either a company or an invitation code, depending on the choice.
        EXPECT_EQ(sent->body, std::optional<std::string>(c.body));
        ASSERT_TRUE(transport->respond(c.method, c.path, 200, grantBody("new-token", {7})));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, meBody({7})));
        answerCompanyLoads();
        ASSERT_TRUE(operation.done());
        EXPECT_FALSE(failureOf(operation));
        EXPECT_EQ(tokens->load(), std::optional<std::string>("new-token"));
        EXPECT_TRUE(store->connection().isOnline());
    }
}

TEST_F(SessionTest, AskingForAResetCodeLeavesTheConnectionAsItWas)
{
    // An offline state with a time of its own makes any change visible: neither connecting, online
    // nor signed out would equal it, and nor would offline with another time.
    store->setConnection(ConnectionState::offline(at("2026-03-01T08:00:00Z")));
    const auto before = store->connection();
    const auto asked = start(store->requestPasswordReset("  ada@example.com\n"));
    run();
    EXPECT_EQ(store->activeRequests(), 1);
    EXPECT_EQ(bodyOf(HTTPMethod::post, "password_reset"), std::optional<std::string>("{\"email_address\":\"ada@example.com\"}"));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    EXPECT_FALSE(failureOf(asked));
    EXPECT_EQ(store->connection(), before);

    const auto refused = start(store->requestPasswordReset("ada@example.com"));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 422, "{\"error\":{\"code\":\"unknown\",\"message\":\"No\"}}"));
    run();
    const auto error = failureOf(refused);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), WorkspaceError::Case::api);
    // The refusal reaches the caller as an API error but does not touch the connection, just as
    // the accepted request did not.
    EXPECT_EQ(store->connection(), before);
    EXPECT_EQ(store->activeRequests(), 0);
}


TEST_F(SessionTest, SignOutForgetsTheSessionWhateverTheServerSays)
{
    struct Case {
        const char* name;
        std::function<void(HeldTransport&)> answer;
    };
    const std::vector<Case> cases = {
        {"accepted", [](HeldTransport& t) { t.respond(HTTPMethod::delete_, "session", 204); }},
        {"refused", [](HeldTransport& t) { t.respond(HTTPMethod::delete_, "session", 500, "{}"); }},
        {"offline", [](HeldTransport& t) { t.fail(HTTPMethod::delete_, "session", "no route"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sign-out of the case before has removed the token, so token, memory and store are
        // set up anew each time.
        tokens->save("token-1");
        companyMemory->write(7);
        store = makeStore(cache);
        cache.save(meBody({7}), SnapshotKey::account(), at("2026-03-01T09:00:00Z"));
        ASSERT_TRUE(store->restoreFromCache());
        // Put on disk so that its absence after the sign-out shows the cache was emptied, not just
        // the values in memory.
        cache.save(overviewBody(1), SnapshotKey::overview(), at("2026-03-01T09:00:00Z"));
        const auto epoch = store->companyEpoch();
        const auto signOut = start(store->signOut());
        run();
        // The request still carries the token and company of the session being ended, though both
        // are to be forgotten.
        const auto sent = transport->heldRequest(HTTPMethod::delete_, "session");
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->headers.at("Authorization"), "Bearer token-1");
        EXPECT_EQ(sent->headers.at("X-Kestrove-Company"), "7");
        // The delete is on its way but is not counted, so signing out shows no activity.
        EXPECT_EQ(store->activeRequests(), 0);
        c.answer(*transport);
        run();
        ASSERT_TRUE(signOut.done());
        EXPECT_NO_THROW(signOut.result());
        EXPECT_FALSE(tokens->load());
        EXPECT_FALSE(cache.load(SnapshotKey::overview(), API::overview()));
        EXPECT_TRUE(store->connection().isSignedOut());
        EXPECT_FALSE(store->account());
        EXPECT_FALSE(store->client().token);
        // Exactly one step, whichever way the server answered; the reset must not run twice.
        EXPECT_EQ(store->companyEpoch(), epoch + 1);
        // Kept for the next sign-in.
        EXPECT_EQ(companyMemory->read(), std::optional<std::int64_t>(7));
    }
}

TEST_F(SessionTest, SignOutWithoutATokenSendsNothingAndStillResets)
{
    tokens->remove();
    store = signedOutStore(tokens);
    // Starts as connecting, so that the signed-out state at the end has to come from signOut() and
    // not from signedOutStore().
    store->setConnection(ConnectionState::connecting());
    const auto signOut = start(store->signOut());
    run();
    ASSERT_TRUE(signOut.done());
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_TRUE(store->connection().isSignedOut());
}

TEST_F(SessionTest, ChoosingACompanyEmptiesReloadsAndRemembersIt)
{
    cache.save(meBody({7, 8}), SnapshotKey::account(), at("2026-03-01T09:00:00Z"));
    cache.save(overviewBody(2), SnapshotKey::overview(), at("2026-03-01T09:00:00Z"));
    ASSERT_TRUE(store->restoreFromCache());
    ASSERT_TRUE(store->overview());
    const auto generation = store->liveGeneration();

    // Not listed: nothing changes.
    const auto unknown = start(store->chooseCompany(99));
    run();
    ASSERT_TRUE(unknown.done());
    EXPECT_TRUE(store->overview());
    EXPECT_EQ(store->currentCompany()->id, 7);
    EXPECT_EQ(companyMemory->read(), std::optional<std::int64_t>(7));

    // The second 8 chooses the company that is already current. It is no shortcut: the epoch moves
    // on, the values are emptied and everything is loaded again.
    for (const std::int64_t id : {8, 8}) {
        const auto epoch = store->companyEpoch();
        const auto choose = start(store->chooseCompany(id));
        run();
        EXPECT_EQ(store->companyEpoch(), epoch + 1);
        EXPECT_FALSE(store->overview());
        EXPECT_FALSE(cache.load(SnapshotKey::account(), API::account()));
        EXPECT_EQ(store->currentCompany()->id, id);
        EXPECT_EQ(store->client().companyId, std::optional<std::int64_t>(id));
        EXPECT_EQ(companyMemory->read(), std::optional<std::int64_t>(id));
        // Compared with the value from before both rounds, so this asks for a rise and not for a
        // single step.
        EXPECT_GT(store->liveGeneration(), generation);
        const auto me = transport->heldRequest(HTTPMethod::get, "me");
        ASSERT_TRUE(me);
        // The reload already names the new company; under the old id the answers would belong to
        // the company just left.
        EXPECT_EQ(me->headers.at("X-Kestrove-Company"), std::to_string(id));
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, meBody({7, 8})));
        answerCompanyLoads();
        EXPECT_TRUE(choose.done());
    }
}

TEST_F(SessionTest, SwitchingServerSignsOutOfTheOldOneAndKeepsTheNewTokenApart)
{
    const auto newTokens = std::make_shared<InMemoryTokenStore>();
    TemporaryFolder otherFolder;
    SnapshotCache otherCache{otherFolder.path() / "snapshots", "https://127.0.0.1:9443/"};
    const auto switched = start(store->switchServer("https://127.0.0.1:9443/", otherCache, newTokens));
    run();
    const auto end = transport->heldRequest(HTTPMethod::delete_, "session");
    ASSERT_TRUE(end);
    // rfind from position 0 finds the text only at the start, so 0 means that the URL begins with
    // the old server's address: the old session ends where it was opened.
    EXPECT_EQ(end->url.rfind(serverAddress, 0), 0u);
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "session", 204));
    run();
    ASSERT_TRUE(switched.done());
    // Switching server clears the remembered company, which a plain sign-out keeps.
    EXPECT_FALSE(companyMemory->read());
    EXPECT_EQ(store->client().baseURL, "https://127.0.0.1:9443/");
    ASSERT_TRUE(store->cache());
    EXPECT_EQ(store->tokenStore(), newTokens);

    const auto signIn = start(store->signIn("ada@example.com", "secret"));
    run();
    EXPECT_EQ(transport->heldRequest(HTTPMethod::post, "session")->url.rfind("https://127.0.0.1:9443/", 0), 0u);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 200, grantBody("second", {7, 8})));
    run();
    EXPECT_EQ(newTokens->load(), std::optional<std::string>("second"));
    // The second token went to the new store alone, and the old store has lost its own.
    EXPECT_FALSE(tokens->load());
    // Nothing remembered: the account's first company.
    EXPECT_EQ(store->currentCompany()->id, 7);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, meBody({7, 8})));
    answerCompanyLoads();
    EXPECT_TRUE(signIn.done());
}

TEST_F(SessionTest, AnAccountThatMovesTheCompanyRestartsLiveUpdatesOnlyWhenWanted)
{
    store->setWantsLiveUpdates(true);
    auto generation = store->liveGeneration();
    cache.save(meBody({7, 8}), SnapshotKey::account(), at("2026-03-01T09:00:00Z"));
    // Saving and loading again is used here as a parser: it turns the JSON into the account value
    // that applyAccount() takes.
    const auto account = cache.load(SnapshotKey::account(), API::account())->value;
    store->applyAccount(account);
    EXPECT_EQ(store->liveGeneration(), generation + 1);
    EXPECT_FALSE(store->liveCompanyId());
    // Without a live transport no job names the company, so every apply switches again.
    store->applyAccount(account);
    EXPECT_EQ(store->liveGeneration(), generation + 2);
    generation = store->liveGeneration();
    store->setWantsLiveUpdates(false);
    // The same account again, now with live updates unwanted, so the generation must stay where it
    // is.
    store->applyAccount(account);
    EXPECT_EQ(store->liveGeneration(), generation);
}

TEST_F(SessionTest, TheWorkspaceLoadBringsTheCompanysDataAndCatchesUpHeldBoards)
{
    cache.save(meBody({7}), SnapshotKey::account(), at("2026-03-01T09:00:00Z"));
    ASSERT_TRUE(store->restoreFromCache());
    // The list for project 17 is empty but present. That it is held is enough for the workspace
    // load to ask for the project's tasks again.
    store->editTaskLists([](IdTable<std::vector<TaskSummary>>& lists) { lists[17] = {}; });
    const auto loaded = start(store->loadWorkspace());
    run();
    std::vector<std::string> paths;
    for (const auto& request : transport->held()) paths.push_back(apiPath(request));
    ASSERT_FALSE(paths.empty());
    // The account is asked for first. The order of the rest does not matter, so both lists are
    // sorted before they are compared.
    EXPECT_EQ(paths.front(), "me");
    std::sort(paths.begin(), paths.end());
    auto expected = companyPaths;
    expected.insert(expected.end(), {"me", "projects/17/tasks"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);

    ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, meBody({7})));
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/tasks", 200, R"({"tasks":[]})"));
    answerCompanyLoads();
    EXPECT_TRUE(loaded.done());
    // Nothing asked twice: the company did not change.
    EXPECT_EQ(transport->requests().size(), expected.size());
}

class StartUpTest : public SessionTest {
protected:
    // Saves through the plain cache, so these records name no company of their own and count as
    // the current company's because the account is stored beside them.
    void storeSnapshots(std::vector<std::int64_t> companyIds)
    {
        const auto time = at("2026-03-01T09:00:00Z");
        cache.save(meBody(std::move(companyIds)), SnapshotKey::account(), time);
        cache.save(overviewBody(2), SnapshotKey::overview(), time);
        cache.save(inboxBody, SnapshotKey::inbox(), time);
        cache.save(categoriesBody, SnapshotKey::projectCategories(), time);
    }
};

TEST_F(StartUpTest, WithoutATokenNothingIsReadOrSent)
{
    tokens->remove();
    // A full set of snapshots is on disk, so showing nothing is due to the missing token and not
    // to an empty cache.
    storeSnapshots({7});
    store = makeStore(cache);
    EXPECT_FALSE(store->restoreFromCache());
    EXPECT_TRUE(store->connection().isSignedOut());
    EXPECT_FALSE(store->account());
    const auto started = start(store->start());
    run();
    EXPECT_TRUE(started.done());
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(StartUpTest, TheCachedWorkspaceShowsBeforeAnyRequest)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> companies;
        std::optional<std::int64_t> remembered;
        // The company expected to be current: the remembered one if the account lists it, else the
        // account's first, else none.
        std::optional<std::int64_t> chosen;
    };
    const std::vector<Case> cases = {
        {"remembered second", {7, 8}, 8, 8},
        {"remembered no longer listed", {7, 8}, 99, 7},
        {"nothing remembered", {7, 8}, std::nullopt, 7},
        {"no companies", {}, 7, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeSnapshots(c.companies);
        companyMemory->write(c.remembered);
        store = makeStore(cache);
        // Strips the client so that token and company must be brought back by the restore, from
        // the token store and the company memory.
        store->editClient([](APIClient& client) { client.token.reset(); client.companyId.reset(); });
        EXPECT_TRUE(store->restoreFromCache());
        EXPECT_EQ(store->client().token, std::optional<std::string>("token-1"));
        EXPECT_TRUE(store->connection().isConnecting());
        EXPECT_EQ(store->client().companyId, c.chosen);
        // Falling back does not rewrite the memory: with 99 remembered and 7 and 8 listed, company
        // 7 is shown while 99 stays stored.
        EXPECT_EQ(companyMemory->read(), c.remembered);
        // Without a company the account alone is restored, and the call still succeeds; overview,
        // inbox and categories stay empty although their snapshots exist.
        EXPECT_EQ(store->overview().has_value(), c.chosen.has_value());
        EXPECT_EQ(store->receivedInbox().has_value(), c.chosen.has_value());
        EXPECT_EQ(store->categories().size(), c.chosen ? 1u : 0u);
        if (c.chosen) {
            EXPECT_EQ(store->currentCompany()->id, *c.chosen);
            EXPECT_EQ(store->overview()->board.decisions, 2);
        }
        EXPECT_TRUE(transport->requests().empty());
    }
}

TEST_F(StartUpTest, HeldValuesStayAndAMissingAccountSnapshotShowsNothing)
{
    storeSnapshots({7});
    // A value already held, with 0 decisions against the snapshot's 2. The restore must fill gaps
    // such as the inbox and leave this one as it is.
    store->setOverview(Overview{});
    EXPECT_TRUE(store->restoreFromCache());
    EXPECT_EQ(store->overview()->board.decisions, 0);
    EXPECT_TRUE(store->receivedInbox());

    cache.removeFolder();
    store = makeStore(cache);
    // False means that nothing could be shown, not that the session is lost: the token is in the
    // client and the store is connecting, ready for a load.
    EXPECT_FALSE(store->restoreFromCache());
    EXPECT_TRUE(store->connection().isConnecting());
    EXPECT_EQ(store->client().token, std::optional<std::string>("token-1"));
    EXPECT_FALSE(store->account());
}

TEST_F(StartUpTest, AMissingOrUnreadableAccountSnapshotLeavesTheOthersInPlace)
{
    for (const auto* account : {"", "not an account"}) {
        SCOPED_TRACE(account);
        cache.removeFolder();
        const auto time = at("2026-03-01T09:00:00Z");
        // An account text without characters is not written at all and gives the missing snapshot;
        // the other text is written and then fails to be read.
        if (*account) cache.save(account, SnapshotKey::account(), time);
        cache.save(overviewBody(7), SnapshotKey::overview(), time);
        cache.save(inboxBody, SnapshotKey::inbox(), time);
        store = makeStore(cache);
        EXPECT_FALSE(store->restoreFromCache());
        EXPECT_FALSE(store->overview());
        // Read straight from the cache, since the store shows nothing. The failed restore must not
        // delete the records, for a later load can still fall back on them.
        const auto kept = cache.load(SnapshotKey::overview(), API::overview());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->value.board.decisions, 7);
        EXPECT_TRUE(cache.load(SnapshotKey::inbox(), API::inbox()));
    }
}

TEST_F(StartUpTest, ASnapshotShowsOnlyForTheCompanyItWasSavedFor)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> savedFor; // none: a record of an older version, naming no company
        bool accountBeside;
        bool shows;
    };
    // Company 8 is the current one throughout. A record that names a company shows if that is 8,
    // with or without the account. One that names none shows only while the account is stored
    // beside it, as nothing else ties it to a company.
    const std::vector<Case> cases = {
        {"older record without its account", std::nullopt, false, false},
        {"another company's without the account", 7, false, false},
        {"this company's without the account", 8, false, true},
        {"another company's beside the account", 7, true, false},
        {"older record beside the account", std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.removeFolder();
        const auto time = at("2026-03-01T09:00:00Z");
        if (c.accountBeside) cache.save(meBody({7, 8}), SnapshotKey::account(), time);
        // forCompany() yields a cache that marks its records with that company, while the plain
        // one leaves them unmarked.
        const auto saving = c.savedFor ? cache.forCompany(*c.savedFor) : cache;
        // The decision count repeats the company's id, with 8 for the unmarked record, so whatever
        // overview is shown at the end must read 8.
        saving.save(overviewBody(static_cast<int>(c.savedFor.value_or(8))), SnapshotKey::overview(), time);
        companyMemory->write(8);
        store = makeStore(cache);
        store->editClient([](APIClient& client) { client.token.reset(); client.companyId.reset(); });
        const auto started = start(store->start());
        run();
        // The account answer settles the company before the overview fails, so the fallback
        // happens with company 8 known.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, meBody({7, 8})));
        run();
        ASSERT_TRUE(store->currentCompany());
        EXPECT_EQ(store->currentCompany()->id, 8);
        // Offline, the overview's load falls back on its snapshot.
        ASSERT_TRUE(transport->fail(HTTPMethod::get, "overview", "no route"));
        answerCompanyLoads();
        EXPECT_TRUE(started.done());
        // One load without a connection is enough to turn the store offline, although the
        // account's answer came through just before.
        EXPECT_TRUE(store->connection().isOffline());
        ASSERT_EQ(store->overview().has_value(), c.shows);
        if (c.shows) EXPECT_EQ(store->overview()->board.decisions, 8);
    }
}

TEST_F(StartUpTest, TheAccountsAnswerDecidesTheSessionAndTheCompany)
{
    struct Case {
        const char* name;
        std::function<void(HeldTransport&)> answer;
        std::function<void(WorkspaceStore&, SnapshotCache&)> check;
    };
    const std::vector<Case> cases = {
        {"company no longer listed",
         [](HeldTransport& t) { t.respond(HTTPMethod::get, "me", 200, meBody({8})); },
         [](WorkspaceStore& s, SnapshotCache& cache) {
             // The account lists 8 alone while 7 is current, so the store moves and drops the old
             // company's values in memory and on disk. The new company's loads get 503, so nothing
             // refills them.
             EXPECT_EQ(s.currentCompany()->id, 8);
             EXPECT_EQ(s.client().companyId, std::optional<std::int64_t>(8));
             EXPECT_FALSE(s.overview());
             EXPECT_TRUE(s.categories().empty());
             EXPECT_FALSE(cache.load(SnapshotKey::inbox(), API::inbox()));
             EXPECT_TRUE(s.connection().isOnline());
         }},
        {"token refused",
         [](HeldTransport& t) { t.respond(HTTPMethod::get, "me", 401, "{}"); },
         [](WorkspaceStore& s, SnapshotCache&) {
             EXPECT_TRUE(s.connection().isSignedOut());
             // The assertion leaves just this lambda when it fails; it guards the access to the
             // error in the next line.
             ASSERT_TRUE(s.lastError());
             EXPECT_EQ(s.lastError()->kind(), WorkspaceError::Case::sessionEnded);
             EXPECT_FALSE(s.account());
             EXPECT_FALSE(s.overview());
             EXPECT_FALSE(s.client().token);
         }},
        {"offline",
         [](HeldTransport& t) { t.fail(HTTPMethod::get, "me", "no route"); },
         [](WorkspaceStore& s, SnapshotCache&) {
             // The time comes from the snapshots, saved at 09:00: no sync has succeeded since this
             // store was built.
             EXPECT_EQ(s.connection(), ConnectionState::offline(at("2026-03-01T09:00:00Z")));
             EXPECT_EQ(s.currentCompany()->id, 7);
             EXPECT_TRUE(s.overview());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back what earlier cases used up; the refused token, for one, is gone from the
        // client by the end of its case.
        tokens->save("token-1");
        companyMemory->write(7);
        storeSnapshots({7, 8});
        store = makeStore(cache);
        const auto started = start(store->start());
        run();
        // Already shown from its snapshot while "me" is held, so the checks after the answer tell
        // whether it was kept or dropped.
        ASSERT_TRUE(store->overview());
        const auto epoch = store->companyEpoch();
        c.answer(*transport);
        answerCompanyLoads();
        EXPECT_TRUE(started.done());
        c.check(*store, cache);
        // The names are character pointers, so one side is made a string to compare the text and
        // not the addresses.
        if (c.name == std::string("company no longer listed")) {
            EXPECT_EQ(store->companyEpoch(), epoch + 1);
        }
    }
}

// Takes the store by value: the coroutine keeps its copy while it is suspended, so the store
// cannot vanish in the middle of the load. It stands in for the company's whole data with a single
// request that is easy to count.
Task<void> overviewLoad(std::shared_ptr<WorkspaceStore> store)
{
    CachedLoad<Overview> load;
    load.endpoint = API::overview();
    load.apply = [store](Overview value) { store->setOverview(std::move(value)); };
    co_await store->loadCached(std::move(load));
}

TEST_F(StartUpTest, TheNewCompanysDataLoadsOnceMoreAfterTheAccountMovedIt)
{
    struct Case {
        const char* name;
        std::string me;
        int meStatus;
        // How many overview requests one workspace load should send: two if the account moved the
        // company in between, otherwise one.
        std::size_t overviewLoads;
    };
    const std::vector<Case> cases = {
        {"same company", meBody({7, 8}), 200, 1},
        {"moved", meBody({8}), 200, 2},
        {"session ended", "{}", 401, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tokens->save("token-1");
        companyMemory->write(7);
        storeSnapshots({7, 8});
        store = makeStore(cache);
        ASSERT_TRUE(store->restoreFromCache());
        // Clears the restored overview, so that any value seen later must come from an answer
        // given below.
        store->setOverview(std::nullopt);
        // The transport is shared by all cases and its list keeps growing, so each case counts
        // from its own start.
        const auto before = transport->requests(HTTPMethod::get, "overview").size();
        // Functions that make the loads are passed, not running loads, because the company's part
        // has to be started a second time when the company has moved.
        detail::LoadMaker account = [s = store] { return detail::loadAccountCached(s); };
        detail::LoadMaker companyData = [s = store] { return overviewLoad(s); };
        const auto loaded = start(detail::loadWorkspaceWith(store, account, companyData));
        run();
        ASSERT_TRUE(transport->isHeld(HTTPMethod::get, "me"));
        ASSERT_TRUE(transport->isHeld(HTTPMethod::get, "overview"));
        // The account is answered first, while the overview asked for under company 7 is still
        // held; this order makes that overview arrive after a move or the end of the session.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", c.meStatus, c.me));
        run();
        // The first company's answer comes late.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "overview", 200, overviewBody(5)));
        run();
        const auto loads = transport->requests(HTTPMethod::get, "overview").size() - before;
        EXPECT_EQ(loads, c.overviewLoads);
        if (c.overviewLoads == 2) {
            // The 5 decisions belonged to company 7 and must not show under 8. The repeated
            // request carries the new company, and its 6 are the ones taken.
            EXPECT_FALSE(store->overview());
            EXPECT_EQ(transport->heldRequest(HTTPMethod::get, "overview")->headers.at("X-Kestrove-Company"), "8");
            ASSERT_TRUE(transport->respond(HTTPMethod::get, "overview", 200, overviewBody(6)));
            run();
            ASSERT_TRUE(store->overview());
            EXPECT_EQ(store->overview()->board.decisions, 6);
        } else if (c.meStatus == 200) {
            // The company stayed, so the same late answer is still valid and is applied without a
            // second request.
            EXPECT_EQ(store->overview()->board.decisions, 5);
        } else {
            // With the session over, the late answer is dropped as well, and no further load is
            // sent.
            EXPECT_FALSE(store->overview());
        }
        EXPECT_TRUE(loaded.done());
    }
}

} // namespace
} // namespace kestrove::test
