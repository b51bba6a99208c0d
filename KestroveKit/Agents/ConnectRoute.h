#pragma once

#include "KestroveKit/Agents/AppLink.h"

#include <string>
#include <string_view>
#include <variant>

namespace kestrove {

// Where an agent's connect link leads, given the app's state. Pure: it changes and shows nothing.
struct ConnectRoute {
    enum class Standing { launching, signedOut, signedIn };

    struct Hold { // too early to decide: keep the link and route it again later
        friend bool operator==(const Hold&, const Hold&) = default;
    };
    struct SampleCannotConnect {
        friend bool operator==(const SampleCannotConnect&, const SampleCannotConnect&) = default;
    };
    struct Approve {
        friend bool operator==(const Approve&, const Approve&) = default;
    };
    struct SignInFirst {
        friend bool operator==(const SignInFirst&, const SignInFirst&) = default;
    };
    struct OtherServer {
        std::string host; // the label of the link's server
        friend bool operator==(const OtherServer&, const OtherServer&) = default;
    };

    std::variant<Hold, SampleCannotConnect, Approve, SignInFirst, OtherServer> value;

    static ConnectRoute decide(const ConnectLink& link, Standing standing, bool isSample, std::string_view server);

    friend bool operator==(const ConnectRoute&, const ConnectRoute&) = default;
};

} // namespace kestrove
