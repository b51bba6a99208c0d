/*
 * Drives the people part of the client form through real widgets, with a transport whose answers
 * the test supplies. A typical test shows the pane, works a control, calls run(), reads the
 * request that went out and answers it, then answers the settings read that follows. The rows take
 * their final state from that second answer, so a change has an in-between stage in which the
 * control is busy, and the tests look at it before they respond. Other tests apply a record
 * straight to the store to watch the rows move, or check keyboard focus and what a screen reader
 * hears.
 */
#include "Kestrove/ClientPortal/ClientForm.h"
#include "Kestrove/ClientPortal/ClientFormDetails.h"
#include "Kestrove/ClientPortal/ClientFormPeople.h"
#include "Kestrove/ClientPortal/InviteClientSheet.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "tests/Kestrove/ClientPortal/ClientPaneTestSupport.h"
#include "tests/Kestrove/Controls/ConfirmationSheetSupport.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Controls/CrossFadeFrames.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using nlohmann::json;

class ClientFormPeopleTest : public ClientPaneTest {
protected:
    // Ann is 41 and Bea 42. Request paths and widget lookups use these ids, while clientPeople[0]
    // and [1] reach the same two people by position, so the order here matters to the tests that
    // edit a copy.
    static ProjectConcourse withPeople(bool open = true)
    {
        auto record = clientTestConcourse(open);
        record.clientPeople = {clientTestPersonOf(41, "Ann Lee"), clientTestPersonOf(42, "Bea Stone")};
        return record;
    }
    // Goes through form() on each call, so a test that shows a second pane is not left with the
    // list of the first.
    app::ClientFormPeople* people() const { return form()->people(); }
};

TEST_F(ClientFormPeopleTest, TheWeeklySwitchShowsTheValueSentOnceAndThenTheStoredOne)
{
    showPane(ProjectRole::lead, withPeople());
    ASSERT_EQ(people()->rows().size(), 2U);
    auto* toggle = people()->weeklySwitch(41);
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isChecked());
    toggle->click();
    run();
    EXPECT_EQ(lastBody(HTTPMethod::patch, "projects/12/client_people/41"), json({{"weekly_email", false}}));
    toggle = people()->weeklySwitch(41);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(toggle->isEnabled());
    // A click on a disabled button does nothing in Qt, so the form is called directly. This shows
    // that the form itself holds back a second change for the same person: the request count stays
    // at one.
    form()->setWeekly(41, true);
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "projects/12/client_people/41").size(), 1U);
    EXPECT_TRUE(people()->weeklySwitch(42)->isEnabled()) << "another person's switch is free";

    transport->respond(HTTPMethod::patch, "projects/12/client_people/41", 200,
                       R"({"client_person":{"id":41,"name":"Ann Lee","email_address":"a@l.example","weekly_email":false}})");
    run();
    // The settings answer has to carry the new value as well. A record still holding true would
    // turn the switch back on, since the row follows the stored record once the change is no
    // longer out.
    auto stored = withPeople();
    stored.clientPeople[0].weeklyEmail = false;
    answer(HTTPMethod::get, settingsPath, stored);
    toggle = people()->weeklySwitch(41);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_TRUE(toggle->isEnabled());
}

// A weekly switch turned from the keyboard keeps the keyboard as its row takes the answer, busy while
// the change is out and free once the stored value is back.
TEST_F(ClientFormPeopleTest, AWeeklySwitchTurnedFromTheKeyboardKeepsIt)
{
    showPane(ProjectRole::lead, withPeople());
    people()->weeklySwitch(41)->setFocus();
    QTest::keyClick(people()->weeklySwitch(41), Qt::Key_Space);
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::patch, "projects/12/client_people/41").size(), 1U);
    EXPECT_EQ(QApplication::focusWidget(), people()->weeklySwitch(41));
    // Qt takes the focus away from a widget that is disabled. A switch that has to keep the
    // keyboard is therefore asked how it looks, where the clicked switch in the test before is
    // asked isEnabled().
    EXPECT_FALSE(app::looksEnabled(*people()->weeklySwitch(41))) << "busy while the change is out";

    transport->respond(HTTPMethod::patch, "projects/12/client_people/41", 200,
                       R"({"client_person":{"id":41,"name":"Ann Lee","email_address":"a@l.example","weekly_email":false}})");
    run();
    auto stored = withPeople();
    stored.clientPeople[0].weeklyEmail = false;
    answer(HTTPMethod::get, settingsPath, stored);
    EXPECT_EQ(QApplication::focusWidget(), people()->weeklySwitch(41));
    EXPECT_TRUE(app::looksEnabled(*people()->weeklySwitch(41)));
}

