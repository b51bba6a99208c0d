/*
 * Checks the brief's clock at two levels: the pure function that turns an instant, a time
 * reference and a zone into a face, and the widget that shows that face inside a BriefSignNote.
 * The face tests need no window. The widget tests build a note on the fixture's model, send it
 * clicks or keys, then read the result back from both the model and the clock. Time comes from the
 * fixture's settable wall, so the expected digits do not depend on when the tests run.
 */
#include "Kestrove/Brief/BriefClock.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/FocusHandOn.h"

#include <QApplication>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::briefClockFace;

TEST(BriefClockFace, HoursAndMinutesInEitherReference)
{
    const struct {
        const char* name;
        const char* instant;
        TimeReference reference;
        const char* zone;
        const char* hours;
        // Expected digits are text, so the leading zero counts: "07", not "7".
        const char* minutes;
    } cases[] = {
        {"midnight", "2026-03-05T00:00:00Z", TimeReference::local, "UTC", "00", "00"},
        {"local hours", "2026-03-05T09:07:00Z", TimeReference::local, "Europe/Berlin", "10", "07"},
        {"zulu ignores the zone", "2026-03-05T09:07:00Z", TimeReference::zulu, "Europe/Berlin", "09", "07"},
        {"a half-hour zone moves the minutes", "2026-03-05T09:07:00Z", TimeReference::local, "Asia/Kolkata", "14",
         "37"},
        {"a quarter-hour zone", "2026-03-05T23:59:00Z", TimeReference::local, "Asia/Kathmandu", "05", "44"},
    };
    // Kathmandu is 5:45 ahead of UTC, so 23:59 becomes 05:44 on the next day; the hours wrap and
    // both pairs of digits change. Each instant is dereferenced straight from the parser, so a new
    // row must hold a string that parses.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto face = briefClockFace(*platform::parseISO8601(c.instant), c.reference, c.zone, false);
        EXPECT_EQ(face.hours, c.hours);
        EXPECT_EQ(face.minutes, c.minutes);
        EXPECT_EQ(face.zulu, c.reference == TimeReference::zulu);
    }

    const auto local = briefClockFace(*platform::parseISO8601("2026-03-05T09:07:00Z"), TimeReference::local, "UTC", false);
    EXPECT_EQ(local.accessibleName, "Local time, 09:07");
    EXPECT_EQ(local.accessibleHint, "Shows every time in Zulu time");
    // The name says which reference is in force, while the hint says what a press would bring, so
    // the two always mention opposite references. The help text is the same for both.
    const auto zulu = briefClockFace(*platform::parseISO8601("2026-03-05T09:07:00Z"), TimeReference::zulu, "UTC", false);
    EXPECT_EQ(zulu.accessibleName, "Zulu time, 09:07");
    EXPECT_EQ(zulu.accessibleHint, "Shows every time in local time");
    EXPECT_EQ(local.help, zulu.help) << "the tooltip stays";
    EXPECT_EQ(local.help, "Switch between local time and Zulu");

    // Screenshots always read 07:42, and so does the label.
    const auto shot = briefClockFace(*platform::parseISO8601("2026-03-05T21:13:00Z"), TimeReference::zulu, "UTC", true);
    // The last argument replaces the time altogether: 21:13 goes in and 07:42 comes out. The
    // reference still shows in the name.
    EXPECT_EQ(shot.hours, "07");
    EXPECT_EQ(shot.minutes, "42");
    EXPECT_EQ(shot.accessibleName, "Zulu time, 07:42");
}

class BriefClockTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        // Objects handed to deleteLater are destroyed here, while the model is still up, so that a
        // Qt message from their destructors is counted by the check below. Any message at all
        // during a test fails it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
};

// The clock's tiles are dark in either look: the mark the keyboard brings stands out from them, where
// the light look's blue ring was hardly seen against them.
TEST_F(BriefClockTest, TheFocusMarkStandsOutFromTheTiles)
{
    app::BriefSignNote note(*model, std::nullopt);
    note.show();
    note.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&note));
    auto& clock = note.clock();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        app::forceAppearance(note, appearance);
        // Reached by Tab, where the window may have given it the focus as it became active.
        clock.clearFocus();
        // Qt ignores setFocus on a widget that already has the focus, so without the clearFocus
        // the Tab reason would not arrive, least of all on the second pass, where the first has
        // left the focus on the clock.
        clock.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(clock.hasFocus());
        EXPECT_GE(focusMarkContrastInside(note, clock), 3);
    }
    // The way the keyboard came is the application's: it does not carry into the next test.
    app::focusCameWithScreen();
}

