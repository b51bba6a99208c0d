/*
 * Builds a flat push button with a size 12 medium font and a pointing hand; a non-null `parent`
 * owns and deletes it.
 */
#include "Kestrove/Controls/GhostButtonStandIn.h"

#include "Kestrove/Controls/ControlText.h"

#include <QPushButton>

namespace kestrove::app {

QPushButton* smallGhostButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(systemFont(12, QFont::Medium));
    return button;
}

} // namespace kestrove::app
