#include "Kestrove/ProjectPages/CodeCardTurn.h"
#include "Kestrove/ProjectPages/InView.h"

#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>

namespace kestrove::app {
namespace {

using namespace std::chrono_literals;

const std::vector<CountRiffle::Count> lineCounts{{Character("+"), 42}, {Character("\u2212"), 7}, {std::nullopt, 3}};

double since(TimePoint from, TimePoint to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Turns on the virtual clock, sharing one page's stagger; each card has a key no other test uses.
class CodeCardTurnTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    TimelineCardMotion page;
    bool still = false;
    bool hasPage = true;
    TimePoint start = executor->now();

    static std::string freshKey()
    {
        static int next = 0;
        return "turn-test-" + std::to_string(++next);
    }

    std::unique_ptr<CodeCardTurn> card(std::string key = freshKey(), bool isNew = true,
                                       std::optional<CodeTileRows> frozen = std::nullopt)
    {
        CodeCardTurnHost host;
        host.clock = [this] { return std::shared_ptr<Executor>(executor); };
        host.motion = [this] { return hasPage ? &page : nullptr; };
        host.still = [this] { return still; };
        host.key = [key] { return key; };
        auto turn = std::make_unique<CodeCardTurn>(std::move(host));
        turn->setInputs(lineCounts, isNew, std::move(frozen));
        return turn;
    }

    static bool blank(const std::optional<CodeTileRows>& rows)
    {
        if (!rows) return false;
        for (const auto& row : *rows)
            for (const Character& character : row)
                if (!character.isBlank()) return false;
        return true;
    }
};

TEST_F(CodeCardTurnTest, OnlyANewCardOnAPageThatHasNotTurnedWaitsWithBlankTiles)
{
    const std::string turned = freshKey();
    turnedCodeCards().insert(turned);
    struct Case {
        const char* name;
        bool isNew;
        bool frozen;
        bool page;
        bool turnedBefore;
        bool pending;
    };
    const Case cases[] = {
        {"new", true, false, true, false, true},
        {"not new", false, false, true, false, false},
        {"frozen", true, true, true, false, false},
        {"no page stagger", true, false, false, false, false},
        {"turned before in this store", true, false, true, true, false},
    };
    const CodeTileRows still{{Character("+"), Character("4"), Character("2")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hasPage = c.page;
        auto turn = card(c.turnedBefore ? turned : freshKey(), c.isNew,
                         c.frozen ? std::optional<CodeTileRows>(still) : std::nullopt);
        EXPECT_EQ(turn->pendingTurn(), c.pending);
        const auto shown = turn->shownTiles();
        if (c.frozen)
            EXPECT_EQ(shown, still) << "a still picture shows exactly its rows";
        else if (c.pending) {
            ASSERT_TRUE(blank(shown));
            EXPECT_EQ(shown->size(), 3u);
            EXPECT_EQ((*shown)[0].size(), 3u) << "as many blanks as the count has tiles";
        } else
            EXPECT_EQ(shown, std::nullopt);
        turn->report(true);
        EXPECT_EQ(turn->turnedAt().has_value(), c.pending) << "only a pending card turns";
    }
}

TEST_F(CodeCardTurnTest, ACardInViewRifflesFrameByFrameAndEndsOnItsValuesOnce)
{
    const std::string key = freshKey();
    auto turn = card(key);
    turn->appeared();
    executor->advance(100ms);
    EXPECT_TRUE(blank(turn->shownTiles())) << "waits until reported in view";
    turn->report(true);
    ASSERT_EQ(turn->turnedAt(), executor->now());
    EXPECT_TRUE(turn->turnedOver());
    EXPECT_TRUE(turnedCodeCards().contains(key));
    EXPECT_TRUE(turn->ticking());

    const TimePoint began = executor->now();
    int frames = 0;
    QObject::connect(turn.get(), &CodeCardTurn::tilesChanged, [&] { ++frames; });
    executor->advance(200ms);
    EXPECT_GE(frames, 10) << "a frame every display refresh";
    EXPECT_EQ(turn->shownTiles(), CountRiffle::frame(lineCounts, since(began, executor->now())));

    const double riffle = CountRiffle::duration(lineCounts, 0);
    executor->advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(riffle)));
    EXPECT_EQ(turn->turnedAt(), std::nullopt) << "the riffle ran out";
    EXPECT_FALSE(turn->ticking()) << "cards at rest draw no frames";
    EXPECT_EQ(turn->shownTiles(), std::nullopt);

