/*
 * Plays a row of split-flap tiles towards a text on timers. Showing the widget starts a run: a
 * short random wait, then a plan of flips worked out in full beforehand, then one timer per flip
 * and one more for the end. The end timer reports the landing and, where refreshes are on, sets
 * the wait for the next riffle. Where motion is still or no cascade is wanted, the text lands at
 * once without timers. Hiding, destruction and restarting cancel through one timer list.
 */
#include "Kestrove/Controls/CascadingTiles.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Design/FlapPlan.h"
#include "KestroveKit/Design/StepRiffle.h"

#include <QHBoxLayout>
#include <QPointer>

#include <algorithm>
#include <random>

namespace kestrove::app {
namespace {

// One engine per thread, seeded on first use, so draws need no lock.
std::mt19937& engine()
{
    thread_local std::mt19937 random{std::random_device{}()};
    return random;
}

Duration seconds(double value)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(std::max(0.0, value)));
}

} // namespace

double uniformDraw(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(engine());
}

namespace Cascade {

// `count` must be at least 1: for 0 the upper bound would wrap round to the largest size_t.
std::size_t drawIndex(std::size_t count)
{
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine());
}

std::size_t letters(std::size_t index, bool refresh)
{
    return refresh ? 2 : index % 4 + 3;
}

// Position 2 cascading in starts at 0.10 and takes five letters, at 0.10, 0.19, 0.28, 0.37 and
// 0.46, then lands at 0.55. A refresh riffles even a position that already shows its target.
std::vector<Flip> plan(const std::vector<Character>& text, const std::vector<Character>& shown, bool refresh,
                       const Draw& draw)
{
    const auto& alphabet = StepRiffle::alphabet();
    std::vector<Flip> flips;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const double base = positionStep * static_cast<double>(i);
        const Character before = i < shown.size() ? shown[i] : Character(" ");
        const Character& target = text[i];
        if (target.isBlank()) {
            // A blank target takes a single flip with no letters before it, and none if the
            // position is already blank.
            if (!before.isBlank()) flips.push_back({base, i, target});
            continue;
        }
        const std::size_t k = letters(i, refresh);
        Character previous = before;
        for (std::size_t j = 0; j < k; ++j) {
            Character letter;
            // Each letter differs from the one before, so every flip shows a change, and from the
            // target, so the landing does too. A `draw` that keeps giving a rejected index never
            // leaves this loop.
            do {
                letter = alphabet[draw(alphabet.size())];
            } while (letter == previous || letter == target);
            flips.push_back({base + letterStep * static_cast<double>(j), i, letter});
            previous = letter;
        }
        flips.push_back({base + letterStep * static_cast<double>(k), i, target});
    }
    // The sort must be stable to keep equal times in position order; runPlan also takes the last
    // flip's time as the run's end.
    std::stable_sort(flips.begin(), flips.end(), [](const Flip& a, const Flip& b) { return a.at < b.at; });
    return flips;
}

} // namespace Cascade

CascadingTiles::CascadingTiles(std::string text, bool cascadesIn, TileSize size, bool refreshes,
                               std::function<void()> onLanded, QWidget* parent)
    : QWidget(parent)
    , text_(characters(text))
    , cascadesIn_(cascadesIn)
    , size_(size)
    , refreshes_(refreshes)
    , onLanded_(std::move(onLanded))
    , shown_(cascadesIn ? std::vector<Character>(text_.size(), Character(" ")) : text_)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->setAlignment(Qt::AlignVCenter);
    layOut();
    watchMotion(*this, [this] {
        // A change of the still rule restarts the run.
        if (isVisible() && lastStill_ != still()) start();
    });
}

CascadingTiles::~CascadingTiles()
{
    cancel();
}

void CascadingTiles::setRandom(UniformDraw uniform, Cascade::Draw draw)
{
    uniform_ = std::move(uniform);
    draw_ = std::move(draw);
}

