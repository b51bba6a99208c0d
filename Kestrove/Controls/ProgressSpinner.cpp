#include "Kestrove/Controls/ProgressSpinner.h"

#include "Kestrove/Controls/UpdateThroughLooks.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Copy/CopyProgress.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace kestrove::app {

ProgressSpinner::ProgressSpinner(double size, QWidget* parent) : QWidget(parent), size_(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(1000);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        turn_ = value.toDouble();
        updateThroughLooks(*this);
    });
    AccessibleActions::on(*this)
        .readAs(QAccessible::ProgressBar)
        .named([] { return qt(Copy::Progress::loading); })
        .busyWhile([this] { return turning(); })
        .hiddenWhile([this] { return resting_ || saidByShown() != nullptr; });
}

void ProgressSpinner::saidBy(QWidget& words)
{
    saidBy_ = &words;
}

QWidget* ProgressSpinner::saidByShown() const
{
    return saidBy_ && saidBy_->isVisibleTo(window()) ? saidBy_.data() : nullptr;
}

void ProgressSpinner::setInk(ThemedColor ink, double opacity)
{
    ink_ = ink;
    opacity_ = opacity;
    update();
}

void ProgressSpinner::setOpacity(double opacity)
{
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

QSize ProgressSpinner::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

bool ProgressSpinner::turning() const
{
    return spin_->state() == QAbstractAnimation::Running;
}

void ProgressSpinner::rest(bool resting)
{
    if (resting == resting_) return;
    resting_ = resting;
    if (resting_) {
        spin_->stop();
    } else if (isVisible()) {
        spin_->start();
    }
    updateThroughLooks(*this);
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!resting_) spin_->start();
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    spin_->stop();
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    if (resting_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = std::max(1.5, size_ / 9);
    const QRectF ring = QRectF(0, 0, size_, size_).adjusted(stroke, stroke, -stroke, -stroke);
    painter.setOpacity(opacity_);
    QColor track = resolve(ink_.value_or(Tokens::Palette::text3), *this);
    track.setAlphaF(track.alphaF() * 0.25);
    painter.setPen(QPen(track, stroke));
    painter.drawEllipse(ring);
    painter.setPen(QPen(resolve(ink_.value_or(Tokens::Palette::text2), *this), stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
    painter.drawArc(ring, static_cast<int>(-turn_ * 360 * 16), 100 * 16);
}

} // namespace kestrove::app
