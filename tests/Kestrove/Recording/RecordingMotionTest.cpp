#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Recording/RecordThisMacSheet.h"
#include "Kestrove/Recording/RecordingSignalPill.h"
#include "Kestrove/Recording/RepositoryLinkSection.h"
#include "Kestrove/Recording/WorkPlaceBanner.h"
#include "Kestrove/Recording/WorkPlaceTiles.h"
#include "Kestrove/Views/CommandBox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/PicturedPart.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Recording/RecordingTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kestrove::test {
namespace {

// What a running change animates with: its length in milliseconds and its eased midpoint.
struct Running {
    int duration = 0;
    double midpoint = 0;
    friend bool operator==(const Running&, const Running&) = default;
};

std::vector<Running> runningUnder(QObject& root)
{
    std::vector<Running> found;
    for (auto* animation : root.findChildren<QVariantAnimation*>())
        if (animation->state() == QAbstractAnimation::Running)
            found.push_back({animation->duration(), animation->easingCurve().valueForProgress(0.5)});
    return found;
}

Running runningOf(const app::Animation& animation)
{
    return {app::durationMs(animation), app::easingCurve(animation).valueForProgress(0.5)};
}

// The views of type `View` under `root` that are not put away; a view just laid out counts,
// although Qt shows it only on the next turn of the event loop.
template <class View> std::vector<View*> placedUnder(QWidget& root, const QString& name = {})
{
    std::vector<View*> placed;
    for (auto* widget : root.findChildren<QWidget*>(name))
        if (auto* view = dynamic_cast<View*>(widget))
            if (!(view->testAttribute(Qt::WA_WState_ExplicitShowHide) && view->isHidden())) placed.push_back(view);
    return placed;
}

double opacityOf(const QWidget& view)
{
    return app::motionLookOf(view).opacity;
}

class RecordingMotionTest : public RecordingFlowTest {
protected:
    std::unique_ptr<app::ManualReduceMotion> reduce =
        std::make_unique<app::ManualReduceMotion>(false, QApplication::instance());

    void TearDown() override
    {
        reduce.reset();
        RecordingFlowTest::TearDown();
    }

    static app::RepositoryLinkSection::Inputs linkInputs()
    {
        return {"Kestrel Vista", "KV", false, "Start recording adds ", std::nullopt};
    }
    static RepositoryFolder pickedRepository()
    {
        return {"/home/maya/code/kestrel", std::string("tovra/kestrel"), std::nullopt, std::nullopt};
    }
    // A link section with no folder yet, shown at the top of `window` above a blank neighbour.
    app::RepositoryLinkSection& showLinkSection(QWidget& window, QWidget** below = nullptr)
    {
        auto* section = new app::RepositoryLinkSection(linkInputs(), app::RepositoryPick{}, {}, model->executor());
        QWidget* neighbour = withNeighbourBelow(window, *section, 40);
        if (below) *below = neighbour;
        window.resize(640, 520);
        window.show();
        return *section;
    }
};

TEST_F(RecordingMotionTest, ThePillsHoverFillFadesInAndOutWhateverReduceMotion)
{
    reduce->setOn(true);
    app::RecordingSignalPillView pill(RecordingSignal::plain(RecordingSignal::Kind::notRecording), {}, true, [] {},
                                      [] { return Instant{}; });
    pill.show();
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&pill, &enter);
    EXPECT_TRUE(pill.hovered());
    EXPECT_EQ(pill.hoverLevel(), 0);
    EXPECT_EQ(runningUnder(pill), std::vector{runningOf(app::Animation::quick())});
    stepMotions(pill, 0.5);
    EXPECT_GT(pill.hoverLevel(), 0.5);
    EXPECT_LT(pill.hoverLevel(), 1);

    // Leaving half way fades back from where the fill stood.
    const double reached = pill.hoverLevel();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&pill, &leave);
    EXPECT_FALSE(pill.hovered());
    EXPECT_EQ(pill.hoverLevel(), reached);
    stepMotions(pill, 1);
    EXPECT_EQ(pill.hoverLevel(), 0);
    EXPECT_TRUE(runningUnder(pill).empty());
}

TEST_F(RecordingMotionTest, TheBannerFadesInAndOutOnItsOwnTimingWhateverReduceMotion)
{
    reduce->setOn(true);
    const auto project = kestrelProject(WorkAnswer::notAsked, std::nullopt, ProjectRole::member);
    app::WorkPlaceBanner shownAtOnce(*model, project, true);
    ASSERT_EQ(placedUnder<app::WorkPlaceBannerView>(shownAtOnce).size(), 1u);
    EXPECT_EQ(opacityOf(*placedUnder<app::WorkPlaceBannerView>(shownAtOnce).front()), 1);
    EXPECT_TRUE(runningUnder(shownAtOnce).empty());

    app::WorkPlaceBanner host(*model, project, false);
    host.show();
    host.setAsks(true);
    ASSERT_EQ(placedUnder<app::WorkPlaceBannerView>(host).size(), 1u);
    auto* shown = placedUnder<app::WorkPlaceBannerView>(host).front();
    EXPECT_EQ(opacityOf(*shown), 0);
    EXPECT_EQ(runningUnder(host), std::vector{runningOf(app::Animation::quick())});
    stepMotions(host, 1);
    EXPECT_EQ(opacityOf(*shown), 1);

    // Going away, the banner stays in place while it fades, then the host closes up.
    host.setAsks(false);
    EXPECT_FALSE(host.banner());
    EXPECT_FALSE(host.isHidden());
    EXPECT_EQ(opacityOf(*shown), 1);
    stepMotions(host, 0.5);
    EXPECT_GT(opacityOf(*shown), 0);
    EXPECT_LT(opacityOf(*shown), 1);

    // A banner that comes back meanwhile takes the fading one's place at once.
    host.setAsks(true);
    ASSERT_TRUE(host.banner());
    const auto views = placedUnder<app::WorkPlaceBannerView>(host);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_NE(views.front(), shown);
    EXPECT_EQ(opacityOf(*views.front()), 0);

    host.setAsks(false);
    stepMotions(host, 1);
    EXPECT_TRUE(host.isHidden());
}

