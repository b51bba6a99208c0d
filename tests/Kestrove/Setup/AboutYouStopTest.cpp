/*
 * Checks the stop that asks what the user does, from its plain functions up to its keyboard use.
 * The functions turn a role into cards, restore an earlier choice and write the answer into the
 * setup progress. In the widget, a click on a card changes only the choice; Continue is what
 * records it and moves on, while Skip leaves an earlier answer alone. Animations are stepped by
 * hand, so their looks can be read at the start, part way and at the end. The last test puts the
 * cards and the route colours through the same arrow-key checks.
 */
#include "Kestrove/Setup/AboutYouStop.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Setup/NewProjectSheetModel.h"
#include "Kestrove/Setup/RouteColourPicker.h"
#include "Kestrove/Setup/SetupPage.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(AboutYouStopModel, CardsRestoredChoiceAndTheRecordedAnswer)
{
    const auto cards = app::aboutYouCards(SetupRole::operations);
    ASSERT_EQ(cards.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {
        {"I build software", "chevron.left.forwardslash.chevron.right"},
        {"I design", "paintbrush.pointed"},
        {"I run operations or marketing", "doc.text"},
        {"I support customers", "bubble.left"},
    };
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].title, expected[i].first);
        EXPECT_EQ(cards[i].symbol, expected[i].second);
        // Operations is the third card, so index 2 alone is selected.
        EXPECT_EQ(cards[i].selected, i == 2);
    }
    EXPECT_EQ(cards[3].detail, "Turn what customers report into Tasks.");

    SetupProgress progress;
    // The role in the progress wins, and the second argument is the fallback when there is no
    // progress or it holds no role. With design recorded and software as the fallback, the result
    // is design.
    EXPECT_EQ(app::restoredAboutYouChoice(std::nullopt, SetupRole::software), SetupRole::software);
    EXPECT_EQ(app::restoredAboutYouChoice(progress, SetupRole::software), SetupRole::software);
    progress.role = SetupRole::design;
    EXPECT_EQ(app::restoredAboutYouChoice(progress, SetupRole::software), SetupRole::design);

    // Without progress there is nothing to write the answer into, so none comes back.
    EXPECT_EQ(app::continuedAboutYou(std::nullopt, SetupRole::support), std::nullopt);
    // Starts as a stop skipped earlier: continuing must take it off the skipped list as well as
    // store the role and the card's title.
    progress.skipped = {"aboutYou"};
    const auto continued = app::continuedAboutYou(progress, SetupRole::support);
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->role, SetupRole::support);
    EXPECT_EQ(continued->answers.at("aboutYou"), "I support customers");
    EXPECT_FALSE(continued->skipped.contains("aboutYou"));
}

class AboutYouStopTest : public AppModelTest {
protected:
    // Parent of the widgets the tests make, so it deletes those a test has not deleted itself.
    QWidget host;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace(9, 3, CompanyRole::admin);
    }

    // Pending deleteLater calls run before the base class comes down, while the model the widgets
    // were built on is still there.
    void TearDown() override
    {
        host.hide();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
    }

    // Each call adds a new stop to the host and leaves earlier ones in place, so use the reference
    // it returns. The host has no layout, which is why the stop is sized by hand to match.
    app::AboutYouStop& show()
    {
        auto* stop = new app::AboutYouStop(*model, SetupRole::software, &host);
        host.resize(1000, 760);
        stop->resize(1000, 760);
        host.show();
        QApplication::processEvents();
        return *stop;
    }

    // Matches the exact text and passes over hidden buttons. It returns null when none fits, and
    // the tests click the result directly, so a changed caption would crash them rather than fail
    // a check.
    QAbstractButton* button(QWidget& root, const QString& text)
    {
        for (auto* b : root.findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisibleTo(&root)) return b;
        return nullptr;
    }
};

TEST_F(AboutYouStopTest, ContinueRecordsTheChosenCardAndSkipKeepsAnEarlierAnswer)
{
    // Opening the setup creates the progress that Continue writes to.
    model->openSetup(SetupStop::aboutYou);
    ASSERT_TRUE(model->setup());
    auto& stop = show();
    EXPECT_EQ(stop.choice(), SetupRole::software);
    ASSERT_EQ(stop.cards().size(), 4u);
    EXPECT_TRUE(stop.cards()[0]->options().selected);

    stop.cards()[1]->click();
    EXPECT_EQ(stop.choice(), SetupRole::design);
    EXPECT_TRUE(stop.cards()[1]->options().selected);
    // Choosing alone records nothing.
    EXPECT_FALSE(model->setup()->role);

    button(stop, "Continue")->click();
    EXPECT_EQ(model->setup()->role, SetupRole::design);
    EXPECT_EQ(model->setup()->answers.at("aboutYou"), "I design");
    EXPECT_EQ(model->setupStop(), SetupStop::connectAI);

    // Back at the stop: the recorded role shows; a click then Skip leaves the answer as it was.
    model->openSetup(SetupStop::aboutYou);
    // The new stop is again built with software as its fallback, so design can only have come from
    // the recorded role.
    auto& again = show();
    EXPECT_EQ(again.choice(), SetupRole::design);
    again.cards()[3]->click();
    button(again, "Skip for now")->click();
    EXPECT_EQ(model->setup()->role, SetupRole::design);
    EXPECT_FALSE(model->setup()->skipped.contains("aboutYou"));
}

