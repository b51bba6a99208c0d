#include "Kestrove/Controls/FieldChrome.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/PicturedPart.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using app::LayoutMotion;
using app::MotionLook;

constexpr int layoutMotionRow = 30;

// Counts the times a widget paints itself.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A header, then a box of 30-point rows a, b, c that plays its changes, then a footer.
class LayoutMotionTest : public ::testing::TestWithParam<bool> {
protected:
    QWidget window;
    QWidget* box = nullptr;
    QVBoxLayout* rows = nullptr;
    QWidget* footer = nullptr;
    LayoutMotion* motion = nullptr;
    std::map<std::string, QWidget*> row;
    std::unique_ptr<app::ManualReduceMotion> reduce;

    void SetUp() override
    {
        reduce = std::make_unique<app::ManualReduceMotion>(GetParam(), QApplication::instance());
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new QWidget(&window);
        header->setFixedHeight(20);
        column->addWidget(header);
        box = new QWidget(&window);
        rows = new QVBoxLayout(box);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const char* name : {"a", "b", "c"}) add(name);
        column->addWidget(box);
        footer = new QWidget(&window);
        footer->setFixedHeight(20);
        column->addWidget(footer);
        column->addStretch(1);
        motion = new LayoutMotion(*box);
        window.resize(200, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    void TearDown() override { reduce.reset(); }
    bool reduced() const { return GetParam(); }

    QWidget* add(const std::string& name, int at = -1)
    {
        auto* made = new QWidget(box);
        made->setObjectName(QString::fromStdString(name));
        made->setFixedHeight(layoutMotionRow);
        rows->insertWidget(at, made);
        row[name] = made;
        return made;
    }
    void play(const std::function<void()>& change)
    {
        motion->play(app::Animation::gentle(), change);
        settle();
    }
    void at(double fraction)
    {
        test::stepMotions(window, fraction);
        settle();
    }
    static void settle()
    {
        for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents();
    }
    double drawnTop(const QWidget& widget) const
    {
        return widget.mapTo(&window, QPoint(0, 0)).y() + app::motionLookOf(widget).offset.y();
    }
    QWidget* picture() { return test::leavingPicture(*box); }
    // The picture of what went is on its way out.
    void expectFading()
    {
        ASSERT_TRUE(picture());
        EXPECT_GT(app::motionLookOf(*picture()).opacity, 0);
        EXPECT_LT(app::motionLookOf(*picture()).opacity, 1);
    }
};

TEST_P(LayoutMotionTest, ALeavingRowKeepsItsRoomWhileItFadesAndTheRoomClosesWithTheBox)
{
    play([this] { row["b"]->hide(); });
    QWidget* c = row["c"];
    ASSERT_TRUE(picture()) << "the row that went leaves its picture where it stood";
    EXPECT_EQ(picture()->geometry(), QRect(0, layoutMotionRow, 200, layoutMotionRow));
    EXPECT_EQ(c->geometry().top(), layoutMotionRow) << "laid out once, at its new place";
    at(0);
    EXPECT_EQ(drawnTop(*c), 20 + 2 * layoutMotionRow) << "drawn where it stood";
    EXPECT_EQ(box->height(), 3 * layoutMotionRow);
    for (const double fraction : {0.1, 0.25}) {
        at(fraction);
        ASSERT_TRUE(picture()) << fraction;
        const double fade = app::motionLookOf(*picture()).opacity;
        EXPECT_GT(fade, 0) << fraction;
        EXPECT_LT(fade, 1) << fraction;
        if (reduced()) {
            EXPECT_EQ(drawnTop(*c), 20 + 2 * layoutMotionRow) << "nothing moves while it fades";
            EXPECT_EQ(box->height(), 3 * layoutMotionRow) << fraction;
        } else {
            EXPECT_GT(drawnTop(*c), 20 + layoutMotionRow) << fraction;
            EXPECT_LT(drawnTop(*c), 20 + 2 * layoutMotionRow) << fraction;
            EXPECT_GT(box->height(), 2 * layoutMotionRow) << "the box follows" << fraction;
            EXPECT_LT(box->height(), 3 * layoutMotionRow) << fraction;
        }
        EXPECT_EQ(footer->geometry().top(), 20 + box->height()) << "what follows the box follows it";
    }
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picture(), nullptr);
    EXPECT_EQ(drawnTop(*c), 20 + layoutMotionRow);
    EXPECT_EQ(app::motionLookOf(*c), MotionLook{});
    EXPECT_EQ(box->height(), 2 * layoutMotionRow);
    EXPECT_EQ(footer->geometry().top(), 20 + 2 * layoutMotionRow);
    EXPECT_FALSE(motion->playing());
}

// The last row goes while the footer glides up into its room: the row's fading picture is never
// drawn where the footer has come, the room it keeps showing what is left of it.
TEST_P(LayoutMotionTest, WhatGoesIsNeverDrawnWhereANeighbourGlidesIntoItsRoom)
{
    play([this] { row["c"]->hide(); });
    int seenFading = 0;
    for (const double fraction : {0.05, 0.1, 0.2, 0.3, 0.5, 0.7}) {
        at(fraction);
        QWidget* gone = test::leavingPicture(window);
        ASSERT_TRUE(gone) << fraction;
        const QRegion drawn = test::drawnRegion(*gone);
        const QRect neighbour = test::drawnPart(*footer).drawn;
        EXPECT_FALSE(drawn.intersects(neighbour))
            << "drawn down to " << drawn.boundingRect().bottom() << " over the footer from " << neighbour.top()
            << " at " << fraction;
        seenFading += !drawn.isEmpty() && app::motionLookOf(*gone).opacity > 0;
    }
    EXPECT_GE(seenFading, 3) << "what is left of it is seen fading";
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(test::leavingPicture(window), nullptr);
    EXPECT_EQ(footer->geometry().top(), 20 + 2 * layoutMotionRow);
}

TEST_P(LayoutMotionTest, ARowDeletedByTheChangeFadesWhereItStoodLikeAHiddenOne)
{
    QWidget* b = row["b"];
    b->setAutoFillBackground(true);
    QPalette red = b->palette();
    red.setColor(QPalette::Window, Qt::red);
    b->setPalette(red);
    window.repaint();
    play([b] { delete b; });
    QWidget* c = row["c"];
    ASSERT_TRUE(picture()) << "the deleted row leaves what it showed where it stood";
    EXPECT_EQ(picture()->geometry(), QRect(0, layoutMotionRow, 200, layoutMotionRow));
    EXPECT_EQ(picture()->grab().toImage().pixelColor(100, 15), QColor(Qt::red)) << "its picture, not a blank";
    at(0.25);
    expectFading();
    if (reduced()) {
        EXPECT_EQ(drawnTop(*c), 20 + 2 * layoutMotionRow) << "nothing moves while it fades";
    } else {
        EXPECT_GT(drawnTop(*c), 20 + layoutMotionRow) << "its room closes on the curve";
        EXPECT_LT(drawnTop(*c), 20 + 2 * layoutMotionRow);
        EXPECT_GT(box->height(), 2 * layoutMotionRow);
    }
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picture(), nullptr);
    EXPECT_EQ(drawnTop(*c), 20 + layoutMotionRow);
    EXPECT_EQ(box->height(), 2 * layoutMotionRow);
}

TEST_P(LayoutMotionTest, AComingRowFadesInWhileTheRowsBelowMakeRoom)
{
    QWidget* added = nullptr;
    play([this, &added] { added = add("x", 1); });
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->isVisible()) << "shown with the change, not on a later turn";
    at(0);
    EXPECT_EQ(app::motionLookOf(*added).opacity, 0);
    at(0.5);
    EXPECT_GT(app::motionLookOf(*added).opacity, 0);
    EXPECT_LT(app::motionLookOf(*added).opacity, 1);
    if (reduced()) {
        EXPECT_EQ(drawnTop(*row["b"]), 20 + 2 * layoutMotionRow) << "at its place at once";
        EXPECT_EQ(box->height(), 4 * layoutMotionRow);
    } else {
        EXPECT_GT(drawnTop(*row["b"]), 20 + layoutMotionRow);
        EXPECT_LT(drawnTop(*row["b"]), 20 + 2 * layoutMotionRow);
        EXPECT_GT(box->height(), 3 * layoutMotionRow);
        EXPECT_LT(box->height(), 4 * layoutMotionRow);
    }
    at(1);
    EXPECT_EQ(app::motionLookOf(*added), MotionLook{});
    EXPECT_EQ(drawnTop(*row["c"]), 20 + 3 * layoutMotionRow);
    EXPECT_EQ(box->height(), 4 * layoutMotionRow);
}

// A row that rises in at the box's end, where nothing follows the box, is seen whole on its way: the
// box's edge, which moves nothing there, never cuts it off. What follows the box glides as before.
TEST_P(LayoutMotionTest, ARowRisingInAtTheEndIsSeenWholeWhereNothingFollowsTheBox)
{
    for (const bool followed : {false, true}) {
        SCOPED_TRACE(followed ? "the footer follows" : "nothing follows");
        footer->setVisible(followed);
        settle();
        QWidget* added = nullptr;
        play([this, &added, followed] {
            added = add(followed ? "y" : "x");
            LayoutMotion::setTransition(*added, app::ShiftFade{QSizeF(0, 6), QSizeF(0, 0)});
        });
        ASSERT_TRUE(added);
        std::vector<int> cutBy;
        std::vector<double> footerTops;
        for (const double fraction : {0.0, 0.1, 0.25, 0.5, 0.75, 1.0}) {
            at(fraction);
            const auto part = test::drawnPart(*added);
            cutBy.push_back(part.drawn.bottom() - part.visible.bottom());
            footerTops.push_back(drawnTop(*footer));
            if (fraction == 0.1 && !reduced()) EXPECT_GT(app::motionLookOf(*added).offset.y(), 0) << "it rises";
        }
        if (!followed)
            EXPECT_EQ(cutBy, std::vector<int>(6, 0));
        else if (!reduced())
            EXPECT_TRUE(footerTops.front() < footerTops[2] && footerTops[2] < footerTops.back())
                << ::testing::PrintToString(footerTops);
        EXPECT_EQ(app::motionLookOf(*added), MotionLook{});
    }
}

