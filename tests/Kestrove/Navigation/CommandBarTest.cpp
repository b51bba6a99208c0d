#include "Kestrove/Navigation/CommandBar.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include "Kestrove/Shell/RootView.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/LaidOverBar.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPixmap>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace kestrove::test {
namespace {

using app::CommandBar;
using app::Destination;

// Takes the keys the bar lets through.
class KeyCatcher final : public QWidget {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

std::vector<std::string> barIds(const CommandBar& bar)
{
    std::vector<std::string> ids;
    for (const auto& command : bar.visibleCommands()) ids.push_back(command.id);
    return ids;
}

class CommandBarTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<KeyCatcher> host;
    CommandBar* bar = nullptr;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        Overview overview;
        ProjectOverview project;
        project.id = 5;
        project.name = "Apollo";
        project.key = "AP";
        project.routeColour = RouteColour::blue;
        overview.projects = {project};
        model->store()->setOverview(overview);
        std::vector<TaskSummary> tasks;
        for (int i = 1; i <= 30; ++i) {
            TaskSummary task;
            task.id = 100 + i;
            task.projectId = 5;
            task.identifier = "AP-" + std::to_string(i);
            task.title = "Task number " + std::to_string(i);
            task.stage.name = "Doing";
            task.stage.category = StageCategory::inProgress;
            tasks.push_back(task);
        }
        model->store()->setTaskLists({{5, tasks}});
        model->setDestination(Destination::project(5));
        model->setIsCommandBarPresented(true);
        host = std::make_unique<KeyCatcher>();
        host->resize(1100, 760);
        bar = new CommandBar(*model, host.get());
        bar->setGeometry(host->rect());
        host->show();
    }

    void TearDown() override
    {
        host.reset();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    void press(int key) { QTest::keyClick(bar->field(), static_cast<Qt::Key>(key)); }
    void type(const char* text) { QTest::keyClicks(bar->field(), QString::fromUtf8(text)); }
    void clickRow(int index)
    {
        auto* rows = bar->findChild<QWidget*>(QStringLiteral("commandBarRows"));
        ASSERT_NE(rows, nullptr);
        QTest::mouseClick(rows, Qt::LeftButton, {}, rows->mapFrom(bar, bar->rowRect(index).center()));
    }
};

TEST_F(CommandBarTest, OpensEmptyOnTheFirstRowAndTheArrowsStopAtEitherEnd)
{
    EXPECT_TRUE(bar->appeared());
    EXPECT_EQ(bar->field()->text(), QString());
    EXPECT_EQ(bar->field()->placeholderText(), QStringLiteral("Search Tasks, Projects and actions"));
    EXPECT_EQ(bar->listing(), app::CommandBarListing::everything);
    EXPECT_EQ(bar->selection(), 0);
    const int count = static_cast<int>(bar->visibleCommands().size());
    ASSERT_GT(count, 3);
    EXPECT_EQ(bar->panel()->geometry(), QRect((host->width() - 640) / 2, 88, 640, bar->panel()->height()));

    press(Qt::Key_Up);
    EXPECT_EQ(bar->selection(), 0);
    for (int i = 0; i < count + 3; ++i) press(Qt::Key_Down);
    EXPECT_EQ(bar->selection(), count - 1);
    press(Qt::Key_Up);
    EXPECT_EQ(bar->selection(), count - 2);
    EXPECT_TRUE(host->keys.empty()) << "the bar used every arrow";

    // Typing puts the highlight back on the first row.
    type("task");
    EXPECT_EQ(bar->selection(), 0);
    EXPECT_EQ(barIds(*bar).size(), 30u);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    type(" number 1");
    EXPECT_EQ(bar->selection(), 0);
    EXPECT_EQ(barIds(*bar).front(), "task-101");
}

TEST_F(CommandBarTest, TheHighlightedRowIsScrolledToTheMiddle)
{
    type("task");
    auto* scrollBar = bar->list()->verticalScrollBar();
    EXPECT_EQ(bar->list()->height(), 400);
    EXPECT_EQ(scrollBar->value(), 0);
    for (int i = 0; i < 15; ++i) press(Qt::Key_Down);
    const QRect viewport(bar->list()->viewport()->mapTo(bar, QPoint(0, 0)), bar->list()->viewport()->size());
    EXPECT_NEAR(bar->rowRect(15).center().y(), viewport.center().y(), 1);
    for (int i = 0; i < 20; ++i) press(Qt::Key_Down);
    EXPECT_EQ(scrollBar->value(), scrollBar->maximum()) << "the last rows cannot reach the middle";
    type(" n");
    EXPECT_EQ(bar->selection(), 0);
    EXPECT_EQ(scrollBar->value(), 0);
}

// A query that finds more rows than the list shows, or fewer again, brings or takes the scroll bar:
// the rows keep their width, and the bar lies over the highlighted row's end, clear of what it says.
TEST_F(CommandBarTest, AScrollBarThatComesOrGoesLeavesTheRowsInPlace)
{
    type("task number 3");
    QScrollArea& list = *bar->list();
    expectBarComesAndGoesInPlace(list);
    press(Qt::Key_Backspace);
    QApplication::processEvents();
    QScrollBar* scrollBar = list.verticalScrollBar();
    ASSERT_TRUE(scrollBar->isVisible());
    QWidget* rows = list.widget();
    const QRect under(rows->mapFrom(&list, scrollBar->mapTo(&list, QPoint(0, 0))), scrollBar->size());
    const QRect row(rows->mapFrom(bar, bar->rowRect(bar->selection()).topLeft()), bar->rowRect(bar->selection()).size());
    const QImage drawn = rows->grab().toImage();
    // Under the bar there is only the row's tint, the ground beside it, or a blend of the two at
    // its rounded end: no word, no mark.
    const auto apart = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QColor ground = drawn.pixelColor(2, row.center().y());
    const QColor tint = drawn.pixelColor(10, row.center().y());
    ASSERT_GT(apart(ground, tint), 0);
    int farthest = 0;
    ASSERT_TRUE(row.intersects(under));
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = under.left(); x <= std::min(under.right(), drawn.width() - 1); ++x)
            farthest = std::max(farthest, apart(drawn.pixelColor(x, y), tint));
    EXPECT_LE(farthest, apart(ground, tint) + 6);
}

