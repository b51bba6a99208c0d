#pragma once

#include "internal/recording/Store.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kestrove::recording {

struct CatchUpResult {
    bool Fetched = false;
    std::string FetchError;
    int Commits = 0;
    std::map<std::string, std::string> Seen;
    std::map<std::string, bool> Landed;
};

struct FolderResult : CatchUpResult {
    bool Sent = false;
    bool Queued = false;
    bool Refused = false;
    std::optional<Instant> SkippedUntil;
    bool Gone = false;
    std::optional<std::string> Err;
};

struct FlushResult {
    int sent = 0;
    int waiting = 0;
    int dropped = 0;
    bool refused = false;
};

// Turns what the queue holds into reports on the server, one entry after the other.
class Flusher {
public:
    Store store;
    // An API client for a server, carrying this computer's recording key; throws without one.
    std::function<api::Client(const std::string& server)> Client;
    std::function<Instant()> Now;
    std::chrono::milliseconds Poll{0};
    std::chrono::milliseconds Wait{0};
    std::function<bool(std::int64_t pid)> Alive;
    // Waits; false when the context ended first.
    std::function<bool(std::chrono::milliseconds, const gitx::Context&)> Sleep;
    // Catches a folder up after a delivered hook report, when set.
    std::function<void(const gitx::Context&, const Folder&)> CatchUp;

    FlushResult Flush(const gitx::Context& ctx);
    Outcome Deliver(const gitx::Context& ctx, Entry entry);
    FolderResult CatchUpFolder(const gitx::Context& ctx, const Folder& folder);

private:
    enum class Read { dropped, putBack, report };

    void fillDefaults();
    bool awaitNewestPush(const gitx::Context& ctx);
    void awaitRunningPushes(const gitx::Context& ctx, const std::vector<Entry>& claimed);
    Read readPush(const gitx::Context& ctx, Entry& entry);
    bool waitForPush(const gitx::Context& ctx, const gitx::Repo& repo, const PendingPush& snapshot);
    Outcome deliver(const gitx::Context& ctx, Entry entry, int& budget);
    Outcome deliverHalves(const gitx::Context& ctx, const Entry& entry, int& budget);
    void keep(Entry entry);
    void finish(const Entry& entry);
    void remember(const gitx::Context& ctx, const Entry& entry, std::optional<Folder> folder, Instant now);
    void fromSibling(const gitx::Context& ctx, Folder& folder);
};

// The catch-up report of a folder (none when nothing changed) and what it found; throws Error.
std::pair<std::optional<Report>, CatchUpResult> CatchUp(const gitx::Context& ctx, const gitx::Repo& repo,
                                                        const Folder& folder, Instant now);

// The remote's branches, most recently committed first, then the rest by name.
std::vector<std::string> newestFirst(const gitx::Context& ctx, const gitx::Repo& repo, const std::string& remote,
                                     const std::map<std::string, std::string>& refs);

// Starts the program in a session of its own with its streams on the null device, in TMPDIR
// (else /tmp) when that folder exists; nobody waits for it. Throws when it cannot start.
void Detach(const std::string& program, const std::vector<std::string>& args,
            const std::function<std::string(std::string_view)>& getenv);
// As Detach, for a process that ends right after: the program stays its child until then, which
// spares a second fork while the caller's caller waits (git, for the hook). With the process id of
// the pushing git, the program starts once that git has ended (at most the flusher's longest wait
// for a push later), since the flusher waits for it before it does anything.
void DetachBeforeExit(const std::string& program, const std::vector<std::string>& args,
                      const std::function<std::string(std::string_view)>& getenv, std::int64_t gitPID = 0);

// How long a flusher waits at most for a push to end, counted from the hook's time.
inline constexpr std::chrono::minutes longestPushWait{15};

} // namespace kestrove::recording
