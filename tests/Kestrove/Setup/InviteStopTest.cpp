/*
 * Checks the invite stop twice over: first its plain functions on rows and answers, then the whole
 * widget inside a host window on a signed-in model. In the widget tests, typed addresses become
 * POST requests that the transport holds until a test answers them. A run() then lets the stop
 * take the answers in, and the reads that follow are answered before rows, sent list, buttons and
 * model are looked at. Motion tests put such a change inside watchChange or step the motions
 * themselves, so frames come at the test's pace.
 */
#include "Kestrove/Setup/InviteStop.h"

#include "Kestrove/Company/InviteProjectsChecklist.h"
#include "Kestrove/Controls/AccentCheckbox.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Recording/RecordThisMacSheet.h"
#include "Kestrove/Setup/SetupView.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Company/InvitationTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace kestrove::test {
namespace {

using app::InviteRow;
using app::InviteStop;

// The 3 is the company passed as the second argument of signIn. The two must stay equal, or the
// requests the stop posts are neither found nor answered under this path.
constexpr const char* inviteStopPath = "companies/3/invitations";

TEST(InviteStopModel, FilledRowsTheSendTitleAndTheCodeHalves)
{
    // Row 2 holds nothing but a space, a line break and a tab. It has to count as blank, so being
    // filled is judged after the white space is left aside.
    const std::vector<InviteRow> rows{{1, "ana@example.com", CompanyRole::member},
                                      {2, " \n\t ", CompanyRole::admin},
                                      {3, "ana@example.com", CompanyRole::admin}};
    const auto filled = app::inviteStopFilledRows(rows);
    ASSERT_EQ(filled.size(), 2u) << "the same address twice is sent twice";
    EXPECT_EQ(filled[0].id, 1);
    EXPECT_EQ(filled[1].id, 3);

    // Zero filled rows give the title without a number, one gives the singular and three the
    // plural. While sending, the count no longer matters: 3 is passed and no number shows.
    EXPECT_EQ(app::inviteStopSendTitle(false, 0), "Send invitations");
    EXPECT_EQ(app::inviteStopSendTitle(false, 1), "Send 1 invitation");
    EXPECT_EQ(app::inviteStopSendTitle(false, 3), "Send 3 invitations");
    EXPECT_EQ(app::inviteStopSendTitle(true, 3), "Sending invitations");

    struct Case {
        const char* code;
        const char* first;
        const char* second;
    };
    // The halves split after four characters once the dash is dropped, not at the dash: AB-CD
    // becomes ABCD with an empty second half. Whatever lies past the fourth character stays in the
    // second half, so ten characters give four and six.
    const Case cases[] = {{"ABCD-EFGH", "ABCD", "EFGH"}, {"AB-CD", "ABCD", ""}, {"ABCDEFGHJK", "ABCD", "EFGHJK"},
                          {"", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(app::inviteStopCodeHalves(c.code), (std::pair<std::string, std::string>{c.first, c.second}));
    }

    // The note stays away while each invitation says true. One that says nothing is enough to
    // bring it, even beside another that was e-mailed.
    EXPECT_FALSE(app::inviteStopShowsNotEmailedNote({sentInvitation(1, "a@example.com", "C", true)}));
    EXPECT_TRUE(app::inviteStopShowsNotEmailedNote(
        {sentInvitation(1, "a@example.com", "C", true), sentInvitation(2, "b@example.com", "C", std::nullopt)}))
        << "no answer counts as not e-mailed";
}

// Feeds the outcome function the rows, the filled ones among them, one answer for each filled row
// and the id a fresh row would take.
TEST(InviteStopModel, TheOutcomeKeepsRowOrderAndLeavesFailedAndBlankRows)
{
    const std::vector<InviteRow> rows{{1, "a@example.com", CompanyRole::member},
                                      {2, "", CompanyRole::member},
                                      {3, "b@example.com", CompanyRole::admin}};
    // This keeps rows 1 and 3, so the answers below are matched by position in the filled list and
    // not in the rows. The second answer belongs to row 3, although row 3 stands third.
    const auto filled = app::inviteStopFilledRows(rows);
    const auto a = sentInvitation(11, "a@example.com", std::nullopt, true);
    const auto b = sentInvitation(13, "b@example.com", "CODE", false, CompanyRole::admin);

    // Rows 1 and 3 are sent and go, while the blank row 2 stays. Because a row is left, the spare
    // id 9 is not used here.
    auto both = app::inviteStopOutcome(rows, filled, {a, b}, 9);
    ASSERT_EQ(both.sent.size(), 2u);
    EXPECT_EQ(both.sent[0].id, 11);
    EXPECT_EQ(both.sent[1].id, 13);
    EXPECT_EQ(both.rows, (std::vector<InviteRow>{{2, "", CompanyRole::member}})) << "the blank row stays";

    // An empty answer stands for a refused invitation. Row 1 therefore stays ahead of the blank
    // row 2, in the order they had, and b alone is listed as sent.
    auto oneFailed = app::inviteStopOutcome(rows, filled, {std::nullopt, b}, 9);
    ASSERT_EQ(oneFailed.sent.size(), 1u);
    EXPECT_EQ(oneFailed.sent[0].id, 13);
    EXPECT_EQ(oneFailed.rows.size(), 2u);
    EXPECT_EQ(oneFailed.rows[0].id, 1);

    const std::vector<InviteRow> full{{1, "a@example.com", CompanyRole::member}};
    // With its one row sent, the editor would be left without a row, so an empty one with id 9 and
    // the member role is put in.
    auto all = app::inviteStopOutcome(full, full, {a}, 9);
    EXPECT_EQ(all.rows, (std::vector<InviteRow>{{9, "", CompanyRole::member}})) << "one fresh row behind the list";

    // The failed row stays exactly as it was. As it already keeps the editor from being empty, no
    // row 9 joins it.
    auto none = app::inviteStopOutcome(full, full, {std::nullopt}, 9);
    EXPECT_TRUE(none.sent.empty());
    EXPECT_EQ(none.rows, full);
}

// Every widget the focus comes to while it is watched.
class InviteStopFocusIns final : public QObject {
public:
    // A filter on the application object sees events before whichever object they are meant for,
    // so focus is noticed wherever it lands, not just inside the stop.
    InviteStopFocusIns() { qApp->installEventFilter(this); }
    ~InviteStopFocusIns() override { qApp->removeEventFilter(this); }
    // Kept in order and with repeats, so a test can tell one direct move from a detour through
    // another widget or a second arrival at the same one.
    std::vector<QObject*> came;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Windows that are not widgets can get a focus event as well. They are left out so that
        // one move of the keyboard is counted once. Returning false below lets the event go on to
        // its target.
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) came.push_back(watched);
        return false;
    }
};

