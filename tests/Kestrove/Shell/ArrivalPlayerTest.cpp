/*
 * Checks how arrival players fail when the module they need cannot be loaded. Players made by one
 * factory share that failure: each that is still alive reports it from the event loop, but the
 * reason is logged a single time. The spies are therefore read both before and after events are
 * processed.
 */
#include "Kestrove/Shell/ArrivalPlayer.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ArrivalPlayer;

TEST(ArrivalPlayers, AMissingModuleFailsEveryPlayerFromTheEventLoopAndSaysWhyOnce)
{
    QtMessageGuard messages;
    app::ArrivalPlayers players("libKestrovePlayerMissing.so");
    auto first = players.make("/nowhere/SignInArrival.mp4");
    auto second = players.make("/nowhere/SignInArrival.mp4");
    auto gone = players.make("/nowhere/SignInArrival.mp4");
    // The missing module does not show until play(), so a player can be made and has its item even
    // here.
    EXPECT_TRUE(first->hasItem());
    QSignalSpy firstFailed(first.get(), &ArrivalPlayer::failed);
    QSignalSpy secondFailed(second.get(), &ArrivalPlayer::failed);

    first->play();
    second->play();
    // A player gone before its failure arrives hears nothing of it.
    gone->play();
    gone.reset();
    // play() has returned for both players without a signal, so a caller still has time to connect
    // or to drop the player.
    EXPECT_EQ(firstFailed.count(), 0);
    QCoreApplication::processEvents();

    EXPECT_EQ(firstFailed.count(), 1);
    EXPECT_EQ(secondFailed.count(), 1);
    EXPECT_FALSE(first->readyForDisplay());
    const auto logged = messages.takeMessages();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("The arrival video cannot be played: ", 0), 0u) << logged[0];
    EXPECT_NE(logged[0].find("libKestrovePlayerMissing.so"), std::string::npos) << logged[0];
}

} // namespace
} // namespace kestrove::test
