/*
 * Drives the request detail through its buttons, the keyboard and setRequest, then checks what is
 * drawn, focused, read aloud, sent and stored. Most tests show one record, hand over a changed
 * copy with setRequest, and compare widget pointers before and after to tell what was kept from
 * what was made anew. The motion tests move time by hand, frame by frame, so looks are read at
 * known moments. The network tests act, let run() bring the POST to the fake transport, answer it
 * with respond, and run again before they check. Widgets that are taken away can live on until
 * their deferred delete is sent, so some checks send it first.
 */
#include "Kestrove/Requests/RequestDetail.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Requests/RequestMessageSheet.h"
#include "Kestrove/Requests/RequestSheetFrame.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Requests/RequestsTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::RequestAction;
using DetailState = ConcourseRequestState;

// Details made by showDetail are children of one host and stay there until a test deletes them or
// the host goes. Several can therefore stand in the host at once, and a test looks things up
// through the detail it means, not through the host.
class RequestDetailTest : public AppModelTest {
protected:
    // Owns the details. As a member of the derived fixture it is destroyed, children included,
    // before the members of AppModelTest.
    QWidget host;

    // The base goes first, since enterWorkspace works on what it has set up.
    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        host.resize(800, 900);
    }
    void TearDown() override
    {
        AppModelTest::TearDown();
        // A widget released with deleteLater goes only when this event is delivered, and no event
        // loop runs here to deliver it. Sending it now keeps one test's widgets from lasting into
        // the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The host owns the detail it returns. The host has no layout, so the size is set by hand from
    // the size hint. Passing false for withReader gives the detail no reader at all, not a reader
    // without a name.
    app::RequestDetail* showDetail(ConcourseRequest request, bool withReader = true)
    {
        auto* detail = new app::RequestDetail(*model, std::move(request), requestsProject(),
                                              withReader ? std::optional(requestPerson(1, "Maya Okafor")) : std::nullopt,
                                              &host);
        detail->resize(760, detail->sizeHint().height());
        host.show();
        run();
        return detail;
    }
    // Prefers the accessible name and falls back to the shown text. A label that isn't there gives
    // an empty string, so a comparison with a text fails without a crash, but an empty result
    // can't tell a missing label from a blank one.
    static QString labelText(const QWidget& detail, const char* name)
    {
        const auto* label = detail.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->accessibleName().isEmpty() ? label->text() : label->accessibleName() : QString();
    }
    // Adding this message to a record that has none is how the tests make a section appear. It is
    // written an hour after the time the request fixtures carry.
    static ConcourseRequestMessage newsMessage()
    {
        ConcourseRequestMessage message;
        message.id = 5;
        message.body = "Any news on this?";
        message.author = requestPerson(41, "Elena Marsh");
        message.createdAt = at("2026-03-05T10:00:00Z");
        return message;
    }
    // With nullopt the record is accepted but links no Task. With an identifier the link has id 8
    // whatever the identifier says, so the answers differ only in the name a toast can show.
    static ConcourseRequest acceptedAnswer(std::optional<std::string> identifier)
    {
        auto answer = requestFixture(1, DetailState::accepted, "2026-03-05T09:00:00Z");
        if (identifier) answer.task = ConcourseRequestTaskLink{8, *identifier, "A Task", std::nullopt};
        return answer;
    }
};

