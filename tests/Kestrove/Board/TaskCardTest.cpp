#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include "Kestrove/Board/AgentStepSlot.h"
#include "Kestrove/Board/BoardCardSlot.h"
#include "Kestrove/Views/CardMarkers.h"
#include "Kestrove/Board/CardDrawnItem.h"
#include "Kestrove/Board/ChangeMark.h"
#include "Kestrove/Controls/CascadingTiles.h"
#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ShadowHost.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/EventCount.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

namespace kestrove::test {
namespace {

class TaskCardTest : public BoardCardViewTest {
protected:
    app::TaskCard* card(app::TaskCardInputs inputs)
    {
        auto* made = new app::TaskCard(*model, std::move(inputs), cardClock(), &host);
        made->setGeometry(0, 0, 280, made->heightForWidth(280));
        host.resize(300, made->height() + 20);
        host.show();
        QApplication::processEvents();
        return made;
    }
    // Where the ink inside `area` of the host sits down the host, to a fraction of a pixel.
    double inkMiddle(const QRect& area)
    {
        QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        double ink = 0;
        double weighted = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const double dark = 255 - qGray(image.pixel(x, y));
                ink += dark;
                weighted += dark * y;
            }
        return ink > 0 ? weighted / ink : 0.0;
    }
    static void hover(app::TaskCard& card, bool inside)
    {
        if (inside) {
            QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), card.mapToGlobal(QPointF(10, 10)));
            QApplication::sendEvent(&card, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&card, &leave);
        }
    }
};

TEST_F(TaskCardTest, ReviewButtonStartsTheReviewAndHoverLiftsTheFrame)
{
    int reviews = 0;
    auto inputs = cardInputs(cardTask(StageCategory::review));
    inputs.offersReview = true;
    inputs.review = [&reviews] { ++reviews; };
    auto* made = card(std::move(inputs));
    ASSERT_NE(made->reviewButton(), nullptr);
    EXPECT_EQ(made->reviewButton()->text().toStdString(), "Review");
    EXPECT_GE(made->reviewButton()->width(), 280 - 2 * (app::TaskCard::marginX + 12) - 1);
    QTest::mouseClick(made->reviewButton(), Qt::LeftButton);
    EXPECT_EQ(reviews, 1);

    // The click above left the pointer over the card.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(made, &leave);
    EXPECT_FALSE(made->hovered());
    const QRectF rest = made->frameRect();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(made, &enter);
    EXPECT_TRUE(made->hovered());
    // The frame rises on the hover's curve with its shadow, and settles back on it.
    EXPECT_EQ(made->frameRect(), rest) << "not in one step";
    stepMotions(*made, 1);
    EXPECT_EQ(made->frameRect().top(), rest.top() - 1);
    QApplication::sendEvent(made, &leave);
    EXPECT_EQ(made->frameRect().top(), rest.top() - 1) << "not in one step";
    stepMotions(*made, 1);
    EXPECT_EQ(made->frameRect(), rest);
}

