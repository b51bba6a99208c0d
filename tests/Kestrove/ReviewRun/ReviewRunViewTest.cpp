#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Decisions/DecisionDetail.h"
#include "Kestrove/ReviewRun/KeyedLabel.h"
#include "Kestrove/ReviewRun/ReviewRunEnd.h"
#include "Kestrove/ReviewRun/ReviewRunEntry.h"
#include "Kestrove/ReviewRun/ReviewRunKeys.h"
#include "Kestrove/ReviewRun/ReviewRunRoute.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Controls/TextFade.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "Kestrove/ReviewRun/ReviewRunStopPage.h"
#include "Kestrove/TaskPage/CriteriaList.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "Kestrove/ReviewRun/ReviewRunView.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/ReviewRun/ReviewRunTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Controls/LaidOverBar.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <QLabel>

#include <functional>
#include <memory>
#include <set>

namespace kestrove::test {
namespace {

using app::ReviewRunView;


// A window's ground drawn from the tokens of its appearance, as a page shows it.
class GroundWidget final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), app::resolve(Tokens::Palette::canvas, *this)); }
};

class ReviewRunViewTest : public ReviewRunModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window;
    ReviewRunView* view = nullptr;

    void TearDown() override
    {
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReviewRunModelTest::TearDown();
    }
    void showView()
    {
        window = std::make_unique<QWidget>();
        window->resize(1280, 820);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        view = new ReviewRunView(*model, window.get());
        column->addWidget(view);
        window->show();
        QApplication::setActiveWindow(window.get());
        run();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QApplication::sendEvent(target, &event);
        run();
    }
    // The reviews a and b approved one after the other: the end page's finish plays.
    void approveTwoToTheFinish()
    {
        loaded({reviewTask(1, inReview()), reviewTask(2, inReview())});
        runOver({item("a", InboxKind::review, 1), item("b", InboxKind::review, 2)});
        showView();
        press(Qt::Key_Return, Qt::ControlModifier);
        press(Qt::Key_Return, Qt::ControlModifier);
    }
    app::ReviewRunStopPage* page() const { return dynamic_cast<app::ReviewRunStopPage*>(view->stop()); }
    // A verdict from the keyboard on the first of these stops, the keyboard in its note: what the
    // screen reader is told as the next one takes its place.
    std::vector<QObject*> approveFirstOf(const std::vector<InboxItem>& items)
    {
        loaded({reviewTask(1, inReview()), reviewTask(2, inReview())});
        runOver(items);
        showView();
        if (!page() || !page()->noteField()->hasFocus()) ADD_FAILURE() << "the keyboard is not in the first stop's note";
        return focusToldWhile([&] { press(Qt::Key_Return, Qt::ControlModifier); });
    }
    // The reviews a, b and c, their Tasks loaded.
    void startThree()
    {
        loaded({reviewTask(1, inReview()), reviewTask(2, inReview()), reviewTask(3, inReview())});
        runOver({item("a", InboxKind::review, 1), item("b", InboxKind::review, 2), item("c", InboxKind::review, 3)});
    }
};

TEST_F(ReviewRunViewTest, TheRouteKeepsItsRowsAndItsHighlightGlidesToTheNextStop)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    startThree();
    showView();
    QApplication::sendPostedEvents();
    auto* route = view->route();
    const auto rows = route->rows();
    ASSERT_EQ(rows.size(), 3u);
    QWidget* highlight = route->highlight();
    ASSERT_TRUE(highlight->isVisibleTo(route));
    EXPECT_EQ(highlight->geometry(), rows[0]->geometry());
    // A row laid out again after the highlight came (taller words) takes the highlight along.
    rows[0]->setMinimumHeight(rows[0]->height() + 20);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(highlight->geometry(), rows[0]->geometry());
    rows[0]->setMinimumHeight(0);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    press(Qt::Key_Right);
    QApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(route->rows(), rows) << "the rows are kept";
    EXPECT_EQ(route->currentRow(), rows[1]);
    EXPECT_EQ(highlight->geometry(), rows[1]->geometry()) << "it ends on the new row";
    EXPECT_EQ(lookChangeDurations(*highlight), std::vector{app::durationMs(app::Animation::measured())})
        << "it glides inside the switch of stops";
    stepMotions(*route, 0);
    const double travel = rows[0]->geometry().top() - rows[1]->geometry().top();
    EXPECT_NEAR(app::motionLookOf(*highlight).offset.y(), travel, 0.5) << "it starts from the old row";
    stepMotions(*route, 1);
    EXPECT_EQ(app::motionLookOf(*highlight), app::MotionLook{});
}

// The run's page arrives with the route's header fading and rising in, under Reduce Motion only
// fading; the stops that follow leave it standing.
TEST_F(ReviewRunViewTest, TheRoutesHeaderRisesInOnceAsTheRunArrives)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "with motion");
        AnimationClock animations{*executor};
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        startThree();
        showView();
        QWidget* header = view->route()->header();
        const app::MotionLook first = app::motionLookOf(*header);
        EXPECT_EQ(first.opacity, 0) << "it is not there as the page comes";
        EXPECT_EQ(first.offset, QPointF(0, reduced ? 0 : 6));
        bool between = false;
        for (int frame = 0; frame < 40; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            const app::MotionLook look = app::motionLookOf(*header);
            between = between || (look.opacity > 0 && look.opacity < 1);
            EXPECT_EQ(look.offset.x(), 0);
            if (reduced) EXPECT_EQ(look.offset.y(), 0) << "frame " << frame;
        }
        EXPECT_TRUE(between) << "it is seen on its way in";
        EXPECT_EQ(app::motionLookOf(*header), app::MotionLook{});
        press(Qt::Key_Right);
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        EXPECT_EQ(app::motionLookOf(*header), app::MotionLook{}) << "a stop that follows leaves it standing";
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The route's words change inside the switch of stops: its heading as a stop is skipped, a row's
// state line as its stop is approved, each cross-fading from the old words to the new on the
// switch's curve; under Reduce Motion, which leaves that switch unanimated, at once.
TEST_F(ReviewRunViewTest, TheRoutesWordsCrossFadeAsTheRunMovesOn)
{
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<QLabel*()> words;
        const char* becomes;
    } cases[] = {
        {"the heading, on a skip", [this] { view->keys()->skipButton()->click(); },
         [this] { return view->route()->findChild<QLabel*>(QStringLiteral("routeHeading")); }, "One to go"},
        {"a row's state line, on an approval", [this] { press(Qt::Key_Return, Qt::ControlModifier); },
         [this] { return view->route()->rows().front()->findChild<QLabel*>(QStringLiteral("routeState")); },
         "Approved"},
    };
    for (const bool reduced : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reduced ? " under Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            startThree();
            showView();
            QApplication::sendPostedEvents();
            QLabel* words = c.words();
            ASSERT_NE(words, nullptr);
            const QString was = words->text();
            c.act();
            run();
            EXPECT_EQ(words->text(), QString::fromUtf8(c.becomes));
            const QPointer<QWidget> fading = app::fadingTextOf(*words);
            EXPECT_EQ(fading != nullptr, !reduced) << "the words " << was.toStdString() << " fade out";
            EXPECT_EQ(lookChangeDurations(*words),
                      reduced ? std::vector<int>{} : std::vector{app::durationMs(app::Animation::measured())})
                << "as the new ones fade in on the switch's curve";
            stepMotions(*view, 1);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(fading.isNull()) << "gone at its end";
            EXPECT_EQ(app::motionLookOf(*words), app::MotionLook{});
            window.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// The route and the stop let the ground they stand on show through, in whatever appearance it is
// drawn: filled from the palette, they would stand out as a sheet of the application's canvas.
// The route, a stop and the run's end each keep their words where they stand as their scroll bar comes
// or goes, the bar lying over their trailing margin.
TEST_F(ReviewRunViewTest, AScrollBarThatComesOrGoesLeavesThePagesInPlace)
{
    const auto scrollOf = [](QWidget* page) { return page ? page->findChild<QScrollArea*>() : nullptr; };
    const auto column = [](QScrollArea* scroll) { return scroll->widget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly); };
    startThree();
    showView();
    auto* route = window->findChild<app::ReviewRunRoute*>();
    ASSERT_NE(route, nullptr);
    {
        SCOPED_TRACE("the route");
        expectBarComesAndGoesInPlace(*route, route->findChild<QWidget*>(QStringLiteral("routeRow")));
    }
    QScrollArea* stop = scrollOf(page());
    ASSERT_NE(stop, nullptr);
    {
        SCOPED_TRACE("a stop");
        window->resize(1000, 820);
        expectBarComesAndGoesInPlace(*stop, column(stop));
    }
    window.reset();
    approveTwoToTheFinish();
    QScrollArea* end = scrollOf(view->end());
    ASSERT_NE(end, nullptr);
    SCOPED_TRACE("the end");
    window->resize(1000, 820);
    expectBarComesAndGoesInPlace(*end, column(end));
}

