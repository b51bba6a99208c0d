/*
 * Shows short texts on rows of tiles that flip, or cross-fade, from one character to the next.
 * flapDisplayTiles turns the content into characters, and the display's refresh hands each tile
 * its own with a delay that grows along the row. A tile keeps the character it leaves apart from
 * the one coming in, and painting turns elapsed time into flap angles. While content loads, a
 * timer that posts itself again steps a period count, from which the next letters are computed.
 */
#include "Kestrove/Controls/FlapDisplay.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/FlapFace.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/MotionFrames.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Design/FlapPlan.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kestrove::app {
namespace {

// Rows stand in the order of FlapSize, which measures() uses as the index, so a new size needs its
// row at the same place.
constexpr std::array<FlapMeasures, 7> sizeTable{{
    {14, 20, 10, 3, 2, "HaasGrotTextTrial-75Bold", 12, true},
    {15, 22, 11, 3, 2, "HaasGrotTextTrial-75Bold", 14, true},
    {22, 32, 16, 4, 2.5, "HaasGrotTextTrial-75Bold", 21, true},
    {32, 46, 23, 5, 3, "HelveticaNowText-Black", 31, true},
    {44, 62, 31, 6, 4, "HelveticaNowText-Black", 43, true},
    {42, 56, 28, 5, 4, "HaasGrotTextTrial-75Bold", 36, false},
    {34, 46, 23, 3, 4, "HaasGrotTextTrial-75Bold", 28, true},
}};

// The upper flap falls accelerating.
constexpr Tokens::Motion::Curve fallCurve{0.55, 0, 0.75, 0.2};
// Below 1 the landing flap swings past flat and back; at 1 spring() would divide by zero, so this
// has to stay under it.
constexpr double landDamping = 0.72;

// A spring from 1 to 0 with no starting speed: `response` seconds per swing, damped by `damping`.
double spring(double t, double response, double damping)
{
    if (t <= 0) return 1;
    const double omega = 2 * std::numbers::pi / response;
    const double decay = std::exp(-damping * omega * t);
    const double damped = omega * std::sqrt(1 - damping * damping);
    return decay * (std::cos(damped * t) + damping * omega / damped * std::sin(damped * t));
}

} // namespace

const FlapMeasures& measures(FlapSize size)
{
    return sizeTable.at(static_cast<std::size_t>(size));
}

QFont flapFont(FlapSize size)
{
    const auto& m = measures(size);
    QFont font = brandFont(m.face, m.points);
    // A Black face that came back under another family name gets its weight set explicitly.
    if (m.face.find("Black") != std::string_view::npos && font.family() != QString::fromUtf8(m.face.data(), static_cast<qsizetype>(m.face.size())))
        font.setWeight(QFont::Black);
    return font;
}

// ---- One tile ----------------------------------------------------------------------------------

namespace FlapFlip {

Angles anglesAt(double elapsed, double delay, double flipDuration)
{
    const double half = flipDuration / 2;
    const double since = elapsed - delay;
    if (since <= 0 || half <= 0) return {};
    if (since < half) return {-90 * fallCurve.value(since / half), 90};
    return {-90, 90 * spring(since - half, 1.5 * half, landDamping)};
}

double settlesAfter(double delay, double flipDuration)
{
    // The spring dies away without an end of its own, so this cuts it: a 0.24 s flip ends at 0.288
    // s, with the flap within 2 degrees of flat.
    return std::max(0.0, delay) + 1.2 * flipDuration;
}

} // namespace FlapFlip

// Members are initialised in the order they are declared, so settled_ copies the character already
// moved into character_, not the emptied parameter.
FlapCell::FlapCell(Character character, Options options, QWidget* parent)
    : QWidget(parent)
    , character_(std::move(character))
    , options_(std::move(options))
    , settled_(character_)
    , settledDimmed_(options_.dimmed)
{
    setFixedSize(sizeHint());
    frames_ = MotionFrames::repainting(*this);
}

FlapCell::~FlapCell() = default;

void FlapCell::setOptions(Options options)
{
    options_ = std::move(options);
    settledDimmed_ = options_.dimmed;
    setFixedSize(sizeHint());
    update();
}

