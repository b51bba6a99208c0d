/*
 * Drives the review run through its free functions on the model: starting, skipping, taking back,
 * deciding, reconciling with the inbox, and ending the finish. Each test builds a run over a few
 * inbox items, performs steps, then reads the session for stops, trail, notes and finish. The
 * order of steps matters, since each acts on the stop that is current at that moment. Recorded log
 * lines show how a run ended and whether its finish played, and the list of sent writes shows
 * whether a step reached the server.
 */
#include "tests/Kestrove/ReviewRun/ReviewRunTestSupport.h"

namespace kestrove::test {
namespace {

using app::Destination;
using Verdict = ReviewRunVerdict;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ReviewRunActionsTest : public ReviewRunModelTest {};


// An empty list must neither navigate nor create a session, hence the check that the brief is
// still the destination. For a list with items, both happen in one call.
TEST_F(ReviewRunActionsTest, TheDecisionsViewsStartKeepsItsOrderAndAnEmptyListDoesNothing)
{
    model->navigate(Destination::brief());
    app::startReviewRunInOrder(*model, {});
    EXPECT_EQ(model->destination(), Destination::brief());
    EXPECT_EQ(model->reviewRun(), nullptr);

    // The list passed below has b (5 March) before a (1 March). Sorting by time, oldest first,
    // would turn the keys round, so the expected b, a, gone proves that the given order is kept.
    auto later = item("b", InboxKind::review, 2);
    later.occurredAt = at("2026-03-05T09:00:00Z");
    auto earlier = item("a", InboxKind::review, 1);
    earlier.occurredAt = at("2026-03-01T09:00:00Z");
    // The last item names no Task and still gets a stop.
    app::startReviewRunInOrder(*model, {later, earlier, item("gone", InboxKind::question, std::nullopt)});
    EXPECT_EQ(model->destination(), Destination::decisions());
    ASSERT_NE(model->reviewRun(), nullptr);
    std::vector<std::string> keys;
    for (const auto& stop : session().run.stops) keys.push_back(stop.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "gone"}));
    EXPECT_EQ(session().currentItem()->key, "b");
    EXPECT_EQ(session().nextItem()->key, "a");
    EXPECT_NE(session().ledger, nullptr);
}

// Skipping marks a stop and puts its key on the trail; it settles nothing. The second skip leaves
// no stop open, so the run is finished, but with settled=0 the finish does not play even though
// motion is on.
TEST_F(ReviewRunActionsTest, SkippingEveryStopEndsWithoutAFinishAndLeavingFocusesTheItemStillWaiting)
{
    ReviewRunLogRecorder log;
    runOver({item("a", InboxKind::review, 1), item("b", InboxKind::question, 2)});
    typeNote("a", "half a thought");
    app::skipReviewRunStop(*model);
    EXPECT_TRUE(session().run.stops[0].skipped);
    EXPECT_EQ(session().notes.at("a"), "half a thought") << "a skip keeps the note";
    EXPECT_EQ(session().run.trail, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(log.lines.empty()) << "a stop is still open";

    app::skipReviewRunStop(*model);
    EXPECT_TRUE(session().run.isFinished());
    EXPECT_FALSE(session().finish.isPlaying());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"end by skip: plays=false animates=true settled=0"}));
    // With no current stop this has no effect: the trail stays at two keys and is not given a
    // duplicate.
    app::skipReviewRunStop(*model);
    EXPECT_EQ(session().run.trail.size(), 2u) << "nothing is open to skip";

    // Works back from the end of the trail, so b, skipped last, is the stop that opens again.
    app::takeBackReviewRunStop(*model);
    EXPECT_EQ(session().run.current()->key, "b");
    EXPECT_TRUE(session().wentBack);
    app::leaveReviewRun(*model);
    EXPECT_EQ(model->reviewRun(), nullptr);
    // The run is gone by now; the key of its open stop is handed to the inbox as the focus.
    EXPECT_EQ(model->focusedInboxKey(), std::optional<std::string>("b"));
    EXPECT_TRUE(sentWrites().empty()) << "skips and take-backs of skips send nothing";
}

// The inbox is emptied while the run still has its stop for a. Leaving looks for an item that is
// still waiting, finds none, and must not focus a key the inbox no longer holds.
TEST_F(ReviewRunActionsTest, LeavingWhenTheCurrentItemWasAnsweredElsewhereFocusesNothing)
{
    runOver({item("a", InboxKind::review, 1)});
    inboxWith({});
    app::leaveReviewRun(*model);
    EXPECT_EQ(model->reviewRun(), nullptr);
    EXPECT_EQ(model->focusedInboxKey(), std::nullopt);
}

