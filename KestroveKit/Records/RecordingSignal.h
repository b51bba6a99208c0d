#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstddef>
#include <optional>

namespace kestrove {

struct ProjectDetail;
struct MacRecording;

// Whether a Project's work reaches the system: pushes from a repository, designs from agent
// apps. Worked out afresh for the Project page's pill, popover and banner; never stored.
class RecordingSignal {
public:
    enum class Kind {
        // Work reaches the system; carries the times of the last push and the last design.
        recording,
        // Nothing to show.
        none,
        // Nothing is recorded and nothing is set up to be.
        notRecording,
        // The server refused this Mac's recording while this Mac records the Project.
        stopped,
        // The Project records pushes, but this Mac has no folder for it.
        notThisMac,
        waitingForPush,
        waitingForDesign,
    };

    static RecordingSignal recording(std::optional<Instant> lastPush, std::optional<Instant> lastDesign)
    {
        return RecordingSignal(Kind::recording, lastPush, lastDesign);
    }
    // Any kind but `recording`, which needs its times.
    static RecordingSignal plain(Kind kind);

    // The signal of a Project as the server sent it, given this Mac's recording memory.
    static RecordingSignal of(const ProjectDetail& project, const MacRecording& memory);

    Kind kind() const noexcept { return kind_; }
    // Only a `recording` signal carries times.
    const std::optional<Instant>& lastPush() const noexcept { return lastPush_; }
    const std::optional<Instant>& lastDesign() const noexcept { return lastDesign_; }

    friend bool operator==(const RecordingSignal&, const RecordingSignal&) = default;

private:
    RecordingSignal(Kind kind, std::optional<Instant> lastPush, std::optional<Instant> lastDesign)
        : kind_(kind), lastPush_(lastPush), lastDesign_(lastDesign)
    {
    }

    Kind kind_ = Kind::none;
    std::optional<Instant> lastPush_;
    std::optional<Instant> lastDesign_;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::RecordingSignal> {
    std::size_t operator()(const kestrove::RecordingSignal& signal) const noexcept;
};