TEST_P(LayoutMotionTest, AShiftFadeInTheBoxOpensAndClosesItsViewsRoomWithTheFade)
{
    QWidget* b = row["b"];
    QWidget* c = row["c"];
    bool gone = false;
    app::ShiftFade{QSizeF(0, 0), QSizeF(0, 6)}.remove(*b, app::Animation::gentle(), [&gone] { gone = true; });
    settle();
    EXPECT_TRUE(b->isHidden()) << "its picture fades, so the room can close";
    ASSERT_TRUE(picture());
    at(0.5);
    expectFading();
    if (reduced()) {
        EXPECT_EQ(drawnTop(*c), 20 + 2 * layoutMotionRow) << "nothing moves while it fades";
    } else {
        EXPECT_GT(app::motionLookOf(*picture()).offset.y(), 0) << "it moves by its own shift";
        EXPECT_GT(drawnTop(*c), 20 + layoutMotionRow) << "the room closes with the fade";
        EXPECT_LT(drawnTop(*c), 20 + 2 * layoutMotionRow);
        EXPECT_LT(box->height(), 3 * layoutMotionRow);
    }
    EXPECT_FALSE(gone) << "the owner hears of it at the fade's end";
    at(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(drawnTop(*c), 20 + layoutMotionRow);
    EXPECT_EQ(box->height(), 2 * layoutMotionRow);

    app::ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.insert(*b, app::Animation::gentle());
    settle();
    EXPECT_TRUE(b->isVisible());
    at(0.5);
    EXPECT_GT(app::motionLookOf(*b).opacity, 0);
    EXPECT_LT(app::motionLookOf(*b).opacity, 1);
    if (!reduced()) {
        EXPECT_GT(app::motionLookOf(*b).offset.y(), 0) << "it rises from its own shift";
        EXPECT_GT(drawnTop(*c), 20 + layoutMotionRow) << "the room opens with the fade";
        EXPECT_LT(drawnTop(*c), 20 + 2 * layoutMotionRow);
        EXPECT_GT(box->height(), 2 * layoutMotionRow);
        EXPECT_LT(box->height(), 3 * layoutMotionRow);
    }
    at(1);
    EXPECT_EQ(app::motionLookOf(*b), MotionLook{});
    EXPECT_EQ(drawnTop(*c), 20 + 2 * layoutMotionRow);
    EXPECT_EQ(box->height(), 3 * layoutMotionRow);
}

TEST_P(LayoutMotionTest, AChangeInTheMiddleOfAnotherTakesOverFromWhereTheRowsAreDrawn)
{
    play([this] { row["b"]->hide(); });
    at(0.4);
    const double drawn = drawnTop(*row["c"]);
    const int height = box->height();
    play([this] { row["b"]->show(); });
    at(0);
    EXPECT_EQ(drawnTop(*row["c"]), drawn) << "no jump";
    EXPECT_EQ(box->height(), height);
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(drawnTop(*row["c"]), 20 + 2 * layoutMotionRow);
    EXPECT_EQ(box->height(), 3 * layoutMotionRow);
    EXPECT_EQ(picture(), nullptr);
}

TEST_P(LayoutMotionTest, ARowDeletedWhileTheBoxMovesLeavesNothingBehindInItsLayout)
{
    play([this] { row["b"]->hide(); });
    at(0.5);
    delete row["a"];
    at(1);
    EXPECT_EQ(rows->count(), 2);
    EXPECT_EQ(row["c"]->geometry().top(), 0);
    EXPECT_EQ(box->height(), layoutMotionRow);
}

// A change made at once while the box still glides its rows (a row above that takes another height
// as its record comes) carries the glides on from where the rows are drawn to their new places,
// and the box's size with them: nothing jumps to its end. Under Reduce Motion what waits while
// what went fades stands where it waits.
TEST_P(LayoutMotionTest, AChangeMadeAtOnceWhileRowsGlideCarriesTheirGlidesOn)
{
    play([this] { row["b"]->hide(); });
    at(0.3);
    QWidget* c = row["c"];
    std::vector<double> top{drawnTop(*c)};
    std::vector<double> height{double(box->height())};
    motion->play(app::Animation::gentle(), [this] { row["a"]->setFixedHeight(2 * layoutMotionRow); }, false);
    settle();
    for (const double fraction : {0.0, 0.1, 0.2, 0.35, 0.5, 0.7, 0.9, 1.0}) {
        at(fraction);
        top.push_back(drawnTop(*c));
        height.push_back(box->height());
    }
    EXPECT_EQ(top.back(), 20 + 2 * layoutMotionRow);
    EXPECT_EQ(height.back(), 3 * layoutMotionRow);
    if (reduced()) {
        EXPECT_TRUE(std::all_of(top.begin(), top.end(), [&top](double at) { return at == top.back(); }));
        return;
    }
    EXPECT_TRUE(test::glidesAlong(top)) << "the row glides on from where it was drawn";
    EXPECT_TRUE(test::glidesAlong(height)) << "the box's size follows on";
}

TEST_P(LayoutMotionTest, AHiddenBoxOrAnUnanimatedChangeTakesItsPlaceAtOnce)
{
    motion->play(app::Animation::gentle(), [this] { row["b"]->hide(); }, false);
    settle();
    EXPECT_EQ(picture(), nullptr);
    EXPECT_EQ(drawnTop(*row["c"]), 20 + layoutMotionRow);
    EXPECT_TRUE(test::runningDurations(window).empty());
    window.hide();
    motion->play(app::Animation::gentle(), [this] { row["b"]->show(); });
    EXPECT_TRUE(test::runningDurations(window).empty());
}

// A row rising in on a staggered entrance (one begun before the pass, or one the pass brings) plays
// it on through a pass that moves nothing on the curve: one made at once (the list taking its
// width as it comes on screen) or one that plays but leaves every row where it stands.
TEST_P(LayoutMotionTest, AnEntranceRisesOnThroughAPassThatMovesNothing)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        bool animated;
        bool broughtByThePass;
    };
    for (const Case& pass : {Case{"at once, begun before", false, false}, Case{"at once, brought by it", false, true},
                             Case{"played, begun before", true, false}, Case{"played, brought by it", true, true}}) {
        SCOPED_TRACE(pass.name);
        ManualExecutor executor;
        test::AnimationClock clock{executor};
        const auto rise = [](QWidget& view) {
            app::arriveFrom(view, QSizeF(0, 6), app::Animation::measured(), 0.05);
        };
        QWidget* entering = pass.broughtByThePass ? nullptr : row["b"];
        if (entering) rise(*entering);
        for (int frame = 0; frame < 4; ++frame) test::playFrame(executor, clock, 16ms);
        const MotionLook before = entering ? app::motionLookOf(*entering) : MotionLook{};
        const int width = window.width();
        motion->play(app::Animation::gentle(), [&] {
            window.resize(width + 20, window.height());
            if (!pass.broughtByThePass) return;
            entering = add(std::string("new ") + pass.name);
            entering->show();
            rise(*entering);
        }, pass.animated);
        settle();
        ASSERT_TRUE(entering);
        EXPECT_TRUE(app::comesIn(*entering)) << "still rising in";
        if (!pass.broughtByThePass) EXPECT_EQ(app::motionLookOf(*entering), before) << "where it was drawn";
        std::vector<double> opacities;
        for (int frame = 0; frame < 24; ++frame) {
            test::playFrame(executor, clock, 16ms);
            opacities.push_back(100 * app::motionLookOf(*entering).opacity);
        }
        if (!reduced()) EXPECT_TRUE(test::glidesAlong(opacities)) << "on its own curve, not at once";
        EXPECT_EQ(app::motionLookOf(*entering), MotionLook{});
        EXPECT_FALSE(app::comesIn(*entering));
        window.resize(width, window.height());
        settle();
    }
}

// Adds `count` rows 30 points tall to `box`, in its column `rows`.
// Shows `window` at 200 by 300 points, laid out and drawn.
void layoutMotionShow(QWidget& window)
{
    window.resize(200, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
}

std::vector<QWidget*> layoutMotionRows(QWidget& box, QVBoxLayout& rows, int count)
{
    std::vector<QWidget*> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(new QWidget(&box));
        made.back()->setFixedHeight(layoutMotionRow);
        rows.addWidget(made.back());
    }
    return made;
}

TEST(LayoutMotionDrawingTest, RowsThatGlideOrStandStillAreNotPaintedAgainFrameByFrame)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget(&window);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    const std::vector<QWidget*> made = layoutMotionRows(*box, *rows, 3);
    column->addWidget(box);
    column->addStretch(1);
    LayoutMotion motion(*box);
    ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
    motion.play(app::Animation::gentle(), [&] { made[1]->hide(); });
    const auto frame = [&](double fraction) {
        test::stepMotions(window, fraction);
        QApplication::processEvents();
    };
    frame(0.2);
    PaintCount still(*made[0]);
    PaintCount gliding(*made[2]);
    for (const double fraction : {0.3, 0.4, 0.5}) frame(fraction);
    EXPECT_GT(app::motionLookOf(*made[2]).offset.y(), 0) << "it is still on its way";
    EXPECT_EQ(still.paints, 0);
    EXPECT_EQ(gliding.paints, 0);
}

QVBoxLayout* layoutMotionColumn(QWidget& widget)
{
    auto* column = new QVBoxLayout(&widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// A window whose column holds two sections of two 30-point rows each, in the window itself or in
// a box inside it.
struct LayoutMotionSections {
    QWidget window;
    QWidget* box = &window;
    std::vector<QWidget*> sections;
    std::vector<std::vector<QWidget*>> rows{2};

    explicit LayoutMotionSections(bool inBox)
    {
        QVBoxLayout* column = layoutMotionColumn(window);
        QVBoxLayout* holder = column;
        if (inBox) {
            box = new QWidget(&window);
            holder = layoutMotionColumn(*box);
            column->addWidget(box);
        }
        for (auto& section : rows) {
            sections.push_back(new QWidget(box));
            QVBoxLayout* stack = layoutMotionColumn(*sections.back());
            for (int i = 0; i < 2; ++i) {
                section.push_back(new QWidget(sections.back()));
                section.back()->setFixedHeight(layoutMotionRow);
                stack->addWidget(section.back());
            }
            holder->addWidget(sections.back());
        }
        column->addStretch(1);
    }
    void show()
    {
        window.resize(200, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }
};

// A box of sections: a section that grows or shrinks moves the sections below, which carry their
// rows with them, and a row that goes inside one fades without the rows of the others moving.
// A ground its owner paints, over a window colour of another hue.
class PaintedGround final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

// What went fades on its owner's ground: its picture carries no window colour of its own, which
// would show as a box where the owner paints another.
TEST(LayoutMotionDrawingTest, WhatWentFadesOnItsOwnersGround)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    PaintedGround window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::red);
    window.setPalette(palette);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget(&window);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* going = new QWidget(box);
    going->setFixedHeight(layoutMotionRow);
    rows->addWidget(going);
    column->addWidget(box);
    column->addStretch(1);
    LayoutMotion motion(*box);
    ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
    motion.play(app::Animation::gentle(), [&] { going->hide(); });
    auto* picture = dynamic_cast<QLabel*>(test::leavingPicture(window));
    ASSERT_TRUE(picture);
    const QImage drawn = picture->pixmap().toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).alpha(), 0);
    test::stepMotions(window, 1);
}

// A box that goes with what it holds, the part hidden in the same change, fades showing the part
// as it was drawn, not the box's empty ground.
TEST(LayoutMotionDrawingTest, WhatGoesFadesWithThePartsHiddenWithIt)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    QVBoxLayout* column = layoutMotionColumn(window);
    auto* slot = new QWidget(&window);
    QVBoxLayout* inSlot = layoutMotionColumn(*slot);
    auto* part = new PaintedGround(slot);
    part->setFixedHeight(layoutMotionRow);
    inSlot->addWidget(part);
    column->addWidget(slot);
    column->addStretch(1);
    LayoutMotion motion(window, {2});
    ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
    motion.play(app::Animation::gentle(), [&] {
        part->hide();
        slot->hide();
    });
    auto* picture = dynamic_cast<QLabel*>(test::leavingPicture(window));
    ASSERT_TRUE(picture);
    const QImage drawn = picture->pixmap().toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::white));
    test::stepMotions(window, 1);
}

// What goes leaves pictures only of what it drew, never one with nothing in it over words that
// showed: a field at rest goes with no picture of the focus ring beside it, which draws nothing
// then, and a list's box that goes with its last row inside a change around it fades with the row.
TEST(LayoutMotionDrawingTest, WhatGoesLeavesNoPictureWithNothingInIt)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const struct {
        const char* name;
        // Fills `column` of the window that plays its changes; the change that makes something go.
        std::function<std::function<void()>(QWidget& window, QVBoxLayout& column)> stage;
    } cases[] = {
        {"a field at rest",
         [](QWidget& window, QVBoxLayout& column) -> std::function<void()> {
             QLineEdit* edit = nullptr;
             app::FieldFrame* field = app::chromedLineEdit(edit, &window);
             edit->setText(QStringLiteral("Words in the field"));
             column.addWidget(field);
             return [field] { field->hide(); };
         }},
        {"a list's box with its last row",
         [](QWidget& window, QVBoxLayout& column) -> std::function<void()> {
             auto* box = new QWidget(&window);
             auto* list = new app::KeyedRows(*layoutMotionColumn(*box));
             list->hidesEmptyBox();
             const app::KeyedRows::Make make = [box](const app::RowKey&, std::size_t) -> QWidget* {
                 auto* row = new PaintedGround(box);
                 row->setFixedHeight(layoutMotionRow);
                 return row;
             };
             list->setRows(app::rowKeys({1}), make);
             column.addWidget(box);
             return [list, make] { list->setRows({}, make); };
         }},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.name);
        QWidget window;
        QVBoxLayout* column = layoutMotionColumn(window);
        const std::function<void()> change = shape.stage(window, *column);
        layoutMotionRows(window, *column, 1);
        column->addStretch(1);
        LayoutMotion motion(window);
        ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));

        motion.play(app::Animation::gentle(), change);
        const auto pictures = window.findChildren<QLabel*>(QStringLiteral("leavingPicture"));
        EXPECT_FALSE(pictures.isEmpty()) << "what went fades where it stood";
        for (const QLabel* picture : pictures)
            EXPECT_TRUE(test::drawsSomething(picture->pixmap().toImage())) << "a picture at " << picture->y();
        test::stepMotions(window, 1);
    }
}

