/*
 * Runs a real AppModel against a scripted recording tool, a key store in a temporary folder, a
 * scripted transport and settable clocks, and checks how it sets folders up, catches up and
 * remembers the outcome. A test scripts the tool's and the server's answers, puts the model into a
 * scope of server, user and company, starts a coroutine and drives it with run and advance. It
 * then compares three places: the returned rows or message, the memory the model shows, and the
 * memory stored in the user defaults. The stored key, the runs logged by the tool and the user
 * defaults are shared between the helpers and the model, so they outlive a rebuilt model within
 * one test. Rebuilding yields a model that has to be signed in again before it has a scope.
 */
#include "Kestrove/Model/RecordingBridge.h"
#include "Kestrove/Platform/BundledTool.h"
#include "Kestrove/Platform/ComputerName.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "KestroveKit/Records/RecordingRow.h"
#include "KestroveKit/Records/RecordingSignal.h"
#include "KestroveKit/Store/SampleData.h"
#include "Platform/Keyring.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Model/FakeRecordingTool.h"

#include <fstream>

namespace kestrove::test {
namespace {

namespace fs = std::filesystem;
using app::RecordingScope;
using Row = RecordingRow<ProjectSummary>;
using RowKind = RecordingRowState::Kind;
using std::chrono::minutes;
using std::chrono::seconds;

// Takes the state second, while the struct wants the project there. Project, hook and message
// share one type, so swapped arguments still compile; pass std::nullopt for each one skipped.
SetupAnswerLine folderLine(std::string path, SetupAnswerState state, std::optional<std::string> project = {},
                           std::optional<std::string> hook = {}, std::optional<std::string> message = {})
{
    return SetupAnswerLine{std::move(path), std::move(project), state, std::move(hook), std::move(message)};
}

// Leaving `refused` unset differs from passing false, yet the model treats both as an accepted
// key: the test of first lines leaves it unset and still finds the server noted afterwards.
SetupAnswer answerOf(std::vector<SetupAnswerLine> lines, std::optional<bool> refused = std::nullopt,
                     std::optional<SetupAnswerTemplate> clones = std::nullopt)
{
    SetupAnswer answer;
    answer.folders = std::move(lines);
    answer.refused = refused;
    answer.template_ = std::move(clones);
    return answer;
}

// The tool recording every folder it is given, with its hook.
SetupAnswer recordsFolder(const FakeRecordingTool::Run& run)
{
    return answerOf({folderLine(run.folder, SetupAnswerState::recording, std::nullopt, "pre-push")});
}

// The tool turning the key down: no folder lines at all, just the flag. It has the signature of an
// answer function, so it can be assigned to answerSetUp directly or called from within another
// answer.
SetupAnswer refused(const FakeRecordingTool::Run&)
{
    return answerOf({}, true);
}

// The defaults describe a Project that can be recorded: a member's role and a repository remote.
// Pass std::nullopt as the remote for one without a repository.
ProjectSummary projectSummary(std::int64_t id, std::string key, std::optional<ProjectRole> role = ProjectRole::member,
                              std::optional<std::string> remote = "git@github.com:acme/app.git")
{
    ProjectSummary project;
    project.id = id;
    // Must come before the next line, which moves `key` away; after the move the name could lose
    // its prefix.
    project.name = key + " Project";
    project.key = std::move(key);
    project.role = role;
    project.repositoryRemote = std::move(remote);
    return project;
}

Row readyRow(ProjectSummary project, std::string path)
{
    return Row{std::move(project), RecordingRowState::ready(std::move(path))};
}

Row skippedRow(ProjectSummary project)
{
    return Row{std::move(project), RecordingRowState::skipped()};
}

// A repository folder whose link file names `key`.
std::string linkedRepository(const fs::path& root, const std::string& key)
{
    // Creates the root along with .git. The stream below does not create directories, so without
    // this step the link file would silently not be written.
    fs::create_directories(root / ".git");
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the path is returned.
    std::ofstream(root / ".kestrove.json") << "{ \"project\": \"" << key << "\" }\n";
    return root.string();
}

// Holds everything the model is built over, so a test can change a part and call rebuild, or look
// behind the model at what was really stored. The catch-up tests derive from it.
class AppModelRecordingTest : public AppModelTest {
protected:
    std::shared_ptr<FakeRecordingTool> tool = std::make_shared<FakeRecordingTool>();
    // Lives below the test's temporary folder, which the base class has to construct first. The
    // tests share this store with the model, so they can plant a key or see that one was deleted.
    std::shared_ptr<platform::FileSecretStore> keys = std::make_shared<platform::FileSecretStore>(folder.path() / "keys");
    fs::path appExecutable = "/opt/kestrove/bin/Kestrove";
    std::optional<fs::path> toolExecutable = fs::path("/opt/kestrove/bin/kestrove");
    // Must match the account the model uses for user 9, the user enterWorkspace signs in. With any
    // other user, keepKey would plant a key the model doesn't look up.
    const std::string keyAccount = std::string(builtInServer) + " user 9";
    // The scope enterWorkspace enters by default: user 9 in company 3. Stored memory is read back
    // under it even after the model has moved to another company.
    const RecordingScope scope{builtInServer, 9, 3};

    void SetUp() override
    {
        // The default for tests that don't care about the tool's answer: each folder given is
        // recorded.
        tool->answerSetUp = recordsFolder;
        rebuild();
    }

