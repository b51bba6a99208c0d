/*
 * Drives the client form through clicks, key presses and held server answers, and checks what it
 * sends, what it shows and where the keyboard goes. A typical test puts a record in the store with
 * showPane, acts on the form, pumps with run() so that the request goes out, and settles it with
 * answer() or refuse(). Between those steps the form is busy, a state that many tests inspect.
 * Closing goes through a confirmation sheet before anything is sent. The motion tests look at the
 * frames between two layouts, through watchChange or by stepping the motions themselves.
 */
#include "Kestrove/ClientPortal/ClientForm.h"
#include "Kestrove/ClientPortal/ClientFormDetails.h"
#include "Kestrove/ClientPortal/ClientFormPeople.h"
#include "KestroveKit/Copy/CopyConcourseSeeIt.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "tests/Kestrove/ClientPortal/ClientPaneTestSupport.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ClientFormField;
using nlohmann::json;

// The helpers ask the pane for its form at each call, so they work only after showPane has made
// the pane and before a test resets it.
class ClientFormTest : public ClientPaneTest {
protected:
    QLineEdit* field(ClientFormField which) const { return form()->details()->field(which); }
    // Goes through key events, so the form hears the edit as it would from a user. The text is
    // left uncommitted with the focus in the field: a save still needs Return or the focus moving
    // elsewhere. Taking the focus may itself commit an edit in the field that had it.
    void type(ClientFormField which, const QString& text)
    {
        QLineEdit* edit = field(which);
        edit->setFocus();
        // The first key replaces the selection, so the old value is not kept in front of the new
        // one. An empty text sends no key and leaves the old value standing.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Needs the sheet to be up already. A failed ASSERT returns from this helper only, so the
    // calling test carries on after it.
    void confirm(bool yes)
    {
        auto* sheet = form()->confirmation();
        ASSERT_TRUE(sheet);
        auto* button = sheet->findChild<QAbstractButton*>(yes ? QStringLiteral("confirmButton")
                                                               : QStringLiteral("cancelButton"));
        ASSERT_TRUE(button);
        button->click();
        run();
    }
};

// Follows one opening from a record with no client company to the answered one. The typed name is
// enough to enable the switch before any save has stored it.
TEST_F(ClientFormTest, OpeningSendsTheNameAndOpenAndTheAnswerChangesTheLayout)
{
    auto record = clientTestConcourse();
    record.clientCompanyName.reset();
    showPane(ProjectRole::lead, record);
    ASSERT_TRUE(form());
    EXPECT_EQ(form()->details()->title()->text(), QStringLiteral("Who the client is"));
    EXPECT_FALSE(form()->openSwitch()->isEnabled()) << "no client company yet";
    EXPECT_TRUE(form()->nameCompanyHint()->isVisibleTo(form()));

    // The two trailing spaces are there to be trimmed: the title, the note and the sent body all
    // have to read "Larkfield Ltd".
    type(ClientFormField::company, QStringLiteral("Larkfield Ltd  "));
    EXPECT_EQ(form()->openTitle()->text(), QStringLiteral("Open Harbour site to Larkfield Ltd"));
    EXPECT_TRUE(form()->openSwitch()->isEnabled());
    EXPECT_EQ(form()->openNote()->text(),
              QStringLiteral("Opening lets you invite people. Until then, Larkfield Ltd sees nothing."));

    // click() moves no focus, so the name is not saved first by its field losing the keyboard. One
    // patch carries both the name and the opening.
    form()->openSwitch()->click();
    run();
    EXPECT_EQ(lastBody(HTTPMethod::patch, settingsPath), json({{"client_company_name", "Larkfield Ltd"}, {"open", true}}));
    EXPECT_TRUE(form()->openSwitch()->isChecked()) << "the value being sent";
    EXPECT_FALSE(form()->openSwitch()->isEnabled());
    // A second click while the first patch is held must not start another, so the count below
    // stays at 1.
    form()->openSwitch()->click();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, settingsPath).size(), 1U);

    // The default record says "Larkfield", so the name just sent has to be put into the answer for
    // the close button to read "Close to Larkfield Ltd…".
    auto opened = clientTestConcourse(true);
    opened.clientCompanyName = "Larkfield Ltd";
    answer(HTTPMethod::patch, settingsPath, opened);
    EXPECT_EQ(form()->details()->title()->text(), QStringLiteral("Details"));
    EXPECT_FALSE(form()->openRow()->isVisibleTo(form()));
    EXPECT_TRUE(form()->closeRow()->isVisibleTo(form()));
    EXPECT_EQ(form()->closeButton()->text(), QStringLiteral("Close to Larkfield Ltd…"));
    EXPECT_TRUE(form()->companyWideRow()->isVisibleTo(form()));
    EXPECT_FALSE(form()->seeInConcourse()->isVisibleTo(form())) << "no client people yet";
    EXPECT_TRUE(toastTexts().empty());
}