// Puts the stop in a host window of a fixed size on top of the model fixture, which supplies the
// model, the transport and the executor. The stops are children of the host, so a test that makes
// a second one deletes the first itself.
class InviteStopTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    QWidget host;

    void SetUp() override
    {
        AppModelTest::SetUp();
        // The host gets the fixture's executor for its motions before any stop is put into it, so
        // the motions a stop starts run on the same executor that the tests hand to watchChange
        // and playFrame.
        app::setMotionExecutor(host, executor);
        host.resize(1200, 800);
    }
    void TearDown() override
    {
        host.hide();
        // A null receiver means every object. Widgets waiting for their deferred deletion are
        // destroyed here, while the base fixture has not yet been torn down and the model they may
        // refer to still stands.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        // Taken last, so that a Qt message from hiding the host, from the deferred deletions or
        // from the base teardown fails the test just as one from its body does.
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // Brings the model to the invite stop before the widget is made: signed in, in the workspace,
    // with a Project in the store and a setup that points at it. The default id 5 is that of the
    // Project named Kestrove, which gives the words beside the box. Passing std::nullopt gives a
    // journey without a Project.
    InviteStop* showStop(CompanyRole role = CompanyRole::admin, std::optional<std::int64_t> projectId = 5)
    {
        signIn(9, 3, role);
        model->setPhase(app::AppPhase::workspace);
        model->store()->setProjects({invitableProject(5, "Kestrove")});
        SetupProgress progress(SetupStart::createdCompany);
        progress.projectId = projectId;
        model->setSetup(progress);
        model->openSetup(SetupStop::invite);
        auto* stop = new InviteStop(*model, &host);
        stop->resize(host.size());
        // Showing the host shows the stop along with it on the first call. A child added to a host
        // that is already visible stays hidden until its own show(), so tests that call this again
        // also call stop->show().
        host.show();
        run();
        return stop;
    }
    // Answers the held invitation whose body names an address (ana@example.com's, sent), or the
    // other one (the shared code's).
    void answerHeldInvitation(bool addressed)
    {
        // Works on a snapshot of the held requests, whose positions are the ones respondAt takes.
        // This finds the right request whichever of the two was posted first.
        const auto held = transport->held();
        std::size_t at = 0;
        // Stops at the first request where containing the address agrees with what was asked for.
        // A request without a body reads as an empty text, so it counts as the one without an
        // address.
        while (at < held.size() && (held[at].body.value_or("").find("ana@example.com") != std::string::npos) != addressed)
            ++at;
        // ASSERT leaves this method but not the test that called it, so a failure here is recorded
        // while the caller goes on.
        ASSERT_TRUE(transport->respondAt(at, HTTPResponse{201, invitationAnswer(
                                                                   addressed ? sentInvitation(41, "ana@example.com", std::nullopt, true)
                                                                             : sentInvitation(40, std::nullopt, "ABCD-EFGH", false))}));
        run();
        answerHeldReads();
    }

    void type(InviteStop& stop, std::size_t row, const QString& text)
    {
        // Keys are typed where the cursor stands and replace nothing, so two calls on one row add
        // up. Going through the line edit makes the stop hear of the change as it would from a
        // person typing.
        QTest::keyClicks(stop.emailField(row)->lineEdit(), text);
    }
    // Gives the body of the invitation posted at this position. A position past the end, or a
    // request without a body, gives a JSON null, so a comparison fails plainly instead of reading
    // outside the list.
    nlohmann::json body(std::size_t index) const
    {
        const auto sent = transport->requests(HTTPMethod::post, inviteStopPath);
        return index < sent.size() ? nlohmann::json::parse(sent[index].body.value_or("null")) : nullptr;
    }
};

// Walks one editor from a single blank row to two rows and back, checking after each step what the
// remove buttons and the Send title make of it.
TEST_F(InviteStopTest, RowsAreAddedAndRemovedAndOnlyFilledOnesCount)
{
    auto* stop = showStop();
    ASSERT_EQ(stop->rows().size(), 1u);
    EXPECT_FALSE(stop->removeButton(0)->isVisible());
    EXPECT_FALSE(stop->removeButton(0)->isEnabled());
    EXPECT_EQ(stop->sendButton()->text(), QStringLiteral("Send invitations"));
    EXPECT_FALSE(stop->sendButton()->isEnabled());
    EXPECT_TRUE(stop->projectCheck()->isVisible());
    EXPECT_EQ(stop->projectCheck()->accessibleName(), QStringLiteral("Also add them to Kestrove"));
    // The Project's name stands out in semibold, and a click on the words ticks the box.
    EXPECT_EQ(stop->projectLabel()->text(),
              QStringLiteral("Also add them to <span style=\"font-weight:600\">Kestrove</span>"));
    EXPECT_EQ(stop->projectLabel()->textFormat(), Qt::RichText);
    // The box starts ticked for the journey's Project, so the first click takes the tick off and
    // the second puts it back.
    QTest::mouseClick(stop->projectLabel(), Qt::LeftButton);
    EXPECT_FALSE(stop->projectCheck()->isChecked());
    QTest::mouseClick(stop->projectLabel(), Qt::LeftButton);
    EXPECT_TRUE(stop->projectCheck()->isChecked());

    // Two spaces enable nothing. The address typed next lands behind them, so the field then holds
    // the spaces and the address and still counts as one filled row. The remove button further
    // down names the address without the spaces.
    type(*stop, 0, QStringLiteral("  "));
    EXPECT_FALSE(stop->sendButton()->isEnabled());
    type(*stop, 0, QStringLiteral("ana@example.com"));
    EXPECT_EQ(stop->sendButton()->text(), QStringLiteral("Send 1 invitation"));
    EXPECT_TRUE(stop->sendButton()->isEnabled());

    stop->addRow();
    ASSERT_EQ(stop->rows().size(), 2u);
    EXPECT_TRUE(stop->removeButton(0)->isVisible());
    EXPECT_TRUE(stop->removeButton(1)->isEnabled());
    EXPECT_EQ(stop->removeButton(1)->accessibleName(), QStringLiteral("Remove this row"));
    EXPECT_EQ(stop->removeButton(0)->accessibleName(), QStringLiteral("Remove ana@example.com"));
    // Removes the filled row and not the blank one. What is left is the row added second, which is
    // why its address is empty and Send is disabled again.
    static_cast<QAbstractButton*>(stop->removeButton(0))->click();
    ASSERT_EQ(stop->rows().size(), 1u);
    EXPECT_EQ(stop->rows().front().email, "");
    // The last remove button fades out before it is hidden, so the motions are taken to their end
    // before its visibility is asked for.
    stepMotions(host, 1);
    EXPECT_FALSE(stop->removeButton(0)->isVisible());
    EXPECT_FALSE(stop->sendButton()->isEnabled());
}

