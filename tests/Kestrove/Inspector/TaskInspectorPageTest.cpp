#include "Kestrove/Inspector/TaskInspector.h"
#include "Kestrove/Inspector/TaskInspectorFacts.h"
#include "Kestrove/TaskPage/TaskDetailView.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/EventCount.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/LayoutMotion.h"

#include <QAbstractButton>
#include <QLayout>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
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
    // Plays what runs to its end, the pictures left fading out gone with it.
    void settle(AnimationClock& clock)
    {
        for (int frame = 0; frame < 40; ++frame) playFrame(*executor, clock, std::chrono::milliseconds(16));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

// In a page just too short for the inspector, a Task no longer asked for by a client drops its
// client section and lets it fit, and the client back makes it scroll again: the facts keep their place and width in every frame, the bar
// lying over the inspector's trailing margin, and with nothing to scroll they stand as far from
// either side.
TEST_F(TaskInspectorPageTest, AScrollBarThatComesOrGoesWithTheFactsLeavesThemInPlace)
{
    const app::ManualReduceMotion moving(false, QApplication::instance());
    auto page = showPage(17);
    run();
    // Played to their ends without a clock of its own, which the watch below brings.
    const auto rest = [&] {
        for (int turn = 0; turn < 3; ++turn) {
            run();
            stepMotions(*page, 1);
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    rest();
    ASSERT_NE(page->inspector(), nullptr);
    auto* scroll = page->inspector()->findChild<QScrollArea*>(QStringLiteral("inspectorScroll"));
    ASSERT_NE(scroll, nullptr);
    const TaskDetail full = *page->detail();
    auto fewer = full;
    fewer.client = std::nullopt;
    ASSERT_TRUE(full.client.has_value()) << "the sample Task was asked for by a client";
    const int chrome = page->height() - scroll->height();
    page->resize(page->width(), scroll->widget()->heightForWidth(scroll->viewport()->width()) - 10 + chrome);
    rest();
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "ten points to scroll";
    QWidget* facts = page->inspector()->facts();
    const struct {
        const char* what;
        const TaskDetail& task;
        bool scrolls;
    } changes[] = {{"the client goes", fewer, false}, {"it comes back", full, true}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const QRect stood = drawnPart(*facts).drawn;
        int frame = 0;
        watchChange(*page, *executor, [&] {
            model->store()->storeServerTask(change.task);
            run();
        }, [&] {
            const QRect drawn = drawnPart(*facts).drawn;
            EXPECT_EQ(std::pair(drawn.left(), drawn.width()), std::pair(stood.left(), stood.width())) << "frame " << frame++;
        });
        rest();
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), change.scrolls);
        const QRect inPane(facts->mapTo(scroll, QPoint(0, 0)), facts->size());
        if (!change.scrolls) EXPECT_EQ(inPane.left(), scroll->width() - 1 - inPane.right()) << "even margins";
    }
}

// Toggled off from the menu or its shortcut with the keyboard inside, the inspector hands it to the
// page as it starts to leave, not keeping it while it slides out; under Reduce Motion as it fades.
TEST_F(TaskInspectorPageTest, TheKeyboardInALeavingInspectorGoesToThePageAtOnce)
{
    auto page = showPage(17);
    run();
    AnimationClock animations{*executor};
    settle(animations);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "fading" : "sliding");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        ASSERT_NE(page->inspector(), nullptr);
        const std::vector<QWidget*> stops = app::focusablesIn(*page->inspector());
        ASSERT_FALSE(stops.empty());
        ASSERT_TRUE(keyboardTo(*stops.front()));
        model->setIsInspectorPresented(false);
        ASSERT_TRUE(page->inspectorColumn()->isVisible()) << "still leaving";
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_FALSE(page->inspectorColumn()->isAncestorOf(now)) << now->objectName().toStdString();
        // The page's first control, not its scrolling pane, which is heard as a pane and nothing more.
        EXPECT_EQ(now, app::firstControlIn(*page->scrollArea())) << now->metaObject()->className();
        EXPECT_TRUE(page->scrollArea()->isAncestorOf(now)) << now->metaObject()->className();
        settle(animations);
        model->setIsInspectorPresented(true);
        settle(animations);
    }
}

// Tab from the page's last control passes over the inspector while it slides or fades out, and goes
// into it again once it has come back.
TEST_F(TaskInspectorPageTest, TabPassesOverALeavingInspector)
{
    auto page = showPage(17);
    run();
    AnimationClock animations{*executor};
    settle(animations);
    const auto tabFromThePage = [&page] {
        const std::vector<QWidget*> pageStops = app::focusablesIn(*page->scrollArea());
        EXPECT_FALSE(pageStops.empty());
        if (pageStops.empty() || !keyboardTo(*pageStops.back())) return false;
        QTest::keyClick(pageStops.back(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        return now && page->inspectorColumn()->isAncestorOf(now);
    };
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "fading" : "sliding");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        ASSERT_TRUE(tabFromThePage()) << "the inspector shown";
        model->setIsInspectorPresented(false);
        ASSERT_TRUE(page->inspectorColumn()->isVisible()) << "still leaving";
        EXPECT_FALSE(tabFromThePage());
        settle(animations);
        model->setIsInspectorPresented(true);
        settle(animations);
    }
    EXPECT_TRUE(tabFromThePage()) << "back in";
}