// `view` in a window above a 20-point footer, which shows where the view's bottom is drawn.
struct AboveFooter {
    QWidget window;
    QWidget* footer = new QWidget(&window);

    explicit AboveFooter(QWidget& view)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        view.setParent(&window);
        column->addWidget(&view);
        footer->setFixedHeight(20);
        column->addWidget(footer);
        column->addStretch(1);
        window.resize(640, 900);
        window.show();
        settle();
    }
    static void settle()
    {
        for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents();
    }
    int footerTop() const { return footer->geometry().top(); }
    void at(double fraction)
    {
        stepMotions(window, fraction);
        settle();
    }
    // What went fades where it stood, seen whole, as its room closes, from `open` to `closed`;
    // under Reduce Motion nothing moves until it has faded.
    void expectRoomClosesWithTheFade(int open, int closed, bool reduced)
    {
        auto* picture = leavingPicture(window);
        ASSERT_TRUE(picture);
        const QRect stood = drawnPart(*picture).drawn;
        at(0.5);
        EXPECT_GT(opacityOf(*picture), 0);
        EXPECT_LT(opacityOf(*picture), 1);
        EXPECT_EQ(drawnPart(*picture).drawn, stood);
        EXPECT_EQ(drawnPart(*picture).visible, stood) << "not cut off by the room that closes";
        if (reduced) {
            EXPECT_EQ(footerTop(), open) << "nothing moves while it fades";
        } else {
            EXPECT_LT(footerTop(), open) << "the room closes with the fade";
            EXPECT_GT(footerTop(), closed);
        }
        at(1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(footerTop(), closed);
    }
};

// In a column that plays its layout changes, as the Project screen's header does, a banner that
// goes, or gives way to another, is seen fading where it stood, not as an empty box.
TEST_F(RecordingMotionTest, ABannerThatGoesFadesWhereItStoodInAColumnThatPlays)
{
    const auto asking = kestrelProject(WorkAnswer::notAsked, std::nullopt, ProjectRole::member);
    const auto notHere = kestrelProject(WorkAnswer::linked, std::string("git@github.com:tovra/kestrel.git"),
                                        ProjectRole::member);
    const auto nothing = kestrelProject(WorkAnswer::nothingToRecord, std::nullopt, ProjectRole::member);
    const struct {
        const char* name;
        ProjectDetail from;
        std::function<void(app::WorkPlaceBanner&)> change;
    } changes[] = {
        {"the question no longer asked", asking, [](app::WorkPlaceBanner& banner) { banner.setAsks(false); }},
        {"the question answered, this computer not recording", asking,
         [&notHere](app::WorkPlaceBanner& banner) { banner.setProject(notHere); }},
        {"this computer's banner, nothing to record", notHere,
         [&nothing](app::WorkPlaceBanner& banner) { banner.setProject(nothing); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        QWidget window;
        auto* banner = new app::WorkPlaceBanner(*model, change.from, true);
        withNeighbourBelow(window, *banner, 40);
        new app::LayoutMotion(window, {2});
        window.resize(900, 400);
        window.show();
        QApplication::processEvents();
        stepMotions(window, 1);
        QApplication::processEvents();
        const auto views = placedUnder<app::WorkPlaceBannerView>(*banner);
        ASSERT_EQ(views.size(), 1u);
        const QImage was = app::shownPicture(*views.front()).toImage();
        const QRect stood(views.front()->mapTo(&window, QPoint()), views.front()->size());
        const QPointer<QWidget> going(views.front());

        change.change(*banner);
        AboveFooter::settle();
        EXPECT_EQ(opacitySeenGoing(window, going, was, stood), 1);
        stepMotions(window, 0.5);
        AboveFooter::settle();
        const double seen = opacitySeenGoing(window, going, was, stood);
        EXPECT_GT(seen, 0);
        EXPECT_LT(seen, 1);
        stepMotions(window, 1);
    }
}

// In a column that plays, the banner's room opens and closes on the banner's own curve whatever
// Reduce Motion, what stands below gliding with its fade: not jumping by its height at once, nor
// waiting for it to have faded.
TEST_F(RecordingMotionTest, TheBannersRoomOpensAndClosesOnItsOwnCurveWhateverReduceMotion)
{
    const double eased = app::easingCurve(app::Animation::quick()).valueForProgress(0.5);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        reduce->setOn(reduced);
        QWidget window;
        auto* banner = new app::WorkPlaceBanner(*model, kestrelProject(WorkAnswer::notAsked, std::nullopt, ProjectRole::member), false);
        QWidget* below = withNeighbourBelow(window, *banner, 40);
        new app::LayoutMotion(window, {2});
        window.resize(900, 400);
        window.show();
        AboveFooter::settle();
        const double closed = app::LayoutMotion::drawnAt(*below).y();

        banner->setAsks(true);
        AboveFooter::settle();
        const auto views = placedUnder<app::WorkPlaceBannerView>(*banner);
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(app::LayoutMotion::drawnAt(*below).y(), closed) << "nothing has moved yet";
        stepMotions(window, 0.5);
        AboveFooter::settle();
        EXPECT_NEAR(drawnOpacity(*views.front()), eased, 0.02) << "it fades in on its own curve";
        const double midway = app::LayoutMotion::drawnAt(*below).y();
        stepMotions(window, 1);
        AboveFooter::settle();
        const double open = app::LayoutMotion::drawnAt(*below).y();
        ASSERT_GT(open, closed);
        EXPECT_NEAR((midway - closed) / (open - closed), eased, 0.05) << "coming, at " << midway;

        banner->setAsks(false);
        AboveFooter::settle();
        EXPECT_EQ(app::LayoutMotion::drawnAt(*below).y(), open);
        stepMotions(window, 0.5);
        AboveFooter::settle();
        const double closing = app::LayoutMotion::drawnAt(*below).y();
        EXPECT_NEAR((open - closing) / (open - closed), eased, 0.05) << "going, at " << closing;
        stepMotions(window, 1);
        AboveFooter::settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app::LayoutMotion::drawnAt(*below).y(), closed);
    }
}