// Whether `check`, grabbed as it is drawn, shows the app's box at `boxAt` on its own background.
::testing::AssertionResult drawsTheAppsBox(QAbstractButton& check, QPointF boxAt)
{
    // The check works by comparison: grab the checkbox, wipe the box from a copy, paint the app's
    // own box there and hold the two pictures against each other. No stored reference picture is
    // needed, so a change to the app's box does not break this.
    const QImage grabbed = check.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Between the box and its words lies the checkbox's own background.
    const QPoint gap(app::checkBoxSide + 3, grabbed.height() / 2);
    if (!grabbed.rect().contains(gap))
        return ::testing::AssertionFailure() << "no room for the box and its words: " << grabbed.width() << " by "
                                             << grabbed.height();
    // One pixel more on each side catches a box drawn slightly too large or out of place. The cut
    // with the picture matters at the left edge: a box at x 0 would start the area at -1, where
    // there is no pixel to read.
    const QRect room = QRect(boxAt.toPoint(), QSize(app::checkBoxSide, app::checkBoxSide)).adjusted(-1, -1, 1, 1) &
                       grabbed.rect();
    QImage expected = grabbed.copy();
    {
        QPainter painter(&expected);
        // Source replaces what is there, transparency included, where painting over would let the
        // old box show through a translucent background. The usual mode has to come back before
        // the box is drawn, since its smoothed edges must blend with the background.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(room, grabbed.pixelColor(gap));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The face is read from the checkbox itself, so its checked, down and enabled states must
        // be set before this function is called.
        app::drawCheckBox(painter, boxAt, app::checkBoxFace(check), check);
    }
    int differing = 0;
    QPoint first;
    for (int y = room.top(); y <= room.bottom(); ++y)
        for (int x = room.left(); x <= room.right(); ++x) {
            const QRgb a = grabbed.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            // Each channel may be off by up to 3, which absorbs rounding between the two ways of
            // painting. A red of 100 against 103 passes, and 100 against 104 is counted.
            const bool near = std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
                              std::abs(qBlue(a) - qBlue(b)) <= 3 && std::abs(qAlpha(a) - qAlpha(b)) <= 3;
            // The count goes up for each pixel that is off, but its value before the increase is 0
            // just once, so the place kept for the message is that of the first one.
            if (!near && differing++ == 0) first = {x, y};
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " of " << room.width() * room.height()
                                         << " pixels differ from the app's box, the first at " << first.x() << ","
                                         << first.y() << ": " << QColor::fromRgba(grabbed.pixel(first)).name(QColor::HexArgb).toStdString()
                                         << " for " << QColor::fromRgba(expected.pixel(first)).name(QColor::HexArgb).toStdString();
}

// Every checkbox of the app draws one box: the record sheet's for later clones, a Project's in the
// invitation's list and the invite stop's, each off and on, held down and disabled, light and dark.
TEST_F(InviteStopTest, EveryCheckboxOfTheAppDrawsTheAppsBox)
{
    // Lines up three checkboxes from different views in a table and compares each in four faces
    // and two appearances, 24 pictures in all.
    auto* stop = showStop();
    app::RecordThisMacSheet sheet(*model, {});
    sheet.show();
    run();
    app::ProjectIdSet ticked;
    // The list reads and writes its ticks through the two callbacks, which refer to the local set
    // declared above it, so that set must outlive it. The list is a local too although the host is
    // its parent: it is destroyed at the end of the test, before the host could delete it.
    app::InviteProjectsChecklist checklist(*model, {[&ticked] { return ticked; },
                                                    [&ticked](app::ProjectIdSet next) { ticked = std::move(next); }},
                                           &host);
    checklist.resize(360, 60);
    checklist.show();
    run();

    struct Case {
        const char* what;
        QAbstractButton* check;
        QWidget* shownIn;
        // Beside the first line of its words, which wrap; or centred beside the one line.
        bool topAligned;
    };
    const Case cases[] = {
        {"the record sheet's later clones", sheet.findChild<QAbstractButton*>(QStringLiteral("newClones")), &sheet, true},
        {"a Project in the invitation's list", checklist.check(5), &host, false},
        {"the invite stop's Project", stop->projectCheck(), &host, false},
    };
    struct Face {
        const char* what;
        bool on;
        bool pressed;
        bool enabled;
    };
    const Face faces[] = {{"off", false, false, true},
                          {"on", true, false, true},
                          {"on, held down", true, true, true},
                          {"off, disabled", false, false, false}};
    for (const auto& c : cases) {
        ASSERT_NE(c.check, nullptr) << c.what;
        // The division is between whole numbers, so a centred box starts on a whole pixel: with 7
        // points to spare it stands at 3, not at 3.5.
        const QPointF boxAt(0, c.topAligned ? 1 : (c.check->height() - app::checkBoxSide) / 2);
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            // Forced on the widget the checkbox is shown in. The record sheet is a window of its
            // own, so forcing the host would not be the way to reach it.
            app::forceAppearance(*c.shownIn, appearance);
            for (const auto& face : faces) {
                SCOPED_TRACE(std::string(c.what) + ", " + face.what +
                             (appearance == Appearance::dark ? ", dark" : ", light"));
                c.check->setChecked(face.on);
                c.check->setDown(face.pressed);
                c.check->setEnabled(face.enabled);
                EXPECT_TRUE(drawsTheAppsBox(*c.check, boxAt));
                // Let go and enabled again after each face, so neither state leaks into the next
                // appearance or the next checkbox.
                c.check->setDown(false);
                c.check->setEnabled(true);
            }
        }
    }
}

// The Project's box is one check box: its box, its words and Space toggle it, as a screen reader's
// toggle does, and it is heard once, by the words it shows, checked or not.
TEST_F(InviteStopTest, TheProjectsBoxTogglesByBoxWordsAndSpaceAndIsHeardAsACheckBox)
{
    // Runs four ways of pressing against the same box and reads it after each press, so that what
    // is drawn, what is checked and what is heard cannot drift apart.
    auto* stop = showStop();
    QCheckBox* check = stop->projectCheck();
    const QString name = QStringLiteral("Also add them to Kestrove");
    struct Way {
        const char* what;
        std::function<void()> press;
    };
    const Way ways[] = {
        {"a click on the box", [&] { QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2)); }},
        {"a click on the words", [&] { QTest::mouseClick(stop->projectLabel(), Qt::LeftButton); }},
        {"Space", [&] { EXPECT_TRUE(pressWithKeyboard(*check)); }},
        {"a screen reader's toggle", [&] { accessibleToggle(*check); }},
    };
    for (const auto& way : ways) {
        // The box starts ticked, so the first press of each way must take the tick off and the
        // second bring it back. That leaves it ticked for the next way in the table.
        for (const bool on : {false, true}) {
            SCOPED_TRACE(std::string(way.what) + (on ? ", back on" : ", off"));
            way.press();
            run();
            EXPECT_EQ(check->isChecked(), on);
            const AccessibleRead heard = accessibleRead(*check);
            EXPECT_EQ(heard.role, QAccessible::CheckBox);
            EXPECT_EQ(heard.name, name);
            EXPECT_EQ(bool(QAccessible::queryAccessibleInterface(check)->state().checked), on);
        }
    }
    const QStringList said = heardInOrder(*stop);
    // The words stand in a label beside the box and are the box's name as well. A count of one
    // shows that the label is not read a second time.
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const QString& words) { return words.contains(QStringLiteral("add them")); }), 1)
        << said.join(QStringLiteral(" | ")).toStdString();
    // A press on the words holds the box down, as one on the box does, until the button is let go.
    QTest::mousePress(stop->projectLabel(), Qt::LeftButton);
    EXPECT_TRUE(check->isDown());
    QTest::mouseRelease(stop->projectLabel(), Qt::LeftButton);
    EXPECT_FALSE(check->isDown());
    // The ways above left the box ticked. The release, and not the press, toggled it, so it ends
    // without its tick.
    EXPECT_FALSE(check->isChecked());
}

// Removing the next-to-last row leaves a row with no remove button: the keyboard goes once, to the
// address that stays, marked only where a key removed the row.
TEST_F(InviteStopTest, TheKeyboardInTheRowThatGoesMovesOnceToTheAddressLeft)
{
    // The same removal is done by a click and by Space. The focus must end in the same field both
    // times, and the way it is marked is what differs.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "by key" : "by click");
        auto* stop = showStop();
        stop->show(); // the host is already shown the second time round
        run();
        type(*stop, 0, QStringLiteral("ana@example.com"));
        stop->addRow();
        run();
        type(*stop, 1, QStringLiteral("ben@example.com"));
        auto* remove = static_cast<QAbstractButton*>(stop->removeButton(1));
        ASSERT_TRUE(keyboardTo(*remove));
        if (!byKey) {
            // Setting the focus on a widget that already has it does nothing, so it is cleared
            // first. Otherwise the focus would keep the keyboard as its reason and the click pass
            // would not start as one.
            remove->clearFocus();
            remove->setFocus(Qt::MouseFocusReason);
        }
        // What a screen reader is told of follows every focus that comes, each a new element heard.
        InviteStopFocusIns watch;
        if (byKey)
            QTest::keyClick(remove, Qt::Key_Space);
        else
            QTest::mouseClick(remove, Qt::LeftButton);
        run();
        ASSERT_EQ(stop->rows().size(), 1u);
        QWidget* address = stop->emailField(0)->lineEdit();
        EXPECT_EQ(QApplication::focusWidget(), address);
        EXPECT_EQ(app::keyboardBroughtFocus(), byKey);
        EXPECT_EQ(watch.came, std::vector<QObject*>{address}) << "the keyboard goes once, straight to the address";
        // The host would otherwise hold two stops in the second pass, with the focus and the
        // fields of the first still around.
        delete stop;
    }
}

