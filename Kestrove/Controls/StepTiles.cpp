#include "Kestrove/Controls/StepTiles.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/StepRiffle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace kestrove::app {
namespace {

std::vector<Character> wordCharacters(const std::optional<std::string>& word)
{
    return word ? characters(*word) : std::vector<Character>{};
}

} // namespace

StepTiles::StepTiles(Step step, bool hidden, QWidget* parent)
    : QWidget(parent)
    , step_(std::move(step))
    , hidden_(hidden)
    , shown_(wordCharacters(step_.word))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->setAlignment(Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    motion_ = new LayoutMotion(*this);
    // The line beside the tiles says the step in words.
    AccessibleActions::on(*this).hidden();
    layOut();
}

StepTiles::~StepTiles()
{
    stop();
}

void StepTiles::setRandom(UniformDraw uniform, Cascade::Draw draw)
{
    uniform_ = std::move(uniform);
    draw_ = std::move(draw);
}

bool StepTiles::still() const
{
    return flapMotionStill(*this);
}

void StepTiles::stop()
{
    for (auto& timer : cascade_) timer.cancel();
    cascade_.clear();
    riffling_.clear();
    endFade();
}

void StepTiles::endFade()
{
    // A fade still running ends where it was going.
    if (leaving_.isNull()) return;
    ++fadeGeneration_;
    leaving_ = QPixmap();
    leavingOpacity_ = 0;
    // Only the tiles that stood on the old row's: those that came fade in by the row's motion.
    for (std::size_t i = 0; i < std::min(fadingTiles_, tiles_.size()); ++i) setMotionLook(*tiles_[i], {});
    fadingTiles_ = 0;
    update();
}

void StepTiles::setHiddenTiles(bool hidden)
{
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    layOut();
}

void StepTiles::setStep(Step step)
{
    if (step == step_) return;
    step_ = std::move(step);
    stop();
    auto next = wordCharacters(step_.word);
    const bool isStill = still();
    if (isStill || hidden_ || next.empty()) {
        // Still rows are replaced, and a row left without a word lets its tiles go, in a fade.
        setShown(std::move(next), isStill || next.empty());
        return;
    }
    const double start = uniform_(StepRiffle::startJitter.lowerBound, StepRiffle::startJitter.upperBound);
    const auto& draw = draw_;
    const StepRiffle riffle(shown_, next, [&draw](const Character& shown, const Character& word) {
        return StepRiffle::pick(shown, word, draw);
    }, start);
    setShown(riffle.begins, false);
    const auto executor = motionExecutor(*this);
    QPointer<StepTiles> self(this);
    for (const auto& flip : riffle.flips) {
        const auto due = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(flip.at));
        cascade_.push_back(executor->postAfter(due, [self, flip] {
            if (!self || flip.index >= self->shown_.size()) return;
            self->shown_[flip.index] = flip.character;
            if (flip.lands) self->riffling_.erase(flip.index);
            else self->riffling_.insert(flip.index);
            self->layOut();
        }));
    }
    cascade_.push_back(executor->postAfter(
        std::chrono::duration_cast<Duration>(std::chrono::duration<double>(riffle.duration())), [self] {
            if (self) self->cascade_.clear();
        }));
}

void StepTiles::setShown(std::vector<Character> shown, bool fades)
{
    const bool replaced = shown != shown_;
    const std::size_t count = hidden_ ? 0 : shown.size();
    // The row as it stands fades out under the new one, which fades in, on the 0.12 s ease: where
    // both have tiles. A tile that goes fades where it stood and one that comes fades in, while the
    // row follows the curve to its new width and what stands beside it glides along.
    const bool crossFades = fades && replaced && isVisible() && !tiles_.empty();
    const std::size_t kept = std::min(count, tiles_.size());
    if (crossFades) {
        leaving_ = grab();
        leavingWidth_ = kept == 0 ? 0 : tiles_[kept - 1]->geometry().right() + 1;
    }
    const auto change = [&] {
        shown_ = std::move(shown);
        layOut();
    };
    if (count != tiles_.size())
        motion_->play(crossFades ? Animation::reducedMotion() : Animation::standard(), change);
    else
        change();
    if (!crossFades) return;
    const int generation = ++fadeGeneration_;
    fadingTiles_ = kept;
    for (std::size_t i = 0; i < kept; ++i) setMotionLook(*tiles_[i], {0, {}});
    leavingOpacity_ = 1;
    update();
    QPointer<StepTiles> self(this);
    animate(
        this, Animation::reducedMotion(), 0, 0, 1,
        [self, generation](double level) {
            if (!self || self->fadeGeneration_ != generation) return;
            for (std::size_t i = 0; i < std::min(self->fadingTiles_, self->tiles_.size()); ++i)
                setMotionLook(*self->tiles_[i], {level, {}});
            self->leavingOpacity_ = 1 - level;
            self->update();
        },
        [self, generation] {
            if (self && self->fadeGeneration_ == generation) self->endFade();
        });
}

void StepTiles::paintEvent(QPaintEvent*)
{
    if (leaving_.isNull() || leavingOpacity_ <= 0) return;
    QPainter painter(this);
    painter.setClipRect(0, 0, leavingWidth_, height());
    painter.setOpacity(leavingOpacity_);
    painter.drawPixmap(0, 0, leaving_);
}

void StepTiles::layOut()
{
    const std::size_t count = hidden_ ? 0 : shown_.size();
    while (tiles_.size() > count) {
        delete tiles_.back();
        tiles_.pop_back();
    }
    const bool isStill = still();
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= tiles_.size()) {
            auto* tile = new FlapTile(shown_[i], TileStyle::step(), StepRiffle::flipDuration, this);
            layout()->addWidget(tile);
            tiles_.push_back(tile);
        }
        tiles_[i]->setStill(isStill);
        tiles_[i]->setCharacter(shown_[i]);
        tiles_[i]->setDimmed(riffling_.contains(i));
    }
    updateGeometry();
}

void StepTiles::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Back on screen, the row shows the plain word.
    stop();
    shown_ = wordCharacters(step_.word);
    layOut();
}

} // namespace kestrove::app
