/*
 * Checks the staged setup scenes at two levels: first the plain functions that supply each stop's
 * answer, picture stem and progress, then whole passes played over the sample workspace. The plain
 * tests need no window and walk a SetupProgress by hand. The staged ones run on the virtual clock
 * of ScreenshotSceneTest: a pass is started or played, the clock is stepped, and the model's setup
 * state and the written file names are compared. Within a test both appearances write to the same
 * folder, so the pictures of the first pass are still there after the second.
 */
#include "Kestrove/Screenshots/ScreenshotSceneChoices.h"
#include "Kestrove/Screenshots/ScreenshotScenes.h"

#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "tests/Kestrove/Screenshots/ScreenshotSceneHarness.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Screenshots/ScreenshotSteps.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// Fields not set here keep their defaults; the id is what a journey's projectId is compared with,
// and name and key make up the answer's text.
ProjectSummary setupScenesProject(std::int64_t id, std::string name, std::string key)
{
    ProjectSummary project;
    project.id = id;
    project.name = std::move(name);
    project.key = std::move(key);
    return project;
}

TEST(ScreenshotSetupScenesTest, TheAnswersNameClaudeCodeTheFirstProjectThreeInvitationsAndThePlaces)
{
    // Two Projects go in and only the first shows up in the answer, so the order of the list
    // decides.
    const auto answers = app::screenshotSetupAnswers(
        {setupScenesProject(4, "Harbour Lights", "HL"), setupScenesProject(5, "Second", "SE")});
    // Four entries for six stops: aboutYou and firstTask have none here, and their answers come
    // from answerScreenshotSetupStop instead.
    EXPECT_EQ(answers.size(), 4u);
    EXPECT_NE(answers.at(SetupStop::connectAI).find("Claude Code"), std::string::npos)
        << answers.at(SetupStop::connectAI);
    EXPECT_EQ(answers.at(SetupStop::firstProject), "Harbour Lights \u00B7 HL");
    EXPECT_EQ(answers.at(SetupStop::invite), "Send 3 invitations");
    EXPECT_EQ(answers.at(SetupStop::howItWorks), "Three places seen");
    // Without Projects the entry is still there, only empty; at() would throw if the key were
    // missing.
    EXPECT_EQ(app::screenshotSetupAnswers({}).at(SetupStop::firstProject), "");
}

// Walking the journey of a created company stop by stop, as the scenes do after each picture.
TEST(ScreenshotSetupScenesTest, EachStopShowsTheStopsBeforeItAnswered)
{
    struct Case {
        const char* name;
        std::vector<ProjectSummary> projects;
        // The Project the journey should hold once its firstProject stop is answered.
        std::optional<std::int64_t> projectId;
    };
    const std::vector<Case> cases = {
        {"with Projects", {setupScenesProject(4, "Harbour Lights", "HL")}, 4},
        {"without a Project", {}, std::nullopt},
    };
    // The number in a stem is the stop's index plus one, so index 2 gives
    // "20-setup-3-firstProject-".
    const std::vector<std::string> stems = {"20-setup-1-aboutYou-",  "20-setup-2-connectAI-",
                                            "20-setup-3-firstProject-", "20-setup-4-invite-",
                                            "20-setup-5-howItWorks-",  "20-setup-6-firstTask-"};
    for (const auto& c : cases) {
        const auto answers = app::screenshotSetupAnswers(c.projects);
        // One progress is carried through the whole walk, so each round sees what the earlier
        // rounds answered.
        SetupProgress progress(SetupStart::createdCompany);
        // The order is copied out first, so the walk keeps to it while progress changes.
        const std::vector<SetupStop> stops(progress.stops().begin(), progress.stops().end());
        // Fatal, because stems is indexed with positions taken from stops below.
        ASSERT_EQ(stops.size(), stems.size());
        for (std::size_t index = 0; index < stops.size(); ++index) {
            EXPECT_EQ(app::screenshotSetupStem(index, stops[index]), stems[index]);
            // Shown at this stop: every stop before it answered, none after.
            for (std::size_t other = 0; other < stops.size(); ++other)
                EXPECT_EQ(progress.isAnswered(stops[other]), other < index) << c.name << " at " << stems[index];
            // The firstProject stop has index 2 and is answered at the end of its round, so the id
            // appears from index 3 on. With Harbour Lights that is empty at index 2 and 4 at index
            // 3; without a Project it stays empty throughout.
            EXPECT_EQ(progress.projectId, index > 2 ? c.projectId : std::nullopt) << c.name << " at " << stems[index];
            // Comes after the checks: they describe the journey as its picture shows it, before
            // this stop is answered.
            app::answerScreenshotSetupStop(progress, stops[index], answers, c.projects);
        }
        EXPECT_EQ(progress.role, SetupRole::software);
        EXPECT_EQ(progress.answers.at("aboutYou"), "I build software");
        EXPECT_EQ(progress.answers.at("firstTask"), "") << "recorded empty";
        EXPECT_EQ(progress.answers.at("firstProject"), c.projects.empty() ? "" : "Harbour Lights \u00B7 HL");
        // A stop answered with empty text counts as answered, not as skipped.
        EXPECT_TRUE(progress.skipped.empty());
    }
}

