#include "Kestrove/Decisions/DecisionCard.h"

#include "Kestrove/Controls/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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

} // namespace kestrove::app
