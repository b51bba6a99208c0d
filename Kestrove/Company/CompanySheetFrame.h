#pragma once

// The frame the company sheets share: a window-modal column padded 24 points with 18 between its
// parts, made exactly as tall as what it shows at its width.

#include <string_view>

class QDialog;
class QVBoxLayout;

namespace kestrove::app {

QVBoxLayout* companySheetColumn(QDialog& sheet, const char* name, std::string_view title);
// Again after each change of what the sheet shows; widgets added since must be shown first.
void fitCompanySheet(QDialog& sheet, QVBoxLayout& column, int width);

} // namespace kestrove::app