bool CascadingTiles::still() const
{
    return flapMotionStill(*this);
}

// Leaves `tiles_` as long as `shown_`, which setShown relies on when it indexes both. Tiles
// already there are updated in place.
void CascadingTiles::layOut()
{
    auto* row = layout();
    while (tiles_.size() > shown_.size()) {
        delete tiles_.back();
        tiles_.pop_back();
    }
    const bool isStill = still();
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (i < tiles_.size()) {
            tiles_[i]->setStill(isStill);
            tiles_[i]->setCharacter(shown_[i]);
            continue;
        }
        auto* tile = new FlapTile(shown_[i], TileStyle::of(size_), Cascade::flipDuration, this);
        tile->setStill(isStill);
        row->addWidget(tile);
        tiles_.push_back(tile);
    }
}

// A later show cascades again from the letters then standing, not from blanks, and reports its
// landing again.
void CascadingTiles::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    start();
}

void CascadingTiles::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    cancel();
}

void CascadingTiles::cancel()
{
    for (auto& timer : timers_) timer.cancel();
    timers_.clear();
}

TimerHandle CascadingTiles::after(double delay, std::function<void()> fn)
{
    return motionExecutor(*this)->postAfter(seconds(delay), std::move(fn));
}

void CascadingTiles::start()
{
    cancel();
    const bool isStill = still();
    lastStill_ = isStill;
    for (auto* tile : tiles_) tile->setStill(isStill);
    // The landing is reported before start() returns here, and no refresh wait is set.
    if (isStill || !cascadesIn_) {
        shown_ = text_;
        layOut();
        if (onLanded_) onLanded_();
        return;
    }
    // The pointer turns null when the widget is destroyed, so a late callback does nothing.
    QPointer<CascadingTiles> self(this);
    timers_.push_back(after(uniform_(0, Timing::startJitter), [self] {
        if (self) self->runPlan(false);
    }));
}

void CascadingTiles::runPlan(bool refresh)
{
    timers_.clear();
    if (shown_.size() < text_.size()) {
        shown_.resize(text_.size(), Character(" "));
        layOut();
    }
    const auto flips = Cascade::plan(text_, shown_, refresh, draw_);
    // Every flip is due from this one start, so late timers do not add up.
    QPointer<CascadingTiles> self(this);
    for (const auto& flip : flips) {
        timers_.push_back(after(flip.at, [self, flip] {
            if (self) self->setShown(flip.index, flip.character);
        }));
    }
    // A blank text over blank tiles gives no flips; the end is then due at 0 and the landing is
    // still reported.
    const double end = flips.empty() ? 0 : flips.back().at;
    timers_.push_back(after(end, [self, refresh] {
        if (!self) return;
        // Only the cascade reports a landing, not the refreshes after it.
        if (!refresh && self->onLanded_) self->onLanded_();
        if (self->refreshes_) self->waitForRefresh();
        else self->timers_.clear();
    }));
}

// The wait counts from the end of the last run, and runPlan(true) leads back here, so refreshes go
// on until cancel().
void CascadingTiles::waitForRefresh()
{
    timers_.clear();
    QPointer<CascadingTiles> self(this);
    timers_.push_back(after(uniform_(Timing::refreshLow, Timing::refreshHigh), [self] {
        if (self) self->runPlan(true);
    }));
}

void CascadingTiles::setShown(std::size_t index, Character character)
{
    if (index >= shown_.size()) return;
    // Copied here before the next line moves the character away.
    shown_[index] = character;
    tiles_[index]->setCharacter(std::move(character));
}

DepartureBoardStatus::DepartureBoardStatus(bool cascadesIn, const std::string& label, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    tiles_ = new CascadingTiles(joined(FlapSequence::cells(label)), cascadesIn, TileSize::status, true, {}, this);
    row->addWidget(tiles_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString::fromStdString(label));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

} // namespace kestrove::app
