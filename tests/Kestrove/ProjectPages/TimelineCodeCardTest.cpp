/*
 * Drives a timeline code card through its widget surface: counts drawn on split-flap tiles, a
 * table of files, and a link to the remaining files. The fixture builds cards on a shared model
 * and places some on a scrolling page below the visible part, so a test decides when a card comes
 * into view. Time is virtual: motion moves on as a test advances the executor or plays frames, and
 * queued geometry work is delivered by hand after a show or a scroll. Checks read the tiles'
 * characters, widget identity, accessible names, drawn opacity and grabbed pixels.
 */
#include "Kestrove/ProjectPages/TimelineCodeCard.h"

#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/ProjectPages/CodeCardTurn.h"
#include "Kestrove/ProjectPages/TimelineCodeCardModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// The two listed rows differ on purpose: the first has a path, the second has none. With the
// default of 12 files some lie beyond the table, so the card offers its link; passing 2 matches
// the listed rows and leaves nothing to link to.
app::TimelineCodeCardInputs cardInputs(std::int64_t taskId, bool isNew, std::int64_t files = 12)
{
    app::TimelineCodeCardInputs inputs;
    inputs.entry.taskId = taskId;
    inputs.entry.identifier = "WEB-" + std::to_string(taskId);
    inputs.code.commits = 3;
    inputs.code.files = files;
    inputs.code.added = 120;
    inputs.code.removed = 8;
    inputs.code.top = {{std::string("board/cards/README.md"), "Board", 12, 3}, {std::nullopt, "API client", 4, 0}};
    inputs.code.moreAreas = {"Settings panes"};
    inputs.isNew = isNew;
    return inputs;
}

// Ends each count with a bar, so one comparison covers order, sign and tile count: added 120,
// removed 8 and 12 files read "+120|−8|12|". Blank tiles keep their places, giving four, two and
// two spaces.
std::string shown(const std::vector<std::vector<Character>>& rows)
{
    std::string text;
    for (const auto& row : rows) text += joined(row) + "|";
    return text;
}

// Base of the tests below. Cards refer to the model of the base fixture, so they have to be gone
// before that is torn down.
class TimelineCodeCardTest : public AppModelTest {
protected:
    // Collects what Qt logs during a test; the teardown expects the list to be empty, so a Qt
    // warning fails a test whose own checks pass.
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        // Widgets given to deleteLater are destroyed here first, so that messages from their
        // destruction are still counted and none of them outlives the base teardown.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
    // Delivers the queued method calls pending for all objects, without running an event loop.
    // Tests call it after showing or scrolling a page, before asking whether a card has begun its
    // turn.
    static void measure() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // A timeline page: a scroll view 400 points high whose cards start 900 points down and share
    // one stagger.
    struct Page {
        std::unique_ptr<QScrollArea> area = std::make_unique<QScrollArea>();
        // Has no parent until page() hands it to the scroll area, which then owns it along with
        // the column and the cards. Destroying the area therefore destroys the whole page.
        QWidget* content = new QWidget;
        QVBoxLayout* column = new QVBoxLayout(content);

        // Uses the card's position within the content, so the page must have been laid out first.
        // The scroll bar clamps a value beyond its range, and a card near the end may then stop
        // lower than the top edge.
        void scrollTo(const QWidget& card) { area->verticalScrollBar()->setValue(card.y()); }
    };
    Page page()
    {
        Page made;
        made.area->setFrameShape(QFrame::NoFrame);
        made.area->resize(760, 400);
        // Set on the area, above all cards added later, so that the whole page runs on the test's
        // executor.
        app::setMotionExecutor(*made.area, executor);
        made.column->setContentsMargins(0, 0, 0, 0);
        auto* spacer = new QWidget(made.content);
        // 900 points against a viewport of 400: at scroll position 0 the first card begins 500
        // points below the visible part.
        spacer->setFixedHeight(900);
        made.column->addWidget(spacer);
        made.area->setWidget(made.content);
        // Lets the content take the viewport's width and grow in height as cards join the column.
        made.area->setWidgetResizable(true);
        app::TimelineCardMotion::on(*made.content);
        return made;
    }
    // The content widget owns the card, so the returned pointer is good for as long as the page
    // lives.
    app::TimelineCodeCard* addCard(Page& onto, std::int64_t taskId, bool isNew)
    {
        auto* card = new app::TimelineCodeCard(*model, cardInputs(taskId, isNew), onto.content);
        onto.column->addWidget(card);
        return card;
    }
};

