/*
 * Drives the guests sheet of one Project through store changes, keys and clicks, and answers to
 * the requests it sends, then reads its rows, toasts, focus and drawn positions. The fixture fills
 * the store before it opens the sheet and answers the invitations the sheet asks for on opening.
 * Later requests wait until respond() is called, so a test can look at the busy state between a
 * click and its answer. run() lets queued work through, and DeferredDelete events are sent by hand
 * where a discarded widget must be gone before rows are looked up again.
 */
#include "Kestrove/Company/GuestsSheet.h"

#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Company/InvitationTestSupport.h"
#include "tests/Kestrove/Controls/ConfirmationSheetSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Setup/SetupSheetTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <utility>

namespace kestrove::test {
namespace {

using app::GuestsListState;
using app::GuestsRecord;
using app::GuestsSheet;

// One path serves both ways: GET lists the waiting invitations and POST makes one. Cancelling
// sends a DELETE to the same path with the invitation's id added.
constexpr const char* guestsPath = "projects/5/guest_invitations";

// The person's id is kept apart from the membership's: membership 7 belongs to person 107. A
// removal sent with the person's id would therefore miss the path the tests expect,
// "projects/5/memberships/7". The initials are "G" whatever the name.
Membership guestMembership(std::int64_t id, std::string name, ProjectRole role = ProjectRole::guest)
{
    return Membership{id, Person{id + 100, std::move(name), "G", ActorKind::human}, role};
}

// Id 5 has to match the request paths and the keys of the tables put in the store. The name turns
// up again in the sheet's title and in the toast after a removal.
ProjectDetail guestsProject(std::vector<Membership> members)
{
    ProjectDetail project;
    project.id = 5;
    project.name = "Kestrove";
    project.key = "KV";
    project.routeColour = RouteColour::green;
    project.members = std::move(members);
    return project;
}

TEST(GuestsSheetModel, TheFaceFollowsTheProjectItsGuestsAndTheCompany)
{
    // The arguments are the Project, the number of waiting invitations and the company's name. A
    // null Project means loading, even with three invitations known, and a missing company name is
    // worded as "the company".
    const auto loading = app::guestsSheetFace(nullptr, 3, std::nullopt);
    EXPECT_EQ(loading.list, GuestsListState::loading) << "invitations alone do not end the loading";
    EXPECT_EQ(loading.title, "Guests on this Project");
    // Only the opening of the text is compared, as far as it depends on the company: 41 characters
    // take in the first sentence and the "A " after it.
    EXPECT_EQ(loading.explanation.substr(0, 41), "Guests are people outside the company. A ");
    EXPECT_EQ(loading.inviteNote, "They get a code by email. Using it lets them in to this Project as a guest.");

    // A plain member is not a guest, so this Project counts as empty until an invitation waits.
    // Either one guest or one invitation is enough for the list.
    const auto teamOnly = guestsProject({guestMembership(1, "Ana", ProjectRole::member)});
    EXPECT_EQ(app::guestsSheetFace(&teamOnly, 0, "Northwind").list, GuestsListState::empty);
    EXPECT_EQ(app::guestsSheetFace(&teamOnly, 1, "Northwind").list, GuestsListState::list);
    const auto withGuest = guestsProject({guestMembership(2, "Gil")});
    const auto face = app::guestsSheetFace(&withGuest, 0, "Northwind");
    EXPECT_EQ(face.list, GuestsListState::list);
    EXPECT_EQ(face.title, "Guests on Kestrove");
    EXPECT_EQ(face.explanation.substr(0, 36), "Guests are people outside Northwind.");

    // Blanks around the address aside, each refusal differs from the accepted call below in one
    // condition: a blank address, the last flag off, or the middle flag on.
    EXPECT_FALSE(app::guestsSheetCanInvite(" \t ", false, true));
    EXPECT_FALSE(app::guestsSheetCanInvite("gil@example.com", false, false)) << "not before the Project is loaded";
    EXPECT_FALSE(app::guestsSheetCanInvite("gil@example.com", true, true));
    EXPECT_TRUE(app::guestsSheetCanInvite(" gil@example.com ", false, true));
    // The leading blank is an em space, U+2003, so trimming ASCII blanks alone would leave it in
    // the address.
    EXPECT_EQ(app::guestsSheetAddress("\u2003gil@example.com\t"), "gil@example.com");
}

class GuestsSheetTest : public SetupSheetTest {
protected:
    // The store is filled before the sheet opens, so the sheet starts on its list or empty state
    // and not on the spinner. The invitations it then asks for are answered with those the store
    // holds, which leaves the rows as the test set them up.
    GuestsSheet& openWith(std::vector<Membership> members, std::vector<Invitation> invitations)
    {
        enterWorkspace(9, 3, CompanyRole::admin);
        IdTable<ProjectDetail> details;
        details[5] = guestsProject(std::move(members));
        model->store()->setProjectDetails(details);
        IdTable<std::vector<Invitation>> waiting;
        waiting[5] = std::move(invitations);
        model->store()->setGuestInvitations(waiting);
        auto& sheet = open<GuestsSheet>(std::int64_t{5});
        // The sheet asks for the invitations again when it opens.
        transport->respond(HTTPMethod::get, guestsPath, 200, "{\"invitations\":" + invitationsJSON() + "}");
        run();
        return sheet;
    }
    // Reads the store and not openWith's argument, which has been moved from by then. A comma is
    // added once the text is longer than its opening bracket, so the first invitation gets none;
    // with no entry for Project 5 the result is "[]".
    std::string invitationsJSON() const
    {
        const auto found = model->store()->guestInvitations().find(5);
        std::string list = "[";
        if (found != model->store()->guestInvitations().end())
            for (const auto& invitation : found->second)
                list += (list.size() > 1 ? "," : "") + encodeJSON(invitation);
        return list + "]";
    }
};

TEST_F(GuestsSheetTest, TheSheetLoadsTheProjectWhenItIsNotInTheStore)
{
    // The Project is left out of the store, so opening the sheet has to ask for it. That request
    // stays unanswered and the sheet stays in its loading state for the whole test.
    enterWorkspace(9, 3, CompanyRole::admin);
    auto& sheet = open<GuestsSheet>(std::int64_t{5});
    EXPECT_EQ(sheet.face().list, GuestsListState::loading);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Guests on this Project"));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "projects/5"));
    // The address typed is a good one, which leaves the missing Project as the reason for the
    // button to be disabled.
    QTest::keyClicks(sheet.emailField()->lineEdit(), QStringLiteral("gil@example.com"));
    EXPECT_FALSE(sheet.inviteButton()->isEnabled());
}

TEST_F(GuestsSheetTest, AnOpenSheetGrowsToTheListThatReplacesItsSpinner)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    auto& sheet = open<GuestsSheet>(std::int64_t{5});
    ASSERT_EQ(sheet.face().list, GuestsListState::loading);
    // The guest and the invitation arrive through the store while the sheet is already open, so
    // the change from spinner to list happens in a window that has its size.
    IdTable<ProjectDetail> details;
    details[5] = guestsProject({guestMembership(1, "Ana", ProjectRole::guest)});
    model->store()->setProjectDetails(details);
    IdTable<std::vector<Invitation>> waiting;
    waiting[5] = {sentInvitation(61, "gil@example.com", std::nullopt, true)};
    model->store()->setGuestInvitations(waiting);
    ASSERT_EQ(sheet.face().list, GuestsListState::list);
    // The list shows and the layout settles.
    QApplication::processEvents();
    // The layout's total minimum is the height its contents need, margins included. A window left
    // at the spinner's height would fall short of it and press the rows together.
    EXPECT_GE(sheet.height(), sheet.layout()->totalMinimumSize().height()) << "the rows are not squeezed";
}

// A guest who joins gives the list another row: the sheet's bottom edge and its Done button glide down.
TEST_F(GuestsSheetTest, AGuestWhoComesTakesTheSheetsHeightOnTheCurve)
{
    // Motion is switched on explicitly, so the result does not hang on the setting of the machine
    // that runs the test. The object is made before the sheet opens and lasts until the test ends.
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto& sheet = openWith({guestMembership(1, "Ana", ProjectRole::guest)}, {});
    ASSERT_EQ(sheet.face().list, GuestsListState::list);
    // One layout pass can post another, so several turns of the event loop go by before the height
    // is taken as the starting point.
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    AnimationClock animations{*executor};
    const int was = sheet.height();
    IdTable<ProjectDetail> details;
    details[5] = guestsProject({guestMembership(1, "Ana", ProjectRole::guest), guestMembership(2, "Gil", ProjectRole::guest)});
    model->store()->setProjectDetails(details);
    // The store changes before the frames are watched, so the first height recorded is the one
    // right after the change. It must still equal the old height; a sheet that jumped to its new
    // size would fail there.
    const auto [heights, tops] =
        watchSheetFrames(sheet, *sheet.findChild<QWidget*>(QStringLiteral("done")), *executor, animations);
    EXPECT_EQ(heights.front(), was) << "it starts at the height it was drawn";
    EXPECT_GT(heights.back(), was);
    EXPECT_TRUE(glidesAlong(heights));
    EXPECT_TRUE(glidesAlong(tops));
}

// A row that goes from the middle of the list: the rows below glide up into its room, and the
// list's well and the sheet's bottom close with them, frame by frame, on the one curve; the last
// row is never cut off by the well as it glides. Under Reduce Motion the rows, the well and the
// sheet take their new places in the one frame the room is given back.
TEST_F(GuestsSheetTest, TheWellAndTheSheetCloseUpWithTheRows)
{
    // lastRecord and last name the row that ends the list both before and after the change. Its
    // widget is looked up once and followed through every frame, so it must be a row that stays.
    struct Case {
        const char* name;
        std::vector<Invitation> invitations;
        std::vector<Invitation> invitationsAfter;
        std::vector<Membership> guestsAfter;
        GuestsRecord lastRecord;
        std::int64_t last;
    };
    // Invitations are listed after the guests. In the first case guest 2 goes from between guests
    // 1 and 3; in the second, invitation 61 goes from between guest 3 and invitation 62.
    const std::vector<Case> cases{
        {"a guest removed", {}, {}, {guestMembership(1, "Ana"), guestMembership(3, "Hana")}, GuestsRecord::guest, 3},
        {"an invitation cancelled",
         {sentInvitation(61, "gil@example.com", std::nullopt, true), sentInvitation(62, "io@example.com", std::nullopt, true)},
         {sentInvitation(62, "io@example.com", std::nullopt, true)},
         {guestMembership(1, "Ana"), guestMembership(2, "Gil"), guestMembership(3, "Hana")},
         GuestsRecord::invitation,
         62},
    };
    using namespace std::chrono_literals;
    // Both cases run with motion and again under Reduce Motion, four passes in all, each with a
    // sheet of its own.
    for (const bool reduced : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            SCOPED_TRACE(reduced ? "under Reduce Motion" : "moving");
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            auto& sheet = openWith({guestMembership(1, "Ana"), guestMembership(2, "Gil"), guestMembership(3, "Hana")},
                                   test.invitations);
            for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
            // A row's button sits directly in the row, so its parent is the row widget whose
            // bottom edge is followed.
            QWidget* last = sheet.rowButton(test.lastRecord, test.last)->parentWidget();
            const auto* list = sheet.findChild<QScrollArea*>(QStringLiteral("guestsList"));
            const auto* well = sheet.findChild<QWidget*>(QStringLiteral("guestsBox"));
            ASSERT_TRUE(list && well);
            AnimationClock animations{*executor};
            // Both tables are set in both cases, though only one of them differs from what the
            // sheet was opened with.
            IdTable<ProjectDetail> details;
            details[5] = guestsProject(test.guestsAfter);
            model->store()->setProjectDetails(details);
            IdTable<std::vector<Invitation>> waiting;
            waiting[5] = test.invitationsAfter;
            model->store()->setGuestInvitations(waiting);
            std::vector<double> rowBottoms, wellBottoms, sheetBottoms;
            // Frame 0 is measured before any time is played and shows the sheet right after the
            // change. The 24 frames after it, at 16 ms each, cover 384 ms.
            for (int frame = 0; frame <= 24; ++frame) {
                if (frame > 0) playFrame(*executor, animations, 16ms);
                SCOPED_TRACE(frame);
                // The row and the viewport are both measured in the sheet's coordinates, so their
                // bottoms can be compared directly. Half a pixel is allowed for rounding.
                const double rowBottom = drawnTopIn(*last, sheet) + last->height();
                const double shownBottom = drawnTopIn(*list->viewport(), sheet) + list->viewport()->height();
                EXPECT_LE(rowBottom, shownBottom + 0.5) << "the last row is cut off";
                rowBottoms.push_back(rowBottom);
                wellBottoms.push_back(drawnTopIn(*well, sheet) + well->height());
                sheetBottoms.push_back(sheet.height());
            }
            // A glide is expected only when motion is on; under Reduce Motion the same check has
            // to fail. The next expectation then makes sure that the row did move up, which a list
            // standing still would not pass.
            EXPECT_EQ(glidesAlong(rowBottoms), !reduced);
            EXPECT_LT(rowBottoms.back(), rowBottoms.front());
            // The distances between row, well and sheet are held to those of frame 0. If the
            // well's bottom stood 8 pixels below the row's at first, it may stand 6.5 to 9.5 below
            // it in any later frame.
            for (std::size_t frame = 1; frame < rowBottoms.size(); ++frame) {
                SCOPED_TRACE(frame);
                EXPECT_NEAR(wellBottoms[frame] - rowBottoms[frame], wellBottoms.front() - rowBottoms.front(), 1.5);
                EXPECT_NEAR(sheetBottoms[frame] - wellBottoms[frame], sheetBottoms.front() - wellBottoms.front(), 1.5);
            }
            EXPECT_LT(sheetBottoms.back(), sheetBottoms.front());
            // This sheet is closed before the next pass opens another.
            sheet.close();
        }
    }
}

