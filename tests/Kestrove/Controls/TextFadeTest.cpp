#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/CrossFadeFrames.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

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

// Under Reduce Motion a label's new words come in where the old ones stood while its box gives it
// another place at once, and take that place once they have come: at the end of a row, as wider
// words move its start; held, as a line above it goes, while it takes more lines.
TEST(TextFadeTest, UnderReduceMotionNewWordsComeInWhereTheOldOnesStood)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    for (const bool aboveGoes : {false, true}) {
        SCOPED_TRACE(aboveGoes ? "a line above goes" : "at the end of a row");
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Show 6 steps"), &window);
        auto* line = new QLabel(QStringLiteral("Earlier"), &window);
        line->setFixedSize(60, 30);
        if (aboveGoes) {
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->addWidget(line);
            label->setWordWrap(true);
            label->setFixedWidth(120);
            column->addWidget(label);
            column->addStretch(1);
        } else {
            auto* row = new QHBoxLayout(&window);
            row->setContentsMargins(0, 0, 0, 0);
            row->addStretch(1);
            row->addWidget(label);
            row->addWidget(line);
        }
        app::LayoutMotion motion(window);
        window.resize(240, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        const QPointF stood = app::LayoutMotion::drawnAt(*label);

        const QString words = aboveGoes ? QStringLiteral("Every step since it began")
                                        : QStringLiteral("Hide all 12 steps");
        const auto& fade = app::motion(app::Animation::standard(), true);
        if (aboveGoes)
            motion.play(app::Animation::standard(), [&] {
                line->hide();
                app::crossFadeText(*label, words, fade);
            });
        else
            app::crossFadeText(*label, words, fade);
        QApplication::processEvents();
        int fading = 0;
        for (const double fraction : {0.05, 0.2, 0.4, 0.6, 0.8, 0.95}) {
            test::stepMotions(window, fraction);
            QApplication::processEvents();
            const double opacity = test::drawnOpacity(*label);
            if (opacity <= 0.02 || opacity >= 0.98) continue;
            ++fading;
            const QPointF at = app::LayoutMotion::drawnAt(*label);
            EXPECT_LE((at - stood).manhattanLength(), 0.5)
                << "new words at " << at.x() << "," << at.y() << " where the old stood at " << stood.x() << ","
                << stood.y() << ", at " << fraction;
        }
        EXPECT_GE(fading, 3);
        test::stepMotions(window, 1);
        QApplication::processEvents();
        const QPointF ends = app::LayoutMotion::drawnAt(*label);
        EXPECT_EQ(ends, QPointF(label->mapTo(&window, QPoint(0, 0)))) << "at its place once they have come";
        EXPECT_GT((ends - stood).manhattanLength(), 4) << "the box gave it another place";
        EXPECT_EQ(app::motionLookOf(*label), app::MotionLook{});
    }
}

// Words that change again while they cross-fade (a statement left empty until its figures load, then
// written) go on from what is seen: the old words fade on as they would have, never taken away
// for a picture of words that showed less or not at all.
TEST(TextFadeTest, WordsChangedAgainWhileTheyFadeLetTheOldOnesFadeOn)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const QString before = QStringLiteral("One Task waits");
    const QString after = QStringLiteral("Two things shipped");
    // What is left of the old words and what shows of the newest, frame by frame, the second change
    // made after `framesBetween` frames (none: one change only).
    const auto play = [&](std::optional<int> framesBetween) {
        ManualExecutor executor;
        test::AnimationClock clock{executor};
        QWidget window;
        auto* label = new QLabel(before, &window);
        label->setGeometry(10, 10, 220, 24);
        window.resize(240, 44);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        const QImage first = test::seenWhereDrawn(*label);
        std::vector<QImage> frames{first};
        app::crossFadeText(*label, framesBetween ? QString() : after, app::Animation::standard());
        for (int frame = 0; frame < 16; ++frame) {
            if (framesBetween && frame == *framesBetween) app::crossFadeText(*label, after, app::Animation::standard());
            test::playFrame(executor, clock, std::chrono::milliseconds(16));
            frames.push_back(test::seenWhereDrawn(*label));
        }
        std::vector<test::InkSeen> seen;
        for (const QImage& frame : frames) seen.push_back(test::inkSeen(first, frames.back(), frame));
        return seen;
    };
    const auto alone = play(std::nullopt);
    ASSERT_TRUE(test::crossFades(alone)) << test::describeInk(alone);
    for (const int between : {0, 1, 2}) {
        SCOPED_TRACE(between);
        const auto seen = play(between);
        for (std::size_t frame = 0; frame < seen.size(); ++frame)
            EXPECT_NEAR(seen[frame].before, alone[frame].before, 0.12)
                << "frame " << frame << ": " << test::describeInk(seen) << " where alone " << test::describeInk(alone);
        EXPECT_GT(seen.back().after, 0.9) << test::describeInk(seen);
    }
}

} // namespace
} // namespace kestrove
