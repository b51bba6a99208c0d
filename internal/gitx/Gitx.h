#pragma once

#include "Platform/Cancellation.h"
#include "Platform/Time.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <string_view>
#include <utility>
#include <vector>

// Everything the tool knows about a repository it learns by running git, in a controlled
// environment: no prompts, untranslated answers, batch-mode ssh, and the caller's bounds.
namespace kestrove::gitx {

// A failure of git or of reading its answer; the text carries git's own error output.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bounds the git processes of a call: cancelling ends them (and their process group), and a
// deadline limits how long each may still run.
struct Context {
    platform::CancellationPtr cancel;
    std::optional<std::chrono::steady_clock::time_point> deadline;

    // The same bounds, with the deadline brought forward to `limit` from now when that is sooner.
    Context withTimeout(std::chrono::milliseconds limit) const;
    bool done() const;
    // What is left before the deadline; nullopt without one.
    std::optional<std::chrono::milliseconds> remaining() const;
};

struct ReflogEntry {
    std::string SHA;
    std::string Subject;
    platform::Instant At;
};

// What one git run gave.
struct RunResult {
    bool ok = false;
    bool timedOut = false;
    std::string out;
    std::string err;
    std::string failure;  // the failure's own text ("exit status 128") when it did not succeed
    bool started = true;  // false when git could not be started at all
};

class Repo {
public:
    Repo() = default;
    explicit Repo(std::filesystem::path dir);

    std::filesystem::path Dir;

    // Git's trimmed output, or Error "git %s: %s".
    std::string Git(const Context& ctx, const std::vector<std::string>& args) const;
    // One git run with the wrapper's environment and process rules; `input` is fed to it.
    RunResult run(const Context& ctx, const std::vector<std::string>& args,
                  const std::optional<std::string>& input = std::nullopt) const;
    // Two git runs side by side, the output of the first piped into the second, as run runs each;
    // the first's `out` stays empty.
    std::pair<RunResult, RunResult> runPiped(const Context& ctx, const std::vector<std::string>& writer,
                                             const std::vector<std::string>& reader) const;

    std::filesystem::path CommonDir(const Context& ctx) const;
    std::map<std::string, std::string> Remotes(const Context& ctx) const;
    std::map<std::string, std::string> RemoteRefs(const Context& ctx, const std::string& remote) const;
    std::vector<std::string> LocalTips(const Context& ctx) const;
    // RemoteRefs and LocalTips together, as each answers them, from a single git run when a branch
    // is checked out (the hook runs while git waits for it).
    std::pair<std::map<std::string, std::string>, std::vector<std::string>>
    RemoteRefsAndLocalTips(const Context& ctx, const std::string& remote) const;
    std::string DefaultBranch(const Context& ctx, const std::string& remote) const;
    bool IsAncestor(const Context& ctx, const std::string& a, const std::string& b) const;
    void Fetch(const Context& ctx, const std::string& remote) const;
    std::vector<ReflogEntry> Reflog(const Context& ctx, const std::string& ref) const;

    // The variables set for git's processes (after the inherited ones minus GIT_DIR and friends).
    std::vector<std::pair<std::string, std::string>> env() const;

private:
    struct SshState {
        std::once_flag once;
        bool configured = false;
    };
    std::shared_ptr<SshState> ssh_ = std::make_shared<SshState>();
    bool sshConfigured() const;
    // Appends the checked-out commit when it is not among the tips (a detached checkout).
    void addDetachedHead(const Context& ctx, std::vector<std::string>& tips) const;
    std::string headBranch(const Context& ctx, const std::string& remote,
                           const std::map<std::string, std::string>& refs) const;

    friend Repo Open(const std::filesystem::path& folder);
};

// The repository whose top level holds `folder`; Error when it is none.
Repo Open(const std::filesystem::path& folder);

// "host/path" with the host lower-cased and the path's ".git" and slashes trimmed; empty when
// the address is no remote address.
std::string NormalizeRemote(std::string_view address);

// The address with a URL's user information taken out; other forms unchanged.
std::string WithoutCredentials(std::string_view address);

namespace detail {
// The same through the regular expressions alone, which the two above keep for addresses that are
// not plain ASCII.
std::string NormalizeRemoteByPattern(std::string_view address);
std::string WithoutCredentialsByPattern(std::string_view address);
} // namespace detail

// The variables removed from git's environment.
const std::vector<std::string>& removedVariables();

} // namespace kestrove::gitx
