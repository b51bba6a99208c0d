/*
 * Turns recording of pushes on or off for folders on this computer. A setup run first settles a
 * recording key, then takes each folder through its link, its remotes, the hook and a saved
 * record, then does the clone template, and last catches up on the folders that now record. The
 * key comes first because the session found with it decides how a folder's remotes are checked. An
 * error in one folder is carried back as data and thrown after all output is done, so the other
 * folders still get their turn. Removal goes through the same store and hooks the other way,
 * without a session.
 */
#include "internal/cli/Recording.h"
#include "internal/ui/Text.h"

#include "internal/recording/Install.h"

#include "Platform/Paths.h"
#include "Platform/Process.h"
#include "Platform/Text.h"

#include <algorithm>
#include <set>

namespace kestrove::cli {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

// setupCommand fills this by position, five bools and then two strings. Swapping two bools here
// still compiles and silently swaps their flags, so change both places together.
struct setupOptions {
    bool templateHook = false;
    bool templateOnly = false;
    bool keyStdin = false;
    bool noSync = false;
    bool remove = false;
    std::string remote;
    std::string projectRemote;
};

// saySetup looks states up with at(), which throws for a missing key, so a new state needs a label
// here before a folder can end in it.
const std::map<std::string, std::string> setupStateLabels{
    {"recording", "Recording"},       {"manual", "Add by hand"},       {"not_a_repository", "Not a repository"},
    {"not_linked", "Not linked"},     {"no_remote", "No remote"},      {"other_remote", "Other remote"},
    {"removed", "Removed"},           {"failed", "Failed"},
};

// The error of a key the server already refused, with where that key is kept.
class alreadyRefused : public exitError {
public:
    explicit alreadyRefused(std::string where)
        : exitError(5, "Kestrove already refused that recording key, so nothing was set up. Make a new key and run "
                       "kestrove setup again with it."),
          place(std::move(where))
    {
    }
    // runSetup puts this in the JSON answer before it throws the error on.
    std::string place;
};

// What setupKey hands to runSetup: where the key is kept, the session if there is one, and the
// server recorded to before, which stays empty unless this run switched servers. The key itself is
// not passed on.
struct settledKey {
    std::string place;
    // Empty when the key came from standard input, or when a signed-out person already has a
    // usable stored key. setUpFolder then can't ask the server for the Project's remote.
    std::optional<api::Client> client;
    std::string previous;
};

// Both sentences end in a colon because the caller puts the hook line right after them. The tail
// is spliced in after "as it is", so it has to bring its own comma, as in ", and new clones don't
// get the hook".
std::string leftAlone(const std::string& file, const std::string& why, const std::string& tail)
{
    if (why == "link")
        return ui::Sprintf("%s is a link to another file, so setup left it as it is%s. Have that file run this line "
                           "before each push:",
                           file, tail);
    return ui::Sprintf("%s isn't a shell script, so setup left it as it is%s. Have it run this line before each push:",
                       file, tail);
}

// Shortens a path for messages: with top /a/app, /a/app/.husky/pre-push becomes .husky/pre-push.
// The slash in the prefix keeps /a/app2/x from matching, and a path outside the repository is
// returned whole.
std::string inRepository(const std::string& path, const fs::path& top)
{
    const std::string prefix = top.string() + "/";
    if (path.rfind(prefix, 0) == 0) return path.substr(prefix.size());
    return path;
}

// Returns the name of the first candidate whose normalized address equals wanted, ignoring case,
// or an empty string. Only the folder's side is normalized here, so wanted must already be in that
// form.
std::string matchingRemote(const std::map<std::string, std::string>& remotes, const std::string& wanted,
                           const std::string& remoteFlag)
{
    std::vector<std::string> candidates;
    if (!remoteFlag.empty()) {
        candidates.push_back(remoteFlag);
    } else {
        // Putting origin first makes it win when several remotes have the same address. The loop
        // adds it a second time, which changes nothing, because a repeated test has the same
        // result.
        candidates.emplace_back("origin");
        for (const auto& [name, address] : remotes) candidates.push_back(name);
    }
    for (const auto& name : candidates) {
        auto found = remotes.find(name);
        if (found != remotes.end() && platform::caseInsensitiveCompare(gitx::NormalizeRemote(found->second), wanted) == 0) return name;
    }
    return {};
}

// The remote to link, or empty with the message why there is none.
std::pair<std::string, std::string> remoteToLink(const std::map<std::string, std::string>& remotes,
                                                 const std::string& remoteFlag)
{
    // A named remote is taken or refused, never replaced by a guess, so a mistyped --remote can't
    // link the Project to origin.
    if (!remoteFlag.empty()) {
        if (remotes.count(remoteFlag)) return {remoteFlag, {}};
        return {{}, ui::Sprintf("This folder has no remote named %s. Name its remote with --remote NAME.", remoteFlag)};
    }
    if (remotes.count("origin")) return {"origin", {}};
    if (remotes.empty())
        return {{}, "This folder has no remote yet. Add one with git remote add, then run kestrove setup again."};
    // A single remote is taken whatever its name. With fork and upstream but no origin there is
    // nothing to choose by, so the person is asked to say.
    if (remotes.size() == 1) return {remotes.begin()->first, {}};
    return {{}, "Say which of this folder's remotes is the Project's with --remote NAME."};
}

std::string withoutUser(const std::string& remote)
{
    const auto scheme = remote.find("://");
    if (scheme == std::string::npos || scheme == 0 || !std::isalpha(static_cast<unsigned char>(remote[0])))
        return remote;
    // What stands before "://" must look like a URL scheme, or the text is left alone. The cast
    // matters because isalnum is undefined for negative char values.
    for (std::size_t i = 1; i < scheme; ++i) {
        const char c = remote[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '.' && c != '-') return remote;
    }
    const std::size_t start = scheme + 3;
    const auto at = remote.find('@', start);
    if (at == std::string::npos) return remote;
    const std::string user = remote.substr(start, at - start);
    if (user.find('/') != std::string::npos || user.find(' ') != std::string::npos) return remote;
    return remote.substr(0, start) + remote.substr(at + 1);
}

// Stores the folder's address as the Project's remote and returns the remote as the server now
// names it, for matching against the folder's remotes. A refusal leaves as api::Error, which
// setUpFolder handles.
std::string linkRemote(const Context& ctx, const api::Client& client, const std::string& key, const std::string& address)
{
    const std::string sent = withoutUser(address);
    const api::Response response = client.Patch(ctx, "projects/" + api::PathEscape(key),
                                                 nlohmann::json{{"project", {{"repository_remote", sent}}}});
    std::string remote;
    try {
        const auto body = nlohmann::json::parse(response.Body);
        if (body.contains("project") && body["project"].contains("repository_remote") &&
            body["project"]["repository_remote"].is_string())
            remote = ui::TrimASCIISpace(body["project"]["repository_remote"].get<std::string>());
    } catch (const std::exception&) {
    }
    // A reply that can't be parsed, or has no remote in it, isn't treated as an error, since the
    // change has already been sent. The address that was sent is normalized in its place.
    if (remote.empty()) remote = gitx::NormalizeRemote(sent);
    return remote;
}

// Makes the named folders absolute against app.Dir, or gives app.Dir itself when none are named.
// This works on the text alone, so links are not followed and a folder need not exist.
std::vector<std::string> setupPaths(App& app, const std::vector<std::string>& args)
{
    std::vector<std::string> paths;
    for (const auto& arg : args) {
        fs::path path = (!arg.empty() && arg.front() == '/') ? fs::path(arg) : app.Dir / arg;
        // With app.Dir at /home/me, "app/../api/" becomes /home/me/api. The trailing slash has to
        // go because folder records are looked up by path text; the size check keeps "/" itself.
        std::string cleaned = path.lexically_normal().string();
        while (cleaned.size() > 1 && cleaned.back() == '/') cleaned.pop_back();
        paths.push_back(cleaned);
    }
    if (paths.empty()) paths.push_back(app.Dir.lexically_normal().string());
    return paths;
}

// Prints the state's label, the Project and the path on one line, then the message below it.
void saySetup(App& app, const setupFolder& line)
{
    std::string text = setupStateLabels.at(line.state);
    if (line.project) text += "  " + *line.project;
    text += "  " + app.tilde(line.path);
    // A folder's message may quote the server's refusal.
    app.say("%s", app.shown(text));
    if (line.message) {
        std::size_t start = 0;
        const std::string& message = *line.message;
        // Each line of the message is printed by itself so that every one gets the two-space
        // indent, including the command or hook line that follows an explanation.
        for (;;) {
            const auto cut = message.find('\n', start);
            app.say("  %s", app.shown(message.substr(start, cut == std::string::npos ? std::string::npos : cut - start)));
            if (cut == std::string::npos) break;
            start = cut + 1;
        }
    }
}

// Builds the single JSON answer of a run. Values that don't apply are written as null and not left
// out, so a reader finds the same keys each time. The key field holds the place the key is kept,
// not the key.
void printSetup(App& app, const std::string& server, const std::optional<std::string>& key,
                const std::vector<setupFolder>& folders, const std::optional<setupTemplate>& templateLine,
                const std::string& switchedFrom, bool refused)
{
    // The ordered JSON type keeps the fields in the order they are added here; the plain one would
    // sort them by name.
    ojson answer;
    answer["server"] = server.empty() ? ojson(nullptr) : ojson(server);
    answer["key"] = key ? ojson(*key) : ojson(nullptr);
    answer["folders"] = ojson::array();
    for (const auto& line : folders) answer["folders"].push_back(toJSON(line));
    answer["template"] = templateLine ? toJSON(*templateLine) : ojson(nullptr);
    answer["switched_from"] = switchedFrom.empty() ? ojson(nullptr) : ojson(switchedFrom);
    answer["refused"] = refused;
    app.printJSON(answer.dump());
}

std::string keyFromStdin(App& app)
{
    std::string line;
    std::getline(*app.IO.In, line);
    // Only a real read failure counts here. Input that ends without any text leaves the line empty
    // and is turned down by the check on the key below.
    if (app.IO.In->bad()) throw std::runtime_error("couldn't read standard input");
    // A key pasted from a web page or a chat may carry no-break or line-separator spaces.
    const std::string key = platform::trimmed(line);
    if (key.size() < 4 || key.rfind(std::string(recording::KeyPrefix), 0) != 0)
        throw usageError("--key-stdin reads a recording key, which starts " + std::string(recording::KeyPrefix) + ".");
    return key;
}

// Exit code 3 isn't enough to go by, because setupKey throws it with other words as well, so the
// message is compared too.
bool isSignedOut(const exitError& error)
{
    return error.Code == 3 && std::string(error.what()) == signedOut().what();
}

// Finds the key to record with in one of three ways: read from standard input, kept from an
// earlier setup, or newly made through the session. The last two look for a session first, because
// folders are checked through it even when the key is already there.
settledKey setupKey(App& app, const Context& ctx, const recording::Store& store, const std::string& server, bool fromStdin)
{
    const recording::Settings settings = store.Settings();
    settledKey settled;
    std::string key;
    if (fromStdin) {
        key = keyFromStdin(app);
        // The remembered refusal belongs to the server in the settings, so it counts only when
        // that is the server in use. The same key again stops before anything is saved; a
        // different key goes on and replaces it.
        if (settings.Server == server && settings.RefusedAt) {
            auto [stored, place] = recording::StoredKey(store, server);
            if (stored == key) throw alreadyRefused(place);
        }
    } else {
        // Being signed out isn't the end yet, as a stored key can still be used without a session.
        // Any other error is passed on.
        try {
            settled.client = app.api(ctx);
        } catch (const exitError& error) {
            if (!isSignedOut(error)) throw;
        }
        // Keeping a stored key that wasn't refused means a second setup doesn't make another key
        // on the server. It also returns before the saves below, since nothing has changed.
        if (settings.Server == server && !settings.RefusedAt) {
            auto [stored, place] = recording::StoredKey(store, server);
            if (!stored.empty()) {
                settled.place = place;
                return settled;
            }
        }
        // Making a key needs a session, so this is where being signed out finally matters.
        if (!settled.client) throw exitError(3, "Sign in first with: kestrove auth login, then run kestrove setup again.");
        const api::Response response = settled.client->Post(ctx, "recording_keys", nlohmann::json{{"name", app.deviceName()}});
        try {
            const auto body = nlohmann::json::parse(response.Body);
            if (body.is_object() && body.contains("key") && body["key"].is_string()) key = body["key"].get<std::string>();
        } catch (const nlohmann::json::exception& error) {
            throw std::runtime_error(std::string("the server sent a response Kestrove could not read: ") + error.what());
        }
    }
    // The key is saved before the settings. If saving it throws, the settings still name the
    // earlier server and still hold any refusal.
    settled.place = recording::SaveKey(store, server, key);
    // On a first setup the settings name no server, so there is no switch to report.
    if (!settings.Server.empty() && settings.Server != server) {
        if (!app.flags.json) app.say("Pushes are now recorded on %s, not %s.", server, settings.Server);
        settled.previous = settings.Server;
    }
    store.SaveSettings(server, std::nullopt);
    return settled;
}

// The result of one folder. Both saved and error can be set, when something throws after the
// record was stored; runSetup then marks the folder failed and leaves it out of the catch-up.
struct folderOutcome {
    setupFolder line;
    std::optional<recording::Folder> saved;
    std::exception_ptr error;
};

// Checks the folder's link and remotes, then installs the hook and saves the record. With a
// session the server says which remote is the Project's, and a lead may link one; without a
// session the flags decide. What the steps throw is returned in error, so the caller's loop goes
// on.
folderOutcome setUpFolder(App& app, const Context& ctx, const recording::Store& store,
                          const std::optional<api::Client>& session, const std::string& folder, const std::string& tool,
                          const setupOptions& options)
{
    folderOutcome result;
    setupFolder& line = result.line;
    line.path = folder;
    const gitx::Context bounds = gitContext(ctx);
    // Ends the folder early with a state and a message, replacing any message already there. Such
    // an ending isn't a failure: runSetup counts only outcomes that carry an error, so a folder
    // that isn't linked doesn't change the exit code.
    auto ended = [&](const char* state, const std::string& message) {
        line.state = state;
        line.message = message;
        return result;
    };
    try {
        gitx::Repo repo;
        // Only git's own error means this isn't a repository. Anything else reaches the outer
        // catch and counts as a failure.
        try {
            repo = gitx::Open(folder);
        } catch (const gitx::Error&) {
            return ended("not_a_repository", "Run kestrove setup in a repository, or name its folder.");
        }
        // From here on the folder goes by the repository's own path, even if setup was given a
        // folder inside it.
        line.path = repo.Dir.string();
        const auto link = readRepoLink(repo.Dir);
        if (!link || link->project.empty()) return ended("not_linked", "Link it to a Project first: kestrove project link KEY");
        line.project = link->project;
        const auto remotes = repo.Remotes(bounds);
        // Checking the named remote here stops a typing mistake before the server is asked, and it
        // is why the later remotes.at(options.remote) calls find their entry.
        if (!options.remote.empty()) {
            auto found = remotes.find(options.remote);
            if (found == remotes.end() || found->second.empty())
                return ended("no_remote", ui::Sprintf("This folder has no remote named %s. Name its remote with --remote NAME.",
                                                      options.remote));
        }
        std::string remoteName;
        // Without a session the Project's remote can't be read, so --project-remote takes its
        // place.
        if (!session) {
            if (!options.projectRemote.empty()) {
                std::string wanted = gitx::NormalizeRemote(options.projectRemote);
                // An address that normalizes to nothing is compared as its trimmed text, which
                // also gives the message below something to quote.
                if (wanted.empty()) wanted = ui::TrimASCIISpace(options.projectRemote);
                remoteName = matchingRemote(remotes, wanted, options.remote);
                if (remoteName.empty()) return ended("other_remote", ui::Sprintf("None of this folder's remotes is %s.", wanted));
            } else {
                // There is no address to compare with here, so the remote is taken by name and
                // only has to exist.
                remoteName = options.remote.empty() ? "origin" : options.remote;
                if (!remotes.count(remoteName))
                    return ended("no_remote", ui::Sprintf("This folder has no remote named %s. Name its remote with "
                                                          "--remote NAME.",
                                                          remoteName));
            }
        } else {
            // A copy, because the company is set per folder. Setting it on the shared session
            // would carry one folder's company over to the next.
            api::Client client = *session;
            client.Company = app.companyFor(ctx, link->company);
            const api::Response response = client.Get(ctx, "projects/" + api::PathEscape(link->project));
            std::string projectRemote, role;
            try {
                const auto body = nlohmann::json::parse(response.Body);
                const auto& project = body.at("project");
                if (project.contains("repository_remote") && project["repository_remote"].is_string())
                    projectRemote = ui::TrimASCIISpace(project["repository_remote"].get<std::string>());
                if (project.contains("role") && project["role"].is_string()) role = project["role"].get<std::string>();
            } catch (const std::exception& error) {
                throw std::runtime_error(std::string("the server sent a response Kestrove could not read: ") + error.what());
            }
            if (projectRemote.empty()) {
                // A role the reply leaves out stays empty and is treated like any other role that
                // can't link.
                if (role != "lead" && role != "admin")
                    return ended("no_remote", ui::Sprintf("%s has no remote yet. A Project lead can link it by running "
                                                          "kestrove setup here.",
                                                          link->project));
                auto [toLink, why] = remoteToLink(remotes, options.remote);
                if (toLink.empty()) return ended("no_remote", why);
                const std::string address = remotes.at(toLink);
                // The normalized address is used for the question and messages; the address as git
                // has it stands in when normalizing gives nothing.
                std::string shown = gitx::NormalizeRemote(address);
                if (shown.empty()) shown = address;
                const std::string company = app.companyName(client.Company);
                const std::string question =
                    company.empty() ? ui::Sprintf("Link %s to %s?", link->project, shown)
                                    : ui::Sprintf("Link %s in %s to %s?", link->project, company, shown);
                // Code 4 gets the advice to run setup at a terminal. Every other error from the
                // question is taken as a no, so the Project is left without a remote.
                try {
                    app.confirmPerson("Linking a Project to a remote", question);
                } catch (const exitError& error) {
                    if (error.Code == 4)
                        return ended("no_remote", ui::Sprintf("%s has no remote yet. Run kestrove setup here at a terminal "
                                                              "to link it to %s.",
                                                              link->project, shown));
                    return ended("no_remote", "Not linked. Nothing was changed.");
                } catch (const std::exception&) {
                    return ended("no_remote", "Not linked. Nothing was changed.");
                }
                // Status 422 is the server turning this address down, so its words become the
                // folder's message. Any other status is thrown on and marks the folder failed.
                try {
                    projectRemote = linkRemote(ctx, client, link->project, address);
                } catch (const api::Error& refusal) {
                    if (refusal.Status != 422) throw;
                    return ended("no_remote", refusal.Message.empty() ? ui::Sprintf("the server answered %d", refusal.Status)
                                                                      : refusal.Message);
                }
                line.tell("Linked %s to %s.", link->project, projectRemote);
            }
            // A remote that was linked a moment ago goes through the same match as one the Project
            // already had, so a hook is installed only when one of the folder's remotes agrees
            // with the server's answer.
            remoteName = matchingRemote(remotes, projectRemote, options.remote);
            if (remoteName.empty()) {
                if (!options.remote.empty()) {
                    std::string shown = gitx::NormalizeRemote(remotes.at(options.remote));
                    if (shown.empty()) shown = remotes.at(options.remote);
                    // The message is added with tell and not through ended, which would overwrite
                    // the "Linked" message this folder may already have.
                    line.state = "other_remote";
                    line.tell("The remote %s is %s, not the Project's remote %s. Run kestrove setup without --remote to "
                              "find it.",
                              options.remote, shown, projectRemote);
                    return result;
                }
                line.state = "other_remote";
                line.tell("None of this folder's remotes is %s.", projectRemote);
                return result;
            }
        }

        // All the checks that can end the folder early are above this line. The hook goes in
        // before the record is saved, so if installing it throws, no new record is stored.
        const recording::HookPlace place = recording::InstallHook(bounds, repo, tool);
        recording::Folder record;
        record.Path = repo.Dir.string();
        record.Project = link->project;
        record.RemoteName = remoteName;
        // The lookup can't fail: each way to this line picked a name that is present in remotes.
        record.Remote = gitx::NormalizeRemote(remotes.at(remoteName));
        std::optional<recording::Folder> earlier;
        // An earlier record that can't be read is treated as none, so setup can write a fresh one
        // over it.
        try {
            earlier = store.Folder(record.Path);
        } catch (const std::exception&) {
            earlier.reset();
        }
        // Sync progress is carried over only while both the remote's name and its address are
        // unchanged. If origin now points elsewhere, the old marks would describe another remote's
        // work, so the record starts empty.
        if (earlier && earlier->RemoteName == record.RemoteName && earlier->Remote == record.Remote) {
            record.Seen = earlier->Seen;
            record.Landed = earlier->Landed;
            record.LastSync = earlier->LastSync;
        }
        store.SaveFolder(record);
        result.saved = record;
        // This is the state unless a hook has to be added by hand below. The record is saved in
        // that case too, but runSetup leaves "manual" folders out of the catch-up.
        line.state = "recording";
        line.hook = place.Kind;
        if (place.Kind == "manual" && place.Why == "lefthook") {
            std::string command = recording::LefthookCommand(tool);
            // Dropping the last line break keeps saySetup from printing an empty indented line
            // after the command.
            if (!command.empty() && command.back() == '\n') command.pop_back();
            line.state = "manual";
            line.tell("lefthook-local.yml has a pre-push section of its own. Add this to it, under commands:\n%s", command);
        } else if (place.Kind == "manual") {
            line.state = "manual";
            line.tell("%s\n%s", leftAlone(inRepository(place.Path, repo.Dir), place.Why, ""), recording::HookLine(tool));
        } else if (place.Tracked) {
            line.tell(".husky/pre-push is part of the repository. Commit it, and teammates with kestrove on their PATH, "
                      "or the Kestrove app installed, record too; it does nothing for anyone else.");
            // A tracked hook is shared through the repository, so whether it can run here depends
            // on what this computer has. The PATH lookup is passed in as a function, and the
            // person is told when the hook wouldn't find kestrove.
            const std::string path = app.env("PATH");
            const bool runs = recording::trackedHookRuns(
                [&path](const std::string& name) { return platform::findExecutable(name, path).has_value(); },
                std::string(recording::AppToolPath));
            if (!runs)
                line.tell("kestrove isn't on your PATH, so this hook can't run it yet. Add %s to your PATH.",
                          app.tilde(fs::path(tool).parent_path().string()));
        }
        return result;
    } catch (...) {
        // Keeping the exception itself, and not just its text, lets runSetup tell a server refusal
        // from other errors and work out the exit code.
        result.error = std::current_exception();
        return result;
    }
}

// Runs a whole setup. Trouble with the flags or the key ends it at once, before any folder is
// touched; trouble with folders, the template or the catch-up is held back until everything has
// been tried and printed.
void runSetup(App& app, const Context& ctx, const std::vector<std::string>& args, const setupOptions& options)
{
    const recording::Store store = recording::OpenStore([&app](std::string_view name) { return app.env(name); });
    if (!app.flags.json)
        app.say("Kestrove records what you push to each Project's remote: commit messages, authors, file names and "
                "line counts, never your code. It works while Kestrove is closed, and only in repositories linked to "
                "a Project.\n");
    // This comes before setupKey, so a wrong mix of flags neither makes nor saves a key.
    if (!options.projectRemote.empty() && !options.keyStdin)
        throw usageError("--project-remote is for --key-stdin. A signed-in setup reads the Project's remote from Kestrove.");
    const std::string server = app.server();
    settledKey key;
    try {
        key = setupKey(app, ctx, store, server, options.keyStdin);
    } catch (const alreadyRefused& refused) {
        // A JSON caller gets a full answer, with refused set and the place of the key, before the
        // error ends the run.
        if (app.flags.json) printSetup(app, server, refused.place, {}, std::nullopt, "", true);
        throw;
    }
    const std::string tool = app.cliPath().string();

    std::vector<setupFolder> lines;
    std::vector<recording::Folder> recorded;
    int failures = 0;
    std::exception_ptr firstError;
    std::string firstPath;
    if (!options.templateOnly) {
        for (const auto& folder : setupPaths(app, args)) {
            folderOutcome outcome = setUpFolder(app, ctx, store, key.client, folder, tool, options);
            if (outcome.error) {
                outcome.line.state = "failed";
                std::string text;
                try {
                    // Thrown again only to learn its type, since a server refusal has a text of
                    // its own.
                    std::rethrow_exception(outcome.error);
                } catch (const api::Error& refusal) {
                    text = refusal.Text();
                } catch (const std::exception& failure) {
                    text = failure.what();
                }
                outcome.line.tell("%s", text);
                // The first error is kept because its exit code stands for the whole run, and its
                // path names the folder when it is the only one that failed.
                if (failures++ == 0) {
                    firstError = outcome.error;
                    firstPath = outcome.line.path;
                }
            }
            // Folders with a hook to add by hand, and folders that failed after their record was
            // saved, are not caught up.
            if (outcome.line.state == "recording" && outcome.saved) recorded.push_back(*outcome.saved);
            if (!app.flags.json) saySetup(app, outcome.line);
            // The line is moved from here, so everything that reads it has to come first.
            lines.push_back(std::move(outcome.line));
        }
    }

    std::optional<setupTemplate> templateLine;
    std::exception_ptr templateError;
    if (options.templateHook || options.templateOnly) {
        // Created before the attempt, so that a failure also has a place in the answer, with hook
        // set to "failed".
        templateLine.emplace();
        try {
            fs::path home;
            try {
                // A home folder that can't be found doesn't stop the template; an empty path is
                // passed on in its place.
                home = platform::homeFolder([&app](const std::string& name) { return app.env(name); });
            } catch (const std::exception&) {
                home.clear();
            }
            const recording::HookPlace place = recording::InstallTemplate(gitContext(ctx), store, tool, home);
            templateLine->path = place.Path;
            templateLine->hook = place.Kind;
            if (place.Kind == "manual") {
                const std::string sentence = leftAlone(app.tilde(place.Path), place.Why, ", and new clones don't get the hook");
                templateLine->message = sentence + "\n  " + recording::HookLine(tool);
                if (!app.flags.json) {
                    app.say("%s", sentence);
                    app.say("  %s", recording::HookLine(tool));
                }
            } else if (!app.flags.json) {
                app.say("New clones get the hook. It does nothing in repositories without a .kestrove.json.");
            }
        } catch (const std::exception& failure) {
            // Held until the end, so a template that can't be written stops neither the catch-up
            // nor the JSON answer.
            templateError = std::current_exception();
            templateLine->hook = "failed";
            templateLine->message = std::string("Couldn't give new clones the hook: ") + failure.what();
            if (!app.flags.json) app.say("%s", *templateLine->message);
        }
    }

    bool refused = false;
    if (!options.noSync && !recorded.empty()) {
        if (!app.flags.json) app.say("\nCatching up on work already pushed:");
        // The second part of the result says whether the server refused the key. It is thrown only
        // after the answer is printed.
        refused = catchUp(app, ctx, store, recorded, !app.flags.json).second;
    }
    // Printed before the throws below, so a run that ends with an error still gives its complete
    // answer.
    if (app.flags.json) printSetup(app, server, key.place, lines, templateLine, key.previous, refused);

    // One error can end the run, and failed folders come first, then a refused key, then the
    // template. With two failed folders and a refused key, the person reads "2 folders weren't set
    // up" with the first folder's exit code.
    if (failures > 0) {
        const int code = exitCode(firstError);
        if (failures == 1)
            throw exitError(code, ui::Sprintf("%s wasn't set up. Run kestrove setup there again once its error is fixed.",
                                              app.tilde(firstPath)));
        throw exitError(code, ui::Sprintf("%d folders weren't set up. Run kestrove setup there again once their errors "
                                          "are fixed.",
                                          failures));
    }
    if (refused) throw refusedKeyError();
    if (templateError)
        throw exitError(exitCode(templateError),
                        "New clones don't get the hook. Run kestrove setup --template again once its error is fixed.");
}

// Removing recording.

std::string resolvedPath(const std::string& file)
{
    // Follows links in the folder but not in the file's own name, so a hook that is itself a link
    // stays distinct from its target. If /tmp links to /private/tmp, /tmp/r/pre-push becomes
    // /private/tmp/r/pre-push, and both spellings compare equal.
    const fs::path path(file);
    std::error_code error;
    const fs::path folder = fs::canonical(path.parent_path(), error);
    if (!error) return (folder / path.filename()).string();
    // When the folder can't be resolved, for instance because it is gone, the path is only tidied
    // as text.
    std::string cleaned = path.lexically_normal().string();
    while (cleaned.size() > 1 && cleaned.back() == '/') cleaned.pop_back();
    return cleaned;
}

// Collects the hook files that other recorded folders use, so that removing one folder doesn't
// stop the rest. Paths are stored resolved, and whoever looks one up must resolve it the same way.
std::set<std::string> sharedHooks(const Context& ctx, const recording::Store& store, const std::string& top,
                                  const std::string& given)
{
    std::set<std::string> shared;
    std::vector<recording::Folder> records;
    try {
        records = store.Folders();
    } catch (const std::exception&) {
        return shared;
    }
    for (const auto& record : records) {
        // The folder being removed may be recorded under its top or under the path that was given,
        // and neither may count as another user of the hook.
        if (record.Path == top || record.Path == given) continue;
        std::error_code error;
        // A recorded folder that no longer exists has no use for the hook, so it doesn't keep it
        // in place.
        if (!fs::is_directory(record.Path, error)) continue;
        // A repository whose hooks can't be listed is skipped, and the others still count.
        try {
            for (const auto& file : recording::HookFiles(gitContext(ctx), gitx::Repo(record.Path)))
                shared.insert(resolvedPath(file));
        } catch (const std::exception&) {
        }
    }
    return shared;
}

// Works from the repository, the record, or both. A folder that was deleted or is no longer a
// repository can therefore still be forgotten, as long as a record of it is left.
setupFolder removeFolder(const Context& ctx, const recording::Store& store, const std::string& folder)
{
    setupFolder line;
    line.path = folder;
    line.state = "removed";
    std::optional<recording::Folder> record;
    try {
        record = store.Folder(folder);
    } catch (const std::exception&) {
        record.reset();
    }
    std::optional<gitx::Repo> repo;
    try {
        repo = gitx::Open(folder);
    } catch (const std::exception&) {
        repo.reset();
    }
    if (!repo && !record) {
        line.state = "not_a_repository";
        line.message = "Run kestrove setup --remove in a repository, or name its folder.";
        return line;
    }
    if (repo) {
        const gitx::Context bounds = gitContext(ctx);
        const std::string top = repo->Dir.string();
        // Gathered before RemoveHook runs, which asks about each file through the callback and
        // leaves the shared ones in place.
        const auto shared = sharedHooks(ctx, store, top, folder);
        const auto kept =
            recording::RemoveHook(bounds, *repo, [&shared](const std::string& file) { return shared.count(resolvedPath(file)) > 0; });
        for (const auto& file : kept)
            line.tell("%s is shared with other folders that record, so the hook stays there for them.",
                      inRepository(file, repo->Dir));
        // A line that was added by hand isn't taken out here, so the person is told which file to
        // look in.
        if (auto [place, left] = recording::LeftToPerson(bounds, *repo); left)
            line.tell("If you added the kestrove line to %s by hand, take it out too, or the next push records again.",
                      inRepository(place.Path, repo->Dir));
        line.path = top;
        const std::string project = recording::LinkedProject(repo->Dir);
        line.project = project.empty() ? std::nullopt : std::optional<std::string>(project);
        // Read before RemoveFolder deletes it, because the Project's name in it is needed for the
        // report.
        std::optional<recording::Folder> topRecord;
        try {
            topRecord = store.Folder(top);
        } catch (const std::exception&) {
            topRecord.reset();
        }
        store.RemoveFolder(top);
        if (topRecord) record = topRecord;
    }
    // The record wins over the repository's link, since it names the Project that was being
    // recorded even if the link has changed since.
    if (record) line.project = record->Project.empty() ? std::nullopt : std::optional<std::string>(record->Project);
    // Clears a record kept under the path as given. That matters when it differs from the top,
    // such as /a/app/src inside /a/app, or when there is no repository any more.
    store.RemoveFolder(folder);
    return line;
}

// Removes each folder in turn and reports it. It needs neither a session nor a request of its own
// to the server, and it leaves the recording key stored, which is why the closing text tells how
// to revoke it.
void removeSetup(App& app, const Context& ctx, const std::vector<std::string>& args)
{
    const recording::Store store = recording::OpenStore([&app](std::string_view name) { return app.env(name); });
    std::vector<setupFolder> lines;
    for (const auto& folder : setupPaths(app, args)) {
        setupFolder line = removeFolder(ctx, store, folder);
        if (!app.flags.json) saySetup(app, line);
        lines.push_back(std::move(line));
    }
    if (app.flags.json) {
        // The server shown is the one pushes were recorded on, taken from the stored settings and
        // not from the current flags or account.
        const recording::Settings settings = store.Settings();
        printSetup(app, settings.Server, std::nullopt, lines, std::nullopt, "", false);
        return;
    }
    app.say("This computer keeps its recording key. Revoke it in your account settings when this computer shouldn't "
            "record at all.");
}

} // namespace

