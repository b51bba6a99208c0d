/*
 * Checks the sign at the head of a Task's page, first as plain content and then as a live widget.
 * The content tests call TaskSignContent alone, while the widget tests build a TaskSign on the
 * model of AppModelTest and watch what it does to the clipboard, the toasts, the destination and
 * the path. Changes go in through setTask, and the motion they start is stepped by hand to chosen
 * fractions, so heights and wraps halfway can be measured without waiting. Events have to be
 * processed before geometry is read.
 */
#include "Kestrove/History/TaskSign.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/Clipboard.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

using Kind = app::TaskSignContent::CrumbKind;

// Has no origin, maintenance, deliverable or parent, so a sign made from it carries just two
// crumbs; tests add what they need to their own copy.
TaskDetail signTask()
{
    TaskDetail task;
    task.id = 7;
    task.identifier = "KV-7";
    task.projectId = 3;
    task.project.name = "Lobby";
    task.title = "Show the departures";
    return task;
}

TEST(TaskSignContent, TheKindNoteTakesTheFirstRuleThatApplies)
{
    // Satisfies two rules at once, being maintenance and discovered, so it is the case that shows
    // which is asked first.
    TaskDetail both = signTask();
    both.maintenance = Maintenance{};
    both.origin = TaskOrigin::discovered;
    TaskDetail discovered = signTask();
    discovered.origin = TaskOrigin::discovered;
    TaskDetail planned = signTask();
    planned.origin = TaskOrigin::planned;
    const struct {
        const char* name;
        TaskDetail task;
        const char* note;
    } cases[] = {
        {"maintenance wins", both, "Maintenance"},
        {"discovered", discovered, "Discovered during work"},
        {"planned", planned, "Planned"},
        {"no origin", signTask(), "Planned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::TaskSignContent::kindNote(c.task), c.note);
    }
}

TEST(TaskSignContent, CrumbsLeadFromTheProjectToTheTask)
{
    TaskDetail placed = signTask();
    placed.deliverable = DeliverableReference{};
    placed.deliverable->id = 4;
    placed.deliverable->letter = "B";
    placed.deliverable->title = "Departures";
    placed.parent = TaskReference{};
    placed.parent->id = 2;
    placed.parent->identifier = "KV-2";
    placed.parent->title = "The board";
    // Each crumb has a kind, its words and a hint. The deliverable's letter appears only in the
    // hint, the parent shows its code and keeps its title for the hint, and the Task's own crumb
    // offers a copy instead of opening something.
    const auto full = app::TaskSignContent::of(placed, "In progress.");
    ASSERT_EQ(full.crumbs.size(), 4u);
    EXPECT_EQ(full.crumbs[0], (app::TaskSignContent::Crumb{Kind::project, "Lobby", "Open Lobby"}));
    EXPECT_EQ(full.crumbs[1], (app::TaskSignContent::Crumb{Kind::deliverable, "Departures", "Open B Departures"}));
    EXPECT_EQ(full.crumbs[2], (app::TaskSignContent::Crumb{Kind::parent, "KV-2", "The board"}));
    EXPECT_EQ(full.crumbs[3], (app::TaskSignContent::Crumb{Kind::task, "Task KV-7", "Copy KV-7"}));
    // A missing deliverable or parent leaves its crumb out altogether rather than leaving an empty
    // one.
    const auto bare = app::TaskSignContent::of(signTask(), "In progress.");
    ASSERT_EQ(bare.crumbs.size(), 2u);
    EXPECT_EQ(bare.crumbs[0].kind, Kind::project);
    EXPECT_EQ(bare.crumbs[1].kind, Kind::task);
}

class TaskSignTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        // Widgets released with deleteLater are destroyed here, before the messages are read, so
        // that a Qt warning raised by their destruction also fails the test. The base class tears
        // down last, after these deletions.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    // A sign at the top of a shown column `width` wide.
    app::TaskSign& signInColumn(QWidget& frame, int width)
    {
        frame.resize(width, 400);
        auto* column = new QVBoxLayout(&frame);
        // The frame is the parent and deletes the sign, so the returned reference is good only as
        // long as the caller's frame lives.
        auto* sign = new app::TaskSign(*model, signTask(), &frame);
        column->addWidget(sign);
        // The stretch takes the spare height, leaving the sign at the height it asks for;
        // otherwise the tests of a growing title would measure the column's leftover room.
        column->addStretch(1);
        frame.show();
        QApplication::processEvents();
        return *sign;
    }
};

