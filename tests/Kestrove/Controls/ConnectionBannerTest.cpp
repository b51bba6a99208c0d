#include "Kestrove/Controls/ConnectionBanner.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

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

TEST_F(ConnectionBannerTest, OpensAndFadesOnTheStandardMotionAndOnlyFadesUnderReduceMotion)
{
    model->store()->setConnection(ConnectionState::online(wall->now()));
    model->store()->setConnection(ConnectionState::offline(std::nullopt));
    EXPECT_EQ(app::motionLookOf(*banner).opacity, 0);
    EXPECT_EQ(banner->maximumHeight(), 0);
    EXPECT_EQ(runningDurations(*banner), std::vector<int>{180});
    stepMotions(*banner, 0.5);
    EXPECT_GT(app::motionLookOf(*banner).opacity, 0);
    EXPECT_GT(banner->maximumHeight(), 0);
    EXPECT_LT(banner->maximumHeight(), app::ConnectionBanner::shownHeight);
    stepMotions(*banner, 1);
    EXPECT_EQ(app::motionLookOf(*banner), app::MotionLook{});
    EXPECT_EQ(banner->maximumHeight(), app::ConnectionBanner::shownHeight);

    const auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    model->store()->setConnection(ConnectionState::online(wall->now()));
    EXPECT_EQ(runningDurations(*banner), std::vector<int>{120});
    stepMotions(*banner, 0.5);
    EXPECT_EQ(banner->maximumHeight(), 0) << "its room goes at once";
    EXPECT_GT(app::motionLookOf(*banner).opacity, 0);
    EXPECT_FALSE(banner->isHidden()) << "still fading";
    stepMotions(*banner, 1);
    EXPECT_TRUE(banner->isHidden());
}

// Inside a view that fades in as a whole, as the workspace does at start, the strip takes its room
// at once and fades in on the standard motion: its height on the way is not seen there, and each
// of its frames laid the page out again and drew the whole fading view anew.
TEST_F(ConnectionBannerTest, InsideAFadingViewTakesItsRoomAtOnceAndFadesIn)
{
    model->store()->setConnection(ConnectionState::online(wall->now()));
    QWidget page;
    banner->setParent(&page);
    app::setMotionLook(page, {0.5, {}});
    model->store()->setConnection(ConnectionState::offline(std::nullopt));
    EXPECT_EQ(banner->maximumHeight(), app::ConnectionBanner::shownHeight);
    EXPECT_EQ(runningDurations(*banner), std::vector<int>{180});
    stepMotions(*banner, 0.5);
    EXPECT_EQ(banner->maximumHeight(), app::ConnectionBanner::shownHeight);
    EXPECT_GT(app::motionLookOf(*banner).opacity, 0);
    EXPECT_LT(app::motionLookOf(*banner).opacity, 1);
    stepMotions(*banner, 1);
    EXPECT_EQ(app::motionLookOf(*banner), app::MotionLook{});
    banner->setParent(nullptr);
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