// Goes through the states on separate details: four buttons for a request to read, three once it
// is asked, a reader's line or nothing when it isn't the user's to decide, an outcome when it is
// declined or joined, and neither buttons nor outcome when the state is unknown.
TEST_F(RequestDetailTest, TheDecisionAreaFollowsTheStateDecidabilityAndReader)
{
    auto toRead = requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z");
    // The leading spaces test how the first name is cut out: taking everything before the first
    // space would give an empty name, where the button must say Elena.
    toRead.askedBy = requestPerson(41, "  Elena Marsh");
    auto* open = showDetail(toRead);
    ASSERT_NE(open->button(RequestAction::ask), nullptr);
    EXPECT_EQ(open->button(RequestAction::accept)->text(), QStringLiteral("Accept into Backlog"));
    EXPECT_EQ(open->button(RequestAction::join)->text(), QStringLiteral("Join with a Task\u2026"));
    EXPECT_EQ(open->button(RequestAction::ask)->text(), QStringLiteral("Ask Elena a question"));
    EXPECT_EQ(open->button(RequestAction::decline)->text(), QStringLiteral("Decline with a reason\u2026"));
    EXPECT_EQ(labelText(*open, "requestDecideNote"),
              QStringLiteral("Elena sees which of these you chose. Accepting adds a Task to the Backlog with Elena as "
                             "the person who asked."));
    EXPECT_EQ(labelText(*open, "noSimilarTask"), QStringLiteral("No Task on the board looks like this one."));

    auto asked = requestFixture(2, DetailState::asked, "2026-03-05T09:00:00Z");
    auto* waiting = showDetail(asked);
    EXPECT_EQ(waiting->button(RequestAction::ask), nullptr);
    EXPECT_NE(waiting->button(RequestAction::decline), nullptr);

    // showDetail took its request by value, so changing this copy leaves the detail already on
    // screen as it was.
    asked.decidable = false;
    EXPECT_EQ(labelText(*showDetail(asked), "requestReaderNote"), QStringLiteral("Maya Okafor reads this Project's requests."));
    auto* silent = showDetail(asked, false);
    EXPECT_EQ(silent->button(RequestAction::accept), nullptr);
    // Looks for the widget itself, as labelText would answer the same for a label left out and for
    // one left blank.
    EXPECT_EQ(silent->findChild<QLabel*>(QStringLiteral("requestReaderNote")), nullptr);

    auto declined = requestFixture(3, DetailState::declined, "2026-03-05T09:00:00Z");
    declined.clientStatus = "Not going ahead";
    auto* outcome = showDetail(declined);
    const auto* pill = outcome->findChild<QWidget*>(QStringLiteral("requestOutcomePill"));
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->accessibleName(), QStringLiteral("Not going ahead"));
    EXPECT_EQ(app::requestOutcomeLook(DetailState::declined).symbol, "xmark.circle");
    EXPECT_EQ(outcome->findChild<QWidget*>(QStringLiteral("requestTaskLink")), nullptr);
    // Copied from the declined record, so the state and the Task link are all that differ. The
    // link button must therefore come from these two.
    auto joined = declined;
    joined.state = DetailState::joined;
    joined.task = ConcourseRequestTaskLink{24, "KV-24", "Check-in", std::nullopt};
    auto* linked = showDetail(joined);
    auto* taskLink = linked->findChild<QAbstractButton*>(QStringLiteral("requestTaskLink"));
    ASSERT_NE(taskLink, nullptr);
    // The page is pushed within the click: the path is checked straight after it, with no run()
    // between.
    taskLink->click();
    EXPECT_EQ(model->path().size(), 1U) << "the Task page opens";

    auto unknown = toRead;
    unknown.state = DetailState::unknown;
    auto* nothing = showDetail(unknown);
    EXPECT_EQ(nothing->button(RequestAction::accept), nullptr);
    EXPECT_EQ(nothing->findChild<QWidget*>(QStringLiteral("requestOutcomePill")), nullptr);
    // Covers two things at once, since labelText is also empty when the label is missing: the
    // section is there and it has words.
    EXPECT_FALSE(labelText(*nothing, "requestWords").isEmpty()) << "the sections show as usual";
}

