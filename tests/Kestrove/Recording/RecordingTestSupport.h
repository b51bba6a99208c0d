#pragma once

#include "Kestrove/Platform/BundledTool.h"
#include "Kestrove/Platform/ComputerName.h"
#include "Kestrove/Recording/RepositoryFolderPick.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "Platform/Keyring.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Model/FakeRecordingTool.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrove::test {

// Project 17, "KV", as its detail comes from the server.
inline ProjectDetail kestrelProject(WorkAnswer answer, std::optional<std::string> remote, ProjectRole role,
                                    bool canAnswer = true)
{
    ProjectDetail project;
    project.id = 17;
    project.key = "KV";
    project.name = "Kestrel Vista";
    project.role = role;
    project.repositoryRemote = std::move(remote);
    ProjectWork work;
    work.answer = answer;
    work.canAnswer = canAnswer;
    work.unrecorded = 3;
    project.work = work;
    return project;
}

// An app model whose bundled tool is a stand-in that records every folder it is given, signed in
// with a kept recording key, over a home folder of the test's own.
class RecordingFlowTest : public AppModelTest {
protected:
    std::shared_ptr<FakeRecordingTool> tool = std::make_shared<FakeRecordingTool>();
    std::shared_ptr<platform::FileSecretStore> keys =
        std::make_shared<platform::FileSecretStore>(folder.path() / "keys");
    std::filesystem::path home = folder.path() / "home";
    std::optional<std::string> savedHome;
    // Folders the stand-in panel gives, one per pick; none is a cancelled panel.
    std::vector<std::optional<app::FolderPickResult>> panelAnswers;
    int panelsShown = 0;

    void SetUp() override
    {
        if (const char* was = std::getenv("HOME")) savedHome = was;
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        tool->answerSetUp = [](const FakeRecordingTool::Run& run) {
            SetupAnswer answer;
            answer.folders = {SetupAnswerLine{run.folder, std::nullopt, SetupAnswerState::recording, "pre-push", {}}};
            return answer;
        };
        auto seams = environment();
        bundleRecordingTool(seams, tool);
        seams.computerName = std::make_shared<app::FixedComputerName>("Ada's laptop");
        seams.secrets = keys;
        model = std::make_unique<app::AppModel>(std::move(seams));
        signIn(9, 3);
        model->setPhase(app::AppPhase::workspace);
        keys->write(std::string(RecordingKey::service), RecordingKey::account(builtInServer, 9), "key-1");
        app::setFolderPicker([this](QWidget*, std::string) { return answerPanel(); });
    }

    void TearDown() override
    {
        app::setFolderPicker(nullptr);
        AppModelTest::TearDown();
        if (savedHome) ::setenv("HOME", savedHome->c_str(), 1);
        else ::unsetenv("HOME");
    }

    // The tool's answer when a folder's hook must be put in by hand and the git template could not
    // be written: the sheet stays open on the outcome and tells how new clones are covered.
    void answerManualOutcomeFailedTemplate()
    {
        tool->answerSetUp = [](const FakeRecordingTool::Run& run) {
            SetupAnswer answer;
            if (run.command == "setup")
                answer.folders = {SetupAnswerLine{run.folder, std::nullopt, SetupAnswerState::manual, std::nullopt, {}}};
            answer.template_ = SetupAnswerTemplate{"~/.git-templates", "failed", std::nullopt};
            return answer;
        };
    }

    QPointer<app::AppModel> modelPointer() { return QPointer<app::AppModel>(model.get()); }

    Task<std::optional<app::FolderPickResult>> answerPanel()
    {
        const auto index = static_cast<std::size_t>(panelsShown++);
        co_return index < panelAnswers.size() ? panelAnswers[index] : std::nullopt;
    }

    // A git repository made by git, with an origin when one is given.
    std::filesystem::path gitRepository(const std::string& name, const std::optional<std::string>& origin)
    {
        const auto root = folder.path() / name;
        std::filesystem::create_directories(root);
        std::string command = "git init -q '" + root.string() + "'";
        if (origin) command += " && git -C '" + root.string() + "' remote add origin '" + *origin + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return root;
    }

    static RepositoryFolder readFolder(const std::filesystem::path& path)
    {
        return std::get<RepositoryFolder>(RepositoryFolder::read(path));
    }

    static std::string fileText(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The Project as the server answers a change of it.
    static std::string projectAnswer(std::int64_t id, const json& changes = json::object())
    {
        auto project = projectDetailFixture();
        project["id"] = id;
        project.erase("archived_at");
        project.update(changes);
        return json{{"project", project}}.dump();
    }

    std::optional<std::string> linkedFolder(std::int64_t projectId, const std::string& key)
    {
        const auto found = LinkedFolders{defaults}.folder(projectId, key);
        if (!found) return std::nullopt;
        return found->string();
    }
};

} // namespace kestrove::test