// A row that comes or goes makes or gives back its room on the curve: the code block below and the
// page around the editor glide with it rather than jumping.
TEST_F(InviteStopTest, ARowThatComesOrGoesMovesWhatFollowsOnTheCurve)
{
    // Set by hand so that the result does not depend on the setting of the machine the test runs
    // on.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto* stop = showStop();
    // Delivers the layout requests still waiting from showing the stop, so that the first layout
    // is not taken for a part of the watched change.
    QApplication::sendPostedEvents();
    type(*stop, 0, QStringLiteral("ana@example.com"));
    // watchChange gives back a list of what it found wrong, so an empty list is what a smooth
    // change looks like. Two rows are added one by one, since the first also brings in the remove
    // buttons and the second finds them there.
    EXPECT_EQ(watchChange(host, *executor, [&] { stop->addRow(); }), std::vector<std::string>{});
    EXPECT_EQ(watchChange(host, *executor, [&] { stop->addRow(); }), std::vector<std::string>{});
    ASSERT_EQ(stop->rows().size(), 3u);
    // The middle one of three rows goes, so a row of the editor itself has to move up along with
    // what stands below the editor.
    EXPECT_EQ(watchChange(host, *executor,
                          [&] { static_cast<QAbstractButton*>(stop->removeButton(1))->click(); }),
              std::vector<std::string>{});
    EXPECT_EQ(stop->rows().size(), 2u);
}

// The remove buttons fade in and out on the rows' curve in the room they keep; one faded out is
// out of the keyboard's way and unheard.
TEST_F(InviteStopTest, TheRemoveButtonsFadeOnTheRowsCurve)
{
    // Goes through the fade in and the fade out under both settings, since the buttons are
    // expected to glide under Reduce Motion too.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto* stop = showStop();
        stop->show();
        run();
        QApplication::sendPostedEvents();
        type(*stop, 0, QStringLiteral("ana@example.com"));
        QWidget* first = stop->removeButton(0);
        // Measured while the button is still hidden. The later comparisons with it show that the
        // button holds its place in the row from the start and that neither fade shifts the
        // address or the role.
        const QRect room = first->geometry();
        std::vector<double> seen;
        bool reachableWhileFadingOut = false;
        // Notes the drawn opacity as a percentage, and 0 once the button is hidden, so that a
        // whole fade can be read as one series of numbers ending at 100 or at 0.
        const auto record = [&] { seen.push_back(first->isVisible() ? 100 * drawnOpacity(*first) : 0); };
        EXPECT_EQ(watchChange(host, *executor, [&] { stop->addRow(); }, record, reduced), std::vector<std::string>{});
        EXPECT_TRUE(glidesAlong(seen)) << ::testing::PrintToString(seen);
        EXPECT_EQ(seen.back(), 100);
        EXPECT_TRUE(first->isEnabled());
        EXPECT_EQ(first->geometry(), room);

        type(*stop, 1, QStringLiteral("ben@example.com"));
        seen.clear();
        EXPECT_EQ(watchChange(host, *executor,
                              [&] { static_cast<QAbstractButton*>(stop->removeButton(1))->click(); },
                              [&] {
                                  record();
                                  // The first frame recorded is let through. From the second on, a
                                  // button that can still be seen must already be disabled, or Tab
                                  // could land on one that is about to vanish.
                                  if (seen.size() > 1 && seen.back() > 0 && first->isEnabled())
                                      reachableWhileFadingOut = true;
                              },
                              reduced),
                  std::vector<std::string>{});
        EXPECT_TRUE(glidesAlong(seen)) << ::testing::PrintToString(seen);
        EXPECT_FALSE(reachableWhileFadingOut);
        EXPECT_FALSE(first->isVisible()) << "hidden from the screen reader once faded";
        EXPECT_FALSE(first->isEnabled());
        EXPECT_EQ(first->geometry(), room);
        delete stop;
    }
}

// The role picker is labelled by what it sets and named by the role it shows; the e-mail field is named by
// its column's heading, not by the sample address it shows while empty.
TEST_F(InviteStopTest, TheRolePickerTellsTheRoleItShows)
{
    // Reads the row's controls as a screen reader would, then checks that a row added later takes
    // its place in the Tab order too.
    auto* stop = showStop();
    const AccessibleRead picker = accessibleRead(*stop->rolePicker(0));
    EXPECT_EQ(picker.role, QAccessible::ComboBox);
    EXPECT_EQ(picker.label, "Role");
    EXPECT_EQ(picker.name, "Member");
    EXPECT_EQ(picker.value, "Member");
    // Every row has one: it tells the address it is for, as typed.
    type(*stop, 0, QStringLiteral("ana@example.com"));
    EXPECT_EQ(accessibleRead(*stop->rolePicker(0)).description, "ana@example.com");
    stop->addRow();
    EXPECT_EQ(accessibleRead(*stop->rolePicker(1)).description, QString());
    for (std::size_t row = 0; row < 2; ++row)
        EXPECT_EQ(accessibleRead(*stop->emailField(row)->lineEdit()).name, "Email address") << row;
    // Each address field already carries these words as its name, so the visible heading is kept
    // from the screen reader to avoid hearing them once more.
    for (auto* heading : stop->findChildren<QLabel*>())
        if (heading->text() == QStringLiteral("Email address")) EXPECT_EQ(accessibleReading(*heading), "hidden");
    // A row added stands above "Add another" and the Project's box, and Tab reaches it there too.
    const std::vector<QWidget*> stops = tabStopsIn(host);
    // Gives a view's position in the Tab order. A view that is not in it gets the length of the
    // list, so a field or remove button that Tab cannot reach fails the comparisons below.
    const auto at = [&stops](QWidget* view) { return std::find(stops.begin(), stops.end(), view) - stops.begin(); };
    EXPECT_LT(at(stop->emailField(1)->lineEdit()), at(stop->projectCheck()));
    EXPECT_LT(at(stop->removeButton(1)), at(stop->projectCheck()));
}