// An inspector made for a Task that loads while the column slides out is out of the Tab chain with
// the column, and in it again as the column comes back.
TEST_F(TaskInspectorPageTest, TabPassesOverAnInspectorMadeWhileItsColumnLeaves)
{
    auto page = showPage(17);
    AnimationClock animations{*executor};
    ASSERT_EQ(page->inspector(), nullptr) << "the Task still loads";
    model->setIsInspectorPresented(false);
    run();
    ASSERT_NE(page->inspector(), nullptr);
    ASSERT_TRUE(page->inspectorColumn()->isVisible()) << "still leaving";
    const auto reachedByTab = [&page] {
        std::vector<QWidget*> reached;
        const std::vector<QWidget*> pageStops = app::focusablesIn(*page->scrollArea());
        if (pageStops.empty() || !keyboardTo(*pageStops.back())) return reached;
        for (int press = 0; press < 40; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QWidget* now = QApplication::focusWidget(); now && page->inspectorColumn()->isAncestorOf(now))
                reached.push_back(now);
        }
        return reached;
    };
    EXPECT_EQ(reachedByTab(), std::vector<QWidget*>{});
    settle(animations);
    model->setIsInspectorPresented(true);
    settle(animations);
    EXPECT_FALSE(reachedByTab().empty()) << "back in";
}

// The toolbar's toggle is heard as on while the inspector shows, whoever changed it, and told as it
// changes; a screen reader's press of it is its click.
TEST_F(TaskInspectorPageTest, TheToolbarToggleIsHeardOnWhileTheInspectorShows)
{
    auto page = showPage(17);
    QToolBar toolbar;
    page->addPageActions(toolbar);
    run();
    AnimationClock animations{*executor};
    settle(animations);
    QAbstractButton* toggle = page->inspectorButton();
    ASSERT_NE(toggle, nullptr);
    bool told = false;
    const app::ScopedStateListener listener([&](QWidget& view, const QAccessible::State& changed) {
        if (&view == toggle && changed.checked) told = true;
    });
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"a screen reader's press", [toggle] { accessiblePress(*toggle); }},
        {"the menu command", [this] { model->setIsInspectorPresented(!model->isInspectorPresented()); }},
        {"a click", [toggle] { toggle->click(); }},
        {"a screen reader's press back", [toggle] { accessiblePress(*toggle); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const bool presented = !model->isInspectorPresented();
        told = false;
        change.make();
        settle(animations);
        EXPECT_EQ(model->isInspectorPresented(), presented);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(toggle);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::CheckBox);
        EXPECT_TRUE(face->state().checkable);
        EXPECT_EQ(face->state().checked, presented);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Inspector"));
        EXPECT_TRUE(told) << "a screen reader on it hears the change";
        EXPECT_EQ(page->inspectorColumn()->isVisibleTo(page.get()), presented);
    }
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
    const auto room = [&page] { return page->width() - page->scrollArea()->width(); };
    // On the virtual clock, so that a late turn of a loaded machine's event loop does not move it on.
    AnimationClock animations{*executor};
    settle(animations);
    // The toolbar's toggle and the menu command set the same flag. The column's room opens or closes
    // on the page motion; under Reduce Motion nothing moves: the column fades where it stands, taking
    // its room as the change is made and giving it back once faded.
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
        std::vector<double> rooms{static_cast<double>(room())};
        std::vector<double> lefts;
        std::vector<double> opacities;
        for (int frame = 0; frame < 16; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            rooms.push_back(room());
            if (!column->isVisible()) {
                EXPECT_EQ(room(), 0) << frame;
                continue;
            }
            EXPECT_EQ(room(), column->width()) << "the page beside it, frame " << frame;
            if (toggle.reduced) {
                EXPECT_EQ(column->width(), full) << "its room while it fades, frame " << frame;
            }
            lefts.push_back(column->x() + app::motionLookOf(*column).offset.x());
            opacities.push_back(100 * app::motionLookOf(*column).opacity);
        }
        if (toggle.reduced) {
            EXPECT_TRUE(presented || (!opacities.empty() && opacities.back() < 10)) << "its room given back once faded";
            EXPECT_TRUE(std::all_of(lefts.begin(), lefts.end(), [&](double left) { return left == lefts.front(); }))
                << "it only fades";
            EXPECT_TRUE(glidesAlong(opacities));
        } else {
            EXPECT_TRUE(glidesAlong(rooms)) << ::testing::PrintToString(rooms);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("leavingPicture")), nullptr);
        EXPECT_EQ(app::motionLookOf(*column), app::MotionLook{});
        EXPECT_EQ(column->isVisibleTo(page.get()), presented);
        EXPECT_EQ(room(), presented ? full : 0);
        if (presented) {
            EXPECT_EQ(column->width(), full);
        }
    }
}