TEST_F(TimelineCodeCardTest, TheMoreFilesLinkOpensTheTaskAndSpeaksItsIdentifier)
{
    app::TimelineCodeCard card(*model, cardInputs(18, false));
    card.resize(720, card.sizeHint().height());
    card.show();
    app::TimelineLink* link = card.allFilesLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->label(), "All 12 files \u2192");
    EXPECT_EQ(link->accessibleName().toStdString(), "All 12 files, WEB-18");
    EXPECT_EQ(link->toolTip().toStdString(), "Open the Task at its code");
    ASSERT_TRUE(link->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    // The path ends up holding task 18 and nothing else, so the click opened the card's own task
    // once.
    EXPECT_EQ(model->path(), std::vector<app::TaskRoute>{{18}});

    // Two files with two rows listed: none are left over, and the same card drops its link in
    // place.
    card.setInputs(cardInputs(18, false, 2));
    EXPECT_EQ(card.allFilesLink(), nullptr) << "every file listed: no more-files row";
}

TEST_F(TimelineCodeCardTest, NewInputsKeepTheLinkAndTheRowsThatStay)
{
    // False leaves motion running, which the fade of the added row further down depends on.
    app::ManualReduceMotion still(false, QApplication::instance());
    app::TimelineCodeCard card(*model, cardInputs(18, false));
    card.resize(720, card.sizeHint().height());
    card.show();
    auto* table = card.findChild<QWidget*>(QStringLiteral("codeTableRows"));
    ASSERT_NE(table, nullptr);
    // Looks the rows up afresh at each call and counts direct children, so the texts inside a row
    // are not taken for rows.
    const auto rows = [table] { return table->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly); };
    ASSERT_EQ(rows().size(), 2);
    // A QPointer turns null when its widget is destroyed. A row rebuilt at the same address could
    // fool a plain pointer, but not this one.
    const QPointer<QWidget> board = rows().at(0);
    const QPointer<app::TimelineLink> link = card.allFilesLink();

    // The page hands the same entry again each minute: nothing under the pointer is made anew.
    card.setInputs(cardInputs(18, false));
    EXPECT_EQ(card.allFilesLink(), link.data());
    EXPECT_EQ(rows().at(0), board.data());

    auto changed = cardInputs(18, false);
    changed.code.top[0].added = 14;
    // Files stay at 12 while the table grows from two rows to three, so the link still has files
    // to stand for.
    changed.code.top.push_back({std::string("web/app.ts"), "Web", 2, 1});
    card.setInputs(changed);
    // A replaced row may merely be waiting for deletion. Carrying that out now makes the check on
    // the next line mean that the row was truly kept.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->accessibleName().toStdString(), "Board, board/cards/README.md: 14 added, 3 removed")
        << "the row shows its new counts in place";
    EXPECT_EQ(card.allFilesLink(), link.data());
    ASSERT_EQ(rows().size(), 3);
    QWidget* added = rows().at(2);
    // Step 0 holds the new row at the start of its motion, where it is fully transparent; step 1
    // takes it to the end, where no trace of the motion is left.
    stepMotions(card, 0);
    EXPECT_EQ(app::motionLookOf(*added).opacity, 0);
    stepMotions(card, 1);
    EXPECT_EQ(app::motionLookOf(*added), app::MotionLook{});

    // A file more beyond the table: the link under the pointer stays and reads the new count.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    changed.code.files = 13;
    card.setInputs(changed);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(card.allFilesLink(), link.data());
    EXPECT_TRUE(link->hovering());
    EXPECT_NE(link->label().find("13"), std::string::npos) << link->label();
}

