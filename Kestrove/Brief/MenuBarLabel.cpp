/*
 * Draws a mark with an optional count as an image, and plays a short turn in which the parts
 * squash and open again while the count swaps. setInputs may start a turn, a coroutine that steps
 * the scales in a shared state and calls the callback after each step; frame() then gives what to
 * draw. The state outlives the label while a turn sleeps, and its turn number lets a newer turn,
 * or the label's destruction, silence an older one.
 */
#include "Kestrove/Brief/MenuBarLabel.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyMenuBar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <chrono>
#include <cmath>

namespace kestrove::app {

// Only heights are squashed, about the middle line, so the width holds still while a number closes
// and opens. A count below 1 leaves the mark alone, with no gap after it.
MenuBarLabelLayout menuBarLabelLayout(const MenuBarLabelFrame& frame, const QFont& font)
{
    using L = MenuBarLabelLayout;
    MenuBarLabelLayout layout;
    const double markHeight = L::symbolSize * frame.kSquash;
    layout.mark = QRectF(0, (L::height - markHeight) / 2, L::symbolSize, markHeight);
    double width = L::symbolSize;
    if (frame.shown >= 1) {
        layout.text = QString::number(frame.shown);
        const QFontMetricsF metrics(font);
        const double textWidth = metrics.horizontalAdvance(layout.text);
        const double textHeight = metrics.height() * frame.countSquash;
        layout.number = QRectF(L::symbolSize + L::gap, L::height / 2 - textHeight / 2, textWidth, textHeight);
        width += L::gap + textWidth;
    }
    layout.width = std::ceil(width);
    return layout;
}

// Measuring and drawing must share this font. Its fixed-width digits keep the label's width from 8
// to 7; from 10 to 9 it loses a digit.
QFont menuBarLabelFont()
{
    return systemFont(13, QFont::Normal, FontDesign::monospaced);
}

QImage menuBarLabelImage(const MenuBarLabelFrame& frame, const QColor& ink, double pixelRatio)
{
    const QFont font = menuBarLabelFont();
    const auto layout = menuBarLabelLayout(frame, font);
    QImage image(QSize(static_cast<int>(std::ceil(layout.width * pixelRatio)),
                       static_cast<int>(std::ceil(MenuBarLabelLayout::height * pixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before the painter opens, everything below is drawn in points: 30 points
    // at ratio 2 fill 60 pixels.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // The mark is drawn whole and squashed by the transform, so that its letter squashes with it.
    if (layout.mark.height() > 0) {
        const double side = MenuBarLabelLayout::symbolSize;
        painter.save();
        painter.translate(layout.mark.center());
        painter.scale(1, frame.kSquash);
        const QRectF square(-side / 2, -side / 2, side, side);
        QPainterPath disc;
        disc.addEllipse(square);
        painter.drawPath(disc.subtracted(kGlyph(square.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12))));
        painter.restore();
    }
    if (!layout.text.isEmpty() && frame.countSquash > 0) {
        const QFontMetricsF metrics(font);
        painter.save();
        painter.translate(layout.number.left(), MenuBarLabelLayout::height / 2);
        painter.scale(1, frame.countSquash);
        painter.setFont(font);
        painter.setPen(ink);
        // Puts the text's middle on the translated origin, so it squashes about its centre: ascent
        // 12 and height 16 put the baseline 4 below.
        painter.drawText(QPointF(0, -metrics.height() / 2 + metrics.ascent()), layout.text);
        painter.restore();
    }
    return image;
}

// ---- Turns ------------------------------------------------------------------------------------------

struct MenuBarLabelState {
    MenuBarLabelInputs inputs;
    std::optional<std::int64_t> held;
    std::optional<std::int64_t> latest;
    double kSquash = 1;
    double countSquash = 1;
    std::int64_t turns = 0;
    bool turning = false;
    std::function<void()> changed;

    void notify() const
    {
        if (changed) changed();
    }
};

namespace {

// The scale of the turning parts at each step, 0.04 s apart; the number swaps at the fourth.
constexpr std::array<double, 6> menuBarTurnScales{0.7, 0.36, 0.1, 0.36, 0.7, 1.0};
constexpr std::size_t menuBarTurnSwapStep = 3;
constexpr auto menuBarTurnStep = std::chrono::milliseconds(40);

// A cancelled sleep does not stop the turn; only a newer turn does.
Task<void> menuBarTurnSleepUntil(TimePoint deadline)
{
    try {
        co_await sleepUntil(deadline);
    } catch (const Cancelled&) {
    }
}

Task<void> runMenuBarTurn(std::shared_ptr<MenuBarLabelState> state, std::int64_t number, bool mark, Duration delay)
{
    Executor* executor = currentExecutor();
    co_await menuBarTurnSleepUntil(executor->now() + delay);
    if (state->turns != number) co_return;
    // Decided after the delay, so a count that arrived meanwhile turns along with the mark, and
    // before the steps, because the swap empties held and the number must still open again. With
    // held and latest both 4, only the mark turns.
    const bool numberTurns = state->held && (!state->latest || *state->held != *state->latest);
    const TimePoint start = executor->now();
    for (std::size_t step = 0; step <= menuBarTurnScales.size(); ++step) {
        if (step > 0) {
            // Each step is timed from the start, so late wake-ups do not add up. Steps 0 to 5 fall
            // at 0 to 200 ms and the rest state at 240 ms.
            co_await menuBarTurnSleepUntil(start + menuBarTurnStep * static_cast<int>(step));
            if (state->turns != number) co_return;
        }
        if (step == menuBarTurnScales.size()) {
            state->kSquash = 1;
            state->countSquash = 1;
            state->turning = false;
        } else {
            if (mark) state->kSquash = menuBarTurnScales[step];
            if (numberTurns) state->countSquash = menuBarTurnScales[step];
            if (step == menuBarTurnSwapStep) state->held.reset();
        }
        state->notify();
    }
}

} // namespace

MenuBarLabel::MenuBarLabel(std::shared_ptr<Executor> executor, std::function<void()> changed)
    : executor_(std::move(executor)), state_(std::make_shared<MenuBarLabelState>())
{
    state_->changed = std::move(changed);
}

MenuBarLabel::~MenuBarLabel()
{
    // A turn still sleeping finds itself superseded and changes nothing more.
    state_->changed = nullptr;
    ++state_->turns;
}

void MenuBarLabel::setInputs(const MenuBarLabelInputs& inputs)
{
    const MenuBarLabelInputs old = state_->inputs;
    const bool first = !shown_;
    shown_ = true;
    state_->inputs = inputs;
    // The count goes first so that the old number is held for the hand-off to pick up: with 4 to 3
    // and a later hand-off in one call, the second turn takes over with 4 held, and both parts
    // turn once. First inputs are passed as unchanged, so nothing turns.
    if (first || old.count != inputs.count) countChanged(first ? inputs.count : old.count, inputs.count);
    if (!first && old.handedOffAt != inputs.handedOffAt) handedOffChanged(old.handedOffAt, inputs.handedOffAt);
    if (first || old != inputs) state_->notify();
}

const MenuBarLabelInputs& MenuBarLabel::inputs() const noexcept { return state_->inputs; }

MenuBarLabelFrame MenuBarLabel::frame() const
{
    return {state_->held.value_or(state_->inputs.count), state_->kSquash, state_->countSquash};
}

// Tells the new count at once, even while the old number is still held on show.
std::string MenuBarLabel::accessibilityLabel() const { return Copy::MenuBar::accessibilityLabel(state_->inputs.count); }

const std::optional<std::int64_t>& MenuBarLabel::held() const noexcept { return state_->held; }
const std::optional<std::int64_t>& MenuBarLabel::latest() const noexcept { return state_->latest; }
std::int64_t MenuBarLabel::turns() const noexcept { return state_->turns; }
bool MenuBarLabel::turning() const noexcept { return state_->turning; }

bool MenuBarLabel::moves() const { return state_->inputs.animates && !reducesMotion(); }

void MenuBarLabel::countChanged(std::int64_t from, std::int64_t to)
{
    state_->latest = to;
    if (from == to || !moves()) return;
    // A running turn is left to finish, since its swap shows the newest count. If 4 to 3 goes back
    // to 4 before the swap, 3 is held instead, so the swap still shows a change.
    if (!state_->turning) {
        startTurn(from, false, Duration::zero());
        return;
    }
    // Back to the number on show: the swap shows the number it left.
    if (state_->held && *state_->held == to) state_->held = from;
}

void MenuBarLabel::handedOffChanged(const std::optional<platform::Instant>& from,
                                    const std::optional<platform::Instant>& to)
{
    // Only a later time replacing an earlier one plays; a first time, a cleared one or a step back
    // does not.
    if (!from || !to || *to <= *from || !moves()) return;
    startTurn(frame().shown, true, std::chrono::milliseconds(300));
}

void MenuBarLabel::startTurn(std::int64_t from, bool mark, Duration delay)
{
    auto& state = *state_;
    // Raising the number retires a turn still running, which may have left the parts half
    // squashed, so the scales go back to 1.
    const std::int64_t number = ++state.turns;
    state.held = from;
    state.kSquash = 1;
    state.countSquash = 1;
    state.turning = true;
    spawn(executor_, runMenuBarTurn(state_, number, mark, delay));
}

} // namespace kestrove::app