// Six guests scroll in the list and five fit: a guest who goes takes the scroll bar away and one who
// comes brings it back, the rows beside keeping their places and widths in every frame, the bar lying
// over the list's trailing margin, and with nothing to scroll the rows stand as far from either side.
TEST_F(GuestsSheetTest, AScrollBarThatComesOrGoesWithAGuestLeavesTheRowsInPlace)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    std::vector<Membership> six;
    // The id comes from the size before the guest is added: Ana gets 1 and Kai gets 6.
    for (const char* name : {"Ana", "Gil", "Hana", "Io", "Jun", "Kai"})
        six.push_back(guestMembership(static_cast<std::int64_t>(six.size()) + 1, name));
    // Leaves out the last guest, Kai. The row watched below is Ana's, which is there with five
    // guests and with six.
    const std::vector<Membership> five(six.begin(), six.end() - 1);
    auto& sheet = openWith(six, {});
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    const auto* list = sheet.findChild<QScrollArea*>(QStringLiteral("guestsList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->verticalScrollBar()->isVisible()) << "six guests scroll";
    QWidget* first = sheet.rowButton(GuestsRecord::guest, 1)->parentWidget();
    // The guests are held by reference, so the two lists above must outlive this table. The order
    // matters too: the second change starts from the five guests the first one leaves.
    const struct {
        const char* what;
        const std::vector<Membership>& guests;
        bool scrolls;
    } changes[] = {{"a guest goes", five, false}, {"one comes", six, true}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Taken anew for each change, so the row is compared with where it stood just before that
        // change.
        const QRect stood = drawnPart(*first).drawn;
        int frame = 0;
        watchChange(sheet, *executor, [&] {
            IdTable<ProjectDetail> details;
            details[5] = guestsProject(change.guests);
            model->store()->setProjectDetails(details);
        }, [&] {
            // Only the left edge and the width are compared, the two that a scroll bar taking room
            // from the rows would alter.
            const QRect drawn = drawnPart(*first).drawn;
            EXPECT_EQ(std::pair(drawn.left(), drawn.width()), std::pair(stood.left(), stood.width())) << "frame " << frame++;
        });
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), change.scrolls);
        const QRect inList(first->mapTo(list, QPoint(0, 0)), first->size());
        // QRect::right() is the last pixel inside, hence the 1 taken off. In a list 100 wide, a
        // row from 10 with width 80 ends at 89, and 100 - 1 - 89 gives 10 on the right as on the
        // left.
        if (!change.scrolls) EXPECT_EQ(inList.left(), list->width() - 1 - inList.right()) << "even margins";
        // Counts the free pixels between the row and the bar. With the row's last pixel at 89 and
        // the bar starting at 96, 96 - 89 - 1 leaves 6, just enough.
        if (change.scrolls)
            EXPECT_GE(list->verticalScrollBar()->mapTo(list, QPoint(0, 0)).x() - inList.right() - 1, 6) << "over the margin, clear of the row";
    }
    sheet.close();
}

