/*
 * Checks the rules behind the two company entry sheets without building a widget: when the text
 * may be sent, how it is trimmed, and which words each sheet shows. The same entry, text and busy
 * flag go through the submit rule and the face of the button, so that the two can't drift apart.
 */
#include "Kestrove/Setup/CompanyEntrySheetModel.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::CompanyEntry;

TEST(CompanyEntrySheetModel, TheTextMaySendOnceItIsNotBlankAndNothingIsUnderWay)
{
    // The busy rows repeat a text that may be sent when idle, so busy alone turns the answer to
    // false. The line break rows differ by entry: a code of line breaks counts as text, a name of
    // them is blank.
    const struct {
        const char* name;
        CompanyEntry entry;
        const char* text;
        bool busy;
        bool may;
    } cases[] = {
        {"a code", CompanyEntry::join, "ABCD-EFGH", false, true},
        {"a code in lower case without its hyphen", CompanyEntry::join, "abcdefgh", false, true},
        {"a code in spaces", CompanyEntry::join, "  ABCD-EFGH \t", false, true},
        {"an empty code", CompanyEntry::join, "", false, false},
        {"spaces only", CompanyEntry::join, "  \t ", false, false},
        {"line breaks count as text for a code", CompanyEntry::join, "\n\n", false, true},
        {"a code while joining", CompanyEntry::join, "ABCD-EFGH", true, false},
        {"a name", CompanyEntry::start, "Acme", false, true},
        {"a name of spaces", CompanyEntry::start, "   ", false, false},
        {"a name of line breaks", CompanyEntry::start, " \n\r\n ", false, false},
        {"a name while starting", CompanyEntry::start, "Acme", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::canSubmitCompanyEntry(c.entry, c.text, c.busy), c.may);
        const app::CompanyEntryFace face = app::companyEntryFace(c.entry, c.text, c.busy);
        EXPECT_EQ(face.actionBusy, c.busy);
        // A busy button is told busy, not unavailable.
        EXPECT_EQ(face.actionEnabled, app::canSubmitCompanyEntry(c.entry, c.text, false));
    }
    // A code loses spaces and tabs only. From the end the space goes, then trimming stops at the
    // line break, which stays in the result. A name loses the line break as well.
    EXPECT_EQ(app::companyEntryTrimmed(CompanyEntry::join, " \tab-cd\n "), "ab-cd\n");
    EXPECT_EQ(app::companyEntryTrimmed(CompanyEntry::start, " \tAcme Ltd\n "), "Acme Ltd");
}

TEST(CompanyEntrySheetModel, EachSheetHasItsOwnWords)
{
    const auto& join = app::companyEntryTexts(CompanyEntry::join);
    EXPECT_EQ(join.title, "Join a company");
    EXPECT_EQ(join.fieldTitle, "Invitation code");
    EXPECT_EQ(join.prompt, "ABCD-EFGH");
    EXPECT_EQ(join.explanation,
              "Codes work once and expire 7 days after they are sent. Ask an admin for a new one if yours has.");
    const auto& start = app::companyEntryTexts(CompanyEntry::start);
    EXPECT_EQ(start.title, "Start a company");
    EXPECT_EQ(start.fieldTitle, "Name");
    EXPECT_EQ(start.prompt, "Company or organisation name");
    EXPECT_EQ(start.explanation, "You become its admin, so you can invite people and see every Project in it.");

    // The text is the same in both calls, so the busy flag alone changes the button's words.
    EXPECT_EQ(app::companyEntryFace(CompanyEntry::join, "X", false).action, "Join company");
    EXPECT_EQ(app::companyEntryFace(CompanyEntry::join, "X", true).action, "Joining");
    EXPECT_EQ(app::companyEntryFace(CompanyEntry::start, "X", false).action, "Start company");
    EXPECT_EQ(app::companyEntryFace(CompanyEntry::start, "X", true).action, "Starting");
}

} // namespace
} // namespace kestrove::test