void FlapCell::showAtOnce(Character character, Options options)
{
    setOptions(std::move(options));
    character_ = std::move(character);
    // A fade still running would go on drawing the face it took away.
    stopAnimations(*this);
    fading_.reset();
    fade_ = 1;
    settle();
}

// The old dimming is read before setOptions replaces it and put back last, because setOptions and
// the one-argument setCharacter both write settledDimmed_. With the same character only the look
// changes, at once.
void FlapCell::setCharacter(Character character, Options options)
{
    const bool dimmed = options_.dimmed;
    setOptions(std::move(options));
    if (character == character_) return;
    setCharacter(std::move(character));
    settledDimmed_ = dimmed;
}

// character_ is the goal at once, while a flip keeps the face it leaves in settled_. If C arrives
// on the way from A to B, the rest of that flip is dropped and the tile goes from B to C.
void FlapCell::setCharacter(Character character)
{
    if (character == character_) return;
    settledDimmed_ = options_.dimmed;
    Character old = std::exchange(character_, std::move(character));
    frames_->halt();
    if (flapMotionStill(*this)) {
        fading_ = incoming_ ? *incoming_ : settled_;
        settled_ = character_;
        incoming_.reset();
        // One fade a tile: the running one, left on, would set this one's progress and at its end
        // take away the face this one fades out.
        stopAnimations(*this);
        QPointer<FlapCell> cell(this);
        animate(this, Animation::reducedMotion(), 0, 0, 1, [cell](double progress) {
            if (!cell) return;
            cell->fade_ = progress;
            if (progress >= 1) cell->fading_.reset();
            cell->update();
        });
        return;
    }
    settled_ = std::move(old);
    incoming_ = character_;
    frames_->play(FlapFlip::settlesAfter(options_.delay, options_.flipDuration), [this] { settle(); });
    update();
}

// Ends a flip whether its frames ran out, showAtOnce replaced it or the tile was hidden. With
// incoming_ empty, both halves are painted from settled_.
void FlapCell::settle()
{
    settled_ = character_;
    settledDimmed_ = options_.dimmed;
    incoming_.reset();
    frames_->halt();
    update();
}

FlapFlip::Angles FlapCell::angles() const
{
    if (!incoming_) return {};
    return FlapFlip::anglesAt(frames_->elapsed(), options_.delay, options_.flipDuration);
}

QSize FlapCell::sizeHint() const
{
    const auto& m = measures(options_.size);
    return {static_cast<int>(std::ceil(m.tileWidth)), static_cast<int>(std::ceil(m.tileHeight)) + 1};
}

QColor FlapCell::ink(bool dimmed) const
{
    QColor colour = options_.tint ? *options_.tint
                                  : resolve(options_.accent ? Tokens::Palette::flapAccentText : Tokens::Palette::flapText, *this);
    if (dimmed) colour.setAlphaF(colour.alphaF() * 0.5f);
    return colour;
}

void FlapCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto& m = measures(options_.size);
    FlapFace face;
    face.box = QRectF(0, 0, m.tileWidth, m.tileHeight);
    face.radius = m.cornerRadius;
    face.font = options_.font ? *options_.font : flapFont(options_.size);
    face.top = resolve(Tokens::Palette::flapFace, *this);
    face.bottom = resolve(Tokens::Palette::flapFaceDim, *this);
    face.seam = resolve(Tokens::Palette::flapSeam, *this);
    face.seamHeight = 1;
    face.edge = QColor(255, 255, 255, 15);
    // What it flips or fades from, in the ink it was drawn with.
    FlapFace former = face;
    former.ink = ink(settledDimmed_);
    face.ink = ink(options_.dimmed);

    // The fixed upper half already carries the new character, covered by the old flap until that
    // falls; the fixed lower half keeps the old one until the new flap lands on it.
    const Character& upper = incoming_ ? *incoming_ : settled_;
    face.drawShadow(painter);
    face.clipToTile(painter);
    if (fading_ && fade_ < 1) {
        painter.setOpacity(1 - fade_);
        former.drawHalf(painter, fading_->text, true, face.top);
        former.drawHalf(painter, fading_->text, false, face.bottom);
        painter.setOpacity(fade_);
    }
    face.drawHalf(painter, upper.text, true, face.top);
    (incoming_ ? former : face).drawHalf(painter, settled_.text, false, face.bottom);
    painter.setOpacity(1);
    if (incoming_) {
        const auto now = angles();
        // During the delay the fall is 0, so the old flap lies flat over the new character and the
        // tile looks unchanged. The fall is -90 while the other flap lands, so the two are never
        // drawn together.
        if (FlapFlip::showsFall(now.fall)) former.drawTurned(painter, settled_.text, true, now.fall, 0.45, 0);
        if (FlapFlip::showsLand(now.land)) face.drawTurned(painter, incoming_->text, false, now.land, 0.45, 0);
    }
    face.drawSeamAndEdge(painter);
}

