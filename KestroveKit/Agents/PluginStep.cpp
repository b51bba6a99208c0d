/*
 * Turns a setup need into an ordered list of tool commands and runs such a list until it is done
 * or a step fails for good. PluginStep::steps chooses the list, and each step carries a Failure
 * that says what a bad end means for the rest. PluginUpdater::runSteps passes the list to
 * runStepsWith, which awaits the steps one at a time through runOne and either goes on, retries
 * once, or returns the failing index with a message. Cancellation is the exception to this: it is
 * rethrown and so ends the whole run without a result.
 */
#include "KestroveKit/Agents/PluginStep.h"

#include "KestroveKit/Agents/PluginUpdater.h"
#include "kestrove/BuildConfig.h"

namespace kestrove {

namespace {

using Need = SetupAgentStatus::Need;

PluginStep step(std::vector<std::string> arguments, PluginStep::Failure failure, bool isSignIn = false)
{
    return PluginStep{std::move(arguments), std::move(failure), isSignIn};
}

// Used in two roles: as a step of its own in the addPlugin list, and as the clean-up between the
// two tries of addMarketplace. Having nothing to remove must not end a run, hence the ignored
// failure.
PluginStep removeMarketplace()
{
    return step({"plugin", "marketplace", "remove", "kestrove"}, PluginStep::Failure::ignored());
}

PluginStep addMarketplace()
{
    return step({"plugin", "marketplace", "add", std::string(pluginMarketplaceSource())},
                PluginStep::Failure::retriedAfter(removeMarketplace()));
}

PluginStep installPlugin(PluginAgent agent, std::string_view serverURL)
{
    // Codex gets no server setting, so serverURL has no effect on this path.
    if (agent == PluginAgent::codex) return step({"plugin", "add", "kestrove@kestrove"}, PluginStep::Failure::stops());
    std::string server(serverURL);
    // Drops one trailing slash, so that an address differing from the default only by that slash
    // still counts as the default and adds no --config.
    if (!server.empty() && server.back() == '/') server.pop_back();
    std::vector<std::string> arguments = {"plugin", "install", "kestrove@kestrove"};
    if (server != build::defaultServer) {
        arguments.emplace_back("--config");
        arguments.push_back("server_url=" + server);
    }
    return step(std::move(arguments), PluginStep::Failure::stops());
}

PluginStep signIn(PluginAgent agent)
{
    const char* entry = agent == PluginAgent::claudeCode ? "plugin:kestrove:kestrove" : "kestrove";
    return step({"mcp", "login", entry}, PluginStep::Failure::stops(), true);
}

// Whole units only: the sign-in limit of 600 seconds reads as 10 minutes, and an ordinary limit of
// 120000 milliseconds as 120 seconds.
std::string timedOutMessage(const PluginStep& step, std::chrono::milliseconds limit)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    if (step.isSignIn)
        return "Sign-in wasn't finished in the browser within " + std::to_string(seconds / 60) + " minutes.";
    return "It took more than " + std::to_string(seconds) + " seconds and was stopped.";
}

// After runOne returns, exactly one of the two fields is set; runStepsWith relies on this when it
// reads the output without a check.
struct StepRun {
    std::optional<ToolOutput> output;   // set when the run ended by itself
    std::optional<std::string> thrown;  // the message when it could not run or was stopped
};

Task<StepRun> runOne(PluginUpdater updater, PluginStep step, std::filesystem::path tool, std::chrono::milliseconds limit)
{
    StepRun result;
    try {
        const ToolCommand command = step.command(tool);
        result.output = co_await updater.runner->run(command, limit);
    } catch (const Cancelled&) {
        // Rethrown so that a cancelled run is not mistaken for a failed step, which an ignored
        // step would simply skip over.
        throw;
    } catch (const ToolRunError&) {
        result.thrown = timedOutMessage(step, limit);
    } catch (const std::exception& error) {
        result.thrown = std::string(error.what());
    }
    co_return result;
}

// A sign-in waits for a person in the browser, so it gets its own fixed limit, whatever the
// updater's timeout is.
std::chrono::milliseconds limitOf(const PluginStep& step, std::chrono::milliseconds ordinary)
{
    return step.isSignIn ? std::chrono::milliseconds(PluginStep::signInTimeLimit) : ordinary;
}

Task<PluginInstallResult> runStepsWith(PluginUpdater updater, std::vector<PluginStep> steps, std::filesystem::path tool,
                                       StepProgress progress)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The reference stays valid across the awaits below because the list lives in the
        // coroutine's own frame and is not changed.
        const PluginStep& current = steps[i];
        const int index = static_cast<int>(i);
        // An empty progress function is allowed. A removal and the retry after it report no
        // progress of their own; they belong to the same index.
        if (progress) co_await progress(index);
        StepRun run = co_await runOne(updater, current, tool, limitOf(current, updater.timeout));
        if (run.output && run.output->succeeded()) continue;
        // Has to come before the check of run.thrown: an ignored step may also time out or fail to
        // start without ending the run.
        if (current.failure.kind == PluginStep::Failure::Kind::ignored) continue;
        // A step that timed out or could not start is not retried, not even one marked
        // retriedAfter; only a bad exit status leads to the removal.
        if (run.thrown) co_return PluginInstallResult::failed(index, run.thrown);
        if (current.failure.kind == PluginStep::Failure::Kind::retriedAfter && current.failure.removal) {
            // The removal's outcome is disregarded, whatever it is.
            const PluginStep& removal = *current.failure.removal;
            co_await runOne(updater, removal, tool, updater.timeout);
            run = co_await runOne(updater, current, tool, limitOf(current, updater.timeout));
            if (run.output && run.output->succeeded()) continue;
            if (run.thrown) co_return PluginInstallResult::failed(index, run.thrown);
        }
        // Here run.thrown is empty, so the output is set. After a retry it is the second try's
        // output, and the message comes from that one.
        co_return PluginInstallResult::failed(index, run.output->lastLine());
    }
    co_return PluginInstallResult::installed();
}

} // namespace

