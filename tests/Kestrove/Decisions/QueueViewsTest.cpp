/*
 * Checks the views of the decision queue at two levels. Plain functions that choose labels, line
 * counts and shades are called directly, while widgets are shown, sent events, and read back
 * through accessors, accessibility interfaces and the pixels of grabbed pictures. Clicks come back
 * through callbacks and do not move the selection, so the tests play the owner and call setBucket,
 * setSelectedKey or showBatch themselves. Where frames are compared, a hand-driven clock moves the
 * motion. The widget fixture also fails a test during which Qt logged a message.
 */
#include "Kestrove/Decisions/QueueViews.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Decisions/DecisionsTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Async/ManualExecutor.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QEnterEvent>
#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace P = Tokens::Palette;
using app::SegmentBacking;

TEST(QueueRowLook, TheKindLabelNamesTheKnowledgeKindThenTheAskerThenTheInboxKind)
{
    // This item has an agent as asker and a Knowledge item as well. The expected "Decision" shows
    // that the knowledge kind wins over the asker.
    auto both = waitingQuestion("both", 1, "Claude Code");
    both.knowledgeItem = waitingProposal("x", 3, 17).knowledgeItem;
    // An unknown knowledge kind still counts as one: it gets the general "Record entry" and does
    // not fall through to the inbox kind.
    auto unknownKnowledge = waitingProposal("u", 4, 17);
    unknownKnowledge.knowledgeItem->kind = KnowledgeItemKind::unknown;
    auto openQuestion = waitingProposal("o", 5, 17);
    openQuestion.knowledgeItem->kind = KnowledgeItemKind::openQuestion;
    struct Case {
        InboxItem item;
        std::string label;
    };
    // The cases run down the order of precedence: the first three have a Knowledge item, the next
    // two are questions labelled by the agent's name or, without one, by the person's, and the
    // rest have only their inbox kind to go by.
    const std::vector<Case> cases = {
        {both, "Decision"},
        {unknownKnowledge, "Record entry"},
        {openQuestion, "Open question"},
        {waitingQuestion("agent", 2, "Claude Code"), "Claude Code"},
        {waitingQuestion("person", 3, std::nullopt), "Priya Nair"},
        {waitingItem("u", InboxKind::unknown), "Waiting on you"},
        {waitingItem("h", InboxKind::executionHandover), "Taken over"},
        {waitingItem("r", InboxKind::readinessReassessment), "Readiness"},
        {waitingItem("c", InboxKind::confirmation), "Confirmation"},
        {waitingItem("a", InboxKind::assignExecutionOwner), "Execution Owner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.key);
        EXPECT_EQ(app::queueRowKindLabel(c.item), c.label);
    }
    // The meta line is the project's name, a middle dot and the same label as above.
    EXPECT_EQ(app::queueRowMeta(waitingQuestion("agent", 2, "Claude Code")), "Kestrel Vista \u00b7 Claude Code");
}

TEST(QueueRowLook, OnlyAKnowledgeItemWithARealTitleKeepsTheTitleToOneLine)
{
    struct Case {
        const char* name;
        std::optional<std::string> title;
        bool knowledge;
        int lines;
    };
    // A title made of blanks counts as no title, so " \n\t " gives 2 lines just as an absent or
    // empty one does. One line is kept for a Knowledge item whose title has something to read.
    for (const auto& c : std::vector<Case>{{"a title", "Keep screenshots", true, 1},
                                           {"no title", std::nullopt, true, 2},
                                           {"an empty title", "", true, 2},
                                           {"spaces and newlines", " \n\t ", true, 2},
                                           {"no Knowledge item", std::nullopt, false, 2}}) {
        SCOPED_TRACE(c.name);
        auto item = c.knowledge ? waitingProposal("p", 1, 17) : waitingItem("r", InboxKind::review);
        // The review item has no Knowledge item to write a title into, so its case leaves the
        // title unset and gets 2 lines.
        if (item.knowledgeItem) item.knowledgeItem->title = c.title;
        EXPECT_EQ(app::queueRowTitleLines(item), c.lines);
    }
}

TEST(BucketPickerLook, TheSelectedSegmentKeepsItsPillAndInkUnderThePointer)
{
    struct Case {
        bool selected, hovered;
        bool semibold;
        ThemedColor title, count;
        SegmentBacking backing;
    };
    // The two selected cases expect the same look, so hovering changes nothing there. On an
    // unselected segment it lifts the title from text2 to text1 and adds the wash, while the count
    // stays at text3.
    for (const auto& c : std::vector<Case>{{true, true, true, P::text1, P::text2, SegmentBacking::raised},
                                           {true, false, true, P::text1, P::text2, SegmentBacking::raised},
                                           {false, true, false, P::text1, P::text3, SegmentBacking::wash},
                                           {false, false, false, P::text2, P::text3, SegmentBacking::none}}) {
        SCOPED_TRACE(std::to_string(c.selected) + std::to_string(c.hovered));
        const auto look = app::bucketSegmentLook(InboxBucket::review, 0, c.selected, c.hovered);
        EXPECT_EQ(look.semibold, c.semibold);
        EXPECT_EQ(look.titleColour, c.title);
        EXPECT_EQ(look.countColour, c.count);
        EXPECT_EQ(look.backing, c.backing);
        EXPECT_EQ(look.title, "Review");
        EXPECT_EQ(look.count, "0") << "an empty bucket still shows its 0";
        EXPECT_EQ(look.accessibleName, "Review, 0");
    }
}

TEST(BucketPickerLook, AMoveBetweenNeighboursEndsOnTheNewSegmentInEitherOrder)
{
    using B = InboxBucket;
    // The function takes the bucket hovered so far, the segment the event is for, and whether the
    // pointer entered it. It returns the new hovered bucket and keeps no state, so calls can be
    // nested to play a sequence of events.
    const auto hover = app::bucketPickerHover;
    EXPECT_EQ(hover(std::nullopt, B::decide, true), B::decide);
    EXPECT_EQ(hover(B::decide, B::decide, false), std::nullopt);
    // Leave first, then enter.
    EXPECT_EQ(hover(hover(B::decide, B::decide, false), B::review, true), B::review);
    // Enter first, then the late leave of the old segment.
    EXPECT_EQ(hover(hover(B::decide, B::review, true), B::decide, false), B::review);
}

class QueueViewsTest : public ::testing::Test {
protected:
    QtMessageGuard qtMessages;
    void TearDown() override
    {
        // Widgets given to deleteLater are destroyed first, so that messages logged while they go
        // are counted too. The messages are then taken and must be none.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

TEST_F(QueueViewsTest, ThePickerReportsEveryClickAndFollowsThePointer)
{
    std::vector<InboxBucket> picked;
    // Only answer has a count other than 0, so the "Answer, 3" read below must have come from this
    // callback for that very segment.
    app::BucketPicker picker(
        InboxBucket::decide, [](InboxBucket bucket) { return bucket == InboxBucket::answer ? 3 : 0; },
        [&picked](InboxBucket bucket) { picked.push_back(bucket); });
    picker.show();
    picker.segment(InboxBucket::decide)->click();
    picker.segment(InboxBucket::answer)->click();
    EXPECT_EQ(picked, (std::vector<InboxBucket>{InboxBucket::decide, InboxBucket::answer}))
        << "the owner decides; the selected segment still reports";
    // Two clicks were reported and the bucket is still decide: the picker moves when its owner
    // calls setBucket, not on the click itself.
    EXPECT_EQ(picker.bucket(), InboxBucket::decide);
    EXPECT_EQ(picker.segment(InboxBucket::answer)->accessibleName(), QStringLiteral("Answer, 3"));
    // A widget without an accessibility interface counts as not selected, so the check fails
    // plainly instead of dereferencing null.
    const auto selectedToAssistance = [](QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible && accessible->state().selected;
    };
    EXPECT_TRUE(selectedToAssistance(picker.segment(InboxBucket::decide)));
    EXPECT_FALSE(selectedToAssistance(picker.segment(InboxBucket::answer)));

    // The pointer's wash fades in on the release motion.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(picker.segment(InboxBucket::review), &enter);
    EXPECT_EQ(picker.look(InboxBucket::review).backing, SegmentBacking::wash);
    // Exactly one motion of 120 ms runs on the segment. Stepping the motions to their end then
    // leaves none running anywhere in the picker.
    EXPECT_EQ(runningDurations(*picker.segment(InboxBucket::review)), std::vector<int>{120});
    stepMotions(picker, 1);
    EXPECT_TRUE(runningDurations(picker).empty());
    // The pointer still counts as being over review. Selecting it must turn its wash into the
    // raised backing, and decide must give its own backing up.
    picker.setBucket(InboxBucket::review, &app::Animation::brisk());
    EXPECT_EQ(picker.look(InboxBucket::review).backing, SegmentBacking::raised);
    EXPECT_EQ(picker.look(InboxBucket::decide).backing, SegmentBacking::none);
}

// The keyboard switches buckets as the pointer does: Tab goes from segment to segment and Space
// reports the one it is on.
TEST_F(QueueViewsTest, TabReachesEverySegmentAndSpaceReportsIt)
{
    std::vector<InboxBucket> picked;
    app::BucketPicker picker(
        InboxBucket::decide, [](InboxBucket) { return 1; }, [&picked](InboxBucket bucket) { picked.push_back(bucket); });
    picker.show();
    // Qt gives keyboard focus to widgets of the active window, so without this the focus check
    // below could fail.
    QApplication::setActiveWindow(&picker);
    picker.segment(InboxBucket::decide)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picker.segment(InboxBucket::decide)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, picker.segment(InboxBucket::decide));
    // Either neighbour is accepted: the test asks that Tab leaves the first segment for another
    // one, not which comes next.
    ASSERT_TRUE(next == picker.segment(InboxBucket::review) || next == picker.segment(InboxBucket::answer));
    QTest::keyClick(next, Qt::Key_Space);
    ASSERT_EQ(picked.size(), 1u);
    // The reported bucket is turned back into its segment, so the check holds whichever one Tab
    // reached.
    EXPECT_EQ(picker.segment(picked.front()), next);
}

// The pill slides from the segment left to the one taken, never drawn at the new one before it
// gets there; under Reduce Motion it is drawn under the one taken from the first frame, and never
// over the segment left or the one between. Either way the two segments' words cross over to their
// new weights and shades with it.
TEST_F(QueueViewsTest, ThePillSlidesFromTheSegmentItLeavesOrIsThereAtOnceUnderReduceMotion)
{
    using namespace std::chrono_literals;
    // Time on this clock passes only through playFrame, so grabs made between two frames see the
    // same moment.
    ManualExecutor clock;
    AnimationClock animations{clock};
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        // The setting lives for one pass of the loop and is made before the picker, so the picker
        // is built and changed under it.
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        app::BucketPicker picker(InboxBucket::decide, [](InboxBucket) { return 2; }, [](InboxBucket) {});
        picker.resize(360, 32);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        // Inside each segment's pill, clear of its words.
        const auto inside = [&picker](InboxBucket bucket) {
            // Two pixels in from the left edge at mid height is inside the pill but left of the
            // words, so fading text cannot alter the colour sampled here.
            const QRect frame = picker.segment(bucket)->geometry();
            return QPoint(frame.left() + 2, frame.center().y());
        };
        const QImage before = picker.grab().toImage();
        // Both reference colours come from the picker's own first picture. They have to differ, or
        // the comparisons below would pass without telling a pill from an empty segment.
        const QColor pill = before.pixelColor(inside(InboxBucket::decide));
        const QColor bare = before.pixelColor(inside(InboxBucket::answer));
        ASSERT_NE(pill, bare);

        picker.setBucket(InboxBucket::answer, &app::Animation::brisk());
        EXPECT_NE(app::fadingTextOf(*picker.segment(InboxBucket::decide)), nullptr) << "the words left cross over";
        EXPECT_NE(app::fadingTextOf(*picker.segment(InboxBucket::answer)), nullptr) << "the words taken cross over";
        EXPECT_EQ(app::fadingTextOf(*picker.segment(InboxBucket::review)), nullptr) << "the segment between stays";
        // No frame has been played since setBucket, so this is the very start of the change: with
        // motion the pill is still at decide, without it already at answer.
        const QImage first = picker.grab().toImage();
        EXPECT_EQ(first.pixelColor(inside(InboxBucket::decide)), reduce ? bare : pill);
        EXPECT_EQ(first.pixelColor(inside(InboxBucket::answer)), reduce ? pill : bare);
        bool crossedBetween = false;
        // Thirty frames of 16 ms make 480 ms, by which time the slide must be over, as the last
        // picture checks.
        for (int frame = 0; frame < 30; ++frame) {
            SCOPED_TRACE(frame);
            playFrame(clock, animations, 16ms);
            const QImage now = picker.grab().toImage();
            if (now.pixelColor(inside(InboxBucket::review)) != bare) crossedBetween = true;
            // While the pill slides, its place depends on the curve, so with motion a frame is
            // only asked whether the pill touched the segment between. Under Reduce Motion both
            // ends must be right in each frame.
            if (!reduce) continue;
            EXPECT_EQ(now.pixelColor(inside(InboxBucket::decide)), bare) << "nothing of the pill stays behind";
            EXPECT_EQ(now.pixelColor(inside(InboxBucket::answer)), pill) << "the pill stands where it was drawn";
        }
        // Review lies between the two ends, so a real slide has to colour its sample point at some
        // frame, and a pill placed at once must not.
        EXPECT_EQ(crossedBetween, !reduce) << "the pill slides over the segment between only with motion";
        const QImage last = picker.grab().toImage();
        EXPECT_EQ(last.pixelColor(inside(InboxBucket::decide)), bare);
        EXPECT_EQ(last.pixelColor(inside(InboxBucket::answer)), pill);
    }
}

TEST(QueueDayLabel, ADayLabelIsReadAsAHeadingInItsOwnerWords)
{
    // The label shows capitals, but the name read aloud keeps the words as given, since some
    // screen readers spell out capitals.
    app::DayLabel label("Yesterday");
    EXPECT_EQ(label.text(), QStringLiteral("YESTERDAY"));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&label);
    EXPECT_EQ(read->role(), QAccessible::Heading);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Yesterday"));
}