TEST_F(ReviewRunViewTest, TheRouteAndTheStopShowTheGroundTheyStandOn)
{
    startThree();
    showView();
    ASSERT_NE(page(), nullptr);
    auto* ground = new GroundWidget(window.get());
    ground->lower();
    ground->show();
    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        app::forceAppearance(*window, appearance);
        ground->setGeometry(window->rect());
        run();
        const QImage shown = window->grab().toImage();
        const QColor canvas = app::resolve(Tokens::Palette::canvas, *window);
        // Corners of each pane that hold nothing of their own.
        for (QWidget* pane : {static_cast<QWidget*>(view->route()->viewport()),
                              page()->findChild<QScrollArea*>(QStringLiteral("stopScroll"))->viewport()}) {
            const QPoint corner = pane->mapTo(window.get(), QPoint(4, 4));
            EXPECT_EQ(shown.pixelColor(corner * shown.devicePixelRatio()).name(), canvas.name())
                << pane->parentWidget()->objectName().toStdString();
        }
    }
}

// The highlight's geometry is matched from row to row: moving to a taller row, it grows on the
// curve it slides on.
TEST_F(ReviewRunViewTest, TheHighlightTakesTheNextRowsHeightAsItGlides)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    startThree();
    showView();
    QApplication::sendPostedEvents();
    auto* route = view->route();
    const auto rows = route->rows();
    ASSERT_EQ(rows.size(), 3u);
    rows[1]->setMinimumHeight(rows[1]->height() + 24);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* highlight = route->highlight();
    const int from = rows[0]->height();
    const int to = rows[1]->height();
    ASSERT_GT(to, from);

    press(Qt::Key_Right);
    QApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    stepMotions(*route, 0);
    EXPECT_EQ(highlight->height(), from) << "it starts as tall as the row it leaves";
    stepMotions(*route, 0.5);
    EXPECT_GT(highlight->height(), from);
    EXPECT_LT(highlight->height(), to);
    stepMotions(*route, 1);
    EXPECT_EQ(highlight->geometry(), rows[1]->geometry());
    EXPECT_EQ(app::motionLookOf(*highlight), app::MotionLook{});
}

TEST_F(ReviewRunViewTest, ARunGoesFromItsFirstStopToItsEndAndIsLeft)
{
    startThree();
    showView();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->key(), "a");
    // The page is one region named for the run, its route and stop read inside it.
    const AccessibleRead region = accessibleRead(*view);
    EXPECT_EQ(region.role, QAccessible::Grouping);
    EXPECT_EQ(region.name, "Review run");
    EXPECT_GT(region.children, 0);
    EXPECT_EQ(accessibleRead(*view->route()).name, "1 of 3") << "the route says where the run is, not its name again";
    // A keyed button says its keys once, as its shortcut below, never its glyphs and not again
    // in its description, which a screen reader says before the shortcut.
    const auto said = [](QWidget* button) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
        return (read->text(QAccessible::Name) + QStringLiteral(" / ") + read->text(QAccessible::Description)).toStdString();
    };
    EXPECT_EQ(said(page()->approveButton()), "Approve / ");
    EXPECT_EQ(said(page()->sendBackButton()), "Send back / ");
    ASSERT_NE(view->keys(), nullptr);
    // Each button tells the key the window binds to it, as a screen reader hears a shortcut: the
    // key binding of its press.
    const auto key = [](QWidget* button) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
        const QStringList bound = read->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        return bound.join(QLatin1Char(';')).toStdString();
    };
    EXPECT_EQ(key(page()->approveButton()), "Ctrl+Enter");
    EXPECT_EQ(key(page()->sendBackButton()), "Ctrl+Backspace");
    EXPECT_EQ(key(view->keys()->skipButton()), "Right");
    EXPECT_EQ(key(view->keys()->undoButton()), "Ctrl+Z");
    EXPECT_EQ(key(view->keys()->openButton()), "Ctrl+O");
    EXPECT_EQ(key(view->keys()->leaveButton()), "Esc");
    EXPECT_FALSE(view->keys()->undoButton()->isEnabled()) << "nothing to take back yet";
    EXPECT_EQ(view->route()->content().place, "1 of 3");
    ASSERT_NE(view->route()->currentRow(), nullptr);
    auto* evidence = page()->findChild<QWidget*>(QStringLiteral("evidenceRow"));
    ASSERT_NE(evidence, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(evidence)->childCount(), 0) << "name and value are read together";

    press(Qt::Key_Right);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->key(), "b");
    EXPECT_TRUE(view->keys()->undoButton()->isEnabled()) << "a skip enters the trail";
    // The place rolls to its new number inside the switch of stops.
    auto* place = view->route()->findChild<app::RollingLabel*>(QStringLiteral("routePlace"));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->text(), "2 of 3");
    EXPECT_EQ(place->leavingText(), "1 of 3");
    EXPECT_EQ(runningDurations(*place), std::vector<int>{220});
    stepMotions(*place, 1);
    EXPECT_EQ(place->leavingText(), "");
    view->keys()->skipButton()->click();
    run();
    EXPECT_EQ(page()->key(), "c");
    QPointer<app::ReviewRunKeys> bar = view->keys();
    QApplication::sendPostedEvents();
    QWidget* area = view->stop()->parentWidget();
    const int areaBefore = area->height();
    const int whole = area->parentWidget()->height();
    page()->approveButton()->click();
    run();
    ASSERT_NE(view->end(), nullptr);
    EXPECT_EQ(view->keys(), nullptr) << "the key bar goes with the last stop";
    // It fades where it stood inside the switch, while the stop's area takes its room on the same curve.
    QPointer<QWidget> going = leavingPicture(*view);
    ASSERT_TRUE(going);
    EXPECT_EQ(runningDurations(*going), std::vector<int>{220});
    stepMotions(*view, 0);
    EXPECT_EQ(area->height(), areaBefore);
    stepMotions(*view, 0.3);
    EXPECT_GT(area->height(), areaBefore);
    EXPECT_LT(area->height(), whole);
    EXPECT_GT(app::motionLookOf(*going).opacity, 0);
    EXPECT_TRUE(goneAfterMotions(*view, going));
    EXPECT_EQ(area->height(), whole);
    EXPECT_TRUE(!bar || !bar->isVisibleTo(view));
    EXPECT_EQ(view->route()->currentRow(), nullptr);
    EXPECT_EQ(view->route()->content().place, "3 of 3");
    EXPECT_EQ(view->end()->sign().lines[1], "One settled.");
    EXPECT_TRUE(app::isDefaultAction(*view->end()->backButton())) << "Return goes back to the brief";
    // Their keys are their shortcuts, not said again as descriptions.
    EXPECT_EQ(said(view->end()->backButton()), "Back to the brief / ");
    EXPECT_EQ(said(view->end()->undoButton()), "Undo the last one / ");
    EXPECT_EQ(key(view->end()->backButton()), "Enter");
    EXPECT_EQ(key(view->end()->undoButton()), "Ctrl+Z");
    const auto* statement = view->end()->findChild<QWidget*>(QStringLiteral("statement"));
    const auto* wayOn = view->end()->findChild<QWidget*>(QStringLiteral("wayOn"));
    ASSERT_TRUE(statement && wayOn);
    auto* readStatement = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(statement));
    EXPECT_EQ(readStatement->role(), QAccessible::Heading);
    EXPECT_TRUE(readStatement->text(QAccessible::Name).contains(QStringLiteral("One settled.")));
    // 32 below where the lines end: the box keeps the 12 points a word rises through under them.
    EXPECT_EQ(wayOn->geometry().top() - statement->geometry().bottom() - 1 + 12, 32);

    press(Qt::Key_Escape);
    EXPECT_EQ(model->reviewRun(), nullptr);
    EXPECT_EQ(model->focusedInboxKey(), std::nullopt) << "the end page has no current stop to focus";
}

