// Which Project and Task a command is about.
#include "internal/cli/App.h"
#include "internal/cli/Envelopes.h"
#include "internal/cli/Finders.h"

#include "internal/api/JSON.h"
#include "internal/api/Values.h"

#include "Platform/Files.h"
#include "Platform/Text.h"

namespace kestrove::cli {

// A missing file, an unreadable one, broken JSON and a project that is absent, empty or not a
// string all give nullopt, so a bad link file behaves like no link instead of stopping the
// command.
std::optional<RepoLink> readRepoLink(const std::filesystem::path& folder)
{
    std::optional<std::string> text;
    try {
        text = platform::readFile(folder / ".kestrove.json");
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!text) return std::nullopt;
    try {
        const api::JSONValue value = api::ParseJSON(*text);
        const api::JSONValue* project = value.find("project");
        if (!project || project->kind != api::JSONValue::Kind::String || project->string.empty())
            return std::nullopt;
        RepoLink link;
        link.project = project->string;
        link.folder = folder;
        // The company may be written as a name or as a number. A number keeps its raw text, so 12
        // becomes "12", which companyFor then takes as an id. Other kinds of value leave it empty.
        if (const api::JSONValue* company = value.find("company")) {
            if (company->kind == api::JSONValue::Kind::String) link.company = company->string;
            if (company->kind == api::JSONValue::Kind::Number) link.company = std::string(company->raw);
        }
        return link;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Walks from Dir up to the root and stops at the nearest link file, even when that file yields no
// link. The lock_ mutex must be recursive, because api calls this while already holding it.
std::optional<RepoLink> App::repoLink()
{
    std::lock_guard guard(lock_);
    if (repoLinkRead_) return repoLink_;
    // Set before the search, so finding nothing is remembered as well and the folders are walked
    // only once.
    repoLinkRead_ = true;
    if (Dir.empty()) return std::nullopt;
    // Resolving "." and ".." in the text first makes parent_path a real step up: /a/b/../c becomes
    // /a/c, whose parent is /a.
    std::filesystem::path folder = Dir.lexically_normal();
    for (;;) {
        std::error_code error;
        if (std::filesystem::exists(folder / ".kestrove.json", error)) {
            repoLink_ = readRepoLink(folder);
            break;
        }
        const std::filesystem::path parent = folder.parent_path();
        // The parent of "/" is "/" itself and that of a bare relative name is empty; without both
        // checks the loop would not end.
        if (parent.empty() || parent == folder) break;
        folder = parent;
    }
    return repoLink_;
}

// The sources are tried from most to least specific: the argument, the environment, the linked
// repository, and last the server's list, which decides only when it holds exactly one Project.
std::string App::projectKey(const Context& ctx, std::string_view explicitKey)
{
    if (!explicitKey.empty()) return std::string(explicitKey);
    if (std::string key = env("KESTROVE_PROJECT"); !key.empty()) return key;
    if (auto link = repoLink()) return link->project;
    ProjectsEnvelope envelope;
    api(ctx).Fetch(ctx, "projects", {}, envelope);
    if (envelope.projects.empty())
        throw usageError("You are in no Projects yet. Start one with: kestrove project create NAME --key KEY");
    if (envelope.projects.size() > 1) {
        std::string keys;
        for (const auto& project : envelope.projects) keys += (keys.empty() ? "" : ", ") + project.key;
        throw usagef("Say which Project with --project KEY (%s), or run this in a repository linked to one.", keys);
    }
    return envelope.projects.front().key;
}

api::Project App::project(const Context& ctx, std::string_view keyOrID)
{
    {
        // The lock covers only the lookup, so the request below does not hold it.
        std::lock_guard guard(lock_);
        if (auto found = projects_.find(platform::uppercased(keyOrID)); found != projects_.end()) return found->second;
    }
    ProjectEnvelope envelope;
    api(ctx).Fetch(ctx, "projects/" + api::PathEscape(keyOrID), {}, envelope);
    rememberProject(keyOrID, envelope.project);
    return envelope.project;
}

void App::rememberProject(std::string_view name, const api::Project& project)
{
    std::lock_guard guard(lock_);
    // The answer is kept under the name that was asked for and under its key: after a fetch by id
    // 17, both "17" and "kv" find it without another request.
    projects_[platform::uppercased(name)] = project;
    if (!project.key.empty()) projects_[platform::uppercased(project.key)] = project;
}

std::string App::taskRef(const Context& ctx, const std::vector<std::string>& args)
{
    if (!args.empty() && !args.front().empty()) return normalizeTask(args.front());
    if (auto link = repoLink()) {
        platform::ProcessOptions git;
        // On a detached HEAD this command prints nothing and exits with a failure, so control
        // falls through to the usage error below.
        git.argv = {"git", "symbolic-ref", "--quiet", "--short", "HEAD"};
        git.workingFolder = Dir;
        git.timeLimit = std::chrono::seconds(10);
        git.cancellation = ctx;
        try {
            const platform::ProcessResult result = runProcess(git);
            if (result.succeeded()) {
                std::string branch = result.standardOutput;
                while (!branch.empty() && (branch.back() == '\n' || branch.back() == '\r')) branch.pop_back();
                if (std::string task = taskOfBranch(branch, link->project); !task.empty()) return task;
            }
        } catch (const platform::ProcessError&) {
            // Without git the branch names no Task.
        }
    }
    throw usageError("Name a Task, such as KV-12. On a branch named after one (kv-12-fix-sign-in) it can be left out.");
}

} // namespace kestrove::cli