// At rest in the open form, the company-wide note stands at the rows' inset, in line with the
// close row's note, not at the form's edge.
TEST_F(ClientFormTest, TheCompanyWideNoteStandsAtTheRowsInset)
{
    showPane(ProjectRole::lead, clientTestConcourse(true));
    ASSERT_TRUE(form());
    run();
    // Finds the label with exactly this text or, given an empty text, the first one in the row
    // that says anything. Null when there is none, which the ASSERT below catches before either
    // label is used.
    const auto labelOf = [](QWidget* row, const QString& text) -> QLabel* {
        for (auto* label : row->findChildren<QLabel*>())
            if (text.isEmpty() ? !label->text().isEmpty() : label->text() == text) return label;
        return nullptr;
    };
    QLabel* note = labelOf(form()->companyWideRow(), QString::fromUtf8(Copy::Concourse::SeeIt::companyWideNote.data(),
                                                                       Copy::Concourse::SeeIt::companyWideNote.size()));
    QLabel* closing = labelOf(form()->closeRow(), {});
    ASSERT_TRUE(note && closing);
    // The labels sit in different rows, so their own x values would not compare; both are mapped
    // to the form first.
    EXPECT_EQ(note->mapTo(form(), QPoint()).x(), closing->mapTo(form(), QPoint()).x());
}

// Opening from the keyboard: the switch keeps the keyboard while the opening is out, and once the
// Project is open the close button that takes the row's place has it, where Qt threw it on.
TEST_F(ClientFormTest, OpeningFromTheKeyboardKeepsItThenLeavesItOnClose)
{
    showPane(ProjectRole::lead, clientTestConcourse());
    QAbstractButton* toggle = form()->openSwitch();
    ASSERT_TRUE(toggle->isEnabled());
    // Space presses the focused button, so the opening starts with the keyboard on the switch.
    // That is the state whose handing over is checked after the answer.
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::patch, settingsPath).size(), 1U);
    EXPECT_TRUE(toggle->hasFocus()) << "busy, holding the keyboard";
    answer(HTTPMethod::patch, settingsPath, clientTestConcourse(true));
    ASSERT_TRUE(form()->closeRow()->isVisibleTo(form()));
    EXPECT_EQ(QApplication::focusWidget(), form()->closeButton());
}

