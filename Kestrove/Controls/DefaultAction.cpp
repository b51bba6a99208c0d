#include "Kestrove/Controls/DefaultAction.h"

#include <QAbstractButton>
#include <QShortcut>

namespace kestrove::app {

namespace {

constexpr const char* defaultActionShortcutName = "defaultActionKey";

} // namespace

void makeDefaultAction(QAbstractButton& button)
{
    if (isDefaultAction(button)) return;
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), &button);
        shortcut->setObjectName(QLatin1String(defaultActionShortcutName));
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &button, [&button] {
            if (button.isEnabled() && button.isVisible()) button.click();
        });
    }
}

bool isDefaultAction(const QAbstractButton& button)
{
    return button.findChild<QShortcut*>(QLatin1String(defaultActionShortcutName), Qt::FindDirectChildrenOnly) !=
           nullptr;
}

} // namespace kestrove::app
