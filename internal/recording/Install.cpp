#include "internal/recording/Install.h"
#include "internal/ui/Text.h"

#include "internal/ui/Format.h"

#include "Platform/Files.h"
#include "Platform/Process.h"

#include <algorithm>
#include <sstream>

#include <sys/stat.h>

namespace kestrove::recording {

namespace fs = std::filesystem;

namespace {

constexpr const char* shells[] = {"sh", "bash", "dash", "zsh", "ksh", "ash"};

std::string programName(std::string word)
{
    const auto slash = word.find_last_of("/\\");
    if (slash != std::string::npos) word = word.substr(slash + 1);
    if (word.size() >= 4 && word.compare(word.size() - 4, 4, ".exe") == 0) word.resize(word.size() - 4);
    return word;
}

std::string lineEnding(std::string_view text)
{
    const auto newline = text.find('\n');
    return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

std::string withEnding(std::string_view block, const std::string& ending)
{
    if (ending == "\n") return std::string(block);
    std::string converted;
    for (char c : block) {
        if (c == '\n') converted += ending;
        else converted += c;
    }
    return converted;
}

std::optional<std::string> readText(const fs::path& path)
{
    try {
        return platform::readFile(path);
    } catch (const platform::FileError& error) {
        throw Error(ui::Sprintf("couldn't read %s: %s", path.string(),
                                error.code() ? error.code().message() : std::string(error.what())));
    }
}

std::optional<fs::perms> permsOf(const fs::path& path)
{
    std::error_code error;
    const auto status = fs::status(path, error);
    if (error || !fs::exists(status)) return std::nullopt;
    return status.permissions() & fs::perms::mask;
}

void writeKeeping(const fs::path& path, const std::string& text, fs::perms fresh)
{
    const fs::perms mode = permsOf(path).value_or(fresh);
    try {
        platform::writeFileAtomically(path, text, mode);
    } catch (const platform::FileError& error) {
        throw Error(ui::Sprintf("couldn't write %s: %s", path.string(),
                                error.code() ? error.code().message() : std::string(error.what())));
    }
}

void makeFolder(const fs::path& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error)) return;
    fs::create_directories(folder, error);
    if (error) throw Error(ui::Sprintf("couldn't create %s: %s", folder.string(), error.message()));
    fs::permissions(folder, fs::perms(0755), error);
}

constexpr fs::perms hookMode = fs::perms(0755);
constexpr fs::perms plainMode = fs::perms(0644);

// Why the file must be left as it is; empty when it may be written.
std::string leftAloneWhy(const fs::path& path)
{
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (error || !fs::exists(status)) {
        if (error && error != std::errc::no_such_file_or_directory)
            throw Error(ui::Sprintf("couldn't read %s: %s", path.string(), error.message()));
        return {};
    }
    if (fs::is_symlink(status)) return "link";
    const auto text = readText(path);
    if (text && !shellScript(*text)) return "not_shell";
    return {};
}

HookPlace writeHook(HookPlace place, const std::string& block)
{
    if (std::string why = leftAloneWhy(place.Path); !why.empty()) {
        place.Kind = "manual";
        place.Why = why;
        return place;
    }
    std::string text = readText(place.Path).value_or("#!/bin/sh\n");
    makeFolder(fs::path(place.Path).parent_path());
    writeKeeping(place.Path, placeBlock(text, block), hookMode);
    return place;
}

std::string hooksPathValue(const gitx::Context& ctx, const gitx::Repo& repo)
{
    const gitx::RunResult answer = repo.run(ctx, {"config", "--type=path", "--get", "core.hooksPath"});
    return answer.ok ? ui::TrimASCIISpace(answer.out) : std::string();
}

HookPlace hookPlace(const gitx::Context& ctx, const gitx::Repo& repo)
{
    const fs::path common = repo.CommonDir(ctx);
    const fs::path ownHook = common / "hooks" / "pre-push";
    std::error_code error;
    if (fs::exists(ownHook, error)) {
        try {
            if (auto text = platform::readFile(ownHook); text && text->find("lefthook") != std::string::npos)
                return {(repo.Dir / "lefthook-local.yml").string(), "lefthook", false, {}};
        } catch (const std::exception&) {
        }
    }
    const std::string configured = hooksPathValue(ctx, repo);
    if (configured.empty()) return {ownHook.string(), "hooks", false, {}};
    std::string cleaned = fs::path(configured).lexically_normal().string();
    while (cleaned.size() > 1 && cleaned.back() == '/') cleaned.pop_back();
    if (cleaned == ".husky" || cleaned == ".husky/_") return {(repo.Dir / ".husky" / "pre-push").string(), "husky", true, {}};
    const fs::path folder = configured.front() == '/' ? fs::path(configured) : repo.Dir / configured;
    return {(folder.lexically_normal() / "pre-push").string(), "hooks_path", false, {}};
}

bool ownPrePushSection(std::string_view text)
{
    const std::string without = removeBlock(text);
    std::istringstream lines(without);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("pre-push:", 0) == 0) return true;
    return false;
}

