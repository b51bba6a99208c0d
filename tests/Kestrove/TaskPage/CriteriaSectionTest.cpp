/*
 * Drives the real section and list widgets with key presses and new task records, and reads back
 * text, focus, accessibility and animation. The section does its saving through the model, while
 * the page's part is played by the tests, which pass each new record in with setTask(). Animations
 * are stepped by hand with stepMotions() or watchChange(), so a test can look at a chosen point of
 * a fade. Hosts are shown and exposed before focus or geometry is relied on.
 */
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextEntry.h"
#include "Kestrove/TaskPage/CriteriaList.h"
#include "Kestrove/TaskPage/CriteriaSection.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace kestrove::test {
namespace {

using app::CriteriaSection;

// Adds nothing to the base; it gives these tests a suite name of their own.
class CriteriaSectionTest : public TaskSectionsTest {};

TEST_F(CriteriaSectionTest, ReturnAddsTheLineAndAFailureBringsTheTypedTextBack)
{
    showTask(sectionsTask());
    QWidget host;
    // Stands in for the page's record of whether someone types; it has to exist before the field
    // takes the focus.
    auto* entry = new app::TextEntry(&host);
    auto* section = new CriteriaSection(*model, storedTask(), &host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_NE(section->field(), nullptr);
    EXPECT_EQ(accessibleRead(*section->field()).name, QStringLiteral("Add a condition the reviewer can check"))
        << "named by the prompt it shows";
    section->focusField();
    QApplication::processEvents();
    EXPECT_TRUE(entry->typing()) << "the field tells the page someone types";
    QTest::keyClicks(section->field(), QStringLiteral("- Board shows agents"));
    QTest::keyClick(section->field(), Qt::Key_Return);
    EXPECT_EQ(section->field()->text(), QString());
    EXPECT_TRUE(section->field()->hasFocus()) << "ready for the next criterion";
    run();
    const auto edits = transport->requests(HTTPMethod::patch, "tasks/4201");
    ASSERT_EQ(edits.size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(*edits[0].body)["task"]["acceptance_criteria"],
              "Flaps turn on change\nReduce Motion shows a plain list\n- Board shows agents");
    // The page passes the store's record in: the list shows the new line at once.
    section->setTask(storedTask());
    // Three lines while the request is still unanswered: the store has already applied the edit.
    EXPECT_EQ(section->list()->lines().size(), 3U);

    transport->respond(HTTPMethod::patch, "tasks/4201", 422, R"({"error":{"code":"invalid","message":"No"}})");
    run();
    EXPECT_EQ(section->field()->text(), QStringLiteral("- Board shows agents"));
    // The store has taken its edit back, and the list follows once that record is passed in, going
    // from three lines to two.
    section->setTask(storedTask());
    EXPECT_EQ(section->list()->lines().size(), 2U);
}

TEST_F(CriteriaSectionTest, TheNoteShowsWhileTypingOnApprovedReadiness)
{
    // The record goes straight to the section and not through the store, so readiness here is just
    // what the test sets.
    auto task = sectionsTask();
    task.readinessStatus = ReadinessStatus::approved;
    QWidget host;
    auto* section = new CriteriaSection(*model, task, &host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* note = host.findChild<QWidget*>(QStringLiteral("criteriaReassessmentNote"));
    ASSERT_NE(note, nullptr);
    // Approved readiness alone is not enough; the note waits for a draft.
    EXPECT_FALSE(note->isVisibleTo(&host));
    {
        // It fades in on the quick curve, whatever the Reduce Motion setting.
        app::ManualReduceMotion reduce(true, QApplication::instance());
        QTest::keyClicks(section->field(), QStringLiteral("x"));
    }
    EXPECT_TRUE(note->isVisibleTo(&host));
    // Shown and still fully transparent: visibility changes at once and the opacity follows, which
    // is why the two are checked apart.
    EXPECT_EQ(app::motionLookOf(*note).opacity, 0);
    EXPECT_EQ(runningDurations(*note), std::vector<int>{120});
    stepMotions(host, 0.5);
    EXPECT_NEAR(app::motionLookOf(*note).opacity, app::Animation::quick().curve.value(0.5), 0.02);
    stepMotions(host, 1);
    // A default look means at rest, with no opacity or offset left over from the fade.
    EXPECT_EQ(app::motionLookOf(*note), app::MotionLook{});
    // The page's next record keeps the draft.
    auto changed = task;
    changed.title = "Renamed";
    section->setTask(changed);
    EXPECT_EQ(section->draft(), "x");
    EXPECT_TRUE(note->isVisibleTo(&host));
    changed.readinessStatus = ReadinessStatus::reassessmentNeeded;
    // Taken before the record changes, because the hidden note's geometry need not stay where it
    // was seen.
    const QRect noteStood = note->geometry();
    section->setTask(changed);
    EXPECT_FALSE(note->isVisibleTo(&host));
    // And fades out where it stood.
    QPointer<QWidget> going = leavingPicture(host);
    ASSERT_TRUE(going);
    EXPECT_EQ(going->geometry(), noteStood);
    EXPECT_EQ(runningDurations(*going), std::vector<int>{120});
    EXPECT_TRUE(goneAfterMotions(host, going));
}

// The note comes while the keyboard is in the field: the field tells it as it comes, so it is heard
// then, and it is not read again in its place; it goes from the field with the note.
TEST_F(CriteriaSectionTest, TheNoteIsHeardWithTheFieldAsItComesAndGoes)
{
    auto task = sectionsTask();
    task.readinessStatus = ReadinessStatus::approved;
    QWidget host;
    auto* section = new CriteriaSection(*model, task, &host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* note = host.findChild<QWidget*>(QStringLiteral("criteriaReassessmentNote"));
    ASSERT_NE(note, nullptr);
    auto* words = note->findChild<QLabel*>();
    ASSERT_NE(words, nullptr);
    section->focusField();
    struct Step {
        const char* name;
        std::function<void()> type;
        bool noteShown;
    };
    // The steps build on each other in one field. The last leaves a single space: a draft that is
    // not empty but is blank, which must count as no draft.
    const std::vector<Step> steps = {
        {"typing", [section] { QTest::keyClicks(section->field(), QStringLiteral("Lit")); }, true},
        {"typing on", [section] { QTest::keyClicks(section->field(), QStringLiteral(" signs")); }, true},
        {"clearing", [section] { section->field()->clear(); QTest::keyClicks(section->field(), QStringLiteral(" ")); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.type();
        // Halfway through the fade the description must already be right, so it cannot wait for
        // the animation to end.
        stepMotions(host, 0.5);
        EXPECT_EQ(note->isVisibleTo(&host), step.noteShown);
        EXPECT_EQ(accessibleRead(*section->field()).description, step.noteShown ? words->text() : QString());
        stepMotions(host, 1);
        if (step.noteShown) {
            // The label is hidden from assistive technology while the field carries its words;
            // otherwise a reader would meet them twice.
            EXPECT_TRUE(accessibleRead(*words).hidden) << "heard once, with the field";
        }
    }
}

// The note's room opens as it fades in and closes as it fades out, the section's height following
// the quick curve frame by frame and what stands below it gliding, whatever the Reduce Motion setting.
TEST_F(CriteriaSectionTest, TheNotesRoomOpensAndClosesOnTheSectionsCurve)
{
    auto task = sectionsTask();
    task.readinessStatus = ReadinessStatus::approved;
    QWidget window;
    // Wide enough for the note on one line, which a closing room would cut off first.
    window.resize(900, 400);
    auto* section = new CriteriaSection(*model, task, &window);
    QWidget* below = withNeighbourBelow(window, *section, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const app::Animation& curve = app::Animation::quick();
    for (const bool reduce : {false, true}) {
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        // Typing has to come first: it leaves the "x" that the clearing round deletes, and
        // clearing leaves the field empty for the next Reduce Motion setting.
        for (const bool typing : {true, false}) {
            SCOPED_TRACE(std::string(reduce ? "reduced, " : "") + (typing ? "typing" : "clearing"));
            const int from = section->height();
            const int belowFrom = below->y();
            std::vector<int> heights;
            // How much of the note that goes the boxes around it leave seen, in each frame it fades.
            std::vector<int> goingSeen;
            // watchChange() makes the change, calls the second function in each frame, and returns
            // the faults it found, so an empty list is a pass.
            const auto found = watchChange(
                window, *executor,
                [&] {
                    if (typing) QTest::keyClicks(section->field(), QStringLiteral("x"));
                    else QTest::keyClick(section->field(), Qt::Key_Backspace);
                },
                [&] {
                    heights.push_back(section->height());
                    QWidget* going = leavingPicture(window);
                    // A picture below 0.05 opacity is as good as gone, so whether it is cut off
                    // then is not counted.
                    if (!going || app::motionLookOf(*going).opacity < 0.05) return;
                    // Cuts the picture's rectangle by each box between it and the window. A
                    // picture 20 high in a box with 12 of it left inside would give 12.
                    QRect seen(going->mapTo(&window, QPoint(0, 0)), going->size());
                    for (QWidget* box = going->parentWidget(); box != &window; box = box->parentWidget())
                        seen &= QRect(box->mapTo(&window, QPoint(0, 0)), box->size());
                    goingSeen.push_back(seen.height());
                });
            EXPECT_EQ(found, std::vector<std::string>{});
            if (!typing) {
                EXPECT_FALSE(goingSeen.empty());
                // A height that stays equal to the first frame's means the shrinking room never
                // cut into the words.
                EXPECT_TRUE(std::all_of(goingSeen.begin(), goingSeen.end(), [&](int seen) { return seen == goingSeen.front(); }))
                    << "the closing room does not cut it off";
            }
            const int to = section->height();
            // Without a change in height the checks below would pass with nothing animated.
            ASSERT_NE(to, from);
            EXPECT_EQ(below->y() - belowFrom, to - from) << "what follows moves with the room";
            // The frame before the change, then one every 16 ms from the change on.
            ASSERT_GE(heights.size(), 8U);
            EXPECT_EQ(heights.front(), from);
            for (std::size_t frame = 1; frame < heights.size(); ++frame) {
                // Frame 0 is the one before the change, so frame 1 is at progress 0. With the
                // quick curve's 0.12 s, frame 5 is at 4 * 0.016 / 0.12, about 0.53, and from frame
                // 9 on the value is held at 1.
                const double progress = std::min(1.0, (frame - 1) * 0.016 / curve.duration);
                // Widget heights are whole pixels while the curve is not, hence the tolerance.
                EXPECT_NEAR(heights[frame], from + (to - from) * curve.curve.value(progress), 1.5) << frame;
            }
        }
    }
}

// Criteria cleared elsewhere fade as they were shown: the lines and their count, not the words
// the section holds for no criteria.
TEST_F(CriteriaSectionTest, ClearedCriteriaFadeAsTheyWereShown)
{
    app::ManualReduceMotion motion(false, QApplication::instance());
    auto task = sectionsTask();
    QWidget window;
    window.resize(700, 300);
    auto* section = new CriteriaSection(*model, task, &window);
    withNeighbourBelow(window, *section, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    struct Shown {
        const char* name;
        QRect at;
        QImage look;
    };
    // Place and look are recorded while the criteria still stand, as there is nothing to compare
    // with once they are cleared.
    std::vector<Shown> shown;
    for (const char* name : {"criteriaList", "criteriaCount"}) {
        auto* view = section->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        // Window coordinates, because the fading picture may have another parent than the view it
        // replaces.
        shown.push_back({name, QRect(view->mapTo(&window, QPoint()), view->size()), app::plainPicture(*view).toImage()});
    }
    task.acceptanceCriteria.reset();
    section->setTask(task);
    for (const auto& each : shown) {
        SCOPED_TRACE(each.name);
        const auto pictures = window.findChildren<QLabel*>(QStringLiteral("leavingPicture"));
        // The pictures share one object name, so the right one is found by its exact place and
        // size.
        const auto picture = std::find_if(pictures.begin(), pictures.end(), [&](QLabel* label) {
            return QRect(label->mapTo(&window, QPoint()), label->size()) == each.at;
        });
        ASSERT_NE(picture, pictures.end()) << "it fades where it stood";
        // Compared pixel by pixel: a picture taken after the section had switched to its empty
        // words would differ.
        EXPECT_EQ((*picture)->pixmap().toImage(), each.look);
    }
}

TEST_F(CriteriaSectionTest, AReaderSeesTheListOrWhyThereIsNone)
{
    auto task = sectionsTask();
    task.permissions.canEdit = false;
    QWidget host;
    auto* section = new CriteriaSection(*model, task, &host);
    host.show();
    // Without the right to edit there is no field at all, so field() must be checked for null
    // before use.
    EXPECT_EQ(section->field(), nullptr);
    EXPECT_EQ(section->list()->lines(), (std::vector<std::string>{"Flaps turn on change", "Reduce Motion shows a plain list"}));
    auto* none = host.findChild<QLabel*>(QStringLiteral("criteriaNoneYet"));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isVisibleTo(&host));
    // Text made only of blanks counts as no criteria, just as an absent value does.
    task.acceptanceCriteria = " \n";
    section->setTask(task);
    EXPECT_TRUE(none->isVisibleTo(&host));
    EXPECT_EQ(none->text(), QStringLiteral("No Acceptance Criteria yet."));
    // Both empty wordings show for a reader, while the list is hidden and not merely left without
    // lines.
    EXPECT_TRUE(host.findChild<QWidget*>(QStringLiteral("criteriaNoneAgreed"))->isVisibleTo(&host));
    EXPECT_FALSE(section->list()->isVisibleTo(&host));
}

TEST(CriteriaListView, ShowsTheEmptyTextWithoutLines)
{
    // Made before the list, so that Qt messages from building it are caught too.
    QtMessageGuard guard;
    app::CriteriaList list(std::string("\n  \n"), "Nothing yet.");
    EXPECT_TRUE(list.lines().empty());
    ASSERT_NE(list.findChild<QLabel*>(QStringLiteral("criteriaEmpty")), nullptr);
    // The same list goes from its empty text to lines, and either marker is stripped.
    list.setText(std::string("* One\n\u2022 Two"));
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(guard.takeMessages(), std::vector<std::string>{});
}

TEST(CriteriaListView, AnAddedCriterionComesInWhileTheShownOnesKeepTheirSelection)
{
    QtMessageGuard guard;
    app::ManualReduceMotion still(false, QApplication::instance());
    QWidget host;
    auto* list = new app::CriteriaList(std::string("- One\n- Two"), "Nothing yet.", &host);
    host.resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Looks the labels up anew at each call, so rows added or replaced since are seen.
    auto criteria = [list] { return list->findChildren<QLabel*>(QStringLiteral("criterion")); };
    ASSERT_EQ(criteria().size(), 2);
    QLabel* first = criteria().at(0);
    // A selection belongs to its label and would be lost if the rows were rebuilt, which makes it
    // a witness that the row was kept.
    first->setSelection(0, 2);
    ASSERT_TRUE(first->hasSelectedText());

    list->setText(std::string("- One\n- Two\n- Three"));
    ASSERT_EQ(criteria().size(), 3);
    EXPECT_EQ(criteria().at(0), first) << "the shown line is the same label";
    EXPECT_EQ(first->selectedText(), QStringLiteral("On"));
    // The row around the label is what moves, so the look is read from the parent.
    QWidget* added = criteria().at(2)->parentWidget();
    stepMotions(host, 0);
    EXPECT_EQ(app::motionLookOf(*added).opacity, 0);
    // The new row starts 6 pixels below its place and transparent, then rises as it fades in.
    EXPECT_EQ(app::motionLookOf(*added).offset, QPointF(0, 6));
    stepMotions(host, 1);
    EXPECT_EQ(app::motionLookOf(*added), app::MotionLook{});

    // A line that changed in place keeps its row and shows the new text.
    list->setText(std::string("- One\n- Two, reworded\n- Three"));
    EXPECT_EQ(criteria().at(1)->text(), QStringLiteral("Two, reworded"));
    // Rewording the second line must not disturb the third: its row is still the one added above.
    EXPECT_EQ(criteria().at(2)->parentWidget(), added);
    EXPECT_EQ(guard.takeMessages(), std::vector<std::string>{});
}

} // namespace
} // namespace kestrove::test
