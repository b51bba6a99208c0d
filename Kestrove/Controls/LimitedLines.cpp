#include "Kestrove/Controls/LimitedLines.h"

#include "Kestrove/Look/Appearance.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace kestrove::app {

LimitedLines::LimitedLines(QString text, QFont font, ThemedColor colour, int maxLines, QWidget* parent,
                           int preferredWidth)
    : QWidget(parent), text_(std::move(text)), colour_(colour), maxLines_(maxLines), preferredWidth_(preferredWidth)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text_);
}

void LimitedLines::setColour(ThemedColor colour)
{
    colour_ = colour;
    update();
}

void LimitedLines::setText(QString text)
{
    if (text == text_) return;
    text_ = std::move(text);
    setAccessibleName(text_);
    updateGeometry();
    update();
}

int LimitedLines::lineHeight() const
{
    return QFontMetrics(font()).lineSpacing() + lineGap_;
}

void LimitedLines::setLineGap(int gap)
{
    if (gap == lineGap_) return;
    lineGap_ = gap;
    updateGeometry();
    update();
}

int LimitedLines::heightForWidth(int width) const
{
    const auto count = static_cast<int>(layOut(width).size());
    return count == 0 ? 0 : count * lineHeight() - lineGap_;
}

bool LimitedLines::runsOn(int width) const
{
    if (maxLines_ <= 0 || text_.isEmpty() || width <= 0) return false;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        ++count;
    }
    layout.endLayout();
    return count > maxLines_;
}

QSize LimitedLines::sizeHint() const
{
    const int width = std::min(QFontMetrics(font()).horizontalAdvance(text_) + 2, preferredWidth_);
    return {width, heightForWidth(width)};
}

QSize LimitedLines::minimumSizeHint() const
{
    return {40, lineHeight() - lineGap_};
}

std::vector<QString> LimitedLines::layOut(int width) const
{
    std::vector<QString> lines;
    if (text_.isEmpty() || width <= 0) return lines;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (static_cast<int>(lines.size()) == maxLines_ - 1) {
            // The last allowed line takes the rest of the text, cut with an ellipsis.
            const QString rest = text_.mid(line.textStart());
            lines.push_back(QFontMetrics(font()).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.push_back(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void LimitedLines::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(resolve(colour_, *this));
    painter.setFont(font());
    const auto lines = layOut(width());
    const QFontMetrics metrics(font());
    for (std::size_t index = 0; index < lines.size(); ++index)
        painter.drawText(QPointF(0, static_cast<double>(index) * lineHeight() + metrics.ascent()), lines[index]);
}

} // namespace kestrove::app
