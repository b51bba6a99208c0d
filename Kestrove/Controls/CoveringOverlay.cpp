#include "Kestrove/Controls/CoveringOverlay.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/TabOrder.h"

#include <QAccessible>
#include <QApplication>
#include <QChildEvent>
#include <QEvent>

#include <vector>

namespace kestrove::app {

namespace {

constexpr const char* coverableProperty = "kestroveCoverable";

// A view beneath learns once to ask whether it is covered; the answer is read each time.
void makeCoverable(QWidget& view)
{
    if (view.isWindow() || view.property(coverableProperty).toBool()) return;
    view.setProperty(coverableProperty, true);
    AccessibleActions::on(view).hiddenWhile([at = &view] { return CoveringOverlay::covered(*at); });
}

bool takesTabIn(const QWidget& view, const QWidget& overlay)
{
    return (view.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && view.focusProxy() == nullptr && view.isEnabled() &&
           (&view == &overlay || view.isVisibleTo(&overlay));
}

} // namespace

// New views of the parent (a screen that replaced another beneath the overlay) are covered too.
class CoveringOverlay::SiblingWatch final : public QObject {
public:
    explicit SiblingWatch(CoveringOverlay& overlay) : QObject(&overlay), overlay_(overlay) {}

    void watch(QWidget* parent)
    {
        if (parent == watched_) return;
        if (watched_) watched_->removeEventFilter(this);
        watched_ = parent;
        if (watched_) watched_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished)
            if (auto* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType() && child != &overlay_)
                makeCoverable(*static_cast<QWidget*>(child));
        return false;
    }

private:
    CoveringOverlay& overlay_;
    QWidget* watched_ = nullptr;
};

CoveringOverlay::CoveringOverlay(QWidget* parent)
    : QWidget(parent), watch_(new SiblingWatch(*this)), focusBefore_(QApplication::focusWidget())
{
    AccessibleActions::on(*this).modalWhile([this] { return covers(); });
    watch_->watch(parent);
}

bool CoveringOverlay::covered(const QWidget& view)
{
    const QWidget* parent = view.parentWidget();
    if (!parent) return false;
    // Children stand in stacking order: those after `view` lie over it.
    bool above = false;
    for (const QObject* child : parent->children()) {
        if (child == &view) {
            above = true;
            continue;
        }
        if (const auto* overlay = dynamic_cast<const CoveringOverlay*>(child); above && overlay && overlay->covers())
            return true;
    }
    return false;
}

void CoveringOverlay::stopCovering()
{
    if (stopped_) return;
    const bool covered = covers();
    stopped_ = true;
    if (covered) tellSiblings(false);
    giveFocusBack();
}

void CoveringOverlay::giveFocusBack()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != this && !isAncestorOf(focused))) return;
    if (focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled())
        focusBefore_->setFocus(movedFocusReason());
    else
        letGoOfFocus(*this); // quietly, not telling the overlay's control once more
}

void CoveringOverlay::coverSiblings()
{
    QWidget* parent = parentWidget();
    watch_->watch(parent);
    if (!parent) return;
    for (QObject* child : parent->children())
        if (child != this && child->isWidgetType()) makeCoverable(*static_cast<QWidget*>(child));
}

void CoveringOverlay::tellSiblings(bool covered)
{
    if (!QAccessible::isActive() || !parentWidget()) return;
    for (QObject* child : parentWidget()->children()) {
        if (child == this || !child->isWidgetType()) continue;
        QAccessibleEvent told(child, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&told);
    }
}

bool CoveringOverlay::event(QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::ParentChange) watch_->watch(parentWidget());
    // The view that has the focus as the overlay comes, unless one of its own took it already.
    if (type == QEvent::Show && !stopped_)
        if (QWidget* focused = QApplication::focusWidget(); focused && focused != this && !isAncestorOf(focused))
            focusBefore_ = focused;
    const bool handled = QWidget::event(event);
    if (type == QEvent::Show && !stopped_) {
        coverSiblings();
        tellSiblings(true);
        // Keys typed next go to the overlay, never to what it covers: its first control takes them
        // as the app hands the keyboard on, marked only where a key opened the overlay.
        if (QWidget* focused = QApplication::focusWidget(); focused && !isAncestorOf(focused) && focused != this)
            if (QWidget* first = nextStop(true)) first->setFocus(movedFocusReason());
    } else if (type == QEvent::Hide && !stopped_) {
        tellSiblings(false);
    }
    return handled;
}

bool CoveringOverlay::focusNextPrevChild(bool next)
{
    if (!covers()) return QWidget::focusNextPrevChild(next);
    if (QWidget* chosen = nextStop(next)) chosen->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget* CoveringOverlay::nextStop(bool next)
{
    // Its views made as it came are gone round in the order they stand.
    orderTabAsPressed(*window());
    // In the order Tab takes them from the window's start, where the chain begins.
    std::vector<QWidget*> stops;
    QWidget* start = window();
    QWidget* at = start;
    do {
        if ((at == this || isAncestorOf(at)) && takesTabIn(*at, *this)) stops.push_back(at);
        at = at->nextInFocusChain();
    } while (at && at != start);
    if (stops.empty()) return nullptr;
    const QWidget* focused = QApplication::focusWidget();
    std::size_t index = stops.size();
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i] == focused) index = i;
    if (index == stops.size()) return next ? stops.front() : stops.back();
    return stops[(index + (next ? 1 : stops.size() - 1)) % stops.size()];
}

} // namespace kestrove::app