// On a column a hovered card's shadow is drawn whole around it, beyond the card's own room: above,
// beside and below its frame, where the card alone cut it off; the card keeps its place.
TEST_F(TaskCardTest, AHoveredCardsShadowIsSeenWholeAroundItInItsHost)
{
    app::ShadowHost::on(host);
    auto* made = card(cardInputs(cardTask()));
    made->move(16, 16);
    host.resize(made->width() + 32, made->height() + 40);
    QApplication::processEvents();
    const auto drawn = [&] {
        QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QRect rest = made->geometry();
    const QImage atRest = drawn();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), made->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(made, &enter);
    stepMotions(*made, 1);
    QApplication::processEvents();
    const QImage hovered = drawn();
    EXPECT_EQ(made->geometry(), rest);
    const QRect frame = made->frameRect().translated(made->pos()).toRect();
    // Past the card's own room on each side: 2 points above its frame, 4 beside and 8 below.
    for (const QPoint at : {QPoint(frame.center().x(), frame.top() - 5), QPoint(frame.left() - 6, frame.center().y()),
                            QPoint(frame.center().x(), frame.bottom() + 11)}) {
        EXPECT_FALSE(rest.contains(at)) << "beyond the card's own bounds";
        EXPECT_LT(qGray(hovered.pixel(at)), qGray(atRest.pixel(at))) << at.x() << "," << at.y();
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(made, &leave);
    stepMotions(*made, 1);
    QApplication::processEvents();
    EXPECT_EQ(drawn(), atRest) << "gone with the hover";
}

// A hovered card rises its point as a drawn offset, frame and contents together, frame by frame on
// the hover's curve: no layout pass, its place and its parts' places unchanged. Under Reduce
// Motion it stays where it is while its border and shadow still change.
TEST_F(TaskCardTest, AHoveredCardRisesFrameByFrameWithoutALayoutPass)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    const QEasingCurve quick = app::easingCurve(app::Animation::quick());
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        auto* made = card(cardInputs(cardTask()));
        // Shown in a host already on screen too.
        made->show();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (made->layout()) made->layout()->activate();
        const QRect place = made->geometry();
        const QRectF frame = made->frameRect();
        std::vector<QRect> parts;
        for (const auto* item : made->drawnItems()) parts.push_back(item->geometry());
        const QRect title = made->titleItem()->geometry().translated(made->pos()).adjusted(0, -3, 0, 3);
        // Where the title's ink sits, to a fraction of a pixel.
        const auto titleMiddle = [&] { return inkMiddle(title); };
        const double rest = titleMiddle();
        test::EventCount layouts(QEvent::LayoutRequest, {made}, true);
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), made->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(made, &enter);
        for (const double fraction : {0.15, 0.4, 0.7, 1.0}) {
            SCOPED_TRACE(fraction);
            stepMotions(*made, fraction);
            QApplication::processEvents();
            const double lift = reduce ? 0 : quick.valueForProgress(fraction);
            EXPECT_NEAR(made->frameRect().top(), frame.top() - lift, 1e-6);
            EXPECT_NEAR(rest - titleMiddle(), lift, 0.15) << "the contents rise with the frame";
        }
        EXPECT_EQ(layouts.count, 0);
        EXPECT_EQ(made->geometry(), place);
        for (std::size_t index = 0; index < parts.size(); ++index)
            EXPECT_EQ(made->drawnItems()[index]->geometry(), parts[index]);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(made, &leave);
        stepMotions(*made, 1);
        EXPECT_EQ(made->frameRect(), frame);
        EXPECT_NEAR(titleMiddle(), rest, 1e-9);
        delete made;
    }
}

// A hovered card is drawn lifted whatever else draws it meanwhile, its lift easing on under it: a
// fade of its own, a fade of what holds it (a Task new to the board fading in where it lands), the
// glide of its slot to a new width, or any effect put on it from outside (an opacity, a drop
// shadow) and taken off again as plainly; and it stays lifted once that has ended.
TEST_F(TaskCardTest, AHoveredCardIsDrawnLiftedUnderAnyOtherMotion)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    const QEasingCurve quick = app::easingCurve(app::Animation::quick());
    enum class Other { ownFade, holdersFade, slotsGlide, outsideOpacity, outsideShadow };
    for (const Other other :
         {Other::ownFade, Other::holdersFade, Other::slotsGlide, Other::outsideOpacity, Other::outsideShadow}) {
        SCOPED_TRACE(static_cast<int>(other));
        auto* made = card(cardInputs(cardTask()));
        QWidget* holder = nullptr;
        app::BoardCardSlot* slot = nullptr;
        if (other == Other::holdersFade) {
            holder = new QWidget(&host);
            holder->setGeometry(host.rect());
            made->setParent(holder);
        } else if (other == Other::slotsGlide) {
            slot = new app::BoardCardSlot(made->inputs().task.id, made, app::TaskCard::marginBottom, &host,
                                          made->width() + 2 * app::BoardCardSlot::sideRoom);
            holder = slot;
        }
        if (holder) holder->show();
        made->show();
        QApplication::processEvents();
        const QRect title =
            made->titleItem()->geometry().translated(made->mapTo(&host, QPoint())).adjusted(0, -3, 0, 3);
        const double rest = inkMiddle(title);
        hover(*made, true);
        stepMotions(*made, 1);
        ASSERT_NEAR(rest - inkMiddle(title), 1, 0.15);

        const bool outside = other == Other::outsideOpacity || other == Other::outsideShadow;
        if (outside) {
            // Either draws the card as it is: an opacity of 1, a shadow of no colour.
            if (other == Other::outsideOpacity) {
                made->setGraphicsEffect(new QGraphicsOpacityEffect(made));
            } else {
                auto* shadow = new QGraphicsDropShadowEffect(made);
                shadow->setColor(Qt::transparent);
                made->setGraphicsEffect(shadow);
            }
        } else if (slot) {
            // Narrower without a new line: the title stands where it did in both pictures.
            slot->followWidth(slot->width() - 8, &app::Animation::standard());
        } else {
            app::ShiftFade{}.insert(other == Other::ownFade ? *made : *holder, app::Animation::gentle());
        }
        QObject& moving = holder ? static_cast<QObject&>(*holder) : *made;
        stepMotions(moving, 0.5);
        ASSERT_NE((other == Other::holdersFade ? holder : made)->graphicsEffect(), nullptr) << "the other motion draws it";
        EXPECT_NEAR(app::drawnLift(*made), 1, 1e-9);
        EXPECT_NEAR(rest - inkMiddle(title), 1, 0.15) << "lifted under it";
        hover(*made, false);
        stepMotions(moving, 0.6);
        EXPECT_NEAR(rest - inkMiddle(title), 1 - quick.valueForProgress(0.6), 0.15) << "settling under it";
        if (outside) made->setGraphicsEffect(nullptr);
        hover(*made, true);
        stepMotions(moving, 1);
        EXPECT_NEAR(app::drawnLift(*made), 1, 1e-9);
        EXPECT_NEAR(rest - inkMiddle(title), 1, 0.15) << "lifted once it has ended";
        hover(*made, false);
        stepMotions(*made, 1);
        EXPECT_EQ(made->graphicsEffect(), nullptr) << "a plain card again";
        EXPECT_NEAR(rest - inkMiddle(title), 0, 0.15);
        delete (holder ? holder : made);
    }
}