// The last row that goes gives its place to "No guests yet." and the first that comes takes it
// back: what goes fades where it stood as what comes fades in.
TEST_F(GuestsSheetTest, TheListAndTheEmptyStateFadeIntoOneAnother)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto& sheet = openWith({guestMembership(1, "Ana")}, {});
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    // Emptying comes first because filling needs the empty state it leaves. The guest who comes is
    // not the one who went, so the returning list has a new row to show.
    for (const bool empties : {true, false}) {
        SCOPED_TRACE(empties ? "emptied" : "filled");
        IdTable<ProjectDetail> details;
        details[5] = guestsProject(empties ? std::vector<Membership>{} : std::vector{guestMembership(2, "Bo")});
        model->store()->setProjectDetails(details);
        // The face changes as soon as the store does; only the drawing takes time.
        ASSERT_EQ(sheet.face().list, empties ? GuestsListState::empty : GuestsListState::list);
        QWidget* shown = sheet.findChild<QWidget*>(empties ? QStringLiteral("guestsEmpty") : QStringLiteral("guestsList"));
        ASSERT_NE(shown, nullptr);
        // The motions are stopped part way, where both opacities must lie strictly between 0 and
        // 1. Swapping the two at once would put them at the ends.
        stepMotions(sheet, 0.5);
        QWidget* going = leavingPicture(sheet);
        ASSERT_NE(going, nullptr) << "what went fades where it stood";
        EXPECT_GT(app::motionLookOf(*going).opacity, 0);
        EXPECT_LT(app::motionLookOf(*going).opacity, 1);
        const double coming = drawnOpacity(*shown);
        EXPECT_TRUE(coming > 0 && coming < 1) << coming;
        stepMotions(sheet, 1);
        // A widget handed to deleteLater() lives until its DeferredDelete event is delivered.
        // Sending those events here clears what has left, so that the second pass does not come
        // upon the first one's picture.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(drawnOpacity(*shown), 1);
    }
}