// Follows a send with three rows through to its end: one row refused, one blank and one sent.
TEST_F(InviteStopTest, EveryRowIsSentAtOnceAndARefusedRowStaysWhileTheOthersAreListed)
{
    auto* stop = showStop();
    type(*stop, 0, QStringLiteral(" ana@example.com "));
    stop->addRow();
    stop->addRow();
    type(*stop, 2, QStringLiteral("ben@example.com"));
    ASSERT_TRUE(chooseInviteRole(*stop->rolePicker(2), QStringLiteral("Admin")));
    EXPECT_EQ(stop->rolePicker(2)->text(), QStringLiteral("Admin"));
    // Return in an address field sends, and send() is called once more straight after. Two
    // requests for two filled rows, not four, show that a send already under way is not started
    // again.
    QTest::keyClick(stop->emailField(2)->lineEdit(), Qt::Key_Return);
    stop->send();
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::post, inviteStopPath).size(), 2u) << "both at once, and only once";
    // The address goes out without the spaces it was typed with, while the row further down still
    // shows them. The journey's Project is sent both as a single id and as a list of one.
    EXPECT_EQ(body(0), (nlohmann::json{{"email_address", "ana@example.com"}, {"role", "member"}, {"project_id", 5},
                                       {"project_ids", {5}}}));
    EXPECT_EQ(body(1)["role"], "admin");
    EXPECT_EQ(stop->sendButton()->text(), QStringLiteral("Sending invitations"));
    EXPECT_FALSE(stop->sendButton()->isEnabled());
    // Skip stays usable while the answers are out, so a slow answer does not hold anyone at this
    // stop.
    EXPECT_TRUE(stop->skipButton()->isEnabled());

    // The second answers first; the stop waits for both.
    ASSERT_TRUE(transport->respondAt(1, HTTPResponse{201, invitationAnswer(sentInvitation(
                                                                  22, "ben@example.com", "WXYZ-2345", false,
                                                                  CompanyRole::admin))}));
    run();
    EXPECT_TRUE(stop->sent().empty());
    // With ben's request already answered, ana's is the one left on this path. Its refusal
    // completes the set, and from then on the sent list shows.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 422,
                                   refusalAnswer("on_the_team", "Ana is already in the company.")));
    run();
    answerEveryHeldRequest(*transport, *executor);
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Ana is already in the company."});
    ASSERT_EQ(stop->sent().size(), 1u);
    EXPECT_EQ(stop->sent().front().id, 22);
    ASSERT_EQ(stop->rows().size(), 2u) << "the refused row and the blank one";
    EXPECT_EQ(stop->rows()[0].email, " ana@example.com ");
    // The answer kept for the journey counts who was really invited: one, although two were asked
    // for.
    EXPECT_EQ(model->setup()->answers.at("invite"), "1 person invited");
    EXPECT_EQ(model->setupStop(), SetupStop::invite) << "the stop stays until Continue";
    ASSERT_NE(stop->continueButton(), nullptr);
    // The primary button is reached by one of two names, depending on whether something has been
    // sent. After that sendButton() gives null, so callers must ask again and not keep on using
    // it.
    EXPECT_EQ(stop->sendButton(), nullptr);

    QApplication::processEvents();
    // Two rows were filled but just one invitation came back with a code, so one code label is
    // expected. The note below the list is there because that invitation was not e-mailed.
    const auto codes = stop->findChildren<QLabel*>(QStringLiteral("sentCode"));
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes.front()->text(), QStringLiteral("WXYZ-2345"));
    EXPECT_NE(stop->findChild<QLabel*>(QStringLiteral("notEmailedNote")), nullptr);
}

// A sent line is heard as it shows, each of its words once: a group of whom it invites, then what
// became of it, the pill or the code with its Copy, which the line it stands in tells apart.
TEST_F(InviteStopTest, ASentLineIsHeardAsItShowsWithItsCopyUnderItsOwnName)
{
    auto* stop = showStop();
    type(*stop, 0, QStringLiteral("ana@example.com"));
    stop->addRow();
    type(*stop, 1, QStringLiteral("ben@example.com"));
    stop->send();
    run();
    ASSERT_TRUE(transport->respondAt(1, HTTPResponse{201, invitationAnswer(sentInvitation(
                                                                  22, "ben@example.com", "BENN-2222", false,
                                                                  CompanyRole::admin))}));
    // The later request was answered first, which leaves this one at position 0. The lines must
    // still come in the order of the rows and not in that of the answers, so ana's is the first.
    ASSERT_TRUE(transport->respondAt(0, HTTPResponse{201, invitationAnswer(sentInvitation(
                                                                  21, "ana@example.com", std::nullopt, true))}));
    run();
    answerEveryHeldRequest(*transport, *executor);
    run();
    QApplication::processEvents();

    const auto lines = stop->findChildren<QWidget*>(QStringLiteral("sentInvitation"));
    ASSERT_EQ(lines.size(), 2u);
    // Pairs each line with what it must say and with the one state it shows: a pill for the
    // e-mailed invitation, a code for the other. Asking for the wrong state finds no widget and
    // stops the test.
    const struct {
        QWidget* line;
        QString heard;
        const char* state;
        QString stateHeard;
    } expected[] = {{lines[0], QStringLiteral("ana@example.com, Member"), "emailedPill", QStringLiteral("Emailed")},
                    {lines[1], QStringLiteral("ben@example.com, Admin"), "sentCode", QStringLiteral("BENN-2222")}};
    for (const auto& each : expected) {
        SCOPED_TRACE(each.heard.toStdString());
        const AccessibleRead line = accessibleRead(*each.line);
        EXPECT_EQ(line.role, QAccessible::Grouping);
        EXPECT_EQ(line.name, each.heard);
        // The group's own name already holds the address and the role, so the two labels inside it
        // are hidden from the screen reader.
        for (const char* said : {"sentEmail", "sentRole"})
            EXPECT_TRUE(accessibleRead(*each.line->findChild<QWidget*>(QLatin1String(said))).hidden) << said;
        auto* state = each.line->findChild<QWidget*>(QLatin1String(each.state));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(accessibleRead(*state).name, each.stateHeard);
    }
    EXPECT_EQ(lines[0]->findChild<QWidget*>(QStringLiteral("setupCopy")), nullptr);
    auto* copy = lines[1]->findChild<QWidget*>(QStringLiteral("setupCopy"));
    ASSERT_NE(copy, nullptr);
    const AccessibleRead read = accessibleRead(*copy);
    EXPECT_EQ(read.name, "Copy");
    EXPECT_EQ(read.description, QString()) << "the address is heard once, as the line's";
}

// Row 0 is out with the server while row 1, blank when Send was pressed, is being typed in. The
// answer must change the rows around the field without making it again.
TEST_F(InviteStopTest, ARowBeingTypedInKeepsItsFocusAndCursorWhenTheAnswersReturn)
{
    auto* stop = showStop();
    type(*stop, 0, QStringLiteral("ana@example.com"));
    stop->addRow();
    stop->send();
    run();
    // A guarded pointer turns null if the field is deleted. Checked again after the answer, it
    // shows that this is still the same widget and not a new one with the same text.
    QPointer<app::KestroveTextField> typing = stop->emailField(1);
    ASSERT_TRUE(typing);
    // A line edit has the focus in Qt's eyes only while its window is the active one, so the test
    // waits for that before it relies on hasFocus().
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    typing->lineEdit()->setFocus();
    QTest::keyClicks(typing->lineEdit(), QStringLiteral("ben@exa"));
    // Position 3 lies between ben and the @ sign. Setting the text anew would put the cursor at
    // the end, at 7, so this catches a field that was refilled as well as one that was replaced.
    typing->lineEdit()->setCursorPosition(3);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 422,
                                   refusalAnswer("on_the_team", "Ana is already in the company.")));
    run();
    answerEveryHeldRequest(*transport, *executor);
    run();
    ASSERT_EQ(stop->rows().size(), 2u);
    EXPECT_EQ(stop->emailField(1), typing.data()) << "the row is kept";
    ASSERT_TRUE(typing);
    EXPECT_TRUE(typing->lineEdit()->hasFocus());
    EXPECT_EQ(typing->lineEdit()->text(), QStringLiteral("ben@exa"));
    EXPECT_EQ(typing->lineEdit()->cursorPosition(), 3);
}

