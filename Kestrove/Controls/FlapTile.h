#pragma once

// Small split-flap tiles for short words: one tile whose upper flap falls when its character
// changes, and the styles of the status, mark and step tiles.

#include "KestroveKit/Design/Character.h"
#include "KestroveKit/Design/RGBA.h"

#include <QFont>
#include <QSizeF>
#include <QWidget>


namespace kestrove::app {

class MotionFrames;

enum class TileSize { status, mark };

struct TileStyle {
    QSizeF size;
    QFont font;
    ThemedColor top;
    ThemedColor bottom;
    ThemedColor seam;
    ThemedColor edge;

    static const TileStyle& of(TileSize size);
    // Made once, shared by every step tile.
    static const TileStyle& step();
};

namespace TileFace {

// Where the current flip stands: 0 as it starts, 1 at rest.
double phase(double progress, double target);

// The moving flap at a phase: the upper half of the old character falling in the first half,
// the lower half of the new one coming down in the second.
struct Flap {
    bool upperOfFrom = true;
    double degrees = 0;
    // How much darker than the face.
    double darken = 0;

    friend bool operator==(const Flap&, const Flap&) = default;
};
Flap flap(double phase);

} // namespace TileFace

// One tile. Its flips play on the animation frames (MotionFrames.h).
class FlapTile final : public QWidget {
    Q_OBJECT

public:
    // `flip` in seconds: 0.09 in cascading rows, 0.08 for step words.
    FlapTile(Character character, const TileStyle& style, double flip, QWidget* parent = nullptr);
    ~FlapTile() override;

    // Starts a flip from the character flipped to last; none when still.
    void setCharacter(Character character);
    void setStill(bool still) { still_ = still; }
    void setDimmed(bool dimmed);

    const Character& character() const noexcept { return to_; }
    const Character& from() const noexcept { return from_; }
    bool dimmed() const noexcept { return dimmed_; }
    double flips() const noexcept { return flips_; }
    // The animated copy of flips() at the frame played last.
    double progress() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TileStyle* style_;
    double flip_;
    bool still_ = false;
    bool dimmed_ = false;
    Character from_;
    Character to_;
    double flips_ = 0;
    bool animating_ = false;
    MotionFrames* frames_ = nullptr;
};

} // namespace kestrove::app
