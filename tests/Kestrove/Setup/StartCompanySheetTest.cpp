/*
 * Drives the sheet for starting a company through its real field and button, while the test
 * answers the requests by hand. A test opens the sheet on the fixture's model, types a name,
 * submits it and calls run() so that queued work can act before anything is checked. One path
 * follows an accepted request to the new current company, the other a refusal that leaves the
 * sheet usable.
 */
#include "Kestrove/Setup/StartCompanySheet.h"

#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Setup/SetupSheetTestSupport.h"

#include <QLineEdit>
#include <QTest>

namespace kestrove::test {
namespace {

using app::StartCompanySheet;

using StartCompanySheetTest = SetupSheetTest;

TEST_F(StartCompanySheetTest, ANewCompanyBecomesTheCurrentOneAndTheSheetCloses)
{
    // Someone without a company yet.
    Account account;
    account.id = 9;
    account.name = "Ada";
    model->store()->setAccount(account);
    model->setPhase(app::AppPhase::workspace);
    auto& sheet = open<StartCompanySheet>();
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Start a company"));
    EXPECT_EQ(sheet.actionButton()->text(), QStringLiteral("Start company"));

    // The spaces around the name are typed on purpose: the body checked below carries "Company 6",
    // so the name is trimmed before it is sent.
    QTest::keyClicks(sheet.field()->lineEdit(), QStringLiteral(" Company 6 "));
    sheet.actionButton()->click();
    run();
    EXPECT_EQ(sheet.actionButton()->text(), QStringLiteral("Starting"));
    EXPECT_EQ(sentBody(HTTPMethod::post, "companies"), (nlohmann::json{{"company", {{"name", "Company 6"}}}}));
    // The button reads "Starting" while the request is unanswered, so that label has to be checked
    // before this response goes out.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies", 201, "{\"company\":" + companyJSON(6, "admin") + "}"));
    run();
    answerReloads();
    ASSERT_TRUE(model->store()->currentCompany());
    EXPECT_EQ(model->store()->currentCompany()->id, 6);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"You started Company 6. You are its admin."});
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(StartCompanySheetTest, TheSampleDataRefusesInPlace)
{
    enterSampleData();
    auto& sheet = open<StartCompanySheet>();
    QTest::keyClicks(sheet.field()->lineEdit(), QStringLiteral("Acme"));
    // Submits with Return instead of the button, so both ways in are covered.
    QTest::keyClick(sheet.field()->lineEdit(), Qt::Key_Return);
    run();
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().symbol, "lock");
    // After a refusal the typed name, the label and the enabled button are all as before, so the
    // person can try again without retyping.
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.field()->text(), QStringLiteral("Acme"));
    EXPECT_EQ(sheet.actionButton()->text(), QStringLiteral("Start company"));
    EXPECT_TRUE(sheet.actionButton()->isEnabled());
}

} // namespace
} // namespace kestrove::test