TEST_F(CommandBarTest, NothingMatchingShowsWhyAndLetsTheKeysPass)
{
    type("zebra");
    EXPECT_TRUE(bar->visibleCommands().empty());
    ASSERT_TRUE(bar->emptyState()->isVisibleTo(bar));
    EXPECT_FALSE(bar->list()->isVisibleTo(bar));
    EXPECT_EQ(bar->emptyState()->text(),
              QStringLiteral("Nothing matches \u201Czebra\u201D. Only loaded Tasks are searched."));
    // The text sits 18 points in on every side, and the panel makes room for it.
    const QRect text(bar->emptyState()->mapTo(bar->panel(), QPoint(0, 0)), bar->emptyState()->size());
    EXPECT_EQ(text.left(), 18);
    EXPECT_EQ(text.top(), 56 + 1 + 18);
    EXPECT_GE(text.height(), bar->emptyState()->fontMetrics().height());
    EXPECT_EQ(bar->panel()->height(), text.bottom() + 1 + 18 + 1 + 34);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(host->keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Up}));
    press(Qt::Key_Return);
    EXPECT_TRUE(model->isCommandBarPresented()) << "Return runs nothing";

    // Blanks alone are no query.
    bar->field()->clear();
    type("  ");
    EXPECT_FALSE(bar->visibleCommands().empty());
}

