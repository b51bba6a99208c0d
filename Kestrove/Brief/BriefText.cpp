/*
 * Draws one wrapped text and answers Qt's size questions from the same line-breaking routine.
 * Measuring, counting lines and painting each run layOut afresh with the widget's current font, so
 * at equal widths the reserved height matches what is drawn.
 */
#include "Kestrove/Brief/BriefText.h"

#include "Kestrove/Look/Appearance.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace kestrove::app {

BriefWrappedText::BriefWrappedText(std::string text, const QFont& font, ThemedColor colour, double lineSpacing,
                                   QWidget* parent)
    : QWidget(parent), text_(std::move(text)), colour_(colour), lineSpacing_(lineSpacing)
{
    setFont(font);
    // Mouse events pass to the widget beneath, so text laid over a clickable row doesn't take its
    // clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts consult heightForWidth only when the size policy carries this flag; overriding the
    // method isn't enough.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QString::fromStdString(text_));
}

double BriefWrappedText::layOut(double width, QPainter* painter, int* lines) const
{
    QTextLayout layout(QString::fromStdString(text_), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Spacing goes between lines, not above the first or below the last: three 16-high lines
        // with spacing 4 give 16+4+16+4+16 = 56.
        if (count > 0) y += lineSpacing_;
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++count;
    }
    layout.endLayout();
    if (painter) layout.draw(painter, QPointF(0, 0));
    if (lines) *lines = count;
    return y;
}

int BriefWrappedText::lineCount(int width) const
{
    int lines = 0;
    layOut(width, nullptr, &lines);
    return lines;
}

int BriefWrappedText::heightForWidth(int width) const
{
    // Rounded up, as a fraction cut off would clip the last line.
    return static_cast<int>(std::ceil(layOut(width, nullptr, nullptr)));
}

QSize BriefWrappedText::sizeHint() const
{
    const double natural = QFontMetricsF(font()).horizontalAdvance(QString::fromStdString(text_));
    // Text 900 wide hints 420 and the height of its wrapped lines; text 200 wide hints 200.
    const int width = static_cast<int>(std::ceil(std::min(natural, 420.0)));
    return {width, heightForWidth(width)};
}

// Its height follows its width (heightForWidth): the minimum asks for one line only.
QSize BriefWrappedText::minimumSizeHint() const
{
    return {40, static_cast<int>(std::ceil(QFontMetricsF(font()).height()))};
}

void BriefWrappedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(resolve(colour_, *this));
    layOut(width(), &painter, nullptr);
}

} // namespace kestrove::app
