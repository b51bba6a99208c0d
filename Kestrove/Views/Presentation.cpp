#include "Kestrove/Views/Presentation.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/TabOrder.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace kestrove::app {

namespace {

constexpr int popoverAnchorGap = 4;

// Tells when a presented window is hidden (a spontaneous hide is a minimised window, not an end).
// A child of the window, so it goes with it; once disarmed it tells nothing more.
class PresentedWindowWatch final : public QObject {
public:
    PresentedWindowWatch(std::function<void()> hidden, QWidget& window) : QObject(&window), hidden_(std::move(hidden))
    {
        window.installEventFilter(this);
    }
    void disarm() { hidden_ = nullptr; }
    void setHidden(std::function<void()> hidden) { hidden_ = std::move(hidden); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous() && hidden_) {
            // The call may disarm this watch: run a copy.
            const auto hidden = hidden_;
            hidden();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> hidden_;
};

bool takesTabNow(const QWidget& view, const QWidget& within)
{
    return (view.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && view.isEnabled() && view.isVisibleTo(&within);
}

// Qt moves no focus into a popup that holds none: a screen reader would hear it only once Tab
// went in. It takes the focus on its first control instead, without the mark a key press shows;
// a text field only where it asks for the focus itself, as one that is not to be focused at once
// does not. One with no such control (a field that waits and a button that waits for it) takes the
// focus itself, heard as the dialog it is, where the focus told would stay on what opened it while
// the keys went to the popover.
void focusFirstControl(QWidget& popover)
{
    if (const QWidget* focused = popover.focusWidget(); focused && popover.isAncestorOf(focused)) return;
    orderTabAsPressed(popover);
    for (QWidget* at = popover.nextInFocusChain(); at && at != &popover; at = at->nextInFocusChain()) {
        if (popover.isAncestorOf(at) && takesTabNow(*at, popover) && !at->testAttribute(Qt::WA_InputMethodEnabled)) {
            at->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    // Focusable by a click, not a stop of its own for Tab, which goes on to its controls.
    if (popover.focusPolicy() == Qt::NoFocus) popover.setFocusPolicy(Qt::ClickFocus);
    popover.setFocus(Qt::PopupFocusReason);
}

// Once the popover has gone, the focus goes back to what opened it, where Qt hands it to whatever
// its window held, unless it went to another window meanwhile.
void focusBackOnAnchor(QWidget* anchor)
{
    if (!anchor || !anchor->isVisible() || !takesTabNow(*anchor, *anchor->window())) return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() != anchor->window()) return;
    if (focused != anchor) anchor->setFocus(Qt::PopupFocusReason);
}

int presentedResultOf(QWidget* window)
{
    const auto* dialog = qobject_cast<const QDialog*>(window);
    return dialog ? dialog->result() : QDialog::Rejected;
}

struct PresentedSuspension final : detail::Suspension {
    QPointer<QWidget> window;
    QPointer<PresentedWindowWatch> watch;
    QMetaObject::Connection finishedConnection;
    QMetaObject::Connection destroyedConnection;
    int result = QDialog::Rejected;
    bool ended = false;

    ~PresentedSuspension() override
    {
        forget();
        // The awaiting frame is being destroyed (its executor is going): nobody will read an answer.
        if (!ended) takeDown();
    }

    void forget()
    {
        QObject::disconnect(finishedConnection);
        QObject::disconnect(destroyedConnection);
        if (watch) watch->disarm();
    }

    void end(int code)
    {
        if (ended) return;
        ended = true;
        result = code;
        forget();
        if (window) window->deleteLater();
        resumeLater();
    }

    void takeDown()
    {
        ended = true;
        forget();
        const QPointer<QWidget> gone = window;
        if (!gone) return;
        if (auto* dialog = qobject_cast<QDialog*>(gone.data()))
            dialog->reject();
        else
            gone->close();
        if (gone) gone->deleteLater();
    }

    void onCancelled() override
    {
        if (resumeScheduled) return;
        cancelled = true;
        resumeLater();
        takeDown();
    }
};

// Placed by its anchor, heard as the dialog it is, shown with the focus on its first control.
void placePopover(QWidget& popover, QWidget* anchor, PopoverEdge edge)
{
    // Without a parent of its own it goes with its anchor, and takes the anchor's appearance.
    if (!popover.parentWidget() && anchor) popover.setParent(anchor);
    if (popover.windowType() != Qt::Popup) popover.setWindowFlags(Qt::Popup);
    popover.adjustSize();
    if (anchor) {
        const QRect anchorArea(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        const QScreen* screen = anchor->screen();
        const QRect available = screen ? screen->availableGeometry() : anchorArea;
        popover.setGeometry(popoverGeometry(popover.size(), anchorArea, available, edge));
    }
    // Heard as the dialog it is as it opens, named by its title where it names itself so, else by
    // the control that opened it ("Add update…"): not as a nameless filler.
    AccessibleActions& heard = AccessibleActions::on(popover);
    if (!heard.role()) heard.readAs(QAccessible::Dialog);
    if (popover.accessibleName().isEmpty() && anchor) {
        const QAccessibleInterface* opener = QAccessible::queryAccessibleInterface(anchor);
        popover.setAccessibleName(opener ? opener->text(QAccessible::Name) : QString());
    }
    popover.show();
    focusFirstControl(popover);
}

class PresentAwaiter {
public:
    PresentAwaiter(QPointer<QWidget> window, QPointer<QWidget> anchor, PopoverEdge edge)
        : window_(std::move(window)), anchor_(std::move(anchor)), edge_(edge)
    {
    }

    bool await_ready() const noexcept { return false; }

    template<class P> void await_suspend(std::coroutine_handle<P> h)
    {
        suspension_ = std::make_shared<PresentedSuspension>();
        suspension_->bind(h, h.promise().context);
        start();
    }

    int await_resume() const
    {
        if (suspension_->cancelled) throw Cancelled{};
        return suspension_->result;
    }

private:
    void start();
    void showPopover();

    QPointer<QWidget> window_;
    QPointer<QWidget> anchor_;
    PopoverEdge edge_;
    std::shared_ptr<PresentedSuspension> suspension_;
};

void PresentAwaiter::start()
{
    auto& s = *suspension_;
    s.window = window_;
    if (!window_) {
        s.end(QDialog::Rejected);
        return;
    }
    if (detail::contextCancelled(*s.context)) {
        s.cancelled = true;
        s.resumeLater();
        s.takeDown();
        return;
    }
    const std::weak_ptr<PresentedSuspension> weak = suspension_;
    s.watch = new PresentedWindowWatch(
        [weak] {
            if (auto self = weak.lock()) self->end(presentedResultOf(self->window));
        },
        *window_);
    s.destroyedConnection = QObject::connect(window_, &QObject::destroyed, [weak] {
        if (auto self = weak.lock()) self->end(QDialog::Rejected);
    });
    if (auto* dialog = qobject_cast<QDialog*>(window_.data())) {
        s.finishedConnection = QObject::connect(dialog, &QDialog::finished, [weak](int code) {
            if (auto self = weak.lock()) self->end(code);
        });
        dialog->open();
    } else {
        showPopover();
    }
    s.watchCancellation();
}

void PresentAwaiter::showPopover() { placePopover(*window_, anchor_, edge_); }

Task<int> presentWindow(QPointer<QWidget> window, QPointer<QWidget> anchor,
                        PopoverEdge edge = PopoverEdge::below)
{
    const int result = co_await PresentAwaiter(std::move(window), std::move(anchor), edge);
    co_return result;
}

Task<void> awaitPopover(QPointer<QWidget> popover, QPointer<QWidget> anchor, PopoverEdge edge)
{
    co_await presentWindow(std::move(popover), anchor, edge);
    focusBackOnAnchor(anchor);
}

// The sheet is made when the task runs, and not at all when its parent has gone by then.
Task<void> messageSheetFlow(QPointer<QWidget> parent, bool parented, std::string title, std::string message)
{
    if (parented && !parent) co_return;
    QPointer<QWidget> sheet = new MessageSheet(title, message, parent);
    co_await presentWindow(std::move(sheet), nullptr);
}

} // namespace

Task<int> presentSheet(QDialog* dialog)
{
    // The pointer is guarded now: the task may start later.
    return presentWindow(QPointer<QWidget>(dialog), nullptr);
}

bool sheetAccepted(int result) { return result == QDialog::Accepted; }

Task<void> presentMessageSheet(QWidget* parent, std::string title, std::string message)
{
    return messageSheetFlow(QPointer<QWidget>(parent), parent != nullptr, std::move(title), std::move(message));
}

Task<void> presentPopover(QWidget* popover, QWidget* anchor, PopoverEdge edge)
{
    return awaitPopover(QPointer<QWidget>(popover), QPointer<QWidget>(anchor), edge);
}

void showPopover(QWidget& popover, QWidget* anchor, PopoverEdge edge)
{
    const QPointer<QWidget> opener(anchor);
    auto* watch = new PresentedWindowWatch({}, popover);
    watch->setHidden([&popover, watch, opener] {
        watch->disarm();
        popover.deleteLater();
        // After Qt hands the focus back to the window as the popup goes.
        if (opener) QTimer::singleShot(0, opener, [opener] { focusBackOnAnchor(opener); });
    });
    placePopover(popover, anchor, edge);
}

void paintPopoverBody(QWidget& popover)
{
    QPainter painter(&popover);
    painter.fillRect(popover.rect(), resolve(Tokens::Palette::raised, popover));
    painter.setPen(resolve(Tokens::Palette::line, popover));
    painter.drawRect(QRectF(popover.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

namespace {

// Below or above the anchor, leading edges aligned: on the side preferred unless only the other
// has room or it has more; moved sideways and clamped to stay on the screen.
QRect verticalPopoverGeometry(QSize size, const QRect& anchor, const QRect& screen, bool preferBelow)
{
    const int belowTop = anchor.bottom() + 1 + popoverAnchorGap;
    const int aboveTop = anchor.top() - popoverAnchorGap - size.height();
    const int roomBelow = screen.bottom() + 1 - belowTop;
    const int roomAbove = anchor.top() - popoverAnchorGap - screen.top();
    const bool below = preferBelow ? size.height() <= roomBelow || roomBelow >= roomAbove
                                   : !(size.height() <= roomAbove || roomAbove >= roomBelow);
    const auto clampInto = [](int start, int length, int low, int high) {
        return std::max(low, std::min(start, high - length));
    };
    const int x = clampInto(anchor.left(), size.width(), screen.left(), screen.right() + 1);
    const int y = clampInto(below ? belowTop : aboveTop, size.height(), screen.top(), screen.bottom() + 1);
    return {QPoint(x, y), size};
}

} // namespace

QRect popoverGeometry(QSize size, const QRect& anchor, const QRect& screen)
{
    return verticalPopoverGeometry(size, anchor, screen, true);
}

QRect popoverGeometry(QSize size, const QRect& anchor, const QRect& screen, PopoverEdge edge)
{
    if (edge == PopoverEdge::below) return popoverGeometry(size, anchor, screen);
    if (edge == PopoverEdge::above) return verticalPopoverGeometry(size, anchor, screen, false);
    const int beforeLeft = anchor.left() - popoverAnchorGap - size.width();
    const int afterLeft = anchor.right() + 1 + popoverAnchorGap;
    const int roomBefore = anchor.left() - popoverAnchorGap - screen.left();
    const int roomAfter = screen.right() + 1 - afterLeft;
    const bool before = size.width() <= roomBefore || roomBefore >= roomAfter;
    const auto clampInto = [](int start, int length, int low, int high) {
        return std::max(low, std::min(start, high - length));
    };
    const int middle = anchor.top() + anchor.height() / 2;
    const int x = clampInto(before ? beforeLeft : afterLeft, size.width(), screen.left(), screen.right() + 1);
    const int y = clampInto(middle - size.height() / 2, size.height(), screen.top(), screen.bottom() + 1);
    return {QPoint(x, y), size};
}

} // namespace kestrove::app