// A row says its texts as one run of words: a Task not yet numbered has no identifier to say, and a
// title that ends in its own stop is not followed by a comma.
TEST_F(CommandBarTest, ARowsNameLeavesOutWhatItLacksAndNoCommaFollowsATitlesStop)
{
    struct Case {
        const char* identifier;
        const char* title;
        const char* heard;
    };
    const Case cases[] = {
        {"", "Zeta draft", "Zeta draft, Doing"},
        {"AP-41", "Why does sign-in fail?", "AP-41, Why does sign-in fail? Doing"},
    };
    std::vector<TaskSummary> tasks;
    for (const Case& c : cases) {
        TaskSummary task;
        task.id = 900 + static_cast<std::int64_t>(tasks.size());
        task.projectId = 5;
        task.identifier = c.identifier;
        task.title = c.title;
        task.stage.name = "Doing";
        task.stage.category = StageCategory::inProgress;
        tasks.push_back(task);
    }
    model->store()->setTaskLists({{5, tasks}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        bar->field()->clear();
        type(c.title);
        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(bar->findChild<QWidget*>(QStringLiteral("commandBarRows")));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->childCount(), 1);
        EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), c.heard);
    }
}

// The drawn rows are read as a list of their texts, the highlighted one selected; as the field keeps
// the focus, each new highlight (or that nothing matches) is told aloud.
TEST_F(CommandBarTest, AScreenReaderHearsTheResultsAndTheHighlightedOne)
{
    std::vector<QString> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text); });
    type("task number 1");
    auto* rows = bar->findChild<QWidget*>(QStringLiteral("commandBarRows"));
    ASSERT_NE(rows, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), static_cast<int>(bar->visibleCommands().size()));
    QAccessibleInterface* first = list->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("AP-1, Task number 1, Doing"));
    EXPECT_TRUE(first->state().selected);
    EXPECT_EQ(list->indexOfChild(first), 0);
    EXPECT_EQ(first->parent(), list);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), first->text(QAccessible::Name));

    press(Qt::Key_Down);
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_EQ(told.back(), list->child(1)->text(QAccessible::Name));

    type("zebra");
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_EQ(told.back(), bar->emptyState()->text());

    // The footer's hints are heard with their keys, not as "move", "open" and "close" alone.
    const QStringList heard = heardInOrder(*bar);
    for (const QString& hint : {QStringLiteral("Up Down: move"), QStringLiteral("Enter: open"), QStringLiteral("esc: close")})
        EXPECT_TRUE(heard.contains(hint)) << hint.toStdString() << " in " << heard.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(heard.contains(QStringLiteral("move"))) << heard.join(QStringLiteral(" | ")).toStdString();
    // They are one list, each pair one item of it, where a screen reader came upon loose words.
    auto* legend = bar->findChild<QWidget*>(QStringLiteral("commandBarKeys"));
    ASSERT_NE(legend, nullptr);
    QAccessibleInterface* keys = QAccessible::queryAccessibleInterface(legend);
    EXPECT_EQ(keys->role(), QAccessible::List);
    QStringList items;
    for (int index = 0; index < keys->childCount(); ++index) {
        EXPECT_EQ(keys->child(index)->role(), QAccessible::ListItem);
        EXPECT_EQ(keys->child(index)->childCount(), 0);
        items << keys->child(index)->text(QAccessible::Name);
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("Up Down: move"), QStringLiteral("Enter: open"), QStringLiteral("esc: close")}));
}

// As the bar opens the field takes the focus and is heard by its prompt; the row that Return would
// run is then told with its section, where a screen reader heard nothing of it until a key moved
// the highlight away from it.
TEST_F(CommandBarTest, OpeningTellsTheHighlightedRowOnceTheFieldHasTheFocus)
{
    // Opened over a window that is already active, as the key opens it, and in a window that comes
    // up with it and only then takes the keyboard.
    for (const bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "over an active window" : "with its window");
        // The fixture's own bar is in a window of its own, which is left out.
        host->hide();
        std::vector<std::pair<QString, QWidget*>> told;
        app::ScopedAnnouncer announcer(
            [&told](QWidget*, const QString& text) { told.emplace_back(text, QApplication::focusWidget()); });
        KeyCatcher window;
        window.resize(1100, 760);
        if (windowFirst) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        auto* opened = new CommandBar(*model, &window);
        opened->setGeometry(window.rect());
        if (windowFirst) opened->show();
        else window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_GT(opened->visibleCommands().size(), 1u);
        const auto& first = opened->visibleCommands().front();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told.front().first, QString::fromStdString(first.section + ", " + first.title));
        EXPECT_EQ(told.front().second, opened->field());

        // Moving on within the section says the row alone: the section was told with the first.
        ASSERT_EQ(opened->visibleCommands()[1].section, first.section);
        QTest::keyClick(opened->field(), Qt::Key_Down);
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told.back().first, QString::fromStdString(opened->visibleCommands()[1].title));
    }
}

