/*
 * Runs an agent's command-line tool off the main thread and turns its raw output into text fit to
 * show. A run builds the process options with an extended PATH, waits for the end and returns
 * status and text; only passing the time limit is thrown here, while a failing exit status comes
 * back as a result. The last line of output is found by removing terminal sequences, splitting at
 * line breaks and searching backwards.
 */
#include "KestroveKit/Agents/ToolRunning.h"

#include "KestroveKit/Async/OffMain.h"
#include "Platform/Paths.h"
#include "Platform/Process.h"
#include "Platform/Text.h"

namespace kestrove {

namespace {

constexpr char escape = '\x1B';
constexpr char bell = '\x07';
constexpr auto stopGrace = std::chrono::seconds(5);

bool isASCIILetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Operating-system commands: ESC "]", anything but BEL and ESC, ended by BEL or ESC "\".
std::string withoutCommandSequences(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // A sequence counts only once its end is found: ESC "]0;title" BEL "done" gives "done".
        // Without an end, the ESC is copied like any other character and the text after it is
        // kept.
        if (text[i] == escape && i + 1 < text.size() && text[i + 1] == ']') {
            std::size_t j = i + 2;
            while (j < text.size() && text[j] != bell && text[j] != escape)
                ++j;
            if (j < text.size() && text[j] == bell) {
                i = j + 1;
                continue;
            }
            if (j + 1 < text.size() && text[j] == escape && text[j + 1] == '\\') {
                i = j + 2;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Control sequences: ESC "[", digits, ";" and "?", then one ASCII letter.
std::string withoutControlSequences(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == escape && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';' || text[j] == '?'))
                ++j;
            // ESC "[1;32m" "ok" ESC "[0m" gives "ok". If no letter follows the digits, nothing is
            // removed.
            if (j < text.size() && isASCIILetter(text[j])) {
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::int32_t statusOf(const platform::ProcessResult& result)
{
    // Exit codes and signal numbers share one range, so signal 9 and exit code 9 both give 9; -1
    // means that neither is known.
    if (result.exitCode) return *result.exitCode;
    if (result.signal) return *result.signal;
    return -1;
}

ToolOutput runBlocking(platform::CancellationPtr cancellation, ToolCommand command, std::chrono::milliseconds timeout)
{
    const std::string home = platform::homeFolder().string();
    platform::ProcessOptions options;
    options.argv.push_back(command.executable.string());
    options.argv.insert(options.argv.end(), command.arguments.begin(), command.arguments.end());
    // Without a folder of its own the command runs in the home folder, not in the app's working
    // folder.
    options.workingFolder = command.directory ? *command.directory : std::filesystem::path(home);
    options.environment.set.emplace_back(
        "PATH", ProcessToolRunner::childPath(command.executable, home, platform::lookUpEnvironment("PATH")));
    // Error messages land in the same text as normal output, so lastLine can find them.
    options.mergeStandardError = true;
    options.pseudoTerminal = command.pseudoTerminal;
    options.timeLimit = timeout;
    options.killGrace = stopGrace;
    options.cancellation = std::move(cancellation);
    const auto result = platform::runProcess(options);
    // Checked before the result is built: output gathered up to the limit is discarded.
    if (result.timedOut) throw ToolRunError(ToolRunError::Kind::timedOut);
    return ToolOutput{statusOf(result), platform::utf8Text(result.standardOutput)};
}

} // namespace

std::string_view rawValue(PluginAgent agent) noexcept
{
    return agent == PluginAgent::claudeCode ? "Claude Code" : "Codex";
}

std::string_view toolName(PluginAgent agent) noexcept
{
    return agent == PluginAgent::claudeCode ? "claude" : "codex";
}

std::optional<PluginAgent> pluginAgentFromRawValue(std::string_view raw) noexcept
{
    // Searching through rawValue keeps both directions in step. The match is exact, letter case
    // included.
    for (PluginAgent agent : PluginAgents::allCases) {
        if (rawValue(agent) == raw) return agent;
    }
    return std::nullopt;
}

ToolRunError::ToolRunError(Kind kind) : std::runtime_error("The tool took too long and was stopped."), kind_(kind) {}

namespace agenttext {

std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> result;
    std::string current;
    auto flush = [&] {
        // A moved-from string has no defined content, so it is cleared before reuse. Empty lines
        // are never stored, which is why "\r\n" counts as one break: "a\r\n\nb" gives "a" and "b".
        if (!current.empty()) result.push_back(std::move(current));
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        auto [c, length] = platform::decodeCharacter(text, i);
        const bool isBreak = c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == 0x85 || c == 0x2028 ||
                             c == 0x2029;
        if (isBreak)
            flush();
        else
            current.append(text.substr(i, length));
        i += length;
    }
    // The last line may have no break after it.
    flush();
    return result;
}

} // namespace agenttext

std::optional<std::string> ToolOutput::lastLine() const
{
    // Cleaned before splitting, or a final line of nothing but color codes would count as text. A
    // carriage return also ends a line, so of "10%\r50%\rdone" only "done" is returned.
    const std::string cleaned = withoutControlSequences(withoutCommandSequences(output));
    const auto all = agenttext::lines(cleaned);
    for (auto line = all.rbegin(); line != all.rend(); ++line) {
        std::string trimmedLine = platform::trimmed(*line, platform::WhiteSpace::horizontal);
        if (!trimmedLine.empty()) return platform::prefixCharacters(trimmedLine, 200);
    }
    return std::nullopt;
}

std::string ProcessToolRunner::childPath(const std::filesystem::path& executable, const std::string& home,
                                         const std::string& appPath)
{
    // The tool's own folder comes first, so programs installed beside it are found before others
    // of the same name.
    std::string path = executable.parent_path().string();
    path += ":" + home + "/.local/bin";
    path += ":/opt/homebrew/bin:/usr/local/bin:";
    // An empty PATH is replaced by the system folders; appending it as it is would leave a
    // trailing ":", which stands for the current folder.
    path += appPath.empty() ? std::string("/usr/bin:/bin:/usr/sbin:/sbin") : appPath;
    return path;
}

Task<ToolOutput> ProcessToolRunner::run(ToolCommand command, std::chrono::milliseconds timeout) const
{
    // The work takes everything by value: the runner itself may be gone before it ends.
    return offMain(&runBlocking, std::move(command), timeout);
}

} // namespace kestrove