// What the page shows makes room for the inspector as it slides, in step: its right edge moves on
// the curve, never jumping, and the inspector is never drawn over it. The page's column is laid out
// at most once a frame on the way, the inspector not at all.
TEST_F(TaskInspectorPageTest, ThePageMakesRoomForTheInspectorInStepWithItsSlide)
{
    auto page = showPage(17);
    page->resize(900, 800);
    run();
    QApplication::processEvents();
    auto* content = page->findChild<QWidget*>(QStringLiteral("taskPageColumn"));
    ASSERT_NE(content, nullptr);
    ASSERT_NE(page->inspector(), nullptr);
    // The edge of what the column holds: its margin beyond it draws nothing but the scroll bar laid
    // over it, which stands at the page's own edge.
    const auto rightEdge = [&] {
        const int margin = content->layout()->contentsMargins().right();
        return content->mapTo(page.get(), QPoint(content->width() - margin, 0)).x();
    };
    // Where the inspector is drawn: its column, or a picture of it left on the page.
    const auto inspectorLeft = [&page] {
        std::optional<double> left;
        QList<QWidget*> drawn = page->findChildren<QWidget*>(QStringLiteral("leavingPicture"));
        drawn.push_back(page->inspectorColumn());
        for (QWidget* shown : drawn) {
            if (!shown->isVisible()) continue;
            const double at = shown->mapTo(page.get(), QPoint()).x() + app::motionLookOf(*shown).offset.x();
            left = std::min(left.value_or(at), at);
        }
        return left;
    };
    AnimationClock animations{*executor};
    settle(animations);
    for (const bool reduced : {false, true}) {
        for (const bool in : {false, true}) {
            SCOPED_TRACE(std::string(in ? "in" : "out") + (reduced ? ", reduced" : ""));
            const app::ManualReduceMotion reduce(reduced, QApplication::instance());
            EventCount contentLayouts(QEvent::Resize, {content});
            EventCount inspectorLayouts(QEvent::Resize, {page->inspector()});
            std::vector<double> edges{static_cast<double>(rightEdge())};
            model->setIsInspectorPresented(in);
            // Until the first frame the page stands as it was drawn, also in the turn the column
            // shows: it never takes the room's end for a frame first.
            if (!reduced) EXPECT_EQ(rightEdge(), edges.front()) << "as the toggle returns";
            QApplication::processEvents();
            for (int frame = 0; frame < 16; ++frame) {
                contentLayouts.count = 0;
                playFrame(*executor, animations, std::chrono::milliseconds(16));
                EXPECT_LE(contentLayouts.count, 1) << "frame " << frame;
                edges.push_back(rightEdge());
                if (const auto left = inspectorLeft()) {
                    EXPECT_LE(edges.back(), *left) << "covered, frame " << frame;
                }
            }
            EXPECT_EQ(inspectorLayouts.count, 0);
            if (reduced) {
                std::vector<double> moves;
                std::adjacent_difference(edges.begin(), edges.end(), std::back_inserter(moves));
                EXPECT_EQ(std::count(moves.begin() + 1, moves.end(), 0.0), static_cast<std::ptrdiff_t>(moves.size()) - 2)
                    << "nothing moves but the room, once: " << ::testing::PrintToString(edges);
            } else {
                EXPECT_TRUE(glidesAlong(edges)) << ::testing::PrintToString(edges);
                EXPECT_NE(edges[1], edges[0]) << "it moves from the first frame";
            }
        }
    }
}