// Both refusals show under the open row, but they differ in whether the company field is at fault.
// client_company_missing also marks that field refused and goes once a name is typed, while
// concourse_off leaves the field unmarked and stays through the typing.
TEST_F(ClientFormTest, ARefusalOfTheOpeningShowsUnderItsRowWithTheSwitchUnchanged)
{
    showPane(ProjectRole::lead, clientTestConcourse());
    const struct {
        std::string_view code;
        bool clearedByTyping;
    } cases[] = {{"concourse_off", false}, {"client_company_missing", true}};
    for (const auto& c : cases) {
        form()->setOpen(true);
        run();
        refuse(HTTPMethod::patch, settingsPath, c.code, "Not now.");
        EXPECT_FALSE(form()->openSwitch()->isChecked()) << c.code;
        EXPECT_TRUE(form()->openSwitch()->isEnabled());
        EXPECT_TRUE(form()->openRefusal()->isVisibleTo(form()));
        EXPECT_EQ(form()->openRefusal()->message(), QStringLiteral("Not now."));
        EXPECT_FALSE(form()->openNote()->isVisibleTo(form()));
        EXPECT_EQ(form()->details()->frame(ClientFormField::company)->refused(), c.clearedByTyping);
        EXPECT_TRUE(toastTexts().empty()) << "routed to the row, not a toast";

        type(ClientFormField::company, QStringLiteral("Larkfield Ltd"));
        EXPECT_EQ(form()->openRefusal()->isVisibleTo(form()), !c.clearedByTyping) << c.code;
        // Losing the focus commits "Larkfield Ltd", which leaves a patch to settle. The answer
        // brings "Larkfield" back, so the next case starts from the same record.
        field(ClientFormField::company)->clearFocus();
        run();
        answer(HTTPMethod::patch, settingsPath, clientTestConcourse());
        // A concourse_off refusal outlives the typing, so it is taken away by hand before the next
        // case.
        form()->editState().refusal.reset();
    }
}

// The form decides this by itself, with no request. setOpen is called directly because the switch
// is disabled while there is no name, so a click would never reach the check.
TEST_F(ClientFormTest, OpeningWithoutANameIsRefusedOnTheSpot)
{
    auto record = clientTestConcourse();
    record.clientCompanyName.reset();
    showPane(ProjectRole::lead, record);
    form()->setOpen(true);
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::patch, settingsPath).empty());
    EXPECT_EQ(form()->openRefusal()->message(), QStringLiteral("Name the client company first."));
    EXPECT_TRUE(form()->details()->frame(ClientFormField::company)->refused());
}

// Cancel comes first and must leave no patch behind; then the same button is pressed again and
// confirmed. The body is matched whole, so a name sent along with the closing would fail the test.
TEST_F(ClientFormTest, ClosingAsksFirstAndSendsOnlyTheClosing)
{
    showPane(ProjectRole::admin, clientTestConcourse(true));
    form()->closeButton()->click();
    confirm(false);
    EXPECT_TRUE(transport->requests(HTTPMethod::patch, settingsPath).empty()) << "Cancel sends nothing";

    form()->closeButton()->click();
    EXPECT_EQ(form()->confirmation()->windowTitle(), QStringLiteral("Close to Larkfield?"));
    confirm(true);
    EXPECT_EQ(lastBody(HTTPMethod::patch, settingsPath), json({{"open", false}}));
    // A button held busy can still be enabled as far as Qt knows, as the next test shows, so
    // isEnabled() would not tell here.
    EXPECT_FALSE(app::looksEnabled(*form()->closeButton()));
    answer(HTTPMethod::patch, settingsPath, clientTestConcourse(false));
    EXPECT_TRUE(form()->openRow()->isVisibleTo(form()));
    EXPECT_FALSE(form()->closeRow()->isVisibleTo(form()));
    EXPECT_EQ(field(ClientFormField::company)->text(), QStringLiteral("Larkfield")) << "the names stay";
}