// The more-files row comes and goes fading while the panel's room follows on the curve and what
// follows the card glides, where the row and the panel's new height came at once.
TEST_F(TimelineCodeCardTest, TheMoreFilesRowComesAndGoesFadingAsThePanelFollows)
{
    // The table lists two files in both directions, so 3 files means one beyond it and a link, and
    // 2 means no link. Going from 3 to 2 makes the row leave, 2 to 3 makes it come.
    const struct {
        const char* change;
        std::int64_t from;
        std::int64_t to;
    } changes[] = {{"every file listed", 3, 2}, {"files beyond the table", 2, 3}};
    for (const auto& step : changes) {
        SCOPED_TRACE(step.change);
        QWidget window;
        auto* card = new app::TimelineCodeCard(*model, cardInputs(18, false, step.from), &window);
        QWidget* below = withNeighbourBelow(window, *card, 40);
        window.resize(760, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Runs the motions of the first showing to their end, so that the paths recorded below
        // belong to the change alone.
        stepMotions(window, 1);
        const bool comes = step.to > step.from;
        // Checks the starting side: the link is there before it goes and absent before it comes.
        ASSERT_EQ(card->allFilesLink() != nullptr, !comes);

        std::vector<double> belowPath;
        std::vector<double> linkOpacity;
        EXPECT_EQ(watchChange(window, *executor, [&] { card->setInputs(cardInputs(18, false, step.to)); },
                              [&] {
                                  belowPath.push_back(drawnPart(*below).drawn.top());
                                  // The link may be missing in a frame, either before it is made
                                  // or after it has gone, so opacity is sampled just where there
                                  // is one.
                                  if (auto* link = card->allFilesLink()) linkOpacity.push_back(drawnOpacity(*link));
                              }),
                  std::vector<std::string>{});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(card->allFilesLink() != nullptr, comes);
        EXPECT_TRUE(glidesAlong(belowPath)) << "what follows the card glides with its room";
        if (comes) {
            // Three samples or more leave room for a frame between the two ends. The minimum below
            // 1 then shows a fade, and the last sample shows that it finished.
            ASSERT_GE(linkOpacity.size(), 3u);
            EXPECT_LT(*std::min_element(linkOpacity.begin(), linkOpacity.end()), 1) << "the row fades in";
            EXPECT_EQ(linkOpacity.back(), 1);
        }
    }
}

TEST_F(TimelineCodeCardTest, ANewCardOnAPageWaitsBlankUntilInViewThenTurnsUntilTappedOnce)
{
    Page page = this->page();
    auto* card = addCard(page, 18, true);
    auto* plain = addCard(page, 19, false);
    auto* linked = addCard(page, 20, true);
    page.column->addStretch(1);

    page.area->show();
    measure();
    EXPECT_EQ(shown(card->tileCharacters()), "    |  |  |") << "out of view the tiles wait blank";
    EXPECT_EQ(shown(plain->tileCharacters()), "+120|\u22128|12|") << "an entry that is not new never blanks";
    // A full second passes with the card below the viewport. Were the turn started by time and not
    // by being in view, the tiles would have changed by now.
    executor->advance(1s);
    EXPECT_EQ(shown(card->tileCharacters()), "    |  |  |") << "a card that heard it is out of view keeps waiting";

    page.scrollTo(*card);
    measure();
    ASSERT_TRUE(card->turn().turnedAt().has_value());
    // Well inside the turn, so the tiles can show neither blanks throughout nor the final values.
    executor->advance(200ms);
    EXPECT_NE(shown(card->tileCharacters()), "+120|\u22128|12|") << "mid-riffle";

    // Aims at the middle of the card near its top, away from the link, to test a tap on the card
    // itself.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 40));
    EXPECT_EQ(card->turn().turnedAt(), std::nullopt);
    EXPECT_EQ(shown(card->tileCharacters()), "+120|\u22128|12|") << "a tap shows the values at once";

    page.scrollTo(*linked);
    measure();
    ASSERT_TRUE(linked->turn().turnedAt().has_value());
    ASSERT_NE(linked->allFilesLink(), nullptr);
    QTest::mouseClick(linked->allFilesLink(), Qt::LeftButton);
    EXPECT_EQ(linked->turn().turnedAt(), std::nullopt) << "pressing the link ends the turn too";
    EXPECT_EQ(model->path(), std::vector<app::TaskRoute>{{20}}) << "and the link still opens its Task";

    // Scrolls away and back. Coming into view a second time must not start the turn again for a
    // card whose turn has ended.
    page.area->verticalScrollBar()->setValue(0);
    measure();
    page.scrollTo(*card);
    measure();
    EXPECT_EQ(card->turn().turnedAt(), std::nullopt) << "it turns once";
}

// The column of the count spoken as `label`, and its tiles in order.
QWidget* countColumn(QWidget& card, const char* label)
{
    for (QWidget* widget : card.findChildren<QWidget*>())
        if (widget->accessibleName() == QLatin1String(label)) return widget;
    return nullptr;
}
std::vector<app::FlapCell*> countTiles(QWidget& column)
{
    const QList<app::FlapCell*> found = column.findChildren<app::FlapCell*>();
    std::vector<app::FlapCell*> tiles(found.begin(), found.end());
    // isHidden asks about the tile itself. A tile in a window that has not been shown still
    // counts, unless it was hidden explicitly.
    std::erase_if(tiles, [](const app::FlapCell* tile) { return tile->isHidden(); });
    // Child order says nothing about where a tile stands, so tiles are ordered by their x in the
    // window. Callers rely on this: the front tile is the sign and the back one is the last digit.
    std::sort(tiles.begin(), tiles.end(), [](const app::FlapCell* one, const app::FlapCell* other) {
        return one->mapTo(one->window(), QPoint()).x() < other->mapTo(other->window(), QPoint()).x();
    });
    return tiles;
}

// A count that gains or loses a digit keeps the tiles that stay, turning them as it would in place:
// only the tile that comes or goes fades, and the counts after it glide with the row's new width.
TEST_F(TimelineCodeCardTest, ACountThatGainsOrLosesADigitKeepsTheTilesThatStay)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    // In "Files changed", 12 to 2 keeps the left tile, which turns from 1 to 2, and 9 to 10 turns
    // 9 to 1. In "Lines added", 120 to 1200 keeps "+120" as it is and adds a 0, so nothing turns
    // but the counts to its right move.
    const struct {
        const char* change;
        const char* count;
        std::int64_t addedFrom, filesFrom, addedTo, filesTo;
        // A tile that stays shows another digit; the counts after the changed one move.
        bool turns, followersMove;
    } changes[] = {
        {"the files lose a digit", "Files changed", 120, 12, 120, 2, true, false},
        {"the lines added gain a digit", "Lines added", 120, 12, 1200, 12, false, true},
        {"the lines added lose a digit", "Lines added", 1200, 12, 120, 12, false, true},
        {"the files gain a digit", "Files changed", 120, 9, 120, 10, true, false},
    };
    for (const auto& step : changes) {
        SCOPED_TRACE(step.change);
        const auto inputs = [](std::int64_t added, std::int64_t files) {
            auto made = cardInputs(18, false, files);
            made.code.added = added;
            return made;
        };
        QWidget window;
        auto* card = new app::TimelineCodeCard(*model, inputs(step.addedFrom, step.filesFrom), &window);
        withNeighbourBelow(window, *card, 40);
        window.resize(760, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        stepMotions(window, 1);
        // Found afresh each time: a count built anew has other columns.
        const auto column = [&] { return countColumn(*card, step.count); };
        ASSERT_NE(column(), nullptr);
        const std::vector<app::FlapCell*> was = countTiles(*column());
        // Taken before the change, this number tells the two directions apart: more visible tiles
        // later means one is coming, fewer means one has gone.
        const std::size_t before = was.size();

        std::vector<QPointer<app::FlapCell>> tiles;
        std::vector<double> filesPath;
        std::vector<double> comingOpacity;
        bool turned = false;
        bool leftPicture = false;
        EXPECT_EQ(watchChange(window, *executor, [&] { card->setInputs(inputs(step.addedTo, step.filesTo)); },
                              [&] {
                                  if (tiles.empty())
                                      for (app::FlapCell* tile : was) tiles.emplace_back(tile);
                                  const std::vector<app::FlapCell*> now = countTiles(*column());
                                  // Digits are added on the right, so the last tile in
                                  // left-to-right order is the one coming in.
                                  if (now.size() > before) comingOpacity.push_back(drawnOpacity(*now.back()));
                                  // Gathered over all watched frames, since a flip may be over
                                  // before the change has settled. Tiles destroyed or hidden along
                                  // the way are passed over.
                                  for (const auto& tile : tiles)
                                      turned = turned || (tile && !tile->isHidden() && tile->isFlipping());
                                  leftPicture = leftPicture || leavingPicture(*card) != nullptr;
                                  filesPath.push_back(drawnPart(*countColumn(*card, "Files changed")).drawn.left());
                              }),
                  std::vector<std::string>{});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const std::vector<app::FlapCell*> after = countTiles(*column());
        // Makes sure the case really altered the number of tiles; with equal numbers the checks
        // below would prove nothing.
        ASSERT_NE(after.size(), before);
        // Compares the places both counts have. From 1200 to 120 that is the first four of five
        // tiles, "+120".
        for (std::size_t i = 0; i < std::min(before, after.size()); ++i) {
            ASSERT_TRUE(tiles[i]) << "tile " << i << " is made anew";
            EXPECT_EQ(after[i], tiles[i].data()) << "tile " << i << " stands in its place";
        }
        EXPECT_EQ(turned, step.turns) << "the tiles that stay turn as they would in place";
        if (after.size() > before) {
            ASSERT_GE(comingOpacity.size(), 3u);
            EXPECT_LT(*std::min_element(comingOpacity.begin(), comingOpacity.end()), 1) << "the tile comes fading";
            EXPECT_EQ(comingOpacity.back(), 1);
        } else {
            EXPECT_TRUE(leftPicture) << "the tile that goes fades where it stood";
        }
        if (step.followersMove)
            EXPECT_TRUE(glidesAlong(filesPath)) << "the counts after it follow the row's new width";
        EXPECT_EQ(shown(card->tileCharacters()),
                  "+" + std::to_string(step.addedTo) + "|\u22128|" + std::to_string(step.filesTo) + "|");
    }
}

// The brightest ink in a tile's lower half, which shows the face it turns from until the landing
// flap comes down over it.
int lowerHalfInk(app::FlapCell& cell)
{
    const QImage image = cell.grab().toImage();
    int brightest = 0;
    // Leaves out two rows at the middle seam and two at the bottom edge. In a picture 32 rows high
    // it reads rows 18 to 29.
    for (int y = image.height() / 2 + 2; y < image.height() - 2; ++y)
        for (int x = 0; x < image.width(); ++x) brightest = std::max(brightest, qGray(image.pixel(x, y)));
    return brightest;
}

// Frame by frame on the virtual clock: a digit tile riffles through dimmed letters and lands on its
// digit, which comes in bright while the letter it turns from falls as dim as it stood.
// A push that changes the counts on screen flips the tiles whose digits change, or fades them under
// Reduce Motion; the tiles themselves stay.
TEST_F(TimelineCodeCardTest, CountsThatChangeOnScreenTurnTheirTilesInPlace)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        app::ManualReduceMotion setting(reduce, QCoreApplication::instance());
        app::TimelineCodeCard card(*model, cardInputs(18, false));
        card.resize(720, card.sizeHint().height());
        card.show();
        const QList<app::FlapCell*> found = card.findChildren<app::FlapCell*>();
        // Held as guarded pointers from before the push, so a tile that is replaced shows up as
        // null afterwards.
        const std::vector<QPointer<app::FlapCell>> cells(found.begin(), found.end());
        ASSERT_EQ(shown(card.tileCharacters()), "+120|\u22128|12|");
        auto pushed = cardInputs(18, false);
        // 120 to 130 changes the tens digit alone. No other tile of "+130|−8|12|" shows a 3, so
        // the search below can find just the tile that changed.
        pushed.code.added = 130;
        card.setInputs(pushed);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shown(card.tileCharacters()), "+130|\u22128|12|");
        for (const auto& cell : cells) ASSERT_TRUE(cell) << "no tile is made anew";
        const auto changed = std::find_if(cells.begin(), cells.end(), [](const auto& cell) {
            return cell->character() == Character(std::string("3"));
        });
        ASSERT_NE(changed, cells.end());
        // The same push is seen in two ways: with reduced motion some animation must be running on
        // the tile, without it the tile must be flipping.
        if (reduce)
            EXPECT_FALSE(runningDurations(**changed).empty()) << "it fades to its new digit";
        else
            EXPECT_TRUE((*changed)->isFlipping());
    }
}

