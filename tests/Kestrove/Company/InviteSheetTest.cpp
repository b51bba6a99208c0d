/*
 * Drives the invite sheet from typed address to server answer, and the plate that shows the code
 * which comes back. A test enters a workspace, opens the sheet, starts an invitation, and calls
 * run() so that the request reaches a fake transport, where it waits until the test responds. A
 * 201 gives the sheet a plate and empties the address; a refusal becomes a toast and leaves the
 * sheet's contents alone. Since the answer is held, tests can look at the sheet in between, close
 * it, or step through the motion that follows. Wording and limits are also checked as plain
 * functions, without a window.
 */
#include "Kestrove/Company/InviteSheet.h"

#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Company/InvitationTestSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Setup/SetupSheetTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <set>

namespace kestrove::test {
namespace {

using app::InviteSheet;

// The 3 is the company id the tests pass to enterWorkspace(); the two must agree or no request is
// found under this path.
constexpr const char* inviteSheetPath = "companies/3/invitations";

TEST(InviteSheetModel, TheAddressIsTrimmedOfSpacesAndTabsAndTheButtonsFollowTheState)
{
    struct Case {
        const char* email;
        bool inviting;
        bool canInvite;
        const char* sent;
    };
    const Case cases[] = {
        {"", false, false, ""},
        {"   \t ", false, false, ""},
        {"  lin@example.com\t", false, true, "lin@example.com"},
        {"lin@example.com", true, false, "lin@example.com"},
        // Only blanks count as nothing; any other text goes to the server to judge.
        {"not an address", false, true, "not an address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(app::inviteSheetCanInvite(c.email, c.inviting), c.canInvite);
        EXPECT_EQ(app::inviteSheetAddress(c.email), c.sent);
    }
    // The first flag says an invitation is under way, the second that one has been made. The first
    // wins: with both set the title is "Inviting", not "Invite another".
    EXPECT_EQ(app::inviteSheetButtonTitle(false, false), "Invite");
    EXPECT_EQ(app::inviteSheetButtonTitle(false, true), "Invite another");
    EXPECT_EQ(app::inviteSheetButtonTitle(true, true), "Inviting");
    EXPECT_EQ(app::inviteSheetDismissTitle(false), "Cancel");
    EXPECT_EQ(app::inviteSheetDismissTitle(true), "Done");
    // Six projects is the last count that shows whole, seven the first that scrolls; the sheet
    // test further down checks the same limit on real widgets.
    EXPECT_FALSE(app::inviteSheetProjectsScroll(6));
    EXPECT_TRUE(app::inviteSheetProjectsScroll(7));
}

// Adds the sheet, typing and a count of settings openings to the shared sheet fixture. A test that
// opens several sheets in turn deletes each through `shown` before the next.
class InviteSheetTest : public SetupSheetTest {
protected:
    InviteSheet& openSheet()
    {
        auto& sheet = open<InviteSheet>();
        sheet.setOpenSettings([this] { ++settingsOpened; });
        // A turn of the event loop: the sheet is on screen, as a user sees it.
        QApplication::sendPostedEvents();
        return sheet;
    }
    void type(InviteSheet& sheet, const QString& text)
    {
        // Cleared first, because key clicks add to what stands in the field. Typing key by key
        // sends the same edit signals as a user would.
        sheet.emailField()->lineEdit()->clear();
        QTest::keyClicks(sheet.emailField()->lineEdit(), text);
    }

    // The sheet over one open Project, inviting lin@example.com: the answer is held.
    InviteSheet& invitingLin()
    {
        enterWorkspace(9, 3, CompanyRole::admin);
        model->store()->setProjects({invitableProject(12, "Comet")});
        auto& sheet = openSheet();
        type(sheet, QStringLiteral("lin@example.com"));
        sheet.invite();
        // Without this the request might not have reached the transport yet, and the respond()
        // calls that follow would have nothing to answer.
        run();
        return sheet;
    }

    int settingsOpened = 0;
};

TEST_F(InviteSheetTest, AnInvitationGoesToTheTickedOpenProjectsAndItsCodeShowsForTheNextOne)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    model->store()->setProjects({invitableProject(12, "Comet"), invitableProject(4, "Atlas"),
                                 invitableProject(7, "Beacon")});
    auto& sheet = openSheet();
    EXPECT_EQ(sheet.width(), InviteSheet::sheetWidth);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Invite people to Company"));
    EXPECT_EQ(sheet.plate(), nullptr);
    EXPECT_EQ(sheet.dismissButton()->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(sheet.inviteButton()->isEnabled());

    // Blanks: Return does nothing.
    type(sheet, QStringLiteral("   "));
    QTest::keyClick(sheet.emailField()->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::post, inviteSheetPath).empty());

    // Both ticks are made while both projects are open; the archiving comes after, so 7 is in the
    // set but no longer listed when the body is built.
    sheet.checklist()->check(12)->click();
    sheet.checklist()->check(7)->click();
    // Beacon is archived before the invitation goes: its tick stays but is not sent.
    model->store()->setProjects({invitableProject(12, "Comet"), invitableProject(4, "Atlas"),
                                 invitableProject(7, "Beacon", true)});
    run();
    type(sheet, QStringLiteral("  lin@example.com "));
    QTest::keyClick(sheet.emailField()->lineEdit(), Qt::Key_Return);
    // Return has already started an invitation, and this second call comes before run(), at the
    // moment a double press would. It has to be ignored for the count below to be one.
    sheet.invite();
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::post, inviteSheetPath).size(), 1u) << "one request while it runs";
    // The spaces typed around the address are gone. The one chosen id is sent twice, alone as
    // project_id and in the project_ids list; 7 appears in neither.
    EXPECT_EQ(sentBody(HTTPMethod::post, inviteSheetPath),
              (nlohmann::json{{"email_address", "lin@example.com"}, {"project_id", 12}, {"project_ids", {12}}}));
    EXPECT_EQ(sheet.inviteButton()->text(), QStringLiteral("Inviting"));
    EXPECT_FALSE(sheet.inviteButton()->isEnabled());

    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteSheetPath, 201,
                                   invitationAnswer(sentInvitation(31, "lin@example.com", "ABCD-EFGH", true))));
    run();
    // A 201 is followed by run() and then this, which answers the requests the sheet's success
    // sets off; after a refusal run() alone is enough.
    answerReloads();
    ASSERT_NE(sheet.plate(), nullptr);
    EXPECT_EQ(sheet.plate()->codeLabel()->text(), QStringLiteral("ABCD-EFGH"));
    EXPECT_EQ(sheet.emailField()->text(), QString());
    EXPECT_EQ(sheet.inviteButton()->text(), QStringLiteral("Invite another"));
    // The button is blocked by the emptied field now, no longer by a running request.
    EXPECT_FALSE(sheet.inviteButton()->isEnabled()) << "until a new address is typed";
    EXPECT_EQ(sheet.dismissButton()->text(), QStringLiteral("Done"));
    // The set still holds 7 although it is archived: sending filters the ids but does not prune
    // them.
    EXPECT_EQ(sheet.projectIds(), (app::ProjectIdSet{12, 7})) << "the ticks stay for the next one";
    EXPECT_TRUE(toastTexts().empty()) << "the plate is the confirmation";
    // The plate comes in and is seen before anything else changes.
    stepMotions(sheet, 1);

    // A refusal leaves the plate and the typed address as they were.
    type(sheet, QStringLiteral("ana@example.com"));
    sheet.inviteButton()->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteSheetPath, 422,
                                   refusalAnswer("on_the_team", "Ana is already in the company.")));
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Ana is already in the company."});
    // Id 31 is the first invitation, so the refused one did not touch the plate. The button keeps
    // "Invite another" for the same reason.
    EXPECT_EQ(sheet.plate()->invitation().id, 31);
    EXPECT_EQ(sheet.emailField()->text(), QStringLiteral("ana@example.com"));
    EXPECT_TRUE(sheet.inviteButton()->isEnabled());
    EXPECT_EQ(sheet.inviteButton()->text(), QStringLiteral("Invite another"));

    // The next invitation is given to the plate that stands: its code cross-fades in place.
    const QPointer<app::InvitationCodePlate> first(sheet.plate());
    // The address left by the refusal is used again, so nothing is typed here.
    sheet.invite();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteSheetPath, 201,
                                   invitationAnswer(sentInvitation(32, "ana@example.com", "WXYZ-2345", false))));
    run();
    answerReloads();
    // Had the sheet built a new plate and deleted the old one, `first` would be null and this
    // would fail.
    EXPECT_EQ(sheet.plate(), first.data());
    EXPECT_EQ(sheet.plate()->invitation().id, 32);
    EXPECT_EQ(sheet.plate()->codeLabel()->text(), QStringLiteral("WXYZ-2345"));
    // Halfway through, old and new code are both partly visible: the old one as a picture, the new
    // one as the label itself. The plate stays at full opacity, which tells a fade of the code
    // from a fade of the whole plate.
    stepMotions(sheet, 0.5);
    QWidget* picture = leavingPicture(*sheet.plate());
    ASSERT_NE(picture, nullptr) << "the first code's picture fades where it stood";
    EXPECT_GT(app::motionLookOf(*picture).opacity, 0);
    EXPECT_EQ(app::motionLookOf(*sheet.plate()).opacity, 1) << "the plate itself stands";
    EXPECT_LT(app::motionLookOf(*sheet.plate()->codeLabel()).opacity, 1);
    stepMotions(sheet, 1);
    // Objects passed to deleteLater() go only when their deferred delete event is delivered, which
    // a plain flush of posted events outside the event loop may not do. Asking for that event type
    // makes the finished picture's removal certain before it is looked for.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(leavingPicture(sheet), nullptr);
    EXPECT_EQ(app::motionLookOf(*sheet.plate()->codeLabel()).opacity, 1);
    EXPECT_EQ(sheet.findChildren<app::InvitationCodePlate*>().size(), 1u);
}