// With nothing sent the stop has to stay where it was: the row is kept, Send can be pressed again
// and no answer is written into the journey.
TEST_F(InviteStopTest, EveryRowRefusedLeavesTheEditorAndRecordsNothing)
{
    auto* stop = showStop(CompanyRole::admin, std::nullopt);
    EXPECT_FALSE(stop->projectCheck()->isVisible());
    type(*stop, 0, QStringLiteral("ana@example.com"));
    stop->send();
    run();
    EXPECT_EQ(body(0), (nlohmann::json{{"email_address", "ana@example.com"}, {"role", "member"}}))
        << "no Project without one from the journey";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 422,
                                   refusalAnswer("email_invalid", "That address can't get e-mail.")));
    run();
    EXPECT_TRUE(stop->sent().empty());
    EXPECT_EQ(stop->rows().size(), 1u);
    EXPECT_TRUE(stop->sendButton()->isEnabled());
    EXPECT_FALSE(model->setup()->answers.contains("invite"));
}

// Takes the shared code from the press of the button to the plate that replaces it, with a change
// of the store's Projects in between.
TEST_F(InviteStopTest, TheSharedCodeShowsInTwoHalvesAndIsCopiedWhole)
{
    auto* stop = showStop();
    auto* button = static_cast<app::StyledButton*>(stop->codeButton());
    EXPECT_EQ(button->text(), QStringLiteral("Or copy an invite code to share"));
    button->click();
    run();
    // The request for a shared code names no address and, although this journey has a Project, no
    // Project either.
    EXPECT_EQ(body(0), (nlohmann::json{{"role", "member"}}));
    EXPECT_EQ(button->text(), QStringLiteral("Making a code"));
    EXPECT_FALSE(button->isEnabled());
    // A change of the company's Projects meanwhile keeps the button pressed.
    auto projects = model->store()->projects();
    ProjectSummary another;
    another.id = 999;
    another.name = "Another";
    projects.push_back(another);
    model->store()->setProjects(projects);
    run();
    // The same widget must still be there after the Projects change. A new button would lose its
    // waiting title and could be pressed a second time while the first code is still being made.
    EXPECT_EQ(stop->codeButton(), button);
    EXPECT_EQ(button->text(), QStringLiteral("Making a code"));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 201,
                                   invitationAnswer(sentInvitation(40, std::nullopt, "ABCD-EFGH", false))));
    run();
    answerEveryHeldRequest(*transport, *executor);
    run();
    ASSERT_NE(stop->codePlate(), nullptr);
    const auto halves = stop->codePlate()->findChildren<app::FlapDisplay*>();
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0]->content().value, "ABCD");
    EXPECT_EQ(halves[1]->content().value, "EFGH");
    EXPECT_EQ(accessibleReading(*stop->codePlate()->findChild<QWidget*>(QStringLiteral("codeHalves"))),
              "text: Code ABCD-EFGH, children not read")
        << "the code is read whole with its dash, not as two displays";
    const auto joins = stop->codePlate()->findChild<QLabel*>(QStringLiteral("codeJoins"));
    EXPECT_EQ(joins->text(), QStringLiteral("Anyone with this code joins Company as a member"));
}

// The button fades where it stood as the plate rises in, seen whole: nothing follows the blocks,
// whose edge would only cut it off.
TEST_F(InviteStopTest, TheCodeButtonFadesWhereItStoodAsThePlateRisesIn)
{
    auto* stop = showStop();
    // Guarded, because the button is deleted once the plate has come. The frames below test it
    // before use, and it must be null at the end.
    QPointer<QWidget> button(stop->codeButton());
    static_cast<app::StyledButton*>(button.data())->click();
    run();
    // The last place at which the button was seen, in the host's coordinates. The picture that
    // fades in its stead is compared with it on each frame.
    QRect stood;
    double buttonFaded = 1;
    double plateRose = 0;
    std::vector<int> cutBy;
    // Answer and follow-up reads all happen inside the watched change, so the frames begin with
    // the first effect of the code and none is missed.
    const auto found = watchChange(host, *executor, [&] {
        transport->respond(HTTPMethod::post, inviteStopPath, 201,
                           invitationAnswer(sentInvitation(40, std::nullopt, "ABCD-EFGH", false)));
        run();
        answerEveryHeldRequest(*transport, *executor);
        run();
    }, [&] {
        if (button && button->isVisible()) stood = QRect(button->mapTo(&host, QPoint()), button->size());
        if (QWidget* picture = leavingPicture(host); picture && picture->isVisible()) {
            EXPECT_EQ(QRect(picture->mapTo(&host, QPoint()), picture->size()), stood);
            // The lowest opacity seen is kept. It starts at 1, so if no picture ever fades the
            // check at the end fails. The rise of the plate is kept the same way, as a highest
            // value starting at 0.
            buttonFaded = std::min(buttonFaded, app::motionLookOf(*picture).opacity);
        }
        if (QWidget* plate = stop->codePlate()) {
            plateRose = std::max(plateRose, app::motionLookOf(*plate).offset.y());
            const DrawnPart part = drawnPart(*plate);
            // Frames in which the plate is next to invisible are passed over. In the others any
            // difference between what is drawn and what shows through is noted by how much is
            // missing at the bottom.
            if (drawnOpacity(*plate) > 0.02 && part.visible != part.drawn)
                cutBy.push_back(part.drawn.bottom() - part.visible.bottom());
        }
    });
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_EQ(cutBy, std::vector<int>{}) << "points cut off the plate's bottom, frame by frame";
    EXPECT_TRUE(button.isNull());
    EXPECT_LT(buttonFaded, 0.5) << "the button fades out, not gone at once";
    EXPECT_GT(plateRose, 0) << "the plate rises into its place";
}

// Under Reduce Motion the code button fades where it stood as the plate comes, whole, though the
// sent list takes the editor's place just before or while it fades and the blocks close the room
// above it.
TEST_F(InviteStopTest, UnderReduceMotionTheCodeButtonFadesWholeAsTheSentListComes)
{
    const app::ManualReduceMotion reduce(true, QApplication::instance());
    InviteStop* stop = nullptr;
    for (const bool codeFirst : {true, false}) {
        SCOPED_TRACE(codeFirst ? "the code first" : "the sent list first");
        // A fresh stop, as the journey shows it again.
        delete stop;
        // The second pass builds the stop directly on the model as the first pass left it, without
        // signing in or setting up the journey again. As the host is visible by then, the stop is
        // shown by its own call.
        if (codeFirst) {
            stop = showStop();
        } else {
            stop = new InviteStop(*model, &host);
            stop->resize(host.size());
            stop->show();
            run();
        }
        type(*stop, 0, QStringLiteral("ana@example.com"));
        stop->send();
        run();
        QPointer<QWidget> button(stop->codeButton());
        static_cast<app::StyledButton*>(button.data())->click();
        run();
        // Both the invitation and the code must be waiting at the same time, or the order of the
        // two answers could not be chosen.
        ASSERT_EQ(transport->heldCount(), 2u);
        QRect stood;
        double buttonFaded = 1;
        int frames = 0;
        // With codeFirst true the argument is false, which answers the request without an address.
        // The third frame then answers the other one, so the two changes overlap.
        const auto found = watchChange(host, *executor, [&] { answerHeldInvitation(!codeFirst); }, [&] {
            // The other answer comes while what the first changed still fades.
            if (++frames == 3) answerHeldInvitation(codeFirst);
            if (button && button->isVisible()) stood = drawnPart(*button).drawn;
            for (auto* picture : host.findChildren<QWidget*>(QStringLiteral("leavingPicture"))) {
                const DrawnPart seen = drawnPart(*picture);
                // More than one picture can be leaving at once, the editor's among them. The
                // button's is recognised by standing exactly where the button was last drawn.
                if (!picture->isVisible() || seen.drawn != stood) continue;
                EXPECT_EQ(seen.visible, stood) << "never cut off " << frames;
                EXPECT_TRUE(picture->mask().isEmpty()) << frames;
                buttonFaded = std::min(buttonFaded, app::motionLookOf(*picture).opacity);
            }
        }, true);
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_EQ(stop->sent().size(), 1u);
        EXPECT_NE(stop->codePlate(), nullptr);
        EXPECT_LT(buttonFaded, 0.5) << "the button fades out, not gone at once";
    }
}

