/*
 * Builds question lists in memory, shows them through TaskDiscussion or a lone QuestionRow, and
 * checks which parts are visible, what is drawn on the way, where the keyboard goes and what a
 * screen reader hears. The view tests hand a changed task to setTask and check that a question
 * with the same id keeps its row; the row tests press buttons, then answer the recorded request
 * and let the executor run on. Motion is stepped by the tests, either to a fraction of its curve
 * or by frames of 16 ms, so most looks fall at a known moment. The composer is a slot shared by
 * the whole process, which the fixture empties around each test.
 */
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/TaskPage/AnswerRow.h"
#include "Kestrove/TaskPage/AuthorLine.h"
#include "Kestrove/TaskPage/QuestionRow.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "Kestrove/Controls/Motion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/PicturedPart.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Platform/AccessibilityAudit.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace kestrove::test {
namespace {

using app::QuestionRow;
using app::TaskDiscussion;

// KV-42 with the discussion given.
TaskDetail discussedTask(std::vector<TaskQuestion> questions, std::optional<bool> canAsk = true)
{
    // The base task carries everything else, its id included, so two tasks made here count as the
    // same task and differ only in questions and the right to ask.
    auto task = sectionsTask();
    task.questions = std::move(questions);
    task.permissions.canAsk = canAsk;
    return task;
}

// Every closed question gets the same first date, so two of them differ only in id and in the time
// they were answered, which is what sorts the latest from the earlier ones.
TaskQuestion closedQuestion(std::int64_t id, std::string_view answered)
{
    auto q = sectionsQuestion(id, QuestionStatus::answered, "2026-03-01T08:00:00Z");
    q.answeredAt = sectionsAt(answered);
    return q;
}

// The server's Task after an operation on question 88, bent as the test needs.
std::string answeredTaskBody(const std::function<void(nlohmann::json&)>& bend = {})
{
    // The bend gets the fixture's first question by reference and edits it in place before the
    // body is written out. With no bend the fixture goes out as it is; the check is needed because
    // calling an empty std::function throws.
    auto task = taskDetailFixture();
    if (bend) bend(task["questions"][0]);
    return nlohmann::json{{"task", task}}.dump();
}

// Adds to the section fixture a clean composer slot and a way to type an answer. A test that needs
// a composer installs it itself, before it makes the view or row that should offer it.
class TaskDiscussionTest : public TaskSectionsTest {
protected:
    // An app made by an earlier test of the run leaves its composer installed.
    void SetUp() override
    {
        // The base sets up first and the slot is emptied after it, so each test body starts
        // without a composer.
        TaskSectionsTest::SetUp();
        app::DiscussionSlots::installed() = {};
    }
    void TearDown() override
    {
        // A test's composer may hold references to locals of its body, which are gone by now.
        // Replacing the slots drops it without calling it, before the base takes the rest down.
        app::DiscussionSlots::installed() = {};
        TaskSectionsTest::TearDown();
    }

