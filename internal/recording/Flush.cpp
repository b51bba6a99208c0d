/*
 * Delivers recorded pushes: claims queued entries, waits for the git processes behind them, turns
 * each finished push into a report, sends it and stores what the folder has now reported. Flush
 * works through the queue, while CatchUpFolder builds its report from the repository itself
 * through CatchUp; both meet in Deliver, which sends an entry and settles what becomes of it. The
 * clock, the sleep and the process check are replaceable members, and fillDefaults must run before
 * they are used. The functions at the end start a program detached from this process.
 */
#include "internal/recording/Flush.h"

#include "internal/ui/Format.h"

#include "Platform/DetachedChild.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace kestrove::recording {

namespace fs = std::filesystem;

namespace {

// Orders outcomes by how much they matter to the caller, so that deliverHalves can report the
// worse of two. Retry and TooLarge share a rank because both mean that something still waits.
int rank(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Sent: return 0;
    case Outcome::Rejected: return 1;
    case Outcome::NotRecorded: return 2;
    case Outcome::Retry:
    case Outcome::TooLarge: return 3;
    case Outcome::KeyRefused: return 4;
    }
    return 0;
}

// Returns true after the full time and false as soon as the context is cancelled. Without a
// cancellation handle nothing can interrupt it, so a plain sleep is enough.
bool waitOn(std::chrono::milliseconds duration, const gitx::Context& ctx)
{
    if (!ctx.cancel) {
        std::this_thread::sleep_for(duration);
        return true;
    }
    std::mutex mutex;
    std::condition_variable woken;
    bool raised = false;
    // The lock below is taken after the scope exists, so a callback that runs during its
    // construction can still lock the mutex. On return the locals go in reverse order: first the
    // lock, then the scope, and after that the mutex, condition and flag that the callback uses.
    platform::CancellationScope scope(ctx.cancel, [&] {
        std::lock_guard guard(mutex);
        raised = true;
        woken.notify_all();
    });
    std::unique_lock guard(mutex);
    // The predicate covers a cancellation raised before the wait began, whose notification would
    // be lost, and wake-ups without a cause.
    woken.wait_for(guard, duration, [&] { return raised; });
    return !raised;
}

bool cancelled(const gitx::Context& ctx)
{
    return ctx.cancel && ctx.cancel->isCancelled();
}

// Resolves links so that two spellings of one folder compare equal. That needs the folder to
// exist; otherwise the path is merely tidied as text.
fs::path sameDirForm(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

} // namespace

// Fills only what is unset, so calling it again changes nothing. A zero or negative Poll is
// replaced because the waiting loops would otherwise spin without pause.
void Flusher::fillDefaults()
{
    if (!Now) Now = [] { return std::chrono::system_clock::now(); };
    if (Poll <= std::chrono::milliseconds(0)) Poll = std::chrono::seconds(1);
    if (Wait <= std::chrono::milliseconds(0)) Wait = longestPushWait;
    if (!Alive) Alive = recording::Alive;
    if (!Sleep) Sleep = waitOn;
}

