#pragma once

#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// One announcement of the live channel: what changed in the workspace, and which of this client's
// requests caused it when the server passes that on. All three empty is a valid change.
// Read with the app's rules (snake_case keys, absent or null is empty, a mistyped key fails the whole
// object); never written.
struct WorkspaceChange {
    std::optional<std::int64_t> projectId;
    std::optional<std::int64_t> taskId;
    std::optional<std::string> requestId;
};
KESTROVE_RECORD(WorkspaceChange, (projectId, taskId, requestId));

// Throws JSONDecodingError.
WorkspaceChange decodeWorkspaceChange(const JSONValue& value);

std::ostream& operator<<(std::ostream& out, const WorkspaceChange& change);

// The timings of live updates. The channel uses staleAfter; the rest belong to the store's live task.
struct LiveTimings {
    // How long announced changes gather before they are applied as one batch.
    Duration settle = std::chrono::milliseconds(250);
    // The longest wait for the next message before the socket counts as dead.
    Duration staleAfter = std::chrono::seconds(10);
    // The waits before reconnecting, by the number of failures since live updates started or since
    // the last confirmed subscription; the last one repeats.
    std::vector<Duration> retryDelays{std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(5),
                                      std::chrono::seconds(10), std::chrono::seconds(30)};
    // How recently this client must have changed a Task for an announcement about it without a
    // request identifier to count as its own echo.
    Duration echoWindow = std::chrono::seconds(5);
    // How often the store reloads while live updates are wanted and the channel is down.
    Duration pollWhileDown = std::chrono::seconds(20);

    friend bool operator==(const LiveTimings&, const LiveTimings&) = default;
};

} // namespace kestrove
