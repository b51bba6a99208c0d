/*
 * Finds a tool that can update an agent's plugin, runs the update and removes plain server
 * entries, all by starting the agent's own command-line tool. A caller first asks for a plan, then
 * passes the executable from its Ready value to update, which runs the commands of updateSteps in
 * order and stops at the first failure. The public methods copy the updater into free coroutines,
 * which therefore share nothing between calls. Failed runs become result values with a message,
 * while Cancelled is passed on to the caller. The text helpers at the end read versions and error
 * phrases out of the tools' output.
 */
#include "KestroveKit/Agents/PluginUpdater.h"

#include "Platform/Text.h"
#include "kestrove/BuildConfig.h"

#include <charconv>

namespace kestrove {

namespace {

using std::chrono::milliseconds;
// Applies to each probe separately. A copy gets at most two probes, so one that hangs can hold up
// the plan for about 30 seconds.
constexpr milliseconds probeLimit{std::chrono::seconds(15)};
constexpr milliseconds removalLimit{std::chrono::seconds(30)};
// Compared piece by piece as 0.2.0: a copy reporting 0.1.9 is passed over without the help probe,
// while 0.10.0 is new enough.
constexpr std::string_view oldestProbedCodex = "0.2";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Text that is not wholly a number counts as 0, as does a value too large for long long: "3-beta"
// gives 0, not 3. The plus sign is removed by hand because from_chars does not accept one.
long long pieceValue(std::string_view piece)
{
    if (piece.starts_with("+")) piece.remove_prefix(1);
    long long value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc{} || end != piece.data() + piece.size()) return 0;
    return value;
}

// Empty pieces are dropped rather than counted as 0, so "1..2" gives 1 and 2, and an empty text
// gives no pieces.
std::vector<long long> versionPieces(std::string_view version)
{
    std::vector<long long> pieces;
    while (!version.empty()) {
        const auto dot = version.find('.');
        if (auto piece = version.substr(0, dot); !piece.empty()) pieces.push_back(pieceValue(piece));
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
    }
    return pieces;
}

std::string timedOutMessage(milliseconds limit)
{
    return "It took more than " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
           " seconds and was stopped.";
}

Task<PluginUpdatePlan> planWith(PluginUpdater updater, PluginAgent agent)
{
    const auto candidates = updater.finder.candidates(toolName(agent));
    if (candidates.empty()) co_return PluginUpdatePlan{PluginUpdatePlan::NotFound{}};
    // Claude Code's first candidate is taken as it is; only Codex copies are probed.
    if (agent == PluginAgent::claudeCode) co_return PluginUpdatePlan{PluginUpdatePlan::Ready{candidates.front()}};

    std::optional<std::string> firstVersion;
    for (const auto& candidate : candidates) {
        std::optional<std::string> version;
        try {
            ToolCommand probe{candidate, {"--version"}, std::nullopt};
            const ToolOutput output = co_await updater.runner->run(probe, probeLimit);
            // The exit status is not looked at; a version found in the output is enough.
            version = PluginUpdater::versionIn(output.output);
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception&) {
        }
        // Noted before the age check, so that TooOld can name a version even when every copy is
        // skipped as too old.
        if (version && !firstVersion) firstVersion = version;
        if (version && PluginUpdater::isOlderVersion(*version, oldestProbedCodex)) continue;
        try {
            ToolCommand help{candidate, {"plugin", "marketplace", "--help"}, std::nullopt};
            const ToolOutput output = co_await updater.runner->run(help, probeLimit);
            // The Codex update begins with "plugin marketplace upgrade", so a copy qualifies only
            // if its help mentions that word, in whatever letter case.
            if (output.succeeded() && platform::lowercased(output.output).find("upgrade") != std::string::npos)
                co_return PluginUpdatePlan{PluginUpdatePlan::Ready{candidate}};
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception&) {
        }
    }
    // The version stays empty when no copy reported one.
    co_return PluginUpdatePlan{PluginUpdatePlan::TooOld{firstVersion}};
}

Task<PluginUpdateResult> updateWith(PluginUpdater updater, PluginAgent agent, std::filesystem::path tool,
                                    StepProgress progress)
{
    const auto steps = updateSteps(agent);
    for (std::size_t index = 0; index < steps.size(); ++index) {
        if (progress) co_await progress(static_cast<int>(index));
        std::optional<std::string> failure;
        ToolOutput output;
        try {
            ToolCommand command{tool, steps[index], std::nullopt};
            output = co_await updater.runner->run(command, updater.timeout);
        } catch (const Cancelled&) {
            throw;
        } catch (const ToolRunError&) {
            failure = timedOutMessage(updater.timeout);
        } catch (const std::exception& error) {
            failure = std::string(error.what());
        }
        // The step gave no exit status to judge, so nothing is claimed about the marketplace.
        if (failure) co_return PluginUpdateResult{PluginUpdateResult::Failed{failure, false}};
        if (!output.succeeded()) {
            // Only step 0 deals with the marketplace itself. A "not found" from step 1 may be
            // about the plugin, and must not send the user to the install commands.
            const bool missing = index == 0 && PluginUpdater::marketplaceMissing(output.output);
            co_return PluginUpdateResult{PluginUpdateResult::Failed{output.lastLine(), missing}};
        }
    }
    co_return PluginUpdateResult{PluginUpdateResult::Updated{}};
}

Task<std::optional<std::string>> removeWith(PluginUpdater updater, PlainMCPServer server, std::filesystem::path tool)
{
    ToolOutput output;
    bool ran = false;
    try {
        std::optional<std::filesystem::path> folder;
        // An entry that belongs to a project is removed with that project's folder as the working
        // folder; otherwise no folder is set.
        if (server.projectPath) folder = std::filesystem::path(*server.projectPath);
        ToolCommand command{tool, {"mcp", "remove", server.name, "--scope", std::string(server.scope())}, folder};
        output = co_await updater.runner->run(command, removalLimit);
        ran = true;
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception&) {
    }
    // Covers every exception but Cancelled, so a tool that could not be started gives this message
    // too.
    if (!ran) co_return std::optional<std::string>("Claude Code didn't answer in time.");
    if (output.succeeded()) co_return std::nullopt;
    // Prefers the tool's own last line and falls back to a fixed sentence, so a failed removal
    // never returns nullopt, which would mean success.
    if (auto line = output.lastLine()) co_return line;
    co_return std::optional<std::string>("Claude Code couldn't remove it.");
}

} // namespace

