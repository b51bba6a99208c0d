#include "Kestrove/Shell/SingleInstance.h"

#include <QCoreApplication>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

QString uniqueName()
{
    return QStringLiteral("kestrove-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(SingleInstance, LaterLaunchHandsItsLinksToTheRunningOne)
{
    const auto name = uniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.claim({}));
    QStringList received;
    QObject::connect(&first, &SingleInstance::linkReceived, [&](const QString& link) { received << link; });

    SingleInstance second(name);
    EXPECT_FALSE(second.claim({QStringLiteral("kestrove://task/42"), QStringLiteral("kestrove://open/7")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
    EXPECT_EQ(received, (QStringList{QStringLiteral("kestrove://task/42"), QStringLiteral("kestrove://open/7")}));

    SingleInstance third(name);
    EXPECT_FALSE(third.claim({}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received.last(), QString()) << "a launch without a link only brings the app forward";
}

TEST(SingleInstance, FirstLaunchClaimsAndAnotherNameIsIndependent)
{
    SingleInstance one(uniqueName());
    SingleInstance other(uniqueName());
    EXPECT_TRUE(one.claim({}));
    EXPECT_TRUE(other.claim({}));
}

} // namespace
} // namespace kestrove::app
