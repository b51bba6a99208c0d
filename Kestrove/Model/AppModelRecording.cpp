/*
 * Sets up project folders for recording by running the bundled tool with a recording key, and
 * keeps the per-scope memory of what is set up or skipped up to date through periodic catch-up
 * runs. Setup goes from recordFolders through setUpFolders, which gets a key, runs the tool folder
 * by folder and records the answers. Catch-up goes from restartRecording's loop through
 * catchUpRecording to applyCatchUp. The two meet in a count of setups under way and a generation
 * number, which let a catch-up answer be dropped when a setup overlapped it.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Model/RecordingBridge.h"
#include "Kestrove/Platform/BundledTool.h"
#include "Kestrove/Platform/ComputerName.h"
#include "Kestrove/Platform/KeychainTokenStore.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/API/API.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "KestroveKit/Records/RecordingRow.h"
#include "KestroveKit/Records/RecordingSignal.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"

#include <QPointer>

// The tool runs, the key request and the catch-up all await; the model may be gone or its
// server, person or company changed by the time they end. So each holds the model weakly, and
// what it remembers goes to the scope the work started with.
namespace kestrove::app {

namespace {

namespace fs = std::filesystem;
using Row = RecordingRow<ProjectSummary>;

// Handed to the bridge for each tool run separately, so a setup of several folders can take longer
// than this in total.
constexpr std::chrono::milliseconds setupTimeLimit = std::chrono::seconds(60);
constexpr std::chrono::milliseconds syncTimeLimit = std::chrono::seconds(300);

} // namespace

namespace {

// ---- The process's own seams, where the environment names none

std::optional<fs::path> toolExecutable(const AppModelEnvironment& environment)
{
    if (environment.bundledTool) return environment.bundledTool->toolExecutable();
    // Looked up once per process, including the answer that there is none; a tool that appears
    // later is not noticed until the next start.
    static const std::optional<fs::path> installed = InstalledBundledTool().toolExecutable();
    return installed;
}

fs::path appExecutable(const AppModelEnvironment& environment)
{
    return environment.bundledTool ? environment.bundledTool->appExecutable() : InstalledBundledTool().appExecutable();
}

std::shared_ptr<const RecordingBridge> bridge(const AppModelEnvironment& environment)
{
    if (environment.recordingBridge) return environment.recordingBridge;
    static const auto tool = std::make_shared<const ToolRecordingBridge>();
    return tool;
}

std::shared_ptr<platform::SecretStore> secrets(const AppModelEnvironment& environment)
{
    return environment.secrets ? environment.secrets : KeychainTokenStore::processSecrets();
}

std::string computerName(const AppModelEnvironment& environment)
{
    return environment.computerName ? environment.computerName->name() : HostComputerName().name();
}

// ---- The recording key's item

std::string keyAccount(const RecordingScope& scope)
{
    // The key belongs to a server and a person, not to a company, whereas the memory key below
    // includes the company. One kept key therefore serves all companies of that person on the
    // server, so removing it affects them all.
    return RecordingKey::account(scope.server, scope.userId);
}

KeychainTokenStore keyItem(std::shared_ptr<platform::SecretStore> store, std::string service, std::string account)
{
    return KeychainTokenStore(std::move(service), std::move(account), std::move(store));
}

// ---- This Mac's memory of one scope, in the user defaults

std::string memoryKey(const RecordingScope& scope)
{
    return MacRecordingMemory::key(scope.server, scope.userId, scope.companyId);
}

// Loads the scope's stored memory, changes it, stores it, and shows it while the scope is current.
template <class Change>
void changeMemory(AppModel& model, const RecordingScope& scope, Change change)
{
    auto& defaults = *model.defaults();
    // Starts from the stored memory, not from the model's macRecording, because the scope may no
    // longer be the current one. The change then lands under the scope the work began with, and
    // the screen is left alone if the person has moved on.
    auto memory = MacRecording::fromStoredData(defaults.data(memoryKey(scope)));
    change(memory);
    if (const auto data = memory.storedData()) defaults.setData(memoryKey(scope), *data);
    if (model.recordingScope() == scope) model.setMacRecording(std::move(memory));
}

// `change` answers whether it changed the memory; only a change is shown and stored.
template <class Change>
void changeArrivals(AppModel& model, Change change)
{
    const auto scope = model.recordingScope();
    if (!scope) return;
    auto arrivals = model.arrivals();
    // Works on a copy, so a refused change leaves both the model and the defaults as they were.
    // Without a scope there is nowhere to keep arrivals, and the change is not even tried.
    if (!change(arrivals)) return;
    arrivals.save(scope->server, scope->userId, scope->companyId, *model.defaults());
    model.setArrivals(std::move(arrivals));
}

// The Project key a folder's link file names; none when the folder is no repository.
std::optional<std::string> linkedKey(const std::string& path)
{
    try {
        const auto read = RepositoryFolder::read(path);
        // Both a read that yields something other than a folder and one that throws end as no key,
        // so one unreadable folder does not stop the catch-up that asks for it.
        if (const auto* folder = std::get_if<RepositoryFolder>(&read)) return folder->linkedKey;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A failure's text for the person: a workspace error's own message, else `fallback` (the tool's
// own error output is not shown).
std::string problemText(const std::exception_ptr& failure, std::string_view fallback)
{
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be
        // null, so callers test the failure first.
        std::rethrow_exception(failure);
    } catch (const WorkspaceError& error) {
        return error.message();
    } catch (...) {
        return std::string(fallback);
    }
}

// ---- Setup runs

// Counts a setup run as under way for as long as it lasts, however it ends.
class SetupRunCount {
public:
    // The generation moves at both ends of the run, so a catch-up that began before or during it
    // can be told apart. If a catch-up noted 4, the setup's start makes it 5 and its end 6;
    // applyCatchUp then finds 6 instead of 4 and drops the answer, even though no setup is under
    // way any more.
    explicit SetupRunCount(QPointer<AppModel> model) : model_(std::move(model))
    {
        ++model_->recordingDonesInFlight();
        ++model_->recordingGeneration();
    }
    ~SetupRunCount()
    {
        // The run may outlive the model, and then there are no counters left to adjust.
        if (!model_) return;
        --model_->recordingDonesInFlight();
        ++model_->recordingGeneration();
    }
    // A copy would count the run down twice while it was counted up once.
    SetupRunCount(const SetupRunCount&) = delete;
    SetupRunCount& operator=(const SetupRunCount&) = delete;

private:
    QPointer<AppModel> model_;
};

// What a setup run needs from the environment, resolved before the first await. The bridge and the
// secret store are shared so that they stay alive for the run even if the model goes.
struct SetupRun {
    QPointer<AppModel> model;
    std::shared_ptr<const RecordingBridge> bridge;
    std::shared_ptr<platform::SecretStore> secrets;
    fs::path appExecutable;
};

Task<void> forcedCatchUp(QPointer<AppModel> model)
{
    if (model) co_await model->catchUpRecording(true, false);
}

// A task's value, or what it threw; a cancellation still ends the caller.
template <class T>
struct Outcome {
    // After captured returns, exactly one of the two is set. That is why code that has ruled out a
    // failure may dereference the value without a further test.
    std::optional<T> value;
    std::exception_ptr failure;
};

template <class T>
Task<Outcome<T>> captured(Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (const Cancelled&) {
        // A cancellation must unwind the whole run. Kept as a failure, it would show up as a
        // folder's problem and the loop would go on to the next folder.
        throw;
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// One setup of the tool with a key.
using ToolRun = std::function<Task<SetupAnswer>(std::string key)>;

// The setup's outcome, and the key made on the way when the server refused the first one.
struct Renewal {
    Outcome<SetupAnswer> setup;
    std::optional<std::string> madeKey;
};

// Runs the setup; when the server refuses the key and `mayRenew`, forgets the kept key, makes a
// new one and runs the same setup once more with it, whatever that answer says.
Task<Renewal> setUpRenewing(SetupRun run, std::string service, std::string account, std::string key, bool mayRenew,
                            ToolRun setUp)
{
    Renewal renewal;
    renewal.setup = co_await captured(setUp(key));
    const auto& answer = renewal.setup.value;
    // The first outcome stands when the run threw, when the key was accepted, when the caller's
    // one renewal is used up, or when the model, which makes the new key, is gone.
    if (!answer || answer->refused != true || !mayRenew || !run.model) co_return renewal;
    // Removed before a new key is requested, so that if making or saving the new one fails,
    // recordingKey does not load the refused key again on a later run.
    keyItem(run.secrets, service, account).remove();
    auto made = co_await captured(run.model->makeRecordingKey(service, account));
    if (made.failure) {
        // The failure to make a key replaces the refusal, so the person reads why no key could be
        // made. madeKey stays empty, which leaves the caller's renewal unused for the next folder.
        renewal.setup = {std::nullopt, made.failure};
        co_return renewal;
    }
    renewal.madeKey = std::move(made.value);
    renewal.setup = co_await captured(setUp(*renewal.madeKey));
    co_return renewal;
}

// Works in one of three ways. With no ready rows and no template wanted, it just remembers the
// skipped ones; with a template but no ready rows, it sets up clones alone; otherwise it sets up
// the ready folders one after another. Rows of other kinds come back unchanged, and the number and
// order of rows stay the same, which setUpOneFolder relies on.
Task<RecordedFolders> setUpFolders(SetupRun run, std::vector<Row> rows, bool withTemplate)
{
    RecordedFolders result{std::move(rows), std::nullopt};
    auto& model = run.model;
    if (!model) co_return result;
    // Taken once, before any await. The key account, the recorded memory and the server noted
    // below all use this scope, even if the person switches company during the run.
    const auto scope = model->recordingScope();
    if (!scope) co_return result;
    // Lives until the coroutine ends, so the setup counts as under way across all the awaits
    // below, including the early returns.
    const SetupRunCount count(model);

    std::vector<std::int64_t> skipped;
    std::vector<std::size_t> ready;
    for (std::size_t index = 0; index < result.rows.size(); ++index) {
        const auto kind = result.rows[index].state.kind;
        if (kind == RecordingRowState::Kind::skipped) skipped.push_back(result.rows[index].project.id);
        if (kind == RecordingRowState::Kind::ready) ready.push_back(index);
    }
    // Comes before the checks on the tool and the key, so a choice to skip is remembered even when
    // nothing can be set up.
    if (!skipped.empty()) model->skipRecordings(skipped, *scope);
    if (ready.empty() && !withTemplate) co_return result;

    // Every ready row fails alike; the message speaks only when no row could.
    const auto failEveryRow = [&](const std::string& rowText, const std::string& messageText) {
        for (const std::size_t index : ready) result.rows[index].state = RecordingRowState::problem(rowText);
        if (ready.empty()) result.message = messageText;
    };
    // This check and the one for the tool come before the key is fetched, because fetching may ask
    // the server to make a new key, which would be of no use to a tool that cannot run.
    if (RecordingCLI::locationProblem(run.appExecutable)) {
        const std::string text(Copy::Recording::cannotRecordFromHere);
        failEveryRow(text, text);
        co_return result;
    }
    const auto cli = model->recordingCLI();
    if (!cli) {
        failEveryRow(std::string(Copy::Recording::folderSetupFailed), std::string(Copy::Recording::clonesSetupFailed));
        co_return result;
    }

    const std::string service(RecordingKey::service);
    const std::string account = keyAccount(*scope);
    auto kept = co_await captured(model->recordingKey(service, account));
    // The model can go during any await, and this reference to the weak pointer then reads null.
    // The same test therefore follows each await before the model is touched again.
    if (!model) co_return result;
    if (kept.failure) {
        failEveryRow(problemText(kept.failure, Copy::Recording::folderSetupFailed),
                     problemText(kept.failure, Copy::Recording::clonesSetupFailed));
        co_return result;
    }
    std::string key = std::move(*kept.value);

    if (ready.empty()) {
        // Everything the run needs is captured by value and the key is a parameter, so
        // setUpRenewing can call the same setup a second time with another key.
        const ToolRun setUpClones = [bridge = run.bridge, cli = *cli](std::string key) {
            return bridge->setUpTemplate(cli, std::move(key), setupTimeLimit);
        };
        const auto renewal = co_await setUpRenewing(run, service, account, key, true, setUpClones);
        if (!model) co_return result;
        const auto& answer = renewal.setup.value;
        if (renewal.setup.failure) {
            result.message = problemText(renewal.setup.failure, Copy::Recording::clonesSetupFailed);
        } else if (answer->refused == true) {
            result.message = std::string(Copy::Recording::clonesSetupFailed);
        } else {
            model->recordingCLIServer() = scope->server;
            // A template that was set up without a problem, or an answer without a template part,
            // leaves the message empty; a message here means something went wrong.
            result.message = answer->template_ ? answer->template_->problem() : std::nullopt;
        }
        co_return result;
    }

    // One new key per run at most: a second refusal keeps the answer it got.
    bool renewed = false;
    bool anySetUp = false;
    // The folders go one at a time because a key renewed for one is used for those after it. With
    // three ready folders and the first refused, a new key is made and the first is tried again;
    // the second and third start with the new key, and a refusal of the second is final.
    for (const std::size_t index : ready) {
        // The reference stays valid across the awaits because the rows are not added to or removed
        // during the loop.
        Row& row = result.rows[index];
        // Only the first folder asks for the clone hook, whatever becomes of it.
        const bool carriesTemplate = withTemplate && index == ready.front();
        const ToolRun setUpFolder = [bridge = run.bridge, cli = *cli, folder = fs::path(row.state.path),
                                     remote = row.project.repositoryRemote, carriesTemplate](std::string key) {
            return bridge->setUp(cli, folder, std::move(key), remote, carriesTemplate, setupTimeLimit);
        };
        const auto renewal = co_await setUpRenewing(run, service, account, key, !renewed, setUpFolder);
        if (!model) co_return result;
        if (renewal.madeKey) {
            // Set as soon as a new key was made, even if the second attempt with it failed, since
            // the old one has already been forgotten.
            key = *renewal.madeKey;
            renewed = true;
        }
        // A failure marks this row alone and the loop goes on, so one bad folder does not keep the
        // rest from being set up.
        if (renewal.setup.failure) {
            row.state = RecordingRowState::problem(problemText(renewal.setup.failure, Copy::Recording::folderSetupFailed));
            continue;
        }
        const auto& answer = renewal.setup.value;
        if (answer->refused != true) model->recordingCLIServer() = scope->server;
        if (carriesTemplate) result.message = answer->template_ ? answer->template_->problem() : std::nullopt;
        std::optional<SetupAnswerLine> line;
        // One folder was asked for, so the first line is its answer. An answer without lines is
        // passed on as none, and nothing is recorded for it in the memory.
        if (!answer->folders.empty()) line = answer->folders.front();
        row.state = Row::stateFromAnswer(line, row.project.key);
        if (line && row.state.isSetUp()) {
            changeMemory(*model, *scope, [&](MacRecording& memory) { memory.record(*line, row.project.id); });
            anySetUp = true;
        }
    }
    // Started once after the loop rather than per folder, and not awaited, so the rows are
    // returned without waiting for the sync.
    if (anySetUp) spawn(model->executor(), forcedCatchUp(model));
    co_return result;
}

Task<std::optional<std::string>> setUpOneFolder(QPointer<AppModel> model, ProjectSummary project, std::string path)
{
    if (!model) co_return std::nullopt;
    std::vector<Row> rows{Row{std::move(project), RecordingRowState::ready(std::move(path))}};
    const auto recorded = co_await model->recordFolders(std::move(rows), false);
    const auto& state = recorded.rows.front().state;
    // Text comes back only for a row in the problem state. None therefore does not prove the
    // folder was set up: it is also the answer when there was no scope or the model had gone.
    if (state.kind == RecordingRowState::Kind::problem) co_return state.message;
    co_return std::nullopt;
}

Task<std::string> makeKey(std::shared_ptr<WorkspaceStore> store, std::shared_ptr<platform::SecretStore> secrets,
                          std::string service, std::string account, std::string name)
{
    const MadeRecordingKey made = co_await store->makeRecordingKey(std::move(name));
    try {
        keyItem(std::move(secrets), std::move(service), std::move(account)).save(made.key);
    } catch (const std::exception&) {
        // Kept or not, this run goes on with the key; a later one asks for another.
    }
    co_return made.key;
}

// Wraps a key that is already at hand in a task, so recordingKey can return the same type whether
// it found a key or has to make one.
Task<std::string> keptKey(std::string key)
{
    co_return key;
}

// ---- Catch-up

Task<SyncAnswer> syncAlone(std::shared_ptr<const RecordingBridge> bridge, RecordingCLI cli)
{
    co_return co_await bridge->sync(std::move(cli), syncTimeLimit);
}

// Turns waiting for a spawned task's handle into a task of its own, the form captured takes.
Task<SyncAnswer> awaited(TaskHandle<SyncAnswer> syncing)
{
    co_return co_await syncing;
}

Task<void> catchUpJob(QPointer<AppModel> model, RecordingCLI cli, RecordingScope scope,
                      std::shared_ptr<const RecordingBridge> bridge)
{
    if (!model) co_return;
    // Read before the tool starts; read afterwards, it would already include a setup that began
    // meanwhile, and the stale answer would pass applyCatchUp's comparison.
    const std::int64_t generation = model->recordingGeneration();
    // The tool runs in a task of its own (holding the bridge), whoever stops waiting for it.
    const auto syncing = spawn(model->executor(), syncAlone(std::move(bridge), std::move(cli)));
    const auto synced = co_await captured(awaited(syncing));
    // A failed run leaves no trace; the next due pass tries again.
    if (synced.failure || !model) co_return;
    model->applyCatchUp(*synced.value, scope, generation);
}

Task<void> catchUpLoop(QPointer<AppModel> model)
{
    // Just the first pass counts as the launch pass. The pause starts after the pass has been
    // awaited, and the loop ends when the model is found gone or restartRecording cancels it.
    for (bool atLaunch = true; model; atLaunch = false) {
        co_await model->catchUpRecording(false, atLaunch);
        co_await sleepFor(MacRecording::catchUpInterval);
    }
}

} // namespace

// ---- Scope and tool

std::optional<RecordingCLI> AppModel::recordingCLI() const
{
    const State& s = *state_;
    if (s.isSample) return std::nullopt;
    const auto tool = toolExecutable(s.environment);
    if (!tool) return std::nullopt;
    return RecordingCLI{*tool, s.serverURL};
}

std::optional<RecordingScope> AppModel::recordingScope() const
{
    // There is no scope in the sample, without an account or without a current company, and
    // callers treat none as nothing to record or store. The three parts together are compared to
    // tell whether work begun earlier still belongs to what is on screen.
    const State& s = *state_;
    if (s.isSample) return std::nullopt;
    const auto& account = s.store->account();
    const auto& company = s.store->currentCompany();
    if (!account || !company) return std::nullopt;
    return RecordingScope{s.serverURL, account->id, company->id};
}

bool AppModel::canRecordThisMac() const
{
    return state_->phase == Phase::workspace && recordingCLI() && recordingScope() && !isGuest();
}

std::vector<RecordingRow<ProjectSummary>> AppModel::recordingRows() const
{
    const LinkedFolders linked{state_->environment.defaults};
    return Row::rows(state_->store->projects(), state_->macRecording,
                     [&linked](const ProjectSummary& project) -> std::optional<std::string> {
                         const auto folder = linked.folder(project.id, project.key);
                         if (!folder) return std::nullopt;
                         return folder->string();
                     });
}

// ---- Setting folders up

Task<RecordedFolders> AppModel::recordFolders(std::vector<RecordingRow<ProjectSummary>> rows, bool withTemplate)
{
    // Not a coroutine itself: it reads the environment now and hands over owned values, so the
    // running setup does not depend on this object staying alive. The other members that return
    // tasks are built the same way.
    const auto& environment = state_->environment;
    SetupRun run{QPointer<AppModel>(this), bridge(environment), secrets(environment), appExecutable(environment)};
    return setUpFolders(std::move(run), std::move(rows), withTemplate);
}

Task<std::optional<std::string>> AppModel::recordProjectFolder(ProjectSummary project, std::string folderPath)
{
    return setUpOneFolder(QPointer<AppModel>(this), std::move(project), std::move(folderPath));
}

void AppModel::skipRecording(std::int64_t projectId, const RecordingScope& scope)
{
    skipRecordings({projectId}, scope);
}

// The scope is a parameter because a setup may still be running for a company that is no longer
// the current one.
void AppModel::skipRecordings(const std::vector<std::int64_t>& projectIds, const RecordingScope& scope)
{
    changeMemory(*this, scope, [&projectIds](MacRecording& memory) {
        for (const auto id : projectIds) memory.skip(id);
    });
}

Task<std::string> AppModel::recordingKey(std::string service, std::string account)
{
    KeychainTokenStore item(service, account, secrets(state_->environment));
    // An empty stored key counts as none, so a new one is made rather than handing the tool a
    // blank key.
    if (auto key = item.load(); key && !key->empty()) return keptKey(std::move(*key));
    return makeRecordingKey(std::move(service), std::move(account));
}

Task<std::string> AppModel::makeRecordingKey(std::string service, std::string account)
{
    const auto& environment = state_->environment;
    return makeKey(state_->store, secrets(environment), std::move(service), std::move(account),
                   RecordingKey::computerName(computerName(environment)));
}

// ---- Memory and catch-up

void AppModel::loadRecordingMemory()
{
    const State& s = *state_;
    const auto scope = recordingScope();
    if (!scope) {
        MacRecording memory;
        // Sample Projects never ask for folders.
        if (s.isSample)
            for (const auto& project : SampleData::projects()) memory.skipped.insert(project.id);
        setMacRecording(std::move(memory));
        setArrivals({});
        return;
    }
    setArrivals(ArrivalMemory::load(scope->server, scope->userId, scope->companyId, *s.environment.defaults));
    setMacRecording(MacRecording::fromStoredData(s.environment.defaults->data(memoryKey(*scope))));
}

void AppModel::restartRecording()
{
    State& s = *state_;
    if (s.recordingCatchUp) {
        // The old loop is stopped before the new scope's memory is loaded, so two loops do not run
        // side by side.
        s.recordingCatchUp->cancel();
        s.recordingCatchUp.reset();
    }
    loadRecordingMemory();
    // Without a tool the memory is still loaded and shown; just the periodic runs are left out.
    if (!recordingCLI()) return;
    s.recordingCatchUp = spawn(executor(), catchUpLoop(QPointer<AppModel>(this)));
}

Task<void> AppModel::catchUpRecording(bool force, bool atLaunch)
{
    const State& s = *state_;
    const auto cli = recordingCLI();
    const auto scope = recordingScope();
    if (!cli || !scope) return nothingToDo();
    // Force passes over the question of whether a run is due, but not the need for a tool and a
    // scope checked above.
    if (!force && !s.macRecording.shouldCatchUp(s.environment.wallClock->now(), atLaunch)) return nothingToDo();
    // The tool, server and scope are fixed here by value, so a job that gets its turn later still
    // works for the scope it was asked for.
    SingleRun::Job job = [model = QPointer<AppModel>(this), cli = *cli, scope = *scope,
                          tool = bridge(s.environment)] { return catchUpJob(model, cli, scope, tool); };
    return finished(s.recordingRun->run(force, std::move(job)));
}

void AppModel::applyCatchUp(const SyncAnswer& answer, const RecordingScope& scope, std::int64_t generation)
{
    State& s = *state_;
    // A setup run under way, or one that began or ended meanwhile, knows better.
    if (s.recordingDonesInFlight > 0 || s.recordingGeneration != generation) return;
    // Noted before the comparison, so the model knows which server the tool uses even when it is
    // another one. In that case the key and the memory stay untouched, because the answer says
    // nothing about this scope's server.
    s.recordingCLIServer = answer.server;
    if (!RecordingServer::matches(answer.server, scope.server)) return;
    // With the refused key gone, the next setup finds none in recordingKey and makes a new one.
    if (answer.refused) keyItem(secrets(s.environment), std::string(RecordingKey::service), keyAccount(scope)).remove();
    // The store's projects are those of the current scope. For an earlier scope an empty list is
    // passed, so its memory is not matched against another company's projects.
    const bool current = recordingScope() == scope;
    rememberCatchUp(scope, answer, current ? s.store->projects() : std::vector<ProjectSummary>{});
}

void AppModel::rememberCatchUp(const RecordingScope& scope, const SyncAnswer& answer,
                               const std::vector<ProjectSummary>& projects)
{
    const auto now = state_->environment.wallClock->now();
    changeMemory(*this, scope, [&](MacRecording& memory) { memory.absorb(answer, now, projects, linkedKey); });
}

std::optional<FinishLine<ProjectSummary>> AppModel::recordingFinishLine() const
{
    if (state_->phase != Phase::workspace || !recordingCLI() || !recordingScope()) return std::nullopt;
    // Worked out from the memory on each call, so it follows both setups and catch-ups without
    // being stored.
    return state_->macRecording.finishLine(state_->store->projects());
}

// ---- Arrivals

void AppModel::noteWaitingArrival(std::int64_t projectId, const RecordingSignal& signal)
{
    // The answer from note decides whether anything is saved and announced, so a signal that
    // changes nothing causes no write.
    changeArrivals(*this, [&](ArrivalMemory& arrivals) { return arrivals.note(signal, projectId); });
}

void AppModel::celebrateArrival(std::int64_t projectId)
{
    changeArrivals(*this, [projectId](ArrivalMemory& arrivals) { return arrivals.celebrate(projectId); });
}

} // namespace kestrove::app
