/*
 * Answers who acted in a history entry and what its details say. agentName and personName both
 * build on agentParts, so names are split for agents only, and isAutomatic builds on detailsFlag.
 * The details lookups give an absent result instead of failing when a value cannot be used.
 */
#include "KestroveKit/Records/WorkHistoryEntry.h"

#include <cmath>

namespace kestrove {
namespace {

constexpr std::string_view agentSeparator = " for ";

} // namespace

std::optional<std::pair<std::string, std::string>> HistoryActor::agentParts() const
{
    if (kind != ActorKind::agent)
        return std::nullopt;
    // The first separator decides: "A for B for C" splits into "A" and "B for C".
    const std::size_t at = name.find(agentSeparator);
    if (at == std::string::npos)
        return std::pair<std::string, std::string>(name, "");
    return std::pair<std::string, std::string>(name.substr(0, at), name.substr(at + agentSeparator.size()));
}

std::optional<std::string> HistoryActor::agentName() const
{
    if (auto parts = agentParts())
        return std::move(parts->first);
    return std::nullopt;
}

std::string HistoryActor::personName() const
{
    // A name that ends in the separator has an empty second part, so the whole name is returned,
    // as for an agent without a separator.
    if (auto parts = agentParts(); parts && !parts->second.empty())
        return std::move(parts->second);
    return name;
}

std::optional<std::string> WorkHistoryEntry::detailsText(std::string_view key) const
{
    const JSONValue* value = details.member(key);
    const std::string* text = value ? value->asString() : nullptr;
    if (!text || text->empty())
        return std::nullopt;
    return *text;
}

std::optional<bool> WorkHistoryEntry::detailsFlag(std::string_view key) const
{
    const JSONValue* value = details.member(key);
    return value ? value->asBool() : std::nullopt;
}

std::optional<std::int64_t> WorkHistoryEntry::detailsInteger(std::string_view key) const
{
    const JSONValue* value = details.member(key);
    const std::optional<double> number = value ? value->asNumber() : std::nullopt;
    // 2^63 is the first whole number out of range; beyond it an id is absent.
    if (!number || !(std::fabs(*number) < 9223372036854775808.0))
        return std::nullopt;
    // NaN fails the comparison above as well, so the cast only meets values that fit. 7.9 becomes
    // 7 and -7.9 becomes -7.
    return static_cast<std::int64_t>(std::trunc(*number));
}

bool WorkHistoryEntry::isAutomatic() const
{
    if (actor.kind == ActorKind::system)
        return true;
    // A missing flag, or one that is not a boolean, counts as not automatic.
    return detailsFlag("automatic").value_or(false);
}

bool WorkHistoryEntry::isAgentCreateOrHandOff() const
{
    return actor.kind == ActorKind::agent && (action == "task.created" || action == "task.handed_off");
}

} // namespace kestrove
