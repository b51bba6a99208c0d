#pragma once

#include "Platform/Time.h"

#include <cstddef>
#include <optional>
#include <variant>

namespace kestrove {

// Where the store's session stands. Two values are equal when they are the same case with the
// same instants, so every `online` with a fresh time is a change.
class ConnectionState {
public:
    struct SignedOut {
        friend bool operator==(SignedOut, SignedOut) = default;
    };
    struct Connecting {
        friend bool operator==(Connecting, Connecting) = default;
    };
    struct Online {
        platform::Instant syncedAt;
        friend bool operator==(const Online&, const Online&) = default;
    };
    struct Offline {
        std::optional<platform::Instant> lastSynced;
        friend bool operator==(const Offline&, const Offline&) = default;
    };

    ConnectionState() = default;
    static ConnectionState signedOut() { return ConnectionState(SignedOut{}); }
    static ConnectionState connecting() { return ConnectionState(Connecting{}); }
    static ConnectionState online(platform::Instant syncedAt) { return ConnectionState(Online{syncedAt}); }
    static ConnectionState offline(std::optional<platform::Instant> lastSynced)
    {
        return ConnectionState(Offline{lastSynced});
    }

    bool isSignedOut() const noexcept { return std::holds_alternative<SignedOut>(value_); }
    bool isConnecting() const noexcept { return std::holds_alternative<Connecting>(value_); }
    bool isOnline() const noexcept { return std::holds_alternative<Online>(value_); }
    bool isOffline() const noexcept { return std::holds_alternative<Offline>(value_); }
    // True for connecting, online and offline.
    bool hasSession() const noexcept { return !isSignedOut(); }
    // The time of `online`; the time of `offline`, if any; none when signed out or connecting.
    std::optional<platform::Instant> lastSyncedAt() const noexcept;

    const std::variant<SignedOut, Connecting, Online, Offline>& value() const noexcept { return value_; }

    friend bool operator==(const ConnectionState&, const ConnectionState&) = default;

private:
    template <class Case>
    explicit ConnectionState(Case c) : value_(std::move(c))
    {
    }
    std::variant<SignedOut, Connecting, Online, Offline> value_;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::ConnectionState> {
    std::size_t operator()(const kestrove::ConnectionState& state) const noexcept;
};
