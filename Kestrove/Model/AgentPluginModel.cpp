/*
 * Reads the coding agents' configuration files into one scan and runs the plugin operations as
 * coroutines that write their state into the model. The public operations only hand a weak pointer
 * to Flow, whose bodies lock the model for short stretches between awaits and stop once the lock
 * fails. Updates, installs, turn-ons and removals mark themselves as started before their first
 * await, get a ready tool (planning the agent if it has none), run the updater, store the outcome
 * and then rescan. Storing a scan signals observers only on a difference, so a rescan that finds
 * nothing new stays silent.
 */
#include "Kestrove/Model/AgentPluginModel.h"

#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Copy/CopyThisComputer.h"
#include "KestroveKit/Records/AgentHealth.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"

#include <algorithm>
#include <exception>

namespace kestrove::app {
namespace {

// An exception from the read becomes an absent value here, so one unreadable file does not end the
// whole scan.
std::optional<std::string> readConfigFile(const std::filesystem::path& path)
{
    try {
        return platform::readFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Takes its arguments by value so that the work off the main thread owns them and refers to
// nothing of the caller's.
AgentConfigurationScan scanOffMain(std::optional<std::filesystem::path> home, std::string serverURL,
                                   std::vector<std::string> linkedFolders)
{
    // A given home wins; the current user's folder is looked up only without one. A failed lookup
    // yields an empty scan instead of an exception in the awaiting coroutine.
    if (!home) {
        try {
            home = platform::homeFolder();
        } catch (const std::exception&) {
            return {};
        }
    }
    return readAgentConfiguration(*home, serverURL, linkedFolders);
}

} // namespace

// Fills the scan step by step inside one try block, so an exception part-way leaves the earlier
// parts set and the later ones at their defaults. If judging Claude Code's settings throws,
// plainServers and installedClaudePlugin keep what was read, while codexPluginCached stays false
// and turnedOff empty.
AgentConfigurationScan readAgentConfiguration(const std::filesystem::path& home, const std::string& serverURL,
                                              const std::vector<std::string>& linkedFolders)
{
    AgentConfigurationScan scan;
    try {
        // Held in a variable because two steps need it: the plain server search, skipped when the
        // file is absent, and the candidate folders, which are asked for even then.
        const auto userFile = readConfigFile(ClaudeCodeConfig::userFile(home));
        if (userFile) scan.plainServers = ClaudeCodeConfig::plainServers(*userFile, serverURL);
        if (const auto installed = readConfigFile(ClaudeCodeConfig::installedPluginsFile(home)))
            scan.installedClaudePlugin = ClaudeCodeConfig::installedPluginVersion(*installed);

        // Without settings Claude Code counts its plugin as off; a plugin never installed is
        // missing, not turned off, so only an installed one is judged, as Codex's is.
        if (scan.installedClaudePlugin) {
            std::vector<ClaudeFolderSettings> folders;
            for (const auto& folder : PluginOff::candidateFolders(userFile, linkedFolders))
                folders.push_back(ClaudeFolderSettings::read(folder));
            if (auto off = PluginOff::forClaudeCode(readConfigFile(ClaudeCodeConfig::settingsFile(home)),
                                                    readConfigFile(PluginOff::managedSettingsFile()), folders))
                scan.turnedOff.emplace(PluginAgent::claudeCode, std::move(*off));
        }
        // Must be set before the forCodex call, which is handed this value.
        scan.codexPluginCached = CodexConfig::hasCachedPlugin(home);
        if (auto off = PluginOff::forCodex(readConfigFile(CodexConfig::configFile(home)), scan.codexPluginCached))
            scan.turnedOff.emplace(PluginAgent::codex, std::move(*off));
    } catch (const std::exception&) {
        // A folder that vanished mid-scan or a file system error: keep what was read.
    }
    return scan;
}

AgentPluginModel::AgentPluginModel(PluginUpdater updater, std::shared_ptr<UserDefaults> defaults,
                                   std::shared_ptr<const platform::WallClock> clock)
    : updater_(std::move(updater)), defaults_(std::move(defaults)), clock_(std::move(clock))
{
    // Keeps clock_ non-null, since now() dereferences it without a check.
    if (!clock_) clock_ = std::make_shared<platform::SystemWallClock>();
}

platform::Instant AgentPluginModel::now() const { return clock_->now(); }

void AgentPluginModel::store(AgentConfigurationScan scan)
{
    // The signals go out after scan_ is replaced, so a directly connected slot that reads the
    // model back sees the new values.
    if (scan == scan_) return;
    scan_ = std::move(scan);
    emit configurationChanged();
    emit changed();
}

Task<AgentConfigurationScan> AgentPluginModel::scanConfiguration(std::string serverURL,
                                                                 std::vector<std::string> linkedFolders,
                                                                 std::optional<std::filesystem::path> home)
{
    co_return co_await offMain(&scanOffMain, std::move(home), std::move(serverURL), std::move(linkedFolders));
}

// Names that match no known agent are skipped, and an agent listed twice keeps its first place:
// health agents Codex, Claude Code, Codex, both turned off, give Codex, Claude Code.
std::vector<PluginAgent> AgentPluginModel::turnedOffAgents(const std::optional<AgentHealth>& health) const
{
    std::vector<PluginAgent> agents;
    if (!health) return agents;
    for (const auto& agent : health->agents) {
        const auto plugin = pluginAgentFromRawValue(agent.name);
        if (plugin && scan_.turnedOff.contains(*plugin) &&
            std::find(agents.begin(), agents.end(), *plugin) == agents.end())
            agents.push_back(*plugin);
    }
    return agents;
}

std::vector<std::string> AgentPluginModel::linkedFolders() const
{
    if (!defaults_) return {};
    return LinkedFolders{defaults_}.all();
}

void AgentPluginModel::storePlan(PluginAgent agent, PluginUpdatePlan plan)
{
    // A first plan for an agent counts as a change; an equal one leaves both the map and the
    // observers alone.
    if (const auto found = plans_.find(agent); found != plans_.end() && found->second == plan) return;
    plans_[agent] = std::move(plan);
    emit changed();
}

// An agent without a plan and one whose plan is not ready look alike here: both give nullopt,
// which makes toolFor plan again.
std::optional<std::filesystem::path> AgentPluginModel::readyTool(PluginAgent agent) const
{
    const auto found = plans_.find(agent);
    if (found == plans_.end()) return std::nullopt;
    if (const auto* ready = std::get_if<PluginUpdatePlan::Ready>(&found->second.value)) return ready->tool;
    return std::nullopt;
}

bool AgentPluginModel::isUpdating() const
{
    return std::any_of(updates_.begin(), updates_.end(), [](const auto& entry) { return entry.second.running; });
}

// Returns a copy, with a default run standing for an agent that has none, so asking adds no entry
// to updates_.
AgentPluginModel::UpdateRun AgentPluginModel::updateRun(PluginAgent agent) const
{
    const auto found = updates_.find(agent);
    return found == updates_.end() ? UpdateRun{} : found->second;
}

// The order of the checks decides: running, then failed, then finished, and a default run ends as
// idle for want of updatedAt. For a finished run of unknown release, an elapsed time just under
// PluginRestart::window gives awaitingRestart, and one exactly equal to it gives idle.
AgentPluginModel::Phase AgentPluginModel::updatePhase(PluginAgent agent, const std::optional<std::string>& running,
                                                      platform::Instant now) const
{
    const UpdateRun run = updateRun(agent);
    if (run.running) return Phase::updating;
    if (run.failure) return Phase::failed;
    if (!run.updatedAt) return Phase::idle;
    // Without a known release only the day's window tells.
    const bool pending = run.release ? PluginRestart::isPending(*run.release, *run.updatedAt, running, now)
                                     : now - *run.updatedAt < PluginRestart::window;
    return pending ? Phase::awaitingRestart : Phase::idle;
}

AgentPluginModel::TurnOnRun AgentPluginModel::turnOnRun(PluginAgent agent) const
{
    const auto found = turnOns_.find(agent);
    return found == turnOns_.end() ? TurnOnRun{} : found->second;
}

// Reads the model's own clock, whereas updatePhase is given the time. Starting another turn-on
// replaces the run and so ends the wait of the earlier one.
bool AgentPluginModel::turnOnPending(PluginAgent agent, const std::optional<platform::Instant>& lastUsed) const
{
    const TurnOnRun run = turnOnRun(agent);
    return run.phase == TurnOnPhase::turnedOn && run.turnedOnAt &&
           PluginOff::turnOnPending(*run.turnedOnAt, lastUsed, now());
}

// The agents leave different evidence: a recorded version for Claude Code, a cached plugin for
// Codex. The answer is as fresh as the last stored scan and is false before the first one.
bool AgentPluginModel::pluginInstalled(PluginAgent agent) const
{
    return agent == PluginAgent::claudeCode ? scan_.installedClaudePlugin.has_value() : scan_.codexPluginCached;
}

AgentPluginModel::InstallRun AgentPluginModel::installRun(PluginAgent agent) const
{
    const auto found = installs_.find(agent);
    return found == installs_.end() ? InstallRun{} : found->second;
}

// The operations' bodies: each holds the model weakly and gives up once it is gone.
struct AgentPluginModel::Flow {
    using Weak = std::weak_ptr<AgentPluginModel>;

    // Copies the updater out, so the await that follows needs no strong reference to the model;
    // nullopt tells the caller that the model is gone.
    static std::optional<PluginUpdater> updaterOf(const Weak& weak)
    {
        if (const auto model = weak.lock()) return model->updater_;
        return std::nullopt;
    }

    // Names one of the model's maps through a member pointer, so begin and readyFor serve updates_
    // and installs_ alike and touch the map only once the model is locked.
    template <class Run> using Runs = std::map<PluginAgent, Run> AgentPluginModel::*;

    // Marks the agent's run as started at once, so a second press while the plan is looked up
    // starts nothing; false while one runs.
    template <class Run> static bool begin(const Weak& weak, Runs<Run> runs, PluginAgent agent, Run run)
    {
        const auto model = weak.lock();
        if (!model) return false;
        auto& table = (*model).*runs;
        if (const auto found = table.find(agent); found != table.end() && found->second.running) return false;
        // Replaces whatever an earlier run left, so an old failure or result does not show beside
        // the new progress.
        table[agent] = std::move(run);
        emit model->changed();
        return true;
    }

    // The tool and the updater a started run goes on with; without a tool the run leaves no trace.
    template <class Run>
    static Task<std::optional<std::pair<std::filesystem::path, PluginUpdater>>> readyFor(Weak weak, Runs<Run> runs,
                                                                                       PluginAgent agent)
    {
        const auto tool = co_await toolFor(weak, agent);
        // Locked afresh because the model may have been destroyed while the plan was awaited.
        const auto model = weak.lock();
        if (!model) co_return std::nullopt;
        if (!tool) {
            ((*model).*runs).erase(agent);
            // Takes back what begin announced: observers were told of a running entry that is now
            // gone.
            emit model->changed();
            co_return std::nullopt;
        }
        co_return std::make_pair(*tool, model->updater_);
    }

    static Task<void> rescan(Weak weak, std::string serverURL)
    {
        std::vector<std::string> folders;
        std::optional<std::filesystem::path> home;
        // Copies what the scan needs while the model is locked. The strong reference ends with
        // this if statement, so the scan does not keep the model alive.
        if (const auto model = weak.lock()) {
            folders = model->linkedFolders();
            home = model->scanHome_;
        } else {
            co_return;
        }
        auto scan = co_await scanConfiguration(std::move(serverURL), std::move(folders), std::move(home));
        if (const auto model = weak.lock()) model->store(std::move(scan));
    }

    // Collects the new plans in a local map and puts them in place together, so observers get one
    // signal at most for the plans and see no half-filled set.
    static Task<void> refreshPlans(Weak weak, std::string serverURL)
    {
        std::map<PluginAgent, PluginUpdatePlan> plans;
        for (const PluginAgent agent : PluginAgents::allCases) {
            PluginUpdater updater;
            if (const auto model = weak.lock()) updater = model->updater_;
            else co_return;
            plans.emplace(agent, co_await updater.plan(agent));
        }
        if (const auto model = weak.lock()) {
            if (model->plans_ != plans) {
                model->plans_ = std::move(plans);
                emit model->changed();
            }
        }
        // Runs even when the plans are unchanged, since the configuration files can change on
        // their own.
        co_await rescan(weak, std::move(serverURL));
    }

    // The ready tool, planning the agent again when it has none yet.
    static Task<std::optional<std::filesystem::path>> toolFor(Weak weak, PluginAgent agent)
    {
        PluginUpdater updater;
        if (const auto model = weak.lock()) {
            if (auto tool = model->readyTool(agent)) co_return tool;
            updater = model->updater_;
        } else {
            co_return std::nullopt;
        }
        auto plan = co_await updater.plan(agent);
        const auto model = weak.lock();
        if (!model) co_return std::nullopt;
        model->storePlan(agent, std::move(plan));
        // Asks the stored plan, as the local one has been moved from. An empty answer now means
        // that the fresh plan is not ready either.
        co_return model->readyTool(agent);
    }

    // Serves as the progress callback of update; a step reported after the model is gone is
    // dropped.
    static Task<void> noteStep(Weak weak, PluginAgent agent, int step)
    {
        if (const auto model = weak.lock()) {
            model->updates_[agent].step = step;
            emit model->changed();
        }
        co_return;
    }

    static Task<void> update(Weak weak, PluginAgent agent, std::optional<std::string> release, std::string serverURL)
    {
        UpdateRun start;
        start.running = true;
        start.release = release;
        // Has to come before any await: the running mark set here is what turns away a second call
        // for the same agent.
        if (!begin(weak, &AgentPluginModel::updates_, agent, std::move(start))) co_return;
        const auto ready = co_await readyFor(weak, &AgentPluginModel::updates_, agent);
        if (!ready) co_return;
        // Both names refer into ready, which lives in the coroutine frame and so outlasts the
        // awaited update.
        const auto& [tool, updater] = *ready;
        const StepProgress progress = [weak, agent](int step) { return noteStep(weak, agent, step); };
        const PluginUpdateResult result = co_await updater.update(agent, tool, progress);
        const auto model = weak.lock();
        if (!model) co_return;
        UpdateRun& run = model->updates_[agent];
        run.running = false;
        // The run was fresh at its start, so a failed one has no updatedAt. Any other result
        // counts as finished, and its time starts the wait for a restart.
        if (const auto* failed = std::get_if<PluginUpdateResult::Failed>(&result.value)) {
            run.failure = *failed;
        } else {
            run.failure.reset();
            run.updatedAt = model->now();
        }
        emit model->changed();
        // Must precede the block below, which takes the installed version from the scan: before
        // this rescan, scan_ may still hold the version from before the update.
        co_await rescan(weak, std::move(serverURL));
        // Claude Code names the release it installed; take it when the caller knew none.
        if (const auto held = weak.lock()) {
            UpdateRun& updated = held->updates_[agent];
            // The updatedAt check leaves out a failed run and also a new one begun during the
            // rescan, as neither has a finish time. If the release was unknown and the scan now
            // says 2.1.0, the run takes 2.1.0 and updatePhase goes on to ask
            // PluginRestart::isPending.
            if (updated.updatedAt && !updated.release && agent == PluginAgent::claudeCode &&
                held->scan_.installedClaudePlugin) {
                updated.release = held->scan_.installedClaudePlugin;
                emit held->changed();
            }
        }
    }

    static Task<void> turnOn(Weak weak, PluginAgent agent, std::string serverURL)
    {
        PluginOff off;
        if (const auto model = weak.lock()) {
            // TurnOnRun has no running flag for begin to test, so the phase itself keeps a second
            // turn-on from starting.
            if (model->turnOnRun(agent).phase == TurnOnPhase::turningOn) co_return;
            const auto found = model->scan_.turnedOff.find(agent);
            if (found == model->scan_.turnedOff.end() || !found->second.canTurnOn()) co_return;
            // Copied because a scan stored during the awaits may change or drop the entry; the
            // updater gets the state seen at the start.
            off = found->second;
            TurnOnRun run;
            run.phase = TurnOnPhase::turningOn;
            run.off = off;
            model->turnOns_[agent] = std::move(run);
            emit model->changed();
        } else {
            co_return;
        }
        const auto tool = co_await toolFor(weak, agent);
        // An absent message means success from here on and alone decides the final phase, so a
        // missing tool has to set one.
        std::optional<std::string> message;
        if (tool) {
            const auto updater = updaterOf(weak);
            if (!updater) co_return;
            message = co_await updater->turnOn(agent, off, *tool);
        } else {
            message = notFoundMessage(agent);
        }
        if (const auto model = weak.lock()) {
            TurnOnRun& run = model->turnOns_[agent];
            run.phase = message ? TurnOnPhase::failed : TurnOnPhase::turnedOn;
            run.message = std::move(message);
            if (run.phase == TurnOnPhase::turnedOn) run.turnedOnAt = model->now();
            emit model->changed();
        } else {
            co_return;
        }
        // Follows a failure as well as a success, so turnedOff reflects what the files say now.
        co_await rescan(weak, std::move(serverURL));
    }

    static Task<void> removePlainServers(Weak weak, std::string serverURL)
    {
        std::vector<PlainMCPServer> servers;
        if (const auto model = weak.lock()) {
            if (model->removingServers_ || model->scan_.plainServers.empty()) co_return;
            // Copied so that a scan stored while the loop awaits cannot change the list being
            // walked.
            servers = model->scan_.plainServers;
            model->removingServers_ = true;
            emit model->changed();
        } else {
            co_return;
        }
        // Built locally and published at the end, so removal() keeps giving the previous outcome
        // while this one runs.
        Removal removal;
        removal.servers = servers;
        const auto tool = co_await toolFor(weak, PluginAgent::claudeCode);
        if (!tool) {
            removal.message = notFoundMessage(PluginAgent::claudeCode);
        } else {
            for (const auto& server : servers) {
                // Locks again for each server, so a model that goes away between two removals ends
                // the loop there.
                const auto updater = updaterOf(weak);
                if (!updater) co_return;
                // Every entry is tried; the first complaint is the one shown.
                auto message = co_await updater->removePlainServer(server, *tool);
                if (message && !removal.message) removal.message = std::move(message);
            }
        }
        // With three servers and a complaint about the second, the third is still tried, worked is
        // false and the message is the second's.
        removal.worked = !removal.message;
        if (const auto model = weak.lock()) {
            model->removingServers_ = false;
            model->removal_ = std::move(removal);
            emit model->changed();
        } else {
            co_return;
        }
        // Its closing rescan brings plainServers in line with what is left in the file.
        co_await refreshPlans(weak, std::move(serverURL));
    }

    static Task<void> noteInstallStep(Weak weak, PluginAgent agent, int step)
    {
        if (const auto model = weak.lock()) {
            InstallRun& run = model->installs_[agent];
            // The index is checked at both ends before use, and one outside the list counts as not
            // signing in: with three steps, 0 to 2 are looked up, while -1 and 3 give false.
            run.signingIn = step >= 0 && step < static_cast<int>(run.steps.size()) &&
                            run.steps[static_cast<std::size_t>(step)].isSignIn;
            emit model->changed();
        }
        co_return;
    }

    static Task<void> install(Weak weak, PluginAgent agent, std::string serverURL)
    {
        // The same list goes into the run and to runSteps, so an index reported as progress points
        // at the same step in both.
        std::vector<PluginStep> steps = PluginStep::steps(SetupAgentStatus::Need::install, serverURL, agent);
        InstallRun start;
        start.running = true;
        start.steps = steps;
        if (!begin(weak, &AgentPluginModel::installs_, agent, std::move(start))) co_return;
        const auto ready = co_await readyFor(weak, &AgentPluginModel::installs_, agent);
        if (!ready) co_return;
        const auto& [tool, updater] = *ready;
        const StepProgress progress = [weak, agent](int step) { return noteInstallStep(weak, agent, step); };
        auto result = co_await updater.runSteps(steps, tool, progress);
        if (const auto model = weak.lock()) {
            InstallRun& run = model->installs_[agent];
            run.running = false;
            // The last step reported may be the sign-in, whose flag would otherwise outlast the
            // run.
            run.signingIn = false;
            run.result = std::move(result);
            emit model->changed();
        } else {
            co_return;
        }
        co_await rescan(weak, std::move(serverURL));
    }

    // Words the failure that turnOn and removePlainServers keep when there is no tool; update and
    // install erase their run instead.
    static std::string notFoundMessage(PluginAgent agent)
    {
        return "Kestrove couldn't find " + std::string(rawValue(agent)) +
               std::string(Copy::forThisComputer<" on this Mac.">);
    }
};

// If no shared_ptr owns the model, weak_from_this() is empty and the flow returns at its first
// lock, having done nothing. The same holds for the operations below.
Task<void> AgentPluginModel::refreshPlans(std::string serverURL)
{
    return Flow::refreshPlans(weak_from_this(), std::move(serverURL));
}

Task<void> AgentPluginModel::update(PluginAgent agent, std::optional<std::string> release, std::string serverURL)
{
    return Flow::update(weak_from_this(), agent, std::move(release), std::move(serverURL));
}

Task<void> AgentPluginModel::turnOn(PluginAgent agent, std::string serverURL)
{
    return Flow::turnOn(weak_from_this(), agent, std::move(serverURL));
}

Task<void> AgentPluginModel::install(PluginAgent agent, std::string serverURL)
{
    return Flow::install(weak_from_this(), agent, std::move(serverURL));
}

Task<void> AgentPluginModel::removePlainServers(std::string serverURL)
{
    return Flow::removePlainServers(weak_from_this(), std::move(serverURL));
}

} // namespace kestrove::app