// PluginStep holds its Failure by value, so a Failure can refer to another step only through a
// pointer.
PluginStep::Failure PluginStep::Failure::retriedAfter(PluginStep removal)
{
    return {Kind::retriedAfter, std::make_shared<const PluginStep>(std::move(removal))};
}

// Compares the removal steps by content; a defaulted operator would compare the pointers, and two
// separately built addMarketplace steps would differ. The recursion through PluginStep's own
// comparison ends at a step without a removal.
bool operator==(const PluginStep::Failure& a, const PluginStep::Failure& b)
{
    if (a.kind != b.kind) return false;
    if (!a.removal || !b.removal) return !a.removal && !b.removal;
    return *a.removal == *b.removal;
}

std::vector<PluginStep> PluginStep::steps(SetupAgentStatus::Need need, std::string_view serverURL, PluginAgent agent)
{
    switch (need) {
    case Need::addPlugin:
        // Clears earlier entries first, so the installing steps have indexes 2 to 4 here, but 0 to
        // 2 in the list at the end.
        return {step({"mcp", "remove", "kestrove"}, Failure::ignored()), removeMarketplace(), addMarketplace(),
                installPlugin(agent, serverURL), signIn(agent)};
    case Need::updatePlugin: {
        std::vector<PluginStep> list;
        for (auto& arguments : updateSteps(agent))
            list.push_back(step(std::move(arguments), Failure::stops()));
        return list;
    }
    case Need::signInAgain: return {signIn(agent)};
    // These three share the plain install list below; even Need::nothing gives three steps, not an
    // empty list.
    case Need::install:
    case Need::firstCall:
    case Need::nothing: break;
    }
    return {addMarketplace(), installPlugin(agent, serverURL), signIn(agent)};
}

std::string PluginStep::commandText(std::string_view tool) const
{
    std::string text(tool);
    for (const auto& argument : arguments)
        text += " " + argument;
    return text;
}

ToolCommand PluginStep::command(const std::filesystem::path& tool) const
{
    // A sign-in runs the tool itself under a pseudo-terminal of its own.
    return ToolCommand{tool, arguments, std::nullopt, isSignIn};
}

Task<PluginInstallResult> PluginUpdater::runSteps(std::vector<PluginStep> steps, std::filesystem::path tool,
                                                  StepProgress progress) const
{
    // Copies the updater into the coroutine, so the task does not depend on this object staying
    // alive.
    return runStepsWith(*this, std::move(steps), std::move(tool), std::move(progress));
}

} // namespace kestrove
