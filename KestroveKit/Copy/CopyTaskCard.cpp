/*
 * Puts counts, names and flags into the short texts of a Task card, each built from its arguments
 * without any shared state.
 */
#include "KestroveKit/Copy/CopyTaskCard.h"

#include "KestroveKit/Copy/CopyAgents.h"

#include <cstdio>

namespace kestrove::Copy::TaskCard {

std::string openBlockers(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " open Blocker" : " open Blockers");
}

std::string checklistProgress(std::int64_t done, std::int64_t total)
{
    return std::to_string(done) + "/" + std::to_string(total);
}

std::string nestedUnder(int level, const std::string& parent)
{
    std::string said = "Level " + std::to_string(level);
    if (!parent.empty()) said += ", under " + parent;
    return said;
}

std::string checklistSpoken(std::int64_t done, std::int64_t total)
{
    // The total picks the noun, not the number done: 1 of 5 reads "1 of 5 Checklist steps done".
    return std::to_string(done) + " of " + std::to_string(total) +
           (total == 1 ? " Checklist step done" : " Checklist steps done");
}

std::string discoveredHelp(bool showsWord)
{
    const std::string sentence(Agents::createdByAgent);
    return showsWord ? sentence : std::string(discovered) + ". " + sentence;
}

std::string smallChangesValue(std::int64_t smallChanges, std::int64_t capacity)
{
    // Two 64-bit numbers of at most 20 characters, the slash and the closing null need 42 bytes,
    // so the text is not cut.
    char buffer[64];
    // The casts match %lld, since std::int64_t is plain long on some platforms.
    std::snprintf(buffer, sizeof buffer, "%02lld/%lld", static_cast<long long>(smallChanges),
                  static_cast<long long>(capacity));
    return buffer;
}

std::string pullRequestLinked(std::string_view pullRequestLabel)
{
    return std::string(pullRequestLabel) + " linked";
}

std::string dragCount(std::int64_t count) { return std::to_string(count) + " Tasks"; }

} // namespace kestrove::Copy::TaskCard
