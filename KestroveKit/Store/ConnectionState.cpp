/*
 * Derives the last sync time and a hash from the case the variant holds; the hash goes by the same
 * case and instants as equality, so equal states hash alike.
 */
#include "KestroveKit/Store/ConnectionState.h"

#include "KestroveKit/Wire/Hasher.h"

namespace kestrove {

std::optional<platform::Instant> ConnectionState::lastSyncedAt() const noexcept
{
    if (const auto* online = std::get_if<Online>(&value_)) return online->syncedAt;
    if (const auto* offline = std::get_if<Offline>(&value_)) return offline->lastSynced;
    return std::nullopt;
}

} // namespace kestrove

std::size_t std::hash<kestrove::ConnectionState>::operator()(const kestrove::ConnectionState& state) const noexcept
{
    kestrove::Hasher hasher;
    // Case positions as declared (signedOut 0 ... offline 3); offline marks whether it has a time.
    hasher.feed(static_cast<std::uint64_t>(state.value().index()));
    if (const auto* online = std::get_if<kestrove::ConnectionState::Online>(&state.value())) {
        hasher.feed(static_cast<std::uint64_t>(online->syncedAt.time_since_epoch().count()));
    } else if (const auto* offline = std::get_if<kestrove::ConnectionState::Offline>(&state.value())) {
        // The flag goes in before the time, so that an offline state without a time (3, 0) feeds
        // other words than one synced at tick 0 (3, 1, 0).
        hasher.feed(static_cast<std::uint64_t>(offline->lastSynced ? 1 : 0));
        if (offline->lastSynced)
            hasher.feed(static_cast<std::uint64_t>(offline->lastSynced->time_since_epoch().count()));
    }
    return static_cast<std::size_t>(hasher.result());
}
