#include "Kestrove/Dashboard/RefreshButton.h"

#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/EventCount.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class RefreshButtonTest : public AppModelTest {};

TEST_F(RefreshButtonTest, ShowsASpinnerWhileRequestsRunAndStaysEnabled)
{
    EXPECT_FALSE(app::refreshShowsSpinner(0));
    EXPECT_TRUE(app::refreshShowsSpinner(1));
    EXPECT_TRUE(app::refreshShowsSpinner(3));

    enterWorkspace();
    app::RefreshButton button(*model);
    EXPECT_EQ(button.toolTip(), "Refresh (Ctrl+R)");
    EXPECT_EQ(button.accessibleName(), "Refresh");
    EXPECT_FALSE(button.showsSpinner());
    model->store()->setActiveRequests(2);
    EXPECT_TRUE(button.showsSpinner());
    EXPECT_TRUE(button.isEnabled());
    model->store()->setActiveRequests(0);
    EXPECT_FALSE(button.showsSpinner());

    // Pressing it refreshes the workspace through the store.
    const auto before = transport->requests().size();
    button.click();
    run();
    EXPECT_GT(transport->requests().size(), before);
}

// While its spinner turns the button is heard busy, "Refresh" then "Loading", where a screen reader
// heard the same idle button throughout (the bus test hears it told as it changes).
TEST_F(RefreshButtonTest, IsHeardBusyWhileItsSpinnerTurns)
{
    enterWorkspace();
    app::RefreshButton button(*model);
    button.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(face, nullptr);
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "turning" : "still");
        model->store()->setActiveRequests(busy ? 1 : 0);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), "Refresh");
        EXPECT_EQ(bool(face->state().busy), busy);
        // The key its tooltip shows is its shortcut, not said again in its description.
        EXPECT_EQ(face->text(QAccessible::Description), busy ? "Loading" : "");
        EXPECT_EQ(face->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{"Ctrl+R"});
    }
}

// The refresh at start begins and ends while the workspace fades in: only the button's area of the
// fading picture is drawn again, and the screen shows what a fresh drawing does, where showing and
// hiding its spinner drew the whole workspace again each time.
TEST_F(RefreshButtonTest, ItsSpinnerComingAndGoingInsideAFadeDrawsOnlyTheButtonAgain)
{
    enterWorkspace();
    QWidget window;
    window.resize(200, 60);
    auto* view = new QWidget(&window);
    view->setGeometry(window.rect());
    auto* button = new app::RefreshButton(*model, view);
    button->move(10, 10);
    auto* still = new QLabel(QStringLiteral("Still"), view);
    still->setGeometry(60, 10, 120, 30);
    const auto frame = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    window.show();
    frame();
    app::setMotionLook(*view, {0.5, {}});
    frame();
    const EventCount stillPaints(QEvent::Paint, {still});
    const auto shown = [&window] {
        return window.screen()->grabWindow(window.winId(), 0, 0, 200, 60).toImage().convertToFormat(QImage::Format_RGB32);
    };
    QImage before = shown();
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "begins" : "ends");
        const int drawn = stillPaints.count;
        model->store()->setActiveRequests(busy ? 1 : 0);
        frame();
        ASSERT_EQ(button->showsSpinner(), busy);
        EXPECT_EQ(stillPaints.count, drawn) << "the rest of the view fades from its picture";
        const QImage now = shown();
        EXPECT_NE(now, before) << "the button's change shows";
        QPixmapCache::clear();
        EXPECT_EQ(now, window.grab().toImage().convertToFormat(QImage::Format_RGB32));
        before = now;
    }
}

} // namespace
} // namespace kestrove::test
