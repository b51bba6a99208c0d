/*
 * Checks three things the app learns from its surroundings: whether it is active, when the last
 * input came, and whether motion should be reduced. The tests drive them from outside, by emitting
 * the application's own signal, sending events to an unrelated object, or writing a settings file
 * in a temporary folder. The first two need a running application object. Time comes from a clock
 * moved by hand, so nothing here waits.
 */
#include "Kestrove/Platform/AppActivity.h"
#include "Kestrove/Platform/InputActivity.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include "KestroveKit/Async/ManualExecutor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace kestrove::app;
using namespace std::chrono_literals;

namespace {

// The steps run in order on one object, so whether a signal is due depends on the step before.
// Inactive after active signals once; hidden after inactive does not, as both count as not active.
TEST(QtAppActivity, FollowsTheApplicationStateAndSignalsOnlyChanges)
{
    QtAppActivity activity;
    QSignalSpy spy(&activity, &AppActivity::activeChanged);
    struct Step {
        Qt::ApplicationState state;
        bool active;
        // The first step computes this from isActive(), because the starting state depends on
        // where the test runs.
        bool signalled;
    };
    // Suspended, hidden and inactive all count as not active.
    const Step steps[] = {
        {Qt::ApplicationActive, true, !activity.isActive()},
        {Qt::ApplicationActive, true, false},
        {Qt::ApplicationInactive, false, true},
        {Qt::ApplicationHidden, false, false},
        {Qt::ApplicationActive, true, true},
        {Qt::ApplicationSuspended, false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        spy.clear();
        // Emitting the signal by hand does not change what qGuiApp itself reports, so the new
        // state has to come from the signal's argument.
        emit qGuiApp->applicationStateChanged(step.state);
        EXPECT_EQ(activity.isActive(), step.active);
        // An assertion, because the next check reads the first entry of the spy and needs it to
        // exist.
        ASSERT_EQ(spy.count(), step.signalled ? 1 : 0);
        if (step.signalled) {
            EXPECT_EQ(spy.at(0).at(0).toBool(), step.active);
        }
    }
}

TEST(EventFilterInputActivity, NotesInputEventsOnTheExecutorClock)
{
    // Starts an hour past the zero point, so a time that was never set cannot pass for `start`.
    auto clock = std::make_shared<kestrove::ManualExecutor>(kestrove::TimePoint{} + 1h);
    const auto start = clock->now();
    // Has no tie to the activity object, so its events are noticed only by a filter on the whole
    // application.
    QObject target;
    {
        EventFilterInputActivity activity(clock);
        // Before any input, the time of construction counts as the last input.
        EXPECT_EQ(activity.lastInput(), start);

        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QEvent notInput(QEvent::WindowActivate);
        QEvent hover(QEvent::Enter);
        struct Case {
            const char* name;
            QEvent* event;
            bool counts;
        };
        const Case cases[] = {
            {"key", &key, true},         {"window activation", &notInput, false}, {"pointer move", &move, true},
            {"pointer enter", &hover, false}, {"click", &press, true},           {"wheel", &wheel, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const auto before = activity.lastInput();
            // Moves the clock before each event so that noted and ignored events differ. The key
            // at start + 10s is noted; the window activation at start + 20s must leave the time at
            // start + 10s.
            clock->advance(10s);
            QCoreApplication::sendEvent(&target, c.event);
            EXPECT_EQ(activity.lastInput(), c.counts ? clock->now() : before);
        }
    }
    QKeyEvent after(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &after); // the filter is gone with its object
}

TEST(PreferenceReduceMotion, TheStoredChoiceWinsThenTheDesktopThenOff)
{
    QTemporaryDir folder;
    const auto file = std::filesystem::path(folder.path().toStdString()) / "Kestrove.settings";
    struct Case {
        std::optional<bool> stored;
        std::optional<bool> desktop;
        bool on;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false}, {std::nullopt, true, true}, {std::nullopt, false, false},
        {false, true, false},                {true, false, true},        {true, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored.value_or(-1) << ", desktop " << c.desktop.value_or(-1));
        auto defaults = std::make_shared<QSettingsUserDefaults>(file);
        // The cases share one file, so a case with nothing stored removes the key; the outcome
        // then does not hang on the order of the table.
        if (c.stored)
            defaults->setBoolean(PreferenceReduceMotion::defaultsKey, *c.stored);
        else
            defaults->remove(PreferenceReduceMotion::defaultsKey);
        PreferenceReduceMotion reduce(defaults, [&] { return c.desktop; });
        EXPECT_EQ(reduce.isOn(), c.on);
    }
}

TEST(PreferenceReduceMotion, SettingItStoresTheChoiceAndSignalsOnlyChanges)
{
    QTemporaryDir folder;
    auto defaults = std::make_shared<QSettingsUserDefaults>(std::filesystem::path(folder.path().toStdString()) / "s");
    // The desktop gives no answer and nothing is stored, so the setting begins as off.
    PreferenceReduceMotion reduce(defaults, [] { return std::optional<bool>(); });
    QSignalSpy spy(&reduce, &ReduceMotion::changed);

    reduce.setOn(false); // unchanged, yet stored: the choice is now the user's
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(defaults->boolean(PreferenceReduceMotion::defaultsKey), false);
    reduce.setOn(true);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    // A second object on the same defaults reads on although its desktop says off: the choice
    // lives in the defaults, not in `reduce`.
    EXPECT_TRUE(PreferenceReduceMotion(defaults, [] { return std::optional<bool>(false); }).isOn());
}

} // namespace
