/*
 * Turns the view's show and hide events, caught by an event filter, and changes of the key into
 * starts and cancellations of a single run. Every start goes through restart(), which cancels the
 * previous run first. makeRun() belongs to the subclass, so the base constructor starts nothing
 * and leaves that to attach().
 */
#include "Kestrove/Views/KeyedTask.h"

#include "KestroveKit/Async/Sleep.h"

#include <QEvent>
#include <QWidget>

namespace kestrove::app {

KeyedTaskBase::KeyedTaskBase(QWidget& view, std::shared_ptr<Executor> executor, KeyedTaskStart start)
    : QObject(&view), view_(view), executor_(std::move(executor)), start_(start)
{
    view.installEventFilter(this);
}

KeyedTaskBase::~KeyedTaskBase() { stop(); }

bool KeyedTaskBase::running() const { return run_ && !run_.done(); }

void KeyedTaskBase::attach()
{
    if (view_.isVisible()) shown();
}

void KeyedTaskBase::keyChanged()
{
    // A change while hidden starts nothing; the next run is made from the key held by then.
    if (displayed_) restart();
}

bool KeyedTaskBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &view_) {
        if (event->type() == QEvent::Show)
            shown();
        // A spontaneous hide is the window being minimised: the view is still on display.
        else if (event->type() == QEvent::Hide && !event->spontaneous())
            hidden();
    }
    return QObject::eventFilter(watched, event);
}

void KeyedTaskBase::shown()
{
    if (displayed_) return;
    displayed_ = true;
    if (start_ == KeyedTaskStart::onDisplay) restart();
}

void KeyedTaskBase::hidden()
{
    if (!displayed_) return;
    displayed_ = false;
    stop();
}

void KeyedTaskBase::restart()
{
    stop();
    // The executor is held weakly; once it is gone, no run starts.
    if (auto executor = executor_.lock()) run_ = spawn(executor, makeRun());
}

void KeyedTaskBase::stop()
{
    // run_ is emptied before the cancellation, so whatever that sets off already finds no run.
    std::exchange(run_, {}).cancel();
}

Task<void> sleepIgnoringCancellation(Duration delay)
{
    try {
        co_await sleepFor(delay);
    } catch (const Cancelled&) {
    }
}

} // namespace kestrove::app