TEST_F(QueueViewsTest, ABatchCardSelectsByKeyAndLeavesAcceptingToItsOwner)
{
    InboxBatch batch;
    batch.id = "batch-p1-task-17";
    batch.title = "Let clients attach screenshots";
    batch.project = decisionsProject();
    // The items stand as p2, p1, so rows()[1] is the row of p1. The test reaches that row both by
    // place and by key.
    batch.items = {waitingProposal("p2", 22, 17), waitingProposal("p1", 21, 17)};
    std::vector<std::string> chosen;
    std::vector<std::size_t> accepted;
    // The starting key matches neither item, which has to leave both rows unselected and not fall
    // back to the first.
    app::BatchCard card(
        batch, std::string("nobody"), nullptr, [&chosen](std::string key) { chosen.push_back(std::move(key)); },
        [&accepted](const InboxBatch& shown) { accepted.push_back(shown.items.size()); });
    card.show();
    ASSERT_EQ(card.rows().size(), 2u);
    EXPECT_FALSE(card.rows()[0]->selected()) << "a key that names no item selects no row";
    EXPECT_FALSE(card.rows()[1]->selected());

    card.rows()[1]->click();
    // The click on the line before only reported "p1". The row becomes selected through this call,
    // as it would when an owner answers the click.
    card.setSelectedKey("p1");
    EXPECT_TRUE(card.row("p1")->selected());
    card.rows()[1]->click();
    EXPECT_EQ(chosen, (std::vector<std::string>{"p1", "p1"})) << "the selected row still reports its click";

    card.acceptAllButton()->click();
    // The callback notes how many items the batch it was given holds, so the 2 here and the 3 at
    // the end tell which version of the batch was handed over.
    EXPECT_EQ(accepted, std::vector<std::size_t>{2});
    EXPECT_EQ(card.acceptAllButton()->text(), QStringLiteral("Accept all"));
    EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("batchSummary"))->property("text").toString(),
              QStringLiteral("Kestrel Vista \u00b7 2 decisions"));
    // The card is heard as a group named by its title and summary, said once; its "Accept all" and
    // rows stand in it, told apart from another card's by the group they are in.
    const auto heardAs = [&card](const QString& name) {
        const auto read = accessibleRead(card);
        EXPECT_EQ(read.role, QAccessible::Grouping);
        EXPECT_EQ(read.name, name);
        EXPECT_TRUE(accessibleRead(*card.findChild<QWidget*>(QStringLiteral("batchTitle"))).hidden);
        EXPECT_TRUE(accessibleRead(*card.findChild<QWidget*>(QStringLiteral("batchSummary"))).hidden);
        EXPECT_FALSE(accessibleRead(*card.acceptAllButton()).hidden);
    };
    heardAs(QStringLiteral("Let clients attach screenshots, Kestrel Vista, 2 decisions"));

    // A newer record of the batch shows in the same card: its rows stay by key, a new one comes in,
    // and "Accept all" takes the batch as it is now.
    app::RowButton* kept = card.row("p1");
    auto* acceptAll = card.acceptAllButton();
    batch.title = "Let clients attach screenshots and logs";
    // The new item goes in front, which moves p1 from index 1 to index 2. Rows matched by place
    // would hand its widget to another item, while rows matched by key keep it.
    batch.items.insert(batch.items.begin(), waitingProposal("p3", 23, 17));
    batch.items.back().title = "Proposal 21, reworded";
    card.showBatch(batch, std::string("p1"));
    // Widgets the update gave to deleteLater are destroyed now, so a row used after its removal
    // would show up in the checks below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(card.rows().size(), 3u);
    EXPECT_EQ(card.row("p1"), kept);
    EXPECT_TRUE(kept->selected());
    EXPECT_EQ(kept->accessibleName(), QStringLiteral("Proposal 21, reworded"));
    EXPECT_EQ(card.rows()[0], card.row("p3"));
    EXPECT_EQ(card.findChild<app::LimitedLines*>(QStringLiteral("batchTitle"))->text(),
              QStringLiteral("Let clients attach screenshots and logs"));
    EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("batchSummary"))->property("text").toString(),
              QStringLiteral("Kestrel Vista \u00b7 3 decisions"));
    heardAs(QStringLiteral("Let clients attach screenshots and logs, Kestrel Vista, 3 decisions"));
    ASSERT_EQ(card.acceptAllButton(), acceptAll);
    // The button is the one made for the first batch, yet it must hand over three items, so the
    // card may not hold on to the batch it was built with.
    acceptAll->click();
    EXPECT_EQ(accepted, (std::vector<std::size_t>{2, 3}));
}