TEST_F(GuestsSheetTest, AGuestIsInvitedAndItsCodeShowsWithoutAToast)
{
    // The one membership is a plain member's, so the sheet opens on its empty state, and the list
    // seen at the end comes from the invitation alone.
    auto& sheet = openWith({guestMembership(1, "Ana", ProjectRole::member)}, {});
    EXPECT_EQ(sheet.face().list, GuestsListState::empty);
    EXPECT_FALSE(sheet.emailField()->lineEdit()->hasFocus()) << "not focused on appearance";
    EXPECT_EQ(sheet.inviteButton()->text(), QStringLiteral("Invite guest"));
    QTest::keyClicks(sheet.emailField()->lineEdit(), QStringLiteral("   "));
    QTest::keyClick(sheet.emailField()->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_TRUE(sheet.isVisible()) << "Return in a blank field does nothing";
    EXPECT_EQ(transport->requests(HTTPMethod::post, guestsPath).size(), 0u);
    sheet.emailField()->lineEdit()->clear();
    // The blanks around the address are typed on purpose: the body sent must hold the bare
    // address.
    QTest::keyClicks(sheet.emailField()->lineEdit(), QStringLiteral("  gil@example.com "));
    QTest::keyClick(sheet.emailField()->lineEdit(), Qt::Key_Return);
    // Return has already sent the invitation. This second call comes while that request is out and
    // must send nothing, which the count of one POST below confirms.
    sheet.invite();
    run();
    EXPECT_TRUE(sheet.isVisible()) << "Return invites and leaves the sheet open for the code";
    ASSERT_EQ(transport->requests(HTTPMethod::post, guestsPath).size(), 1u);
    EXPECT_EQ(sentBody(HTTPMethod::post, guestsPath)["email_address"], "gil@example.com");
    EXPECT_EQ(sheet.inviteButton()->text(), QStringLiteral("Inviting"));
    const auto gil = sentInvitation(61, "gil@example.com", "GUES-T123", true);
    // Delivers the layout requests posted so far, so that the Done button's starting place is a
    // settled one.
    QApplication::sendPostedEvents();
    QWidget& done = *sheet.findChild<QWidget*>(QStringLiteral("done"));
    // While the button glides, its geometry and its drawn place differ by the motion's offset, so
    // the two are added.
    const auto drawnTop = [&done] { return done.y() + app::motionLookOf(done).offset.y(); };
    const double from = drawnTop();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, guestsPath, 201, invitationAnswer(gil)));
    run();
    // Once the invitation is made the sheet reads the list again. respond() is asserted here, so
    // the test stops if that read was not sent.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, guestsPath, 200, "{\"invitations\":[" + encodeJSON(gil) + "]}"));
    run();
    ASSERT_NE(sheet.plate(), nullptr);
    // The plate makes its room as it fades in: what follows glides down instead of jumping.
    stepMotions(sheet, 0.3);
    // The halfway place must lie strictly between the start and the end. A button that jumped
    // would already be at its final place by now.
    const double midway = drawnTop();
    stepMotions(sheet, 1);
    EXPECT_TRUE(from < midway && midway < drawnTop()) << from << " " << midway << " " << drawnTop();
    EXPECT_TRUE(sheet.plate()->isVisible());
    EXPECT_EQ(sheet.plate()->codeLabel()->text(), QStringLiteral("GUES-T123"));
    EXPECT_EQ(sheet.emailField()->text(), QString());
    EXPECT_TRUE(toastTexts().empty());
    EXPECT_EQ(sheet.face().list, GuestsListState::list);
    ASSERT_NE(sheet.rowButton(GuestsRecord::invitation, 61), nullptr);
    EXPECT_EQ(sheet.rowButton(GuestsRecord::invitation, 61)->accessibleName(), QStringLiteral("Cancel the invitation for gil@example.com"));
}

