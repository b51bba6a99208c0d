#pragma once

// The sign a finished review run ends on: the board's three rows, the two-line statement, the
// sizes that fit the page, the as-of header and the way on.

#include "KestroveKit/Design/ReviewRunFinish.h"
#include "Platform/Time.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::platform {
class Calendar;
}

namespace kestrove::app {

enum class FlapSize;
struct ReviewRunSession;

// Board, medium and small, tried in this order.
const std::array<ReviewRunBoard::TileSize, 3>& endBoardTileSizes();
FlapSize endBoardFlapSize(std::size_t index);

struct EndSignInputs {
    // Frozen by a playing finish, else computed now.
    std::int64_t stillWaits = 0;
    double pageWidth = 800;
    ReviewRunFinish::Measure measure;
    // The Inbox's generatedAt, or now without an Inbox.
    platform::Instant asOf{};
    std::optional<platform::Instant> nextBrief;
    platform::Instant now{};
};

struct ReviewRunEndSign {
    ReviewRunFinish finish;
    std::vector<std::string> lines;
    // Into endBoardTileSizes.
    std::size_t board = 0;
    double statementSize = 52;
    std::string asOf;
    std::optional<std::string> nextBrief;
    bool canUndo = false;
};

// The number that still waits: the playing finish's frozen one, else `now`.
std::int64_t endStillWaits(const ReviewRunSession& session, std::int64_t now);
ReviewRunEndSign reviewRunEndSign(const ReviewRunSession& session, const EndSignInputs& inputs,
                                  const platform::Calendar& calendar);
// A statement line's width at `size`: each word's width (from `word`) rounded up, and 0.24 × size
// for each gap between words, rounded up.
double statementLineWidth(const std::string& line, double size, const ReviewRunFinish::Measure& word);
// Words over both lines, split at spaces.
std::vector<std::string> statementWords(const std::vector<std::string>& lines);

} // namespace kestrove::app