    // Expects the answer field to be open already. The text goes in at the cursor, so a second
    // call adds to the draft and doesn't replace it.
    void typeAnswer(QuestionRow& row, const QString& text)
    {
        // The focus comes first because the row tells a field being typed in from one that only
        // holds text; the sending test asserts that state right after this call.
        row.answerField()->textEdit()->setFocus();
        row.answerField()->textEdit()->insertPlainText(text);
    }
};

TEST_F(TaskDiscussionTest, HidesItselfWithoutADiscussionToShow)
{
    // The views are children of the host and go with it. isVisibleTo(&host) asks whether a view
    // would show with its host, so the result doesn't hang on the window being on the screen.
    QWidget host;
    auto* view = new TaskDiscussion(*model, discussedTask({}, false), &host);
    host.show();
    EXPECT_FALSE(view->isVisibleTo(&host));
    // The right to ask alone isn't enough: the composer slot is still empty here, so there would
    // be nothing under the heading.
    view->setTask(discussedTask({}, true));
    EXPECT_FALSE(view->isVisibleTo(&host)) << "no heading over an empty place while no composer is plugged in";

    // A bare widget is enough of a composer, since only its presence counts here. A new view is
    // made after it is installed, as the first one was built while the slot was empty.
    app::DiscussionSlots::installed().composer = [](app::AppModel&, const TaskDetail&,
                                                    const std::optional<TaskQuestion>&, std::function<void()>,
                                                    QWidget* parent) -> QWidget* { return new QWidget(parent); };
    auto* asking = new TaskDiscussion(*model, discussedTask({}, true), &host);
    EXPECT_TRUE(asking->isVisibleTo(&host)) << "the right to ask shows the heading and the composer";
    EXPECT_TRUE(asking->rows().empty());
    // An absent list isn't an empty one: with the same right and the same composer, an empty list
    // shows the section and an absent one hides it.
    auto absent = discussedTask({});
    absent.questions.reset();
    asking->setTask(absent);
    EXPECT_FALSE(asking->isVisibleTo(&host));
}

// Without a composer the section shows only while it holds a question: in the room its page plays,
// it comes with its first question and goes with its last. The last is seen fading where it stood,
// drawn as it was, the heading fades in with the first, and what follows glides.
TEST_F(TaskDiscussionTest, WithoutAComposerTheSectionComesAndGoesWithItsQuestions)
{
    const auto question = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    struct Change {
        const char* what;
        std::optional<bool> canAsk;
        // Tells which end of the change holds the question: true starts with one and ends with
        // none, false starts empty and ends with one.
        bool goes;
    };
    const std::vector<Change> changes{
        {"the last question, without the right to ask", false, true},
        {"the last question, with no composer plugged in", true, true},
        {"the first question", false, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::vector<TaskQuestion> one{question};
        QWidget window;
        window.resize(600, 900);
        auto* view = new TaskDiscussion(*model, discussedTask(change.goes ? one : std::vector<TaskQuestion>{}, change.canAsk),
                                        &window);
        QWidget* below = withNeighbourBelow(window, *view, 40);
        // The Task page's block plays the room of its sections.
        new app::LayoutMotion(window);
        window.show();
        QApplication::processEvents();
        // Whatever the first showing started is brought to its end here, so the frames watched
        // below belong to setTask alone.
        stepMotions(window, 1);
        QApplication::processEvents();
        ASSERT_EQ(view->isVisibleTo(&window), change.goes);
        // A guarded pointer, because the row may be deleted while the frames are still being
        // watched; it then reads as null and doesn't dangle.
        const QPointer<QWidget> going = change.goes ? view->rows().front() : nullptr;
        QImage was;
        QRect stood;
        if (change.goes) {
            // Picture and place are taken before the change, as the row can't be asked for them
            // once it has left. The picture must hold some drawing, or looking for it in later
            // frames would prove nothing.
            was = app::partPicture(*going).toImage();
            ASSERT_TRUE(drawsSomething(was));
            stood = QRect(going->mapTo(&window, QPoint()), going->size());
        }
        auto* heading = view->findChild<QWidget*>(QStringLiteral("discussionTitle"));
        std::vector<double> goingSeen;
        std::vector<double> headingSeen;
        std::vector<double> belowPath;
        const auto found = watchChange(
            window, *executor,
            [&] { view->setTask(discussedTask(change.goes ? std::vector<TaskQuestion>{} : one, change.canAsk)); },
            [&] {
                if (change.goes) goingSeen.push_back(opacitySeenGoing(window, going, was, stood));
                // A hidden heading counts as 0 and a shown one as its opacity times 100, so 0.3
                // enters as 30. That puts the fade on a scale like the pixel positions that
                // glidesAlong gets for the neighbour below.
                headingSeen.push_back(heading->isVisible() ? 100 * drawnOpacity(*heading) : 0);
                belowPath.push_back(drawnTopIn(*below, window));
            });
        // The watcher returns its findings as text, so an empty list means that no frame of the
        // change was objected to.
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_EQ(view->isVisibleTo(&window), !change.goes);
        // One frame between 0.2 and 0.8 is enough: a row that vanished at once would give only
        // values near 1 and near 0.
        if (change.goes)
            EXPECT_TRUE(std::any_of(goingSeen.begin(), goingSeen.end(), [](double seen) { return seen > 0.2 && seen < 0.8; }))
                << "seen fading where it stood: " << ::testing::PrintToString(goingSeen);
        else
            EXPECT_TRUE(glidesAlong(headingSeen)) << ::testing::PrintToString(headingSeen);
        EXPECT_TRUE(glidesAlong(belowPath)) << ::testing::PrintToString(belowPath);
    }
}

TEST_F(TaskDiscussionTest, TheToggleUnfoldsEarlierQuestionsUntilAnotherTaskShows)
{
    QWidget host;
    // Of the two answered questions, number 2 was answered last and stays in sight with the open
    // number 3. Number 1 is folded away, which gives two rows and a toggle that counts one.
    const auto task = discussedTask({closedQuestion(1, "2026-03-02T08:00:00Z"), closedQuestion(2, "2026-03-03T08:00:00Z"),
                                     sectionsQuestion(3, QuestionStatus::open, "2026-03-04T08:00:00Z")});
    auto* view = new TaskDiscussion(*model, task, &host);
    host.show();
    ASSERT_NE(view->foldToggle(), nullptr);
    EXPECT_EQ(view->foldToggle()->text(), QStringLiteral("1 earlier answered question"));
    EXPECT_EQ(view->rows().size(), 2U);
    view->foldToggle()->click();
    // Its chevron turns a quarter with the list's 0.26 s animation.
    const auto* chevron = view->foldToggle()->findChild<app::DisclosureChevron*>();
    ASSERT_NE(chevron, nullptr);
    int turns = 0;
    // Only animations directly under the chevron count, and only one without a name that is
    // running and lasts 260 ms. Each match adds 1, so a second turn started by the same click
    // would show as 2.
    for (auto* running : chevron->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly))
        turns += running->objectName().isEmpty() && running->state() == QAbstractAnimation::Running &&
                 running->totalDuration() == 260;
    EXPECT_EQ(turns, 1);
    stepMotions(host, 1);
    ASSERT_EQ(view->rows().size(), 3U);
    // The unfolded question is appended after the rows already shown, so the last row is the
    // earlier answer, number 1.
    EXPECT_EQ(view->rows().back()->question().id, 1);
    EXPECT_EQ(accessibleRead(*view->foldToggle()).value, QStringLiteral("Shown"));
    EXPECT_TRUE(accessibleRead(*view->foldToggle()).description.isEmpty());

    // The same Task with a changed question keeps the fold open.
    auto changed = task;
    (*changed.questions)[2].body = "Changed";
    // The id is unchanged and only the open question's text differs, so the view treats this as
    // news about the task it already shows.
    view->setTask(changed);
    EXPECT_TRUE(view->showsFolded());
    auto other = task;
    // The questions stay the same and only the id changes, so it is the id alone that closes the
    // fold and brings the rows back from three to two.
    other.id = 4300;
    view->setTask(other);
    EXPECT_FALSE(view->showsFolded());
    EXPECT_EQ(view->rows().size(), 2U);
}

TEST_F(TaskDiscussionTest, TheAnswerFieldFadesInAndOutAndAnAnsweredRowDimsOnTheCurve)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    QWidget host;
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    auto* view = new TaskDiscussion(*model, discussedTask({open}), &host);
    (new QVBoxLayout(&host))->addWidget(view);
    // A set size gives the rows room to be laid out, so the box has a real geometry to compare
    // with its leaving picture later.
    host.resize(600, 700);
    host.show();
    // A turn of the event loop: shown and laid out, as the user sees it before pressing Answer.
    QApplication::sendPostedEvents();
    auto* row = view->rows().at(0);
    row->answerButton()->click();
    ASSERT_TRUE(row->answerBox()->isVisibleTo(row));
    EXPECT_EQ(app::motionLookOf(*row->answerBox()), (app::MotionLook{0, QPointF(0, -4)})) << "from 4 points above";
    // The length is counted and the whole list isn't compared, since other motions may run on the
    // box at the same time; exactly one of them must last 180 ms.
    const auto lengths = runningDurations(*row->answerBox());
    EXPECT_EQ(std::count(lengths.begin(), lengths.end(), 180), 1);
    stepMotions(host, 0.5);
    // Halfway in time the box must be strictly between its start at -4 and its rest at 0. Either
    // end value would mean that it jumped.
    EXPECT_GT(app::motionLookOf(*row->answerBox()).offset.y(), -4);
    EXPECT_LT(app::motionLookOf(*row->answerBox()).offset.y(), 0);
    stepMotions(host, 1);
    QApplication::processEvents();
    EXPECT_EQ(app::motionLookOf(*row->answerBox()), app::MotionLook{});

    // Read while the field is at rest and before Cancel, because the closed box no longer tells
    // where it stood.
    const QRect boxStood = row->answerBox()->geometry();
    row->cancelButton()->click();
    // The real field is hidden at once and only a picture of it goes on fading. From here on the
    // motion has to be read from the picture, not from answerBox().
    EXPECT_FALSE(row->answerBox()->isVisibleTo(row));
    QPointer<QWidget> boxGoing = leavingPicture(*row);
    ASSERT_TRUE(boxGoing) << "the field fades out where it stood";
    EXPECT_EQ(boxGoing->geometry(), boxStood);
    stepMotions(host, 0.5);
    // At half the way the picture must still exist; it is deleted only when its motion is over.
    ASSERT_TRUE(boxGoing);
    EXPECT_LT(app::motionLookOf(*boxGoing).offset.y(), 0) << "going back up";
    EXPECT_GT(app::motionLookOf(*boxGoing).offset.y(), -4);
    EXPECT_TRUE(goneAfterMotions(host, boxGoing));

