/*
 * Sends waiting pushes and catches recording folders up, then reports each folder as text or JSON.
 * runSync picks the folders with syncTargets and hands them to catchUp, which flushes the queue
 * first and then visits them in order with one Flusher. Each visit's result becomes a syncFolder,
 * which sayFolder can tell in words and toJSON can turn into an object. A refused recording key
 * stops further work: the folders left over are listed as waiting, and the command ends with
 * refusedKeyError after any JSON is printed.
 */
#include "internal/cli/Recording.h"

#include "Platform/Paths.h"

namespace kestrove::cli {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

// An absent text becomes a JSON null, so its key stays in the object and readers find the same
// keys in each line.
ojson orNull(const std::optional<std::string>& text)
{
    return text ? ojson(*text) : ojson(nullptr);
}

std::string commitCount(int count)
{
    // The second %s takes "commit" and the s after it is literal, so 3 gives "3 commits".
    return count == 1 ? "1 commit" : ui::Sprintf("%d %ss", count, "commit");
}

} // namespace

// ordered_json keeps insertion order, so the order of the assignments in these overloads is the
// order of the printed keys.
ojson toJSON(const setupFolder& line)
{
    ojson value;
    value["path"] = line.path;
    value["project"] = orNull(line.project);
    value["state"] = line.state;
    value["hook"] = orNull(line.hook);
    value["message"] = orNull(line.message);
    return value;
}

ojson toJSON(const setupTemplate& line)
{
    ojson value;
    value["path"] = line.path;
    value["hook"] = line.hook;
    value["message"] = orNull(line.message);
    return value;
}

ojson toJSON(const syncFolder& line)
{
    ojson value;
    value["path"] = line.path;
    value["project"] = orNull(line.project);
    value["state"] = line.state;
    value["message"] = orNull(line.message);
    value["skipped_until"] = orNull(line.skippedUntil);
    value["fetched"] = line.fetched;
    value["fetch_error"] = orNull(line.fetchError);
    value["commits"] = line.commits;
    value["sent"] = line.sent;
    return value;
}

// Passes on only the caller's cancellation; the other bounds keep the defaults of gitx::Context.
gitx::Context gitContext(const Context& ctx)
{
    gitx::Context bounds;
    bounds.cancel = ctx;
    return bounds;
}

// Builds the error without throwing it, so the caller decides when to stop. Its exit code 5 sets a
// refused key apart from the other errors here, which use 1.
exitError refusedKeyError()
{
    return exitError(5, "Kestrove refused this computer's recording key, so nothing was sent. Set it up again with: "
                        "kestrove setup");
}

// Shortens a path under the home folder for display. HOME goes first, then the platform's answer;
// if neither gives a folder, the path comes back unchanged.
std::string App::tilde(const std::string& path) const
{
    std::string home = env("HOME");
    if (home.empty()) {
        try {
            home = platform::homeFolder().string();
        } catch (const std::exception&) {
            home.clear();
        }
    }
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // Trailing slashes are gone by now, so a HOME of "/home/sam/" still matches "/home/sam".
    if (home.empty()) return path;
    if (path == home) return "~";
    // The character after the home part must be a slash. With home "/home/sam", "/home/sam/src"
    // becomes "~/src", but "/home/samuel" stays whole.
    if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
        return "~" + path.substr(home.size());
    return path;
}

// Returns a maker of clients, one per server. It keeps its own copy of store but only a reference
// to app, so app must outlive it.
std::function<api::Client(const std::string&)> recordingClient(App& app, const recording::Store& store)
{
    return [&app, store](const std::string& server) {
        // A key in the environment wins over the stored one, whichever server is asked for. With
        // neither, it throws before a client is built.
        std::string key = app.env("KESTROVE_RECORDING_KEY");
        if (key.empty()) key = recording::KeyFor(store, server, nullptr);
        if (key.empty()) throw recording::Error("this computer has no recording key for " + server);
        api::Client client;
        client.Server = server;
        client.Token = key;
        client.UserAgent = app.userAgent();
        client.HTTP = app.HTTP;
        return client;
    };
}

