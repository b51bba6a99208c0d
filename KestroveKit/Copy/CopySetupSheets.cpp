/*
 * Builds the New Project sheet's title, adding the company only when one is given.
 */
#include "KestroveKit/Copy/CopySetupSheets.h"

#include "KestroveKit/Copy/CopyGuests.h"

namespace kestrove::Copy::NewProject {

std::string sheetTitle(std::string_view company)
{
    if (company.empty()) return std::string(title);
    return std::string(title) + " in " + std::string(company);
}

} // namespace kestrove::Copy::NewProject
