/*
 * Takes a layout apart item by item, going down into nested layouts with the same list of widgets
 * to keep.
 */
#include "Kestrove/Views/DiscardItems.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

void discardItems(QLayout& layout, std::initializer_list<const QWidget*> kept)
{
    discardItems(layout, std::vector<const QWidget*>(kept));
}

void discardItems(QLayout& layout, const std::vector<const QWidget*>& kept)
{
    // Taking an item moves the rest up, so index 0 is the next one until null ends the loop.
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            if (std::find(kept.begin(), kept.end(), widget) == kept.end()) {
                widget->hide();
                widget->deleteLater();
            }
        } else if (QLayout* inner = item->layout()) {
            // The inner layout's widgets belong to the parent widget, not to the layout.
            discardItems(*inner, kept);
        }
        // For a nested layout the item is the layout itself, hence emptied first.
        delete item;
    }
}

} // namespace kestrove::app
