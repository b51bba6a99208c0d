#include "Kestrove/Controls/SwapPart.h"

#include <QLayout>
#include <QWidget>

namespace kestrove::app {

void swapPart(QLayout& layout, QWidget*& part, QWidget* next)
{
    delete layout.replaceWidget(part, next);
    part->hide();
    part->deleteLater();
    part = next;
    part->show();
}

} // namespace kestrove::app