// The verdict moves the Task on in the store while the stop it was given on fades out: the page
// that leaves keeps showing what it showed, not a body made anew under the fade.
TEST_F(ReviewRunViewTest, TheLastStopFadesOutAsItStoodWhileItsTaskMovesOn)
{
    loaded({reviewTask(1, inReview())});
    runOver({item("a", InboxKind::review, 1)});
    showView();
    QPointer<app::ReviewRunStopPage> leaving(page());
    ASSERT_TRUE(leaving);
    QPointer<QWidget> when(leaving->findChild<QWidget*>(QStringLiteral("when")));
    ASSERT_TRUE(when);
    bool keptWhileLeaving = true;
    const auto found = watchChange(*window, *executor, [&] { press(Qt::Key_Return, Qt::ControlModifier); }, [&] {
        if (leaving && !when) keptWhileLeaving = false;
    });
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_NE(view->end(), nullptr);
    EXPECT_TRUE(keptWhileLeaving);
    EXPECT_TRUE(leaving.isNull());
}

TEST_F(ReviewRunViewTest, UnderReduceMotionTheSwitchOfStopsMovesThePlaceHighlightAndKeyBarAtOnce)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    startThree();
    showView();
    QApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    press(Qt::Key_Right);
    QApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* highlight = view->route()->highlight();
    EXPECT_EQ(highlight->geometry(), view->route()->currentRow()->geometry());
    EXPECT_EQ(app::motionLookOf(*highlight), app::MotionLook{});
    EXPECT_TRUE(lookChangeDurations(*highlight).empty());
    auto* place = view->route()->findChild<app::RollingLabel*>(QStringLiteral("routePlace"));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->text(), "2 of 3");
    EXPECT_EQ(place->leavingText(), "");
    EXPECT_TRUE(runningDurations(*place).empty());
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(app::motionLookOf(*page()), app::MotionLook{}) << "the new stop stands at once";
    EXPECT_TRUE(lookChangeDurations(*page()).empty());

    view->keys()->skipButton()->click();
    run();
    QPointer<app::ReviewRunKeys> bar = view->keys();
    std::vector<app::MotionLook> end;
    watchChange(
        *window, *executor, [&] { page()->approveButton()->click(); },
        [&] {
            if (view->end()) end.push_back(app::motionLookOf(*view->end()));
        },
        true);
    ASSERT_NE(view->end(), nullptr);
    EXPECT_TRUE(!bar || !bar->isVisibleTo(view)) << "the bar goes with the stop";
    // The end page fades in on its own quick curve, not the stand-in ease-in-out: in its first
    // frame it is well on its way, and it does not rise.
    const auto shows = std::ranges::find_if(end, [](const app::MotionLook& look) { return look.opacity > 0; });
    ASSERT_NE(shows, end.end());
    EXPECT_GT(shows->opacity, 0.3) << testing::PrintToString(end);
    EXPECT_LT(shows->opacity, 1);
    for (const auto& look : end) EXPECT_EQ(look.offset, QPointF());
    EXPECT_EQ(end.back(), app::MotionLook{});
}

// Under Reduce Motion the highlight takes the new stop's row in the frame the switch is made, the
// frame the leaving stop starts its fade, and stands there.
TEST_F(ReviewRunViewTest, UnderReduceMotionTheHighlightTakesTheNewStopAsTheSwitchIsMade)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    startThree();
    showView();
    QApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    auto* route = view->route();
    const auto rows = route->rows();
    ASSERT_EQ(rows.size(), 3u);
    QWidget* highlight = route->highlight();
    std::vector<QRect> drawn;
    std::vector<std::string> inTheRoute;
    QRect atChange;
    for (const auto& finding : watchChange(
             *window, *executor,
             [&] {
                 app::skipReviewRunStop(*model);
                 // Before the event loop has its turn, as the frame with the change is drawn.
                 atChange = highlight->geometry();
             },
             [&] { drawn.push_back(QRect(app::LayoutMotion::drawnAt(*highlight).toPoint(), highlight->size())); }, true))
        if (finding.find("reviewRunRoute") != std::string::npos) inTheRoute.push_back(finding);
    EXPECT_EQ(inTheRoute, std::vector<std::string>{});
    ASSERT_GE(drawn.size(), 3u);
    const QRect first(app::LayoutMotion::drawnAt(*rows[0]).toPoint(), rows[0]->size());
    const QRect next(app::LayoutMotion::drawnAt(*rows[1]).toPoint(), rows[1]->size());
    EXPECT_EQ(atChange, rows[1]->geometry()) << "it moves as the change is made";
    EXPECT_EQ(drawn.front(), first);
    for (std::size_t at = 1; at < drawn.size(); ++at) EXPECT_EQ(drawn[at], next) << "frame " << at;
}

// Under Reduce Motion the stops switch unanimated, but nothing of the key bar is there or gone in
// one frame: the hint of a stop of another kind fades in at its place, and the bar fades out in
// place with the last stop, its room given back once it has faded, the stop's area then taking it
// in one step. Nothing of the bar moves meanwhile.
TEST_F(ReviewRunViewTest, UnderReduceMotionTheKeyBarAndItsHintFadeInPlace)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    loaded({reviewTask(1, inReview())});
    runOver({item("a", InboxKind::review, 1), item("q", InboxKind::decisionRequest, 4)});
    showView();
    QCoreApplication::processEvents();
    const auto inTheBar = [](const std::vector<std::string>& found) {
        std::vector<std::string> bar;
        for (const auto& finding : found)
            if (finding.find("ReviewRunKeys") != std::string::npos) bar.push_back(finding);
        return bar;
    };
    std::vector<double> hintOpacity;
    QPointer<QWidget> hint;
    EXPECT_EQ(inTheBar(watchChange(
                  *window, *executor, [&] { press(Qt::Key_Right); },
                  [&] {
                      if (!hint && view->keys()) hint = view->keys()->note();
                      if (hint) hintOpacity.push_back(drawnOpacity(*hint));
                  },
                  true)),
              std::vector<std::string>{});
    ASSERT_TRUE(hint);
    EXPECT_TRUE(std::ranges::any_of(hintOpacity, [](double o) { return o > 0.1 && o < 0.9; }))
        << "the hint fades in " << testing::PrintToString(hintOpacity);
    EXPECT_EQ(hintOpacity.back(), 1);

    QPointer<QWidget> bar = view->keys();
    ASSERT_TRUE(bar);
    QWidget* content = bar->parentWidget();
    const QPoint barAt = bar->mapTo(content, QPoint());
    std::vector<double> barOpacity;
    std::vector<int> area;
    EXPECT_EQ(inTheBar(watchChange(
                  *window, *executor, [&] { press(Qt::Key_Right); },
                  [&] {
                      area.push_back(view->stop()->parentWidget()->height());
                      if (QWidget* picture = seenLeavingPicture(*content)) {
                          EXPECT_EQ(picture->mapTo(content, QPoint()), barAt) << "it fades where it stood";
                          barOpacity.push_back(drawnOpacity(*picture));
                      }
                  },
                  true)),
              std::vector<std::string>{});
    ASSERT_NE(view->end(), nullptr);
    EXPECT_TRUE(!bar || !bar->isVisibleTo(view)) << "the bar goes with the stop";
    EXPECT_TRUE(std::ranges::any_of(barOpacity, [](double o) { return o > 0.1 && o < 0.9; }))
        << "the bar fades out " << testing::PrintToString(barOpacity);
    EXPECT_EQ(area.back(), content->height()) << "its room given back";
    std::vector<int> sizes{area.front()};
    for (const int height : area)
        if (height != sizes.back()) sizes.push_back(height);
    EXPECT_EQ(sizes.size(), 2u) << "in one step " << testing::PrintToString(area);
}

