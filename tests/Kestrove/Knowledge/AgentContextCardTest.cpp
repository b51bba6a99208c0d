/*
 * Checks the card that shows the context an agent gets for a Task: its token budget bar, its
 * summary text, its loading, and its copy, preview and connect buttons. The bar and the summary
 * are tested from plain values. The card tests let it fetch its pack through the model and answer
 * the held requests by hand, or put the pack into the store before the card is made. Motions move
 * only when a test steps them, so the states between start and end can be checked too.
 */
#include "Kestrove/Knowledge/AgentContextCard.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/ConnectAgentPopover.h"
#include "Kestrove/Knowledge/ContextPreviewSheet.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/FirstFit.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Records/ContextPack.h"
#include "Platform/DateFormatting.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// The task id matches the request path that the card tests answer, and the fixed assembly time
// keeps the pack the same on each run.
ContextPack cardPack(std::int64_t estimated, std::int64_t budget, std::string markdown = "# KV-42 Lobby board\n")
{
    ContextPack pack;
    pack.context.task.id = 4201;
    pack.context.task.identifier = "KV-42";
    pack.context.estimatedTokens = estimated;
    pack.context.budgetTokens = budget;
    pack.context.assembledAt = sectionsAt("2026-03-05T09:59:30Z");
    pack.markdown = std::move(markdown);
    return pack;
}

TEST(TokenBudgetBar, FractionIsCappedAndTurnsAboveNinetyFivePercent)
{
    // A budget of zero or less gives an empty bar instead of a division. The limit itself is not
    // over: 7600 of 8000 is exactly 0.95 and stays calm, while 7601 gives 0.950125 and turns. 9100
    // of 8000 would be 1.1375 and is capped at 1.
    const struct {
        std::int64_t used;
        std::int64_t budget;
        double fraction;
        bool overflows;
    } cases[] = {
        {0, 0, 0, false},     {500, 0, 0, false},     {500, -10, 0, false}, {4000, 8000, 0.5, false},
        {7600, 8000, 0.95, false}, {7601, 8000, 0.950125, true}, {9100, 8000, 1, true}, {8000, 8000, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.used << "/" << c.budget);
        const double fraction = app::tokenBudgetFraction(c.used, c.budget);
        EXPECT_DOUBLE_EQ(fraction, c.fraction);
        // The decision takes the fraction and not the token counts, so it can also be asked for a
        // share the fill only passes through.
        EXPECT_EQ(app::tokenBudgetOverflows(fraction), c.overflows);
    }
}

// The bar turns to the attention colour as its fill passes 95 %, not when the new share is set:
// rising, it stays blue while the fill is still short; falling, it stays orange while still long.
TEST(TokenBudgetBar, TheColourFollowsTheShareTheFillShowsOnItsWay)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    struct Case {
        const char* name;
        std::int64_t from;
        std::int64_t to;
    };
    // 1240 of 8000 is 0.155 and 7800 is 0.975, so the two cases cross the 0.95 limit once in each
    // direction.
    for (const Case& change : {Case{"rises past", 1240, 7800}, Case{"falls back", 7800, 1240}}) {
        SCOPED_TRACE(change.name);
        // Each case has its own executor and clock, declared ahead of the bar so that they outlive
        // it.
        ManualExecutor executor;
        AnimationClock clock{executor};
        app::TokenBudgetBar bar(change.from, 8000, 3);
        bar.resize(400, 3);
        bar.show();
        const QColor accent = app::resolve(Tokens::Palette::accent, bar);
        const QColor attention = app::resolve(Tokens::Palette::attention, bar);
        // Adds up the differences of the three colour channels. The nearer of the two palette
        // colours decides, so a drawn pixel need not match either one exactly.
        const auto distance = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        bar.setValues(change.to, 8000);
        int onTheWay = 0;
        for (int frame = 0; frame < 40; ++frame) {
            const double shown = bar.shownFraction();
            // Counts frames just inside the two ends of 0.155 and 0.975. A bar that jumped to its
            // new value would have none of them, and the colour check alone would not notice.
            onTheWay += shown > 0.16 && shown < 0.97 ? 1 : 0;
            // The shorter fill, 0.155 of 400, is 62 wide, so a pixel at 8 lies within the fill
            // throughout the slide; row 1 is the middle of the three.
            const QColor drawn = bar.grab().toImage().pixelColor(8, 1);
            const bool orange = distance(drawn, attention) < distance(drawn, accent);
            EXPECT_EQ(orange, app::tokenBudgetOverflows(shown)) << "showing " << shown << ", frame " << frame;
            // The time moves after the check, so the first pass looks at the bar as it stands
            // right after setValues. Forty passes of 16 ms cover 640 ms.
            playFrame(executor, clock, 16ms);
        }
        EXPECT_GT(onTheWay, 2) << "the fill slides";
        EXPECT_DOUBLE_EQ(bar.shownFraction(), app::tokenBudgetFraction(change.to, 8000));
    }
}

