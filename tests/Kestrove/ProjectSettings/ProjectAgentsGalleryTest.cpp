#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Agents/AgentPluginsSection.h"
#include "Kestrove/Agents/PluginFixViews.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Setup/FirstProjectStop.h"
#include "Kestrove/ProjectSettings/ProjectAISection.h"
#include "Kestrove/Setup/YourProjectsStop.h"
#include "Kestrove/Setup/SetupView.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Agents/PluginModelTestSupport.h"
#include "tests/Kestrove/Setup/SetupGallerySupport.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::PluginFix;

const AgentHealth::State projectAgentsOutdated{AgentHealth::State::PluginOutdated{"1.3.9", "1.4.0"}};
const AgentHealth::State projectAgentsMissing{AgentHealth::State::PluginMissing{}};

// A plugin model brought to one phase of a fix, and the fix shown for it.
struct ProjectAgentsFixScene {
    explicit ProjectAgentsFixScene(const char* text) : caption(text) {}
    const char* caption;
    std::unique_ptr<PluginModelRig> rig = std::make_unique<PluginModelRig>();
    std::optional<PluginFix> fix;
    AgentHealth::State state = projectAgentsOutdated;
};

void projectAgentsWriteClaude(const PluginModelRig& rig, bool pluginOn, bool plainServer)
{
    rig.home.write(".claude.json", plainServer ? R"({"mcpServers": {"kestrove": {"url": "https://work.example.com/mcp"}}})"
                                               : "{}");
    rig.home.write(".claude/plugins/installed_plugins.json",
                   R"({"plugins": {"kestrove@kestrove": [{"version": "1.4.0"}]}})");
    rig.home.write(".claude/settings.json", std::string(R"({"enabledPlugins": {"kestrove@kestrove": )") +
                                                (pluginOn ? "true" : "false") + "}}");
}

AgentConnection projectAgentsClaude()
{
    AgentConnection connection;
    connection.id = 1;
    connection.agentName = "Claude Code";
    return connection;
}

std::vector<ProjectAgentsFixScene> projectAgentsFixScenes()
{
    const std::string server = "https://work.example.com";
    const PluginFix update{PluginFix::Update{PluginAgent::claudeCode, "1.3.9", "1.4.0"}};
    std::vector<ProjectAgentsFixScene> scenes;
    scenes.reserve(12);

    auto& ready = scenes.emplace_back("Update offered");
    ready.rig->start(ready.rig->plugins->refreshPlans(server));
    ready.rig->finish();
    ready.fix = update;

    auto& running = scenes.emplace_back("Updating");
    running.rig->start(running.rig->plugins->update(PluginAgent::claudeCode, "1.4.0", server));
    running.fix = update;

    auto& restart = scenes.emplace_back("Waiting for a restart");
    restart.rig->start(restart.rig->plugins->update(PluginAgent::claudeCode, "1.4.0", server));
    restart.rig->finish();
    restart.fix = update;

    auto& failed = scenes.emplace_back("Update failed");
    failed.rig->runner->shared()->script = [](const ToolCommand&) {
        return ToolOutput{1, "Error: marketplace 'kestrove' not found\n"};
    };
    failed.rig->start(failed.rig->plugins->update(PluginAgent::claudeCode, "1.4.0", server));
    failed.rig->finish();
    failed.fix = update;

    auto& codex = scenes.emplace_back("Codex too old to update");
    codex.rig->plugins->storePlan(PluginAgent::codex, PluginUpdatePlan{PluginUpdatePlan::TooOld{"0.1.2504"}});
    codex.fix = PluginFix{PluginFix::Update{PluginAgent::codex, "1.3.9", "1.4.0"}};

    auto& off = scenes.emplace_back("Turned off");
    projectAgentsWriteClaude(*off.rig, false, false);
    off.rig->start(off.rig->plugins->refreshPlans(server));
    off.rig->finish();
    off.state = AgentHealth::State{AgentHealth::State::Working{}};

    auto& on = scenes.emplace_back("Turned back on");
    projectAgentsWriteClaude(*on.rig, false, false);
    on.rig->runner->shared()->script = [&rig = *on.rig](const ToolCommand& command) {
        if (command.executable == rig.claude()) projectAgentsWriteClaude(rig, true, false);
        return ToolOutput{0, {}};
    };
    on.rig->start(on.rig->plugins->refreshPlans(server));
    on.rig->finish();
    on.rig->start(on.rig->plugins->turnOn(PluginAgent::claudeCode, server));
    on.rig->finish();
    on.state = AgentHealth::State{AgentHealth::State::Working{}};

    auto& plain = scenes.emplace_back("Plain server");
    projectAgentsWriteClaude(*plain.rig, true, true);
    plain.rig->start(plain.rig->plugins->refreshPlans(server));
    plain.rig->finish();
    plain.state = projectAgentsMissing;

    auto& removed = scenes.emplace_back("Plain server removed");
    projectAgentsWriteClaude(*removed.rig, true, true);
    removed.rig->runner->shared()->script = [&rig = *removed.rig](const ToolCommand& command) {
        if (command.executable == rig.claude() && command.arguments.size() > 1 && command.arguments[1] == "remove")
            projectAgentsWriteClaude(rig, true, false);
        return ToolOutput{0, {}};
    };
    removed.rig->start(removed.rig->plugins->refreshPlans(server));
    removed.rig->finish();
    removed.rig->start(removed.rig->plugins->removePlainServers(server));
    removed.rig->finish();
    removed.state = projectAgentsMissing;

    for (auto& scene : scenes)
        if (!scene.fix) scene.fix = PluginFix::forConnection(projectAgentsClaude(), scene.state, *scene.rig->plugins);
    return scenes;
}

