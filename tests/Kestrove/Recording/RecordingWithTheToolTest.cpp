// Recording this computer as the app does it for real: the Record this Mac sheet over a git
// repository made by git, the kestrove tool built beside the app, and a server on 127.0.0.1.
#include "Kestrove/Model/RecordingBridge.h"
#include "Kestrove/Recording/RecordThisMacSheet.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "tests/Kestrove/Recording/RecordingTestSupport.h"
#include "tests/support/FakeServer.h"

#include <QCoreApplication>
#include <QDialog>

#include <chrono>

namespace kestrove::test {
namespace {

namespace fs = std::filesystem;
using Kind = RecordingRowState::Kind;

// The kestrove tool of this build: cmd/kestrove beside the tests' folder.
fs::path builtTool()
{
    return fs::path(QCoreApplication::applicationFilePath().toStdString()).parent_path().parent_path() / "cmd" /
           "kestrove" / "kestrove";
}

class RecordingWithTheToolTest : public RecordingFlowTest {
protected:
    FakeServer server;
    std::optional<std::string> savedConfig;
    std::unique_ptr<app::RecordThisMacSheet> sheet;

    void SetUp() override
    {
        RecordingFlowTest::SetUp();
        ASSERT_TRUE(fs::exists(builtTool())) << builtTool();
        // The tool keeps its settings and queue in a folder of the test's own.
        if (const char* was = std::getenv("KESTROVE_CONFIG_DIR")) savedConfig = was;
        ::setenv("KESTROVE_CONFIG_DIR", (home / "config").c_str(), 1);
        auto seams = environment();
        seams.defaultServerURL = server.baseUrl();
        seams.bundledTool = std::make_shared<app::FixedBundledTool>(
            fs::path(QCoreApplication::applicationFilePath().toStdString()), builtTool());
        seams.recordingBridge = std::make_shared<app::ToolRecordingBridge>();
        seams.computerName = std::make_shared<app::FixedComputerName>("Ada's laptop");
        seams.secrets = keys;
        model = std::make_unique<app::AppModel>(std::move(seams));
        signIn(9, 3);
        model->setPhase(app::AppPhase::workspace);
        keys->write(std::string(RecordingKey::service), RecordingKey::account(server.baseUrl(), 9), "kvr_kept");
    }

    void TearDown() override
    {
        sheet.reset();
        RecordingFlowTest::TearDown();
        if (savedConfig) ::setenv("KESTROVE_CONFIG_DIR", savedConfig->c_str(), 1);
        else ::unsetenv("KESTROVE_CONFIG_DIR");
    }

    static ProjectSummary kestrel()
    {
        ProjectSummary project;
        project.id = 1;
        project.key = "KV";
        project.name = "Kestrel";
        project.role = ProjectRole::member;
        project.repositoryRemote = "git@github.com:tovra/kestrel-vista.git";
        return project;
    }

    // A repository with one commit, its origin the Project's remote.
    fs::path repository()
    {
        const auto root = gitRepository("kv", "git@github.com:tovra/kestrel-vista.git");
        const std::string command = "cd '" + root.string() +
                                    "' && echo one > one.txt && git add one.txt && git -c user.name=Ada "
                                    "-c user.email=ada@example.test commit -q -m one";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return root;
    }

    // The sheet's one row, its folder chosen in the panel, then Done; waits for the tool.
    void chooseAndRecord(const fs::path& root)
    {
        sheet = std::make_unique<app::RecordThisMacSheet>(
            *model, std::vector<app::RecordingSheetRow>{{kestrel(), RecordingRowState::needsFolder()}});
        sheet->show();
        panelAnswers = {readFolder(root)};
        sheet->choose(1);
        run();
        ASSERT_EQ(sheet->rows().at(0).state, RecordingRowState::ready(root.string()));
        sheet->setNewClones(false);
        sheet->done();
        ASSERT_TRUE(executor->runUntil([&] { return !sheet->running(); }, std::chrono::seconds(60)));
    }

    // A commit pushed from `root` to a bare repository of the test's own (the fetch address stays
    // the Project's remote, which the tool matches); the tool's hook reports it.
    void push(const fs::path& root)
    {
        const auto bare = folder.path() / "remote.git";
        const std::string command = "git init -q --bare '" + bare.string() + "' && cd '" + root.string() +
                                    "' && git remote set-url --push origin '" + bare.string() +
                                    "' && git -c user.name=Ada -c user.email=ada@example.test commit -q "
                                    "--allow-empty -m 'KV-1 two' && git push -q origin HEAD:main";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Waits for the catch-up the set-up folder asks for.
    bool caughtUp()
    {
        return executor->runUntil([&] { return model->macRecording().lastCatchUp.has_value(); },
                                  std::chrono::seconds(60));
    }
};

TEST_F(RecordingWithTheToolTest, ADoneFolderRecordsThroughTheToolAndIsCaughtUpAtOnce)
{
    const auto root = repository();
    chooseAndRecord(root);

    EXPECT_EQ(sheet->rows().at(0).state.kind, Kind::recording) << sheet->rows().at(0).state.message.value_or("");
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(root / ".git" / "hooks" / "pre-push"));
    ASSERT_TRUE(model->macRecording().folders.contains(1));
    EXPECT_EQ(model->macRecording().folders.at(1).path, root.string());
    EXPECT_EQ(model->recordingCLIServer(), server.baseUrl());

    ASSERT_TRUE(caughtUp());
    EXPECT_EQ(model->macRecording().lastCatchUp, wall->now());
    EXPECT_FALSE(model->macRecording().refused);
    EXPECT_TRUE(model->macRecording().folders.contains(1));
}

// The server refuses this computer's key as the pushed work is sent: the tool's catch-up says so
// (and exits with its refusal), the app forgets the key and the dashboard's line says recording
// stopped.
TEST_F(RecordingWithTheToolTest, AKeyTheServerRefusesStopsRecordingAtTheNextCatchUp)
{
    CannedResponse refusal;
    refusal.status = 401;
    refusal.headers = {{"Content-Type", "application/json"}};
    refusal.body = R"({"error":{"code":"unauthorized","message":"This key was revoked."}})";
    server.on("POST", "/api/v1/code_events", refusal);
    const auto root = repository();
    chooseAndRecord(root);
    ASSERT_EQ(sheet->rows().at(0).state.kind, Kind::recording);
    ASSERT_TRUE(caughtUp());
    EXPECT_FALSE(model->macRecording().refused);

    push(root);
    // The hook's own sender and the catch-up may take turns with the report; one of them hears
    // the refusal and the catch-up tells it from then on.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!model->macRecording().refused && std::chrono::steady_clock::now() < giveUp) {
        auto catchingUp = start(model->catchUpRecording(true, false));
        ASSERT_TRUE(executor->runUntil([&] { return catchingUp.done(); }, std::chrono::seconds(60)));
    }
    EXPECT_FALSE(server.requests().empty()) << "the push was never sent";
    EXPECT_TRUE(model->macRecording().refused);
    EXPECT_EQ(keys->read(std::string(RecordingKey::service), RecordingKey::account(server.baseUrl(), 9)), std::nullopt);
    const auto line = model->recordingFinishLine();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->kind, FinishLine<ProjectSummary>::Kind::stopped);
}

} // namespace
} // namespace kestrove::test
