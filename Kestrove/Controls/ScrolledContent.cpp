#include "Kestrove/Controls/ScrolledContent.h"

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Platform/FocusHandOn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace kestrove::app {

void nameScrollStop(QScrollArea& area, const QString& heardAs)
{
    // The accessibility traits read a named scroll area as a pane.
    area.setAccessibleName(heardAs);
    // Tab stops on it as on any control, so it shows the focus mark when Tab brings the keyboard
    // there; the focus a page puts on it as it opens is not framed.
    const QObjectList children = area.children();
    if (std::none_of(children.begin(), children.end(),
                     [](const QObject* child) { return dynamic_cast<const FocusMarkOver*>(child) != nullptr; }))
        new FocusMarkOver(area, 6, true);
}

void setScrolledContent(QScrollArea& area, QWidget* content, const QString& heardAs)
{
    nameScrollStop(area, heardAs);
    area.viewport()->setAutoFillBackground(false);
    area.setWidget(content);
    content->setAutoFillBackground(false);
}

void stopOnlyWhileItScrolls(QScrollArea& area)
{
    const auto follow = [pane = &area] {
        const bool scrolls = pane->verticalScrollBar()->maximum() > 0 || pane->horizontalScrollBar()->maximum() > 0;
        // A pane on its way out stays out of the Tab chain until it comes back.
        setFocusPolicyInTabChain(*pane, scrolls ? Qt::StrongFocus : Qt::NoFocus);
    };
    QObject::connect(area.verticalScrollBar(), &QScrollBar::rangeChanged, &area, follow);
    QObject::connect(area.horizontalScrollBar(), &QScrollBar::rangeChanged, &area, follow);
    follow();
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
