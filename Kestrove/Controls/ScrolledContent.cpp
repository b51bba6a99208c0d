#include "Kestrove/Controls/ScrolledContent.h"

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Look/AppStyle.h"
#include "Kestrove/Platform/FocusHandOn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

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
        const bool wasStop = pane->focusPolicy() != Qt::NoFocus;
        // A pane on its way out stays out of the Tab chain until it comes back.
        setFocusPolicyInTabChain(*pane, scrolls ? Qt::StrongFocus : Qt::NoFocus);
        // One that held the keyboard when its content came to fit gives it on, as Tab would.
        if (wasStop && !scrolls) moveOnFromFormerStop(*pane);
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

namespace {

// The application's style, but for a scroll bar that its area lays over the view rather than
// beside it, drawn as ever.
class BarOverContentStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollView_ScrollBarOverlap) {
            const int overlap = QProxyStyle::pixelMetric(metric, option, widget);
            return overlap > 0 ? overlap : QProxyStyle::pixelMetric(PM_ScrollBarExtent, option, widget);
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* barOverContentStyle()
{
    // One for the application, over a style of its own (a proxy owns its base); it goes with the
    // application.
    static QPointer<BarOverContentStyle> style;
    if (!style) {
        style = new BarOverContentStyle(makeAppStyle());
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

void layScrollBarOverContent(QScrollArea& area)
{
    // The area asks the bar's own style whether the bar lies over the view.
    area.verticalScrollBar()->setStyle(barOverContentStyle());
    // Laid out again now where it shows already; else as it first shows.
    if (!area.isVisible()) return;
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&area, &request);
}

int laidOverBarRoom(const QScrollArea& area)
{
    const QScrollBar* bar = area.verticalScrollBar();
    return bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
}

int clearOfLaidOverBar(const QScrollArea& area)
{
    // Content that kept only the bar's width ran into the bar's edge, a trailing button's border
    // merging with it.
    constexpr int clearBand = 6;
    return laidOverBarRoom(area) + clearBand;
}

} // namespace kestrove::app
