#include "Kestrove/ProjectPages/InView.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

namespace {

// Views asked to measure in one turn of the event loop are measured together in reading order,
// so cards that come into view together are reported top first, however they were made.
std::vector<QPointer<InView>>& inViewsToMeasure()
{
    static std::vector<QPointer<InView>> pending;
    return pending;
}

QPoint inViewReadingPlace(const QWidget& view)
{
    return view.mapTo(view.window(), QPoint(0, 0));
}

} // namespace

InView::InView(QWidget& view, std::function<void(bool)> report)
    : QObject(&view), view_(view), report_(std::move(report))
{
    view_.installEventFilter(this);
    attach();
}

InView::~InView()
{
    detach();
}

double InView::visibleFraction(const QRectF& item, const QRectF& viewport)
{
    const double area = item.width() * item.height();
    if (area <= 0) return 0;
    const QRectF shown = item.intersected(viewport);
    return shown.isEmpty() ? 0 : shown.width() * shown.height() / area;
}

void InView::attach()
{
    detach();
    for (QWidget* at = view_.parentWidget(); at != nullptr; at = at->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(at); area && area->viewport()->isAncestorOf(&view_)) {
            area_ = area;
            break;
        }
    }
    if (!area_) return;
    // Any ancestor up to the viewport may move the view; the viewport's size and the scroll bars
    // decide what it shows.
    for (QWidget* at = view_.parentWidget(); at != nullptr; at = at->parentWidget()) {
        at->installEventFilter(this);
        watched_.emplace_back(at);
        if (at == area_->viewport()) break;
    }
    for (QScrollBar* bar : {area_->verticalScrollBar(), area_->horizontalScrollBar()})
        scrolls_.push_back(connect(bar, &QScrollBar::valueChanged, this, &InView::measureSoon));
}

void InView::detach()
{
    for (const QPointer<QObject>& watched : watched_)
        if (watched) watched->removeEventFilter(this);
    watched_.clear();
    for (const QMetaObject::Connection& connection : scrolls_) disconnect(connection);
    scrolls_.clear();
    area_ = nullptr;
}

bool InView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        if (watched == &view_) attach();
        break;
    case QEvent::Show:
        if (watched == &view_) {
            attach();
            measureSoon();
        }
        break;
    case QEvent::Hide:
        // The next showing reports afresh.
        if (watched == &view_) reported_.reset();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        measureSoon();
        break;
    default:
        break;
    }
    return false;
}

void InView::measureSoon()
{
    if (measuring_) return;
    measuring_ = true;
    std::vector<QPointer<InView>>& pending = inViewsToMeasure();
    pending.emplace_back(this);
    if (pending.size() > 1) return;
    // After the layouts that the same change set off have placed the views.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), &InView::measureThoseAsked, Qt::QueuedConnection);
}

void InView::measureThoseAsked()
{
    std::vector<QPointer<InView>> asked;
    asked.swap(inViewsToMeasure());
    std::erase_if(asked, [](const QPointer<InView>& view) { return view.isNull(); });
    std::stable_sort(asked.begin(), asked.end(), [](const QPointer<InView>& a, const QPointer<InView>& b) {
        const QPoint at = inViewReadingPlace(a->view_), bt = inViewReadingPlace(b->view_);
        return at.y() != bt.y() ? at.y() < bt.y() : at.x() < bt.x();
    });
    for (const QPointer<InView>& view : asked)
        if (view && view->measuring_) view->measure();
}

void InView::measure()
{
    measuring_ = false;
    if (!area_ || !view_.isVisible()) return;
    QWidget* viewport = area_->viewport();
    const QRectF item(view_.mapTo(viewport, QPoint(0, 0)), QSizeF(view_.size()));
    const bool visible = visibleFraction(item, QRectF(viewport->rect())) >= threshold;
    if (reported_ == visible) return;
    reported_ = visible;
    report_(visible);
}

} // namespace kestrove::app
