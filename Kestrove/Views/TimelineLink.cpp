/*
 * Draws a text button that is exactly as large as its words and symbol. Pointer events go through
 * setHovering to the fade, whose callback asks for a repaint, and painting takes the mixed colour
 * from inkNow. Size, painting and the focus mark measure the same label in the same font.
 */
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kestrove::app {

namespace {

// The one source of the font: a different one in sizeHint than in paintEvent would cut the words
// or misplace the symbol.
QFont timelineLinkFont(double size) { return systemFont(size, QFont::Medium); }

} // namespace

TimelineLink::TimelineLink(std::string label, std::optional<std::string> symbol, ThemedColor ink, double size,
                           QWidget* parent)
    : QAbstractButton(parent), label_(std::move(label)), symbol_(std::move(symbol)), ink_(ink), size_(size)
{
    // Its words are drawn from its leading edge to the symbol, with no room of their own.
    (new FocusMarkOver(*this, 4))->keepClearOf(
        [this] { return oneLineOfWords(*this, timelineLinkFont(size_), qt(label_)); });
    setLiteralText(*this, qt(label_));
    setAccessibleName(qt(label_));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fade_ = new HoverFade(this, [this] { update(); });
}

void TimelineLink::setLabel(std::string label)
{
    if (label == label_) return;
    label_ = std::move(label);
    setLiteralText(*this, qt(label_));
    setAccessibleName(qt(label_));
    // The size policy is fixed to the hint, so the layout has to ask for the hint again when the
    // words change.
    updateGeometry();
    update();
}

QColor TimelineLink::inkNow() const
{
    return mixedColour(resolve(ink_, *this), resolve(Tokens::Palette::text1, *this), fade_->level());
}

QSize TimelineLink::sizeHint() const
{
    const QFontMetricsF metrics(timelineLinkFont(size_));
    double width = metrics.horizontalAdvance(qt(label_));
    // At size 13 the symbol is 10 wide: words of 80.4 give 80.4 + 4 + 10 = 94.4, rounded up to 95.
    if (symbol_) width += spacing + symbolSize();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height()))};
}

void TimelineLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QColor ink = inkNow();
    if (!looksEnabled(*this)) ink = withOpacity(ink, 0.45);
    const QFont font = timelineLinkFont(size_);
    painter.setFont(font);
    painter.setPen(ink);
    const QFontMetricsF metrics(font);
    // The symbol starts from this bare width, as in sizeHint; the extra 1 in the text rectangle
    // only gives the words room against rounding.
    const double wordsWidth = metrics.horizontalAdvance(qt(label_));
    painter.drawText(QRectF(0, 0, wordsWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, qt(label_));
    if (symbol_) {
        const double side = symbolSize();
        const QRectF box(wordsWidth + spacing, (height() - side) / 2, side, side);
        drawSymbol(painter, *symbol_, box, ink, 1.3);
    }
}

void TimelineLink::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void TimelineLink::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void TimelineLink::setHovering(bool hovering)
{
    // Only a real change reaches the fade.
    if (hovering == hovering_) return;
    hovering_ = hovering;
    fade_->setOn(hovering);
}

} // namespace kestrove::app
