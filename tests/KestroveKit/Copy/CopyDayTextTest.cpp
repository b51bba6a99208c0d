/*
 * Pins the wording of relative days, of joined name lists and of the one-sentence standing of a
 * Task. Each test sets its own fixed instant and calendar and passes them in, so day boundaries
 * are exact and repeatable. The standing tests start from a Task with nothing wrong, then add
 * blockers, questions or doubts to show which rule speaks first. That precedence is the main thing
 * to keep when the wording changes.
 */
#include "KestroveKit/Copy/CopyDayText.h"

#include "KestroveKit/Records/TaskDetail.h"
#include "Platform/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using namespace std::chrono_literals;

// Holds a now that lies one minute after midnight, so a small step back in time reaches the edge
// of the day.
class CopyDayText : public ::testing::Test {
protected:
    platform::Calendar newYork = *platform::Calendar::zone("America/New_York");
    // Thursday 6 March 2025, 00:01 in New York.
    Instant now = newYork.instant(2025, 3, 6, 0, 1);
};

TEST_F(CopyDayText, NamesTheDayRelativeToNow)
{
    // Going back one minute lands on 00:00 and is still today, and a future date reads as today
    // too. Weekday names reach back six days, to Friday 28 February. Seven days back is another
    // Thursday, the same name as today, so 27 February gets its date. The year is left out even
    // for 2024.
    const struct {
        Instant date;
        const char* expected;
    } cases[] = {
        {now - 1min, "today"},
        {now + 48h, "today"},
        {newYork.instant(2025, 3, 5, 23, 59), "yesterday"},
        {newYork.instant(2025, 3, 4, 12, 0), "Tuesday"},
        {newYork.instant(2025, 2, 28, 9, 0), "Friday"},
        {newYork.instant(2025, 2, 27, 9, 0), "Feb 27"},
        {newYork.instant(2024, 12, 30, 9, 0), "Dec 30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::dayText(c.date, now, newYork, "en_US"), c.expected);
}

TEST_F(CopyDayText, DaysTurnInTheCalendarsZoneAndFollowTheLocale)
{
    // 03:30 UTC on the 5th is still the 4th in New York.
    const Instant early = platform::Calendar::utc().instant(2025, 3, 5, 3, 30);
    // For New York the instant is 22:30 on Tuesday, two days back. In UTC it is Wednesday the 5th
    // and now is 05:01 on the 6th, so the same pair reads as yesterday.
    EXPECT_EQ(Copy::dayText(early, now, newYork, "en_US"), "Tuesday");
    EXPECT_EQ(Copy::dayText(early, now, platform::Calendar::utc(), "en_US"), "yesterday");
    EXPECT_EQ(Copy::dayText(newYork.instant(2025, 2, 20, 9, 0), now, newYork, "en_GB"), "20 Feb");
}

TEST(CopyJoinedList, JoinsWithOneConjunctionAndNoSerialComma)
{
    EXPECT_EQ(Copy::joinedList({}, "and"), "");
    EXPECT_EQ(Copy::joinedList({"a"}, "or"), "a");
    EXPECT_EQ(Copy::joinedList({"a", "b"}, "or"), "a or b");
    EXPECT_EQ(Copy::joinedList({"a", "b", "c"}, "and"), "a, b and c");
}

// Builds Tasks and questions for the standing sentence. now is noon on Thursday 6 March 2025 in
// UTC, and standing() supplies it with the calendar and locale, so a test varies the Task alone.
class CopyTaskStanding : public ::testing::Test {
protected:
    platform::Calendar calendar = platform::Calendar::utc();
    Instant now = calendar.instant(2025, 3, 6, 12, 0);

    static Person person(std::int64_t id, std::string name) { return {id, std::move(name), "", ActorKind::unknown}; }

    // Questions start out open; a test that needs another status sets it afterwards. agent is the
    // name of the agent that asked on behalf of askedBy.
    static TaskQuestion question(std::int64_t id, Instant createdAt, Person askedBy, bool waitingOnYou,
                                 std::optional<std::string> agent = std::nullopt,
                                 std::vector<QuestionParty> waitingOn = {})
    {
        TaskQuestion q;
        q.id = id;
        q.status = QuestionStatus::open;
        q.createdAt = createdAt;
        q.askedBy = std::move(askedBy);
        q.waitingOnYou = waitingOnYou;
        q.agentName = std::move(agent);
        q.waitingOn = std::move(waitingOn);
        return q;
    }

    // The defaults are approved and confirmed, so a Task from here reaches the plain stage
    // sentence unless a test spoils one of them.
    TaskDetail task(StageCategory stage, ReadinessStatus readiness = ReadinessStatus::approved) const
    {
        TaskDetail t;
        t.stage.category = stage;
        t.readinessStatus = readiness;
        t.confidence.level = ConfidenceLevel::confirmed;
        return t;
    }

    std::string standing(const TaskDetail& t) const { return Copy::TaskPage::standing(t, now, calendar, "en_US"); }
};

TEST_F(CopyTaskStanding, CompleteOutranksEverything)
{
    // Readiness, blockers and a question for the reader would each give another sentence if the
    // stage were not complete.
    TaskDetail t = task(StageCategory::complete, ReadinessStatus::notApproved);
    t.openBlockerCount = 2;
    t.questions = {{question(1, now, person(1, "Ana"), true)}};
    EXPECT_EQ(standing(t), "Complete.");
}

TEST_F(CopyTaskStanding, TheOldestQuestionWaitingOnYouNamesItsAsker)
{
    TaskDetail t = task(StageCategory::inProgress, ReadinessStatus::notApproved);
    t.openBlockerCount = 1;
    // Older than the rest, but answered, so it must be skipped. Cleo's question is passed over as
    // well, since it does not wait on the reader.
    TaskQuestion answered = question(1, now - 5h, person(9, "Old"), true);
    answered.status = QuestionStatus::answered;
    // The outer braces fill the optional and the inner ones the vector.
    t.questions = {{question(7, now - 1h, person(2, "Ben"), true), answered,
                    question(5, now - 2h, person(3, "Cleo"), false),
                    question(6, now - 1h, person(4, "Dan"), true, "Claude Code")}};
    // Ben and Dan's questions are equally old: the smaller id (6, asked by an agent) wins.
    EXPECT_EQ(standing(t), "Claude Code is waiting on your answer.");
    // Drops question 6, the last entry, which leaves Ben's as the one open question waiting on the
    // reader. It has no agent, so the person is named.
    t.questions->pop_back();
    EXPECT_EQ(standing(t), "Ben is waiting on your answer.");
}

TEST_F(CopyTaskStanding, AnAgentWaitingOnOthersNamesEachOnce)
{
    TaskDetail t = task(StageCategory::inProgress);
    t.executionOwner = person(1, "Ana");
    t.executionAgent = ExecutionAgent{"Codex"};
    // A party with neither a person nor an agent is named "Someone".
    const QuestionParty nobody{};
    const QuestionParty ben{person(2, "Ben"), std::nullopt};
    const QuestionParty bot{person(3, "Robot"), "Cursor"};
    // The parties of both matching questions are merged in order: Someone and Ben from the first,
    // then Cursor from the second, whose other two are already listed. An agent's name is used
    // before its person's, so Robot does not appear.
    t.questions = {{question(1, now - 2h, person(1, "Ana"), false, "Codex", {nobody, ben}),
                    question(2, now - 1h, person(1, "Ana"), false, "Codex", {nobody, bot, ben}),
                    // Asked by another person or another agent: not the Task's agent waiting.
                    question(3, now, person(5, "Eve"), false, "Codex", {QuestionParty{person(5, "Eve"), {}}}),
                    question(4, now, person(1, "Ana"), false, "Claude", {QuestionParty{person(6, "Finn"), {}}})}};
    EXPECT_EQ(standing(t), "Codex is waiting on an answer from Someone, Ben and Cursor.");

    // An empty agent name counts as no agent: the waiting rule no longer applies and the owner is
    // named instead.
    t.executionAgent = ExecutionAgent{""};
    EXPECT_EQ(standing(t), "In progress with Ana.");
}

TEST_F(CopyTaskStanding, RulesInOrderOfPrecedence)
{
    // Most rows break more than one rule, and the expected text shows which wins: blockers, then
    // readiness, then the note that no work has started, then confidence. The fifth row is
    // unconfirmed but still in the Backlog, so it reads as ready for delegation. Unknown readiness
    // is treated as not approved, while unknown confidence is not treated as unconfirmed.
    const struct {
        StageCategory stage;
        std::int64_t blockers;
        ReadinessStatus readiness;
        ConfidenceLevel confidence;
        const char* expected;
    } cases[] = {
        {StageCategory::backlog, 1, ReadinessStatus::notApproved, ConfidenceLevel::confirmed, "Blocked. Still in the Backlog."},
        {StageCategory::unknown, 3, ReadinessStatus::approved, ConfidenceLevel::confirmed, "Blocked. Still where it was."},
        {StageCategory::review, 0, ReadinessStatus::reassessmentNeeded, ConfidenceLevel::unconfirmed,
         "Reassessment needed before work moves on."},
        {StageCategory::inProgress, 0, ReadinessStatus::unknown, ConfidenceLevel::confirmed, "Waiting for Readiness Approval."},
        {StageCategory::backlog, 0, ReadinessStatus::approved, ConfidenceLevel::unconfirmed,
         "Ready for delegation. No work has started."},
        {StageCategory::ready, 0, ReadinessStatus::approved, ConfidenceLevel::confirmed,
         "Ready for delegation. No work has started."},
        {StageCategory::inProgress, 0, ReadinessStatus::approved, ConfidenceLevel::unconfirmed,
         "In progress, but unconfirmed."},
        {StageCategory::unknown, 0, ReadinessStatus::approved, ConfidenceLevel::unconfirmed, "Where it was, but unconfirmed."},
        {StageCategory::review, 0, ReadinessStatus::approved, ConfidenceLevel::humanReported, "In review."},
        {StageCategory::inProgress, 0, ReadinessStatus::approved, ConfidenceLevel::unknown, "In progress."},
    };
    for (const auto& c : cases) {
        TaskDetail t = task(c.stage, c.readiness);
        t.openBlockerCount = c.blockers;
        t.confidence.level = c.confidence;
        EXPECT_EQ(standing(t), c.expected);
    }
}

TEST_F(CopyTaskStanding, InProgressNamesWhoAndSinceWhen)
{
    TaskDetail t = task(StageCategory::inProgress);
    t.executionOwner = person(1, "Ana");
    // 23:00 on the 5th is just 13 hours before now, yet it is yesterday because whole days are
    // compared.
    t.stageChangedAt = calendar.instant(2025, 3, 5, 23, 0);
    EXPECT_EQ(standing(t), "In progress with Ana since yesterday.");
    // With both set, the agent is named in place of the owner.
    t.executionAgent = ExecutionAgent{"Codex"};
    t.stageChangedAt = calendar.instant(2025, 3, 3, 9, 0);
    EXPECT_EQ(standing(t), "In progress with Codex since Monday.");
    // The review sentence keeps the day but names no one, though owner and agent are still set.
    t.stage.category = StageCategory::review;
    EXPECT_EQ(standing(t), "In review since Monday.");
}

} // namespace
} // namespace kestrove
