#pragma once

#include "KestroveKit/Store/WorkspaceStoreProperties.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrove {

// Every observed property of the store.
enum class StoreProperty : std::uint16_t {
#define KESTROVE_STORE_PROPERTY_CASE(name, Name, ...) name,
    KESTROVE_STORE_OBSERVED(KESTROVE_STORE_PROPERTY_CASE)
#undef KESTROVE_STORE_PROPERTY_CASE
};

inline constexpr std::size_t storePropertyCount = 0
#define KESTROVE_STORE_PROPERTY_COUNT(name, Name, ...) +1
    KESTROVE_STORE_OBSERVED(KESTROVE_STORE_PROPERTY_COUNT)
#undef KESTROVE_STORE_PROPERTY_COUNT
    ;

// "activeRequests", as the property is named.
std::string_view propertyName(StoreProperty property) noexcept;

enum class ChangePhase { willChange, didChange };

// The store's observation registrar. Each observed property reports its reads (access) and
// surrounds each notified write with willChange and didChange. Listeners hear every notified
// change of every property (the app turns them into its own signals); a tracking scope hears
// once, after the first changed property that it read. Belongs to the store's thread.
class StoreObservation {
public:
    using Listener = std::function<void(StoreProperty, ChangePhase)>;

    // Listeners are called in the order added; one added or removed during a notification takes
    // effect from the next one.
    std::uint64_t addListener(Listener listener);
    void removeListener(std::uint64_t id);

    // Runs `read`, noting every property it reads, and calls onChange once, after the did-change
    // of the first of them to change (so onChange reads the new value). Returns an id for cancel.
    std::uint64_t track(const std::function<void()>& read, std::function<void()> onChange);
    void cancelTracking(std::uint64_t id);

    void access(StoreProperty property) noexcept;
    void willChange(StoreProperty property);
    void didChange(StoreProperty property);
    // The property's notified changes so far: an equal count means no notified write between.
    std::uint64_t changeCount(StoreProperty property) const noexcept
    {
        return changeCounts_[static_cast<std::size_t>(property)];
    }

private:
    using PropertySet = std::bitset<storePropertyCount>;
    struct Tracker {
        std::uint64_t id;
        PropertySet read;
        std::function<void()> onChange;
    };

    void notifyListeners(StoreProperty property, ChangePhase phase);

    std::uint64_t nextId_ = 1;
    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
    std::vector<PropertySet> scopes_; // reads being noted, innermost last
    std::vector<Tracker> trackers_;
    std::array<std::uint64_t, storePropertyCount> changeCounts_{};
};

} // namespace kestrove
