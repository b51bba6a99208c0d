#include "Kestrove/Controls/RollingLabel.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/WordlessText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

namespace kestrove::app {

namespace {

// The first number in `text`, for the direction of a roll; none reads as 0.
double leadingNumber(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digits.append(c);
        } else if (!digits.isEmpty()) {
            break;
        }
    }
    return digits.toDouble();
}

// Whether a cut between `before` and `after` falls inside a word.
bool cutsWord(QChar before, QChar after)
{
    return before.isLetterOrNumber() && after.isLetterOrNumber() && !(before.isDigit() && after.isDigit());
}

} // namespace

RollingTextParts rollingTextParts(const QString& now, const QString& was)
{
    RollingTextParts parts;
    qsizetype& same = parts.same;
    qsizetype& tail = parts.tail;
    while (same < now.size() && same < was.size() && now[same] == was[same]) ++same;
    while (tail < now.size() - same && tail < was.size() - same &&
           now[now.size() - 1 - tail] == was[was.size() - 1 - tail])
        ++tail;
    const auto cutIn = [](const QString& text, qsizetype at) {
        return at > 0 && at < text.size() && cutsWord(text[at - 1], text[at]);
    };
    while (same > 0 && (cutIn(now, same) || cutIn(was, same))) --same;
    while (tail > 0 && (cutIn(now, now.size() - tail) || cutIn(was, was.size() - tail))) --tail;
    return parts;
}

RollingLabel::RollingLabel(const QString& text, ThemedColor colour, QWidget* parent)
    : ThemedLabel(text, colour, parent)
{
    // A count not known yet shows a dash.
    hideWhileWordless(*this);
}

void RollingLabel::rollTo(const QString& text, const Animation& animation)
{
    if (text == this->text()) return;
    const QString old = this->text();
    setText(text);
    if (!isVisible() || old.isEmpty() || animation.duration <= 0) return;
    leaving_ = old;
    fromBelow_ = leadingNumber(text) >= leadingNumber(old);
    still_ = reducesMotion();
    if (rolling_) rolling_->stop();
    auto* rolling = new QVariantAnimation(this);
    rolling->setStartValue(0.0);
    rolling->setEndValue(1.0);
    rolling->setDuration(durationMs(animation));
    rolling->setEasingCurve(easingCurve(animation));
    connect(rolling, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
    });
    connect(rolling, &QVariantAnimation::finished, this, [this] {
        leaving_.clear();
        progress_ = 1;
        update();
    });
    rolling_ = rolling;
    progress_ = 0;
    rolling->start(QAbstractAnimation::DeleteWhenStopped);
    update();
}

void RollingLabel::paintEvent(QPaintEvent* event)
{
    if (leaving_.isEmpty() || progress_ >= 1) {
        ThemedLabel::paintEvent(event);
        return;
    }
    // Only what differs rolls: the words both texts share stay where the new text puts them.
    const QString& now = text();
    const auto [same, tail] = rollingTextParts(now, leaving_);
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetricsF metrics(font());
    const QRectF area = contentsRect();
    const auto start = [&](const QString& whole) {
        const double width = metrics.horizontalAdvance(whole);
        if (alignment() & Qt::AlignRight) return area.right() - width;
        if (alignment() & Qt::AlignHCenter) return area.center().x() - width / 2;
        return area.left();
    };
    const double baseline = area.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    const double nowX = start(now);
    const double leavingX = start(leaving_);
    const QString middleNow = now.mid(same, now.size() - same - tail);
    const QString middleLeaving = leaving_.mid(same, leaving_.size() - same - tail);
    painter.drawText(QPointF(nowX, baseline), now.left(same));
    painter.drawText(QPointF(nowX + metrics.horizontalAdvance(now.left(now.size() - tail)), baseline), now.right(tail));
    // Each part travels half the line's height.
    const double travel = still_ ? 0 : (fromBelow_ ? 1 : -1) * area.height() / 2;
    const double prefix = metrics.horizontalAdvance(now.left(same));
    painter.setOpacity(1 - progress_);
    painter.drawText(QPointF(leavingX + prefix, baseline - progress_ * travel), middleLeaving);
    painter.setOpacity(progress_);
    painter.drawText(QPointF(nowX + prefix, baseline + (1 - progress_) * travel), middleNow);
}

} // namespace kestrove::app