// A title that takes another line grows the card on its curve: the line under the header is drawn
// where the rows it stands over are drawn, gliding down with them, never ahead of them.
TEST_F(QueueViewsTest, TheLineUnderABatchsHeaderGlidesWithTheRowsBelowIt)
{
    using namespace std::chrono_literals;
    ManualExecutor clock;
    AnimationClock animations{clock};
    app::ManualReduceMotion still(false, QApplication::instance());
    InboxBatch batch;
    batch.id = "batch-p1-task-17";
    batch.title = "Screenshots";
    batch.project = decisionsProject();
    batch.items = {waitingProposal("p1", 21, 17)};
    QWidget queue;
    auto* stack = new QVBoxLayout(&queue);
    // The queue owns the card as its parent and deletes it. Both callbacks are empty because this
    // test clicks nothing.
    auto& card = *new app::BatchCard(batch, std::nullopt, nullptr, {}, {}, &queue);
    stack->addWidget(&card);
    // The stretch takes the height left over in the queue, so the card stays at its own height and
    // can grow when its title wraps.
    stack->addStretch(1);
    queue.resize(360, 600);
    queue.show();
    QCoreApplication::processEvents();
    auto* divider = card.findChild<QWidget*>(QStringLiteral("batchDivider"));
    ASSERT_TRUE(divider);
    const int x = card.width() / 2;
    const int before = divider->mapTo(&card, QPoint(0, 0)).y();
    const QImage first = card.grab().toImage();
    // The line's colour is read from the picture before the change and compared with a point 2
    // pixels above it, so finding that colour later means finding the line.
    const QRgb line = first.pixel(x, before);
    ASSERT_NE(line, first.pixel(x, before - 2)) << "the line stands out from the card";

    // At a width of 360 this title needs more lines than "Screenshots" did, which pushes the
    // divider and the rows further down.
    batch.title = "Let clients attach screenshots, logs and the recordings of their screen to every request";
    card.showBatch(batch, std::nullopt);
    playFrame(clock, animations, 16ms);
    // The layout gives the divider its end place at once, and the motion draws it shifted by an
    // offset that shrinks to nothing. With an end place of 60 and an offset of -12, for example,
    // the line is drawn at 48.
    const int at = divider->mapTo(&card, QPoint(0, 0)).y();
    const int drawn = at + qRound(app::motionLookOf(*divider).offset.y());
    // After one frame the line must still be at least 4 pixels short of its end place. Otherwise
    // the two points sampled next would be too close to tell apart.
    ASSERT_LE(drawn, at - 4) << "the header grows on its curve";
    const QImage midway = card.grab().toImage();
    EXPECT_EQ(midway.pixel(x, drawn), line) << "the line is drawn where the rows below it are";
    EXPECT_NE(midway.pixel(x, at), line) << "and not at its end place ahead of them";

    // Forty more frames of 16 ms give the glide 640 ms to finish. The line is then expected at its
    // layout position, with no offset added.
    for (int frame = 0; frame < 40; ++frame) playFrame(clock, animations, 16ms);
    EXPECT_EQ(card.grab().toImage().pixel(x, divider->mapTo(&card, QPoint(0, 0)).y()), line);
}

