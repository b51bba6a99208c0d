#pragma once

// What "What moved" shows, decided from the hub and the host's flags: pure functions, no widgets.

#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

struct MovedHeading {
    std::string text;
    std::optional<std::string> note;

    friend bool operator==(const MovedHeading&, const MovedHeading&) = default;
};
// "Latest" for a hub of the latest lines; else "What moved", with when the user last looked once
// the hub is there.
MovedHeading movedHeading(const std::optional<ProjectHub>& hub, platform::Instant now,
                          const platform::Calendar& calendar);

enum class MovedBody { nothing, unavailable, rows, nothingMoved };
MovedBody movedBody(const std::optional<ProjectHub>& hub, bool unavailable, bool hasTasks);

struct MovedKindBadge {
    std::string symbol;
    // Empty for a kind the app does not know.
    std::string label;
    ThemedColor colour;

    friend bool operator==(const MovedKindBadge&, const MovedKindBadge&) = default;
};
MovedKindBadge movedKindBadge(HubLineKind kind);

// What a click on a line opens: its Task first, else its client request.
struct MovedTarget {
    std::optional<std::int64_t> taskId;
    std::optional<std::int64_t> requestId;

    bool opensSomething() const noexcept { return taskId || requestId; }
    friend bool operator==(const MovedTarget&, const MovedTarget&) = default;
};
MovedTarget movedTarget(const HubLine& line);

struct MovedRowContent {
    MovedKindBadge badge;
    std::string headline;
    std::string detail;
    // As made; the row shows it in capitals.
    std::string timeText;
    std::string spoken;
    bool quiet = false;
    bool enabled = true;

    friend bool operator==(const MovedRowContent&, const MovedRowContent&) = default;
};
MovedRowContent movedRowContent(const HubLine& line, bool quiet, platform::Instant now, std::string_view locale);

} // namespace kestrove::app