TEST_F(AboutYouStopTest, ContinueWithoutProgressRecordsNothing)
{
    // The setup was not opened, so there is no progress; Continue must neither create one nor lead
    // to a next stop.
    auto& stop = show();
    button(stop, "Continue")->click();
    EXPECT_FALSE(model->setup());
    EXPECT_FALSE(model->setupStop());
}

TEST_F(AboutYouStopTest, AChoiceEasesTheCardsLookAcrossThenLands)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    model->openSetup(SetupStop::aboutYou);
    auto& stop = show();
    const auto& cards = stop.cards();
    const auto& marks = stop.marks();
    const auto& symbols = stop.symbols();
    ASSERT_EQ(marks.size(), 4u);
    // Counts running animations only, since finished ones may stay on as children. An empty list
    // therefore means every look has landed.
    const auto runningLengths = [&stop] {
        std::vector<int> lengths;
        for (auto* animation : stop.findChildren<QVariantAnimation*>())
            if (animation->state() == QAbstractAnimation::Running) lengths.push_back(animation->duration());
        return lengths;
    };

    // From the first card to the second, then back, once with Reduce Motion.
    for (const auto& [reduced, from, to] : {std::tuple{false, 0, 1}, std::tuple{true, 1, 0}}) {
        SCOPED_TRACE(reduced);
        reduce.setOn(reduced);
        const int length = app::durationMs(app::motion(app::Animation::brisk(), reduced));
        cards[to]->click();
        EXPECT_TRUE(cards[to]->options().selected);
        EXPECT_FALSE(cards[from]->options().selected);
        // Two run, one for the card let go and one for the card taken; the other two cards stay
        // still.
        EXPECT_EQ(runningLengths(), (std::vector{length, length}));
        EXPECT_EQ(marks[from]->selection(), 1);
        EXPECT_EQ(symbols[from]->colour(), Tokens::Palette::text1) << "the ink eases, it does not switch";
        const auto detail = [&cards](int i) {
            return cards[i]->findChild<app::ThemedLabel*>(QStringLiteral("choiceDetail"))->colour();
        };
        EXPECT_EQ(detail(from), Tokens::Palette::text2) << "the detail's ink eases too";
        stepMotions(stop, 0.5);
        // The halfway value depends on the easing curve, so it is only held to lie strictly
        // between 0 and 1. The colours are then worked out from that same value: at 0 the symbol
        // is text2 and the detail text3, at 1 they are text1 and text2.
        for (const int i : {from, to}) {
            EXPECT_GT(marks[i]->selection(), 0);
            EXPECT_LT(marks[i]->selection(), 1);
            EXPECT_EQ(cards[i]->selection(), marks[i]->selection());
            EXPECT_EQ(symbols[i]->colour(),
                      app::mix(Tokens::Palette::text2, Tokens::Palette::text1, marks[i]->selection()));
            EXPECT_EQ(detail(i), app::mix(Tokens::Palette::text3, Tokens::Palette::text2, marks[i]->selection()));
        }
        // Under Reduce Motion the dot does not grow into the disc: it fades in at its full size.
        if (reduced) {
            // The pixels lie two apart in one row. Equal colours mean the disc already covers
            // both, where a growing dot could have reached only one.
            const QImage drawn = marks[to]->grab().toImage();
            EXPECT_EQ(drawn.pixelColor(11, 9), drawn.pixelColor(9, 9)) << marks[to]->selection();
        }
        stepMotions(stop, 1);
        EXPECT_EQ(marks[to]->selection(), 1);
        EXPECT_EQ(marks[from]->selection(), 0);
        EXPECT_EQ(cards[to]->selection(), 1);
        EXPECT_EQ(symbols[to]->colour(), Tokens::Palette::text1);
        EXPECT_EQ(symbols[from]->colour(), Tokens::Palette::text2);
        EXPECT_EQ(detail(to), Tokens::Palette::text2);
        EXPECT_EQ(detail(from), Tokens::Palette::text3);
        EXPECT_TRUE(runningLengths().empty());
    }

    // A choice made part way takes the looks on from where they stand, and only the last one lands.
    reduce.setOn(false);
    // The loop above ended on card 0, so this starts 0 falling and 2 rising.
    cards[2]->click();
    stepMotions(stop, 0.5);
    const double partWay = marks[2]->selection();
    cards[3]->click();
    EXPECT_EQ(stop.choice(), SetupRole::support);
    EXPECT_EQ(marks[2]->selection(), partWay);
    // Card 0 is still on its way down, card 2 turns back from part way and card 3 starts up, which
    // makes three.
    EXPECT_EQ(runningLengths().size(), 3u);
    stepMotions(stop, 1);
    for (std::size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i]->selection(), i == 3 ? 1 : 0) << i;
    EXPECT_EQ(stop.cards().size(), 4u);
    EXPECT_EQ(stop.cards()[3], cards[3]) << "the cards are not rebuilt";
}

