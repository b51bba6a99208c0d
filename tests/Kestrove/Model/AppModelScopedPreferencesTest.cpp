#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Records/ProjectDetail.h"

namespace kestrove::test {
namespace {

ProjectDetail boardProject()
{
    ProjectDetail project;
    project.id = 12;
    // Board order is by position: 31, 30, 32.
    project.stages = {{30, "Ready", StageCategory::ready, 2},
                      {31, "Backlog", StageCategory::backlog, 1},
                      {32, "Done", StageCategory::complete, 3}};
    Deliverable deliverable;
    deliverable.id = 70;
    deliverable.projectId = 12;
    project.deliverables = {deliverable};
    return project;
}

TEST_F(AppModelTest, ScopedKeysNameServerCompanyAndAccount)
{
    struct Case {
        std::string server;
        bool sample;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"https://work.example.test", false, "foldedCategories.work.example.test.3.9"},
        {"https://work.example.test:8443/api", false, "foldedCategories.work.example.test-8443.3.9"},
        {"https://Work.Example.test", false, "foldedCategories.Work.Example.test.3.9"},
        {"file:///srv", false, "foldedCategories.server.3.9"},
        {"https://work.example.test:8443", true, "foldedCategories.sample.3.9"},
    };
    for (const auto& c : cases) {
        defaults->setText("serverURL", c.server);
        makeModel();
        EXPECT_EQ(model->scopedDefaultsKey("foldedCategories"), std::nullopt);
        signIn(9, 3);
        model->setIsSample(c.sample);
        EXPECT_EQ(model->scopedDefaultsKey("foldedCategories"), c.key);
    }
}

TEST_F(AppModelTest, WithoutACompanyPreferencesReadEmptyAndWriteNothing)
{
    model->setFoldedCategories({1, 2});
    model->setDeliverableFilter(70, 12);
    model->saveHiddenColumns({30}, 12);
    EXPECT_TRUE(model->foldedCategories().empty());
    EXPECT_TRUE(model->deliverableFilters().empty());
    EXPECT_TRUE(model->hiddenColumnsMap().empty());
    EXPECT_FALSE(model->briefShownToday());
    EXPECT_EQ(model->briefArrivalDay(), std::nullopt);
    EXPECT_TRUE(model->foldedByCompany().empty());
}

TEST_F(AppModelTest, FoldedCategoriesAreKeptPerPersonAscending)
{
    signIn(9, 3);
    AppChangeRecorder changes(*model);
    model->setFoldedCategories({5, 2, 40});
    EXPECT_EQ(changes.count(app::AppProperty::foldedByCompany), 1u);
    EXPECT_EQ(defaults->data("foldedCategories.app.example.test.3.9"), "[2,5,40]");

    makeModel();
    signIn(9, 3);
    EXPECT_EQ(model->foldedCategories(), (std::set<std::int64_t>{2, 5, 40}));
    signIn(10, 3);
    EXPECT_TRUE(model->foldedCategories().empty());

    for (const char* stored : {"[1, 2.5]", "{\"1\": 2}", "[\"1\"]", "nonsense"}) {
        defaults->setData("foldedCategories.app.example.test.3.10", stored);
        EXPECT_TRUE(model->foldedCategories().empty()) << stored;
    }
}

TEST_F(AppModelTest, DeliverableFiltersReadDecimalProjectIds)
{
    signIn();
    defaults->setData("deliverableFilters.app.example.test.3.9", R"({"+12": 70, "abc": 5, "1x": 6, "-4": 8})");
    EXPECT_EQ(model->deliverableFilters(), (std::map<std::int64_t, std::int64_t>{{12, 70}, {-4, 8}}));
    defaults->setData("deliverableFilters.app.example.test.3.9", R"({"12": 70, "13": "71"})");
    EXPECT_TRUE(model->deliverableFilters().empty());
    defaults->setData("deliverableFilters.app.example.test.3.9", R"({"99999999999999999999": 1})");
    EXPECT_TRUE(model->deliverableFilters().empty());
}

TEST_F(AppModelTest, ADeliverableFilterCountsOnlyWhileTheDeliverableExists)
{
    signIn();
    auto project = boardProject();
    model->setDeliverableFilter(70, 12);
    model->setDeliverableFilter(5, 13);
    EXPECT_EQ(model->deliverableFilter(project), 70);
    EXPECT_EQ(defaults->data("deliverableFilters.app.example.test.3.9"), R"({"12":70,"13":5})");

    project.deliverables.clear();
    EXPECT_EQ(model->deliverableFilter(project), std::nullopt);
    EXPECT_EQ(model->deliverableFilters().at(12), 70); // still stored

    model->setDeliverableFilter(std::nullopt, 12);
    EXPECT_EQ(model->deliverableFilters(), (std::map<std::int64_t, std::int64_t>{{13, 5}}));
}

TEST_F(AppModelTest, TheMorningArrivalPlaysOncePerDay)
{
    signIn();
    EXPECT_FALSE(model->briefShownToday());
    EXPECT_EQ(model->briefArrivalDay(), "2026-03-05");
    EXPECT_TRUE(model->briefShownToday());
    // Until the brief screen records the arrival, it is still due.
    EXPECT_EQ(model->briefArrivalDay(), "2026-03-05");
    defaults->setText("briefArrivedOn.app.example.test.3.9", "2026-03-05");
    EXPECT_EQ(model->briefArrivalDay(), std::nullopt);

    // A guest (or the sample data) records the brief as shown, but never plays the arrival.
    signIn(9, 4, CompanyRole::guest);
    EXPECT_EQ(model->briefArrivalDay(), std::nullopt);
    EXPECT_EQ(defaults->text("briefShownOn.app.example.test.4.9"), "2026-03-05");
    model->setIsSample(true);
    signIn(9, 3);
    EXPECT_EQ(model->briefArrivalDay(), std::nullopt);
    EXPECT_TRUE(model->briefShownToday());
}

TEST_F(AppModelTest, HiddenColumnsComeFromTheOutboxThenTheServerThenThisComputer)
{
    signIn();
    auto project = boardProject();
    EXPECT_TRUE(model->hiddenColumns(project).empty());

    model->saveHiddenColumns({32, 30, 99}, 12);
    EXPECT_EQ(defaults->data("hiddenColumns.app.example.test.3.9"), R"({"12":[30,32,99]})");
    EXPECT_EQ(model->hiddenColumns(project), (std::vector<std::int64_t>{30, 32}));

    project.hiddenStageIds = std::vector<std::int64_t>{31};
    EXPECT_EQ(model->hiddenColumns(project), std::vector<std::int64_t>{31});
    model->setIsSample(true); // the sample data never uses the server's list
    EXPECT_TRUE(model->hiddenColumns(project).empty());
    model->setIsSample(false);

    model->editHiddenColumnsOutboxes([](auto& outboxes) { outboxes[12].showing = HiddenColumns{{32, 31}}; });
    EXPECT_EQ(model->hiddenColumns(project), (std::vector<std::int64_t>{31, 32}));

    model->saveHiddenColumns({}, 12);
    EXPECT_EQ(defaults->data("hiddenColumns.app.example.test.3.9"), "{}");
    EXPECT_TRUE(model->hiddenColumnsMap().empty());
}

TEST_F(AppModelTest, SigningOutOfTheSampleDataBuildsTheSavedServersStore)
{
    const auto realStore = model->store();
    model->setPhase(app::AppPhase::workspace);
    model->setDestination(app::Destination::project(4));
    model->setServerUnreachable(true);
    model->setSignInMode(app::SignInMode::createAccount);
    model->setSheet(app::WorkspaceSheet{app::WorkspaceSheet::Invite{}});
    model->setImageViewing(app::ImageViewing{8, "KES-8", {TaskImage{3, "shot.png", "image/png", 10, std::nullopt}}, 0});
    model->showToast("Saved.", app::Tone::positive);
    model->signOut();
    EXPECT_EQ(model->store(), realStore);
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
    EXPECT_EQ(model->signInMode(), app::SignInMode::signIn);
    EXPECT_EQ(model->sheet(), std::nullopt);
    EXPECT_EQ(model->imageViewing(), std::nullopt);
    EXPECT_EQ(model->destination(), app::Destination::project(4));
    EXPECT_TRUE(model->serverUnreachable());
    EXPECT_EQ(model->toasts().size(), 1u);

    model->setIsSample(true);
    model->signOut();
    EXPECT_NE(model->store(), realStore);
    EXPECT_FALSE(model->isSample());
    EXPECT_EQ(storesMade, (std::vector<std::string>{builtInServer, builtInServer}));
}

} // namespace
} // namespace kestrove::test