void FlapCell::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // No frames are played unseen: the tile rests on its character, as it would be seen again.
    if (incoming_) settle();
}

// ---- The display -----------------------------------------------------------------------------------

namespace FlapLoading {

std::size_t tileCount(std::string_view value, std::optional<std::size_t> length)
{
    if (length) return *length;
    // Qualified, because the plain name would find this namespace's own characters(count, period).
    return std::max<std::size_t>(2, kestrove::characters(value).size());
}

std::int64_t periodAt(std::chrono::system_clock::time_point instant)
{
    const double seconds = std::chrono::duration<double>(instant.time_since_epoch()).count() -
                           static_cast<double>(referenceUnixSeconds);
    // Rounding down, not towards zero, keeps periods even across the reference date: 1.4 s after
    // it gives 2, and 0.1 s before it gives -1.
    return static_cast<std::int64_t>(std::floor(seconds / period));
}

std::vector<Character> characters(std::size_t count, std::int64_t period)
{
    const auto& alphabet = FlapSequence::alphabet();
    const auto size = static_cast<std::int64_t>(alphabet.size());
    std::vector<Character> tiles;
    tiles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A negative period leaves a negative remainder, so the size is added and the remainder
        // taken again. With 33 characters, tile 3 in period 5 gets 35 + 39 = 74, index 8; tile 0
        // in period -1 gets -7, index 26.
        const std::int64_t at = ((7 * period + 13 * static_cast<std::int64_t>(i)) % size + size) % size;
        tiles.push_back(alphabet[static_cast<std::size_t>(at)]);
    }
    return tiles;
}

} // namespace FlapLoading

// Loading overrides the content's own look: dimmed and zeroPad are not read, and the value matters
// only for the number of tiles when no length is given.
FlapDisplayTiles flapDisplayTiles(const FlapDisplayContent& content, bool reduceMotion, std::int64_t period)
{
    FlapDisplayTiles tiles;
    if (content.loading) {
        const auto count = FlapLoading::tileCount(content.value, content.length);
        tiles.characters = reduceMotion ? std::vector<Character>(count, Character("\u2013"))
                                        : FlapLoading::characters(count, period);
        tiles.dimmed = true;
        tiles.riffles = !reduceMotion;
    } else {
        tiles.characters = FlapSequence::cells(content.value, content.length, content.zeroPad);
        tiles.dimmed = content.dimmed;
    }
    tiles.stagger = FlapSequence::stagger(tiles.characters.size());
    return tiles;
}

std::string flapAccessibleValue(const FlapDisplayContent& content)
{
    if (content.loading) return "Loading";
    return content.spoken.value_or(content.value);
}

// refresh() uses the row, motion_ and period_, so all three are in place before it. The riffle
// waits for showEvent.
FlapDisplay::FlapDisplay(FlapDisplayContent content, QWidget* parent) : QWidget(parent), content_(std::move(content))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignVCenter);
    // The tiles stand where the row puts them; a row that moves as it takes its new width (one
    // kept at its owner's trailing edge) carries them along.
    motion_ = new LayoutMotion(*this, {.ownFrame = true});
    period_ = FlapLoading::periodAt(std::chrono::system_clock::now());
    refresh();
}

FlapDisplay::~FlapDisplay()
{
    riffle_.cancel();
}