TEST_F(ReviewRunViewTest, AVerdictTheServerRefusesComesBackWithItsNoteAndTheQueueGoesOn)
{
    startThree();
    showView();
    QTest::keyClicks(page()->noteField(), "Needs a retry path");
    ASSERT_EQ(session().notes.at("a"), "Needs a retry path");
    press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(page()->key(), "b");
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(page()->key(), "c");
    // One action talks to the server at a time, in the order the verdicts were taken.
    EXPECT_EQ(held(), (std::vector<std::string>{"POST tasks/1/human_updates"}));
    answerWrites(422);
    answerHeldReads();
    EXPECT_EQ(page()->key(), "a") << "the refused stop is current again";
    EXPECT_EQ(page()->noteField()->toPlainText(), "Needs a retry path");
    EXPECT_EQ(session().returns, 1);
    EXPECT_TRUE(session().wentBack);
    EXPECT_FALSE(session().ledger->leaving.contains("a"));
    EXPECT_EQ(session().run.stops[1].verdict, ReviewRunVerdict::approved);
    EXPECT_EQ(held(), (std::vector<std::string>{"PUT tasks/2/stage"})) << "the next verdict goes out after it";
    answerWrites();
    answerHeldReads();
    EXPECT_EQ(session().ledger->landed.at("b"), ReviewRunVerdict::approved);
}

class ReviewRunHighlightTest : public ReviewRunViewTest, public ::testing::WithParamInterface<bool> {};

// The current row's highlight goes and comes with the stop page it belongs to: it fades out as the
// last verdict opens the end page, and in again as a take-back leaves it, under Reduce Motion too.
TEST_P(ReviewRunHighlightTest, TheHighlightFadesOutToTheEndAndInOnATakeBack)
{
    app::ManualReduceMotion reduce(GetParam(), QApplication::instance());
    AnimationClock animations{*executor};
    loaded({reviewTask(1, inReview())});
    runOver({item("a", InboxKind::review, 1)});
    showView();
    QCoreApplication::processEvents();
    QWidget* highlight = view->route()->highlight();
    ASSERT_TRUE(highlight->isVisibleTo(view->route()));

    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_NE(view->end(), nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(highlight->isVisible()) << "it fades out instead of going at once";
    stepLookChanges(*highlight, 0.5);
    const double midway = app::motionLookOf(*highlight).opacity;
    EXPECT_TRUE(midway > 0 && midway < 1) << midway;
    stepLookChanges(*highlight, 1);
    EXPECT_FALSE(highlight->isVisible());

    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(page(), nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(highlight->isVisible());
    EXPECT_EQ(highlight->geometry(), view->route()->currentRow()->geometry());
    stepLookChanges(*highlight, 0);
    EXPECT_LT(app::motionLookOf(*highlight).opacity, 0.1) << "it fades in instead of standing whole at once";
    stepLookChanges(*highlight, 1);
    EXPECT_EQ(app::motionLookOf(*highlight), app::MotionLook{});
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, ReviewRunHighlightTest, ::testing::Bool());

TEST_F(ReviewRunViewTest, TakingBackAVerdictThatLandedMovesTheTaskBackToItsReviewStage)
{
    loaded({reviewTask(1, inReview())});
    runOver({item("a", InboxKind::review, 1)});
    showView();
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_NE(view->end(), nullptr);
    answerWrites();
    answerHeldReads();
    ASSERT_TRUE(session().ledger->landed.contains("a"));
    EXPECT_EQ(session().ledger->reviewStages.at("a"), secondReviewStage);

    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(page(), nullptr) << "the take-back reopens the stop";
    EXPECT_TRUE(session().wentBack);
    EXPECT_EQ(held(), (std::vector<std::string>{"PUT tasks/1/stage"}));
    const auto request = transport->heldRequest(HTTPMethod::put, "tasks/1/stage");
    ASSERT_TRUE(request);
    EXPECT_NE(request->body.value_or("").find(std::to_string(secondReviewStage)), std::string::npos);
    answerWrites();
    answerHeldReads();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"HB-1 waits on you again."}));
    EXPECT_FALSE(session().ledger->landed.contains("a"));

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(toastTexts().back(), "Nothing to take back in this run.");
}

TEST_F(ReviewRunViewTest, TakingBackFailsOnTheServerAndTheVerdictStays)
{
    loaded({reviewTask(1, reviewProject().stages[0], ReadinessStatus::approved)});
    runOver({item("a", InboxKind::readinessReassessment, 1), item("b", InboxKind::readinessReassessment, 2)});
    showView();
    press(Qt::Key_Return, Qt::ControlModifier);
    answerWrites();
    answerHeldReads();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page()->key(), "a");
    answerWrites(422);
    answerHeldReads();
    EXPECT_EQ(session().run.stops[0].verdict, ReviewRunVerdict::approved) << "the stop gets its verdict back";
    EXPECT_EQ(session().run.trail, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(session().wentBack);
}

TEST_F(ReviewRunViewTest, KeysWaitForTheNoteTheSheetsAndTheirOwnWindow)
{
    startThree();
    showView();
    ASSERT_TRUE(page()->noteField()->hasFocus());
    EXPECT_EQ(model->reviewRunNoteCursor(), std::optional<std::string>("a"));
    QTest::keyClicks(page()->noteField(), "x");
    press(Qt::Key_Escape);
    ASSERT_NE(model->reviewRun(), nullptr) << "Escape edits a note that holds text";
    press(Qt::Key_Right);
    EXPECT_EQ(page()->key(), "a");
    page()->noteField()->clear();
    run();

    model->setIsCommandBarPresented(true);
    press(Qt::Key_Right);
    EXPECT_EQ(page()->key(), "a") << "the command bar keeps the keys";
    model->setIsCommandBarPresented(false);

    // A key of another window is never the run's.
    QWidget other;
    other.show();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&other, &right);
    run();
    EXPECT_EQ(page()->key(), "a");

    press(Qt::Key_Right, Qt::NoModifier, true);
    EXPECT_EQ(page()->key(), "a") << "a held key's repeats are swallowed";
    press(Qt::Key_Right);
    EXPECT_EQ(page()->key(), "b");
    press(Qt::Key_Escape);
    EXPECT_EQ(model->reviewRun(), nullptr) << "Escape in an empty note leaves";
    EXPECT_EQ(model->focusedInboxKey(), std::optional<std::string>("b"));
}

TEST_F(ReviewRunViewTest, ARefusedSendBackWarnsUntilTheFirstCharacter)
{
    startThree();
    showView();
    page()->sendBackButton()->click();
    run();
    EXPECT_EQ(page()->key(), "a");
    EXPECT_TRUE(page()->warns());
    EXPECT_EQ(page()->content().hint, "A note is needed to send it back.");
    // Either way the outline turns on the quick animation, the form that comes fading in as the
    // one it replaces fades out where it stood.
    const auto turns = [this](QWidget& coming, double from) {
        EXPECT_TRUE(coming.isVisibleTo(page()));
        EXPECT_EQ(app::motionLookOf(coming).opacity, 0);
        EXPECT_EQ(page()->warningLevel(), from);
        stepMotions(*page(), 0.5);
        EXPECT_GT(page()->warningLevel(), 0);
        EXPECT_LT(page()->warningLevel(), 1);
        QWidget* going = leavingPicture(*page());
        ASSERT_NE(going, nullptr);
        EXPECT_GT(app::motionLookOf(*going).opacity, 0);
        EXPECT_LT(app::motionLookOf(*going).opacity, 1);
        EXPECT_GT(app::motionLookOf(coming).opacity, 0);
        stepMotions(*page(), 1);
        EXPECT_EQ(page()->warningLevel(), 1 - from);
        EXPECT_EQ(app::motionLookOf(coming), app::MotionLook{});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(leavingPicture(*page()), nullptr);
    };
    auto* warning = page()->findChild<QWidget*>(QStringLiteral("hintWarning"));
    auto* sentence = page()->findChild<QWidget*>(QStringLiteral("hint"));
    ASSERT_TRUE(warning && sentence);
    EXPECT_FALSE(sentence->isVisibleTo(page()));
    turns(*warning, 0);
    QTest::keyClicks(page()->noteField(), " ");
    EXPECT_FALSE(page()->warns()) << "a space is enough to clear the warning";
    EXPECT_EQ(session().noteNeeded, std::nullopt);
    EXPECT_FALSE(warning->isVisibleTo(page()));
    turns(*sentence, 1);
}