// The switch, kept as its row takes the answer, keeps the keyboard marked only where a key turned
// it: a click leaves it unmarked.
TEST_F(ClientFormPeopleTest, TheSwitchKeptIsMarkedOnlyWhereAKeyTurnedIt)
{
    showPane(ProjectRole::lead, withPeople());
    // Two people are needed because neither change is answered: after the first way Ann's switch
    // is still busy, so the key has to turn Bea's.
    const struct {
        std::int64_t person;
        bool byKey;
    } ways[] = {{41, false}, {42, true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.byKey ? "Space" : "a click");
        QAbstractButton* toggle = people()->weeklySwitch(way.person);
        ASSERT_TRUE(toggle);
        if (way.byKey) {
            // The focus reason tells Qt whether the keyboard or the mouse brought the focus. It is
            // given explicitly because click() sends no mouse events and moves no focus of its
            // own.
            toggle->setFocus(Qt::TabFocusReason);
            QTest::keyClick(toggle, Qt::Key_Space);
        } else {
            toggle->setFocus(Qt::MouseFocusReason);
            toggle->click();
        }
        run();
        // Compares the widgets themselves. A row built anew would give another switch, and the
        // focus mark checked below would then say nothing about keeping the old one.
        ASSERT_EQ(people()->weeklySwitch(way.person), toggle) << "the row is kept";
        ASSERT_EQ(QApplication::focusWidget(), people()->weeklySwitch(way.person));
        EXPECT_EQ(drawsFocusMark(*people()->weeklySwitch(way.person)), way.byKey);
    }
}

TEST_F(ClientFormPeopleTest, AStopByTheClientIsReloadedBeforeItIsReported)
{
    showPane(ProjectRole::lead, withPeople());
    people()->weeklySwitch(42)->click();
    run();
    // The refusal says that the record on screen is out of date. The message is held until the
    // reload is in, so that the toast appears over a row that already shows the stop.
    refuse(HTTPMethod::patch, "projects/12/client_people/42", "weekly_stopped_by_client", "Bea turned it off.");
    EXPECT_TRUE(toastTexts().empty()) << "the reload comes first";
    auto stored = withPeople();
    // Only the stop is set and Bea's weekly value stays as it was, so the switch reads off because
    // of weeklyStopped.
    stored.clientPeople[1].weeklyStopped = true;
    answer(HTTPMethod::get, settingsPath, stored);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Bea turned it off."});
    auto* toggle = people()->weeklySwitch(42);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(toggle->isEnabled());
    auto* note = people()->rows()[1]->findChild<app::ThemedLabel*>(QStringLiteral("clientWeeklyStopped"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), QStringLiteral("Bea turned it off"));
    // The switch, off and unavailable, says why after whose it is; the note is not heard again.
    EXPECT_EQ(accessibleRead(*toggle).description, QStringLiteral("Bea Stone. Bea turned it off"));
    EXPECT_EQ(accessibleReading(*note), "hidden");
}