TEST_F(BriefClockTest, AClickFlipsTheReferenceAndTheDigitsStayPut)
{
    wall->set(at("2026-03-05T10:00:30Z"));
    app::BriefSignNote note(*model, std::nullopt);
    note.show();
    auto& clock = note.clock();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&note));
    EXPECT_EQ(note.findChild<QWidget*>(QStringLiteral("briefSignNoteText")), nullptr) << "the clock alone";
    // Taken under local time, before the click, as the baseline for the checks after the Z
    // appears.
    const QPoint minutesAt = clock.minutes().pos();
    const int width = clock.sizeHint().width();
    EXPECT_TRUE(clock.zulu().text().isEmpty());

    QTest::mouseClick(&clock, Qt::LeftButton);
    EXPECT_EQ(model->timeReference(), TimeReference::zulu);
    EXPECT_EQ(clock.zulu().text(), QStringLiteral("Z"));
    EXPECT_EQ(clock.accessibleName(), QStringLiteral("Zulu time, 10:00"));
    // A layout change is otherwise applied later, from the event loop; forcing it now keeps the
    // next check from passing on a stale position.
    note.layout()->activate();
    EXPECT_EQ(clock.minutes().pos(), minutesAt);
    EXPECT_EQ(clock.sizeHint().width(), width) << "the Z keeps its room under local time";

    // A flip made elsewhere shows at once; the next minute turns the clock over.
    model->toggleTimeReference();
    EXPECT_TRUE(clock.zulu().text().isEmpty());
    // The wall started at 10:00:30, so the minute turns exactly 30 seconds on; the wall and the
    // advance must agree on that step.
    wall->set(at("2026-03-05T10:01:00Z"));
    advance(std::chrono::seconds(30));
    EXPECT_EQ(clock.face().minutes, "01");
    EXPECT_EQ(clock.minutes().content().value, "01");
}

// The keyboard flips it as a click does: Tab reaches it and Space presses it.
TEST_F(BriefClockTest, TabReachesTheClockAndSpaceFlipsTheReference)
{
    wall->set(at("2026-03-05T10:00:30Z"));
    app::BriefSignNote note(*model, std::nullopt);
    note.show();
    QApplication::setActiveWindow(&note);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&note));
    auto& clock = note.clock();
    // The focus starts on the note itself, so that it is the Tab key that brings it to the clock.
    note.setFocus();
    QTest::keyClick(&note, Qt::Key_Tab);
    ASSERT_TRUE(clock.hasFocus());
    QTest::keyClick(&clock, Qt::Key_Space);
    EXPECT_EQ(model->timeReference(), TimeReference::zulu);
}

TEST_F(BriefClockTest, ScreenshotsReadSevenFortyTwoAndTheClickStillFlips)
{
    // Set before the note is built, since the very first reading must already be 07:42.
    defaults->setText(app::AppModel::screenshotsKey, "/tmp/shots");
    app::BriefSignNote note(*model, std::string("Thu 5 Mar"));
    EXPECT_EQ(note.clock().face().hours, "07");
    EXPECT_EQ(note.clock().face().minutes, "42");
    // The first reading stands on the tiles at once: nothing flips to it.
    for (auto* display : {&note.clock().hours(), &note.clock().minutes()})
        for (const auto* cell : display->cells()) EXPECT_FALSE(cell->isFlipping());
    EXPECT_EQ(note.clock().minutes().content().value, "42");
    // The note was given a text this time, so the label exists beside the clock; with nullopt it
    // is not created.
    EXPECT_NE(note.findChild<QWidget*>(QStringLiteral("briefSignNoteText")), nullptr);
    QTest::mouseClick(&note.clock(), Qt::LeftButton);
    // Only the digits are fixed: the click still reaches the model, and the name follows the new
    // reference.
    EXPECT_EQ(model->timeReference(), TimeReference::zulu);
    EXPECT_EQ(note.clock().accessibleName(), QStringLiteral("Zulu time, 07:42"));
}

} // namespace
} // namespace kestrove::test