FlushResult Flusher::Flush(const gitx::Context& ctx)
{
    fillDefaults();
    FlushResult result;
    // Nothing has been claimed yet when the context ends here, so there is nothing to put back.
    if (!awaitNewestPush(ctx)) return result;
    std::vector<Entry> claimed;
    try {
        claimed = store.Claim();
    } catch (const std::exception&) {
        return result;
    }
    auto count = [&](Outcome outcome) {
        switch (outcome) {
        case Outcome::Sent: ++result.sent; break;
        case Outcome::Retry:
        case Outcome::TooLarge: ++result.waiting; break;
        // A refused key sets its flag and then falls through, so the entry is counted as dropped
        // as well.
        case Outcome::KeyRefused: result.refused = true; [[fallthrough]];
        case Outcome::NotRecorded:
        case Outcome::Rejected: ++result.dropped; break;
        }
    };
    // Set just before an entry is worked on. From then on Deliver or readPush settles it, and
    // putBackRest must not release it a second time.
    std::vector<bool> done(claimed.size(), false);
    // A cancelled flush puts back what it has not worked on, instead of leaving it claimed.
    auto putBackRest = [&] {
        for (std::size_t i = 0; i < claimed.size(); ++i)
            if (!done[i]) {
                try {
                    store.Release(claimed[i]);
                } catch (const std::exception&) {
                }
                ++result.waiting;
            }
    };
    awaitRunningPushes(ctx, claimed);
    for (std::size_t i = 0; i < claimed.size(); ++i) {
        // Entries that are ready to send go first; reading a push can wait up to `Wait` for its
        // git, and would hold them up.
        if (claimed[i].Kind == "push") continue;
        if (cancelled(ctx)) return putBackRest(), result;
        done[i] = true;
        count(Deliver(ctx, claimed[i]));
    }
    for (std::size_t i = 0; i < claimed.size(); ++i) {
        if (claimed[i].Kind != "push") continue;
        if (cancelled(ctx)) return putBackRest(), result;
        done[i] = true;
        switch (readPush(ctx, claimed[i])) {
        // An entry that could not be turned into a report is already finished and adds to none of
        // the counters.
        case Read::dropped: break;
        case Read::putBack: ++result.waiting; break;
        case Read::report: count(Deliver(ctx, claimed[i])); break;
        }
    }
    return result;
}

// A flusher can start while git still pushes (a kick, or a hook that could not watch its git),
// and claiming renames every waiting entry: the queue is left alone while the push of its newest
// entry runs. False when the context ended.
bool Flusher::awaitNewestPush(const gitx::Context& ctx)
{
    std::optional<Entry> newest;
    try {
        newest = store.Newest();
    } catch (const std::exception&) {
        // An unreadable queue does not stop the flush here; the claim that follows meets the same
        // store and decides.
        return true;
    }
    if (!newest || newest->Kind != "push" || !newest->Push || newest->Push->GitPID == 0) return true;
    const std::int64_t git = newest->Push->GitPID;
    // The time runs from the hook but never beyond `Wait` from now. With a Wait of 10 minutes and
    // a hook 4 minutes ago, 6 minutes are left; a hook time in the future, as after a clock
    // change, cannot stretch it. When time runs out the result is still true.
    const Instant deadline = std::min(Now() + Wait, newest->Push->HookedAt.value_or(Now()) + Wait);
    while (Now() < deadline && Alive(git)) {
        if (!Sleep(Poll, ctx)) return false;
    }
    return true;
}

// A flusher can start while git still pushes: what waits is sent once those pushes have ended,
// so that loading the network libraries and sending do not compete with git.
void Flusher::awaitRunningPushes(const gitx::Context& ctx, const std::vector<Entry>& claimed)
{
    const bool sendsFirst = std::any_of(claimed.begin(), claimed.end(), [](const Entry& e) { return e.Kind != "push"; });
    // With nothing but push entries there is nothing to hold back, and waitForPush does the
    // waiting for each.
    if (!sendsFirst) return;
    std::vector<std::int64_t> running;
    std::optional<Instant> until;
    for (const auto& entry : claimed) {
        if (entry.Kind != "push" || !entry.Push || entry.Push->GitPID == 0) continue;
        running.push_back(entry.Push->GitPID);
        const Instant deadline = std::min(Now() + Wait, entry.Push->HookedAt.value_or(Now()) + Wait);
        // The earliest deadline counts for the whole group, so one recent push cannot delay the
        // others' reports past the time of the oldest.
        until = until ? std::min(*until, deadline) : deadline;
    }
    auto anyAlive = [&] { return std::any_of(running.begin(), running.end(), [&](std::int64_t pid) { return Alive(pid); }); };
    while (until && Now() < *until && anyAlive()) {
        store.KeepClaimsFresh();
        // The cancellation needs no return value: Flush tests the context again before its next
        // entry and puts the rest back.
        if (!Sleep(Poll, ctx)) return;
    }
}