// Under Reduce Motion the plate whose code comes while the sent list takes the editor's place waits
// unseen until the button has faded, then fades in whole where it ends, never cut to the room the
// button left at a place the list's coming moves.
TEST_F(InviteStopTest, UnderReduceMotionThePlateFadesInWholeWhereItEndsAsTheSentListComes)
{
    // Looks at the plate where the test before looked at the button, with the code answered first
    // and the sent list coming on the third frame.
    const app::ManualReduceMotion reduce(true, QApplication::instance());
    auto* stop = showStop();
    type(*stop, 0, QStringLiteral("ana@example.com"));
    stop->send();
    run();
    static_cast<app::StyledButton*>(stop->codeButton())->click();
    run();
    ASSERT_EQ(transport->heldCount(), 2u);
    int frames = 0;
    // Where the plate is seen as it fades in, and what of it.
    std::vector<std::pair<QRect, QRect>> seen;
    const auto found = watchChange(host, *executor, [&] { answerHeldInvitation(false); }, [&] {
        if (++frames == 3) answerHeldInvitation(true);
        QWidget* plate = stop->codePlate();
        // Waiting unseen is allowed, so frames without a visible plate are not recorded. Each one
        // that is recorded must show the plate whole in its final place.
        if (!plate || !plate->isVisible() || drawnOpacity(*plate) <= 0.02) return;
        seen.emplace_back(drawnPart(*plate).drawn, drawnPart(*plate).visible);
    }, true);
    EXPECT_EQ(found, std::vector<std::string>{});
    ASSERT_EQ(stop->sent().size(), 1u);
    ASSERT_NE(stop->codePlate(), nullptr);
    // The final place is known only after the motions have ended, which is why the frames are
    // gathered first and compared afterwards.
    const QRect ends = drawnPart(*stop->codePlate()).drawn;
    // Without this, a plate that appeared all at once, or not at all, would leave next to nothing
    // to compare and pass.
    ASSERT_GT(seen.size(), 2u) << "the plate is seen fading in";
    for (std::size_t frame = 0; frame < seen.size(); ++frame) {
        const auto& [drawn, visible] = seen[frame];
        EXPECT_TRUE(drawn == ends && visible == ends)
            << "seen " << visible.top() << ".." << visible.bottom() << " of " << drawn.top() << ".." << drawn.bottom()
            << " where it ends at " << ends.top() << ".." << ends.bottom() << ", frame " << frame;
    }
}

// Sending keeps the primary button, which becomes Continue: the keyboard that pressed it stays on it.
// Sending, or making the shared code, from the keyboard keeps the keyboard on the button that was
// pressed while it waits, looking and acting disabled; Send then turns into Continue under it.
TEST_F(InviteStopTest, WhatIsPressedFromTheKeyboardKeepsTheKeyboardWhileItWaits)
{
    // Presses Send and then the code button by keyboard and follows the focus through waiting,
    // answering and what comes in their place.
    auto* stop = showStop();
    type(*stop, 0, QStringLiteral("ben@example.com"));
    QAbstractButton* send = stop->sendButton();
    ASSERT_TRUE(pressWithKeyboard(*send));
    run();
    EXPECT_EQ(QApplication::focusWidget(), send);
    // Qt takes the focus away from a widget that is disabled, so a button pressed from the
    // keyboard is asked whether it looks enabled and not whether it is.
    EXPECT_FALSE(app::looksEnabled(*send));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 201,
                                   invitationAnswer(sentInvitation(22, "ben@example.com", "WXYZ-2345", false))));
    run();
    answerEveryHeldRequest(*transport, *executor);
    run();
    ASSERT_EQ(stop->continueButton(), send);
    EXPECT_EQ(QApplication::focusWidget(), send) << "as it turns into Continue";
    EXPECT_TRUE(app::looksEnabled(*send));

    auto* code = static_cast<QAbstractButton*>(stop->codeButton());
    ASSERT_TRUE(pressWithKeyboard(*code));
    run();
    EXPECT_EQ(code->text(), QStringLiteral("Making a code"));
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_FALSE(app::looksEnabled(*code));
    // The plate that takes the button's place takes the keyboard on its Copy.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 201,
                                   invitationAnswer(sentInvitation(40, std::nullopt, "ABCD-EFGH", false))));
    run();
    answerEveryHeldRequest(*transport, *executor);
    run();
    ASSERT_NE(stop->codePlate(), nullptr);
    // The button that held the keyboard is gone once the plate stands, so the focus must be handed
    // on. Copy is the control that makes sense next, and the keyboard is not left without a place.
    EXPECT_EQ(QApplication::focusWidget(), stop->codePlate()->findChild<QWidget*>(QStringLiteral("setupCopy")));
}

TEST_F(InviteStopTest, ThePrimaryButtonIsKeptAsItTurnsIntoContinue)
{
    auto* stop = showStop();
    QApplication::sendPostedEvents();
    type(*stop, 0, QStringLiteral("ben@example.com"));
    // Held by a guarded pointer across the change: equal to continueButton() afterwards, it proves
    // that one widget lived through both roles.
    QPointer<QWidget> pressed(stop->sendButton());
    stop->send();
    run();
    // Nothing is made again, and nothing jumps as the sent list and "Continue" come.
    EXPECT_EQ(watchChange(host, *executor,
                          [&] {
                              ASSERT_TRUE(transport->respond(
                                  HTTPMethod::post, inviteStopPath, 201,
                                  invitationAnswer(sentInvitation(22, "ben@example.com", "WXYZ-2345", false))));
                              run();
                              answerEveryHeldRequest(*transport, *executor);
                              run();
                          }),
              std::vector<std::string>{});
    ASSERT_EQ(stop->sent().size(), 1u);
    ASSERT_NE(stop->continueButton(), nullptr);
    EXPECT_EQ(stop->continueButton(), pressed.data());
    EXPECT_EQ(stop->continueButton()->text(), QStringLiteral("Continue"));
    EXPECT_TRUE(stop->continueButton()->isEnabled());
    EXPECT_EQ(stop->sendButton(), nullptr);
    // Up to this click the model stays at the invite stop, however many invitations were sent.
    stop->continueButton()->click();
    EXPECT_NE(model->setupStop(), SetupStop::invite) << "Continue moves the journey on";
}

