/*
 * Pins the words, flags and numbers that the review run's pages show, and which keys the run
 * takes, by calling plain functions on values built in the test, with no widgets or server. A run
 * is a list of stops held by a session next to the Inbox items they came from. The tests move it
 * with decide, skip and undo, then read the route, the end sign or the stop page again from the
 * same session. Steps within a test build on each other, so their order matters. Times are fixed,
 * and text widths come from simple formulas.
 */
#include "Kestrove/Decisions/DecisionDetailModel.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "Kestrove/ReviewRun/EvidenceRowsModel.h"
#include "Kestrove/ReviewRun/ReviewRunEndModel.h"
#include "Kestrove/ReviewRun/ReviewRunKeyHandling.h"
#include "Kestrove/ReviewRun/ReviewRunRouteModel.h"
#include "Kestrove/ReviewRun/ReviewRunStopPageModel.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "Platform/Calendar.h"
#include "tests/Kestrove/Brief/BriefTestSupport.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace app;
using Verdict = ReviewRunVerdict;

// ---- Evidence --------------------------------------------------------------------------------------

TEST(ReviewEvidenceRows, EachRecordReadsStrongOnlyWhenSomethingWasRecorded)
{
    // The execution state says "running", yet the row reads "No Execution Attempts": the attempt
    // count decides the text and the flag, not the state.
    TaskDetail task;
    task.deliveryFacts.execution = {"running", 0};
    task.deliveryFacts.verification.state = "none";
    task.deliveryFacts.acceptance.state = "not_requested";
    EXPECT_EQ(evidenceRows(task), (std::vector<EvidenceRow>{{"Execution", "No Execution Attempts", false},
                                                             {"Verification", "No checks yet", false},
                                                             {"Acceptance", "Not requested", false},
                                                             {"Deployment", "Not deployed", false}}))
        << "no pull request without an observed one";

    TaskCode code;
    code.observed = ObservedPullRequest{};
    code.observed->number = 42;
    code.observed->review = ObservedPullRequest::Review::approved;
    code.observed->checks = ObservedPullRequest::Checks::failed;
    task.code = code;
    task.deliveryFacts.execution.attemptCount = 1;
    task.deliveryFacts.verification.state = "";
    task.deliveryFacts.acceptance.state = "changes_requested";
    // Two deployments that name no environment make the row strong, because something was
    // recorded, but its text stays "Not deployed", because there is no name to list.
    task.deliveryFacts.deployments = {DeliveryFacts::Deployment{}, DeliveryFacts::Deployment{}};
    EXPECT_EQ(evidenceRows(task),
              (std::vector<EvidenceRow>{{"Pull request #42", "Review: approved \u00B7 Checks: failing", true},
                                        {"Execution", "1 Execution Attempts", true},
                                        {"Verification", "", true},
                                        {"Acceptance", "Changes requested", true},
                                        {"Deployment", "Not deployed", true}}));

    // The Task still has its code record here. Without an observed pull request inside it, the
    // first row goes away and four rows are left, starting at Execution.
    task.code->observed.reset();
    // The unnamed deployment in the middle is left out of the list without leaving a gap or a
    // second comma, and the named ones keep their order.
    task.deliveryFacts.deployments = {DeliveryFacts::Deployment{std::string("staging"), std::nullopt},
                                      DeliveryFacts::Deployment{},
                                      DeliveryFacts::Deployment{std::string("production"), std::nullopt}};
    const auto rows = evidenceRows(task);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front().name, "Execution");
    EXPECT_EQ(rows.back().text, "Deployed to staging, production");
}

// ---- Route -----------------------------------------------------------------------------------------

ReviewRunSession sessionOver(const std::vector<InboxItem>& items)
{
    // Stops take the order of the items. The session also gets the items themselves, which it
    // looks up by key, so a test can remove an item while its stop stays in the run.
    std::vector<ReviewRun::Item> stops;
    for (const auto& item : items) stops.push_back({item.key, item.kind});
    return ReviewRunSession(ReviewRun(stops), items);
}

// An Inbox item about a Task, with the identifier and Project name that the expected lines spell
// out: Task 1 gives "HB-1 · Harbour". The title, such as "Title of a", comes from briefInboxItem.
InboxItem withTask(const std::string& key, InboxKind kind, std::int64_t task)
{
    auto item = briefInboxItem(key, kind, task);
    item.task->identifier = "HB-" + std::to_string(task);
    item.project.name = "Harbour";
    return item;
}