// The full record, and the reload after a decision, are taken in the parts on screen: the
// button under the keyboard stays, changed words cross-fade, and a part that comes fades in.
TEST_F(RequestDetailTest, ANewerRecordIsTakenInPlaceUnderTheKeyboard)
{
    // Ties the animations to the test's executor, so they advance with the frames played below and
    // not with real time.
    AnimationClock animations{*executor};
    // Set to false explicitly, so the fades play whatever the desktop running the test prefers.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const auto reader = std::optional(requestPerson(1, "Maya Okafor"));
    const auto listed = requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z");
    auto* detail = showDetail(listed);
    // Keyboard focus is real only in the active window. Without this, setFocus would merely note
    // the button as the window's choice and hasFocus would stay false.
    QApplication::setActiveWindow(&host);
    QApplication::processEvents();
    // A QPointer, as it turns null when the button is deleted. It serves first to show that the
    // same button is kept and at the end to show that it is gone.
    QPointer<QAbstractButton> join = detail->button(RequestAction::join);
    ASSERT_TRUE(join);
    join->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(join->hasFocus());
    auto* title = detail->findChild<QLabel*>(QStringLiteral("requestTitle"));

    auto full = listed;
    // One changed part and one new part: the title's words differ and the messages section did not
    // exist before, so both ways of taking in a record are met by one setRequest.
    full.title = "In full";
    full.messages = {newsMessage()};
    detail->setRequest(full, requestsProject(), reader);
    EXPECT_EQ(detail->button(RequestAction::join), join.data());
    EXPECT_TRUE(join->hasFocus());
    EXPECT_EQ(detail->findChild<QLabel*>(QStringLiteral("requestTitle")), title);
    EXPECT_EQ(title->text(), QStringLiteral("In full"));
    EXPECT_TRUE(app::fadingTextOf(*title)) << "the old title fades out";
    auto* messages = detail->findChild<QWidget*>(QStringLiteral("requestMessages"));
    ASSERT_TRUE(messages);
    // A step of no time puts the motions at their first value, so the opacity read next is where
    // the fade starts and not somewhere along it.
    stepMotions(*detail, 0);
    // The fade is on the section around the messages, which is their parent widget, not on the
    // messages widget itself.
    EXPECT_EQ(app::motionLookOf(*messages->parentWidget()).opacity, 0) << "the messages fade in";
    // Thirty frames of 16 ms make 480 ms, by which the fade must be over: a look equal to a
    // default MotionLook means nothing of the motion is left.
    for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
    EXPECT_EQ(app::motionLookOf(*messages->parentWidget()), app::MotionLook{});

    // The decision's reload: the buttons give way to the outcome, the rest stays.
    auto accepted = full;
    // Built on the full record, so the messages are the same and their widget must survive the
    // decision untouched.
    accepted.state = DetailState::accepted;
    accepted.clientStatus = "Accepted";
    detail->setRequest(accepted, requestsProject(), reader);
    EXPECT_EQ(detail->findChild<QWidget*>(QStringLiteral("requestMessages")), messages);
    auto* outcome = detail->findChild<QWidget*>(QStringLiteral("requestOutcome"));
    ASSERT_TRUE(outcome);
    // button() stops answering for Join at once, although the old widget may still exist. Its
    // deletion is checked only after the deferred deletes are sent below.
    EXPECT_EQ(detail->button(RequestAction::join), nullptr);
    stepMotions(*detail, 0);
    EXPECT_EQ(app::motionLookOf(*outcome).opacity, 0);
    for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(join.isNull());
    EXPECT_EQ(app::motionLookOf(*outcome), app::MotionLook{});
}

