/*
 * Decides which plugin repair a connection's row offers, and derives its buttons and wording from
 * the plugin model. PluginFix::forConnection picks one alternative of the variant;
 * pluginFixButtons and pluginFixText then branch on that alternative and on how far the model's
 * run has got. Nothing is stored or changed here, so callers ask again whenever the model changes.
 * Buttons and text agree when both are asked with the same fix, model state and `now`.
 */
#include "Kestrove/Agents/PluginFix.h"

#include "Kestrove/Model/AgentPluginModel.h"
#include "KestroveKit/Copy/CopyAgentHealth.h"
#include "KestroveKit/Copy/CopyPluginInstall.h"

namespace kestrove::app {
namespace {

namespace pluginFixUpdateCopy = kestrove::Copy::PluginUpdate;
namespace pluginFixEnableCopy = kestrove::Copy::PluginEnable;

// One command to a line with no newline at the end, so two servers give two lines and an empty
// list gives an empty string.
std::string pluginFixRemoveCommands(const std::vector<PlainMCPServer>& servers, std::string_view home)
{
    std::string text;
    for (const auto& server : pluginFixUpdateCopy::plainServers(servers)) {
        if (!text.empty()) text += "\n";
        text += pluginFixUpdateCopy::removeCommand(server, home);
    }
    return text;
}

// The phase of the run decides first: updating, awaiting a restart and failed each return their
// own text. The update plan matters just for an idle agent, where nothing has been tried or the
// attempt no longer counts.
PluginFixText pluginFixUpdateText(const PluginFix::Update& fix, const AgentHealth::State& state,
                                  const AgentPluginModel& plugins, platform::Instant now)
{
    const std::string agent(rawValue(fix.agent));
    const auto run = plugins.updateRun(fix.agent);
    PluginFixText text;
    switch (plugins.updatePhase(fix.agent, fix.running, now)) {
    case AgentPluginModel::Phase::updating:
        text.title = pluginFixUpdateCopy::updatingTo(fix.expected);
        return text;
    case AgentPluginModel::Phase::awaitingRestart:
        // Names the release the run reports, not `fix.expected`, since the run is what has just
        // finished.
        text.title = pluginFixUpdateCopy::updated(run.release);
        text.explanation = pluginFixUpdateCopy::quitEverySession(agent, run.release);
        return text;
    case AgentPluginModel::Phase::failed:
        text.title = std::string(pluginFixUpdateCopy::updateDidNotFinish);
        text.attention = true;
        // A run can fail without leaving a message. Heading and words are set together, so the
        // heading never stands over nothing.
        if (run.failure && run.failure->message) {
            text.agentSaid = pluginFixUpdateCopy::agentSaid(agent);
            text.agentWords = run.failure->message;
        }
        text.commandsIntro = pluginFixUpdateCopy::runInTerminalInstead(agent);
        // The test of `run.failure` comes first, so the flag is read from a failure that exists;
        // without one it counts as false. `commandsFolded` stays false, which puts the commands in
        // plain view under the intro.
        text.commands = manualInstallCommands(fix.agent, run.failure && run.failure->marketplaceMissing);
        return text;
    case AgentPluginModel::Phase::idle:
        break;
    }
    text.title = Copy::AgentHealth::agentLine(state, now);
    text.commands = manualInstallCommands(fix.agent, false);
    // A missing plan becomes a null pointer and is treated like one that is neither NotFound nor
    // TooOld: the text says that the plugin can be updated.
    const auto found = plugins.plans().find(fix.agent);
    const PluginUpdatePlan* plan = found == plugins.plans().end() ? nullptr : &found->second;
    if (plan && std::holds_alternative<PluginUpdatePlan::NotFound>(plan->value)) {
        // The update can't be run from here, so the commands are shown openly with an intro
        // instead of behind the toggle. The same holds for the TooOld case below.
        text.explanation = pluginFixUpdateCopy::couldNotFind(agent);
        text.commandsIntro = pluginFixUpdateCopy::runInTerminal(agent);
    } else if (const auto* old = plan ? std::get_if<PluginUpdatePlan::TooOld>(&plan->value) : nullptr) {
        text.explanation = pluginFixUpdateCopy::codexCannotUpdate(old->version);
        text.commandsIntro = std::string(pluginFixUpdateCopy::updateCodexFirst);
    } else {
        text.explanation = pluginFixUpdateCopy::canUpdate(agent, fix.expected);
        // A button does the work in this case, so the commands are background and start out
        // folded.
        text.commandsFolded = true;
    }
    return text;
}

// A run that has turned the plugin on is checked first, because the fix still carries the old
// `off` details and would otherwise be described as turned off. Idle and turning on share one
// text; a failure is laid over it further down.
PluginFixText pluginFixTurnedOffText(const PluginFix::TurnedOff& fix, const AgentPluginModel& plugins,
                                     std::string_view home)
{
    const std::string agent(rawValue(fix.agent));
    const auto run = plugins.turnOnRun(fix.agent);
    PluginFixText text;
    if (run.phase == AgentPluginModel::TurnOnPhase::turnedOn) {
        text.title = pluginFixEnableCopy::turnedOnIn(agent);
        text.explanation = pluginFixEnableCopy::quitAndClears(agent, "This row");
        return text;
    }
    text.title = std::string(pluginFixEnableCopy::turnedOff);
    text.attention = true;
    std::string explanation = pluginFixEnableCopy::turnedOffWhere(agent, fix.off, home);
    // Commands exist only for a plugin that can be turned on from here, so an empty `commands`
    // later on means that it can't be.
    if (fix.off.canTurnOn()) {
        explanation += " " + pluginFixEnableCopy::canTurnBackOnWhere(agent, fix.off);
        text.commands = fix.off.commandText(fix.agent, home);
        text.commandsFolded = true;
    }
    text.explanation = std::move(explanation);
    // Replaces the title but keeps the explanation of where the plugin is turned off, which is
    // still true after a failed attempt.
    if (run.phase == AgentPluginModel::TurnOnPhase::failed) {
        text.title = std::string(pluginFixEnableCopy::couldNotTurnOn);
        if (run.message) {
            text.agentSaid = pluginFixUpdateCopy::agentSaid(agent);
            text.agentWords = run.message;
        }
        // After a failure the folded commands are opened under an intro as the way to do it by
        // hand. Without commands there is nothing to introduce, so both fields stay as they are.
        if (text.commands) {
            text.commandsIntro = std::string(Copy::PluginInstall::tryAgainOrRun);
            text.commandsFolded = false;
        }
    }
    return text;
}

// Has three outcomes, tested in this order: removed, failed with a message, and not yet removed.
// The last also covers a removal that is still running.
PluginFixText pluginFixPlainServerText(const PluginFix::PlainServer& fix, const AgentPluginModel& plugins,
                                       std::string_view home)
{
    PluginFixText text;
    text.title = std::string(pluginFixUpdateCopy::showsAsMissing);
    text.attention = true;
    const auto& removal = plugins.removal();
    // While a removal is running, the result in `removal` may belong to an earlier attempt, so it
    // is ignored here and in the failure test below.
    if (removal && removal->worked && !plugins.isRemovingServers()) {
        text.attention = false;
        text.explanation = std::string(pluginFixUpdateCopy::removed);
        return text;
    }
    text.explanation = pluginFixUpdateCopy::plainServersNote(fix.servers, fix.pluginVersion, home);
    if (removal && removal->message && !plugins.isRemovingServers()) {
        // `agentSaid` is left empty on purpose of layout: PluginFixDetail draws words without that
        // heading in the attention colour, as a message and not as a quotation.
        text.agentWords = pluginFixUpdateCopy::couldNotRemove(*removal->message);
        text.commandsIntro = std::string(pluginFixUpdateCopy::orRemoveYourself);
        text.commands = pluginFixRemoveCommands(fix.servers, home);
        return text;
    }
    // This is wording about what will be run, whereas the failure branch gives the commands
    // themselves. PluginFixDetail tells the two apart by `commandsFolded`, so the flag has to stay
    // true here.
    text.commands = pluginFixUpdateCopy::willRun(fix.servers, home);
    text.commandsFolded = true;
    return text;
}

} // namespace

// PlainServer has no agent field because forConnection makes it for Claude Code alone, hence the
// fixed value at the end.
PluginAgent PluginFix::agent() const noexcept
{
    if (const auto* update = std::get_if<Update>(&value)) return update->agent;
    if (const auto* off = std::get_if<TurnedOff>(&value)) return off->agent;
    return PluginAgent::claudeCode;
}

// The first match wins, so the order of the tests is the order of priority. The result holds
// copies of the model's data and stays valid when the model changes.
std::optional<PluginFix> PluginFix::forConnection(const AgentConnection& connection, const AgentHealth::State& state,
                                                  const AgentPluginModel& plugins)
{
    const auto agent = pluginAgentFromRawValue(connection.agentName);
    if (!agent) return std::nullopt;

    if (const auto off = plugins.turnedOff().find(*agent); off != plugins.turnedOff().end())
        return PluginFix{TurnedOff{*agent, off->second}};
    // Once turned on, the row keeps saying so until the agent calls again.
    const auto turnOn = plugins.turnOnRun(*agent);
    // The model's list no longer has an entry at this point, so the details come from the ones the
    // run kept. `lastUsedAt` is what lets the model tell whether the agent has called since.
    if (turnOn.off && plugins.turnOnPending(*agent, connection.lastUsedAt))
        return PluginFix{TurnedOff{*agent, *turnOn.off}};

    if (*agent == PluginAgent::claudeCode && std::holds_alternative<AgentHealth::State::PluginMissing>(state.value)) {
        // Both are needed: entries to remove, and an installed plugin to take over from them. With
        // no plugin, missing is simply the truth and no fix is offered on these grounds.
        if (!plugins.plainServers().empty() && plugins.installedClaudePlugin())
            return PluginFix{PlainServer{plugins.plainServers(), *plugins.installedClaudePlugin()}};
        // After a removal the row stays until Claude Code calls with the plugin's connection.
        const auto& removal = plugins.removal();
        // The model's own list may be empty by now, so the servers come from the removal. If it
        // removed two entries, the fix still lists those two. An unknown plugin version becomes an
        // empty string.
        if (removal && removal->worked && !removal->servers.empty())
            return PluginFix{PlainServer{removal->servers, plugins.installedClaudePlugin().value_or("")}};
    }

    if (const auto* outdated = std::get_if<AgentHealth::State::PluginOutdated>(&state.value))
        return PluginFix{Update{*agent, outdated->running, outdated->expected}};
    return std::nullopt;
}

// An empty result means that the fix has no button at present, not that there is no fix;
// pluginFixText still explains it.
std::vector<PluginFixButton> pluginFixButtons(const PluginFix& fix, const AgentPluginModel& plugins,
                                              platform::Instant now)
{
    using Does = PluginFixButton::Does;
    if (const auto* update = std::get_if<PluginFix::Update>(&fix.value)) {
        const auto found = plugins.plans().find(update->agent);
        // A plan that exists but isn't Ready takes the button away whatever the phase. An agent
        // with no plan keeps it.
        if (found != plugins.plans().end() && !std::holds_alternative<PluginUpdatePlan::Ready>(found->second.value))
            return {};
        switch (plugins.updatePhase(update->agent, update->running, now)) {
        case AgentPluginModel::Phase::updating:
            // The button stays in place but disabled, which shows progress and prevents a second
            // start.
            return {{std::string(pluginFixUpdateCopy::updating), false, Does::update}};
        case AgentPluginModel::Phase::awaitingRestart:
            return {};
        case AgentPluginModel::Phase::failed:
            return {{std::string(pluginFixUpdateCopy::tryAgain), true, Does::update}};
        case AgentPluginModel::Phase::idle:
            return {{std::string(pluginFixUpdateCopy::update), true, Does::update}};
        }
        return {};
    }
    if (const auto* off = std::get_if<PluginFix::TurnedOff>(&fix.value)) {
        // Matches pluginFixTurnedOffText, which gives no commands in this case either.
        if (!off->off.canTurnOn()) return {};
        switch (plugins.turnOnRun(off->agent).phase) {
        case AgentPluginModel::TurnOnPhase::turningOn:
            return {{std::string(pluginFixEnableCopy::turningOn), false, Does::turnOn}};
        case AgentPluginModel::TurnOnPhase::turnedOn:
            return {};
        case AgentPluginModel::TurnOnPhase::failed:
            return {{std::string(pluginFixUpdateCopy::tryAgain), true, Does::turnOn}};
        case AgentPluginModel::TurnOnPhase::idle:
            return {{std::string(pluginFixEnableCopy::turnOn), true, Does::turnOn}};
        }
        return {};
    }
    const auto& removal = plugins.removal();
    // A removal that worked isn't enough to drop the button: while the model still lists plain
    // servers there is something left to remove.
    if (removal && removal->worked && !plugins.isRemovingServers() && plugins.plainServers().empty()) return {};
    return {{std::string(pluginFixUpdateCopy::removeServer), !plugins.isRemovingServers(), Does::confirmRemoval}};
}

PluginFixText pluginFixText(const PluginFix& fix, const AgentHealth::State& state, const AgentPluginModel& plugins,
                            std::string_view home, platform::Instant now)
{
    if (const auto* update = std::get_if<PluginFix::Update>(&fix.value))
        return pluginFixUpdateText(*update, state, plugins, now);
    if (const auto* off = std::get_if<PluginFix::TurnedOff>(&fix.value))
        return pluginFixTurnedOffText(*off, plugins, home);
    // PlainServer is the one alternative left. With a fourth one added to the variant and no test
    // above, std::get would throw here.
    return pluginFixPlainServerText(std::get<PluginFix::PlainServer>(fix.value), plugins, home);
}

} // namespace kestrove::app