TEST(ReviewRunRouteModel, TheHeaderAndRowsFollowTheRun)
{
    auto session = sessionOver({withTask("a", InboxKind::review, 1), withTask("b", InboxKind::readinessReassessment, 2),
                                withTask("c", InboxKind::question, 3)});
    // Takes away the item but not the stop. The run still counts three stops, and the third row
    // has an empty title, so a row can't rely on finding its item.
    session.items.erase("c");
    auto content = reviewRunRouteContent(session);
    EXPECT_EQ(content.place, "1 of 3");
    // The heading counts the stops after the current one: with the first of three current, two are
    // to go.
    EXPECT_EQ(content.title, "Two to go");
    EXPECT_EQ(content.currentKey, std::optional<std::string>("a"));
    ASSERT_EQ(content.rows.size(), 3u);
    EXPECT_EQ(content.rows[0].marker, RouteMarker::current);
    EXPECT_EQ(content.rows[0].stateLine, "HB-1 \u00B7 Harbour");
    EXPECT_EQ(content.rows[0].accessibleLabel, "Stop 1 of 3: Title of a");
    EXPECT_EQ(content.rows[0].accessibleValue, "HB-1 \u00B7 Harbour \u00B7 Review");
    EXPECT_EQ(content.rows[1].marker, RouteMarker::open);
    EXPECT_EQ(content.rows[2].title, "") << "a stop without its item keeps its row";
    // The line joins a row to the one below it, so the last row has none. The run of a single stop
    // further down shows the same for its only row.
    EXPECT_FALSE(content.rows[2].hasLine);
    EXPECT_TRUE(content.rows[0].hasLine);

    // Both calls act on the current stop and move on: the send-back falls on a, the skip on b, and
    // c becomes current. The heading then reads "Last one" although b is still open, since it
    // looks only at what lies ahead.
    session.run.decide(Verdict::sentBack);
    session.run.skip();
    content = reviewRunRouteContent(session);
    EXPECT_EQ(content.title, "Last one");
    EXPECT_EQ(content.rows[0].marker, RouteMarker::decided);
    EXPECT_EQ(content.rows[0].stateLine, "Sent back with a note");
    EXPECT_TRUE(content.rows[0].strongLine);
    EXPECT_EQ(content.rows[1].marker, RouteMarker::open) << "a skipped stop keeps an open marker";
    EXPECT_FALSE(content.rows[1].strongLine);

    // Deciding c ends the run. The place stays at "3 of 3" instead of counting past the last stop,
    // no row is current, and the heading now adds up the whole run: a and c are settled, and the
    // skipped b is the one left.
    session.run.decide(Verdict::approved);
    content = reviewRunRouteContent(session);
    EXPECT_EQ(content.place, "3 of 3");
    EXPECT_EQ(content.currentKey, std::nullopt);
    EXPECT_EQ(content.title, "Two settled, one left");
    EXPECT_TRUE(std::ranges::none_of(content.rows, [](const auto& row) { return row.current; }));

    const auto single = reviewRunRouteContent(sessionOver({withTask("a", InboxKind::review, 1)}));
    EXPECT_EQ(single.place, "1 of 1");
    EXPECT_EQ(single.title, "Last one");
    EXPECT_FALSE(single.rows[0].hasLine);
}

// ---- Keys --------------------------------------------------------------------------------------------

