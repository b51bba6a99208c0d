#include "tests/Kestrove/ClientPortal/ConcourseSettingsTestSupport.h"

#include "Kestrove/ClientPortal/BrandCard.h"
#include "Kestrove/ClientPortal/LogoRow.h"
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QMimeData>
#include <QVariantAnimation>

#include <memory>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace P = Tokens::Palette;

// The running change of `durationMs` under `owner`, driven by hand so no real time passes.
QVariantAnimation* runningChange(QObject& owner, int durationMs)
{
    for (auto* change : owner.findChildren<QVariantAnimation*>())
        if (change->state() == QAbstractAnimation::Running && change->duration() == durationMs) return change;
    return nullptr;
}

void dragOver(QWidget& row, QMimeData& data)
{
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/logo.png"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&row, &enter);
}

void dragAway(QWidget& row)
{
    QDragLeaveEvent leave;
    QApplication::sendEvent(&row, &leave);
}

class ConcourseMotionTest : public ConcourseSettingsTest {};

TEST_F(ConcourseMotionTest, TheDropZoneLightsUpOverASixteenthOfASecondAndGoesBackFromWhereItIs)
{
    showLoadedPane();
    app::LogoRow& row = *pane->brandCard()->logoRow();
    ASSERT_FALSE(row.dropZone()->isHidden());
    QMimeData data;
    dragOver(row, data);
    EXPECT_TRUE(row.targeted());
    EXPECT_EQ(row.targetedLevel(), 0) << "nothing lights up at once";
    QVariantAnimation* lighting = runningChange(row, 160);
    ASSERT_NE(lighting, nullptr);
    lighting->setCurrentTime(40);
    const double partWay = row.targetedLevel();
    EXPECT_GT(partWay, 0.5) << "the curve starts fast";
    EXPECT_LT(partWay, 1);

    // Leaving part way fades back from the level shown, and the first change no longer runs.
    dragAway(row);
    EXPECT_FALSE(row.targeted());
    EXPECT_EQ(row.targetedLevel(), partWay);
    QVariantAnimation* dimming = runningChange(row, 160);
    ASSERT_NE(dimming, nullptr);
    dimming->setCurrentTime(160);
    EXPECT_EQ(row.targetedLevel(), 0);

    dragOver(row, data);
    runningChange(row, 160)->setCurrentTime(160);
    EXPECT_EQ(row.targetedLevel(), 1);
    EXPECT_EQ(runningChange(row, 160), nullptr);
}

TEST_F(ConcourseMotionTest, UnderReduceMotionTheDropZoneEasesInAndOutOverAnEighthOfASecond)
{
    auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    showLoadedPane();
    app::LogoRow& row = *pane->brandCard()->logoRow();
    QMimeData data;
    dragOver(row, data);
    EXPECT_EQ(runningChange(row, 160), nullptr);
    QVariantAnimation* lighting = runningChange(row, 120);
    ASSERT_NE(lighting, nullptr);
    EXPECT_EQ(row.targetedLevel(), 0);
    lighting->setCurrentTime(60);
    EXPECT_NEAR(row.targetedLevel(), 0.5, 0.02) << "half way on an ease-in-out";
    lighting->setCurrentTime(120);
    EXPECT_EQ(row.targetedLevel(), 1);
}

TEST(SeeInConcourseLinkMotion, TheInkFadesToTheHoverInkAndBackOverAnEighthOfASecond)
{
    app::SeeInConcourseLink link(12, QFont::DemiBold, P::text2, P::text1);
    auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    link.resize(link.sizeHint());
    const QPointF inside(2, 2);
    QEnterEvent enter(inside, inside, inside);
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.hovering());
    EXPECT_EQ(link.hoverLevel(), 0) << "the ink starts at rest";
    QVariantAnimation* fade = runningChange(link, 120);
    ASSERT_NE(fade, nullptr) << "hovers keep their fade under Reduce Motion";
    EXPECT_EQ(fade->easingCurve().valueForProgress(0.5), app::easingCurve(app::Animation::quick()).valueForProgress(0.5));
    fade->setCurrentTime(120);
    EXPECT_EQ(link.hoverLevel(), 1);
    EXPECT_EQ(app::mix(P::text2, P::text1, link.hoverLevel()), P::text1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.hovering());
    EXPECT_EQ(link.hoverLevel(), 1);
    runningChange(link, 120)->setCurrentTime(120);
    EXPECT_EQ(link.hoverLevel(), 0);
}

} // namespace
} // namespace kestrove::test
