#include "Kestrove/Controls/SegmentedControl.h"

#include "Kestrove/Controls/Motion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

// A sheet that lays the control out anew within its own change (squeezed, then back) resizes it
// while the selection glides: the glide goes on to the segment rather than the selection jumping.
TEST(SegmentedControl, TheSelectionGlidesOnThroughAResize)
{
    const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(false, QApplication::instance());
    app::SegmentedControl control(QStringLiteral("Kind"),
                                  {QStringLiteral("Text"), QStringLiteral("Number"), QStringLiteral("Select")}, 0,
                                  [](int) {});
    control.setExpanding(true);
    control.show();
    control.resize(360, control.sizeHint().height());
    const QRectF from = control.shownSelection();
    control.setSelected(2);
    stepMotions(control, 0.25);
    const QRectF quarter = control.shownSelection();
    EXPECT_GT(quarter.left(), from.left());
    control.resize(360, 12);
    control.resize(360, control.sizeHint().height());
    EXPECT_EQ(control.shownSelection(), quarter) << "the resize leaves the selection where it was drawn";
    EXPECT_EQ(runningDurations(control).size(), 1u) << "and the glide runs on";
    stepMotions(control, 0.6);
    EXPECT_GT(control.shownSelection().left(), quarter.left());
    EXPECT_LT(control.shownSelection().left(), QRectF(control.segment(2)->geometry()).left());
    stepMotions(control, 1);
    EXPECT_EQ(control.shownSelection(), QRectF(control.segment(2)->geometry()));
}

} // namespace
} // namespace kestrove::test
