#include "Kestrove/TaskPage/CheckMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrove::app {

namespace {

constexpr double checkSpringResponse = 0.32;
constexpr double checkSpringDamping = 0.75;
// Long enough for the spring to come to rest (within 0.02 % of its end).
constexpr double checkSpringSettle = 0.6;

double checkSpringEase(qreal progress)
{
    return springProgress(progress * checkSpringSettle, checkSpringResponse, checkSpringDamping);
}

QColor mixCheckColours(const QColor& from, const QColor& to, double level)
{
    const double t = std::clamp(level, 0.0, 1.0);
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

double tickDistance(QPointF a, QPointF b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

} // namespace

std::vector<QPointF> TickShape::points(const QRectF& rect)
{
    const double w = rect.width();
    const double h = rect.height();
    return {QPointF(rect.left(), rect.top() + h / 2 + 0.05 * h),
            QPointF(rect.left() + 0.38 * w, rect.bottom() - 0.10 * h),
            QPointF(rect.right(), rect.top() + 0.12 * h)};
}

std::vector<QPointF> TickShape::trimmed(const QRectF& rect, double trim)
{
    const auto all = points(rect);
    const double end = std::clamp(trim, 0.0, 1.0);
    if (end <= 0) return {};
    double total = 0;
    for (std::size_t i = 1; i < all.size(); ++i) total += tickDistance(all[i - 1], all[i]);
    double left = total * end;
    std::vector<QPointF> out{all.front()};
    for (std::size_t i = 1; i < all.size() && left > 0; ++i) {
        const double length = tickDistance(all[i - 1], all[i]);
        if (left >= length) {
            out.push_back(all[i]);
            left -= length;
        } else {
            out.push_back(all[i - 1] + (all[i] - all[i - 1]) * (left / length));
            left = 0;
        }
    }
    return out;
}

double springProgress(double seconds, double response, double damping)
{
    if (seconds <= 0) return 0;
    const double omega = 2 * std::numbers::pi / response;
    const double decay = std::exp(-damping * omega * seconds);
    if (damping >= 1) return 1 - decay * (1 + omega * seconds);
    const double damped = omega * std::sqrt(1 - damping * damping);
    return 1 - decay * (std::cos(damped * seconds) + damping * omega / damped * std::sin(damped * seconds));
}

CheckMarkMotion checkMarkMotion(bool reduceMotion)
{
    if (reduceMotion) return {false, Animation::reducedMotion().duration};
    return {true, checkSpringSettle};
}

CheckMark::CheckMark(bool done, QWidget* parent) : QWidget(parent), done_(done), level_(done ? 1 : 0)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CheckMark::setDone(bool done)
{
    if (done == done_) return;
    done_ = done;
    if (motion_) motion_->stop();
    const auto motion = checkMarkMotion(reducesMotion());
    const double from = level_;
    const double to = done ? 1 : 0;
    motion_ = new QVariantAnimation(this);
    motion_->setStartValue(0.0);
    motion_->setEndValue(1.0);
    motion_->setDuration(std::max(1, static_cast<int>(std::lround(motion.duration * 1000))));
    QEasingCurve curve = motion.spring ? QEasingCurve(QEasingCurve::Linear) : easingCurve(Animation::reducedMotion());
    if (motion.spring) curve.setCustomType(&checkSpringEase);
    motion_->setEasingCurve(curve);
    connect(motion_, &QVariantAnimation::valueChanged, this, [this, from, to](const QVariant& value) {
        level_ = from + (to - from) * value.toDouble();
        update();
    });
    connect(motion_, &QVariantAnimation::finished, this, [this, to] {
        level_ = to;
        motion_ = nullptr;
        update();
    });
    motion_->start(QAbstractAnimation::DeleteWhenStopped);
}

QSize CheckMark::sizeHint() const { return {static_cast<int>(side), static_cast<int>(side)}; }

void CheckMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green = resolve(Tokens::Palette::positive, *this);
    const QColor muted = resolve(Tokens::Palette::lineStrong, *this);
    const double level = std::clamp(level_, 0.0, 1.0);
    // The outline lies inside the bounds: its centre line is half a stroke in.
    const double stroke = 1.5;
    const QRectF circle = QRectF(0, 0, side, side).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    if (level > 0) {
        QColor fill = green;
        fill.setAlphaF(fill.alphaF() * level);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(0, 0, side, side));
    }
    QPen ring(mixCheckColours(muted, green, level), stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);

    const auto tick = TickShape::trimmed(QRectF(0, 0, side, side).adjusted(tickInset, tickInset, -tickInset, -tickInset),
                                         level_);
    if (tick.size() >= 2) {
        QPainterPath path(tick.front());
        for (std::size_t i = 1; i < tick.size(); ++i) path.lineTo(tick[i]);
        painter.setPen(QPen(resolve(Tokens::Palette::canvas, *this), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
}

} // namespace kestrove::app
