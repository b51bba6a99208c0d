/*
 * Stamps the executor's current time whenever the filter on the application object sees a key,
 * pointer, wheel, touch or pen event, and passes the event on through the base class, which does
 * not hold it back.
 */
#include "Kestrove/Platform/InputActivity.h"

#include <QCoreApplication>
#include <QEvent>

namespace kestrove::app {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

// clock_ is declared before lastInput_, so it is already set when the starting time is read from
// it.
EventFilterInputActivity::EventFilterInputActivity(std::shared_ptr<Executor> clock)
    : clock_(std::move(clock)), lastInput_(clock_->now())
{
    QCoreApplication::instance()->installEventFilter(this); // Qt drops it when this object goes
}

bool EventFilterInputActivity::eventFilter(QObject* watched, QEvent* event)
{
    if (isUserInput(event->type())) lastInput_ = clock_->now();
    return QObject::eventFilter(watched, event);
}

} // namespace kestrove::app
