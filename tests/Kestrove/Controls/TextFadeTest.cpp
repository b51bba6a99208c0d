#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrove {
namespace {

// A line above a label goes as the label takes new words: the old words fade where the label is
// drawn as it glides up into the line's room, never left behind where it stood.
TEST(TextFadeTest, OldWordsGlideWithTheirLabelThroughALayoutChange)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QWidget(&window);
    line->setFixedHeight(30);
    column->addWidget(line);
    auto* label = new QLabel(QStringLiteral("Proposals wait"), &window);
    column->addWidget(label);
    column->addStretch(1);
    app::LayoutMotion motion(window);
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();

    motion.play(app::Animation::gentle(), [&] {
        line->hide();
        app::crossFadeText(*label, QStringLiteral("Questions wait"), app::Animation::gentle());
    });
    bool glided = false;
    for (const double fraction : {0.1, 0.3, 0.5, 0.7}) {
        test::stepMotions(window, fraction);
        QApplication::processEvents();
        QWidget* words = app::fadingTextOf(*label);
        ASSERT_TRUE(words) << fraction;
        const QRect drawn = test::drawnPart(*label).drawn;
        EXPECT_LE(std::abs(test::drawnPart(*words).drawn.top() - drawn.top()), 1)
            << "old words at " << test::drawnPart(*words).drawn.top() << ", their label at " << drawn.top() << ", at "
            << fraction;
        glided = glided || (drawn.top() > 0 && drawn.top() < 30);
    }
    EXPECT_TRUE(glided) << "the label glides up on the way";
    test::stepMotions(window, 1);
}

} // namespace
} // namespace kestrove