// The invite button's title changes as the invitation goes out and as it comes back: the button
// keeps to the sheet's edge frame by frame, never standing past it, and the address field's edge
// keeps beside it, its chrome never standing apart.
TEST_F(GuestsSheetTest, TheInviteButtonAndTheAddressFieldStayAsTheTitleChanges)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto& sheet = openWith({guestMembership(1, "Ana")}, {});
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    AnimationClock animations{*executor};
    // The line edit's parent draws the field's frame, so its edge is the one that has to keep
    // beside the button.
    const QWidget& chrome = *sheet.emailField()->lineEdit()->parentWidget();
    const QWidget& button = *sheet.inviteButton();
    // Where a view is drawn from the sheet's left edge, its glides and its holders' included.
    const auto drawnLeft = [&sheet](const QWidget& view) {
        // mapTo() gives the place by layout alone. The loop adds the offset of the view and of
        // each parent below the sheet: a button laid out at 300 with an offset of -12, in a holder
        // with none, is drawn from 288.
        double left = view.mapTo(&sheet, QPoint(0, 0)).x();
        for (const QWidget* at = &view; at && at != &sheet; at = at->parentWidget()) left += app::motionLookOf(*at).offset.x();
        return left;
    };
    // The room between the field's right edge and the button's left edge; the next lambda gives
    // the button's right edge. Together they tell whether either of the two strays.
    const auto gap = [&] { return drawnLeft(button) - drawnLeft(chrome) - chrome.width(); };
    const auto right = [&] { return drawnLeft(button) + button.width(); };
    QTest::keyClicks(sheet.emailField()->lineEdit(), QStringLiteral("gil@example.com"));
    // Both distances are measured before the first change and serve for both, so a drift in one
    // cannot become the starting point of the next.
    const double apart = gap();
    const double edge = right();
    const auto gil = sentInvitation(61, "gil@example.com", "GUES-T123", true);
    // The steps run in this order, as the second answers the request the first one sends. An
    // ASSERT inside a lambda returns from that lambda only, not from the test.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"inviting", [&] { sheet.invite(); }},
        {"made",
         [&] {
             ASSERT_TRUE(transport->respond(HTTPMethod::post, guestsPath, 201, invitationAnswer(gil)));
             run();
             ASSERT_TRUE(transport->respond(HTTPMethod::get, guestsPath, 200, "{\"invitations\":[" + encodeJSON(gil) + "]}"));
         }},
    };
    using namespace std::chrono_literals;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The title is kept so that the change can be shown to have happened; without a new title,
        // still frames would prove nothing about the layout.
        const QString title = sheet.inviteButton()->text();
        change();
        run();
        EXPECT_NE(sheet.inviteButton()->text(), title);
        // Frame 0 is checked before any time is played, to catch a jump in the very frame of the
        // change. Twenty frames of 16 ms follow, 320 ms in all.
        for (int frame = 0; frame <= 20; ++frame) {
            if (frame > 0) playFrame(*executor, animations, 16ms);
            EXPECT_NEAR(gap(), apart, 1.5) << frame;
            EXPECT_NEAR(right(), edge, 1.5) << "the button's edge, frame " << frame;
        }
    }
}