TEST_F(ReviewRunViewTest, TheWarningFadesInAtItsPlaceAndNoHintMovesAsideForItsSymbol)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    startThree();
    showView();
    QApplication::sendPostedEvents();
    std::vector<std::string> hints;
    for (const auto& finding : watchChange(*window, *executor, [&] {
             page()->sendBackButton()->click();
             run();
         }))
        if (finding.find("#hint") != std::string::npos) hints.push_back(finding);
    EXPECT_EQ(hints, std::vector<std::string>{});
    auto* text = page()->findChild<QLabel*>(QStringLiteral("hintWarningText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisibleTo(page()));
    EXPECT_EQ(text->text(), QStringLiteral("A note is needed to send it back."));
    EXPECT_FALSE(page()->findChild<QLabel*>(QStringLiteral("hint"))->isVisibleTo(page()));
    QTest::keyClicks(page()->noteField(), "x");
    EXPECT_FALSE(text->isVisibleTo(page())) << "the first character turns it back, its picture fading";
    EXPECT_TRUE(page()->findChild<QLabel*>(QStringLiteral("hint"))->isVisibleTo(page()));
}

// A send-back refused for want of a note is pressed with the keyboard in the note already, where
// no focus moves: the warning that takes the hint's place is told, each time it comes.
TEST_F(ReviewRunViewTest, TheWarningIsToldEachTimeItComes)
{
    std::vector<std::string> heard;
    app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text.toStdString()); });
    startThree();
    showView();
    QApplication::processEvents();
    EXPECT_EQ(heard, std::vector<std::string>{}) << "the sentence that stands at first is read in its place";
    const std::string warning = "A note is needed to send it back.";
    page()->sendBackButton()->click();
    run();
    QApplication::processEvents();
    EXPECT_EQ(heard, std::vector<std::string>{warning});
    QTest::keyClicks(page()->noteField(), " ");
    page()->noteField()->clear();
    page()->sendBackButton()->click();
    run();
    QApplication::processEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{warning, warning}));
}

// The relative time takes its new words in place as the page is drawn again: typing a note minutes
// later keeps the evidence as it stands rather than making the body again under the pointer.
TEST_F(ReviewRunViewTest, ANewRelativeTimeKeepsTheBodyAsItStands)
{
    auto now = item("a", InboxKind::review, 1);
    now.occurredAt = wall->now();
    loaded({reviewTask(1, inReview())});
    runOver({now});
    showView();
    auto* when = page()->findChild<QLabel*>(QStringLiteral("when"));
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->text(), QStringLiteral("just now"));
    // The body holds the pill line, the evidence and the criteria.
    QPointer<QWidget> body = when->parentWidget();
    wall->advance(std::chrono::minutes(5));
    QTest::keyClicks(page()->noteField(), "x");
    run();
    EXPECT_TRUE(body) << "kept";
    EXPECT_EQ(page()->findChild<QLabel*>(QStringLiteral("when")), when);
    EXPECT_NE(when->text(), QStringLiteral("just now"));
}

// A new record of the stop's Task (an attempt that landed, its stage renamed, a criterion added)
// reaches the lines it changes: a criterion the keyboard is on keeps the keyboard and its selection,
// and the evidence's lines stay the ones a screen reader is on.
TEST_F(ReviewRunViewTest, ANewRecordOfTheTaskKeepsTheKeyboardAndTheSelectionWhereTheyAre)
{
    const struct {
        const char* what;
        std::function<void(TaskDetail&)> change;
        const char* execution;
        const char* pill;
        std::size_t criteria;
    } cases[] = {
        {"an attempt lands", [](TaskDetail& task) { task.deliveryFacts.execution.attemptCount = 1; },
         "Execution, 1 Execution Attempts", "Design review", 2},
        {"the stage is renamed", [](TaskDetail& task) { task.stage.name = "Final review"; },
         "Execution, No Execution Attempts", "Final review", 2},
        {"a criterion is added", [](TaskDetail& task) { *task.acceptanceCriteria += "\n- Third"; },
         "Execution, No Execution Attempts", "Design review", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto task = reviewTask(1, inReview());
        task.acceptanceCriteria = "- First\n- Second";
        loaded({task});
        runOver({item("a", InboxKind::review, 1)});
        showView();
        const auto labelled = [this](const QString& text) -> QLabel* {
            for (auto* label : page()->findChildren<QLabel*>())
                if (label->text() == text && label->isVisibleTo(page())) return label;
            return nullptr;
        };
        const auto executionLine = [this]() -> QWidget* {
            for (auto* line : page()->findChildren<QWidget*>(QStringLiteral("evidenceRow")))
                if (line->accessibleName().startsWith(QStringLiteral("Execution"))) return line;
            return nullptr;
        };
        QPointer<QLabel> second = labelled(QStringLiteral("Second"));
        QPointer<QWidget> execution = executionLine();
        ASSERT_TRUE(second && execution);
        second->setFocus(Qt::TabFocusReason);
        second->setSelection(0, 3);
        ASSERT_TRUE(second->hasFocus());

        c.change(task);
        loaded({task});
        run();
        ASSERT_TRUE(second) << "the criterion's line is kept";
        EXPECT_TRUE(second->hasFocus());
        EXPECT_EQ(second->selectedText(), QStringLiteral("Sec"));
        EXPECT_EQ(executionLine(), execution.data()) << "the evidence's line is kept";
        EXPECT_EQ(execution->accessibleName().toStdString(), c.execution);
        std::vector<std::string> pills;
        for (auto* widget : page()->findChildren<QWidget*>())
            if (dynamic_cast<app::StatusPill*>(widget) && widget->isVisibleTo(page()))
                pills.push_back(widget->accessibleName().toStdString());
        EXPECT_EQ(pills, std::vector<std::string>{c.pill}) << "the pill names the stage";
        const app::CriteriaList* list = nullptr;
        for (auto* widget : page()->findChildren<QWidget*>(QStringLiteral("criteriaList")))
            list = list ? list : dynamic_cast<const app::CriteriaList*>(widget);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->lines().size(), c.criteria);
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The Task that arrives while its stop is shown fades in where the spinner stood, under Reduce
// Motion too: it does not stand there at once in the frame the spinner goes.
TEST_F(ReviewRunViewTest, TheTaskThatArrivesFadesInWhereTheSpinnerStood)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "with motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        loaded({});
        runOver({item("a", InboxKind::review, 1)});
        showView();
        auto* spinner = page()->findChild<QWidget*>(QStringLiteral("taskLoading"));
        auto* parts = page()->findChild<QWidget*>(QStringLiteral("taskParts"));
        ASSERT_TRUE(spinner && parts);
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_FALSE(parts->isVisible());

        loaded({reviewTask(1, inReview())});
        run();
        EXPECT_FALSE(spinner->isVisible());
        EXPECT_TRUE(parts->isVisible());
        EXPECT_EQ(lookChangeDurations(*parts),
                  std::vector{app::durationMs(app::motion(app::Animation::measured(), reduced))});
        stepLookChanges(*parts, 0);
        EXPECT_EQ(app::motionLookOf(*parts).opacity, 0) << "it starts unseen";
        EXPECT_EQ(app::motionLookOf(*parts).offset, QPointF()) << "and does not move";
        stepLookChanges(*parts, 1);
        EXPECT_EQ(app::motionLookOf(*parts), app::MotionLook{});
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReviewRunViewTest, TheNoteGrowsByItsWrappedLinesFromTwoToFive)
{
    startThree();
    showView();
    auto* note = page()->noteField();
    const int spacing = QFontMetrics(note->font()).lineSpacing();
    const auto tallFor = [spacing](int lines) { return spacing * lines + 3 * (lines - 1) + 8; };
    QString paragraph;
    for (int word = 0; word < 120; ++word) paragraph += QStringLiteral("retry ");
    struct Case {
        const char* name;
        QString text;
        int lines;
    };
    for (const auto& c : {Case{"one short line", QStringLiteral("Needs a retry path"), 2},
                          Case{"three short paragraphs", QStringLiteral("One\nTwo\nThree"), 3},
                          Case{"one long paragraph", paragraph, 5}}) {
        note->setPlainText(c.text);
        run();
        EXPECT_EQ(note->height(), tallFor(c.lines)) << c.name;
    }
    // Narrower, a paragraph of two lines' length takes more of them.
    note->setPlainText(paragraph.left(200));
    run();
    const int wide = note->height();
    window->resize(700, 820);
    run();
    EXPECT_GT(note->height(), wide);
}

TEST_F(ReviewRunViewTest, TheNoteTakesTheKeyboardBackOnceTheEntranceHasSettled)
{
    startThree();
    showView();
    auto* note = page()->noteField();
    ASSERT_TRUE(note->hasFocus());
    note->clearFocus();
    EXPECT_EQ(model->reviewRunNoteCursor(), std::nullopt) << "the cursor leaves with the keyboard";
    model->editReviewRun([](auto& session) { ++session->returns; });
    EXPECT_TRUE(note->hasFocus()) << "a returned verdict asks for the note at once";
    note->clearFocus();
    advance(std::chrono::milliseconds(260));
    EXPECT_FALSE(note->hasFocus());
    advance(std::chrono::milliseconds(20));
    EXPECT_TRUE(note->hasFocus()) << "and again once the page has settled";

    // A field already being edited keeps the keyboard.
    auto* other = new QLineEdit(window.get());
    other->show();
    model->editReviewRun([](auto& session) { ++session->returns; });
    other->setFocus();
    advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(ReviewRunViewTest, TheCurrentAndTheNextTaskLoadOneAfterTheOther)
{
    runOver({item("a", InboxKind::review, 1), item("b", InboxKind::review, 2),
             item("q", InboxKind::question, std::nullopt), item("c", InboxKind::review, 3)});
    showView();
    EXPECT_EQ(transport->requests(HTTPMethod::get, "tasks/1").size(), 1u);
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "tasks/2").empty()) << "one load at a time";
    transport->respond(HTTPMethod::get, "tasks/1", 200, taskAnswer(1));
    run();
    // The loader brings the Task's Project too before it ends.
    for (int round = 0; round < 5 && transport->requests(HTTPMethod::get, "tasks/2").empty(); ++round) {
        for (const auto& request : transport->held())
            if (apiPath(request) != "tasks/2") transport->respond(request.method, apiPath(request), 404);
        advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(transport->requests(HTTPMethod::get, "tasks/2").size(), 1u) << "then the next open stop's";
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "tasks/3").empty());

    // After a skip the next open stop names no Task: only the current one loads.
    press(Qt::Key_Right);
    EXPECT_EQ(transport->requests(HTTPMethod::get, "tasks/2").size(), 2u);
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "tasks/3").empty());
}

