/*
 * These tests cover a board column at two levels: the pure function that turns a column's input
 * into a look, and the widget that draws it. The look tests run tables of inputs through
 * boardColumnLook and need no widget. The widget tests build a column from an input, change it
 * through apply or setCards, and then read labels, accessible texts, layout order or running
 * motions. Motions are stepped or finished by hand, so the results do not hang on real time.
 * Column and edge scroller meet through the stage's id, which the column registers its list under.
 */
#include "Kestrove/Board/BoardColumn.h"
#include "Kestrove/Controls/Motion.h"

#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EdgeScroller.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/Tones.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace kestrove::test {
namespace {

using app::BoardColumnInput;
namespace ViewColor = app::ViewColor;

// Builds an input with only the stage, route and count chosen, leaving drag, focus, slim, arrivals
// and the add button at their defaults for a test to set. The stage id is 40 plus the category's
// numeric value, so each category gets its own id; Backlog's is 40, which the check on
// "board-column-40" relies on. The names stand in the order of the category's values, and the
// remainder by 6 keeps the index inside the array.
BoardColumnInput boardColumnOf(StageCategory category, std::int64_t count)
{
    BoardColumnInput input;
    const char* names[] = {"Backlog", "Ready", "In progress", "Review", "Complete", "Other"};
    input.stage = Stage{40 + static_cast<std::int64_t>(category), names[static_cast<int>(category) % 6], category, 0};
    input.route = RouteColour::blue;
    input.count = count;
    return input;
}

// Each row sets a count and the drag, focus and slim flags, then checks the whole resulting look.
// A drag gives a border of 0.7 opacity and 1.5 width, focus alone 0.35 and 1, and neither gives 0
// and 1. With both set the result is 0.7 and 1.5, so the two do not add up or blend.
TEST(BoardColumnLook, EmptyTextWashAndBorderFollowTheDragAndTheFocus)
{
    struct Case {
        const char* name;
        StageCategory category;
        std::int64_t count;
        bool targeted;
        bool focused;
        bool slim;
        // No value means that no text is shown at all. A slim Ready column has none even with a
        // count of 0, while a wide one explains itself.
        std::optional<std::string> empty;
        bool washed;
        double borderOpacity;
        double borderWidth;
    };
    const Case cases[] = {
        {"empty backlog", StageCategory::backlog, 0, false, false, false, "No Tasks", false, 0, 1},
        {"a drag over it", StageCategory::backlog, 0, true, false, false, "Drop to move here", true, 0.7, 1.5},
        {"targeted and focused: the drag wins", StageCategory::backlog, 0, true, true, false, "Drop to move here", true,
         0.7, 1.5},
        {"slim ready, focused", StageCategory::ready, 0, false, true, true, std::nullopt, true, 0.35, 1},
        {"slim ready at rest", StageCategory::ready, 0, false, false, true, std::nullopt, false, 0, 1},
        {"wide empty ready", StageCategory::ready, 0, false, false, false,
         "Nothing is waiting to start. Approved Tasks wait here.", false, 0, 1},
        {"empty review", StageCategory::review, 0, false, false, false, "No Tasks", false, 0, 1},
        // The count decides, not the cards: completed Tasks not shown still count.
        {"complete with a count", StageCategory::complete, 4, false, false, false, std::nullopt, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = boardColumnOf(c.category, c.count);
        input.isTargeted = c.targeted;
        input.isFocused = c.focused;
        input.isSlim = c.slim;
        const auto look = app::boardColumnLook(input);
        EXPECT_EQ(look.emptyText, c.empty);
        EXPECT_EQ(look.wash, c.washed ? ViewColor::accentWash : app::ControlPalette::clear);
        // EXPECT_EQ compares doubles exactly, so the look must carry the values 0.7 and 0.35
        // themselves; a result computed with a rounding error would fail here.
        EXPECT_EQ(look.borderOpacity, c.borderOpacity);
        EXPECT_EQ(look.borderWidth, c.borderWidth);
    }
}

// The header's texts depend on more than the category. One Task reads "1 Task" and every other
// count here "Tasks", zero included. The arrivals sentence is used twice, as the badge's help and
// as the end of the accessible label: 5 Tasks with 3 arrivals give "+3" and "Review, 5 Tasks, 3
// arrived since you last looked".
TEST(BoardColumnLook, HeaderTextsByCategoryCountAndArrivals)
{
    struct Case {
        const char* name;
        StageCategory category;
        std::int64_t count;
        std::int64_t arrivals;
        bool offersAdd;
        ThemedColor nameColour;
        std::string nameHelp;
        // Without arrivals there is no badge at all, whereas its help is a plain string that is
        // merely empty. The add button's help is optional in the same way and is missing when the
        // column offers no add.
        std::optional<std::string> badge;
        std::string arrivalsHelp;
        std::optional<std::string> addHelp;
        std::string label;
    };
    const Case cases[] = {
        {"backlog", StageCategory::backlog, 0, 0, true, ViewColor::text3,
         "Tasks wait here until their readiness is approved.", std::nullopt, "", "New Task (Ctrl+N)",
         "Backlog, 0 Tasks"},
        {"ready with one", StageCategory::ready, 1, 0, true, ViewColor::text1,
         "Nothing is waiting to start. Approved Tasks wait here.", std::nullopt, "",
         "New Task. It starts in Backlog until its readiness is approved.", "Ready, 1 Task"},
        {"review with arrivals", StageCategory::review, 5, 3, false, ViewColor::text1, "", "+3",
         "3 arrived since you last looked", std::nullopt, "Review, 5 Tasks, 3 arrived since you last looked"},
        {"in progress with one arrival", StageCategory::inProgress, 2, 1, false, ViewColor::text1, "", "+1",
         "1 arrived since you last looked", std::nullopt, "In progress, 2 Tasks, 1 arrived since you last looked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = boardColumnOf(c.category, c.count);
        input.arrivals = c.arrivals;
        input.offersAdd = c.offersAdd;
        const auto look = app::boardColumnLook(input);
        EXPECT_EQ(look.nameColour, c.nameColour);
        EXPECT_EQ(look.nameHelp, c.nameHelp);
        EXPECT_EQ(look.arrivalsBadge, c.badge);
        EXPECT_EQ(look.arrivalsHelp, c.arrivalsHelp);
        EXPECT_EQ(look.addHelp, c.addHelp);
        EXPECT_EQ(look.accessibleLabel, c.label);
    }
}

// Shares one scroller and one message guard among the widget tests. The order of the members
// matters: they are initialised from top to bottom, and the scroller's initialiser uses the
// executor.
class BoardColumnWidgetTest : public ::testing::Test {
protected:
    QtMessageGuard qtMessages;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<app::EdgeScroller> scroller = app::EdgeScroller::make(executor, [] { return true; });

    // A Qt message caught during a test, such as a warning about a layout or a parent, fails that
    // test even when its own checks pass.
    void TearDown() override { EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>()); }
};

// One column is taken through several stages by apply, so each step also checks that nothing from
// the stage before it stays behind: button, tooltip, description, empty text and badge.
TEST_F(BoardColumnWidgetTest, TheNewTaskButtonAddsAndTheHeaderFollowsEachInput)
{
    int adds = 0;
    auto input = boardColumnOf(StageCategory::backlog, 0);
    input.offersAdd = true;
    // The callback holds a reference to adds, which is declared before the column and so outlives
    // it.
    app::BoardColumn column(input, scroller, [&] { ++adds; });
    column.resize(280, 500);
    // isVisible is true only when every ancestor is shown too, so the column must be on screen
    // before the button and the empty label are checked.
    column.show();
    ASSERT_NE(column.addButton(), nullptr);
    EXPECT_TRUE(column.addButton()->isVisible());
    EXPECT_EQ(column.addButton()->accessibleName(), "New Task");
    column.addButton()->click();
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(column.nameLabel().toolTip(), "Tasks wait here until their readiness is approved.");
    EXPECT_EQ(column.emptyLabel()->text(), "No Tasks");
    EXPECT_EQ(column.accessibleName(), "Backlog, 0 Tasks");
    // The name is read only in the column's name: its help is heard with the column.
    const auto description = [&] {
        return QAccessible::queryAccessibleInterface(&column)->text(QAccessible::Description);
    };
    EXPECT_EQ(description(), "Tasks wait here until their readiness is approved.");
    EXPECT_EQ(column.space(), "board-column-40");

    // The button's help opens with its name, which was just heard: it is heard from the next words.
    auto readyWithAdd = boardColumnOf(StageCategory::ready, 1);
    readyWithAdd.offersAdd = true;
    column.apply(readyWithAdd);
    EXPECT_EQ(column.addButton()->toolTip(), "New Task. It starts in Backlog until its readiness is approved.");
    QAccessibleInterface* add = QAccessible::queryAccessibleInterface(column.addButton());
    EXPECT_EQ(add->text(QAccessible::Name), "New Task");
    EXPECT_EQ(add->text(QAccessible::Description), "It starts in Backlog until its readiness is approved.");

    // A review column gets no button and no name help; cards take the empty text's place.
    auto review = boardColumnOf(StageCategory::review, 2);
    review.arrivals = 2;
    column.apply(review);
    EXPECT_FALSE(column.addButton()->isVisible());
    EXPECT_EQ(column.nameLabel().toolTip(), QString());
    EXPECT_EQ(description(), QString());
    // No card was ever set on this column; the count of 2 alone takes the empty text away.
    EXPECT_FALSE(column.emptyLabel()->isVisible());
    EXPECT_TRUE(column.showsArrivals());
    EXPECT_EQ(column.accessibleName(), "Review, 2 Tasks, 2 arrived since you last looked");
    review.arrivals = 0;
    column.apply(review);
    EXPECT_FALSE(column.showsArrivals());

    // An empty Ready column says its help in the list: heard there once, not with the column too.
    auto ready = boardColumnOf(StageCategory::ready, 0);
    column.apply(ready);
    // An assertion rather than an expectation, because the missing description below is right only
    // while the label is there to be heard instead.
    ASSERT_TRUE(column.emptyLabel()->isVisible());
    EXPECT_EQ(column.emptyLabel()->text(), "Nothing is waiting to start. Approved Tasks wait here.");
    EXPECT_EQ(column.nameLabel().toolTip(), column.emptyLabel()->text());
    EXPECT_EQ(description(), QString());
    // With a count of 1 the empty text goes, and with it the place where the help was heard, so
    // the help has to come back as the column's description.
    ready.count = 1;
    column.apply(ready);
    EXPECT_EQ(description(), "Nothing is waiting to start. Approved Tasks wait here.");
}

// A new count of arrivals cross-fades from the one shown, on the quick motion or the short ease
// under Reduce Motion.
TEST_F(BoardColumnWidgetTest, ANewArrivalsCountCrossFadesFromTheOneShown)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        // Made before the column and therefore destroyed after it, so the setting holds for the
        // column's whole life in each round.
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        auto review = boardColumnOf(StageCategory::review, 5);
        review.arrivals = 2;
        app::BoardColumn column(review, scroller, nullptr);
        column.resize(280, 500);
        column.show();
        // Brings any motion from the first show to its end, so that the first picture is of a
        // settled badge.
        stepMotions(column, 1);
        auto* badge = column.findChild<QWidget*>(QStringLiteral("columnArrivals"));
        ASSERT_NE(badge, nullptr);
        // Sends the waiting layout requests first, so that the badge has its new geometry when it
        // is drawn. The grabbed area is always 24 wide: images of different sizes compare as
        // unequal, so a badge that merely changed width between "+2" and "+3" would otherwise pass
        // for a changed drawing.
        const auto drawn = [badge] {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return badge->grab(QRect(0, 0, 24, badge->height())).toImage();
        };
        const QImage two = drawn();
        review.arrivals = 3;
        column.apply(review);
        // The list must hold exactly one duration, so the change starts a single motion on the
        // badge, with the same 120 in both rounds.
        EXPECT_EQ(runningDurations(*badge), std::vector<int>{120});
        // Halfway through, the picture must match neither end. A badge that switched at once would
        // equal the third picture here, and one that switched late the first.
        stepMotions(column, 0.5);
        const QImage between = drawn();
        stepMotions(column, 1);
        const QImage three = drawn();
        EXPECT_NE(two, three);
        EXPECT_NE(between, two);
        EXPECT_NE(between, three);
    }
}