std::string lefthookBlock(const std::string& tool)
{
    return std::string(StartMarker) + "\npre-push:\n  commands:\n" + LefthookCommand(tool) + std::string(EndMarker) + "\n";
}

HookPlace installLefthook(const gitx::Context& ctx, const gitx::Repo& repo, const std::string& tool)
{
    HookPlace place{(repo.Dir / "lefthook-local.yml").string(), "lefthook", false, {}};
    const std::string text = readText(place.Path).value_or("");
    if (ownPrePushSection(text)) {
        place.Kind = "manual";
        place.Why = "lefthook";
        return place;
    }
    const std::string ending = lineEnding(text);
    std::string updated;
    if (auto where = span(text)) {
        updated = text.substr(0, where->first) + withEnding(lefthookBlock(tool), ending) + text.substr(where->second);
    } else {
        updated = text;
        if (!updated.empty() && updated.back() != '\n') updated += ending;
        updated += withEnding(lefthookBlock(tool), ending);
    }
    writeKeeping(place.Path, updated, plainMode);
    if (!repo.run(ctx, {"check-ignore", "-q", "lefthook-local.yml"}).ok) {
        const fs::path info = repo.CommonDir(ctx) / "info";
        makeFolder(info);
        const fs::path exclude = info / "exclude";
        std::string lines = readText(exclude).value_or("");
        if (!lines.empty() && lines.back() != '\n') lines += '\n';
        lines += "lefthook-local.yml\n";
        writeKeeping(exclude, lines, plainMode);
    }
    return place;
}

std::string globalGit(const std::vector<std::string>& args, const fs::path& home)
{
    platform::ProcessOptions options;
    options.argv = {"git"};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    if (!home.empty()) options.environment.set = {{"HOME", home.string()}};
    options.timeLimit = std::chrono::seconds(30);
    const platform::ProcessResult result = platform::runProcess(options);
    if (result.succeeded()) return ui::TrimASCIISpace(result.standardOutput);
    std::string joined;
    for (const auto& arg : args) joined += (joined.empty() ? "" : " ") + arg;
    const std::string err = ui::TrimASCIISpace(result.standardError);
    if (!err.empty()) throw Error("git " + joined + ": " + err);
    throw Error("git " + joined + ": exit status " + std::to_string(result.exitCode.value_or(-1)));
}

} // namespace

std::string quoteForSh(std::string_view text)
{
    std::string quoted;
    for (char c : text) {
        if (c == '\\' || c == '"' || c == '$' || c == '`') quoted += '\\';
        quoted += c;
    }
    return quoted;
}

namespace {

const std::string pathBranch =
    "command -v kestrove >/dev/null 2>&1; then kestrove hook pre-push \"$@\" </dev/null >/dev/null 2>&1 || true; ";

// The branch that runs the tool at `path` when an executable file is there.
std::string toolBranch(std::string_view path)
{
    const std::string quoted = quoteForSh(path);
    return "[ -x \"" + quoted + "\" ]; then \"" + quoted + "\" hook pre-push \"$@\" </dev/null >/dev/null 2>&1 || true; ";
}

} // namespace

std::string HookLine(const std::string& tool)
{
    return "if " + toolBranch(tool) + "elif " + pathBranch + "elif " + toolBranch(AppToolPath) + "fi";
}

std::string SharedHookLine() { return "if " + pathBranch + "elif " + toolBranch(AppToolPath) + "fi"; }

std::string HookBlock(const std::string& tool)
{
    return std::string(StartMarker) + "\n" + HookLine(tool) + "\n" + std::string(EndMarker) + "\n";
}

namespace {

std::string sharedBlock()
{
    return std::string(StartMarker) + "\n" + SharedHookLine() + "\n" + std::string(EndMarker) + "\n";
}

} // namespace

std::string LefthookCommand(const std::string& tool)
{
    std::string quoted;
    for (char c : quoteForSh(tool)) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return "    kestrove:\n      run: '\"" + quoted + "\" hook pre-push {1} {2} </dev/null >/dev/null 2>&1 || true'\n";
}

bool shellScript(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos) return false;
    if (text.rfind("#!", 0) != 0) return true;
    std::istringstream words(std::string(text.substr(2, text.find('\n') == std::string_view::npos
                                                            ? std::string_view::npos
                                                            : text.find('\n') - 2)));
    std::vector<std::string> list;
    for (std::string word; words >> word;) list.push_back(word);
    if (list.empty()) return false;
    std::string interpreter = list[0];
    if (programName(interpreter) == "env") {
        interpreter.clear();
        for (std::size_t i = 1; i < list.size(); ++i)
            if (list[i].front() != '-' && list[i].find('=') == std::string::npos) {
                interpreter = list[i];
                break;
            }
    }
    const std::string name = programName(interpreter);
    for (const char* shell : shells)
        if (name == shell) return true;
    return false;
}

