#include "Kestrove/TaskPage/ChecklistSection.h"

#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Views/ProgressLine.h"
#include "Kestrove/TaskPage/CheckMark.h"
#include "Kestrove/TaskPage/PlanAddLine.h"
#include "KestroveKit/Design/Tokens.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/TaskPage/PlanTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kestrove::test {
namespace {

const Person checklistMaya = planPerson(1, "Maya Okafor", "MO");

// ---- Decisions ------------------------------------------------------------------------------------

TEST(ChecklistSectionModel, HeaderCountsTheLoadedStepsWhileTheLinesUseTheServersCounts)
{
    struct Case {
        const char* name;
        std::vector<ChecklistStep> steps;
        ChecklistCount counts;
        std::optional<int> count;
        std::optional<std::string> doneLine;
        bool progress;
    };
    const std::vector<Case> cases{
        {"no steps", {}, {0, 0}, std::nullopt, std::nullopt, false},
        {"steps without a server total", {planStep(1, "A", false), planStep(2, "B", true)}, {0, 0}, 2, std::nullopt,
         false},
        {"counts apart from the loaded steps", {planStep(1, "A", true)}, {2, 5}, 1, "2 of 5 done", true},
        {"all done", {planStep(1, "A", true), planStep(2, "B", true)}, {2, 2}, 2, "2 of 2 done", true},
    };
    for (const auto& c : cases) {
        auto task = planTask();
        task.checklistSteps = c.steps;
        task.checklist = c.counts;
        const auto model = app::checklistSectionModel(task);
        EXPECT_EQ(model.count, c.count) << c.name;
        EXPECT_EQ(model.doneLine, c.doneLine) << c.name;
        EXPECT_EQ(model.progressDone.has_value(), c.progress) << c.name;
        if (c.progress) {
            EXPECT_EQ(*model.progressDone, c.counts.done) << c.name;
            EXPECT_EQ(model.progressTotal, c.counts.total) << c.name;
        }
        EXPECT_EQ(model.rows.size(), c.steps.size()) << c.name;
        EXPECT_TRUE(model.showsAddLine) << c.name;
    }
}

TEST(ChecklistSectionModel, RowsShowDoneStepsStruckWithTheirCompleterOnly)
{
    struct Case {
        const char* name;
        ChecklistStep step;
        bool canEdit;
        std::string checkLabel;
        bool struck;
        std::optional<std::string> initials;
        std::optional<std::string> help;
    };
    const std::vector<Case> cases{
        {"open step", planStep(1, "Draw it", false), true, "Mark done", false, std::nullopt, std::nullopt},
        {"open step names no completer", planStep(2, "Draw it", false, checklistMaya), true, "Mark done", false,
         std::nullopt, std::nullopt},
        {"done without a completer", planStep(3, "Draw it", true), true, "Mark not done", true, std::nullopt,
         std::nullopt},
        {"done by someone", planStep(4, "Draw it", true, checklistMaya), false, "Mark not done", true, "MO",
         "Completed by Maya Okafor"},
    };
    for (const auto& c : cases) {
        auto task = planTask();
        task.permissions.canEdit = c.canEdit;
        task.checklistSteps = {c.step};
        const auto model = app::checklistSectionModel(task);
        ASSERT_EQ(model.rows.size(), 1u) << c.name;
        const auto& row = model.rows.front();
        EXPECT_EQ(row.id, c.step.id) << c.name;
        EXPECT_EQ(row.editable, c.canEdit) << c.name;
        EXPECT_EQ(row.checkLabel, c.checkLabel) << c.name;
        EXPECT_EQ(row.struck, c.struck) << c.name;
        EXPECT_EQ(row.titleColour, c.struck ? Tokens::Palette::text3 : Tokens::Palette::text1) << c.name;
        EXPECT_EQ(row.initials, c.initials) << c.name;
        EXPECT_EQ(row.initialsHelp, c.help) << c.name;
        EXPECT_EQ(model.showsAddLine, c.canEdit) << c.name;
    }
}

TEST(ChecklistSectionModel, AStepIsAddedTrimmedAndNeverBlank)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"Check the card", "Check the card"},
        {"  Check the card \n", "Check the card"},
        {" \n\t ", std::nullopt},
        {"", std::nullopt},
        {"\u00A0Wide\u2003", "Wide"},
    };
    for (const auto& [typed, title] : cases) EXPECT_EQ(app::cleanedStepTitle(typed), title) << typed;
}