    // Answered, the row dims to 55 % over 0.18 s.
    auto* dimming = row->findChild<QGraphicsOpacityEffect*>();
    ASSERT_TRUE(dimming);
    // The id is still 88, so the view updates the row it has. That keeps both the row and the
    // effect found in it valid for the looks below.
    view->setTask(discussedTask({closedQuestion(88, "2026-03-05T08:00:00Z")}));
    ASSERT_EQ(view->rows().at(0), row);
    // The row's look names its goal at once, while the effect is still travelling there: 0.55 here
    // already, and a value between 0.55 and 1 at the half step.
    EXPECT_EQ(row->look().opacity, 0.55);
    EXPECT_EQ(runningDurations(*dimming), std::vector<int>{180});
    stepMotions(host, 0.5);
    EXPECT_GT(dimming->opacity(), 0.55);
    EXPECT_LT(dimming->opacity(), 1);
    stepMotions(host, 1);
    EXPECT_DOUBLE_EQ(dimming->opacity(), 0.55);
    // The effect has to stay enabled at rest, because it is what keeps drawing the row at 55 %; a
    // disabled one would show it at full strength.
    EXPECT_TRUE(dimming->isEnabled());
}

// A row's dimming follows whether its question still asks for an answer, so Reduce Motion leaves
// its curve as it is: an answered row dims over 0.18 s on the app's strong ease-out.
TEST_F(TaskDiscussionTest, UnderReduceMotionAnAnsweredRowStillDimsOnItsCurve)
{
    // Set before the view is made, so that the row's first look and its later change both happen
    // under Reduce Motion.
    app::ManualReduceMotion reduce(true, QApplication::instance());
    QWidget host;
    auto* view = new TaskDiscussion(*model, discussedTask({sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z")}),
                                    &host);
    (new QVBoxLayout(&host))->addWidget(view);
    host.resize(600, 700);
    host.show();
    QApplication::sendPostedEvents();
    auto* row = view->rows().at(0);
    view->setTask(discussedTask({closedQuestion(88, "2026-03-05T08:00:00Z")}));
    // The effect is looked up in this row below, so the row has to be the one that was dimmed and
    // not a fresh one.
    ASSERT_EQ(view->rows().at(0), row);
    auto* dimming = row->findChild<QGraphicsOpacityEffect*>();
    ASSERT_TRUE(dimming);
    EXPECT_EQ(runningDurations(*dimming), std::vector<int>{180});
    stepMotions(host, 0.5);
    // The opacity goes from 1 to 0.55, a way of 0.45, and the curve says how much of it is
    // covered. A straight line would stand at 0.775 at half the time; the strong ease-out is
    // further along by then.
    EXPECT_NEAR(dimming->opacity(), 1 - 0.45 * Tokens::Motion::easeOutStrong.value(0.5), 0.01);
    stepMotions(host, 1);
    EXPECT_DOUBLE_EQ(dimming->opacity(), 0.55);
}

// Under Reduce Motion what follows the question's record keeps its curve and leaves out only its
// moves: a question that arrives fades in at its place over 0.26 s while its room opens and carries
// the question below, and so does the answer field, over 0.18 s, when the record asks for an answer.
// Opened by the user, the field fades in where it stands, Answer fading where it stood, and the
// question below takes its new place in one step, never drawn between; unfolding earlier questions is the user's act too and takes the
// short ease-in-out.
TEST_F(TaskDiscussionTest, UnderReduceMotionWhatTheRecordChangesKeepsItsCurveWithoutMoves)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(true, QApplication::instance());
    // The first and last questions never change, while the middle one is edited between the steps
    // below. The lambdas hold it by reference, so each step sees what the earlier ones did to it.
    const auto first = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    const auto last = sectionsQuestion(90, QuestionStatus::open, "2026-03-06T08:00:00Z");
    auto asked = sectionsQuestion(89, QuestionStatus::open, "2026-03-05T08:00:00Z");
    QWidget host;
    auto* view = new TaskDiscussion(*model, discussedTask({first, last}), &host);
    auto* column = new QVBoxLayout(&host);
    column->addWidget(view);
    column->addStretch(1);
    host.resize(600, 1200);
    host.show();
    QApplication::sendPostedEvents();
    // This is the second row now and the third once a question arrives between. The pointer is
    // kept and checked against the last row after each change, so the same widget is measured
    // throughout.
    QuestionRow* below = view->rows().at(1);
    // A motion can shift what is drawn without moving the widget, so the drawn top is the laid-out
    // top plus the motion's offset: a top of 200 with an offset of -4 is drawn at 196.
    const auto topOf = [&host](const QWidget& widget) -> double {
        return widget.mapTo(&host, QPoint(0, 0)).y() + app::motionLookOf(widget).offset.y();
    };
    // How much dark ink, words and symbols, the window shows in `place`.
    const auto inkIn = [&host](const QRect& place) {
        // The loops run over the size of the picture and not of the place asked for, since a
        // screen with a higher pixel ratio gives more pixels than points. A pixel counts as ink
        // when its grey is under 128.
        const QImage shown = host.grab(place).toImage();
        int ink = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) ink += qGray(shown.pixel(x, y)) < 128;
        return ink;
    };

    // (what changes, the curve's length or none for the user's act, the change and what fades in)
    using Change = std::function<QWidget*()>;
    // The order matters: each step starts from the state the one before it left. The first puts
    // question 89 in the second row, and the others act on that row. A step that returns null has
    // nothing coming in to look at.
    const std::vector<std::tuple<std::string, std::optional<double>, Change>> changes{
        {"a question arrives", 0.26,
         [&]() -> QWidget* {
             view->setTask(discussedTask({first, asked, last}));
             return view->rows().at(1);
         }},
        {"the record asks for an answer", 0.18,
         [&]() -> QWidget* {
             // The field opens here because the record changed, with no press by the user, which
             // is why this step has a curve of 0.18 s while the press further down has none.
             asked.waitingOnYou = true;
             view->setTask(discussedTask({first, asked, last}));
             return view->rows().at(1)->answerBox();
         }},
        {"the record no longer asks", 0.18,
         [&]() -> QWidget* {
             asked.waitingOnYou = false;
             view->setTask(discussedTask({first, asked, last}));
             return nullptr;
         }},
        {"the user opens the field", std::nullopt,
         [&]() -> QWidget* {
             // The question no longer waits on the user here, as the step before saw to, so Answer
             // is offered again and can be pressed.
             view->rows().at(1)->answerButton()->click();
             return view->rows().at(1)->answerBox();
         }},
        {"the user closes the field", std::nullopt,
         [&]() -> QWidget* {
             view->rows().at(1)->cancelButton()->click();
             return nullptr;
         }},
    };
    // Each step plays on its own clock and is followed to its end, so no motion of one step runs
    // on into the next.
    for (const auto& [name, duration, change] : changes) {
        SCOPED_TRACE(name);
        AnimationClock clock{*executor};
        // Measured before the change, and also the first entry of the path, so a jump in the very
        // first frame is caught too.
        const double from = topOf(*below);
        // In the first step the second row is still the question below, as nothing has arrived
        // yet. That does no harm: the ink is compared only in steps without a duration, where the
        // row is question 89.
        QAbstractButton* answer = view->rows().at(1)->answerButton();
        const QRect answerAt(answer->mapTo(&host, QPoint(0, 0)), answer->size());
        // A hidden Answer counts as no ink, which turns off the comparison below, as when the user
        // closes the field.
        const int answerInk = answer->isVisible() ? inkIn(answerAt) : 0;
        QWidget* coming = change();
        // Checked right after the change, since every position that follows is read through this
        // pointer.
        ASSERT_EQ(view->rows().back(), below);
        std::vector<double> belowAt{from};
        // Thirty frames of 16 ms make 0.48 s, longer than the longest curve here at 0.26 s, so the
        // last position read is the resting place.
        for (int frame = 1; frame <= 30; ++frame) {
            test::playFrame(*executor, clock, 16ms);
            // Answer going where nothing glides is seen fading there, not covered by the words beside it.
            if (frame == 1 && !duration && answerInk > 0 && answer->isHidden())
                EXPECT_GT(inkIn(answerAt), answerInk / 2) << "Answer as it starts to fade";
            if (coming) {
                // The frame's time over the curve's length gives the place on the curve: frame 5
                // of the 0.18 s fade is 0.08 s in, about 0.44 of the way. From frame 12 on the
                // fraction would pass 1 and is held there.
                if (duration)
                    EXPECT_NEAR(app::motionLookOf(*coming).opacity,
                                Tokens::Motion::easeOutStrong.value(std::min(1.0, frame * 0.016 / *duration)), 0.04)
                        << frame;
                // Checked in every frame and for the user's acts too: under Reduce Motion a part
                // may fade in but never shifts.
                EXPECT_EQ(app::motionLookOf(*coming).offset, QPointF()) << "no move " << frame;
            }
            belowAt.push_back(topOf(*below));
        }
        if (coming) EXPECT_EQ(app::motionLookOf(*coming), app::MotionLook{});
        const double to = belowAt.back();
        // The question below must really move by more than 20 points, or the checks of its path
        // would pass on a row that stood still.
        EXPECT_GT(std::abs(to - from), 20);
        for (std::size_t frame = 1; frame < belowAt.size(); ++frame) {
            const double top = belowAt[frame];
            // On a curve no single frame may cover half the way: over 100 points each step has to
            // stay under 50. Without a curve each frame must be within half a point of the old or
            // the new place.
            if (duration)
                EXPECT_LT(std::abs(top - belowAt[frame - 1]), std::abs(to - from) / 2) << "the room glides, frame " << frame;
            else
                EXPECT_TRUE(std::abs(top - from) < 0.5 || std::abs(top - to) < 0.5) << "drawn between, at " << top;
        }
    }

    auto withEarlier = discussedTask({closedQuestion(1, "2026-03-02T08:00:00Z"), closedQuestion(2, "2026-03-03T08:00:00Z"), first});
    // The new list drops the two later questions and brings two answered ones, of which one is
    // folded away, so the toggle exists.
    view->setTask(withEarlier);
    // The motions of that change are finished first, so the lengths read after the click come from
    // the unfolding alone.
    stepMotions(host, 1);
    QApplication::sendPostedEvents();
    ASSERT_NE(view->foldToggle(), nullptr);
    view->foldToggle()->click();
    ASSERT_EQ(view->rows().size(), 3U);
    // The last row is the one just unfolded, and its look must change by a single motion of 120
    // ms.
    EXPECT_EQ(lookChangeDurations(*view->rows().back()), std::vector<int>{120});
}

