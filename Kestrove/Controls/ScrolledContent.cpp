#include "Kestrove/Controls/ScrolledContent.h"

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Platform/FocusHandOn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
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
        // A pane on its way out stays out of the Tab chain until it comes back.
        setFocusPolicyInTabChain(*pane, scrolls ? Qt::StrongFocus : Qt::NoFocus);
    };
    QObject::connect(area.verticalScrollBar(), &QScrollBar::rangeChanged, &area, follow);
    QObject::connect(area.horizontalScrollBar(), &QScrollBar::rangeChanged, &area, follow);
    follow();
}

namespace {

// Gives the content the bar's width as a trailing margin while the bar is hidden, and takes it
// back as the bar shows: Qt shows or hides the bar and then sizes the content to the viewport in
// the same pass, so the margin follows before anything is drawn.
class ScrollBarRoomKeeper final : public QObject {
public:
    ScrollBarRoomKeeper(QScrollArea& area, QLayout& layout)
        : QObject(&area), area_(area), layout_(&layout), trailing_(layout.contentsMargins().right())
    {
        area.verticalScrollBar()->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        if (!layout_ || area_.widget() != layout_->parentWidget()) return;
        QScrollBar* bar = area_.verticalScrollBar();
        const int room = bar->isVisibleTo(&area_) ? 0 : bar->sizeHint().width();
        QMargins margins = layout_->contentsMargins();
        if (margins.right() == trailing_ + room) return;
        margins.setRight(trailing_ + room);
        layout_->setContentsMargins(margins);
        // Laid out now at the width it keeps, not on a later turn at the viewport's new one.
        if (QWidget* content = area_.widget(); content->isVisible()) layout_->activate();
    }

    QScrollArea& area_;
    QPointer<QLayout> layout_;
    int trailing_;
};

} // namespace

void keepScrollBarsRoom(QScrollArea& area)
{
    QWidget* content = area.widget();
    if (!content || !content->layout()) return;
    if (area.style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, area.verticalScrollBar())) return;
    new ScrollBarRoomKeeper(area, *content->layout());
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