// The run stays in place under the pushed page, as the last check shows; "leaves" here does not
// mean that it ends. For the first item, which has no Task, the call does nothing, and the skip
// then makes the item with Task 7 current.
TEST_F(ReviewRunActionsTest, OpeningTheTaskPushesItsPageAndLeavesTheRun)
{
    runOver({item("q", InboxKind::question, std::nullopt), item("a", InboxKind::review, 7)});
    app::openReviewRunTask(*model);
    EXPECT_TRUE(model->path().empty()) << "the current item names no Task";
    app::skipReviewRunStop(*model);
    app::openReviewRunTask(*model);
    ASSERT_EQ(model->path().size(), 1u);
    EXPECT_EQ(model->path()[0].id, 7);
    EXPECT_NE(model->reviewRun(), nullptr);
}

TEST_F(ReviewRunActionsTest, ReconcilingSettlesWhatWasAnsweredElsewhereAndBringsBackWhatReturns)
{
    ReviewRunLogRecorder log;
    runOver({item("a", InboxKind::question, 1), item("b", InboxKind::question, 2), item("c", InboxKind::question, 3)});
    app::skipReviewRunStop(*model); // a skipped, b current
    // b was answered with its own controls in this app; c by someone else.
    model->setSettledInboxKeys({"b"});
    // The first list holds keys that went away, the second keys that came back. Going away
    // outranks an earlier skip: a loses its skipped mark and its place on the trail and becomes
    // settled. With b settled too, c is the next open stop.
    app::reconcileReviewRun(*model, {"a", "b"}, {});
    EXPECT_EQ(session().run.stops[0].verdict, Verdict::settled);
    EXPECT_FALSE(session().run.stops[0].skipped);
    EXPECT_EQ(session().run.stops[1].verdict, Verdict::settled);
    EXPECT_TRUE(session().run.trail.empty()) << "a settled stop leaves the trail";
    EXPECT_EQ(session().run.current()->key, "c");
    EXPECT_TRUE(log.lines.empty()) << "c is still open";

    // a comes back before the current stop: skipped; b after it would be open.
    const auto unchanged = model->reviewRun();
    // Compares the pointers, not the contents: an unknown key must leave the very same session in
    // the model.
    app::reconcileReviewRun(*model, {}, {"zzz"});
    EXPECT_EQ(model->reviewRun(), unchanged) << "a change the run does not see stores nothing";
    // Both changes arrive in one call. Stop a lies before c, which was current, so it returns as
    // skipped and not as open; with c settled nothing is open and the run is finished. No end is
    // logged, because c is not among the settled keys set above.
    app::reconcileReviewRun(*model, {"c"}, {"a"});
    EXPECT_TRUE(session().run.stops[0].skipped);
    EXPECT_EQ(session().run.stops[2].verdict, Verdict::settled);
    EXPECT_TRUE(session().run.isFinished());
    EXPECT_TRUE(log.lines.empty()) << "c was not settled with this app's controls";
}

// Here the key is in the app's own settled keys when reconciling takes it away, so the end is
// logged and the finish plays. Interrupting marks the finish as played; the return of a clears
// that mark, although the stop itself comes back as skipped.
TEST_F(ReviewRunActionsTest, AnItemComingBackAfterTheRunFinishedLetsTheFinishPlayAgain)
{
    runOver({item("a", InboxKind::review, 1)});
    model->setSettledInboxKeys({"a"});
    ReviewRunLogRecorder log;
    app::reconcileReviewRun(*model, {"a"}, {});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"end by own controls: plays=true animates=true settled=1"}));
    EXPECT_TRUE(session().finish.isPlaying());
    EXPECT_TRUE(app::interruptReviewRunFinish(*model));
    EXPECT_TRUE(session().finish.hasPlayed());
    app::reconcileReviewRun(*model, {}, {"a"});
    EXPECT_TRUE(session().run.stops[0].skipped) << "the run had passed it";
    EXPECT_FALSE(session().finish.hasPlayed());
}

// Interrupting reports whether there was a playing to stop: false before the verdict, and false
// again once the finish has ended.
TEST_F(ReviewRunActionsTest, InterruptingAndEndingTheFinishMatchWhatPlays)
{
    ReviewRunLogRecorder log;
    loaded({reviewTask(1, inReview())});
    runOver({item("a", InboxKind::review, 1)});
    EXPECT_FALSE(app::interruptReviewRunFinish(*model));
    EXPECT_TRUE(log.lines.empty()) << "interrupting nothing writes nothing";

    ASSERT_TRUE(app::decideReviewRunStop(*model, false));
    ASSERT_TRUE(session().finish.isPlaying());
    const auto startedAt = *session().finish.startedAt();
    // The start time says which playing is meant. One second earlier matches no current playing
    // and is ignored; the exact time ends it.
    app::endReviewRunFinish(*model, startedAt - std::chrono::seconds(1));
    EXPECT_TRUE(session().finish.isPlaying()) << "a later playing survives an earlier one's end";
    app::endReviewRunFinish(*model, startedAt);
    EXPECT_FALSE(session().finish.isPlaying());
    EXPECT_FALSE(app::interruptReviewRunFinish(*model));
    // Still one line: it is written when the run ends, and neither ending the finish nor a vain
    // interrupt adds another.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"end by verdict: plays=true animates=true settled=1"}));
}