// A question that no longer waits on me takes its new status words where they stand: they
// cross-fade in place while the field's room closes, with or without Reduce Motion.
TEST_F(TaskDiscussionTest, StatusWordsOfAQuestionNoLongerWaitingCrossFadeWhereTheyStand)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // Made anew in each pass, because the pass ends with the question no longer waiting; the
        // second pass needs the waiting state to start from again.
        auto asked = sectionsQuestion(89, QuestionStatus::open, "2026-03-05T08:00:00Z");
        asked.waitingOnYou = true;
        const auto last = sectionsQuestion(90, QuestionStatus::open, "2026-03-06T08:00:00Z");
        QWidget host;
        auto* view = new TaskDiscussion(*model, discussedTask({asked, last}), &host);
        withNeighbourBelow(host, *view, 40);
        host.resize(600, 1200);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // The words are kept as text because the same label is given new ones; the comparison at
        // the end shows that there really was something to cross-fade.
        const QString waiting = view->rows().at(0)->statusText()->text();
        asked.waitingOnYou = false;
        // No look of the test's own is taken in the frames. The watcher is told whether Reduce
        // Motion is on, so it can judge the frames of each pass accordingly.
        const auto found = watchChange(host, *executor, [&] { view->setTask(discussedTask({asked, last})); }, {},
                                       reduced);
        EXPECT_EQ(found, std::vector<std::string>());
        EXPECT_NE(view->rows().at(0)->statusText()->text(), waiting);
    }
}

// The answer field's room opens and closes on its curve: the question below glides instead of
// jumping, and the field is drawn on its way from 4 points above.
TEST_F(TaskDiscussionTest, TheAnswerFieldsRoomOpensAndClosesOnTheCurve)
{
    QWidget host;
    auto* view = new TaskDiscussion(*model,
                                    discussedTask({sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z"),
                                                   sectionsQuestion(89, QuestionStatus::open, "2026-03-05T08:00:00Z")}),
                                    &host);
    auto* column = new QVBoxLayout(&host);
    column->addWidget(view);
    column->addStretch(1);
    host.resize(600, 900);
    host.show();
    QApplication::sendPostedEvents();
    auto* row = view->rows().at(0);
    auto* next = view->rows().at(1);
    // Only the laid-out place is read, without a motion's offset: what is tested is the room
    // itself growing and shrinking, not a picture drawn shifted.
    const auto topOf = [&] { return next->mapTo(&host, QPoint(0, 0)).y(); };
    // The place with the field closed, to which the question below has to return exactly after one
    // opening and one closing.
    const int closed = topOf();
    for (const bool opening : {true, false}) {
        const int from = topOf();
        (opening ? row->answerButton() : row->cancelButton())->click();
        // At the very start of the curve nothing may have moved yet. A layout that made room at
        // once would already show here.
        stepMotions(host, 0);
        EXPECT_EQ(topOf(), from) << opening;
        stepMotions(host, 0.3);
        const int midway = topOf();
        // While opening, the real box is on its way. While closing it is hidden already, so the
        // picture that leaves in its place is looked at.
        QWidget* box = opening ? row->answerBox() : leavingPicture(*row->window());
        ASSERT_TRUE(box) << opening;
        const double offset = app::motionLookOf(*box).offset.y();
        EXPECT_GT(offset, -4) << opening;
        EXPECT_LT(offset, 0) << opening;
        // The question below glides all the way; a room that closes waits while the field is seen
        // fading in it, so that its edge never cuts it off.
        std::vector<double> path;
        for (int step = 0; step <= 20; ++step) {
            // The walk begins at 0 again after the look at 0.3, as a step names a place on the
            // curve and not an amount to add. Dividing by 20.0 keeps the fractions; whole numbers
            // would give 0 until the last step.
            stepMotions(host, step / 20.0);
            // Layout requests wait in the event queue, so they are delivered before the top is
            // read; otherwise the path would lag behind the step.
            QApplication::sendPostedEvents();
            path.push_back(topOf());
        }
        const int to = topOf();
        EXPECT_TRUE(glidesAlong(path)) << opening;
        EXPECT_TRUE(opening ? from < to : to < from) << opening << " " << from << " " << midway << " " << to;
        // The midway place is held to lie strictly between the ends only when opening, since a
        // closing room may still be waiting at 0.3.
        if (opening) EXPECT_TRUE(from < midway && midway < to) << from << " " << midway << " " << to;
    }
    EXPECT_EQ(topOf(), closed);
}