// The section headers are only drawn: a highlight that moves into another section says the section
// before the row, and one that stays in its section says the row alone.
TEST_F(CommandBarTest, AHighlightThatCrossesIntoAnotherSectionSaysIt)
{
    std::vector<QString> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text); });
    const auto commands = bar->visibleCommands();
    std::size_t crossing = 1;
    while (crossing < commands.size() && commands[crossing].section == commands[crossing - 1].section) ++crossing;
    ASSERT_LT(crossing, commands.size()) << "a list of one section";
    ASSERT_GT(crossing, 1u) << "a first section of one row";
    const QString before = QString::fromStdString(commands[crossing - 1].section) + QStringLiteral(", ");
    const QString after = QString::fromStdString(commands[crossing].section) + QStringLiteral(", ");
    for (std::size_t step = 1; step < crossing; ++step) press(Qt::Key_Down);
    ASSERT_EQ(told.size(), crossing - 1);
    for (const QString& words : told) EXPECT_FALSE(words.startsWith(before)) << words.toStdString();
    press(Qt::Key_Down);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back().startsWith(after)) << told.back().toStdString();
    press(Qt::Key_Up);
    EXPECT_TRUE(told.back().startsWith(before)) << told.back().toStdString();
}

// A row that shows the key of its command tells it as the key of its press, which a screen reader
// says as its shortcut, and is not named by it; the press runs the row as a click does.
TEST_F(CommandBarTest, ARowTellsTheKeyItShowsAsItsShortcut)
{
    std::vector<QString> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text); });
    type("refresh");
    ASSERT_FALSE(bar->visibleCommands().empty());
    ASSERT_EQ(bar->visibleCommands().front().id, "refresh");
    ASSERT_EQ(bar->visibleCommands().front().subtitle, std::optional<std::string>("Ctrl+R"));
    auto* rows = bar->findChild<QWidget*>(QStringLiteral("commandBarRows"));
    ASSERT_NE(rows, nullptr);
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(rows)->child(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Refresh"));
    EXPECT_EQ(row->text(QAccessible::Accelerator), QStringLiteral("Ctrl+R"));
    QAccessibleActionInterface* actions = row->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{QStringLiteral("Ctrl+R")});
    // The field keeps the focus: the highlight's words say the key, which nothing else tells there.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), QStringLiteral("Refresh, Ctrl+R"));

    bar->field()->selectAll();
    type("dash");
    ASSERT_EQ(barIds(*bar), std::vector<std::string>{"go-overview"});
    row = QAccessible::queryAccessibleInterface(rows)->child(0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()).isEmpty());
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(model->isCommandBarPresented());
    EXPECT_EQ(model->destination(), Destination::overview());
}

TEST_F(CommandBarTest, ReturnRunsTheHighlightedEntryAndEscapeCloses)
{
    type("dash");
    ASSERT_EQ(barIds(*bar), std::vector<std::string>{"go-overview"});
    press(Qt::Key_Return);
    EXPECT_FALSE(model->isCommandBarPresented());
    EXPECT_EQ(model->destination(), Destination::overview());

    model->setIsCommandBarPresented(true);
    press(Qt::Key_Escape);
    EXPECT_FALSE(model->isCommandBarPresented());
    EXPECT_TRUE(host->keys.empty());
}

