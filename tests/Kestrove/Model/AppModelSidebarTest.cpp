#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Records/ProjectSummary.h"

#include "Platform/NlohmannJSON.h"

namespace kestrove::test {
namespace {

using app::CategoryDraft;
using json = nlohmann::json;

const CategoryDraft newDraft{CategoryDraft::New{}};

json bodyOf(const HTTPRequest& request)
{
    return json::parse(request.body.value_or("null"));
}

std::string categoryBody(std::int64_t id, const std::string& name)
{
    return json{{"category", {{"id", id}, {"name", name}, {"position", 0}}}}.dump();
}

class AppModelSidebarTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace(9, 3, CompanyRole::admin);
        model->store()->setCategories({{1, "Clients", 0}, {2, "Internal", 1}, {3, "Later", 2}});
        // Category changes end with a reload of the list.
        transport->answerAlways(HTTPMethod::get, "project_categories", HTTPResponse{200, R"({"categories":[]})"});
    }
};

TEST_F(AppModelSidebarTest, WhoMayEditCategoriesAndCreateProjects)
{
    struct Case {
        app::AppPhase phase;
        std::optional<CompanyRole> role;
        bool sample;
        bool editsCategories;
        bool createsProjects;
    };
    using enum app::AppPhase;
    const std::vector<Case> cases = {
        {workspace, CompanyRole::admin, false, true, true},
        {workspace, CompanyRole::member, false, false, true},
        {workspace, CompanyRole::guest, false, false, false},
        {workspace, CompanyRole::admin, true, false, true},
        {workspace, std::nullopt, false, false, false},
        {signedOut, CompanyRole::admin, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.phase) << " sample " << c.sample);
        if (c.role)
            signIn(9, 3, *c.role);
        else
            model->store()->setCurrentCompany(std::nullopt);
        model->setPhase(c.phase);
        model->setIsSample(c.sample);
        EXPECT_EQ(model->canEditCategories(), c.editsCategories);
        EXPECT_EQ(model->canCreateProjects(), c.createsProjects);
        model->startCategoryDraft(newDraft);
        EXPECT_EQ(model->categoryDraft().has_value(), c.editsCategories);
        model->setCategoryDraft(std::nullopt);
    }
}

TEST_F(AppModelSidebarTest, WhoMayManageAProjectAndAddPeople)
{
    struct Case {
        std::optional<ProjectRole> role;
        std::optional<bool> addsPeople;
        bool sample;
        bool manages;
        bool addsPeopleAnswer;
    };
    const std::vector<Case> cases = {
        {ProjectRole::lead, std::nullopt, false, true, true},
        {ProjectRole::admin, std::nullopt, false, true, true},
        {ProjectRole::member, true, false, false, true},
        {ProjectRole::lead, false, false, true, false},
        {ProjectRole::member, std::nullopt, false, false, false},
        {std::nullopt, std::nullopt, false, false, false},
        {ProjectRole::unknown, std::nullopt, false, false, false},
        {ProjectRole::lead, true, true, false, false},
    };
    for (const auto& c : cases) {
        model->setIsSample(c.sample);
        EXPECT_EQ(model->canManageProject(c.role), c.manages);
        EXPECT_EQ(model->canAddPeople(c.role, c.addsPeople), c.addsPeopleAnswer);
    }
    model->setPhase(app::AppPhase::signedOut);
    model->setIsSample(false);
    EXPECT_FALSE(model->canManageProject(ProjectRole::lead));
    EXPECT_FALSE(model->canAddPeople(ProjectRole::lead, true));
}

TEST_F(AppModelSidebarTest, ACommitClosesTheFieldButSendsOnlyARealChange)
{
    const CategoryDraft rename{CategoryDraft::Rename{2}};
    struct Case {
        CategoryDraft draft;
        std::string typed;
    };
    const std::vector<Case> cases = {
        {rename, "  Internal\n"},
        {rename, " \t\n"},
        {newDraft, "   "},
    };
    for (const auto& c : cases) {
        model->startCategoryDraft(c.draft);
        model->commitCategoryDraft(c.typed, c.draft);
        EXPECT_EQ(model->categoryDraft(), std::nullopt);
    }
    run();
    EXPECT_TRUE(transport->requests().empty());

    model->startCategoryDraft(rename);
    model->commitCategoryDraft(" Inside ", rename);
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "project_categories/2"), 1u);
    EXPECT_EQ(bodyOf(transport->requests(HTTPMethod::patch, "project_categories/2")[0]),
              (json{{"category", {{"name", "Inside"}}}}));
}

TEST_F(AppModelSidebarTest, OnlyTheCurrentDraftIsCommittedOrCancelled)
{
    const CategoryDraft current{CategoryDraft::Rename{1}};
    model->startCategoryDraft(current);
    model->commitCategoryDraft("Other", CategoryDraft{CategoryDraft::Rename{2}});
    model->cancelCategoryDraft(newDraft);
    run();
    EXPECT_EQ(model->categoryDraft(), current);
    EXPECT_TRUE(transport->requests().empty());

    model->cancelCategoryDraft(current);
    EXPECT_EQ(model->categoryDraft(), std::nullopt);
}

