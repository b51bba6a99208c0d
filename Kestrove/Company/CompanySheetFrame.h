#pragma once

// The frame the company sheets share: a window-modal column padded 24 points with 18 between its
// parts (a `SheetHeight` keeps it as tall as what it shows).

#include <string_view>

class QDialog;
class QVBoxLayout;

namespace kestrove::app {

QVBoxLayout* companySheetColumn(QDialog& sheet, const char* name, std::string_view title);

} // namespace kestrove::app
