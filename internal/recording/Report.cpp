/*
 * Turns what a push changed into a report, cuts it to size, converts it to and from JSON, and
 * posts it. Snapshot fixes the remote-tracking branches and local tips before the push;
 * BuildPushReport later compares them with the branches read afterwards and asks pushOf, branch by
 * branch, whether this push caused the change. Split and Halve make smaller reports, and Send maps
 * the server's answer to an Outcome through OutcomeOfStatus. GitPID and Alive deal with the
 * process that runs the push, and LinkedProject reads a folder's Project key. Nothing here is kept
 * between calls: state travels in PendingPush and Report values.
 */
#include "internal/recording/Report.h"

#include "internal/api/JSON.h"

#include "Platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

#include <signal.h>

namespace kestrove::recording {

// Works from the whole seconds and the nanoseconds left over, since strftime prints no fraction.
// No time gives the year 1 text, which ParseTime turns back into no time, so an empty value
// survives being written and read.
std::string FormatTime(const std::optional<Instant>& time)
{
    if (!time) return "0001-01-01T00:00:00Z";
    using namespace std::chrono;
    const auto since = time->time_since_epoch();
    auto seconds = duration_cast<std::chrono::seconds>(since);
    auto nanos = duration_cast<nanoseconds>(since - seconds).count();
    // duration_cast rounds towards zero, so a time before 1970 leaves a negative remainder. A
    // quarter second before the epoch gives 0 s and -250000000 ns, which becomes -1 s and
    // 750000000 ns and prints as 1969-12-31T23:59:59.75Z.
    if (nanos < 0) {
        nanos += 1000000000;
        seconds -= std::chrono::seconds(1);
    }
    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm parts{};
    ::gmtime_r(&whole, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::string result = text;
    if (nanos > 0) {
        std::string fraction = std::to_string(nanos);
        // to_string drops leading zeros, and without them the fraction would have the wrong value.
        // 50000000 ns has eight digits, becomes "050000000", and then loses its trailing zeros to
        // end as ".05".
        fraction.insert(0, 9 - fraction.size(), '0');
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        result += "." + fraction;
    }
    return result + "Z";
}

std::optional<Instant> ParseTime(std::string_view text)
{
    // Only the start is compared, so the year 1 instant counts as no time with or without a
    // fraction and whatever zone follows.
    if (text.rfind("0001-01-01T00:00:00", 0) == 0) return std::nullopt;
    return platform::parseISO8601(text);
}

namespace {

using ojson = nlohmann::ordered_json;

// Reports carry null for a missing time, while a PendingPush writes the year 1 text from
// FormatTime. timeOf reads both as no time.
ojson timeOrNull(const std::optional<Instant>& time)
{
    return time ? ojson(FormatTime(time)) : ojson(nullptr);
}

std::optional<Instant> timeOf(const nlohmann::json& value, const char* key)
{
    if (!value.contains(key) || !value[key].is_string()) return std::nullopt;
    return ParseTime(value[key].get<std::string>());
}

std::optional<std::string> textOrNull(const nlohmann::json& value, const char* key)
{
    if (!value.contains(key) || !value[key].is_string()) return std::nullopt;
    return value[key].get<std::string>();
}

} // namespace

ojson toJSON(const PendingPush& push)
{
    ojson value;
    value["remote_name"] = push.RemoteName;
    value["refs"] = ojson::object();
    for (const auto& [name, sha] : push.Refs) value["refs"][name] = sha;
    // Left out when there are no tips; the reader takes a missing "local" as an empty list.
    if (!push.Local.empty()) value["local"] = push.Local;
    value["git_pid"] = push.GitPID;
    value["hooked_at"] = FormatTime(push.HookedAt);
    return value;
}

// The maps and lists are read leniently: a member that is missing or has the wrong type is passed
// over. value() differs, as it throws when the key is there with a type it can't convert, such as
// a number for "remote_name".
PendingPush pendingPushFromJSON(const nlohmann::json& value)
{
    PendingPush push;
    push.RemoteName = value.value("remote_name", "");
    if (value.contains("refs") && value["refs"].is_object())
        for (const auto& [name, sha] : value["refs"].items())
            if (sha.is_string()) push.Refs[name] = sha.get<std::string>();
    if (value.contains("local") && value["local"].is_array())
        for (const auto& sha : value["local"])
            if (sha.is_string()) push.Local.push_back(sha.get<std::string>());
    // The tool writes a whole number; one too large for an integer reads as a double, and
    // turning that into an integer is undefined, so a double names no process.
    if (!value.contains("git_pid") || !value["git_pid"].is_number_float())
        push.GitPID = value.value("git_pid", std::int64_t{0});
    push.HookedAt = timeOf(value, "hooked_at");
    return push;
}

// "pushes" is always written, even as an empty array, but "branches" only when there are some. An
// absent "before" or "patch_id" is written as null, not as empty text, and textOrNull turns that
// null back into nullopt.
ojson toJSON(const Report& report)
{
    ojson value;
    value["remote"] = report.Remote;
    value["source"] = report.Source;
    value["default_branch"] = report.DefaultBranch;
    value["pushes"] = ojson::array();
    for (const auto& push : report.Pushes) {
        ojson item;
        item["branch"] = push.Branch;
        item["before"] = push.Before ? ojson(*push.Before) : ojson(nullptr);
        item["after"] = push.After;
        item["forced"] = push.Forced;
        item["pushed_at"] = timeOrNull(push.PushedAt);
        item["commits"] = ojson::array();
        for (const auto& commit : push.Commits) item["commits"].push_back(gitx::toJSON(commit));
        value["pushes"].push_back(item);
    }
    if (!report.Branches.empty()) {
        value["branches"] = ojson::array();
        for (const auto& branch : report.Branches) {
            ojson item;
            item["name"] = branch.Name;
            item["head_sha"] = branch.HeadSHA;
            item["patch_id"] = branch.PatchID ? ojson(*branch.PatchID) : ojson(nullptr);
            item["landed"] = branch.Landed;
            item["landed_at"] = timeOrNull(branch.LandedAt);
            value["branches"].push_back(item);
        }
    }
    return value;
}

Report reportFromJSON(const nlohmann::json& value)
{
    Report report;
    report.Remote = value.value("remote", "");
    report.Source = value.value("source", "");
    report.DefaultBranch = value.value("default_branch", "");
    if (value.contains("pushes") && value["pushes"].is_array())
        for (const auto& item : value["pushes"]) {
            Push push;
            push.Branch = item.value("branch", "");
            push.Before = textOrNull(item, "before");
            push.After = item.value("after", "");
            push.Forced = item.value("forced", false);
            push.PushedAt = timeOf(item, "pushed_at");
            if (item.contains("commits") && item["commits"].is_array())
                for (const auto& commit : item["commits"]) push.Commits.push_back(gitx::commitFromJSON(commit));
            report.Pushes.push_back(std::move(push));
        }
    if (value.contains("branches") && value["branches"].is_array())
        for (const auto& item : value["branches"]) {
            Branch branch;
            branch.Name = item.value("name", "");
            branch.HeadSHA = item.value("head_sha", "");
            branch.PatchID = textOrNull(item, "patch_id");
            branch.Landed = item.value("landed", false);
            branch.LandedAt = timeOf(item, "landed_at");
            report.Branches.push_back(std::move(branch));
        }
    return report;
}

std::size_t Report::commitCount() const
{
    std::size_t count = 0;
    for (const auto& push : Pushes) count += push.Commits.size();
    return count;
}

// First cuts each push that has too many commits, then packs the pushes in order into parts,
// starting a new part when the next push would go over a limit. The default branch's pushes go
// last, and within each of the two groups the order is kept.
std::vector<Report> Report::Split() const
{
    constexpr std::size_t mostPushes = 50, mostCommits = 1000;
    std::vector<Push> others, onDefault;
    for (const auto& push : Pushes) {
        auto& into = push.Branch == DefaultBranch ? onDefault : others;
        if (push.Commits.size() <= mostCommits) {
            into.push_back(push);
            continue;
        }
        // A push with 2500 commits becomes pieces of 1000, 1000 and 500. Each piece is a copy of
        // the push, so all carry the same Before, After, Forced and PushedAt and differ only in
        // their commits.
        for (std::size_t at = 0; at < push.Commits.size(); at += mostCommits) {
            Push piece = push;
            const auto end = std::min(at + mostCommits, push.Commits.size());
            piece.Commits.assign(push.Commits.begin() + static_cast<std::ptrdiff_t>(at),
                                 push.Commits.begin() + static_cast<std::ptrdiff_t>(end));
            into.push_back(std::move(piece));
        }
    }
    others.insert(others.end(), onDefault.begin(), onDefault.end());
    // Each part repeats the report's head and its full branch list; only the pushes are shared
    // out.
    auto fresh = [this] {
        Report part;
        part.Remote = Remote;
        part.Source = Source;
        part.DefaultBranch = DefaultBranch;
        part.Branches = Branches;
        return part;
    };
    std::vector<Report> parts;
    // A report without pushes still gives one part, so its branches are not lost.
    if (others.empty()) {
        parts.push_back(fresh());
        return parts;
    }
    Report current = fresh();
    std::size_t commits = 0;
    for (auto& push : others) {
        // The check for an empty part keeps a part without pushes from being added. After the
        // cutting above no push has over 1000 commits, so a push alone always fits. Pushes of 600,
        // 300 and 200 commits give 900 in the first part, and the third opens a second one because
        // 900 + 200 is over 1000.
        if (!current.Pushes.empty() &&
            (current.Pushes.size() >= mostPushes || commits + push.Commits.size() > mostCommits)) {
            parts.push_back(std::move(current));
            current = fresh();
            commits = 0;
        }
        // Counted before the move on the next line, which takes the commits out of `push`.
        commits += push.Commits.size();
        current.Pushes.push_back(std::move(push));
    }
    parts.push_back(std::move(current));
    return parts;
}

// Halves the pushes or, when there is only one, its commits; the first half gets the odd one, so 5
// become 3 and 2. Both halves keep the branches and the head. Each half has fewer pushes or
// commits than the whole, so repeated halving ends, at the latest, with nullopt for a single push
// of one commit.
std::optional<std::pair<Report, Report>> Report::Halve() const
{
    Report first = *this, second = *this;
    if (Pushes.size() >= 2) {
        const std::size_t cut = (Pushes.size() + 1) / 2;
        first.Pushes.assign(Pushes.begin(), Pushes.begin() + static_cast<std::ptrdiff_t>(cut));
        second.Pushes.assign(Pushes.begin() + static_cast<std::ptrdiff_t>(cut), Pushes.end());
        return std::make_pair(first, second);
    }
    if (Pushes.size() == 1 && Pushes[0].Commits.size() >= 2) {
        const auto& commits = Pushes[0].Commits;
        const std::size_t cut = (commits.size() + 1) / 2;
        first.Pushes[0].Commits.assign(commits.begin(), commits.begin() + static_cast<std::ptrdiff_t>(cut));
        second.Pushes[0].Commits.assign(commits.begin() + static_cast<std::ptrdiff_t>(cut), commits.end());
        return std::make_pair(first, second);
    }
    return std::nullopt;
}

PendingPush Snapshot(const gitx::Context& ctx, const gitx::Repo& repo, const std::string& remote, std::int64_t gitPID,
                     Instant now)
{
    return Snapshot(repo.RemoteRefsAndLocalTips(ctx, remote), remote, gitPID, now);
}

// Runs no git command itself. The pair is taken by value so that its map and list can be moved
// into the result.
PendingPush Snapshot(std::pair<std::map<std::string, std::string>, std::vector<std::string>> refsAndTips,
                     const std::string& remote, std::int64_t gitPID, Instant now)
{
    PendingPush push;
    push.RemoteName = remote;
    push.Refs = std::move(refsAndTips.first);
    push.Local = std::move(refsAndTips.second);
    push.GitPID = gitPID;
    push.HookedAt = now;
    return push;
}

namespace {

// One branch's change as pushOf found it. An empty `before` means that no earlier commit is known
// for the branch, and `at` is empty when no time is known.
struct Update {
    std::string branch;
    std::string before;
    std::string after;
    std::optional<Instant> at;
};

bool isLocal(const PendingPush& snapshot, const std::string& sha)
{
    return std::find(snapshot.Local.begin(), snapshot.Local.end(), sha) != snapshot.Local.end();
}

std::string refOf(const PendingPush& snapshot, const std::string& branch)
{
    auto found = snapshot.Refs.find(branch);
    return found == snapshot.Refs.end() ? std::string() : found->second;
}

// Decides whether the change of this branch came from the push the snapshot belongs to, and
// between which commits. The reflog of the remote-tracking branch is the evidence, because a fetch
// moves the same ref but logs another subject. The returned `after` is the logged SHA, which can
// differ from the one passed in when the branch has moved again since.
std::optional<Update> pushOf(const gitx::Context& ctx, const gitx::Repo& repo, const std::string& branch,
                             const std::string& after, const PendingPush& snapshot)
{
    const std::string before = refOf(snapshot, branch);
    std::vector<gitx::ReflogEntry> log;
    try {
        log = repo.Reflog(ctx, "refs/remotes/" + snapshot.RemoteName + "/" + branch);
    } catch (const std::exception&) {
        log.clear();
    }
    // With no log to go by, or one that can't be read, the new SHA must be one of the local tips
    // seen by the hook. The hook's time then stands in for the push time.
    if (log.empty()) {
        if (!isLocal(snapshot, after)) return std::nullopt;
        return Update{branch, before, after, snapshot.HookedAt};
    }
    const Instant hooked = snapshot.HookedAt.value_or(Instant{});
    std::optional<std::size_t> chosen;
    std::string chosenBefore;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const auto& entry = log[i];
        // Git logs whole seconds, so an entry can seem older than the hook that ran before it: a
        // hook at 5.7 s and an entry stamped 5 s belong together. The two seconds allow for that.
        if (entry.At < hooked - std::chrono::seconds(2) || entry.Subject != "update by push" ||
            !isLocal(snapshot, entry.SHA))
            continue;
        // The next entry in the list is taken as the ref's earlier value; for the last entry only
        // the snapshot can tell.
        const std::string previous = i + 1 < log.size() ? log[i + 1].SHA : before;
        chosen = i;
        chosenBefore = previous;
        // Stops at the entry that started from what the hook saw; without one, the last match in
        // the list stands. If the hook saw A and the log reads C, B, A, entry C has B before it
        // and the loop goes on, then B has A before it, so the answer is A to B.
        if (previous == before) break;
    }
    if (!chosen) return std::nullopt;
    return Update{branch, chosenBefore, log[*chosen].SHA, log[*chosen].At};
}

std::vector<std::string> values(const std::map<std::string, std::string>& refs)
{
    std::vector<std::string> shas;
    for (const auto& [name, sha] : refs) shas.push_back(sha);
    return shas;
}

} // namespace

// Walks only the branches that exist after the push, so a branch the push deleted yields nothing.
// Answers nullopt when no change can be put down to this push or when the remote's default branch
// is unknown.
std::optional<Report> BuildPushReport(const gitx::Context& ctx, const gitx::Repo& repo,
                                      const std::map<std::string, std::string>& after, Instant readAt,
                                      const PendingPush& snapshot)
{
    std::vector<Update> updates;
    for (const auto& [branch, sha] : after) {
        if (sha.empty() || sha == refOf(snapshot, branch)) continue;
        if (auto update = pushOf(ctx, repo, branch, sha, snapshot)) updates.push_back(*update);
    }
    // Returns before the git commands below, which are needed only when there is something to
    // report.
    if (updates.empty()) return std::nullopt;
    const std::string address = repo.Git(ctx, {"remote", "get-url", snapshot.RemoteName});
    const std::string defaultBranch = repo.DefaultBranch(ctx, snapshot.RemoteName);
    if (defaultBranch.empty()) return std::nullopt;

    Report report;
    report.Remote = gitx::WithoutCredentials(address);
    report.Source = "hook";
    report.DefaultBranch = defaultBranch;
    for (const auto& update : updates) {
        Push push;
        push.Branch = update.branch;
        push.After = update.after;
        // The time is missing only when there was no usable log and the snapshot had no hook time
        // either; the time of reading the refs is then the nearest one known.
        push.PushedAt = update.at ? update.at : std::optional<Instant>(readAt);
        // For a new branch Before stays nullopt and Forced stays false, as nothing was
        // overwritten. Otherwise the push was forced if the old tip is not an ancestor of the new
        // one.
        if (!update.before.empty()) {
            push.Before = update.before;
            push.Forced = !repo.IsAncestor(ctx, update.before, update.after);
        }
        // Chooses which history doesn't count as new. The default branch leaves out its own old
        // tip. Another branch leaves out the default branch as it stands now, so for "topic" on
        // "origin" that is refs/remotes/origin/main when main is the default. If the default
        // branch is new or not among the refs read, every tip the hook saw is left out instead.
        std::vector<std::string> leaveOut;
        if (update.branch == defaultBranch && !update.before.empty()) {
            leaveOut = {update.before};
        } else if (update.branch == defaultBranch || !after.count(defaultBranch)) {
            leaveOut = values(snapshot.Refs);
        } else {
            leaveOut = {"refs/remotes/" + snapshot.RemoteName + "/" + defaultBranch};
        }
        push.Commits = gitx::Commits(repo, ctx, {update.after}, leaveOut, 1000, std::nullopt);
        report.Pushes.push_back(std::move(push));
    }
    return report;
}

// Retry covers the answers that may change by waiting: a timeout, too many requests and server
// errors. Other refusals without a case of their own, such as 400 or 422, end as Rejected.
Outcome OutcomeOfStatus(int status)
{
    if (status < 400) return Outcome::Sent;
    if (status == 408 || status == 429 || status >= 500) return Outcome::Retry;
    if (status == 413) return Outcome::TooLarge;
    if (status == 401) return Outcome::KeyRefused;
    if (status == 403 || status == 404) return Outcome::NotRecorded;
    return Outcome::Rejected;
}

// Returning from Do without an exception counts as Sent. A refusal by the server is judged by its
// status, while any other standard exception, such as a failed connection, becomes Retry with its
// message.
std::pair<Outcome, std::string> Send(const api::Context& ctx, const api::Client& client, const Report& report)
{
    try {
        client.Do(ctx, "POST", "code_events", {}, api::RequestBody::JSONText(toJSON(report).dump()));
        return {Outcome::Sent, {}};
    } catch (const api::Error& refusal) {
        return {OutcomeOfStatus(refusal.Status), refusal.Text()};
    } catch (const std::exception& failure) {
        return {Outcome::Retry, failure.what()};
    }
}

namespace {

// The parent and command name of a process, from /proc.
bool readProcess(std::int64_t pid, std::int64_t& parent, std::string& command)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat)) return false;
    // The name stands in parentheses and may itself hold spaces or parentheses, so it runs from
    // the first "(" to the last ")". In "42 (a (b) c) S 7" the name is "a (b) c", and the state
    // and parent are read after it.
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    command = stat.substr(open + 1, close - open - 1);
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    if (!(rest >> state >> parent)) return false;
    return true;
}

} // namespace

