#include "Kestrove/Platform/SaidBeside.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QLabel>
#include <QWidget>

namespace kestrove::app {

bool saidBeside(const QWidget& view, const QString& words)
{
    const QString said = words.simplified();
    if (said.isEmpty()) return false;
    const QWidget* around = view.parentWidget();
    for (int level = 0; around && level < 2; ++level, around = around->parentWidget()) {
        for (const QLabel* label : around->findChildren<QLabel*>()) {
            if (label == &view || !label->isVisibleTo(view.window())) continue;
            if (const auto* traits = AccessibleActions::of(*label); traits && traits->isHidden()) continue;
            if (label->text().simplified().compare(said, Qt::CaseInsensitive) == 0) return true;
        }
        if (around->isWindow()) break;
    }
    return false;
}

void hideWhileSaidBeside(QWidget& view)
{
    AccessibleActions::on(view).hiddenWhile([&view] { return saidBeside(view, view.accessibleName()); });
}

} // namespace kestrove::app