// The first plate makes its room as it fades in: the buttons below glide down instead of jumping.
TEST_F(InviteSheetTest, TheCodePlateMakesItsRoomAsItFadesInAndTheButtonsGlide)
{
    auto& sheet = invitingLin();
    QWidget& dismiss = *sheet.dismissButton();
    // The layout may already have put the button at its final place while it is drawn elsewhere,
    // so the drawn position is y() plus the motion's offset. y() alone could not show a glide.
    const auto drawnTop = [&dismiss] { return dismiss.y() + app::motionLookOf(dismiss).offset.y(); };
    const double from = drawnTop();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteSheetPath, 201,
                                   invitationAnswer(sentInvitation(31, "lin@example.com", "ABCD-EFGH", true))));
    run();
    answerReloads();
    ASSERT_NE(sheet.plate(), nullptr);
    stepMotions(sheet, 0.3);
    const double midway = drawnTop();
    stepMotions(sheet, 1);
    const double to = drawnTop();
    // Both comparisons are strict: a button that jumped would be at one of its two end places
    // midway and fail one of them.
    EXPECT_TRUE(from < midway && midway < to) << from << " " << midway << " " << to;

    // Seen frame by frame: the next plate takes the first one's place without a jump.
    type(sheet, QStringLiteral("ana@example.com"));
    sheet.invite();
    run();
    EXPECT_EQ(watchChange(sheet, *executor,
                          [&] {
                              // This second invitation carries no code, so the change being
                              // watched goes from a plate with a code to one without.
                              ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteSheetPath, 201,
                                                             invitationAnswer(sentInvitation(32, "ana@example.com",
                                                                                             std::nullopt, false))));
                              run();
                              answerReloads();
                          }),
              std::vector<std::string>{});
}