    // A model over the current seams (and the current user defaults).
    void rebuild()
    {
        // The executable paths are handed over here, so a test that changes them must call rebuild
        // again to have an effect. The key store, the tool and the user defaults carry over, while
        // the scope and phase have to be entered anew.
        auto seams = environment();
        seams.bundledTool = std::make_shared<app::FixedBundledTool>(appExecutable, toolExecutable);
        seams.computerName = std::make_shared<app::FixedComputerName>("Ada's laptop.local");
        seams.secrets = keys;
        seams.recordingBridge = tool;
        model = std::make_unique<app::AppModel>(std::move(seams));
    }

    // Signs in before entering the workspace phase, because recording is offered only with both.
    // The company can be varied to show that memory is kept per scope.
    void enterWorkspace(CompanyRole role = CompanyRole::member, std::int64_t companyId = 3)
    {
        signIn(9, companyId, role);
        model->setPhase(app::AppPhase::workspace);
    }

    std::optional<std::string> storedKey() { return keys->read(std::string(RecordingKey::service), keyAccount); }
    void keepKey(const std::string& key) { keys->write(std::string(RecordingKey::service), keyAccount, key); }

    // Answers every such request with the same key, however many are made. Tests that allow one
    // key per run therefore have to count the requests; the key's value alone wouldn't show a
    // second one.
    void answerKeyRequests(std::string key)
    {
        transport->answerAlways(HTTPMethod::post, "recording_keys",
                                jsonAnswer(201, JSONValue::object({{"id", 7}, {"name", "Ada's laptop"}, {"key", key}})));
    }

    // Reads the user defaults rather than asking the model, so it shows what would survive a
    // restart, also for a scope the model isn't in.
    MacRecording storedMemory(const RecordingScope& of)
    {
        return MacRecording::fromStoredData(defaults->data(MacRecordingMemory::key(of.server, of.userId, of.companyId)));
    }