TEST_F(RecordingMotionTest, TheFolderPanelsRoomOpensAndClosesWithItsFade)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        reduce->setOn(reduced);
        WorkPlaceChoice code;
        code.code = true;
        app::WorkPlaceTiles before("Kestrel", "KES");
        before.setChoice(code);
        EXPECT_TRUE(before.findChild<QWidget*>(QStringLiteral("folderPanel"))->isVisibleTo(&before)) << "at once off screen";
        EXPECT_TRUE(runningUnder(before).empty());

        auto* tiles = new app::WorkPlaceTiles("Kestrel", "KES");
        AboveFooter host(*tiles);
        auto* panel = tiles->findChild<QWidget*>(QStringLiteral("folderPanel"));
        EXPECT_FALSE(panel->isVisible());
        const int closed = host.footerTop();
        tiles->toggle(WorkPlaceChoice::Tile::code);
        host.settle();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(opacityOf(*panel), 0);
        EXPECT_EQ(host.footerTop(), reduced ? closed + 14 + panel->height() : closed) << "nothing has moved yet";
        host.at(0.5);
        EXPECT_GT(opacityOf(*panel), 0);
        EXPECT_LT(opacityOf(*panel), 1);
        if (!reduced) {
            EXPECT_GT(host.footerTop(), closed) << "the room opens with the fade";
            EXPECT_LT(host.footerTop(), closed + 14 + panel->height());
        }
        host.at(1);
        EXPECT_EQ(opacityOf(*panel), 1);
        const int open = host.footerTop();
        EXPECT_EQ(open, closed + 14 + panel->height());

        tiles->toggle(WorkPlaceChoice::Tile::code);
        host.settle();
        EXPECT_FALSE(panel->isVisible()) << "its picture fades where it stood";
        host.expectRoomClosesWithTheFade(open, closed, reduced);
    }
}

// Seen frame by frame, a change of the code flag blends the code tile's tint from the look it
// leaves to the one it takes, whatever Reduce Motion, no frame showing a colour of neither, and
// turned back mid-way it goes back from where it stands; a change of another flag shows at once.
TEST_F(RecordingMotionTest, ATilesTintPassesOnlyBetweenItsTwoLooks)
{
    using Tile = WorkPlaceChoice::Tile;
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        reduce->setOn(reduced);
        QWidget window;
        auto* tiles = new app::WorkPlaceTiles("Kestrel", "KES");
        withNeighbourBelow(window, *tiles, 40);
        window.resize(640, 420);
        window.show();
        QApplication::processEvents();
        const auto all = tiles->findChildren<QAbstractButton*>(QStringLiteral("tile"));
        ASSERT_EQ(all.size(), 3);
        const struct {
            const char* name;
            Tile tile;
            QAbstractButton* view;
            // The frame at which the flag turns back; none when 0.
            std::size_t backAt;
        } turns[] = {{"code on", Tile::code, all[0], 0},
                     {"code off", Tile::code, all[0], 0},
                     {"code on and back", Tile::code, all[0], 5},
                     {"design", Tile::design, all[1], 0}};
        QColor off;
        QColor on;
        for (const auto& turn : turns) {
            SCOPED_TRACE(turn.name);
            // Inside the tile's edge, below its words.
            const QPoint inside = turn.view->mapTo(&window, QPoint(turn.view->width() / 2, turn.view->height() - 6));
            std::vector<QColor> fills;
            const auto found = watchChange(window, *executor, [&] { tiles->toggle(turn.tile); }, [&] {
                const QImage frame = window.grab().toImage();
                fills.push_back(frame.pixelColor((QPointF(inside) * frame.devicePixelRatio()).toPoint()));
                if (fills.size() == turn.backAt) tiles->toggle(turn.tile);
            }, reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            ASSERT_GE(fills.size(), 2u);
            const QColor from = fills.front();
            if (turn.tile != Tile::code) {
                EXPECT_NE(fills[1], from);
                EXPECT_EQ(fills[1], fills.back()) << "at once";
                continue;
            }
            if (!on.isValid()) {
                off = from;
                on = fills.back();
            }
            ASSERT_NE(off, on);
            EXPECT_EQ(fills.back(), turn.backAt ? from : (from == off ? on : off));
            EXPECT_GT(std::count_if(fills.begin(), fills.end(), [&](const QColor& fill) { return fill != off && fill != on; }), 2)
                << "it blends, not jumps";
            const auto between = [](int value, int one, int other) {
                return value >= std::min(one, other) - 1 && value <= std::max(one, other) + 1;
            };
            for (std::size_t index = 0; index < fills.size(); ++index) {
                const QColor& fill = fills[index];
                EXPECT_TRUE(between(fill.red(), off.red(), on.red()) && between(fill.green(), off.green(), on.green()) &&
                            between(fill.blue(), off.blue(), on.blue()))
                    << "frame " << index << ": " << fill.name().toStdString() << " between " << off.name().toStdString()
                    << " and " << on.name().toStdString();
            }
        }
    }
}