// What goes fades where it stood, seen whole, while its room closes: the last row of a box, or a
// row of a box kept at the bottom of its window, whose top comes down as it shrinks, is drawn over
// the room the box gives back, not in the box, which would cut it off before it had faded.
TEST(LayoutMotionDrawingTest, WhatGoesFadesWholeWhereItStoodWhileItsRoomCloses)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const struct {
        const char* name;
        std::size_t goes;
        bool atTheBottom;
    } cases[] = {
        {"a row between others", 1, false},
        {"the last row", 2, false},
        {"a row of a box at the bottom", 0, true},
        {"the last row of a box at the bottom", 2, true},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.name);
        QWidget window;
        QVBoxLayout* column = layoutMotionColumn(window);
        if (shape.atTheBottom) column->addStretch(1);
        auto* box = new QWidget(&window);
        QVBoxLayout* rows = layoutMotionColumn(*box);
        const std::vector<QWidget*> made = layoutMotionRows(*box, *rows, 3);
        column->addWidget(box);
        if (!shape.atTheBottom) column->addStretch(1);
        LayoutMotion motion(*box);
        ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
        const QRect stood = test::drawnPart(*made[shape.goes]).drawn;

        motion.play(app::Animation::gentle(), [&] { made[shape.goes]->hide(); });
        for (const double fraction : {0.1, 0.3, 0.5}) {
            test::stepMotions(window, fraction);
            QApplication::processEvents();
            QWidget* picture = test::leavingPicture(window);
            ASSERT_TRUE(picture) << fraction;
            EXPECT_GT(app::motionLookOf(*picture).opacity, 0) << fraction;
            EXPECT_LT(app::motionLookOf(*picture).opacity, 1) << fraction;
            const auto [drawn, visible] = test::drawnPart(*picture);
            EXPECT_TRUE(drawn == stood && visible == stood) << "where it stood, whole, at " << fraction << ": drawn at "
                                                            << drawn.y() << ", " << visible.height() << " of "
                                                            << stood.height() << " points seen";
            EXPECT_LT(box->height(), 3 * layoutMotionRow) << "the room closes meanwhile, at " << fraction;
        }
        test::stepMotions(window, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(test::leavingPicture(window), nullptr);
        EXPECT_EQ(box->height(), 2 * layoutMotionRow);
    }
}

// Paints `colour` below its first `blank` points, its padding, and nothing above.
class InkedBelow final : public QWidget {
public:
    InkedBelow(QColor colour, int blank, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        setFixedHeight(layoutMotionRow);
        setContentsMargins(0, blank, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(contentsRect(), colour_); }

private:
    QColor colour_;
};

// What comes or goes beside a row or section that glides across its room is hidden only under what
// that one holds: under its padding it is seen, not cut off by an edge that is not there.
TEST(LayoutMotionDrawingTest, WhatComesOrGoesIsHiddenOnlyUnderWhatAGlidingNeighbourHolds)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    for (const bool comes : {true, false})
        for (const bool section : {true, false}) {
            SCOPED_TRACE(std::string(comes ? "a row comes where the one below glides away"
                                           : "a row goes where the one below glides in") +
                         (section ? ", a section holding it" : ""));
            QWidget window;
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, Qt::white);
            window.setPalette(palette);
            QVBoxLayout* column = layoutMotionColumn(window);
            auto* box = new QWidget(&window);
            QVBoxLayout* rows = layoutMotionColumn(*box);
            rows->addWidget(new InkedBelow(Qt::green, 0, box));
            auto* changing = new InkedBelow(Qt::blue, 0, box);
            rows->addWidget(changing);
            changing->setVisible(!comes);
            // A row below with its padding on top, or a section padded on top holding one.
            constexpr int blank = 12;
            QWidget* below = nullptr;
            if (section) {
                below = new QWidget(box);
                QVBoxLayout* inSection = layoutMotionColumn(*below);
                inSection->setContentsMargins(0, blank, 0, 0);
                auto* held = new InkedBelow(Qt::red, 0, below);
                held->setFixedHeight(layoutMotionRow - blank);
                inSection->addWidget(held);
            } else {
                below = new InkedBelow(Qt::red, blank, box);
            }
            rows->addWidget(below);
            column->addWidget(box);
            column->addStretch(1);
            LayoutMotion motion(*box);
            ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));

            motion.play(app::Animation::gentle(), [&] { changing->setVisible(comes); });
            test::stepMotions(window, 0.1);
            QApplication::processEvents();
            const int top = below->mapTo(&window, app::motionLookOf(*below).offset.toPoint()).y();
            ASSERT_GT(top, layoutMotionRow) << "what is below glides";
            ASSERT_LT(top + blank, 2 * layoutMotionRow) << "across the room";
            const QImage drawn = window.grab().toImage();
            const QColor padding = drawn.pixelColor(100, top + blank / 2);
            EXPECT_GT(padding.blue() - padding.red(), 20) << "seen under the padding: " << padding.name().toStdString();
            EXPECT_EQ(drawn.pixelColor(100, top + blank + 2), QColor(Qt::red)) << "hidden under what that holds";
            test::stepMotions(window, 1);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// What goes fades as it was drawn, though what comes takes the room it had: laid out beside what
// came, the part that went would be drawn squeezed into what is left.
TEST(LayoutMotionDrawingTest, WhatGoesFadesAtTheSizeItWasDrawnWhereWhatComesTakesItsRoom)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    auto* box = new QWidget(&window);
    QVBoxLayout* rows = layoutMotionColumn(*box);
    layoutMotionColumn(window)->addWidget(box);
    layoutMotionRows(*box, *rows, 1);
    auto* going = new QWidget(box);
    going->setAutoFillBackground(true);
    QPalette red = going->palette();
    red.setColor(QPalette::Window, Qt::red);
    going->setPalette(red);
    rows->addWidget(going, 1);
    auto* coming = new QWidget(box);
    coming->setFixedHeight(80);
    coming->hide();
    rows->addWidget(coming);
    LayoutMotion motion(*box);
    window.setFixedSize(200, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const QRect stood = test::drawnPart(*going).drawn;
    ASSERT_EQ(stood.height(), 120 - layoutMotionRow);

    motion.play(app::Animation::gentle(), [&] {
        going->hide();
        coming->show();
    });
    auto* picture = dynamic_cast<QLabel*>(test::leavingPicture(window));
    ASSERT_TRUE(picture);
    test::stepMotions(window, 0.1);
    QApplication::processEvents();
    EXPECT_EQ(test::drawnPart(*picture).drawn, stood);
    const QImage drawn = picture->pixmap().toImage();
    EXPECT_EQ(drawn.size() / drawn.devicePixelRatio(), stood.size()) << "drawn at the size it stood at";
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() - 1), QColor(Qt::red)) << "its ground, to its foot";
    test::stepMotions(window, 1);
}

// What goes was seen only as much as the box holding it: in one still waiting unseen for its
// entrance, or half way in, its picture is never drawn brighter than the box was.
TEST(LayoutMotionDrawingTest, WhatGoesFadesNoBrighterThanTheBoxHoldingItWasSeen)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    for (const double seen : {0.0, 0.5}) {
        SCOPED_TRACE(seen);
        QWidget window;
        QVBoxLayout* column = layoutMotionColumn(window);
        auto* holder = new QWidget(&window);
        QVBoxLayout* rows = layoutMotionColumn(*holder);
        const std::vector<QWidget*> made = layoutMotionRows(*holder, *rows, 2);
        column->addWidget(holder);
        column->addStretch(1);
        LayoutMotion motion(window, {2, {}});
        ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
        app::holdLook(*holder, {seen, {}, 1});

        motion.play(app::Animation::gentle(), [&] { made[1]->hide(); });
        test::stepMotions(window, 0.05);
        QApplication::processEvents();
        if (QWidget* picture = test::leavingPicture(window); picture && !picture->isHidden())
            EXPECT_LE(app::motionLookOf(*picture).opacity, seen);
        EXPECT_EQ(seen > 0, test::leavingPicture(window) != nullptr) << "what was seen at all fades";
        test::stepMotions(window, 1);
        app::settleLook(*holder);
    }
}

// Where `widget` is drawn in its window: its place, and the offsets of it and all that holds it.
QPoint layoutMotionOnScreen(const QWidget& widget)
{
    QPointF at;
    for (const QWidget* step = &widget; step && !step->isWindow(); step = step->parentWidget())
        at += QPointF(step->pos()) + app::motionLookOf(*step).offset;
    return at.toPoint();
}

QRect layoutMotionDrawnRoom(const QWidget& widget)
{
    return {layoutMotionOnScreen(widget), widget.size()};
}

// What of `view` is drawn in its window, each widget where it is drawn: within its mask and what
// holds it; nothing while it is hidden.
QRect layoutMotionDrawnPart(const QWidget& view)
{
    if (!view.isVisible()) return {};
    QRect drawn = view.mask().isEmpty() ? view.rect() : view.mask().boundingRect();
    drawn.translate(layoutMotionOnScreen(view));
    for (const QWidget* at = view.parentWidget(); at && !at->isWindow(); at = at->parentWidget())
        drawn &= layoutMotionDrawnRoom(*at);
    return drawn;
}