TEST_F(TimelineCodeCardTest, ATurningDigitLandsBrightWithoutBrighteningTheLetterItTurnsFrom)
{
    AnimationClock animations{*executor};
    Page page = this->page();
    auto* card = addCard(page, 40, true);
    page.column->addStretch(1);
    page.area->show();
    measure();
    page.scrollTo(*card);
    measure();
    ASSERT_TRUE(card->turn().turnedAt().has_value());
    const QList<app::FlapCell*> found = card->findChildren<app::FlapCell*>();
    const std::vector<app::FlapCell*> cells(found.begin(), found.end());
    ASSERT_FALSE(cells.empty());
    // Character and ink from the frame before, for each tile. Both are renewed at the end of every
    // frame, so a landing is compared with the picture directly preceding it.
    std::vector<Character> was;
    std::vector<int> inkWas;
    for (auto* cell : cells) {
        was.push_back(cell->character());
        inkWas.push_back(lowerHalfInk(*cell));
    }
    int landings = 0;
    // At most 90 frames of 16 ms, 1.44 s of virtual time, so a turn that never ended would fail
    // the check after the loop and not hang the test.
    for (int frame = 0; frame < 90 && card->turn().turnedAt(); ++frame) {
        playFrame(*executor, animations, 16ms);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Character now = cells[i]->character();
            const int ink = lowerHalfInk(*cells[i]);
            // A letter is taken as neither blank nor number. A sign fits that too, but a landing
            // also requires the new character to be a number.
            const bool letter = !was[i].isBlank() && !was[i].isNumber();
            if (now != was[i] && letter && now.isNumber()) {
                ++landings;
                // Once the character has become the digit, the lower half still shows the old
                // letter falling. Its ink may rise by 8 grey levels at most, a margin for small
                // drawing differences.
                EXPECT_LE(ink, inkWas[i] + 8) << "tile " << i << " at frame " << frame;
            }
            was[i] = now;
            inkWas[i] = ink;
        }
    }
    EXPECT_EQ(card->turn().turnedAt(), std::nullopt) << "the riffle ran out";
    // The values hold six digits: 1, 2, 0, then 8, then 1, 2. At least four must be seen landing
    // from a letter, or the brightness check would have had too little to look at.
    EXPECT_GE(landings, 4) << "every digit tile lands from a letter";
    EXPECT_EQ(shown(card->tileCharacters()), "+120|\u22128|12|");
}

