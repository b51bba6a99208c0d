/*
 * Uppercases words while still UTF-8, then converts them for Qt to draw.
 */
#include "Kestrove/Look/CapitalsText.h"

#include "Kestrove/Look/ControlText.h"
#include "Platform/Text.h"

#include <QLabel>

namespace kestrove::app {

void setCapitalsText(QLabel& label, std::string_view words)
{
    label.setText(drawnInCapitals(words));
    // Left unset, a QLabel's accessible name falls back to its text, the capitals.
    label.setAccessibleName(qt(words));
}

QString drawnInCapitals(std::string_view words) { return qt(platform::uppercased(words)); }

} // namespace kestrove::app
