/*
 * Renders the inspector to images for people to look at, once as a bare column for two variants of
 * the sample task and once as part of whole task pages, in light and dark. Each shot builds a
 * fresh window, waits until it is exposed, lets the gallery settle and only then grabs the
 * picture. Apart from those waits and a check that the page has an inspector, nothing is asserted
 * about how the result looks.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Inspector/TaskInspector.h"
#include "Kestrove/TaskPage/TaskDetailView.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;
using nlohmann::json;

// KV-42 (every section) and a bare Task, as the inspector column shows them.
class TaskInspectorGallery : public TaskSectionsTest {
protected:
    // The base fixture is set up first because the people go into its model's store.
    void SetUp() override
    {
        TaskSectionsTest::SetUp();
        model->store()->setPeople({sectionsPerson(7, "Ada Lovelace", "AL"), sectionsPerson(8, "Grace Hopper", "GH")});
    }
    // Clears widgets still waiting on `deleteLater` before the base teardown runs.
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }
};

TEST_F(TaskInspectorGallery, TheColumnForSampleTasksInBothAppearances)
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Kestrel Vista";
    project.role = ProjectRole::lead;
    // `bend` edits the sample's JSON. The first shot passes an empty function and a tall window
    // for the full set of sections; the second strips owners, maintenance and client requests and
    // lets the viewer take the execution, so 760 is enough height.
    const struct {
        const char* name;
        std::function<void(json&)> bend;
        int height;
    } shots[] = {
        {"shared-maintenance", {}, 1180},
        {"unassigned-offered",
         [](json& t) {
             t.erase("execution_owner");
             t.erase("maintenance");
             t["co_owners"] = json::array();
             t["client"]["shown"] = false;
             t["client"]["requests"] = json::array();
             t["stage"] = stageJSON(502, "Doing", "in_progress", 0);
             t["permissions"]["can_take_execution"] = true;
         },
         760},
    };
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& shot : shots) {
            SCOPED_TRACE(shot.name);
            // Stored anew for each shot, so `storedTask()` below returns this variant and not the
            // one from the round before.
            showTask(sectionsTask(shot.bend));
            app::TaskInspector inspector(*model, storedTask(), project);
            // Applied before the window is shown, so the inspector is already in the wanted
            // appearance when it is first painted.
            app::forceAppearance(inspector, appearance);
            inspector.resize(app::InspectorColumn::idealWidth, shot.height);
            inspector.show();
            // Gives up on a window that never gets exposed rather than saving a picture of it.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
            settleGallery(*executor);
            saveGalleryShot(inspector.grab().toImage(), QStringLiteral("task-inspector-"), QString::fromUtf8(shot.name),
                            appearance);
        }
    }
}

// The sample workspace's Task page with its inspector beside it.
class TaskInspectorPageGallery : public SampleGalleryTest {};

TEST_F(TaskInspectorPageGallery, TheSampleTaskPagesInBothAppearances)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        // Two tasks in two appearances make four pages.
        for (const std::int64_t taskId : {18, 17}) {
            QWidget frame;
            paintGalleryCanvas(frame, appearance);
            auto* column = new QVBoxLayout(&frame);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto* toolbar = new QToolBar(&frame);
            toolbar->setStyleSheet(QStringLiteral("QToolBar { border: 0; background: transparent; spacing: 6px; }"));
            column->addWidget(toolbar);
            auto* page = new app::TaskDetailView(*model, taskId, &frame);
            // The stretch of 1 gives the page the height left over by the toolbar.
            column->addWidget(page, 1);
            // The page puts its own actions into a toolbar that the surrounding frame provides, so
            // the toolbar has to exist first.
            page->addPageActions(*toolbar);
            frame.resize(1300, 900);
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            settleGallery(*executor);
            // Checked after settling and before saving, so a page without its inspector stops the
            // test instead of leaving a misleading picture.
            ASSERT_NE(page->inspector(), nullptr);
            saveGalleryShot(frame.grab().toImage(), QStringLiteral("task-inspector-"), QStringLiteral("page-%1").arg(taskId),
                            appearance);
        }
    }
}

} // namespace
} // namespace kestrove::test
