#include "Kestrove/Controls/ScrolledContent.h"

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

} // namespace kestrove::app