TEST_F(AppModelSidebarTest, ANewCategoryReceivesTheProjectBeingMovedUnlessItFailed)
{
    const CategoryDraft moving{CategoryDraft::New{8}};
    model->startCategoryDraft(moving);
    model->commitCategoryDraft("Launches", moving);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "project_categories", 201, categoryBody(40, "Launches")));
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "projects/8"), 1u);
    EXPECT_EQ(bodyOf(transport->requests(HTTPMethod::patch, "projects/8")[0])["project"]["category_id"], 40);

    model->startCategoryDraft(moving);
    model->commitCategoryDraft("Launches", moving);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "project_categories", 422,
                                   R"({"error":{"code":"taken","message":"That name is taken."}})"));
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/8"), 1u);
    EXPECT_EQ(model->toasts().back().message, "That name is taken.");
}

TEST_F(AppModelSidebarTest, AProjectRenameSendsOnlyANewName)
{
    model->setRenamingProject(8);
    model->commitProjectRename(" Atlas \n", 8, "Atlas");
    EXPECT_EQ(model->renamingProject(), std::nullopt);
    run();
    EXPECT_TRUE(transport->requests().empty());

    // Project 8's field commits as it closes, after the user has begun renaming Project 9: the
    // rename is sent and 9's field stays open.
    model->setRenamingProject(9);
    model->commitProjectRename("Atlas 2", 8, "Atlas");
    EXPECT_EQ(model->renamingProject(), 9);
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "projects/8"), 1u);
    EXPECT_EQ(bodyOf(transport->requests(HTTPMethod::patch, "projects/8")[0])["project"]["name"], "Atlas 2");
}

TEST_F(AppModelSidebarTest, ANewCategoryDraftCarriesTheProjectToMove)
{
    model->startNewCategory(8);
    EXPECT_EQ(model->categoryDraft(), (CategoryDraft{CategoryDraft::New{8}}));
    model->setCategoryDraft(std::nullopt);
    signIn(9, 3, CompanyRole::member);
    model->startNewCategory(std::nullopt);
    EXPECT_EQ(model->categoryDraft(), std::nullopt);
}

// The old store ends its session after the app has left the workspace, never the store that
// signOut put in place of the sample data.
TEST_F(AppModelSidebarTest, SigningOutLeavesFirstThenEndsTheShownStoresSession)
{
    model->setIsSample(true);
    const auto shown = model->store();
    std::vector<std::string> seen;
    QObject::connect(model.get(), &app::AppModel::changed, [&](app::AppProperty property) {
        if (property == app::AppProperty::phase) seen.push_back(transport->requests().empty() ? "left" : "late");
    });
    start(app::AppModel::signOutAndEndSession(model.get()));
    run();
    EXPECT_EQ(seen, std::vector<std::string>{"left"});
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
    EXPECT_NE(model->store(), shown);
    ASSERT_EQ(sent(HTTPMethod::delete_, "session"), 1u);
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "session", 204));
    run();
    EXPECT_TRUE(shown->connection().isSignedOut());
}

TEST_F(AppModelSidebarTest, CategoriesMoveOnePlaceWithinTheList)
{
    start(model->moveCategory(1, -1));
    start(model->moveCategory(3, +1));
    start(model->moveCategory(99, +1));
    run();
    EXPECT_TRUE(transport->requests().empty());

    auto moved = start(model->moveCategory(1, +1));
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "project_categories/1"), 1u);
    EXPECT_EQ(bodyOf(transport->requests(HTTPMethod::patch, "project_categories/1")[0]),
              (json{{"category", {{"position", 1}}}}));
    transport->respond(HTTPMethod::patch, "project_categories/1", 500);
    run();
    ASSERT_TRUE(moved.done());
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].tone, app::Tone::attention);
}

TEST_F(AppModelSidebarTest, ADroppedCategoryMovesToItsGap)
{
    model->dropCategory(2, 2); // its own gap
    run();
    EXPECT_TRUE(transport->requests().empty());
    model->dropCategory(2, 3);
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "project_categories/2"), 1u);
    EXPECT_EQ(bodyOf(transport->requests(HTTPMethod::patch, "project_categories/2")[0]),
              (json{{"category", {{"position", 2}}}}));
}

TEST_F(AppModelSidebarTest, AProjectDroppedWhereItAlreadyIsStaysPut)
{
    ProjectSummary filed;
    filed.id = 8;
    filed.categoryId = 2;
    ProjectSummary loose;
    loose.id = 9;
    model->store()->setProjects({filed, loose});

    start(model->moveProjectToCategory(8, 2));
    start(model->moveProjectToCategory(9, std::nullopt));
    run();
    EXPECT_TRUE(transport->requests().empty());

    start(model->moveProjectToCategory(8, std::nullopt));
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "projects/8"), 1u);
    EXPECT_TRUE(bodyOf(transport->requests(HTTPMethod::patch, "projects/8")[0])["project"]["category_id"].is_null());
}

} // namespace
} // namespace kestrove::test
