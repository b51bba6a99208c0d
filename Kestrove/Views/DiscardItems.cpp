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
        } else if (QLayout* inner = item->layout()) {
            // The inner layout's widgets belong to the parent widget, not to the layout.
            discardItems(*inner);
        }
        delete item;
    }
}

} // namespace kestrove::app