TEST_F(ReviewRunViewTest, TheFinishDrawsItselfOnTheClockAndAKeyStopsIt)
{
    approveTwoToTheFinish();
    ASSERT_NE(view->end(), nullptr);
    ASSERT_TRUE(view->end()->animating());
    EXPECT_EQ(view->end()->frame().board, 0) << "the board has not begun to unfold";
    const double end = view->end()->sign().finish.end();
    advance(std::chrono::milliseconds(500));
    EXPECT_GT(view->end()->frame().board, 0.9);
    EXPECT_LT(view->end()->frame().wayOn, 1);
    advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(end)));
    EXPECT_FALSE(session().finish.isPlaying()) << "the finish ends once it has run its course";
    EXPECT_FALSE(view->end()->animating());
    EXPECT_EQ(view->end()->frame(), view->end()->sign().finish.frame(end));
    // Each row of the board reads as its label and count, not tile by tile.
    const auto& rows = view->end()->sign().finish.board().rows;
    const auto lines = view->end()->findChildren<QWidget*>(QStringLiteral("endBoardRow"));
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const AccessibleRead read = accessibleRead(*lines[static_cast<qsizetype>(r)]);
        EXPECT_EQ(read.name.toStdString(), rows[r].label + ", " + std::to_string(rows[r].count));
        EXPECT_EQ(read.children, 0);
    }

    // Once more, stopped by a key: Return then goes straight to the brief.
    press(Qt::Key_Z, Qt::ControlModifier);
    session();
    model->editReviewRun([](auto& run) { run->finish.reset(); });
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(session().finish.isPlaying());
    press(Qt::Key_Return);
    EXPECT_EQ(model->destination(), app::Destination::brief());
    EXPECT_EQ(model->reviewRun(), nullptr);
}

// The tiles whose drawn faces are not `faces`, or that are still turning.
int tilesOff(const app::ReviewRunEnd& end, const std::vector<std::vector<Character>>& faces)
{
    int off = 0;
    const auto& tiles = end.tiles();
    for (std::size_t r = 0; r < tiles.size(); ++r)
        for (std::size_t c = 0; c < tiles[r].size(); ++c) {
            const app::FlapCell& cell = *tiles[r][c];
            const bool shows = r < faces.size() && c < faces[r].size() && cell.character() == faces[r][c] &&
                               cell.settled() == faces[r][c];
            if (!shows || cell.isFlipping()) ++off;
        }
    return off;
}

TEST_F(ReviewRunViewTest, TheFinishKeepsItsCountsHiddenUntilTheCascadeAndAKeyLandsEveryTileAtOnce)
{
    AnimationClock animations{*executor};
    approveTwoToTheFinish();
    ASSERT_NE(view->end(), nullptr);
    ASSERT_TRUE(view->end()->animating());
    const app::ReviewRunEnd& end = *view->end();
    const auto opening = end.sign().finish.frame(0).cells;
    // Until the first tile starts, every tile stands on its opening face: no final count shows through
    // a flip to it.
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_EQ(tilesOff(end, opening), 0) << "frame " << frame;
        advance(std::chrono::milliseconds(16));
    }

    // Stopped by a key mid-cascade, the final sign stands at once.
    bool turning = false;
    for (int frame = 0; frame < 100 && !turning; ++frame) {
        advance(std::chrono::milliseconds(16));
        for (const auto& row : end.tiles())
            for (const auto* cell : row) turning = turning || cell->isFlipping();
    }
    ASSERT_TRUE(turning) << "the cascade is under way";
    press(Qt::Key_A);
    ASSERT_FALSE(session().finish.isPlaying());
    EXPECT_FALSE(view->end()->animating());
    std::vector<std::vector<Character>> landed;
    for (const auto& row : view->end()->sign().finish.board().rows) landed.push_back(row.cells());
    EXPECT_EQ(tilesOff(*view->end(), landed), 0);
    for (const auto& row : view->end()->tiles())
        for (const auto* cell : row) EXPECT_FALSE(cell->options().dimmed);
}