// A question that closes without its answer field open loses its actions on the row's curve:
// Withdraw and Answer fade where they stood, the status words cross-fade, and what stands below
// glides up as the status line closes instead of jumping.
TEST_F(TaskDiscussionTest, ActionsThatGoFadeAndTheRowClosesOnItsCurve)
{
    using namespace std::chrono_literals;
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    open.canWithdraw = true;
    // A copy of the open question, so the two states differ only in what a withdrawal changes: the
    // status, its time and the rights that go with it.
    auto withdrawn = open;
    withdrawn.status = QuestionStatus::withdrawn;
    withdrawn.withdrawnAt = sectionsAt("2026-03-05T08:00:00Z");
    withdrawn.canWithdraw = false;
    withdrawn.canAnswer = false;
    withdrawn.canRestore = true;
    auto answered = sectionsQuestion(88, QuestionStatus::answered, "2026-03-04T08:00:00Z");
    answered.answeredAt = sectionsAt("2026-03-05T08:00:00Z");
    // (what happens, the question before and after, the action that goes)
    const std::vector<std::tuple<std::string, TaskQuestion, TaskQuestion, QAbstractButton* (QuestionRow::*)() const>> cases{
        {"withdrawn", open, withdrawn, &QuestionRow::withdrawButton},
        {"answered elsewhere", sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z"), answered,
         &QuestionRow::answerButton},
    };
    // The action is given as a pointer to a member function, so one body serves both cases and
    // asks the row made in this pass for its own button.
    for (const auto& [name, before, after, going] : cases) {
        SCOPED_TRACE(name);
        QWidget host;
        // No right to ask, so nothing but the question's row stands above the widget that is
        // measured.
        auto* view = new TaskDiscussion(*model, discussedTask({before}, false), &host);
        auto* column = new QVBoxLayout(&host);
        column->addWidget(view);
        auto* below = new QWidget(&host);
        // A fixed height, with a stretch under it, lets the widget move only when the room above
        // it changes.
        below->setFixedHeight(30);
        column->addWidget(below);
        column->addStretch(1);
        host.resize(600, 500);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        QApplication::sendPostedEvents();
        // The clock is taken over only after the window has been exposed and laid out, so the
        // frames counted below begin with the change.
        AnimationClock clock{*executor};
        auto* row = view->rows().at(0);
        QAbstractButton* action = (row->*going)();
        ASSERT_TRUE(action->isVisible());
        // Place and words are noted before the change: afterwards the button is hidden and the
        // label holds its new words.
        const QRect actionStood(action->mapTo(&host, QPoint(0, 0)), action->size());
        const QString wordsWere = row->statusText()->text();
        const auto topOf = [&] { return below->mapTo(&host, QPoint(0, 0)).y() + app::motionLookOf(*below).offset.y(); };
        std::vector<double> path{topOf()};

        view->setTask(discussedTask({after}, false));
        ASSERT_EQ(view->rows().at(0), row);
        EXPECT_FALSE(action->isVisibleTo(row));
        EXPECT_NE(row->statusText()->text(), wordsWere);
        QWidget* picture = nullptr;
        // More than one part can leave a picture behind, so the right one is found by place: it
        // has to cover the point where the middle of the button was.
        for (auto* each : host.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
            if (QRect(each->mapTo(&host, QPoint(0, 0)), each->size()).contains(actionStood.center())) picture = each;
        ASSERT_NE(picture, nullptr) << "the action fades where it stood";
        QPointer<QWidget> fading(picture);
        // Twenty-four frames of 16 ms make 384 ms, and the path holds one entry more for the place
        // before the change.
        for (int frame = 0; frame < 24; ++frame) {
            test::playFrame(*executor, clock, 16ms);
            // The count starts at 0, so this is after the fifth frame, 80 ms in. Both the action
            // and the old words must still be partly seen at that moment.
            if (frame == 4) {
                ASSERT_TRUE(fading);
                EXPECT_GT(app::motionLookOf(*fading).opacity, 0);
                EXPECT_LT(app::motionLookOf(*fading).opacity, 1);
                EXPECT_FALSE(fadingWordsOpacities(host).empty()) << "the old status words still fade out";
            }
            path.push_back(topOf());
        }
        // A lower number is higher up in the window. Without this check a row that never closed
        // would pass as gliding.
        EXPECT_LT(path.back(), path.front()) << "the status line closed";
        EXPECT_TRUE(glidesAlong(path)) << ::testing::PrintToString(path);
    }
}

TEST_F(TaskDiscussionTest, ARowKeepsItsDraftAcrossStoreChanges)
{
    QWidget host;
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    auto* view = new TaskDiscussion(*model, discussedTask({open}), &host);
    host.show();
    auto* row = view->rows().at(0);
    row->answerButton()->click();
    EXPECT_TRUE(row->answerBox()->isVisibleTo(row));
    typeAnswer(*row, QStringLiteral("Keep it"));
    // Only the text of the question changes and its id stays, which is what lets the view find the
    // row again and leave its draft alone.
    open.body = "Edited elsewhere";
    view->setTask(discussedTask({open}));
    ASSERT_EQ(view->rows().at(0), row) << "the same row, not a new one";
    EXPECT_EQ(row->state().draft, "Keep it");
    EXPECT_TRUE(row->answerBox()->isVisibleTo(row));
}

TEST_F(TaskDiscussionTest, AnAnswerBeingWrittenStaysWhileAnAnswerAndAQuestionArrive)
{
    // Reduce Motion is set to off, whatever the machine prefers, because the end of the test
    // expects the moves it would leave out.
    app::ManualReduceMotion still(false, QApplication::instance());
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    const QuestionAnswer first{501, "Not yet.", sectionsPerson(3, "Ana", "A"), std::nullopt,
                               sectionsAt("2026-03-04T09:00:00Z")};
    open.answers = {first};
    QWidget host;
    auto* view = new TaskDiscussion(*model, discussedTask({open}), &host);
    host.resize(600, 900);
    host.show();
    host.activateWindow();
    // In Qt a widget has the focus only while its window is the active one, so the focus checks
    // below need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QuestionRow* row = view->rows().at(0);
    // Both widgets are remembered before the change, so that the comparisons below can tell a kept
    // widget from a new one with the same text.
    app::AnswerRow* firstAnswer = row->answerRows().at(0);
    row->answerButton()->click();
    typeAnswer(*row, QStringLiteral("Half an answ"));
    ASSERT_TRUE(row->answerField()->textEdit()->hasFocus());

    // Selects the first three letters, "Not". A selection lives in the label alone, so it is lost
    // if the label is rebuilt or given its text again.
    firstAnswer->body()->setSelection(0, 3);

    // An answer arrives, a question too, and the first answerer's name is corrected meanwhile.
    open.answers.push_back({502, "Tomorrow.", sectionsPerson(4, "Ben", "B"), std::nullopt,
                            sectionsAt("2026-03-04T10:00:00Z")});
    open.answers[0].answeredBy.name = "Ana Lima";
    const auto later = sectionsQuestion(89, QuestionStatus::open, "2026-03-04T11:00:00Z");
    // All three changes reach the view in one call: a second answer, a corrected name in the first
    // and a new question. None of them may disturb the field being written in.
    view->setTask(discussedTask({open, later}));
    ASSERT_EQ(view->rows().size(), 2U);
    EXPECT_EQ(view->rows().at(0), row) << "the row being answered is the same widget";
    EXPECT_TRUE(row->answerField()->textEdit()->hasFocus());
    EXPECT_EQ(row->answerField()->textEdit()->toPlainText(), QStringLiteral("Half an answ"));
    ASSERT_EQ(row->answerRows().size(), 2U);
    EXPECT_EQ(row->answerRows().at(0), firstAnswer) << "an earlier answer keeps its widget";
    EXPECT_EQ(firstAnswer->authorLine()->text().name, "Ana Lima");
    EXPECT_EQ(firstAnswer->body()->selectedText(), QStringLiteral("Not")) << "with the words selected in it";

    // The new question and the new answer come in rising from 6 points below.
    QuestionRow* arrived = view->rows().at(1);
    app::AnswerRow* arrivedAnswer = row->answerRows().at(1);
    // Step 0 holds the motions at their first moment, where the newcomers are fully transparent
    // and 6 points low.
    stepMotions(host, 0);
    // A braced list needs one type for all its entries, hence the casts from two kinds of row to
    // the widget they share.
    for (QWidget* coming : {static_cast<QWidget*>(arrived), static_cast<QWidget*>(arrivedAnswer)}) {
        EXPECT_EQ(app::motionLookOf(*coming).opacity, 0);
        EXPECT_EQ(app::motionLookOf(*coming).offset, QPointF(0, 6));
    }
    EXPECT_EQ(app::motionLookOf(*row), app::MotionLook{}) << "the kept row stays where it is";
    stepMotions(host, 1);
    EXPECT_EQ(app::motionLookOf(*arrived), app::MotionLook{});
    EXPECT_EQ(app::motionLookOf(*arrivedAnswer), app::MotionLook{});
}

TEST_F(TaskDiscussionTest, SendingClearsTheFieldOnlyWhenTheAnswerArrived)
{
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    // The task is put where storedTask() reads it, so the row starts from the same question that
    // the server's answer will later change.
    showTask(discussedTask({open}));
    QWidget host;
    auto* row = new QuestionRow(*model, storedTask(), open, &host);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    row->answerButton()->click();
    // The spaces and the newline are there on purpose: the request must carry the trimmed text,
    // while the draft keeps it just as it was typed.
    typeAnswer(*row, QStringLiteral("  Yes, for a week.\n"));
    ASSERT_TRUE(row->state().typing);
    ASSERT_TRUE(row->sendButton()->isEnabled());
    QTest::keyClick(row->answerField()->textEdit(), Qt::Key_Return, Qt::ControlModifier);
    // Lets the send get as far as its request. No response has been given yet, so the row stays in
    // its sending state for the checks that follow.
    run();
    EXPECT_FALSE(row->sendButton()->isEnabled()) << "while sending";
    // A second send during the first must do nothing, even when it is called directly and not
    // through the disabled button.
    row->send();
    run();
    const auto sent = transport->requests(HTTPMethod::post, "tasks/4201/questions/88/answers");
    ASSERT_EQ(sent.size(), 1U) << "one send at a time";
    EXPECT_EQ(nlohmann::json::parse(*sent[0].body)["body"], "Yes, for a week.");

    transport->respond(HTTPMethod::post, "tasks/4201/questions/88/answers", 422,
                       R"({"error":{"code":"invalid","message":"Refused"}})");
    run();
    // The draft comes back with its outer spaces, so it was not replaced by the trimmed text that
    // was sent.
    EXPECT_EQ(row->state().draft, "  Yes, for a week.\n") << "kept to send again";
    EXPECT_TRUE(row->answerBox()->isVisibleTo(row));
    EXPECT_TRUE(row->sendButton()->isEnabled());
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Refused"});

    // Pressed from the keyboard, the button keeps the focus while it waits.
    ASSERT_TRUE(pressWithKeyboard(*row->sendButton()));
    run();
    EXPECT_TRUE(row->state().sending);
    EXPECT_EQ(QApplication::focusWidget(), row->sendButton());
    // The button must only look disabled: Qt takes the focus away from a widget that is really
    // disabled, and the keyboard would be lost while the answer is on its way.
    EXPECT_FALSE(app::looksEnabled(*row->sendButton()));
    transport->respond(HTTPMethod::post, "tasks/4201/questions/88/answers", 200, answeredTaskBody());
    run();
    // Only now, after a successful response, are the draft, the open state and the field cleared
    // together.
    EXPECT_EQ(row->state().draft, "");
    EXPECT_FALSE(row->state().answering);
    EXPECT_FALSE(row->answerBox()->isVisibleTo(row));
}

// Cancel, pressed from the keyboard, closes the answer field and puts the keyboard back on Answer,
// where Qt threw it on to whatever followed the hidden field.
TEST_F(TaskDiscussionTest, ClosingTheAnswerFieldPutsTheKeyboardBackOnAnswer)
{
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    showTask(discussedTask({open}));
    QWidget host;
    auto* row = new QuestionRow(*model, storedTask(), open, &host);
    // Gives the focus somewhere else to fall, so that finding it on Answer at the end is no
    // accident of a window with one row.
    new QPushButton(QStringLiteral("After"), &host);
    ASSERT_TRUE(pressWithKeyboard(*row->answerButton()));
    ASSERT_TRUE(row->answerBox()->isVisibleTo(row));
    // Opening the field from the keyboard moves the focus into the text, which is the state Cancel
    // has to undo.
    EXPECT_EQ(QApplication::focusWidget(), row->answerField()->textEdit());
    ASSERT_TRUE(pressWithKeyboard(*row->cancelButton()));
    EXPECT_FALSE(row->answerBox()->isVisibleTo(row));
    EXPECT_EQ(QApplication::focusWidget(), row->answerButton());
}

// Answered from the keyboard, the question offers Answer no more: the keyboard rests on its row,
// heard by its question, and Tab goes on from there, not from the top of the window.
TEST_F(TaskDiscussionTest, AnAnsweredQuestionKeepsTheKeyboardOnItsRow)
{
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    showTask(discussedTask({open}));
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    // One button before the row and one after it show the direction: landing on "Before" would
    // mean that Tab had started again from the top.
    auto* before = new QPushButton(QStringLiteral("Before"), &host);
    column->addWidget(before);
    auto* row = new QuestionRow(*model, storedTask(), open, &host);
    column->addWidget(row);
    auto* after = new QPushButton(QStringLiteral("After"), &host);
    column->addWidget(after);
    ASSERT_TRUE(pressWithKeyboard(*row->answerButton()));
    typeAnswer(*row, QStringLiteral("Yes."));
    ASSERT_TRUE(pressWithKeyboard(*row->sendButton()));
    run();
    // While the request is out the keyboard still rests on Send, so the move to the row happens
    // only once the answer has been taken in.
    ASSERT_EQ(QApplication::focusWidget(), row->sendButton());
    transport->respond(HTTPMethod::post, "tasks/4201/questions/88/answers", 200,
                       answeredTaskBody([](nlohmann::json& question) { question["status"] = "answered"; }));
    run();
    // No TaskDiscussion stands above this row to pass the new task on, so the test hands it over
    // itself, with the question now answered.
    row->setInputs(storedTask(), storedTask().questions->at(0));
    run();
    ASSERT_FALSE(row->answerButton()->isVisibleTo(row));
    ASSERT_FALSE(row->answerBox()->isVisibleTo(row));
    ASSERT_EQ(QApplication::focusWidget(), row);
    QTest::keyClick(row, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    // Two results are right: the button after the row, or a part inside the row that can still
    // take the focus.
    EXPECT_TRUE(next == after || row->isAncestorOf(next)) << "Tab goes on from the row";
}

TEST_F(TaskDiscussionTest, AnAnswerForgottenByItsRowStillFinishes)
{
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    showTask(discussedTask({open}));
    {
        // The host lives in a scope of its own, so the row is deleted while its request is still
        // unanswered.
        QWidget host;
        auto* row = new QuestionRow(*model, storedTask(), open, &host);
        host.show();
        row->answerButton()->click();
        typeAnswer(*row, QStringLiteral("Gone soon"));
        row->send();
        run();
    }
    transport->respond(HTTPMethod::post, "tasks/4201/questions/88/answers", 200, answeredTaskBody());
    // The response now comes to a send whose row is gone. It has to finish without reaching for
    // the row, and without sending a second time.
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::post, "tasks/4201/questions/88/answers").size(), 1U);
}

