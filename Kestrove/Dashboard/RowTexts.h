#pragma once

// The texts of the dashboard's rows, which a newer record changes in place.

#include "Kestrove/Look/ControlText.h"

#include <optional>
#include <string>

namespace kestrove::app {

// A row's text in `colour` and `font`; the row around it takes the pointer.
ThemedLabel* rowText(const std::string& text, const ThemedColor& colour, const QFont& font, QWidget* parent);

// `text` on `label`, or the label hidden where there is none.
void showOptionalText(ThemedLabel& label, const std::optional<std::string>& text);

} // namespace kestrove::app
