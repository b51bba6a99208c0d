#pragma once

#include "internal/gitx/Gitx.h"

#include "Platform/NlohmannJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::gitx {

struct Person {
    std::string Name;
    std::string Email;
    bool operator==(const Person&) const = default;
};

struct File {
    std::string Path;
    std::string Status;  // "added", "modified", "removed" or "renamed"
    std::optional<std::int64_t> Added;
    std::optional<std::int64_t> Removed;
    bool operator==(const File&) const = default;
};

// One commit as the server receives it: names and counts, never contents.
struct Commit {
    std::string SHA;
    std::string Message;
    std::string AuthorName;
    std::string AuthorEmail;
    std::vector<Person> CoAuthors;
    std::string CommittedAt;  // strict ISO 8601 with the committer's offset, as git gives it
    std::int64_t Parents = 0;
    std::string PatchID;
    std::vector<File> Files;
    bool operator==(const Commit&) const = default;
};

nlohmann::ordered_json toJSON(const Commit& commit);
Commit commitFromJSON(const nlohmann::json& value);

// The range arguments shared by the log and the patch-identity run.
std::vector<std::string> rangeArgs(int most, const std::optional<platform::Instant>& since,
                                   const std::vector<std::string>& include, const std::vector<std::string>& exclude);

// The commits of git's `log -z --raw --numstat` output in git's order; Error when it has another shape.
std::vector<Commit> parseLog(std::string_view output);

// The commits of `include` without `exclude`, oldest first (the newest `most` of them), each
// with its stable patch identity.
std::vector<Commit> Commits(const Repo& repo, const Context& ctx, const std::vector<std::string>& include,
                            const std::vector<std::string>& exclude, int most,
                            const std::optional<platform::Instant>& since);

// The patch identity of everything `head` changed since it left `base`; empty when unknown.
std::string BranchPatchID(const Repo& repo, const Context& ctx, const std::string& base, const std::string& head);

// When `head` landed in `base`: the committer time of the first commit on base descending from it.
std::optional<platform::Instant> LandedAt(const Repo& repo, const Context& ctx, const std::string& head,
                                          const std::string& base);

} // namespace kestrove::gitx