// A sign is not a digit: it lands on its own tile in the quick flip the passing letters take, while
// the digits beside it still riffle, and not in the long flip of a landing digit.
TEST_F(TimelineCodeCardTest, ASignTileFlipsInTheQuickFlipWhileTheDigitsBesideItRiffle)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    AnimationClock animations{*executor};
    Page page = this->page();
    auto* card = addCard(page, 41, true);
    page.column->addStretch(1);
    page.area->show();
    measure();
    page.scrollTo(*card);
    measure();
    ASSERT_TRUE(card->turn().turnedAt().has_value());
    for (const char* label : {"Lines added", "Lines removed"}) {
        SCOPED_TRACE(label);
        QWidget* column = countColumn(*card, label);
        ASSERT_NE(column, nullptr);
        // A sign and at least one digit, so that the front tile taken below really has a
        // neighbour.
        ASSERT_GE(countTiles(*column).size(), 2u);
    }
    const auto signOf = [card](const char* label) { return countTiles(*countColumn(*card, label)).front(); };
    // Frames each sign flips in, from its first to its last.
    std::map<std::string, std::pair<int, int>> flipping;
    for (int frame = 0; frame < 60 && card->turn().turnedAt(); ++frame) {
        playFrame(*executor, animations, 16ms);
        for (const char* label : {"Lines added", "Lines removed"}) {
            if (!signOf(label)->isFlipping()) continue;
            // try_emplace sets the first frame once and leaves it alone later; the next line moves
            // the last frame on. Flipping in frames 20 to 25 gives the pair 20, 25 and a span of
            // 6. A second flip later on would stretch the span and fail the limit.
            auto [at, added] = flipping.try_emplace(label, frame, frame);
            at->second.second = frame;
        }
    }
    // 0.08 s and the landing's fifth: six frames of 16 ms, one more where a frame straddles it.
    for (const char* label : {"Lines added", "Lines removed"}) {
        SCOPED_TRACE(label);
        // Has to come before the lookup by label, which would insert a pair of zeros for a missing
        // sign and so report a span of 1.
        ASSERT_TRUE(flipping.contains(label)) << "the sign flips on";
        EXPECT_LE(flipping[label].second - flipping[label].first + 1, 7);
    }
    EXPECT_EQ(shown(card->tileCharacters()), "+120|\u22128|12|");
}