// As the first plate comes, the buttons take their new titles on its curve: each cross-fades, and
// the wider one grows from its right edge, never drawn past the sheet's.
TEST_F(InviteSheetTest, TheButtonsTakeTheirNewTitlesOnThePlatesCurve)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto& sheet = invitingLin();
        // Bound before the answer arrives and read after it, so the same two buttons must live
        // through the change; only their titles are replaced.
        const app::StyledButton& invite = *sheet.inviteButton();
        const app::StyledButton& dismiss = *sheet.dismissButton();
        ASSERT_EQ(invite.text(), QStringLiteral("Inviting"));
        int frames = 0;
        int pastEdge = 0;
        std::set<std::string> fadedFrom;
        // Called for the frames watchChange() shows. It gathers counts and titles instead of
        // asserting, so the checks run once at the end over the whole change.
        const auto seen = [&] {
            ++frames;
            if (drawnPart(invite).drawn.right() >= sheet.width() - 20) ++pastEdge;
            // Only a progress strictly between 0 and 1 counts, so a title that was swapped at
            // once, with no frame in between, is not taken for a fade.
            for (const app::StyledButton* button : {&invite, &dismiss})
                if (const auto fade = app::labelFadeOf(*button); fade && fade->progress > 0 && fade->progress < 1)
                    fadedFrom.insert(fade->from.toStdString());
        };
        EXPECT_EQ(watchChange(sheet, *executor,
                              [&] {
                                  ASSERT_TRUE(transport->respond(
                                      HTTPMethod::post, inviteSheetPath, 201,
                                      invitationAnswer(sentInvitation(31, "lin@example.com", "ABCD-EFGH", true))));
                                  run();
                                  answerReloads();
                              },
                              seen, reduced),
                  std::vector<std::string>{});
        // Guards the next check: with no frames watched, `pastEdge` would be 0 without proving
        // anything.
        EXPECT_GT(frames, 3);
        EXPECT_EQ(pastEdge, 0);
        // The set holds the titles being left, once each however many frames showed them. Both are
        // expected in the reduced round too, so the cross-fade is kept there.
        EXPECT_EQ(fadedFrom, (std::set<std::string>{"Inviting", "Cancel"}));
        EXPECT_EQ(invite.text(), QStringLiteral("Invite another"));
        EXPECT_EQ(dismiss.text(), QStringLiteral("Done"));
        // The sheet has to be gone before the next round opens another, and its deferred deletions
        // are delivered while this round's motion setting still stands.
        sheet.close();
        delete shown.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Invite pressed from the keyboard keeps it while the invitation is made; made, the button can
