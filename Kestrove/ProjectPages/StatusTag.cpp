/*
 * Draws a pill whose width sizeHint sums from padding, dot, gap and words, and which paintEvent
 * lays out again from the same font and constants, so the two must change together.
 */
#include "Kestrove/ProjectPages/StatusTag.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Platform/Text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestrove::app {

namespace {

QFont statusTagFont()
{
    QFont font = systemFont(10.5, QFont::Medium, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return font;
}

} // namespace

StatusTag::StatusTag(std::string text, ThemedColor ink, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), ink_(ink)
{
    // One element, named in its own case.
    setAccessibleName(qt(text_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString StatusTag::shownText() const { return drawnInCapitals(text_); }

QSize StatusTag::sizeHint() const
{
    const double words = QFontMetricsF(statusTagFont()).horizontalAdvance(shownText());
    // Rounded up so the words keep their last fraction of a point: words of 50.3 give 16 + 6 + 5 +
    // 50.3 = 77.3, so 78.
    return {static_cast<int>(std::ceil(padding * 2 + dot + spacing + words)), static_cast<int>(tagHeight)};
}

void StatusTag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = resolve(ink_, *this);
    // Inset by half the pen's width, so the outline falls inside the widget and is not clipped at
    // its edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withOpacity(ink, 0.5), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QRectF(padding, (height() - dot) / 2, dot, dot));
    painter.setPen(ink);
    painter.setFont(statusTagFont());
    // The added 1 gives the words some slack against clipping at their right end.
    painter.drawText(QRectF(padding + dot + spacing, 0, width() - padding * 2 - dot - spacing + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace kestrove::app