// The route colours and the about-you cards are each one choice among them, as a radio group is:
// one Tab stop, on the chosen one; the arrows move along them, round from the last to the first,
// choosing as they go, and each is heard as a radio button, checked while chosen.
TEST_F(AboutYouStopTest, ArrowsMoveAndChooseInAOneStopGroup)
{
    // make builds the widgets and returns the choices in the order the arrows follow; chosen gives
    // an index into that same list, so the two orders must agree. Call make first: chosen reads
    // pointers that are null until then.
    struct Group {
        const char* name;
        std::function<std::vector<QAbstractButton*>()> make;
        std::function<int()> chosen;
        Qt::Key forward;
        Qt::Key back;
    };
    app::RouteColourPicker* picker = nullptr;
    app::AboutYouStop* stop = nullptr;
    QWidget* made = nullptr;
    const Group groups[] = {
        {"the route colours",
         [&] {
             made = picker = new app::RouteColourPicker(RouteColour::yellow, &host);
             std::vector<QAbstractButton*> swatches;
             for (const auto colour : app::routePalette) swatches.push_back(picker->swatch(colour));
             return swatches;
         },
         [&] {
             return int(std::find(app::routePalette.begin(), app::routePalette.end(), picker->selection()) -
                        app::routePalette.begin());
         },
         Qt::Key_Right, Qt::Key_Left},
        {"the about-you cards",
         [&] {
             model->openSetup(SetupStop::aboutYou);
             made = stop = &show();
             return std::vector<QAbstractButton*>(stop->cards().begin(), stop->cards().end());
         },
         [&] { return int(stop->choice()); }, Qt::Key_Down, Qt::Key_Up},
    };
    for (const Group& group : groups) {
        SCOPED_TRACE(group.name);
        const std::vector<QAbstractButton*> choices = group.make();
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        // Keeps only the Tab stops that belong to the group, so other buttons in the host, such as
        // Continue, do not count.
        const auto stopsAmongThem = [&] {
            std::vector<QWidget*> stops;
            for (QWidget* at : tabStopsIn(host))
                if (std::find(choices.begin(), choices.end(), at) != choices.end()) stops.push_back(at);
            return stops;
        };
        // Returns the index of every checked choice, so comparing it with a list of one also shows
        // that no other is checked.
        const auto heardChecked = [&] {
            std::vector<int> checked;
            for (std::size_t index = 0; index < choices.size(); ++index) {
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(choices[index]);
                EXPECT_EQ(face->role(), QAccessible::RadioButton);
                if (face->state().checked) checked.push_back(int(index));
            }
            return checked;
        };
        const int first = group.chosen();
        ASSERT_GE(first, 0);
        EXPECT_EQ(stopsAmongThem(), std::vector<QWidget*>{choices[first]});
        choices[first]->setFocus(Qt::TabFocusReason);

        // The starting choice must not be the last, as first + 1 is used as an index. The cards go
        // from 0 to 1, back to 0, then round to 3.
        QTest::keyClick(choices[first], group.forward);
        EXPECT_EQ(group.chosen(), first + 1);
        EXPECT_EQ(QApplication::focusWidget(), choices[first + 1]);
        EXPECT_EQ(heardChecked(), std::vector<int>{first + 1});
        EXPECT_EQ(stopsAmongThem(), std::vector<QWidget*>{choices[first + 1]});

        QTest::keyClick(choices[first + 1], group.back);
        EXPECT_EQ(group.chosen(), first);
        // Each press moves the focus, so each key goes to the choice that has it by then. When
        // first is 0 the loop does nothing.
        for (int index = first; index > 0; --index) QTest::keyClick(choices[index], group.back);
        ASSERT_EQ(group.chosen(), 0);
        QTest::keyClick(choices[0], group.back);
        EXPECT_EQ(group.chosen(), int(choices.size()) - 1) << "round to the last";
        EXPECT_EQ(QApplication::focusWidget(), choices.back());
        EXPECT_EQ(heardChecked(), std::vector<int>{int(choices.size()) - 1});
        EXPECT_EQ(stopsAmongThem(), std::vector<QWidget*>{choices.back()});
        // Both groups share the host, so this one's widgets go before the next one's are made.
        delete made;
        host.hide();
    }
}

} // namespace
} // namespace kestrove::test