TEST_F(QueueViewsTest, ARowShowsItsItemAndReportsClicks)
{
    int clicks = 0;
    auto item = waitingQuestion("q", 4, "Claude Code");
    item.title = "Keep screenshots after a request closes?";
    app::QueueRow row(item, false, nullptr, [&clicks] { ++clicks; });
    row.resize(360, row.sizeHint().height());
    row.show();
    EXPECT_EQ(row.metaLabel()->text(), QStringLiteral("Kestrel Vista \u00b7 Claude Code"));
    // Title and meta line are joined into one name. This title ends with a question mark, so a
    // space alone follows it.
    EXPECT_EQ(row.button()->accessibleName(),
              QStringLiteral("Keep screenshots after a request closes? Kestrel Vista \u00b7 Claude Code"))
        << "no comma after the title's own stop";
    EXPECT_EQ(row.metaLabel()->colour(), P::text3);
    // Selecting the row changes what is seen and what is announced together: the meta line goes
    // from text3 to text2, and the accessible state becomes selected.
    row.setSelected(true);
    EXPECT_TRUE(row.button()->selected());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row.button());
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().selected) << "the selected row is announced so";
    // An item of the queue, not a radio button whose neighbours are all heard "not checked".
    EXPECT_EQ(accessible->role(), QAccessible::ListItem);
    EXPECT_FALSE(accessible->state().checkable);
    EXPECT_EQ(row.metaLabel()->colour(), P::text2);
    row.button()->click();
    // A press through the accessibility interface has to reach the same callback as a click, which
    // makes two reports in all.
    accessiblePress(*row.button());
    EXPECT_EQ(clicks, 2);
}