// A card (a box that paints its own ground) that closes with the change past where its last row
// stood stands at the size it was drawn with while the row's picture fades there whole, then closes
// on the curve, never leaving the picture drawn past its edge: whether the card holds the container
// that plays or the container holds the card, where what holds them, and the picture, is drawn off
// its place (a glide around them), and where it closes past two rows.
TEST(LayoutMotionDrawingTest, WhatGoesFadesWholeInTheCardThatClosesOnceItHasFaded)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const struct {
        const char* name;
        bool cardAround;
        QPointF heldOff;
        int going;
    } cases[] = {
        {"a card around the container", true, {}, 1},
        {"a card inside the container", false, {}, 1},
        {"a card around the container, drawn off its place", true, {0, 40}, 1},
        {"a card inside the container, drawn off its place", false, {0, 40}, 1},
        {"a card inside the container closing past the row", false, {}, 2},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.name);
        ManualExecutor clock;
        test::AnimationClock animations{clock};
        QWidget window;
        QVBoxLayout* column = layoutMotionColumn(window);
        auto* holder = new QWidget(&window);
        QVBoxLayout* holderColumn = layoutMotionColumn(*holder);
        column->addWidget(holder);
        column->addStretch(1);
        auto* outer = new QWidget(holder);
        QVBoxLayout* outerColumn = layoutMotionColumn(*outer);
        holderColumn->addWidget(outer);
        // Drawn off its place, it keeps its room: the picture stands in it.
        if (!shape.heldOff.isNull()) {
            holder->setFixedHeight(200);
            holderColumn->addStretch(1);
        }
        auto* inner = new QWidget(outer);
        QVBoxLayout* innerColumn = layoutMotionColumn(*inner);
        outerColumn->addWidget(inner);
        QWidget* card = shape.cardAround ? outer : inner;
        card->setAutoFillBackground(true);
        QVBoxLayout* cardColumn = shape.cardAround ? outerColumn : innerColumn;
        cardColumn->setContentsMargins(0, 0, 0, 10);
        const std::vector<QWidget*> made = layoutMotionRows(*inner, *innerColumn, 3);
        LayoutMotion motion(shape.cardAround ? *inner : *outer, {2, {}});
        ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
        if (!shape.heldOff.isNull()) app::holdLook(*holder, {1, shape.heldOff, 1});
        const QRect stood = layoutMotionDrawnRoom(*made[2]);

        motion.play(app::Animation::gentle(), [&] {
            for (int row = 3 - shape.going; row < 3; ++row) made[static_cast<std::size_t>(row)]->hide();
        });
        QPointer<QWidget> picture;
        for (QWidget* left : window.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
            if (layoutMotionDrawnRoom(*left) == stood) picture = left;
        ASSERT_TRUE(picture) << "the last row leaves its picture where it stood";
        std::vector<double> edges{static_cast<double>(layoutMotionDrawnRoom(*card).bottom())};
        int seen = 0;
        for (int frame = 1; frame <= 40; ++frame) {
            test::playFrame(clock, animations, 16ms);
            const QRect room = layoutMotionDrawnRoom(*card);
            edges.push_back(room.bottom());
            if (!picture || !picture->isVisible()) continue;
            const QRect drawn = layoutMotionDrawnPart(*picture);
            EXPECT_TRUE(drawn.isEmpty() || room.contains(drawn))
                << "drawn down to " << drawn.bottom() << " past the card's edge at " << room.bottom() << ", frame " << frame;
            if (app::motionLookOf(*picture).opacity <= 0.05) continue;
            ++seen;
            EXPECT_EQ(drawn, stood) << "cut at the card's edge at " << room.bottom() << " while seen, frame " << frame;
        }
        EXPECT_GT(seen, 1) << "the row is seen fading";
        EXPECT_TRUE(test::glidesAlong(edges)) << "the card closes on a curve " << ::testing::PrintToString(edges);
        EXPECT_LT(edges.back(), stood.bottom()) << "the card's edge came up over where the row stood";
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(test::leavingPicture(window), nullptr);
        EXPECT_EQ(card->height(), (3 - shape.going) * layoutMotionRow + 10);
    }
}

TEST(LayoutMotionDepthTest, SectionsBelowAChangeGlideWithTheirRows)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    LayoutMotionSections shown(false);
    QWidget& window = shown.window;
    auto& rows = shown.rows;
    auto& sections = shown.sections;
    LayoutMotion motion(window, {2, {}});
    shown.show();

    motion.play(app::Animation::gentle(), [&] { rows[0][0]->hide(); });
    test::stepMotions(window, 0.5);
    QApplication::sendPostedEvents();
    const double second = sections[1]->y() + app::motionLookOf(*sections[1]).offset.y();
    EXPECT_GT(second, layoutMotionRow);
    EXPECT_LT(second, 2 * layoutMotionRow);
    EXPECT_EQ(app::motionLookOf(*rows[1][0]), MotionLook{}) << "it moves with its section";
    const double kept = rows[0][1]->y() + app::motionLookOf(*rows[0][1]).offset.y();
    EXPECT_GT(kept, 0) << "the row that stays in the first section glides up inside it";
    EXPECT_LT(kept, layoutMotionRow);
    ASSERT_TRUE(test::leavingPicture(window));
    EXPECT_EQ(test::leavingPicture(window)->geometry().top(), 0);
    test::stepMotions(window, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(sections[1]->y(), layoutMotionRow);
    EXPECT_EQ(app::motionLookOf(*sections[1]), MotionLook{});
}

// A column holds a box of two sections (as the sidebar holds its categories): a row that goes in
// the first moves the second up inside the box, which gives back its room on the same curve, so the
// second is never cut off by a box already at its new size; what the box holds is laid out once.
TEST(LayoutMotionDepthTest, ABoxInsideShrinksWithWhatGlidesInItSoNothingIsCutOff)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    LayoutMotionSections shown(true);
    QWidget& window = shown.window;
    QWidget* box = shown.box;
    auto& rows = shown.rows;
    auto& sections = shown.sections;
    LayoutMotion motion(window, {3, {}});
    shown.show();

    motion.play(app::Animation::gentle(), [&] { rows[0][0]->hide(); });
    QApplication::sendPostedEvents();
    const QRect laidOut = rows[1][1]->geometry();
    for (const double fraction : {0.0, 0.1, 0.3, 0.6}) {
        test::stepMotions(window, fraction);
        QApplication::sendPostedEvents();
        const double bottom = sections[1]->y() + app::motionLookOf(*sections[1]).offset.y() + sections[1]->height();
        EXPECT_LE(bottom, box->height()) << "the section that glides up shows whole at " << fraction;
        // Until what glides with it comes within half a point of its end, where both stand at their ends.
        if (std::abs(app::motionLookOf(*sections[1]).offset.y()) > 0) {
            EXPECT_GT(box->height(), 3 * layoutMotionRow) << fraction;
            EXPECT_GT(sections[0]->height(), layoutMotionRow) << "the section that lost a row closes with it" << fraction;
        } else {
            EXPECT_EQ(box->height(), 3 * layoutMotionRow) << fraction;
        }
        EXPECT_EQ(rows[1][1]->geometry(), laidOut) << "its rows stay where the change put them";
    }
    test::stepMotions(window, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(box->height(), 3 * layoutMotionRow);
    EXPECT_EQ(sections[0]->height(), layoutMotionRow);
    EXPECT_EQ(sections[1]->geometry(), QRect(0, layoutMotionRow, 200, 2 * layoutMotionRow));
    EXPECT_FALSE(motion.playing());
    // Laid out again as usual once the change has played.
    rows[1][0]->hide();
    for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents();
    EXPECT_EQ(box->height(), 2 * layoutMotionRow);
}

// A card that fills its own ground, inside a page drawn faded (a page fading in as its content
// changes): the page keeps it see-through to Qt meanwhile, and it glides to its new place and
// follows its new size as any other, see-through again at its end until the page rests.
TEST(LayoutMotionDepthTest, AnOpaqueCardInAFadingPageGlidesAndFollowsItsSize)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    auto* page = new QWidget(&window);
    page->setGeometry(0, 0, 200, 300);
    auto* box = new QWidget(page);
    box->setGeometry(0, 0, 200, 200);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* above = new QWidget(box);
    above->setFixedHeight(layoutMotionRow);
    column->addWidget(above);
    auto* card = new QWidget(box);
    card->setAutoFillBackground(true);
    QPalette ground = card->palette();
    ground.setColor(QPalette::Window, Qt::white);
    card->setPalette(ground);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    std::vector<QWidget*> line;
    for (int i = 0; i < 2; ++i) {
        line.push_back(new QWidget(card));
        line.back()->setFixedHeight(layoutMotionRow);
        lines->addWidget(line.back());
    }
    line.back()->hide();
    column->addWidget(card);
    column->addStretch(1);
    LayoutMotion motion(*box);
    window.resize(200, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::sendPostedEvents();
    app::setMotionLook(*page, {0.5, {}});
    ASSERT_TRUE(card->graphicsEffect()) << "see-through while the page is drawn faded";

    motion.play(app::Animation::gentle(), [&] {
        above->hide();
        line.back()->show();
    });
    test::stepMotions(window, 0.5);
    QApplication::sendPostedEvents();
    const double top = card->y() + app::motionLookOf(*card).offset.y();
    EXPECT_GT(top, 0) << "it glides up";
    EXPECT_LT(top, layoutMotionRow);
    EXPECT_GT(card->height(), layoutMotionRow) << "it grows on the curve";
    EXPECT_LT(card->height(), 2 * layoutMotionRow);
    EXPECT_TRUE(card->graphicsEffect()) << "still drawn through on the way";

    test::stepMotions(window, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(card->geometry(), QRect(0, 0, 200, 2 * layoutMotionRow));
    EXPECT_EQ(app::motionLookOf(*card), MotionLook{});
    EXPECT_TRUE(card->graphicsEffect()) << "see-through again while the page fades on";
    app::setMotionLook(*page, {});
    EXPECT_FALSE(card->graphicsEffect()) << "plain once the page rests";
}

// A window as tall as what it holds (a sheet that takes its content's height) grows with a box
// inside it that makes a new row's room, on the box's curve, instead of taking the end's height at
// once and leaving the box to grow inside it.
TEST(LayoutMotionWindowTest, AWindowAsTallAsWhatItHoldsGrowsOnTheCurveOfTheBoxInside)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    QVBoxLayout* column = layoutMotionColumn(window);
    auto* box = new QWidget(&window);
    QVBoxLayout* rows = layoutMotionColumn(*box);
    const auto addRow = [box, rows] {
        auto* made = new QWidget(box);
        made->setFixedHeight(layoutMotionRow);
        rows->addWidget(made);
    };
    addRow();
    column->addWidget(box);
    LayoutMotion motion(*box);
    window.resize(200, 1);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    ASSERT_EQ(window.height(), layoutMotionRow);

    motion.play(app::Animation::gentle(), addRow);
    QApplication::sendPostedEvents();
    EXPECT_EQ(window.height(), layoutMotionRow) << "it starts at the height it was drawn";
    test::stepMotions(window, 0.3);
    QApplication::sendPostedEvents();
    EXPECT_GT(window.height(), layoutMotionRow);
    EXPECT_LT(window.height(), 2 * layoutMotionRow);
    EXPECT_EQ(window.height(), box->height());
    test::stepMotions(window, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(window.height(), 2 * layoutMotionRow);
}

// A row of fixed height, added at the end of the column.
QWidget* fixedRow(QWidget* parent, QVBoxLayout* column)
{
    auto* made = new QWidget(parent);
    made->setFixedHeight(layoutMotionRow);
    column->addWidget(made);
    return made;
}

// A window that plays its own changes, whose contents grow while one plays (a line whose words
// wrap anew), early on or in its last frame: the window follows to the size they need on the curve
// and never takes it in one frame as the change lets the window's size go.
TEST(LayoutMotionWindowTest, AWindowWhoseContentsGrowWhileAChangePlaysFollowsThemOnTheCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    for (const int growsAt : {2, 16}) {
        SCOPED_TRACE(growsAt);
        ManualExecutor clock;
        test::AnimationClock animations{clock};
        QWidget window;
        QVBoxLayout* column = layoutMotionColumn(window);
        QWidget* line = fixedRow(&window, column);
        LayoutMotion motion(window);
        window.resize(200, 1);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        ASSERT_EQ(window.height(), layoutMotionRow);

        motion.play(app::Animation::gentle(), [&] { fixedRow(&window, column); });
        std::vector<double> heights{static_cast<double>(window.height())};
        for (int frame = 1; frame <= 60; ++frame) {
            if (frame == growsAt) line->setFixedHeight(5 * layoutMotionRow);
            test::playFrame(clock, animations, std::chrono::milliseconds(16));
            heights.push_back(window.height());
        }
        EXPECT_EQ(heights.front(), layoutMotionRow);
        EXPECT_EQ(heights.back(), 6 * layoutMotionRow);
        EXPECT_TRUE(test::glidesAlong(heights)) << ::testing::PrintToString(heights);
        EXPECT_FALSE(motion.playing());
    }
}

// An owner that follows the box's size (one that places it by hand) hears of each size it takes,
// also one it takes at once: a change made without motion, or while the box is hidden.
TEST(LayoutMotionWindowTest, AnOwnerHearsOfEverySizeTheBoxTakes)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    QVBoxLayout* column = layoutMotionColumn(window);
    auto* box = new QWidget(&window);
    QVBoxLayout* rows = layoutMotionColumn(*box);
    fixedRow(box, rows);
    column->addWidget(box);
    column->addStretch(1);
    LayoutMotion motion(*box);
    std::vector<int> heard;
    QObject::connect(&motion, &LayoutMotion::resized, [&] { heard.push_back(box->height()); });
    ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
    heard.clear();
    const auto settled = [] {
        for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents();
    };

    motion.play(app::Animation::gentle(), [&] { fixedRow(box, rows); }, false);
    settled();
    ASSERT_EQ(box->height(), 2 * layoutMotionRow);
    ASSERT_FALSE(heard.empty()) << "a change made at once";
    EXPECT_EQ(heard.back(), 2 * layoutMotionRow);

    window.hide();
    motion.play(app::Animation::gentle(), [&] { fixedRow(box, rows); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settled();
    ASSERT_EQ(box->height(), 3 * layoutMotionRow);
    EXPECT_EQ(heard.back(), 3 * layoutMotionRow) << "a change made while hidden";
}

// A box of rows whose first row (the card) holds a part of two rows, its second (the field) hidden:
// as a question holds its answer field.
// A box at the top of `window`'s column, above a stretch; the box's column of rows.
QVBoxLayout* layoutMotionTopBox(QWidget& window, QWidget*& box)
{
    layoutMotionColumn(window);
    box = new QWidget(&window);
    QVBoxLayout* rows = layoutMotionColumn(*box);
    window.layout()->addWidget(box);
    static_cast<QVBoxLayout*>(window.layout())->addStretch(1);
    return rows;
}

struct NestedParts {
    explicit NestedParts(QWidget& window)
    {
        rows = layoutMotionTopBox(window, box);
        card = new QWidget(box);
        QVBoxLayout* cardColumn = layoutMotionColumn(*card);
        part = new QWidget(card);
        QVBoxLayout* partColumn = layoutMotionColumn(*part);
        cardColumn->addWidget(part);
        rows->addWidget(card);
        fixedRow(part, partColumn);
        field = fixedRow(part, partColumn);
        field->hide();
    }
    QWidget* box = nullptr;
    QVBoxLayout* rows = nullptr;
    QWidget* card = nullptr;
    QWidget* part = nullptr;
    QWidget* field = nullptr;
};

// A box of rows that plays its changes, whose first row holds a part that plays its own (as a
// question holds its answer field): both change in one turn, one after the other, and the row below
// glides on one curve to where both changes put it, while the field fades in whole at its place: the
// part and its row, which frame nothing, never unroll it at an edge that grows.
TEST(LayoutMotionNestedTest, AChangeInsideAndOneAroundItPlayTogether)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    for (const bool insideFirst : {false, true}) {
        SCOPED_TRACE(insideFirst ? "the part changes first" : "the box changes first");
        QWidget window;
        const NestedParts nested(window);
        QWidget* box = nested.box;
        QVBoxLayout* rows = nested.rows;
        QWidget* card = nested.card;
        QWidget* part = nested.part;
        QWidget* field = nested.field;
        const auto fixed = fixedRow;
        QWidget* below = fixed(box, rows);
        LayoutMotion around(*box);
        LayoutMotion inside(*part);
        ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
        ASSERT_EQ(below->y(), layoutMotionRow);

        const auto openField = [&] { inside.play(app::Animation::gentle(), [&] { field->show(); }); };
        const auto addRow = [&] { around.play(app::Animation::gentle(), [&] { fixed(box, rows); }); };
        if (insideFirst) {
            openField();
            addRow();
        } else {
            addRow();
            openField();
        }
        QApplication::sendPostedEvents();
        double last = layoutMotionRow;
        for (const double fraction : {0.0, 0.25, 0.5, 0.75}) {
            test::stepMotions(window, fraction);
            QApplication::sendPostedEvents();
            const double drawn = below->y() + app::motionLookOf(*below).offset.y();
            EXPECT_GE(drawn, last) << fraction;
            last = drawn;
            if (fraction == 0.5) {
                EXPECT_GT(drawn, layoutMotionRow) << "the row below glides down";
                EXPECT_LT(drawn, 2 * layoutMotionRow);
                EXPECT_GT(test::drawnOpacity(*field), 0) << "the field fades in";
                EXPECT_LT(test::drawnOpacity(*field), 1);
            }
            const test::DrawnPart seen = test::drawnPart(*field);
            EXPECT_EQ(seen.visible, seen.drawn) << "nothing of the field is cut off: " << fraction;
            EXPECT_GE(card->height(), part->height()) << "nothing of the part is cut off: " << fraction;
        }
        test::stepMotions(window, 1);
        QApplication::sendPostedEvents();
        EXPECT_EQ(below->geometry(), QRect(0, 2 * layoutMotionRow, 200, layoutMotionRow));
        EXPECT_EQ(app::motionLookOf(*below), MotionLook{});
        EXPECT_EQ(part->height(), 2 * layoutMotionRow);
        EXPECT_EQ(box->height(), 4 * layoutMotionRow);
        EXPECT_FALSE(around.playing());
        EXPECT_FALSE(inside.playing());
    }
}

// Changes around a part that plays its own, made in one turn (a sheet fitting its height after a
// button's new title, then a plate that comes): what the first of them followed inside the part
// is still shown, so none of them leaves a picture of it fading over itself.
TEST(LayoutMotionNestedTest, ChangesAroundAPartThatPlaysInOneTurnLeaveNoPictureOfWhatStays)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    const NestedParts nested(window);
    QWidget* box = nested.box;
    QVBoxLayout* rows = nested.rows;
    QWidget* part = nested.part;
    QWidget* field = nested.field;
    const auto fixed = fixedRow;
    LayoutMotion around(*box);
    LayoutMotion inside(*part);
    ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));

    inside.play(app::Animation::gentle(), [&] { field->show(); });
    around.play(app::Animation::gentle(), [] {});
    around.play(app::Animation::gentle(), [&] { fixed(box, rows); });
    EXPECT_EQ(test::leavingPicture(window), nullptr) << "nothing went";
    test::stepMotions(window, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(part->height(), 2 * layoutMotionRow);
    EXPECT_EQ(box->height(), 3 * layoutMotionRow);
}

