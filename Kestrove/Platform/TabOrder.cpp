#include "Kestrove/Platform/TabOrder.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrove::app {
namespace {

// The view that takes the focus given to `view`, through its focus proxies.
QWidget* focusTaker(QWidget& view)
{
    QWidget* at = &view;
    while (at->focusProxy()) at = at->focusProxy();
    return at;
}

// Whether the focus chain holds `view` right before the views inside it up to `taker`, where its
// focus goes: Qt moves such a view with the views inside it, and Tab takes it for `taker`.
bool leadsInside(QWidget& view, const QWidget* taker)
{
    for (QWidget* at = view.nextInFocusChain(); at && at != &view && view.isAncestorOf(at); at = at->nextInFocusChain())
        if (at == taker) return true;
    return false;
}

// Whether `view` holds views of its own in its window. Most views of a window are leaves: each is
// asked before its views are read, which a walk of the whole window would read for every one.
bool tabOrderHoldsViews(const QWidget& view)
{
    for (const QObject* object : view.children())
        if (object->isWidgetType() && !static_cast<const QWidget*>(object)->isWindow()) return true;
    return false;
}

// The views inside `container` that have a place of their own in the focus chain, in the order
// they are read. A view whose focus goes to a view inside it (a field's frame) is one place with
// the views inside it; one whose focus goes elsewhere has none.
void collectChained(const QWidget& container, std::vector<QWidget*>& into)
{
    if (!tabOrderHoldsViews(container)) return;
    for (QWidget* child : childViewsAsRead(container)) {
        QWidget* taker = focusTaker(*child);
        if (taker != child && child->isAncestorOf(taker) && taker->focusPolicy() != Qt::NoFocus && leadsInside(*child, taker)) {
            into.push_back(child);
            continue;
        }
        if (taker == child && child->focusPolicy() != Qt::NoFocus) into.push_back(child);
        collectChained(*child, into);
    }
}

// Gives the views that take no focus themselves, the window and a frame that hands its focus on,
// a focus policy while the chain is ordered: Qt puts a view after another only when both have one.
// A policy given to a view goes on to its focus proxies, whose own are given back after it.
class LentPolicies {
public:
    void lend(QWidget& view)
    {
        if (view.focusPolicy() != Qt::NoFocus) return;
        // Qt refuses a proxy that would close a circle.
        for (QWidget* at = &view; at; at = at->focusProxy()) kept_.emplace_back(at, at->focusPolicy());
        view.setFocusPolicy(Qt::ClickFocus);
    }
    ~LentPolicies()
    {
        for (const auto& [view, policy] : kept_)
            if (view) view->setFocusPolicy(policy);
    }

private:
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> kept_;
};

// Watches every view of the application for views coming and going, and the windows for showing
// and for Tab.
class TabOrderKeeper final : public QObject {
public:
    explicit TabOrderKeeper(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("tabOrderKeeper")); }

    static TabOrderKeeper*& current()
    {
        static TabOrderKeeper* keeper = nullptr;
        return keeper;
    }

    // A window not shown is ordered as it shows.
    void mark(QWidget& view)
    {
        QWidget* window = view.window();
        if (!window->isVisible()) return;
        if (std::any_of(pending_.begin(), pending_.end(), [window](const QPointer<QWidget>& at) { return at == window; }))
            return;
        pending_.emplace_back(window);
        // Ordering walks the whole window: it waits behind the paint already asked for (Qt posts a
        // window's paint at low priority), where it came ahead of it (a board's first cards, added
        // as the workspace fades in, were drawn the later).
        if (pending_.size() == 1) QCoreApplication::postEvent(this, new QEvent(orderEvent()), Qt::LowEventPriority);
    }

    void orderIfPending(QWidget& window)
    {
        if (forget(&window)) orderTabAsRead(window);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != orderEvent()) return QObject::event(event);
        orderPending();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            if (watched->isWidgetType() && static_cast<QChildEvent*>(event)->child()->isWidgetType())
                mark(*static_cast<QWidget*>(watched));
            break;
        case QEvent::Show:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                forget(static_cast<QWidget*>(watched));
                orderTabAsRead(*static_cast<QWidget*>(watched));
            }
            break;
        case QEvent::KeyPress: {
            // A Tab pressed before the events at hand were handled.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && watched->isWidgetType())
                orderIfPending(*static_cast<QWidget*>(watched)->window());
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    static QEvent::Type orderEvent()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    bool forget(QWidget* window)
    {
        const auto found = std::find_if(pending_.begin(), pending_.end(),
                                        [window](const QPointer<QWidget>& at) { return at == window; });
        if (found == pending_.end()) return false;
        pending_.erase(found);
        return true;
    }

    void orderPending()
    {
        const std::vector<QPointer<QWidget>> windows = std::move(pending_);
        pending_.clear();
        for (const QPointer<QWidget>& window : windows)
            if (window && window->isWindow() && window->isVisible()) orderTabAsRead(*window);
    }

    std::vector<QPointer<QWidget>> pending_;
};

} // namespace

void keepTabInReadingOrder()
{
    TabOrderKeeper*& keeper = TabOrderKeeper::current();
    if (keeper || !qApp) return;
    keeper = new TabOrderKeeper(qApp);
    qApp->installEventFilter(keeper);
    QObject::connect(keeper, &QObject::destroyed, [] { TabOrderKeeper::current() = nullptr; });
}

void orderTabAsRead(QWidget& window)
{
    std::vector<QWidget*> wanted;
    collectChained(window, wanted);
    if (wanted.size() < 2) return;
    std::vector<QWidget*> chained = wanted;
    std::sort(chained.begin(), chained.end());
    std::vector<QWidget*> now;
    now.reserve(wanted.size());
    for (QWidget* at = window.nextInFocusChain(); at && at != &window; at = at->nextInFocusChain())
        if (std::binary_search(chained.begin(), chained.end(), at)) now.push_back(at);
    if (now == wanted) return;
    // The chain is a ring through the window: the first view goes right after the window, where
    // Tab begins, and each after the one before it.
    LentPolicies lent;
    QWidget* before = window.focusProxy() ? nullptr : &window;
    if (before) lent.lend(window);
    for (QWidget* view : wanted) {
        lent.lend(*view);
        if (before) QWidget::setTabOrder(before, view);
        before = view;
    }
}

void orderTabAsPressed(QWidget& window)
{
    if (TabOrderKeeper* keeper = TabOrderKeeper::current()) keeper->orderIfPending(window);
}

void tabOrderMayHaveChanged(QWidget& view)
{
    if (TabOrderKeeper* keeper = TabOrderKeeper::current()) keeper->mark(view);
}

} // namespace kestrove::app
