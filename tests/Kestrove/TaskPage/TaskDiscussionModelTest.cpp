/*
 * Checks the app functions that turn a task's questions into display state: which questions show
 * or fold, what a row offers, and how the status line, body text and author line read. Most tests
 * hold a table of named cases and run them through one loop, where SCOPED_TRACE puts the failing
 * case's name into the message. Times are fixed strings turned into instants by sectionsAt, and
 * functions that depend on the present take it as an argument, so these results don't vary with
 * the day of the run. The last test applies the same discussion logic to the sample data instead
 * of hand-built questions.
 */
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/TaskPage/TaskDiscussionModel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/SampleData.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::BodyRun;
using app::QuestionRowState;

// Reduces questions to their ids in the order given, so one vector comparison checks both which
// questions are in a list and how they are sorted, and a failure prints short numbers.
std::vector<std::int64_t> discussionIds(const std::vector<TaskQuestion>& questions)
{
    std::vector<std::int64_t> ids;
    for (const auto& q : questions) ids.push_back(q.id);
    return ids;
}

// Passing nullopt skips the assignment and leaves the question as sectionsQuestion built it. The
// fold case for an answer without its time needs this, since it expects the creation time to stand
// in.
TaskQuestion answeredAt(std::int64_t id, std::string_view created, std::optional<std::string_view> answered)
{
    auto q = sectionsQuestion(id, QuestionStatus::answered, created);
    if (answered) q.answeredAt = sectionsAt(*answered);
    return q;
}

TaskQuestion withdrawnAt(std::int64_t id, std::string_view created, std::string_view withdrawn)
{
    auto q = sectionsQuestion(id, QuestionStatus::withdrawn, created);
    q.withdrawnAt = sectionsAt(withdrawn);
    return q;
}

