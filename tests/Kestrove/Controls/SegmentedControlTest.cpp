#include "Kestrove/Controls/SegmentedControl.h"

#include "Kestrove/Controls/Motion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrove::test {
namespace {

// A picker of three kinds, the first chosen, spread over 360 points and shown.
std::unique_ptr<app::SegmentedControl> kindPicker()
{
    const std::vector<QString> kinds{QStringLiteral("Text"), QStringLiteral("Number"), QStringLiteral("Select")};
    auto control = std::make_unique<app::SegmentedControl>(QStringLiteral("Kind"), kinds, 0, [](int) {});
    control->setExpanding(true);
    control->show();
    control->resize(360, control->sizeHint().height());
    return control;
}

// A row with less room than the titles want (a long brand name in a team segment) gets a picker
// that fits it: the short title stays whole, the long one is cut inside its segment and told whole.
TEST(SegmentedControl, ShortOfRoomItFitsAndCutsTheLongestTitle)
{
    const std::vector<QString> titles{QStringLiteral("People by name"), QStringLiteral("The Larkfield Software team")};
    QWidget row;
    auto* column = new QVBoxLayout(&row);
    column->setContentsMargins(0, 0, 0, 0);
    auto* picker = new app::SegmentedControl(QStringLiteral("Work is signed by"), titles, 0, [](int) {}, &row);
    column->addWidget(picker, 0, Qt::AlignLeft);
    const int ideal = picker->sizeHint().width();
    const int first = picker->segment(0)->sizeHint().width();
    for (const int room : {ideal + 20, ideal - 40}) {
        row.resize(room, 60);
        row.show();
        QApplication::processEvents();
        SCOPED_TRACE(room);
        EXPECT_LE(picker->geometry().right(), room - 1);
        EXPECT_LE(picker->segment(1)->geometry().right(), picker->width() - app::SegmentedControl::inset);
        EXPECT_EQ(picker->segment(0)->width(), first);
        const bool cut = room < ideal;
        EXPECT_EQ(picker->segment(1)->width() < picker->segment(1)->sizeHint().width(), cut);
        EXPECT_EQ(picker->segment(1)->toolTip(), cut ? titles[1] : QString());
        EXPECT_EQ(picker->segment(1)->accessibleName(), titles[1]);
    }
}

// A sheet that lays the control out anew within its own change (squeezed, then back) resizes it
// while the selection glides: the glide goes on to the segment rather than the selection jumping.
TEST(SegmentedControl, TheSelectionGlidesOnThroughAResize)
{
    const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(false, QApplication::instance());
    const auto shown = kindPicker();
    auto& control = *shown;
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

// Under Reduce Motion nothing moves: the raised body fades out of the old segment as it fades into
// the new one, and the segment between never shows it.
TEST(SegmentedControl, UnderReduceMotionTheSelectionFadesOverWithoutCrossing)
{
    const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    const auto shown = kindPicker();
    auto& control = *shown;
    const auto bodyAt = [&control](int index) {
        const QRect segment = control.segment(index)->geometry();
        return QPoint(segment.left() + 5, segment.center().y());
    };
    const QImage before = control.grab().toImage();
    const QRgb raised = before.pixel(bodyAt(0));
    const QRgb track = before.pixel(bodyAt(1));
    ASSERT_NE(raised, track);
    control.setSelected(2);
    for (const double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        if (fraction > 0) stepMotions(control, fraction);
        const QImage frame = control.grab().toImage();
        EXPECT_EQ(frame.pixel(bodyAt(1)), track) << "the body crosses the middle segment at " << fraction;
        if (fraction == 0.5) {
            EXPECT_NE(frame.pixel(bodyAt(0)), raised) << "the old segment fades";
            EXPECT_NE(frame.pixel(bodyAt(0)), track);
            EXPECT_NE(frame.pixel(bodyAt(2)), track) << "as the new one fades in";
            EXPECT_NE(frame.pixel(bodyAt(2)), raised);
        }
    }
    const QImage after = control.grab().toImage();
    EXPECT_EQ(after.pixel(bodyAt(0)), track);
    EXPECT_EQ(after.pixel(bodyAt(2)), raised);
}

// A sheet that narrows or widens the control while the selection fades over moves its segments:
// both faces go on fading on their segments' new places, none left over what took an old place.
TEST(SegmentedControl, UnderReduceMotionAResizeMidFadeKeepsBothFacesOnTheirSegments)
{
    const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    for (const int width : {300, 480}) {
        const auto shown = kindPicker();
        auto& control = *shown;
        const QRgb track = control.grab().toImage().pixel(QRect(control.segment(1)->geometry()).center());
        control.setSelected(2);
        const auto lengths = runningDurations(control);
        ASSERT_EQ(lengths.size(), 1u);
        const int length = lengths.front();
        stepMotions(control, 0.25);
        control.resize(width, control.height());
        for (int at = length / 4 + 16; at <= length * 3 / 4; at += 16) {
            stepMotions(control, static_cast<double>(at) / length);
            const QImage frame = control.grab().toImage();
            for (const int index : {0, 1, 2}) {
                const QRect segment = control.segment(index)->geometry();
                for (const int x : {segment.left() + 5, segment.right() - 5}) {
                    const QPoint point(x, segment.center().y());
                    if (index == 1)
                        EXPECT_EQ(frame.pixel(point), track)
                            << "a face shows on the middle segment at " << x << ", " << at << " ms, width " << width;
                    else
                        EXPECT_NE(frame.pixel(point), track)
                            << "segment " << index << " shows no face at " << x << ", " << at << " ms, width " << width;
                }
            }
        }
        stepMotions(control, 1);
        EXPECT_TRUE(runningDurations(control).empty());
    }
}

} // namespace
} // namespace kestrove::test
