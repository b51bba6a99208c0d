#include "tests/Kestrove/Model/AppModelTestSupport.h"

namespace kestrove::test {
namespace {

using app::SetupDirection;

class AppModelSetupTest : public AppModelTest {
protected:
    void enterWorkspace(CompanyRole role = CompanyRole::member, std::int64_t companyId = 3)
    {
        signIn(9, companyId, role);
        model->setPhase(app::AppPhase::workspace);
    }

    std::optional<SetupProgress> stored(std::int64_t companyId = 3)
    {
        return SetupProgress::fromData(defaults->data("setup.app.example.test." + std::to_string(companyId) + ".9"));
    }

    // Walks forward from the shown stop, noting every stop shown.
    std::vector<SetupStop> walkForward()
    {
        std::vector<SetupStop> shown;
        while (model->setupStop()) {
            shown.push_back(*model->setupStop());
            model->advanceSetup(SetupDirection::forward);
        }
        return shown;
    }
};

TEST_F(AppModelSetupTest, TheJourneyFollowsTheRoleInTheCompany)
{
    using enum SetupStop;
    struct Case {
        CompanyRole role;
        SetupStart start;
        std::vector<SetupStop> stops;
    };
    const std::vector<Case> cases = {
        {CompanyRole::admin, SetupStart::createdCompany, {aboutYou, connectAI, firstProject, invite, howItWorks, firstTask}},
        {CompanyRole::member, SetupStart::joinedWithCode, {aboutYou, connectAI, yourProjects, howItWorks, firstTask}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.role));
        makeModel();
        defaults->remove("setup.app.example.test.3.9");
        enterWorkspace(c.role);
        model->setIsCommandBarPresented(true);
        model->setDestination(app::Destination::decisions());

        model->openSetup();
        ASSERT_TRUE(model->setup());
        EXPECT_EQ(model->setup()->start, c.start);
        EXPECT_EQ(stored(), model->setup());
        EXPECT_EQ(model->setupCompanyId(), 3);
        EXPECT_FALSE(model->isCommandBarPresented());

        // Back from the first stop goes nowhere; forward from the last ends at the overview.
        model->advanceSetup(SetupDirection::back);
        EXPECT_EQ(model->setupStop(), aboutYou);
        EXPECT_EQ(walkForward(), c.stops);
        EXPECT_EQ(model->destination(), app::Destination::overview());
        // The progress stays for "Finish Setup…": nothing was answered.
        EXPECT_TRUE(model->hasUnfinishedSetup());
        EXPECT_EQ(model->setupCompanyId(), 3);
    }
}

TEST_F(AppModelSetupTest, OnlyTheCompanysOwnPeopleInTheRealWorkspaceMayOpenIt)
{
    struct Case {
        std::string name;
        CompanyRole role;
        bool sample;
        bool workspace;
    };
    const std::vector<Case> cases = {
        {"guest", CompanyRole::guest, false, true},
        {"sample data", CompanyRole::admin, true, true},
        {"signed out", CompanyRole::admin, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeModel();
        signIn(9, 3, c.role);
        model->setIsSample(c.sample);
        if (c.workspace) model->setPhase(app::AppPhase::workspace);
        EXPECT_FALSE(model->canOpenSetup());
        model->openSetup(SetupStop::howItWorks);
        EXPECT_FALSE(model->setupStop());
        EXPECT_FALSE(model->setup());
    }
    EXPECT_FALSE(defaults->data("setup.app.example.test.3.9"));
    EXPECT_FALSE(defaults->data("setup.sample.3.9"));
}

TEST_F(AppModelSetupTest, SkipsAndAnswersAreKeptApartAndSaved)
{
    enterWorkspace();
    model->openSetup();
    model->answerSetupStop("Software", true);
    EXPECT_EQ(model->setupStop(), SetupStop::connectAI);
    model->skipSetupStop();
    EXPECT_EQ(model->setupStop(), SetupStop::yourProjects);

    // Skipping an answered stop keeps its answer; answering a skipped one clears the skip.
    model->advanceSetup(SetupDirection::back);
    model->advanceSetup(SetupDirection::back);
    model->skipSetupStop();
    model->answerSetupStop("Claude Code", false);
    EXPECT_EQ(model->setupStop(), SetupStop::connectAI);
    const auto progress = *model->setup();
    EXPECT_EQ(progress.answers, (std::map<std::string, std::string>{{"aboutYou", "Software"}, {"connectAI", "Claude Code"}}));
    EXPECT_TRUE(progress.skipped.empty());
    EXPECT_EQ(stored(), progress);

    // Reopening goes to the first stop still unanswered; a skipped stop counts as unanswered.
    model->skipSetupStop();
    model->skipSetupStop();
    EXPECT_EQ(model->setupStop(), SetupStop::howItWorks);
    model->finishSetup(app::Destination::brief());
    EXPECT_FALSE(model->setupStop());
    EXPECT_EQ(model->destination(), app::Destination::brief());
    EXPECT_TRUE(model->hasUnfinishedSetup());
    model->openSetup();
    EXPECT_EQ(model->setupStop(), SetupStop::yourProjects);
    EXPECT_FALSE(model->hasUnfinishedSetup());
    // A stop of the other journey is not this one's: the first unanswered instead.
    model->openSetup(SetupStop::firstProject);
    EXPECT_EQ(model->setupStop(), SetupStop::yourProjects);
}

TEST_F(AppModelSetupTest, AFullyAnsweredJourneyIsFinishedButStillOpens)
{
    enterWorkspace(CompanyRole::admin);
    model->openSetup();
    while (model->setupStop()) model->answerSetupStop("done", true);
    EXPECT_FALSE(model->hasUnfinishedSetup());

    model->openSetup(SetupStop::howItWorks);
    EXPECT_EQ(model->setupStop(), SetupStop::howItWorks);
    model->finishSetup(app::Destination::overview());
    model->openSetup();
    EXPECT_EQ(model->setupStop(), SetupStop::aboutYou);
}

TEST_F(AppModelSetupTest, ProgressBelongsToOneCompanyOnOneServer)
{
    enterWorkspace();
    model->openSetup();
    model->answerSetupStop("Design", true);
    const auto progressInThree = model->setup();

    enterWorkspace(CompanyRole::member, 4);
    EXPECT_FALSE(model->loadSetup());
    enterWorkspace(CompanyRole::member, 3);
    EXPECT_EQ(model->loadSetup(), progressInThree);

    // What cannot be read counts as no progress, and stays until the next save.
    defaults->setData("setup.app.example.test.3.9", "{\"start\": 7}");
    EXPECT_FALSE(model->loadSetup());
    EXPECT_EQ(defaults->data("setup.app.example.test.3.9"), "{\"start\": 7}");

    // Sample data neither reads nor writes progress.
    model->setIsSample(true);
    model->setSetup(progressInThree);
    model->saveSetup();
    EXPECT_FALSE(model->loadSetup());
    EXPECT_FALSE(defaults->data("setup.sample.3.9"));
}

} // namespace
} // namespace kestrove::test
