#include "Kestrove/ProjectPages/TimelineHeadline.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Shell/AppFonts.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace kestrove::app {

namespace {

// Lays the headline out at `width`, a line under the other; returns where the last line ends.
double layOutHeadline(QTextLayout& layout, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

QFont timelineHeadlineFont() { return spacedBrandFont(BrandFace::bold, 30, -1.05); }

TimelineHeadline::TimelineHeadline(std::string text, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action))
{
    setFont(timelineHeadlineFont());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
    setHeadline(std::move(text));
}

void TimelineHeadline::setHeadline(std::string text)
{
    if (text == text_ && !this->text().isEmpty()) return;
    text_ = std::move(text);
    setText(qt(text_));
    updateGeometry();
    update();
}

int TimelineHeadline::heightForWidth(int width) const
{
    QTextLayout layout(text(), font());
    return static_cast<int>(std::ceil(layOutHeadline(layout, width)));
}

QSize TimelineHeadline::sizeHint() const
{
    const int width = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    return {std::min(width, 640), heightForWidth(std::min(width, 640))};
}

QSize TimelineHeadline::minimumSizeHint() const { return {60, heightForWidth(60)}; }

void TimelineHeadline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QTextLayout layout(text(), font());
    layOutHeadline(layout, width());
    painter.setPen(resolve(Tokens::Palette::text1, *this));
    layout.draw(&painter, QPointF(0, 0));
    if (!hovering_) return;
    const QFontMetricsF metrics(font());
    const double thickness = std::max(1.0, metrics.lineWidth());
    const QColor underline = resolve(Tokens::Palette::text3, *this);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const double baseline = line.y() + line.ascent() + metrics.underlinePos();
        painter.fillRect(QRectF(0, baseline, line.naturalTextWidth(), thickness), underline);
    }
}

void TimelineHeadline::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TimelineHeadline::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kestrove::app
