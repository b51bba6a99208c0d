#include "Kestrove/Platform/FocusHandOn.h"

#include "Kestrove/Platform/TabOrder.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrove::app {

namespace {

// The controls being cleared (one inside another's letting go, when a view reacts to losing the
// keyboard), and the handler that was there before the first.
struct QuietlyCleared {
    std::vector<const QObject*> controls;
    QAccessible::UpdateHandler before = nullptr;
};

QuietlyCleared& quietlyCleared()
{
    static QuietlyCleared cleared;
    return cleared;
}

// Tells all that Qt tells but the cleared control's focus, on to the handler before or the platform.
void tellAllButTheClearedFocus(QAccessibleEvent* event)
{
    const QuietlyCleared& cleared = quietlyCleared();
    if (event->type() == QAccessible::Focus &&
        std::find(cleared.controls.begin(), cleared.controls.end(), event->object()) != cleared.controls.end())
        return;
    if (cleared.before) {
        cleared.before(event);
        return;
    }
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

bool& focusByKeyboard()
{
    static bool byKeyboard = false;
    return byKeyboard;
}

bool& focusInHeld()
{
    static bool held = true;
    return held;
}

// Whether the control that lost the focus last could no longer hold it (hidden, or disabled), and
// whether the focus-in being delivered is Qt moving it on from there.
bool& focusLostByGoing()
{
    static bool going = false;
    return going;
}

bool& focusInMovingOn()
{
    static bool movingOn = false;
    return movingOn;
}

bool focusTabReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

// How the focus came where it is, watched over the whole application from its start. A focus the
// app gives leaves it as it was: the app moving on what the keyboard brought.
class FocusWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
            // A control that hides or is disabled with the focus has Qt move it on as Tab would,
            // with Tab's reason, though no key was pressed.
            const auto* losing = static_cast<QWidget*>(watched);
            focusLostByGoing() = focusTabReason(static_cast<QFocusEvent*>(event)->reason()) &&
                                 (!losing->isVisible() || !losing->isEnabled());
        } else if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            focusInHeld() = QApplication::focusWidget() == watched;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            focusInMovingOn() = std::exchange(focusLostByGoing(), false) && focusTabReason(reason);
            if (!focusInHeld() || focusInMovingOn()) return false;
            if (focusTabReason(reason) || reason == Qt::ShortcutFocusReason)
                focusByKeyboard() = true;
            else if (reason == Qt::MouseFocusReason)
                focusByKeyboard() = false;
        } else if ((event->type() == QEvent::KeyPress && watched->isWidgetType()) || event->type() == QEvent::Shortcut) {
            // Return on a default button or a shortcut acts from the keyboard as Tab does: what it
            // moves the focus on to is marked, though the focus it started from came unmarked.
            focusByKeyboard() = true;
        } else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            // A click on the control the keyboard brought the focus to brings it no new focus, yet
            // what it opens or moves on to is a click's.
            focusByKeyboard() = false;
        }
        return false;
    }
};

// The focus policies a leaving view and what it holds had, kept on it while it is out of the Tab
// chain; found by its name, which no other object bears. What is made in it meanwhile (an inspector
// built for a Task that loaded as its column leaves) is out of the chain too, once it is polished,
// before it can show.
class OutOfTabChain final : public QObject {
public:
    static constexpr const char* name = "outOfTabChain";

    explicit OutOfTabChain(QWidget& view) : QObject(&view)
    {
        setObjectName(QLatin1String(name));
        take(view);
    }

    static OutOfTabChain* of(QWidget& view)
    {
        return static_cast<OutOfTabChain*>(view.findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly));
    }

    // The view out of the chain that `widget` is in, or none.
    static OutOfTabChain* around(QWidget& widget)
    {
        for (QWidget* at = &widget; at; at = at->isWindow() ? nullptr : at->parentWidget())
            if (OutOfTabChain* out = of(*at)) return out;
        return nullptr;
    }

    void giveBack()
    {
        for (const auto& [widget, policy] : policies_)
            if (widget) widget->setFocusPolicy(policy);
    }

    // What `widget` takes as it comes back, while it stays out.
    void giveBackAs(QWidget& widget, Qt::FocusPolicy policy)
    {
        std::erase_if(policies_, [&widget](const auto& kept) { return kept.first == &widget; });
        if (policy != Qt::NoFocus) policies_.emplace_back(&widget, policy);
        widget.setFocusPolicy(Qt::NoFocus);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished)
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                take(*static_cast<QWidget*>(child));
        return false;
    }

