#pragma once

// Short texts on rows of split-flap tiles: a display that flips the tiles whose characters
// change, tile after tile, and its single tile.

#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Design/Character.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>


namespace kestrove::app {

class LayoutMotion;
class MotionFrames;

enum class FlapSize { card, small, medium, large, hero, sign, board };

// The tile measures of a size, in points.
struct FlapMeasures {
    double tileWidth = 0;
    double tileHeight = 0;
    double halfHeight = 0;
    double cornerRadius = 0;
    double gap = 0;
    std::string_view face;
    double points = 0;
    // The face follows the system's text size.
    bool scales = true;

    friend bool operator==(const FlapMeasures&, const FlapMeasures&) = default;
};
const FlapMeasures& measures(FlapSize size);
// FlapSize.font.
QFont flapFont(FlapSize size);

// ---- One tile and its flip ------------------------------------------------------------------------

namespace FlapFlip {

// The display's flip.
inline constexpr double displayDuration = 0.24;
// Under Reduce Motion or without split-flap motion a change cross-fades instead.
inline constexpr double crossFade = 0.12;

// The flaps `elapsed` seconds after a change: the upper flap falls from 0 to -90 degrees over the
// first half flip after the delay, then the lower flap lands from 90 to 0 with a slight bounce.
struct Angles {
    double fall = 0;
    double land = 90;
};
Angles anglesAt(double elapsed, double delay, double flipDuration);
// The flip is over and the tile rests on its new character.
double settlesAfter(double delay, double flipDuration);
// The falling flap is drawn above -89 degrees, the landing one below 89.
inline bool showsFall(double angle) { return angle > -89; }
inline bool showsLand(double angle) { return angle < 89; }

} // namespace FlapFlip

// One split-flap tile. Its flips play on the animation frames (MotionFrames.h).
class FlapCell final : public QWidget {
    Q_OBJECT

public:
    struct Options {
        double delay = 0;
        FlapSize size = FlapSize::small;
        bool accent = false;
        bool dimmed = false;
        double flipDuration = FlapFlip::displayDuration;
        std::optional<QColor> tint;
        std::optional<QFont> font;
    };

    explicit FlapCell(Character character, Options options, QWidget* parent = nullptr);
    ~FlapCell() override;

    // A change flips the tile (or cross-fades it); the first character is never flipped to.
    void setCharacter(Character character);
    // The character with a look of its own (a digit that lands on a dimmed letter): the face it
    // flips from keeps the look it was drawn with.
    void setCharacter(Character character, Options options);
    void setOptions(Options options);
    // The character and look at once: any flip or fade stops and the tile rests on it.
    void showAtOnce(Character character, Options options);
    const Character& character() const noexcept { return character_; }
    const Options& options() const noexcept { return options_; }

    // The flip's state.
    const Character& settled() const noexcept { return settled_; }
    const std::optional<Character>& incoming() const noexcept { return incoming_; }
    bool isFlipping() const noexcept { return incoming_.has_value(); }
    FlapFlip::Angles angles() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void settle();
    QColor ink(bool dimmed) const;

    Character character_;
    Options options_;
    Character settled_;
    // Whether the settled face, or the one that fades, was drawn dimmed: while a flip plays.
    bool settledDimmed_ = false;
    std::optional<Character> incoming_;
    // What a cross-fade fades out, and how far it is in.
    std::optional<Character> fading_;
    double fade_ = 1;
    MotionFrames* frames_ = nullptr;
};

// ---- The display -----------------------------------------------------------------------------------

namespace FlapLoading {

inline constexpr double period = 0.65;
// Reference date of the period count: 2001-01-01 00:00 UTC.
inline constexpr std::int64_t referenceUnixSeconds = 978307200;

// `length`, else the value's characters, at least 2.
std::size_t tileCount(std::string_view value, std::optional<std::size_t> length);
// Whole periods between the reference date and `instant`.
std::int64_t periodAt(std::chrono::system_clock::time_point instant);
// Tile i shows the flap characters at (7 k + 13 i) mod 33.
std::vector<Character> characters(std::size_t count, std::int64_t period);

} // namespace FlapLoading

struct FlapDisplayContent {
    std::string value;
    std::optional<std::size_t> length;
    bool zeroPad = false;
    FlapSize size = FlapSize::small;
    std::set<std::size_t> accentCells;
    bool loading = false;
    bool dimmed = false;
    std::string label;
    std::optional<std::string> spoken;
};

// What a display's tiles show; `period` counts the loading riffle's redraws.
struct FlapDisplayTiles {
    std::vector<Character> characters;
    double stagger = 0;
    bool dimmed = false;
    // The loading riffle redraws every 0.65 s.
    bool riffles = false;

    friend bool operator==(const FlapDisplayTiles&, const FlapDisplayTiles&) = default;
};
FlapDisplayTiles flapDisplayTiles(const FlapDisplayContent& content, bool reduceMotion, std::int64_t period);
// The display's accessibility value.
std::string flapAccessibleValue(const FlapDisplayContent& content);

class FlapDisplay final : public QWidget {
    Q_OBJECT

public:
    explicit FlapDisplay(FlapDisplayContent content, QWidget* parent = nullptr);
    ~FlapDisplay() override;

    void setContent(FlapDisplayContent content);
    void setValue(std::string value);
    const FlapDisplayContent& content() const noexcept { return content_; }
    const std::vector<FlapCell*>& cells() const noexcept { return cells_; }
    // The characters the tiles are given.
    std::vector<Character> shown() const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void scheduleRiffle();

    FlapDisplayContent content_;
    std::vector<FlapCell*> cells_;
    LayoutMotion* motion_ = nullptr;
    std::int64_t period_ = 0;
    TimerHandle riffle_;
};

} // namespace kestrove::app
