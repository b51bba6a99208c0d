/*
 * Opens the join sheet and then the start sheet, sends each from its action button by keyboard,
 * and leaves the request unanswered while more presses try to send it again. A 422 answer then
 * ends the attempt, and the focus must still be on the button. The table holds what differs
 * between the two sheets, and the loop body holds the shared steps.
 */
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Setup/JoinCompanySheet.h"
#include "Kestrove/Setup/StartCompanySheet.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Setup/SetupSheetTestSupport.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

namespace kestrove::test {
namespace {

using CompanyEntrySheetKeyboardTest = SetupSheetTest;

struct CompanyEntryPress {
    const char* name;
    // A function rather than a sheet, so that a sheet is opened only when its round comes, after
    // the previous one has been deleted.
    std::function<app::CompanyEntrySheet&()> open;
    const char* typed;
    const char* path;
};

// Pressed from the keyboard, the button that joins or starts a company keeps it while the request
// goes, heard busy, and neither it nor Return sends again; refused, the keyboard is still on it, the
// button available for another try.
TEST_F(CompanyEntrySheetKeyboardTest, TheButtonKeepsTheKeyboardUntilTheAnswerAndAfter)
{
    enterWorkspace();
    const CompanyEntryPress presses[] = {
        {"joining", [this]() -> app::CompanyEntrySheet& { return open<app::JoinCompanySheet>(); }, "ABCD-EFGH",
         "invitations/accept"},
        {"starting", [this]() -> app::CompanyEntrySheet& { return open<app::StartCompanySheet>(); }, "Acme",
         "companies"},
    };
    for (const CompanyEntryPress& press : presses) {
        SCOPED_TRACE(press.name);
        app::CompanyEntrySheet& sheet = press.open();
        QTest::keyClicks(sheet.field()->lineEdit(), QString::fromUtf8(press.typed));
        app::StyledButton& button = *sheet.actionButton();
        ASSERT_TRUE(button.isEnabled());
        ASSERT_TRUE(pressWithKeyboard(button));
        run();
        ASSERT_EQ(transport->requests(HTTPMethod::post, press.path).size(), 1U);
        EXPECT_TRUE(keyboardKeptOn(button, true));
        // Three ways to send twice: Space and Return on the button, and Return in the field. The
        // count must stay at 1 after all three.
        QTest::keyClick(&button, Qt::Key_Space);
        QTest::keyClick(&button, Qt::Key_Return);
        QTest::keyClick(sheet.field()->lineEdit(), Qt::Key_Return);
        run();
        EXPECT_EQ(transport->requests(HTTPMethod::post, press.path).size(), 1U) << "sent again";

        ASSERT_TRUE(transport->respond(HTTPMethod::post, press.path, 422,
                                       R"({"error":{"code":"invalid","message":"Not this time."}})"));
        run();
        ASSERT_TRUE(sheet.isVisible());
        EXPECT_TRUE(keyboardKeptOn(button, false));
        delete shown.data();
        // Carries out deletions left by deleteLater at once, so nothing of this round lives into
        // the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace kestrove::test