class ProjectAgentsGallery : public SampleGalleryTest {
protected:
    void shootStop(const QString& name, const std::function<void(QWidget&)>& prepare = {})
    {
        shootSetupStop(*model, *executor, QStringLiteral("project-agents-"), name, [&prepare](app::SetupView& view) {
            if (prepare) prepare(*view.page());
        });
    }
};

TEST_F(ProjectAgentsGallery, TheAIAndAgentsSection)
{
    ASSERT_TRUE(model->store()->projectDetails().contains(1));
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(28, 28, 28, 28);
        auto* section = new app::ProjectAISection(*model, 1, &canvas);
        column->addWidget(section);
        column->addStretch(1);
        canvas.resize(600, 320);
        canvas.show();
        settle();
        ASSERT_NE(section->aiSwitch(), nullptr);
        ASSERT_NE(section->appsCard(), nullptr);
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("project-agents-"), QStringLiteral("ai-section"),
                        appearance);
    }
}

TEST_F(ProjectAgentsGallery, TheFirstProjectAndYourProjectsStops)
{
    // The sample workspace never shows the journey: the pictures take its data as a real one.
    model->setIsSample(false);
    model->openSetup(SetupStop::firstProject);
    ASSERT_EQ(model->setupStop(), SetupStop::firstProject);
    shootStop(QStringLiteral("first-project"), [](QWidget& page) {
        auto* stop = dynamic_cast<app::FirstProjectStop*>(&page);
        ASSERT_NE(stop, nullptr);
        stop->setName(QStringLiteral("Website relaunch"));
        WorkPlaceChoice code;
        code.code = true;
        RepositoryFolder folder;
        folder.root = "/home/maya/code/website";
        folder.githubRepository = "larkfield/website";
        folder.remote = "git@github.com:larkfield/website.git";
        stop->setWork(code, folder);
    });

    auto progress = *model->setup();
    progress.projectId = 1;
    model->setSetup(progress);
    shootStop(QStringLiteral("first-project-created"));

    // A person who joined with a code, invited by the company's admin.
    auto company = *model->store()->currentCompany();
    Person inviter;
    inviter.id = 1;
    inviter.name = "Maya Okafor";
    inviter.initials = "MO";
    company.invitedBy = inviter;
    model->store()->setCurrentCompany(company);
    model->setSetup(SetupProgress(SetupStart::joinedWithCode));
    model->openSetup(SetupStop::yourProjects);
    ASSERT_EQ(model->setupStop(), SetupStop::yourProjects);
    shootStop(QStringLiteral("your-projects"));
}