// The field keeps the focus while the bar is open: the Esc shown beside it is told as the key of
// its closing, which a screen reader says with the field, and that action closes the bar as Esc does.
TEST_F(CommandBarTest, TheFieldTellsEscAsTheKeyOfClosingTheBar)
{
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(bar->field());
    ASSERT_NE(field, nullptr);
    QAccessibleActionInterface* actions = field->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QString esc = QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText);
    QStringList keyed;
    for (const QString& action : actions->actionNames())
        if (actions->keyBindingsForAction(action) == QStringList{esc}) keyed << action;
    ASSERT_EQ(keyed, QStringList{QStringLiteral("Close")}) << actions->actionNames().join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(field->text(QAccessible::Name).contains(esc, Qt::CaseInsensitive));
    EXPECT_FALSE(field->text(QAccessible::Description).contains(esc, Qt::CaseInsensitive));
    type("dash");
    actions->doAction(QStringLiteral("Close"));
    EXPECT_FALSE(model->isCommandBarPresented());
    EXPECT_EQ(model->destination(), Destination::project(5)) << "closing runs nothing";
}

TEST_F(CommandBarTest, ARowClickHighlightsAndRunsIt)
{
    ASSERT_EQ(barIds(*bar)[2], "go-decisions");
    clickRow(2);
    EXPECT_EQ(bar->selection(), 2);
    EXPECT_FALSE(model->isCommandBarPresented());
    EXPECT_EQ(model->destination(), Destination::decisions());
}

TEST_F(CommandBarTest, AClickOnTheBackdropClosesAndOneOnThePanelDoesNot)
{
    const QRect panel = bar->panel()->geometry();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(panel.center().x(), panel.bottom() - 4));
    EXPECT_TRUE(model->isCommandBarPresented());
    QTest::mouseClick(bar->panel(), Qt::LeftButton, {}, QPoint(panel.width() - 30, panel.height() - 10));
    EXPECT_TRUE(model->isCommandBarPresented());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(model->isCommandBarPresented());
}

TEST_F(CommandBarTest, TabStaysInTheBarAndTheWorkspaceBeneathIsNotRead)
{
    auto* beneath = new QPushButton(QStringLiteral("Board"), host.get());
    beneath->show();
    beneath->stackUnder(bar);
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    bar->field()->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->field());
    EXPECT_TRUE(accessibleRead(*beneath).hidden);
    EXPECT_EQ(accessibleRead(*bar->field()).name, QStringLiteral("Search Tasks, Projects and actions"))
        << "named by the prompt it shows";
    model->setIsCommandBarPresented(false);
    bar->dismiss();
    EXPECT_FALSE(accessibleRead(*beneath).hidden);
}

TEST_F(CommandBarTest, SwitchCompanyKeepsTheBarOpenOnTheCompanies)
{
    type("switch");
    press(Qt::Key_Return);
    EXPECT_TRUE(model->isCommandBarPresented());
    EXPECT_EQ(bar->listing(), app::CommandBarListing::companies);
    EXPECT_EQ(bar->field()->text(), QString());
    EXPECT_EQ(bar->field()->placeholderText(), QStringLiteral("Switch company"));
    EXPECT_EQ(barIds(*bar), (std::vector<std::string>{"company-3", "join-company", "start-company"}));
    EXPECT_EQ(bar->selection(), 0);
}

// The list follows the store while the bar is open.
TEST_F(CommandBarTest, LoadedTasksJoinTheListAsTheyArrive)
{
    type("AP-31");
    EXPECT_TRUE(bar->visibleCommands().empty());
    model->store()->editTaskLists([](auto& lists) {
        TaskSummary task;
        task.id = 131;
        task.projectId = 5;
        task.identifier = "AP-31";
        task.title = "Arrived late";
        lists[5].push_back(task);
    });
    EXPECT_EQ(barIds(*bar), std::vector<std::string>{"task-131"});
    EXPECT_FALSE(bar->emptyState()->isVisibleTo(bar));
}

