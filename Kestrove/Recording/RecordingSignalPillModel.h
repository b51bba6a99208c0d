#pragma once

// What the recording pill and its popover show, as plain functions of the Project and this
// computer's recording memory.

#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/RecordingSignal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct MacRecording;
struct ProjectDetail;
} // namespace kestrove

namespace kestrove::app {

struct RecordingPopoverContent {
    struct Design {
        std::string id;
        std::string app;
        std::optional<Instant> lastDesign;
        std::optional<std::string> task;
        friend bool operator==(const Design&, const Design&) = default;
    };

    std::int64_t commits = 0;
    std::optional<std::string> remote;
    std::optional<std::string> folder;
    std::optional<Instant> lastPush;
    std::vector<Design> designs;

    friend bool operator==(const RecordingPopoverContent&, const RecordingPopoverContent&) = default;
};

RecordingPopoverContent recordingPopoverContent(const ProjectDetail& project, const MacRecording& memory);

// "just now" within a minute either way, else the locale's named relative date.
std::string agoText(Instant instant, Instant now);
std::string recordingPopoverTitle(const RecordingSignal& signal, const RecordingPopoverContent& content,
                                  const Copy::WorkPlace::TimeText& timeText);

// One row of the popover below its head.
struct RecordingPopoverLine {
    std::string symbol;
    std::string title;
    // The code line's title is the remote, in the monospaced face.
    bool code = false;
    std::vector<std::string> lines;
    friend bool operator==(const RecordingPopoverLine&, const RecordingPopoverLine&) = default;
};
std::vector<RecordingPopoverLine> recordingPopoverLines(const RecordingPopoverContent& content,
                                                        const Copy::WorkPlace::TimeText& timeText);

enum class RecordingMarkShape { dot, ring, square };

struct RecordingPillLook {
    RecordingMarkShape mark = RecordingMarkShape::ring;
    ThemedColor markColour;
    ThemedColor textColour;
    // A fill of its own; otherwise the hover colour while hovered.
    std::optional<ThemedColor> fill;
    ThemedColor border;
    double borderOpacity = 1;
    bool dashed = false;
    friend bool operator==(const RecordingPillLook&, const RecordingPillLook&) = default;
};
RecordingPillLook recordingPillLook(RecordingSignal::Kind kind);

} // namespace kestrove::app