// A part deeper in a row than the box around it follows (a step line's tiles in a list that follows
// its rows), changed inside the box's change: it opens its room on the curve itself, not at once.
TEST(LayoutMotionNestedTest, APartBelowWhatTheChangeAroundItFollowsPlaysItsOwnSize)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    const NestedParts nested(window);
    LayoutMotion around(*nested.box);
    LayoutMotion inside(*nested.part);
    ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));

    around.play(app::Animation::gentle(), [&] { inside.play(app::Animation::gentle(), [&] { nested.field->show(); }); });
    QApplication::sendPostedEvents();
    test::stepMotions(window, 0.5);
    QApplication::sendPostedEvents();
    EXPECT_GT(nested.part->height(), layoutMotionRow) << "the part opens its room on the curve";
    EXPECT_LT(nested.part->height(), 2 * layoutMotionRow);
    EXPECT_GE(nested.card->height(), nested.part->height()) << "nothing of it is cut off";
    test::stepMotions(window, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(nested.part->height(), 2 * layoutMotionRow);
    EXPECT_EQ(nested.card->height(), 2 * layoutMotionRow);
}

// A row that plays its own change (a chip coming beside its words, which make way), and then, in
// the same turn, a change of a box around it that follows less deep (a list redrawn for another
// reason): the words still narrow on the curve, where the box's change ended the row's at once.
TEST(LayoutMotionNestedTest, AChangeAroundLaterInTheTurnLeavesARowsOwnChangeOnItsCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    QWidget* box = nullptr;
    QVBoxLayout* rows = layoutMotionTopBox(window, box);
    auto* row = new QWidget(box);
    layoutMotionColumn(*row);
    rows->addWidget(row);
    auto* line = new QWidget(row);
    auto* parts = new QHBoxLayout(line);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);
    row->layout()->addWidget(line);
    auto* chip = new QWidget(line);
    chip->setFixedSize(40, layoutMotionRow);
    chip->hide();
    parts->addWidget(chip);
    auto* words = new QWidget(line);
    fixedRow(words, layoutMotionColumn(*words));
    parts->addWidget(words, 1);
    LayoutMotion around(*box);
    LayoutMotion inside(*row, {2});
    ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
    const int wide = words->width();

    inside.play(app::Animation::gentle(), [&] { chip->show(); });
    around.play(app::Animation::gentle(), [] {});
    QApplication::sendPostedEvents();
    test::stepMotions(window, 0.5);
    QApplication::sendPostedEvents();
    EXPECT_LT(words->width(), wide) << "the words make way on the curve";
    EXPECT_GT(words->width(), wide - 40);
    test::stepMotions(window, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(words->width(), wide - 40);
}

// A part that plays its own changes (a header whose lines move as its words change), changed inside
// the change of a box around it that glides it up as a row above goes: what the part holds is drawn
// where it stood as the change begins and glides on one path to its place, however deep the box
// follows, the part itself included or not.
TEST(LayoutMotionNestedTest, WhatAPartHoldsGlidesWithThePartWhereverTheBoxAroundItFollows)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    for (const int depth : {1, 2, 3}) {
        SCOPED_TRACE(depth);
        QWidget window;
        layoutMotionColumn(window);
        auto* box = new QWidget(&window);
        QVBoxLayout* rows = layoutMotionColumn(*box);
        window.layout()->addWidget(box);
        static_cast<QVBoxLayout*>(window.layout())->addStretch(1);
        QWidget* above = fixedRow(box, rows);
        auto* section = new QWidget(box);
        QVBoxLayout* sectionColumn = layoutMotionColumn(*section);
        rows->addWidget(section);
        auto* part = new QWidget(section);
        QVBoxLayout* partColumn = layoutMotionColumn(*part);
        sectionColumn->addWidget(part);
        QWidget* field = fixedRow(part, partColumn);
        field->setFixedHeight(2 * layoutMotionRow);
        field->hide();
        QWidget* line = fixedRow(part, partColumn);
        LayoutMotion around(*box, {depth});
        LayoutMotion inside(*part);
        ASSERT_NO_FATAL_FAILURE(layoutMotionShow(window));
        const auto drawnTop = [&window](const QWidget& widget) {
            double top = widget.mapTo(&window, QPoint(0, 0)).y();
            for (const QWidget* at = &widget; at != &window; at = at->parentWidget()) top += app::motionLookOf(*at).offset.y();
            return top;
        };
        ASSERT_EQ(drawnTop(*line), layoutMotionRow);

        // The row above goes as the part opens its field above its line: the line moves down by a row.
        around.play(app::Animation::gentle(), [&] {
            above->hide();
            inside.play(app::Animation::gentle(), [&] { field->show(); });
        });
        QApplication::sendPostedEvents();
        std::vector<double> path;
        for (const double fraction : {0.0, 0.25, 0.5, 0.75}) {
            test::stepMotions(window, fraction);
            QApplication::sendPostedEvents();
            path.push_back(drawnTop(*line));
        }
        const std::string seen = ::testing::PrintToString(path);
        EXPECT_EQ(path.front(), layoutMotionRow) << "drawn where it stood: " << seen;
        EXPECT_TRUE(std::is_sorted(path.begin(), path.end())) << seen;
        EXPECT_GT(path[2], layoutMotionRow) << seen;
        EXPECT_LT(path[2], 2 * layoutMotionRow) << seen;
        test::stepMotions(window, 1);
        QApplication::sendPostedEvents();
        EXPECT_EQ(drawnTop(*line), 2 * layoutMotionRow);
        EXPECT_EQ(drawnTop(*field), 0);
    }
}