// A slot asked to lay its card out again while nothing in it changed (a layout request from
// inside, a new height equal to the old) leaves the card where it stands: the picture of the view
// fading around it (the workspace as it comes in) is not drawn again.
TEST_F(TaskCardTest, ASlotLaidOutAgainUnchangedKeepsTheFadingViewsPicture)
{
    auto* made = card(cardInputs(cardTask()));
    auto* fading = new QWidget(&host);
    fading->setGeometry(host.rect());
    auto* slot = new app::BoardCardSlot(made->inputs().task.id, made, app::TaskCard::marginBottom, fading,
                                        made->width() + 2 * app::BoardCardSlot::sideRoom);
    fading->show();
    slot->show();
    QApplication::processEvents();
    app::setMotionLook(*fading, {0.5, {}});
    QApplication::processEvents();
    EventCount paints(QEvent::Paint, {made});
    const auto fadeOnTo = [&](double opacity) {
        app::setMotionLook(*fading, {opacity, {}});
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    };
    fadeOnTo(0.6);
    ASSERT_EQ(paints.count, 0) << "a new opacity fades the same picture";

    const QRect stood = made->geometry();
    QEvent request(QEvent::LayoutRequest);
    QApplication::sendEvent(slot, &request);
    fadeOnTo(0.7);
    EXPECT_EQ(made->geometry(), stood);
    EXPECT_EQ(paints.count, 0) << "the card was drawn again into the fading picture";

    const int drawn = paints.count;
    made->update();
    fadeOnTo(0.8);
    EXPECT_EQ(paints.count, drawn + 1) << "a change inside it is drawn";
}

TEST_F(TaskCardTest, TheSelectionTintFadesInAndOutOnTheQuickAnimation)
{
    auto inputs = cardInputs(cardTask());
    inputs.isSelected = true;
    auto* preselected = card(inputs);
    EXPECT_EQ(preselected->selectionLevel(), 1) << "a card built selected shows it at once";
    delete preselected;

    inputs.isSelected = false;
    auto* made = card(std::move(inputs));
    EXPECT_EQ(made->selectionLevel(), 0);
    made->setSelected(true);
    EXPECT_EQ(runningDurations(*made), std::vector<int>{120});
    stepMotions(*made, 0.5);
    EXPECT_GT(made->selectionLevel(), 0);
    EXPECT_LT(made->selectionLevel(), 1);
    made->grab();
    stepMotions(*made, 1);
    EXPECT_EQ(made->selectionLevel(), 1);
    made->setSelected(false);
    stepMotions(*made, 1);
    EXPECT_EQ(made->selectionLevel(), 0);
}

