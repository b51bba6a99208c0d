#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ShadowHost.h"
#include "Kestrove/Controls/UpdateThroughLooks.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "MotionTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using app::Animation;
using namespace std::chrono_literals;

TEST(Motion, StandardAnimationsAndTheirReducedStandIn)
{
    struct Case {
        const char* name;
        const Animation& animation;
        Tokens::Motion::Curve curve;
        double duration;
    } cases[] = {
        {"quick", Animation::quick(), {0.25, 1, 0.5, 1}, 0.12},
        {"brisk", Animation::brisk(), {0.16, 1, 0.3, 1}, 0.16},
        {"standard", Animation::standard(), {0.16, 1, 0.3, 1}, 0.18},
        {"measured", Animation::measured(), {0.16, 1, 0.3, 1}, 0.22},
        {"gentle", Animation::gentle(), {0.16, 1, 0.3, 1}, 0.26},
        {"travel", Animation::travel(), {0.25, 1, 0.5, 1}, 0.32},
        {"reducedMotion", Animation::reducedMotion(), {0.42, 0, 0.58, 1}, 0.12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.animation.curve, c.curve);
        EXPECT_DOUBLE_EQ(c.animation.duration, c.duration);
        EXPECT_EQ(&app::motion(c.animation, false), &c.animation) << "made once and shared";
        EXPECT_EQ(&app::motion(c.animation, true), &Animation::reducedMotion());
    }
}

// A view cut to part of its room (a leaving picture its closing box cuts) is drawn where it stands
// as it fades: what the cut leaves shows in its place, not moved by where the cut begins.
TEST(Motion, AFadingViewCutToPartOfItsRoomIsDrawnInPlace)
{
    struct Bar final : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(20, 0, 3, height()), Qt::black); }
    };
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette ground = host.palette();
    ground.setColor(QPalette::Window, Qt::white);
    host.setPalette(ground);
    host.resize(80, 20);
    auto* bar = new Bar(&host);
    bar->setGeometry(0, 0, 60, 20);
    host.show();
    bar->setMask(QRect(13, 0, 30, 20));
    for (const double opacity : {1.0, 0.5}) {
        SCOPED_TRACE(opacity);
        app::setMotionLook(*bar, {opacity, {}});
        const QImage shot = host.grab().toImage();
        EXPECT_NE(shot.pixelColor(21, 10), QColor(Qt::white)) << "the bar stands where it is drawn";
        for (const int x : {8, 30, 50}) EXPECT_EQ(shot.pixelColor(x, 10), QColor(Qt::white)) << "nothing at " << x;
    }
}

TEST(Motion, CurvesAreSharedByPairsOfAnimations)
{
    EXPECT_EQ(Animation::standard().curve, Animation::measured().curve);
    EXPECT_NE(Animation::standard().duration, Animation::measured().duration);
    EXPECT_EQ(Animation::quick().curve, Animation::travel().curve);
    EXPECT_NE(Animation::quick().curve, Animation::standard().curve);
}

TEST(Motion, TheModifierAnimatesChangesOfItsValueOnly)
{
    app::MotionModifier<int> modifier(Animation::measured(), 1);
    struct Step {
        int value;
        bool reduceMotion;
        const Animation* animates;
    } steps[] = {
        {1, false, nullptr},                            // unchanged: whatever else changed, no animation
        {2, false, &Animation::measured()},              // the given animation
        {2, true, nullptr},                             // Reduce Motion turning on is no change of the value
        {3, true, &Animation::reducedMotion()},          // switched on while running: the next change is short
        {4, false, &Animation::measured()},
        {4, false, nullptr},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(modifier.render(steps[i].value, steps[i].reduceMotion), steps[i].animates);
        EXPECT_EQ(modifier.value(), steps[i].value);
    }
    EXPECT_DOUBLE_EQ(Animation::reducedMotion().duration, 0.12);
}