// Motion is switched off before the verdict that ends the run. The finish then goes straight to
// played, so nothing waits for an animation to end. The line still counts settled=1: one settled
// stop alone does not make the finish play, motion has to be on as well.
TEST_F(ReviewRunActionsTest, WithoutSplitFlapMotionTheFinishIsPlayedButNeverPlays)
{
    ReviewRunLogRecorder log;
    model->setFlapMotion(false);
    loaded({reviewTask(1, inReview())});
    runOver({item("a", InboxKind::review, 1)});
    ASSERT_TRUE(app::decideReviewRunStop(*model, false));
    EXPECT_FALSE(session().finish.isPlaying());
    EXPECT_TRUE(session().finish.hasPlayed());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"end by verdict: plays=false animates=false settled=1"}));
}

TEST_F(ReviewRunActionsTest, VerdictsAreRefusedBeforeAnyChange)
{
    // `noteNeeded` is the key of the stop that lacks its note, not the note itself. Refusals show
    // in different ways: a missing note sets this key, an item that cannot be decided here gives
    // no message, and a Task still loading gives a toast.
    struct Case {
        const char* name;
        InboxKind kind;
        std::optional<std::int64_t> task;
        bool sendBack;
        std::string note;
        bool loadedTask;
        bool withReview;
        std::optional<std::string> noteNeeded;
        std::vector<std::string> toasts;
    };
    const std::vector<Case> cases{
        {"send back with blanks", InboxKind::review, 1, true, " \n\t ", true, true, "a", {}},
        {"readiness send back without a note", InboxKind::readinessReassessment, 1, true, "", true, true, "a", {}},
        {"a kind the run does not cover", InboxKind::question, 1, false, "", true, true, std::nullopt, {}},
        {"an item without a Task", InboxKind::review, std::nullopt, false, "", true, true, std::nullopt, {}},
        {"a Task not loaded yet", InboxKind::review, 1, false, "", false, true, std::nullopt,
         {"HB-1 is still loading. Try again in a moment."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one model, so toasts of an earlier row would otherwise be counted in this
        // one.
        model->setToasts({});
        if (c.loadedTask) loaded({reviewTask(1, inReview())}, c.withReview);
        else loaded({}, c.withReview);
        runOver({item("a", c.kind, c.task)});
        // An empty note is not typed at all, which keeps "never touched" apart from "typed only
        // blanks"; sending back is refused in both cases.
        if (!c.note.empty()) typeNote("a", c.note);
        EXPECT_FALSE(app::decideReviewRunStop(*model, c.sendBack));
        EXPECT_TRUE(session().run.current().has_value());
        EXPECT_EQ(session().noteNeeded, c.noteNeeded);
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_TRUE(sentWrites().empty());
    }
    // Without a complete stage an approval cannot be placed.
    auto project = reviewProject();
    std::erase_if(project.stages, [](const Stage& stage) { return stage.category == StageCategory::complete; });
    model->store()->setProjectDetails({{reviewProjectId, project}});
    model->setToasts({});
    runOver({item("a", InboxKind::review, 1)});
    EXPECT_FALSE(app::decideReviewRunStop(*model, false));
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"HB-1 is still loading. Try again in a moment."}));
}

// Blanks count as no note. Sending back with them is refused, but an approval needs none, so it
// goes through and the blank entry is dropped from the notes. The one request at the end is the
// stage change; nothing is sent for the note.
TEST_F(ReviewRunActionsTest, ApprovingWithABlankNoteApprovesWithoutOne)
{
    loaded({reviewTask(1, inReview())});
    runOver({item("a", InboxKind::review, 1), item("b", InboxKind::review, 2)});
    typeNote("a", "  \n ");
    ASSERT_TRUE(app::decideReviewRunStop(*model, false));
    EXPECT_EQ(session().run.stops[0].verdict, Verdict::approved);
    EXPECT_FALSE(session().notes.contains("a"));
    EXPECT_EQ(session().run.current()->key, "b") << "the next stop is current before the server answers";
    run();
    EXPECT_EQ(held(), (std::vector<std::string>{"PUT tasks/1/stage"}));
}

} // namespace
} // namespace kestrove::test
