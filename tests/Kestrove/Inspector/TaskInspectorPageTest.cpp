#include "Kestrove/Inspector/TaskInspector.h"
#include "Kestrove/Inspector/TaskInspectorFacts.h"
#include "Kestrove/TaskPage/TaskDetailView.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

// The sample workspace with Task pages shown off-screen.
class TaskInspectorPageTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void SetUp() override
    {
        AppModelTest::SetUp();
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
    std::unique_ptr<app::TaskDetailView> showPage(std::int64_t taskId)
    {
        auto page = std::make_unique<app::TaskDetailView>(*model, taskId);
        page->resize(1300, 800);
        page->show();
        return page;
    }
};

TEST_F(TaskInspectorPageTest, TheLoadedPageShowsTheInspectorBesideItsColumn)
{
    auto page = showPage(17);
    EXPECT_TRUE(page->inspectorColumn()->isVisibleTo(page.get())) << "an empty column while the Task loads";
    EXPECT_EQ(page->inspector(), nullptr);
    run();
    ASSERT_NE(page->inspector(), nullptr);
    EXPECT_TRUE(page->inspector()->isVisibleTo(page.get()));
    EXPECT_EQ(page->inspector()->taskId(), 17);
    QApplication::processEvents();
    const int width = page->inspectorColumn()->width();
    EXPECT_GE(width, app::InspectorColumn::minimumWidth);
    EXPECT_LE(width, app::InspectorColumn::maximumWidth);
    EXPECT_GT(page->inspectorColumn()->x(), page->scrollArea()->x());

    // The store's change reaches the inspector through the page.
    auto changed = *page->detail();
    changed.coOwners.clear();
    model->store()->storeServerTask(changed);
    run();
    EXPECT_TRUE(page->inspector()->facts()->sections().size() > 0);
    EXPECT_EQ(page->inspector()->taskId(), 17);
}

TEST_F(TaskInspectorPageTest, TheToolbarToggleHidesAndShowsTheColumnInEveryState)
{
    auto page = showPage(17);
    QToolBar toolbar;
    page->addPageActions(toolbar);
    ASSERT_NE(page->inspectorButton(), nullptr);
    EXPECT_TRUE(page->inspectorButton()->isVisibleTo(&toolbar)) << "offered while the Task loads";
    EXPECT_EQ(page->inspectorButton()->toolTip(), QStringLiteral("Show or hide the inspector (Ctrl+Alt+I)"));
    EXPECT_EQ(page->inspectorButton()->accessibleName(), QStringLiteral("Inspector"));
    run();
    EXPECT_TRUE(page->inspectorButton()->isVisibleTo(&toolbar));
    QApplication::processEvents();
    auto* column = page->inspectorColumn();
    const int full = column->width();
    page->inspectorButton()->click();
    EXPECT_FALSE(model->isInspectorPresented());
    // The column slides out on the page motion, then goes.
    stepMotions(*page, 0.5);
    QApplication::processEvents();
    EXPECT_TRUE(column->isVisibleTo(page.get()));
    EXPECT_LT(column->width(), full);
    EXPECT_GT(column->width(), 0);
    stepMotions(*page, 1);
    EXPECT_FALSE(column->isVisibleTo(page.get()));
    // The menu command sets the same flag: it slides back in from nothing, under Reduce Motion on
    // the short ease-in-out.
    const auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    // On the virtual clock, so that a late turn of a loaded machine's event loop does not move it on.
    AnimationClock animations{*executor};
    model->setIsInspectorPresented(true);
    EXPECT_TRUE(column->isVisibleTo(page.get()));
    QApplication::processEvents();
    EXPECT_LT(column->width(), full / 2);
    stepMotions(*page, 1);
    QApplication::processEvents();
    EXPECT_EQ(column->width(), full);
}

TEST_F(TaskInspectorPageTest, AnotherTaskGetsAFreshInspector)
{
    auto page = showPage(17);
    run();
    ASSERT_NE(page->inspector(), nullptr);
    page->inspector()->facts()->state()->showingOnTheWay = true;
    page->setTaskId(24);
    run();
    ASSERT_NE(page->inspector(), nullptr);
    EXPECT_EQ(page->inspector()->taskId(), 24);
    EXPECT_FALSE(page->inspector()->facts()->state()->showingOnTheWay);
}

} // namespace
} // namespace kestrove::test