TEST_F(GuestsSheetTest, RemovingAGuestAsksFirstAndOnlyItsRowWaits)
{
    auto& sheet = openWith({guestMembership(1, "Gil"), guestMembership(2, "Hana")}, {});
    ASSERT_NE(sheet.rowButton(GuestsRecord::guest, 1), nullptr);
    EXPECT_EQ(sheet.rowButton(GuestsRecord::guest, 1)->accessibleName(), QStringLiteral("Remove Gil"));

    // The click only opens the question. removing() names the guest it is about, and rejecting
    // empties that without a request being sent.
    sheet.rowButton(GuestsRecord::guest, 1)->click();
    ASSERT_TRUE(sheet.confirmation());
    EXPECT_EQ(sheet.removing()->id, 1);
    sheet.confirmation()->reject();
    run();
    EXPECT_FALSE(sheet.removing());
    EXPECT_TRUE(transport->requests(HTTPMethod::delete_, "projects/5/memberships/1").empty());

    sheet.rowButton(GuestsRecord::guest, 1)->click();
    sheet.confirmation()->accept();
    run();
    // The request goes out only after the confirmation is accepted. Until its answer comes, guest
    // 1's button is disabled while guest 2's can still be pressed.
    ASSERT_EQ(transport->requests(HTTPMethod::delete_, "projects/5/memberships/1").size(), 1u);
    EXPECT_FALSE(sheet.rowButton(GuestsRecord::guest, 1)->isEnabled());
    EXPECT_TRUE(sheet.rowButton(GuestsRecord::guest, 2)->isEnabled());
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "projects/5/memberships/1", 204));
    run();
    // The reads that follow the removal are answered before the toasts are read. The whole list of
    // toasts is compared, so a second one would fail the test.
    answerReloads();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Gil no longer has access to Kestrove."});
    EXPECT_TRUE(sheet.busy().empty());
}

TEST_F(GuestsSheetTest, ASharedCodeIsListedAsSuchAndCancelledAtOnce)
{
    // An invitation without an address is a shared code, and its row reads so in place of the
    // address.
    auto& sheet = openWith({}, {sentInvitation(70, std::nullopt, std::nullopt, std::nullopt)});
    // findChildren() also finds widgets that only wait for deletion. They are cleared first, as
    // the count of labels has to be exactly one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto labels = sheet.findChildren<QLabel*>(QStringLiteral("invitationEmail"));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels.front()->text(), QStringLiteral("A shared code"));
    // Unlike a guest's removal, this asks nothing first: one click and the request is out.
    sheet.rowButton(GuestsRecord::invitation, 70)->click();
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::delete_, "projects/5/guest_invitations/70").size(), 1u);
    EXPECT_FALSE(sheet.rowButton(GuestsRecord::invitation, 70)->isEnabled());
    // The first cancellation is refused. The server's message becomes the toast and the row's
    // button comes back, which is what makes the second try below possible.
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "projects/5/guest_invitations/70", 422,
                                   refusalAnswer("not_found", "That invitation is gone.")));
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"That invitation is gone."});
    ASSERT_NE(sheet.rowButton(GuestsRecord::invitation, 70), nullptr) << "the row stays after a failure";
    EXPECT_TRUE(sheet.rowButton(GuestsRecord::invitation, 70)->isEnabled());

    sheet.rowButton(GuestsRecord::invitation, 70)->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "projects/5/guest_invitations/70", 204));
    run();
    answerReloads();
    // The toast of the refused try may still be in the list, so only the newest is compared.
    EXPECT_EQ(toastTexts().back(), "The shared code is cancelled. It no longer works.");
}

// Invite guest pressed from the keyboard keeps the keyboard while the invitation is out; refused,
// the button is there to try again; made, the keyboard goes on to the code the plate shows, as the
// button that can no longer invite an empty address goes disabled.
TEST_F(GuestsSheetTest, InviteGuestPressedFromTheKeyboardKeepsItThenGoesOnToTheCode)
{
    auto& sheet = openWith({}, {});
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks need the sheet to be the active window first.
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QTest::keyClicks(sheet.emailField()->lineEdit(), QStringLiteral("gil@example.com"));
    // The refusal has to come first. The address is typed once, before the loop, and the second
    // pass relies on its still being in the field after a refused invitation.
    for (const bool made : {false, true}) {
        SCOPED_TRACE(made ? "made" : "refused");
        sheet.inviteButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sheet.inviteButton(), Qt::Key_Space);
        run();
        ASSERT_TRUE(transport->heldRequest(HTTPMethod::post, guestsPath));
        // Qt takes the focus from a widget that is disabled. The button must therefore look
        // unavailable and yet hold the focus while the request is out.
        EXPECT_EQ(QApplication::focusWidget(), sheet.inviteButton());
        EXPECT_FALSE(app::looksEnabled(*sheet.inviteButton()));
        if (!made) {
            ASSERT_TRUE(transport->respond(HTTPMethod::post, guestsPath, 422, refusalAnswer("taken", "Already invited.")));
            run();
            EXPECT_EQ(QApplication::focusWidget(), sheet.inviteButton());
            EXPECT_TRUE(app::looksEnabled(*sheet.inviteButton()));
            continue;
        }
        const auto gil = sentInvitation(61, "gil@example.com", "GUES-T123", true);
        ASSERT_TRUE(transport->respond(HTTPMethod::post, guestsPath, 201, invitationAnswer(gil)));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, guestsPath, 200, "{\"invitations\":[" + encodeJSON(gil) + "]}"));
        run();
        ASSERT_TRUE(sheet.plate());
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_TRUE(sheet.plate()->isAncestorOf(QApplication::focusWidget()))
            << QApplication::focusWidget()->metaObject()->className();
        // The focused widget is also read as a screen reader would hear it: its name has to carry
        // the new code.
        EXPECT_EQ(accessibleRead(*QApplication::focusWidget()).name, QStringLiteral("Invitation code GUES-T123"));
    }
}