    turn->report(false);
    turn->report(true);
    EXPECT_EQ(turn->turnedAt(), std::nullopt) << "back in view it does not turn again";
    EXPECT_FALSE(card(key)->pendingTurn()) << "nor does the same card made anew";
}

TEST_F(CodeCardTurnTest, CardsOfOnePageStartAtLeastACardGapApart)
{
    auto first = card();
    auto second = card();
    auto third = card();
    first->report(true);
    second->report(true);
    third->report(true);
    EXPECT_DOUBLE_EQ(since(start, *first->turnedAt()), 0);
    EXPECT_NEAR(since(start, *second->turnedAt()), 0.12, 1e-9);
    EXPECT_NEAR(since(start, *third->turnedAt()), 0.24, 1e-9);
    EXPECT_TRUE(blank(third->shownTiles())) << "blank until its own start";

    executor->advance(1240ms);
    auto later = card();
    later->report(true);
    EXPECT_EQ(later->turnedAt(), executor->now()) << "a full second after the previous start it starts at once";
}

TEST_F(CodeCardTurnTest, WithoutMotionACardGoesStraightToItsValuesAndStillTakesItsPlace)
{
    still = true;
    auto turn = card();
    EXPECT_TRUE(blank(turn->shownTiles()));
    turn->report(true);
    EXPECT_EQ(turn->turnedAt(), std::nullopt);
    EXPECT_EQ(turn->shownTiles(), std::nullopt);
    EXPECT_TRUE(turn->turnedOver());
    EXPECT_EQ(page.lastStart(), executor->now()) << "the stagger moves on";
    EXPECT_FALSE(executor->hasPendingTimers());

    still = false;
    turn->report(false);
    turn->report(true);
    EXPECT_EQ(turn->turnedAt(), std::nullopt) << "it never turns afterwards";
    auto next = card();
    next->report(true);
    EXPECT_NEAR(since(executor->now(), *next->turnedAt()), 0.12, 1e-9);
}

TEST_F(CodeCardTurnTest, LeavingViewATapOrHidingEndsARunningTurnAtOnce)
{
    struct Case {
        const char* name;
        void (*end)(CodeCardTurn&);
    };
    const Case cases[] = {
        {"below 60 % in view", [](CodeCardTurn& turn) { turn.report(false); }},
        {"tapped", [](CodeCardTurn& turn) { turn.tapped(); }},
        {"hidden", [](CodeCardTurn& turn) { turn.disappeared(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto turn = card();
        turn->report(true);
        executor->advance(150ms);
        ASSERT_TRUE(turn->shownTiles().has_value());
        c.end(*turn);
        EXPECT_EQ(turn->turnedAt(), std::nullopt);
        EXPECT_EQ(turn->shownTiles(), std::nullopt) << "the values show at once";
        EXPECT_FALSE(turn->ticking());
        turn->report(false);
        turn->report(true);
        EXPECT_EQ(turn->turnedAt(), std::nullopt) << "no second turn";
        executor->advance(1s);
    }
}

TEST_F(CodeCardTurnTest, ACardThatHearsNothingCountsAsInViewAfterTheFallbackWait)
{
    auto silent = card();
    auto reported = card();
    silent->appeared();
    reported->appeared();
    reported->report(false);
    executor->advance(399ms);
    EXPECT_FALSE(silent->visible());
    executor->advance(1ms);
    EXPECT_TRUE(silent->visible());
    ASSERT_TRUE(silent->turnedAt().has_value()) << "and a pending turn begins";

    EXPECT_TRUE(reported->heardVisibility());
    EXPECT_FALSE(reported->visible()) << "a card that heard it is out of view keeps waiting";
    executor->advance(2s);
    EXPECT_TRUE(blank(reported->shownTiles()));
    reported->report(true);
    EXPECT_TRUE(reported->turnedAt().has_value());
}

class CodeCardKeyTest : public test::AppModelTest {};

TEST_F(CodeCardKeyTest, KeysTellStoresApartEvenWhenANewStoreTakesTheMemoryOfAGoneOne)
{
    const auto makeStore = environment().makeStore;
    std::shared_ptr<WorkspaceStore> first = makeStore(builtInServer);
    const std::string firstKey = codeCardTurnKey(first, 18);
    EXPECT_EQ(codeCardTurnKey(first, 18), firstKey);
    EXPECT_NE(codeCardTurnKey(first, 19), firstKey);
    EXPECT_TRUE(firstKey.ends_with("-18"));
    EXPECT_EQ(codeCardTurnKey(nullptr, 18), "0-18");

    std::shared_ptr<WorkspaceStore> second = makeStore(builtInServer);
    EXPECT_NE(codeCardTurnKey(second, 18), firstKey);
    for (int round = 0; round < 3; ++round) {
        const std::string before = codeCardTurnKey(second, 18);
        second.reset();
        run();
        second = makeStore(builtInServer);
        EXPECT_NE(codeCardTurnKey(second, 18), before) << round;
    }
    EXPECT_EQ(codeCardTurnKey(first, 18), firstKey);
}

// ---- Visibility ----------------------------------------------------------------------------------

// A 300-point square scroll area without frame or scroll bars over content 2000 points tall; the content.
QWidget* tallScrollContent(QScrollArea& area)
{
    area.resize(300, 300);
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setFixedSize(300, 2000);
    area.setWidget(content);
    return content;
}

TEST(InView, TheVisibleFractionIsTheShareOfTheViewInsideTheViewport)
{
    const QRectF viewport(0, 0, 400, 300);
    struct Case {
        QRectF item;
        double fraction;
    };
    const Case cases[] = {
        {{10, 10, 100, 100}, 1},       {{0, 250, 100, 100}, 0.5},  {{0, -40, 100, 100}, 0.6},
        {{0, 300, 100, 100}, 0},       {{350, 0, 100, 100}, 0.5},  {{-50, 250, 100, 100}, 0.25},
        {{0, 0, 0, 100}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(InView::visibleFraction(c.item, viewport), c.fraction, 1e-12);
}

TEST(InView, ReportsOnShowingAndWhenScrollingCrossesSixtyPercent)
{
    QScrollArea area;
    QWidget* content = tallScrollContent(area);
    auto* view = new QWidget(content);
    view->setGeometry(0, 500, 300, 100);
    std::vector<bool> reports;
    new InView(*view, [&](bool visible) { reports.push_back(visible); });

    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); };
    area.show();
    settle();
    EXPECT_EQ(reports, std::vector<bool>{false}) << "a first report, out of view";
    area.verticalScrollBar()->setValue(259); // 59 points of the view in view
    settle();
    EXPECT_EQ(reports, std::vector<bool>{false}) << "no report without a change";
    area.verticalScrollBar()->setValue(260);
    settle();
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
    view->move(0, 900);
    settle();
    EXPECT_EQ(reports, (std::vector<bool>{false, true, false})) << "a move inside the content counts too";

    view->move(0, 300);
    view->hide();
    view->show();
    settle();
    EXPECT_EQ(reports, (std::vector<bool>{false, true, false, true})) << "each showing reports afresh";
}

TEST(InView, ViewsThatComeIntoViewTogetherAreReportedTopFirst)
{
    // Cards stagger their turns in the order they are reported, so a page read top down must turn
    // top down whichever card was made first.
    QScrollArea area;
    QWidget* content = tallScrollContent(area);
    std::vector<std::pair<int, bool>> reports;
    const int tops[] = {700, 500, 600};
    for (int top : tops) {
        auto* view = new QWidget(content);
        view->setGeometry(0, top, 300, 80);
        new InView(*view, [&reports, top](bool visible) { reports.emplace_back(top, visible); });
    }

    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); };
    area.show();
    settle();
    reports.clear();
    area.verticalScrollBar()->setValue(480);
    settle();
    EXPECT_EQ(reports, (std::vector<std::pair<int, bool>>{{500, true}, {600, true}, {700, true}}));
}

TEST(InView, AViewOutsideAnyScrollAreaHearsNothing)
{
    QWidget window;
    window.resize(200, 200);
    auto* view = new QWidget(&window);
    view->setGeometry(0, 0, 100, 100);
    int reports = 0;
    new InView(*view, [&](bool) { ++reports; });
    window.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace kestrove::app
