#include "Kestrove/Setup/CompanyEntrySheetModel.h"

#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopySetupSheets.h"
#include "KestroveKit/Copy/CopySignUp.h"
#include "Platform/Text.h"

namespace kestrove::app {

namespace Words = Copy::Company;

const CompanyEntryTexts& companyEntryTexts(CompanyEntry entry)
{
    static const CompanyEntryTexts join{Words::joinTitle, Words::joinCodeRule, Words::invitationCode,
                                        Copy::SignUp::invitationCodePlaceholder, Words::join, Words::joining};
    static const CompanyEntryTexts start{Words::startCompany, Words::startCompanyDetail, Words::nameField,
                                         Words::namePlaceholder, Words::start, Words::starting};
    return entry == CompanyEntry::join ? join : start;
}

std::string companyEntryTrimmed(CompanyEntry entry, std::string_view text)
{
    return platform::trimmed(text, entry == CompanyEntry::join ? platform::WhiteSpace::horizontal
                                                               : platform::WhiteSpace::unicode);
}

bool canSubmitCompanyEntry(CompanyEntry entry, std::string_view text, bool busy)
{
    return !busy && !companyEntryTrimmed(entry, text).empty();
}

CompanyEntryFace companyEntryFace(CompanyEntry entry, std::string_view text, bool busy)
{
    const auto& texts = companyEntryTexts(entry);
    return {busy ? texts.busyAction : texts.action, canSubmitCompanyEntry(entry, text, busy)};
}

} // namespace kestrove::app