std::string_view pluginMarketplaceSource() noexcept
{
    return build::pluginMarketplace;
}

// The order matters: the marketplace is refreshed before the plugin is fetched from it, and
// updateWith treats index 0 as the marketplace step. PluginStep::steps builds its update list from
// the same commands.
std::vector<std::vector<std::string>> updateSteps(PluginAgent agent)
{
    if (agent == PluginAgent::claudeCode)
        return {{"plugin", "marketplace", "update", "kestrove"}, {"plugin", "update", "kestrove@kestrove"}};
    return {{"plugin", "marketplace", "upgrade", "kestrove"}, {"plugin", "add", "kestrove@kestrove"}};
}

std::string manualInstallCommands(PluginAgent agent, bool marketplaceMissing)
{
    const std::string tool(toolName(agent));
    if (marketplaceMissing) {
        const std::string install = agent == PluginAgent::claudeCode ? "claude plugin install kestrove@kestrove"
                                                                     : "codex plugin add kestrove@kestrove";
        return tool + " plugin marketplace add " + std::string(pluginMarketplaceSource()) + "\n" + install;
    }
    std::string text;
    for (const auto& step : updateSteps(agent)) {
        // The line feed goes before each command except the first, which leaves none at the end.
        if (!text.empty()) text += "\n";
        text += tool;
        for (const auto& argument : step)
            text += " " + argument;
    }
    return text;
}

Task<PluginUpdatePlan> PluginUpdater::plan(PluginAgent agent) const
{
    return planWith(*this, agent);
}

Task<PluginUpdateResult> PluginUpdater::update(PluginAgent agent, std::filesystem::path tool,
                                               StepProgress progress) const
{
    return updateWith(*this, agent, std::move(tool), std::move(progress));
}

Task<std::optional<std::string>> PluginUpdater::removePlainServer(PlainMCPServer server,
                                                                  std::filesystem::path claudeTool) const
{
    return removeWith(*this, std::move(server), std::move(claudeTool));
}

bool PluginUpdater::isOlderVersion(std::string_view version, std::string_view other)
{
    const auto mine = versionPieces(version);
    const auto theirs = versionPieces(other);
    for (std::size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
        const long long a = i < mine.size() ? mine[i] : 0;
        const long long b = i < theirs.size() ? theirs[i] : 0;
        if (a != b) return a < b;
    }
    return false;
}

bool PluginUpdater::marketplaceMissing(std::string_view output)
{
    const std::string lowered = platform::lowercased(output);
    // The phrases must be written in lower case, since they are searched for in lowercased output.
    for (std::string_view phrase : {"not found", "no marketplace", "unknown marketplace", "does not exist"}) {
        if (lowered.find(phrase) != std::string::npos) return true;
    }
    return false;
}

std::optional<std::string> PluginUpdater::versionIn(std::string_view text)
{
    for (std::size_t start = 0; start < text.size(); ++start) {
        // Tries only the start of each run of digits. Without the look back, a rejected run such
        // as "2024" would be tried again from its second digit.
        if (!isDigit(text[start]) || (start > 0 && isDigit(text[start - 1]))) continue;
        std::size_t i = start;
        auto digits = [&] {
            const std::size_t from = i;
            while (i < text.size() && isDigit(text[i]))
                ++i;
            return i > from;
        };
        digits();
        // Checks the length before reading past the point. A lone number or "5." is rejected and
        // the search goes on, so "build 7, 1.4" gives "1.4".
        if (i + 1 >= text.size() || text[i] != '.' || !isDigit(text[i + 1])) continue;
        ++i;
        digits();
        if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
            ++i;
            digits();
        }
        return std::string(text.substr(start, i - start));
    }
    return std::nullopt;
}

namespace PluginRestart {

bool isPending(std::string_view release, platform::Instant updatedAt, const std::optional<std::string>& reported,
               platform::Instant now)
{
    // The window is half open: exactly 86400 seconds after the update, the restart is no longer
    // pending.
    if (!(now < updatedAt + window)) return false;
    // No reported version counts as still pending; a report equal to or newer than the release
    // ends it.
    return !reported || PluginUpdater::isOlderVersion(*reported, release);
}

} // namespace PluginRestart

} // namespace kestrove
