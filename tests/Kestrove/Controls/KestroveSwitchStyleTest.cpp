/*
 * Tests a switch and the style behind it. The style's static functions give fill, knob position,
 * opacity and transition for a state; the widget blends between such looks through its fade. The
 * widget tests press the switch and then ask the fade which transition is running, where it is
 * heading and what it shows now, finishing it by hand where the next step needs a switch at rest.
 */
#include "Kestrove/Controls/KestroveSwitchStyle.h"

#include "Kestrove/Platform/ReduceMotion.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace app;

TEST(KestroveSwitchStyle, OnIsAnAccentTrackWithTheKnobAtTheTrailingEnd)
{
    const auto on = KestroveSwitchStyle::look(true, true);
    EXPECT_EQ(on.fill, Tokens::Palette::accent);
    EXPECT_DOUBLE_EQ(on.travel, 1);
    const auto off = KestroveSwitchStyle::look(false, false);
    EXPECT_EQ(off.fill, ControlPalette::muted);
    EXPECT_DOUBLE_EQ(off.travel, 0);
    EXPECT_DOUBLE_EQ(off.opacity, 0.45);
    EXPECT_EQ(KestroveSwitchStyle::knobFrame(0), QRectF(2, 2, 14, 14));
    // Travel 1 moves the knob from x = 2 to 16. It then ends at 30, which leaves the same 2 points
    // inside the 32-point track.
    EXPECT_EQ(KestroveSwitchStyle::knobFrame(1), QRectF(16, 2, 14, 14)) << "2 points inside, 14 of travel";
    EXPECT_EQ(KestroveSwitchStyle::transition(false), ControlTransitions::quick);
    EXPECT_EQ(KestroveSwitchStyle::transition(true), ControlTransitions::reduced);
    EXPECT_DOUBLE_EQ(ControlTransitions::reduced.duration, 0.12);
}

TEST(KestroveSwitch, APressFlipsItOnTheQuickCurveOrAPlainEaseUnderReduceMotion)
{
    KestroveSwitch toggle(QStringLiteral("Split-flap motion"));
    EXPECT_EQ(toggle.size(), QSize(32, 18));
    EXPECT_EQ(toggle.accessibleName(), QStringLiteral("Split-flap motion"));
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggle.fade().running(), ControlTransitions::quick);
    EXPECT_DOUBLE_EQ(toggle.fade().target().travel, 1);
    // Ends the first glide, so the transition read after the next press can only come from that
    // press.
    toggle.fade().finish();

    ManualReduceMotion reduce(true, QCoreApplication::instance());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(toggle.fade().running(), ControlTransitions::reduced);

    // The glide of the last press is still running here. Setting the state from code has to end it
    // and show the new look at once.
    toggle.setChecked(true);
    EXPECT_EQ(toggle.fade().running(), std::nullopt) << "only a press animates";
    EXPECT_DOUBLE_EQ(toggle.fade().current().travel, 1);
}

// A switch that shows its owner's value glides to what the owner answers to the press, by the
// pointer or the keyboard; a value the owner sets later shows at once.
TEST(KestroveSwitch, TheOwnersAnswerToAPressGlides)
{
    KestroveSwitch toggle(QStringLiteral("Animate changing numbers"));
    // In this mode a press only emits clicked; the checked state changes when the owner calls
    // setChecked.
    toggle.setShowsOwnerValue(true);
    bool answers = true;
    // The answer comes from inside the clicked signal, while the press is still being handled, and
    // so it glides.
    QObject::connect(&toggle, &QAbstractButton::clicked, &toggle, [&] {
        if (answers) toggle.setChecked(!toggle.isChecked());
    });
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggle.fade().running(), ControlTransitions::quick);
    toggle.fade().finish();
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(toggle.fade().running(), ControlTransitions::quick);
    toggle.fade().finish();

    // This press gets no answer. The setChecked that follows comes after the press is over and
    // must not be taken for a late reply, so nothing animates.
    answers = false;
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked()) << "it never flips by itself";
    toggle.setChecked(true);
    EXPECT_EQ(toggle.fade().running(), std::nullopt);
}

TEST(KestroveSwitch, ADisabledSwitchIsDimAndDoesNotToggle)
{
    KestroveSwitch toggle(QStringLiteral("Notify"));
    toggle.setEnabled(false);
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked());
    // The dimmed look is already in place, with no fade to finish first.
    EXPECT_DOUBLE_EQ(toggle.fade().current().opacity, 0.45);
}

} // namespace
} // namespace kestrove::test
