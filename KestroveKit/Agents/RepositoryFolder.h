#pragma once

#include "KestroveKit/Records/UserDefaults.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A repository folder the user picked, and the traces a link to a Project leaves on this computer.
// Git's own files are read directly; git is never run.
namespace kestrove {

// The folder that holds the repository's shared git files (its configuration among them) for a
// ".git" entry: the folder itself, or for a ".git" file (a linked worktree, a submodule) the
// "gitdir:" it names, followed through its "commondir". None when it cannot be told.
std::optional<std::filesystem::path> gitCommonDirectory(const std::filesystem::path& gitEntry);

// The absolute, lexically normal path without trailing "/": one spelling per folder, for comparing.
std::filesystem::path standardizedPath(const std::filesystem::path& path);
// Whether anything is at the path; false when it cannot be told.
bool pathEntryExists(const std::filesystem::path& path);

struct RepositoryFolder {
    struct Problem {
        // The last path component of the folder that was picked.
        std::string folderName;
        friend bool operator==(const Problem&, const Problem&) = default;
    };

    std::filesystem::path root;                  // the nearest folder at or above the pick holding ".git"
    std::optional<std::string> githubRepository; // "owner/name"
    std::optional<std::string> linkedKey;        // the marker's Project key, upper-cased
    std::optional<std::string> remote;           // origin's URL without user name or password

    static constexpr std::string_view projectFileName = ".kestrove.json";
    // GitHub's public web host, looked for in remotes.
    static constexpr std::string_view githubHost = "github.com";

    // Reads the folder; only a folder outside any repository is a problem.
    static std::variant<RepositoryFolder, Problem> read(const std::filesystem::path& picked);

    static std::optional<std::string> githubRepositoryFromRemote(std::string_view remote);
    // Host in lower case, "/", path without surrounding "/" and ".git": equal for two spellings of
    // one repository. None when the text is no remote.
    static std::optional<std::string> normalizedRemote(const std::optional<std::string>& remote);
    // The url of the remote "origin" in a git configuration text.
    static std::optional<std::string> originURL(std::string_view configuration);
    // The remote with any user name and password before the host removed.
    static std::string withoutCredentials(std::string_view remote);
    // The Project key the marker in a folder names, upper-cased.
    static std::optional<std::string> markerKey(const std::filesystem::path& root);

    // Makes the marker name the key, keeping its other members except "company". Throws
    // platform::FileError when it cannot be written; the file is then left as it was.
    void writeProjectFile(std::string_view key) const;
    // root's path with the home folder written as "~".
    std::string displayPath(std::string_view homePath) const;

    friend bool operator==(const RepositoryFolder&, const RepositoryFolder&) = default;
};

// The folders linked to Projects on this computer: Project id (decimal) to the folder's path,
// under one defaults key. One folder per Project.
struct LinkedFolders {
    std::shared_ptr<UserDefaults> defaults;

    static constexpr std::string_view defaultsKey = "linkedFolders";

    void link(const std::filesystem::path& folder, std::int64_t projectId) const;
    // The folder, only while it exists and its marker still names the Project's key.
    std::optional<std::filesystem::path> folder(std::int64_t projectId, std::string_view projectKey) const;
    // Every stored path, in ascending order; nothing is checked on disk.
    std::vector<std::string> all() const;
};

// "~/.kestrove/linked-repositories": one line per GitHub repository, "owner/name", the Project key
// and the company name separated by tabs.
namespace LinkedRepositories {

std::filesystem::path fileURL(const std::filesystem::path& home);
// The file's new text: lines naming the repository (in any letter case) replaced by a new last line.
std::string updatedText(std::string_view current, std::string_view repository, std::string_view projectKey,
                        const std::optional<std::string>& companyName);
// Throws platform::FileError when the folder cannot be made or the file cannot be written.
void add(std::string_view repository, std::string_view projectKey, const std::optional<std::string>& companyName,
         const std::filesystem::path& home);

} // namespace LinkedRepositories

} // namespace kestrove
