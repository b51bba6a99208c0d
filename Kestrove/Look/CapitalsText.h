#pragma once

#include <QString>

#include <string_view>

class QLabel;

namespace kestrove::app {

// Draws `words` in capitals on `label` and names it by them as written: a voice that spells out
// capitals reads "INVITE A GUEST" letter by letter, so only the drawing is uppercased.
void setCapitalsText(QLabel& label, std::string_view words);

// `words` as drawn in capitals, for a view that paints them and is named by them as written.
QString drawnInCapitals(std::string_view words);

} // namespace kestrove::app