// A person the reload no longer holds fades where they stood as the rows below glide up into the
// room (under Reduce Motion they take it once the fade has ended); the rows that stay are the rows
// they were, where all were made anew and jumped.
TEST_F(ClientFormPeopleTest, APersonGoneFadesAsTheRowsBelowGlideUpAndTheOthersStay)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        // Made before the pane and outliving it: pane.reset() at the end of the pass runs before
        // this goes out of scope, so the pane has the setting for its whole life.
        auto reduce = std::make_unique<app::ManualReduceMotion>(reduced, QApplication::instance());
        auto three = withPeople();
        three.clientPeople.push_back(clientTestPersonOf(43, "Cai Wu"));
        showPane(ProjectRole::lead, three);
        ASSERT_EQ(people()->rows().size(), 3U);
        // A QPointer turns null when its widget is deleted. If the rows were made anew, the check
        // after the change would find these empty instead of reading a dangling pointer.
        const QPointer<QWidget> first = people()->rows()[0];
        const QPointer<QWidget> last = people()->rows()[2];
        auto two = three;
        // Takes Bea out of the middle, which leaves one row above the gap that must not move and
        // one below that must.
        two.clientPeople.erase(two.clientPeople.begin() + 1);
        std::vector<int> lastAt;
        // The record goes straight into the store, with no request to answer. The second function
        // runs as the change is watched and collects where the last row is drawn; the returned
        // list names what was found amiss, so it has to be empty.
        const auto found = watchChange(
            *pane, *executor, [&] { model->store()->applyProjectConcourse(two, 12); },
            [&] {
                // The row may be gone if the list was rebuilt. Skipping it here leaves the failure
                // to the assertion on the two pointers below.
                if (last) lastAt.push_back(drawnPart(*last).drawn.y());
            },
            reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_TRUE(first && last) << "the rows that stay are kept";
        EXPECT_EQ(people()->rows(), (std::vector<QWidget*>{first.data(), last.data()}));
        ASSERT_GE(lastAt.size(), 3U);
        int longest = 0;
        // Finds the largest step between neighbouring samples, starting at the second because the
        // first has nothing before it.
        for (std::size_t frame = 1; frame < lastAt.size(); ++frame)
            longest = std::max(longest, std::abs(lastAt[frame] - lastAt[frame - 1]));
        // y shrinks as the row rises, so first minus last is the distance travelled, one row of
        // 48. With motion no single step may exceed 24, which a jump would; under Reduce Motion
        // the sample halfway through must still equal the first.
        EXPECT_EQ(lastAt.front() - lastAt.back(), 48) << "the row below takes the room of the one gone";
        if (reduced)
            EXPECT_EQ(lastAt[lastAt.size() / 2], lastAt.front()) << "it stands still while the one gone fades";
        else
            EXPECT_LE(longest * 2, 48) << "it glides there, never more than half its way in a frame";
        // The next pass shows a pane of its own under the other motion setting, so this one is
        // taken down first.
        pane.reset();
    }
}

// The last person gone: the row's words fade out where they stood, and the empty row's come in
// there once they have gone, never drawn through them.
TEST_F(ClientFormPeopleTest, TheEmptyRowComesInOnceTheLastPersonHasGone)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        auto reduce = std::make_unique<app::ManualReduceMotion>(reduced, QApplication::instance());
        auto one = withPeople();
        one.clientPeople.pop_back();
        showPane(ProjectRole::lead, one);
        ASSERT_EQ(people()->rows().size(), 1U);
        auto none = one;
        none.clientPeople.clear();
        // Whole frames are kept and cropped afterwards, because the place of the empty row is
        // known only when the change has ended.
        std::vector<QImage> frames;
        const auto found = watchChange(
            *pane, *executor, [&] { model->store()->applyProjectConcourse(none, 12); },
            [&] { frames.push_back(pane->grab().toImage()); }, reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_TRUE(people()->rows().empty());
        ASSERT_TRUE(people()->emptyRow()->isVisible());
        ASSERT_GE(frames.size(), 4U);
        // Where the empty row's words stand at the end.
        const QRect words(people()->emptyRow()->mapTo(pane.get(), QPoint(0, 0)), people()->emptyRow()->size());
        // Widget positions are in logical units and the grabbed image in device pixels. At a ratio
        // of 2, a row at (10, 20) starts at pixel (20, 40); without the scaling the crop would
        // miss the words on such a screen.
        const double ratio = frames.front().devicePixelRatio();
        const QRect pixels(QPoint(int(words.x() * ratio), int(words.y() * ratio)),
                           QSize(int(words.width() * ratio), int(words.height() * ratio)));
        // The first and last frames serve as the patterns for the old and the new words, and each
        // frame is measured against both.
        const QImage before = frames.front().copy(pixels);
        const QImage after = frames.back().copy(pixels);
        std::vector<InkSeen> seen;
        for (const QImage& frame : frames) seen.push_back(inkSeen(before, after, frame.copy(pixels)));
        // Guards the test against passing on blank pictures: the old words must be there at the
        // start and the new ones at the end. In between, a frame may show a trace of both, but
        // more than 0.2 of each at once means that one text is drawn through the other.
        EXPECT_GT(seen.front().before, 0.8) << "the person's row stood there";
        EXPECT_GT(seen.back().after, 0.8);
        EXPECT_TRUE(std::none_of(seen.begin(), seen.end(),
                                 [](const InkSeen& frame) { return frame.before > 0.2 && frame.after > 0.2; }))
            << "old/new words seen: " << describeInk(seen);
        pane.reset();
    }
}

