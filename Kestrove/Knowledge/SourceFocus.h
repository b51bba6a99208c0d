#pragma once

// Which Knowledge source to read and, optionally, which of its passages: what a citation chip asks
// the source reader to show.

#include <cstdint>
#include <optional>

namespace kestrove::app {

struct SourceFocus {
    std::int64_t sourceId = 0;
    std::optional<std::int64_t> passageId;

    friend bool operator==(const SourceFocus&, const SourceFocus&) = default;
};

} // namespace kestrove::app