TEST(ScreenshotSetupScenesTest, AJoinedCompanyRunsOperationsAndLaterHasItsAgentsExplained)
{
    const SetupProgress joined = app::screenshotJoinedSetup(false);
    EXPECT_EQ(joined.start, SetupStart::joinedWithCode);
    EXPECT_EQ(joined.role, SetupRole::operations);
    // The whole map is compared, so the journey has no other stop answered yet.
    EXPECT_EQ(joined.answers, (std::map<std::string, std::string>{{"aboutYou", "I run operations or marketing"}}));
    EXPECT_EQ(app::screenshotJoinedSetup(true).answers.at("connectAI"), "Agents explained");
}

using ScreenshotSetupStagingTest = ScreenshotSceneTest;

TEST_F(ScreenshotSetupStagingTest, TwoPassesWriteEverySetupStopAndEndOnTheWorkspace)
{
    start(model->store()->loadProjects());
    run();
    // Read before the first pass, as both passes must leave the journey's company at this same
    // value.
    const std::optional<std::int64_t> companyId =
        model->store()->currentCompany() ? std::optional<std::int64_t>(model->store()->currentCompany()->id)
                                         : std::nullopt;
    // A journey left open before the run does not survive it.
    model->setSetupStop(SetupStop::invite);
    AppChangeRecorder changes(*model);

    // Held in a local because the pass plays on across the steps below, until finish returns. The
    // light pass can use a temporary, which lives until its play call has ended.
    const app::ScreenshotPass darkPass = pass(Appearance::dark);
    auto dark = start(app::stageSetupScreens(darkPass));
    run();
    EXPECT_EQ(model->setupStop(), SetupStop::aboutYou);
    EXPECT_EQ(model->setup(), SetupProgress(SetupStart::createdCompany));
    EXPECT_EQ(model->setupCompanyId(), companyId);
    // Stops one millisecond short of the wait, so that the next step shows the picture comes at 2
    // s and not before. The helper splits this into 39 steps of 50 ms and one of 49.
    step(1999ms);
    EXPECT_TRUE(written().empty()) << "each stop waits 2 s";
    step(1ms);
    EXPECT_EQ(written(), std::vector<std::string>{"20-setup-1-aboutYou-dark.png"});
    EXPECT_EQ(model->setupStop(), SetupStop::connectAI);
    // Three more waits of 2 s: connectAI is left at 4 s, firstProject at 6 s and invite at 8 s,
    // which brings howItWorks.
    step(6s);
    EXPECT_EQ(model->setupStop(), SetupStop::howItWorks);
    // Fatal, since the next line reads through the optional.
    ASSERT_TRUE(model->setup());
    EXPECT_TRUE(model->setup()->projectId.has_value()) << "the first Project answered it";
    finish(dark);

    // The end of a pass clears the journey and its stop but keeps the company id.
    EXPECT_EQ(model->setup(), std::nullopt);
    EXPECT_EQ(model->setupStop(), std::nullopt);
    EXPECT_EQ(model->setupCompanyId(), companyId);

    play(app::stageSetupScreens(pass(Appearance::light)));
    std::vector<std::string> expected;
    for (const char* appearance : {"dark", "light"})
        for (const char* stem : {"20-setup-1-aboutYou-", "20-setup-2-connectAI-", "20-setup-3-firstProject-",
                                 "20-setup-4-invite-", "20-setup-5-howItWorks-", "20-setup-6-firstTask-",
                                 "21-setup-server-agents-", "22-setup-your-projects-"})
            expected.push_back(std::string(stem) + appearance + ".png");
    // The names were built appearance by appearance, while written() returns them sorted, with
    // each stem's dark picture directly before its light one.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written(), expected);
    EXPECT_EQ(model->setupStop(), std::nullopt);
}