TEST_F(TaskCardTest, ADragImageShowsItsChangeMarkAtOnceAndTellsNobody)
{
    int landed = 0;
    auto inputs = cardInputs(cardTask());
    inputs.change = BoardChange{41, BoardChangeWord::moved, at("2026-03-05T09:05:00Z"), "Ready", std::nullopt,
                                std::nullopt};
    inputs.changeCascades = true;
    inputs.isDragPreview = true;
    inputs.changeLanded = [&landed] { ++landed; };
    auto* made = card(std::move(inputs));
    ASSERT_NE(made->changeMark(), nullptr);
    EXPECT_FALSE(made->changeMark()->tiles().running());
    EXPECT_EQ(made->changeMark()->tiles().shown(), characters("MOVED"));
}

TEST_F(TaskCardTest, TheChangeMarkComesAndGoesOnTheStandardAnimationWhateverMovesTheBoard)
{
    const app::ManualReduceMotion still(false, QApplication::instance());
    auto inputs = cardInputs(cardTask());
    auto* made = card(inputs);
    ASSERT_EQ(made->changeMark(), nullptr);
    inputs.change = BoardChange{41, BoardChangeWord::moved, at("2026-03-05T09:05:00Z"), "Ready", std::nullopt,
                                std::nullopt};
    made->setInputs(*model, inputs, cardClock(), app::Animation::gentle());
    ASSERT_NE(made->changeMark(), nullptr);
    EXPECT_EQ(lookChangeDurations(*made->changeMark()), std::vector<int>{180});
    stepMotions(*made, 1);

    inputs.change.reset();
    made->setInputs(*model, inputs, cardClock(), app::Animation::gentle());
    EXPECT_EQ(made->changeMark(), nullptr);
    auto* going = leavingPicture(*made);
    ASSERT_NE(going, nullptr);
    EXPECT_EQ(lookChangeDurations(*going), std::vector<int>{180});
}

// A new record is shown by the views the card already shows: what it says again stays as it was,
// what it says otherwise changes in place (the small-changes tiles flip to the new count), and
// only what it no longer says goes.
TEST_F(TaskCardTest, ANewRecordKeepsTheCardsMarksAndChangesThemInPlace)
{
    const app::ManualReduceMotion still(false, QApplication::instance());
    auto task = cardTask(StageCategory::inProgress);
    task.stageChangedAt = at("2026-03-05T07:30:00Z");
    task.executionOwner = Person{6, "Grace Hopper", "GH", ActorKind::human};
    task.executionAgent = ExecutionAgent{"Codex"};
    task.agentStep = AgentStep{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:55:00Z")};
    task.maintenance = Maintenance{3, 10};
    auto inputs = cardInputs(task);
    ObservedPullRequest pull;
    pull.number = 42;
    pull.url = "https://github.com/tovra/kestrove/pull/42";
    pull.state = ObservedPullRequestState::open;
    inputs.code = TaskCode{std::string("kes-41-signs"), pull.url, pull};
    auto* made = card(inputs);
    const QPointer<app::IdentifierText> identifier = boardChild<app::IdentifierText>(*made);
    const QPointer<app::PullRequestMarker> marker = boardChild<app::PullRequestMarker>(*made);
    const QPointer<app::SmallChangesCounter> counter = boardChild<app::SmallChangesCounter>(*made);
    ASSERT_TRUE(identifier && marker && counter);
    ASSERT_NE(made->agentSlot(), nullptr);
    const QPointer<QWidget> quiet = made->agentSlot()->quiet();
    ASSERT_TRUE(quiet);
    EXPECT_EQ(marker->look().word, "Open");

    // The change mark arrives with the pull request approved and one more small change.
    pull.review = ObservedPullRequestReview::approved;
    inputs.code = TaskCode{std::string("kes-41-signs"), pull.url, pull};
    inputs.task.maintenance = Maintenance{4, 10};
    inputs.change = BoardChange{41, BoardChangeWord::moved, at("2026-03-05T09:05:00Z"), "Ready", std::nullopt,
                                std::nullopt};
    made->setInputs(*model, inputs, cardClock(), app::Animation::gentle());
    ASSERT_NE(made->changeMark(), nullptr);
    ASSERT_EQ(boardChild<app::IdentifierText>(*made), identifier.data());
    EXPECT_EQ(identifier->text(), "KES-41");
    ASSERT_EQ(boardChild<app::PullRequestMarker>(*made), marker.data());
    EXPECT_EQ(marker->look().word, "Approved");
    EXPECT_EQ(marker->toolTip(), "Pull request #42: Approved");
    ASSERT_EQ(boardChild<app::SmallChangesCounter>(*made), counter.data());
    const auto* display = boardChild<app::FlapDisplay>(*counter);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->content().value, "04/10");
    EXPECT_TRUE(std::any_of(display->cells().begin(), display->cells().end(),
                            [](const app::FlapCell* cell) { return cell->isFlipping(); }));
    EXPECT_EQ(counter->toolTip(), "4 of 10 small changes");
    EXPECT_EQ(made->agentSlot()->quiet(), quiet.data());

    // Without a pull request or small changes their marks go; the identifier stays.
    inputs.code.reset();
    inputs.task.maintenance.reset();
    made->setInputs(*model, inputs, cardClock(), app::Animation::gentle());
    EXPECT_TRUE(goneAfterMotions(*made, marker));
    EXPECT_TRUE(goneAfterMotions(*made, counter));
    EXPECT_EQ(boardChild<app::IdentifierText>(*made), identifier.data());
}

