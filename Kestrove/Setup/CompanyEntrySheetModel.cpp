/*
 * Holds the rules of the sheet apart from its widgets: which words to show, how to trim, and when
 * the text may be sent.
 */
#include "Kestrove/Setup/CompanyEntrySheetModel.h"

#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopySetupSheets.h"
#include "KestroveKit/Copy/CopySignUp.h"
#include "Platform/Text.h"

namespace kestrove::app {

namespace CompanyWords = Copy::Company;

const CompanyEntryTexts& companyEntryTexts(CompanyEntry entry)
{
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const CompanyEntryTexts join{CompanyWords::joinTitle, CompanyWords::joinCodeRule, CompanyWords::invitationCode,
                                        Copy::SignUp::invitationCodePlaceholder, CompanyWords::join, CompanyWords::joining};
    static const CompanyEntryTexts start{CompanyWords::startCompany, CompanyWords::startCompanyDetail, CompanyWords::nameField,
                                         CompanyWords::namePlaceholder, CompanyWords::start, CompanyWords::starting};
    return entry == CompanyEntry::join ? join : start;
}

std::string companyEntryTrimmed(CompanyEntry entry, std::string_view text)
{
    // A lone line break therefore counts as text for join but as empty for start.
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
    // Busy is passed as false so that the flag judges the text alone: while "Acme" is being sent
    // the face is busy and enabled, yet canSubmitCompanyEntry refuses.
    return {busy ? texts.busyAction : texts.action, busy, canSubmitCompanyEntry(entry, text, false)};
}

} // namespace kestrove::app