private:
    void take(QWidget& view)
    {
        keep(view);
        for (QWidget* inner : view.findChildren<QWidget*>()) keep(*inner);
    }
    // Watched for what is made in it (Qt keeps one filter of a kind); out of the chain where it
    // takes the focus, its policy kept to be given back.
    void keep(QWidget& widget)
    {
        widget.installEventFilter(this);
        if (widget.focusPolicy() == Qt::NoFocus) return;
        policies_.emplace_back(&widget, widget.focusPolicy());
        widget.setFocusPolicy(Qt::NoFocus);
    }

    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> policies_;
};

void watchFocus()
{
    QCoreApplication::instance()->installEventFilter(new FocusWatch(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFocus)

void focusCameWithScreen()
{
    focusByKeyboard() = false;
}

bool focusComesWithScreen(QWidget& entering, QWidget* first)
{
    if (!first) first = firstControlIn(entering);
    if (!first) return false;
    focusCameWithScreen();
    first->setFocus(movedFocusReason());
    return true;
}

bool focusMovesToPage(QWidget& entering)
{
    if (holdsFocus(entering)) return true;
    QWidget* first = firstControlIn(entering);
    if (!first) return false;
    first->setFocus(movedFocusReason());
    return true;
}

bool focusInBringsTheKeyboard()
{
    return focusInHeld();
}

bool focusInMovesOn()
{
    return focusInMovingOn();
}

bool keyboardBroughtFocus()
{
    return focusByKeyboard();
}

Qt::FocusReason movedFocusReason()
{
    // A window's focus given back shows no mark after a click.
    return focusByKeyboard() ? Qt::OtherFocusReason : Qt::ActiveWindowFocusReason;
}

bool takesFocus(const QWidget& widget)
{
    return (widget.focusPolicy() & Qt::TabFocus) && widget.isEnabled() && widget.isVisibleTo(widget.window());
}

std::vector<QWidget*> focusablesIn(QWidget& view)
{
    std::vector<QWidget*> found;
    if (takesFocus(view)) found.push_back(&view);
    const QList<QObject*>& children = view.children();
    if (std::none_of(children.begin(), children.end(), [](const QObject* child) { return child->isWidgetType(); }))
        return found;
    // The window's chain is ordered as its views are read, but a view that takes no focus keeps the
    // place it was made at: the views inside it need not follow it, so the whole ring is read.
    QWidget* window = view.window();
    for (QWidget* at = window->nextInFocusChain(); at && at != window; at = at->nextInFocusChain())
        if (at != &view && view.isAncestorOf(at) && takesFocus(*at)) found.push_back(at);
    return found;
}

bool takesFocusOnceShown(const QWidget& widget, const QWidget& within)
{
    if (!widget.isEnabled() || !(widget.focusPolicy() & Qt::TabFocus)) return false;
    for (const QWidget* at = &widget; at && at != &within; at = at->parentWidget())
        if (at->isHidden() && at->testAttribute(Qt::WA_WState_ExplicitShowHide)) return false;
    return true;
}

QWidget* firstControlIn(QWidget& view)
{
    const std::vector<QWidget*> reached = focusablesIn(view);
    const auto control = std::find_if(reached.begin(), reached.end(),
                                      [](const QWidget* widget) { return !qobject_cast<const QAbstractScrollArea*>(widget); });
    if (control != reached.end()) return *control;
    return reached.empty() ? nullptr : reached.front();
}

QWidget* firstTakingFocusOnceShown(QWidget& within)
{
    for (auto* child : within.findChildren<QWidget*>())
        if (takesFocusOnceShown(*child, within)) return child;
    return nullptr;
}

QWidget* firstControlOnceShown(QWidget& within)
{
    QWidget* window = within.window();
    orderTabAsPressed(*window);
    for (QWidget* at = window->nextInFocusChain(); at && at != window; at = at->nextInFocusChain())
        if (within.isAncestorOf(at) && takesFocusOnceShown(*at, within) && !qobject_cast<const QAbstractScrollArea*>(at))
            return at;
    return nullptr;
}

bool holdsFocus(const QWidget& view)
{
    const QWidget* focused = view.window()->focusWidget();
    return focused && (focused == &view || view.isAncestorOf(focused));
}

void passFocusOn(QWidget& going, const std::vector<QWidget*>& to, std::size_t place, QWidget* restingOn)
{
    QWidget* window = going.window();
    orderTabAsPressed(*window);
    // The heir is marked as the control it takes over would have been: after a click, not.
    const Qt::FocusReason reason = movedFocusReason();
    for (QWidget* candidate : to) {
        if (!candidate || candidate->window() != window || candidate == &going || going.isAncestorOf(candidate))
            continue;
        const std::vector<QWidget*> inside = focusablesIn(*candidate);
        if (inside.empty()) continue;
        inside[std::min(place, inside.size() - 1)]->setFocus(reason);
        return;
    }
    if (restingOn && restingOn->window() == window && !going.isAncestorOf(restingOn) && restingOn->isEnabled() &&
        restingOn->isVisibleTo(window)) {
        restingOn->setFocus(reason);
        return;
    }
    for (QWidget* at = going.nextInFocusChain(); at && at != &going; at = at->nextInFocusChain()) {
        if (at->window() != window || going.isAncestorOf(at) || !takesFocus(*at)) continue;
        at->setFocus(reason);
        return;
    }
}

bool handOnFocus(QWidget& going, const std::vector<QWidget*>& to, QWidget* restingOn)
{
    if (!holdsFocus(going)) return false;
    passFocusOn(going, to, 0, restingOn);
    // Nothing took it: it goes nowhere, quietly, rather than being left to Qt to throw on as the
    // view goes, as Tab would.
    if (holdsFocus(going)) letGoOfFocus(going);
    return true;
}

void removeHandingFocusOn(const std::vector<QWidget*>& going)
{
    if (going.empty()) return;
    bool hadKeyboard = false;
    for (QWidget* part : going) hadKeyboard = letGoOfFocus(*part) || hadKeyboard;
    for (QWidget* part : going) {
        if (QWidget* holder = part->parentWidget(); holder && holder->layout()) holder->layout()->removeWidget(part);
        part->hide();
    }
    if (hadKeyboard) passFocusOn(*going.back(), {});
    for (QWidget* part : going) part->deleteLater();
}

bool letGoOfFocus(QWidget& going)
{
    if (!holdsFocus(going)) return false;
    QWidget* focused = going.window()->focusWidget();
    // Qt tells the control it clears as focused once more: a screen reader would read it again, and
    // then the control the keyboard is given next. The focus goes nowhere, so nothing is told.
    QuietlyCleared& cleared = quietlyCleared();
    if (cleared.controls.empty()) cleared.before = QAccessible::installUpdateHandler(tellAllButTheClearedFocus);
    cleared.controls.push_back(focused);
    focused->clearFocus();
    cleared.controls.pop_back();
    if (cleared.controls.empty()) QAccessible::installUpdateHandler(cleared.before);
    return true;
}

void moveOnFromFormerStop(QWidget& former)
{
    if (former.window()->focusWidget() != &former) return;
    if (QWidget* first = firstControlIn(former); first && first != &former) {
        first->setFocus(movedFocusReason());
        return;
    }
    handOnFocus(former);
}

void leaveTabChain(QWidget& leaving)
{
    if (!OutOfTabChain::of(leaving)) new OutOfTabChain(leaving);
}

void setFocusPolicyInTabChain(QWidget& widget, Qt::FocusPolicy policy)
{
    if (OutOfTabChain* out = OutOfTabChain::around(widget))
        out->giveBackAs(widget, policy);
    else
        widget.setFocusPolicy(policy);
}

void comeBackToTabChain(QWidget& back)
{
    OutOfTabChain* out = OutOfTabChain::of(back);
    if (!out) return;
    out->giveBack();
    delete out;
}

} // namespace kestrove::app