// The highlight keeps its index as the store changes the list under it: a row that comes there, in
// place of another or of the words that nothing matches, is told as a key's move would tell it;
// a change elsewhere in the list says nothing.
TEST_F(CommandBarTest, ARowThatComesUnderTheHighlightIsTold)
{
    std::vector<QString> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text); });
    const auto arrive = [this](std::int64_t projectId, std::int64_t id, const char* identifier, const char* title) {
        model->store()->editTaskLists([&](auto& lists) {
            TaskSummary task;
            task.id = id;
            task.projectId = projectId;
            task.identifier = identifier;
            task.title = title;
            lists[projectId].push_back(task);
        });
    };
    type("AP-31");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), bar->emptyState()->text());

    arrive(5, 131, "AP-31", "Arrived late");
    ASSERT_EQ(barIds(*bar), std::vector<std::string>{"task-131"});
    EXPECT_EQ(told.back(), QStringLiteral("Tasks, AP-31, Arrived late"));

    // A lower Project's Tasks come first: the highlight, still on the first row, is on another Task.
    arrive(3, 90, "AP-312", "Listed earlier");
    ASSERT_EQ(barIds(*bar), (std::vector<std::string>{"task-90", "task-131"}));
    EXPECT_EQ(bar->selection(), 0);
    EXPECT_EQ(told.back(), QStringLiteral("AP-312, Listed earlier"));

    const std::size_t heard = told.size();
    arrive(5, 132, "AP-32", "Not matched");
    EXPECT_EQ(barIds(*bar), (std::vector<std::string>{"task-90", "task-131"}));
    EXPECT_EQ(told.size(), heard);
}

// Counts the paints it is given.
class PaintCounter final : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(CommandBarTest, TypingRepaintsThePanelAndNotTheWindowBeneathTheBackdrop)
{
    // Frame by frame on the test's own clock: on real time a loaded machine could leave the
    // opening or a change of height unfinished when the window is looked at.
    AnimationClock animations{*executor};
    const auto playFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    };
    // Beside the panel and its shadow, under the see-through backdrop.
    auto* beneath = new PaintCounter(host.get());
    beneath->setGeometry(0, 0, 100, host->height());
    beneath->show();
    bar->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    playFrames(40);
    beneath->paints = 0;
    // Fewer rows, more, none (the panel shrinks, grows and shrinks again).
    type("Task number 2");
    playFrames(2);
    for (int i = 0; i < 3; ++i) press(Qt::Key_Backspace);
    playFrames(2);
    type("zebra");
    playFrames(40);
    EXPECT_TRUE(bar->visibleCommands().empty());
    EXPECT_EQ(beneath->paints, 0);
    // What the window shows (its backing store) is what drawing it afresh gives: nothing the
    // panel left behind as it shrank stays on screen.
    const QImage shown = host->screen()->grabWindow(host->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size());
    EXPECT_TRUE(shown == fresh);
    EXPECT_EQ(bar->panel()->x(), (host->width() - CommandBar::panelWidth) / 2);
}

// The panel grows from its top edge on the brisk curve as it fades in; under Reduce Motion it
// stands at its place from the first frame and only fades, on the short ease.
TEST_F(CommandBarTest, ThePanelGrowsFromItsTopEdgeAsItComesInAndUnderReduceMotionOnlyFades)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduced(reduce, QApplication::instance());
        AnimationClock animations{*executor};
        KeyCatcher window;
        window.resize(1100, 760);
        auto* opened = new CommandBar(*model, &window);
        opened->setGeometry(window.rect());
        window.show();
        const QRectF placed(opened->panel()->geometry());
        std::vector<QRectF> frames{opened->panelDrawn()};
        for (int frame = 0; frame < 12; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            frames.push_back(opened->panelDrawn());
        }
        for (const QRectF& drawn : frames) {
            EXPECT_EQ(drawn.top(), placed.top());
            EXPECT_DOUBLE_EQ(drawn.center().x(), placed.center().x());
        }
        EXPECT_EQ(frames.back(), placed);
        if (reduce) {
            for (const QRectF& drawn : frames) EXPECT_EQ(drawn, placed);
        } else {
            EXPECT_NEAR(frames.front().width(), 0.97 * placed.width(), 0.01);
            // Each frame a little wider, until it stands at its size.
            for (std::size_t frame = 1; frame < frames.size(); ++frame)
                EXPECT_GE(frames[frame].width(), frames[frame - 1].width()) << frame;
            EXPECT_GT(frames[2].width(), frames.front().width());
            EXPECT_LT(frames[2].width(), placed.width());
        }
    }
}

class RootCommandBarTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<app::RootView> view;

    void TearDown() override
    {
        view.reset();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
};

// A new bar for each opening, over the whole workspace; it fades out and goes when closed.
TEST_F(RootCommandBarTest, TheRootViewPlacesANewBarForEachOpening)
{
    enterWorkspace();
    view = std::make_unique<app::RootView>(*model);
    view->resize(1100, 760);
    view->show();
    ASSERT_EQ(view->screen(), app::RootScreen::workspace);
    EXPECT_EQ(view->commandBar(), nullptr);

    model->setIsCommandBarPresented(true);
    QPointer<CommandBar> first = view->commandBar();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->geometry(), view->rect());
    EXPECT_TRUE(first->isVisible());
    QTest::keyClicks(first->field(), QStringLiteral("task"));
    QTest::keyClick(first->field(), Qt::Key_Down);

    model->setIsCommandBarPresented(false);
    EXPECT_EQ(view->commandBar(), nullptr);
    EXPECT_TRUE(first) << "it fades out first";
    EXPECT_TRUE(first->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(goneAfterMotions(*view, first));

    model->setIsCommandBarPresented(true);
    auto* second = view->commandBar();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->field()->text(), QString());
    EXPECT_EQ(second->selection(), 0);
    EXPECT_EQ(second->listing(), app::CommandBarListing::everything);

    // Out of the workspace there is nothing to search: the request lapses.
    model->setPhase(app::AppPhase::signedOut);
    EXPECT_FALSE(model->isCommandBarPresented());
    EXPECT_EQ(view->commandBar(), nullptr);
    model->setIsCommandBarPresented(true);
    EXPECT_FALSE(model->isCommandBarPresented());
    EXPECT_EQ(view->commandBar(), nullptr);
}

// The panel grows into place from a little smaller as it fades in; under Reduce Motion it only
// fades, drawn where it will stand from its first frame. Seen in what the bar draws by itself: the
// backdrop's dimming gives how far in it is, and the panel, far more opaque than that and than its
// shadow, shows where its foot is drawn.
TEST_F(RootCommandBarTest, TheBarGrowsInAsItFadesOnlyWithMotion)
{
    enterWorkspace();
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "with motion");
        AnimationClock animations{*executor};
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        view = std::make_unique<app::RootView>(*model);
        view->resize(1100, 760);
        view->show();
        playFrame(*executor, animations, 16ms);
        model->setIsCommandBarPresented(true);
        CommandBar* shown = view->commandBar();
        ASSERT_NE(shown, nullptr);
        const auto footDrawn = [shown] {
            QImage drawn(shown->size(), QImage::Format_ARGB32);
            drawn.fill(Qt::transparent);
            static_cast<QWidget*>(shown)->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            const double dimmed = qAlpha(drawn.pixel(4, drawn.height() - 4)) / 255.0;
            const double in = dimmed / 0.28;
            const double apart = 1 - (1 - dimmed) * (1 - 0.5 * in);
            for (int y = drawn.height() - 1; y >= 0; --y)
                if (qAlpha(drawn.pixel(drawn.width() / 2, y)) / 255.0 > apart + 0.02) return std::pair{in, y};
            return std::pair{in, -1};
        };
        std::vector<std::pair<double, int>> frames;
        for (int frame = 0; frame < 20; ++frame) {
            playFrame(*executor, animations, 16ms);
            frames.push_back(footDrawn());
        }
        const int foot = frames.back().second;
        ASSERT_GT(foot, 0);
        int highest = foot;
        for (const auto& [in, at] : frames)
            if (in > 0.1 && at >= 0) highest = std::min(highest, at);
        if (reduce)
            EXPECT_GE(highest, foot - 1) << "drawn at its size throughout";
        else
            EXPECT_LE(highest, foot - 3) << "grows from a little smaller";
        model->setIsCommandBarPresented(false);
        for (int frame = 0; frame < 20; ++frame) playFrame(*executor, animations, 16ms);
        view.reset();
    }
}

} // namespace
} // namespace kestrove::test
