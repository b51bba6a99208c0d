/*
 * Paints a fixed-size tile in three layers, each over the last: the filled body, a thin outline
 * and the label. Colours are resolved during each paint rather than stored, so a repaint picks up
 * the current appearance. The label is measured and drawn with the same font, which its centring
 * depends on.
 */
#include "Kestrove/Knowledge/SourceBadge.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kestrove::app {

QFont sourceBadgeFont()
{
    QFont font = systemFont(9, QFont::DemiBold, FontDesign::monospaced);
    // Absolute spacing adds a fixed amount after each letter, not a percentage of its width.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

SourceBadge::SourceBadge(std::string label, QWidget* parent) : QWidget(parent), label_(std::move(label))
{
    setObjectName(QStringLiteral("sourceBadge"));
    setFixedSize(width, height);
    setFocusPolicy(Qt::NoFocus);
    // The row around it names the file or source.
    AccessibleActions::on(*this).hidden();
}

void SourceBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, width, height);
    QPainterPath body;
    body.addRoundedRect(tile, radius, radius);
    painter.fillPath(body, resolve(Tokens::Palette::raised, *this));

    // Stroked inside the edge: the outline's centre line sits half its width in.
    QColor outline = resolve(Tokens::Palette::line, *this);
    // Multiplied rather than set, so any transparency the palette colour already has is kept.
    outline.setAlphaF(outline.alphaF() * outlineOpacity);
    // Half of 0.5 is 0.25, so the path runs from 0.25 to 33.75 across. Its radius shrinks by the
    // same amount, to 4.75, which keeps its corners concentric with the body's.
    const double inset = outlineWidth / 2;
    QPainterPath edge;
    edge.addRoundedRect(tile.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    painter.setPen(QPen(outline, outlineWidth));
    painter.drawPath(edge);

    // An empty label still leaves the filled and outlined tile.
    if (label_.empty()) return;
    const QFont font = sourceBadgeFont();
    const QFontMetricsF metrics(font);
    const QString text = qt(label_);
    // Tracking adds space after every letter, the last included; centre the letters themselves.
    const double advance = metrics.horizontalAdvance(text) - font.letterSpacing();
    const double frameBottom = height - bottomPadding;
    painter.setFont(font);
    painter.setPen(resolve(Tokens::Palette::text2, *this));
    // Drawing at a point places the text's baseline there, so the descent is taken off the frame's
    // bottom, 40 - 6 = 34, to keep descenders above it. Across, letters 20 wide start at (34 - 20)
    // / 2 = 7.
    painter.drawText(QPointF((width - advance) / 2, frameBottom - metrics.descent()), text);
}

} // namespace kestrove::app
