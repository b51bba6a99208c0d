#pragma once

// The add-transcript sheet's rules as plain functions: when it may add, what it sends, the name
// a chosen file suggests, the file label, reading a transcript file (off the main thread, whole)
// and the faces of the recent transcripts.

#include "KestroveKit/Records/CallTranscript.h"
#include "Kestrove/Model/AppModelTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

bool canAddTranscript(std::string_view content, bool adding);
// The name trimmed of white space and line breaks (left out when that is empty), the content
// exactly as it stands.
NewCallTranscript newCallTranscript(std::string_view name, std::string content);
// The name a file gives an empty name field: the file's name without its last extension,
// underscores as blanks; none when a name is typed or the text opens with a "# " heading.
std::optional<std::string> transcriptNameFromFile(std::string_view fileName, std::string_view text,
                                                  std::string_view typedName);
// "weekly.vtt · 1,234 characters".
std::string transcriptFileLabel(std::string_view fileName, std::string_view content, std::string_view locale);

// UTF-8 when the bytes are valid UTF-8, else ISO Latin-1 (as UTF-8).
std::optional<std::string> decodeTranscriptBytes(std::string_view bytes);

struct TranscriptFileRead {
    enum class Outcome { text, unreadable, notText };
    Outcome outcome = Outcome::unreadable;
    std::string text;
    // Why the file could not be read.
    std::string error;
};
// The whole of a regular file; a folder, a pipe or a device is unreadable. Blocking: run it off
// the main thread.
TranscriptFileRead readTranscriptFile(const std::filesystem::path& path);
// The file picker's filter: plain text, Markdown, WebVTT and SRT.
const std::string& transcriptFileFilter();

enum class TranscriptStateColour { attention, softInk, done };
struct TranscriptStateSymbol {
    std::string_view symbol;
    TranscriptStateColour colour;
    friend bool operator==(const TranscriptStateSymbol&, const TranscriptStateSymbol&) = default;
};
TranscriptStateSymbol transcriptStateSymbol(const CallTranscript& transcript);

struct RecentTranscriptPlacementFace {
    std::string project;
    RouteColour route = RouteColour::unknown;
    std::string line;
    friend bool operator==(const RecentTranscriptPlacementFace&, const RecentTranscriptPlacementFace&) = default;
};
struct RecentTranscriptFace {
    TranscriptStateSymbol state;
    std::string title;
    std::string time;
    // Only while there are no placements.
    std::optional<std::string> statusLine;
    std::vector<RecentTranscriptPlacementFace> placements;
    friend bool operator==(const RecentTranscriptFace&, const RecentTranscriptFace&) = default;
};
RecentTranscriptFace recentTranscriptFace(const CallTranscript& transcript, platform::Instant now,
                                          std::string_view locale);
// The first four, in the store's order.
std::vector<CallTranscript> recentTranscripts(const std::optional<std::vector<CallTranscript>>& transcripts);

struct TranscriptAddedToast {
    std::string message;
    Tone tone = Tone::positive;
    friend bool operator==(const TranscriptAddedToast&, const TranscriptAddedToast&) = default;
};
TranscriptAddedToast transcriptAddedToast(const CallTranscript& transcript, std::string_view locale);

} // namespace kestrove::app
