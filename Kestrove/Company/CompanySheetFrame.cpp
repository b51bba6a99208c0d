/*
 * Prepares a caller's dialog as a titled, window-modal sheet and installs the padded column that
 * the caller then fills.
 */
#include "Kestrove/Company/CompanySheetFrame.h"

#include "Kestrove/Look/ControlText.h"

#include <QDialog>
#include <QVBoxLayout>

namespace kestrove::app {

QVBoxLayout* companySheetColumn(QDialog& sheet, const char* name, std::string_view title)
{
    sheet.setObjectName(QLatin1String(name));
    sheet.setWindowModality(Qt::WindowModal);
    sheet.setWindowTitle(qt(title));
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    // Leaves the dialog's minimum and maximum size free of the layout's own limits.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    return column;
}

} // namespace kestrove::app
