#include "internal/cli/Recording.h"
#include "internal/gitx/PushView.h"

#include <cstdlib>
#include <future>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>
#include <sys/time.h>

namespace kestrove::cli {

namespace fs = std::filesystem;

namespace {

bool isHookCommand(const Command& command)
{
    std::istringstream words(command.CommandPath());
    std::string first, second;
    words >> first >> second;
    return second == "hook";
}

void startFlush(App& app)
{
    if (!app.Spawn) return;
    try {
        app.Spawn({"hook", "flush"});
    } catch (...) {
    }
}

// The flusher waits for the push before anything else, so it is started once git has ended.
void startFlushAfterPush(App& app, std::int64_t gitPID)
{
    if (!app.SpawnBeforeExit) return startFlush(app);
    try {
        app.SpawnBeforeExit({"hook", "flush"}, gitPID);
    } catch (...) {
    }
}

void prePush(App& app, const Context& ctx, const std::vector<std::string>& args)
{
    if (args.empty() || args.front().rfind("-", 0) == 0) return;
    std::string off = app.env("KESTROVE_HOOK");
    for (auto& c : off) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (off == "off") return;
    const std::string remote = args.front();

    const recording::Store store = recording::OpenStore([&app](std::string_view name) { return app.env(name); });
    const recording::Settings settings = store.Settings();
    if (settings.Server.empty() || settings.RefusedAt) return;

    // Git waits for the hook, and each git command is a process start, which costs more than the
    // rest of the hook: the answers are read from git's files when their layout is the plain one,
    // under the environment git's commands would have inherited.
    const auto view = gitx::ReadPushView(app.Dir, remote, [](std::string_view name) {
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::string(value) : std::string();
    });
    const gitx::Context deadline = gitContext(ctx).withTimeout(std::chrono::seconds(3));
    // Otherwise the remote's address and the refs are read while the repository is opened. The
    // three only read and answer alike from any folder of the repository; their answers are taken
    // in the usual order, and dropped when an earlier step ends the work.
    const gitx::Repo here(app.Dir);
    std::future<std::string> reading;
    std::future<std::pair<std::map<std::string, std::string>, std::vector<std::string>>> refsReading;
    if (!view) {
        reading = std::async(std::launch::async, [&here, &deadline, &remote] {
            return here.Git(deadline, {"remote", "get-url", remote});
        });
        refsReading = std::async(std::launch::async, [&here, &deadline, &remote] {
            return here.RemoteRefsAndLocalTips(deadline, remote);
        });
    }
    const std::filesystem::path top = view ? view->Top : gitx::Open(app.Dir).Dir;
    if (recording::LinkedProject(top).empty()) return;
    const std::string address = view ? view->RemoteURL : reading.get();
    const auto now = app.now();

    const auto record = store.Folder(top.string());
    if (record) {
        if (record->SkipUntil && *record->SkipUntil > now) return;
        if (gitx::NormalizeRemote(address) != record->Remote) return;
    } else if (store.RemoteSkipped(top.string(), address, now)) {
        return;
    }

    auto refsAndTips = view ? std::make_pair(view->Refs, view->Tips) : refsReading.get();
    const auto snapshot = recording::Snapshot(std::move(refsAndTips), remote,
                                              recording::GitPID(static_cast<std::int64_t>(::getppid())), now);
    recording::Entry entry;
    entry.Kind = "push";
    entry.Server = settings.Server;
    entry.Dir = top.string();
    entry.CreatedAt = now;
    entry.Push = snapshot;
    // Not synced to disk: a sync costs more than the rest of the hook, and git waits. A crash
    // before the flusher has read the entry loses this push's report to the next catch-up, which
    // reports what the remote's branches gained since.
    store.Enqueue(entry, false);
    startFlushAfterPush(app, snapshot.GitPID);
}

void flush(App& app, const Context& ctx)
{
    const recording::Store store = recording::OpenStore([&app](std::string_view name) { return app.env(name); });
    auto flusher = std::make_shared<recording::Flusher>();
    flusher->store = store;
    flusher->Client = recordingClient(app, store);
    std::weak_ptr<recording::Flusher> self = flusher;
    flusher->CatchUp = [self](const gitx::Context& bounds, const recording::Folder& folder) {
        if (auto held = self.lock()) held->CatchUpFolder(bounds, folder);
    };
    flusher->Flush(gitContext(ctx));
}

// The command's work, with every failure swallowed: a hook never fails and never prints.
RunFunction guarded(std::function<void(const Context&, const std::vector<std::string>&)> work)
{
    return [work = std::move(work)](Command& command, const std::vector<std::string>& args) {
        try {
            work(command.Context(), args);
        } catch (...) {
        }
    };
}

} // namespace

void App::kickFlush(Command& command)
{
    try {
        if (!Spawn || isHookCommand(command)) return;
        const recording::Store store = recording::OpenStore([this](std::string_view name) { return env(name); });
        const recording::Settings settings = store.Settings();
        if (settings.Server.empty() || settings.RefusedAt) return;
        if (store.Waiting() == 0) return;
        const fs::path mark = store.queueDir() / ".kicked";
        const auto at = now();
        struct stat info {};
        if (::stat(mark.c_str(), &info) == 0) {
            const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                                  std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                      std::chrono::nanoseconds(info.st_mtim.tv_nsec));
            if (at - modified < std::chrono::seconds(300)) return;
        }
        recording::writeFile(mark, "");
        // The mark carries the command's own clock, so the five minutes are counted on it.
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
        struct timeval times[2];
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(micros / 1000000);
        times[0].tv_usec = times[1].tv_usec = static_cast<suseconds_t>(micros % 1000000);
        if (::utimes(mark.c_str(), times) != 0) return;
        startFlush(*this);
    } catch (...) {
    }
}

std::unique_ptr<Command> App::hookCommand()
{
    auto hook = std::make_unique<Command>("hook", "What the git hook runs");
    hook->Hidden = true;
    hook->DisableFlagParsing = true;
    hook->PersistentPreRun = [](Command&) {};
    hook->Run = guarded([](const Context&, const std::vector<std::string>&) {});

    auto pre = std::make_unique<Command>("pre-push REMOTE [URL]", "Queue a push for recording and return at once");
    pre->DisableFlagParsing = true;
    pre->Run = guarded([this](const Context& ctx, const std::vector<std::string>& args) { prePush(*this, ctx, args); });
    hook->AddCommand(std::move(pre));

    auto flushCommand = std::make_unique<Command>(
        "flush", "Read queued pushes once git has made them, and send every waiting report");
    flushCommand->DisableFlagParsing = true;
    flushCommand->Run = guarded([this](const Context& ctx, const std::vector<std::string>&) { flush(*this, ctx); });
    hook->AddCommand(std::move(flushCommand));
    return hook;
}

} // namespace kestrove::cli
