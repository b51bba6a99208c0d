/*
 * Keeps the answers in one in-process map, keyed by company and day; recall applies the time limit
 * when reading, so a lapsed no stays stored until it is replaced or cleared.
 */
#include "Kestrove/History/WeekSignOffers.h"

#include "KestroveKit/Wire/Hasher.h"

#include <unordered_map>
#include <utility>

namespace kestrove::app::WeekSignOffers {
namespace {

struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept
    {
        Hasher hasher;
        hasher.feed(static_cast<std::uint64_t>(key.company));
        hasher.feed(static_cast<std::uint64_t>(key.day.year));
        hasher.feed(static_cast<std::uint64_t>(key.day.month));
        hasher.feed(static_cast<std::uint64_t>(key.day.day));
        return static_cast<std::size_t>(hasher.result());
    }
};

struct Answer {
    bool decision = false;
    platform::Instant at;
};

std::unordered_map<Key, Answer, KeyHash>& stored()
{
    static std::unordered_map<Key, Answer, KeyHash> answers;
    return answers;
}

} // namespace

std::optional<bool> recall(std::int64_t company, const CalendarDate& day, platform::Instant now)
{
    const auto& answers = stored();
    const auto found = answers.find({company, day});
    if (found == answers.end()) return std::nullopt;
    if (found->second.decision) return true;
    // The limit itself is excluded: a no from 10:00 still holds at 10:29:59 and has lapsed at
    // 10:30:00.
    if (now - found->second.at < noLasts) return false;
    return std::nullopt;
}

void remember(bool decision, std::int64_t company, const CalendarDate& day, platform::Instant now)
{
    auto& answers = stored();
    // Clearing other days before storing keeps the map to a single day, so it cannot grow as the
    // app runs on.
    std::erase_if(answers, [&day](const auto& entry) { return entry.first.day != day; });
    answers[{company, day}] = {decision, now};
}

void forgetAll() { stored().clear(); }

} // namespace kestrove::app::WeekSignOffers