TEST_F(ClientFormPeopleTest, RemovingAsksFirstThenTheReloadTakesTheRowAway)
{
    showPane(ProjectRole::lead, withPeople());
    // The caller owns the menu made here. Its action can be triggered without the menu being
    // opened on screen.
    std::unique_ptr<QMenu> menu(people()->makeRowMenu(42));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Remove from Harbour site…"));
    menu->actions()[0]->trigger();
    auto* sheet = form()->confirmation();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Remove Bea Stone?"));
    sheet->findChild<QAbstractButton*>(QStringLiteral("confirmButton"))->click();
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::delete_, "projects/12/client_people/42").size(), 1U);
    // Just the row being removed has its menu blocked; Ann's stays free while Bea's removal is
    // out.
    EXPECT_FALSE(people()->rowMenuButton(42)->isEnabled());
    EXPECT_TRUE(people()->rowMenuButton(41)->isEnabled());

    transport->respond(HTTPMethod::delete_, "projects/12/client_people/42", 204);
    run();
    auto stored = withPeople();
    stored.clientPeople.pop_back();
    // The 204 carries no record, so the row leaves when the settings answer comes without Bea.
    answer(HTTPMethod::get, settingsPath, stored);
    EXPECT_EQ(people()->rows().size(), 1U);
    EXPECT_FALSE(people()->rowMenuButton(42));
}

