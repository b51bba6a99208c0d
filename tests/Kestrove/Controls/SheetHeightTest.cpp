#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kestrove {
namespace {


// A part whose height it chooses, as a field whose text wraps does.
class Growing final : public QWidget {
public:
    using QWidget::QWidget;
    int tall = 30;
    QSize sizeHint() const override { return {100, tall}; }
    QSize minimumSizeHint() const override { return {0, tall}; }
};

// A sheet 300 points wide: a heading, a message line that comes and goes, a part that grows by
// itself, and the buttons' row at the bottom.
class SheetHeightTest : public ::testing::TestWithParam<bool> {
protected:
    ManualExecutor clock;
    QDialog sheet;
    QWidget* message = nullptr;
    Growing* growing = nullptr;
    QWidget* buttons = nullptr;
    app::SheetHeight* height = nullptr;

    SheetHeightTest()
    {
        auto* column = new QVBoxLayout(&sheet);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(10);
        const auto part = [&](int tall) {
            auto* made = new QWidget(&sheet);
            made->setFixedHeight(tall);
            column->addWidget(made);
            return made;
        };
        part(40);
        message = part(24);
        message->hide();
        growing = new Growing(&sheet);
        column->addWidget(growing);
        buttons = part(32);
        height = new app::SheetHeight(sheet, 300);
    }

    void showSheet()
    {
        height->fit();
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // Drawn once, as a person sees it before anything changes.
        for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    }

    // The sheet's height and the buttons' drawn top, frame by frame, from the turn `change` is made in.
    test::SheetFrames watch(const std::function<void()>& change)
    {
        test::AnimationClock animations{clock};
        change();
        return test::watchSheetFrames(sheet, *buttons, clock, animations);
    }
};

TEST_P(SheetHeightTest, BeforeItShowsTheSheetIsExactlyAsTallAsWhatItHolds)
{
    app::ManualReduceMotion reduce(GetParam(), QApplication::instance());
    height->change([&] { message->show(); });
    EXPECT_EQ(sheet.height(), 20 + 40 + 10 + 24 + 10 + 30 + 10 + 32 + 20);
    EXPECT_EQ(sheet.width(), 300);
    growing->tall = 60;
    growing->updateGeometry();
    QApplication::processEvents();
    EXPECT_EQ(sheet.height(), 20 + 40 + 10 + 24 + 10 + 60 + 10 + 32 + 20);
}

// A change made through the sheet and a part that grows by itself play alike: the height and the
// buttons below glide from where they were drawn (at once under Reduce Motion), and end exact.
TEST_P(SheetHeightTest, TheHeightAndWhatStandsBelowFollowTheCurve)
{
    const bool reduced = GetParam();
    app::ManualReduceMotion reduce(reduced, QApplication::instance());
    showSheet();
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a message line comes", [&] { height->change([&] { message->show(); }); }},
        {"a part grows", [&] {
             growing->tall = 66;
             growing->updateGeometry();
         }},
        {"both go back", [&] {
             height->change([&] {
                 message->hide();
                 growing->tall = 30;
                 growing->updateGeometry();
             });
         }},
    };
    for (const auto& [what, change] : changes) {
        const int was = sheet.height();
        const auto [heights, tops] = watch(change);
        const int end = sheet.layout()->totalSizeHint().height();
        EXPECT_EQ(heights.back(), end) << what;
        EXPECT_NE(heights.back(), was) << what;
        if (reduced) {
            // Nothing glides: what comes takes its room at once, what goes fades in its room, which
            // closes once it has.
            for (const double at : heights) EXPECT_TRUE(at == was || at == end) << what << ": " << at;
            // What grows by itself tells the sheet on the next turn, the first frame.
            EXPECT_EQ(heights[1] == end, !message->isHidden() || growing->tall > 30) << what;
        } else {
            EXPECT_EQ(heights.front(), was) << what << ": it starts at the height it was drawn";
            EXPECT_TRUE(test::glidesAlong(heights)) << what;
            EXPECT_TRUE(test::glidesAlong(tops)) << what;
        }
        EXPECT_EQ(app::motionLookOf(*buttons), app::MotionLook{}) << what;
    }
}