// Every mark a new record brings or takes away fades where it stands, frame by frame, whether the
// card draws it itself (the label's dot, a signal, the checklist, the owners) or shows it in a view
// of its own (Discovered, Review); under Reduce Motion it fades all the same.
TEST_F(TaskCardTest, AMarkThatComesOrGoesWithARecordFadesWhereItStands)
{
    using namespace std::chrono_literals;
    const auto drawnItem = [](const char* key) {
        return [key](const app::TaskCard& card) {
            for (const auto* item : card.drawnItems())
                if (item->key().starts_with(key)) return item->geometry();
            return QRect();
        };
    };
    const struct {
        const char* what;
        std::function<void(app::TaskCardInputs&)> bring;
        std::function<QRect(const app::TaskCard&)> where;
    } marks[] = {
        {"the label's dot", [](auto& inputs) { inputs.task.label = TaskLabel{3, "Bug", RouteColour::red}; },
         drawnItem("label")},
        {"Discovered", [](auto& inputs) { inputs.task.origin = TaskOrigin::discovered; },
         [](const app::TaskCard& card) {
             auto* part = boardChild<app::DiscoveredMarker>(card);
             return part && part->isVisibleTo(&card) ? QRect(part->mapTo(&card, QPoint(0, 0)), part->size()) : QRect();
         }},
        {"a blocker", [](auto& inputs) { inputs.task.openBlockerCount = 1; }, drawnItem("signal")},
        {"the checklist", [](auto& inputs) { inputs.task.checklist = {1, 3}; }, drawnItem("checklist")},
        {"the owners", [](auto& inputs) { inputs.task.executionOwner = Person{6, "Grace Hopper", "GH", ActorKind::human}; },
         drawnItem("owners")},
        {"Review", [](auto& inputs) { inputs.offersReview = true; },
         [](const app::TaskCard& card) {
             auto* part = card.reviewButton();
             return part && part->isVisibleTo(&card) ? QRect(part->mapTo(&card, QPoint(0, 0)), part->size()) : QRect();
         }},
    };
    AnimationClock animations{*executor};
    for (const bool reduced : {false, true}) {
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const auto& mark : marks)
            for (const bool comes : {true, false}) [&] {
                SCOPED_TRACE(std::string(mark.what) + (comes ? " comes" : " goes") + (reduced ? ", reduced" : ""));
                auto without = cardInputs(cardTask());
                auto with = without;
                mark.bring(with);
                host.resize(300, 400);
                const std::unique_ptr<app::TaskCard> owned(card(comes ? without : with));
                app::TaskCard* made = owned.get();
                made->show();
                QApplication::processEvents();
                // Where it stands with the record that shows it, and how much ink it lays down there.
                const QRect room = comes ? QRect() : mark.where(*made);
                const auto inkIn = [&](const QRect& area) {
                    const QImage drawn = made->grab().toImage().convertToFormat(QImage::Format_RGB32);
                    const qreal ratio = drawn.devicePixelRatio();
                    const int ground = qGray(drawn.pixel(QPoint(made->width() / 2, 16) * ratio));
                    double ink = 0;
                    for (int y = area.top(); y <= area.bottom(); ++y)
                        for (int x = area.left(); x <= area.right(); ++x)
                            ink += std::abs(qGray(drawn.pixel(QPoint(x, y) * ratio)) - ground);
                    return ink;
                };
                const double before = comes ? 0 : inkIn(room);
                made->setInputs(*model, comes ? with : without, cardClock(), app::Animation::gentle());
                made->resize(280, std::max(made->height(), made->heightForWidth(280)));
                QApplication::processEvents();
                const QRect area = comes ? mark.where(*made) : room;
                ASSERT_FALSE(area.isEmpty());
                std::vector<double> seen{inkIn(area)};
                for (int frame = 0; frame < 40; ++frame) {
                    playFrame(*executor, animations, 16ms);
                    seen.push_back(inkIn(area));
                }
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                seen.push_back(inkIn(area));
                const double whole = comes ? seen.back() : before;
                ASSERT_GT(whole, 0);
                if (!comes) EXPECT_LT(seen.back(), whole * 0.05) << "gone at the end";
                // Between none and all of it on the way, never more than half of the way in a frame.
                EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](double ink) {
                    return ink > whole * 0.1 && ink < whole * 0.9;
                })) << ::testing::PrintToString(seen);
                for (std::size_t at = 1; at < seen.size(); ++at)
                    EXPECT_LE(std::abs(seen[at] - seen[at - 1]), whole * 0.6) << "frame " << at << ::testing::PrintToString(seen);
            }();
    }
}