TEST(Motion, ArrivalStartsOnEachNewKeyOnly)
{
    const TimePoint t0{};
    app::Arrival arrival;
    EXPECT_FALSE(arrival.isFresh(t0)) << "a new arrival lies in the distant past";
    EXPECT_TRUE(arrival.evaluate(std::string("A"), t0));
    EXPECT_FALSE(arrival.evaluate(std::string("A"), t0 + 1s)) << "same key keeps the date";
    EXPECT_EQ(arrival.date, t0);
    EXPECT_TRUE(arrival.evaluate(std::string("B"), t0 + 2s));
    EXPECT_TRUE(arrival.evaluate(std::string("A"), t0 + 3s));
    EXPECT_EQ(arrival.date, t0 + 3s);
    EXPECT_TRUE(arrival.evaluate(std::int64_t{1}, t0 + 4s));
    EXPECT_TRUE(arrival.evaluate(std::string("1"), t0 + 5s)) << "the number 1 and the text \"1\" differ";
}

TEST(Motion, StaggeredRowsEnterOneAfterAnotherWithinAFreshArrival)
{
    const TimePoint t0{};
    app::Arrival arrival;
    arrival.evaluate(std::string("queue"), t0);
    namespace S = app::StaggeredAppear;

    struct Case {
        int index;
        double delay;
    } cases[] = {{0, 0}, {1, 0.024}, {6, 0.144}, {10, 0.144}};
    for (const auto& c : cases) {
        const auto entrance = S::entrance(c.index, &arrival, t0, false);
        ASSERT_TRUE(entrance) << c.index;
        EXPECT_EQ(entrance->animation, Animation::measured());
        EXPECT_NEAR(entrance->delay, c.delay, 1e-12) << c.index;
    }

    const auto reduced = S::entrance(6, &arrival, t0, true);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(*reduced, (S::Entrance{Animation::reducedMotion(), 0}));

    EXPECT_FALSE(S::entrance(0, nullptr, t0, false)) << "no scope: shown at once";
    EXPECT_FALSE(S::entrance(0, &arrival, t0 + 350ms, false)) << "exactly 0.35 s later: shown at once";
    EXPECT_TRUE(S::entrance(0, &arrival, t0 + 349ms, false));

    EXPECT_TRUE(S::hidden(false, &arrival, t0 + 100ms));
    EXPECT_FALSE(S::hidden(true, &arrival, t0 + 100ms));
    EXPECT_FALSE(S::hidden(false, nullptr, t0));
    EXPECT_EQ(S::look(true, false), (app::MotionLook{0, {0, 6}}));
    EXPECT_EQ(S::look(true, true), (app::MotionLook{0, {0, 0}})) << "under Reduce Motion it only fades";
    EXPECT_EQ(S::look(false, false), app::MotionLook{});
}

// Qt's animations stepped by the frames a test gives and by nothing else, as the galleries' check
// steps them.
class MotionFramesOnly final : public QAnimationDriver {
public:
    MotionFramesOnly() { install(); }
    ~MotionFramesOnly() override { uninstall(); }
    void frame()
    {
        elapsed_ += 16;
        advance();
    }
    qint64 elapsed() const override { return elapsed_; }

protected:
    void start() override
    {
        elapsed_ = 0;
        QAnimationDriver::start();
    }

private:
    test::StillAnimationTime::StandIn standIn_;
    qint64 elapsed_ = 0;
};

// A caller that sets its end state and animates from its start shows the start in the frame
// painted before the animation's first step, not its end.
TEST(Motion, AMotionWithoutADelayShowsItsStartAsItStarts)
{
    MotionFramesOnly frames;
    QObject owner;
    std::vector<double> seen;
    app::animate(&owner, Animation::measured(), 0, 0.25, 1, [&seen](double value) { seen.push_back(value); });
    EXPECT_EQ(seen, std::vector<double>{0.25});
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 3; ++i) frames.frame();
    ASSERT_GT(seen.size(), 1u);
    EXPECT_GT(seen[1], 0.25) << "the frames move on from it";
    EXPECT_LT(seen[1], 1);
}

TEST(Motion, ADelayedMotionWaitsOnTheAnimationFramesAlone)
{
    MotionFramesOnly frames;
    QObject owner;
    std::vector<double> seen;
    // A staggered row waiting its turn, nothing else running.
    app::animate(&owner, Animation::measured(), 0.1, 0, 1, [&seen](double value) { seen.push_back(value); });
    // Qt starts its timers in queued steps.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frames.isRunning()) << "the frames step the wait too";
    for (int i = 0; i < 5; ++i) frames.frame();
    EXPECT_TRUE(seen.empty()) << "80 ms into a wait of 100";
    for (int i = 0; i < 4; ++i) frames.frame();
    ASSERT_FALSE(seen.empty()) << "under way 44 ms after its wait";
    EXPECT_GT(seen.back(), 0);
    EXPECT_LT(seen.back(), 1);
    for (int i = 0; i < 20; ++i) frames.frame();
    EXPECT_EQ(seen.back(), 1);
}

