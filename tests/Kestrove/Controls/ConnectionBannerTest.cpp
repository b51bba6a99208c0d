#include "Kestrove/Controls/ConnectionBanner.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <vector>

namespace kestrove::test {
namespace {

using app::BannerAction;
using app::BannerContent;

TEST(ConnectionBannerContentTest, SampleDataComesFirstThenOfflineThenNothing)
{
    const auto synced = at("2026-03-05T14:07:00Z");
    const BannerContent sample{"shippingbox", "Sample data. Not connected to a server.", "Sign in to a server",
                               BannerAction::leaveSampleData};
    struct Case {
        bool isSample;
        ConnectionState connection;
        std::optional<BannerContent> content;
    };
    const Case cases[] = {
        {true, ConnectionState::offline(synced), sample},
        {true, ConnectionState::online(synced), sample},
        {false, ConnectionState::offline(std::nullopt),
         BannerContent{"wifi.slash", "Offline. No synced view is available yet.", "Try again", BannerAction::refresh}},
        {false, ConnectionState::offline(synced),
         BannerContent{"wifi.slash", "Offline. Showing the last synced view \u00B7 Mar 5, 2:07 PM", "Try again",
                       BannerAction::refresh}},
        {false, ConnectionState::online(synced), std::nullopt},
        {false, ConnectionState::signedOut(), std::nullopt},
        {false, ConnectionState::connecting(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::hash<ConnectionState>()(c.connection));
        EXPECT_EQ(app::bannerContent(c.isSample, c.connection, "UTC", "en_US"), c.content);
    }
}

TEST(ConnectionBannerContentTest, TheLastSyncIsWrittenInTheLocalZoneAndLocale)
{
    const auto synced = at("2026-03-05T14:07:00Z");
    EXPECT_EQ(app::offlineBannerText(synced, "Europe/Berlin", "en_GB"),
              "Offline. Showing the last synced view \u00B7 5 Mar, 15:07");
}

class ConnectionBannerTest : public AppModelTest {
protected:
    std::unique_ptr<app::ConnectionBanner> banner;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        banner = std::make_unique<app::ConnectionBanner>(*model);
    }
    void TearDown() override
    {
        banner.reset();
        AppModelTest::TearDown();
    }
    QPushButton* action() const
    {
        return banner->findChild<QPushButton*>(QStringLiteral("connectionBannerAction"));
    }
};

TEST_F(ConnectionBannerTest, FollowsTheStoresConnectionAndTakesNoRoomOtherwise)
{
    model->store()->setConnection(ConnectionState::online(wall->now()));
    EXPECT_FALSE(banner->content());
    EXPECT_TRUE(banner->isHidden());

    model->store()->setConnection(ConnectionState::offline(std::nullopt));
    ASSERT_TRUE(banner->content());
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->findChild<QLabel*>(QStringLiteral("connectionBannerText"))->text(),
              QStringLiteral("Offline. No synced view is available yet."));
    EXPECT_EQ(action()->text(), QStringLiteral("Try again"));

    // A store the model builds next is followed too.
    model->setStore(model->makeStore("https://other.example.test"));
    EXPECT_FALSE(banner->content());
}

// The banner in a slot at the top of a column that plays its changes two levels down, as the
// workspace holds it, over a page that fills the rest.
struct ConnectionBannerHost {
    QWidget column;
    QWidget* slot = nullptr;
    QWidget* page = nullptr;