// The drawn item of `card` whose tooltip is `help`.
const app::CardDrawnItem* taskCardItemWithHelp(const app::TaskCard& card, const std::string& help)
{
    for (const auto* item : card.drawnItems())
        if (item->help().toStdString() == help) return item;
    return nullptr;
}

// A step that comes with a new record cross-fades with the time in stage the card drew: that
// fades out where it stood as the step's line fades in; a step that goes with a record hands the
// slot back to the time in stage the same way.
TEST_F(TaskCardTest, AStepThatComesOrGoesWithARecordCrossFadesWithTheTimeInStage)
{
    AnimationClock animations{*executor};
    const app::ManualReduceMotion still(false, QApplication::instance());
    auto task = cardTask(StageCategory::inProgress);
    task.stageChangedAt = at("2026-03-05T07:30:00Z");
    task.executionOwner = Person{6, "Grace Hopper", "GH", ActorKind::human};
    task.executionAgent = ExecutionAgent{"Codex"};
    auto inputs = cardInputs(task);
    auto* made = card(inputs);
    ASSERT_EQ(made->agentSlot(), nullptr);
    ASSERT_TRUE(made->content().timeInStage.has_value());
    const auto* drawn = taskCardItemWithHelp(*made, made->content().timeInStageHelp);
    ASSERT_NE(drawn, nullptr);
    const QRect stood = drawn->geometry();

    inputs.task.agentStep = AgentStep{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:55:00Z")};
    made->setInputs(*model, inputs, cardClock(), app::Animation::standard());
    ASSERT_NE(made->agentSlot(), nullptr);
    auto* line = made->agentSlot()->line();
    ASSERT_NE(line, nullptr);
    QPointer<QWidget> going = leavingPicture(*made);
    ASSERT_TRUE(going) << "the time in stage fades out where it stood";
    EXPECT_EQ(going->geometry(), stood);
    EXPECT_EQ(app::motionLookOf(*line).opacity, 0) << "the step's line fades in";
    stepMotions(*made, 0.5);
    EXPECT_GT(app::motionLookOf(*line).opacity, 0);
    EXPECT_LT(app::motionLookOf(*going).opacity, 1);
    EXPECT_TRUE(goneAfterMotions(*made, going));
    EXPECT_EQ(app::motionLookOf(*line), app::MotionLook{});

    auto* slot = made->agentSlot();
    QWidget* quiet = slot->quiet();
    ASSERT_NE(quiet, nullptr);
    inputs.task.agentStep.reset();
    made->setInputs(*model, inputs, cardClock(), app::Animation::standard());
    EXPECT_EQ(made->agentSlot(), slot) << "the slot is kept and gives its place back";
    EXPECT_EQ(slot->line(), nullptr);
    EXPECT_TRUE(quiet->isVisibleTo(made));
    EXPECT_EQ(app::motionLookOf(*quiet).opacity, 0);
    going = leavingPicture(*slot);
    ASSERT_TRUE(going) << "the step's line fades out where it stood";
    EXPECT_TRUE(goneAfterMotions(*made, going));
    EXPECT_EQ(app::motionLookOf(*quiet), app::MotionLook{});
    EXPECT_TRUE(accessibleRead(*made).name.contains(QString::fromStdString(*made->content().timeInStage)));
}

TEST_F(TaskCardTest, TheCardDrawsItsOwnersAndQuietLineAndKeepsASlotOnlyForAFreshStep)
{
    auto task = cardTask(StageCategory::inProgress);
    task.executionOwner = Person{6, "Grace Hopper", "GH", ActorKind::human};
    task.executionAgent = ExecutionAgent{"Codex"};
    auto* made = card(cardInputs(task));
    EXPECT_EQ(made->agentSlot(), nullptr);
    const auto* owners = taskCardItemWithHelp(*made, "Codex for Grace Hopper, the Execution Owner");
    ASSERT_NE(owners, nullptr);
    // The owners stand at the footer's trailing edge.
    EXPECT_EQ(owners->geometry().right() + 1, 280 - app::TaskCard::marginX - 12);
    EXPECT_EQ(owners->geometry().size(), QSize(38, 24));

    // Its tooltip answers over its own frame only.
    QHelpEvent over(QEvent::ToolTip, owners->geometry().center(), made->mapToGlobal(owners->geometry().center()));
    EXPECT_TRUE(QApplication::sendEvent(made, &over));
    EXPECT_TRUE(over.isAccepted());
    QHelpEvent elsewhere(QEvent::ToolTip, QPoint(2, 2), made->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(made, &elsewhere);
    EXPECT_FALSE(elsewhere.isAccepted());

    auto fresh = task;
    fresh.agentStep = AgentStep{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:55:00Z")};
    auto* working = card(cardInputs(fresh));
    ASSERT_NE(working->agentSlot(), nullptr);
    EXPECT_TRUE(working->agentSlot()->shownStep().has_value());

    auto plain = card(cardInputs(cardTask()));
    EXPECT_EQ(plain->agentSlot(), nullptr);
    for (const auto* item : plain->drawnItems()) EXPECT_NE(item->geometry().size(), QSize(20, 24));
}

// The card's name says what it shows at every moment: when the agent's step goes quiet, with no
// new record, the time in stage it gives its place back to.
TEST_F(TaskCardTest, TheCardsNameFollowsItsSlotWhenTheStepGoesQuiet)
{
    auto task = cardTask(StageCategory::inProgress);
    task.stageChangedAt = at("2026-03-05T07:30:00Z");
    task.executionOwner = Person{6, "Grace Hopper", "GH", ActorKind::human};
    task.executionAgent = ExecutionAgent{"Codex"};
    task.agentStep = AgentStep{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:55:00Z")};
    auto* made = card(cardInputs(task));
    ASSERT_NE(made->agentSlot(), nullptr);
    ASSERT_TRUE(made->content().timeInStage.has_value());
    const QString step = QString::fromStdString(app::agentStepLineLook(task.agentStep, std::nullopt, false).text);
    const QString inStage = QString::fromStdString(*made->content().timeInStage);
    EXPECT_TRUE(accessibleRead(*made).name.contains(step)) << accessibleRead(*made);
    EXPECT_FALSE(accessibleRead(*made).name.contains(inStage)) << accessibleRead(*made);

    advance(std::chrono::minutes(10));
    ASSERT_FALSE(made->agentSlot()->shownStep().has_value());
    EXPECT_FALSE(accessibleRead(*made).name.contains(step)) << accessibleRead(*made);
    EXPECT_TRUE(accessibleRead(*made).name.contains(inStage)) << accessibleRead(*made);
}

TEST_F(TaskCardTest, ALongTitleStopsAtThreeLinesAndTheSignalsShow)
{
    auto task = cardTask(StageCategory::inProgress);
    task.title = "Replace";
    for (int i = 0; i < 40; ++i) task.title += " every platform sign";
    task.openBlockerCount = 2;
    task.maintenance = Maintenance{3, 10};
    auto* made = card(cardInputs(task));
    const auto lineSpacing = QFontMetricsF(app::systemFont(13, QFont::Medium)).lineSpacing();
    EXPECT_EQ(made->titleItem()->geometry().height(), static_cast<int>(std::ceil(lineSpacing * 3)));
    EXPECT_NE(boardChild<app::SmallChangesCounter>(*made), nullptr);
    EXPECT_NE(accessibleRead(*made).name.indexOf(QStringLiteral("2 open Blockers")), -1);
}

// A report's message shows only to the pointer over its signal: the card tells it after its name.
TEST_F(TaskCardTest, TheCardTellsTheHelpOfWhatItShows)
{
    auto task = cardTask(StageCategory::inProgress);
    task.confidence.level = ConfidenceLevel::unconfirmed;
    task.confidence.message = "No word from Codex since the last push";
    auto* made = card(cardInputs(task));
    EXPECT_TRUE(accessibleRead(*made).name.contains(QStringLiteral("Unconfirmed"))) << accessibleRead(*made);
    EXPECT_EQ(accessibleRead(*made).description, QStringLiteral("No word from Codex since the last push"));
    task.confidence.message.reset();
    made->setInputs(*model, cardInputs(task), cardClock(), app::Animation::standard());
    EXPECT_EQ(accessibleRead(*made).description, QString());
}

// A title's height is kept by its text and width: a key that left either out would answer a
// card with another's height.
TEST_F(TaskCardTest, AKeptTitleHeightIsThatOfItsOwnTextAtItsOwnWidth)
{
    auto longer = cardTask();
    longer.title = "Show the offline banner when the server is out of reach";
    auto shorter = cardTask();
    shorter.title = "Flap";
    // Twice over: the second round's new cards answer from what the first kept.
    std::vector<int> heights;
    for (int round = 0; round < 2; ++round)
        for (const auto& task : {longer, shorter}) {
            auto* made = new app::TaskCard(*model, cardInputs(task), cardClock(), &host);
            for (const int width : {600, 160}) heights.push_back(made->heightForWidth(width));
        }
    EXPECT_LT(heights[0], heights[1]) << "the narrower card wraps the long title";
    EXPECT_EQ(heights[2], heights[3]) << "the short title fits on one line at both";
    EXPECT_LT(heights[2], heights[1]);
    EXPECT_EQ(std::vector<int>(heights.begin() + 4, heights.end()), std::vector<int>(heights.begin(), heights.begin() + 4));
}

// A title is laid out once for sizing and drawing at every width it fits in unwrapped, and once
// at each width it wraps at: asked again at a width it fits in, it lays out nothing anew.
TEST_F(TaskCardTest, ATitleIsLaidOutOnceForEveryWidthItFitsIn)
{
    for (const std::string title : {"Count the lobby screens once", "Count the lobby screens once more in every hotel on the route"}) {
        SCOPED_TRACE(title);
        auto task = cardTask();
        task.title = title;
        const std::size_t before = app::taskCardTitleLayouts();
        auto* made = card(cardInputs(task));
        ASSERT_FALSE(made->grab().isNull());
        const std::size_t drawn = app::taskCardTitleLayouts() - before;
        const bool wraps = made->heightForWidth(2000) < made->height();
        EXPECT_EQ(drawn == 1, !wraps) << drawn;
        // A column's layout asks at other widths too.
        made->heightForWidth(1200);
        made->sizeHint();
        ASSERT_FALSE(made->grab().isNull());
        EXPECT_EQ(app::taskCardTitleLayouts() - before, drawn);
        delete made;
    }
}

TEST_F(TaskCardTest, DragPreviewOfSeveralCardsPadsAndBadges)
{
    auto* one = new app::DragPreview(1, new app::TaskCard(*model, cardInputs(cardTask()), cardClock()), &host);
    EXPECT_EQ(one->width(), app::DragPreview::cardWidth);
    auto* five = new app::DragPreview(5, new app::TaskCard(*model, cardInputs(cardTask()), cardClock()), &host);
    EXPECT_EQ(five->width(), app::DragPreview::cardWidth + 20);
    EXPECT_EQ(five->card()->x(), 10);
    host.show();
    EXPECT_FALSE(five->grab().isNull());
}

} // namespace
} // namespace kestrove::test