TEST_F(ReviewRunViewTest, TheFinishRisesAndFadesItsPartsOverPlacesThatStay)
{
    AnimationClock animations{*executor};
    approveTwoToTheFinish();
    ASSERT_TRUE(view->end()->animating());
    const app::ReviewRunEnd& end = *view->end();
    const QStringList names{QStringLiteral("endBoard"), QStringLiteral("boardFace"), QStringLiteral("statement"),
                            QStringLiteral("wayOn"), QStringLiteral("backToBrief")};
    const auto places = [&] {
        std::vector<QRect> at;
        for (const auto& name : names) at.push_back(end.findChild<QWidget*>(name)->geometry());
        return at;
    };
    const auto first = places();
    bool boardRose = false;
    bool wayOnRose = false;
    for (int frame = 0; end.animating() && frame < 200; ++frame) {
        EXPECT_EQ(places(), first) << "frame " << frame << ": the page is laid out again as its parts rise";
        const auto board = app::motionLookOf(*end.findChild<QWidget*>(QStringLiteral("endBoard")));
        const auto wayOn = app::motionLookOf(*end.findChild<QWidget*>(QStringLiteral("wayOn")));
        EXPECT_NEAR(board.opacity, end.frame().board, 1e-9) << "frame " << frame;
        EXPECT_NEAR(board.offset.y(), 6 * (1 - end.frame().board), 1e-9) << "frame " << frame;
        EXPECT_NEAR(wayOn.offset.y(), 6 * (1 - end.frame().wayOn), 1e-9) << "frame " << frame;
        boardRose = boardRose || (board.offset.y() > 0 && board.offset.y() < 6);
        wayOnRose = wayOnRose || (wayOn.offset.y() > 0 && wayOn.offset.y() < 6);
        playFrame(*executor, animations, std::chrono::milliseconds(16));
    }
    EXPECT_FALSE(end.animating());
    EXPECT_TRUE(boardRose && wayOnRose) << "the board and the way on are seen on their way up";
    EXPECT_EQ(places(), first);
    EXPECT_EQ(app::motionLookOf(*end.findChild<QWidget*>(QStringLiteral("wayOn"))), app::MotionLook{});
}

// A word of the last line starts 12 points below its place: its box holds it there whole, its
// descender too, at every size the statement takes, so no frame of the rise is cut off.
TEST_F(ReviewRunViewTest, AStatementWordRisesInWholeBelowTheLastLine)
{
    AnimationClock animations{*executor};
    approveTwoToTheFinish();
    ASSERT_TRUE(view->end()->animating());
    auto* statement = view->end()->findChild<QWidget*>(QStringLiteral("statement"));
    ASSERT_NE(statement, nullptr);
    std::set<double> sizes;
    for (const int width : {1240, 960, 720}) {
        window->resize(width, 820);
        QCoreApplication::processEvents();
        // The next frame of the finish is drawn at the size the new width gives.
        advance(std::chrono::milliseconds(16));
        const auto& sign = view->end()->sign();
        QFont font = app::brandFont(app::BrandFace::bold, sign.statementSize);
        font.setLetterSpacing(QFont::AbsoluteSpacing, -0.04 * sign.statementSize);
        const QFontMetricsF metrics(font);
        const double lastBaseline =
            metrics.ascent() + metrics.lineSpacing() * static_cast<double>(sign.lines.size() - 1);
        EXPECT_LE(lastBaseline + 12 + metrics.descent(), statement->height())
            << "at " << sign.statementSize << " points the rising word's descender is cut off";
        sizes.insert(sign.statementSize);
    }
    EXPECT_EQ(sizes, (std::set<double>{52, 40, 30})) << "the widths give every size of the statement";
}

// On the still sign, a count the Inbox changes turns its own tiles to the new figure, as a board
// would, and the row tells the new count; the other tiles stand.
TEST_F(ReviewRunViewTest, ACountThatChangesOnTheStillSignTurnsItsTiles)
{
    AnimationClock animations{*executor};
    loaded({reviewTask(1, inReview())});
    const auto a = item("a", InboxKind::review, 1);
    const auto other = item("x", InboxKind::decisionRequest, std::nullopt);
    inboxWith({a, other});
    app::startReviewRunInOrder(*model, {a});
    run();
    showView();
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_NE(view->end(), nullptr);
    for (int frame = 0; view->end()->animating() && frame < 300; ++frame)
        playFrame(*executor, animations, std::chrono::milliseconds(16));
    ASSERT_FALSE(view->end()->animating()) << "the sign stands still";
    const auto tiles = view->end()->tiles();
    ASSERT_EQ(tiles.size(), 3u);
    QPointer<app::FlapCell> units = tiles[2].back();
    ASSERT_EQ(units->character(), Character("1"));
    auto* row = view->end()->findChildren<QWidget*>(QStringLiteral("endBoardRow")).at(2);

    inboxWith({a});
    run();
    ASSERT_TRUE(units) << "the tile is kept";
    EXPECT_EQ(view->end()->tiles(), tiles);
    EXPECT_EQ(units->character(), Character("0"));
    EXPECT_TRUE(units->isFlipping()) << "it turns to the new figure";
    for (std::size_t r = 0; r < 2; ++r)
        for (const auto* cell : tiles[r]) EXPECT_FALSE(cell->isFlipping());
    EXPECT_EQ(accessibleRead(*row).name.toStdString(), "Still waits, 0");
    for (int frame = 0; units->isFlipping() && frame < 60; ++frame)
        playFrame(*executor, animations, std::chrono::milliseconds(16));
    EXPECT_FALSE(units->isFlipping());
    EXPECT_EQ(units->settled(), Character("0"));
}

TEST_F(ReviewRunViewTest, AClickStopsAPlayingFinishAndStillPresses)
{
    loaded({reviewTask(1, inReview())});
    runOver({item("a", InboxKind::review, 1)});
    showView();
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(session().finish.isPlaying());
    QTest::mouseClick(view->end()->undoButton(), Qt::LeftButton);
    run();
    EXPECT_FALSE(session().finish.isPlaying());
    EXPECT_NE(page(), nullptr) << "the click still took the verdict back";
}

TEST_F(ReviewRunViewTest, AStopOfAnotherKindShowsItsOwnDetailAndTheHint)
{
    runOver({item("q", InboxKind::decisionRequest, 4), item("a", InboxKind::review, 1)});
    showView();
    EXPECT_NE(dynamic_cast<app::DecisionDetail*>(view->stop()), nullptr);
    ASSERT_NE(view->keys()->note(), nullptr);
    EXPECT_EQ(view->keys()->note()->text().toStdString(),
              "Settle this one with its own controls, or skip it. Its stop fills when it no longer waits on you.");
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(session().run.current()->key, "q") << "no verdict on a kind the run does not cover";
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(model->path().size(), 1u);
    EXPECT_EQ(model->path()[0].id, 4);
}

// A verdict given from the keyboard leaves it on what comes next, whatever its kind: a decision's
// detail at its first control; the end at "Back to the brief", also when the run ends on the key
// bar's Skip, which goes with the last stop.
TEST_F(ReviewRunViewTest, TheKeyboardGoesOnToADecisionsDetailAndThenToTheEnd)
{
    approveFirstOf({item("a", InboxKind::review, 1), item("q", InboxKind::decisionRequest, 4)});
    auto* detail = dynamic_cast<app::DecisionDetail*>(view->stop());
    ASSERT_NE(detail, nullptr);
    const auto stops = app::focusablesIn(*detail);
    ASSERT_FALSE(stops.empty());
    EXPECT_TRUE(keyboardKeptOn(*stops.front(), false));

    ASSERT_NE(view->keys(), nullptr);
    ASSERT_TRUE(pressWithKeyboard(*view->keys()->skipButton()));
    run();
    ASSERT_NE(view->end(), nullptr);
    EXPECT_TRUE(keyboardKeptOn(*view->end()->backButton(), false));
}

