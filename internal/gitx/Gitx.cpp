/*
 * Runs git as a child process in one repository folder and turns its text output into refs, branch
 * tips, reflog entries and error messages. Ordinary commands go through run, which reports a
 * failure as a RunResult; Git sits on top of it, trims the output and throws Error instead.
 * Methods for which a failed command is a normal answer call run directly. Cancellation and the
 * deadline travel in the Context and are turned into process options just before a start. The
 * second half starts no process: it reduces remote addresses to "host/path", with hand-written
 * matching for ASCII text and RE2 for the rest, so a rule changed in one has to change in the
 * other.
 */
#include "internal/gitx/Gitx.h"
#include "internal/ui/Text.h"

#include "Platform/Process.h"

#include <re2/re2.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>

namespace kestrove::gitx {

namespace {

// For error messages only: arguments are not quoted, so one that holds a blank can't be told from
// two.
std::string joined(const std::vector<std::string>& args)
{
    std::string text;
    for (const auto& arg : args) {
        if (!text.empty()) text += ' ';
        text += arg;
    }
    return text;
}

// An unset variable and an empty one both give "", and env() treats them alike.
std::string processEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The order decides which cause is named when several are set: a run that was timed out and also
// carries a signal number reports the timeout.
std::string failureText(const platform::ProcessResult& result)
{
    if (result.timedOut) return "signal: killed";
    if (result.cancelled) return "context canceled";
    if (result.signal) return "signal: " + std::to_string(*result.signal);
    if (result.exitCode) return "exit status " + std::to_string(*result.exitCode);
    return "failed";
}

} // namespace

// Can only shorten the time: with 10 seconds left, a limit of 120 seconds keeps the 10. The copy
// keeps the same cancel, so cancelling the original context also ends work under the bounded one.
Context Context::withTimeout(std::chrono::milliseconds limit) const
{
    Context bounded = *this;
    const auto at = std::chrono::steady_clock::now() + limit;
    if (!bounded.deadline || at < *bounded.deadline) bounded.deadline = at;
    return bounded;
}

// A context with neither cancel nor deadline is never done.
bool Context::done() const
{
    if (cancel && cancel->isCancelled()) return true;
    return deadline && std::chrono::steady_clock::now() >= *deadline;
}

// No value means no limit. The lower bound keeps a passed deadline from becoming a zero or
// negative limit; 0.4 ms left is cut to 0 and raised to 1.
std::optional<std::chrono::milliseconds> Context::remaining() const
{
    if (!deadline) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(1));
}

// Git exports variables like these to the hooks it starts. If inherited, they would point the
// child git at that repository or index, whatever working folder it was given.
const std::vector<std::string>& removedVariables()
{
    static const std::vector<std::string> names{"GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_PREFIX"};
    return names;
}

Repo::Repo(std::filesystem::path dir) : Dir(std::move(dir)) {}

namespace {

// Each argument becomes its own argv element, so refs and paths need no shell quoting. The time
// limit is measured here, so the options should be built shortly before the run and not kept for a
// later one.
platform::ProcessOptions baseOptions(const std::filesystem::path& dir, const Context& ctx,
                                     const std::vector<std::string>& args)
{
    platform::ProcessOptions options;
    options.argv = {"git"};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    if (!dir.empty()) options.workingFolder = dir;
    options.environment.remove = removedVariables();
    options.cancellation = ctx.cancel;
    options.timeLimit = ctx.remaining();
    // After a kill, output still held open (by a program git started) gets this long to close.
    options.killGrace = std::chrono::seconds(5);
    return options;
}

// Both output streams are kept on failure too, because callers prefer git's own message over the
// failure text.
RunResult endedRun(const platform::ProcessResult& done)
{
    RunResult result;
    result.ok = done.succeeded();
    result.timedOut = done.timedOut;
    result.out = done.standardOutput;
    result.err = done.standardError;
    if (!result.ok) result.failure = failureText(done);
    return result;
}

// The started flag separates a git that could not be launched from one that ran and failed.
RunResult unstartedRun(const std::exception& failure)
{
    RunResult result;
    result.failure = failure.what();
    result.started = false;
    return result;
}

// What a run that never reaches a remote sets.
std::vector<std::pair<std::string, std::string>> localSettings()
{
    // The first setting makes git fail instead of waiting for credentials at a terminal; the
    // second keeps its messages untranslated.
    return {{"GIT_TERMINAL_PROMPT", "0"}, {"LC_ALL", "C"}};
}

// The text is the same for a cancelled context and a passed deadline; only timedOut tells them
// apart, and it is also true when both apply.
RunResult cancelledRun(const Context& ctx)
{
    RunResult cancelled;
    cancelled.failure = "context canceled";
    cancelled.timedOut = ctx.deadline && std::chrono::steady_clock::now() >= *ctx.deadline;
    return cancelled;
}

// Turns exceptions into a failed result, so callers of run have one thing to check: ok.
RunResult runOptions(const platform::ProcessOptions& options)
{
    try {
        return endedRun(platform::runProcess(options));
    } catch (const std::exception& failure) {
        return unstartedRun(failure);
    }
}

} // namespace