// Setting the cards again works as a replacement: a and b are kept and reordered, while c, absent
// from the second list, is deleted by the column.
TEST_F(BoardColumnWidgetTest, CardsAreKeptInOrderAndThoseLeftOutGo)
{
    app::BoardColumn column(boardColumnOf(StageCategory::inProgress, 3), scroller, nullptr);
    auto* a = new QLabel(QStringLiteral("A"));
    auto* b = new QLabel(QStringLiteral("B"));
    // QPointer becomes null when its object is destroyed, so the test can ask about c after the
    // column has deleted it.
    QPointer<QLabel> c = new QLabel(QStringLiteral("C"));
    column.setCards({a, b, c});
    column.setCards({b, a});
    EXPECT_EQ(column.cards(), (std::vector<QWidget*>{b, a}));
    // The labels were made without a parent. Once set, they belong to the list's inner widget,
    // which deletes them along with the column.
    EXPECT_EQ(a->parentWidget(), column.list().widget());
    // No event loop runs here, so a deferred deletion would stay pending; sending these events by
    // hand carries it out before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.isNull());
    // The empty text stays after the cards.
    auto* layout = column.list().widget()->layout();
    EXPECT_EQ(layout->indexOf(b), 0);
    EXPECT_EQ(layout->indexOf(a), 1);
    EXPECT_GT(layout->indexOf(column.emptyLabel()), 1);
}

