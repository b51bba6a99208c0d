#pragma once

// The views assistive technologies are told the focus went to while `act` runs, in order: what a
// screen reader reads as where the keyboard went. With `until`, it goes on after `act` turn by
// turn, for at most two seconds, until what is told so far satisfies it: for what is told in a
// later turn.

#include <QAccessible>
#include <QObject>
#include <QTest>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kestrove::test {

// `Fixture` over a real AT-SPI bus (tests/support/with-atspi runs the tests named ScreenshotBus*),
// where Qt tells assistive technologies what changes; skipped elsewhere.
template <class Fixture>
class OverScreenReaderBus : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        if (!qEnvironmentVariableIsSet("KESTROVE_TEST_ATSPI")) GTEST_SKIP() << "runs under tests/support/with-atspi";
        // The bridge comes on once it has reached the bus.
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) << "Qt's bridge to AT-SPI stayed off";
    }
};

inline std::vector<QObject*> focusToldWhile(const std::function<void()>& act,
                                            const std::function<bool(const std::vector<QObject*>&)>& until = {})
{
    static std::vector<QObject*>* focusTold = nullptr;
    std::vector<QObject*> told;
    focusTold = &told;
    // What the app hears goes on to it as before, so the test hears what a user hears.
    static QAccessible::UpdateHandler passedOn = nullptr;
    passedOn = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (focusTold && event->type() == QAccessible::Focus) focusTold->push_back(event->object());
        if (passedOn) passedOn(event);
    });
    act();
    if (until) (void)QTest::qWaitFor([&] { return until(told); }, 2000);
    QAccessible::installUpdateHandler(passedOn);
    focusTold = nullptr;
    return told;
}

} // namespace kestrove::test
