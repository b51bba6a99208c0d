#include "Kestrove/TaskPage/TaskDetailView.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/TaskPage/CriteriaSection.h"
#include "Kestrove/TaskPage/TaskEditor.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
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
        const auto laid = galleryColumnWithToolbar(*this, appearance);
        auto* column = laid.column;
        toolbar = laid.toolbar;
        page = new app::TaskDetailView(model, taskId, this);
        column->addWidget(page, 1);
        page->addPageActions(*toolbar);
    }

    QToolBar* toolbar = nullptr;
    app::TaskDetailView* page = nullptr;
};

class TaskPageGalleryTest : public SampleGalleryTest {
protected:
    void SetUp() override
    {
        // The morning the sample data describes.
        wall->set(at("2026-03-09T06:30:00Z"));
        SampleGalleryTest::SetUp();
    }

    void save(const QImage& picture, const QString& name, Appearance appearance)
    {
        saveGalleryShot(picture, QStringLiteral("task-page-"), name, appearance);
    }

    // Waits out the page's fades on the real clock, as the event loop runs them.
    // Layouts asked for by the last loads are then done before the picture.
    void settle()
    {
        SampleGalleryTest::settle(500);
        QTest::qWait(50);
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
        {18, "review", app::TaskPageDisplay::loaded, 2000},
        {17, "in-progress", app::TaskPageDisplay::loaded, 2100},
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
            const QImage shot = frame.grab().toImage();
            // Beside the column, the page's own ground shows through its scroll area.
            const QColor ground = app::resolve(Tokens::Palette::canvas, *frame.page);
            const QPoint beside = frame.page->mapTo(&frame, QPoint(6, frame.page->height() / 2));
            EXPECT_EQ(shot.pixelColor(beside * shot.devicePixelRatio()).rgb(), ground.rgb());
            save(shot, QString::fromUtf8(shown.name), appearance);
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

        // A criterion typed on approved readiness brings the reassessment note, whose room opens
        // as it fades in, the sections below gliding down.
        ASSERT_NE(frame.page->criteriaSection(), nullptr);
        auto* scroll = frame.page->findChild<QScrollArea*>(QStringLiteral("taskPageScroll"));
        ASSERT_NE(scroll, nullptr);
        scroll->ensureWidgetVisible(frame.page->criteriaSection(), 0, 120);
        settle();
        QTest::keyClicks(frame.page->criteriaSection()->field(), QStringLiteral("Agents show their sign"));
        settle();
        save(frame.grab().toImage(), QStringLiteral("criteria-note"), appearance);
        // Cleared, the note fades where it stood as its room closes.
        QTest::keyClick(frame.page->criteriaSection()->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(frame.page->criteriaSection()->field(), Qt::Key_Backspace);
        settle();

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