    explicit ConnectionBannerHost(app::ConnectionBanner& banner)
    {
        auto* rows = new QVBoxLayout(&column);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        slot = new QWidget(&column);
        auto* slotColumn = new QVBoxLayout(slot);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        banner.setParent(slot);
        slotColumn->addWidget(&banner);
        rows->addWidget(slot);
        page = new QWidget(&column);
        rows->addWidget(page, 1);
        new app::LayoutMotion(column, {.depth = 2});
        column.resize(400, 300);
        banner_ = &banner;
    }
    // The test's banner outlives the host.
    ~ConnectionBannerHost()
    {
        if (banner_) banner_->setParent(nullptr);
    }
    ConnectionBannerHost(const ConnectionBannerHost&) = delete;
    ConnectionBannerHost& operator=(const ConnectionBannerHost&) = delete;
    double pageTop() const { return page->y() + app::motionLookOf(*page).offset.y(); }

private:
    QPointer<app::ConnectionBanner> banner_;
};

// The strip opens its room on the standard motion as it fades in, the page below gliding down
// from where it stood and laid out once, and closes it as it fades out; under Reduce Motion it
// only fades, the page taking its place once: as the strip comes, or once it has faded out.
TEST_F(ConnectionBannerTest, OpensItsRoomOnTheStandardMotionAsThePageBelowGlides)
{
    using namespace std::chrono_literals;
    model->store()->setConnection(ConnectionState::online(wall->now()));
    ConnectionBannerHost host(*banner);
    host.column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.column));
    AnimationClock animations{*executor};
    const int shown = app::ConnectionBanner::shownHeight;
    struct Step {
        const char* name;
        bool reduced;
        bool offline;
    };
    for (const Step& step : {Step{"opens", false, true}, Step{"closes", false, false}, Step{"fades in", true, true},
                             Step{"fades out", true, false}}) {
        SCOPED_TRACE(step.name);
        const app::ManualReduceMotion reduce(step.reduced, QApplication::instance());
        model->store()->setConnection(step.offline ? ConnectionState::offline(std::nullopt)
                                                   : ConnectionState::online(wall->now()));
        QApplication::processEvents();
        EXPECT_EQ(host.page->y(), step.offline ? shown : 0) << "laid out once";
        std::vector<double> tops;
        std::vector<double> fades;
        // Where the strip is drawn in the column: it comes down from the top edge and goes back up.
        std::vector<double> strip;
        const auto seeStrip = [&] {
            QWidget* fading = step.offline ? banner.get() : leavingPicture(host.column);
            if (!fading) return;
            fades.push_back(100 * app::motionLookOf(*fading).opacity);
            strip.push_back(fading->mapTo(&host.column, QPoint(0, 0)).y() + app::motionLookOf(*fading).offset.y());
        };
        seeStrip();
        for (int frame = 0; frame < 20; ++frame) {
            playFrame(*executor, animations, 16ms);
            EXPECT_EQ(host.page->y(), step.offline ? shown : 0) << frame;
            tops.push_back(host.pageTop());
            seeStrip();
        }
        if (step.reduced) {
            const double held = step.offline ? shown : 0;
            EXPECT_TRUE(std::all_of(tops.begin() + (step.offline ? 0 : 8), tops.end(),
                                    [held](double top) { return top == held; }))
                << "the page takes its place once";
            EXPECT_TRUE(std::all_of(strip.begin(), strip.end(), [](double top) { return top == 0; }))
                << ::testing::PrintToString(strip);
        } else {
            EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
            EXPECT_TRUE(glidesAlong(strip)) << ::testing::PrintToString(strip);
            ASSERT_FALSE(strip.empty());
            EXPECT_LE(std::min(strip.front(), strip.back()), 1 - shown) << "it starts or ends above the top edge";
        }
        EXPECT_TRUE(glidesAlong(fades)) << ::testing::PrintToString(fades);
        EXPECT_EQ(host.pageTop(), step.offline ? shown : 0);
        EXPECT_EQ(banner->isVisible(), step.offline);
        EXPECT_EQ(app::motionLookOf(*banner), app::MotionLook{});
    }
}

