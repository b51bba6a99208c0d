/*
 * Covers the setup stop that asks for the user's role, first through its plain functions, then
 * through the widget over a model. Clicking a card changes the widget alone; Continue writes the
 * role and its answer into the model's progress and moves setup on, while Skip leaves a recorded
 * answer standing.
 */
#include "Kestrove/Company/AboutYouStop.h"
#include "Kestrove/Setup/SetupPage.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QAbstractButton>
#include <QApplication>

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
    // The order of the cards is part of the check, since the widget test clicks them by index: 1
    // is design, 3 is support.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].title, expected[i].first);
        EXPECT_EQ(cards[i].symbol, expected[i].second);
        EXPECT_EQ(cards[i].selected, i == 2);
    }
    EXPECT_EQ(cards[3].detail, "Turn what customers report into Tasks.");

    SetupProgress progress;
    // The second argument is a fallback, used both when there is no progress and when progress
    // holds no role yet; a recorded role wins over it.
    EXPECT_EQ(app::restoredAboutYouChoice(std::nullopt, SetupRole::software), SetupRole::software);
    EXPECT_EQ(app::restoredAboutYouChoice(progress, SetupRole::software), SetupRole::software);
    progress.role = SetupRole::design;
    EXPECT_EQ(app::restoredAboutYouChoice(progress, SetupRole::software), SetupRole::design);

    EXPECT_EQ(app::continuedAboutYou(std::nullopt, SetupRole::support), std::nullopt);
    // Answering withdraws an earlier skip, so the stop does not end up both skipped and answered.
    progress.skipped = {"aboutYou"};
    const auto continued = app::continuedAboutYou(progress, SetupRole::support);
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->role, SetupRole::support);
    EXPECT_EQ(continued->answers.at("aboutYou"), "I support customers");
    EXPECT_FALSE(continued->skipped.contains("aboutYou"));
}

class AboutYouStopTest : public AppModelTest {
protected:
    QWidget host;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace(9, 3, CompanyRole::admin);
    }

    void TearDown() override
    {
        host.hide();
        // Pending deletes are delivered while the base fixture still stands, so that widgets
        // waiting to go do not outlive what it tears down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
    }

    app::AboutYouStop& show()
    {
        // The host owns the stop as its parent; a second call adds another and does not remove the
        // first.
        auto* stop = new app::AboutYouStop(*model, SetupRole::software, &host);
        host.resize(1000, 760);
        stop->resize(1000, 760);
        host.show();
        QApplication::processEvents();
        return *stop;
    }

    // A button hidden within root is passed over even if its text matches; no match gives null.
    QAbstractButton* button(QWidget& root, const QString& text)
    {
        for (auto* b : root.findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisibleTo(&root)) return b;
        return nullptr;
    }
};

TEST_F(AboutYouStopTest, ContinueRecordsTheChosenCardAndSkipKeepsAnEarlierAnswer)
{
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
    auto& again = show();
    EXPECT_EQ(again.choice(), SetupRole::design);
    again.cards()[3]->click();
    button(again, "Skip for now")->click();
    EXPECT_EQ(model->setup()->role, SetupRole::design);
    // With an answer on record, Skip does not mark the stop as skipped either.
    EXPECT_FALSE(model->setup()->skipped.contains("aboutYou"));
}

TEST_F(AboutYouStopTest, ContinueWithoutProgressRecordsNothing)
{
    // Setup was not opened, so Continue has no progress to write into and no next stop to go to.
    auto& stop = show();
    button(stop, "Continue")->click();
    EXPECT_FALSE(model->setup());
    EXPECT_FALSE(model->setupStop());
}

} // namespace
} // namespace kestrove::test