TEST(ChecklistRowModel, RemoveShowsOnlyOnAnEditableRowUnderThePointer)
{
    EXPECT_TRUE(app::checklistRowShowsRemove(true, true));
    EXPECT_FALSE(app::checklistRowShowsRemove(true, false));
    EXPECT_FALSE(app::checklistRowShowsRemove(false, true));
    EXPECT_FALSE(app::checklistRowShowsRemove(false, false));
}

// ---- The mark ---------------------------------------------------------------------------------

TEST(TickShape, AnEighteenPointMarkSpansItsInnerNinePoints)
{
    const auto points = app::TickShape::points(QRectF(0, 0, 9, 9));
    ASSERT_EQ(points.size(), 3u);
    const std::vector<QPointF> expected{{0, 4.95}, {3.42, 8.1}, {9, 1.08}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(points[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(points[i].y(), expected[i].y(), 1e-9) << i;
    }
    // Moved with its rectangle.
    EXPECT_EQ(app::TickShape::points(QRectF(4.5, 4.5, 9, 9)).front(), QPointF(4.5, 9.45));
}

TEST(TickShape, TrimmingDrawsFromTheLeftEndAlongTheStroke)
{
    const QRectF box(0, 0, 9, 9);
    const auto all = app::TickShape::points(box);
    const double first = std::hypot(all[1].x() - all[0].x(), all[1].y() - all[0].y());
    const double second = std::hypot(all[2].x() - all[1].x(), all[2].y() - all[1].y());
    EXPECT_TRUE(app::TickShape::trimmed(box, 0).empty());
    EXPECT_EQ(app::TickShape::trimmed(box, 1), all);
    EXPECT_EQ(app::TickShape::trimmed(box, 1.03), all);

    // Half the length ends halfway up the long stroke.
    const auto half = app::TickShape::trimmed(box, 0.5);
    ASSERT_EQ(half.size(), 3u);
    EXPECT_EQ(half[1], all[1]);
    const double along = (first + second) / 2 - first;
    const QPointF expected = all[1] + (all[2] - all[1]) * (along / second);
    EXPECT_NEAR(half[2].x(), expected.x(), 1e-9);
    EXPECT_NEAR(half[2].y(), expected.y(), 1e-9);

    // A short trim stays on the falling stroke.
    const auto start = app::TickShape::trimmed(box, 0.1);
    ASSERT_EQ(start.size(), 2u);
    EXPECT_GT(start[1].y(), all[0].y());
    EXPECT_LT(start[1].x(), all[1].x());
}

TEST(CheckMarkMotion, ASpringOrTheReducedEaseInOut)
{
    EXPECT_EQ(app::checkMarkMotion(true), (app::CheckMarkMotion{false, 0.12}));
    const auto spring = app::checkMarkMotion(false);
    EXPECT_TRUE(spring.spring);
    // The spring starts at rest, passes its end a little and comes to rest there in time.
    EXPECT_EQ(app::springProgress(0, 0.32, 0.75), 0);
    double peak = 0;
    for (double t = 0; t <= spring.duration; t += 0.005) peak = std::max(peak, app::springProgress(t, 0.32, 0.75));
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.05);
    EXPECT_NEAR(app::springProgress(spring.duration, 0.32, 0.75), 1, 1e-3);
    // Critically damped it never passes its end.
    for (double t = 0; t <= 1; t += 0.01) EXPECT_LE(app::springProgress(t, 0.32, 1), 1.0);
}

// ---- The section on a store -----------------------------------------------------------------------

class ChecklistSectionTest : public PlanSectionTest {
protected:
    TaskDetail task = withSteps();

    static TaskDetail withSteps()
    {
        auto task = planTask();
        task.checklistSteps = {planStep(590, "Send the reviewer", true, checklistMaya),
                               planStep(591, "Draw the initials", false)};
        task.checklist = {1, 2};
        return task;
    }
};

TEST_F(ChecklistSectionTest, TickingShowsAtOnceAndSendsTheNewStateWithoutAToast)
{
    showTask(task);
    app::ChecklistSection section(*model, storedTask(59), false);
    auto* row = section.row(591);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->checkButton()->accessibleName(), "Mark done");
    row->checkButton()->click();
    run();
    ASSERT_TRUE(transport->isHeld(HTTPMethod::patch, "tasks/59/checklist_steps/591"));
    EXPECT_EQ(lastBody(HTTPMethod::patch, "tasks/59/checklist_steps/591"), R"({"done":true})");
    // The page hands the section the store's Task with the edit applied.
    section.setTask(storedTask(59));
    EXPECT_TRUE(section.row(591)->row().done);
    EXPECT_TRUE(section.row(591)->checkMark()->done());
    EXPECT_EQ(section.row(591)->checkButton()->accessibleName(), "Mark not done");

    auto answered = storedTask(59);
    answered.checklist = {2, 2};
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/59/checklist_steps/591", 200, planTaskAnswer(answered)));
    run();
    section.setTask(storedTask(59));
    EXPECT_EQ(section.doneLine()->text(), "2 of 2 done");
    EXPECT_TRUE(model->toasts().empty());
}

