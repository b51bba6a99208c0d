/*
 * Searches the labels around a view for its name, and hides the view from screen readers through a
 * condition that looks at the current name and labels whenever it is evaluated.
 */
#include "Kestrove/Platform/SaidBeside.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QLabel>
#include <QWidget>

namespace kestrove::app {

bool labelBeside(const QWidget& view, const std::function<bool(const QString& text)>& says)
{
    const QWidget* around = view.parentWidget();
    for (int level = 0; around && level < 2; ++level, around = around->parentWidget()) {
        for (const QLabel* label : around->findChildren<QLabel*>()) {
            // isVisibleTo tells whether the label would show once the window does, so the answer
            // does not depend on the window being shown yet.
            if (label == &view || !label->isVisibleTo(view.window())) continue;
            if (const auto* traits = AccessibleActions::of(*label); traits && traits->isHidden()) continue;
            if (says(label->text())) return true;
        }
        if (around->isWindow()) break;
    }
    return false;
}

bool saidBeside(const QWidget& view, const QString& words)
{
    const QString said = words.simplified();
    // A view without a name is never hidden on this account.
    if (said.isEmpty()) return false;
    // A sentence that names the person ("Maya Okafor invited you.") says it as much as the name
    // alone does.
    return labelBeside(view, [&said](const QString& text) { return saysWords(text.simplified(), said); });
}

void hideWhileSaidBeside(QWidget& view)
{
    // The condition refers to the view itself and must not outlive it.
    AccessibleActions::on(view).hiddenWhile([&view] { return saidBeside(view, view.accessibleName()); });
}

} // namespace kestrove::app
