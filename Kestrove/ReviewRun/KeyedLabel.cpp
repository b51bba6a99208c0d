/*
 * Measures and paints a button's title and key glyphs as one centred group. sizeHint() and
 * paintEvent() each add up title, gap and keys in the same two fonts, so a change to one needs the
 * same change in the other, or the label no longer fits its button.
 */
#include "Kestrove/ReviewRun/KeyedLabel.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/KeyNames.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kestrove::app {

namespace {

QFont keysFont() { return systemFont(11, QFont::Normal, FontDesign::monospaced); }

} // namespace

// The painted keys are kept in the platform's names, while keySequenceOf() gets them as they were
// passed in.
KeyedButton::KeyedButton(const StyledButtonBody& body, std::string title, std::string keys, ThemedColor keysInk,
                         double keysOpacity, QWidget* parent)
    : StyledButton(body, parent), keys_(qt(platformKeyNames(keys))), keysInk_(keysInk), keysOpacity_(keysOpacity)
{
    setText(qt(title));
    setAccessibleName(qt(title));
    // The window's key handling binds the keys the label paints.
    tellKey(*this, keySequenceOf(keys));
}

QSize KeyedButton::sizeHint() const
{
    const auto metrics = controlMetrics(body().size);
    const double width = QFontMetricsF(font()).horizontalAdvance(text()) + spacing +
                         QFontMetricsF(keysFont()).horizontalAdvance(keys_) + 2 * metrics.padding;
    // Rounded up, so the button is never narrower than its label.
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height)));
}

void KeyedButton::paintEvent(QPaintEvent*)
{
    const auto metrics = controlMetrics(body().size);
    const auto& look = fade().current();
    QPainter painter(this);
    painter.setOpacity(look.opacity);
    const QRectF bounds(rect());
    paintRoundedBody(painter, bounds, metrics.radius, *this, look.fill, look.border, 1);
    const QFontMetricsF titleMetrics(font());
    const QFontMetricsF keyMetrics(keysFont());
    const double titleWidth = titleMetrics.horizontalAdvance(text());
    const double width = titleWidth + spacing + keyMetrics.horizontalAdvance(keys_);
    const double x = bounds.center().x() - width / 2;
    // Centres the title's ascent and descent on the button: 12 and 4 put the baseline 4 below the
    // middle. The smaller keys stand on the same baseline.
    const double baseline = bounds.center().y() + (titleMetrics.ascent() - titleMetrics.descent()) / 2;
    painter.setFont(font());
    painter.setPen(resolve(look.ink, *this));
    painter.drawText(QPointF(x, baseline), text());
    painter.setFont(keysFont());
    painter.setPen(withOpacity(resolve(keysInk_, *this), keysOpacity_));
    painter.drawText(QPointF(x + titleWidth + spacing, baseline), keys_);
    // The focus mark is painted at full strength, even when the look is faded.
    painter.setOpacity(1);
    paintShownFocusMark(painter, metrics.radius);
}

} // namespace kestrove::app