// Waits for the push, then compares the remote's refs with the snapshot taken by the hook. The
// entry is turned into a report in place, put back for a later flush, or finished when no report
// can be made of it.
Flusher::Read Flusher::readPush(const gitx::Context& ctx, Entry& entry)
{
    if (!entry.Push) {
        finish(entry);
        return Read::dropped;
    }
    gitx::Repo repo(entry.Dir);
    const bool finished = waitForPush(ctx, repo, *entry.Push);
    std::optional<Report> report;
    bool failed = false;
    if (finished) {
        try {
            const auto after = repo.RemoteRefs(ctx, entry.Push->RemoteName);
            report = BuildPushReport(ctx, repo, after, Now(), *entry.Push);
        } catch (const std::exception&) {
            failed = true;
        }
    }
    // Tested before `failed` is looked at, because cancelling also ends the git runs above and
    // makes them throw. Judged as a failure, an interrupted entry would be dropped; here it goes
    // back with its attempt count unchanged.
    if (cancelled(ctx)) {
        try {
            store.Release(entry);
        } catch (const std::exception&) {
        }
        return Read::putBack;
    }
    if (finished) {
        if (failed || !report) {
            finish(entry);
            return Read::dropped;
        }
        // Only the kind and the report change. The snapshot in entry.Push stays, since remember
        // takes the remote's name from it.
        entry.Kind = "report";
        entry.Report = std::move(report);
        return Read::report;
    }
    // The push did not end within the time allowed, which counts as an attempt, unlike a
    // cancellation.
    ++entry.Attempts;
    try {
        store.Release(entry);
    } catch (const std::exception&) {
    }
    return Read::putBack;
}

// True when the push can be read. With a process number it waits for that process to end; without
// one it watches the remote's refs until they have moved and settled. Cancelling gives false.
bool Flusher::waitForPush(const gitx::Context& ctx, const gitx::Repo& repo, const PendingPush& snapshot)
{
    const Instant hooked = snapshot.HookedAt.value_or(Now());
    const Instant deadline = std::min(Now() + Wait, hooked + Wait);
    std::optional<std::map<std::string, std::string>> previous;
    int same = 0;
    auto isLocal = [&](const std::string& sha) {
        return std::find(snapshot.Local.begin(), snapshot.Local.end(), sha) != snapshot.Local.end();
    };
    while (Now() < deadline) {
        if (snapshot.GitPID != 0) {
            if (!Alive(snapshot.GitPID)) return true;
        } else {
            try {
                const auto refs = repo.RemoteRefs(ctx, snapshot.RemoteName);
                bool moved = false;
                for (const auto& [branch, sha] : refs) {
                    auto before = snapshot.Refs.find(branch);
                    // A ref counts as moved by this push when it differs from the snapshot and now
                    // points to one of the local tips noted there. A fetch that brings in someone
                    // else's commit does not match.
                    if ((before == snapshot.Refs.end() || before->second != sha) && isLocal(sha)) moved = true;
                }
                if (moved) {
                    if (previous && *previous == refs) {
                        ++same;
                    } else {
                        same = 1;
                        previous = refs;
                    }
                } else {
                    same = 0;
                    previous.reset();
                }
                // Three equal readings in a row are needed: the first sets `same` to 1, the next
                // two raise it to 3. If the refs change in between, the count starts at 1 again,
                // so a push that updates several branches is not read halfway.
                if (same > 2) return true;
            } catch (const std::exception&) {
            }
        }
        store.KeepClaimsFresh();
        if (!Sleep(Poll, ctx)) return false;
    }
    // Out of time without a process number, the refs are taken as they are. With one, a process
    // still alive keeps the entry waiting until six hours after the hook; by then the number may
    // belong to another process, so it no longer counts.
    if (snapshot.GitPID == 0) return true;
    return !Alive(snapshot.GitPID) || Now() - hooked >= std::chrono::hours(6);
}

Outcome Flusher::Deliver(const gitx::Context& ctx, Entry entry)
{
    fillDefaults();
    // Bounds the sends for one entry, counted across all the halves it may be split into.
    int budget = 32;
    return deliver(ctx, std::move(entry), budget);
}

