#pragma once

#include "internal/api/Client.h"
#include "internal/gitx/Commits.h"
#include "internal/gitx/Gitx.h"

#include "Platform/Time.h"

#include "Platform/NlohmannJSON.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::recording {

using Instant = platform::Instant;

// RFC 3339 in UTC with as many fractional digits as the time needs; no time is the first instant
// of year 1.
std::string FormatTime(const std::optional<Instant>& time);
// nullopt for the first instant of year 1 and for text that is no time.
std::optional<Instant> ParseTime(std::string_view text);

// What the hook saw while git was about to push.
struct PendingPush {
    std::string RemoteName;
    std::map<std::string, std::string> Refs;  // remote-tracking branch to SHA
    std::vector<std::string> Local;           // local heads, then a detached checkout
    std::int64_t GitPID = 0;
    std::optional<Instant> HookedAt;
    bool operator==(const PendingPush&) const = default;
};

struct Push {
    std::string Branch;
    std::optional<std::string> Before;
    std::string After;
    bool Forced = false;
    std::optional<Instant> PushedAt;
    std::vector<gitx::Commit> Commits;
    bool operator==(const Push&) const = default;
};

struct Branch {
    std::string Name;
    std::string HeadSHA;
    std::optional<std::string> PatchID;
    bool Landed = false;
    std::optional<Instant> LandedAt;
    bool operator==(const Branch&) const = default;
};

// The body of POST "code_events".
struct Report {
    std::string Remote;
    std::string Source;  // "hook" or "catch_up"
    std::string DefaultBranch;
    std::vector<Push> Pushes;
    std::vector<Branch> Branches;
    bool operator==(const Report&) const = default;

    // Reports of at most 50 pushes and 1000 commits, other branches before the default branch.
    std::vector<Report> Split() const;
    // Two smaller reports, or none when it cannot be made smaller.
    std::optional<std::pair<Report, Report>> Halve() const;
    std::size_t commitCount() const;
};

nlohmann::ordered_json toJSON(const PendingPush& push);
PendingPush pendingPushFromJSON(const nlohmann::json& value);
nlohmann::ordered_json toJSON(const Report& report);
Report reportFromJSON(const nlohmann::json& value);

// How a report's delivery ended.
enum class Outcome { Sent = 0, Retry = 1, TooLarge = 2, KeyRefused = 3, NotRecorded = 4, Rejected = 5 };

// The remote-tracking branches and local heads at hook time.
PendingPush Snapshot(const gitx::Context& ctx, const gitx::Repo& repo, const std::string& remote, std::int64_t gitPID,
                     Instant now);
// The same from the branches and heads already read (RemoteRefsAndLocalTips of the repository).
PendingPush Snapshot(std::pair<std::map<std::string, std::string>, std::vector<std::string>> refsAndTips,
                     const std::string& remote, std::int64_t gitPID, Instant now);

// The report of what this push changed, or none when it changed nothing that can be reported.
std::optional<Report> BuildPushReport(const gitx::Context& ctx, const gitx::Repo& repo,
                                      const std::map<std::string, std::string>& after, Instant readAt,
                                      const PendingPush& snapshot);

// One POST "code_events" and its outcome; the error text unless Sent.
std::pair<Outcome, std::string> Send(const api::Context& ctx, const api::Client& client, const Report& report);
Outcome OutcomeOfStatus(int status);

// The git process above `start`, or 0; at most 8 look-ups within one second.
std::int64_t GitPID(std::int64_t start);
bool Alive(std::int64_t pid);
// The Project key of the folder's ".kestrove.json", or empty.
std::string LinkedProject(const std::filesystem::path& folder);

} // namespace kestrove::recording