bool Repo::sshConfigured() const
{
    // Asked once for all Repo objects that share ssh_. The empty context matters: under a caller's
    // deadline, a query cut short would be remembered as "not configured". Git exits with an error
    // when the key is unset, which gives false here.
    std::call_once(ssh_->once, [this] {
        Context none;
        const RunResult answer = runOptions(baseOptions(Dir, none, {"config", "--get", "core.sshCommand"}));
        ssh_->configured = answer.ok && !ui::TrimASCIISpace(answer.out).empty();
    });
    return ssh_->configured;
}

// GIT_SSH_COMMAND takes precedence over core.sshCommand, so it is set only when neither the
// environment nor the configuration chooses an ssh command. BatchMode makes ssh fail rather than
// ask for a password. The configuration query comes last in the condition and is skipped when a
// variable already decides.
std::vector<std::pair<std::string, std::string>> Repo::env() const
{
    std::vector<std::pair<std::string, std::string>> set = localSettings();
    if (processEnv("GIT_SSH_COMMAND").empty() && processEnv("GIT_SSH").empty() && !sshConfigured())
        set.emplace_back("GIT_SSH_COMMAND", "ssh -o BatchMode=yes");
    return set;
}

// The subcommand has to be args[0], since that is how commands reaching a remote are recognised. A
// new command that contacts a remote must be added to the list, or its ssh may stop to ask for
// input.
RunResult Repo::run(const Context& ctx, const std::vector<std::string>& args,
                    const std::optional<std::string>& input) const
{
    platform::ProcessOptions options = baseOptions(Dir, ctx, args);
    // Only commands that reach a remote can start ssh; the others skip the query of the ssh setting,
    // which costs a git process of its own (the hook runs under a push, so every process counts).
    const bool network = !args.empty() && (args[0] == "fetch" || args[0] == "ls-remote" || args[0] == "push" ||
                                           (args[0] == "remote" && args.size() > 1 && args[1] == "set-head"));
    options.environment.set = network ? env() : localSettings();
    options.input = input;
    // Checked after env(), whose ssh query can take time, so git is not started for a context that
    // ended meanwhile.
    if (ctx.done()) return cancelledRun(ctx);
    return runOptions(options);
}

// Gives the writer's result first, then the reader's; both need checking, as either can fail
// alone. A start failure is reported for the process it belongs to, while an exception from the
// call as a whole marks both as not started.
std::pair<RunResult, RunResult> Repo::runPiped(const Context& ctx, const std::vector<std::string>& writer,
                                               const std::vector<std::string>& reader) const
{
    if (ctx.done()) return {cancelledRun(ctx), cancelledRun(ctx)};
    platform::ProcessOptions writing = baseOptions(Dir, ctx, writer);
    platform::ProcessOptions reading = baseOptions(Dir, ctx, reader);
    writing.environment.set = reading.environment.set = localSettings();
    try {
        const auto [first, second] = platform::runPiped(writing, reading);
        const auto shown = [](const platform::PipedRun& run) {
            return run.startFailure ? unstartedRun(*run.startFailure) : endedRun(run.result);
        };
        return {shown(first), shown(second)};
    } catch (const std::exception& failure) {
        return {unstartedRun(failure), unstartedRun(failure)};
    }
}

// Trims both ends of the output, so a caller that needs exact bytes must use run. The error
// carries git's own message when there is one, otherwise the failure text, as in "git rev-parse
// HEAD: exit status 1".
std::string Repo::Git(const Context& ctx, const std::vector<std::string>& args) const
{
    const RunResult result = run(ctx, args);
    if (result.ok) return ui::TrimASCIISpace(result.out);
    const std::string err = ui::TrimASCIISpace(result.err);
    throw Error("git " + joined(args) + ": " + (err.empty() ? result.failure : err));
}