// Cut short, a turn lands every tile on its value in the frame of the cut: no tile goes on
// flipping from the letter it was riffling through.
TEST_F(TimelineCodeCardTest, ATurnCutShortShowsEveryValueInTheSameFrame)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the cuts capture nothing and get the page and card of the
        // running case as arguments.
        void (*cut)(Page&, app::TimelineCodeCard&);
    };
    const Case cases[] = {
        {"tapped", [](Page&, app::TimelineCodeCard& card) {
             QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(card.width() / 2, 40));
         }},
        {"its link pressed", [](Page&, app::TimelineCodeCard& card) {
             QTest::mousePress(card.allFilesLink(), Qt::LeftButton);
             // Released at (-5, -5), outside the link, so the press by itself has to end the turn,
             // with no completed click to help.
             QTest::mouseRelease(card.allFilesLink(), Qt::LeftButton, {}, QPoint(-5, -5));
         }},
        {"scrolled out of view", [](Page& page, app::TimelineCodeCard&) {
             page.area->verticalScrollBar()->setValue(0);
             measure();
         }},
    };
    app::ManualReduceMotion moving(false, QApplication::instance());
    AnimationClock animations{*executor};
    std::int64_t taskId = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page = this->page();
        // Counts up before use, giving the cases tasks 51, 52 and 53, so no case reuses the entry
        // of the one before.
        auto* card = addCard(page, ++taskId, true);
        page.column->addStretch(1);
        page.area->show();
        measure();
        page.scrollTo(*card);
        measure();
        ASSERT_TRUE(card->turn().turnedAt().has_value());
        for (int frame = 0; frame < 10; ++frame) playFrame(*executor, animations, 16ms);
        std::vector<app::FlapCell*> tiles;
        for (const char* label : {"Lines added", "Lines removed", "Files changed"})
            for (auto* tile : countTiles(*countColumn(*card, label))) tiles.push_back(tile);
        // Without a tile in mid-flip at this moment, the stillness checked after the cut would
        // hold trivially.
        ASSERT_TRUE(std::ranges::any_of(tiles, [](const app::FlapCell* tile) { return tile->isFlipping(); }))
            << "mid-riffle";
        c.cut(page, *card);
        ASSERT_EQ(card->turn().turnedAt(), std::nullopt);
        // Pictures from right after the cut, with no time advanced. The 30 frames that follow, 480
        // ms, would reveal a flip or fade still under way as a difference in pixels.
        std::vector<QImage> cut;
        for (auto* tile : tiles) {
            EXPECT_FALSE(tile->isFlipping()) << "a tile still flips after the cut";
            cut.push_back(tile->grab().toImage());
        }
        for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
        for (std::size_t i = 0; i < tiles.size(); ++i)
            EXPECT_EQ(tiles[i]->grab().toImage(), cut[i]) << "tile " << i << " changed after the cut";
    }
}

