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
#include <QPointer>
#include <QScrollArea>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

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
    const auto pageWidth = [&page] { return page->scrollArea()->width(); };
    const int narrow = pageWidth();
    // On the virtual clock, so that a late turn of a loaded machine's event loop does not move it on.
    AnimationClock animations{*executor};
    // The toolbar's toggle and the menu command set the same flag. The page takes its new width once,
    // as the change starts: the column slides in over it from the trailing edge, or its picture out,
    // on the page motion; under Reduce Motion they only fade, on the short ease-in-out.
    struct Toggle {
        const char* name;
        bool reduced;
        std::function<void()> press;
    };
    const std::vector<Toggle> toggles = {
        {"slides out", false, [&page] { page->inspectorButton()->click(); }},
        {"fades in", true, [this] { model->setIsInspectorPresented(true); }},
        {"fades out", true, [&page] { page->inspectorButton()->click(); }},
        {"slides in", false, [this] { model->setIsInspectorPresented(true); }},
    };
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.name);
        const app::ManualReduceMotion reduce(toggle.reduced, QApplication::instance());
        const bool presented = !model->isInspectorPresented();
        toggle.press();
        EXPECT_EQ(model->isInspectorPresented(), presented);
        QApplication::processEvents();
        EXPECT_EQ(column->isVisibleTo(page.get()), presented) << "at once";
        EXPECT_EQ(pageWidth(), presented ? narrow : narrow + full);
        // On the way out, the column's picture where it stood.
        QPointer<QWidget> moving = column;
        if (!presented) {
            moving = nullptr;
            for (auto* picture : page->findChildren<QWidget*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly))
                if (picture->geometry() == column->geometry()) moving = picture;
        }
        ASSERT_TRUE(moving);
        std::vector<double> lefts;
        std::vector<double> opacities;
        for (int frame = 0; frame < 16; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            EXPECT_EQ(pageWidth(), presented ? narrow : narrow + full) << "laid out once, frame " << frame;
            if (!moving) continue;
            EXPECT_EQ(moving->width(), full) << frame;
            lefts.push_back(moving->x() + app::motionLookOf(*moving).offset.x());
            opacities.push_back(100 * app::motionLookOf(*moving).opacity);
        }
        if (toggle.reduced) {
            EXPECT_TRUE(std::all_of(lefts.begin(), lefts.end(), [&](double left) { return left == lefts.front(); }))
                << "it only fades";
            EXPECT_TRUE(glidesAlong(opacities));
        } else {
            EXPECT_TRUE(glidesAlong(lefts));
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(presented || !moving) << "its picture is gone";
        EXPECT_EQ(app::motionLookOf(*column), app::MotionLook{});
        EXPECT_EQ(column->isVisibleTo(page.get()), presented);
        EXPECT_EQ(column->width(), full);
    }
}

// A toggle while the column is on its way turns it back from where it is drawn: its picture leaves
// from the column's place and opacity in that frame, not from the column's laid-out place.
TEST_F(TaskInspectorPageTest, AToggleMidSlideTurnsTheColumnBackFromWhereItIsDrawn)
{
    auto page = showPage(17);
    run();
    QApplication::processEvents();
    auto* column = page->inspectorColumn();
    AnimationClock animations{*executor};
    const app::ManualReduceMotion reduce(false, QApplication::instance());
    const auto toggle = [this] { model->setIsInspectorPresented(!model->isInspectorPresented()); };
    toggle();
    QApplication::processEvents();
    ASSERT_FALSE(column->isVisibleTo(page.get()));
    for (int frame = 0; frame < 16; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    toggle();
    QApplication::processEvents();
    for (int frame = 0; frame < 3; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    const app::MotionLook drawn = app::motionLookOf(*column);
    ASSERT_GT(drawn.offset.x(), 0) << "still sliding in";
    ASSERT_LT(drawn.opacity, 1);
    const double drawnLeft = column->x() + drawn.offset.x();

    toggle();
    QApplication::processEvents();
    QWidget* picture = nullptr;
    for (auto* leaving : page->findChildren<QWidget*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly))
        if (leaving->isVisible()) picture = leaving;
    ASSERT_TRUE(picture);
    const app::MotionLook leaves = app::motionLookOf(*picture);
    EXPECT_NEAR(picture->x() + leaves.offset.x(), drawnLeft, 1) << "it leaves from where it was drawn";
    EXPECT_NEAR(leaves.opacity, drawn.opacity, 0.01);
    std::vector<double> lefts{picture->x() + leaves.offset.x()};
    QPointer<QWidget> guarded(picture);
    for (int frame = 0; frame < 16 && guarded; ++frame) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        if (guarded) lefts.push_back(guarded->x() + app::motionLookOf(*guarded).offset.x());
    }
    EXPECT_TRUE(glidesAlong(lefts)) << ::testing::PrintToString(lefts);
    EXPECT_GE(lefts.back(), page->width() - 1) << "out to the page's trailing edge";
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