std::optional<std::pair<std::size_t, std::size_t>> span(std::string_view text)
{
    std::size_t start = std::string_view::npos;
    for (std::size_t at = text.find(StartMarker); at != std::string_view::npos; at = text.find(StartMarker, at + 1)) {
        if (at == 0 || text[at - 1] == '\n') {
            start = at;
            break;
        }
    }
    if (start == std::string_view::npos) return std::nullopt;
    const auto end = text.find(EndMarker, start + StartMarker.size());
    if (end == std::string_view::npos) return std::nullopt;
    const auto newline = text.find('\n', end);
    return std::make_pair(start, newline == std::string_view::npos ? text.size() : newline + 1);
}

std::string removeBlock(std::string_view text)
{
    auto where = span(text);
    if (!where) return std::string(text);
    return std::string(text.substr(0, where->first)) + std::string(text.substr(where->second));
}

std::string placeBlock(std::string_view text, std::string_view block)
{
    const std::string ending = lineEnding(text);
    const std::string lines = withEnding(block, ending);
    if (auto where = span(text))
        return std::string(text.substr(0, where->first)) + lines + std::string(text.substr(where->second));
    if (text.rfind("#!", 0) != 0) return lines + std::string(text);
    const auto newline = text.find('\n');
    if (newline == std::string_view::npos) return std::string(text) + ending + lines;
    return std::string(text.substr(0, newline + 1)) + lines + std::string(text.substr(newline + 1));
}

HookPlace InstallHook(const gitx::Context& ctx, const gitx::Repo& repo, const std::string& tool)
{
    const HookPlace place = hookPlace(ctx, repo);
    if (place.Kind == "lefthook") return installLefthook(ctx, repo, tool);
    return writeHook(place, place.Tracked ? sharedBlock() : HookBlock(tool));
}

std::pair<HookPlace, bool> LeftToPerson(const gitx::Context& ctx, const gitx::Repo& repo)
{
    HookPlace place;
    try {
        place = hookPlace(ctx, repo);
    } catch (const std::exception&) {
        return {place, false};
    }
    std::string why;
    try {
        if (place.Kind == "lefthook") {
            if (ownPrePushSection(readText(place.Path).value_or(""))) why = "lefthook";
        } else {
            why = leftAloneWhy(place.Path);
        }
    } catch (const std::exception&) {
        return {place, false};
    }
    if (why.empty()) return {place, false};
    place.Kind = "manual";
    place.Why = why;
    return {place, true};
}

HookPlace InstallTemplate(const gitx::Context&, const Store& store, const std::string& tool, const fs::path& home)
{
    std::string folder;
    try {
        folder = globalGit({"config", "--global", "--get", "init.templateDir"}, home);
    } catch (const std::exception&) {
        folder.clear();
    }
    if (folder.empty()) {
        folder = (store.Dir / "git-template").string();
        globalGit({"config", "--global", "init.templateDir", folder}, home);
    }
    if (folder.rfind("~/", 0) == 0) folder = (home / folder.substr(2)).string();
    HookPlace place{(fs::path(folder) / "hooks" / "pre-push").string(), "template", false, {}};
    return writeHook(place, HookBlock(tool));
}

std::vector<std::string> HookFiles(const gitx::Context& ctx, const gitx::Repo& repo)
{
    const fs::path common = repo.CommonDir(ctx);
    std::vector<std::string> files{(repo.Dir / "lefthook-local.yml").string(), (repo.Dir / ".husky" / "pre-push").string(),
                                   (common / "hooks" / "pre-push").string()};
    const std::string configured = hooksPathValue(ctx, repo);
    if (!configured.empty()) {
        const fs::path folder = configured.front() == '/' ? fs::path(configured) : repo.Dir / configured;
        files.push_back((folder.lexically_normal() / "pre-push").string());
    }
    return files;
}

std::vector<std::string> RemoveHook(const gitx::Context& ctx, const gitx::Repo& repo,
                                    const std::function<bool(const std::string&)>& shared)
{
    std::vector<std::string> kept;
    for (const auto& file : HookFiles(ctx, repo)) {
        if (shared && shared(file)) {
            const auto text = readText(file);
            if (text && span(*text) && std::find(kept.begin(), kept.end(), file) == kept.end()) kept.push_back(file);
            continue;
        }
        const auto text = readText(file);
        if (!text || !span(*text)) continue;
        const std::string rest = removeBlock(*text);
        std::string body = rest;
        if (body.rfind("#!", 0) == 0) {
            const auto newline = body.find('\n');
            body = newline == std::string::npos ? std::string() : body.substr(newline + 1);
        }
        if (ui::TrimASCIISpace(body).empty()) {
            std::error_code error;
            fs::remove(file, error);
            if (error) throw Error(ui::Sprintf("couldn't remove %s: %s", file, error.message()));
            continue;
        }
        writeKeeping(file, rest, plainMode);
    }
    return kept;
}

bool trackedHookRuns(const std::function<bool(const std::string&)>& onPath, const std::string& appTool)
{
    if (onPath && onPath("kestrove")) return true;
    struct stat info {};
    if (::stat(appTool.c_str(), &info) != 0) return false;
    return S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
}

} // namespace kestrove::recording