// The last invitation cancelled from the keyboard: the list gives way to its empty state, and the
// keyboard goes on to the invite field below rather than back to the window's start.
TEST_F(GuestsSheetTest, CancellingTheLastInvitationFromTheKeyboardGoesOnToTheInviteField)
{
    auto& sheet = openWith({}, {sentInvitation(70, std::nullopt, std::nullopt, std::nullopt)});
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    // Clears rows left for deletion before the button is looked up, so that the one focused is the
    // row's current button.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAbstractButton* cancel = sheet.rowButton(GuestsRecord::invitation, 70);
    ASSERT_TRUE(cancel);
    cancel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cancel, Qt::Key_Space);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "projects/5/guest_invitations/70", 204));
    run();
    // The 204 is followed by an emptied list set straight in the store, and it is this that takes
    // the row and its focused button away.
    IdTable<std::vector<Invitation>> none;
    none[5] = {};
    model->store()->setGuestInvitations(none);
    run();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(sheet.rowButton(GuestsRecord::invitation, 70));
    EXPECT_EQ(QApplication::focusWidget(), sheet.emailField()->lineEdit())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

// A guest's Remove pressed by a screen reader, the keyboard left in the email field: however the
// sheet that asks first is answered, and once the removal is refused, the keyboard is on that
// guest's Remove, held busy while the removal is out; once the guest is gone the Remove of the row
// above has it.
TEST_F(GuestsSheetTest, TheKeyboardComesBackFromTheRemovalSheetToTheGuestsRemove)
{
    // Ana's row stands above Gil's, so there is a neighbouring button to take the focus once Gil
    // is gone.
    auto& sheet = openWith({guestMembership(1, "Ana"), guestMembership(7, "Gil")}, {});
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    const std::string removal = "projects/5/memberships/7";
    // The requests sent go 0, 0, 1, 2 over the four answers. Cancel and Escape send none, the
    // first confirm is refused inside the loop, and the second stays out until after it.
    for (const auto answer : {SheetAnswer::cancel, SheetAnswer::escape, SheetAnswer::confirm, SheetAnswer::confirm}) {
        SCOPED_TRACE(sheetAnswerName(answer));
        const std::size_t sent = transport->requests(HTTPMethod::delete_, removal).size();
        // The focus is put in the email field each time, and the press through the accessible
        // interface leaves it there. The keyboard must then come to Remove by the sheet's own
        // doing.
        sheet.emailField()->lineEdit()->setFocus();
        accessiblePress(*sheet.rowButton(GuestsRecord::guest, 7));
        run();
        ASSERT_TRUE(sheet.confirmation());
        answerSheet(*sheet.confirmation(), answer, sheet);
        run();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QAbstractButton* remove = sheet.rowButton(GuestsRecord::guest, 7);
        ASSERT_TRUE(remove);
        EXPECT_EQ(QApplication::focusWidget(), remove);
        EXPECT_EQ(app::heldBusy(*remove), answer == SheetAnswer::confirm);
        EXPECT_EQ(transport->requests(HTTPMethod::delete_, removal).size(), sent + (answer == SheetAnswer::confirm ? 1U : 0U));
        // Only the first confirm passes this line: cancel and Escape have no request to answer,
        // and the second confirm finds one already sent.
        if (answer != SheetAnswer::confirm || sent > 0) continue;
        ASSERT_TRUE(transport->respond(HTTPMethod::delete_, removal, 422,
                                       R"({"error":{"code":"forbidden","message":"Not now.","details":{}}})"));
        run();
        ASSERT_TRUE(sheet.rowButton(GuestsRecord::guest, 7));
        EXPECT_EQ(QApplication::focusWidget(), sheet.rowButton(GuestsRecord::guest, 7));
        EXPECT_TRUE(app::looksEnabled(*sheet.rowButton(GuestsRecord::guest, 7)));
    }
    // The guest leaves the store while the removal is still out, and the 204 comes after that. The
    // row goes and the focus has to end on the button of the row that is left.
    IdTable<ProjectDetail> details;
    details[5] = guestsProject({guestMembership(1, "Ana")});
    model->store()->setProjectDetails(details);
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, removal, 204));
    run();
    answerReloads();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet.rowButton(GuestsRecord::guest, 7));
    ASSERT_TRUE(sheet.rowButton(GuestsRecord::guest, 1));
    EXPECT_EQ(QApplication::focusWidget(), sheet.rowButton(GuestsRecord::guest, 1));
}