// The folder may lie anywhere inside a work tree; the returned Repo runs at its top. Throws Error
// when git finds no work tree there. No deadline applies to this query.
Repo Open(const std::filesystem::path& folder)
{
    Repo probe(folder);
    const std::string top = probe.Git(Context{}, {"rev-parse", "--show-toplevel"});
    Repo repo(top);
    repo.ssh_ = probe.ssh_;  // one repository, so one answer about its ssh configuration
    return repo;
}

// Git may answer relative to the folder it ran in, so such an answer is joined to Dir: "/work/app"
// and ".git" give "/work/app/.git". The clean-up works on the text alone and resolves no symbolic
// links.
std::filesystem::path Repo::CommonDir(const Context& ctx) const
{
    const std::string answer = Git(ctx, {"rev-parse", "--git-common-dir"});
    std::filesystem::path path(answer);
    if (!answer.empty() && answer.front() == '/') return path;
    return (Dir / path).lexically_normal();
}

// Starts one git process for the list and one more per remote. If any of them fails, the Error
// leaves the method and no partial map is returned.
std::map<std::string, std::string> Repo::Remotes(const Context& ctx) const
{
    std::map<std::string, std::string> remotes;
    std::istringstream names(Git(ctx, {"remote"}));
    std::string name;
    while (names >> name) remotes[name] = Git(ctx, {"remote", "get-url", name});
    return remotes;
}

// Maps branch names without the prefix to commit ids: "refs/remotes/origin/feature/x" is stored as
// "feature/x".
std::map<std::string, std::string> Repo::RemoteRefs(const Context& ctx, const std::string& remote) const
{
    const std::string prefix = "refs/remotes/" + remote + "/";
    std::map<std::string, std::string> refs;
    std::istringstream lines(Git(ctx, {"for-each-ref", "--format=%(objectname) %(refname)", prefix}));
    std::string line;
    while (std::getline(lines, line)) {
        const auto blank = line.find(' ');
        if (blank == std::string::npos) continue;
        std::string sha = line.substr(0, blank);
        std::string name = line.substr(blank + 1);
        if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
        // The remote's HEAD is a pointer to one of the other refs, not a branch of its own;
        // headBranch reads it separately.
        if (name == "HEAD") continue;
        refs[name] = sha;
    }
    return refs;
}

namespace {

// Keeps the first occurrence, so two branches on the same commit give one tip and the order stays
// that of git's list.
void addTip(std::vector<std::string>& tips, const std::string& sha)
{
    if (sha.empty() || std::find(tips.begin(), tips.end(), sha) != tips.end()) return;
    tips.push_back(sha);
}

} // namespace

// Uses run rather than Git because an unborn HEAD makes rev-parse fail, which is no error here:
// the tips just stay as they are. On a branch, the commit is already listed and addTip drops it.
void Repo::addDetachedHead(const Context& ctx, std::vector<std::string>& tips) const
{
    const RunResult head = run(ctx, {"rev-parse", "--verify", "--quiet", "HEAD"});
    if (head.ok) addTip(tips, ui::TrimASCIISpace(head.out));
}

// Branch tips come in ref name order; a detached HEAD follows last, if no branch points to its
// commit.
std::vector<std::string> Repo::LocalTips(const Context& ctx) const
{
    std::vector<std::string> tips;
    std::istringstream lines(Git(ctx, {"for-each-ref", "--format=%(objectname)", "refs/heads/"}));
    std::string line;
    while (std::getline(lines, line)) addTip(tips, ui::TrimASCIISpace(line));
    addDetachedHead(ctx, tips);
    return tips;
}