// Staged as the dark pass stages it, with the keyboard on the workspace as the scenes before leave
// it: the screen that comes takes the keyboard without the focus mark, which only the keyboard
// brings, and each stop's page as the journey moves on: neither the setup page's scroll area nor a
// page's control shows it, nor, back on the workspace, its first control.
TEST_F(ScreenshotSetupStagingTest, TheScreenThatComesTakesTheKeyboardWithoutTheFocusMark)
{
    start(model->store()->loadProjects());
    run();
    const app::ScreenshotPass darkPass = pass(Appearance::dark);
    // The last focusable control takes the keyboard below, so the pass starts with focus that a
    // key really brought; without that the test would show little.
    const std::vector<QWidget*> stops = app::focusablesIn(*mainWindow->centralWidget());
    ASSERT_FALSE(stops.empty());
    ASSERT_TRUE(keyboardTo(*stops.back()));
    std::vector<std::string> marked;
    // The mark can appear in two ways, so both are looked for: as a visible overlay, reported by
    // the name of its parent, and as one the focused control draws itself.
    app::setScreenshotWitness([&marked](QWidget& window, const std::string& name) {
        for (auto* view : window.findChildren<QWidget*>())
            if (auto* mark = dynamic_cast<app::FocusMarkOver*>(view); mark && mark->isVisible())
                marked.push_back(name + " " + mark->parent()->objectName().toStdString());
        if (QWidget* focused = QApplication::focusWidget(); focused && drawsFocusMark(*focused))
            marked.push_back(name + " " + focused->objectName().toStdString());
    });
    play(app::stageSetupScreens(darkPass));
    // The witness holds a reference to the local list, so it must be gone before the test returns.
    // A failed assertion inside play leaves only that helper, and this line still runs.
    app::setScreenshotWitness({});
    EXPECT_EQ(marked, std::vector<std::string>{});
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr) << "the workspace has the keyboard again";
    EXPECT_FALSE(drawsFocusMark(*now)) << now->objectName().toStdString();
}

TEST_F(ScreenshotSetupStagingTest, TheAiAndGeneralPanesAreWrittenFromTheSettingsWindow)
{
    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        // Set anew for each pass, so that finding general afterwards shows the pass itself changed
        // the tab.
        model->setSettingsTab(app::SettingsTab::ai);
        play(app::stageSettingsPaneScreens(pass(appearance)));
        EXPECT_FALSE(settingsWindow->isVisible());
        EXPECT_EQ(model->settingsTab(), app::SettingsTab::general);
    }
    EXPECT_EQ(written(), (std::vector<std::string>{"16-settings-general-dark.png", "16-settings-general-light.png",
                                                   "20-settings-ai-dark.png", "20-settings-ai-light.png"}));
}

} // namespace
} // namespace kestrove::test