// The verdicts are reached from the note by Tab, where a screen reader hears each with its key,
// and Space on one gives it; a click on one still leaves the keyboard in the note.
TEST_F(ReviewRunViewTest, TabGoesFromTheNoteToTheVerdictsAndSpaceGivesOne)
{
    startThree();
    showView();
    auto* stop = page();
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(stop->noteField()->hasFocus());
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), stop->sendBackButton());
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), stop->approveButton());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), stop->noteField());

    QTest::mouseClick(stop->sendBackButton(), Qt::LeftButton);
    run();
    EXPECT_TRUE(stop->noteField()->hasFocus()) << "a refused send-back leaves the keyboard where it typed";
    ASSERT_TRUE(pressWithKeyboard(*stop->approveButton()));
    run();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->key(), "b");
    EXPECT_TRUE(page()->noteField()->hasFocus()) << "the keyboard goes on to the next stop's note";
}

TEST_F(ReviewRunViewTest, TheLastVerdictLeavesTheKeyboardOnBackToTheBrief)
{
    approveFirstOf({item("a", InboxKind::review, 1)});
    ASSERT_NE(view->end(), nullptr);
    EXPECT_TRUE(keyboardKeptOn(*view->end()->backButton(), false));
}

// Over a real AT-SPI bus: what the screen reader is told as the keyboard goes on.
using ScreenshotBusReviewRunView = OverScreenReaderBus<ReviewRunViewTest>;

// The stop that comes is told as where the keyboard went, and nothing on the way: not the route or
// the key bar the disabled page would have thrown it on to.
TEST_F(ScreenshotBusReviewRunView, OnlyWhatTakesTheKeyboardNextIsTold)
{
    const struct {
        const char* next;
        std::vector<InboxItem> items;
        std::function<QWidget*(ReviewRunView&)> heir;
    } cases[] = {
        {"a review", {item("a", InboxKind::review, 1), item("b", InboxKind::review, 2)},
         [](ReviewRunView& shown) -> QWidget* {
             auto* page = dynamic_cast<app::ReviewRunStopPage*>(shown.stop());
             return page ? page->noteField() : nullptr;
         }},
        {"a decision", {item("a", InboxKind::review, 1), item("q", InboxKind::decisionRequest, 4)},
         [](ReviewRunView& shown) -> QWidget* {
             const auto stops = app::focusablesIn(*shown.stop());
             return stops.empty() ? nullptr : stops.front();
         }},
        {"the end", {item("a", InboxKind::review, 1)},
         [](ReviewRunView& shown) -> QWidget* { return shown.end() ? shown.end()->backButton() : nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        const auto told = approveFirstOf(c.items);
        EXPECT_EQ(told, std::vector<QObject*>{c.heir(*view)});
    }
}

// A stop of another kind brings the key bar's hint: it fades in as the keys below it glide down.
TEST_F(ReviewRunViewTest, TheKeyBarsHintFadesInAsItsKeysGlide)
{
    loaded({reviewTask(1, inReview())});
    runOver({item("a", InboxKind::review, 1), item("q", InboxKind::decisionRequest, 4)});
    showView();
    QApplication::sendPostedEvents();
    ASSERT_EQ(view->keys()->note(), nullptr);
    std::vector<std::string> inTheBar;
    for (const auto& finding : watchChange(*window, *executor, [&] { press(Qt::Key_Right); }))
        if (finding.find("ReviewRunKeys") != std::string::npos) inTheBar.push_back(finding);
    EXPECT_EQ(session().run.current()->key, "q");
    ASSERT_NE(view->keys()->note(), nullptr);
    EXPECT_EQ(inTheBar, std::vector<std::string>{});
}

TEST_F(ReviewRunViewTest, TheInboxSettlesStopsWhileTheRunIsShown)
{
    startThree();
    showView();
    inboxWith({item("a", InboxKind::review, 1), item("c", InboxKind::review, 3)});
    run();
    EXPECT_EQ(session().run.stops[1].verdict, ReviewRunVerdict::settled);
    EXPECT_EQ(view->route()->content().rows[1].stateLine, "Settled");
    model->store()->setReceivedInbox(std::nullopt);
    run();
    EXPECT_EQ(session().run.stops[1].verdict, ReviewRunVerdict::settled) << "losing the Inbox changes nothing";
}

TEST_F(ReviewRunViewTest, LeavingAndComingBackWatchesWithOnePairOfMonitors)
{
    startThree();
    showView();
    EXPECT_TRUE(view->watching());
    view->hide();
    EXPECT_FALSE(view->watching());
    view->show();
    EXPECT_TRUE(view->watching());
}

TEST(ReviewRunEntry, TheEntryNamesItsCountAndStartsOnItsShortcut)
{
    QtMessageGuard qtMessages;
    int started = 0;
    QWidget window;
    auto* entry = new app::ReviewRunEntry(2, [&started] { ++started; }, &window);
    window.resize(400, 60);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(entry->accessibleName().toStdString(), "Review 2 in a row");
    EXPECT_EQ(entry->accessibleDescription().toStdString(), "Starts a Review run through everything on the Review tab");
    // The shortcut its tag shows is told as its key, and the tag is not read as well.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(entry);
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(), "Review 2 in a row");
    EXPECT_EQ(read->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{QStringLiteral("Ctrl+Shift+R")});
    const QStringList heard = heardInOrder(window);
    EXPECT_EQ(heard.filter(QStringLiteral("Ctrl")), QStringList{}) << heard.join(QStringLiteral(" | ")).toStdString();
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(started, 1);
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(started, 2);
    entry->setCount(5);
    EXPECT_EQ(entry->accessibleName().toStdString(), "Review 5 in a row");
    auto* title = entry->findChild<app::RollingLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->leavingText().toStdString(), "Review 2 in a row") << "the number rolls";
    entry->grab();
    stepMotions(*title, 1);
    EXPECT_EQ(title->leavingText(), "");
    entry->hide();
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(started, 2) << "hidden, the row answers no shortcut";
}

TEST(ReviewRunRouteRow, AStopIsOneElementWithItsValueAndTheCurrentOneIsReadSelected)
{
    for (const bool current : {false, true}) {
        app::RouteStopRow facts;
        facts.key = "k";
        facts.title = "Harbour login";
        facts.current = current;
        facts.accessibleLabel = "Stop 1 of 3: Harbour login";
        facts.accessibleValue = "HB-1 \u00B7 Harbour \u00B7 Review";
        app::ReviewRunStopRow row(facts);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&row);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->childCount(), 0);
        // The value's dots are not said in the name.
        EXPECT_EQ(read->text(QAccessible::Name).toStdString(), facts.accessibleLabel + ", HB-1, Harbour, Review");
        EXPECT_EQ(read->text(QAccessible::Value).toStdString(), facts.accessibleValue);
        EXPECT_EQ(read->state().selected, current);
    }
}

TEST(ReviewRunRouteRow, APartOfTheValueTheTitleSaysIsHeardOnce)
{
    // An Inbox item's title leads with its Task's identifier, which the value names too.
    const struct {
        const char* title;
        const char* value;
        const char* heard;
    } cases[] = {
        {"HB-1 Harbour login", "HB-1 \u00B7 Outpost \u00B7 Review", "Stop 1 of 3: HB-1 Harbour login, Outpost, Review"},
        {"HB-1 Harbour login", "HB-1 \u00B7 Approved", "Stop 1 of 3: HB-1 Harbour login, Approved"},
        // Another identifier that only begins alike is still said, and so is a Project whose name
        // is a word of the title.
        {"HB-10 Harbour login", "HB-1 \u00B7 Harbour \u00B7 Review", "Stop 1 of 3: HB-10 Harbour login, HB-1, Harbour, Review"},
        {"HB-1 Harbour login", "HB-1 \u00B7 Harbour \u00B7 Review", "Stop 1 of 3: HB-1 Harbour login, Harbour, Review"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        app::RouteStopRow facts;
        facts.key = "k";
        facts.title = c.title;
        facts.accessibleLabel = std::string("Stop 1 of 3: ") + c.title;
        facts.accessibleValue = c.value;
        app::ReviewRunStopRow row(facts);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&row);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Name).toStdString(), c.heard);
        EXPECT_EQ(read->text(QAccessible::Value).toStdString(), c.value) << "the value stays whole";
    }
}

} // namespace
} // namespace kestrove::test
