/*
 * Drives the company entry sheets by keystrokes, clicks and direct calls to submit(), then checks
 * three sides: the requests the transport received, what the sheet shows, and what the model's
 * store and toasts hold. The joining tests share one path: enter a workspace, open the sheet,
 * type, submit, call run(), answer the request, and call run() again. A reply is given by hand, so
 * the busy state lasts until the test ends it. Two tests supply no reply: the sample data refuses
 * without one, and the width test only needs the sheet busy.
 */
#include "Kestrove/Setup/JoinCompanySheet.h"
#include "Kestrove/Setup/StartCompanySheet.h"

#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Setup/SetupSheetTestSupport.h"

#include <QLineEdit>
#include <QTest>

#include <utility>

namespace kestrove::test {
namespace {

using app::JoinCompanySheet;

constexpr const char* acceptPath = "invitations/accept";

using JoinCompanySheetTest = SetupSheetTest;

// One sheet passes through blank, sending, refused and joined, and each stage builds on the last:
// the retry sends the text that the refusal left in the field.
TEST_F(JoinCompanySheetTest, ACodeIsSentOnceAsTypedAndARefusalLeavesItForAnotherTry)
{
    enterWorkspace();
    auto& sheet = open<JoinCompanySheet>();
    EXPECT_EQ(sheet.width(), app::CompanyEntrySheet::sheetWidth);
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.field()->text(), QString());
    EXPECT_FALSE(sheet.actionButton()->isEnabled());
    EXPECT_EQ(sheet.actionButton()->text(), QStringLiteral("Join company"));

    // Blank: Return does nothing.
    QTest::keyClicks(sheet.field()->lineEdit(), QStringLiteral("   "));
    QTest::keyClick(sheet.field()->lineEdit(), Qt::Key_Return);
    // Without this run, a request that was queued but not yet sent would go unnoticed by the check
    // below.
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::post, acceptPath).empty());

    // Removes the three blanks typed above; otherwise the field would start with five spaces and
    // the later comparison with the typed text would fail.
    sheet.field()->lineEdit()->clear();
    QTest::keyClicks(sheet.field()->lineEdit(), QStringLiteral("  abcd efgh "));
    ASSERT_TRUE(sheet.actionButton()->isEnabled());
    // Two Returns and a submit() all come before run(), so the sheet has to drop the second and
    // third itself, without waiting for a reply.
    QTest::keyClick(sheet.field()->lineEdit(), Qt::Key_Return);
    QTest::keyClick(sheet.field()->lineEdit(), Qt::Key_Return);
    sheet.submit();
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::post, acceptPath).size(), 1u) << "one request while it runs";
    // Outer spaces are trimmed for the request, while the inner space and the lower case go out
    // unchanged: "  abcd efgh " becomes "abcd efgh".
    EXPECT_EQ(sentBody(HTTPMethod::post, acceptPath), (nlohmann::json{{"code", "abcd efgh"}}));
    EXPECT_TRUE(sheet.busy());
    EXPECT_EQ(sheet.actionButton()->text(), QStringLiteral("Joining"));
    EXPECT_FALSE(sheet.actionButton()->isEnabled());
    EXPECT_TRUE(sheet.field()->lineEdit()->isEnabled()) << "the field stays editable";

    ASSERT_TRUE(transport->respond(HTTPMethod::post, acceptPath, 422,
                                   R"({"error":{"code":"invalid_invitation","message":"That code expired."}})"));
    run();
    // The toast carries the reply's message, not its error code. Comparing the whole list also
    // shows that nothing was announced earlier.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"That code expired."});
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.busy());
    // Trimming applies to the request body only; the field keeps its outer spaces.
    EXPECT_EQ(sheet.field()->text(), QStringLiteral("  abcd efgh "));
    EXPECT_EQ(sheet.actionButton()->text(), QStringLiteral("Join company"));
    EXPECT_TRUE(sheet.actionButton()->isEnabled());

    sheet.actionButton()->click();
    run();
    // Answered requests stay in the list, so the retry brings the count to two.
    ASSERT_EQ(transport->requests(HTTPMethod::post, acceptPath).size(), 2u);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, acceptPath, 201, "{\"company\":" + companyJSON(6, "guest") + "}"));
    run();
    answerReloads();
    EXPECT_EQ(model->store()->currentCompany()->id, 6);
    // The guest role in the reply selects this wording. Only the last toast is compared because
    // the refusal came before it.
    EXPECT_EQ(toastTexts().back(), "You're in as a guest of Company 6.");
    // The sheet is read after it has closed, so closing must hide it without destroying it.
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(JoinCompanySheetTest, ClosedWhileJoiningTheCompanyIsStillJoined)
{
    enterWorkspace();
    auto& sheet = open<JoinCompanySheet>();
    QTest::keyClicks(sheet.field()->lineEdit(), QStringLiteral("ABCD-EFGH"));
    sheet.submit();
    run();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // The reply arrives when the sheet no longer exists, so finishing the join and announcing it
    // cannot depend on the sheet. The reference above is dead from here on; only the model and
    // transport are read.
    delete shown.data();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, acceptPath, 201, "{\"company\":" + companyJSON(6) + "}"));
    run();
    answerReloads();
    EXPECT_EQ(model->store()->currentCompany()->id, 6);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"You joined Company 6."});
}

TEST_F(JoinCompanySheetTest, TheSampleDataRefusesInPlace)
{
    enterSampleData();
    auto& sheet = open<JoinCompanySheet>();
    QTest::keyClicks(sheet.field()->lineEdit(), QStringLiteral("ABCD-EFGH"));
    sheet.submit();
    run();
    // No reply is supplied: the refusal arrives from run() alone and leaves the sheet ready for
    // another try.
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().symbol, "lock");
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.busy());
    EXPECT_EQ(sheet.field()->text(), QStringLiteral("ABCD-EFGH"));
    EXPECT_TRUE(sheet.actionButton()->isEnabled());
}

// Turning busy changes the main button's words, never where it or Cancel stands.
TEST_F(JoinCompanySheetTest, TheMainButtonKeepsItsWidthAsItTurnsBusy)
{
    enterWorkspace();
    // Takes the base class so that both sheets go through the same steps. A failed ASSERT in here
    // leaves only the lambda, and the test goes on to the next sheet.
    const auto turnBusy = [this](app::CompanyEntrySheet& sheet, const QString& typed) {
        QTest::keyClicks(sheet.field()->lineEdit(), typed);
        auto* cancel = sheet.findChild<QWidget*>(QStringLiteral("cancel"));
        ASSERT_NE(cancel, nullptr);
        // Lets the layout settle first, or the idle rectangles could be measured before the
        // widgets reach their places.
        QApplication::processEvents();
        const auto places = [&] { return std::pair(sheet.actionButton()->geometry(), cancel->geometry()); };
        const auto idle = places();
        const QString idleWords = sheet.actionButton()->text();
        sheet.submit();
        run();
        QApplication::processEvents();
        ASSERT_TRUE(sheet.busy());
        // Equal places prove something only if the words really changed.
        EXPECT_NE(sheet.actionButton()->text(), idleWords);
        EXPECT_EQ(places(), idle) << idleWords.toStdString() << " turning busy";
    };
    turnBusy(open<JoinCompanySheet>(), QStringLiteral("ABCD-EFGH"));
    delete shown.data();
    turnBusy(open<app::StartCompanySheet>(), QStringLiteral("Harbour Hotels"));
}

} // namespace
} // namespace kestrove::test