// A done step's completer, shown by initials, is heard by name, where the initials were spelt out.
TEST_F(ChecklistSectionTest, ADoneStepsInitialsAreHeardAsWhoCompletedIt)
{
    showTask(task);
    app::ChecklistSection section(*model, storedTask(59), false);
    section.show();
    auto* initials = section.row(590)->initialsLabel();
    ASSERT_NE(initials, nullptr);
    const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(initials);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), *section.row(590)->row().initialsHelp);
    EXPECT_TRUE(face->text(QAccessible::Description).isEmpty()) << "the name is not said twice";
    EXPECT_EQ(initials->text(), QString::fromStdString(*section.row(590)->row().initials));
}

// The title's turn follows the step's state on its own curve, whatever Reduce Motion says.
TEST_F(ChecklistSectionTest, ATickedTitleTurnsOverAndTheDoneLineCountsUp)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        showTask(task);
        // As the page shows the Task, the store's record aside: the first turn ticked it there.
        app::ChecklistSection section(*model, task, false);
        section.resize(420, 300);
        section.show();
        auto* title = section.row(591)->titleLabel();
        const QRect stood = title->geometry();
        section.row(591)->checkButton()->click();
        run();
        auto ticked = storedTask(59);
        ticked.checklist = {2, 2};
        section.setTask(ticked);
        // The plain title fades out where it stood as the struck one fades in, over 0.16 s.
        QPointer<QWidget> plain = leavingPicture(*section.row(591));
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->geometry(), stood);
        EXPECT_EQ(runningDurations(*plain), std::vector<int>{160});
        EXPECT_EQ(app::motionLookOf(*title).opacity, 0);
        auto* done = dynamic_cast<app::RollingLabel*>(section.doneLine());
        ASSERT_TRUE(done);
        EXPECT_EQ(done->text(), "2 of 2 done");
        EXPECT_EQ(done->leavingText(), "1 of 2 done");
        EXPECT_TRUE(goneAfterMotions(section, plain));
        EXPECT_EQ(app::motionLookOf(*title), app::MotionLook{});
        EXPECT_TRUE(done->leavingText().isEmpty());
    }
}

TEST_F(ChecklistSectionTest, AClickOnAMarkStillOnItsWaySendsTheOppositeOfWhatShows)
{
    showTask(task);
    app::ChecklistSection section(*model, storedTask(59), false);
    section.row(591)->checkButton()->click();
    run();
    section.setTask(storedTask(59));
    section.row(591)->checkButton()->click();
    run();
    const auto sent = transport->requests(HTTPMethod::patch, "tasks/59/checklist_steps/591");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body.value_or(""), R"({"done":true})");
    EXPECT_EQ(sent[1].body.value_or(""), R"({"done":false})");
}