TEST(AgentContextCardFace, TheSummaryCountsWhatThePackDrawsOn)
{
    auto pack = cardPack(1240, 8000);
    auto face = app::agentContextCardFace(pack, "en_US");
    EXPECT_EQ(face.summary, "Brief and Work History only. Nothing from Project Knowledge yet.");
    // The help text groups the digits for the locale and marks the count as an estimate, while the
    // bar's value keeps plain digits.
    EXPECT_EQ(face.barHelp, "~1,240 tokens of 8,000");
    EXPECT_EQ(face.barValue, "1240 of 8000 tokens");

    // The sizes mix one and several, so both the singular and the plural wording are used.
    pack.context.agreed.resize(3);
    pack.context.passages.resize(1);
    pack.context.openQuestions.resize(2);
    pack.context.proposals.resize(1);
    pack.context.excludedSources = 2;
    face = app::agentContextCardFace(pack, "en_US");
    EXPECT_EQ(face.summary, "Brief, Work History and 3 agreed, 1 passage, 2 open questions and 1 not agreed from "
                            "Project Knowledge. 2 sources are excluded from AI.");
    // Groups without entries drop out of the sentence, and the remaining two are joined by a plain
    // "and" without a comma.
    pack.context.openQuestions.clear();
    pack.context.proposals.clear();
    pack.context.excludedSources = 1;
    EXPECT_EQ(app::agentContextCardFace(pack, "en_US").summary,
              "Brief, Work History and 3 agreed and 1 passage from Project Knowledge. 1 source is excluded from AI.");
}

// Adds helpers for the one request the card makes and clears deferred deletions before the base
// teardown, while the model is still there.
class AgentContextCardTest : public TaskSectionsTest {
protected:
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }
    // Answered requests are counted too, so the number only grows and a repeated load shows up as
    // one more.
    std::size_t loadsSent() const { return transport->requests(HTTPMethod::get, "tasks/4201/context").size(); }
    // Returns false when no load was waiting, so a test that asserts the result also proves that
    // the card had asked. The run lets the card take in the answer before the caller checks it.
    bool answerLoad(const ContextPack& pack)
    {
        const bool answered = transport->respond(HTTPMethod::get, "tasks/4201/context", 200, encodeJSON(pack));
        run();
        return answered;
    }
    // The default time is the same on each call, so kv42() twice describes an unchanged Task;
    // passing another time stands for an edited one.
    app::AgentContextTask kv42(std::string_view updatedAt = "2026-03-04T16:41:00Z") const
    {
        return {4201, "KV-42", sectionsAt(updatedAt)};
    }
};