// A request that goes to the client and back stays open: its row of buttons stays, with the
// keyboard on Join, and only the question's button goes and comes back in its place.
TEST_F(RequestDetailTest, AnOpenRequestKeepsItsButtonsAsTheQuestionsButtonGoesAndComes)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const auto reader = std::optional(requestPerson(1, "Maya Okafor"));
    const auto toRead = requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z");
    auto* detail = showDetail(toRead);
    QApplication::setActiveWindow(&host);
    QApplication::processEvents();
    const QPointer<QAbstractButton> accept = detail->button(RequestAction::accept);
    const QPointer<QAbstractButton> join = detail->button(RequestAction::join);
    const QPointer<QAbstractButton> decline = detail->button(RequestAction::decline);
    // Stops here if a button is missing, as the loop compares against all three pointers in both
    // rounds.
    ASSERT_TRUE(accept && join && decline);
    join->setFocus(Qt::TabFocusReason);
    auto asked = toRead;
    asked.state = DetailState::asked;
    // Points at records that outlive the loop. asks says whether the question's button must be
    // there once the record is taken in.
    struct Case {
        const char* what;
        const ConcourseRequest* request;
        bool asks;
    };
    // Both rounds work on the same detail, so the second starts from what the first left: asked
    // takes the button away, and to read again must bring it back.
    for (const Case& played : {Case{"asked", &asked, false}, Case{"to read again", &toRead, true}}) {
        // watchChange makes the change through the callback and returns what it found amiss while
        // it played. The pass is an empty list.
        const auto found =
            watchChange(host, *executor, [&] { detail->setRequest(*played.request, requestsProject(), reader); });
        EXPECT_EQ(found, std::vector<std::string>{}) << played.what;
        EXPECT_EQ(detail->button(RequestAction::accept), accept.data()) << played.what;
        EXPECT_EQ(detail->button(RequestAction::join), join.data()) << played.what;
        EXPECT_EQ(detail->button(RequestAction::decline), decline.data()) << played.what;
        EXPECT_TRUE(join && join->hasFocus()) << played.what;
        QAbstractButton* ask = detail->button(RequestAction::ask);
        // Compares presence with what the round expects, so it fails both when the button lingers
        // and when it does not return. The position checks apply only in the round that has it.
        ASSERT_EQ(ask != nullptr, played.asks) << played.what;
        if (ask) {
            EXPECT_TRUE(ask->isVisibleTo(detail));
            EXPECT_LT(join->x(), ask->x()) << "it comes back after Join";
            EXPECT_LT(ask->x(), decline->x());
        }
    }
}

// What a user sees of the rule above each section while a newer record plays in: the rule of a
// section that glides down under a growing one is drawn where the section is, and the rule of a
// section that comes fades in with its body.
TEST_F(RequestDetailTest, EachSectionsRuleGlidesAndFadesWithIt)
{
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const auto listed = requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z");
    // On a page that lets it grow, as the requests page's column does.
    QWidget page;
    auto* stack = new QVBoxLayout(&page);
    auto* detail = new app::RequestDetail(*model, listed, requestsProject(), requestPerson(1, "Maya Okafor"), &page);
    stack->addWidget(detail);
    stack->addStretch(1);
    page.resize(760, 1000);
    page.show();
    run();
    QApplication::processEvents();
    // Resolved for this very widget, so the colours are those of the look in force when the test
    // runs. rgb() gives them full alpha, which lets them be compared directly with pixels of an
    // opaque grab.
    const QRgb surface = app::resolve(Tokens::Palette::surface, *detail).rgb();
    const QRgb line = app::resolve(Tokens::Palette::line, *detail).rgb();
    // Right of every text, within the card's content.
    const int x = detail->width() - 30;
    // The named widget is a section's body and its parent is the section, which moves and fades as
    // one with its rule. The name must exist in the detail, because the result is used without a
    // check.
    const auto sectionOf = [detail](const char* name) {
        return detail->findChild<QWidget*>(QString::fromLatin1(name))->parentWidget();
    };
    QWidget* similar = sectionOf("noSimilarTask");
    ASSERT_EQ(similar->objectName(), QStringLiteral("requestSection"));

    auto full = listed;
    // The answers make the part above the similar-Task section taller, so that section has to
    // move, while the message brings a section that has to fade in. One record thus gives both
    // kinds of motion.
    full.followUps = {{"When do you need it?", std::string("Before the launch")},
                      {"Who uses it?", std::string("The whole team")}};
    full.messages = {newsMessage()};
    detail->setRequest(full, requestsProject(), requestPerson(1, "Maya Okafor"));
    // A single frame leaves both motions under way, which is the moment the picture below is
    // taken.
    playFrame(*executor, animations, 16ms);
    QWidget* messages = sectionOf("requestMessages");
    const int similarAt = similar->mapTo(detail, QPoint(0, 0)).y();
    // The layout has the section at its end place already and the motion's offset shifts only
    // where it is drawn. With an end place of 400 and an offset of -40 it is drawn at 360, and the
    // offset runs to 0 as it glides down.
    const int similarDrawn = similarAt + qRound(app::motionLookOf(*similar).offset.y());
    const int messagesAt = messages->mapTo(detail, QPoint(0, 0)).y();
    // At least four pixels must lie between the two places. Closer together, the two samples could
    // fall on the same rule and prove nothing.
    ASSERT_LE(similarDrawn, similarAt - 4) << "the section glides down from where it stood";
    const double coming = drawnOpacity(*messages);
    // Guards the colour checks: near 0 the blended rule could pass for the surface and near 1 for
    // the full line, so the fade has to be well between the two when the picture is taken.
    ASSERT_GT(coming, 0.1);
    ASSERT_LT(coming, 0.9);
    const QImage midway = detail->grab().toImage();
    EXPECT_EQ(midway.pixel(x, similarDrawn), line) << "the rule is drawn with its gliding section";
    EXPECT_EQ(midway.pixel(x, similarAt), surface) << "and not ahead of it at the end place";
    EXPECT_NE(midway.pixel(x, messagesAt), line) << "the rule of a section that comes fades in with it";
    EXPECT_NE(midway.pixel(x, messagesAt), surface);

    for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
    // Positions are measured anew for this picture. With the motions over, a section is drawn
    // where the layout has it, so no offset is added.
    const QImage rest = detail->grab().toImage();
    EXPECT_EQ(rest.pixel(x, similar->mapTo(detail, QPoint(0, 0)).y()), line);
    EXPECT_EQ(rest.pixel(x, messages->mapTo(detail, QPoint(0, 0)).y()), line);
}

