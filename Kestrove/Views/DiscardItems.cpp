#include "Kestrove/Views/DiscardItems.h"

#include <QLayout>
#include <QWidget>

namespace kestrove::app {

void discardItems(QLayout& layout)
{
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace kestrove::app