std::filesystem::path App::cliPath()
{
    // Setup builds the hook line from this path, so it stops here when the path can't be found.
    if (!Executable) throw std::runtime_error("couldn't find the running program");
    return Executable();
}

// Names this computer for a new recording key: trimmed, without a final ".local", and at most 100
// characters long. An empty result becomes "Unnamed computer".
std::string App::deviceName()
{
    std::string name = ui::TrimASCIISpace(computerName());
    // "studio.local" becomes "studio". A name that is just ".local" becomes empty and gets the
    // fallback name.
    if (name.size() >= 6 && name.compare(name.size() - 6, 6, ".local") == 0) name.resize(name.size() - 6);
    std::size_t points = 0, cut = name.size();
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they aren't counted and the
        // cut never splits one. A name of 101 two-byte letters is cut at byte 200, after the
        // hundredth letter.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        if (points == 100) {
            cut = i;
            break;
        }
        ++points;
    }
    // Trimmed again because the cut can fall right after a space.
    if (cut < name.size()) name = ui::TrimASCIISpace(name.substr(0, cut));
    return name.empty() ? "Unnamed computer" : name;
}

// Gives a name only when the account has more than one company. With one there is nothing to tell
// apart, and the linking question leaves the company out.
std::string App::companyName(const std::string& companyID)
{
    const config::Account* stored = account();
    if (!stored || stored->Companies.size() <= 1) return {};
    for (const auto& company : stored->Companies)
        if (std::to_string(company.ID) == companyID) return company.Name;
    return {};
}

