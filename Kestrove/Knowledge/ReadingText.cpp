#include "Kestrove/Knowledge/ReadingText.h"

#include <QFontMetricsF>

#include <cmath>

namespace kestrove::app {

ReadingText::ReadingText(const std::string& text, const QFont& font, ThemedColor colour, double lineSpacing,
                         QWidget* parent)
    : ThemedLabel(QString(), colour, parent), plain_(text)
{
    setFont(font);
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setCursor(Qt::IBeamCursor);
    const int height = static_cast<int>(std::lround(QFontMetricsF(font).lineSpacing() + lineSpacing));
    // Rich text escapes everything the source says, so its words never turn into markup or links.
    setText(QStringLiteral("<div style=\"white-space:pre-wrap; line-height:%1px\">%2</div>")
                .arg(height)
                .arg(qt(text).toHtmlEscaped()));
}

} // namespace kestrove::app
