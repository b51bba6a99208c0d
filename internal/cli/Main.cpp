/*
 * Starts the command line program: it fills an App with what it needs from the system, runs it on
 * the arguments, flushes both output streams and returns its exit code. The spawn hooks hold the
 * App by reference, which works because it lives until Main returns.
 */
#include "internal/cli/App.h"
#include "internal/recording/Flush.h"

#include <kestrove/BuildConfig.h>

#include <cstdlib>
#include <iostream>

namespace kestrove::cli {

namespace {

// An unset variable and an empty one both come back as an empty string.
std::string systemEnvironment(std::string_view name)
{
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::string(value) : std::string();
}

std::filesystem::path runningExecutable()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw std::runtime_error("couldn't find the running program: " + error.message());
    return path;
}

} // namespace

int Main(int argc, char** argv)
{
    App app(ui::IO::System(systemEnvironment));
    app.Version = build::version;
    app.Getenv = systemEnvironment;
    std::error_code error;
    // With the error code passed in, a failure leaves Dir empty instead of throwing.
    app.Dir = std::filesystem::current_path(error);
    app.Executable = runningExecutable;
    app.Spawn = [&app](const std::vector<std::string>& args) {
        recording::Detach(app.Executable().string(), args, app.Getenv);
    };
    app.SpawnBeforeExit = [&app](const std::vector<std::string>& args, std::int64_t gitPID) {
        recording::DetachBeforeExit(app.Executable().string(), args, app.Getenv, gitPID);
    };
    app.OpenURL = [](const std::string& url) { platform::spawnDetached({"xdg-open", url}); };

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const int code = app.Run(arguments);
    std::cout.flush();
    std::cerr.flush();
    return code;
}

} // namespace kestrove::cli