TEST_F(ChecklistSectionTest, AFailedTickComesBackWithTryAgain)
{
    showTask(task);
    app::ChecklistSection section(*model, storedTask(59), false);
    section.row(591)->checkButton()->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/59/checklist_steps/591", 503));
    run();
    section.setTask(storedTask(59));
    EXPECT_FALSE(section.row(591)->row().done);
    ASSERT_EQ(model->toasts().size(), 1u);
    ASSERT_TRUE(model->toasts().front().action);
    EXPECT_EQ(model->toasts().front().action->title, "Try again");

    // The retry sends the same change again.
    start(model->toasts().front().action->run());
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "tasks/59/checklist_steps/591").size(), 2u);
    EXPECT_EQ(lastBody(HTTPMethod::patch, "tasks/59/checklist_steps/591"), R"({"done":true})");
}

TEST_F(ChecklistSectionTest, ReturnAddsTheTrimmedStepAndEmptiesTheFieldWhileBlanksStay)
{
    showTask(task);
    app::ChecklistSection section(*model, storedTask(59), false);
    auto* field = section.addLine()->field();
    field->setText(QStringLiteral(" \n "));
    section.addLine()->submit();
    run();
    EXPECT_EQ(field->text(), " \n ");
    EXPECT_TRUE(transport->requests(HTTPMethod::post, "tasks/59/checklist_steps").empty());

    field->setText(QStringLiteral("  Check dark appearance  "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(field->text().isEmpty());
    run();
    EXPECT_EQ(lastBody(HTTPMethod::post, "tasks/59/checklist_steps"), R"({"title":"Check dark appearance"})");
    // The provisional step shows at once; it goes again when the server refuses.
    section.setTask(storedTask(59));
    ASSERT_EQ(section.shown().rows.size(), 3u);
    EXPECT_EQ(section.shown().rows.back().title, "Check dark appearance");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/59/checklist_steps", 422,
                                   planRefusal("invalid", "Steps need a title.")));
    run();
    section.setTask(storedTask(59));
    EXPECT_EQ(section.shown().rows.size(), 2u);
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Steps need a title."});
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(ChecklistSectionTest, RemovingGoesAtOnceWithoutConfirmation)
{
    showTask(task);
    app::ChecklistSection section(*model, storedTask(59), false);
    section.show();
    auto* row = section.row(590);
    EXPECT_FALSE(row->removeButton()->isVisibleTo(row));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    ASSERT_TRUE(row->removeButton()->isVisibleTo(row));
    EXPECT_EQ(row->removeButton()->toolTip(), "Remove step");
    row->removeButton()->click();
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::delete_, "tasks/59/checklist_steps/590"));
    section.setTask(storedTask(59));
    EXPECT_EQ(section.row(590), nullptr);
    EXPECT_EQ(section.header()->countLabel()->text(), "1");
}

// Every row's buttons say the same verb: each tells the step it is for after it, so that Tab
// through the list does not hear "Mark done" twice without knowing which.
TEST_F(ChecklistSectionTest, EachRowsButtonsTellTheStepTheyAreFor)
{
    showTask(task);
    app::ChecklistSection section(*model, storedTask(59), false);
    section.show();
    const std::vector<std::tuple<std::int64_t, QString, QString>> rows = {
        {590, QStringLiteral("Mark not done"), QStringLiteral("Send the reviewer")},
        {591, QStringLiteral("Mark done"), QStringLiteral("Draw the initials")},
    };
    for (const auto& [id, check, title] : rows) {
        auto* row = section.row(id);
        ASSERT_NE(row, nullptr);
        const auto mark = accessibleRead(*row->checkButton());
        EXPECT_EQ(mark.name, check) << mark;
        EXPECT_EQ(mark.description, title) << mark;
        const auto remove = accessibleRead(*row->removeButton());
        EXPECT_EQ(remove.name, QStringLiteral("Remove step")) << remove;
        EXPECT_EQ(remove.description, title) << remove;
        EXPECT_FALSE(heardInOrder(*row).contains(title)) << "the title is heard once, with its button";
    }
    // A step renamed elsewhere is told by its new title.
    auto renamed = storedTask(59);
    renamed.checklistSteps[1].title = "Draw the initials again";
    section.setTask(renamed);
    EXPECT_EQ(accessibleRead(*section.row(591)->checkButton()).description, QStringLiteral("Draw the initials again"));
    EXPECT_EQ(accessibleRead(*section.row(591)->removeButton()).description, QStringLiteral("Draw the initials again"));
}