// The close button pressed by a screen reader, whose press leaves the keyboard where it was (in the
// company field): as the sheet goes the keyboard comes back to the button, held busy while the
// closing is out, and once the Project is closed the open switch that takes the row's place has it.
// Cancelled, the button has it and takes presses as before.
TEST_F(ClientFormTest, TheKeyboardComesBackFromTheCloseSheetToTheCloseButtonThenTheSwitch)
{
    showPane(ProjectRole::lead, clientTestConcourse(true));
    // Cancel goes first because it leaves the Project open for the second round. The confirmed
    // round leaves its patch held, to be answered after the loop.
    for (const bool yes : {false, true}) {
        QAbstractButton* close = form()->closeButton();
        field(ClientFormField::company)->setFocus();
        accessiblePress(*close);
        run();
        auto* sheet = form()->confirmation();
        ASSERT_TRUE(sheet);
        // The sheet has to be the active window before its button can take the keyboard.
        QApplication::setActiveWindow(sheet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        auto* answerButton =
            sheet->findChild<QAbstractButton*>(yes ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton"));
        ASSERT_TRUE(answerButton);
        answerButton->setFocus();
        QTest::keyClick(answerButton, Qt::Key_Space);
        run();
        // The window under the sheet is active again, as the system makes it once the sheet goes.
        QApplication::setActiveWindow(pane.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        EXPECT_EQ(QApplication::focusWidget(), close) << yes;
        // yes doubles as the expected busy state: after Cancel nothing is out, after the
        // confirmation the closing is.
        EXPECT_EQ(app::heldBusy(*close), yes);
        EXPECT_TRUE(close->isEnabled()) << yes;
        EXPECT_EQ(transport->requests(HTTPMethod::patch, settingsPath).size(), yes ? 1U : 0U);
        // Deletions posted with deleteLater are carried out now, so widgets dropped in this round
        // are gone before the next sheet opens.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    answer(HTTPMethod::patch, settingsPath, clientTestConcourse(false));
    ASSERT_TRUE(form()->openRow()->isVisibleTo(form()));
    EXPECT_EQ(QApplication::focusWidget(), form()->openSwitch());
}

TEST_F(ClientFormTest, AFieldSavesWhenFocusLeavesAndShowsTheStoredAnswer)
{
    showPane(ProjectRole::lead, clientTestConcourse());
    // The text is trimmed on its way out: " Harbour " is sent as "Harbour". Moving the focus to
    // the test site field is what commits it.
    type(ClientFormField::facing, QStringLiteral(" Harbour "));
    field(ClientFormField::testSite)->setFocus();
    run();
    EXPECT_EQ(lastBody(HTTPMethod::patch, settingsPath), json({{"client_facing_name", "Harbour"}}));
    EXPECT_FALSE(field(ClientFormField::facing)->isEnabled()) << "while its save is in flight";
    EXPECT_TRUE(field(ClientFormField::company)->isEnabled());

    // The stored text differs from the sent one, so the check below can tell the server's answer
    // from what was typed.
    auto stored = clientTestConcourse();
    stored.clientFacingName = "Harbour (client)";
    answer(HTTPMethod::patch, settingsPath, stored);
    EXPECT_EQ(field(ClientFormField::facing)->text(), QStringLiteral("Harbour (client)"));
    EXPECT_TRUE(field(ClientFormField::facing)->isEnabled());

    // Return saves; the same text again sends nothing.
    QTest::keyClick(field(ClientFormField::testSite), Qt::Key_Return);
    field(ClientFormField::facing)->setFocus();
    QTest::keyClick(field(ClientFormField::facing), Qt::Key_Return);
    run();
    // Neither Return has a change to send: nothing was typed into the test site field, and the
    // facing field holds the stored text. The one request counted is the save made above.
    EXPECT_EQ(transport->requests(HTTPMethod::patch, settingsPath).size(), 1U);
}

TEST_F(ClientFormTest, ATestSiteRefusalShowsUnderTheFieldUntilItIsEdited)
{
    showPane(ProjectRole::lead, clientTestConcourse());
    type(ClientFormField::testSite, QStringLiteral("staging"));
    QTest::keyClick(field(ClientFormField::testSite), Qt::Key_Return);
    run();
    EXPECT_EQ(lastBody(HTTPMethod::patch, settingsPath), json({{"test_site_url", "staging"}}));
    refuse(HTTPMethod::patch, settingsPath, "test_site_invalid", "Use a whole web address.");
    auto* refusal = form()->details()->testSiteRefusal();
    EXPECT_TRUE(refusal->isVisibleTo(form()));
    EXPECT_EQ(refusal->message(), QStringLiteral("Use a whole web address."));
    EXPECT_TRUE(form()->details()->frame(ClientFormField::testSite)->refused());
    EXPECT_EQ(field(ClientFormField::testSite)->text(), QStringLiteral("staging")) << "kept as typed";
    EXPECT_TRUE(toastTexts().empty());

    // The keys add to the refused text instead of replacing it, as type() would. The line goes at
    // the edit itself, before anything is sent again.
    QTest::keyClicks(field(ClientFormField::testSite), QStringLiteral(".example"));
    EXPECT_FALSE(refusal->isVisibleTo(form()));
}

// Return in a field sends its text with the keyboard staying in the field, heard busy and taking
// no typing while it goes; stored or refused, the keyboard is still there, the field taking typing.
TEST_F(ClientFormTest, ReturnInAFieldKeepsTheKeyboardThereWhileItsTextIsSent)
{
    showPane(ProjectRole::lead, clientTestConcourse());
    QWidget* window = form()->window();
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const struct {
        ClientFormField which;
        const char* typed;
        // Refused, else stored.
        bool refused;
    } sends[] = {{ClientFormField::company, "Larkfield Ltd", false}, {ClientFormField::testSite, "staging", true}};
    for (const auto& send : sends) {
        SCOPED_TRACE(send.typed);
        type(send.which, QString::fromUtf8(send.typed));
        QLineEdit& edit = *field(send.which);
        // Answered requests stay in the transport's list, so each round counts from what is
        // already there. It is read after the typing and before Return, so the one more expected
        // below is the save that Return makes.
        const std::size_t before = transport->requests(HTTPMethod::patch, settingsPath).size();
        QTest::keyClick(&edit, Qt::Key_Return);
        run();
        ASSERT_EQ(transport->requests(HTTPMethod::patch, settingsPath).size(), before + 1);
        // The second argument is the busy state expected. A field saved by losing the focus is
        // disabled while its save is out, but this one cannot be: Qt takes the focus from a widget
        // that becomes disabled.
        EXPECT_TRUE(keyboardKeptOn(edit, true));
        // A letter and a second Return are both tried while the save is out; the first must not
        // change the text, nor the second send it again.
        QTest::keyClicks(&edit, QStringLiteral("x"));
        QTest::keyClick(&edit, Qt::Key_Return);
        run();
        EXPECT_EQ(edit.text(), QString::fromUtf8(send.typed)) << "typed into while busy";
        EXPECT_EQ(transport->requests(HTTPMethod::patch, settingsPath).size(), before + 1) << "sent again";
        if (send.refused) {
            refuse(HTTPMethod::patch, settingsPath, "test_site_invalid", "Use a whole web address.");
        } else {
            auto stored = clientTestConcourse();
            // The answer stores the name as it was sent, so the company field has nothing left to
            // save when the next round moves the focus away.
            stored.clientCompanyName = send.typed;
            answer(HTTPMethod::patch, settingsPath, stored);
        }
        EXPECT_TRUE(keyboardKeptOn(edit, false));
    }
}

// Looks at the two directions in different ways. As the refusal comes, watchChange goes through
// the change and has to return an empty list; as it goes, the test steps the motions itself and
// measures where the row below is drawn.
TEST_F(ClientFormTest, ARefusalLineOpensItsRoomAsTheFieldFrameTurnsAndTheRowsBelowGlide)
{
    // Fixed at false for the length of the test, since the glides measured below belong to full
    // motion.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    showPane(ProjectRole::lead, clientTestConcourse());
    type(ClientFormField::testSite, QStringLiteral("staging"));
    QTest::keyClick(field(ClientFormField::testSite), Qt::Key_Return);
    run();
    EXPECT_EQ(watchChange(*pane, *executor,
                          [&] { refuse(HTTPMethod::patch, settingsPath, "test_site_invalid", "Not a web address."); }),
              std::vector<std::string>{});
    auto* refusal = form()->details()->testSiteRefusal();
    ASSERT_TRUE(refusal->isVisibleTo(form()));
    // Typing again closes it on the same curve: its picture fades as its room closes.
    QWidget* below = form()->openSwitch();
    // Where it is drawn: its place and the glides of what holds it.
    const auto drawnAt = [this, below] {
        double y = below->mapTo(form(), QPoint()).y();
        // mapTo knows only the laid out places, while the row and each of its parents below the
        // form may be drawn shifted, so the shifts are added up. A place of 300 with shifts of 12
        // and 4 gives 316.
        for (QWidget* at = below; at != form(); at = at->parentWidget()) y += app::motionLookOf(*at).offset.y();
        return y;
    };
    // Read before the typing, as the place that the first step has to start from.
    const double rest = drawnAt();
    QTest::keyClicks(field(ClientFormField::testSite), QStringLiteral(".example"));
    EXPECT_FALSE(refusal->isVisibleTo(form()));
    stepMotions(*form(), 0);
    // The refusal line itself is hidden at once, so what still fades is a picture of it.
    EXPECT_NE(leavingPicture(*form()), nullptr);
    EXPECT_NEAR(drawnAt(), rest, 0.5) << "it starts where it was drawn";
    stepMotions(*form(), 1);
    // y grows downwards, so a smaller value means that the row has begun to rise into the closing
    // room.
    EXPECT_LT(drawnAt(), rest);
}

// Opening and closing reorders the form's sections: they fade out where they stand and in at their
// new places, none seen taking another place, and each frame draws no section (nor the picture of
// one going) over another. So too under Reduce Motion, where the change only fades either way.
TEST_F(ClientFormTest, OpeningOrClosingFadesTheSectionsThroughTheirNewOrder)
{
    // The findings are gathered over the frames of one change and compared with empty lists at its
    // end, so a failure names the sections concerned.
    std::vector<std::string> overlaps;
    std::vector<std::string> movedWhileSeen;
    double faintest = 1;
    // Where each section was when last seen, by which a move in plain view is told from one made
    // while faded out.
    std::map<const QWidget*, QRect> stood;
    const auto seen = [this, &overlaps, &movedWhileSeen, &faintest, &stood] {
        const std::vector<const QWidget*> sections{form()->details(), form()->people(), form()->companyWideRow(),
                                                   form()->openRow(), form()->closeRow()};
        std::vector<const QWidget*> drawn = sections;
        // Only pictures directly in the form are taken. One inside a section would lie over the
        // section that holds it and be reported as an overlap.
        for (const QWidget* picture :
             form()->findChildren<QWidget*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly))
            drawn.push_back(picture);
        // A hidden or fully clear part covers nothing, so only parts with some opacity are set
        // against each other.
        std::erase_if(drawn, [](const QWidget* part) { return !part->isVisible() || drawnOpacity(*part) <= 0; });
        // Each pair is compared once, as b starts after a: five drawn parts make ten comparisons.
        for (std::size_t a = 0; a < drawn.size(); ++a)
            for (std::size_t b = a + 1; b < drawn.size(); ++b)
                if (drawnPart(*drawn[a]).visible.intersects(drawnPart(*drawn[b]).visible))
                    overlaps.push_back(drawn[a]->objectName().toStdString() + " over " +
                                       drawn[b]->objectName().toStdString());
        for (const QWidget* section : sections) {
            // A hidden section keeps its noted place, so one that comes back elsewhere with some
            // opacity at once is counted as moved.
            if (!section->isVisible()) continue;
            const QRect place = drawnPart(*section).drawn;
            const auto was = stood.find(section);
            // Only the top left corners are compared: a section may change its size while seen,
            // but not its place.
            if (was != stood.end() && was->second.topLeft() != place.topLeft() && drawnOpacity(*section) > 0)
                movedWhileSeen.push_back(section->objectName().toStdString());
            // A section at opacity 0 is forgotten and may reappear anywhere. Seen at y 200, then
            // clear, then at y 80, it gives no entry; seen at 200 in one frame and at 80 in the
            // next, it does.
            if (drawnOpacity(*section) > 0) stood[section] = place;
            else stood.erase(section);
            // Keeps the lowest opacity of the shown sections. It starts at 1 and has to reach 0 in
            // some frame, or the order changed without a fade through.
            faintest = std::min(faintest, drawnOpacity(*section));
        }
    };
    showPane(ProjectRole::lead, clientTestConcourse());
    // Both settings use the one pane: the closing puts the form back in its closed order, so the
    // second round begins where the first did.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // Clears the findings before each change, so that the closing is not judged by what the
        // opening left behind.
        const auto watched = [&](const char* which, const std::function<void()>& answered) {
            SCOPED_TRACE(which);
            overlaps.clear();
            movedWhileSeen.clear();
            faintest = 1;
            stood.clear();
            EXPECT_EQ(watchChange(*pane, *executor, answered, seen, reduced), std::vector<std::string>{});
            EXPECT_EQ(overlaps, std::vector<std::string>{});
            EXPECT_EQ(movedWhileSeen, std::vector<std::string>{});
            EXPECT_LE(faintest, 0.0) << "faded through";
        };
        // Clicked before the watching starts, so that only the change brought by the answer is
        // watched.
        form()->openSwitch()->click();
        run();
        watched("opening", [&] { answer(HTTPMethod::patch, settingsPath, clientTestConcourse(true)); });
        ASSERT_TRUE(form()->closeRow()->isVisible());
        // The opacity is back at exactly 1, so the section is not left half faded once the change
        // is over.
        EXPECT_EQ(drawnOpacity(*form()->people()), 1);

        form()->closeButton()->click();
        confirm(true);
        watched("closing", [&] { answer(HTTPMethod::patch, settingsPath, clientTestConcourse(false)); });
        ASSERT_TRUE(form()->openRow()->isVisible());
        EXPECT_EQ(drawnOpacity(*form()->openRow()), 1);
    }
}

// Closed again while the sections still fade through the opening's order, the form goes on from
// where everything is drawn: nothing comes more opaque than what was drawn a frame before, and it
// ends in the closed order.
TEST_F(ClientFormTest, ANewOrderWhileTheLastStillFadesThroughGoesOnFromWhereItIsDrawn)
{
    showPane(ProjectRole::lead, clientTestConcourse());
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        form()->openSwitch()->click();
        run();
        // Counts the frames from 1 once the check below has run, so the first frame, with none
        // before it, is not compared.
        int frame = 0;
        std::map<const QWidget*, double> was;
        std::vector<std::string> popped;
        const auto seen = [&] {
            std::vector<const QWidget*> drawn{form()->details(), form()->people(), form()->companyWideRow(),
                                              form()->openRow(), form()->closeRow()};
            for (const QWidget* picture :
                 form()->findChildren<QWidget*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly))
                drawn.push_back(picture);
            std::map<const QWidget*, double> now;
            for (const QWidget* part : drawn)
                if (part->isVisible()) now[part] = drawnOpacity(*part);
            // What comes, a picture of what was drawn included, comes no more opaque than anything
            // drawn the frame before.
            double before = 0;
            for (const auto& [part, opacity] : was) before = std::max(before, opacity);
            for (const auto& [part, opacity] : now)
                if (frame > 0 && !was.count(part) && opacity > before + 0.05)
                    popped.push_back(part->objectName().toStdString());
            was = std::move(now);
            // In the fourth frame the closed record goes straight into the store, with no request,
            // while the opening still fades. The count only grows, so this happens once in each
            // round.
            if (++frame == 4) model->store()->applyProjectConcourse(clientTestConcourse(false), 12);
        };
        EXPECT_EQ(watchChange(*pane, *executor, [&] { answer(HTTPMethod::patch, settingsPath, clientTestConcourse(true)); },
                              seen, reduced),
                  std::vector<std::string>{});
        EXPECT_EQ(popped, std::vector<std::string>{});
        EXPECT_TRUE(form()->openRow()->isVisible());
        EXPECT_FALSE(form()->closeRow()->isVisible());
        EXPECT_EQ(drawnOpacity(*form()->details()), 1);
    }
}