namespace {

// The first matching outcome decides the words, in the same order as the state in catchUp: gone,
// then error, then skipped. Only after those do the commits count.
void sayFolder(App& app, const syncFolder& line, const recording::FolderResult& outcome)
{
    if (outcome.Gone) {
        app.say("%s is gone, so Kestrove stopped catching it up.", app.tilde(line.path));
        return;
    }
    std::string status;
    if (outcome.Err) {
        status = "couldn't catch up: " + *outcome.Err;
    } else if (outcome.SkippedUntil) {
        status = ui::Sprintf("left alone until %s: Kestrove doesn't record its remote", app.IO.Stamp(*outcome.SkippedUntil));
    } else if (outcome.Sent) {
        // A send without commits is still news, since branch changes can go out alone. Unsent
        // commits are told as waiting below.
        status = outcome.Commits == 0 ? "branch changes sent" : commitCount(outcome.Commits) + " sent";
    } else {
        status = outcome.Commits == 0 ? "nothing new" : commitCount(outcome.Commits) + " waiting to be sent";
    }
    // A failure may quote the server's refusal.
    app.say("%s", app.shown(ui::Sprintf("%s  %s  %s", line.project.value_or(""), app.tilde(line.path), status)));
    // Left out when the folder also has an error, as the line above then already tells of a
    // failure.
    if (!outcome.FetchError.empty() && !outcome.Err) app.say("  couldn't fetch, sent what was already here");
}

// Describes a folder that wasn't visited: the fetch, commit and send fields keep their defaults.
// An empty Project is left unset, so JSON shows null and not "".
syncFolder waitingLine(const recording::Folder& folder)
{
    syncFolder line;
    line.path = folder.Path;
    if (!folder.Project.empty()) line.project = folder.Project;
    line.state = "waiting";
    return line;
}

} // namespace

std::pair<std::vector<syncFolder>, bool> catchUp(App& app, const Context& ctx, const recording::Store& store,
                                                 const std::vector<recording::Folder>& folders, bool print)
{
    recording::Flusher flusher;
    flusher.store = store;
    flusher.Client = recordingClient(app, store);
    const gitx::Context bounds = gitContext(ctx);
    // The queue goes out before any folder is visited. If the key is refused here, the loop below
    // visits none of them and lists them all as waiting.
    bool refused = flusher.Flush(bounds).refused;
    std::vector<syncFolder> lines;
    for (const auto& folder : folders) {
        if (refused) {
            lines.push_back(waitingLine(folder));
            continue;
        }
        // The same flusher serves the queue and each folder, so they share one store and one way
        // of making clients.
        const recording::FolderResult outcome = flusher.CatchUpFolder(bounds, folder);
        syncFolder line;
        line.path = folder.Path;
        if (!folder.Project.empty()) line.project = folder.Project;
        line.fetched = outcome.Fetched;
        if (!outcome.FetchError.empty()) line.fetchError = outcome.FetchError;
        line.commits = outcome.Commits;
        line.sent = outcome.Sent;
        if (outcome.Gone) {
            line.state = "gone";
        } else if (outcome.Err) {
            line.state = "error";
            // An error without text keeps the state "error" but leaves message unset, which JSON
            // shows as null.
            if (!outcome.Err->empty()) line.message = *outcome.Err;
        } else if (outcome.SkippedUntil) {
            line.state = "skipped";
            line.skippedUntil = recording::FormatTime(outcome.SkippedUntil);
        } else if (outcome.Queued) {
            line.state = "waiting";
        } else {
            line.state = "caught_up";
        }
        // Set after the state is chosen, so the folder that met the refusal keeps its own outcome.
        // With three folders and a refusal at the second, the first two report what happened and
        // the third is waiting.
        if (outcome.Refused) refused = true;
        if (print) sayFolder(app, line, outcome);
        lines.push_back(std::move(line));
    }
    return {lines, refused};
}

