/*
 * Finds the git repository around a picked folder, reads its origin remote and its marker's key
 * straight from the files, and records which folders and GitHub repositories belong to which
 * Project. Reading walks up to the nearest ".git" entry, resolves the shared git directory, takes
 * origin's URL from the config there and strips credentials before deriving anything from it.
 * Links live in three places: the marker in the repository, a JSON map in the defaults and a
 * tab-separated text file under the home folder. A stored folder is handed out only while its
 * marker agrees, so a lookup needs both to have been written.
 */
#include "KestroveKit/Agents/RepositoryFolder.h"

#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Agents/AgentJSON.h"
#include "KestroveKit/Agents/ToolRunning.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "Platform/Files.h"
#include "Platform/Text.h"

#include <algorithm>
#include <system_error>

namespace kestrove {

namespace fs = std::filesystem;

namespace {

// "." and ".." resolved, no trailing "/" (symbolic links are left alone).
std::optional<std::string> readText(const fs::path& path)
{
    // A missing file and an unreadable one both become none, so callers can try optional files
    // such as "commondir" without checking for them first.
    try {
        return platform::readFile(path);
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}

std::string trimmedBlanks(std::string_view text)
{
    // Only spaces and tabs count as blanks here; line breaks stay, so callers pass single lines or
    // text where that does not matter.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last + 1 - first));
}

// Pattern matching on code points, for the few fixed remote forms.
bool isSpace(char32_t c) { return platform::isWhiteSpace(c, platform::WhiteSpace::unicode); }
bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// The characters ruled out are the ones that delimit the remote forms, so a host scan stops
// exactly at its port, path or user mark.
bool isHostCharacter(char32_t c) { return c != U'/' && c != U':' && c != U'@' && !isSpace(c); }

bool allNonSpace(std::u32string_view text)
{
    // Empty text gives false, which makes a remote with nothing after its host fail every form.
    return !text.empty() && std::none_of(text.begin(), text.end(), isSpace);
}

// After a scheme's "://" (or at the start), skips a user part ended by "@" when there is one.
std::size_t afterUserPart(std::u32string_view text, std::size_t from, bool colonEnds)
{
    // Stopping at "/" keeps an "@" inside a path from being read as the end of a user name. With
    // colonEnds a ":" stops the scan too. When no "@" follows at least one character, the result
    // is the unchanged start, which callers read as "no user part".
    std::size_t j = from;
    while (j < text.size() && text[j] != U'@' && text[j] != U'/' && !isSpace(text[j]) && !(colonEnds && text[j] == U':'))
        ++j;
    return j < text.size() && text[j] == U'@' && j > from ? j + 1 : from;
}

std::size_t hostEnd(std::u32string_view text, std::size_t from)
{
    // Returns the first index past the host; a result equal to the start means the host is empty.
    std::size_t j = from;
    while (j < text.size() && isHostCharacter(text[j]))
        ++j;
    return j;
}

// The two parts as they were written: letter case, surrounding "/" and ".git" are still in place
// and are left to normalizedRemote.
struct RemoteMatch {
    std::u32string host;
    std::u32string path;
};

// "scheme://[user@]host[:port]/path"
std::optional<RemoteMatch> matchURLForm(std::u32string_view text)
{
    if (text.empty() || !isAsciiLetter(text[0])) return std::nullopt;
    std::size_t i = 1;
    while (i < text.size() && (isAsciiLetter(text[i]) || isAsciiDigit(text[i]) || text[i] == U'+' || text[i] == U'.' ||
                               text[i] == U'-'))
        ++i;
    // The scan above stops at the first character a scheme cannot hold, so "://" must stand right
    // there; "git@host:path" stops at "@" and fails here.
    if (text.substr(i, 3) != U"://") return std::nullopt;
    // A ":" does not end the user part in this form, so "user:password@" is skipped as a whole.
    i = afterUserPart(text, i + 3, false);
    const std::size_t end = hostEnd(text, i);
    if (end == i) return std::nullopt;
    RemoteMatch match{std::u32string(text.substr(i, end - i)), {}};
    i = end;
    if (i < text.size() && text[i] == U':') {
        const std::size_t digits = ++i;
        while (i < text.size() && isAsciiDigit(text[i]))
            ++i;
        if (i == digits) return std::nullopt;
    }
    if (i >= text.size() || text[i] != U'/' || !allNonSpace(text.substr(i + 1))) return std::nullopt;
    match.path = text.substr(i + 1);
    return match;
}

// "[user@]host:path", the path not starting with "//"
std::optional<RemoteMatch> matchShortForm(std::u32string_view text)
{
    // Here the first ":" separates host and path, so it must end the user scan: in "host:a@b" the
    // "@" belongs to the path.
    std::size_t i = afterUserPart(text, 0, true);
    const std::size_t end = hostEnd(text, i);
    if (end == i || end >= text.size() || text[end] != U':') return std::nullopt;
    const auto path = text.substr(end + 1);
    // A path starting with "//" means the text is a scheme with its "://", and what looks like a
    // host is the scheme's name.
    if (path.starts_with(U"//") || !allNonSpace(path)) return std::nullopt;
    return RemoteMatch{std::u32string(text.substr(i, end - i)), std::u32string(path)};
}

// "host.name/path"
std::optional<RemoteMatch> matchBareHostForm(std::u32string_view text)
{
    const std::size_t end = hostEnd(text, 0);
    if (end >= text.size() || text[end] != U'/') return std::nullopt;
    const auto host = text.substr(0, end);
    // The dot must stand inside the host, neither first nor last. This turns away relative paths:
    // "./app" has no dot from the second character on, and in "../app" that dot is the last
    // character.
    const auto dot = host.find(U'.', 1);
    if (dot == std::u32string_view::npos || dot + 1 >= host.size()) return std::nullopt;
    const auto path = text.substr(end + 1);
    if (!allNonSpace(path)) return std::nullopt;
    return RemoteMatch{std::u32string(host), std::u32string(path)};
}

std::optional<JSONObject> readMarker(const fs::path& root)
{
    // No file, text that does not parse and a value that is not an object all give none, so
    // callers see each of these as a folder without a marker.
    const auto bytes = readText(root / RepositoryFolder::projectFileName);
    if (!bytes) return std::nullopt;
    auto value = agentjson::parse(*bytes);
    if (!value || !value->asObject()) return std::nullopt;
    return *value->asObject();
}

std::optional<std::string> keyOf(const JSONObject& marker)
{
    const auto* project = marker.find("project");
    // An empty key counts as no key. The result is upper-cased, so anything compared with it must
    // be upper-cased first.
    if (!project || !project->asString() || project->asString()->empty()) return std::nullopt;
    return platform::uppercased(*project->asString());
}

// The defaults entry as a map of texts; none when absent or of another shape.
std::optional<JSONObject> readLinkedFolders(const UserDefaults& defaults)
{
    const auto bytes = defaults.data(LinkedFolders::defaultsKey);
    if (!bytes) return std::nullopt;
    auto value = agentjson::parse(*bytes);
    if (!value || !value->asObject()) return std::nullopt;
    // One value that is not text voids the whole map. Because of this check, the readers below may
    // dereference asString() without testing it.
    for (const auto& [key, path] : *value->asObject()) {
        if (!path.asString()) return std::nullopt;
    }
    return *value->asObject();
}

std::string withControlsAsSpaces(std::string_view field)
{
    // Tabs and line breaks separate fields and lines in the linked-repositories text, so one left
    // inside a company name would split its entry. Decoding whole characters gives one space per
    // control character, however many bytes it takes, and copies the others unchanged.
    std::string out;
    for (std::size_t i = 0; i < field.size();) {
        auto [c, length] = platform::decodeCharacter(field, i);
        if (platform::isControlOrFormat(c))
            out += ' ';
        else
            out.append(field.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

fs::path standardizedPath(const fs::path& path)
{
    // Normalizing is purely lexical and can leave a trailing "/", which would make filename()
    // empty and parent_path() return the same folder. Example: "/a/b/../c/" becomes "/a/c". The
    // size test keeps the root "/" itself.
    std::string text = fs::absolute(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return fs::path(text);
}

bool pathEntryExists(const fs::path& path)
{
    // The overload with an error code reports a failure, such as a folder that may not be
    // searched, as false instead of throwing. Symbolic links are followed, so a link to nothing
    // does not exist.
    std::error_code error;
    return fs::exists(path, error);
}

std::optional<fs::path> gitCommonDirectory(const fs::path& gitEntry)
{
    // Worked example for a worktree: the ".git" file says "gitdir: /r/.git/worktrees/fix", the
    // "commondir" there says "../..", and the result is "/r/.git", where the shared config lies.
    std::error_code error;
    const auto status = fs::status(gitEntry, error);
    if (error || !fs::exists(status)) return std::nullopt;
    if (fs::is_directory(status)) return gitEntry;

    const auto text = readText(gitEntry);
    if (!text) return std::nullopt;
    std::optional<std::string> value;
    for (const auto& line : agenttext::lines(*text)) {
        if (line.starts_with("gitdir:")) {
            value = trimmedBlanks(std::string_view(line).substr(7));
            break;
        }
    }
    if (!value) return std::nullopt;
    // A relative "gitdir:" counts from the folder that holds the ".git" file, not from the
    // process's working folder.
    const fs::path gitDirectory =
        value->starts_with("/") ? fs::path(*value) : standardizedPath(gitEntry.parent_path() / *value);

    const auto common = readText(gitDirectory / "commondir");
    // Without a "commondir" the named directory is already the one that holds the config, as for a
    // submodule.
    if (!common) return gitDirectory;
    // The file's text ends in a line break, which would otherwise become part of the path.
    const std::string commonPath = platform::trimmed(*common, platform::WhiteSpace::unicode);
    if (commonPath.starts_with("/")) return fs::path(commonPath);
    return standardizedPath(gitDirectory / commonPath);
}

std::variant<RepositoryFolder, RepositoryFolder::Problem> RepositoryFolder::read(const fs::path& picked)
{
    // The climb starts from an absolute path without trailing "/", so each parent_path() goes up
    // one level and the loop ends at the root folder.
    const fs::path start = standardizedPath(picked);
    fs::path candidate = start;
    // Folders and files named ".git" both end the climb. Picking "/w/app/src/ui" with
    // "/w/app/.git" present gives the root "/w/app"; reaching "/" without a hit gives a Problem
    // naming "ui".
    while (!pathEntryExists(candidate / ".git")) {
        if (candidate == candidate.root_path()) return Problem{start.filename().string()};
        candidate = standardizedPath(candidate.parent_path());
    }

    RepositoryFolder folder;
    folder.root = candidate;
    // Each step that yields nothing just leaves remote and githubRepository empty; a repository
    // without an origin is still a valid result.
    if (const auto common = gitCommonDirectory(candidate / ".git")) {
        if (const auto configuration = readText(*common / "config")) {
            if (const auto origin = originURL(*configuration)) {
                folder.remote = withoutCredentials(*origin);
                folder.githubRepository = githubRepositoryFromRemote(*folder.remote);
            }
        }
    }
    // The marker is looked up at the repository's root, even when a folder deeper inside was
    // picked.
    folder.linkedKey = markerKey(candidate);
    return folder;
}

std::optional<std::string> RepositoryFolder::originURL(std::string_view configuration)
{
    // Tells whether the current line lies in origin's section; every header line sets it anew, so
    // a url under another remote is passed over.
    bool inOrigin = false;
    for (const auto& rawLine : agenttext::lines(configuration)) {
        const std::string line = trimmedBlanks(rawLine);
        if (line.starts_with("[")) {
            std::string header = line;
            // Spaces are removed so that [remote "origin"] and the same header with other spacing
            // compare equal.
            std::erase(header, ' ');
            inOrigin = header == "[remote\"origin\"]";
            continue;
        }
        if (!inOrigin || !line.starts_with("url")) continue;
        const auto equals = line.find('=');
        // The line is already trimmed, so an "=" at its end means an empty value.
        if (equals == std::string::npos || equals + 1 == line.size()) continue;
        // The prefix test above also lets longer names through; only a name that is exactly "url"
        // counts.
        if (trimmedBlanks(std::string_view(line).substr(0, equals)) != "url") continue;
        return trimmedBlanks(std::string_view(line).substr(equals + 1));
    }
    return std::nullopt;
}

std::string RepositoryFolder::withoutCredentials(std::string_view remote)
{
    // "scheme://user[:password]@" keeps only "scheme://".
    if (remote.empty() || !isAsciiLetter(static_cast<unsigned char>(remote[0]))) return std::string(remote);
    std::size_t i = 1;
    while (i < remote.size() && (isAsciiLetter(static_cast<unsigned char>(remote[i])) ||
                                 isAsciiDigit(static_cast<unsigned char>(remote[i])) || remote[i] == '+' ||
                                 remote[i] == '.' || remote[i] == '-'))
        ++i;
    // Text without a scheme comes back unchanged, so "git@host:path" keeps its "git@".
    if (remote.substr(i, 3) != "://") return std::string(remote);
    const std::size_t userStart = i + 3;
    const auto codePoints = platform::toCodePoints(remote.substr(userStart));
    const std::size_t after = afterUserPart(codePoints, 0, false);
    if (after == 0) return std::string(remote);
    return std::string(remote.substr(0, userStart)) + platform::fromCodePoints(std::u32string_view(codePoints).substr(after));
}

std::optional<std::string> RepositoryFolder::githubRepositoryFromRemote(std::string_view remote)
{
    const std::string text = trimmedBlanks(remote);
    const std::string withColon = std::string(githubHost) + ":";
    const std::string withSlash = std::string(githubHost) + "/";
    std::string name;
    // The name is whatever follows the host, so a user part before it does not matter. The form
    // with ":" is taken only for "git@" remotes, the form with "/" only after one of the four
    // schemes.
    if (const auto at = text.find(withColon); at != std::string::npos && text.starts_with("git@")) {
        name = text.substr(at + withColon.size());
    } else if (const auto at = text.find(withSlash);
               at != std::string::npos && (text.starts_with("https://") || text.starts_with("http://") ||
                                           text.starts_with("ssh://") || text.starts_with("git://"))) {
        name = text.substr(at + withSlash.size());
    } else {
        return std::nullopt;
    }
    // The "/" has to go first, or the ".git" in "o/n.git/" would not be at the end.
    if (name.ends_with("/")) name.pop_back();
    if (name.ends_with(".git")) name.resize(name.size() - 4);
    std::vector<std::string> pieces;
    std::string_view rest = name;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        if (auto piece = rest.substr(0, slash); !piece.empty()) pieces.emplace_back(piece);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    // Empty pieces were skipped, so "o//n" still gives "o/n"; a lone owner or a deeper path is no
    // repository.
    if (pieces.size() != 2) return std::nullopt;
    return pieces[0] + "/" + pieces[1];
}

std::optional<std::string> RepositoryFolder::normalizedRemote(const std::optional<std::string>& remote)
{
    if (!remote) return std::nullopt;
    const std::string trimmedText = platform::trimmed(*remote, platform::WhiteSpace::unicode);
    if (trimmedText.empty()) return std::nullopt;
    const std::u32string text = platform::toCodePoints(trimmedText);
    for (auto matcher : {&matchURLForm, &matchShortForm, &matchBareHostForm}) {
        auto match = matcher(text);
        if (!match) continue;
        std::u32string& path = match->path;
        while (!path.empty() && path.front() == U'/')
            path.erase(path.begin());
        while (!path.empty() && path.back() == U'/')
            path.pop_back();
        if (path.ends_with(U".git")) path.resize(path.size() - 4);
        // Removing ".git" can uncover another "/", as in "o/n/.git", so the end is stripped a
        // second time.
        while (!path.empty() && path.back() == U'/')
            path.pop_back();
        if (path.empty()) return std::nullopt;
        return platform::lowercased(platform::fromCodePoints(match->host)) + "/" + platform::fromCodePoints(path);
    }
    return std::nullopt;
}

std::optional<std::string> RepositoryFolder::markerKey(const fs::path& root)
{
    const auto marker = readMarker(root);
    return marker ? keyOf(*marker) : std::nullopt;
}

void RepositoryFolder::writeProjectFile(std::string_view key) const
{
    const auto marker = readMarker(root);
    const std::string wanted = platform::uppercased(key);
    // A marker that already names the key, in whatever letter case, is not rewritten, so linking
    // again leaves the repository without a change.
    if (marker && keyOf(*marker) == wanted) return;

    std::vector<JSONValue::Member> kept;
    if (marker) {
        for (const auto& [name, value] : *marker) {
            if (name != "project" && name != "company") kept.emplace_back(name, value);
        }
    }
    std::string contents;
    // With nothing to keep, the file is the single line { "project": "KEY" }; otherwise the kept
    // members come first in their old order and "project" last. The key is written as passed in,
    // not upper-cased.
    if (kept.empty()) {
        contents = "{ \"project\": " + writeJSON(JSONValue(std::string(key))) + " }\n";
    } else {
        kept.emplace_back("project", JSONValue(std::string(key)));
        contents = agentjson::pretty(JSONValue(std::move(kept))) + "\n";
    }
    // The marker is part of the repository: readable like its other files.
    using fs::perms;
    platform::writeFileAtomically(root / projectFileName, contents,
                                  perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
}

std::string RepositoryFolder::displayPath(std::string_view homePath) const
{
    return abbreviatingHome(root.string(), homePath);
}

void LinkedFolders::link(const fs::path& folder, std::int64_t projectId) const
{
    // An entry that is absent or of another shape starts over as an empty map.
    JSONObject entries = readLinkedFolders(*defaults).value_or(JSONObject());
    entries.set(std::to_string(projectId), JSONValue(standardizedPath(folder).string()));
    defaults->setData(defaultsKey, writeJSON(JSONValue(std::move(entries))));
}

std::optional<fs::path> LinkedFolders::folder(std::int64_t projectId, std::string_view projectKey) const
{
    const auto entries = readLinkedFolders(*defaults);
    if (!entries) return std::nullopt;
    const auto* stored = entries->find(std::to_string(projectId));
    if (!stored) return std::nullopt;
    const fs::path path(*stored->asString());
    if (!pathEntryExists(path)) return std::nullopt;
    // Both sides are upper-cased, and a folder without a marker compares unequal to any key. The
    // stored entry is not removed on a mismatch, so the link holds again once the folder and its
    // marker are back.
    if (RepositoryFolder::markerKey(path) != platform::uppercased(projectKey)) return std::nullopt;
    return path;
}

std::vector<std::string> LinkedFolders::all() const
{
    std::vector<std::string> paths;
    if (const auto entries = readLinkedFolders(*defaults)) {
        // Two Projects linked to one folder give its path twice.
        for (const auto& [id, path] : *entries)
            paths.push_back(*path.asString());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

namespace LinkedRepositories {

fs::path fileURL(const fs::path& home)
{
    return home / ".kestrove/linked-repositories";
}

std::string updatedText(std::string_view current, std::string_view repository, std::string_view projectKey,
                        const std::optional<std::string>& companyName)
{
    const std::string wanted = platform::lowercased(repository);
    std::vector<std::string> lines;
    for (auto& line : agenttext::lines(current)) {
        // An entry is recognized by its first field alone. Lines made only of tabs are dropped,
        // and a line without a second field is compared up to its end.
        const auto first = line.find_first_not_of('\t');
        if (first == std::string::npos) continue;
        const auto end = line.find('\t', first);
        if (platform::lowercased(std::string_view(line).substr(first, end - first)) == wanted) continue;
        lines.push_back(std::move(line));
    }
    // The new entry has both tabs even without a company name: "o/n" with the key "abc" becomes
    // "o/n", tab, "ABC", tab.
    lines.push_back(withControlsAsSpaces(repository) + "\t" + withControlsAsSpaces(platform::uppercased(projectKey)) +
                    "\t" + withControlsAsSpaces(companyName.value_or(std::string())));
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

void add(std::string_view repository, std::string_view projectKey, const std::optional<std::string>& companyName,
         const fs::path& home)
{
    const fs::path file = fileURL(home);
    // A file that does not exist yet reads as empty text, so the first entry creates it.
    const std::string current = readText(file).value_or(std::string());
    // The folder has to exist before the file can be written into it.
    platform::ensurePrivateFolder(file.parent_path());
    platform::writeFileAtomically(file, updatedText(current, repository, projectKey, companyName));
}

} // namespace LinkedRepositories

} // namespace kestrove