TEST_F(RecordingMotionTest, AWorkPlaceTilePressedFromTheKeyboardStaysUnderIt)
{
    app::WorkPlaceTiles tiles("Kestrel", "KES");
    tiles.show();
    tiles.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tiles));
    const auto all = tiles.findChildren<QAbstractButton*>(QStringLiteral("tile"));
    ASSERT_EQ(all.size(), 3);
    const QPointer<QAbstractButton> code = all.front();
    code->setFocus(Qt::TabFocusReason);
    QTest::keyClick(code, Qt::Key_Space);
    ASSERT_TRUE(code);
    EXPECT_EQ(tiles.findChildren<QAbstractButton*>(QStringLiteral("tile")), all);
    EXPECT_TRUE(code->isChecked());
    EXPECT_TRUE(code->hasFocus());

    const QPointer<QAbstractButton> choose = tiles.findChild<QAbstractButton*>(QStringLiteral("chooseFolder"));
    ASSERT_TRUE(choose);
    choose->setFocus(Qt::TabFocusReason);
    tiles.setNote("Pick the folder the code lives in.");
    ASSERT_TRUE(choose);
    EXPECT_TRUE(choose->hasFocus());
    QTest::keyClick(code, Qt::Key_Space);
    EXPECT_FALSE(code->isChecked());
}