// A sheet whose line comes above a scrolled body as the body's content changes inside (a document
// in place of a spinner): the body's extent, and so the scroll bar's range, grows frame by frame on
// the curve of the change around it, not in its first frame.
TEST(LayoutMotionNestedTest, ABodyInAScrollAreaGrowsOnTheCurveOfTheChangeAroundIt)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    ManualExecutor clock;
    test::AnimationClock animations{clock};
    QWidget window;
    QVBoxLayout* column = layoutMotionColumn(window);
    auto* line = new QWidget(&window);
    line->setFixedHeight(20);
    line->hide();
    column->addWidget(line);
    auto* scroll = new QScrollArea(&window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    QVBoxLayout* content = layoutMotionColumn(*body);
    auto* spinner = new QWidget(body);
    spinner->setFixedHeight(layoutMotionRow);
    content->addWidget(spinner);
    auto* document = new QWidget(body);
    document->setFixedHeight(20 * layoutMotionRow);
    document->hide();
    content->addWidget(document);
    content->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    LayoutMotion::setSizeFollows(*scroll);
    LayoutMotion around(window);
    LayoutMotion inside(*body);
    window.setFixedSize(200, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const int was = body->height();
    ASSERT_EQ(was, 300);
    ASSERT_EQ(scroll->verticalScrollBar()->maximum(), 0);

    around.play(app::Animation::gentle(), [&] {
        line->show();
        inside.play(app::Animation::gentle(), [&] {
            spinner->hide();
            document->show();
        });
    });
    const int end = 20 * layoutMotionRow;
    const int endRange = end - (300 - 20);
    std::vector<int> heights{body->height()};
    std::vector<int> ranges{scroll->verticalScrollBar()->maximum()};
    for (int frame = 0; frame < 40; ++frame) {
        test::playFrame(clock, animations, std::chrono::milliseconds(16));
        heights.push_back(body->height());
        ranges.push_back(scroll->verticalScrollBar()->maximum());
    }
    EXPECT_EQ(heights.front(), was) << "drawn at its old extent as the change is made";
    EXPECT_EQ(ranges.front(), 0);
    EXPECT_TRUE(std::is_sorted(heights.begin(), heights.end()));
    EXPECT_TRUE(std::is_sorted(ranges.begin(), ranges.end()));
    for (std::size_t frame = 1; frame < heights.size(); ++frame) {
        EXPECT_LT(heights[frame] - heights[frame - 1], (end - was) / 2) << "no frame takes half the way: " << frame;
        EXPECT_LT(ranges[frame] - ranges[frame - 1], endRange / 2) << frame;
    }
    EXPECT_EQ(heights.back(), end);
    EXPECT_EQ(ranges.back(), endRange);
    EXPECT_FALSE(around.playing());
    EXPECT_FALSE(inside.playing());
    // Laid out again as usual once the change has played.
    document->setFixedHeight(10 * layoutMotionRow);
    for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents();
    EXPECT_EQ(body->height(), 10 * layoutMotionRow);
}

// A part that gives up its height when there is too little room, as a wrapping text does.
class LayoutMotionGivingWay final : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {10, 100}; }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// Where `widget` is drawn in its window, the motion offsets of it and of what holds it included.
double layoutMotionDrawnTop(const QWidget& widget)
{
    double top = 0;
    for (const QWidget* at = &widget; at && !at->isWindow(); at = at->parentWidget())
        top += at->y() + app::motionLookOf(*at).offset.y();
    return top;
}

// A block that plays its own changes, inside a box that plays its, on a page that scrolls: as the
// block's part above a kept row comes or goes, the row glides from where it was drawn to its new
// place, the page taking the block's drawn height in the same turn.
TEST(LayoutMotionNestedTest, AKeptRowInABlockOnAScrolledPageGlidesFromWhereItWasDrawn)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(false, QApplication::instance());
    ManualExecutor executor;
    test::AnimationClock clock{executor};
    QWidget window;
    layoutMotionColumn(window);
    auto* scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    window.layout()->addWidget(scroll);
    auto* page = new QWidget;
    QVBoxLayout* pageColumn = layoutMotionColumn(*page);
    auto* around = new QWidget(page);
    QVBoxLayout* aroundColumn = layoutMotionColumn(*around);
    aroundColumn->addWidget(new LayoutMotionGivingWay(around));
    auto* block = new QWidget(around);
    QVBoxLayout* blockColumn = layoutMotionColumn(*block);
    fixedRow(block, blockColumn);
    QWidget* part = fixedRow(block, blockColumn);
    part->setFixedHeight(105);
    QWidget* kept = fixedRow(block, blockColumn);
    aroundColumn->addWidget(block);
    pageColumn->addWidget(around);
    for (int i = 0; i < 8; ++i) fixedRow(page, pageColumn);
    scroll->setWidget(page);
    LayoutMotion outer(*around);
    LayoutMotion inner(*block);
    window.resize(240, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents();
    for (const bool shows : {false, true}) {
        SCOPED_TRACE(shows ? "comes" : "goes");
        const double stood = layoutMotionDrawnTop(*kept);
        inner.play(app::Animation::gentle(), [part, shows] { part->setVisible(shows); });
        std::vector<double> drawn{layoutMotionDrawnTop(*kept)};
        for (int frame = 0; frame < 24; ++frame) {
            test::playFrame(executor, clock, 16ms);
            drawn.push_back(layoutMotionDrawnTop(*kept));
        }
        EXPECT_NEAR(drawn.front(), stood, 0.5) << "starts where it stood";
        EXPECT_NEAR(drawn.back(), stood + (shows ? 105 : -105), 0.5);
        EXPECT_TRUE(test::glidesAlong(drawn)) << ::testing::PrintToString(drawn);
        EXPECT_FALSE(inner.playing());
    }
}

// A column narrower than its page, on a page that scrolls, as it grows or shrinks past the view:
// it stays where it stands on every frame, never placed for a moment in a room the page no longer
// has (centred in it), which the window would carry on as a shift of all it shows.
TEST(LayoutMotionNestedTest, AColumnOnAScrolledPageStaysWhereItStandsAsItsSizeFollows)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(false, QApplication::instance());
    ManualExecutor executor;
    test::AnimationClock clock{executor};
    QWidget window;
    layoutMotionColumn(window);
    auto* scroll = new QScrollArea(&window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Its bar's own room, which it takes at once, is not what is watched.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    window.layout()->addWidget(scroll);
    auto* page = new QWidget;
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(10, 40, 10, 20);
    auto* column = new QWidget(page);
    column->setMaximumWidth(160);
    QVBoxLayout* rows = layoutMotionColumn(*column);
    for (int i = 0; i < 8; ++i) fixedRow(column, rows);
    QWidget* part = fixedRow(column, rows);
    part->setFixedHeight(200);
    rows->addStretch(1);
    pageRow->addWidget(column, 1);
    scroll->setWidget(page);
    LayoutMotion motion(*column);
    window.resize(240, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents();
    const QPoint stands = column->pos();
    // Every place the column is given, in between frames too.
    struct Places final : QObject {
        std::vector<QPoint> given;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Move) given.push_back(static_cast<QMoveEvent*>(event)->pos());
            return false;
        }
    } places;
    column->installEventFilter(&places);
    for (const bool shows : {false, true}) {
        SCOPED_TRACE(shows ? "grows" : "shrinks");
        const int was = column->height();
        motion.play(app::Animation::gentle(), [part, shows] { part->setVisible(shows); });
        std::vector<double> heights{double(column->height())};
        for (int frame = 0; frame < 24; ++frame) {
            test::playFrame(executor, clock, 16ms);
            heights.push_back(column->height());
        }
        EXPECT_EQ(heights.front(), was);
        EXPECT_EQ(heights.back(), was + (shows ? 200 : -200));
        EXPECT_TRUE(test::glidesAlong(heights)) << ::testing::PrintToString(heights);
        EXPECT_FALSE(motion.playing());
    }
    EXPECT_EQ(places.given, std::vector<QPoint>(places.given.size(), stands));
    EXPECT_EQ(column->pos(), stands);
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, LayoutMotionTest, ::testing::Bool());

// Under Reduce Motion, frame by frame on the virtual clock.
class LayoutMotionReducedTest : public LayoutMotionTest {};

// A change that keeps its curve plays on it as without Reduce Motion, what comes and goes only
// fading: a row that goes fades where it stood while its room closes, one that comes fades in at
// its place while its room opens, the rows below are carried and the box follows. Any other change
// takes the short ease-in-out and moves nothing.
TEST_P(LayoutMotionReducedTest, AChangeThatKeepsItsCurvePlaysOnItAndOnlyWhatComesAndGoesLosesItsShift)
{
    using namespace std::chrono_literals;
    const auto ease = [](double seconds, double duration) {
        return Tokens::Motion::easeOutStrong.value(std::min(1.0, seconds / duration));
    };
    for (const bool keepsCurve : {true, false}) {
        for (const bool comes : {false, true}) {
            SCOPED_TRACE(std::string(keepsCurve ? "keeps its curve, " : "eases, ") + (comes ? "comes" : "goes"));
            ManualExecutor executor;
            test::AnimationClock clock{executor};
            QWidget* b = row["b"];
            if (comes) {
                motion->play(app::Animation::gentle(), [b] { b->hide(); }, false);
                settle();
            }
            app::LayoutMotion::setTransition(*b, app::ShiftFade{QSizeF(0, 6), QSizeF(24, 6)});
            const app::Animation& curve = app::Animation::gentle();
            motion->play(keepsCurve ? curve.keepingCurve() : curve, [b, comes] { b->setVisible(comes); });
            QWidget* fading = comes ? b : picture();
            ASSERT_TRUE(fading);
            for (int frame = 1; frame <= 18; ++frame) {
                test::playFrame(executor, clock, 16ms);
                const double seconds = frame * 0.016;
                if (!keepsCurve) {
                    if (seconds > 0.125) {
                        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                        EXPECT_EQ(picture(), nullptr) << frame;
                        EXPECT_EQ(drawnTop(*row["c"]), 20 + (comes ? 2 : 1) * layoutMotionRow) << frame;
                    } else if (!comes && seconds < 0.115) {
                        EXPECT_EQ(drawnTop(*row["c"]), 20 + 2 * layoutMotionRow) << "holds while it fades " << frame;
                    }
                    continue;
                }
                const double progress = ease(seconds, 0.26);
                const double opened = comes ? progress : 1 - progress;
                if (seconds < 0.25) {
                    ASSERT_TRUE(fading) << frame;
                    EXPECT_NEAR(app::motionLookOf(*fading).opacity, opened, 0.03) << frame;
                    EXPECT_EQ(app::motionLookOf(*fading).offset, QPointF()) << "no shift " << frame;
                }
                EXPECT_NEAR(drawnTop(*row["c"]), 20 + layoutMotionRow * (1 + opened), 1.5) << "carried " << frame;
                EXPECT_NEAR(box->height(), layoutMotionRow * (2 + opened), 1.5) << "the box follows " << frame;
            }
            test::playFrame(executor, clock, 16ms);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(picture(), nullptr);
            EXPECT_EQ(app::motionLookOf(*b), MotionLook{});
            EXPECT_EQ(drawnTop(*row["c"]), 20 + (comes ? 2 : 1) * layoutMotionRow);
            EXPECT_EQ(box->height(), (comes ? 3 : 2) * layoutMotionRow);
            EXPECT_FALSE(motion->playing());
            if (!comes) {
                motion->play(curve, [b] { b->show(); }, false);
                settle();
            }
        }
    }
}