// invite no one until an address is typed, and the keyboard goes on to the code, heard as it shows.
TEST_F(InviteSheetTest, InvitePressedFromTheKeyboardKeepsItThenGoesOnToTheCode)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    model->store()->setProjects({invitableProject(12, "Comet")});
    auto& sheet = openSheet();
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    // An ASSERT in here leaves the lambda and not the test, and compiles only because the lambda
    // returns nothing.
    const auto pressInvite = [&](const QString& address) {
        type(sheet, address);
        // Focus is given as the Tab key would give it, and Space then presses the focused button,
        // so no mouse is involved.
        sheet.inviteButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sheet.inviteButton(), Qt::Key_Space);
        run();
        ASSERT_TRUE(transport->heldRequest(HTTPMethod::post, inviteSheetPath));
        // Qt moves the focus off a widget that gets disabled while it holds it, and this button is
        // not enabled during an invitation. The check makes sure the keyboard stays put all the
        // same.
        EXPECT_EQ(QApplication::focusWidget(), sheet.inviteButton());
    };
    pressInvite(QStringLiteral("ana@example.com"));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteSheetPath, 422,
                                   refusalAnswer("on_the_team", "Ana is already in the company.")));
    run();
    EXPECT_EQ(QApplication::focusWidget(), sheet.inviteButton()) << "refused, it can invite again";

    // The first code, then the next one taken by the plate that stands.
    for (const auto& [id, code] : {std::pair{31, "ABCD-EFGH"}, std::pair{32, "WXYZ-2345"}}) {
        SCOPED_TRACE(code);
        // The address is typed anew in each round, as a made invitation empties the field. Round
        // one creates the plate, round two reuses it, and in both the focus has to move from the
        // button to the code.
        pressInvite(QStringLiteral("lin@example.com"));
        ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteSheetPath, 201,
                                       invitationAnswer(sentInvitation(id, "lin@example.com", code, true))));
        run();
        answerReloads();
        ASSERT_TRUE(sheet.plate());
        // Checked on its own because the failure message below dereferences the focus widget.
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget(), sheet.plate()->codeLabel())
            << QApplication::focusWidget()->metaObject()->className();
        // The second round would fail here if the label kept the first code's accessible name
        // after its text had changed.
        EXPECT_EQ(accessibleRead(*QApplication::focusWidget()).name,
                  QStringLiteral("Invitation code ") + QString::fromLatin1(code));
    }

    // Without a code to show, it goes on to the address field for the next one.
    pressInvite(QStringLiteral("sol@example.com"));
    // The plate from the round before is still up at this point. With no code in the answer there
    // is no code label to focus, hence the address field.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteSheetPath, 201,
                                   invitationAnswer(sentInvitation(33, "sol@example.com", std::nullopt, true))));
    run();
    answerReloads();
    EXPECT_EQ(QApplication::focusWidget(), sheet.emailField()->lineEdit());
}