// The load starts when the card comes on screen, again for each new `updatedAt` (the old pack stays
// meanwhile), never for the same one twice; the answer to a load that was replaced is dropped.
TEST_F(AgentContextCardTest, LoadsPerUpdatedAtAndDropsTheAnswerOfAReplacedLoad)
{
    app::AgentContextCard card(*model, kv42());
    run();
    EXPECT_EQ(loadsSent(), 0u) << "nothing before it is shown";
    card.show();
    run();
    ASSERT_EQ(loadsSent(), 1u);
    EXPECT_TRUE(queryItems(transport->requests(HTTPMethod::get, "tasks/4201/context")[0]).empty())
        << "the server's default budget";
    EXPECT_FALSE(card.loadingRow()->isHidden());
    EXPECT_TRUE(card.content()->isHidden());

    // The turn it was shown in is over.
    QApplication::processEvents();
    // Position and height are noted before the answer, because the row is hidden afterwards and
    // the card begins to grow.
    const QRect loadingStood = card.loadingRow()->geometry();
    const int loadingHeight = card.height();
    ASSERT_TRUE(answerLoad(cardPack(1240, 8000)));
    EXPECT_TRUE(card.loadingRow()->isHidden());
    EXPECT_FALSE(card.content()->isHidden());
    EXPECT_EQ(card.budgetBar()->used(), 1240);
    EXPECT_DOUBLE_EQ(card.budgetBar()->shownFraction(), 1240.0 / 8000) << "fades in at its share, not filling";
    // The loading row fades out where it stood as the loaded content fades in, on the settle motion.
    QPointer<QWidget> loadingGoing = leavingPicture(card);
    ASSERT_TRUE(loadingGoing);
    EXPECT_EQ(loadingGoing->geometry(), loadingStood);
    EXPECT_EQ(runningDurations(*loadingGoing), std::vector<int>{180});
    EXPECT_EQ(app::motionLookOf(*card.content()).opacity, 0);
    // The card grows to the content's height on the same curve rather than in one frame.
    const int loadedHeight = card.content()->height();
    // Without a real difference in height the checks for a value in between could not hold, so
    // this stops the test first.
    ASSERT_GT(loadedHeight, loadingHeight);
    EXPECT_EQ(card.height(), loadingHeight);
    stepMotions(card, 0.5);
    // The step changes the motion, and the posted events it leaves must be delivered before the
    // card's height is read.
    QApplication::sendPostedEvents();
    EXPECT_GT(card.height(), loadingHeight);
    EXPECT_LT(card.height(), loadedHeight);
    EXPECT_TRUE(goneAfterMotions(card, loadingGoing));
    EXPECT_EQ(card.height(), loadedHeight);
    EXPECT_EQ(app::motionLookOf(*card.content()), app::MotionLook{});

    card.setTask(kv42());
    run();
    EXPECT_EQ(loadsSent(), 1u) << "the same updatedAt loads nothing";

    card.setTask(kv42("2026-03-05T08:00:00Z"));
    run();
    ASSERT_EQ(loadsSent(), 2u);
    card.setTask(kv42("2026-03-05T09:00:00Z"));
    run();
    // The first load has been answered, so two are still held: the replaced one at index 0 and the
    // newest at index 1. Index 1 is answered first below.
    ASSERT_EQ(loadsSent(), 3u);
    EXPECT_EQ(card.budgetBar()->used(), 1240) << "the old pack stays until a new one comes";

    // The newest load answers first; the replaced one answers late.
    ASSERT_TRUE(transport->respondAt(1, HTTPResponse{200, encodeJSON(cardPack(3000, 8000))}));
    run();
    EXPECT_EQ(card.budgetBar()->used(), 3000);
    // The bar moves from 0.155 to 0.375 this time, so right after the answer it must still be
    // short of its new share.
    EXPECT_LT(card.budgetBar()->shownFraction(), 3000.0 / 8000) << "a later change slides";
    stepMotions(card, 1);
    EXPECT_DOUBLE_EQ(card.budgetBar()->shownFraction(), 3000.0 / 8000);
    // Only the replaced load is left to take this answer, and its 2000 tokens must reach neither
    // the store nor the bar.
    ASSERT_TRUE(answerLoad(cardPack(2000, 8000)));
    EXPECT_EQ(model->store()->contextPacks().at(4201).context.estimatedTokens, 3000)
        << "the late answer of the replaced load is dropped";
    EXPECT_EQ(card.budgetBar()->used(), 3000);
}