    // Runs a whole setup to its end and returns the rows in the order given. The first run
    // suffices when nothing sleeps; otherwise five minutes pass, longer than the 60 seconds one
    // setup may take. Use start directly to look at a run midway.
    app::RecordedFolders record(std::vector<Row> rows, bool withTemplate = false)
    {
        auto running = start(model->recordFolders(std::move(rows), withTemplate));
        run();
        if (!running.done()) advance(minutes(5));
        EXPECT_TRUE(running.done());
        return running.result();
    }
};

// ---- Setting folders up -----------------------------------------------------------------------

TEST_F(AppModelRecordingTest, RowsWithNothingToDoRunNothingYetCountAsARun)
{
    // A row still lacking a folder gives the tool nothing to work on, so it has to come back
    // unchanged.
    const std::vector<Row> rows = {Row{projectSummary(1, "KV"), RecordingRowState::needsFolder()}};

    // Without a scope nothing is done, not even counted.
    const auto unscoped = record(rows);
    EXPECT_EQ(unscoped.rows, rows);
    // The generation must stay put here, since the run below is measured from 0.
    EXPECT_EQ(model->recordingGeneration(), 0);

    enterWorkspace();
    const auto recorded = record(rows);
    EXPECT_EQ(recorded.rows, rows);
    EXPECT_FALSE(recorded.message);
    EXPECT_TRUE(tool->runs.empty());
    EXPECT_EQ(model->recordingDonesInFlight(), 0);
    // A run moves the generation on twice, here from 0 to 2, even with no folder to set up. A
    // catch-up answer asked for before or during the run therefore carries an old number and is
    // dropped.
    EXPECT_EQ(model->recordingGeneration(), 2);
}

TEST_F(AppModelRecordingTest, SetsFoldersUpInOrderAndRemembersThem)
{
    enterWorkspace();
    keepKey("kept-key");
    // The first folder is recorded but the clone hook fails without a message; the second needs a
    // step by hand. One run thus yields a recorded row, a manual row and a message about clones.
    tool->answerSetUp = [](const FakeRecordingTool::Run& run) {
        if (run.folder == "/src/web")
            return answerOf({folderLine(run.folder, SetupAnswerState::manual, "WEB", std::nullopt, "Add one line")});
        return answerOf({folderLine(run.folder, SetupAnswerState::recording, "kv", "husky")}, false,
                        SetupAnswerTemplate{"/templates", "failed", std::nullopt});
    };

    // The catch-up that follows finds both folders still there.
    tool->answerSync = [](const FakeRecordingTool::Run&) {
        SyncAnswer answer;
        for (const auto* path : {"/src/kv", "/src/web"})
            answer.folders.push_back(SyncAnswerLine{path, std::nullopt, SyncAnswerState::caughtUp, std::nullopt, 0, false});
        return answer;
    };

    // The skipped row comes first to show that it takes no tool run, yet keeps its place in the
    // result and has its id remembered.
    const auto recorded = record({skippedRow(projectSummary(5, "OPS")), readyRow(projectSummary(1, "KV"), "/src/kv"),
                                  readyRow(projectSummary(2, "WEB", ProjectRole::lead, std::nullopt), "/src/web")},
                                 true);

    // Two runs for three rows. An assertion, because the lines below index into the log and would
    // read past its end if a run were missing.
    ASSERT_EQ(tool->count("setup"), 2u);
    const auto& first = tool->runs[0];
    EXPECT_EQ(first.folder, "/src/kv");
    EXPECT_EQ(first.key, "kept-key");
    EXPECT_EQ(first.server, builtInServer);
    EXPECT_EQ(first.remote, "git@github.com:acme/app.git");
    EXPECT_TRUE(first.withTemplate);
    EXPECT_EQ(first.timeLimit, seconds(60));
    // Only the first folder asks for the clone hook; a Project without a remote names none.
    EXPECT_FALSE(tool->runs[1].withTemplate);
    EXPECT_FALSE(tool->runs[1].remote);
    // With a key already kept, setting folders up makes no request to the server.
    EXPECT_TRUE(transport->requests().empty());

    EXPECT_EQ(recorded.rows[0].state.kind, RowKind::skipped);
    // The tool names the project "kv" while the Project's key is "KV"; the two count as the same,
    // so the row is not turned into a problem.
    EXPECT_EQ(recorded.rows[1].state, RecordingRowState::recording("/src/kv", true, std::nullopt));
    EXPECT_EQ(recorded.rows[2].state, RecordingRowState::manual("/src/web", "Add one line"));
    // The clone hook's failure arrived without words, so the fallback text stands in. It travels
    // as the run's message and leaves the folder's own row recorded.
    EXPECT_EQ(recorded.message, std::string(SetupAnswerTemplate::fallbackProblem));

    const auto memory = storedMemory(scope);
    EXPECT_EQ(memory.folders.at(1), (RecordedFolder{"/src/kv", "husky", false, std::nullopt}));
    // A folder that needs a step by hand is still remembered, marked as manual, so it isn't
    // offered again as one without a folder.
    EXPECT_TRUE(memory.folders.at(2).manual);
    EXPECT_EQ(memory.skipped, std::set<std::int64_t>{5});
    EXPECT_EQ(model->macRecording().folders, memory.folders);
    EXPECT_EQ(model->recordingDonesInFlight(), 0);
    EXPECT_EQ(model->recordingGeneration(), 2);

    // A folder set up asks for a catch-up at once, whatever the time rule says.
    EXPECT_EQ(tool->count("sync"), 1u);
}

TEST_F(AppModelRecordingTest, ARowTakesWhatTheToolsFirstLineSays)
{
    enterWorkspace();
    keepKey("kept-key");
    tool->answerSetUp = [](const FakeRecordingTool::Run& run) -> SetupAnswer {
        // Four folders, four ways to fail: no line at all, a line naming another Project, a tool
        // that throws, and a first line with a problem followed by a good line for a different
        // folder.
        if (run.folder == "/src/none") return answerOf({});
        if (run.folder == "/src/other") return answerOf({folderLine(run.folder, SetupAnswerState::recording, "ops")});
        if (run.folder == "/src/slow") throw RecordingCLIError::timedOut();
        return answerOf({folderLine(run.folder, SetupAnswerState::notLinked, std::nullopt, std::nullopt, "No link."),
                         folderLine("/src/more", SetupAnswerState::recording)});
    };

    const auto recorded = record({readyRow(projectSummary(1, "KV"), "/src/none"),
                                  readyRow(projectSummary(2, "KV2"), "/src/other"),
                                  readyRow(projectSummary(3, "KV3"), "/src/slow"),
                                  readyRow(projectSummary(4, "KV4"), "/src/plain")});

    const std::string folderText(Copy::Recording::folderSetupFailed);
    EXPECT_EQ(recorded.rows[0].state, RecordingRowState::problem(folderText));
    EXPECT_EQ(recorded.rows[1].state, RecordingRowState::problem(
                                          "This folder's .kestrove.json names OPS now. Choose another folder for this Project."));
    // A setup that throws fails its own row only; the next folder still runs.
    EXPECT_EQ(recorded.rows[2].state, RecordingRowState::problem(folderText));
    // The second line says recording, but it is about /src/more. Taking it would mark /src/plain
    // as recorded when it isn't.
    EXPECT_EQ(recorded.rows[3].state, RecordingRowState::problem("No link."));
    EXPECT_EQ(tool->count("setup"), 4u);
    // None of the four rows ended up recorded, so nothing is remembered, and with nothing newly
    // set up no catch-up is asked for.
    EXPECT_TRUE(storedMemory(scope).folders.empty());
    EXPECT_EQ(tool->count("sync"), 0u);
    // The tool answered without refusing the key: it now records for this server.
    EXPECT_EQ(model->recordingCLIServer(), std::string(builtInServer));
}

TEST_F(AppModelRecordingTest, RefusesEveryFolderWhereTheAppCannotRecordButKeepsTheSkips)
{
    // Two reasons why the app can't record: it runs from a removable medium, or it has no tool.
    // `rowText` is what a folder's row says, `message` what a run for clones alone says; the two
    // differ in the second case.
    struct Case {
        std::string name;
        fs::path app;
        std::optional<fs::path> tool;
        std::string rowText;
        std::string message;
    };
    const std::string wrongPlace(Copy::Recording::cannotRecordFromHere);
    const std::vector<Case> cases = {
        {"removable medium", "/media/ada/KESTROVE/Kestrove", fs::path("/media/ada/KESTROVE/kestrove"), wrongPlace,
         wrongPlace},
        {"no tool", "/opt/kestrove/bin/Kestrove", std::nullopt, std::string(Copy::Recording::folderSetupFailed),
         std::string(Copy::Recording::clonesSetupFailed)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user defaults outlive the rebuilt model. Without this the skip stored by the first
        // case would satisfy the second case's check even if nothing were saved.
        defaults->remove(MacRecordingMemory::key(scope.server, 9, 3));
        appExecutable = c.app;
        toolExecutable = c.tool;
        rebuild();
        enterWorkspace();

        const auto withRow = record({skippedRow(projectSummary(5, "OPS")), readyRow(projectSummary(1, "KV"), "/src")});
        EXPECT_EQ(withRow.rows[1].state, RecordingRowState::problem(c.rowText));
        // The clone hook wasn't asked for, so the reason shows on the row alone. The run below has
        // no rows to carry it and gives it as the message.
        EXPECT_FALSE(withRow.message);
        EXPECT_EQ(storedMemory(scope).skipped, std::set<std::int64_t>{5});

        const auto clonesOnly = record({}, true);
        EXPECT_EQ(clonesOnly.message, c.message);
        EXPECT_TRUE(tool->runs.empty());
    }
}

TEST_F(AppModelRecordingTest, ARefusedKeyIsReplacedOnceARun)
{
    enterWorkspace();
    keepKey("old-key");
    answerKeyRequests("new-key");
    tool->answerSetUp = [](const FakeRecordingTool::Run& run) {
        // /src/second refuses whichever key it gets, while /src/first refuses just the old one.
        // The log should read: first with old-key, first with new-key, second with new-key.
        if (run.key == "old-key" || run.folder == "/src/second") return refused(run);
        return recordsFolder(run);
    };

    const auto recorded = record({readyRow(projectSummary(1, "KV"), "/src/first"),
                                  readyRow(projectSummary(2, "WEB"), "/src/second")});

    // The same folder again with the new key; a second refusal in the run makes no further key.
    ASSERT_EQ(tool->count("setup"), 3u);
    EXPECT_EQ(tool->runs[0].key, "old-key");
    EXPECT_EQ(tool->runs[1].folder, "/src/first");
    EXPECT_EQ(tool->runs[1].key, "new-key");
    EXPECT_EQ(tool->runs[2].key, "new-key");
    const auto requests = transport->requests(HTTPMethod::post, "recording_keys");
    ASSERT_EQ(requests.size(), 1u);
    // Named after this computer, without its ".local".
    EXPECT_EQ(jsonBody(requests[0]), JSONValue::object({{"name", "Ada's laptop"}}));
    // The second folder's refusal does not delete the key made during this run; it stays kept for
    // the next one.
    EXPECT_EQ(storedKey(), "new-key");

    EXPECT_EQ(recorded.rows[0].state.kind, RowKind::recording);
    // With the run's one new key used up, the refusal becomes the general folder text, as there
    // are no words from the server to show.
    EXPECT_EQ(recorded.rows[1].state, RecordingRowState::problem(std::string(Copy::Recording::folderSetupFailed)));
}

TEST_F(AppModelRecordingTest, AKeyThatCannotBeMadeFailsTheRowsWithTheServersWords)
{
    enterWorkspace();
    // An empty kept key counts as none.
    keepKey("");
    // The server refuses to make a key. The message inside the error body is what the person
    // should read on the row.
    transport->answerAlways(
        HTTPMethod::post, "recording_keys",
        jsonAnswer(422, JSONValue::object({{"error", JSONValue::object({{"code", "limit"}, {"message", "Too many keys."}})}})));

    const auto recorded = record({readyRow(projectSummary(1, "KV"), "/src/kv")});
    EXPECT_EQ(recorded.rows[0].state, RecordingRowState::problem("Too many keys."));
    EXPECT_FALSE(recorded.message);
    EXPECT_EQ(transport->requests(HTTPMethod::post, "recording_keys").size(), 1u);

    // With no rows to fail, the server's words have to come back as the run's message instead.
    const auto clonesOnly = record({}, true);
    EXPECT_EQ(clonesOnly.message, "Too many keys.");
    // Without a key the tool isn't started at all, neither for a folder nor for the clone hook.
    EXPECT_TRUE(tool->runs.empty());

    // Refused mid-run with no new key to be had: that row fails, the item stays deleted, and the
    // next refusal in the run asks again.
    keepKey("old-key");
    tool->answerSetUp = refused;
    const auto renewalFailed = record({readyRow(projectSummary(1, "KV"), "/src/kv"),
                                       readyRow(projectSummary(2, "WEB"), "/src/web")});
    EXPECT_EQ(renewalFailed.rows[0].state, RecordingRowState::problem("Too many keys."));
    EXPECT_EQ(renewalFailed.rows[1].state, RecordingRowState::problem("Too many keys."));
    // Counts the whole test: one request for the single folder, one for the clones, and one for
    // each of the two refused rows, 1 + 1 + 2 = 4.
    EXPECT_EQ(transport->requests(HTTPMethod::post, "recording_keys").size(), 4u);
    EXPECT_FALSE(storedKey());
    // A tool that refuses the key has not taken on this server, so the server it records for stays
    // unknown.
    EXPECT_FALSE(model->recordingCLIServer());
}

TEST_F(AppModelRecordingTest, TheCloneHookAloneRenewsARefusedKeyOnce)
{
    enterWorkspace();
    answerKeyRequests("new-key");
    const SetupAnswerTemplate manualHook{"/templates", "manual", "Add the hook yourself."};
    const std::string clonesText(Copy::Recording::clonesSetupFailed);
    const std::optional<std::string> server = std::string(builtInServer);
    // `runs` is the number of tool runs expected for the clone hook: 1 when the first answer
    // settles it, 2 when a refusal leads to a second try with a new key. `server` is set only
    // where the tool ended by accepting a key.
    struct Case {
        std::string name;
        std::function<SetupAnswer(const FakeRecordingTool::Run&)> answer;
        std::size_t runs;
        std::optional<std::string> message;
        std::optional<std::string> server;
    };
    const std::vector<Case> cases = {
        {"set up", [&](const FakeRecordingTool::Run&) { return answerOf({}, false, manualHook); }, 1,
         "Add the hook yourself.", server},
        {"refused, then set up",
         [](const FakeRecordingTool::Run& run) { return run.key == "old-key" ? refused(run) : answerOf({}); }, 2,
         std::nullopt, server},
        {"refused twice", refused, 2, clonesText, std::nullopt},
        {"tool fails", [](const FakeRecordingTool::Run&) -> SetupAnswer { throw RecordingCLIError::failed(1, "boom"); },
         1, clonesText, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model and one tool. The log, the noted server and the key are put
        // back first, since an earlier case may have changed each of them and the counts are per
        // case.
        tool->runs.clear();
        model->recordingCLIServer().reset();
        keepKey("old-key");
        tool->answerSetUp = c.answer;

        const auto recorded = record({}, true);
        EXPECT_EQ(tool->count("template"), c.runs);
        EXPECT_EQ(recorded.message, c.message);
        EXPECT_EQ(model->recordingCLIServer(), c.server);
    }
}

TEST_F(AppModelRecordingTest, ARunKeepsToTheScopeItStartedIn)
{
    enterWorkspace();
    keepKey("kept-key");
    // Makes the tool take time, so the run is suspended in the middle and the company can change
    // under it.
    tool->takes = seconds(5);
    auto running = start(model->recordFolders({readyRow(projectSummary(1, "KV"), "/src/kv")}, false));
    run();
    EXPECT_EQ(model->recordingDonesInFlight(), 1);

    // The person switches company while the tool runs.
    signIn(9, 4);
    // Loads the memory of company 4, which the model now shows. The run still has to write under
    // company 3, where it started.
    model->loadRecordingMemory();
    advance(seconds(5));
    ASSERT_TRUE(running.done());

    EXPECT_TRUE(storedMemory(scope).folders.contains(1));
    EXPECT_TRUE(storedMemory({builtInServer, 9, 4}).folders.empty());
    // The folder belongs to company 3's memory. Showing it here would mix one company's folders
    // into another's.
    EXPECT_TRUE(model->macRecording().folders.empty());
    EXPECT_EQ(model->recordingDonesInFlight(), 0);
}

TEST_F(AppModelRecordingTest, OneProjectFolderAnswersWithItsProblemOnly)
{
    enterWorkspace();
    keepKey("kept-key");
    tool->answerSetUp = [](const FakeRecordingTool::Run& run) {
        if (run.folder == "/src/kv") return recordsFolder(run);
        return answerOf({folderLine(run.folder, SetupAnswerState::notARepository, std::nullopt, std::nullopt,
                                    "Not a git repository.")});
    };
    // Returns nothing on success and the row's problem text otherwise, so the caller needs no
    // rows. The folder and its problem go through the same tool answers as a full run.
    auto good = start(model->recordProjectFolder(projectSummary(1, "KV"), "/src/kv"));
    auto bad = start(model->recordProjectFolder(projectSummary(2, "WEB"), "/src/notes"));
    run();
    EXPECT_EQ(good.result(), std::nullopt);
    EXPECT_EQ(bad.result(), "Not a git repository.");
    // Choosing a folder for one Project does not ask for the clone hook along the way.
    EXPECT_FALSE(tool->runs[0].withTemplate);
}

TEST_F(AppModelRecordingTest, KeysAreKeptAndReused)
{
    enterWorkspace();
    answerKeyRequests("made-key");
    auto made = start(model->recordingKey(std::string(RecordingKey::service), keyAccount));
    run();
    EXPECT_EQ(made.result(), "made-key");
    EXPECT_EQ(storedKey(), "made-key");

    // The second call finds the key stored by the first, so the request count below stays at 1.
    auto kept = start(model->recordingKey(std::string(RecordingKey::service), keyAccount));
    run();
    EXPECT_EQ(kept.result(), "made-key");
    EXPECT_EQ(transport->requests(HTTPMethod::post, "recording_keys").size(), 1u);
}

// ---- Catch-up ---------------------------------------------------------------------------------

class AppModelCatchUpTest : public AppModelRecordingTest {
protected:
    // This Mac records Project 1 from /src/kv, last caught up `ago` before now.
    void rememberFolder(std::optional<std::chrono::system_clock::duration> ago, bool refusedKey = false)
    {
        MacRecording memory;
        memory.folders[1] = RecordedFolder{"/src/kv", "pre-push", false, std::nullopt};
        memory.refused = refusedKey;
        // Left unset it means never caught up. A negative `ago` puts the last catch-up in the
        // future, as after a clock was set back.
        if (ago) memory.lastCatchUp = wall->now() - *ago;
        defaults->setData(MacRecordingMemory::key(scope.server, 9, 3), *memory.storedData());
        // The model works from its loaded copy, so the stored data has to be loaded again. Enter
        // the workspace first: the data is written for company 3, and the load reads the current
        // scope.
        model->loadRecordingMemory();
    }

    // How many times the tool ran for one request.
    std::size_t catchUp(bool force, bool atLaunch)
    {
        // The tool's log grows over the whole test, so the difference is what tells whether this
        // one request ran it.
        const auto before = tool->count("sync");
        start(model->catchUpRecording(force, atLaunch));
        run();
        return tool->count("sync") - before;
    }
};

TEST_F(AppModelCatchUpTest, RunsOnlyWhenDue)
{
    enterWorkspace();
    struct Case {
        std::string name;
        std::optional<std::chrono::system_clock::duration> lastCatchUp;
        bool refusedKey;
        bool force;
        bool atLaunch;
        std::size_t runs;
    };
    // The limit is inclusive: 29 minutes is too soon, 30 is due. A time in the future counts as
    // due, or a clock set back would hold catch-ups off until it passed. A refused key blocks
    // ordinary requests even after an hour, but not the one at launch or a forced one.
    const std::vector<Case> cases = {
        {"29 minutes ago", minutes(29), false, false, false, 0},
        {"30 minutes ago", minutes(30), false, false, false, 1},
        {"never", std::nullopt, false, false, false, 1},
        {"in the future", -minutes(5), false, false, false, 1},
        {"refused", minutes(60), true, false, false, 0},
        {"refused, at launch", minutes(60), true, false, true, 1},
        {"refused, forced", minutes(1), true, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rememberFolder(c.lastCatchUp, c.refusedKey);
        EXPECT_EQ(catchUp(c.force, c.atLaunch), c.runs);
    }
    // A catch-up may take 300 seconds, five times what one folder's setup gets.
    EXPECT_EQ(tool->runs.back().timeLimit, seconds(300));
    EXPECT_EQ(tool->runs.back().server, builtInServer);
}

TEST_F(AppModelCatchUpTest, TheLoopCatchesUpAtLaunchThenEveryHalfHourWhenDue)
{
    enterWorkspace();
    // Nothing on record: only the pass at launch runs the tool.
    model->restartRecording();
    run();
    EXPECT_EQ(tool->count("sync"), 1u);
    // Half an hour passes, but there is no folder on record, so the loop's pass leaves the tool
    // alone.
    advance(seconds(1800));
    EXPECT_EQ(tool->count("sync"), 1u);

    // With a folder, the next pass runs once the last catch-up is half an hour old.
    tool->answerSync = [](const FakeRecordingTool::Run&) {
        SyncAnswer answer;
        answer.folders = {SyncAnswerLine{"/src/kv", "KV", SyncAnswerState::caughtUp, std::nullopt, 0, false}};
        return answer;
    };
    // Sets the last catch-up to this very moment. The wall clock then moves on by 1800 seconds
    // before the loop is woken, so the pass finds the catch-up exactly 30 minutes old and due.
    rememberFolder(std::chrono::system_clock::duration::zero());
    wall->advance(seconds(1800));
    advance(seconds(1800));
    EXPECT_EQ(tool->count("sync"), 2u);

    // A restart ends the loop it replaces; sign-out ends the new one.
    const auto replaced = *model->recordingCatchUp();
    model->restartRecording();
    run();
    EXPECT_TRUE(replaced.done());
    model->signOut();
    EXPECT_FALSE(model->recordingCatchUp());
    wall->advance(seconds(7200));
    advance(seconds(7200));
    // Two hours would have held four more passes. The restart added no run either, as the catch-up
    // before it was still fresh.
    EXPECT_EQ(tool->count("sync"), 2u);
}

TEST_F(AppModelCatchUpTest, OneCatchUpRunsAtATime)
{
    enterWorkspace();
    rememberFolder(std::nullopt);
    // Each catch-up now lasts ten seconds, which leaves time to make further requests while one is
    // under way.
    tool->takes = seconds(10);
    auto first = start(model->catchUpRecording(true, false));
    run();
    // While it runs: an unforced request is dropped, a forced one waits, and a later forced one
    // takes its place.
    auto dropped = start(model->catchUpRecording(false, true));
    auto replaced = start(model->catchUpRecording(true, false));
    auto kept = start(model->catchUpRecording(true, false));
    run();
    // None of the three callers is held up, not even the one whose request is kept. The catch-up
    // already running takes that request over.
    EXPECT_TRUE(dropped.done());
    EXPECT_TRUE(replaced.done());
    EXPECT_TRUE(kept.done());
    EXPECT_EQ(tool->count("sync"), 1u);

    advance(seconds(10));
    // At ten seconds the first run is over and the kept request starts within the same task, so
    // `first` ends at twenty. The replaced request adds no third run.
    EXPECT_FALSE(first.done());
    EXPECT_EQ(tool->count("sync"), 2u);
    advance(seconds(10));
    EXPECT_TRUE(first.done());
    EXPECT_EQ(tool->count("sync"), 2u);
}

TEST_F(AppModelCatchUpTest, ARestartWaitsForTheCatchUpUnderWayAndAForcedOneFollowsIt)
{
    enterWorkspace();
    rememberFolder(std::nullopt);
    tool->takes = seconds(10);
    model->restartRecording();
    run();
    ASSERT_EQ(tool->count("sync"), 1u);
    // Ends the first loop while its tool run is still going. The new loop's pass at launch has to
    // wait for that run instead of starting a second one beside it.
    model->restartRecording();
    run();
    auto forced = start(model->catchUpRecording(true, false));
    run();
    EXPECT_EQ(tool->count("sync"), 1u) << "nothing starts beside the tool still running";
    advance(seconds(10));
    EXPECT_EQ(tool->count("sync"), 2u) << "the forced catch-up follows it";
    advance(seconds(10));
    EXPECT_TRUE(forced.done());
    // The launch pass of the new loop and the forced request both came while the tool was busy,
    // yet together they lead to one more run, not two.
    EXPECT_EQ(tool->count("sync"), 2u);
}

TEST_F(AppModelCatchUpTest, AnswersForAnotherServerOrRacingASetupAreNotApplied)
{
    enterWorkspace();
    rememberFolder(minutes(60));
    const auto before = model->macRecording();
    SyncAnswer gone;
    gone.folders = {SyncAnswerLine{"/src/kv", std::nullopt, SyncAnswerState::gone, std::nullopt, 0, false}};

    auto otherServer = gone;
    otherServer.server = "https://elsewhere.test";
    // The last argument is the generation at the time the catch-up was asked for. It matches here,
    // so the other server alone keeps the folder from being forgotten; the server itself is still
    // noted.
    model->applyCatchUp(otherServer, scope, 0);
    EXPECT_EQ(model->macRecording(), before);
    EXPECT_EQ(model->recordingCLIServer(), "https://elsewhere.test");

    // A setup run under way, or one that moved the generation on, drops the answer whole.
    model->recordingDonesInFlight() = 1;
    model->recordingGeneration() = 1;
    // The generation matches this time, but a setup is under way. The next call is the reverse: no
    // setup, but generation 0 against the model's 1. Either is enough, because the answer may
    // predate a folder just set up.
    model->applyCatchUp(gone, scope, 1);
    model->recordingDonesInFlight() = 0;
    model->applyCatchUp(gone, scope, 0);
    EXPECT_EQ(model->macRecording(), before);
    EXPECT_EQ(model->recordingCLIServer(), "https://elsewhere.test");

    // The app's own server with a trailing "/" is the same server; the gone folder is forgotten.
    auto sameServer = gone;
    sameServer.server = std::string(builtInServer) + "/";
    model->applyCatchUp(sameServer, scope, 1);
    EXPECT_TRUE(model->macRecording().folders.empty());
    // An applied answer also moves the time of the last catch-up, from which the next half hour is
    // counted.
    EXPECT_EQ(model->macRecording().lastCatchUp, wall->now());
    EXPECT_EQ(storedMemory(scope), model->macRecording());
}

TEST_F(AppModelCatchUpTest, ARefusedAnswerDeletesTheKeyAndStopsRecordingWhenFoldersWereKept)
{
    enterWorkspace();
    SyncAnswer refusedAnswer;
    refusedAnswer.folders = {SyncAnswerLine{"/src/kv", "KV", SyncAnswerState::waiting, std::nullopt, 2, false}};
    refusedAnswer.refused = true;
    refusedAnswer.server = builtInServer;

    // No folder on record: the key goes, recording is not marked stopped.
    keepKey("kept-key");
    // With no folder recorded there is nothing to stop, so telling the person that recording
    // stopped would be wrong.
    model->applyCatchUp(refusedAnswer, scope, 0);
    EXPECT_FALSE(storedKey());
    EXPECT_FALSE(model->macRecording().refused);

    // The first answer deleted the key, so it is planted again; otherwise the check below would
    // pass without a second deletion.
    keepKey("kept-key");
    rememberFolder(minutes(60));
    model->applyCatchUp(refusedAnswer, scope, 0);
    EXPECT_FALSE(storedKey());
    EXPECT_TRUE(model->macRecording().refused);
    EXPECT_TRUE(storedMemory(scope).refused);
    // The refusal reaches the person through this line, which now reports that recording stopped.
    const auto line = model->recordingFinishLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kind, FinishLine<ProjectSummary>::Kind::stopped);
}

TEST_F(AppModelCatchUpTest, AdoptsAFolderWhoseLinkFileNamesAProjectOfThisCompany)
{
    enterWorkspace();
    model->store()->setProjects({projectSummary(1, "KV"), projectSummary(2, "OPS", ProjectRole::guest)});
    // Written in lower case on purpose: the link file says "kv", the Project's key is "KV", and
    // they have to match.
    const auto kv = linkedRepository(folder.path() / "kv", "kv");
    const auto ops = linkedRepository(folder.path() / "ops", "OPS");
    const auto wrongMarker = linkedRepository(folder.path() / "wrong", "OPS");
    SyncAnswer answer;
    // The folder with the wrong link file comes first and claims KV. If the tool's word were
    // enough, it would take Project 1 before the right folder at the end was looked at.
    answer.folders = {SyncAnswerLine{wrongMarker, "KV", SyncAnswerState::caughtUp, std::nullopt, 0, false},
                      SyncAnswerLine{ops, "OPS", SyncAnswerState::caughtUp, std::nullopt, 0, false},
                      SyncAnswerLine{kv, "KV", SyncAnswerState::caughtUp, std::nullopt, 0, false}};
    answer.server = builtInServer;

    tool->answerSync = [&](const FakeRecordingTool::Run&) { return answer; };
    // Forced, as no folder is on record yet; this is how a folder set up outside the app comes to
    // be remembered.
    EXPECT_EQ(catchUp(true, false), 1u);
    // Only the member's Project whose folder's link file names it; a guest's Project never.
    EXPECT_EQ(model->macRecording().folders,
              (std::map<std::int64_t, RecordedFolder>{{1, RecordedFolder{kv, std::nullopt, false, std::nullopt}}}));
    EXPECT_EQ(storedMemory(scope), model->macRecording());

    // For a scope that is no longer current the memory is stored, not shown.
    const RecordingScope otherCompany{builtInServer, 9, 4};
    // Company 4 gets its catch-up time but none of the folders, and the memory shown for company 3
    // keeps the one it adopted.
    model->applyCatchUp(answer, otherCompany, 0);
    EXPECT_TRUE(storedMemory(otherCompany).folders.empty());
    EXPECT_TRUE(storedMemory(otherCompany).lastCatchUp);
    EXPECT_EQ(model->macRecording().folders.size(), 1u);
}

TEST_F(AppModelCatchUpTest, AFailedToolRunLeavesNoTrace)
{
    enterWorkspace();
    rememberFolder(std::nullopt);
    const auto before = model->macRecording();
    tool->answerSync = [](const FakeRecordingTool::Run&) -> SyncAnswer { throw RecordingCLIError::timedOut(); };
    EXPECT_EQ(catchUp(true, false), 1u);
    // The time of the last catch-up isn't moved either, so the failed attempt does not count as
    // one and a catch-up stays due.
    EXPECT_EQ(model->macRecording(), before);
    EXPECT_EQ(storedMemory(scope), before);
    EXPECT_FALSE(model->recordingCLIServer());
    // The failure does not block the next one.
    EXPECT_EQ(catchUp(true, false), 1u);
}

// ---- Memory, offers and arrivals ------------------------------------------------------------

TEST_F(AppModelRecordingTest, SampleDataSkipsEverySampleProjectAndRunsNoLoop)
{
    signIn();
    model->setIsSample(true);
    model->setPhase(app::AppPhase::workspace);
    model->restartRecording();
    run();

    std::set<std::int64_t> sampleIds;
    for (const auto& project : SampleData::projects()) sampleIds.insert(project.id);
    // Guards the next check: with no sample Projects at all, two empty sets would compare equal
    // and prove nothing.
    EXPECT_FALSE(sampleIds.empty());
    EXPECT_EQ(model->macRecording().skipped, sampleIds);
    EXPECT_FALSE(model->recordingCatchUp());
    // The tool is present and the phase is the workspace, so it is the sample data that rules
    // recording out.
    EXPECT_FALSE(model->canRecordThisMac());
    EXPECT_FALSE(model->recordingFinishLine());
    EXPECT_TRUE(tool->runs.empty());
}

TEST_F(AppModelRecordingTest, OffersRecordingOnlyToMembersInTheWorkspaceWithTheTool)
{
    struct Case {
        std::string name;
        bool workspace;
        CompanyRole role;
        bool hasTool;
        bool offered;
    };
    // Each case after the first takes away one condition, so a failure points at the condition
    // that was ignored.
    const std::vector<Case> cases = {
        {"member", true, CompanyRole::member, true, true},
        {"guest", true, CompanyRole::guest, true, false},
        {"signed out", false, CompanyRole::member, true, false},
        {"no tool", true, CompanyRole::member, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolExecutable = c.hasTool ? std::optional(fs::path("/opt/kestrove/bin/kestrove")) : std::nullopt;
        rebuild();
        signIn(9, 3, c.role);
        // The case without the workspace is signed in like the others; just the phase is left as
        // the new model has it.
        if (c.workspace) model->setPhase(app::AppPhase::workspace);
        EXPECT_EQ(model->canRecordThisMac(), c.offered);
    }
}

TEST_F(AppModelRecordingTest, RowsAndTheFinishLineFollowTheMemory)
{
    enterWorkspace();
    auto archived = projectSummary(4, "OLD");
    archived.archivedAt = wall->now();
    // Projects 1, 2 and 6 should give rows. Project 3 drops out by its role, 4 because it is
    // archived and 5 because it has no repository remote.
    model->store()->setProjects({projectSummary(1, "KV"), projectSummary(2, "WEB", ProjectRole::lead),
                                 projectSummary(3, "OPS", ProjectRole::admin), archived,
                                 projectSummary(5, "DOC", ProjectRole::member, std::nullopt), projectSummary(6, "APP")});
    const auto web = linkedRepository(folder.path() / "web", "WEB");
    // Linked but not yet recorded: the folder is known, so the row is ready rather than in need of
    // a folder.
    LinkedFolders{defaults}.link(web, 2);
    model->skipRecording(6, scope);

    std::vector<std::pair<std::int64_t, RowKind>> rows;
    for (const auto& row : model->recordingRows()) rows.emplace_back(row.project.id, row.state.kind);
    EXPECT_EQ(rows, (std::vector<std::pair<std::int64_t, RowKind>>{
                        {1, RowKind::needsFolder}, {2, RowKind::ready}, {6, RowKind::skipped}}));

    const auto line = model->recordingFinishLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kind, FinishLine<ProjectSummary>::Kind::needFolders);
    std::vector<std::int64_t> needing;
    for (const auto& project : line->projects) needing.push_back(project.id);
    // The line counts the ready Project 2 along with Project 1, since neither is recorded yet.
    // Project 6 was skipped and is left out.
    EXPECT_EQ(needing, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(AppModelRecordingTest, ArrivalsAreRememberedPerScope)
{
    enterWorkspace();
    {
        AppChangeRecorder changes(*model);
        // This signal is not one of waiting, so it must neither announce a change nor write
        // anything to the user defaults.
        model->noteWaitingArrival(1, RecordingSignal::plain(RecordingSignal::Kind::notThisMac));
        EXPECT_EQ(changes.count(app::AppProperty::arrivals), 0u);
        EXPECT_FALSE(defaults->data(ArrivalMemory::key(builtInServer, 9, 3)));
    }

    model->noteWaitingArrival(1, RecordingSignal::plain(RecordingSignal::Kind::waitingForPush));
    model->noteWaitingArrival(2, RecordingSignal::plain(RecordingSignal::Kind::waitingForDesign));
    // Celebrating moves Project 1 out of the waiting set into the celebrated one, while Project 2
    // goes on waiting.
    model->celebrateArrival(1);
    EXPECT_EQ(model->arrivals(), (ArrivalMemory{{2}, {1}}));

    // The next run reads them back, for this scope only.
    rebuild();
    enterWorkspace();
    model->loadRecordingMemory();
    EXPECT_EQ(model->arrivals(), (ArrivalMemory{{2}, {1}}));
    // The same user in company 4 starts with nothing, although company 3's arrivals lie in the
    // same user defaults.
    enterWorkspace(CompanyRole::member, 4);
    model->loadRecordingMemory();
    EXPECT_EQ(model->arrivals(), ArrivalMemory{});
}

} // namespace
} // namespace kestrove::test