// A guest who takes another name keeps the row that shows them, with the keyboard on its Remove:
// the row reads the new name, its button is named for it and asks about the guest by it.
TEST_F(GuestsSheetTest, ARenamedGuestTakesTheNewNameInTheRowThatShowsThem)
{
    auto& sheet = openWith({guestMembership(1, "Ana"), guestMembership(7, "Gil")}, {});
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    // A QPointer turns null when its object is deleted. After the rename and the deferred
    // deletions it therefore tells a row that was kept from one rebuilt with the same content.
    const QPointer<QAbstractButton> remove = sheet.rowButton(GuestsRecord::guest, 7);
    ASSERT_TRUE(remove);
    remove->setFocus();
    // The membership keeps id 7, and with it person 107, so it is the same guest; only the name
    // and the initials differ.
    Membership renamed = guestMembership(7, "Gil Brook");
    renamed.user.initials = "GB";
    IdTable<ProjectDetail> details;
    details[5] = guestsProject({guestMembership(1, "Ana"), renamed});
    model->store()->setProjectDetails(details);
    run();
    // Deletions still pending are carried out before the pointer is tested, or a discarded button
    // would pass for a kept one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(remove) << "the row is kept";
    EXPECT_EQ(sheet.rowButton(GuestsRecord::guest, 7), remove.data());
    EXPECT_EQ(QApplication::focusWidget(), remove.data());
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Remove Gil Brook"));
    const auto* name = remove->parentWidget()->findChild<QLabel*>(QStringLiteral("guestName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Gil Brook"));
    const auto* avatar = remove->parentWidget()->findChild<app::Avatar*>();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->accessibleName(), QStringLiteral("Gil Brook"));
    // The question is opened after the rename, so the guest it holds must be the renamed one and
    // not a copy kept from when the row was made.
    remove->click();
    ASSERT_TRUE(sheet.confirmation());
    ASSERT_TRUE(sheet.removing());
    EXPECT_EQ(sheet.removing()->user.name, "Gil Brook");
    sheet.confirmation()->reject();
    run();
}

// A membership and an invitation are records of two tables: the same id in both is two rows, each
// with its own button, and either may go while the other stays.
TEST_F(GuestsSheetTest, AGuestAndAnInvitationOfTheSameIdAreTwoRows)
{
    // Both records have id 7, so the kind of record has to be part of the lookup. By id alone, one
    // of the two buttons could not be reached.
    auto& sheet = openWith({guestMembership(7, "Gil")}, {sentInvitation(7, "hana@example.com", std::nullopt, true)});
    auto* remove = sheet.rowButton(GuestsRecord::guest, 7);
    auto* cancel = sheet.rowButton(GuestsRecord::invitation, 7);
    ASSERT_NE(remove, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_NE(remove, cancel);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Remove Gil"));
    EXPECT_EQ(cancel->accessibleName(), QStringLiteral("Cancel the invitation for hana@example.com"));

    // Cancelling the invitation leaves the guest's button as it was.
    cancel->click();
    run();
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(sheet.rowButton(GuestsRecord::guest, 7)->isEnabled());
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "projects/5/guest_invitations/7", 204));
    run();
    auto* list = sheet.findChild<QWidget*>(QStringLiteral("guestsList"));
    ASSERT_NE(list, nullptr);
    // The height with both rows is kept for comparison. From here it must hold at first, then
    // shrink, and end at 40, the height with the guest's row alone.
    const int twoRows = list->height();
    IdTable<std::vector<Invitation>> none;
    none[5] = {};
    model->store()->setGuestInvitations(none);
    answerReloads();
    // The last row keeps its room while it fades, then the room closes on the curve, and none of it
    // stays once the row has gone.
    stepMotions(sheet, 0.1);
    // A change of room reaches the list's geometry through posted layout events, so these are
    // delivered before each reading of the height.
    QApplication::sendPostedEvents();
    EXPECT_EQ(list->height(), twoRows);
    stepMotions(sheet, 0.6);
    QApplication::sendPostedEvents();
    EXPECT_LT(list->height(), twoRows);
    // Part way, the height must be below that of two rows and still above 40: the room is closing
    // but has not closed.
    EXPECT_GT(list->height(), 40);
    stepMotions(sheet, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(list->height(), 40);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sheet.rowButton(GuestsRecord::invitation, 7), nullptr);
    ASSERT_NE(sheet.rowButton(GuestsRecord::guest, 7), nullptr);
    EXPECT_EQ(sheet.rowButton(GuestsRecord::guest, 7)->accessibleName(), QStringLiteral("Remove Gil"));
    // The guest's button must still open the question about membership 7 after the invitation with
    // the same id has gone.
    sheet.rowButton(GuestsRecord::guest, 7)->click();
    ASSERT_TRUE(sheet.confirmation());
    EXPECT_EQ(sheet.removing()->id, 7);
}

} // namespace
} // namespace kestrove::test
