#include "Kestrove/Controls/ScrolledContent.h"

#include <QScrollArea>

namespace kestrove::app {

void setScrolledContent(QScrollArea& area, QWidget* content)
{
    area.viewport()->setAutoFillBackground(false);
    area.setWidget(content);
    content->setAutoFillBackground(false);
}

} // namespace kestrove::app
