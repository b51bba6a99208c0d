#include "Kestrove/Views/BodySwap.h"

#include <QLayout>
#include <QWidget>

namespace kestrove::app {

QWidget* dropBody(QWidget& owner, QWidget* body)
{
    if (body) {
        body->hide();
        owner.layout()->removeWidget(body);
        body->deleteLater();
    }
    return new QWidget(&owner);
}

void dropLaidOut(QLayout& layout)
{
    while (auto* item = layout.takeAt(0)) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void placeBody(QWidget& owner, QWidget& body)
{
    owner.layout()->addWidget(&body);
    body.show();
    owner.updateGeometry();
}

} // namespace kestrove::app
