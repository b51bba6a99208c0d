/*
 * Finds the openSettings action by object name under the widget's own window and triggers it, or
 * returns false without one.
 */
#include "Kestrove/Views/SettingsOpener.h"

#include <QAction>
#include <QString>
#include <QWidget>

namespace kestrove::app {

bool openSettingsFrom(const QWidget& widget)
{
    const QWidget* window = widget.window();
    auto* action = window ? window->findChild<QAction*>(QString::fromLatin1(settingsActionName)) : nullptr;
    if (!action) return false;
    action->trigger();
    return true;
}

} // namespace kestrove::app