TEST(ReviewRunKeyHandling, KeysActOnlyWhereTheRunHasTheKeyboard)
{
    // The scenes are built as copies that differ in one or two facts, so a failing case points at
    // the fact that matters. Later ones start from earlier ones: typedNote from emptyNote, and
    // composing from typedNote. A change to review therefore reaches all of them.
    RunKeyScene review;
    review.running = review.onDecisions = true;
    review.current = InboxKind::review;
    RunKeyScene question = review;
    question.current = InboxKind::decisionRequest;
    // A scene without a current stop stands for the end page, where taking back still works but
    // skipping doesn't.
    RunKeyScene end = review;
    end.current.reset();
    // Text is being edited, and in the current stop's own note. Both flags are needed: otherField
    // sets only editingText, and there the run leaves even Ctrl+Return alone.
    RunKeyScene emptyNote = review;
    emptyNote.editingText = emptyNote.inCurrentNote = true;
    RunKeyScene typedNote = emptyNote;
    typedNote.noteHasText = true;
    RunKeyScene otherField = review;
    otherField.editingText = true;
    RunKeyScene composing = typedNote;
    composing.composing = true;
    RunKeyScene taskPage = review;
    taskPage.taskPageOpen = true;
    RunKeyScene commandBar = review;
    commandBar.commandBar = true;

    const auto press = [](RunKey key, bool command = false, bool repeat = false) {
        RunKeyPress made;
        made.key = key;
        made.command = command;
        made.repeat = repeat;
        return made;
    };
    // Shift is set by hand because the helper has no parameter for it.
    auto shifted = press(RunKey::returnKey, true);
    shifted.shift = true;
    using A = RunKeyAction;
    // The first part of an effect says whether the run takes the key, the second what it does with
    // it. An empty effect lets the key go on to whatever has the keyboard, while {true, A::none}
    // takes it and does nothing, as for the repeats of a held key.
    struct Case {
        const char* name;
        RunKeyPress press;
        RunKeyScene scene;
        bool interrupted;
        RunKeyEffect effect;
    };
    // The note shows how the rules combine. While it is empty, Escape leaves the run. Once it
    // holds text, Escape and Ctrl+Z belong to the editor, but Ctrl+Return still approves. On a
    // decision request the verdict key passes through, while Ctrl+O still opens the Task. The
    // interrupted flag matters for plain Return on the end page: only after a stopped finish does
    // the run itself go to the brief.
    const std::vector<Case> cases{
        {"Ctrl+Return approves", press(RunKey::returnKey, true), review, false, {true, A::approve}},
        {"Ctrl+Enter approves", press(RunKey::enter, true), review, false, {true, A::approve}},
        {"Ctrl+Backspace sends back", press(RunKey::backspace, true), review, false, {true, A::sendBack}},
        {"a repeat is swallowed", press(RunKey::returnKey, true, true), review, false, {true, A::none}},
        {"Shift with Ctrl is no shortcut", shifted, review, false, {}},
        {"no verdict on another kind", press(RunKey::returnKey, true), question, false, {}},
        {"Ctrl+O opens on any kind", press(RunKey::letterO, true), question, false, {true, A::openTask}},
        {"Right Arrow skips", press(RunKey::rightArrow), review, false, {true, A::skip}},
        {"held Right Arrow skips once", press(RunKey::rightArrow, false, true), review, false, {true, A::none}},
        {"Escape leaves", press(RunKey::escape), review, false, {true, A::leave}},
        {"Ctrl+Z takes back", press(RunKey::letterZ, true), review, false, {true, A::takeBack}},
        {"Ctrl+Z on the end page", press(RunKey::letterZ, true), end, false, {true, A::takeBack}},
        {"no skip on the end page", press(RunKey::rightArrow), end, false, {}},
        {"Return that stopped the finish goes to the brief", press(RunKey::returnKey), end, true, {true, A::toBrief}},
        {"Return otherwise reaches the default button", press(RunKey::returnKey), end, false, {}},
        {"Escape in an empty note leaves", press(RunKey::escape), emptyNote, false, {true, A::leave}},
        {"Escape in a typed note edits it", press(RunKey::escape), typedNote, false, {}},
        {"Ctrl+Z in a typed note edits it", press(RunKey::letterZ, true), typedNote, false, {}},
        {"Ctrl+Return still approves from the note", press(RunKey::returnKey, true), typedNote, false,
         {true, A::approve}},
        {"another field keeps every key", press(RunKey::returnKey, true), otherField, false, {}},
        {"an input method keeps every key", press(RunKey::returnKey, true), composing, false, {}},
        {"a Task page keeps every key", press(RunKey::escape), taskPage, false, {}},
        {"the command bar keeps every key", press(RunKey::escape), commandBar, false, {}},
        {"other keys pass", press(RunKey::other), review, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runKeyEffect(c.press, c.scene, c.interrupted), c.effect);
    }
    // This asks about the scene as a whole, before a key is known. A typed note answers yes,
    // although it keeps some keys for itself, because others still reach the run.
    EXPECT_FALSE(runHandlesKeys(commandBar));
    EXPECT_TRUE(runHandlesKeys(typedNote));
}

// ---- End sign ----------------------------------------------------------------------------------------

