/*
 * Steps through a list of stops, marking the current one with a verdict or a skip and noting its
 * key in a trail. undo() pops the latest key and clears that stop, while reopen(), restore() and
 * settle() change stops by key and take their entries out of the trail, so that undo() does not
 * meet them again. The counts are worked out from the stops on each call.
 */
#include "KestroveKit/Records/ReviewRun.h"

namespace kestrove {

ReviewRun::ReviewRun(const std::vector<Item>& items)
{
    stops.reserve(items.size());
    for (const Item& item : items)
        stops.push_back({item.key, item.kind, std::nullopt, false});
}

std::optional<std::size_t> ReviewRun::firstOpenIndex(const std::vector<Stop>& stops)
{
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i].isOpen())
            return i;
    return std::nullopt;
}

std::optional<ReviewRun::Item> ReviewRun::current() const
{
    const auto index = currentIndex();
    if (!index)
        return std::nullopt;
    return Item{stops[*index].key, stops[*index].kind};
}

std::size_t ReviewRun::place() const
{
    const auto index = currentIndex();
    // Counts from one: index 2 gives 3. With no current stop it gives the number of stops, which
    // is 0 for an empty run.
    return index ? *index + 1 : stops.size();
}

std::int64_t ReviewRun::decidedCount() const
{
    return std::ranges::count_if(stops, [](const Stop& stop) { return stop.hasVerdict(); });
}

std::int64_t ReviewRun::leftCount() const { return static_cast<std::int64_t>(stops.size()) - decidedCount(); }

std::int64_t ReviewRun::remainingAfterCurrent() const
{
    const std::int64_t open = std::ranges::count_if(stops, [](const Stop& stop) { return stop.isOpen(); });
    // One open stop is left out as the current one: 4 open give 3, and none give 0 rather than -1.
    return open > 0 ? open - 1 : 0;
}

std::int64_t ReviewRun::count(Verdict verdict) const
{
    return std::ranges::count_if(stops, [verdict](const Stop& stop) { return stop.verdict == verdict; });
}

std::int64_t ReviewRun::count(InboxKind kind) const
{
    return std::ranges::count_if(stops, [kind](const Stop& stop) { return stop.kind == kind; });
}

std::optional<ReviewRun::Stop> ReviewRun::lastActed() const
{
    if (trail.empty())
        return std::nullopt;
    const auto found = std::ranges::find(stops, trail.back(), &Stop::key);
    if (found == stops.end())
        return std::nullopt;
    return *found;
}

std::int64_t ReviewRun::stillWaiting(std::int64_t total, const std::set<std::string>& waitingKeys) const
{
    // Only decided stops whose keys are still in waitingKeys are taken off the total. A total of
    // 10 with two such stops gives 8; a total of 1 gives 0, not a negative count.
    std::int64_t decided = 0;
    for (const std::string& key : waitingKeys) {
        const auto found = std::ranges::find(stops, key, &Stop::key);
        if (found != stops.end() && found->hasVerdict())
            ++decided;
    }
    return total > decided ? total - decided : 0;
}

std::optional<ReviewRun::Stop> ReviewRun::decide(Verdict verdict)
{
    const auto index = currentIndex();
    if (!index)
        return std::nullopt;
    Stop& stop = stops[*index];
    stop.verdict = verdict;
    trail.push_back(stop.key);
    // The returned copy already carries the new verdict, whereas undo() returns the stop as it was
    // before the change.
    return stop;
}

std::optional<ReviewRun::Stop> ReviewRun::skip()
{
    const auto index = currentIndex();
    if (!index)
        return std::nullopt;
    Stop& stop = stops[*index];
    stop.skipped = true;
    trail.push_back(stop.key);
    return stop;
}

std::optional<ReviewRun::Stop> ReviewRun::undo()
{
    if (trail.empty())
        return std::nullopt;
    // The key is taken out before pop_back() destroys its element, because the lookup below still
    // needs it.
    const std::string key = std::move(trail.back());
    trail.pop_back();
    Stop* stop = stopWithKey(key);
    if (!stop)
        return std::nullopt;
    Stop before = *stop;
    stop->verdict.reset();
    stop->skipped = false;
    return before;
}

void ReviewRun::reopen(const std::string& key)
{
    Stop* stop = stopWithKey(key);
    if (!stop)
        return;
    stop->verdict.reset();
    stop->skipped = false;
    removeLastFromTrail(key);
}

void ReviewRun::restore(const Stop& given)
{
    Stop* stop = stopWithKey(given.key);
    if (!stop)
        return;
    stop->verdict = given.verdict;
    stop->skipped = given.skipped;
    // The old entry goes before the new one is added, so the restored stop becomes the latest:
    // restoring A in a trail of A, B, C gives B, C, A.
    removeLastFromTrail(given.key);
    if (given.verdict || given.skipped)
        trail.push_back(given.key);
}

void ReviewRun::settle(const std::set<std::string>& keys)
{
    for (Stop& stop : stops) {
        // A verdict already given stays; a stop that was only skipped can still be settled.
        if (stop.verdict || !keys.contains(stop.key))
            continue;
        stop.verdict = Verdict::settled;
        stop.skipped = false;
        removeLastFromTrail(stop.key);
    }
}

void ReviewRun::bringBack(const std::set<std::string>& keys)
{
    // Read before the loop, because clearing verdicts may change which stop is current.
    const auto currentBefore = currentIndex();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        Stop& stop = stops[i];
        if (stop.verdict != Verdict::settled || !keys.contains(stop.key))
            continue;
        stop.verdict.reset();
        // With the current stop at index 3, a stop at 1 comes back as skipped and one at 5 does
        // not. With no current stop, each one brought back is marked skipped.
        stop.skipped = !currentBefore || i < *currentBefore;
    }
}

ReviewRun::Stop* ReviewRun::stopWithKey(const std::string& key)
{
    const auto found = std::ranges::find(stops, key, &Stop::key);
    return found == stops.end() ? nullptr : &*found;
}

void ReviewRun::removeLastFromTrail(const std::string& key)
{
    const auto found = std::ranges::find(trail.rbegin(), trail.rend(), key);
    // A reverse iterator's base() points one element further on, so it is advanced first to erase
    // the element found. Removing A from A, B, A leaves A, B.
    if (found != trail.rend())
        trail.erase(std::next(found).base());
}

} // namespace kestrove