// The sign-in screen's reveals that ease out or in and out take the system's curves, as the rest
// of the kit does: at half time an ease-out has come about two thirds of the way, not seven eighths.
TEST(Motion, ARevealEasesOnTheSystemsCurves)
{
    const struct {
        app::RevealEase ease;
        Tokens::Motion::Curve curve;
    } cases[] = {
        {app::RevealEase::easeOut, {0, 0, 0.58, 1}},
        {app::RevealEase::easeInOut, {0.42, 0, 0.58, 1}},
    };
    for (const auto& c : cases) {
        QObject owner;
        app::animateReveal(&owner, {0, 0.4, c.ease}, 0, [](double) {});
        const auto running = owner.findChildren<QVariantAnimation*>();
        ASSERT_EQ(running.size(), 1u);
        for (const double t : {0.25, 0.5, 0.75})
            EXPECT_NEAR(running.front()->easingCurve().valueForProgress(t), c.curve.value(t), 0.01) << t;
    }
}

TEST(Motion, ShiftFadeOnlyFadesAndGlideJumpsUnderReduceMotion)
{
    const app::ShiftFade shiftFade{{0, -6}, {24, 0}};
    using Phase = app::ShiftFade::Phase;
    EXPECT_EQ(shiftFade.look(Phase::willAppear, false), (app::MotionLook{0, {0, -6}}));
    EXPECT_EQ(shiftFade.look(Phase::identity, false), app::MotionLook{});
    EXPECT_EQ(shiftFade.look(Phase::didDisappear, false), (app::MotionLook{0, {24, 0}}));
    EXPECT_EQ(shiftFade.look(Phase::willAppear, true), (app::MotionLook{0, {}}));
    EXPECT_EQ(shiftFade.look(Phase::didDisappear, true), (app::MotionLook{0, {}}));
    EXPECT_EQ(app::ShiftFade{}.look(Phase::willAppear, false), (app::MotionLook{0, {}})) << "a bare fade shifts nothing";
    EXPECT_EQ(app::ShiftFade{}.look(Phase::didDisappear, false), (app::MotionLook{0, {}}));

    EXPECT_TRUE(app::glides(true, false));
    EXPECT_FALSE(app::glides(true, true));
    EXPECT_FALSE(app::glides(false, false)) << "without a namespace never";
    EXPECT_FALSE(app::glides(false, true));
}

// A page of the canvas's colour, as the views' own pages are painted.
class MotionTestCanvas final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 40, 40)); }
};

// A view holding a widget that fills its own room (a scroll area's viewport, a card) is drawn with
// its look over what lies behind it, in every frame of a cross-fade and of a slide: the screen
// shows what a fresh drawing of the window shows, never the frames before showing through. Once
// the view rests, the widget counts as opaque again.
TEST(Motion, AViewThatHoldsAnOpaqueWidgetShowsEachFrameOfItsLook)
{
    enum class Change { crossFade, slide };
    for (const Change change : {Change::crossFade, Change::slide}) {
        SCOPED_TRACE(change == Change::crossFade ? "cross-fade" : "slide");
        ManualExecutor executor;
        test::AnimationClock clock{executor};
        MotionTestCanvas window;
        window.resize(300, 200);
        const auto page = [&window](QColor colour) {
            auto* view = new QWidget(&window);
            view->setGeometry(0, 0, 300, 200);
            auto* fill = new QWidget(view);
            fill->setAutoFillBackground(true);
            QPalette palette = fill->palette();
            palette.setColor(QPalette::Window, colour);
            fill->setPalette(palette);
            fill->setGeometry(40, 40, 160, 100);
            return std::pair{view, fill};
        };
        auto [leaving, leavingFill] = page(Qt::white);
        window.show();
        QCoreApplication::processEvents();

        QWidget* moving = leaving;
        QWidget* opaque = leavingFill;
        if (change == Change::crossFade) {
            auto [coming, comingFill] = page(QColor(200, 30, 30));
            coming->show();
            app::ShiftFade{{0, 10}, {0, 0}}.insert(*coming, Animation::standard());
            app::ShiftFade{}.remove(*leaving, Animation::standard(), [] {});
            moving = coming;
            opaque = comingFill;
        } else {
            app::slideFrom(*leaving, {90, 0}, Animation::standard());
        }
        int differing = 0;
        for (int frame = 1; frame <= 14; ++frame) {
            executor.advance(16ms);
            clock.advance();
            QCoreApplication::processEvents();
            const QImage shown =
                window.screen()->grabWindow(window.winId(), 0, 0, 300, 200).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage now = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (shown != now && differing == 0) differing = frame;
        }
        EXPECT_EQ(differing, 0) << "the first frame whose screen shows another picture";
        EXPECT_EQ(app::motionLookOf(*moving), app::MotionLook{});
        EXPECT_EQ(opaque->graphicsEffect(), nullptr) << "at rest it is opaque again";
    }
}