// The decision's buttons and the note under them go as the request is decided, the card closing
// over their room: what is left of them as they fade is never drawn past the card's edge.
TEST_F(RequestDetailTest, WhatGoesAsTheRequestIsDecidedFadesWithinTheCardAsItCloses)
{
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const auto reader = std::optional(requestPerson(1, "Maya Okafor"));
    const auto listed = requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z");
    QWidget page;
    auto* stack = new QVBoxLayout(&page);
    auto* detail = new app::RequestDetail(*model, listed, requestsProject(), reader, &page);
    stack->addWidget(detail);
    stack->addStretch(1);
    page.resize(760, 1000);
    page.show();
    run();
    QApplication::processEvents();
    auto* note = detail->findChild<QWidget*>(QStringLiteral("requestDecideNote"));
    ASSERT_TRUE(note);
    // Taken before the change, as the note is gone afterwards. It marks the depth the card's edge
    // must rise above for the test to mean something.
    const int noteBottom = drawnPart(*note).drawn.bottom();
    const int cardWas = detail->height();

    auto accepted = listed;
    accepted.state = DetailState::accepted;
    accepted.clientStatus = "Accepted";
    detail->setRequest(accepted, requestsProject(), reader);
    // Remembers whether the card's edge ever rose above the old bottom of the note. Without that
    // the containment check could pass on a card that never closed over anything.
    bool closedOverIt = false;
    for (int frame = 0; frame < 30; ++frame) {
        playFrame(*executor, animations, 16ms);
        // Delivers the layout requests posted during the frame, so the card is measured with this
        // frame's geometry and not the last one's.
        QApplication::sendPostedEvents();
        const QRect card = drawnPart(*detail).drawn;
        closedOverIt = closedOverIt || card.bottom() < noteBottom;
        // Searched from the page and afresh in each frame, so a picture is found wherever in the
        // page it hangs and one that has been removed is not touched.
        for (auto* picture : page.findChildren<QWidget*>(QStringLiteral("leavingPicture"))) {
            // A hidden or wholly faded picture draws nothing, so where it stands doesn't matter.
            if (!picture->isVisible() || drawnOpacity(*picture) <= 0) continue;
            const QRect drawn = drawnRegion(*picture).boundingRect();
            // An empty rectangle means the picture is clipped away entirely, which is as good as
            // lying within the card.
            EXPECT_TRUE(drawn.isEmpty() || card.contains(drawn))
                << "drawn down to " << drawn.bottom() << " past the card's edge at " << card.bottom() << ", frame "
                << frame;
        }
    }
    EXPECT_TRUE(closedOverIt) << "the card closes over the note's room";
    EXPECT_LT(detail->height(), cardWas);
}

