/*
 * Paints a rounded surface with a hairline behind a column that the creator fills through
 * content(), and sets label text on a fixed line pitch by way of rich text.
 */
#include "Kestrove/Decisions/DecisionCard.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

DecisionCard::DecisionCard(int padding, double radius, QWidget* parent)
    : QWidget(parent), content_(new QVBoxLayout(this)), radius_(radius)
{
    content_->setContentsMargins(padding, padding, padding, padding);
    content_->setSpacing(0);
}

void DecisionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.fillPath(body, resolve(Tokens::Palette::surface, *this));
    // Stroked half a point inside, so the whole line lies within the card.
    painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5, radius_ - 0.5);
}

void setLineSpacedText(QLabel& label, const std::string& text, double extra)
{
    const QString plain = QString::fromStdString(text);
    // The pitch is a whole number of pixels measured from the label's present font, so set the
    // font first: a line spacing of 18.4 with 4 extra gives 22.4, rounded to 22.
    const long lineHeight = std::lround(QFontMetricsF(label.font()).lineSpacing() + extra);
    // Escaped before the line breaks go in; the other way round, the break tags would show as
    // words.
    QString html = plain.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    label.setTextFormat(Qt::RichText);
    label.setText(QStringLiteral("<p style=\"margin:0; line-height:%1px\">%2</p>").arg(lineHeight).arg(html));
    label.setAccessibleName(plain);
}

} // namespace kestrove::app