// Gives the results of RemoteRefs and LocalTips from one for-each-ref run. Both kinds of ref share
// one loop and are told apart by their prefix.
std::pair<std::map<std::string, std::string>, std::vector<std::string>>
Repo::RemoteRefsAndLocalTips(const Context& ctx, const std::string& remote) const
{
    const std::string heads = "refs/heads/";
    const std::string prefix = "refs/remotes/" + remote + "/";
    std::map<std::string, std::string> refs;
    std::vector<std::string> tips;
    // Lines "<sha> <HEAD mark> <ref>"; git sorts them by name, so the branches come first, in the
    // order LocalTips lists them.
    std::istringstream lines(Git(ctx, {"for-each-ref", "--format=%(objectname) %(HEAD) %(refname)", heads, prefix}));
    std::string line;
    bool onBranch = false;
    while (std::getline(lines, line)) {
        const auto blank = line.find(' ');
        // The mark is one character, '*' or a blank, between two blanks. With a 40-character id,
        // the first blank is at 40, the mark at 41 and the name starts at 43, hence the offset of
        // 3. The size check keeps substr within the line.
        if (blank == std::string::npos || line.size() < blank + 3) continue;
        const std::string sha = line.substr(0, blank);
        std::string name = line.substr(blank + 3);
        if (name.rfind(heads, 0) == 0) {
            addTip(tips, sha);
            onBranch = onBranch || line[blank + 1] == '*';
            continue;
        }
        if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
        if (name == "HEAD") continue;
        refs[name] = sha;
    }
    // On a branch, HEAD is one of the tips already; only a detached or unborn HEAD needs asking.
    if (!onBranch) addDetachedHead(ctx, tips);
    return {std::move(refs), std::move(tips)};
}

std::string Repo::headBranch(const Context& ctx, const std::string& remote,
                             const std::map<std::string, std::string>& refs) const
{
    const std::string prefix = "refs/remotes/" + remote + "/";
    const RunResult answer = run(ctx, {"symbolic-ref", "--quiet", prefix + "HEAD"});
    if (!answer.ok) return {};
    const std::string name = ui::TrimASCIISpace(answer.out);
    if (name.rfind(prefix, 0) != 0) return {};
    std::string branch = name.substr(prefix.size());
    // The pointer can outlive its branch, so a name that is not among the known refs counts as no
    // answer.
    return refs.count(branch) ? branch : std::string();
}

// Tries the cheap sources first: the recorded remote HEAD, then the usual names, and only then the
// remote itself. A failed ref listing leaves the map empty, so the first two steps find nothing
// and the remote is asked. An empty result means the branch is unknown.
std::string Repo::DefaultBranch(const Context& ctx, const std::string& remote) const
{
    std::map<std::string, std::string> refs;
    try {
        refs = RemoteRefs(ctx, remote);
    } catch (const Error&) {
    }
    if (std::string branch = headBranch(ctx, remote, refs); !branch.empty()) return branch;
    for (const char* common : {"main", "master", "trunk"})
        if (refs.count(common)) return common;
    // This contacts the remote and writes its HEAD ref into the repository, which headBranch then
    // reads. The refs are listed again first, because headBranch accepts only names found in them.
    if (run(ctx, {"remote", "set-head", remote, "--auto"}).ok) {
        try {
            refs = RemoteRefs(ctx, remote);
        } catch (const Error&) {
        }
        return headBranch(ctx, remote, refs);
    }
    return {};
}

// A commit counts as its own ancestor. False means "no" but also "could not tell", for example for
// an unknown commit or a cancelled context.
bool Repo::IsAncestor(const Context& ctx, const std::string& a, const std::string& b) const
{
    return run(ctx, {"merge-base", "--is-ancestor", a, b}).ok;
}

void Repo::Fetch(const Context& ctx, const std::string& remote) const
{
    const Context bounded = ctx.withTimeout(std::chrono::seconds(120));
    const std::vector<std::string> args{"fetch", "--quiet", remote};
    const RunResult result = run(bounded, args);
    if (result.ok) return;
    // Tells the 120-second limit from the caller's own deadline. If the caller has 30 seconds
    // left, both deadlines are equal and the general error below is thrown; without a caller
    // deadline, it is "timed out". The bounded deadline is set in either case, so it can be
    // dereferenced.
    const bool ownLimit = result.timedOut && !(ctx.deadline && *ctx.deadline <= *bounded.deadline);
    if (ownLimit) throw Error("git fetch " + remote + ": timed out");
    const std::string err = ui::TrimASCIISpace(result.err);
    throw Error("git " + joined(args) + ": " + (err.empty() ? result.failure : err));
}