// Standing still, a change that takes a row away and brings two new ones fades the one that goes
// first, the rest waiting where they were drawn and the box keeping its size; then the rows take
// their new places at once and the new ones fade in there, inside the box and over no row that stays,
// and so does what comes in them with an entrance of its own.
TEST_P(LayoutMotionReducedTest, AChangeThatStandsStillFadesWhatGoesThenWhatComesInsideTheBox)
{
    using namespace std::chrono_literals;
    ManualExecutor executor;
    test::AnimationClock clock{executor};
    QWidget* d = add("d", 1);
    QWidget* e = add("e", 2);
    auto* mark = new QWidget(e);
    mark->setGeometry(0, 0, 10, 10);
    motion->play(app::Animation::gentle(), [d, e] {
        d->hide();
        e->hide();
    }, false);
    settle();
    motion->play(app::Animation::gentle(), [this, d, e, mark] {
        row["a"]->hide();
        d->show();
        e->show();
        app::changeLook(*mark, {0, {}}, {}, app::Animation::reducedMotion());
    });
    QPointer<QWidget> gone = picture();
    ASSERT_TRUE(gone);
    for (int frame = 1; frame <= 20; ++frame) {
        test::playFrame(executor, clock, 16ms);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double seconds = frame * 0.016;
        if (seconds < 0.115) {
            ASSERT_TRUE(gone) << frame;
            EXPECT_EQ(drawnTop(*row["b"]), 20 + layoutMotionRow) << "waits where it was drawn " << frame;
            EXPECT_EQ(box->height(), 3 * layoutMotionRow) << frame;
            EXPECT_EQ(app::motionLookOf(*d).opacity, 0) << "comes once what went has faded " << frame;
            EXPECT_EQ(app::motionLookOf(*mark).opacity, 0) << frame;
        } else if (seconds > 0.125) {
            EXPECT_FALSE(gone) << frame;
            EXPECT_EQ(drawnTop(*row["b"]), 20 + 2 * layoutMotionRow) << frame;
            EXPECT_EQ(box->height(), 4 * layoutMotionRow) << frame;
            EXPECT_EQ(app::motionLookOf(*e).offset, QPointF()) << frame;
            if (seconds > 0.14 && seconds < 0.235) {
                EXPECT_GT(app::motionLookOf(*e).opacity, 0) << "fades in " << frame;
                EXPECT_LT(app::motionLookOf(*e).opacity, 1) << frame;
            }
        }
    }
    EXPECT_EQ(app::motionLookOf(*d), MotionLook{});
    EXPECT_EQ(app::motionLookOf(*e), MotionLook{});
    EXPECT_EQ(app::motionLookOf(*mark), MotionLook{});
    EXPECT_FALSE(motion->playing());
}

// Standing still while a row fades where it stood, a box inside that grows takes its new size at
// once: what it now holds below its old bottom (there a list's leaving row, fading in the room it
// keeps) is drawn inside it, not cut off by a box held at its old size until the fade ends. So does
// one that grows taller as it narrows (a scroll bar that comes), keeping its old width meanwhile.
TEST_P(LayoutMotionReducedTest, WhileWhatWentFadesABoxInsideThatGrowsCutsNothingOff)
{
    using namespace std::chrono_literals;
    for (const bool narrows : {false, true}) {
        SCOPED_TRACE(narrows ? "narrows" : "only grows");
        ManualExecutor executor;
        test::AnimationClock clock{executor};
        auto* inner = new QWidget(box);
        auto* innerRows = new QVBoxLayout(inner);
        innerRows->setContentsMargins(0, 0, 0, 0);
        innerRows->setSpacing(0);
        const auto innerRow = [inner, innerRows] {
            auto* made = new QWidget(inner);
            made->setFixedHeight(layoutMotionRow);
            innerRows->addWidget(made);
            return made;
        };
        innerRow();
        rows->addWidget(inner);
        settle();
        ASSERT_EQ(inner->height(), layoutMotionRow);
        const int width = inner->width();
        QWidget* below = nullptr;
        motion->play(app::Animation::gentle(), [&] {
            row[narrows ? "b" : "a"]->hide();
            if (narrows) inner->setMaximumWidth(width - 10);
            below = innerRow();
            below->show();
        });
        ASSERT_TRUE(picture()) << "what went fades";
        for (int frame = 1; frame * 0.016 < 0.11; ++frame) {
            test::playFrame(executor, clock, 16ms);
            ASSERT_TRUE(picture()) << frame;
            EXPECT_EQ(inner->height(), 2 * layoutMotionRow) << frame;
            EXPECT_GE(inner->width(), below->width()) << frame;
            EXPECT_TRUE(inner->rect().contains(below->geometry())) << frame;
        }
        test::playFrame(executor, clock, 200ms);
        settle();
        EXPECT_EQ(inner->size(), QSize(narrows ? width - 10 : width, 2 * layoutMotionRow));
    }
}

