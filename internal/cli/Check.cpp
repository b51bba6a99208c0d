/*
 * Reports one CI check result to the server. The command validates the name, result and link, then
 * runCheck settles the commit, the remote and the client before posting. Each of these is looked
 * up from the most explicit source to the least, and the git repository is opened only when a
 * commit or a remote name has to be resolved. Temporary failures are retried a few times and then
 * let go with a note, while a refusal ends the command with exit code 5.
 */
#include "internal/cli/Recording.h"

#include "Platform/Url.h"

#include <re2/re2.h>

#include <sstream>

namespace kestrove::cli {

namespace {

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. An "é" is
// the two bytes C3 A9 and counts as 1, so the name limit isn't stricter for accented text.
std::size_t codePoints(std::string_view text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string lower(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Reads the parents from the raw commit object, in their recorded order. The raw object names them
// even in a shallow clone that hasn't fetched the parent commits. A failed git run gives an empty
// list.
std::vector<std::string> commitParents(const gitx::Context& ctx, const gitx::Repo& repo, const std::string& commit)
{
    std::vector<std::string> parents;
    const gitx::RunResult answer = repo.run(ctx, {"cat-file", "commit", commit});
    if (!answer.ok) return parents;
    std::istringstream lines(answer.out);
    // The first empty line ends the headers, so a message line that begins with "parent " is never
    // taken for a parent.
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        if (line.rfind("parent ", 0) != 0) continue;
        std::string rest = line.substr(7);
        const auto first = rest.find_first_not_of(' ');
        const auto last = rest.find_last_not_of(' ');
        parents.push_back(first == std::string::npos ? std::string() : rest.substr(first, last - first + 1));
    }
    return parents;
}

// Picks the commit to report on when none was given: normally HEAD, but on a GitHub pull request
// build the tip of the proposed branch.
std::string buildSha(App& app, const gitx::Context& ctx, const gitx::Repo& repo)
{
    std::string head;
    try {
        head = repo.Git(ctx, {"rev-parse", "--verify", "HEAD^{commit}"});
    } catch (const std::exception&) {
        throw usageError("There is no commit to report on. Say which with --sha.");
    }
    static const RE2 pullRef(R"(refs/pull/[0-9]+/merge)");
    const std::string event = app.env("GITHUB_EVENT_NAME");
    const std::string githubSha = app.env("GITHUB_SHA");
    // GitHub builds a pull request on a temporary merge commit that isn't on the branch. The
    // GITHUB_SHA comparison makes sure HEAD is still that merge; if the job has checked out
    // something else, HEAD is reported as it is.
    if ((event == "pull_request" || event == "pull_request_target") && RE2::FullMatch(app.env("GITHUB_REF"), pullRef) &&
        (githubSha.empty() || githubSha == head)) {
        const auto parents = commitParents(ctx, repo, head);
        // The merge's first parent is the base branch and the second is the branch's own commit.
        // Any other number of parents falls back to HEAD.
        if (parents.size() == 2) return parents[1];
    }
    return head;
}

// The first non-empty source wins: flag, environment, the recording store's settings, then the
// default.
std::string checkServer(App& app, const std::optional<recording::Store>& store)
{
    for (const std::string& given : {app.flags.server, app.env("KESTROVE_SERVER")})
        if (!given.empty()) return config::NormalizeServer(given);
    if (store) {
        try {
            // Settings that can't be read, or that name no server, fall through to the default
            // rather than failing the build.
            if (auto server = store->Settings().Server; !server.empty()) return server;
        } catch (const std::exception&) {
        }
    }
    return config::DefaultServer();
}

// Prefers a client that carries the recording key for the chosen server; without a store or a key
// it falls back to the App's ordinary client.
api::Client checkClient(App& app, const Context& ctx)
{
    std::optional<recording::Store> store;
    try {
        // A store that can't be opened is treated as absent, since a CI machine may have none.
        store = recording::OpenStore([&app](std::string_view name) { return app.env(name); });
    } catch (const std::exception&) {
        store.reset();
    }
    const std::string server = checkServer(app, store);
    if (store) {
        const std::string key = recording::KeyFor(*store, server, [&app](std::string_view name) { return app.env(name); });
        if (!key.empty()) {
            api::Client client;
            client.Server = server;
            client.Token = key;
            client.UserAgent = app.userAgent();
            client.HTTP = app.HTTP;
            return client;
        }
    }
    // Written to the shared flags before app.api runs, so the server settled above is the one
    // given there. This changes the App's state for whatever runs afterwards.
    app.flags.server = server;
    return app.api(ctx);
}

// The remote with a URL's user information taken out.
std::string withoutUser(const std::string& remote)
{
    static const RE2 scheme(R"((?i)^[a-z][a-z0-9+.-]*://)");
    re2::StringPiece input(remote);
    // Consume matches at the front and moves input past the scheme. A remote without one, such as
    // the user@host:path form, is returned unchanged.
    if (!RE2::Consume(&input, scheme)) return remote;
    const std::size_t start = remote.size() - input.size();
    const auto at = remote.find('@', start);
    if (at == std::string::npos) return remote;
    const std::string user = remote.substr(start, at - start);
    // A slash before the @ means the @ belongs to the path, not to user information, so the remote
    // stays whole.
    if (user.find('/') != std::string::npos || user.find(' ') != std::string::npos) return remote;
    return remote.substr(0, start) + remote.substr(at + 1);
}

void runCheck(App& app, const Context& ctx, const std::string& name, const std::string& result, const std::string& url,
              const std::string& shaFlag, const std::string& remoteFlag)
{
    const gitx::Context bounds = gitContext(ctx);
    std::string sha = !shaFlag.empty() ? shaFlag : app.env("KESTROVE_SHA");
    std::optional<gitx::Repo> repo;
    // With a commit given, no repository is required here, so the command can run outside a
    // checkout.
    if (sha.empty()) {
        try {
            repo = gitx::Open(app.Dir);
        } catch (const std::exception&) {
            throw usageError("This isn't a git repository. Say which commit and remote with --sha and --remote.");
        }
        sha = buildSha(app, bounds, *repo);
    }
    std::string remote = !remoteFlag.empty() ? remoteFlag : app.env("KESTROVE_REMOTE");
    if (remote.empty()) remote = "origin";
    // A colon, slash or @ marks an address, which is used as given. Anything else is taken as a
    // remote's name and looked up in git.
    if (remote.find_first_of(":/@") == std::string::npos) {
        if (!repo) {
            try {
                repo = gitx::Open(app.Dir);
            } catch (const std::exception&) {
                repo.reset();
            }
        }
        if (repo) {
            try {
                // If the lookup fails, or there is no repository, the name itself is sent.
                remote = repo->Git(bounds, {"remote", "get-url", remote});
            } catch (const std::exception&) {
            }
        }
    }
    api::Client client = checkClient(app, ctx);
    nlohmann::json body{{"remote", withoutUser(remote)}, {"sha", sha}, {"name", name}, {"result", result}};
    if (!url.empty()) body["url"] = url;

    const std::chrono::seconds waits[] = {std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(4)};
    // Makes at most four attempts, with pauses of 1, 2 and 4 seconds between them, 7 seconds in
    // all.
    for (int attempt = 0;; ++attempt) {
        try {
            const api::Response response = client.Post(ctx, "code_checks", body);
            app.answer(response, [&] {
                app.say("Recorded %s: %s on %s.", name, result, sha.size() > 7 ? sha.substr(0, 7) : sha);
            });
            return;
        } catch (const api::Error& refusal) {
            // Server errors, 408 and 429 may pass, so they fall out of the handler to the retry
            // below. Other statuses, such as 403 or 422, would be refused again and end the
            // command at once.
            if (refusal.Status < 500 && refusal.Status != 408 && refusal.Status != 429)
                throw exitError(5, refusal.Message.empty() ? ui::Sprintf("the server answered %d", refusal.Status)
                                                           : refusal.Message);
        } catch (const api::UnreachableError&) {
        }
        // Must come before the sleep: waits has three entries, so attempt 3 has no pause to index.
        // Returning normally is what keeps the build going.
        if (attempt == 3) {
            app.note("Kestrove didn't answer, so the check wasn't recorded. The build goes on.");
            return;
        }
        app.sleep(waits[attempt], ctx);
    }
}

} // namespace

std::unique_ptr<Command> App::checkCommand()
{
    auto command = std::make_unique<Command>("check NAME passed|failed|pending", "Report a CI check's result on a commit");
    command->Long = "Report a check's result on a commit, from any CI. Kestrove shows it on the\n"
                    "Task's code and in the morning brief.\n"
                    "\n"
                    "It signs in with KESTROVE_RECORDING_KEY (make one with: kestrove project ci-key),\n"
                    "else this computer's recording key, else your session. It reports to --server,\n"
                    "else KESTROVE_SERVER, else the server this computer records pushes for.\n"
                    "\n"
                    "The commit is --sha, else KESTROVE_SHA, else the branch's own commit on a\n"
                    "GitHub pull request build, else HEAD. The remote is --remote (a name or an\n"
                    "address), else KESTROVE_REMOTE, else origin.\n"
                    "\n"
                    "If Kestrove doesn't answer, or asks it to wait, it tries again, then says so\n"
                    "and exits 0: the build goes on. A refusal exits 5.";
    command->Example = "  kestrove check \"Tests\" passed\n  kestrove check \"Tests\" failed --url \"$CI_JOB_URL\"";
    command->Args = args(2, 2, "NAME passed|failed|pending");
    // These references point into flags owned by the command, and Run is stored in that same
    // command, so they stay valid whenever Run reads them. They are read only then, after parsing
    // has filled them in.
    std::string& url = command->StringFlag("url", "", "", "where to read the check's output (http or https)");
    std::string& sha = command->StringFlag("sha", "", "", "the commit (default: KESTROVE_SHA, else this build's commit)");
    std::string& remote =
        command->StringFlag("remote", "", "", "the remote's name or address (default: KESTROVE_REMOTE, else origin)");
    command->Run = [this, &url, &sha, &remote](Command& self, const std::vector<std::string>& args) {
        const std::string& name = args[0];
        const std::string& result = args[1];
        const std::size_t length = codePoints(name);
        if (length < 1 || length > 100) throw usageError("The check's name must be 1 to 100 characters.");
        if (result != "passed" && result != "failed" && result != "pending")
            throw usagef("The result must be passed, failed or pending, not %q.", result);
        if (!url.empty()) {
            const auto parts = platform::UrlComponents::parse(url);
            // Lowercased so that a link written with HTTPS in capitals is accepted too.
            const std::string scheme = parts ? lower(parts->scheme) : std::string();
            if (!parts || (scheme != "http" && scheme != "https") || !parts->host || parts->host->empty())
                throw usageError("--url must be an http or https address.");
        }
        runCheck(*this, self.Context(), name, result, url, sha, remote);
    };
    return command;
}

} // namespace kestrove::cli