// An absent question list and an empty one mean different things. Without a list nothing shows,
// even with the right to ask; an empty list shows only when canAsk is true. An unset canAsk counts
// as no. The composer needs both the list and the right, so a reader who may not ask still sees
// existing questions but gets no composer.
TEST(TaskDiscussionLook, ShowsOnlyWithADiscussionAndQuestionsOrTheRightToAsk)
{
    const auto open = sectionsQuestion(1, QuestionStatus::open, "2026-03-01T10:00:00Z");
    struct Case {
        const char* name;
        std::optional<std::vector<TaskQuestion>> questions;
        std::optional<bool> canAsk;
        bool shown;
        bool composer;
    };
    const Case cases[] = {
        {"no discussion sent", std::nullopt, true, false, false},
        {"empty, may not ask", std::vector<TaskQuestion>{}, false, false, false},
        {"empty, asking unknown", std::vector<TaskQuestion>{}, std::nullopt, false, false},
        {"empty, may ask", std::vector<TaskQuestion>{}, true, true, true},
        {"questions, may not ask", std::vector<TaskQuestion>{open}, false, true, false},
        {"questions, may ask", std::vector<TaskQuestion>{open}, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDetail task;
        task.questions = c.questions;
        task.permissions.canAsk = c.canAsk;
        const auto look = app::discussionLook(task, false);
        EXPECT_EQ(look.shown, c.shown);
        EXPECT_EQ(look.showsComposer, c.composer);
        // The check on c.questions comes before the dereference because the first case has no
        // list. The single question used here is open, and open questions don't fold, so the full
        // count is expected to show.
        EXPECT_EQ(look.shownQuestions.size(), c.shown && c.questions ? c.questions->size() : 0U);
    }
}

// Open questions come first, by creation time and then id. The newest answer follows, and a
// withdrawal stays visible only if it came strictly after that answer. Everything else folds,
// newest first. Between answers given at one instant the higher id counts as newer, so of 7, 8 and
// 9 the last one shows and the fold holds 8, 7.
TEST(TaskDiscussionLook, FoldsEarlierClosedQuestionsBehindACountedToggle)
{
    struct Case {
        const char* name;
        std::vector<TaskQuestion> questions;
        std::vector<std::int64_t> shown;
        std::vector<std::int64_t> folded;
        // The label counts the folded questions and says "answered" only when the folded ones are
        // answers: a single folded withdrawal reads "1 earlier question". It is nullopt when
        // nothing folds.
        std::optional<std::string> label;
    };
    // In the first case 2 and 3 were created at the same instant, so the id puts 2 first although
    // the input lists 3 before it. Question 5 was answered a day after 4, so 5 shows and 4 folds.
    // In the last case question 1 has no answer time and closes at its creation on the 4th, which
    // is later than the answer to 2 on the 3rd, so 1 shows.
    const Case cases[] = {
        {"open by creation then id, newest answer",
         {answeredAt(5, "2026-03-01T08:00:00Z", "2026-03-02T08:00:00Z"),
          sectionsQuestion(3, QuestionStatus::open, "2026-03-03T08:00:00Z"),
          sectionsQuestion(2, QuestionStatus::open, "2026-03-03T08:00:00Z"),
          answeredAt(4, "2026-03-01T07:00:00Z", "2026-03-01T09:00:00Z")},
         {2, 3, 5},
         {4},
         "1 earlier answered question"},
        {"answers at one instant fold higher id first",
         {answeredAt(7, "2026-03-01T07:00:00Z", "2026-03-02T09:00:00Z"),
          answeredAt(8, "2026-03-01T07:00:00Z", "2026-03-02T09:00:00Z"),
          answeredAt(9, "2026-03-01T07:00:00Z", "2026-03-02T09:00:00Z")},
         {9},
         {8, 7},
         "2 earlier answered questions"},
        {"withdrawal at the answer's instant folds",
         {answeredAt(1, "2026-03-01T07:00:00Z", "2026-03-02T09:00:00Z"),
          withdrawnAt(2, "2026-03-01T07:00:00Z", "2026-03-02T09:00:00Z")},
         {1},
         {2},
         "1 earlier question"},
        {"later withdrawal shows",
         {answeredAt(1, "2026-03-01T07:00:00Z", "2026-03-02T09:00:00Z"),
          withdrawnAt(2, "2026-03-01T07:00:00Z", "2026-03-02T09:00:01Z")},
         {1, 2},
         {},
         std::nullopt},
        {"an answer without its time closes at its creation",
         {answeredAt(1, "2026-03-04T07:00:00Z", std::nullopt),
          answeredAt(2, "2026-03-01T07:00:00Z", "2026-03-03T09:00:00Z")},
         {1},
         {2},
         "1 earlier answered question"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDetail task;
        task.questions = c.questions;
        // Both toggle positions must give the same two lists and the same label. Unfolding changes
        // only the unfolded flag and foldValue; it never moves questions into shownQuestions.
        for (const bool showsFolded : {false, true}) {
            const auto look = app::discussionLook(task, showsFolded);
            EXPECT_EQ(discussionIds(look.shownQuestions), c.shown);
            EXPECT_EQ(discussionIds(look.foldedQuestions), c.folded);
            EXPECT_EQ(look.foldLabel, c.label);
            // Without folded questions there is nothing to unfold.
            EXPECT_EQ(look.unfolded, showsFolded && c.label.has_value());
            // The value still reads "Folded" when there is nothing to fold, because it follows
            // look.unfolded and not the requested toggle.
            EXPECT_EQ(look.foldValue, look.unfolded ? "Shown" : "Folded");
        }
    }
}

// The answer field appears when the question waits on the reader, when answering has begun, or
// when a draft has visible text, provided the reader may answer. An open question without the
// field offers the button instead; a closed one offers neither at rest.
TEST(TaskQuestionRowLook, OffersWhatTheQuestionAndTheRowStateAllow)
{
    constexpr std::int64_t me = 9;
    auto open = sectionsQuestion(1, QuestionStatus::open, "2026-03-01T10:00:00Z");
    auto onMe = open;
    onMe.waitingOnYou = true;
    // The last argument makes the signed-in account the asker, which turns "Answer" into "Reply"
    // and drops the note about where the answer goes.
    auto mine = sectionsQuestion(2, QuestionStatus::open, "2026-03-01T10:00:00Z", me);
    auto byAgent = sectionsQuestion(3, QuestionStatus::open, "2026-03-01T10:00:00Z", me);
    // The asker's id is still the reader's, but an agent name makes the question the agent's: the
    // wording stays "Answer" and the note names the agent.
    byAgent.agentName = "Claude Code";
    auto answered = sectionsQuestion(4, QuestionStatus::answered, "2026-03-01T10:00:00Z");
    // The right to answer doesn't bring up the button on a closed question. It matters once
    // answering is set: with the right the field opens, without it the row stays closed and
    // dimmed.
    answered.canAnswer = true;
    auto closedNoAnswer = answered;
    closedNoAnswer.canAnswer = false;
    const QuestionRowState rest;
    QuestionRowState answering;
    answering.answering = true;
    QuestionRowState blankDraft;
    // Whitespace alone counts as no draft, so it neither keeps the field open nor enables sending.
    blankDraft.draft = "  \n\t ";
    QuestionRowState drafted;
    drafted.draft = " Yes ";
    // Copied from drafted so that the sending flag is the only difference between the two cases:
    // the field stays open while Send goes from enabled to disabled.
    QuestionRowState sending = drafted;
    sending.sending = true;

    struct Case {
        const char* name;
        TaskQuestion question;
        QuestionRowState state;
        bool field;
        bool button;
        // Only a closed question whose field is hidden fades to 0.55. Opening the field brings the
        // row back to 1.
        double opacity;
        const char* title;
        const char* prompt;
        std::optional<std::string> note;
        // Cancel is withheld only when the question waits on the reader, because there the field
        // is open from the start and cancelling couldn't close it. The value is set even for rows
        // whose field is hidden.
        bool cancel;
        bool send;
    };
    const std::string toTheo = "Your answer goes back to Theo Lindqvist. Nothing is added to the record.";
    const Case cases[] = {
        {"open, at rest", open, rest, false, true, 1, "Answer", "Your answer", toTheo, true, false},
        {"open, answering", open, answering, true, false, 1, "Answer", "Your answer", toTheo, true, false},
        {"blank draft keeps nothing open", open, blankDraft, false, true, 1, "Answer", "Your answer", toTheo, true,
         false},
        {"a draft keeps the field", open, drafted, true, false, 1, "Answer", "Your answer", toTheo, true, true},
        {"sending disables send", open, sending, true, false, 1, "Answer", "Your answer", toTheo, true, false},
        {"waiting on me: open field, no cancel", onMe, rest, true, false, 1, "Answer", "Your answer", toTheo, false,
         false},
        {"my own question", mine, rest, false, true, 1, "Reply", "Your reply", std::nullopt, true, false},
        {"my agent's question is not mine", byAgent, rest, false, true, 1, "Answer", "Your answer",
         "Your answer goes back to Claude Code. Nothing is added to the record.", true, false},
        {"closed, at rest", answered, rest, false, false, 0.55, "Answer", "Your answer", toTheo, true, false},
        {"closed but answering", answered, answering, true, false, 1, "Answer", "Your answer", toTheo, true, false},
        {"closed, may not answer", closedNoAnswer, answering, false, false, 0.55, "Answer", "Your answer", toTheo,
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto look = app::questionRowLook(c.question, me, c.state);
        EXPECT_EQ(look.answerFieldShown, c.field);
        EXPECT_EQ(look.answerButtonShown, c.button);
        EXPECT_DOUBLE_EQ(look.opacity, c.opacity);
        EXPECT_EQ(look.answerTitle, c.title);
        EXPECT_EQ(look.prompt, c.prompt);
        EXPECT_EQ(look.answerNote, c.note);
        EXPECT_EQ(look.cancelShown, c.cancel);
        EXPECT_EQ(look.sendEnabled, c.send);
    }
    // Nobody signed in: no question is one's own.
    EXPECT_FALSE(app::questionRowLook(mine, std::nullopt, rest).askedByMe);
}

// Account 9 is not the asker here, so the edit and withdraw actions must come from the flags on
// the question and not from ownership.
TEST(TaskQuestionRowLook, FilesAndActionsFollowTheServersFlags)
{
    auto q = sectionsQuestion(1, QuestionStatus::answered, "2026-03-01T10:00:00Z");
    q.files = {QuestionFile{1, "notes.pdf", "application/pdf", 10, false}};
    q.canEdit = true;
    q.canWithdraw = true;
    QuestionRowState editing;
    editing.editingQuestion = true;
    const auto look = app::questionRowLook(q, 9, {});
    EXPECT_TRUE(look.showsFiles);
    EXPECT_TRUE(look.compactFiles);
    EXPECT_TRUE(look.editAllowed);
    EXPECT_TRUE(look.withdrawShown);
    // While the question is being edited its body is hidden and a second edit isn't offered.
    const auto whileEditing = app::questionRowLook(q, 9, editing);
    EXPECT_FALSE(whileEditing.showsBody);
    EXPECT_FALSE(whileEditing.editAllowed);
    // Only the status changes before the last check, which ties the compact file display to the
    // question being closed.
    q.status = QuestionStatus::open;
    EXPECT_FALSE(app::questionRowLook(q, 9, {}).compactFiles);
}

// Both open kinds share the clock symbol and semibold text, so colour alone separates a question
// waiting on the reader from one waiting on others. The line's text must pass through unchanged.
TEST(TaskQuestionRowLook, StatusLineLooksByKindAndOpenness)
{
    using Kind = QuestionStatusLine::Kind;
    const auto open = sectionsQuestion(1, QuestionStatus::open, "2026-03-01T10:00:00Z");
    const auto answered = sectionsQuestion(2, QuestionStatus::answered, "2026-03-01T10:00:00Z");
    const auto withdrawn = sectionsQuestion(3, QuestionStatus::withdrawn, "2026-03-01T10:00:00Z");
    struct Case {
        TaskQuestion question;
        Kind kind;
        const char* symbol;
        ThemedColor symbolColour;
        ThemedColor textColour;
        bool semibold;
    };
    namespace P = Tokens::Palette;
    const Case cases[] = {
        {open, Kind::waitingOnYou, "clock", P::attention, P::attention, true},
        {open, Kind::waitingOnOthers, "clock", P::text2, P::neutral, true},
        {answered, Kind::answered, "checkmark.circle", P::text2, P::text2, false},
        {withdrawn, Kind::withdrawn, "xmark.circle", P::text2, P::text2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        const auto look = app::questionStatusLook(c.question, {c.kind, "text"});
        EXPECT_EQ(look.symbol, c.symbol);
        EXPECT_EQ(look.symbolColour, c.symbolColour);
        EXPECT_EQ(look.textColour, c.textColour);
        EXPECT_EQ(look.semibold, c.semibold);
        EXPECT_EQ(look.line.text, "text");
    }
}

// The window excludes its end: with a limit of 10:05:00 editing is offered at 10:04:59 and no
// longer at 10:05:00. Without a limit canEdit alone decides, so those checks must run before
// editableUntil is set.
TEST(TaskQuestionRowLook, EditShowsUntilItsWindowCloses)
{
    auto q = sectionsQuestion(1, QuestionStatus::open, "2026-03-05T10:00:00Z");
    q.canEdit = true;
    const auto until = sectionsAt("2026-03-05T10:05:00Z");
    EXPECT_TRUE(app::editShown(q, false, until - std::chrono::seconds(1)));
    EXPECT_TRUE(app::editShown(q, false, sectionsAt("2030-01-01T00:00:00Z"))) << "no window: always";
    q.editableUntil = until;
    EXPECT_TRUE(app::editShown(q, false, until - std::chrono::seconds(1)));
    EXPECT_FALSE(app::editShown(q, false, until));
    EXPECT_FALSE(app::editShown(q, true, until - std::chrono::seconds(1))) << "already editing";
    q.canEdit = false;
    EXPECT_FALSE(app::editShown(q, false, until - std::chrono::seconds(1)));
}

TEST(TaskQuestionRowLook, AnswerToSendIsTrimmedAndNeverTwice)
{
    QuestionRowState state;
    state.draft = "\n  Yes, keep it.  \n";
    EXPECT_EQ(app::answerToSend(state), "Yes, keep it.");
    // The draft still holds valid text here, so the empty result can come only from the sending
    // flag.
    state.sending = true;
    EXPECT_EQ(app::answerToSend(state), std::nullopt);
    // Resetting clears the sending flag; otherwise the blank draft below would yield nullopt for
    // the wrong reason.
    state = {};
    state.draft = " \n\t";
    EXPECT_EQ(app::answerToSend(state), std::nullopt);
}

// Joined together, the runs give back the whole body. At one position the longest matching name
// wins whatever the order of the mentions: "@Ann Lee" stays one run although the shorter name is
// listed first, and the later "@Ann" still matches, leaving the full stop as plain text.
TEST(TaskQuestionBody, SetsOffMentionsLongestAndEarliestFirst)
{
    const auto ann = personParty(4, "Ann");
    const auto annLee = personParty(5, "Ann Lee");
    const auto me = personParty(9, "Person");
    // Shares both name and id with the reader's own party, so only its being an agent can keep the
    // mention from standing out.
    auto meAsAgent = agentParty("Person", 9);
    QuestionParty nameless;
    nameless.agentName = "";
    struct Case {
        const char* name;
        std::string body;
        std::vector<QuestionParty> mentions;
        std::optional<std::int64_t> account;
        // In each run the first flag marks a mention and the second a mention of the signed-in
        // user, so the second is never set without the first.
        std::vector<BodyRun> runs;
    };
    const Case cases[] = {
        {"the longer name is one token",
         "Ask @Ann Lee and @Ann.",
         {ann, annLee},
         9,
         {{"Ask ", false, false}, {"@Ann Lee", true, false}, {" and ", false, false}, {"@Ann", true, false},
          {".", false, false}}},
        {"the signed-in user stands out", "@Person, look", {me}, 9, {{"@Person", true, true}, {", look", false, false}}},
        {"nobody signed in", "@Person, look", {me}, std::nullopt, {{"@Person", true, false}, {", look", false, false}}},
        {"an agent with my id is not me", "@Person", {meAsAgent}, 9, {{"@Person", true, false}}},
        {"a shared name is mine when any party is me", "@Person", {meAsAgent, me}, 9, {{"@Person", true, true}}},
        {"case matters", "@ann", {ann}, 9, {{"@ann", false, false}}},
        {"an empty name sets nothing off", "@ here", {nameless}, 9, {{"@ here", false, false}}},
        {"no mentions", "Plain", {}, 9, {{"Plain", false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::bodyRuns(c.body, c.mentions, c.account), c.runs);
    }
}

// Whether the line shows a bare clock or the day as well depends on the calendar day in the chosen
// reference, not on elapsed time. The present is 23:30 UTC on the 5th, which is 12:30 on the 6th
// in Auckland. 09:05 UTC on the 5th is therefore today in zulu but yesterday, at 22:05, in local
// time, while 12:00 UTC is already 01:00 on the local 6th.
TEST(TaskAuthorLine, ReadsTodaysClockOrTheDayByTheTimeReference)
{
    const Person theo = sectionsPerson(2, "Theo Lindqvist", "TL");
    const auto now = sectionsAt("2026-03-05T23:30:00Z");
    // Auckland is already on 6 March.
    const char* zone = "Pacific/Auckland";
    struct Case {
        const char* name;
        const char* date;
        TimeReference reference;
        bool clockOnly;
    };
    const Case cases[] = {
        {"zulu, same UTC day", "2026-03-05T09:05:00Z", TimeReference::zulu, true},
        {"zulu, the UTC day before", "2026-03-04T23:00:00Z", TimeReference::zulu, false},
        {"local, same local day", "2026-03-05T12:00:00Z", TimeReference::local, true},
        {"local, the local day before", "2026-03-05T09:05:00Z", TimeReference::local, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto date = sectionsAt(c.date);
        const auto text = app::authorLineText(theo, std::nullopt, date, false, c.reference, now, zone, "en_GB");
        // The expected text comes from the shared formatters, so the loop checks which format is
        // chosen and not its exact wording. The literal "23:30Z" after the loop pins the wording
        // for zulu.
        const std::string clock = c.reference == TimeReference::zulu ? ZuluTime::text(date)
                                                                     : LocalTime::text(date, zone, "en_GB");
        EXPECT_EQ(text.time, c.clockOnly ? clock : app::formatDayAndTime(date, c.reference, "en_GB", zone));
        // The full time carries the date even when the short one is a bare clock. Under zulu it is
        // built with UTC although the call also passes the local zone.
        EXPECT_EQ(text.fullTime, KestroveTime::dateTime(date, c.reference,
                                                        c.reference == TimeReference::zulu ? "UTC" : zone, "en_GB"));
    }
    EXPECT_EQ(app::authorLineText(theo, std::nullopt, now, true, TimeReference::zulu, now, zone, "en_GB").time,
              "23:30Z");
    // An agent's name takes the author's place and the person moves to onBehalfOf.
    const auto agent = app::authorLineText(theo, "Claude Code", now, true, TimeReference::zulu, now, zone, "en_GB");
    EXPECT_EQ(agent.name, "Claude Code");
    EXPECT_EQ(agent.onBehalfOf, "Theo Lindqvist");
    EXPECT_TRUE(agent.edited);
}

TEST(TaskDiscussionLook, TheSampleDiscussionShowsEveryKindOfQuestion)
{
    const auto& tasks = SampleData::taskDetails();
    const auto sample = std::find_if(tasks.begin(), tasks.end(), [](const TaskDetail& t) { return t.id == 17; });
    // Must be an ASSERT: going on after a failed search would dereference the end iterator.
    ASSERT_NE(sample, tasks.end());
    const auto look = app::discussionLook(*sample, false);
    ASSERT_TRUE(look.shown);
    EXPECT_TRUE(look.foldLabel.has_value());
    // Takes the predicate as auto because each lambda has its own type. It searches only the shown
    // questions, so an example that slips into the fold fails the test even though the sample
    // still contains it.
    const auto has = [&](auto predicate) {
        return std::any_of(look.shownQuestions.begin(), look.shownQuestions.end(), predicate);
    };
    EXPECT_TRUE(has([](const TaskQuestion& q) { return q.waitingOnYou; }));
    EXPECT_TRUE(has([](const TaskQuestion& q) { return q.status == QuestionStatus::withdrawn; }));
    EXPECT_TRUE(has([](const TaskQuestion& q) { return !q.answers.empty(); }));
}

} // namespace
} // namespace kestrove::test
