#include "Kestrove/Controls/ScrolledContent.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>

namespace kestrove::app {

void nameScrollStop(QScrollArea& area, const QString& heardAs)
{
    // The accessibility traits read a named scroll area as a pane.
    area.setAccessibleName(heardAs);
}

void setScrolledContent(QScrollArea& area, QWidget* content, const QString& heardAs)
{
    nameScrollStop(area, heardAs);
    area.viewport()->setAutoFillBackground(false);
    area.setWidget(content);
    content->setAutoFillBackground(false);
}

void takeScrollBarsRoomNow(QScrollArea& area)
{
    if (QWidget* content = area.widget(); content && content->layout()) content->layout()->activate();
    // The scroll area measures its content, and shows or hides its bars, on a layout request of
    // its own.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&area, &request);
}

} // namespace kestrove::app
