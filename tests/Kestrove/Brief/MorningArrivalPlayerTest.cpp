/*
 * Drives one morning arrival through begin, arrive and end on a manually advanced clock and checks
 * what the player exposes: its run, its stops, its cut count, its input watch and its deadline. A
 * playing opens with blank stops, takes the brief's counts if they come in time, and ends by
 * itself, by input or by an explicit end. Time moves only when a test advances the shared
 * executor, so the expected instants are exact to the millisecond. Input is tested both as a plain
 * mapping from Qt events and through real widget events.
 */
#include "Kestrove/Brief/MorningArrivalPlayer.h"

#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::MorningArrivalPlayer;
using Counts = std::vector<std::int64_t>;

// The player and the tests share one executor, so a deadline set by the player fires inside a
// test's own advance call.
class MorningArrivalPlayerTest : public ::testing::Test {
protected:
    QtMessageGuard qtMessages;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>(TimePoint{} + 1000s);
    std::unique_ptr<MorningArrivalPlayer> player = std::make_unique<MorningArrivalPlayer>(executor);

    void TearDown() override
    {
        // The order matters: the player goes first, so work still queued on the executor runs
        // without it, and only then are the Qt messages read. A callback that outlives its player
        // would show up here, also for tests that end in the middle of a playing.
        player.reset();
        executor->runUntilIdle();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    void advance(Duration by) { executor->advance(by); }
    // Needs a player that has begun; before that openedAt is empty and must not be dereferenced.
    platform::Instant opened() const { return *player->run().openedAt(); }
    double secondsAfterOpening(platform::Instant at) const
    {
        return std::chrono::duration<double>(at - opened()).count();
    }
};

TEST_F(MorningArrivalPlayerTest, ANewPlayerHoldsNothing)
{
    EXPECT_FALSE(player->run().isPlaying());
    EXPECT_FALSE(player->run().openedAt());
    EXPECT_TRUE(player->arrival().stops.empty());
    EXPECT_EQ(player->cuts(), 0);
    EXPECT_FALSE(player->isWatching());
    EXPECT_FALSE(player->hasDeadline());

    // The page's first player, when no arrival was started, ignores the load's counts.
    player->arrive(Counts{1, 2, 3, 4, 5}, "2026-03-05");
    // Asking for a cut when nothing plays is not counted as one.
    player->end(true);
    EXPECT_FALSE(player->run().isPlaying());
    EXPECT_TRUE(player->arrival().stops.empty());
    EXPECT_EQ(player->cuts(), 0);
}

TEST_F(MorningArrivalPlayerTest, BeginOpensABlankBoardWatchedAndOnADeadline)
{
    // The spy has to exist before begin, or the opening's own signal would be missed.
    QSignalSpy runs(player.get(), &MorningArrivalPlayer::runChanged);
    player->begin(5);
    EXPECT_TRUE(player->run().isPlaying());
    EXPECT_EQ(player->run().openedAt(), app::arrivalInstant(executor->now()));
    // Begin already lays out as many stops as it was asked for, each at 0, so the board has its
    // shape before the counts arrive.
    ASSERT_EQ(player->arrival().stops.size(), 5u);
    for (const auto& stop : player->arrival().stops) {
        EXPECT_EQ(stop.count, 0);
        EXPECT_TRUE(stop.riffle.empty());
    }
    EXPECT_TRUE(player->isWatching());
    EXPECT_TRUE(player->hasDeadline());
    EXPECT_EQ(runs.count(), 1);

    // A second begin, even later, neither reopens nor moves the deadline.
    advance(500ms);
    player->begin(5);
    EXPECT_EQ(runs.count(), 1);
    // 500 ms + 719 ms = 1219 ms since the first begin, one short of the 1220 ms deadline. Had the
    // second begin restarted it, the playing would last until 1720 ms and the check after the next
    // millisecond would fail.
    advance(719ms);
    EXPECT_TRUE(player->run().isPlaying());
    advance(1ms);
    EXPECT_FALSE(player->run().isPlaying());
}

// When the brief's counts come decides when the line departs and when the playing ends.
TEST_F(MorningArrivalPlayerTest, TheTimingOfOnePlayingOnVirtualTime)
{
    // In both rows that depart, the end comes 980 ms after the departure: 0.22 s gives 1200 ms and
    // 1.0 s gives 1980 ms. Without a departure the 1220 ms deadline ends the playing, unless the
    // brief is reported missing first.
    struct Case {
        const char* name;
        // Since begin; none: the counts never come.
        std::optional<Duration> countsAt;
        // Empty means arrive is called without a brief, which differs from never calling it; the
        // first row's empty list is not used, as its countsAt is not set.
        std::optional<Counts> counts;
        // Since opening: the departure, none when the line never departed.
        std::optional<double> departedAfter;
        // Since opening: the playing is still on just before and over at.
        Duration endsAfter;
        bool departs;
    } cases[] = {
        {"no counts ever", std::nullopt, Counts{}, std::nullopt, 1220ms, false},
        {"counts after 0.1 s wait for the rule", 100ms, Counts{3, 0, 1, 2, 7}, 0.22, 1200ms, true},
        {"counts after 1 s depart at once", 1000ms, Counts{3, 0, 1, 2, 7}, 1.0, 1980ms, true},
        {"counts after the deadline come too late", 1500ms, Counts{3, 0, 1, 2, 7}, std::nullopt, 1220ms, false},
        {"no brief ends the playing at once", 300ms, std::nullopt, std::nullopt, 300ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player = std::make_unique<MorningArrivalPlayer>(executor);
        // The clock runs on from case to case, so elapsed time is measured from here and not from
        // the executor's start.
        const TimePoint begun = executor->now();
        std::optional<double> departedAfter;
        QObject::connect(player.get(), &MorningArrivalPlayer::runChanged, [&] {
            // The departure is picked up while the run changes, and the checks after the end use
            // this copy.
            if (const auto departed = player->run().departedAt()) departedAfter = secondsAfterOpening(*departed);
        });
        player->begin(5);
        if (c.countsAt) {
            advance(*c.countsAt);
            player->arrive(c.counts, "2026-03-05");
        }
        // With counts at 100 ms and an end at 1200 ms, 1100 ms are left: still playing after 1099,
        // over after one more. It is 0 for the missing brief and -280 ms for counts at 1500 ms,
        // where the playing must already be over.
        const Duration left = c.endsAfter - (executor->now() - begun);
        if (left > Duration::zero()) {
            advance(left - 1ms);
            EXPECT_TRUE(player->run().isPlaying());
            advance(1ms);
        }
        EXPECT_FALSE(player->run().isPlaying());
        EXPECT_FALSE(player->isWatching()) << "the input watch goes with the playing";
        EXPECT_FALSE(player->hasDeadline());
        EXPECT_EQ(player->cuts(), 0);
        if (c.departedAfter) {
            ASSERT_TRUE(departedAfter);
            EXPECT_NEAR(*departedAfter, *c.departedAfter, 1e-9);
        } else {
            EXPECT_FALSE(departedAfter);
        }
        // The first real count is 3 and a placeholder is 0, so the first stop alone tells which
        // set is shown.
        const bool departedStops = !player->arrival().stops.empty() && player->arrival().stops[0].count == 3;
        EXPECT_EQ(departedStops, c.departs) << "late counts leave the placeholder stops";
        // Later counts no longer reopen anything.
        player->arrive(Counts{9, 9, 9, 9, 9}, "2026-03-05");
        EXPECT_FALSE(player->run().isPlaying());
        EXPECT_NE(player->arrival().stops[0].count, 9);
        advance(5s);
    }
}

TEST_F(MorningArrivalPlayerTest, TheSameCountsTwiceChangeNothingAndTheDaySeedsTheRiffles)
{
    const Counts counts{12, 0, 4, 31, 208};
    player->begin(5);
    advance(400ms);
    QSignalSpy arrivals(player.get(), &MorningArrivalPlayer::arrivalChanged);
    player->arrive(counts, "2026-03-05");
    EXPECT_EQ(arrivals.count(), 1);
    // Kept to compare after the second arrival 100 ms later; a repeated departure would move the
    // end.
    const auto ends = player->run().endsAt();
    ASSERT_TRUE(ends);
    EXPECT_EQ(player->arrival().stops, MorningArrival::makeStops(counts, MorningArrival::seed("2026-03-05")));
    EXPECT_TRUE(player->arrival().stops[1].riffle.empty()) << "a count of 0 has no riffle";

    advance(100ms);
    player->arrive(counts, "2026-03-05");
    EXPECT_EQ(arrivals.count(), 1) << "equal stops are no change";
    EXPECT_EQ(player->run().endsAt(), ends);

    // The same counts on the same day riffle the same way on the next player too.
    auto again = std::make_unique<MorningArrivalPlayer>(executor);
    again->begin(5);
    again->arrive(counts, "2026-03-05");
    // This player got its counts right at its opening, the other 400 ms in, so equal arrivals show
    // that the riffles depend on the counts and the day, not on the time.
    EXPECT_EQ(again->arrival(), player->arrival());
    EXPECT_NE(MorningArrival::seed("2026-03-05"), MorningArrival::seed("2026-03-06"));
    again.reset();
}

TEST_F(MorningArrivalPlayerTest, EventsThatCutTheArrivalShort)
{
    using Input = MorningArrival::Input;
    const QPointF at(5, 5);
    QMouseEvent left(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent right(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent middle(QEvent::MouseButtonPress, at, at, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent moving(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QKeyEvent letGo(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // A wheel notch carries only an angle delta and the trackpad event below only a pixel delta;
    // the expected inputs take whichever one is set.
    QWheelEvent down(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QWheelEvent sideways(at, at, QPoint(3, 0), QPoint(), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
    // Maps to an input with zero movement, which then does not interrupt, whereas a lone modifier
    // or a release maps to no input at all.
    QWheelEvent still(at, at, QPoint(), QPoint(), Qt::NoButton, Qt::NoModifier, Qt::ScrollEnd, false);

    const struct {
        const char* name;
        const QEvent& event;
        std::optional<Input> input;
        bool cuts;
    } cases[] = {
        {"left click", left, Input::click(), true},
        {"right click", right, Input::click(), true},
        {"middle click", middle, Input::click(), true},
        {"double click", twice, Input::click(), true},
        {"letter", letter, Input::key(), true},
        {"escape", escape, Input::key(), true},
        {"wheel", down, Input::scroll(0, -120), true},
        {"trackpad sideways", sideways, Input::scroll(3, 0), true},
        {"scroll without movement", still, Input::scroll(0, 0), false},
        {"a modifier alone", shift, std::nullopt, false},
        {"release", release, std::nullopt, false},
        {"key release", letGo, std::nullopt, false},
        {"pointer move", moving, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mapping is called directly without sending the event, so no playing is needed here.
        EXPECT_EQ(app::EventWatch::inputFor(c.event), c.input);
        EXPECT_EQ(c.input && c.input->interrupts(), c.cuts);
    }
}

TEST_F(MorningArrivalPlayerTest, InputCutsThePlayingShortOnceAndStillReachesTheWindow)
{
    // The player is never told about this button, so a cut shows that the watch sees events of
    // widgets it does not know.
    QPushButton button(QStringLiteral("Go"));
    button.resize(80, 30);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });

    player->begin(5);
    advance(300ms);
    player->arrive(Counts{1, 2, 3, 4, 5}, "2026-03-05");
    QSignalSpy cuts(player.get(), &MorningArrivalPlayer::cutsChanged);

    // A scroll that moves nothing is no input.
    QWheelEvent still(QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollEnd, false);
    QCoreApplication::sendEvent(&button, &still);
    EXPECT_TRUE(player->run().isPlaying());

    // The press ends the playing, and the button needs both press and release to emit clicked; a
    // watch that swallowed the press would leave clicks at 0.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "the click still acts";
    EXPECT_FALSE(player->run().isPlaying());
    EXPECT_EQ(player->cuts(), 1);
    EXPECT_EQ(cuts.count(), 1);
    EXPECT_FALSE(player->isWatching());
    EXPECT_FALSE(player->hasDeadline());

    // After the playing nothing counts any more, neither input nor an explicit cut.
    QTest::keyClick(&button, Qt::Key_Space);
    player->end(true);
    EXPECT_EQ(player->cuts(), 1);
    EXPECT_EQ(cuts.count(), 1);
    // Goes past the deadline and the planned end, so neither may add a cut afterwards.
    advance(3s);
    EXPECT_EQ(player->cuts(), 1);
}

TEST_F(MorningArrivalPlayerTest, LeavingEndsAPlayingWithoutACutAndAGonePlayerLeavesNothingBehind)
{
    player->begin(5);
    advance(100ms);
    player->end(false);
    EXPECT_FALSE(player->run().isPlaying());
    EXPECT_EQ(player->cuts(), 0);
    // A set openedAt therefore does not mean that something is playing; isPlaying has to be asked.
    EXPECT_TRUE(player->run().openedAt()) << "the opening stays";

    // A player released mid-playing takes its watch and its deadline with it.
    player = std::make_unique<MorningArrivalPlayer>(executor);
    player->begin(5);
    player.reset();
    QPushButton button;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // Passes the 1220 ms deadline of the released player. Nothing is asserted here: a leftover
    // watch or timer would show as a crash or as a Qt message in TearDown.
    advance(3s);
}

} // namespace
} // namespace kestrove::test