// Stops the change halfway and again at its end, to see the editor leave, the list arrive and the
// button change its width together.
TEST_F(InviteStopTest, TheSentListTakesTheEditorsPlaceAndContinueItsWidthOnOneCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto* stop = showStop();
    QApplication::sendPostedEvents();
    type(*stop, 0, QStringLiteral("ben@example.com"));
    stop->send();
    run();
    QWidget* button = stop->sendButton();
    QApplication::sendPostedEvents();
    // Measured after sending began, so this is the width of the button with its waiting title and
    // thus the one the motion starts from.
    const int sendWidth = button->width();
    auto* editor = stop->findChild<QWidget*>(QStringLiteral("inviteEditor"));
    auto* list = stop->findChild<QWidget*>(QStringLiteral("sentList"));
    ASSERT_TRUE(editor && list);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 201,
                                   invitationAnswer(sentInvitation(22, "ben@example.com", "WXYZ-2345", false))));
    run();
    answerEveryHeldRequest(*transport, *executor);
    run();
    ASSERT_EQ(stop->continueButton(), button);
    EXPECT_FALSE(editor->isVisibleTo(stop));
    const auto lengths = runningDurations(*list->parentWidget());
    ASSERT_FALSE(lengths.empty());
    for (const int length : lengths) EXPECT_EQ(length, 180) << "on the settle curve";

    // Halfway, both the picture of the editor and the list must be partly transparent. A jump
    // would show either of them at 0 or at 1.
    stepMotions(host, 0.5);
    QPointer<QWidget> going = leavingPicture(*list->parentWidget());
    ASSERT_TRUE(going) << "the editor fades where it stood";
    EXPECT_GT(app::motionLookOf(*going).opacity, 0);
    EXPECT_LT(app::motionLookOf(*going).opacity, 1);
    EXPECT_GT(app::motionLookOf(*list).opacity, 0);
    EXPECT_LT(app::motionLookOf(*list).opacity, 1) << "the list fades in";
    EXPECT_GT(app::motionLookOf(*list).offset.y(), 0) << "rising";
    const int half = button->width();
    stepMotions(host, 1);
    QApplication::sendPostedEvents();
    const int continueWidth = button->width();
    // The width at the halfway point must lie strictly between the two, which is possible only if
    // they differ.
    ASSERT_NE(continueWidth, sendWidth);
    // A look equal to the default one means that no opacity or offset is left over from the
    // motion.
    EXPECT_EQ(app::motionLookOf(*list), app::MotionLook{});
    EXPECT_TRUE(goneAfterMotions(host, going));

    EXPECT_GT(half, std::min(sendWidth, continueWidth)) << "the width follows the curve";
    EXPECT_LT(half, std::max(sendWidth, continueWidth));
}

// Sent, the editor fades where it stood as it was drawn: its first frame shows the rows as they
// were, though the change made a fresh row in it, or moved a refused one up, behind the sent list.
TEST_F(InviteStopTest, TheEditorFadesAsItWasDrawn)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    InviteStop* stop = nullptr;
    // Both sent leaves a fresh blank row in the editor; the second refused moves that row up to
    // first place. Either would show in the fading picture if it were taken after the change.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the second refused" : "both sent");
        delete stop;
        stop = showStop();
        stop->show();
        run();
        type(*stop, 0, QStringLiteral("ben@example.com"));
        stop->addRow();
        type(*stop, 1, QStringLiteral("ana@example.com"));
        // Send is pressed: no field of the editor keeps the keyboard as it goes.
        stop->sendButton()->setFocus(Qt::MouseFocusReason);
        stepMotions(host, 1);
        QApplication::processEvents();
        auto* editor = stop->findChild<QWidget*>(QStringLiteral("inviteEditor"));
        ASSERT_TRUE(editor->isVisible());
        // The editor's place is noted in the host's coordinates and the host is what gets grabbed,
        // so the same area can be taken again once the editor itself is hidden.
        const QRect area(editor->mapTo(&host, QPoint()), editor->size());
        const QImage drawn = host.grab(area).toImage();
        stop->send();
        run();
        AnimationClock animations{*executor};
        // The two answers go to the requests in the order they were posted: ben's first, then
        // ana's, which is refused in the second pass.
        ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 201,
                                       invitationAnswer(sentInvitation(22, "ben@example.com", std::nullopt, true))));
        if (refused)
            ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 422,
                                           refusalAnswer("on_the_team", "Ana is already in the company.")));
        else
            ASSERT_TRUE(transport->respond(HTTPMethod::post, inviteStopPath, 201,
                                           invitationAnswer(sentInvitation(23, "ana@example.com", std::nullopt, true))));
        run();
        answerEveryHeldRequest(*transport, *executor);
        run();
        ASSERT_FALSE(stop->sent().empty());
        // Text drawn into a picture is smoothed a shade apart: only what stands elsewhere counts.
        const QImage first = host.grab(area).toImage();
        int apart = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x) {
                const QRgb now = first.pixel(x, y);
                const QRgb was = drawn.pixel(x, y);
                // Adds one for a pixel whose strongest channel difference is above 24: a
                // difference of 24 is let pass and one of 25 counts.
                apart += std::max({std::abs(qRed(now) - qRed(was)), std::abs(qGreen(now) - qGreen(was)),
                                   std::abs(qBlue(now) - qBlue(was))}) > 24;
            }
        // Less than one pixel in a hundred may be apart. In an area of 600 by 200, that is fewer
        // than 1200 of 120000, while a row in another place would change whole lines of text.
        EXPECT_LT(apart, first.width() * first.height() / 100) << "the first frame shows the editor as it was drawn";
        using namespace std::chrono_literals;
        // Three frames of 16 ms put the fade 48 ms in, far enough for the picture to have begun
        // fading and too early for it to be gone.
        for (int frame = 0; frame < 3; ++frame) playFrame(*executor, animations, 16ms);
        // Midway it is seen whole where it stood, fading.
        QWidget* picture = nullptr;
        for (auto* going : host.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
            if (going->isVisible() && drawnPart(*going).drawn == area) picture = going;
        ASSERT_TRUE(picture);
        EXPECT_EQ(drawnPart(*picture).visible, area);
        EXPECT_GT(app::motionLookOf(*picture).opacity, 0);
        EXPECT_LT(app::motionLookOf(*picture).opacity, 1);
    }
}

// Disabled buttons alone would not be enough here: Return in the field, send() and
// makeSharedCode() do not go through them. Each must check the role itself, so that no request
// leaves.
TEST_F(InviteStopTest, SomeoneWhoIsNotTheAdminCannotSendOrMakeACode)
{
    auto* stop = showStop(CompanyRole::member);
    type(*stop, 0, QStringLiteral("ana@example.com"));
    EXPECT_FALSE(stop->sendButton()->isEnabled());
    EXPECT_FALSE(stop->codeButton()->isEnabled());
    QTest::keyClick(stop->emailField(0)->lineEdit(), Qt::Key_Return);
    stop->send();
    stop->makeSharedCode();
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::post, inviteStopPath).empty());
}

TEST_F(InviteStopTest, TheJourneyShowsTheStopForItsInviteStop)
{
    signIn(9, 3, CompanyRole::admin);
    model->setPhase(app::AppPhase::workspace);
    // The host is the parent, yet the unique pointer deletes the page first, at the end of the
    // test. A widget leaves its parent as it is destroyed, so the host does not delete it again.
    std::unique_ptr<QWidget> page(app::makeSetupStopView(SetupStop::invite, *model, &host));
    EXPECT_NE(dynamic_cast<InviteStop*>(page.get()), nullptr);
}

} // namespace
} // namespace kestrove::test
