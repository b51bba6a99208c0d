/*
 * Builds the shared company entry sheet in its join form and names it.
 */
#include "Kestrove/Setup/JoinCompanySheet.h"

namespace kestrove::app {

JoinCompanySheet::JoinCompanySheet(AppModel& model, QWidget* parent)
    : CompanyEntrySheet(model, CompanyEntry::join, parent)
{
    setObjectName(QStringLiteral("joinCompanySheet"));
}

} // namespace kestrove::app