TEST_F(ChecklistSectionTest, TabFromTheCheckMarkReachesRemoveStepAsThePointerDoes)
{
    showTask(task);
    app::ChecklistSection section(*model, storedTask(59), false);
    section.show();
    auto* row = section.row(590);
    ASSERT_FALSE(row->removeButton()->isVisibleTo(row));
    QApplication::setActiveWindow(&section);
    row->checkButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(row->removeButton()->isVisibleTo(row)) << "the row holding the keyboard shows its remove button";
    QTest::keyClick(row->checkButton(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), row->removeButton());
    QTest::keyClick(row->removeButton(), Qt::Key_Space);
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::delete_, "tasks/59/checklist_steps/590"));
    // The keyboard gone from the row, the button goes as it does when the pointer leaves.
    section.row(591)->checkButton()->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(row->removeButton()->isEnabled());
}

TEST_F(ChecklistSectionTest, WithoutEditingNothingCanBeTickedRemovedOrAdded)
{
    task.permissions.canEdit = false;
    showTask(task);
    app::ChecklistSection section(*model, storedTask(59), false);
    section.show();
    auto* row = section.row(591);
    EXPECT_FALSE(row->checkButton()->isEnabled());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    EXPECT_FALSE(row->removeButton()->isVisibleTo(row));
    EXPECT_EQ(section.addLine(), nullptr);
    row->checkButton()->click();
    run();
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(ChecklistSectionTest, AnEqualTaskKeepsWhatIsTypedAndAnEmptyChecklistStillOffersTheAddLine)
{
    auto empty = planTask();
    app::ChecklistSection section(*model, empty, false);
    EXPECT_EQ(section.header()->countLabel(), nullptr);
    EXPECT_FALSE(section.doneLine()->isVisibleTo(&section));
    EXPECT_FALSE(section.progressLine()->isVisibleTo(&section));
    ASSERT_NE(section.addLine(), nullptr);
    section.addLine()->field()->setText(QStringLiteral("Half typed"));
    section.setTask(empty);
    section.setTask(task);
    EXPECT_EQ(section.addLine()->field()->text(), "Half typed");
    EXPECT_EQ(section.progressLine()->input().done, 1);
    EXPECT_EQ(section.progressLine()->accessibleName(), "1 of 2 Checklist Steps done");
    // The counts are heard once, with what they count: the done line beside the bar is not read.
    section.show();
    const QStringList heard = heardInOrder(section);
    EXPECT_EQ(heard.filter(QStringLiteral("1 of 2")), QStringList{QStringLiteral("1 of 2 Checklist Steps done")})
        << heard.join(QStringLiteral(" | ")).toStdString();
}


TEST_F(ChecklistSectionTest, AStepRisesInBesideAHoveredRowAndTheLastStepsFadeWhereTheyStood)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    app::ChecklistSection section(*model, task, false);
    section.resize(500, 400);
    section.show();
    app::ChecklistRow* kept = section.row(590);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(kept, &enter);
    ASSERT_TRUE(kept->removeButton()->isVisibleTo(kept));

    auto grown = task;
    grown.checklistSteps.push_back(planStep(592, "Check dark appearance", false));
    grown.checklistSteps.front().title = "Send the reviewer the build";
    section.setTask(grown);
    EXPECT_EQ(section.row(590), kept) << "the hovered row keeps its widget";
    EXPECT_EQ(kept->row().title, "Send the reviewer the build");
    EXPECT_TRUE(kept->removeButton()->isVisibleTo(kept));
    QWidget* added = section.row(592);
    ASSERT_NE(added, nullptr);
    expectPlanRowRisesIn(section, *added);

    // Every step goes, once the section has been drawn: the box that held the rows goes with
    // them, its picture fading in place as its room closes.
    stepMotions(section, 1);
    QApplication::processEvents();
    auto emptied = task;
    emptied.checklistSteps.clear();
    emptied.checklist = {0, 0};
    QWidget* box = kept->parentWidget();
    const QRect boxStood(box->mapTo(&section, QPoint(0, 0)), box->size());
    QPointer<QWidget> going = kept;
    section.setTask(emptied);
    EXPECT_EQ(section.row(590), nullptr);
    QApplication::processEvents();
    QPointer<QWidget> picture;
    for (auto* each : section.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
        if (each->isVisible() && QRect(each->mapTo(&section, QPoint(0, 0)), each->size()) == boxStood) picture = each;
    ASSERT_TRUE(picture) << "the rows' box fades where it stood";
    stepMotions(section, 0.5);
    ASSERT_TRUE(picture);
    EXPECT_GT(app::motionLookOf(*picture).opacity, 0);
    EXPECT_LT(app::motionLookOf(*picture).opacity, 1);
    EXPECT_EQ(app::motionLookOf(*picture).offset, QPointF(0, 0));
    stepMotions(section, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(going.isNull());
    EXPECT_FALSE(box->isVisible());
}
// The rows follow the Task's steps on the list's curve whatever Reduce Motion says; there a step
// only fades, in and out, without rising.
TEST_F(ChecklistSectionTest, UnderReduceMotionStepsStillFadeOnTheListsCurve)
{
    app::ManualReduceMotion setting(true, QApplication::instance());
    app::ChecklistSection section(*model, task, false);
    section.resize(500, 400);
    section.show();
    auto grown = task;
    grown.checklistSteps.push_back(planStep(592, "Check dark appearance", false));
    section.setTask(grown);
    QWidget* added = section.row(592);
    ASSERT_NE(added, nullptr);
    QWidget& rows = *added->parentWidget();
    stepMotions(section, 0);
    EXPECT_EQ(app::motionLookOf(*added).opacity, 0);
    EXPECT_EQ(app::motionLookOf(*added).offset, QPointF(0, 0));
    EXPECT_EQ(runningDurations(rows), std::vector<int>(runningDurations(rows).size(), 260));
    EXPECT_FALSE(runningDurations(rows).empty());
    stepMotions(section, 1);
    EXPECT_EQ(app::motionLookOf(*added), app::MotionLook{});

    QPointer<QWidget> going = section.row(590);
    auto fewer = grown;
    fewer.checklistSteps.erase(fewer.checklistSteps.begin());
    section.setTask(fewer);
    EXPECT_EQ(runningDurations(rows), std::vector<int>(runningDurations(rows).size(), 260));
    EXPECT_FALSE(runningDurations(rows).empty());
    EXPECT_TRUE(goneAfterMotions(section, going));
}

// The first step brings the done and progress lines with its row, and the last one takes them:
// they fade as the section's room opens or closes on the list's curve, and what follows glides.
TEST_F(ChecklistSectionTest, TheFirstAndTheLastStepOpenAndCloseTheSectionOnTheListsCurve)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    auto empty = planTask();
    auto one = empty;
    one.checklistSteps = {planStep(590, "Send the reviewer", false)};
    one.checklist = {0, 1};
    auto* section = new app::ChecklistSection(*model, empty, false);
    PlanSectionHost shown(section);
    ASSERT_FALSE(section->progressLine()->isVisible());
    for (const bool comes : {true, false}) {
        SCOPED_TRACE(comes ? "first step" : "last step");
        std::vector<double> progressDrawn;
        const QRect doneStood(section->doneLine()->mapTo(&shown.host, QPoint(0, 0)), section->doneLine()->size());
        bool doneFades = false;
        const auto path = shown.belowPath(*executor, [&] { section->setTask(comes ? one : empty); }, [&](int frame) {
            if (frame == 4 && comes) progressDrawn.push_back(drawnOpacity(*section->progressLine()));
            if (frame == 4 && !comes)
                for (auto* picture : shown.host.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                    doneFades = doneFades || (picture->isVisible() && drawnOpacity(*picture) > 0 &&
                                              QRect(picture->mapTo(&shown.host, QPoint(0, 0)), picture->size())
                                                  .contains(doneStood.center()));
        });
        EXPECT_EQ(doneFades, !comes) << "the done line fades where it stood";
        EXPECT_GT(std::abs(path.back() - path.front()), 40);
        EXPECT_TRUE(glidesAlong(path)) << ::testing::PrintToString(path);
        EXPECT_EQ(section->progressLine()->isVisible(), comes);
        for (const double opacity : progressDrawn) {
            EXPECT_GT(opacity, 0) << "the progress line fades in";
            EXPECT_LT(opacity, 1) << "the progress line fades in";
        }
    }
}

// The header's count changes with the rows it counts: on their curve, whatever Reduce Motion says;
// so does the done line, whose total the step that comes changes too.
TEST_F(ChecklistSectionTest, TheHeaderCountRollsWithTheRowsOnTheListsCurve)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        app::ChecklistSection section(*model, task, false);
        section.resize(500, 400);
        section.show();
        auto grown = task;
        grown.checklistSteps.push_back(planStep(592, "Check dark appearance", false));
        grown.checklist.total += 1;
        section.setTask(grown);
        auto* count = dynamic_cast<app::RollingLabel*>(section.header()->countLabel());
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->text(), "3");
        EXPECT_EQ(count->leavingText(), "2");
        EXPECT_EQ(runningDurations(*count), std::vector<int>{260});
        auto* done = dynamic_cast<app::RollingLabel*>(section.doneLine());
        ASSERT_NE(done, nullptr);
        EXPECT_FALSE(done->leavingText().isEmpty());
        EXPECT_EQ(runningDurations(*done), runningDurations(*count));
        stepMotions(section, 0.5);
        EXPECT_GT(count->progress(), 0);
        EXPECT_LT(count->progress(), 1);
        stepMotions(section, 1);
        EXPECT_EQ(count->progress(), 1);
        EXPECT_TRUE(count->leavingText().isEmpty());
    }
}

