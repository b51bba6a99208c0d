#include "Kestrove/TaskPage/TaskDetailView.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/TaskPage/TaskEditor.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

// A page under its toolbar, as the workspace's detail column shows it.
class TaskPageGalleryFrame final : public QWidget {
public:
    TaskPageGalleryFrame(app::AppModel& model, std::int64_t taskId, Appearance appearance)
    {
        app::forceAppearance(*this, appearance);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        toolbar = new QToolBar(this);
        toolbar->setIconSize(QSize(16, 16));
        toolbar->setContentsMargins(12, 6, 16, 0);
        toolbar->setStyleSheet(QStringLiteral("QToolBar { border: 0; background: transparent; spacing: 6px; }"));
        column->addWidget(toolbar);
        page = new app::TaskDetailView(model, taskId, this);
        column->addWidget(page, 1);
        page->addPageActions(*toolbar);
        setAutoFillBackground(true);
        QPalette shown = palette();
        shown.setColor(QPalette::Window, app::resolve(Tokens::Palette::canvas, *this));
        setPalette(shown);
    }

    QToolBar* toolbar = nullptr;
    app::TaskDetailView* page = nullptr;
};

class TaskPageGalleryTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    QString folder = qEnvironmentVariable("KESTROVE_SCREENSHOTS_DIR");

    void SetUp() override
    {
        AppModelTest::SetUp();
        // The morning the sample data describes.
        wall->set(at("2026-03-09T06:30:00Z"));
        // Screenshot mode: the page shows its arrivals at once.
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

    void save(const QImage& picture, const QString& name, Appearance appearance)
    {
        EXPECT_FALSE(picture.isNull());
        if (folder.isEmpty()) return;
        const QString suffix = QString::fromUtf8(rawValue(appearance).data()) + QStringLiteral(".png");
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/task-page-") + name + QStringLiteral("-") + suffix));
    }

    // Waits out the page's fades on the real clock, as the event loop runs them.
    void settle()
    {
        run();
        QTest::qWait(500);
        run();
    }
};

TEST_F(TaskPageGalleryTest, TheSampleTasksInBothAppearances)
{
    const struct {
        std::int64_t taskId;
        const char* name;
        app::TaskPageDisplay display;
        // Tall enough for the whole page.
        int height;
    } pages[] = {
        {18, "review", app::TaskPageDisplay::loaded, 1000},
        {17, "in-progress", app::TaskPageDisplay::loaded, 1700},
        {59, "backlog", app::TaskPageDisplay::loaded, 1500},
        {64, "maintenance", app::TaskPageDisplay::loaded, 1300},
        {4242, "unavailable", app::TaskPageDisplay::unavailable, 900},
    };
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& shown : pages) {
            SCOPED_TRACE(std::string(shown.name) + " " + std::string(rawValue(appearance)));
            TaskPageGalleryFrame frame(*model, shown.taskId, appearance);
            frame.resize(1240, shown.height);
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            settle();
            EXPECT_EQ(frame.page->display(), shown.display);
            save(frame.grab().toImage(), QString::fromUtf8(shown.name), appearance);
        }
    }
}

TEST_F(TaskPageGalleryTest, TheEditorWithItsNoticeAndAHeldMoveInBothAppearances)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        TaskPageGalleryFrame frame(*model, 17, appearance);
        frame.resize(1240, 900);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        settle();
        ASSERT_NE(frame.page->project(), nullptr);
        // A move the sample server refuses leaves its notice on the page.
        const auto stages = frame.page->project()->sortedStages();
        frame.page->moveTo(stages.back().id == frame.page->detail()->stage.id ? stages.front() : stages.back());
        settle();
        ASSERT_TRUE(frame.page->state().hold.has_value());
        save(frame.grab().toImage(), QStringLiteral("held-move"), appearance);

        frame.page->startEditing();
        settle();
        auto* editor = frame.page->editor();
        ASSERT_NE(editor, nullptr);
        app::forceAppearance(*editor, appearance);
        QTest::keyClick(editor->descriptionField()->textEdit(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor->descriptionField()->textEdit(), " The arrivals board comes next.");
        settle();
        EXPECT_TRUE(editor->look().showsReassessment);
        save(editor->grab().toImage(), QStringLiteral("editor"), appearance);
        editor->reject();
        run();
    }
}

} // namespace
} // namespace kestrove::test
