/*
 * Draws a track with a tinted capsule over the share done, and keeps the spoken name in step with
 * the counts. The drawn share is held apart from the input: apply stores the new input at once,
 * while an animation moves the share towards it and asks for a repaint at each step. Painting
 * reads the running animation, or the stored share when none runs.
 */
#include "Kestrove/Views/ProgressLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace kestrove::app {

namespace {

// The radius is half the shorter side, so a sliver keeps round ends: 3 high and 2 wide gives 1,
// any width from 3 up gives 1.5. No width draws nothing.
void fillProgressCapsule(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    if (rect.width() <= 0) return;
    QPainterPath capsule;
    const double radius = std::min(rect.height(), rect.width()) / 2;
    capsule.addRoundedRect(rect, radius, radius);
    painter.fillPath(capsule, colour);
}

} // namespace

double progressFillWidth(double done, std::int64_t total, double width)
{
    return width * progressFillShare(done, total);
}

double progressFillShare(double done, std::int64_t total)
{
    if (total == 0) return 0;
    return done / static_cast<double>(total);
}

// The starting share is read from input_, since the parameter has been moved from by then; input_
// must stay declared before shown_.
ProgressLine::ProgressLine(ProgressLineInput input, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), shown_(progressFillShare(static_cast<double>(input_.done), input_.total))
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(qt(Copy::Plan::progressSpoken(input_.done, input_.total, input_.noun)));
}

void ProgressLine::saysCountsOf(QWidget& text)
{
    // The guarded pointer makes the text readable again once the line is destroyed.
    AccessibleActions::on(text).hiddenWhile([line = QPointer<ProgressLine>(this), at = &text] {
        return line && line->isVisibleTo(at->window());
    });
}

void ProgressLine::apply(ProgressLineInput input)
{
    if (input == input_) return;
    // Mid-glide this is the share now on screen, so a new glide starts there: stopped at 0.4 on
    // the way to 0.75, it goes on from 0.4 without a jump.
    const double from = shown_;
    input_ = std::move(input);
    setAccessibleName(qt(Copy::Plan::progressSpoken(input_.done, input_.total, input_.noun)));
    if (glide_) glide_->stop();
    const double to = progressFillShare(static_cast<double>(input_.done), input_.total);
    // The fill glides on the list curve; Reduce Motion leaves the glide out.
    if (from == to || reducesMotion()) {
        shown_ = to;
        // Needed even when the share is unchanged, as the tint may be new.
        update();
        return;
    }
    glide_ = new QVariantAnimation(this);
    glide_->setStartValue(from);
    glide_->setEndValue(to);
    glide_->setDuration(durationMs(Animation::gentle()));
    glide_->setEasingCurve(easingCurve(Animation::gentle()));
    connect(glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shown_ = value.toDouble();
        update();
    });
    // The animation deletes itself when it stops, and the QPointer then clears.
    glide_->start(QAbstractAnimation::DeleteWhenStopped);
}

QSize ProgressLine::sizeHint() const { return {120, barHeight}; }

void ProgressLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, width(), barHeight);
    fillProgressCapsule(painter, bar, resolve(Tokens::Palette::hover, *this));
    // A stopped animation can linger until its deferred deletion, so its value counts only while
    // it runs.
    const double share = glide_ && glide_->state() == QAbstractAnimation::Running ? glide_->currentValue().toDouble() : shown_;
    fillProgressCapsule(painter, QRectF(0, 0, width() * share, barHeight),
                        resolve(input_.tint, *this));
}

} // namespace kestrove::app
