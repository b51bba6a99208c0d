/*
 * Selects which agents to show, orders them by task identifier and tells when that selection next
 * goes out of date. nextAgentsAtWorkChange() runs the same filter as agentsAtWork(), so the time
 * it gives belongs to an entry that is shown now.
 */
#include "KestroveKit/Records/AgentAtWork.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace kestrove {
namespace {

// Reads a whole piece as a decimal number, with one leading plus allowed; anything else, including
// overflow or trailing characters as in "12a", gives 0.
std::int64_t taskNumber(std::string_view piece)
{
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    std::int64_t number = 0;
    // from_chars would accept a minus sign, so the first character must be a digit.
    if (piece.empty() || piece.front() < '0' || piece.front() > '9')
        return 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    if (error != std::errc() || end != piece.data() + piece.size())
        return 0;
    return number;
}

} // namespace

// Splits the identifier at dashes, dropping empty pieces, and keeps the last piece as a number so
// that 9 sorts before 10. "MY-APP-12" with task id 7 gives ("MY-APP", 12, 7); the id settles ties.
std::tuple<std::string, std::int64_t, std::int64_t> AgentAtWork::sortKey() const
{
    std::vector<std::string_view> pieces;
    const std::string_view identifier = task.identifier;
    for (std::size_t start = 0; start <= identifier.size();) {
        std::size_t dash = identifier.find('-', start);
        if (dash == std::string_view::npos)
            dash = identifier.size();
        if (dash > start)
            pieces.push_back(identifier.substr(start, dash - start));
        // After the last piece this becomes size + 1, which ends the loop.
        start = dash + 1;
    }
    std::string key;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        if (i > 0)
            key += '-';
        key += pieces[i];
    }
    return {std::move(key), pieces.empty() ? 0 : taskNumber(pieces.back()), task.id};
}

std::vector<AgentAtWork> agentsAtWork(const std::optional<std::vector<AgentAtWork>>& yourAgents, Instant now)
{
    std::vector<AgentAtWork> shown;
    if (!yourAgents)
        return shown;
    for (const AgentAtWork& entry : *yourAgents)
        if (entry.step.word != AgentStepWord::unknown && entry.step.isFresh(now))
            shown.push_back(entry);
    // Keys compare as bytes, which in UTF-8 is code-point order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const AgentAtWork& a, const AgentAtWork& b) { return a.sortKey() < b.sortKey(); });
    return shown;
}

// Empty when no entry is shown, as there is then no staleness to wait for.
std::optional<Instant> nextAgentsAtWorkChange(const std::optional<std::vector<AgentAtWork>>& yourAgents, Instant now)
{
    std::optional<Instant> earliest;
    for (const AgentAtWork& entry : agentsAtWork(yourAgents, now))
        if (!earliest || entry.step.staleAt() < *earliest)
            earliest = entry.step.staleAt();
    return earliest;
}

} // namespace kestrove
