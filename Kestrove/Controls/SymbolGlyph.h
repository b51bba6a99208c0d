#pragma once

// The platform symbol names the views are given ("checkmark.circle"), drawn as the nearest
// Unicode character: the system has no symbol set of its own.

#include <QString>

#include <string_view>

namespace kestrove::app {

// A dot for a name this table does not know.
QString symbolGlyph(std::string_view systemSymbol);

} // namespace kestrove::app
