/*
 * Drives a real workspace window through the model's path and checks which page is on top, which
 * widgets survive underneath and what the window is called. Each change to the path is followed by
 * `run()`, because the view is checked only after pending work is done.
 */
#include "Kestrove/Shell/WorkspaceView.h"

#include "Kestrove/TaskPage/TaskDetailView.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QPointer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::TaskRoute;

// The window owns the view as its parent, so `view` is valid only until the window is reset.
class TaskPageStackTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window;
    app::WorkspaceView* view = nullptr;

    void SetUp() override
    {
        AppModelTest::SetUp();
        start(model->enterSampleData(false));
        run();
        // A failure here skips the test body but not `TearDown`, which copes with a window that
        // was never made.
        ASSERT_TRUE(model->store());
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Kestrove"));
        view = new app::WorkspaceView(*model, window.get());
        window->resize(1300, 860);
        window->show();
        run();
    }
    void TearDown() override
    {
        // The window goes first and deferred deletes are then carried out, so that messages Qt
        // prints during destruction are also counted by the check below.
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
};

TEST_F(TaskPageStackTest, TheTopRouteShowsOverTheDestinationWhichComesBackUnbuilt)
{
    // A QPointer turns null if its widget is deleted, so the later comparisons show that this same
    // widget was kept and not built again.
    QPointer<QWidget> destination = view->detail();
    ASSERT_TRUE(destination);
    EXPECT_EQ(view->taskPage(), nullptr);

    model->openTask(17);
    run();
    QPointer<app::TaskDetailView> first = view->taskPage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->taskId(), 17);
    EXPECT_TRUE(first->isVisibleTo(view));
    EXPECT_FALSE(destination->isVisibleTo(view));
    EXPECT_TRUE(view->pageToolbar()->isVisibleTo(view));
    EXPECT_EQ(window->windowTitle().toStdString(), "KV-17 \u2014 " + first->detail()->title);

    // A second route gets its own page; the first keeps its state underneath.
    first->openSection(app::PlanSection::checklist);
    model->openTask(59);
    run();
    ASSERT_TRUE(view->taskPage());
    EXPECT_EQ(view->taskPage()->taskId(), 59);
    EXPECT_EQ(view->taskPages().size(), 2u);
    EXPECT_FALSE(first->isVisibleTo(view));

    model->editPath([](std::vector<TaskRoute>& path) { path.pop_back(); });
    run();
    // The same object as before, so its opened checklist is still there.
    EXPECT_EQ(view->taskPage(), first.data());
    EXPECT_TRUE(first->state().openSections.contains(app::PlanSection::checklist));

    model->setPath({});
    run();
    EXPECT_EQ(view->taskPage(), nullptr);
    EXPECT_EQ(view->detail(), destination.data());
    EXPECT_TRUE(destination->isVisibleTo(view));
    EXPECT_FALSE(destination->windowTitle().isEmpty());
    EXPECT_EQ(window->windowTitle(), destination->windowTitle()) << "the destination names the window again";
}

} // namespace
} // namespace kestrove::test
