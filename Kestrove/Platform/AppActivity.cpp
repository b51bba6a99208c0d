/*
 * Keeps one active flag, seeded from Qt's application state and updated by its change signal; any
 * state other than Qt::ApplicationActive, such as hidden or suspended, counts as not active.
 */
#include "Kestrove/Platform/AppActivity.h"

#include <QGuiApplication>

namespace kestrove::app {

void AppActivity::setActiveState(bool active)
{
    if (active == active_) return;
    active_ = active;
    emit activeChanged(active);
}

QtAppActivity::QtAppActivity(QObject* parent)
    : AppActivity(QGuiApplication::applicationState() == Qt::ApplicationActive, parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setActiveState(state == Qt::ApplicationActive); });
}

} // namespace kestrove::app
