/*
 * Runs the recording command-line tool as a child process and decodes the JSON it prints. Each
 * public operation builds its arguments and goes through runAndDecode, which adds the server and
 * output flags, has runTool do the blocking work off the main thread, and turns standard output
 * into the answer type. A late or unreadable answer is thrown as a RecordingCLIError, while a
 * refusal by the tool arrives as an ordinary decoded answer. The static helpers locate the
 * executable and judge where the app itself is running from.
 */
#include "KestroveKit/Agents/RecordingCLI.h"

#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "Platform/Paths.h"
#include "Platform/Process.h"
#include "Platform/Text.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kestrove {

namespace fs = std::filesystem;

namespace {

struct Finished {
    // Keeps -1 when the process result has neither an exit code nor a signal.
    std::int32_t status = -1;
    std::string standardOutput;
    std::string standardError;
};

// Blocks until the child has ended, so it is started through offMain, which supplies the
// cancellation as the first argument.
Finished runTool(platform::CancellationPtr cancellation, fs::path executable, std::vector<std::string> arguments,
                 std::optional<std::string> input, std::chrono::milliseconds timeLimit)
{
    platform::ProcessOptions options;
    options.argv.push_back(executable.string());
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.workingFolder = platform::homeFolder();
    // Keeps the child from inheriting this variable from the app; the setup commands read their
    // key from standard input instead.
    options.environment.remove.emplace_back(RecordingCLI::keyVariable);
    options.environment.set.emplace_back("PATH", RecordingCLI::childPath(platform::lookUpEnvironment("PATH")));
    options.input = std::move(input);
    options.timeLimit = timeLimit;
    options.killGrace = RecordingCLI::killGrace;
    options.cancellation = std::move(cancellation);
    auto result = platform::runProcess(options);
    // Ending during the grace period still counts as too late; its output is dropped.
    if (result.timedOut) throw RecordingCLIError::timedOut();
    Finished finished;
    if (result.exitCode)
        finished.status = *result.exitCode;
    else if (result.signal)
        finished.status = *result.signal;
    finished.standardOutput = std::move(result.standardOutput);
    finished.standardError = std::move(result.standardError);
    return finished;
}

// Added to every command; runAndDecode depends on --json, since it reads standard output as
// nothing else.
std::vector<std::string> withServer(std::vector<std::string> arguments, const std::string& server)
{
    arguments.insert(arguments.end(), {"--server", server, "--json"});
    return arguments;
}

template <class Answer>
Task<Answer> runAndDecode(RecordingCLI cli, std::vector<std::string> arguments, std::optional<std::string> input,
                          std::chrono::milliseconds timeLimit)
{
    const Finished finished =
        co_await offMain(&runTool, cli.executable, withServer(std::move(arguments), cli.server), std::move(input), timeLimit);
    try {
        // The answer counts whatever the exit status: refusals are reported inside it.
        co_return decodeJSON<Answer>(finished.standardOutput);
    } catch (const JSONDecodingError&) {
    }
    // Reached only when the output could not be decoded, even if the exit status was 0. Standard
    // error then becomes the message, and may be empty.
    throw RecordingCLIError::failed(finished.status,
                                    platform::trimmed(platform::utf8Text(finished.standardError), platform::WhiteSpace::unicode));
}

bool startsWith(const std::string& path, std::string_view prefix)
{
    return path.starts_with(prefix);
}

} // namespace

// what() gives a fixed sentence for each kind; the tool's own words are kept apart in message_.
RecordingCLIError::RecordingCLIError(Kind kind, std::int32_t exitCode, std::string message)
    : std::runtime_error(kind == Kind::timedOut ? "The command-line tool took too long and was stopped."
                                                : "The command-line tool gave no readable answer."),
      kind_(kind), exitCode_(exitCode), message_(std::move(message))
{
}

RecordingCLIError RecordingCLIError::failed(std::int32_t exitCode, std::string message)
{
    return RecordingCLIError(Kind::failed, exitCode, std::move(message));
}

RecordingCLIError RecordingCLIError::timedOut()
{
    // The exit code 0 carries no meaning for this kind.
    return RecordingCLIError(Kind::timedOut, 0, {});
}

// Looks beside the app first, then in the libexec folder next to the app's own: for an app in
// /usr/bin the second place is /usr/libexec/kestrove/kestrove. The result is nullopt when neither
// holds an executable file.
std::optional<fs::path> RecordingCLI::findExecutable(const fs::path& appExecutable)
{
    const fs::path folder = appExecutable.parent_path();
    for (const fs::path& candidate : {folder / "kestrove", folder / "../libexec/kestrove/kestrove"}) {
        struct stat info {};
        // Folders usually carry the execute permission too, so access alone would accept a folder
        // named kestrove. stat follows symbolic links, so a link to the tool is accepted.
        if (::stat(candidate.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.lexically_normal();
    }
    return std::nullopt;
}

// Judges by the path's text alone, after resolving "." and ".." in it. The closing slash in the
// media prefixes keeps a folder such as /mediafiles from matching.
std::optional<RecordingCLI::LocationProblem> RecordingCLI::locationProblem(const fs::path& appExecutable)
{
    const std::string path = appExecutable.lexically_normal().string();
    if (startsWith(path, "/tmp/.mount_")) return LocationProblem::translocated;
    if (startsWith(path, "/media/") || startsWith(path, "/run/media/")) return LocationProblem::diskImage;
    return std::nullopt;
}

std::vector<std::string> RecordingCLI::setUpArguments(const fs::path& folder,
                                                      const std::optional<std::string>& projectRemote, bool withTemplate)
{
    std::vector<std::string> arguments = {"setup", folder.string(), "--key-stdin", "--no-sync"};
    // The remote is passed as an argument of its own, so blanks in it need no quoting.
    if (projectRemote) arguments.insert(arguments.end(), {"--project-remote", *projectRemote});
    if (withTemplate) arguments.emplace_back("--template");
    return arguments;
}

std::vector<std::string> RecordingCLI::setUpTemplateArguments()
{
    return {"setup", "--template-only", "--key-stdin", "--no-sync"};
}

std::vector<std::string> RecordingCLI::syncArguments()
{
    return {"sync", "--quiet"};
}

// The two fixed folders come first and win over the app's own entries when a program exists in
// both. An empty PATH is replaced by the standard system folders, so the child can still find
// basic tools.
std::string RecordingCLI::childPath(const std::string& appPath)
{
    return "/opt/homebrew/bin:/usr/local/bin:" + (appPath.empty() ? std::string("/usr/bin:/bin:/usr/sbin:/sbin") : appPath);
}

Task<SetupAnswer> RecordingCLI::setUp(fs::path folder, std::string key, std::optional<std::string> projectRemote,
                                      bool withTemplate, std::chrono::milliseconds timeLimit) const
{
    // The key travels on standard input with a line feed after it, matching --key-stdin, and so
    // does not appear in the argument list.
    return runAndDecode<SetupAnswer>(*this, setUpArguments(folder, projectRemote, withTemplate), key + "\n", timeLimit);
}

Task<SetupAnswer> RecordingCLI::setUpTemplate(std::string key, std::chrono::milliseconds timeLimit) const
{
    return runAndDecode<SetupAnswer>(*this, setUpTemplateArguments(), key + "\n", timeLimit);
}

Task<SyncAnswer> RecordingCLI::sync(std::chrono::milliseconds timeLimit) const
{
    // Sync takes no key, so the child is given no input.
    return runAndDecode<SyncAnswer>(*this, syncArguments(), std::nullopt, timeLimit);
}

} // namespace kestrove