// Four cards have 24 orders, so the loops try 24 times 24, or 576, changes, among them those from
// an order to itself. Setting the starting order again each time also moves the list back from the
// previous target.
TEST_F(BoardColumnWidgetTest, AnyReorderLeavesTheListInTheNewOrder)
{
    app::BoardColumn column(boardColumnOf(StageCategory::inProgress, 3), scroller, nullptr);
    std::vector<QWidget*> order;
    for (const char* name : {"A", "B", "C", "D"}) order.push_back(new QLabel(QString::fromLatin1(name)));
    auto* layout = column.list().widget()->layout();
    // Reads the order from the layout itself rather than from cards(), so a list kept correctly
    // but laid out wrongly is caught. Items without a widget, such as spacers, and the empty label
    // are passed over.
    const auto laidOut = [&] {
        std::vector<QWidget*> shown;
        for (int index = 0; index < layout->count(); ++index)
            if (QWidget* widget = layout->itemAt(index)->widget(); widget && widget != column.emptyLabel())
                shown.push_back(widget);
        return shown;
    };
    // From every order of the four cards to every other.
    std::sort(order.begin(), order.end());
    std::vector<QWidget*> from = order;
    do {
        std::vector<QWidget*> to = order;
        do {
            column.setCards(from);
            column.setCards(to);
            ASSERT_EQ(laidOut(), to);
        } while (std::next_permutation(to.begin(), to.end()));
    } while (std::next_permutation(from.begin(), from.end()));
}

