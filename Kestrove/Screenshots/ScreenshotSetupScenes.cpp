#include "Kestrove/Screenshots/ScreenshotMode.h"
#include "Kestrove/Screenshots/ScreenshotSceneChoices.h"
#include "Kestrove/Screenshots/ScreenshotScenes.h"
#include "Kestrove/Screenshots/ScreenshotSteps.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopySetupConnect.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/SetupAgentStatus.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/WorkspaceStore.h"

namespace kestrove::app {

namespace {

std::vector<ProjectSummary> setupScenesProjects(const AppModel& model)
{
    return model.store() ? model.store()->projects() : std::vector<ProjectSummary>{};
}

// The journey at `stop` over `progress` (none: the workspace), for the current company; plain
// property changes, so nothing is sent and the stored journey stays as it was.
void setupScenesShow(AppModel& model, std::optional<SetupProgress> progress, std::optional<SetupStop> stop)
{
    model.setSetup(std::move(progress));
    const auto& company = model.store() ? model.store()->currentCompany() : std::optional<CompanyRef>{};
    model.setSetupCompanyId(company ? std::optional<std::int64_t>(company->id) : std::nullopt);
    model.setSetupStop(stop);
}

} // namespace

std::map<SetupStop, std::string> screenshotSetupAnswers(const std::vector<ProjectSummary>& projects)
{
    const SetupAgentStatus claude{SetupAgent::claudeCode, SetupAgentStatus::Plugin::current,
                                  SetupAgentStatus::MCP::signedIn, std::nullopt};
    return {
        {SetupStop::connectAI, Copy::Setup::Connect::agentsStatus({claude}, {})},
        {SetupStop::firstProject,
         projects.empty() ? std::string() : Copy::Agents::dotJoined(projects.front().name, projects.front().key)},
        {SetupStop::invite, Copy::Setup::Invite::sendButton(3)},
        {SetupStop::howItWorks, std::string(Copy::Setup::HowItWorks::threePlacesSeen)},
    };
}

std::string screenshotSetupStem(std::size_t index, SetupStop stop)
{
    return "20-setup-" + std::to_string(index + 1) + "-" + std::string(kestrove::rawValue(stop)) + "-";
}

void answerScreenshotSetupStop(SetupProgress& progress, SetupStop stop,
                               const std::map<SetupStop, std::string>& answers,
                               const std::vector<ProjectSummary>& projects)
{
    if (stop == SetupStop::aboutYou) {
        progress.chooseRole(SetupRole::software);
        return;
    }
    const auto answer = answers.find(stop);
    progress.record(stop, answer == answers.end() ? std::string() : answer->second);
    if (stop == SetupStop::firstProject)
        progress.projectId = projects.empty() ? std::nullopt : std::optional<std::int64_t>(projects.front().id);
}

SetupProgress screenshotJoinedSetup(bool agentsExplained)
{
    SetupProgress progress(SetupStart::joinedWithCode);
    progress.chooseRole(SetupRole::operations);
    if (agentsExplained) progress.record(SetupStop::connectAI, std::string(Copy::Setup::Server::agentsExplained));
    return progress;
}

Task<void> stageSetupScreens(const ScreenshotPass& pass)
{
    AppModel& model = pass.model;
    const auto answers = screenshotSetupAnswers(setupScenesProjects(model));
    // A fresh journey every pass, so the light pass shows the same stops as the dark one.
    SetupProgress progress(SetupStart::createdCompany);
    const std::vector<SetupStop> stops(progress.stops().begin(), progress.stops().end());
    for (std::size_t index = 0; index < stops.size(); ++index) {
        setupScenesShow(model, progress, stops[index]);
        co_await screenshotPause(2);
        writeScreenshot(pass, pass.mainWindow, screenshotSetupStem(index, stops[index]));
        answerScreenshotSetupStop(progress, stops[index], answers, setupScenesProjects(model));
    }

    setupScenesShow(model, screenshotJoinedSetup(false), SetupStop::connectAI);
    co_await screenshotPause(2);
    writeScreenshot(pass, pass.mainWindow, "21-setup-server-agents-");

    setupScenesShow(model, screenshotJoinedSetup(true), SetupStop::yourProjects);
    co_await screenshotPause(2.5);
    writeScreenshot(pass, pass.mainWindow, "22-setup-your-projects-");

    // Back to the workspace, even when a journey was open before the run began.
    setupScenesShow(model, std::nullopt, std::nullopt);
    co_await screenshotPause(0.6);
}

Task<void> stageSettingsPaneScreens(const ScreenshotPass& pass)
{
    co_await photographSettingsPane(pass, SettingsTab::ai, "20-settings-ai-");
    co_await photographSettingsPane(pass, SettingsTab::general, "16-settings-general-");
}

} // namespace kestrove::app
