/*
 * Notes which store properties are read and tells the interested code when one is written. A read
 * inside track marks a bit in the innermost open scope, and the finished set becomes a tracker
 * that fires once. Both change phases reach the listeners, but only didChange raises the count and
 * wakes trackers. Listener and tracker ids come from one counter, so no two share a number.
 */
#include "KestroveKit/Store/StoreObservation.h"

#include <algorithm>
#include <array>

namespace kestrove {

std::string_view propertyName(StoreProperty property) noexcept
{
    static constexpr std::array<std::string_view, storePropertyCount> names = {
#define KESTROVE_STORE_PROPERTY_NAME(name, Name, ...) #name,
        KESTROVE_STORE_OBSERVED(KESTROVE_STORE_PROPERTY_NAME)
#undef KESTROVE_STORE_PROPERTY_NAME
    };
    const auto index = static_cast<std::size_t>(property);
    // A value cast from outside the enum gives "unknown" instead of an index past the table.
    return index < names.size() ? names[index] : std::string_view("unknown");
}

std::uint64_t StoreObservation::addListener(Listener listener)
{
    const auto id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void StoreObservation::removeListener(std::uint64_t id)
{
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

std::uint64_t StoreObservation::track(const std::function<void()>& read, std::function<void()> onChange)
{
    // access marks only the last scope, so reads made in a nested track are not noted for the
    // outer one.
    scopes_.emplace_back();
    try {
        read();
    } catch (...) {
        // A scope left behind by a throwing read would go on collecting unrelated reads.
        scopes_.pop_back();
        throw;
    }
    const auto noted = scopes_.back();
    scopes_.pop_back();
    const auto id = nextId_++;
    // If nothing was read, no change could ever wake the tracker, so none is kept; the returned id
    // then matches nothing when cancelled.
    if (noted.any()) trackers_.push_back(Tracker{id, noted, std::move(onChange)});
    return id;
}

void StoreObservation::cancelTracking(std::uint64_t id)
{
    std::erase_if(trackers_, [id](const Tracker& tracker) { return tracker.id == id; });
}

void StoreObservation::access(StoreProperty property) noexcept
{
    if (!scopes_.empty()) scopes_.back().set(static_cast<std::size_t>(property));
}

void StoreObservation::willChange(StoreProperty property)
{
    notifyListeners(property, ChangePhase::willChange);
}

void StoreObservation::didChange(StoreProperty property)
{
    const auto index = static_cast<std::size_t>(property);
    ++changeCounts_[index];
    notifyListeners(property, ChangePhase::didChange);
    std::vector<std::function<void()>> woken;
    // Woken trackers leave the list before any callback runs, so an onChange may call track again
    // without disturbing this pass or being woken by it.
    std::erase_if(trackers_, [&](Tracker& tracker) {
        if (!tracker.read.test(index)) return false;
        woken.push_back(std::move(tracker.onChange));
        return true;
    });
    for (auto& onChange : woken)
        if (onChange) onChange();
}

void StoreObservation::notifyListeners(StoreProperty property, ChangePhase phase)
{
    // Iterating over a copy keeps the loop valid when a listener adds or removes listeners.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        if (listener) listener(property, phase);
}

} // namespace kestrove