// Standing still, a box's last row goes, fading in its room at the bottom edge of the panel that
// holds the box and a foot; while it fades a second change closes room above it (a row shrinks) or
// brings a row: the box keeps the room the fading picture stands in until it has faded, so the
// panel never cuts it off, and the second change shows once the fade is over.
TEST_P(LayoutMotionReducedTest, ASecondChangeKeepsTheRoomOfWhatStillFades)
{
    using namespace std::chrono_literals;
    for (const bool brings : {false, true}) {
        SCOPED_TRACE(brings ? "a row comes" : "a row shrinks");
        ManualExecutor executor;
        test::AnimationClock clock{executor};
        QWidget window;
        QVBoxLayout* column = layoutMotionColumn(window);
        auto* panel = new QWidget(&window);
        QVBoxLayout* panelColumn = layoutMotionColumn(*panel);
        auto* rowsBox = new QWidget(panel);
        QVBoxLayout* boxRows = layoutMotionColumn(*rowsBox);
        QWidget* first = fixedRow(rowsBox, boxRows);
        fixedRow(rowsBox, boxRows);
        QWidget* last = fixedRow(rowsBox, boxRows);
        panelColumn->addWidget(rowsBox);
        auto* foot = new QWidget(panel);
        foot->setFixedHeight(40);
        panelColumn->addWidget(foot);
        column->addWidget(panel);
        column->addStretch(1);
        LayoutMotion boxMotion(*rowsBox);
        window.resize(200, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        const QRect stood(last->mapTo(&window, QPoint()), last->size());

        boxMotion.play(app::Animation::gentle(), [last] { last->hide(); });
        QPointer<QWidget> gone = test::leavingPicture(window);
        ASSERT_TRUE(gone);
        test::playFrame(executor, clock, 48ms);
        ASSERT_TRUE(gone);
        QWidget* added = nullptr;
        boxMotion.play(app::Animation::gentle(), [&] {
            if (brings) {
                added = new QWidget(rowsBox);
                added->setFixedHeight(layoutMotionRow);
                boxRows->insertWidget(0, added);
                added->show();
            } else {
                first->setFixedHeight(10);
            }
        });
        int frames = 0;
        for (; gone && frames < 20; ++frames) {
            // Seen through all that holds it.
            const QRect masked = gone->mask().isEmpty() ? gone->rect() : gone->mask().boundingRect();
            QRect shown(gone->mapTo(&window, masked.topLeft()), masked.size());
            for (QWidget* at = gone->parentWidget(); at && !at->isWindow(); at = at->parentWidget())
                shown &= QRect(at->mapTo(&window, QPoint()), at->size());
            EXPECT_EQ(shown, stood) << "drawn whole where it stood " << frames;
            test::playFrame(executor, clock, 16ms);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_FALSE(gone) << "it faded";
        EXPECT_GT(frames, 2);
        // What came fades in once the room is its.
        for (int frame = 0; frame < 20; ++frame) test::playFrame(executor, clock, 16ms);
        settle();
        EXPECT_EQ(rowsBox->height(), brings ? 3 * layoutMotionRow : 10 + layoutMotionRow);
        if (added) EXPECT_EQ(app::motionLookOf(*added), MotionLook{});
        EXPECT_FALSE(boxMotion.playing());
    }
}

// Standing still while what went fades, a part that goes to another row and grows there (a cell
// of a row that stacks into a column, taking more room for its new words) keeps no edge where it
// was drawn: in every frame it is drawn at one of its two places, in its box or on screen, never
// between them.
TEST_P(LayoutMotionReducedTest, APartThatGrowsIntoAnotherRowIsDrawnOnlyAtOneOfItsPlaces)
{
    using namespace std::chrono_literals;
    ManualExecutor executor;
    test::AnimationClock clock{executor};
    const auto cell = [](QWidget* parent, int width) {
        auto* made = new QWidget(parent);
        made->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* inside = new QHBoxLayout(made);
        inside->setContentsMargins(0, 0, 0, 0);
        auto* words = new QWidget(made);
        words->setFixedSize(width, 20);
        inside->addWidget(words);
        return std::pair{made, words};
    };
    auto* cells = new QWidget(box);
    auto* line = new QBoxLayout(QBoxLayout::LeftToRight, cells);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(cell(cells, 100).first);
    const auto made = cell(cells, 60);
    QWidget* second = made.first;
    QWidget* words = made.second;
    line->addWidget(second);
    line->addStretch(1);
    rows->addWidget(cells);
    LayoutMotion::setTransition(*row["a"], app::ShiftFade{});
    LayoutMotion deep(*box, {2});
    settle();
    const auto places = [&] {
        return std::pair{second->pos(), second->mapTo(&window, QPoint())};
    };
    const auto stood = places();
    deep.play(app::Animation::gentle(), [&] {
        row["a"]->hide();
        line->setDirection(QBoxLayout::TopToBottom);
        words->setFixedWidth(90);
    });
    settle();
    ASSERT_TRUE(picture()) << "what went fades";
    const auto ends = places();
    ASSERT_NE(ends.first.x(), stood.first.x());
    for (int frame = 0; frame < 20; ++frame) {
        const QPointF offset = app::motionLookOf(*second).offset;
        const QPointF inBox = QPointF(second->pos()) + offset;
        const QPointF onScreen = QPointF(second->mapTo(&window, QPoint())) + offset + app::motionLookOf(*cells).offset;
        const auto either = [](QPointF at, QPoint one, QPoint other) { return at == QPointF(one) || at == QPointF(other); };
        EXPECT_TRUE(either(inBox, stood.first, ends.first) || either(onScreen, stood.second, ends.second))
            << "drawn at " << onScreen.x() << "," << onScreen.y() << " in frame " << frame;
        test::playFrame(executor, clock, 16ms);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(app::motionLookOf(*second), MotionLook{});
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, LayoutMotionReducedTest, ::testing::Values(true));

} // namespace
} // namespace kestrove

namespace kestrove {
namespace {

// Under Reduce Motion what comes in one box where the picture of what went in another still fades
// (a route folded away in a header as the steps open below it) waits until that picture is too
// faint to be seen, then fades in whole: the two are never seen over each other.
TEST(LayoutMotionStandingStillTest, WhatComesWaitsForThePictureOfWhatWentInAnotherBox)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(true, QApplication::instance());
    ManualExecutor clock;
    test::AnimationClock animations{clock};
    QWidget window;
    window.resize(240, 80);
    auto* header = new QWidget(&window);
    header->setGeometry(0, 0, 240, 40);
    auto* route = new QLabel(QStringLiteral("Doing, Review"), header);
    route->setGeometry(0, 0, 240, 40);
    auto* section = new QWidget(&window);
    section->setGeometry(0, 20, 240, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();

    const auto& fade = app::motion(app::Animation::standard(), true);
    ASSERT_NE(app::fadeOutWhereItStood(*route, {}, fade, &window), nullptr);
    route->hide();
    auto* steps = new QLabel(QStringLiteral("Moved from Doing to Review"), section);
    steps->setGeometry(0, 0, 240, 30);
    steps->show();
    app::ShiftFade{}.insert(*steps, fade);
    app::LayoutMotion::comeWhenClear(*steps);
    int overPicture = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        test::playFrame(clock, animations, 16ms);
        const QWidget* picture = test::seenLeavingPicture(window);
        if (!picture || app::motionLookOf(*picture).opacity <= 0.05) continue;
        ++overPicture;
        EXPECT_LT(test::drawnOpacity(*steps), 0.01) << "fading in over the picture of what went, frame " << frame;
    }
    EXPECT_GT(overPicture, 2) << "what went is seen fading";
    EXPECT_EQ(test::drawnOpacity(*steps), 1) << "it came in";
}


// Where `widget` is drawn in its window, its glide included.
QRect layoutMotionDrawnRect(const QWidget& widget)
{
    return QRect((QPointF(widget.mapTo(widget.window(), QPoint())) + app::motionLookOf(widget).offset).toPoint(),
                 widget.size());
}

// How opaque the picture of what went standing at `stood` in `window` is drawn; 0 where none is.
double layoutMotionPictureAt(QWidget& window, const QRect& stood)
{
    double seen = 0;
    for (QWidget* picture : window.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
        if (picture->isVisible() && QRect(picture->mapTo(&window, QPoint()), picture->size()) == stood)
            seen = std::max(seen, test::drawnOpacity(*picture));
    return seen;
}

// With and without Reduce Motion, frame by frame on the virtual clock.
class LayoutMotionPlacesTest : public ::testing::TestWithParam<bool> {};

// A line of three cells loses its first and sends its last to a second line: the middle one, which
// only takes the room given back, is never faded; the last one glides there, or, where nothing
// moves, fades out where it stood and then in at its new place, never seen at its old place, between
// them or over its own picture. So it does in a line set against its trailing edge, where the last
// one only goes down.
TEST_P(LayoutMotionPlacesTest, AWidgetThatGoesToAnotherLineGlidesOrFadesAcrossButNeverJumps)
{
    using namespace std::chrono_literals;
    const bool reduce = GetParam();
    app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
    for (const bool trailing : {false, true}) {
        SCOPED_TRACE(trailing ? "against the trailing edge" : "against the leading edge");
        ManualExecutor executor;
        test::AnimationClock clock{executor};
        QWidget window;
        QVBoxLayout* column = layoutMotionColumn(window);
        auto* box = new QWidget(&window);
        QVBoxLayout* lines = layoutMotionColumn(*box);
        auto* first = new QHBoxLayout;
        auto* second = new QHBoxLayout;
        for (auto* line : {first, second}) {
            line->setSpacing(0);
            line->addStretch(1);
            lines->addLayout(line);
        }
        const auto endOf = [trailing](QHBoxLayout& line) { return trailing ? line.count() : line.count() - 1; };
        std::map<std::string, QWidget*> cell;
        for (const char* name : {"a", "b", "c"}) {
            cell[name] = new QWidget(box);
            cell[name]->setFixedSize(60, layoutMotionRow);
            first->insertWidget(endOf(*first), cell[name]);
        }
        column->addWidget(box);
        column->addStretch(1);
        LayoutMotion motion(*box);
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::sendPostedEvents();
        QWidget* b = cell["b"];
        QWidget* c = cell["c"];
        const QRect bStood = layoutMotionDrawnRect(*b);
        const QRect cStood = layoutMotionDrawnRect(*c);

        motion.play(app::Animation::gentle(), [&] {
            cell["a"]->hide();
            first->removeWidget(c);
            second->insertWidget(trailing ? endOf(*second) : 0, c);
        });
        QApplication::sendPostedEvents();
        const QRect cEnds(c->mapTo(&window, QPoint()), c->size());
        const int edge = trailing ? window.width() - c->width() : 0;
        ASSERT_EQ(cEnds.topLeft(), QPoint(edge, layoutMotionRow));
        int between = 0;
        double pictureSeen = 0;
        for (int frame = 1; frame <= 30; ++frame) {
            test::playFrame(executor, clock, 16ms);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            SCOPED_TRACE(frame);
            EXPECT_EQ(test::drawnOpacity(*b), 1) << "what only takes the room given back is not faded";
            const QRect cAt = layoutMotionDrawnRect(*c);
            const double cSeen = test::drawnOpacity(*c);
            const double cPicture = layoutMotionPictureAt(window, cStood);
            pictureSeen = std::max(pictureSeen, cPicture);
            if (cAt != cStood && cAt != cEnds) ++between;
            if (!reduce) {
                EXPECT_EQ(cPicture, 0) << "it glides itself";
                continue;
            }
            if (cSeen > 0) {
                EXPECT_EQ(cAt, cEnds) << "seen only at its new place";
                EXPECT_LT(cPicture, 0.05) << "over its own picture";
            }
        }
        EXPECT_EQ(between > 0, !reduce) << "drawn between its places in " << between << " frames";
        if (reduce) EXPECT_GT(pictureSeen, 0.5) << "it fades out where it stood";
        EXPECT_EQ(app::motionLookOf(*c), MotionLook{});
        EXPECT_EQ(layoutMotionDrawnRect(*c), cEnds);
        EXPECT_EQ(layoutMotionDrawnRect(*b).topLeft(), QPoint(edge, 0));
        EXPECT_NE(bStood, layoutMotionDrawnRect(*b));
        EXPECT_FALSE(motion.playing());
    }
}

// In a page that plays its changes, a box above changes first in a turn, taking its new height at
// once where nothing moves, and lays the page out; a list below then takes a row away in the same
// turn: the list measures from where its rows were drawn, so the row that goes fades exactly where
// it stood, and a row that stays is seen only there or at its new place.
TEST_P(LayoutMotionPlacesTest, AChangeAfterANeighboursInOneTurnStartsFromWhereItsBoxWasDrawn)
{
    using namespace std::chrono_literals;
    const bool reduce = GetParam();
    app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
    ManualExecutor executor;
    test::AnimationClock clock{executor};
    QWidget window;
    auto* page = new QWidget(&window);
    layoutMotionColumn(window)->addWidget(page);
    QVBoxLayout* column = layoutMotionColumn(*page);
    LayoutMotion pageMotion(*page);
    auto* top = new QWidget(page);
    auto* line = new QWidget(top);
    line->setFixedHeight(2 * layoutMotionRow);
    layoutMotionColumn(*top)->addWidget(line);
    column->addWidget(top);
    auto* list = new QWidget(page);
    QVBoxLayout* rows = layoutMotionColumn(*list);
    QWidget* a = fixedRow(list, rows);
    QWidget* b = fixedRow(list, rows);
    column->addWidget(list);
    column->addStretch(1);
    LayoutMotion topMotion(*top);
    LayoutMotion listMotion(*list);
    window.resize(200, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::sendPostedEvents();
    const QRect aStood = layoutMotionDrawnRect(*a);
    const QRect bStood = layoutMotionDrawnRect(*b);

    topMotion.play(app::Animation::gentle(), [line] { line->setFixedHeight(layoutMotionRow); });
    listMotion.play(app::Animation::gentle(), [a] { a->hide(); });
    EXPECT_GT(layoutMotionPictureAt(window, aStood), 0) << "the row that went fades where it stood";
    QApplication::sendPostedEvents();
    // Under the line, now a row high, where the row that went stood in the list.
    const QRect bEnds(QPoint(0, layoutMotionRow), b->size());
    for (int frame = 1; frame <= 40; ++frame) {
        test::playFrame(executor, clock, 16ms);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SCOPED_TRACE(frame);
        // Where nothing moves, what is seen stands where it was drawn or at its new place.
        if (!reduce) continue;
        for (QWidget* picture : window.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
            if (picture->isVisible() && test::drawnOpacity(*picture) > 0)
                EXPECT_TRUE(QRect(picture->mapTo(&window, QPoint()), picture->size()) == aStood ||
                            QRect(picture->mapTo(&window, QPoint()), picture->size()) == bStood)
                    << "a picture stands off where it was drawn, at " << picture->mapTo(&window, QPoint()).y();
        if (test::drawnOpacity(*b) > 0)
            EXPECT_TRUE(layoutMotionDrawnRect(*b) == bStood || layoutMotionDrawnRect(*b) == bEnds)
                << layoutMotionDrawnRect(*b).top();
    }
    EXPECT_EQ(layoutMotionPictureAt(window, aStood), 0);
    EXPECT_EQ(layoutMotionDrawnRect(*b), bEnds);
    EXPECT_FALSE(listMotion.playing());
    EXPECT_FALSE(topMotion.playing());
}

// A page takes its list away and shows the line that says it is empty in the same change, which
// asks that line, as it shows it, to come when its room is clear: it comes once the list's picture
// has faded, never drawn through it.
TEST_P(LayoutMotionPlacesTest, WhatAsksToComeWhenClearInsideAChangeWaitsForWhatWentThere)
{
    using namespace std::chrono_literals;
    const bool reduce = GetParam();
    app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
    ManualExecutor executor;
    test::AnimationClock clock{executor};
    QWidget window;
    auto* page = new QWidget(&window);
    layoutMotionColumn(window)->addWidget(page);
    QVBoxLayout* column = layoutMotionColumn(*page);
    auto* empty = new QLabel(QStringLiteral("No one yet"), page);
    empty->setFixedHeight(layoutMotionRow);
    empty->hide();
    column->addWidget(empty);
    auto* list = new QWidget(page);
    fixedRow(list, layoutMotionColumn(*list));
    column->addWidget(list);
    column->addStretch(1);
    LayoutMotion pageMotion(*page, {2});
    LayoutMotion listMotion(*list);
    window.resize(200, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::sendPostedEvents();
    const QRect listStood = layoutMotionDrawnRect(*list);

    pageMotion.play(app::Animation::gentle(), [&] {
        empty->show();
        list->hide();
        LayoutMotion::comeWhenClear(*empty);
    });
    QApplication::sendPostedEvents();
    ASSERT_TRUE(layoutMotionDrawnRect(*empty).intersects(listStood));
    double pictureSeen = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        test::playFrame(executor, clock, 16ms);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double picture = layoutMotionPictureAt(window, listStood);
        pictureSeen = std::max(pictureSeen, picture);
        if (picture > 0.05) EXPECT_LT(test::drawnOpacity(*empty), 0.01) << "drawn through the list's picture, frame " << frame;
    }
    EXPECT_GT(pictureSeen, 0.5) << "the list fades where it stood";
    EXPECT_EQ(test::drawnOpacity(*empty), 1) << "it came in";
    EXPECT_FALSE(pageMotion.playing());
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, LayoutMotionPlacesTest, ::testing::Bool());

// Where nothing moves, a block above goes and the button at the end of the line below takes shorter
// words: the line closes up along one axis, and the button, narrowing by the edge it keeps, stays
// whole where its end was drawn; as it only seems to move across, fading it out and in would hide
// what it shows meanwhile.
TEST_P(LayoutMotionReducedTest, AButtonThatNarrowsByItsEndAsItsLineClosesUpIsNeverFaded)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduceMotion(GetParam(), QApplication::instance());
    ManualExecutor executor;
    test::AnimationClock clock{executor};
    QWidget window;
    auto* box = new QWidget(&window);
    layoutMotionColumn(window)->addWidget(box);
    QVBoxLayout* column = layoutMotionColumn(*box);
    auto* block = new QWidget(box);
    block->setFixedHeight(2 * layoutMotionRow);
    column->addWidget(block);
    auto* line = new QHBoxLayout;
    line->addStretch(1);
    auto* button = new QPushButton(QStringLiteral("Show all twelve steps"), box);
    line->addWidget(button);
    column->addLayout(line);
    column->addStretch(1);
    LayoutMotion motion(*box);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::sendPostedEvents();
    const QRect stood = layoutMotionDrawnRect(*button);

    motion.play(app::Animation::gentle(), [&] {
        block->hide();
        button->setText(QStringLiteral("Hide"));
    });
    QApplication::sendPostedEvents();
    ASSERT_LT(button->width(), stood.width());
    for (int frame = 1; frame <= 40; ++frame) {
        test::playFrame(executor, clock, 16ms);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SCOPED_TRACE(frame);
        EXPECT_EQ(test::drawnOpacity(*button), 1);
        EXPECT_EQ(layoutMotionPictureAt(window, stood), 0) << "no picture of it fades";
        EXPECT_EQ(layoutMotionDrawnRect(*button).right(), stood.right()) << "its end stays";
    }
    EXPECT_EQ(layoutMotionDrawnRect(*button).top(), stood.top() - 2 * layoutMotionRow);
    EXPECT_FALSE(motion.playing());
}


} // namespace
} // namespace kestrove