// A person's menu chosen from by a screen reader, the keyboard left in the company field: however
// the removal's sheet is answered the keyboard comes back to the menu's button, held busy while the
// removal is out and free again once it is refused; once the person is gone the same button of the
// row above has it.
TEST_F(ClientFormPeopleTest, TheKeyboardComesBackFromTheRemovalSheetToThePersonsMenu)
{
    showPane(ProjectRole::lead, withPeople());
    const std::string removal = "projects/12/client_people/42";
    // Confirm comes twice on purpose. On the first, sent is 0 and the removal is refused, which
    // frees the button for another try; on the second, sent is 1 and the request is left open for
    // the 204 after the loop. Inside the loop this variable also hides the fixture's answer()
    // function, which is used again further down.
    for (const auto answer : {SheetAnswer::cancel, SheetAnswer::escape, SheetAnswer::confirm, SheetAnswer::confirm}) {
        SCOPED_TRACE(sheetAnswerName(answer));
        const std::size_t sent = transport->requests(HTTPMethod::delete_, removal).size();
        // Moves the keyboard away at the start of each pass, so that finding it on the menu button
        // afterwards cannot be left over from the pass before.
        form()->details()->field(app::ClientFormField::company)->setFocus();
        accessibleChoose(*people()->rowMenuButton(42), QStringLiteral("Remove"));
        run();
        ASSERT_TRUE(form()->confirmation());
        answerSheet(*form()->confirmation(), answer, *pane);
        run();
        QWidget* menu = people()->rowMenuButton(42);
        EXPECT_EQ(QApplication::focusWidget(), menu);
        // Cancel and Escape have nothing in flight, so the button must be free at once and the
        // checks on the request are passed over.
        if (answer != SheetAnswer::confirm) {
            EXPECT_TRUE(app::looksEnabled(*menu));
            continue;
        }
        ASSERT_EQ(transport->requests(HTTPMethod::delete_, removal).size(), sent + 1);
        // Held busy rather than plainly disabled, since the button has to look unavailable and yet
        // keep the keyboard.
        EXPECT_TRUE(app::heldBusy(*menu));
        if (sent == 0) {
            refuse(HTTPMethod::delete_, removal, "forbidden", "Only a lead may remove people.");
            EXPECT_EQ(QApplication::focusWidget(), people()->rowMenuButton(42));
            EXPECT_TRUE(app::looksEnabled(*people()->rowMenuButton(42)));
        }
    }
    transport->respond(HTTPMethod::delete_, removal, 204);
    run();
    auto stored = withPeople();
    stored.clientPeople.pop_back();
    answer(HTTPMethod::get, settingsPath, stored);
    ASSERT_FALSE(people()->rowMenuButton(42));
    EXPECT_EQ(QApplication::focusWidget(), people()->rowMenuButton(41))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

TEST_F(ClientFormPeopleTest, TheFormReadsItsSwitchesAndMenusOnceAndNotItsMarks)
{
    // Closed and without a company name, the form shows the hint to name the client and an open
    // switch that is disabled, both of which are read below.
    auto record = withPeople(false);
    record.clientCompanyName.reset();
    showPane(ProjectRole::lead, record);
    const std::string project = clientTestProject(ProjectRole::lead).name;
    // The words beside the switch share its parent, so the search starts there and finds Ann's and
    // not Bea's.
    auto* row = people()->weeklySwitch(41)->parentWidget();
    expectReadings({
        {row->findChild<QWidget*>(QStringLiteral("clientWeeklyWords")), "hidden"},
        {people()->weeklySwitch(41), "check box: Weekly email"},
        {people()->rowMenuButton(41), "menu button: Remove from " + project + "\u2026"},
        {form()->nameCompanyHint()->findChild<QWidget*>(QStringLiteral("dashedCircle")), "hidden"},
        {form()->openSwitch(), "check box: Open " + project + " to a client"},
    });
    // The switch, dimmed until the client is named, tells what opening does after its own name: the
    // words standing between its hidden title and it are not heard before it as the row above's.
    ASSERT_FALSE(form()->openSwitch()->isEnabled());
    EXPECT_TRUE(accessibleRead(*form()->openSwitch()).description.startsWith(QStringLiteral("They see the work you share")));
    // The sentence must be heard once: as the switch's description, and not a second time as a
    // text of its own on the way through the form.
    EXPECT_TRUE(heardInOrder(*form()).filter(QStringLiteral("They see the work you share")).isEmpty())
        << heardInOrder(*form()).join(QStringLiteral(" | ")).toStdString();
    // Every person has both, under the same names: each tells whose it is.
    for (const auto& [id, name] : {std::pair{41, "Ann Lee"}, std::pair{42, "Bea Stone"}}) {
        EXPECT_EQ(accessibleRead(*people()->weeklySwitch(id)).description, QString::fromUtf8(name));
        EXPECT_EQ(accessibleRead(*people()->rowMenuButton(id)).description, QString::fromUtf8(name));
    }
}

// A row is heard as it reads on screen, whose it is before the e-mail, whatever the role sees of it.
void expectEachRowHeardByNameFirst(app::ClientFormPeople& people)
{
    const QStringList heard = heardInOrder(people);
    for (const auto& [id, name] : {std::pair{41, "Ann Lee"}, std::pair{42, "Bea Stone"}}) {
        const auto email = heard.indexOf(QStringLiteral("person%1@larkfield.example").arg(id));
        // indexOf gives -1 for an email that is not heard and 0 for one with nothing before it,
        // and either would put heard[email - 1] outside the list. A failed ASSERT here leaves this
        // helper only; the test that called it goes on.
        ASSERT_GT(email, 0) << heard.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(heard[email - 1], QString::fromUtf8(name)) << heard.join(QStringLiteral(" | ")).toStdString();
        // The name is heard once per row. The switch and the menu button carry it in their
        // descriptions, so it must not turn up again as an entry of its own.
        EXPECT_EQ(heard.count(QString::fromUtf8(name)), 1) << heard.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(ClientFormPeopleTest, ALeadHearsWhoseRowItIsBeforeItsSwitchAndMenu)
{
    showPane(ProjectRole::lead, withPeople());
    expectEachRowHeardByNameFirst(*people());
}

TEST_F(ClientFormPeopleTest, AMemberSeesOnlyTheList)
{
    showPane(ProjectRole::member, withPeople());
    // The Invite button exists for a member but is hidden, while the weekly switch and the menu
    // button are not there at all and their lookups give null. isVisibleTo asks about the button
    // within the form, whether or not the form itself is on screen.
    EXPECT_FALSE(people()->inviteButton()->isVisibleTo(form()));
    EXPECT_FALSE(people()->weeklySwitch(41));
    EXPECT_FALSE(people()->rowMenuButton(41));
    EXPECT_EQ(people()->title()->text(), QStringLiteral("People from Larkfield"));
    expectEachRowHeardByNameFirst(*people());
}

// The role changed elsewhere takes Invite away under the keyboard: it goes on to a control that is
// heard by name, not to the people's group, which has none.
TEST_F(ClientFormPeopleTest, InviteTakenAwayHandsTheKeyboardToANamedControl)
{
    showPane(ProjectRole::lead, withPeople());
    ASSERT_TRUE(keyboardTo(*people()->inviteButton()));
    // The new role arrives through the pane with the same people still listed, so the button that
    // holds the keyboard disappears while the form stays up.
    pane->setProject(clientTestProject(ProjectRole::member));
    run();
    ASSERT_FALSE(people()->inviteButton()->isVisibleTo(form()));
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->isVisible());
    EXPECT_FALSE(accessibleRead(*now).name.isEmpty()) << now->objectName().toStdString();
}

TEST_F(ClientFormPeopleTest, InvitingAddsThePersonThroughTheStore)
{
    showPane(ProjectRole::lead, clientTestConcourse(false));
    EXPECT_EQ(people()->emptyRow()->text(), QStringLiteral("No one yet. Invite now; their emails wait until you open it."));
    people()->inviteButton()->click();
    auto* sheet = form()->findChild<app::InviteClientSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(form()->state().inviting);
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    // Typed with spaces at both ends; the request below carries "Cy Moss" without them.
    QTest::keyClicks(sheet->nameField(), QStringLiteral(" Cy Moss "));
    QTest::keyClicks(sheet->emailField(), QStringLiteral("cy@larkfield.example"));
    EXPECT_TRUE(sheet->sendButton()->isEnabled());
    sheet->sendButton()->click();
    run();
    EXPECT_EQ(lastBody(HTTPMethod::post, "projects/12/client_people"),
              json({{"name", "Cy Moss"}, {"email_address", "cy@larkfield.example"}}));
    // This refusal belongs to the email, so it shows under that field in the open sheet and no
    // toast is raised.
    refuse(HTTPMethod::post, "projects/12/client_people", "on_the_team", "Cy is on your team.");
    EXPECT_TRUE(sheet->emailRefusal()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->nameRefusal()->isVisibleTo(sheet));
    EXPECT_TRUE(toastTexts().empty());

    // The refused sheet is still open with its text, so the same invite can be sent again without
    // typing.
    sheet->send();
    run();
    transport->respond(HTTPMethod::post, "projects/12/client_people", 201,
                       R"({"client_person":{"id":50,"name":"Cy Moss","email_address":"cy@larkfield.example"}})");
    run();
    auto stored = clientTestConcourse(false);
    stored.clientPeople = {clientTestPersonOf(50, "Cy Moss")};
    // The project is still closed, so the stored person has a waiting invite; the row's "Invite
    // waits" comes from this flag.
    stored.clientPeople[0].inviteWaiting = true;
    answer(HTTPMethod::get, settingsPath, stored);
    // A widget handed to deleteLater remains a child of its parent until its DeferredDelete event
    // is delivered. Delivering it here keeps the search below from finding a sheet that has
    // already been closed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form()->findChild<app::InviteClientSheet*>());
    EXPECT_FALSE(form()->state().inviting);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Added Cy Moss. Their invite goes when you open it."});
    ASSERT_EQ(people()->rows().size(), 1U);
    EXPECT_EQ(people()->rows()[0]->findChild<app::ThemedLabel*>(QStringLiteral("clientPersonStatus"))->text(),
              QStringLiteral("Invite waits"));
}

} // namespace
} // namespace kestrove::test