void Flusher::finish(const Entry& entry)
{
    // An empty name marks an entry that does not lie in the store, such as a half or a part made
    // by CatchUpFolder.
    if (entry.Name.empty()) return;
    try {
        store.Finish(entry);
    } catch (const std::exception&) {
    }
}

void Flusher::keep(Entry entry)
{
    ++entry.Attempts;
    try {
        // A claimed entry returns under its own name; one without a name is queued as new.
        if (!entry.Name.empty())
            store.Release(entry);
        else
            store.Enqueue(entry);
    } catch (const std::exception&) {
    }
}

Outcome Flusher::deliver(const gitx::Context& ctx, Entry entry, int& budget)
{
    std::optional<Folder> folder;
    try {
        folder = store.Folder(entry.Dir);
    } catch (const std::exception&) {
        folder.reset();
    }
    const Instant now = Now();
    // The report is tested first because the remote's address is read from it. A skip is noted in
    // the folder's record, or by remote when the folder has no record, so the second lookup is
    // needed only then.
    if (!entry.Report || (folder && folder->SkipUntil && *folder->SkipUntil > now) ||
        (!folder && store.RemoteSkipped(entry.Dir, entry.Report->Remote, now))) {
        finish(entry);
        return Outcome::Rejected;
    }
    api::Client client;
    try {
        client = Client(entry.Server);
    } catch (const std::exception&) {
        keep(std::move(entry));
        return Outcome::Retry;
    }
    --budget;
    store.KeepClaimsFresh();
    const Outcome outcome = Send(ctx.cancel, client, *entry.Report).first;
    switch (outcome) {
    case Outcome::Sent:
        finish(entry);
        remember(ctx, entry, folder, Now());
        return outcome;
    case Outcome::TooLarge: {
        // The halves are sent or queued before the original is finished. If the process ends in
        // between, the original is still in the store, so a part may be sent twice but is not
        // lost.
        const Outcome halves = deliverHalves(ctx, entry, budget);
        finish(entry);
        return halves;
    }
    case Outcome::KeyRefused:
        finish(entry);
        try {
            // An entry can carry the address of a server used earlier. Its refusal must not touch
            // the settings when they name a different one by now.
            if (store.Settings().Server == entry.Server) store.SaveSettings(entry.Server, Now());
        } catch (const std::exception&) {
        }
        return outcome;
    case Outcome::NotRecorded:
        finish(entry);
        try {
            if (folder) {
                // Pushes from here are rejected without a request for the next 24 hours, by the
                // check at the top of deliver.
                folder->SkipUntil = Now() + std::chrono::hours(24);
                store.SaveFolder(*folder);
            } else {
                store.SkipRemote(entry.Dir, entry.Report->Remote, Now() + std::chrono::hours(24));
            }
        } catch (const std::exception&) {
        }
        return outcome;
    case Outcome::Rejected: finish(entry); return outcome;
    case Outcome::Retry: keep(std::move(entry)); return outcome;
    }
    return outcome;
}

Outcome Flusher::deliverHalves(const gitx::Context& ctx, const Entry& entry, int& budget)
{
    const auto halves = entry.Report->Halve();
    // A report that cannot be made smaller can never fit, so it is given up and the caller
    // finishes it.
    if (!halves) return Outcome::Rejected;
    std::optional<Outcome> combined;
    for (const Report* half : {&halves->first, &halves->second}) {
        Entry part = entry;
        // Without the name, settling a half does not touch the original's place in the store, and
        // a half that must wait is queued as an entry of its own.
        part.Name.clear();
        part.Attempts = 0;
        part.Report = *half;
        // Stays when the sends are used up: the half is queued for a later flush and counts as
        // waiting.
        Outcome outcome = Outcome::TooLarge;
        if (budget > 0) {
            outcome = deliver(ctx, std::move(part), budget);
        } else {
            try {
                store.Enqueue(part);
            } catch (const std::exception&) {
            }
        }
        // The worse outcome wins: Sent (0) and Retry (3) give Retry. On equal rank the first
        // half's outcome stays.
        if (!combined || rank(outcome) > rank(*combined)) combined = outcome;
    }
    return *combined;
}