void FlapDisplay::setContent(FlapDisplayContent content)
{
    const bool wasLoading = content_.loading;
    content_ = std::move(content);
    // The clock is read only when loading begins; content set during loading keeps the period the
    // riffle has reached.
    if (content_.loading && !wasLoading) period_ = FlapLoading::periodAt(std::chrono::system_clock::now());
    refresh();
    if (content_.loading != wasLoading) scheduleRiffle();
}

void FlapDisplay::setValue(std::string value)
{
    auto content = content_;
    content.value = std::move(value);
    setContent(std::move(content));
}

std::vector<Character> FlapDisplay::shown() const
{
    std::vector<Character> characters;
    for (const auto* cell : cells_) characters.push_back(cell->character());
    return characters;
}

void FlapDisplay::refresh()
{
    const auto tiles = flapDisplayTiles(content_, reducesMotion(), period_);
    const QSize hinted = sizeHint();
    auto* row = static_cast<QHBoxLayout*>(layout());
    // A box layout's spacing set again invalidates it, and its next pass asks the parent for
    // another: a riffle's new characters would cost the window a layout pass each.
    if (const int gap = static_cast<int>(std::lround(measures(content_.size).gap)); row->spacing() != gap)
        row->setSpacing(gap);
    // Holds refresh()'s locals by reference, so it has to run before refresh() returns. Tiles
    // leave from the end, so those that stay keep their index and flip from what they showed.
    const auto retile = [&] {
        while (cells_.size() > tiles.characters.size()) {
            delete cells_.back();
            cells_.pop_back();
        }
        for (std::size_t i = 0; i < tiles.characters.size(); ++i) {
            FlapCell::Options options;
            options.delay = static_cast<double>(i) * tiles.stagger;
            options.size = content_.size;
            options.accent = content_.accentCells.contains(i);
            options.dimmed = tiles.dimmed;
            if (i < cells_.size()) {
                // A riffle letter that ends the loading falls as dim as it stood.
                cells_[i]->setCharacter(tiles.characters[i], options);
            } else {
                auto* cell = new FlapCell(tiles.characters[i], options, this);
                row->addWidget(cell);
                cells_.push_back(cell);
            }
        }
        if (sizeHint() != hinted) updateGeometry();
    };
    // A tile that goes fades where it stood and one that comes fades in, while the row follows
    // the curve to its new width and the tiles that stay glide along with it.
    if (tiles.characters.size() != cells_.size())
        motion_->play(Animation::standard(), retile);
    else
        retile();
    setAccessibleName(QString::fromStdString(content_.label));
    // One element: its label, and the value or "Loading"; the tiles are not read one by one.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText,
                                            QString::fromStdString(flapAccessibleValue(content_)));
    if (sizeHint() != hinted) updateGeometry();
}

// Each timer posts the next, so the chain ends when loading stops, the display hides or motion is
// reduced. Cancelling first keeps a call from setContent or showEvent from starting a second chain
// beside it.
void FlapDisplay::scheduleRiffle()
{
    riffle_.cancel();
    if (!content_.loading || !isVisible() || reducesMotion()) return;
    const auto every = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(FlapLoading::period));
    riffle_ = motionExecutor(*this)->postAfter(every, [display = QPointer<FlapDisplay>(this)] {
        if (!display) return;
        // Counted up, not read from the clock, so each redraw moves every tile 7 places on even
        // when a timer comes late.
        ++display->period_;
        display->refresh();
        display->scheduleRiffle();
    });
}

// The gap is rounded as refresh() rounds the row's spacing, so the two agree. Five medium tiles
// take 5 * 22 + 4 * 3 = 122, as 2.5 rounds to 3; no tiles give 0.
QSize FlapDisplay::sizeHint() const
{
    const auto& m = measures(content_.size);
    const auto count = static_cast<double>(cells_.size());
    const double width = count * m.tileWidth + std::max(0.0, count - 1) * std::lround(m.gap);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(m.tileHeight)) + 1};
}

void FlapDisplay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loading that was set while the display was hidden posted no timer, so its riffle starts
    // here.
    scheduleRiffle();
}

void FlapDisplay::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    riffle_.cancel();
}

} // namespace kestrove::app
