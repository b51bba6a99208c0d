/*
 * Renders the Project list into pictures, once in light and once in dark, and checks selection and
 * sections on the way. The sample data is loaded through the model first, then a copy of its Tasks
 * is altered and given to a page that stacks a filled list over an empty one. Each pass selects a
 * row, grabs the page and then feeds the list changed Tasks to see that the selection holds.
 */
#include "Kestrove/ProjectScreen/ProjectList.h"

#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Board/ListRow.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

// The sample Project's Tasks with what the sample data does not show: subtasks, a Task without a
// Deliverable, and the rarer indicators.
std::vector<TaskSummary> projectListGalleryTasks(std::vector<TaskSummary> tasks)
{
    // Changes the Task with this id in place; an id the list lacks changes nothing and raises no
    // failure.
    const auto edit = [&tasks](std::int64_t id, const std::function<void(TaskSummary&)>& change) {
        for (auto& task : tasks)
            if (task.id == id) change(task);
    };
    // The test depends on this parent: two steps down from no selection must land on Task 45.
    edit(45, [](TaskSummary& task) { task.parentId = 17; });
    edit(66, [](TaskSummary& task) {
        task.parentId = 64;
        task.openBlockerCount = 2;
    });
    edit(59, [](TaskSummary& task) {
        task.confidence.level = ConfidenceLevel::unconfirmed;
        task.confidence.message = "Nobody has checked it on a real board yet.";
        task.dueOn = CalendarDate{2026, 3, 2};
    });
    edit(41, [](TaskSummary& task) {
        task.origin = TaskOrigin::discovered;
        task.processing = true;
    });
    edit(52, [](TaskSummary& task) {
        task.deliverableId.reset();
        task.maintenance = Maintenance{3, 5};
    });
    edit(30, [](TaskSummary& task) { task.deliverableId.reset(); });
    return tasks;
}

// The two fixed heights, 660 and 200, add up to the 860 the test gives the page, so neither list
// is squeezed or stretched.
class ProjectListGalleryPage final : public QWidget {
public:
    ProjectListGalleryPage(app::AppModel& model, const ProjectDetail& project, const std::vector<TaskSummary>& tasks,
                           Appearance appearance)
    {
        // Set before the lists exist, so that they are built under a page that already has its
        // appearance.
        app::forceAppearance(*this, appearance);
        setAutoFillBackground(true);
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        list = new app::ProjectList(model, project, tasks, this);
        list->setFixedHeight(660);
        stack->addWidget(list);
        empty = new app::ProjectList(model, project, {}, this);
        empty->setFixedHeight(200);
        stack->addWidget(empty);
    }

    // Both lists are children of the page and die with it, so these pointers are good only as long
    // as the page is.
    app::ProjectList* list = nullptr;
    app::ProjectList* empty = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), app::resolve(app::ViewColor::canvas, *this));
        // Drawn at the seam between the lists. Children paint after their parent, so the line
        // shows only where the lower list leaves its first pixel row unpainted.
        painter.fillRect(QRect(0, 660, width(), 1), app::resolve(app::ViewColor::line, *this));
    }
};

class ProjectListGalleryTest : public AppModelTest {
protected:
    // Lives as long as the fixture, so messages from both passes are gathered for the one check at
    // the end.
    QtMessageGuard qtMessages;
};

TEST_F(ProjectListGalleryTest, TheSampleProjectsListInBothAppearances)
{
    start(model->enterSampleData(false));
    run();
    ASSERT_TRUE(model->store());
    start(model->store()->loadProject(1));
    run();
    const auto& details = model->store()->projectDetails();
    ASSERT_TRUE(details.contains(1));
    const auto& lists = model->store()->taskLists();
    ASSERT_TRUE(lists.contains(1));
    // A copy, like the Tasks below, so the edits for the gallery never reach the store.
    const ProjectDetail project = details.at(1);
    const auto tasks = projectListGalleryTasks(lists.at(1));
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        ProjectListGalleryPage page(*model, project, tasks, appearance);
        page.resize(1180, 860);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        // A selected subtask among its siblings.
        page.list->selectNext();
        page.list->selectNext();
        ASSERT_EQ(page.list->selected(), 45);
        // Runs the event loop while it waits, so timers and animations move on before the page is
        // grabbed.
        QTest::qWait(700);
        // Deliverables in the Project's order, then the Tasks without one.
        ASSERT_EQ(page.list->sections().size(), 3u);
        EXPECT_EQ(page.list->sections().back().id, "standalone");
        EXPECT_NE(page.empty->emptyState(), nullptr);
        const QImage picture = page.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        // The picture a drag of a row carries.
        const QImage dragImage = app::ListRow::dragPicture({tasks.front(), 0, std::nullopt, true, true, {}},
                                                           app::CardClock::current(model->wallClock()->now()), page)
                                     .toImage();
        // The appearance is part of each file name, which keeps the second pass from overwriting
        // the first.
        const QString suffix = QString::fromUtf8(rawValue(appearance).data()) + QStringLiteral(".png");
        saveGalleryPicture(picture, QStringLiteral("project-list-") + suffix);
        saveGalleryPicture(dragImage, QStringLiteral("project-list-drag-") + suffix);

        // A new record of a row comes in, and one of the selected row: each row shows its own in
        // place.
        auto changed = tasks;
        for (auto& task : changed) {
            if (task.id == 41) task.processing = false;
            if (task.id == 45) task.title = "Show the offline banner while the server is out of reach";
        }
        page.list->setInputs(project, changed);
        settleGallery(*executor, 100);
        EXPECT_EQ(page.list->selected(), 45);
    }
    // Carries out pending deleteLater calls now that both pages are gone, so that messages from
    // those destructors are counted too.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

} // namespace
} // namespace kestrove::test
