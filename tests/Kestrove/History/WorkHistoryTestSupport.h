/*
 * Builds sample work history for tests: a fixed cast of actors, entries about one task, hand-offs,
 * human updates and pushed commits. The hand-off and update builders go through entry, which fills
 * in the shared subject, so a test spells out only what it is about. Everything is inline, so
 * several test sources can include the header without defining a name twice.
 */
#pragma once

#include "KestroveKit/Records/TaskCommits.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "tests/support/TestTime.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove::test::workhistory {

inline const HistoryActor maya{1, "Maya Okafor", ActorKind::human};
inline const HistoryActor lee{2, "Lee Park", ActorKind::human};
inline const HistoryActor claude{21, "Claude Code for Maya Okafor", ActorKind::agent};
// Has no id, unlike the three actors above.
inline const HistoryActor kestroveBot{std::nullopt, "Kestrove", ActorKind::system};

inline JSONValue details(std::vector<JSONObject::Member> members) { return JSONValue::object(std::move(members)); }

inline WorkHistoryEntry entry(std::int64_t id, const char* time, HistoryActor actor,
                              std::string action = "task.updated", std::string summary = "Changed the title.",
                              JSONValue details = JSONValue::object(), Attribution attribution = Attribution::observed)
{
    // Inside this function details is the parameter, which hides the helper of the same name
    // above.
    return WorkHistoryEntry{id,
                            HistorySubject{SubjectType::task, 18, "KV-18", "Record pushes"},
                            std::move(actor),
                            std::move(action),
                            std::move(summary),
                            attribution,
                            std::move(details),
                            at(time)};
}

inline WorkHistoryEntry handOff(std::int64_t id, const char* time, std::optional<std::string> remaining,
                                HistoryActor actor = claude, std::optional<std::string> pullRequest = std::nullopt)
{
    // The summary is always there; the other two keys are added only when given, so an absent
    // value is a missing key and not a null.
    std::vector<JSONObject::Member> members{{"summary", "Wired the push hook. Added the retry."}};
    if (remaining) members.push_back({"remaining", *remaining});
    if (pullRequest) members.push_back({"pullRequestUrl", *pullRequest});
    return entry(id, time, std::move(actor), "task.handed_off", "Handed off.", details(std::move(members)),
                 Attribution::agentReported);
}

inline WorkHistoryEntry update(std::int64_t id, const char* time, HistoryActor actor, std::string summary,
                               Attribution attribution = Attribution::humanReported)
{
    return entry(id, time, std::move(actor), "human_update.added", std::move(summary), JSONValue::object(),
                 attribution);
}

inline PushedCommit commit(std::string sha, std::optional<const char*> time, std::string url = {})
{
    PushedCommit pushed;
    pushed.sha = sha;
    // A sha shorter than seven characters is kept whole.
    pushed.shortSha = sha.substr(0, 7);
    pushed.title = "Retry the push hook";
    // Without a url the link is built from the whole sha, not from the short one.
    pushed.url = URL{url.empty() ? "https://github.com/tovra/kv/commit/" + sha : url};
    // Without a time committedAt keeps its default.
    if (time) pushed.committedAt = at(*time);
    return pushed;
}

} // namespace kestrove::test::workhistory