TEST(ReviewRunEndModel, TheSignCountsTheRunAndFitsThePage)
{
    auto session = sessionOver({withTask("a", InboxKind::review, 1), withTask("b", InboxKind::review, 2),
                                withTask("c", InboxKind::review, 3)});
    // One approval, one send-back and one skip take the run past its last stop with two stops
    // settled. The skipped stop isn't counted among them.
    session.run.decide(Verdict::approved);
    session.run.decide(Verdict::sentBack);
    session.run.skip();
    const auto calendar = platform::Calendar::utc();
    EndSignInputs inputs;
    // The count that still waits is handed in and not worked out from the run: the run leaves one
    // stop open, yet the sign says four.
    inputs.stillWaits = 4;
    // Half the size for each character keeps widths independent of the installed fonts, so the
    // expected sizes can be worked out by hand.
    inputs.measure = [](std::string_view line, double size) { return line.size() * size * 0.5; };
    // Three separate times: the sign's date line shows asOf, 14:05, and not the current time,
    // 14:10. The next brief is two days ahead and is named by its weekday.
    inputs.asOf = at("2026-12-15T14:05:00Z");
    inputs.now = at("2026-12-15T14:10:00Z");
    inputs.nextBrief = at("2026-12-17T07:30:00Z");
    auto sign = reviewRunEndSign(session, inputs, calendar);
    EXPECT_EQ(sign.lines, (std::vector<std::string>{"Four still wait on you.", "Two settled."}));
    EXPECT_EQ(sign.asOf, "Tue 15 Dec \u00B7 as of 14:05");
    EXPECT_EQ(sign.nextBrief, std::optional<std::string>("The next brief arrives on Thursday at 07:30."));
    EXPECT_TRUE(sign.canUndo);
    EXPECT_EQ(sign.board, 0u) << "688 points hold the 530-point board";
    // "Four still wait on you." has five words and "Two settled." has two, which makes seven. The
    // third row of the board carries the same four that was handed in as still waiting.
    EXPECT_EQ(sign.finish.statementWords(), 7);
    EXPECT_EQ(sign.finish.board().rows[2].count, 4);
    // 23 characters at 52 × 0.5 is 598 points: fits 688.
    EXPECT_EQ(sign.statementSize, 52);

    // Only the width changes. Boards are numbered from the largest, so the narrow page gets number
    // 2, and the statement drops from 52 to 30.
    inputs.pageWidth = 420; // 308 available: below the medium board's 344.5
    sign = reviewRunEndSign(session, inputs, calendar);
    EXPECT_EQ(sign.board, 2u);
    EXPECT_EQ(sign.statementSize, 30);

    // Ten days ahead, a weekday alone would no longer say which day is meant, and the sign gives
    // no sentence about the next brief.
    inputs.nextBrief = at("2026-12-25T07:30:00Z");
    EXPECT_EQ(reviewRunEndSign(session, inputs, calendar).nextBrief, std::nullopt);

    // A run that was only skipped through reaches its end with nothing settled. It also covers the
    // singular, "One still waits on you."
    auto skipped = sessionOver({withTask("a", InboxKind::review, 1)});
    skipped.run.skip();
    inputs.stillWaits = 1;
    EXPECT_EQ(reviewRunEndSign(skipped, inputs, calendar).lines,
              (std::vector<std::string>{"One still waits on you.", "Nothing settled."}));

    // A playing finish freezes the count that still waits.
    skipped.run.undo();
    // The undo took back the skip, so the stop is current again and can be approved. The finish
    // then starts with 7 as its frozen count: while it plays, the live count of 2 is ignored, and
    // after stop() the 2 shows.
    skipped.run.decide(Verdict::approved);
    ASSERT_TRUE(skipped.finish.start(skipped.run, inputs.now, true, 7));
    EXPECT_EQ(endStillWaits(skipped, 2), 7);
    skipped.finish.stop();
    EXPECT_EQ(endStillWaits(skipped, 2), 2);
}

TEST(ReviewRunEndModel, StatementLinesAreMeasuredWordByWord)
{
    // The extra 0.2 makes rounding visible. Measured as one piece, the 14 characters would give
    // 14.2 and round up to 15; rounding each word and the gap separately gives 17. The two spaces
    // count as a single gap.
    const auto word = [](std::string_view text, double) { return text.size() + 0.2; };
    // 7.2 → 8, 5.2 → 6, one gap of 0.24 × 10 → 3.
    EXPECT_EQ(statementLineWidth("Nothing  waits", 10, word), 17);
    // Words run on from one line to the next in reading order, and a double space yields no empty
    // word between them.
    EXPECT_EQ(statementWords({"One  still", "Nothing settled."}),
              (std::vector<std::string>{"One", "still", "Nothing", "settled."}));
}