// The decision's reload takes away the buttons the keyboard was on: it goes to what takes their place,
// the Task the request became part of, else the outcome or the reader's line itself, which a screen
// reader then reads, not to whatever follows in the window.
TEST_F(RequestDetailTest, TheKeyboardOnAButtonThatGoesWithTheDecisionLandsOnWhatTakesItsPlace)
{
    // Motion is reduced and no frames are played: the focus is checked straight after setRequest,
    // so it must have moved within that call.
    app::ManualReduceMotion reduce(true, QApplication::instance());
    const auto reader = std::optional(requestPerson(1, "Maya Okafor"));
    const auto listed = requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z");
    auto accepted = listed;
    accepted.state = DetailState::accepted;
    accepted.clientStatus = "Being built";
    accepted.task = ConcourseRequestTaskLink{24, "KV-24", "Check-in", std::nullopt};
    auto declined = listed;
    declined.state = DetailState::declined;
    declined.clientStatus = "Not going ahead";
    auto handedOver = listed;
    // The state is still to read, and only the right to decide is gone. The buttons must give way
    // to the reader's line for that reason alone.
    handedOver.decidable = false;
    // heir is the object name of the widget that must take the focus, and heard is how that widget
    // reads to a screen reader. The last two are plain text that nobody can press, yet they must
    // accept the focus.
    const struct {
        const char* reload;
        ConcourseRequest request;
        const char* heir;
        std::string heard;
    } cases[] = {
        {"accepted into a Task", accepted, "requestTaskLink", "link: KV-24 Check-in, children not read"},
        {"declined", declined, "requestOutcomePill", "text: Not going ahead"},
        {"no longer the user's to decide", handedOver, "requestReaderNote",
         "text: Maya Okafor reads this Project's requests."},
    };
    for (const auto& reload : cases) {
        SCOPED_TRACE(reload.reload);
        auto* detail = showDetail(listed);
        // The host is already visible from the second round on, and showing it again does not show
        // a child added since. Without this the new detail would stay hidden and its button could
        // not take the focus.
        detail->show();
        QApplication::setActiveWindow(&host);
        QApplication::processEvents();
        QAbstractButton* accept = detail->button(RequestAction::accept);
        ASSERT_TRUE(accept);
        accept->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(accept->hasFocus());
        detail->setRequest(reload.request, requestsProject(), reader);
        auto* heir = detail->findChild<QWidget*>(QString::fromLatin1(reload.heir));
        ASSERT_TRUE(heir);
        EXPECT_EQ(QApplication::focusWidget(), heir);
        EXPECT_EQ(accessibleReading(*heir), reload.heard);
        // Deleted at once and not later, so the next round starts with no older detail in the host
        // and no focus left on one.
        delete detail;
    }
}