// The edit is not lost with the form: it is sent as the pane goes, and its refusal, with no field
// left to stand under, comes as a toast.
TEST_F(ClientFormTest, GoingAwayWithARefusedEditReportsItAsAToast)
{
    showPane(ProjectRole::lead, clientTestConcourse());
    type(ClientFormField::testSite, QStringLiteral("staging"));
    // Destroying the pane is what commits the text here, as neither Return nor a change of focus
    // has done so.
    pane.reset();
    run();
    EXPECT_EQ(lastBody(HTTPMethod::patch, settingsPath), json({{"test_site_url", "staging"}}));
    refuse(HTTPMethod::patch, settingsPath, "test_site_invalid", "Use a whole web address.");
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Use a whole web address."});
}

TEST_F(ClientFormTest, AMemberSeesEverythingReadOnlyAndNothingIsSent)
{
    showPane(ProjectRole::member, clientTestConcourse());
    EXPECT_TRUE(form()->details()->footnote()->isVisibleTo(form()));
    EXPECT_EQ(form()->details()->footnote()->text(), QStringLiteral("Project leads change these."));
    for (const auto which : {ClientFormField::company, ClientFormField::facing, ClientFormField::testSite})
        EXPECT_FALSE(field(which)->isEnabled());
    EXPECT_FALSE(form()->openSwitch()->isEnabled());
    EXPECT_FALSE(form()->details()->readerPicker()->isEnabled());
    // Goes past the disabled controls, straight to the edit state and setOpen. The form itself
    // must then hold back both the opening and the save that leaving with a changed text would
    // make for a lead.
    form()->editState().companyText = "Other";
    form()->setOpen(true);
    pane.reset();
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::patch, settingsPath).empty());
}