TEST_F(ChecklistSectionTest, TheInitialsGiveTheRemoveButtonItsRoomOnTheHoverCurve)
{
    using namespace std::chrono_literals;
    for (const bool reduce : {false, true}) {
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        AnimationClock animations{*executor};
        app::ChecklistSection section(*model, task, false);
        section.resize(500, 400);
        section.show();
        QApplication::processEvents();
        app::ChecklistRow* row = section.row(590);
        ASSERT_NE(row->initialsLabel(), nullptr);
        // Only the pointer: the row holding the keyboard would keep its button.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        for (int frame = 0; frame < 20; ++frame) playFrame(*executor, animations, 16ms);
        ASSERT_FALSE(row->removeButton()->isVisibleTo(row));
        for (const bool enters : {true, false}) {
            std::vector<double> initials;
            std::vector<double> shown;
            const auto look = [&] {
                initials.push_back(drawnPart(*row->initialsLabel()).drawn.left());
                QWidget* going = leavingPicture(*row);
                shown.push_back(enters ? drawnOpacity(*row->removeButton()) : going ? drawnOpacity(*going) : 0);
            };
            if (enters) {
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                QApplication::sendEvent(row, &enter);
            } else {
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(row, &leave);
            }
            EXPECT_EQ(row->removeButton()->isVisibleTo(row), enters);
            look();
            for (int frame = 0; frame < 20; ++frame) {
                playFrame(*executor, animations, 16ms);
                look();
            }
            // The button fades as the initials glide to or from its room, Reduce Motion or not.
            EXPECT_TRUE(glidesAlong(initials)) << reduce << enters;
            EXPECT_EQ(shown.front(), enters ? 0 : 1) << reduce << enters;
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](double seen) { return seen > 0.1 && seen < 0.9; }))
                << reduce << enters;
            EXPECT_EQ(shown.back(), enters ? 1 : 0) << reduce << enters;
        }
    }
}

} // namespace
} // namespace kestrove::test
