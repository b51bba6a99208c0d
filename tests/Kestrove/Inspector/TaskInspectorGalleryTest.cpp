#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Inspector/TaskInspector.h"
#include "Kestrove/TaskPage/TaskDetailView.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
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

void saveInspectorShot(const QImage& picture, const QString& name, Appearance appearance)
{
    EXPECT_FALSE(picture.isNull());
    const QString folder = qEnvironmentVariable("KESTROVE_SCREENSHOTS_DIR");
    if (folder.isEmpty()) return;
    const QString suffix = QString::fromUtf8(rawValue(appearance).data()) + QStringLiteral(".png");
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/task-inspector-") + name + QStringLiteral("-") + suffix));
}

void settleInspectorShot(ManualExecutor& executor)
{
    executor.runUntilIdle();
    QTest::qWait(400);
    executor.runUntilIdle();
}

// KV-42 (every section) and a bare Task, as the inspector column shows them.
class TaskInspectorGallery : public TaskSectionsTest {
protected:
    void SetUp() override
    {
        TaskSectionsTest::SetUp();
        model->store()->setPeople({sectionsPerson(7, "Ada Lovelace", "AL"), sectionsPerson(8, "Grace Hopper", "GH")});
    }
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
            showTask(sectionsTask(shot.bend));
            app::TaskInspector inspector(*model, storedTask(), project);
            app::forceAppearance(inspector, appearance);
            inspector.resize(app::InspectorColumn::idealWidth, shot.height);
            inspector.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
            settleInspectorShot(*executor);
            saveInspectorShot(inspector.grab().toImage(), QString::fromUtf8(shot.name), appearance);
        }
    }
}

// The sample workspace's Task page with its inspector beside it.
class TaskInspectorPageGallery : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void SetUp() override
    {
        AppModelTest::SetUp();
        defaults->setText(app::AppModel::screenshotsKey, "/tmp/kestrove-shots");
        start(model->enterSampleData(false));
        run();
        ASSERT_TRUE(model->store());
        start(model->store()->loadProject(1));
        run();
    }
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
};

TEST_F(TaskInspectorPageGallery, TheSampleTaskPagesInBothAppearances)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        for (const std::int64_t taskId : {18, 17}) {
            QWidget frame;
            app::forceAppearance(frame, appearance);
            auto* column = new QVBoxLayout(&frame);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto* toolbar = new QToolBar(&frame);
            toolbar->setStyleSheet(QStringLiteral("QToolBar { border: 0; background: transparent; spacing: 6px; }"));
            column->addWidget(toolbar);
            auto* page = new app::TaskDetailView(*model, taskId, &frame);
            column->addWidget(page, 1);
            page->addPageActions(*toolbar);
            frame.setAutoFillBackground(true);
            QPalette shown = frame.palette();
            shown.setColor(QPalette::Window, app::resolve(Tokens::Palette::canvas, frame));
            frame.setPalette(shown);
            frame.resize(1300, 900);
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            settleInspectorShot(*executor);
            ASSERT_NE(page->inspector(), nullptr);
            saveInspectorShot(frame.grab().toImage(), QStringLiteral("page-%1").arg(taskId), appearance);
        }
    }
}

} // namespace
} // namespace kestrove::test
