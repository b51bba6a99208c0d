#include "Kestrove/Shell/RootView.h"
#include "Kestrove/Shell/SignInView.h"

#include "KestroveKit/Records/SetupProgress.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <chrono>

namespace kestrove::test {
namespace {

using app::SignInArrival;
using namespace std::chrono_literals;

TEST(RootView, PhaseWinsOverAPendingSetupStop)
{
    using app::AppPhase;
    using app::RootScreen;
    EXPECT_EQ(app::rootScreen(AppPhase::launching, SetupStop::aboutYou), RootScreen::launch);
    EXPECT_EQ(app::rootScreen(AppPhase::signedOut, SetupStop::aboutYou), RootScreen::signIn);
    EXPECT_EQ(app::rootScreen(AppPhase::workspace, SetupStop::aboutYou), RootScreen::setup);
    EXPECT_EQ(app::rootScreen(AppPhase::workspace, std::nullopt), RootScreen::workspace);
}

using SignInArrivalTest = AppModelTest;

TEST_F(SignInArrivalTest, RevealsOnceAndForgetsTheVideoTwoSecondsLater)
{
    model->setSignInArrival(SignInArrival::playing);
    app::finishArrival(*model);
    EXPECT_EQ(model->signInArrival(), SignInArrival::revealing);
    app::finishArrival(*model); // the video's end and a click together act once
    advance(1999ms);
    EXPECT_EQ(model->signInArrival(), SignInArrival::revealing);
    advance(1ms);
    EXPECT_EQ(model->signInArrival(), SignInArrival::none);
}

TEST_F(SignInArrivalTest, LeavesAnyOtherArrivalAlone)
{
    app::finishArrival(*model);
    EXPECT_EQ(model->signInArrival(), SignInArrival::none) << "no video playing: nothing to finish";

    model->setSignInArrival(SignInArrival::playing);
    app::finishArrival(*model);
    model->setSignInArrival(SignInArrival::playing); // a new launch played it again meanwhile
    advance(2s);
    EXPECT_EQ(model->signInArrival(), SignInArrival::playing);
}

} // namespace
} // namespace kestrove::test