struct MotionTestEventCounter : QObject {
    QEvent::Type counted = QEvent::Paint;
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == counted) ++count;
        return false;
    }
};

// A window of 200 by 200 points holding a view of 120 by 120 that is drawn half faded.
struct MotionTestFadedView {
    QWidget window;
    QWidget* view = new QWidget(&window);

    explicit MotionTestFadedView(const std::function<void(QWidget&)>& fill = {})
    {
        window.resize(200, 200);
        view->setGeometry(0, 0, 120, 120);
        if (fill) fill(*view);
        window.show();
        paint();
        app::setMotionLook(*view, {0.5, {}});
        paint();
    }
    static void paint()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

TEST(Motion, AFadeDrawsTheViewsTreeAgainOnlyWhenItsContentChanges)
{
    MotionTestEventCounter counter;
    QWidget* inner = nullptr;
    MotionTestFadedView faded([&](QWidget& view) {
        inner = new QWidget(&view);
        inner->setGeometry(10, 10, 50, 50);
        inner->installEventFilter(&counter);
    });
    QWidget* view = faded.view;
    const auto paint = &MotionTestFadedView::paint;
    const int drawn = counter.count;
    ASSERT_GE(drawn, 1);
    for (const double opacity : {0.6, 0.7, 0.8}) {
        app::setMotionLook(*view, {opacity, {0, 2}});
        paint();
    }
    EXPECT_EQ(counter.count, drawn) << "a new look fades and shifts the same picture";
    EXPECT_EQ(app::motionLookOf(*view), (app::MotionLook{0.8, {0, 2}}));
    inner->update();
    paint();
    EXPECT_EQ(counter.count, drawn + 1) << "a change inside the view draws its tree again";
    view->resize(140, 140);
    paint();
    EXPECT_GT(counter.count, drawn + 1) << "so does a new size";
}

// A layout pass sets the geometry of every widget it places, moved or not, and that drops the
// picture of each view above them: one asked for before a frame is laid out before the frame draws
// the picture, not after it (the start's workspace drew its whole tree again a frame later).
TEST(Motion, ALayoutAskedForBeforeAFrameIsLaidOutBeforeTheFadedViewIsDrawn)
{
    MotionTestEventCounter counter;
    QWidget* inner = nullptr;
    MotionTestFadedView faded([&](QWidget& view) {
        auto* column = new QVBoxLayout(&view);
        inner = new QWidget;
        column->addWidget(inner);
        inner->installEventFilter(&counter);
    });
    const auto paint = &MotionTestFadedView::paint;
    // A change the frame draws, and a layout pass that moves nothing, asked for before the frame.
    inner->update();
    inner->updateGeometry();
    QEvent frame(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&faded.window, &frame);
    const int drawn = counter.count;
    paint();
    app::setMotionLook(*faded.view, {0.6, {}});
    paint();
    EXPECT_EQ(counter.count, drawn) << "the next look fades the picture that frame drew";
}

// A fading view's picture is kept in Qt's pixmap cache too, beside the small pictures every paint
// draws from (symbols, shadows, card frames): a fade of a whole screen pushes none of those out.
TEST(Motion, AScreenSizedFadeLeavesTheSmallPicturesInThePixmapCache)
{
    QPixmapCache::clear();
    QWidget window;
    window.resize(1320, 840);
    auto* view = new QWidget(&window);
    view->setGeometry(window.rect());
    window.show();
    MotionTestFadedView::paint();
    // Small pictures filling more of a standard cache (10 MiB) than the fade's picture leaves free.
    constexpr int standardKb = 10240;
    const int pictureKb = 1320 * 840 * 4 / 1024;
    QPixmap small(32, 64);
    small.fill(Qt::red);
    const int smallKb = small.width() * small.height() * 4 / 1024;
    std::vector<QString> keys;
    for (int filled = 0; filled < standardKb - pictureKb / 2; filled += smallKb) {
        keys.push_back(QStringLiteral("small/%1").arg(keys.size()));
        QPixmap copy = small.copy();
        ASSERT_TRUE(QPixmapCache::insert(keys.back(), copy));
    }
    for (const double opacity : {0.2, 0.5}) {
        app::setMotionLook(*view, {opacity, {}});
        view->update();
        MotionTestFadedView::paint();
    }
    int lost = 0;
    QPixmap found;
    for (const QString& key : keys) lost += QPixmapCache::find(key, &found) ? 0 : 1;
    EXPECT_EQ(lost, 0) << "of " << keys.size() << " small pictures";
    QPixmapCache::clear();
}

// A look changing inside a fading view draws only its own area of the view's picture again; a
// change of the contents elsewhere in the same frame is still drawn, and the screen always shows
// what a fresh drawing of the window does.
TEST(Motion, ALookChangingInsideAFadeDrawsOnlyItsOwnAreaAgain)
{
    const auto paint = [](QWidget& widget, const QColor& colour) {
        widget.setAutoFillBackground(true);
        QPalette ink = widget.palette();
        ink.setColor(QPalette::Window, colour);
        widget.setPalette(ink);
    };
    MotionTestEventCounter stillPaints;
    QWidget* inner = nullptr;
    QWidget* still = nullptr;
    MotionTestFadedView faded([&](QWidget& view) {
        inner = new QWidget(&view);
        inner->setGeometry(10, 10, 40, 40);
        paint(*inner, Qt::black);
        app::setMotionLook(*inner, {0.2, {0, 2}});
        still = new QWidget(&view);
        still->setGeometry(60, 60, 50, 50);
        paint(*still, Qt::white);
        still->installEventFilter(&stillPaints);
    });
    QWidget& window = faded.window;
    // With Qt's cache emptied the grab draws every view anew; the view's next paint draws its whole
    // tree once more, so that the frame after starts from a picture that is kept.
    const auto screenShowsNow = [&window, view = faded.view] {
        const QImage shown = window.screen()->grabWindow(window.winId(), 0, 0, 200, 200).toImage();
        QPixmapCache::clear();
        const QImage now = window.grab().toImage();
        view->update();
        MotionTestFadedView::paint();
        return shown.convertToFormat(QImage::Format_RGB32) == now.convertToFormat(QImage::Format_RGB32);
    };
    struct Frame {
        const char* what;
        double innerOpacity;
        app::MotionLook viewLook;
        QColor stillColour;
        bool stillDrawn;
    };
    const QColor white(Qt::white);
    const QColor red(200, 30, 30);
    for (const Frame& frame : {
             Frame{"the inner view fades", 0.3, {0.5, {}}, white, false},
             Frame{"both fade", 0.6, {0.7, {}}, white, false},
             Frame{"both fade and another widget changes", 0.8, {0.9, {}}, red, true},
             Frame{"both fade again", 0.9, {0.95, {}}, red, false},
             Frame{"the view slides too", 0.95, {0.97, {0, 3}}, red, false},
         }) {
        SCOPED_TRACE(frame.what);
        const int drawn = stillPaints.count;
        app::setMotionLook(*inner, {frame.innerOpacity, {0, 2}});
        app::setMotionLook(*faded.view, frame.viewLook);
        paint(*still, frame.stillColour);
        MotionTestFadedView::paint();
        EXPECT_EQ(stillPaints.count > drawn, frame.stillDrawn) << "the widget apart from the change was drawn again";
        EXPECT_TRUE(screenShowsNow());
    }
}

// A square of a colour that changes without asking for a paint, as a spinner's turn does.
class MotionTestSwatch final : public QWidget {
public:
    using QWidget::QWidget;
    QColor colour = Qt::black;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

// A widget drawn again through a fade, as a spinner turning in the fading workspace is, draws only
// its own area of the view's picture again, and the screen shows it as a fresh drawing does; in a
// plain view it is simply painted again.
TEST(Motion, AWidgetDrawnAgainInsideAFadeDrawsOnlyItsOwnArea)
{
    MotionTestEventCounter stillPaints;
    MotionTestSwatch* swatch = nullptr;
    MotionTestFadedView faded([&](QWidget& view) {
        swatch = new MotionTestSwatch(&view);
        swatch->setGeometry(10, 10, 40, 40);
        auto* still = new MotionTestSwatch(&view);
        still->setGeometry(60, 60, 50, 50);
        still->installEventFilter(&stillPaints);
    });
    QWidget& window = faded.window;
    const auto shown = [&window] {
        return window.screen()->grabWindow(window.winId(), 0, 0, 200, 200).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto drawnAfresh = [&window] {
        QPixmapCache::clear();
        return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const int drawn = stillPaints.count;
    ASSERT_GE(drawn, 1);
    swatch->colour = Qt::red;
    app::updateThroughLooks(*swatch);
    MotionTestFadedView::paint();
    EXPECT_EQ(stillPaints.count, drawn) << "the rest of the view fades from its picture";
    const QImage faded1 = shown();
    EXPECT_EQ(faded1, drawnAfresh());
    EXPECT_NE(faded1.pixelColor(30, 30), QColor(Qt::black)) << "the change shows";

    app::setMotionLook(*faded.view, {});
    MotionTestFadedView::paint();
    swatch->colour = Qt::blue;
    app::updateThroughLooks(*swatch);
    MotionTestFadedView::paint();
    EXPECT_EQ(shown().pixelColor(30, 30), QColor(Qt::blue)) << "at rest the widget is painted again";
}

// A shadow cast inside a fade, as a card's hover shadow rising while the workspace fades in at
// start, draws only its reach of the view's picture again, which shows it as a fresh drawing
// does, where it drew the view's whole tree again in every frame of the hover.
TEST(Motion, AShadowCastInsideAFadeDrawsOnlyItsReachAgain)
{
    MotionTestEventCounter stillPaints;
    QWidget* host = nullptr;
    MotionTestSwatch* caster = nullptr;
    MotionTestFadedView faded([&](QWidget& view) {
        host = new QWidget(&view);
        host->setGeometry(view.rect());
        caster = new MotionTestSwatch(host);
        caster->setGeometry(20, 20, 40, 30);
        auto* still = new MotionTestSwatch(host);
        still->setGeometry(80, 80, 30, 30);
        still->installEventFilter(&stillPaints);
        app::ShadowHost::on(*host);
    });
    QWidget& window = faded.window;
    const int drawn = stillPaints.count;
    ASSERT_GE(drawn, 1);
    app::ShadowHost::around(*caster)->cast(*caster, caster->rect(), 4, {0.5, 8, QPointF(0, 3)});
    MotionTestFadedView::paint();
    EXPECT_EQ(stillPaints.count, drawn) << "the rest of the view fades from its picture";
    const QImage shown =
        window.screen()->grabWindow(window.winId(), 0, 0, 200, 200).toImage().convertToFormat(QImage::Format_RGB32);
    QPixmapCache::clear();
    EXPECT_EQ(shown, window.grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(shown.pixelColor(40, 58), shown.pixelColor(100, 10)) << "the shadow shows below the caster";
}

// A widget that fills its own room, come into a view drawn with a look, is drawn see-through in
// the window's next paint without asking for another: a board's first cards, built while the
// workspace fades in, showed a frame later than they could.
TEST(Motion, AnOpaqueWidgetComingIntoAFadedViewCostsTheWindowNoOtherPaint)
{
    MotionTestFadedView faded;
    auto* fill = new QWidget(faded.view);
    fill->setAutoFillBackground(true);
    QPalette palette = fill->palette();
    palette.setColor(QPalette::Window, Qt::black);
    fill->setPalette(palette);
    fill->setGeometry(10, 10, 50, 50);
    fill->show();
    MotionTestEventCounter requests;
    requests.counted = QEvent::UpdateRequest;
    faded.window.installEventFilter(&requests);
    for (int turn = 0; turn < 3; ++turn) MotionTestFadedView::paint();
    EXPECT_EQ(requests.count, 1) << "the window painted this often";
    EXPECT_NE(fill->graphicsEffect(), nullptr) << "drawn see-through while the view has its look";
}

// A square that glides across the widget on its own animation.
class MotionTestGlider final : public QWidget {
public:
    using QWidget::QWidget;

    void start()
    {
        app::animate(this, Animation::quick(), 0, 0, 150, [this](double x) {
            x_ = x;
            update();
        });
    }
    int x() const { return static_cast<int>(x_); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(x_, 0, 20, 20), Qt::black);
    }

private:
    double x_ = 0;
};

// A white window of 200 by 40 points and a view that fills it, whose look the tests change.
struct MotionTestWhiteWindow {
    QWidget window;
    QWidget* view = new QWidget(&window);

    MotionTestWhiteWindow()
    {
        window.resize(200, 40);
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        window.setAutoFillBackground(true);
        view->setGeometry(0, 0, 200, 40);
    }
};

// A view glided by a fraction of a point is drawn in the same rows by every paint, whichever edge the
// area a paint redraws has: one that ends at its row shows it there as a paint of the whole does.
TEST(Motion, AViewGlidingBetweenPixelsIsDrawnAlikeByEveryPaint)
{
    for (const double offset : {0.1, 0.4, 0.6, -0.3}) {
        SCOPED_TRACE(offset);
        MotionTestWhiteWindow white;
        auto* line = new QWidget(white.view);
        line->setGeometry(0, 20, 200, 1);
        QPalette ink = line->palette();
        ink.setColor(QPalette::Window, Qt::black);
        line->setPalette(ink);
        line->setAutoFillBackground(true);
        white.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&white.window));
        app::setMotionLook(*line, {1, QPointF(0, offset)});
        QCoreApplication::processEvents();
        const QImage whole = white.window.grab().toImage();
        for (int bottom = 19; bottom <= 23; ++bottom) {
            SCOPED_TRACE(bottom);
            EXPECT_EQ(white.window.grab(QRect(0, 0, 200, bottom)).toImage(), whole.copy(0, 0, 200, bottom));
        }
    }
}

TEST(Motion, AFadeShowsAMotionInsideItAsItGoes)
{
    MotionTestWhiteWindow white;
    QWidget& window = white.window;
    QWidget* view = white.view;
    auto* glider = new MotionTestGlider(view);
    glider->setGeometry(0, 0, 200, 40);
    window.show();
    QCoreApplication::processEvents();

    app::changeLook(*view, {0.6, {}}, {}, Animation::gentle());
    glider->start();
    // Each picture is taken at once after a step, as the frame that step paints would draw it.
    const auto dark = [](const QImage& frame, int x) { return qGray(frame.pixel(x, 10)) < 160; };
    const QImage first = window.grab().toImage();
    ASSERT_TRUE(dark(first, 10));

    test::stepMotions(window, 0.4);
    const QImage middle = window.grab().toImage();
    ASSERT_GT(glider->x(), 40);
    EXPECT_NE(middle, first) << "the frame in the middle of the glide is not the first one again";
    EXPECT_TRUE(dark(middle, glider->x() + 10));
    EXPECT_FALSE(dark(middle, 10));

    // The glide ends while the fade goes on: the fade shows where it ended.
    for (auto* running : glider->findChildren<QAbstractAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        running->setCurrentTime(running->totalDuration());
    test::stepLookChanges(*view, 0.7);
    const QImage late = window.grab().toImage();
    EXPECT_EQ(glider->x(), 150);
    EXPECT_TRUE(dark(late, 160));
    EXPECT_FALSE(dark(late, glider->x() - 30));

    // A child placed anew from outside (a layout, another view's glide) is drawn where it stands.
    glider->move(30, 0);
    test::stepLookChanges(*view, 0.8);
    const QImage moved = window.grab().toImage();
    EXPECT_TRUE(dark(moved, 190));
    EXPECT_FALSE(dark(moved, 160));

}

// A view drawn away from its place by a look that stands still (one that waits where it was drawn)
// shows on the screen what changes inside it: a child drawn anew, a fade of its own.
TEST(Motion, AViewHeldAwayFromItsPlaceShowsWhatChangesInsideIt)
{
    for (const bool fades : {false, true}) {
        SCOPED_TRACE(fades ? "a fade inside" : "a child drawn anew");
        MotionTestWhiteWindow white;
        QWidget& window = white.window;
        QWidget* view = white.view;
        auto* inner = new QWidget(view);
        inner->setGeometry(0, 0, 40, 40);
        QPalette ink = inner->palette();
        ink.setColor(QPalette::Window, fades ? Qt::black : Qt::white);
        inner->setPalette(ink);
        inner->setAutoFillBackground(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        app::setMotionLook(*view, {1, QPointF(100, 0)});
        QCoreApplication::processEvents();
        // What the screen shows where the inner widget is drawn.
        const auto shown = [&window] {
            QCoreApplication::processEvents();
            return qGray(window.screen()->grabWindow(window.winId(), 120, 20, 1, 1).toImage().pixel(0, 0));
        };
        const int before = shown();
        if (fades) {
            app::setMotionLook(*inner, {0.2, {}});
        } else {
            ink.setColor(QPalette::Window, Qt::black);
            inner->setPalette(ink);
        }
        EXPECT_GT(std::abs(shown() - before), 120);
    }
}

TEST(Motion, ScopesFindTheNearestEnvironmentAndHearItChange)
{
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* leaf = new QWidget(middle);
    EXPECT_TRUE(app::flapMotionEnabled(*leaf)) << "true unless set";

    auto executor = std::make_shared<ManualExecutor>();
    app::setMotionExecutor(root, executor);
    EXPECT_EQ(app::motionExecutor(*leaf), executor);

    int heard = 0;
    app::watchMotion(*leaf, [&heard] { ++heard; });
    app::setFlapMotionEnabled(root, false);
    EXPECT_FALSE(app::flapMotionEnabled(*leaf));
    EXPECT_EQ(heard, 1);
    app::setFlapMotionEnabled(root, false);
    EXPECT_EQ(heard, 1) << "told only of changes";
    app::setFlapMotionEnabled(*middle, true);
    EXPECT_TRUE(app::flapMotionEnabled(*leaf)) << "the nearest scope wins";
    EXPECT_EQ(heard, 2);

    app::ManualReduceMotion reduce(false, QCoreApplication::instance());
    app::watchMotion(*leaf, [&heard] { heard += 10; });
    reduce.setOn(true);
    EXPECT_EQ(heard, 12);
}

TEST(Motion, ArrivalScopeIsFoundFromItsRows)
{
    QWidget list;
    auto* row = new QWidget(&list);
    EXPECT_EQ(app::ArrivalScope::arrivalFor(*row), nullptr);
    auto executor = std::make_shared<ManualExecutor>();
    app::setMotionExecutor(list, executor);
    auto& scope = app::ArrivalScope::on(list);
    EXPECT_EQ(&app::ArrivalScope::on(list), &scope);
    EXPECT_TRUE(scope.evaluate(std::string("review-run")));
    EXPECT_EQ(app::ArrivalScope::arrivalFor(*row), &scope.arrival());
    EXPECT_TRUE(scope.arrival().isFresh(executor->now()));
    auto* entering = new QWidget(&list);
    app::StaggeredAppear::apply(*entering, 2);
    EXPECT_NE(entering->graphicsEffect(), nullptr) << "a row of a fresh arrival starts hidden";

    executor->advance(400ms);
    auto* later = new QWidget(&list);
    app::StaggeredAppear::apply(*later, 0);
    EXPECT_EQ(later->graphicsEffect(), nullptr) << "a row that comes later is simply there";
    EXPECT_FALSE(scope.evaluate(std::string("review-run")));
    EXPECT_FALSE(app::StaggeredAppear::entrance(3, app::ArrivalScope::arrivalFor(*row), executor->now(), false));
}

} // namespace
} // namespace kestrove