namespace {

// Without arguments this gives each folder in the store. With them, one bad path throws before any
// folder is worked on, so a list is taken whole or not at all. Naming a folder twice lists it
// twice.
std::vector<recording::Folder> syncTargets(App& app, const recording::Store& store, const std::vector<std::string>& args)
{
    if (args.empty()) return store.Folders();
    std::vector<recording::Folder> targets;
    for (const auto& arg : args) {
        // Relative paths are joined to app.Dir, not to the process's own working folder.
        const fs::path joined = (!arg.empty() && arg.front() == '/') ? fs::path(arg) : app.Dir / arg;
        gitx::Repo repo;
        try {
            repo = gitx::Open(joined);
        } catch (const std::exception&) {
            throw exitError(1, ui::Sprintf("%s isn't a git repository.", app.tilde(joined.string())));
        }
        std::optional<recording::Folder> record;
        try {
            // The lookup uses the folder git opened, not the path as typed. A lookup that throws
            // counts as no record and gets the same message.
            record = store.Folder(repo.Dir.string());
        } catch (const std::exception&) {
            record.reset();
        }
        if (!record)
            throw exitError(1, ui::Sprintf("%s doesn't record pushes. Push from it once, with this computer set up, "
                                           "and it will.",
                                           app.tilde(repo.Dir.string())));
        targets.push_back(*record);
    }
    return targets;
}

void runSync(App& app, const Context& ctx, const std::vector<std::string>& args, bool quiet)
{
    const recording::Store store = recording::OpenStore([&app](std::string_view name) { return app.env(name); });
    const recording::Settings settings = store.Settings();
    if (settings.Server.empty())
        throw exitError(1, "This computer doesn't record pushes yet. Set it up with: kestrove setup");
    std::vector<syncFolder> lines;
    bool refused = false;
    // A refusal already on record means no network work: the folders are only listed for the JSON
    // answer. Errors from syncTargets are dropped here, so that a bad path can't hide the refusal.
    if (settings.RefusedAt) {
        std::vector<recording::Folder> targets;
        try {
            targets = syncTargets(app, store, args);
        } catch (const std::exception&) {
            targets.clear();
        }
        for (const auto& folder : targets) lines.push_back(waitingLine(folder));
        refused = true;
    } else {
        const auto targets = syncTargets(app, store, args);
        // Lines are printed folder by folder only without --quiet and --json, since text among the
        // JSON would make it unreadable to a parser.
        std::tie(lines, refused) = catchUp(app, ctx, store, targets, !quiet && !app.flags.json);
    }
    if (app.flags.json) {
        ojson answer;
        answer["server"] = settings.Server.empty() ? ojson(nullptr) : ojson(settings.Server);
        answer["folders"] = ojson::array();
        for (const auto& line : lines) answer["folders"].push_back(toJSON(line));
        answer["refused"] = refused;
        app.printJSON(answer.dump());
    }
    // Thrown last, so a script that asked for JSON gets the full answer as well as the failing
    // exit code.
    if (refused) throw refusedKeyError();
}

} // namespace

std::unique_ptr<Command> App::syncCommand()
{
    auto command = std::make_unique<Command>("sync [PATH...]", "Send waiting pushes and catch up on work pushed from anywhere");
    command->Long = "Sends the pushes that are waiting, then looks in each folder that records\n"
                    "(or those you name) for work pushed from anywhere else, such as another\n"
                    "computer or the website, and for branches that reached the default branch.";
    // Run reads this reference when it executes, not when the command is built, so it sees the
    // value set by the flags parsed in between.
    bool& quiet = command->BoolFlag("quiet", "", false, "print nothing unless something is wrong");
    command->Run = [this, &quiet](Command& self, const std::vector<std::string>& args) {
        runSync(*this, self.Context(), args, quiet);
    };
    return command;
}

} // namespace kestrove::cli
