/*
 * Both functions hand the view to AccessibleActions::on and mark the result, as static text with a
 * value or as a heading.
 */
#include "Kestrove/Views/AccessibleElement.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QWidget>

namespace kestrove::app {

void readAsOneElement(QWidget& view, const QString& value)
{
    AccessibleActions::on(view).oneElement(QAccessible::StaticText, value);
}

void readAsHeading(QWidget& view)
{
    AccessibleActions::on(view).heading();
}

} // namespace kestrove::app