// What grows or shrinks while the height moves is not lost: heard as it asks, or only on the way
// (the held layout, told of a request that changed nothing, hears no more of its parts), the sheet
// goes on from where it is drawn to the height it then asks for, without a jump, and ends exactly as
// tall as what it holds.
TEST_P(SheetHeightTest, WhatChangesWhileTheHeightMovesIsMeasuredOnTheWay)
{
    using namespace std::chrono_literals;
    const bool reduced = GetParam();
    app::ManualReduceMotion reduce(reduced, QApplication::instance());
    const struct {
        const char* what;
        int tall;
        bool askedFirst;
    } cases[] = {
        {"it grows on the way", 66, false},
        {"it shrinks on the way", 10, false},
        {"a request that changes nothing comes first", 66, true},
    };
    // It arrives at its end gliding: the frame before it first stands there is nearer than `apart`.
    const auto arrivesGliding = [](const std::vector<double>& path, double apart) {
        const auto at = std::find(path.begin(), path.end(), path.back());
        return at != path.begin() && std::abs(*(at - 1) - path.back()) < apart;
    };
    for (const auto& played : cases) {
        showSheet();
        const int was = sheet.height();
        test::AnimationClock animations{clock};
        height->change([&] { message->show(); });
        test::SheetFrames seen;
        for (int frame = 0; frame <= 60; ++frame) {
            if (frame == 2 && played.askedFirst) growing->updateGeometry();
            if (frame == 4) {
                growing->tall = played.tall;
                growing->updateGeometry();
            }
            if (frame > 0) test::playFrame(clock, animations, 16ms);
            seen.heights.push_back(sheet.height());
            seen.tops.push_back(test::drawnTopIn(*buttons, sheet));
        }
        const int end = 20 + 40 + 10 + 24 + 10 + played.tall + 10 + 32 + 20;
        EXPECT_EQ(seen.heights.back(), end) << played.what;
        EXPECT_EQ(seen.tops.back(), end - 20 - 32) << played.what;
        EXPECT_EQ(buttons->geometry().bottom() + 1, end - 20) << played.what;
        if (!reduced) {
            EXPECT_EQ(seen.heights.front(), was) << played.what;
            const double apart = std::abs(played.tall - 30) / 2.0;
            EXPECT_TRUE(arrivesGliding(seen.heights, apart)) << played.what << ": " << ::testing::PrintToString(seen.heights);
            EXPECT_TRUE(arrivesGliding(seen.tops, apart)) << played.what << ": " << ::testing::PrintToString(seen.tops);
        }
        // Back as it was, for the next case.
        height->change([&] {
            message->hide();
            growing->tall = 30;
            growing->updateGeometry();
        });
        for (int frame = 0; frame < 40; ++frame) test::playFrame(clock, animations, 16ms);
        ASSERT_EQ(sheet.height(), was) << played.what;
    }
}

// A layout request that leaves the sheet as tall as it was (a part that tells its layout of a size it
// already had) plays nothing: a glide of rows and a cross-fade of words inside go on frame for frame
// as they would without it. The sheet follows its parts two levels down, as the request sheets do.
TEST_P(SheetHeightTest, ARequestThatChangesNoHeightLeavesWhatMovesInsideToGoOn)
{
    app::ManualReduceMotion reduce(GetParam(), QApplication::instance());
    QDialog deep;
    auto* column = new QVBoxLayout(&deep);
    column->setContentsMargins(20, 20, 20, 20);
    auto* words = new QLabel(QStringLiteral("Before"), &deep);
    words->setFixedSize(120, 20);
    column->addWidget(words);
    // Rows in a box of their own that plays its changes, as tall whatever it shows.
    auto* box = new QWidget(&deep);
    box->setFixedHeight(60);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* first = new QWidget(box);
    auto* second = new QWidget(box);
    for (auto* row : {first, second}) {
        row->setFixedHeight(20);
        rows->addWidget(row);
    }
    rows->addStretch(1);
    column->addWidget(box);
    auto* other = new Growing(&deep);
    column->addWidget(other);
    auto* glide = new app::LayoutMotion(*box);
    (new app::SheetHeight(deep, 300, {2}))->fit();
    deep.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&deep));
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();

    // Where the second row and the words are drawn, frame by frame, as the first row goes and the
    // words change; with `interrupt`, the sheet hears a layout request on the fourth frame.
    using Frames = std::vector<std::pair<double, double>>;
    const auto play = [&](bool interrupt) {
        test::AnimationClock animations{clock};
        glide->play(app::Animation::gentle(), [&] { first->hide(); });
        app::crossFadeText(*words, QStringLiteral("After"), app::Animation::gentle());
        const int was = deep.height();
        Frames seen;
        for (int frame = 0; frame < 40; ++frame) {
            if (interrupt && frame == 3) other->updateGeometry();
            test::playFrame(clock, animations, std::chrono::milliseconds(16));
            seen.emplace_back(test::drawnTopIn(*second, deep), test::drawnOpacity(*words));
            EXPECT_EQ(deep.height(), was) << "frame " << frame;
        }
        // Back as it was, at rest.
        glide->play(app::Animation::gentle(), [&] { first->show(); }, false);
        words->setText(QStringLiteral("Before"));
        for (int frame = 0; frame < 5; ++frame) test::playFrame(clock, animations, std::chrono::milliseconds(16));
        return seen;
    };
    const Frames undisturbed = play(false);
    ASSERT_NE(undisturbed.front(), undisturbed.back()) << "the row glides and the words fade";
    EXPECT_EQ(play(true), undisturbed);
}