// The column tells the board's edge scroller where its list lies, in the column's own space, so a
// drag near the list's bottom edge scrolls it.
TEST_F(BoardColumnWidgetTest, TheListsAreaReachesTheEdgeScroller)
{
    auto input = boardColumnOf(StageCategory::inProgress, 1);
    app::BoardColumn column(input, scroller, nullptr);
    column.resize(280, 600);
    column.show();
    // Lets the layout run, so that the list has its real geometry before it is read.
    QApplication::processEvents();
    const QRect list = column.list().geometry();
    // With more than 100 of height, the centre lies about 50 or more from both edges; in a very
    // short list it could fall within reach of an edge, and the zero speed expected there would
    // not hold.
    ASSERT_GT(list.height(), 100);
    // The same stage id is used as in the column's input, since that is how the scroller finds the
    // list. Two units inside the bottom edge the speed is positive, in the centre zero, and two
    // inside the top edge negative.
    scroller->track(input.stage.id, nullptr, list.bottom() - 2);
    EXPECT_GT(scroller->speed(), 0);
    scroller->track(input.stage.id, nullptr, list.center().y());
    EXPECT_EQ(scroller->speed(), 0);
    scroller->track(input.stage.id, nullptr, list.top() + 2);
    EXPECT_LT(scroller->speed(), 0);
    // The scroller belongs to the fixture and outlives this column, so tracking is ended while the
    // column still exists.
    scroller->stop(std::nullopt, true);
}

