#pragma once

// The timeline code card's decisions without drawing: its counts and what their tiles show, the
// tile size that fits, the table's headings and rows, the more-files line and the spoken labels.

#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/ProjectPages/CodeCardTurn.h"
#include "KestroveKit/Design/CountRiffle.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/ProjectTimeline.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QLocale;

namespace kestrove::app {

// The card's inks: fixed colours, the same in both appearances.
enum class CodeInk { white, caption, muted, added, removed };
RGBA codeInkColour(CodeInk ink);

namespace CodeCardMeasures {
inline constexpr double maxWidth = 720;
inline constexpr double sideInset = 28;
// The widest inner column, before anything is measured.
inline constexpr double initialInnerWidth = maxWidth - 2 * sideInset;
inline constexpr double areaColumn = 96;
inline constexpr double addedColumn = 64;
inline constexpr double removedColumn = 80;
inline constexpr double fileTrailing = 12;
inline constexpr double stackedSpacing = 16;
} // namespace CodeCardMeasures

// One count on the card: its tiles' count, the caption under it and its spoken label.
struct CodeCountFacts {
    CountRiffle::Count count;
    std::string caption;
    std::string spoken;

    friend bool operator==(const CodeCountFacts&, const CodeCountFacts&) = default;
};
// Lines added and removed when both totals are known, then files; files alone otherwise.
std::vector<CodeCountFacts> codeCounts(const TimelineCode& code);
std::vector<CountRiffle::Count> riffleCounts(const std::vector<CodeCountFacts>& counts);
// The spoken value: the integer with the locale's grouping.
std::string spokenCountValue(std::int64_t value, const QLocale& locale);

struct CodeTilesLayout {
    FlapSize size = FlapSize::large;
    CountRiffle::TileSize measure;
    // Not even the smallest tiles fit side by side: the counts stand one under another.
    bool stacked = false;

    friend bool operator==(const CodeTilesLayout&, const CodeTilesLayout&) = default;
};
CodeTilesLayout codeTilesLayout(const std::vector<CountRiffle::Count>& counts, double innerWidth);
// The tiles' face: semibold monospaced digits sized to the tile.
double codeCountFontSize(FlapSize size);

struct CodeTileFace {
    Character character;
    bool sign = false;
    bool dimmed = false;
    double flipDuration = 0;
    // The sign's ink, whatever it shows at the moment.
    std::optional<CodeInk> tint;

    friend bool operator==(const CodeTileFace&, const CodeTileFace&) = default;
};
// What each count's tiles show: `shown` row i for count i, where it reaches; their own characters
// elsewhere and when nothing is shown.
std::vector<std::vector<CodeTileFace>> codeTileFaces(const std::vector<CountRiffle::Count>& counts,
                                                     const std::optional<CodeTileRows>& shown);
// Where each tile of a count starts, from its first tile's leading edge.
std::vector<double> codeTileOffsets(const CountRiffle::Count& count, const CountRiffle::TileSize& measure);

// A heading of the table; a width of 0 fills what the others leave.
struct CodeHeading {
    std::string text;
    double width = 0;
    bool trailing = false;

    friend bool operator==(const CodeHeading&, const CodeHeading&) = default;
};

struct CodeCell {
    std::string text;
    CodeInk ink = CodeInk::muted;

    friend bool operator==(const CodeCell&, const CodeCell&) = default;
};

struct CodeRowFacts {
    // Its own column, only while some row names a file.
    std::optional<std::string> area;
    // The file text: the folder in the caption ink, then the name in white.
    std::string folder;
    std::string name;
    // Only while the card has line totals.
    std::optional<CodeCell> added;
    std::optional<CodeCell> removed;
    std::string spoken;

    friend bool operator==(const CodeRowFacts&, const CodeRowFacts&) = default;
};

struct CodeMoreFacts {
    std::string sentence;
    std::string link;
    std::string help;
    std::string spoken;

    friend bool operator==(const CodeMoreFacts&, const CodeMoreFacts&) = default;
};

struct TimelineCodeCardContent {
    std::string title;
    std::string commits;
    // The header read as one element.
    std::string headerSpoken;
    std::vector<CodeCountFacts> counts;
    bool hasPaths = false;
    bool hasLineCounts = false;
    std::vector<CodeHeading> headings;
    std::vector<CodeRowFacts> rows;
    std::optional<CodeMoreFacts> more;
    double bottomInset = 20;
    std::string caption;

    friend bool operator==(const TimelineCodeCardContent&, const TimelineCodeCardContent&) = default;
};
TimelineCodeCardContent timelineCodeCardContent(const TimelineEntry& entry, const TimelineCode& code);

} // namespace kestrove::app