TEST_F(AgentContextCardTest, AFailedLoadKeepsTheLoadingRow)
{
    app::AgentContextCard card(*model, kv42());
    card.show();
    run();
    // The failure leaves the card without a pack, so there is nothing the content could show.
    ASSERT_TRUE(transport->fail(HTTPMethod::get, "tasks/4201/context", "no connection"));
    run();
    EXPECT_FALSE(card.loadingRow()->isHidden());
    EXPECT_TRUE(card.content()->isHidden());
    EXPECT_EQ(card.pack(), nullptr);
}

// The clipboard holds the Markdown alone, replaced on each press, and each press confirms.
TEST_F(AgentContextCardTest, CopyPutsThePlainMarkdownOnTheClipboardWithItsToast)
{
    // The pack is in the store before the card is made, so the content shows without any load
    // being answered.
    model->store()->storeContextPack(cardPack(12345, 16000, "# KV-42\n\n- **Agreed** first\n"), 4201);
    app::AgentContextCard card(*model, kv42());
    card.show();
    run();
    ASSERT_FALSE(card.content()->isHidden());
    for (int press = 0; press < 2; ++press) {
        // Other text goes in before each press, so the second press has to write again and cannot
        // pass on what the first one left.
        app::Clipboard::copyPlainText("something else");
        card.copyButton()->click();
        EXPECT_EQ(app::Clipboard::plainText(), "# KV-42\n\n- **Agreed** first\n");
        // The exact list of formats matters: an added rich text version would let a paste pick up
        // something other than the Markdown source.
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    }
    ASSERT_EQ(model->toasts().size(), 2u);
    EXPECT_EQ(model->toasts()[1].message, Copy::Knowledge::contextCopied(12345, platform::userLocale()));
    EXPECT_EQ(model->toasts()[1].tone, app::Tone::positive);
}

TEST_F(AgentContextCardTest, ANarrowCardPutsPreviewOnASecondLine)
{
    model->store()->storeContextPack(cardPack(1240, 8000), 4201);
    app::AgentContextCard card(*model, kv42());
    // The wide size comes first to show that the one-line arrangement, index 0, is used when it
    // fits; at 180 the card must change to index 1.
    card.resize(400, 200);
    card.show();
    run();
    QApplication::processEvents();
    EXPECT_EQ(card.actions()->currentIndex(), 0);
    card.resize(180, 200);
    QApplication::processEvents();
    EXPECT_EQ(card.actions()->currentIndex(), 1);
    EXPECT_TRUE(card.previewButton()->isVisibleTo(&card));
    // Both positions are mapped to the card, since the buttons' own coordinates depend on their
    // parents.
    EXPECT_GT(card.previewButton()->mapTo(&card, QPoint()).y(), card.copyButton()->mapTo(&card, QPoint()).y());
    EXPECT_EQ(card.previewButton()->sizeHint(), card.previewButton()->size()) << "never compressed";
}

TEST_F(AgentContextCardTest, PreviewAndConnectOpenTheirWindowsWhileTheyShow)
{
    model->store()->storeContextPack(cardPack(1240, 8000), 4201);
    QWidget window;
    // The popover and the sheet are searched for among this card's children, by object name and
    // then by type, so they have to belong to the card.
    auto* card = new app::AgentContextCard(*model, kv42(), &window);
    window.resize(320, 200);
    window.show();
    run();

    card->connectButton()->click();
    run();
    EXPECT_TRUE(card->connecting());
    auto* popover = dynamic_cast<app::ConnectAgentPopover*>(card->findChild<QWidget*>(QStringLiteral("connectAgentPopover")));
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->face().command, "claude mcp add --transport http kestrove " + model->serverURL() + "/mcp");
    // Closing the popover by itself must reset the card's flag, without another press on the
    // button.
    popover->hide();
    run();
    EXPECT_FALSE(card->connecting());

    card->previewButton()->click();
    run();
    EXPECT_TRUE(card->previewing());
    auto* sheet = dynamic_cast<app::ContextPreviewSheet*>(card->findChild<QWidget*>(QStringLiteral("contextPreviewSheet")));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->face().title, "Context for KV-42");
    // The sheet's own button ends the preview, and the flag on the card must follow.
    sheet->doneButton()->click();
    run();
    EXPECT_FALSE(card->previewing());
}

} // namespace
} // namespace kestrove::test