// The stop's count rolls to a new one the board applies, never on the column's first show.
TEST_F(BoardColumnWidgetTest, ANewCountRollsTheStopsDigits)
{
    app::BoardColumn column(boardColumnOf(StageCategory::inProgress, 3), scroller, nullptr);
    // The first count of 3 is simply there. Only the later change to 4 rolls, with 3 as the count
    // that leaves; once the motion has been stepped to its end, 4 stands alone. The column is
    // never shown in this test, so the roll must not depend on it being on screen.
    EXPECT_FALSE(column.stop().rolling());
    column.apply(boardColumnOf(StageCategory::inProgress, 4));
    EXPECT_TRUE(column.stop().rolling());
    EXPECT_EQ(column.stop().leavingCount(), 3);
    stepMotions(column, 1);
    EXPECT_FALSE(column.stop().rolling());
    EXPECT_EQ(column.stop().count(), 4);
}

// A drag arriving lights the column on the brisk curve; focus alone is fainter.
TEST_F(BoardColumnWidgetTest, TheLightFadesToTheTargetLook)
{
    auto input = boardColumnOf(StageCategory::ready, 0);
    app::BoardColumn column(input, scroller, nullptr);
    // On screen: a column not yet shown takes its look at once.
    column.show();
    EXPECT_EQ(column.lightFade().current().fill, app::ControlPalette::clear);
    input.isTargeted = true;
    column.apply(input);
    // Moving to the target with no transition puts the fade there at once, so the final colours
    // can be read without stepping through the motion.
    column.lightFade().moveTo(column.lightFade().target(), std::nullopt);
    EXPECT_EQ(column.lightFade().current().fill, ViewColor::accentWash);
    EXPECT_EQ(column.lightFade().current().borderWidth, 1.5);
    EXPECT_EQ(column.lightFade().current().border, app::withOpacity(ViewColor::accent, 0.7));
    input.isTargeted = false;
    input.isFocused = true;
    column.apply(input);
    // Checked before finish, which would otherwise hide a change that was applied without any
    // fade.
    ASSERT_TRUE(column.lightFade().running().has_value());
    column.lightFade().finish();
    EXPECT_EQ(column.lightFade().current().border, app::withOpacity(ViewColor::accent, 0.35));
    EXPECT_EQ(column.lightFade().current().borderWidth, 1);
}

// A drag over the column lights it on the brisk curve; the board's focus, which the board sets and
// clears on its standard motion, on the standard one.
TEST_F(BoardColumnWidgetTest, TheLightTakesTheDragsCurveOrTheFocussStandardOne)
{
    // Each case pairs one cause of the light with the animation whose duration and curve the fade
    // must take.
    const struct {
        const char* name;
        bool targeted, focused;
        const app::Animation& animation;
    } cases[] = {
        {"a drag over it", true, false, app::Animation::brisk()},
        {"the board's focus", false, true, app::Animation::standard()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = boardColumnOf(StageCategory::review, 2);
        app::BoardColumn column(input, scroller, nullptr);
        column.show();
        // The light must use the same curve going out as coming in. When it goes out both flags
        // are false, so the new input alone cannot tell a drag that left from a focus that was
        // cleared; the column has to take the previous input into account.
        for (const bool on : {true, false}) {
            input.isTargeted = c.targeted && on;
            input.isFocused = c.focused && on;
            column.apply(input);
            ASSERT_TRUE(column.lightFade().running().has_value());
            EXPECT_EQ(*column.lightFade().running(),
                      (app::ControlTransition{c.animation.duration, c.animation.curve}));
            // Ends the fade, so that the next change starts from rest and the transition found
            // running then is its own.
            column.lightFade().finish();
        }
    }
}

} // namespace
} // namespace kestrove::test