void Flusher::remember(const gitx::Context& ctx, const Entry& entry, std::optional<Folder> folder, Instant now)
{
    if (!folder) {
        Folder fresh;
        fresh.Path = entry.Dir;
        fresh.Project = LinkedProject(entry.Dir);
        fresh.Remote = gitx::NormalizeRemote(entry.Report->Remote);
        if (entry.Push) fresh.RemoteName = entry.Push->RemoteName;
        // No record is made for a folder that is not linked to a project or whose remote's name is
        // unknown.
        if (fresh.Project.empty() || fresh.RemoteName.empty()) return;
        fromSibling(ctx, fresh);
        folder = std::move(fresh);
    }
    // The next catch-up lists commits from here on, so what was just sent is not collected again.
    for (const auto& push : entry.Report->Pushes) folder->Seen[push.Branch] = push.After;
    try {
        store.SaveFolder(*folder);
    } catch (const std::exception&) {
        return;
    }
    // A report that itself came from a catch-up must not start another one, or the two would call
    // each other. For other reports, 30 minutes must have passed since the last sync.
    if (CatchUp && entry.Report->Source != "catch_up" &&
        (!folder->LastSync || now - *folder->LastSync > std::chrono::minutes(30)))
        CatchUp(ctx, *folder);
}

// Worktrees of one repository share its common git folder and so its remote refs. A new record
// takes over what the most recently synced sibling has already reported, instead of starting from
// nothing.
void Flusher::fromSibling(const gitx::Context& ctx, Folder& folder)
{
    fs::path common;
    try {
        common = sameDirForm(gitx::Repo(folder.Path).CommonDir(ctx));
    } catch (const std::exception&) {
        return;
    }
    std::vector<Folder> records;
    try {
        records = store.Folders();
    } catch (const std::exception&) {
        return;
    }
    const Folder* best = nullptr;
    for (const auto& other : records) {
        // Comparing the stored fields is cheap; the git run that finds the common folder is left
        // for records that pass.
        if (other.Path == folder.Path || other.RemoteName != folder.RemoteName || other.Remote != folder.Remote) continue;
        try {
            if (sameDirForm(gitx::Repo(other.Path).CommonDir(ctx)) != common) continue;
        } catch (const std::exception&) {
            continue;
        }
        // A record without a sync ranks lowest but is still taken when it is the first match.
        // `best` points into `records`, which must not change after this.
        if (!best || other.LastSync.value_or(Instant::min()) > best->LastSync.value_or(Instant::min())) best = &other;
    }
    if (!best) return;
    folder.Seen = best->Seen;
    folder.Landed = best->Landed;
    folder.LastSync = best->LastSync;
}

FolderResult Flusher::CatchUpFolder(const gitx::Context& ctx, const Folder& folder)
{
    fillDefaults();
    const Instant now = Now();
    FolderResult result;
    recording::Settings settings;
    try {
        settings = store.Settings();
    } catch (const std::exception&) {
        settings.Server.clear();
    }
    if (settings.Server.empty()) {
        result.Err = "this computer doesn't record pushes yet";
        return result;
    }
    std::error_code error;
    if (!fs::exists(folder.Path, error)) {
        try {
            store.RemoveFolder(folder.Path);
        } catch (const std::exception&) {
        }
        result.Gone = true;
        return result;
    }
    if (folder.SkipUntil && *folder.SkipUntil > now) {
        result.SkippedUntil = folder.SkipUntil;
        return result;
    }
    std::optional<Report> report;
    try {
        const gitx::Repo repo = gitx::Open(folder.Path);
        auto [made, found] = recording::CatchUp(ctx, repo, folder, now);
        // Assigns just the inherited part, so the fields that FolderResult adds keep their values.
        static_cast<CatchUpResult&>(result) = found;
        report = std::move(made);
    } catch (const std::exception& failure) {
        result.Err = failure.what();
        return result;
    }
    // Stays true when there is nothing to report, so the record below still gets its new sync
    // time.
    bool all = true;
    if (report) {
        for (auto& part : report->Split()) {
            Entry entry;
            entry.Kind = "report";
            entry.Server = settings.Server;
            entry.Dir = folder.Path;
            entry.CreatedAt = now;
            PendingPush snapshot;
            // Needed by remember, which makes no new record without a remote name.
            snapshot.RemoteName = folder.RemoteName;
            entry.Push = snapshot;
            entry.Report = std::move(part);
            const Outcome outcome = Deliver(ctx, std::move(entry));
            if (outcome == Outcome::Sent) continue;
            all = false;
            if (outcome == Outcome::KeyRefused) result.Refused = true;
            if (outcome == Outcome::NotRecorded) result.SkippedUntil = Now() + std::chrono::hours(24);
        }
        result.Sent = all;
        result.Queued = !all;
    }
    if (all) {
        Folder record = folder;
        try {
            // Delivering the parts may have rewritten the record through remember, so the stored
            // one is read again rather than overwritten with the caller's older copy.
            if (auto again = store.Folder(folder.Path)) record = *again;
        } catch (const std::exception&) {
        }
        record.Seen = result.Seen;
        record.Landed = result.Landed;
        record.LastSync = now;
        try {
            store.SaveFolder(record);
        } catch (const std::exception&) {
        }
    }
    return result;
}

