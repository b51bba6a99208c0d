#include "Kestrove/Platform/BusyHold.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AnswersReturn.h"
#include "Kestrove/Platform/FocusHandOn.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <set>
#include <vector>

namespace kestrove::app {

namespace {

constexpr const char* answersReturnProperty = "kestroveAnswersReturn";
constexpr const char* leavingProperty = "kestroveLeaving";

bool leaving(const QWidget& view)
{
    for (const QWidget* at = &view; at; at = at->isWindow() ? nullptr : at->parentWidget())
        if (at->property(leavingProperty).toBool()) return true;
    return false;
}

// The controls held busy now: nearly always none, asked of every view a screen reader reads.
std::set<const QWidget*>& heldControls()
{
    static std::set<const QWidget*> held;
    return held;
}

bool heldControlHoldsReturn(const QWidget& watched, const QWidget& control)
{
    for (const QWidget* at = &watched; at; at = at == &control ? nullptr : at->parentWidget())
        if (at->property(answersReturnProperty).toBool()) return true;
    return false;
}

// Whether Return pressed in `watched`, in a control held busy or disabled under the keyboard, goes
// on to what a key the control ignores would reach: the default button of its sheet.
bool returnGoesPastHeld(const QKeyEvent& key, const QWidget& watched, const QWidget& control)
{
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || modifiers != Qt::NoModifier) return false;
    // A view that answers Return itself is busy with that answer, or has none to give.
    if (heldControlHoldsReturn(watched, control)) return false;
    // The sheet's default button would be pressed while it is enabled, held busy or not: a busy
    // one is not pressed again.
    if (auto* sheet = qobject_cast<QDialog*>(control.window())) {
        const QList<QPushButton*> buttons = sheet->findChildren<QPushButton*>();
        for (QPushButton* button : buttons)
            if (button->isDefault() && button->isVisible()) return !heldBusy(*button);
    }
    return !control.isWindow();
}

// What a control held from its input (busy, or disabled under the keyboard) does with `event`:
// whether it is dropped, or nothing where it is not input. Tab and Escape still go where they go,
// out of the control or closing what holds it.
std::optional<bool> heldFromInput(QObject* watched, QEvent* event, const QWidget& control)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape)
            return false;
        // Return is the window's as well: the control does not take it, but it goes on, as a
        // key the control ignores would, to the default button of its sheet.
        if (event->type() == QEvent::KeyPress && returnGoesPastHeld(*key, *static_cast<QWidget*>(watched), control))
            event->ignore();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return std::nullopt;
    }
}

