#include "Kestrove/Knowledge/ReadingText.h"

#include <QFontMetricsF>

#include <cmath>

namespace kestrove::app {

ReadingText::ReadingText(const std::string& text, const QFont& font, ThemedColor colour, double lineSpacing,
                         QWidget* parent)
    : ThemedLabel(QString(), colour, parent)
    , lineHeight_(static_cast<int>(std::lround(QFontMetricsF(font).lineSpacing() + lineSpacing)))
{
    setFont(font);
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setCursor(Qt::IBeamCursor);
    setPlainText(text);
}

void ReadingText::setPlainText(const std::string& text)
{
    plain_ = text;
    // Rich text escapes everything the source says, so its words never turn into markup or links.
    setText(QStringLiteral("<div style=\"white-space:pre-wrap; line-height:%1px\">%2</div>")
                .arg(lineHeight_)
                .arg(qt(text).toHtmlEscaped()));
}

} // namespace kestrove::app
