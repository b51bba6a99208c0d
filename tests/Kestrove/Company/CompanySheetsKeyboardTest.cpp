#include "Kestrove/Company/AddPeopleSheet.h"
#include "Kestrove/Company/AddTranscriptSheet.h"
#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/Company/InviteSheet.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "tests/Kestrove/Company/InvitationTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kestrove::test {
namespace {

class CompanySheetsKeyboardTest : public AppModelTest {
protected:
    QWidget host;
    QPointer<QWidget> sheet;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace(9, 3, CompanyRole::admin);
        host.resize(800, 800);
        host.show();
    }
    void TearDown() override
    {
        delete sheet.data();
        host.hide();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
    }
    void answerReads()
    {
        for (int round = 0; round < 5 && transport->heldCount() > 0; ++round) answerHeldReads(200);
    }
};

ProjectDetail companySheetsProject()
{
    ProjectDetail project;
    project.id = 5;
    project.name = "Kestrel Vista";
    project.key = "KV";
    project.routeColour = RouteColour::blue;
    return project;
}

Invitation companySheetsInvitation()
{
    Invitation issued = sentInvitation(40, "ana@example.com", "K7Q-2MX", true);
    issued.project = Invitation::InvitedProject{5, "Kestrel Vista", "KV"};
    return issued;
}

// The button that sends a sheet, and the field whose Return sends it too, if any.
struct CompanySheetSender {
    QPushButton* button;
    QWidget* field;
};

struct CompanySheetPress {
    const char* name;
    // Opens the sheet filled in.
    std::function<CompanySheetSender()> open;
    const char* path;
    int status;
    std::string answer;
    // Whether the button can be pressed again once the answer is in.
    bool availableAfter;
    // Where the keyboard goes on to once the answer is in, when it leaves the button.
    std::function<QWidget*()> goesOnTo = {};
};

// Pressed from the keyboard, the button that sends a sheet keeps it while the request goes, heard
// busy, and neither it nor the sheet's Return sends again; once the answer is in the keyboard is
// still there, the button heard available or not as the answer leaves it, unless what the answer
// made takes it (an invitation's code, which the button could not invite again without).
TEST_F(CompanySheetsKeyboardTest, TheButtonThatSendsKeepsTheKeyboardUntilTheAnswerAndAfter)
{
    const CompanySheetPress presses[] = {
        {"a transcript refused",
         [this] {
             auto* made = new app::AddTranscriptSheet(*model, &host);
             sheet = made;
             made->show();
             answerReads();
             made->setContent("Ada: hello");
             return CompanySheetSender{made->addButton(), nullptr};
         },
         "transcripts", 422, refusalAnswer("invalid", "Too long."), true},
        {"an invitation made",
         [this] {
             auto* made = new app::InviteSheet(*model, &host);
             sheet = made;
             made->open();
             answerReads();
             QTest::keyClicks(made->emailField()->lineEdit(), QStringLiteral("ana@example.com"));
             return CompanySheetSender{made->inviteButton(), made->emailField()->lineEdit()};
         },
         "companies/3/invitations", 201, invitationAnswer(companySheetsInvitation()), false,
         [this]() -> QWidget* {
             auto* made = dynamic_cast<app::InviteSheet*>(sheet.data());
             return made && made->plate() ? made->plate()->codeLabel() : nullptr;
         }},
        {"an invitation into the Project made",
         [this] {
             auto* made = new app::AddPeopleSheet(*model, 5, &host);
             sheet = made;
             made->show();
             run();
             EXPECT_TRUE(transport->respond(HTTPMethod::get, "projects/5", 200,
                                                 bodyOf("project", companySheetsProject())));
             answerReads();
             made->setEmail("ana@example.com");
             return CompanySheetSender{made->inviteButton(), made->emailField()->lineEdit()};
         },
         "companies/3/invitations", 201, invitationAnswer(companySheetsInvitation()), false,
         [this]() -> QWidget* {
             auto* made = dynamic_cast<app::AddPeopleSheet*>(sheet.data());
             return made && made->plate() ? made->plate()->codeLabel() : nullptr;
         }},
    };
    for (const CompanySheetPress& press : presses) {
        SCOPED_TRACE(press.name);
        const CompanySheetSender sender = press.open();
        QPushButton* button = sender.button;
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        const std::size_t before = sent(HTTPMethod::post, press.path);
        ASSERT_TRUE(pressWithKeyboard(*button));
        run();
        ASSERT_EQ(sent(HTTPMethod::post, press.path), before + 1);
        EXPECT_TRUE(keyboardKeptOn(*button, true));
        QTest::keyClick(button, Qt::Key_Space);
        // Return is the sheet's: it sends again where the busy button is the sheet's default, or
        // from the field.
        if (button->isDefault()) {
            QTest::keyClick(button, Qt::Key_Return);
            QTest::keyClick(sheet, Qt::Key_Return);
        }
        if (sender.field) QTest::keyClick(sender.field, Qt::Key_Return);
        run();
        EXPECT_EQ(sent(HTTPMethod::post, press.path), before + 1) << "sent again";

        ASSERT_TRUE(transport->respond(HTTPMethod::post, press.path, press.status, press.answer));
        run();
        answerReads();
        ASSERT_TRUE(sheet && sheet->isVisible());
        if (press.goesOnTo) {
            QWidget* next = press.goesOnTo();
            ASSERT_TRUE(next);
            EXPECT_EQ(QApplication::focusWidget(), next);
            EXPECT_FALSE(button->isEnabled()) << "out of the way once the keyboard has left it";
        } else {
            EXPECT_TRUE(keyboardKeptOn(*button, false, press.availableAfter));
        }
        delete sheet.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace kestrove::test
