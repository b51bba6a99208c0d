#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <optional>
#include <variant>

namespace kestrove {

// A Project's client on the portal, as the Project record carries it.
struct ProjectClient {
    std::string companyName;
    // The Project is open to that client on the portal.
    bool open = false;
    std::int64_t requestsToRead = 0;
};
KESTROVE_RECORD(ProjectClient, (companyName, open, requestsToRead));

// Who reads a Project's client requests: the Project's lead, or the person with this user id.
// It has no JSON form of its own; the client-settings change writes it.
struct RequestReaderChoice {
    struct Lead {
        friend bool operator==(const Lead&, const Lead&) = default;
    };
    struct Chosen {
        std::int64_t personId = 0;
        friend bool operator==(const Chosen&, const Chosen&) = default;
    };

    static RequestReaderChoice lead() { return {Lead{}}; }
    static RequestReaderChoice person(std::int64_t personId) { return {Chosen{personId}}; }

    std::variant<Lead, Chosen> value;

    bool isLead() const noexcept { return std::holds_alternative<Lead>(value); }
    // The chosen person's id; none for the lead.
    std::optional<std::int64_t> personId() const noexcept
    {
        if (const auto* chosen = std::get_if<Chosen>(&value))
            return chosen->personId;
        return std::nullopt;
    }

    friend bool operator==(const RequestReaderChoice&, const RequestReaderChoice&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::RequestReaderChoice> {
    std::size_t operator()(const kestrove::RequestReaderChoice& choice) const noexcept
    {
        kestrove::Hasher hasher;
        if (const auto id = choice.personId()) {
            hasher.feed(1);
            hasher.feed(static_cast<std::uint64_t>(*id));
        } else {
            hasher.feed(0);
        }
        return static_cast<std::size_t>(hasher.result());
    }
};