// What a busy control that keeps the focus is given: input is dropped before it reaches the control
// and what is inside it, and it is drawn in the colours of a disabled one.
class BusyHold final : public QObject {
public:
    explicit BusyHold(QWidget& control) : QObject(&control), control_(control)
    {
        heldControls().insert(&control);
        watched_.push_back(&control);
        for (QWidget* inner : control.findChildren<QWidget*>()) watched_.push_back(inner);
        for (const auto& view : watched_) {
            view->installEventFilter(this);
            // The control's colours reach the views inside it but those that keep their own.
            if (view != &control && !view->testAttribute(Qt::WA_SetPalette)) continue;
            const QPalette shown = view->palette();
            saved_.push_back({view, view->testAttribute(Qt::WA_SetPalette), shown});
            QPalette dimmed = shown;
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto each = static_cast<QPalette::ColorRole>(role);
                const QBrush disabled = shown.brush(QPalette::Disabled, each);
                dimmed.setBrush(QPalette::Active, each, disabled);
                dimmed.setBrush(QPalette::Inactive, each, disabled);
            }
            view->setPalette(dimmed);
        }
    }

    // Back as it was; deleted.
    void release()
    {
        released_ = true;
        heldControls().erase(&control_);
        for (const auto& view : watched_)
            if (view) view->removeEventFilter(this);
        for (const auto& kept : saved_)
            if (kept.view) kept.view->setPalette(kept.own ? kept.palette : QPalette());
        setParent(nullptr);
        deleteLater();
    }

    ~BusyHold() override
    {
        if (!released_) heldControls().erase(&control_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (const std::optional<bool> dropped = heldFromInput(watched, event, control_)) return *dropped;
        switch (event->type()) {
        case QEvent::FocusOut:
            // Once the keyboard has gone elsewhere in the window the control is disabled as any
            // other; a window that only went inactive keeps it.
            QTimer::singleShot(0, this, [this] {
                if (released_ || holdsFocus(control_)) return;
                QWidget& control = control_;
                release();
                control.setEnabled(false);
            });
            return false;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    struct Kept {
        QPointer<QWidget> view;
        bool own;
        QPalette palette;
    };
    QWidget& control_;
    std::vector<QPointer<QWidget>> watched_;
    std::vector<Kept> saved_;
    bool released_ = false;
};

// What a control disabled under the keyboard is given while the keyboard stays on it: Qt keeps
// input from a disabled control itself, not from what watches it (a field's own Return), so input
// is dropped before it reaches either. Let go once it is enabled again or the keyboard has left.
class DisabledInPlaceStop final : public QObject {
public:
    explicit DisabledInPlaceStop(QWidget& control) : QObject(&control), control_(control)
    {
        watched_.push_back(&control);
        for (QWidget* inner : control.findChildren<QWidget*>()) watched_.push_back(inner);
        for (const auto& view : watched_) view->installEventFilter(this);
    }

    void letGo()
    {
        if (done_) return;
        done_ = true;
        for (const auto& view : watched_)
            if (view) view->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (done_) return false;
        if (const std::optional<bool> dropped = heldFromInput(watched, event, control_)) return *dropped;
        switch (event->type()) {
        case QEvent::EnabledChange:
            if (watched == &control_ && control_.isEnabled()) letGo();
            return false;
        case QEvent::FocusOut:
            QTimer::singleShot(0, this, [this] {
                if (!holdsFocus(control_)) letGo();
            });
            return false;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    QWidget& control_;
    std::vector<QPointer<QWidget>> watched_;
    bool done_ = false;
};

BusyHold* holdOf(const QWidget& control)
{
    for (QObject* child : control.children())
        if (auto* hold = dynamic_cast<BusyHold*>(child)) return hold;
    return nullptr;
}

// What a disabled control shows and tells changes with the hold too.
void tellLookChanged(QWidget& control)
{
    QEvent changed(QEvent::EnabledChange);
    QCoreApplication::sendEvent(&control, &changed);
    for (QWidget* inner : control.findChildren<QWidget*>()) QCoreApplication::sendEvent(inner, &changed);
    QWidget* focused = control.window()->focusWidget();
    AccessibleActions::busyChanged(focused && control.isAncestorOf(focused) ? *focused : control);
}

// What Qt does to a control it disables, short of moving the focus on: each view inside that is
// not disabled on its own is disabled with it, and each tells it.
void disableKeepingFocusOf(QWidget& view)
{
    view.setAttribute(Qt::WA_Disabled);
    QEvent changed(QEvent::EnabledChange);
    QCoreApplication::sendEvent(&view, &changed);
    view.update();
    for (QObject* child : view.children())
        if (auto* inner = qobject_cast<QWidget*>(child); inner && !inner->testAttribute(Qt::WA_ForceDisabled) &&
                                                        inner->isEnabled())
            disableKeepingFocusOf(*inner);
    QAccessible::State state;
    state.disabled = true;
    QAccessibleStateChangeEvent told(&view, state);
    QAccessible::updateAccessibility(&told);
}

} // namespace

void disableInPlace(QWidget& control)
{
    if (BusyHold* hold = holdOf(control)) {
        hold->release();
        tellLookChanged(control);
    }
    if (!control.isEnabled() || !holdsFocus(control)) {
        control.setEnabled(false);
        return;
    }
    // Disabled as by itself, so that enabling it, or its window, later is what it always is.
    control.setAttribute(Qt::WA_ForceDisabled);
    disableKeepingFocusOf(control);
    new DisabledInPlaceStop(control);
}

void setBusy(QWidget& control, bool busy, bool enabled)
{
    BusyHold* hold = holdOf(control);
    if (busy && !hold && control.isEnabled() && holdsFocus(control)) {
        new BusyHold(control);
        tellLookChanged(control);
        return;
    }
    if (busy) {
        if (!hold) control.setEnabled(false);
        return;
    }
    // Left unavailable by the answer, it keeps the keyboard that pressed it.
    if (!enabled) {
        disableInPlace(control);
        return;
    }
    if (hold) {
        hold->release();
        tellLookChanged(control);
    }
    control.setEnabled(true);
}

bool heldBusy(const QWidget& view)
{
    const auto& held = heldControls();
    if (held.empty()) return false;
    for (const QWidget* at = &view; at; at = at->isWindow() ? nullptr : at->parentWidget())
        if (held.contains(at)) return true;
    return false;
}

void disableLeaving(QWidget& view)
{
    view.setProperty(leavingProperty, true);
    view.setEnabled(false);
}

bool looksEnabled(const QWidget& view) { return (view.isEnabled() || leaving(view)) && !heldBusy(view); }

void answersReturnItself(QWidget& view) { view.setProperty(answersReturnProperty, true); }

} // namespace kestrove::app
