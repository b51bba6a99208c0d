#include "Kestrove/Shell/StoreReactions.h"

#include "KestroveKit/Store/WorkspaceError.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

namespace kestrove::test {
namespace {

class StoreReactionsTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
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
    model->store()->setLastError(WorkspaceError::offline());
    run();
    EXPECT_EQ(model->toasts().size(), 2U) << "the same error again is reported again";
}

TEST_F(StoreReactionsTest, ANewCompanyResetsTheWorkspaceButARenameDoesNot)
{
    model->setFocusedInboxKey(std::string("question-1"));
    auto renamed = *model->store()->currentCompany();
    renamed.name = "Renamed";
    model->store()->setCurrentCompany(renamed);
    run();
    EXPECT_EQ(model->focusedInboxKey(), std::optional<std::string>("question-1"));

    auto other = renamed;
    other.id = 4;
    model->store()->setCurrentCompany(other);
    run();
    EXPECT_FALSE(model->focusedInboxKey());
}

TEST_F(StoreReactionsTest, TheFirstCompanyAStoreKnowsKeepsWhereTheLaunchWentButASwitchGoesHome)
{
    // A start from the cache: the store is made empty, the launch opens a Project, then the cached
    // company is announced.
    model->setStore(model->makeStore("https://other.example.test"));
    run();
    model->navigate(app::Destination::project(12));
    auto company = CompanyRef{};
    company.id = 3;
    company.name = "Company";
    model->store()->setCurrentCompany(company);
    run();
    EXPECT_EQ(model->destination(), app::Destination::project(12));

    company.id = 4;
    model->store()->setCurrentCompany(company);
    run();
    EXPECT_EQ(model->destination(), app::Destination::overview());
}

TEST_F(StoreReactionsTest, FollowsTheStoreTheModelBuildsNext)
{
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
