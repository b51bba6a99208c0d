/*
 * Sets up the shared company entry sheet for starting a company.
 */
#include "Kestrove/Setup/StartCompanySheet.h"

namespace kestrove::app {

StartCompanySheet::StartCompanySheet(AppModel& model, QWidget* parent)
    : CompanyEntrySheet(model, CompanyEntry::start, parent)
{
    setObjectName(QStringLiteral("startCompanySheet"));
}

} // namespace kestrove::app
