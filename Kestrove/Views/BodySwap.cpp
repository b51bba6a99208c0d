/*
 * Swaps a view's body in two steps, dropBody then placeBody, so the caller can fill the new body
 * while it is still hidden.
 */
#include "Kestrove/Views/BodySwap.h"

#include <QLayout>
#include <QWidget>

namespace kestrove::app {

QWidget* dropBody(QWidget& owner, QWidget* body)
{
    // With a null body there is nothing to drop, so a first build can start here too.
    if (body) {
        body->hide();
        owner.layout()->removeWidget(body);
        body->deleteLater();
    }
    return new QWidget(&owner);
}

void placeBody(QWidget& owner, QWidget& body)
{
    owner.layout()->addWidget(&body);
    body.show();
    owner.updateGeometry();
}

} // namespace kestrove::app