// A change deep inside (a row that goes from a box in a section) tells each layout above it only as
// the one below it settles: the sheet measures it once all inside has, whether it is made before the
// sheet shows, in the turn it shows right after another change, or once it has been drawn, and ends
// exactly as tall as its layout asks.
TEST_P(SheetHeightTest, AChangeDeepInsideIsMeasuredOnceAllInsideHasSettled)
{
    const bool reduced = GetParam();
    app::ManualReduceMotion reduce(reduced, QApplication::instance());
    QDialog deep;
    auto* column = new QVBoxLayout(&deep);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    auto* note = new QWidget(&deep);
    note->setFixedHeight(24);
    note->hide();
    column->addWidget(note);
    // Rows 20 points tall in a box, in a holder, in a section.
    auto* section = new QWidget(&deep);
    (new QVBoxLayout(section))->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget(section);
    (new QVBoxLayout(holder))->setContentsMargins(0, 0, 0, 0);
    section->layout()->addWidget(holder);
    auto* box = new QWidget(holder);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    holder->layout()->addWidget(box);
    std::vector<QWidget*> made;
    for (int row = 0; row < 4; ++row) {
        made.push_back(new QWidget(box));
        made.back()->setFixedHeight(20);
        rows->addWidget(made.back());
    }
    column->addWidget(section);
    auto* below = new QWidget(&deep);
    below->setFixedHeight(32);
    column->addWidget(below);
    auto* height = new app::SheetHeight(deep, 300, {4});
    height->fit();
    const auto tall = [](bool noted, int count) { return 20 + (noted ? 24 + 10 : 0) + count * 20 + 10 + 32 + 20; };
    ASSERT_EQ(deep.height(), tall(false, 4));

    height->change([&] { made[3]->hide(); });
    EXPECT_EQ(deep.height(), tall(false, 3)) << "before it shows";

    test::AnimationClock animations{clock};
    deep.show();
    height->change([&] { note->show(); });
    height->change([&] { delete made[2]; });
    const auto shown = test::watchSheetFrames(deep, *below, clock, animations);
    EXPECT_EQ(shown.heights, std::vector<double>(shown.heights.size(), tall(true, 2))) << "taken at once as it shows";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&deep));
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();

    // What comes and goes near the top plays as the row deep inside goes.
    height->change([&] {
        note->hide();
        made[1]->hide();
    });
    const auto [heights, tops] = test::watchSheetFrames(deep, *below, clock, animations);
    EXPECT_EQ(heights.front(), tall(true, 2)) << "once drawn";
    EXPECT_EQ(heights.back(), tall(false, 1)) << "once drawn";
    if (reduced) {
        for (const double at : heights) EXPECT_TRUE(at == heights.front() || at == heights.back()) << at;
    } else {
        EXPECT_TRUE(test::glidesAlong(heights)) << ::testing::PrintToString(heights);
        EXPECT_TRUE(test::glidesAlong(tops)) << ::testing::PrintToString(tops);
    }
    EXPECT_EQ(deep.height(), deep.layout()->totalSizeHint().height());
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, SheetHeightTest, ::testing::Bool());

} // namespace
} // namespace kestrove