// With unix dates, the selector reads like "main@{1700000000}", which is where the time of each
// entry comes from. Lines of another shape are skipped, while a failed git command throws. The
// "--" keeps the ref from being read as a path.
std::vector<ReflogEntry> Repo::Reflog(const Context& ctx, const std::string& ref) const
{
    const std::string out = Git(ctx, {"log", "-g", "--no-color", "--no-show-signature", "--date=unix",
                                      "--format=%H%x1f%gs%x1f%gd", ref, "--"});
    std::vector<ReflogEntry> entries;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Empty fields are kept, so an entry with an empty message still has three. A message
        // containing the separator itself gives more than three and is skipped.
        for (;;) {
            const auto cut = line.find('\x1f', start);
            fields.push_back(line.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
            if (cut == std::string::npos) break;
            start = cut + 1;
        }
        if (fields.size() != 3) continue;
        std::string selector = fields[2];
        const auto at = selector.rfind("@{");
        if (at == std::string::npos) continue;
        std::string seconds = selector.substr(at + 2);
        if (!seconds.empty() && seconds.back() == '}') seconds.pop_back();
        // Digits only, so signed values are refused; a number too large for long long makes stoll
        // throw and the entry is skipped as well.
        if (seconds.empty() || seconds.find_first_not_of("0123456789") != std::string::npos) continue;
        long long value = 0;
        try {
            value = std::stoll(seconds);
        } catch (const std::exception&) {
            continue;
        }
        entries.push_back({fields[0], fields[1], platform::Instant(std::chrono::seconds(value))});
    }
    return entries;
}