TEST_F(RequestDetailTest, AcceptingSendsOnceAndNamesTheTaskTheStoreKnows)
{
    auto* detail = showDetail(requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z"));
    // Two clicks and a direct call come before anything has run, and together they may send one
    // POST: the later ones must find the accept already under way.
    detail->button(RequestAction::accept)->click();
    detail->button(RequestAction::accept)->click();
    detail->accept();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::post, "concourse_requests/1/accept").size(), 1U);
    EXPECT_TRUE(detail->accepting());
    // Asks about the button and its ancestors below the host, so it holds whether the button
    // itself or the row around it is disabled.
    EXPECT_FALSE(detail->button(RequestAction::decline)->isEnabledTo(&host)) << "the whole row waits";

    // The store's detail links a Task the answer does not.
    model->store()->setConcourseRequestDetails({{1, acceptedAnswer("KV-9")}});
    transport->respond(HTTPMethod::post, "concourse_requests/1/accept", 200, requestJSON(acceptedAnswer(std::nullopt)));
    // Answering one round of reads can let the next be sent, so several rounds are played until
    // the accept has finished.
    for (int round = 0; round < 4; ++round) answerHeldReads();
    EXPECT_FALSE(detail->accepting());
    // The detail was not handed the accepted record through setRequest, so it still shows its
    // buttons. That is what allows a second accept below.
    EXPECT_TRUE(detail->button(RequestAction::accept)->isEnabledTo(&host));
    EXPECT_EQ(toastTexts(), std::vector<std::string>{}) << "the answer replaced the stored detail: no Task, no toast";

    detail->accept();
    run();
    transport->respond(HTTPMethod::post, "concourse_requests/1/accept", 200, requestJSON(acceptedAnswer("KV-8")));
    for (int round = 0; round < 4; ++round) answerHeldReads();
    // KV-8 comes from this answer. KV-9 here would mean the name was taken from the entry stored
    // before the first answer.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Accepted into the Backlog as KV-8."});
}

// Accept pressed from the keyboard waits with the keyboard on it: the row that waits looks and acts
// disabled, but the focus does not move on to whatever follows, where a screen reader would read it.
TEST_F(RequestDetailTest, AcceptPressedFromTheKeyboardKeepsTheKeyboardWhileItRuns)
{
    auto* detail = showDetail(requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z"));
    QAbstractButton* accept = detail->button(RequestAction::accept);
    ASSERT_TRUE(pressWithKeyboard(*accept));
    run();
    ASSERT_TRUE(detail->accepting());
    EXPECT_EQ(QApplication::focusWidget(), accept);
    // Asks how the buttons look, since Qt moves the focus away from a widget that is truly
    // disabled, and Accept has to keep it.
    for (const RequestAction action : {RequestAction::accept, RequestAction::join, RequestAction::decline})
        EXPECT_FALSE(app::looksEnabled(*detail->button(action))) << static_cast<int>(action);
    // The button still has the focus, so the key does reach it. The count shows that a press while
    // waiting sends nothing more.
    QTest::keyClick(accept, Qt::Key_Space);
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::post, "concourse_requests/1/accept").size(), 1U);

    // A button offered anew meanwhile waits with the row; a row made anew for another requester
    // waits too, the keyboard on its Accept.
    auto asked = requestFixture(1, DetailState::asked, "2026-03-05T09:00:00Z");
    detail->setRequest(asked, requestsProject(), requestPerson(1, "Maya Okafor"));
    auto toRead = requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z");
    detail->setRequest(toRead, requestsProject(), requestPerson(1, "Maya Okafor"));
    ASSERT_TRUE(detail->button(RequestAction::ask));
    EXPECT_FALSE(app::looksEnabled(*detail->button(RequestAction::ask)));
    // The pointer from the start is still valid here: going to asked and back for the same
    // requester keeps the row and its Accept.
    EXPECT_TRUE(keyboardKeptOn(*accept, true));
    // Another requester's id makes the whole row anew, so accept must be looked up again before it
    // is used.
    toRead.askedBy = requestPerson(42, "Ana Ruiz");
    detail->setRequest(toRead, requestsProject(), requestPerson(1, "Maya Okafor"));
    accept = detail->button(RequestAction::accept);
    EXPECT_TRUE(keyboardKeptOn(*accept, true));
    QTest::keyClick(accept, Qt::Key_Return);
    QTest::keyClick(accept, Qt::Key_Space);
    run();
    // Counts all POSTs since the test began, so neither the rebuilt row nor the two keys may have
    // started another accept.
    EXPECT_EQ(transport->requests(HTTPMethod::post, "concourse_requests/1/accept").size(), 1U);

    transport->respond(HTTPMethod::post, "concourse_requests/1/accept", 200, requestJSON(acceptedAnswer("KV-8")));
    // The answer belongs to the accept begun before the row was rebuilt, and it must free the new
    // buttons, not the ones it started from.
    for (int round = 0; round < 4; ++round) answerHeldReads();
    EXPECT_FALSE(detail->accepting());
    accept = detail->button(RequestAction::accept);
    EXPECT_EQ(QApplication::focusWidget(), accept);
    for (const RequestAction action : {RequestAction::accept, RequestAction::join, RequestAction::decline})
        EXPECT_TRUE(app::looksEnabled(*detail->button(action))) << static_cast<int>(action);
}