TEST_F(TaskDiscussionTest, AQuestionWaitingOnMeOpensItsFieldWithoutCancelOrFocus)
{
    auto onMe = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    onMe.waitingOnYou = true;
    QWidget host;
    auto* row = new QuestionRow(*model, discussedTask({onMe}), onMe, &host);
    host.show();
    // The field is open from the start with no press, so there is nothing to cancel and no need
    // for Answer.
    EXPECT_TRUE(row->answerBox()->isVisibleTo(row));
    EXPECT_FALSE(row->cancelButton()->isVisibleTo(row));
    EXPECT_FALSE(row->answerButton()->isVisibleTo(row));
    // A field that opens by itself must not take the keyboard from wherever the user is working.
    EXPECT_FALSE(row->answerField()->focused());
    EXPECT_EQ(row->answerNote()->text(),
              QStringLiteral("Your answer goes back to Theo Lindqvist. Nothing is added to the record."));
    // The note is heard with the field it is about, not on its own after it.
    EXPECT_EQ(accessibleRead(*row->answerField()->textEdit()).description, row->answerNote()->text());
    EXPECT_TRUE(accessibleRead(*row->answerNote()).hidden);
}

// Every question's buttons say the same verbs: the row they stand in, named by its question, tells
// which question they act on as the focus comes into it.
TEST_F(TaskDiscussionTest, EachQuestionIsHeardAsAGroupNamedByItsQuestionAroundItsVerbs)
{
    std::vector<TaskQuestion> questions;
    // The texts differ in length, yet both pairs have one type, since a literal given to std::pair
    // this way becomes a plain character pointer. The list needs that.
    for (const auto& [id, body] : {std::pair{88, "Which build holds the fix, @Ann Berg?"},
                                   std::pair{89, "Does the sign-in keep the last account?"}}) {
        auto question = sectionsQuestion(id, QuestionStatus::open, "2026-03-04T08:00:00Z");
        question.body = body;
        question.mentions = {personParty(5, "Ann Berg")};
        question.canWithdraw = true;
        questions.push_back(question);
    }
    QWidget host;
    host.resize(640, 600);
    auto* view = new TaskDiscussion(*model, discussedTask(questions), &host);
    host.show();
    const auto rows = view->rows();
    ASSERT_EQ(rows.size(), 2U);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        QuestionRow& row = *rows[index];
        const QString question = QString::fromStdString(questions[index].body);
        const auto read = accessibleRead(row);
        EXPECT_EQ(read.role, QAccessible::Grouping) << question.toStdString();
        // The name is the question in full, with its mention read as written, "@Ann Berg"
        // included.
        EXPECT_EQ(read.name.toStdString(), question.toStdString());
        EXPECT_TRUE(accessibleRead(*row.body()).hidden) << "the question is heard once, as the row's name";
        QAccessibleInterface* rowFace = QAccessible::queryAccessibleInterface(&row);
        for (QAbstractButton* button : {row.withdrawButton(), row.answerButton()}) {
            ASSERT_TRUE(button->isVisibleTo(&host));
            const auto heard = accessibleRead(*button);
            EXPECT_EQ(heard.name, button->text());
            // The row's name already says the question, so a button that repeated it in its
            // description would make it heard twice.
            EXPECT_FALSE(heard.description.contains(question)) << heard.description.toStdString();
            // Reached inside the row, where its name tells the question.
            QAccessibleInterface* around = QAccessible::queryAccessibleInterface(button)->parent();
            while (around && around != rowFace) around = around->parent();
            // The climb through the parents ends either at the row or at null, so a button outside
            // its row fails here.
            EXPECT_EQ(around, rowFace) << button->text().toStdString();
        }
    }
    // Each finding becomes a failure of its own, so one run lists them all.
    for (const AuditFinding& finding : auditAccessibility(host)) ADD_FAILURE() << finding;

    // An edited question renames its row.
    auto edited = questions[1];
    edited.body = "Does the sign-in keep every account?";
    edited.editedAt = edited.createdAt;
    view->setTask(discussedTask({questions[0], edited}));
    // The row is asked for anew after the change, and its name must follow the edited text.
    EXPECT_EQ(accessibleRead(*view->rows()[1]).name.toStdString(), "Does the sign-in keep every account?");
}