// A title as wide as the row in one weight and not in the other: the selection that comes and goes
// leaves it on the same lines, so the row keeps its height and the row below stays where it is.
TEST_F(QueueViewsTest, ASelectionThatComesOrGoesNeverRewrapsTheRowsTitle)
{
    auto item = waitingItem("r", InboxKind::review);
    item.title = "Confirm the export keeps every screenshot of the request";
    const QString title = QString::fromStdString(item.title);
    // The same title is measured in both weights at the row's size. The gap between the two widths
    // is what the test uses, so it stops if the installed font leaves less than about 4 pixels.
    const double medium = app::textAdvance(app::systemFont(13.5, QFont::Medium), title);
    const double semibold = app::textAdvance(app::systemFont(13.5, QFont::DemiBold), title);
    ASSERT_GT(semibold - medium, 4) << "the weights wrap apart between these widths";

    ManualExecutor executor;
    QWidget window;
    auto* row = new app::QueueRow(item, false, nullptr, {}, &window);
    QWidget* below = withNeighbourBelow(window, *row, 24);
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    // The title's room lies between the two widths.
    const int inset = window.width() - row->titleView()->width();
    // With widths of 380 and 390, for example, the title gets 385 pixels: enough for one line in
    // the medium weight, too little in the semibold one.
    window.resize(inset + static_cast<int>((medium + semibold) / 2), 300);
    QCoreApplication::processEvents();
    // Height and neighbour position are taken after the resize has been processed, since they are
    // the reference for both changes below.
    const int height = row->height();
    const int top = below->y();
    // The row is selected and then deselected again, so both directions of the weight change are
    // covered.
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        // The change is watched while it runs, and the list of what was noticed must be empty. A
        // jump that had settled again by the end would escape the checks of the final geometry
        // below.
        EXPECT_EQ(watchChange(window, executor, [row, selected] { row->setSelected(selected); }),
                  std::vector<std::string>{});
        EXPECT_EQ(row->button()->selected(), selected);
        EXPECT_EQ(row->height(), height);
        EXPECT_EQ(below->y(), top);
        // Two lines are expected in both states, although the unselected weight would fit on one.
        // The room is therefore always reckoned for the wider weight, and that is what keeps the
        // height steady.
        EXPECT_EQ(row->titleView()->layOut(row->titleView()->width()).size(), 2u);
    }
}

} // namespace
} // namespace kestrove::test
