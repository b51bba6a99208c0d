#pragma once

#include "Platform/Cancellation.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace kestrove::platform {

// A program that could not be started (not found, not executable, no such working folder, out of
// resources). A program that starts and then fails is a ProcessResult, not this.
class ProcessError : public std::runtime_error {
public:
    ProcessError(const std::string& what, std::error_code code);
    std::error_code code() const noexcept { return code_; }

private:
    std::error_code code_;
};

// The child's environment: this process's own (or nothing), minus `remove`, plus `set`.
// A name both removed and set ends up set.
struct ProcessEnvironment {
    bool inherit = true;
    std::vector<std::string> remove;
    std::vector<std::pair<std::string, std::string>> set;
};

struct ProcessOptions {
    // argv[0] names the program: a path when it holds a slash, otherwise it is looked up in the
    // PATH of the child's environment (the system's default search path when that has none).
    // Relative paths, and relative PATH entries, are taken from the working folder when one is set.
    // Arguments reach the program exactly as given; no shell is involved.
    std::vector<std::string> argv;
    std::optional<std::filesystem::path> workingFolder;
    ProcessEnvironment environment;
    // Bytes written to the child's standard input, which is then closed; without it the child
    // reads from the null device. A child that stops reading early is not an error.
    std::optional<std::string> input;
    // On expiry the child's process group gets SIGTERM, then SIGKILL once `killGrace` has passed.
    std::optional<std::chrono::milliseconds> timeLimit;
    std::chrono::milliseconds killGrace{2000};
    // Standard error goes into the same pipe as standard output, so standardOutput holds both
    // interleaved in the order written and standardError stays empty.
    bool mergeStandardError = false;
    // The child's three standard streams are a new pseudo-terminal, which becomes the controlling
    // terminal of a new session (whose process group the time limit signals). Everything it
    // writes arrives in standardOutput; `input`, when given, is typed into the terminal.
    bool pseudoTerminal = false;
    // Raising it from any thread ends the run the same way as an expired time limit.
    CancellationPtr cancellation;
};

struct ProcessResult {
    std::optional<int> exitCode;  // set when the program exited
    std::optional<int> signal;    // set when a signal ended it
    std::string standardOutput;
    std::string standardError;
    bool timedOut = false;
    // Also set, with neither exitCode nor signal, when the cancellation was raised before the
    // program could be started.
    bool cancelled = false;

    bool succeeded() const { return exitCode == 0 && !timedOut && !cancelled; }
};

// Runs a program to its end in its own process group, feeding standard input and collecting
// standard output and standard error concurrently, and reaps it. No descriptor of this process
// other than the three standard streams reaches the child, and the child starts with default
// signal dispositions and an empty signal mask.
//
// Writing to a child that has gone away must not kill this process, so the first call sets
// SIGPIPE to be ignored process-wide when it still has its default disposition (a handler the
// program installed is left alone). The child's own SIGPIPE is back to the default.
//
// Once the program itself has ended, output still held open by programs it left running is read
// for at most `killGrace` more; those programs are not waited for.
//
// Throws ProcessError when the program cannot be started.
ProcessResult runProcess(const ProcessOptions& options);

// One program of a pipeline: how it ended, or why it could not be started (`result` is then empty).
struct PipedRun {
    ProcessResult result;
    std::optional<ProcessError> startFailure;
};

// Runs `writer` with its standard output piped into the standard input of `reader`, both as
// runProcess runs them and side by side, so the output passes through without being held here.
// The writer's standardOutput stays empty and the reader's `input` is not used. A reader that
// cannot be started ends the writer through the broken pipe; a writer that cannot be started
// leaves the reader an empty input.
std::pair<PipedRun, PipedRun> runPiped(const ProcessOptions& writer, const ProcessOptions& reader);

// Starts a program that outlives this one: a new session, standard streams on the null device,
// no other descriptors, and not a child of this process (so it is never waited for and leaves
// no zombie behind). Returns its process id; throws ProcessError when it could not be started.
int spawnDetached(const std::vector<std::string>& argv, const ProcessEnvironment& environment = {},
                  const std::optional<std::filesystem::path>& workingFolder = std::nullopt);

// Where `name` would be found by looking it up in `searchPath` (a colon-separated list of folders,
// an empty entry meaning the current folder): the first regular file there that is executable.
// A name holding a slash is returned as is when it is such a file. nullopt when not found.
std::optional<std::filesystem::path> findExecutable(std::string_view name, std::string_view searchPath);

} // namespace kestrove::platform