TEST_F(ProjectAgentsGallery, TheAgentPluginsSection)
{
    const auto& plugins = model->agentPlugins();
    app::AgentConfigurationScan scan;
    scan.installedClaudePlugin = "1.4.0";
    plugins->store(scan);
    plugins->storePlan(PluginAgent::claudeCode, PluginUpdatePlan{PluginUpdatePlan::Ready{"/usr/local/bin/claude"}});
    plugins->storePlan(PluginAgent::codex, PluginUpdatePlan{PluginUpdatePlan::NotFound{}});
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(28, 28, 28, 28);
        column->addWidget(new app::AgentPluginsSection(*model, &canvas));
        column->addStretch(1);
        canvas.resize(620, 260);
        canvas.show();
        settle();
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("project-agents-"), QStringLiteral("agent-plugins"),
                        appearance);
    }
}

TEST_F(ProjectAgentsGallery, APluginRowStaysWhileItsStatusOrItsControlsChange)
{
    const auto& plugins = model->agentPlugins();
    app::AgentConfigurationScan scan;
    scan.installedClaudePlugin = "1.4.0";
    plugins->store(scan);
    plugins->storePlan(PluginAgent::claudeCode, PluginUpdatePlan{PluginUpdatePlan::Ready{"/usr/local/bin/claude"}});
    plugins->storePlan(PluginAgent::codex, PluginUpdatePlan{PluginUpdatePlan::NotFound{}});
    QWidget canvas;
    auto* column = new QVBoxLayout(&canvas);
    auto* section = new app::AgentPluginsSection(*model, &canvas);
    column->addWidget(section);
    canvas.show();
    settle();
    const auto rowOf = [section](PluginAgent agent) {
        return section->rows()->row(app::RowKey(static_cast<std::int64_t>(agent)));
    };
    const QPointer<QWidget> claude(rowOf(PluginAgent::claudeCode));
    const QPointer<QWidget> codex(rowOf(PluginAgent::codex));
    ASSERT_TRUE(claude && codex);
    EXPECT_FALSE(codex->findChild<QWidget*>(QStringLiteral("agentPluginAction"))) << "Codex is not on this computer";

    // Codex turns up: its row takes the install in place, the Claude Code row stays as it was.
    plugins->storePlan(PluginAgent::codex, PluginUpdatePlan{PluginUpdatePlan::Ready{"/usr/local/bin/codex"}});
    settle();
    EXPECT_EQ(rowOf(PluginAgent::claudeCode), claude.data());
    ASSERT_TRUE(codex);
    EXPECT_EQ(rowOf(PluginAgent::codex), codex.data());
    EXPECT_TRUE(codex->findChild<QWidget*>(QStringLiteral("agentPluginAction")));
    EXPECT_FALSE(codex->findChild<QWidget*>(QStringLiteral("agentPluginGuide"))) << "its guide to getting Codex goes";
}

TEST_F(ProjectAgentsGallery, APluginFixInEachPhase)
{
    auto scenes = projectAgentsFixScenes();
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        auto* grid = new QGridLayout(&canvas);
        grid->setContentsMargins(28, 28, 28, 28);
        grid->setHorizontalSpacing(36);
        grid->setVerticalSpacing(24);
        int index = 0;
        for (auto& scene : scenes) {
            ASSERT_TRUE(scene.fix) << scene.caption;
            auto* cell = new QWidget(&canvas);
            auto* column = new QVBoxLayout(cell);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            column->addWidget(galleryCaption(scene.caption, cell));
            const auto executor = std::static_pointer_cast<Executor>(scene.rig->executor);
            auto* detail = new app::PluginFixDetail(*scene.fix, scene.state, scene.rig->plugins,
                                                    scene.rig->home.path().string(), executor, cell);
            if (index == 0) detail->setShowsCommands(true);
            column->addWidget(detail);
            column->addWidget(new app::PluginFixAction(*scene.fix, scene.rig->plugins, "https://work.example.com",
                                                       [] {}, executor, cell),
                              0, Qt::AlignLeft);
            column->addStretch(1);
            cell->setFixedWidth(540);
            grid->addWidget(cell, index / 2, index % 2);
            ++index;
        }
        canvas.resize(1180, canvas.sizeHint().height());
        canvas.show();
        settle();
        canvas.resize(1180, canvas.sizeHint().height());
        settle(50);
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("project-agents-"), QStringLiteral("plugin-fixes"),
                        appearance);
    }
    for (auto& scene : scenes) scene.rig->finish();
}

} // namespace
} // namespace kestrove::test