// Seen frame by frame: the folder panel takes a change of the tiles, a note or a folder in its own
// parts, the folder's words and the button under the keyboard staying.
TEST_F(RecordingMotionTest, TheFolderPanelTakesAChangeInItsOwnParts)
{
    const RepositoryFolder folder{"/home/maya/code/kestrel", std::string("tovra/kestrel"), std::nullopt, std::nullopt};
    const struct {
        const char* name;
        std::function<void(app::WorkPlaceTiles&)> change;
    } changes[] = {
        {"another tile", [](app::WorkPlaceTiles& tiles) { tiles.toggle(WorkPlaceChoice::Tile::design); }},
        {"a note", [](app::WorkPlaceTiles& tiles) { tiles.setNote("Pick the folder the code lives in."); }},
        {"another folder",
         [](app::WorkPlaceTiles& tiles) {
             tiles.setFolder(RepositoryFolder{"/home/maya/code/tern", std::string("tovra/tern"), std::nullopt,
                                              std::nullopt});
         }},
        {"no folder", [](app::WorkPlaceTiles& tiles) { tiles.setFolder(std::nullopt); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        QWidget window;
        auto* tiles = new app::WorkPlaceTiles("Kestrel", "KES");
        tiles->setChoice(WorkPlaceChoice{true, false, false});
        tiles->setFolder(folder);
        withNeighbourBelow(window, *tiles, 40);
        window.resize(640, 420);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QPointer<QWidget> title = tiles->findChild<QWidget*>(QStringLiteral("folderTitle"));
        const QPointer<QWidget> choose = tiles->findChild<QWidget*>(QStringLiteral("chooseFolder"));
        ASSERT_TRUE(title && choose);
        choose->setFocus(Qt::TabFocusReason);

        EXPECT_EQ(watchChange(window, *executor, [&] { change.change(*tiles); }), std::vector<std::string>{});
        EXPECT_EQ(tiles->findChild<QWidget*>(QStringLiteral("folderTitle")), title.data());
        EXPECT_TRUE(choose && choose->hasFocus());
    }
}

TEST_F(RecordingMotionTest, TheInstructionsRoomOpensAndClosesWithTheirFadeOnTheSettleAnimation)
{
    const app::RepositoryLinkSection::Inputs inputs{"Kestrel Vista", "KV", false, "Start recording adds ",
                                                    std::nullopt};
    auto* section = new app::RepositoryLinkSection(inputs, app::RepositoryPick{}, {}, model->executor());
    AboveFooter host(*section);
    const auto manual = [section]() -> QWidget* {
        const auto placed = placedUnder<QWidget>(*section, QStringLiteral("manualFile"));
        return placed.empty() ? nullptr : placed.front();
    };
    EXPECT_EQ(manual(), nullptr);
    const int closed = host.footerTop();

    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        reduce->setOn(reduced);
        const auto settle = runningOf(app::motion(app::Animation::standard(), reduced));
        section->toggleManual();
        host.settle();
        ASSERT_TRUE(section->showsManual());
        ASSERT_NE(manual(), nullptr);
        EXPECT_EQ(opacityOf(*manual()), 0);
        // The fade of the instructions, the turn of the chevron and, unless motion is reduced, the room.
        for (const auto& running : runningUnder(*section)) EXPECT_EQ(running, settle);
        host.at(0.5);
        EXPECT_GT(opacityOf(*manual()), 0);
        EXPECT_LT(opacityOf(*manual()), 1);
        const int midway = host.footerTop();
        host.at(1);
        EXPECT_EQ(opacityOf(*manual()), 1);
        const int open = host.footerTop();
        EXPECT_EQ(open, closed + 10 + manual()->height());
        if (reduced) {
            EXPECT_EQ(midway, open);
        } else {
            EXPECT_GT(midway, closed) << "the room opens with the fade";
            EXPECT_LT(midway, open);
        }

        section->toggleManual();
        host.settle();
        EXPECT_FALSE(section->showsManual());
        EXPECT_EQ(manual(), nullptr) << "its picture fades where it stood";
        for (const auto& running : runningUnder(*section)) EXPECT_EQ(running, settle);
        host.expectRoomClosesWithTheFade(open, closed, reduced);
        EXPECT_EQ(section->findChild<QWidget*>(QStringLiteral("manualFile")), nullptr);
    }

    // A folder outside any repository opens them, animated, from where the new pick stands; the
    // next pick leaves them open.
    reduce->setOn(false);
    section->setPick(app::RepositoryPick{app::RepositoryPick::NotARepository{"Downloads"}});
    host.settle();
    EXPECT_TRUE(section->showsManual());
    ASSERT_NE(manual(), nullptr);
    EXPECT_EQ(opacityOf(*manual()), 0);
    const int picked = host.footerTop();
    host.at(0.5);
    EXPECT_GT(host.footerTop(), picked) << "the room opens with the fade";
    host.at(1);
    EXPECT_GT(host.footerTop(), picked);
    section->setPick(app::RepositoryPick{app::RepositoryPick::NotARepository{"Desktop"}});
    EXPECT_TRUE(section->showsManual());
    EXPECT_TRUE(runningUnder(*section).empty());
}

// Seen frame by frame: the link section takes a new pick or its file written in its card's parts
// and lines, the title's selection and the words that read the same staying, and what stands below
// the card glides as its height changes (or, under Reduce Motion, takes its place as the change is made).
TEST_F(RecordingMotionTest, TheLinkSectionTakesAChangeInItsOwnParts)
{
    const app::RepositoryLinkSection::Inputs inputs{"Kestrel Vista", "KV", false, "Start recording adds ",
                                                    std::nullopt};
    auto written = inputs;
    written.fileWritten = true;
    const RepositoryFolder folder{"/home/maya/code/kestrel", std::string("tovra/kestrel"), std::nullopt, std::nullopt};
    const auto notARepository = [](const char* name) {
        return app::RepositoryPick{app::RepositoryPick::NotARepository{name}};
    };
    const struct {
        const char* name;
        app::RepositoryPick pick;
        std::function<void(app::RepositoryLinkSection&)> change;
        std::vector<const char*> kept;
    } changes[] = {
        {"the file written", app::RepositoryPick{folder},
         [&written](app::RepositoryLinkSection& section) { section.setInputs(written); }, {"goodLine"}},
        {"another folder outside a repository", notARepository("Downloads"),
         [&notARepository](app::RepositoryLinkSection& section) { section.setPick(notARepository("Desktop")); },
         {"cardSubtitle"}},
        // Another badge and a title set another way, which cross-fade.
        {"a first folder, outside a repository", app::RepositoryPick{},
         [&notARepository](app::RepositoryLinkSection& section) { section.setPick(notARepository("Downloads")); },
         {"cardBadge", "cardTitle", "cardSubtitle"}},
    };
    for (const bool reduced : {false, true})
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        SCOPED_TRACE(reduced);
        reduce->setOn(reduced);
        QWidget window;
        auto* section = new app::RepositoryLinkSection(inputs, change.pick, {}, model->executor());
        withNeighbourBelow(window, *section, 40);
        window.resize(640, 520);
        window.show();
        auto* title = section->findChild<QLabel*>(QStringLiteral("cardTitle"));
        ASSERT_TRUE(title);
        if (change.pick.folder()) title->setSelection(0, 4);
        std::vector<QPointer<QWidget>> kept;
        for (const char* name : change.kept) {
            kept.emplace_back(section->findChild<QWidget*>(QLatin1String(name)));
            ASSERT_TRUE(kept.back()) << name;
        }

        EXPECT_EQ(watchChange(window, *executor, [&] { change.change(*section); }, {}, reduced),
                  std::vector<std::string>{});
        for (std::size_t index = 0; index < kept.size(); ++index) {
            EXPECT_TRUE(kept[index]) << change.kept[index];
            EXPECT_EQ(section->findChild<QWidget*>(QLatin1String(change.kept[index])), kept[index].data());
        }
        if (change.pick.folder()) {
            EXPECT_EQ(section->findChild<QLabel*>(QStringLiteral("cardTitle")), title);
            EXPECT_EQ(title->selectedText(), QStringLiteral("tovr"));
        }
    }
}