TEST_F(ClientFormTest, ChoosingAReaderShowsItAtOnceAndSendsTheId)
{
    showPane(ProjectRole::lead, clientTestConcourse());
    auto* picker = form()->details()->readerPicker();
    // The test record names a request lead and sets no reader, and the picker then shows that
    // lead.
    EXPECT_EQ(picker->text(), QStringLiteral("Lena Park, the lead"));
    std::unique_ptr<QMenu> menu(form()->details()->makeReaderMenu());
    // The Project has three members, yet two are offered. The second entry is Omar Ali, whose
    // person id 22 is what the body below carries.
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    run();
    EXPECT_EQ(lastBody(HTTPMethod::patch, settingsPath), json({{"request_reader_id", 22}}));
    EXPECT_EQ(picker->text(), QStringLiteral("Omar Ali"));
    EXPECT_FALSE(picker->isEnabled());
    refuse(HTTPMethod::patch, settingsPath, "forbidden", "Only leads choose.");
    // The choice was shown before the server agreed, so a refusal has to undo it. This one is
    // reported as a toast, not under the picker.
    EXPECT_EQ(picker->text(), QStringLiteral("Lena Park, the lead")) << "back to the stored reader";
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Only leads choose."});
}

// A reader chosen from the picker's menu with the keyboard leaves the keyboard on the picker while
// the choice is sent, heard busy; refused, the keyboard is still there, the picker available.
TEST_F(ClientFormTest, TheReaderPickerKeepsTheKeyboardWhileItsChoiceIsSent)
{
    showPane(ProjectRole::lead, clientTestConcourse());
    app::StyledButton& picker = *form()->details()->readerPicker();
    QWidget* window = picker.window();
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    picker.setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &picker);
    // The menu is built but never shown, so it takes no focus from the picker; triggering the
    // action is enough to make the choice.
    std::unique_ptr<QMenu> menu(form()->details()->makeReaderMenu());
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::patch, settingsPath).size(), 1U);
    EXPECT_TRUE(keyboardKeptOn(picker, true));
    QTest::keyClick(&picker, Qt::Key_Space);
    EXPECT_FALSE(QApplication::activePopupWidget()) << "a busy picker opens no menu";
    refuse(HTTPMethod::patch, settingsPath, "forbidden", "Only leads choose.");
    EXPECT_TRUE(keyboardKeptOn(picker, false));
}

} // namespace
} // namespace kestrove::test
