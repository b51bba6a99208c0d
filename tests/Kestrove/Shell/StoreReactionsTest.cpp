/*
 * Changes a model's store and checks what the attached reactions do to the model's phase, toasts,
 * inbox focus and destination. The main fixture signs in and enters the workspace before each
 * test, while the arrival test builds its own models to follow a company that comes in earlier.
 * Tests call run() or settle() between a store change and the check, so that pending work is done
 * first.
 */
#include "Kestrove/Shell/StoreReactions.h"

#include "KestroveKit/Store/SnapshotCache.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

namespace kestrove::test {
namespace {

class StoreReactionsTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        // Attached before signIn(), so that what the sign-in puts in the store is heard too; run()
        // settles it before the test body starts.
        reactions = new app::StoreReactions(*model, model.get());
        signIn();
        model->setPhase(app::AppPhase::workspace);
        run();
    }
    app::StoreReactions* reactions = nullptr; // owned by the model
};

TEST_F(StoreReactionsTest, OnlyASessionEndSignsOut)
{
    model->store()->setConnection(ConnectionState::offline(std::nullopt));
    model->store()->setConnection(ConnectionState::online(at("2026-03-05T10:00:00Z")));
    run();
    EXPECT_EQ(model->phase(), app::AppPhase::workspace);
    model->store()->setConnection(ConnectionState::signedOut());
    run();
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
}

TEST_F(StoreReactionsTest, EveryRecordedErrorIsShownOnceAndTakenFromTheStore)
{
    model->store()->setLastError(WorkspaceError::offline());
    run();
    EXPECT_FALSE(model->store()->lastError());
    // The store holds no error by now, so this equal one counts as new: two announcements, two
    // toasts.
    model->store()->setLastError(WorkspaceError::offline());
    run();
    EXPECT_EQ(model->toasts().size(), 2U) << "the same error again is reported again";
}

TEST_F(StoreReactionsTest, ANewCompanyResetsTheWorkspaceButARenameDoesNot)
{
    // Serves as a marker: a workspace reset clears this key, so its survival shows that none took
    // place.
    model->setFocusedInboxKey(std::string("question-1"));
    auto renamed = *model->store()->currentCompany();
    renamed.name = "Renamed";
    model->store()->setCurrentCompany(renamed);
    run();
    EXPECT_EQ(model->focusedInboxKey(), std::optional<std::string>("question-1"));

    // Differs from the renamed company in its id alone, so the id decides what counts as a new
    // company.
    auto other = renamed;
    other.id = 4;
    model->store()->setCurrentCompany(other);
    run();
    EXPECT_FALSE(model->focusedInboxKey());
}

TEST_F(StoreReactionsTest, AFirstCompanyStartedOrJoinedInTheWorkspaceOpensItsOverview)
{
    for (const auto role : {CompanyRole::admin, CompanyRole::guest}) {
        SCOPED_TRACE(static_cast<int>(role));
        // The no-company screen: signed in and in the workspace, without a company.
        model->store()->setCurrentCompany(std::nullopt);
        run();
        // Starts each round away from the overview; otherwise the guest round could begin where
        // the admin round ended and pass without any reaction.
        model->setDestination(app::Destination::brief());
        CompanyRef company;
        company.id = 5;
        company.name = "Started";
        company.role = role;
        model->store()->setCurrentCompany(company);
        run();
        EXPECT_EQ(model->destination(), app::Destination::overview());
    }
}

// The company that comes with the launch or the sign-in arrives before the workspace shows.
class StoreReactionsArrivalTest : public AppSessionTest {};

TEST_F(StoreReactionsArrivalTest, TheCompanyALaunchOrASignInBringsKeepsWhereTheAppLands)
{
    for (const bool fromCache : {true, false}) {
        SCOPED_TRACE(fromCache ? "a start from the snapshots" : "a sign-in");
        if (fromCache) {
            storedToken = "token-1";
            snapshots.emplace(folder.path() / "snapshots", builtInServer);
            snapshots->save("{\"user\":" + accountJSON({companyJSON(3)}) + "}", SnapshotKey::account(), wall->now());
        } else {
            // Clears what the cached round left, so that this round has only the sign-in to bring
            // a company.
            storedToken.reset();
            snapshots.reset();
        }
        makeSessionModel();
        new app::StoreReactions(*model, model.get());
        if (fromCache) {
            // No response is supplied in this round, so company 3 has to come from the snapshot
            // saved above.
            start(model->launch());
            run();
        } else {
            start(model->signIn("ada@example.com", "secret", builtInServer));
            run();
            ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 200, grantJSON({companyJSON(3)})));
        }
        settle();
        ASSERT_EQ(model->phase(), app::AppPhase::workspace);
        ASSERT_TRUE(model->store()->currentCompany());
        EXPECT_EQ(model->destination(), app::Destination::brief());
    }
}

TEST_F(StoreReactionsTest, FollowsTheStoreTheModelBuildsNext)
{
    // Kept because model->store() gives the new store after setStore(), and the old one must still
    // record an error.
    const auto first = model->store();
    model->setStore(model->makeStore("https://other.example.test"));
    first->setLastError(WorkspaceError::offline());
    run();
    EXPECT_TRUE(model->toasts().empty()) << "the store left behind is no longer heard";
    model->store()->setLastError(WorkspaceError::offline());
    run();
    EXPECT_EQ(model->toasts().size(), 1U);
}

} // namespace
} // namespace kestrove::test