TEST_F(TaskDiscussionTest, WithdrawingNamesWhoNoLongerWaitsAndOffersUndoWhileItMay)
{
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    open.canWithdraw = true;
    // An agent stands between the two people. The message has to name only the people, joined by
    // "and", as the check below spells out.
    open.waitingOn = {personParty(4, "Ann"), agentParty("Claude Code"), personParty(5, "Bo")};
    showTask(discussedTask({open}));
    QWidget host;
    auto* row = new QuestionRow(*model, storedTask(), open, &host);
    host.show();
    struct Case {
        const char* name;
        bool canRestore;
        // The answered Task still lists the question.
        bool listed;
        Duration dwell;
    };
    // Undo needs both the right to restore and the question in the response. With both the toast
    // stays 6 s; if either is missing it has no action and goes after 3.5 s.
    const Case cases[] = {{"restorable", true, true, std::chrono::seconds(6)},
                          {"not restorable", false, true, std::chrono::milliseconds(3500)},
                          {"missing from the answer", true, false, std::chrono::milliseconds(3500)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is never given the withdrawn question, so it still offers Withdraw in the next
        // case.
        row->withdrawButton()->click();
        run();
        transport->respond(HTTPMethod::post, "tasks/4201/questions/88/withdrawal", 200,
                           answeredTaskBody([&](nlohmann::json& q) {
                               q["can_restore"] = c.canRestore;
                               // Another id makes question 88 missing from the response, so there
                               // is nothing to restore, although the right to do so is set.
                               if (!c.listed) q["id"] = 7;
                           }));
        run();
        ASSERT_EQ(model->toasts().size(), 1U);
        // A copy, because the toast leaves the model's list further down while its action is still
        // needed afterwards.
        const auto toast = model->toasts()[0];
        EXPECT_EQ(toast.message, "Question withdrawn. Ann and Bo no longer have it in Waiting on you.");
        EXPECT_EQ(toast.symbol, "xmark.circle");
        EXPECT_EQ(toast.action.has_value(), c.canRestore && c.listed);
        // One millisecond before its time the toast must still be there, and at its time it must
        // be gone, which pins the length exactly.
        advance(c.dwell - std::chrono::milliseconds(1));
        EXPECT_EQ(model->toasts().size(), 1U);
        advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(model->toasts().empty());
        if (toast.action) {
            // The action is run after its toast has gone, so it must not depend on it. It takes
            // the withdrawal back with a DELETE, sent only in the first case.
            start(toast.action->run());
            run();
            EXPECT_EQ(transport->requests(HTTPMethod::delete_, "tasks/4201/questions/88/withdrawal").size(), 1U);
            transport->respond(HTTPMethod::delete_, "tasks/4201/questions/88/withdrawal", 200, answeredTaskBody());
            run();
        }
    }
}

TEST_F(TaskDiscussionTest, ARefusedWithdrawalShowsOnlyTheError)
{
    auto open = sectionsQuestion(88, QuestionStatus::open, "2026-03-04T08:00:00Z");
    open.canWithdraw = true;
    showTask(discussedTask({open}));
    QWidget host;
    auto* row = new QuestionRow(*model, storedTask(), open, &host);
    host.show();
    row->withdraw();
    run();
    transport->respond(HTTPMethod::post, "tasks/4201/questions/88/withdrawal", 403,
                       R"({"error":{"code":"forbidden","message":"Not yours"}})");
    run();
    // The whole list is compared, so a message saying that the question was withdrawn beside the
    // error would fail the test.
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Not yours"});
}

TEST_F(TaskDiscussionTest, EditDisappearsWithinHalfAMinuteOfItsWindowClosing)
{
    int composers = 0;
    app::DiscussionSlots::installed().composer = [&](app::AppModel&, const TaskDetail&,
                                                     const std::optional<TaskQuestion>& editing,
                                                     std::function<void()>, QWidget* parent) -> QWidget* {
        // Only calls that bring a question to edit are counted, so a composer made for a new
        // question would leave the count alone.
        if (editing) ++composers;
        return new QWidget(parent);
    };
    auto q = sectionsQuestion(88, QuestionStatus::open, "2026-03-05T09:59:00Z", 9);
    q.canEdit = true;
    // The window closes after 45 s, between two looks half a minute apart: at 30 s there are 15 s
    // left and Edit stays, and at 60 s the time is over and it goes.
    q.editableUntil = wall->now() + std::chrono::seconds(45);
    QWidget host;
    auto* row = new QuestionRow(*model, discussedTask({q}), q, &host);
    host.show();
    run();
    EXPECT_TRUE(row->editButton()->isVisibleTo(row));
    advanceBoth(std::chrono::seconds(30));
    EXPECT_TRUE(row->editButton()->isVisibleTo(row));
    advanceBoth(std::chrono::seconds(30));
    EXPECT_FALSE(row->editButton()->isVisibleTo(row)) << "gone at the next look after 45 s";

    auto open = q;
    // Without an end time the right to edit has no limit. The same row, which had just taken Edit
    // away, has to offer it again.
    open.editableUntil.reset();
    row->setInputs(discussedTask({open}), open);
    advanceBoth(std::chrono::minutes(10));
    EXPECT_TRUE(row->editButton()->isVisibleTo(row)) << "no window: it stays";
    row->editButton()->click();
    // One press makes one composer. It stands in for the question's text, so the text and the Edit
    // button are both hidden while it is open.
    EXPECT_EQ(composers, 1);
    EXPECT_FALSE(row->body()->isVisibleTo(row));
    EXPECT_FALSE(row->editButton()->isVisibleTo(row));
}

TEST_F(TaskDiscussionTest, WithoutTheComposerEditIsNotOffered)
{
    auto q = sectionsQuestion(88, QuestionStatus::open, "2026-03-05T09:59:00Z", 9);
    // The question itself may be edited, so the empty composer slot is the reason that Edit isn't
    // shown.
    q.canEdit = true;
    QWidget host;
    auto* row = new QuestionRow(*model, discussedTask({q}), q, &host);
    host.show();
    run();
    EXPECT_FALSE(row->editButton()->isVisibleTo(row));
    // The place for the composer exists in the row but stays empty, so it holds no widget that
    // could take up room.
    EXPECT_EQ(row->composerSlot()->layout()->count(), 0);
}

} // namespace
} // namespace kestrove::test