TEST_F(InviteSheetTest, ClosedWhileInvitingTheInvitationIsStillMadeAndTheAnswerIsDropped)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    auto& sheet = openSheet();
    type(sheet, QStringLiteral("lin@example.com"));
    sheet.invite();
    run();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    // Deleted, not just hidden, before the answer comes: whatever handles the answer must cope
    // with the sheet being gone. `sheet` dangles from here on and is not used again.
    delete shown.data();
    // That respond() still finds a request shows that closing the sheet did not withdraw the
    // invitation.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteSheetPath, 201,
                                   invitationAnswer(sentInvitation(31, "lin@example.com", "ABCD-EFGH", true))));
    run();
    answerReloads();
    EXPECT_TRUE(toastTexts().empty());
}

TEST_F(InviteSheetTest, SevenOpenProjectsScrollInTheBoxAndSixShowWhole)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    std::vector<ProjectSummary> projects;
    for (int id = 1; id <= 6; ++id) projects.push_back(invitableProject(id, "Project " + std::to_string(id)));
    model->store()->setProjects(projects);
    auto& sheet = openSheet();
    EXPECT_EQ(sheet.projectsScroll(), nullptr);
    // Compared with the size hint, because a squeezed list would have no scroll area either and
    // yet not show whole.
    EXPECT_GE(sheet.checklist()->height(), sheet.checklist()->sizeHint().height());

    projects.push_back(invitableProject(7, "Project 7"));
    model->store()->setProjects(projects);
    // The seventh project arrives while the sheet is open, so the standing checklist has to move
    // into a scroll area; the check on widget() below confirms it is that same checklist.
    run();
    ASSERT_NE(sheet.projectsScroll(), nullptr);
    EXPECT_EQ(sheet.projectsScroll()->height(), app::inviteSheetProjectsHeight);
    EXPECT_EQ(sheet.projectsScroll()->widget(), sheet.checklist());

    // Without open Projects the box says so and nothing is sent for them.
    model->store()->setProjects({invitableProject(1, "Old", true)});
    run();
    // The way back works too: with no rows left, the scroll area is taken away again.
    EXPECT_EQ(sheet.projectsScroll(), nullptr);
    ASSERT_NE(sheet.checklist()->emptyLabel(), nullptr);
    type(sheet, QStringLiteral("lin@example.com"));
    sheet.invite();
    run();
    // The project keys are left out altogether, not sent as null or an empty list.
    EXPECT_EQ(sentBody(HTTPMethod::post, inviteSheetPath), (nlohmann::json{{"email_address", "lin@example.com"}}));
}