namespace {

// The remote forms matched by hand for plain ASCII addresses, so that the hook, which normalises
// one address per push, never compiles a pattern; anything else goes through RE2 below.
bool isASCII(std::string_view text)
{
    // The cast is needed where char is signed: byte 0xC3 would be negative and pass as less than
    // 0x80.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// RE2's \s.
bool isPatternSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Must match the host class [^/:@\s] in the patterns below.
bool isHostChar(char c)
{
    return c != '/' && c != ':' && c != '@' && !isPatternSpace(c);
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The end of "scheme://" at the start, or npos.
std::size_t schemeEnd(std::string_view text)
{
    if (text.empty() || !isLetter(text[0])) return std::string_view::npos;
    std::size_t at = 1;
    while (at < text.size() && (isLetter(text[at]) || (text[at] >= '0' && text[at] <= '9') || text[at] == '+' ||
                                text[at] == '.' || text[at] == '-'))
        ++at;
    if (text.substr(at, 3) != "://") return std::string_view::npos;
    return at + 3;
}

// Where the host starts after an optional "user@" whose characters exclude `excluded` (besides
// '@', '/' and white space), or npos when the text cannot have a host there.
std::size_t afterUser(std::string_view text, std::size_t from, bool colonEndsUser)
{
    std::size_t at = from;
    while (at < text.size() && text[at] != '@' && text[at] != '/' && !isPatternSpace(text[at]) &&
           !(colonEndsUser && text[at] == ':'))
        ++at;
    if (at < text.size() && text[at] == '@') return at == from ? std::string_view::npos : at + 1;
    return from;
}

std::size_t hostEnd(std::string_view text, std::size_t from)
{
    while (from < text.size() && isHostChar(text[from])) ++from;
    return from;
}

bool isPath(std::string_view path)
{
    return !path.empty() && std::none_of(path.begin(), path.end(), isPatternSpace);
}

bool matchURLForm(std::string_view text, std::string& host, std::string& path)
{
    std::size_t at = schemeEnd(text);
    if (at == std::string_view::npos) return false;
    at = afterUser(text, at, false);
    if (at == std::string_view::npos) return false;
    const std::size_t end = hostEnd(text, at);
    if (end == at) return false;
    std::size_t slash = end;
    if (slash < text.size() && text[slash] == ':') {
        std::size_t digit = slash + 1;
        while (digit < text.size() && text[digit] >= '0' && text[digit] <= '9') ++digit;
        // A colon must be followed by at least one digit, as in the pattern.
        if (digit == slash + 1) return false;
        slash = digit;
    }
    if (slash >= text.size() || text[slash] != '/' || !isPath(text.substr(slash + 1))) return false;
    host = text.substr(at, end - at);
    path = text.substr(slash + 1);
    return true;
}

// There is no port in this form: "host:22/a" has the path "22/a". The text of a URL can match too,
// with the scheme as host and a path starting with "//", so callers have to refuse such a path.
bool matchSCPForm(std::string_view text, std::string& host, std::string& path)
{
    const std::size_t at = afterUser(text, 0, true);
    if (at == std::string_view::npos) return false;
    const std::size_t end = hostEnd(text, at);
    if (end == at || end >= text.size() || text[end] != ':' || !isPath(text.substr(end + 1))) return false;
    host = text.substr(at, end - at);
    path = text.substr(end + 1);
    return true;
}

bool matchHostForm(std::string_view text, std::string& host, std::string& path)
{
    const std::size_t end = hostEnd(text, 0);
    if (end < 3 || end >= text.size() || text[end] != '/' || !isPath(text.substr(end + 1))) return false;
    // A dot with a host character on each side.
    const std::string_view name = text.substr(0, end);
    // The dot keeps a relative path such as "team/app" from being read as a host and a path.
    // Cutting off both ends is valid because the name has at least three characters; "a.b" passes,
    // ".ab" and "ab." do not.
    if (name.substr(1, name.size() - 2).find('.') == std::string_view::npos) return false;
    host = name;
    path = text.substr(end + 1);
    return true;
}

// The patterns are compiled once, on the first call. They are tried from strict to loose, and a
// try that is later refused can leave text in host and path, so both mean something only when the
// result is true.
bool matchRemotePatterns(const std::string& text, std::string& host, std::string& path)
{
    static const RE2 urlForm(
        R"((?i)\A[a-z][a-z0-9+.-]*://(?:[^@/\s]+@)?(?P<host>[^/:@\s]+)(?::\d+)?/(?P<path>\S+)\z)");
    static const RE2 scpForm(R"(\A(?:[^@/\s:]+@)?(?P<host>[^/:@\s]+):(?P<path>\S+)\z)");
    static const RE2 hostForm(R"(\A(?P<host>[^/:@\s]+\.[^/:@\s]+)/(?P<path>\S+)\z)");
    if (RE2::PartialMatch(text, urlForm, &host, &path)) return true;
    if (RE2::PartialMatch(text, scpForm, &host, &path) && path.rfind("//", 0) != 0) return true;
    return RE2::PartialMatch(text, hostForm, &host, &path);
}

// Keeps the order and the "//" refusal of matchRemotePatterns; the two must stay in step, or an
// address would normalise differently by hand and by pattern.
bool matchRemoteASCII(const std::string& text, std::string& host, std::string& path)
{
    if (matchURLForm(text, host, path)) return true;
    if (matchSCPForm(text, host, path) && path.rfind("//", 0) != 0) return true;
    return matchHostForm(text, host, path);
}

// Brings the spellings of one remote to one text: "git@Host:/team/app.git/" loses the leading
// slash, the trailing slash and ".git", and becomes "host/team/app". An address in no known form
// gives an empty string, as does one whose path is used up.
std::string normalizedRemote(std::string_view address, bool byHand)
{
    const std::string text = ui::TrimASCIISpace(address);
    std::string host, path;
    const bool matched = byHand && isASCII(text) ? matchRemoteASCII(text, host, path)
                                                 : matchRemotePatterns(text, host, path);
    if (!matched) return {};
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    while (!path.empty() && path.back() == '/') path.pop_back();
    // Slashes are removed before this step so that "app.git/" is recognised, and again after it
    // because "team/.git" leaves "team/".
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".git") == 0) path.resize(path.size() - 4);
    while (!path.empty() && path.back() == '/') path.pop_back();
    if (path.empty()) return {};
    // Only the host is lowered; the path keeps its case, since servers may tell such paths apart.
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host + "/" + path;
}

std::string withoutCredentials(std::string_view address, bool byHand)
{
    std::string text(address);
    if (byHand && isASCII(text)) {
        const std::size_t at = schemeEnd(text);
        if (at == std::string_view::npos) return text;
        const std::size_t host = afterUser(text, at, false);
        if (host != std::string_view::npos && host != at) text.erase(at, host - at);
        return text;
    }
    static const RE2 credentials(R"((?i)\A([a-z][a-z0-9+.-]*://)[^@/\s]+@)");
    RE2::Replace(&text, credentials, "\\1");
    return text;
}

} // namespace

// Local paths such as "/srv/app" give an empty string, so callers must be ready for one.
std::string NormalizeRemote(std::string_view address)
{
    return normalizedRemote(address, true);
}

std::string WithoutCredentials(std::string_view address)
{
    return withoutCredentials(address, true);
}

namespace detail {

// Goes through RE2 even for ASCII text, so its answer can be compared with that of
// NormalizeRemote.
std::string NormalizeRemoteByPattern(std::string_view address)
{
    return normalizedRemote(address, false);
}

std::string WithoutCredentialsByPattern(std::string_view address)
{
    return withoutCredentials(address, false);
}

} // namespace detail

} // namespace kestrove::gitx