TEST_F(TimelineCodeCardTest, WithoutSplitFlapMotionOrUnderReduceMotionANewCardShowsItsValuesOnceInView)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        app::ManualReduceMotion setting(reduce, QCoreApplication::instance());
        Page page = this->page();
        // Each round leaves one reason for not turning: the first switches flap motion off with
        // reduced motion unset, the second keeps flap motion on and reduces motion.
        app::setFlapMotionEnabled(*page.area, reduce);
        auto* card = addCard(page, reduce ? 30 : 31, true);
        page.column->addStretch(1);
        page.area->show();
        measure();
        // Even with no turn to come, the card waits blank until it is scrolled into view.
        EXPECT_EQ(shown(card->tileCharacters()), "    |  |  |");
        page.scrollTo(*card);
        measure();
        EXPECT_EQ(card->turn().turnedAt(), std::nullopt) << "no turn runs";
        EXPECT_TRUE(card->turn().turnedOver());
        EXPECT_EQ(shown(card->tileCharacters()), "+120|\u22128|12|");
        // The executor has not been advanced since the scroll, so the start recorded in the shared
        // stagger must equal the present virtual time.
        EXPECT_EQ(app::TimelineCardMotion::find(*card)->lastStart(), executor->now()) << "it still takes its place";
    }
}