std::unique_ptr<Command> App::setupCommand()
{
    auto command = std::make_unique<Command>("setup [PATH...]", "Record what this computer pushes to each Project's remote");
    command->Long = "Sets this computer up to record what you push to each Project's remote:\n"
                    "commit messages, authors, file names and line counts, never your code.\n"
                    "\n"
                    "This computer gets a recording key of its own, which can only send pushes.\n"
                    "It is kept in the system keychain, or in a file only you can read.\n"
                    "\n"
                    "Each folder (or the current one) must be linked to a Project (kestrove\n"
                    "project link KEY), and one of its remotes must be the Project's. Each is\n"
                    "checked in the company its .kestrove.json names. When the Project has no\n"
                    "remote yet, a Project lead's setup offers to link the folder's origin,\n"
                    "asking at a terminal. A folder that fails doesn't stop the others.\n"
                    "Setup then adds a line to the folder's pre-push hook, beside any hooks\n"
                    "already there, and catches up on work pushed from elsewhere.\n"
                    "\n"
                    "The hook works while Kestrove is closed, and never holds up or fails a\n"
                    "push. A push by URL instead of a remote's name is found by the next catch-up.\n"
                    "\n"
                    "  kestrove setup                       this folder\n"
                    "  kestrove setup ~/Developer/app ~/Developer/api\n"
                    "  kestrove setup --template            new clones get the hook too\n"
                    "  kestrove setup --template-only       only that, in no folder\n"
                    "  kestrove setup --remove              stop recording this folder";
    // These references are read when Run is called, after the flags are parsed, so the values
    // behind them must last as long as the command.
    bool& templateHook = command->BoolFlag("template", "", false, "give new clones the hook too, through git's init.templateDir");
    bool& templateOnly = command->BoolFlag("template-only", "", false,
                                           "set up only the clone template, in no folder (implies --template)");
    bool& keyStdin = command->BoolFlag("key-stdin", "", false,
                                       "read this computer's recording key from standard input, and use no session");
    std::string& remote = command->StringFlag(
        "remote", "", "", "the folder's remote that is the Project's, the only one checked (default: origin, else any that is)");
    std::string& projectRemote = command->StringFlag(
        "project-remote", "", "", "the Project's remote as host/path, for --key-stdin: the folder's remote that matches it records");
    bool& noSync = command->BoolFlag("no-sync", "", false, "don't catch up on work pushed from elsewhere");
    bool& remove = command->BoolFlag("remove", "", false, "take the hook out of these folders and stop recording them");
    command->Run = [this, &templateHook, &templateOnly, &keyStdin, &remote, &projectRemote, &noSync,
                    &remove](Command& self, const std::vector<std::string>& args) {
        // Removal is decided first, and the other setup flags have no effect on it.
        if (remove) {
            removeSetup(*this, self.Context(), args);
            return;
        }
        // Folders named beside --template-only would be silently ignored by runSetup, so the mix
        // is refused.
        if (templateOnly && !args.empty())
            throw usageError("--template-only sets up no folder. Leave out the folders, or use --template to set them up too.");
        // The order has to match the fields of setupOptions, as nothing here names them.
        setupOptions options{templateHook, templateOnly, keyStdin, noSync, remove, remote, projectRemote};
        runSetup(*this, self.Context(), args, options);
    };
    return command;
}

} // namespace kestrove::cli
