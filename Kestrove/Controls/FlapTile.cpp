/*
 * Shows one character and flips to the next when setCharacter changes it. flips_ counts the
 * changes, and progress() climbs to it from one less while frames_ plays. paintEvent turns the gap
 * between the two into a phase, the phase into a flap angle, and draws through FlapFace. At rest
 * the two are equal, so the same path paints the settled tile.
 */
#include "Kestrove/Controls/FlapTile.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/FlapFace.h"
#include "Kestrove/Controls/MotionFrames.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrove::app {
namespace {

namespace P = Tokens::Palette;

constexpr ThemedColor white6{RGBA{"#FFFFFF", 0.06}, RGBA{"#FFFFFF", 0.06}};
constexpr ThemedColor white8{RGBA{"#FFFFFF", 0.08}, RGBA{"#FFFFFF", 0.08}};
constexpr ThemedColor black60{RGBA{"#000000", 0.6}, RGBA{"#000000", 0.6}};

QFont monospaced(double points, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Whole pixels, so 9.5 becomes 10; Qt needs a size above zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
    font.setWeight(weight);
    return font;
}

} // namespace

const TileStyle& TileStyle::of(TileSize size)
{
    static const TileStyle status{{10, 14}, monospaced(9.5, QFont::DemiBold), P::flapFace, P::flapFaceDim, P::flapSeam, white6};
    static const TileStyle mark{{13, 18}, monospaced(11, QFont::Bold), P::flapFace, P::flapFaceDim, P::flapSeam, white6};
    return size == TileSize::status ? status : mark;
}

const TileStyle& TileStyle::step()
{
    // The step tiles stand on the mark fill.
    static const TileStyle style{{13, 18}, monospaced(11, QFont::Bold), P::pairTile, P::pairTile, black60, white8};
    return style;
}

namespace TileFace {

double phase(double progress, double target)
{
    // With a target of 3, a progress of 2.25 gives 0.25.
    return std::clamp(progress - target + 1, 0.0, 1.0);
}

// Phase 0.25 gives the old upper half at -45 degrees, darkened by 0.09; 0.75 gives the new lower
// half at 45. At 0.5 the flap is edge-on, which hides the swap.
Flap flap(double phase)
{
    if (phase < 0.5) {
        const double p = 2 * phase;
        return {true, -90 * p, 0.18 * p};
    }
    const double p = 2 * (1 - phase);
    return {false, 90 * p, 0.18 * p};
}

} // namespace TileFace

// from_ is declared before to_, so it copies the character before to_ moves it away. The style is
// kept by address and must outlive the tile.
FlapTile::FlapTile(Character character, const TileStyle& style, double flip, QWidget* parent)
    : QWidget(parent)
    , style_(&style)
    , flip_(flip)
    , from_(character)
    , to_(std::move(character))
{
    setFixedSize(sizeHint());
    frames_ = MotionFrames::repainting(*this);
}

FlapTile::~FlapTile() = default;

void FlapTile::setCharacter(Character character)
{
    if (character == to_) return;
    // A call during a flip drops the rest of it: the character it was turning to becomes the old
    // one.
    from_ = std::exchange(to_, std::move(character));
    flips_ += 1;
    // still_ is read only here, so setStill leaves a running flip alone. Requiring flip_ above
    // zero also guards the division in progress().
    animating_ = !still_ && flip_ > 0;
    if (animating_) {
        frames_->play(flip_, [this] {
            animating_ = false;
            update();
        });
    } else {
        frames_->halt();
    }
    update();
}

void FlapTile::setDimmed(bool dimmed)
{
    if (dimmed_ == dimmed) return;
    dimmed_ = dimmed;
    update();
}

double FlapTile::progress() const
{
    if (!animating_) return flips_;
    // Linear over one flip, from where the last flip began.
    return flips_ - 1 + std::clamp(frames_->elapsed() / flip_, 0.0, 1.0);
}

QSize FlapTile::sizeHint() const
{
    // The extra row holds the shadow: a 10 by 14 tile takes 10 by 15.
    return {static_cast<int>(std::ceil(style_->size.width())), static_cast<int>(std::ceil(style_->size.height())) + 1};
}

void FlapTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FlapFace face;
    face.box = QRectF(QPointF(0, 0), style_->size);
    face.radius = 2;
    face.font = style_->font;
    face.ink = resolve(P::flapText, *this);
    face.ink.setAlphaF(dimmed_ ? 0.5f : 1.0f);
    face.top = resolve(style_->top, *this);
    face.bottom = resolve(style_->bottom, *this);
    face.seam = resolve(style_->seam, *this);
    face.edge = resolve(style_->edge, *this);
    face.seamHeight = 1 / std::max(1.0, devicePixelRatioF());

    const double t = TileFace::phase(progress(), flips_);
    face.drawShadow(painter);
    face.clipToTile(painter);
    // Both lie behind the flap: the new upper half is bared as the old one falls, and the old
    // lower half stays until the new one covers it.
    face.drawHalf(painter, to_.text, true, face.top);
    face.drawHalf(painter, from_.text, false, face.bottom);
    // At rest the flap lies flat as the new character's lower half.
    const auto moving = TileFace::flap(t);
    face.drawTurned(painter, moving.upperOfFrom ? from_.text : to_.text, moving.upperOfFrom, moving.degrees, 0.3,
                    moving.darken);
    face.drawSeamAndEdge(painter);
}

} // namespace kestrove::app
