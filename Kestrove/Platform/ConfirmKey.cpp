/*
 * Binds Ctrl+Return to a callback throughout the owner's window and tells the key to the buttons
 * it stands for.
 */
#include "Kestrove/Platform/ConfirmKey.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QShortcut>
#include <QWidget>

namespace kestrove::app {

QKeySequence confirmKey() { return QKeySequence(Qt::CTRL | Qt::Key_Return); }

QShortcut* confirmKeyIn(QWidget& owner, std::function<void()> press, std::initializer_list<QWidget*> pressed)
{
    auto* shortcut = new QShortcut(confirmKey(), &owner);
    shortcut->setContext(Qt::WindowShortcut);
    // With the owner as context, the callback is never run after the owner is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, &owner, std::move(press));
    for (QWidget* button : pressed)
        if (button) tellKey(*button, confirmKey());
    return shortcut;
}

} // namespace kestrove::app