TEST_F(TaskSignTest, TheTaskCrumbCopiesItsCodeAndEachCopyHasItsOwnToast)
{
    enterWorkspace();
    app::TaskSign sign(*model, signTask());
    sign.show();
    // The title can be copied; the block is read as one heading.
    auto* title = sign.findChild<app::LimitedLines*>(QStringLiteral("signTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->selectable());
    auto* block = sign.findChild<QWidget*>(QStringLiteral("signTitleBlock"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(block)->role(), QAccessible::Heading);
    // With no children exposed, a screen reader meets the block once, and not the title and
    // statement again beneath it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(block)->childCount(), 0);
    const auto buttons = sign.crumbButtons();
    ASSERT_EQ(buttons.size(), 2u);
    QTest::mouseClick(buttons.back(), Qt::LeftButton);
    QTest::mouseClick(buttons.back(), Qt::LeftButton);
    EXPECT_EQ(app::Clipboard::plainText(), "KV-7");
    // The second click repeats the same message, yet it must add a toast with its own id instead
    // of being merged into the first.
    ASSERT_EQ(model->toasts().size(), 2u);
    EXPECT_EQ(model->toasts()[0].message, "Copied KV-7.");
    EXPECT_NE(model->toasts()[0].id, model->toasts()[1].id);
    advance(std::chrono::milliseconds(3600));
    EXPECT_TRUE(model->toasts().empty());
}

// The title and the statement are heard as one heading, each sentence ending once: a title that
// ends in its own stop is followed by the statement after a space.
TEST_F(TaskSignTest, TheHeadingSaysTheTitleAndTheStatementWithOneStopBetween)
{
    enterWorkspace();
    const struct {
        const char* title;
        const char* between;
    } cases[] = {
        {"Show the departures", ". "},
        {"Why do the departures stall?", " "},
        {"Stop the departures!", " "},
        {"Show the departures.", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TaskDetail task = signTask();
        task.title = c.title;
        app::TaskSign sign(*model, task);
        auto* block = sign.findChild<QWidget*>(QStringLiteral("signTitleBlock"));
        auto* statement = sign.findChild<app::LimitedLines*>(QStringLiteral("signStatement"));
        ASSERT_NE(block, nullptr);
        ASSERT_NE(statement, nullptr);
        // The expected name is put together from the statement actually shown, so its wording is
        // free to change. An empty one would leave just the separator to compare, hence this check
        // first.
        ASSERT_FALSE(statement->text().isEmpty());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(block)->text(QAccessible::Name).toStdString(),
                  c.title + std::string(c.between) + statement->text().toStdString());
    }
}

// A change to the Task keeps the crumbs that stay, with the keyboard on one; the words change in
// place, and a crumb that comes takes its place between them.
TEST_F(TaskSignTest, ACrumbKeepsItsFocusThroughAChangeOfTheTask)
{
    enterWorkspace();
    app::TaskSign sign(*model, signTask());
    sign.show();
    // A widget has keyboard focus only in the active window, so without this the focus check at
    // the end could not hold.
    QApplication::setActiveWindow(&sign);
    const auto before = sign.crumbButtons();
    ASSERT_EQ(before.size(), 2u);
    // A QPointer turns null when its object is destroyed. Together with the deferred deletions
    // sent after setTask, it tells a button that was kept from one that was replaced and was
    // merely waiting to be deleted.
    const QPointer<QAbstractButton> project = before.front();
    const QPointer<QAbstractButton> code = before.back();
    code->setFocus();
    TaskDetail task = signTask();
    task.title = "Show the departures on time";
    task.project.name = "Kestrel Vista Two";
    task.parent = TaskReference{};
    task.parent->id = 2;
    task.parent->identifier = "KV-2";
    sign.setTask(task);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(project.isNull());
    ASSERT_FALSE(code.isNull());
    const auto after = sign.crumbButtons();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after.front(), project.data());
    EXPECT_EQ(after.back(), code.data());
    EXPECT_EQ(after[1]->accessibleName(), QStringLiteral("KV-2"));
    // The new crumb gets its place when the posted layout request is handled; before that its x
    // says nothing about the order.
    QApplication::sendPostedEvents();
    EXPECT_LT(after[1]->x(), code->x()) << "between the Project and the Task";
    EXPECT_TRUE(code->hasFocus());
    EXPECT_EQ(project->accessibleName(), QStringLiteral("Kestrel Vista Two"));
    EXPECT_EQ(sign.findChild<app::LimitedLines*>(QStringLiteral("signTitle"))->text(),
              QStringLiteral("Show the departures on time"));
}

// A title that wraps to another line takes its room on the sign's curve: its old words fade out
// where they stood as the new ones fade in, and the statement below glides down in step, never
// lying over the title's new line.
TEST_F(TaskSignTest, ALongerTitleTakesItsNewLineOnTheCurveWithTheStatementBelowInStep)
{
    enterWorkspace();
    // Holds reduced motion off, since the heights between start and end exist only while the
    // change is animated.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget frame;
    app::TaskSign* sign = &signInColumn(frame, 900);
    auto* title = sign->findChild<app::LimitedLines*>(QStringLiteral("signTitle"));
    auto* statement = sign->findChild<app::LimitedLines*>(QStringLiteral("signStatement"));
    ASSERT_TRUE(title && statement);
    const int titleHeight = title->height();
    // Where the statement is drawn, its glide included, and where the title's drawn room ends.
    const auto statementTop = [&] { return statement->y() + app::motionLookOf(*statement).offset.y(); };
    const auto titleBottom = [&] { return title->y() + app::motionLookOf(*title).offset.y() + title->height(); };

    TaskDetail longer = signTask();
    longer.title = "Show the departures on time on every board of the lobby, the platforms and the gates";
    sign->setTask(longer);
    QApplication::processEvents();
    EXPECT_TRUE(app::fadingTextOf(*title)) << "the old words fade out where they stood";
    EXPECT_EQ(title->text(), QString::fromStdString(longer.title));
    stepMotions(*sign, 0);
    QApplication::processEvents();
    EXPECT_EQ(title->height(), titleHeight) << "it starts at the height it had";
    std::vector<int> heights;
    for (const double at : {0.2, 0.5, 0.8}) {
        stepMotions(*sign, at);
        QApplication::processEvents();
        heights.push_back(title->height());
        // One pixel is allowed for rounding between the eased height and the offset.
        EXPECT_GE(statementTop(), titleBottom() - 1) << "the statement never lies over the title, at " << at;
    }
    stepMotions(*sign, 1);
    QApplication::processEvents();
    EXPECT_GT(title->height(), titleHeight + 20) << "a line more";
    // At least one step must lie strictly between the two heights; a title that jumped straight to
    // its new height would pass the checks before this one.
    EXPECT_TRUE(std::ranges::any_of(heights, [&](int height) { return height > titleHeight && height < title->height(); }))
        << "it passed between its heights";
    EXPECT_GE(statementTop(), titleBottom() - 1);
}

// A longer title keeps its lines while the sign takes its new size: the title takes the column's
// width, up to its cap, from the change's first frame, so its words wrap where they will stay and
// only its height follows the curve.
TEST_F(TaskSignTest, ALongerTitleWrapsWhereItStaysFromTheFirstFrame)
{
    enterWorkspace();
    app::ManualReduceMotion reduce(false, QApplication::instance());
    // One column on each side of the title's cap: at 640 the sign is narrower than 760 and the
    // title takes its full width, at 1100 the title stops at 760.
    for (const int wide : {640, 1100}) {
        SCOPED_TRACE(wide);
        QWidget frame;
        app::TaskSign* sign = &signInColumn(frame, wide);
        auto* title = sign->findChild<app::LimitedLines*>(QStringLiteral("signTitle"));
        ASSERT_NE(title, nullptr);
        const int width = std::min(sign->width(), 760);
        EXPECT_EQ(title->width(), width) << "the short title already takes the column";

        TaskDetail longer = signTask();
        longer.title = "Show the departures board at every gate of the terminal with the delays that matter most";
        sign->setTask(longer);
        QApplication::processEvents();
        const auto linesAt = [title](int at) {
            std::string lines;
            for (const QString& line : title->layOut(at)) lines += line.toStdString() + " / ";
            return lines;
        };
        // The wrap at the final width is the measure for each step below. It must have more than
        // one line, or there would be no break that could move.
        const std::string lines = linesAt(width);
        ASSERT_GT(title->layOut(width).size(), 1u);
        for (const double at : {0.0, 0.1, 0.3, 0.6, 1.0}) {
            stepMotions(*sign, at);
            QApplication::processEvents();
            EXPECT_EQ(title->width(), width) << at;
            EXPECT_EQ(linesAt(title->width()), lines) << at;
            EXPECT_EQ(title->parentWidget()->x(), 0) << at << ": on the leading side";
        }
    }
}

TEST_F(TaskSignTest, TheProjectCrumbOpensTheBoardAtItsStartAndTheParentOpensItsPage)
{
    enterWorkspace();
    // Two Projects have a focus, so the test can tell clearing the opened one, id 3, from clearing
    // them all: 5 has to keep its own.
    model->setBoardFocus({{3, StageCategory::review}, {5, StageCategory::ready}});
    TaskDetail task = signTask();
    task.parent = TaskReference{};
    task.parent->id = 2;
    task.parent->identifier = "KV-2";
    app::TaskSign sign(*model, task);
    sign.activate(Kind::project);
    EXPECT_EQ(model->destination(), app::Destination::project(3));
    EXPECT_FALSE(model->boardFocus().contains(3));
    EXPECT_TRUE(model->boardFocus().contains(5));
    sign.activate(Kind::parent);
    ASSERT_FALSE(model->path().empty());
    EXPECT_EQ(model->path().back().id, 2);
}

} // namespace
} // namespace kestrove::test