// On a page whose Task just fits beside no inspector, the inspector that slides in makes the column
// taller than the view, and the one that slides out lets it fit again: the scroll bar lies over the
// margin either way, so the column glides to the width it keeps at the slide's end, never to a bar's
// width off it, which it would take in one step at the next layout.
TEST_F(TaskInspectorPageTest, TheColumnSlidesToTheWidthItKeepsWhereTheScrollBarComesOrGoes)
{
    model->setIsInspectorPresented(false);
    auto page = showPage(17);
    page->resize(900, 800);
    run();
    AnimationClock animations{*executor};
    settle(animations);
    QScrollArea* scroll = page->scrollArea();
    const int chrome = page->height() - scroll->height();
    page->resize(900, scroll->widget()->heightForWidth(scroll->viewport()->width()) + 5 + chrome);
    settle(animations);
    QApplication::processEvents();
    ASSERT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "it fits";
    const app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget* column = page->pageColumn();
    for (const bool in : {true, false}) {
        SCOPED_TRACE(in ? "in" : "out");
        const int stood = column->width();
        model->setIsInspectorPresented(in);
        QApplication::processEvents();
        std::vector<int> widths;
        for (int frame = 0; frame < 40; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            widths.push_back(column->width());
        }
        settle(animations);
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        ASSERT_EQ(scroll->verticalScrollBar()->maximum() > 0, in) << "it scrolls beside the inspector";
        const int kept = column->width();
        EXPECT_EQ(kept, std::min(scroll->viewport()->width(), app::TaskDetailView::columnWidth));
        EXPECT_TRUE(std::all_of(widths.begin(), widths.end(), [&](int width) {
            return width >= std::min(stood, kept) && width <= std::max(stood, kept);
        })) << "never past the width it keeps: " << ::testing::PrintToString(widths);
        EXPECT_EQ(widths.back(), kept);
    }
}

// On a page too narrow for the column's full width, the title and the lines below it wrap at
// another width beside the inspector. They take it once, as the slide starts, and everything on
// the page glides to its place there on the slide's curve: laid out at the room's width on every
// frame, a line wrapping anew on the way would push what follows it in one frame.
TEST_F(TaskInspectorPageTest, OnANarrowPageWhatFollowsARewrappedLineGlidesAsTheInspectorSlides)
{
    auto page = showPage(17);
    page->resize(900, 800);
    run();
    QApplication::processEvents();
    AnimationClock animations{*executor};
    settle(animations);
    const app::ManualReduceMotion reduce(false, QApplication::instance());
    for (const bool in : {false, true}) {
        SCOPED_TRACE(in ? "in" : "out");
        std::vector<QPointer<QWidget>> shown;
        for (QWidget* widget : page->pageColumn()->findChildren<QWidget*>())
            if (widget->isVisible()) shown.emplace_back(widget);
        std::vector<std::vector<double>> tops(shown.size());
        const auto record = [&] {
            for (std::size_t at = 0; at < shown.size(); ++at)
                if (shown[at]) tops[at].push_back(app::LayoutMotion::drawnAt(*shown[at]).y());
        };
        record();
        model->setIsInspectorPresented(in);
        QApplication::processEvents();
        for (int frame = 0; frame < 16; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            record();
        }
        int moved = 0;
        for (std::size_t at = 0; at < shown.size(); ++at) {
            const auto& path = tops[at];
            if (!shown[at] || std::abs(path.back() - path.front()) < 1) continue;
            ++moved;
            EXPECT_TRUE(glidesAlong(path)) << shown[at]->objectName().toStdString() << " "
                                           << ::testing::PrintToString(path);
        }
        EXPECT_GT(moved, 0) << "a line wraps anew beside the inspector";
    }
}

// A toggle while the column's room opens or closes turns it back from the width it has: the room
// and what the page shows beside it carry on from there, on the curve, to the other end.
TEST_F(TaskInspectorPageTest, AToggleMidSlideTurnsTheColumnBackFromWhereItIsDrawn)
{
    auto page = showPage(17);
    run();
    QApplication::processEvents();
    auto* column = page->inspectorColumn();
    const int full = column->width();
    AnimationClock animations{*executor};
    settle(animations);
    const app::ManualReduceMotion reduce(false, QApplication::instance());
    const auto toggle = [this] { model->setIsInspectorPresented(!model->isInspectorPresented()); };
    const auto room = [&page] { return page->width() - page->scrollArea()->width(); };
    for (const bool backIn : {true, false}) {
        SCOPED_TRACE(backIn ? "turned back in" : "turned back out");
        if (model->isInspectorPresented() != backIn) {
            toggle();
            settle(animations);
        }
        toggle();
        QApplication::processEvents();
        for (int frame = 0; frame < 3; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
        const int drawn = column->width();
        ASSERT_TRUE(column->isVisible());
        ASSERT_GT(drawn, 0) << "on its way";
        ASSERT_LT(drawn, full) << "on its way";
        ASSERT_EQ(room(), drawn);

        toggle();
        QApplication::processEvents();
        std::vector<double> widths{static_cast<double>(column->width())};
        EXPECT_EQ(widths.front(), drawn) << "it turns back from the width it has";
        for (int frame = 0; frame < 16; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            widths.push_back(column->isVisible() ? column->width() : 0);
            EXPECT_EQ(room(), widths.back()) << frame;
        }
        EXPECT_TRUE(glidesAlong(widths)) << ::testing::PrintToString(widths);
        EXPECT_EQ(widths.back(), backIn ? full : 0);
        EXPECT_EQ(column->isVisibleTo(page.get()), backIn);
    }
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