// What `view` paints itself, without its children.
QImage ownPicture(QWidget& view)
{
    QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    view.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

// The folder card's dashed outline gives way to the filled card of a pick through frames that are
// neither, as its parts cross-fade, whatever Reduce Motion; what the section is given by its owner
// plays as a new pick does: a note that comes or goes lets what stands below glide (or, under Reduce
// Motion, take its place as the change is made), and ends where the layout puts it.
TEST_F(RecordingMotionTest, TheLinkSectionsCardAndInputsChangeOnItsCurve)
{
    const auto inputs = linkInputs();
    auto noted = inputs;
    noted.note = "This folder has no remote. Add one with git remote add origin, then choose it again.";
    const RepositoryFolder folder = pickedRepository();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        reduce->setOn(reduced);
        QWidget window;
        QWidget* below = nullptr;
        auto* section = &showLinkSection(window, &below);
        auto* card = section->findChild<QWidget*>(QStringLiteral("folderCard"));
        ASSERT_TRUE(card);

        std::vector<QImage> pictures;
        EXPECT_EQ(watchChange(
                      window, *executor, [&] { section->setPick(app::RepositoryPick{folder}); },
                      [&] { pictures.push_back(ownPicture(*card)); }, reduced),
                  std::vector<std::string>{});
        ASSERT_GE(pictures.size(), 4U);
        const QImage none = pictures.front();
        const QImage picked = pictures.back();
        ASSERT_EQ(none.size(), picked.size());
        EXPECT_NE(none, picked);
        EXPECT_TRUE(std::any_of(pictures.begin() + 1, pictures.end() - 1,
                                [&](const QImage& seen) { return seen != none && seen != picked; }))
            << "the look cross-fades";
        EXPECT_EQ(ownPicture(*card), picked);

        for (const auto& given : {noted, inputs}) {
            SCOPED_TRACE(given.note.has_value());
            std::vector<double> tops;
            const int was = below->geometry().top();
            EXPECT_EQ(watchChange(
                          window, *executor, [&] { section->setInputs(given); },
                          [&] { tops.push_back(drawnPart(*below).drawn.top()); }, reduced),
                      std::vector<std::string>{});
            EXPECT_NE(below->geometry().top(), was);
            EXPECT_EQ(tops.back(), below->mapTo(&window, QPoint(0, 0)).y());
            if (!reduced) EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
        }
    }
}

// Frame by frame, every point of the folder card's top edge passes only between how the dashed
// card and the filled one draw it, whatever Reduce Motion: its see-through outline and fill blend
// from one look to the other, never laid over one another in a colour neither has.
TEST_F(RecordingMotionTest, TheFolderCardsEdgePassesOnlyBetweenItsTwoLooks)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        reduce->setOn(reduced);
        QWidget window;
        auto* section = &showLinkSection(window);
        auto* card = section->findChild<QWidget*>(QStringLiteral("folderCard"));
        ASSERT_TRUE(card);
        std::vector<QImage> edges;
        watchChange(
            window, *executor, [&] { section->setPick(app::RepositoryPick{pickedRepository()}); },
            [&] {
                // As the window shows it, over the ground beneath.
                const QImage frame = window.grab().toImage();
                const qreal ratio = frame.devicePixelRatio();
                QImage edge(card->width(), 1, QImage::Format_ARGB32);
                for (int x = 0; x < card->width(); ++x)
                    edge.setPixelColor(x, 0, frame.pixelColor((QPointF(card->mapTo(&window, QPoint(x, 0))) * ratio).toPoint()));
                edges.push_back(edge);
            },
            reduced);
        ASSERT_GE(edges.size(), 4U);
        const QImage& from = edges.front();
        const QImage& to = edges.back();
        ASSERT_EQ(from.size(), to.size());
        ASSERT_NE(from, to);
        const auto between = [](int value, int one, int other) {
            return value >= std::min(one, other) - 2 && value <= std::max(one, other) + 2;
        };
        // Clear of the rounded corners.
        for (int x = 12; x < from.width() - 12; ++x) {
            const QColor one = from.pixelColor(x, 0);
            const QColor other = to.pixelColor(x, 0);
            for (std::size_t frame = 1; frame + 1 < edges.size(); ++frame) {
                const QColor seen = edges[frame].pixelColor(x, 0);
                ASSERT_TRUE(between(seen.red(), one.red(), other.red()) &&
                            between(seen.green(), one.green(), other.green()) &&
                            between(seen.blue(), one.blue(), other.blue()))
                    << "at " << x << ", frame " << frame << ": " << seen.name().toStdString() << " between "
                    << one.name().toStdString() << " and " << other.name().toStdString();
            }
        }
    }
}