TEST_F(TimelineCodeCardTest, AssistiveTechnologiesReadTheHeaderEachCountAndEachRowAsOneElement)
{
    // Keeps the default locale and puts it back before the first check, so a failed assertion that
    // leaves the test early cannot carry US English into other tests. The card is built in
    // between, which is how 1234567 comes to be read as "1,234,567".
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto inputs = cardInputs(18, false);
    inputs.code.files = 1234567;
    app::TimelineCodeCard card(*model, inputs);
    card.show();
    QApplication::sendPostedEvents();
    QLocale::setDefault(before);
    // Skips widgets hidden within the card, so a match is something a reader could reach. It
    // returns null if nothing visible has that exact name.
    const auto element = [&](const char* name) -> QAccessibleInterface* {
        for (QWidget* widget : card.findChildren<QWidget*>())
            if (widget->isVisibleTo(&card) && widget->accessibleName() == QString::fromUtf8(name))
                return QAccessible::queryAccessibleInterface(widget);
        return nullptr;
    };
    struct Case {
        const char* label;
        const char* value;
    };
    // Counts give their number as the value, while the header and the rows carry theirs in the
    // name and leave the value empty. The row without a path reads its area alone, with no comma.
    const Case cases[] = {{"What changed in the code, 3 commits", ""},
                          {"Lines added", "120"},
                          {"Lines removed", "8"},
                          {"Files changed", "1,234,567"},
                          {"Board, board/cards/README.md: 12 added, 3 removed", ""},
                          {"API client: 4 added, 0 removed", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QAccessibleInterface* read = element(c.label);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->childCount(), 0) << "the tiles and texts inside are not read";
        EXPECT_EQ(read->text(QAccessible::Value).toStdString(), c.value);
    }
    // The captions are drawn in capitals while heard as written.
    QStringList drawn;
    for (const QLabel* label : card.findChildren<QLabel*>())
        if (label->isVisibleTo(&card)) drawn << label->text();
    EXPECT_TRUE(drawn.contains(QStringLiteral("LINES ADDED"))) << drawn.join(u'|').toStdString();
    // This caption is also shorter than its spoken name, "Files changed", so the drawn text is not
    // just the name in capitals.
    EXPECT_TRUE(drawn.contains(QStringLiteral("FILES"))) << drawn.join(u'|').toStdString();
}

TEST_F(TimelineCodeCardTest, ANarrowCardTakesSmallerTilesThenStacksItsCounts)
{
    auto inputs = cardInputs(18, false);
    inputs.code.added = 1234567;
    inputs.code.removed = 7654321;
    inputs.code.files = 1234;
    app::TimelineCodeCard card(*model, inputs);
    EXPECT_EQ(card.innerWidth(), 664) << "the widest inner column before anything is measured";
    struct Case {
        int width;
        app::FlapSize size;
        bool stacked;
    };
    // With these counts 32-point tiles need 777 points, 22-point 558.5, 15-point 405.
    const Case cases[] = {{720, app::FlapSize::medium, false}, {520, app::FlapSize::small, false},
                          {300, app::FlapSize::small, true}, {720, app::FlapSize::medium, false}};
    card.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        card.resize(c.width, 600);
        // Delivers the events posted by the resize, so the layout is read after the card has
        // reacted to its new width.
        QApplication::sendPostedEvents();
        EXPECT_EQ(card.innerWidth(), c.width - 56);
        EXPECT_EQ(card.tilesLayout().size, c.size);
        EXPECT_EQ(card.tilesLayout().stacked, c.stacked);
        EXPECT_EQ(shown(card.tileCharacters()), "+1234567|\u22127654321|1234|");
    }
}

} // namespace
} // namespace kestrove::test