// ---- Stop page ---------------------------------------------------------------------------------------

TEST(ReviewRunStopPageModel, ThePageReadsTheItemUntilTheTaskArrives)
{
    auto item = withTask("a", InboxKind::review, 1);
    // With the clock at 10:00:00 this is 59 seconds ago, the last second that still reads "just
    // now". The end of the test uses 09:59:00, a full minute, which no longer does.
    item.occurredAt = at("2026-03-05T09:59:01Z");
    auto session = sessionOver({item, withTask("b", InboxKind::readinessReassessment, 2)});
    const DecisionClock clock{at("2026-03-05T10:00:00Z"), TimeReference::zulu, "UTC", "en_GB"};
    const auto& stop = session.run.stops[0];
    // With no Task yet, the pill and the note beside the stop line come from the Inbox item, and
    // there is no owner line. Once the Task is passed in, the pill takes the name of its stage.
    auto content = stopPageContent(item, stop, 1, 2, nullptr, &session, clock);
    EXPECT_EQ(content.stopLine, "Review \u00B7 1 of 2");
    EXPECT_EQ(content.stopNote, "HB-1");
    EXPECT_EQ(content.pillLabel, "Review");
    EXPECT_EQ(content.pillSymbol, "eye");
    EXPECT_EQ(content.when, "just now") << "59 seconds ago";
    EXPECT_FALSE(content.hasTask);
    EXPECT_FALSE(content.ownerLine);
    EXPECT_EQ(content.hint, "Approving moves it to Complete. The next one opens by itself.");

    TaskDetail task;
    task.stage = Stage{31, "Design review", StageCategory::review, 0};
    task.executionOwner = Person{7, "Ada", "A", ActorKind::human};
    task.executionAgent = ExecutionAgent{"Claude"};
    task.acceptanceCriteria = "\n  \n\t";
    task.deliveryFacts.verification.state = "none";
    task.deliveryFacts.acceptance.state = "not_requested";
    // The session names the stop whose send-back was refused for want of a note. As the key
    // matches this stop, the hint about approving gives way to the warning.
    session.noteNeeded = "a";
    content = stopPageContent(item, stop, 1, 2, &task, &session, clock);
    EXPECT_EQ(content.pillLabel, "Design review");
    EXPECT_EQ(content.ownerLine, std::optional<std::string>("Ada via Claude"));
    EXPECT_EQ(content.criteria, std::nullopt) << "blank lines give no section";
    EXPECT_EQ(content.evidence.size(), 4u);
    EXPECT_TRUE(content.noteNeeded);
    EXPECT_EQ(content.hint, "A note is needed to send it back.");
    task.executionAgent = ExecutionAgent{""};
    task.acceptanceCriteria = "- Works offline";
    // The session still holds noteNeeded for a, but it isn't passed in, so the page has nothing to
    // read the warning from.
    content = stopPageContent(item, stop, 1, 2, &task, nullptr, clock);
    EXPECT_EQ(content.ownerLine, std::optional<std::string>("Ada"));
    EXPECT_TRUE(content.criteria);
    EXPECT_FALSE(content.noteNeeded) << "no run, no warning";

    // A copy, so the changes below leave the session's own item for b as it was.
    auto other = session.items.at("b");
    other.task.reset();
    other.project.key = "HB";
    other.occurredAt = at("2026-03-05T10:00:30Z");
    // The Task passed in stands in "Design review", yet the pill reads "Reassessment needed": for
    // a readiness stop the pill follows the kind of the item and not the stage.
    content = stopPageContent(other, session.run.stops[1], 2, 2, &task, &session, clock);
    EXPECT_EQ(content.stopLine, "Readiness approval \u00B7 2 of 2");
    EXPECT_EQ(content.stopNote, "HB") << "without a Task, the Project's key";
    EXPECT_EQ(content.pillLabel, "Reassessment needed");
    EXPECT_EQ(content.when, "just now") << "30 seconds ahead";
    EXPECT_EQ(content.hint, "Approving records its readiness again. The next one opens by itself.");
    other.occurredAt = at("2026-03-05T09:59:00Z");
    EXPECT_NE(stopPageContent(other, session.run.stops[1], 2, 2, nullptr, &session, clock).when, "just now");
}

} // namespace
} // namespace kestrove::test