// Climbs from `start` towards process 1 and answers the first process named git, which can be
// `start` itself. Every way of not finding one gives 0: a process that can't be read, the top of
// the tree, too many steps or too much time.
std::int64_t GitPID(std::int64_t start)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::int64_t current = start;
    for (int step = 0; step < 8 && current > 1; ++step) {
        if (std::chrono::steady_clock::now() >= deadline) return 0;
        std::int64_t parent = 0;
        std::string command;
        if (!readProcess(current, parent, command)) return 0;
        const auto slash = command.find_last_of('/');
        // Only the part after the last slash is compared, so both "git" and "/usr/bin/git" match.
        if ((slash == std::string::npos ? command : command.substr(slash + 1)) == "git") return current;
        if (parent <= 0) return 0;
        current = parent;
    }
    return 0;
}

// Signal 0 delivers nothing and only checks that the process can be signalled. EPERM means that it
// exists but belongs to someone else, so it counts as alive. Zero and negative numbers are turned
// away first because kill takes them as process groups.
bool Alive(std::int64_t pid)
{
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A missing file, text that doesn't parse and a "project" that is not a string all read as not
// linked; no standard exception leaves this function.
std::string LinkedProject(const std::filesystem::path& folder)
{
    try {
        const auto text = platform::readFile(folder / ".kestrove.json");
        if (!text) return {};
        // The tool's own reader, as the commands read the file: a stray byte that is not UTF-8
        // must not unlink the folder for recording alone.
        const api::JSONValue value = api::ParseJSON(*text);
        const api::JSONValue* project = value.find("project");
        if (!project || project->kind != api::JSONValue::Kind::String) return {};
        return project->string;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace kestrove::recording