TEST_F(InviteSheetTest, ManageInvitationsOpensTheCompanyTabAndClosesTheSheet)
{
    // Starting from General shows that the tab is switched, starting from Company that settings
    // open even when there is nothing to switch.
    for (const auto tab : {app::SettingsTab::general, app::SettingsTab::company}) {
        enterWorkspace(9, 3, CompanyRole::admin);
        model->setSettingsTab(tab);
        // The counter belongs to the fixture and would carry the first round's opening into the
        // second.
        settingsOpened = 0;
        auto& sheet = openSheet();
        sheet.manageButton()->click();
        EXPECT_EQ(model->settingsTab(), app::SettingsTab::company);
        EXPECT_EQ(settingsOpened, 1);
        EXPECT_FALSE(sheet.isVisible());
        delete shown.data();
    }
}

TEST_F(InviteSheetTest, NoCompanyIsRefusedByTheStoreAsAToast)
{
    // Only the phase is set and no workspace entered, so there is no company: the title has no
    // name to show, and the refusal comes without any answer from the transport.
    model->setPhase(app::AppPhase::workspace);
    auto& sheet = openSheet();
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Invite people"));
    type(sheet, QStringLiteral("lin@example.com"));
    sheet.invite();
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Choose a company to continue."});
    // The refusal must end the inviting state and keep the address, or the user could not try
    // again without retyping.
    EXPECT_FALSE(sheet.inviting());
    EXPECT_EQ(sheet.emailField()->text(), QStringLiteral("lin@example.com"));
}

// ---- The code plate ------------------------------------------------------------------------------

TEST(InvitationCodePlateModel, TheCaptionNamesWhomTheCodeIsForAndWhetherItWasEmailed)
{
    struct Case {
        std::optional<std::string> email;
        std::optional<bool> emailSent;
        const char* caption;
    };
    // Two choices meet in the caption. The address names the receiver, with "A shared code" when
    // there is none; emailSent picks the second half, where an absent value and false read the
    // same and only true points to the email.
    const Case cases[] = {
        {"lin@example.com", true, "For lin@example.com. Share this code, or they'll find it in the email we sent."},
        {"lin@example.com", std::nullopt,
         "For lin@example.com. Email isn't set up on this server. Copy the code now; it won't be shown again."},
        {std::nullopt, false,
         "For A shared code. Email isn't set up on this server. Copy the code now; it won't be shown again."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::invitationPlateCaption(sentInvitation(1, c.email, "ABCD", c.emailSent)), c.caption);
}

using InvitationCodePlateTest = SetupSheetTest;

// A plate needs only a model and an invitation, so it is built here without a sheet around it.
TEST_F(InvitationCodePlateTest, CopyPutsTheCodeAloneOnTheClipboardAndNamesItInAToast)
{
    // Puts other text on the clipboard first, so that a code left from an earlier run cannot pass
    // the check.
    app::Clipboard::copyPlainText("something else");
    app::InvitationCodePlate plate(*model, sentInvitation(1, "lin@example.com", "ABCD-EFGH", true));
    EXPECT_EQ(plate.codeLabel()->text(), QStringLiteral("ABCD-EFGH")) << "as the server sent it";
    EXPECT_EQ(plate.codeLabel()->accessibleName(), QStringLiteral("Invitation code ABCD-EFGH"));
    plate.copyButton()->click();
    EXPECT_EQ(app::Clipboard::plainText(), "ABCD-EFGH");
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Copied ABCD-EFGH."});
    // back() on an empty list is undefined, so the test stops here if no toast came.
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().symbol, "doc.on.doc");
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);

    // An invitation without a code still makes a valid plate, but one with no label and no height;
    // callers must expect codeLabel() to be null.
    app::InvitationCodePlate empty(*model, sentInvitation(2, "lin@example.com", std::nullopt, true));
    EXPECT_EQ(empty.codeLabel(), nullptr);
    EXPECT_EQ(empty.height(), 0) << "it takes no room";
}

} // namespace
} // namespace kestrove::test