// Gives each branch in `refs` exactly once, latest commit first, so that CatchUp spends its commit
// budget on recent work. Names git did not list follow in alphabetical order, and if git fails
// that is the order of them all.
std::vector<std::string> newestFirst(const gitx::Context& ctx, const gitx::Repo& repo, const std::string& remote,
                                     const std::map<std::string, std::string>& refs)
{
    const std::string prefix = "refs/remotes/" + remote + "/";
    std::vector<std::string> order;
    std::set<std::string> placed;
    try {
        std::istringstream lines(
            repo.Git(ctx, {"for-each-ref", "--sort=-committerdate", "--format=%(refname)", prefix}));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(prefix, 0) != 0) continue;
            std::string name = line.substr(prefix.size());
            if (!refs.count(name) || placed.count(name)) continue;
            placed.insert(name);
            order.push_back(name);
        }
    } catch (const std::exception&) {
    }
    for (const auto& [name, sha] : refs)
        if (!placed.count(name)) order.push_back(name);
    return order;
}

std::pair<std::optional<Report>, CatchUpResult> CatchUp(const gitx::Context& ctx, const gitx::Repo& repo,
                                                        const Folder& folder, Instant now)
{
    if (folder.RemoteName.empty()) throw Error("this folder has no remote to catch up from");
    CatchUpResult result;
    try {
        repo.Fetch(ctx, folder.RemoteName);
        result.Fetched = true;
    } catch (const std::exception& failure) {
        // A failed fetch, for instance without a network, is noted but does not end the catch-up;
        // the refs already here are still compared.
        result.FetchError = failure.what();
    }
    const auto refs = repo.RemoteRefs(ctx, folder.RemoteName);
    const std::string address = repo.Git(ctx, {"remote", "get-url", folder.RemoteName});
    const std::string defaultBranch = repo.DefaultBranch(ctx, folder.RemoteName);
    if (defaultBranch.empty()) throw Error("couldn't tell the remote's default branch");
    if (!refs.count(defaultBranch)) throw Error(ui::Sprintf("the remote has no %s branch here", defaultBranch));
    const std::string defaultRef = "refs/remotes/" + folder.RemoteName + "/" + defaultBranch;

    result.Seen = folder.Seen;
    result.Landed = folder.Landed;
    Report report;
    report.Remote = gitx::WithoutCredentials(address);
    report.Source = "catch_up";
    report.DefaultBranch = defaultBranch;
    int budget = 1000;

    for (const auto& branch : newestFirst(ctx, repo, folder.RemoteName, refs)) {
        const std::string head = refs.at(branch);
        std::string previous;
        if (auto seen = folder.Seen.find(branch); seen != folder.Seen.end()) previous = seen->second;
        // After a forced push the old commit may have been removed by git's clean-up. The branch
        // is then treated as never seen, since listing commits from a missing one would fail.
        if (!previous.empty() && !repo.run(ctx, {"cat-file", "-e", previous + "^{commit}"}).ok) previous.clear();
        if (head != previous) {
            if (budget <= 0) {
                // With the budget of 1000 commits used up, this branch is left out and its last
                // known commit forgotten, so that its new head is not taken as reported.
                result.Seen.erase(branch);
                continue;
            }
            std::vector<std::string> leaveOut;
            if (!previous.empty()) leaveOut.push_back(previous);
            // Commits already on the default branch belong to that branch's push, so other
            // branches list just what they add to it.
            if (branch != defaultBranch) leaveOut.push_back(defaultRef);
            std::optional<Instant> since;
            // Limits a branch without a known earlier state to 14 days, on the folder's first sync
            // or for the default branch. After the first sync, another new branch is taken without
            // a time limit.
            if (previous.empty() && (!folder.LastSync || branch == defaultBranch)) since = now - std::chrono::hours(24 * 14);
            auto commits = gitx::Commits(repo, ctx, {head}, leaveOut, budget, since);
            if (!commits.empty()) {
                Push push;
                push.Branch = branch;
                push.After = head;
                if (!previous.empty()) {
                    push.Before = previous;
                    // When the old head is not an ancestor of the new one, history was rewritten
                    // rather than extended.
                    push.Forced = !repo.IsAncestor(ctx, previous, head);
                }
                result.Commits += static_cast<int>(commits.size());
                budget -= static_cast<int>(commits.size());
                push.Commits = std::move(commits);
                report.Pushes.push_back(std::move(push));
            }
            // Recorded even when no commits were found, as for a new branch that points into the
            // default branch, so that it is not examined again next time.
            result.Seen[branch] = head;
        }
        if (branch != defaultBranch) {
            const bool landed = repo.IsAncestor(ctx, head, defaultRef);
            auto known = folder.Landed.find(branch);
            // A branch can land without moving, when the default branch merges it. It is therefore
            // skipped only if both its head and its landed state are as before.
            if (head == previous && known != folder.Landed.end() && known->second == landed) continue;
            Branch record;
            record.Name = branch;
            record.HeadSHA = head;
            record.Landed = landed;
            if (std::string id = gitx::BranchPatchID(repo, ctx, defaultRef, head); !id.empty()) record.PatchID = id;
            if (landed) record.LandedAt = gitx::LandedAt(repo, ctx, head, defaultRef);
            report.Branches.push_back(std::move(record));
            result.Landed[branch] = landed;
        }
    }
    if (report.Pushes.empty() && report.Branches.empty()) return {std::nullopt, result};
    return {report, result};
}