TEST_F(RecordingMotionTest, TheLinkSectionsControlsStayUnderTheKeyboardThroughItsChanges)
{
    const app::RepositoryLinkSection::Inputs inputs{"Kestrel Vista", "KV", false, "Start recording adds ",
                                                    std::nullopt};
    app::RepositoryLinkSection section(inputs, app::RepositoryPick{}, {}, model->executor());
    section.show();
    section.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&section));
    const QPointer<QAbstractButton> disclosure = section.findChild<QAbstractButton*>(QStringLiteral("addFileYourself"));
    const QPointer<QAbstractButton> choose = section.findChild<QAbstractButton*>(QStringLiteral("chooseFolder"));
    ASSERT_TRUE(disclosure && choose);

    disclosure->setFocus(Qt::TabFocusReason);
    QTest::keyClick(disclosure, Qt::Key_Space);
    ASSERT_TRUE(section.showsManual());
    ASSERT_TRUE(disclosure) << "the disclosure pressed is the one still shown";
    EXPECT_EQ(section.findChild<QAbstractButton*>(QStringLiteral("addFileYourself")), disclosure.data());
    EXPECT_TRUE(disclosure->hasFocus());

    choose->setFocus(Qt::TabFocusReason);
    section.setPick(app::RepositoryPick{app::RepositoryPick::NotARepository{"Downloads"}});
    ASSERT_TRUE(choose);
    EXPECT_TRUE(choose->isVisible());
    EXPECT_TRUE(choose->hasFocus());
}

// The Project's key changed elsewhere writes the open file anew: the keyboard on its copy button
// goes to the new file's, not on to the folder button above.
TEST_F(RecordingMotionTest, TheLinkSectionsOpenFileWrittenForAnotherKeyKeepsTheKeyboardOnItsCopyButton)
{
    app::RepositoryLinkSection::Inputs inputs{"Kestrel Vista", "KV", false, "Start recording adds ",
                                              "This folder has no remote."};
    const RepositoryFolder folder{"/home/maya/code/kestrel", std::string("tovra/kestrel"), std::nullopt, std::nullopt};
    app::RepositoryLinkSection section(inputs, app::RepositoryPick{folder}, {}, model->executor());
    section.resize(640, 520);
    section.toggleManual();
    QApplication::processEvents();
    // The file that shows: the one it replaced is deleted later.
    const auto copyButton = [&section]() -> QWidget* {
        for (auto* file : section.findChildren<app::CommandBox*>(QStringLiteral("projectFile")))
            if (file->isVisibleTo(&section)) return file->copyButton();
        return nullptr;
    };
    ASSERT_NE(copyButton(), nullptr);
    ASSERT_TRUE(keyboardTo(*copyButton()));
    inputs.key = "KW";
    section.setInputs(inputs);
    QApplication::processEvents();
    QWidget* reached = copyButton();
    ASSERT_NE(reached, nullptr);
    EXPECT_TRUE(keyboardKeptOn(*reached, false));
}

app::RecordingSheetRow sheetRow(std::int64_t id, RecordingRowState state)
{
    ProjectSummary project;
    project.id = id;
    project.key = "KV" + std::to_string(id);
    project.name = "Kestrel Vista " + std::to_string(id);
    project.repositoryRemote = "git@github.com:tovra/kestrel-vista.git";
    return {project, std::move(state)};
}

// Seen frame by frame: a row's new state settles in where the row stands, its old detail fading
// out as the new one fades in, the rows and the checkbox below gliding to their new places.
TEST_F(RecordingMotionTest, ARowTakesItsNewStateInPlaceWithTheKeyboardOnItsButton)
{
    app::RecordThisMacSheet sheet(*model, {sheetRow(17, RecordingRowState::needsFolder()),
                                           sheetRow(18, RecordingRowState::ready("/srv/kestrel-vista")),
                                           sheetRow(19, RecordingRowState::needsFolder())});
    sheet.show();
    QApplication::processEvents();
    const auto lines = placedUnder<app::RecordingRowLine>(sheet);
    ASSERT_EQ(lines.size(), 3u);
    auto* choose = lines[1]->findChild<QAbstractButton*>(QStringLiteral("choose"));
    ASSERT_TRUE(choose);
    QApplication::setActiveWindow(&sheet);
    choose->setFocus(Qt::TabFocusReason);
    const int clonesTop = sheet.findChild<QWidget*>(QStringLiteral("newClones"))->mapTo(&sheet, QPoint()).y();

    EXPECT_EQ(watchChange(sheet, *executor, [&] { sheet.skip(18); }), std::vector<std::string>{});
    EXPECT_EQ(sheet.rows()[1].state.kind, RecordingRowState::Kind::skipped);
    EXPECT_EQ(placedUnder<app::RecordingRowLine>(sheet), lines) << "every row stays";
    EXPECT_TRUE(choose->hasFocus()) << "the keyboard stays on the row's button";
    EXPECT_LT(sheet.findChild<QWidget*>(QStringLiteral("newClones"))->mapTo(&sheet, QPoint()).y(), clonesTop)
        << "the shorter row gave back its room";

    // Under Reduce Motion it settles in on the short ease-in-out.
    reduce->setOn(true);
    sheet.skip(17);
    const auto changes = runningUnder(*lines[0]);
    ASSERT_FALSE(changes.empty());
    for (const auto& change : changes) EXPECT_EQ(change.duration, app::durationMs(app::Animation::reducedMotion()));
}