// Both refusals show the server's message and free the buttons, but they part on what follows: 422
// leaves the record alone, while 409 says it has changed elsewhere and so has it read again.
TEST_F(RequestDetailTest, ARefusedAcceptIsReportedAndAMovedRequestIsReloaded)
{
    auto* detail = showDetail(requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z"));
    detail->accept();
    run();
    transport->respond(HTTPMethod::post, "concourse_requests/1/accept", 422,
                       R"({"error":{"code":"sample_read_only","message":"Sample data is read-only."}})");
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Sample data is read-only."}) << "the sample's lock toast";
    EXPECT_FALSE(detail->accepting());
    EXPECT_TRUE(detail->button(RequestAction::accept)->isEnabledTo(&host));
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "concourse_requests/1").empty()) << "nothing reloaded";

    // Can be sent because the refused accept has ended. One still marked as running would hold
    // this one back.
    detail->accept();
    run();
    transport->respond(HTTPMethod::post, "concourse_requests/1/accept", 409,
                       R"({"error":{"code":"request_moved","message":"Someone answered it already."}})");
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "concourse_requests/1"));
    transport->respond(HTTPMethod::get, "concourse_requests/1", 200,
                       requestJSON(requestFixture(1, DetailState::declined, "2026-03-05T09:00:00Z")));
    run();
    // The Project's list is read again as well. It is left unanswered here, so the declined state
    // checked next comes from the detail's own read.
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17/concourse_requests"));
    EXPECT_EQ(model->store()->concourseRequestDetails().at(1).state, DetailState::declined);
    // Looks at the last toast, as the one from the first refusal may still be there.
    EXPECT_EQ(toastTexts().back(), "Someone answered it already.");
}

TEST_F(RequestDetailTest, JoinAskAndDeclineOpenTheirSheetAndClearTheDecisionWhenItCloses)
{
    auto* detail = showDetail(requestFixture(1, DetailState::toRead, "2026-03-05T09:00:00Z"));
    detail->button(RequestAction::ask)->click();
    // Set within the click, before anything runs, as are the sheet and its title checked below.
    EXPECT_EQ(detail->deciding(), RequestAction::ask);
    auto sheets = detail->findChildren<app::RequestSheetFrame*>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0]->titleLabel()->text(), QStringLiteral("Ask Elena a question"));
    auto* ask = dynamic_cast<app::RequestMessageSheet*>(sheets[0]);
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(ask->hint()->text().endsWith(QStringLiteral("Anyone from Harbour Hotels can answer.")))
        << "the detail's own Project, not yet in the store, names the client";
    // The click comes while the question's sheet is open and must be ignored: the count stays at
    // one, and deciding() is cleared only when that sheet closes.
    detail->button(RequestAction::decline)->click();
    EXPECT_EQ(detail->findChildren<app::RequestSheetFrame*>().size(), 1) << "one sheet at a time";
    sheets[0]->reject();
    EXPECT_EQ(detail->deciding(), std::nullopt);
    // The closed sheet can remain a child of the detail until its deferred delete is sent. It must
    // be gone before the next lookup, which takes the first sheet it finds.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    detail->button(RequestAction::decline)->click();
    EXPECT_EQ(detail->deciding(), RequestAction::decline);
    auto* decline = detail->findChild<app::RequestSheetFrame*>();
    ASSERT_NE(decline, nullptr);
    EXPECT_EQ(decline->titleLabel()->text(), QStringLiteral("Decline with a reason"));
    decline->reject();
}

} // namespace
} // namespace kestrove::test
