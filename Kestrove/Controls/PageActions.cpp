#include "Kestrove/Controls/PageActions.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QToolBar>
#include <QWidget>

namespace kestrove::app {

PageActions::PageActions(std::vector<QWidget*> actions) : actions_(std::move(actions)) {}

std::vector<QAction*> PageActions::addTo(QToolBar& toolbar) const
{
    auto* spacer = new QWidget(&toolbar);
    spacer->setObjectName(QStringLiteral("pageActionsSpacer"));
    spacer->setMinimumSize(0, 0);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Only room: nothing to read.
    AccessibleActions::on(*spacer).hidden();
    toolbar.addWidget(spacer);
    std::vector<QAction*> added;
    for (QWidget* action : actions_) added.push_back(toolbar.addWidget(action));
    return added;
}

} // namespace kestrove::app