// Where the page below is a screen that scrolls to the column's foot (the dashboard), the foot
// shows the scrolled page all the way as the strip's room opens or closes: the scroll area keeps
// the room it had until its screen has shrunk, never laid out again on the way, and takes its new
// height at the end.
TEST_F(ConnectionBannerTest, ThePageBelowShowsAtTheFootAllTheWayAsTheRoomOpensAndCloses)
{
    using namespace std::chrono_literals;
    model->store()->setConnection(ConnectionState::online(wall->now()));
    ConnectionBannerHost host(*banner);
    auto* pageColumn = new QVBoxLayout(host.page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    auto* screen = new QWidget(host.page);
    pageColumn->addWidget(screen);
    auto* screenColumn = new QVBoxLayout(screen);
    screenColumn->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(screen);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    body->setMinimumHeight(900);
    scroll->setWidget(body);
    screenColumn->addWidget(scroll);
    host.column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.column));
    AnimationClock animations{*executor};
    // Where a widget's foot is drawn in the column, the motion offsets of it and its boxes included.
    const auto drawnFoot = [&host](const QWidget& widget) {
        double foot = widget.height();
        for (const QWidget* at = &widget; at && at != &host.column; at = at->parentWidget())
            foot += at->y() + app::motionLookOf(*at).offset.y();
        return foot;
    };
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "opens" : "closes");
        model->store()->setConnection(offline ? ConnectionState::offline(std::nullopt)
                                              : ConnectionState::online(wall->now()));
        QApplication::processEvents();
        const int heldHeight = scroll->height();
        std::vector<double> feet;
        for (int frame = 0; frame < 8; ++frame) {
            playFrame(*executor, animations, 16ms);
            ASSERT_TRUE(app::LayoutMotion::roomOf(*banner)->playing()) << frame;
            EXPECT_EQ(scroll->height(), heldHeight) << "not laid out again on the way, frame " << frame;
            // The page's foot as seen: the scroll area, cut off where its boxes end.
            feet.push_back(std::min({drawnFoot(*scroll), drawnFoot(*screen), drawnFoot(*host.page)}));
        }
        // Within a point: the glide places by fractions, its boxes by whole points.
        EXPECT_TRUE(std::all_of(feet.begin(), feet.end(), [&host](double foot) { return foot > host.column.height() - 1; }))
            << ::testing::PrintToString(feet);
        stepMotions(host.column, 1);
        QApplication::processEvents();
        EXPECT_EQ(scroll->geometry(), screen->rect()) << "at its new height at the end";
        EXPECT_EQ(drawnFoot(*scroll), host.column.height());
    }
}

// Inside a view that fades in as a whole, as the workspace does at start, the strip takes its room
// at once and fades in on the standard motion: its room on the way is not seen there.
TEST_F(ConnectionBannerTest, InsideAFadingViewTakesItsRoomAtOnceAndFadesIn)
{
    model->store()->setConnection(ConnectionState::online(wall->now()));
    ConnectionBannerHost host(*banner);
    host.column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.column));
    app::setMotionLook(host.column, {0.5, {}});
    model->store()->setConnection(ConnectionState::offline(std::nullopt));
    QApplication::processEvents();
    EXPECT_EQ(host.pageTop(), app::ConnectionBanner::shownHeight);
    EXPECT_EQ(runningDurations(*banner), std::vector<int>{180});
    stepMotions(*banner, 0.5);
    EXPECT_EQ(host.pageTop(), app::ConnectionBanner::shownHeight);
    EXPECT_GT(app::motionLookOf(*banner).opacity, 0);
    EXPECT_LT(app::motionLookOf(*banner).opacity, 1);
    stepMotions(*banner, 1);
    EXPECT_EQ(app::motionLookOf(*banner), app::MotionLook{});
}

TEST_F(ConnectionBannerTest, TryAgainRefreshesTheWorkspace)
{
    model->store()->setConnection(ConnectionState::offline(std::nullopt));
    const auto before = transport->requests().size();
    QTest::mouseClick(action(), Qt::LeftButton);
    run();
    EXPECT_GT(transport->requests().size(), before);
}

TEST_F(ConnectionBannerTest, SignInToAServerLeavesTheSampleData)
{
    model->setIsSample(true);
    model->store()->setConnection(ConnectionState::offline(std::nullopt));
    ASSERT_TRUE(banner->content());
    EXPECT_EQ(banner->content()->action, BannerAction::leaveSampleData);
    const auto sampleStore = model->store();
    QTest::mouseClick(action(), Qt::LeftButton);
    run();
    answerEveryHeldRequest(*transport, *executor);
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
    EXPECT_FALSE(model->isSample());
    EXPECT_NE(model->store(), sampleStore);
    EXPECT_TRUE(sampleStore->connection().isSignedOut());
}

} // namespace
} // namespace kestrove::test
