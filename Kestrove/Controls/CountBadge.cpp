#include "Kestrove/Controls/CountBadge.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapFace.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QTransform>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

constexpr int halfTurnMs = 120;

QFont badgeFont() { return systemFont(10.5, QFont::DemiBold, FontDesign::monospaced); }

QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    return easingCurve(Tokens::Motion::Curve{x1, y1, x2, y2});
}

} // namespace

CountBadgeTurn::Arrival CountBadgeTurn::countChanged(int count, bool flips, bool flapMotion)
{
    const int old = count_;
    count_ = count;
    if (!flips || !flapMotion) return Arrival::roll;
    // A running turn carries this change too.
    if (flipping_) return Arrival::turn;
    flipping_ = true;
    turning_ = old;
    return Arrival::turn;
}

CountBadge::CountBadge(int count, bool prominent, bool flips, QWidget* parent)
    : QWidget(parent), turn_(count), prominent_(prominent), flips_(flips)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    LayoutMotion::setSizeFollows(*this);
    setAccessibleName(QString::number(count));
    // Its value is the count it is going to, not the digits half-way through a turn.
    AccessibleActions::on(*this)
        .oneElement(QAccessible::StaticText)
        .valued([this] { return QString::number(turn_.count()); });
}

void CountBadge::setCount(int count)
{
    if (count == turn_.count()) return;
    const int old = turn_.shown();
    const bool wasFlipping = turn_.flipping();
    const auto arrival = turn_.countChanged(count, flips_, !flapMotionStill(*this));
    setAccessibleName(QString::number(count));
    if (arrival == CountBadgeTurn::Arrival::turn) {
        updateGeometry();
        if (!wasFlipping) runTurn();
        update();
        return;
    }
    // The digits roll on the quick animation, keyed on the count, and the capsule takes the new
    // number's width on the same curve where what holds it plays its changes, so that what stands
    // beside it glides with it. Under Reduce Motion, where nothing glides, it takes it at once.
    rollingFrom_ = old;
    roll_.start(*this, old, count, Animation::brisk());
    if (LayoutMotion* room = LayoutMotion::roomOf(*this); room && !reducesMotion())
        room->play(Animation::brisk(), [this] { updateGeometry(); });
    else
        updateGeometry();
    update();
}

void CountBadge::setOpacity(double opacity)
{
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    update();
}

void CountBadge::runTurn()
{
    auto* away = new QVariantAnimation(this);
    away->setStartValue(0.0);
    away->setEndValue(-90.0);
    away->setDuration(halfTurnMs);
    away->setEasingCurve(bezier(0.42, 0, 1, 1));
    auto* back = new QVariantAnimation(this);
    back->setStartValue(90.0);
    back->setEndValue(0.0);
    back->setDuration(halfTurnMs);
    back->setEasingCurve(easingCurve(Tokens::Motion::easeOutSystem));
    const auto follow = [this](const QVariant& value) {
        angle_ = value.toDouble();
        update();
    };
    connect(away, &QVariantAnimation::valueChanged, this, follow);
    connect(back, &QVariantAnimation::valueChanged, this, follow);
    connect(away, &QVariantAnimation::finished, this, [this, back] {
        turn_.halfway();
        angle_ = 90;
        // Edge-on, the capsule takes the new number's width unseen.
        updateGeometry();
        update();
        back->start(QAbstractAnimation::DeleteWhenStopped);
    });
    connect(back, &QVariantAnimation::finished, this, [this] {
        turn_.finished();
        angle_ = 0;
        update();
    });
    away->start(QAbstractAnimation::DeleteWhenStopped);
}

QSize CountBadge::sizeHint() const
{
    const QFont font = badgeFont();
    const QFontMetricsF metrics(font);
    // The number drawn: a turn keeps the old one's width until it is edge-on. Each layout pass asks
    // again, and the minimum asks too: the same few numbers are measured once.
    const double text = textAdvance(font, QString::number(turn_.shown()));
    return {std::max(18, static_cast<int>(std::ceil(text + 12))), std::max(17, static_cast<int>(std::ceil(metrics.height())))};
}

void CountBadge::paintNumber(QPainter& painter, int number, double offset, double opacity)
{
    painter.setOpacity(opacity_ * opacity);
    drawKeptText(painter, QRectF(rect()).translated(0, offset), Qt::AlignCenter, QString::number(number));
}

void CountBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const QRectF bounds(rect());
    // Turned about the horizontal axis through the centre, seen from near, as a leaf of a
    // split-flap board: the edge that tips away narrows. The edge that comes nearer is held to the
    // badge's own width, past which a child cannot draw.
    QTransform turn = turnSeenInDepth(bounds, angle_, 0.5);
    if (const double seen = turn.mapRect(bounds).width(); seen > bounds.width()) {
        const double fit = bounds.width() / seen;
        QTransform held;
        held.translate(bounds.center().x(), bounds.center().y());
        held.scale(fit, fit);
        held.translate(-bounds.center().x(), -bounds.center().y());
        turn = turn * held;
    }
    painter.setTransform(turn);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(prominent_ ? P::accent : P::hover, *this));
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.setFont(badgeFont());
    painter.setPen(resolve(prominent_ ? P::onAccent : P::text2, *this));
    painter.setClipRect(bounds);
    if (rollingFrom_ && roll_.rolling()) {
        const double rise = bounds.height() / 2;
        const auto leaving = roll_.leaving(rise);
        const auto arriving = roll_.arriving(rise);
        paintNumber(painter, *rollingFrom_, leaving.shift, leaving.opacity);
        paintNumber(painter, turn_.shown(), arriving.shift, arriving.opacity);
    } else {
        paintNumber(painter, turn_.shown(), 0, 1);
    }
}

} // namespace kestrove::app