// Seen frame by frame: a row that a Skip makes shorter takes the sheet's height with it on the row's
// curve, the checkbox above the footer and the footer above the sheet's edge standing as far apart
// on every frame, with no band left empty between them; under Reduce Motion the same, at once.
TEST_F(RecordingMotionTest, TheSheetsHeightFollowsARowThatASkipMakesShorter)
{
    using namespace std::chrono_literals;
    for (const bool reduced : {false, true}) {
        reduce->setOn(reduced);
        app::RecordThisMacSheet sheet(*model, {sheetRow(17, RecordingRowState::needsFolder()),
                                               sheetRow(18, RecordingRowState::needsFolder())});
        sheet.show();
        for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
        auto* clones = sheet.findChild<QWidget*>(QStringLiteral("newClones"));
        auto* done = sheet.findChild<QWidget*>(QStringLiteral("done"));
        ASSERT_TRUE(clones && done);
        // The room between the checkbox and the footer, and between the footer and the sheet's edge.
        const auto gaps = [&] {
            const double doneTop = drawnTopIn(*done, sheet);
            return std::pair{doneTop - drawnTopIn(*clones, sheet) - clones->height(),
                             sheet.height() - doneTop - done->height()};
        };
        const auto atRest = gaps();
        const int was = sheet.height();
        AnimationClock animations{*executor};
        sheet.skip(17);
        std::vector<double> heights;
        for (int frame = 0; frame <= 30; ++frame) {
            if (frame > 0) playFrame(*executor, animations, 16ms);
            heights.push_back(sheet.height());
            const auto [above, below] = gaps();
            EXPECT_NEAR(above, atRest.first, 1.0) << reduced << " frame " << frame;
            EXPECT_NEAR(below, atRest.second, 1.0) << reduced << " frame " << frame;
        }
        EXPECT_LT(heights.back(), was) << reduced;
        // Under Reduce Motion nothing glides: the sheet takes its height at once.
        if (!reduced) {
            EXPECT_EQ(heights.front(), was) << "it starts at the height it was drawn";
            EXPECT_TRUE(glidesAlong(heights));
        }
        EXPECT_EQ(sheet.height(), sheet.sizeHint().height()) << reduced << ": no room beyond what it shows";
    }
}

// Seen frame by frame: a run's outcome settles into the rows and the note under the checkbox
// makes its room as it fades in, the footer gliding down.
TEST_F(RecordingMotionTest, ARunsOutcomeAndItsNoteSettleIn)
{
    answerManualOutcomeFailedTemplate();
    app::RecordThisMacSheet sheet(*model, {sheetRow(17, RecordingRowState::ready("/srv/kestrel-vista")),
                                           sheetRow(18, RecordingRowState::needsFolder())});
    sheet.show();
    QApplication::processEvents();
    auto* note = sheet.findChild<QWidget*>(QStringLiteral("newClonesNote"));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(watchChange(sheet, *executor,
                          [&] {
                              sheet.done();
                              run();
                          }),
              std::vector<std::string>{});
    EXPECT_EQ(sheet.rows()[0].state.kind, RecordingRowState::Kind::manual);
    ASSERT_TRUE(sheet.newClonesNote().has_value());
    EXPECT_TRUE(note->isVisible());
}

// Under Reduce Motion a row whose new state is taller takes its room at once while the sheet waits
// at its height, and the icon and words of the state it leaves fade where they stood: none of it is
// drawn a few points off its place, where the sheet's waiting height squeezed the row on the way.
TEST_F(RecordingMotionTest, UnderReduceMotionARowsOldStateFadesWhereItStoodAsTheRowGrows)
{
    reduce->setOn(true);
    panelAnswers = {app::FolderPickResult{readFolder(gitRepository("kv", std::string("git@github.com:tovra/kv.git")))}};
    app::RecordThisMacSheet sheet(*model, {sheetRow(17, RecordingRowState::needsFolder()),
                                           sheetRow(18, RecordingRowState::problem("Downloads isn't a git repository.")),
                                           sheetRow(19, RecordingRowState::needsFolder())});
    sheet.show();
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    const int was = sheet.height();

    EXPECT_EQ(watchChange(sheet, *executor, [&] { sheet.choose(18); run(); }, {}, true), std::vector<std::string>{});
    EXPECT_EQ(sheet.rows()[1].state.kind, RecordingRowState::Kind::ready);
    EXPECT_GT(sheet.height(), was) << "the taller row took the sheet's height with it";
}


// Under Reduce Motion a run's outcome settles into several rows and the note under the checkbox
// at once: a row below one whose height changed takes its new place as the change is made, and
// what its own old state showed fades where it was drawn, not carried with the row by the change
// made above it first.
TEST_F(RecordingMotionTest, UnderReduceMotionARunsOutcomeFadesEachRowsOldStateWhereItWasDrawn)
{
    reduce->setOn(true);
    answerManualOutcomeFailedTemplate();
    app::RecordThisMacSheet sheet(*model, {sheetRow(17, RecordingRowState::ready("/srv/kestrel-vista")),
                                           sheetRow(18, RecordingRowState::needsFolder()),
                                           sheetRow(19, RecordingRowState::ready("/srv/birch"))});
    sheet.show();
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    EXPECT_EQ(watchChange(sheet, *executor, [&] { sheet.done(); run(); }, {}, true), std::vector<std::string>{});
    EXPECT_EQ(sheet.rows()[0].state.kind, RecordingRowState::Kind::manual);
    EXPECT_EQ(sheet.rows()[2].state.kind, RecordingRowState::Kind::manual);
    EXPECT_TRUE(sheet.newClonesNote().has_value());
}

} // namespace
} // namespace kestrove::test