namespace {

// TMPDIR, else /tmp, when that folder exists.
std::optional<fs::path> detachedFolder(const std::function<std::string(std::string_view)>& getenv)
{
    // The lookup may be an empty function, and calling that would throw, so it counts as TMPDIR
    // not being set.
    std::string folder = getenv ? getenv("TMPDIR") : std::string();
    if (folder.empty()) folder = "/tmp";
    std::error_code error;
    if (fs::is_directory(folder, error)) return fs::path(folder);
    return std::nullopt;
}

} // namespace

void Detach(const std::string& program, const std::vector<std::string>& args,
            const std::function<std::string(std::string_view)>& getenv)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    platform::spawnDetached(argv, {}, detachedFolder(getenv));
}

void DetachBeforeExit(const std::string& program, const std::vector<std::string>& args,
                      const std::function<std::string(std::string_view)>& getenv, std::int64_t gitPID)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    // The number is narrowed to int below, so it must be positive and fit. For 0, or a value out
    // of range, the program starts without waiting for a process.
    if (gitPID <= 0 || gitPID > std::numeric_limits<int>::max()) {
        platform::spawnDetachedChild(argv, {}, detachedFolder(getenv));
        return;
    }
    platform::spawnDetachedChildAfter(static_cast<int>(gitPID), longestPushWait, argv, {}, detachedFolder(getenv));
}

} // namespace kestrove::recording
