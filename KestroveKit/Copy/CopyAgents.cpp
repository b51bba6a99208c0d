/*
 * Builds the agent texts that depend on a name, time or count, by joining the caller's values to
 * fixed words. Apart from the plugin source, which is built once and then shared, each call
 * returns a fresh string that the caller owns. Optional values are tested here, so callers can
 * pass them on without checking first.
 */
#include "KestroveKit/Copy/CopyAgents.h"

#include "KestroveKit/Copy/Copy.h"
#include "Platform/DateFormatting.h"

namespace kestrove::Copy {

// Adds no space of its own, so the prefix has to end in one: "Revoke ", "Codex" and '?' give
// "Revoke Codex?".
std::string affixMark(std::string_view text, std::string_view prefix, char mark)
{
    std::string result(prefix);
    result += text;
    result += mark;
    return result;
}

namespace Agents {

// Stops the build if the add command and the repository text ever name different places.
static_assert(marketplaceAddCommand.ends_with(marketplaceRepository));

// The static local is built on the first call, and its initialisation is thread-safe. The returned
// reference stays valid for later use without copying.
const std::string& marketplaceSource()
{
    static const std::string source =
        "git+https://github.com/" + std::string(marketplaceRepository) + ".git#path:/plugins/kestrove";
    return source;
}

std::string revokeQuestion(std::string_view agentName) { return affixMark(agentName, "Revoke ", '?'); }

// The separator is written even when one side is empty, so callers should pass two real texts.
std::string dotJoined(std::string_view first, std::string_view second)
{
    return std::string(first) + " · " + std::string(second);
}

std::string connectTitle(std::string_view agentName) { return "Connect " + std::string(agentName); }

// For agent A and person P the second sentence reads: Its work appears as “A for P”.
std::string willWorkAs(std::string_view agentName, std::string_view personName)
{
    const std::string agent(agentName);
    return agent + " will work in Kestrove with your access. Its work appears as \u201C" + agent + " for " +
           std::string(personName) + "\u201D.";
}

std::string connectedToast(std::string_view agentName) { return std::string(agentName) + " connected."; }

std::string requestForOtherServerSignedIn(std::string_view server)
{
    return "This request is for " + std::string(server) + ". Kestrove is signed in to another server.";
}

std::string requestForOtherServer(std::string_view server)
{
    return "This request is for " + std::string(server) + ". Kestrove uses another server.";
}

std::string connectionLine(platform::Instant connectedAt, const std::optional<platform::Instant>& lastUsedAt,
                           std::string_view zoneId, platform::Instant now)
{
    std::string line = "Connected " + platform::formatDatePattern(connectedAt, "MMM d", "en_US_POSIX", zoneId);
    // A missing time means the agent has connected but made no use of it yet, so there is no age
    // to work out.
    if (!lastUsedAt) {
        return line + " · not used yet";
    }
    return line + " · last used " + relativeAge(*lastUsedAt, now);
}

// The owner decides first: without one, an agent name is ignored. An empty agent name counts as
// none, which avoids a line ending in "via".
std::string executionOwnerLine(const std::optional<Person>& owner, const std::optional<std::string>& agentName)
{
    if (!owner) {
        return "Not assigned";
    }
    if (agentName && !agentName->empty()) {
        return owner->name + " via " + *agentName;
    }
    return owner->name;
}

// No space is written before the actor part, so byActor has to bring its own.
std::string approvedAutomatically(const std::optional<std::string>& actor, std::string_view subject)
{
    return "Approved automatically" + byActor(actor) + " for " + std::string(subject);
}

std::string overriddenAutomatically(const std::optional<std::string>& actor, std::string_view subject)
{
    return "Overridden automatically" + byActor(actor) + " for " + std::string(subject);
}

std::string smallChanges(std::int64_t done, std::int64_t total)
{
    return std::to_string(done) + " of " + std::to_string(total) + " small changes";
}

std::string completeOf(std::int64_t done, std::int64_t total)
{
    return std::to_string(done) + " of " + std::to_string(total) + " complete";
}

} // namespace Agents

} // namespace kestrove::Copy
