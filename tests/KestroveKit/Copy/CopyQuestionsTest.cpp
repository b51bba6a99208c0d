/*
 * Checks the wording and order of a Task's questions. The small builders make people, parties and
 * questions, and each test then sets just the fields its case needs. A fixed present time goes
 * into the status line, so words such as yesterday come out the same on every run. The other tests
 * cover how questions are split into shown and earlier ones, and the counts and notices about
 * them.
 */
#include "KestroveKit/Copy/CopyQuestions.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kestrove {
namespace {

using namespace std::chrono_literals;
using Kind = QuestionStatusLine::Kind;

// The name is moved into p.name first, so the initials must be read from p.name and not from the
// parameter. substr(0, 1) takes one byte, which is a whole letter for the names used here, and
// gives an empty string for an empty name.
Person person(std::int64_t id, std::string name)
{
    Person p;
    p.id = id;
    p.name = std::move(name);
    p.initials = p.name.substr(0, 1);
    return p;
}

// Fills the person and leaves the agent name empty; agentParty does the reverse. A QuestionParty{}
// with neither is expected to read as Someone.
QuestionParty personParty(const Person& p)
{
    return QuestionParty{p, std::nullopt};
}

QuestionParty agentParty(std::string name)
{
    return QuestionParty{std::nullopt, std::move(name)};
}

const Person ana = person(1, "Ana");
const Person ben = person(2, "Ben");
// A Tuesday at 10:00 UTC. The expected day words are counted back from it, so moving it breaks
// them.
const Instant questionsNow = at("2026-11-24T10:00:00Z");

// The asker is Ana in each question built here, which the withdrawal test relies on. Agent name,
// closing times and waiting list stay at their defaults until a test sets them.
TaskQuestion question(std::int64_t id, QuestionStatus status, Instant created)
{
    TaskQuestion q;
    q.id = id;
    q.status = status;
    q.askedBy = ana;
    q.createdAt = created;
    return q;
}

QuestionStatusLine zuluLine(const TaskQuestion& q)
{
    return Copy::Questions::statusLine(q, TimeReference::zulu, questionsNow, "UTC", "en_GB");
}

TEST(CopyQuestions, OpenStatusLine)
{
    TaskQuestion q = question(1, QuestionStatus::open, questionsNow);
    EXPECT_EQ(zuluLine(q), (QuestionStatusLine{Kind::waitingOnOthers, "Waiting on others"}));
    // The everyone flag changes the words but not the kind. waitingOnYou is then set on top of it
    // and wins, changing both.
    q.everyone = true;
    EXPECT_EQ(zuluLine(q), (QuestionStatusLine{Kind::waitingOnOthers, "Waiting on everyone"}));
    q.waitingOnYou = true;
    EXPECT_EQ(zuluLine(q), (QuestionStatusLine{Kind::waitingOnYou, "Waiting on you"}));

    q = question(2, QuestionStatus::open, questionsNow);
    // Names keep the order of the list, people and agents mixed, with "and" before the last.
    q.waitingOn = {agentParty("Claude"), personParty(ben), QuestionParty{}};
    EXPECT_EQ(zuluLine(q), (QuestionStatusLine{Kind::waitingOnOthers, "Waiting on Claude, Ben and Someone"}));
    q.waitingOn = {personParty(ben)};
    EXPECT_EQ(zuluLine(q).text, "Waiting on Ben");
}

TEST(CopyQuestions, AnsweredLineNamesWhenTheAgentReadIt)
{
    TaskQuestion q = question(1, QuestionStatus::answered, at("2026-11-20T09:00:00Z"));
    // A read time alone adds nothing, and neither does an agent name alone in the next case. The
    // Observed part needs both.
    q.observedAt = at("2026-11-24T09:05:30Z");
    EXPECT_EQ(zuluLine(q), (QuestionStatusLine{Kind::answered, "Answered"})) << "asked by a person";

    q.agentName = "Codex";
    q.observedAt = std::nullopt;
    EXPECT_EQ(zuluLine(q).text, "Answered");

    q.observedAt = at("2026-11-24T09:05:30Z");
    EXPECT_EQ(zuluLine(q), (QuestionStatusLine{Kind::answered, "Answered \u00B7 Observed \u2014 Codex read it at 09:05Z"}));
    // This is only 10 hours and 1 minute before the present time, yet it reads yesterday, because
    // calendar days are compared and not elapsed hours.
    q.observedAt = at("2026-11-23T23:59:00Z");
    EXPECT_EQ(zuluLine(q).text, "Answered \u00B7 Observed \u2014 Codex read it yesterday at 23:59Z");
    q.observedAt = at("2026-11-21T08:00:00Z");
    EXPECT_EQ(zuluLine(q).text, "Answered \u00B7 Observed \u2014 Codex read it Saturday at 08:00Z");

    // 02:00 UTC is the evening before in New York: the local reference turns both day and clock.
    q.observedAt = at("2026-11-24T02:00:00Z");
    EXPECT_EQ(zuluLine(q).text, "Answered \u00B7 Observed \u2014 Codex read it at 02:00Z");
    // New York is five hours behind UTC in November, so 02:00Z is 21:00 on the 23rd, while the
    // present time is 05:00 on the 24th. The en_US locale turns 21:00 into 9:00 PM.
    EXPECT_EQ(Copy::Questions::statusLine(q, TimeReference::local, questionsNow, "America/New_York", "en_US").text,
              "Answered \u00B7 Observed \u2014 Codex read it yesterday at 9:00 PM");
}

TEST(CopyQuestions, WithdrawnAndUnknownLines)
{
    TaskQuestion q = question(1, QuestionStatus::withdrawn, questionsNow);
    EXPECT_EQ(zuluLine(q), (QuestionStatusLine{Kind::withdrawn, "Withdrawn"}));
    q.withdrawnBy = ben;
    EXPECT_EQ(zuluLine(q).text, "Withdrawn by Ben");
    q.withdrawnBy = ana;
    EXPECT_EQ(zuluLine(q).text, "Withdrawn by Ana");
    // With an agent name set, a withdrawal by the asker is credited to the agent, so Ana now reads
    // as Claude. Ben did not ask the question and keeps his own name below.
    q.agentName = "Claude";
    EXPECT_EQ(zuluLine(q).text, "Withdrawn by Claude");
    q.withdrawnBy = ben;
    EXPECT_EQ(zuluLine(q).text, "Withdrawn by Ben");

    // A status that is not known shares the answered kind and differs from it only in its text.
    EXPECT_EQ(zuluLine(question(2, QuestionStatus::unknown, questionsNow)), (QuestionStatusLine{Kind::answered, "Closed"}));
}

TEST(CopyQuestions, StatusLinesHashByKindAndText)
{
    // The first two entries are equal and collapse into one; the third differs in kind alone and
    // stays. Equal lines must hash alike for this, so the hash and the comparison have to be
    // changed together.
    const std::unordered_set<QuestionStatusLine> lines{
        {Kind::answered, "Closed"}, {Kind::answered, "Closed"}, {Kind::withdrawn, "Closed"}};
    EXPECT_EQ(lines.size(), 2u);
}

TEST(CopyQuestions, ArrangeShowsOpenThenTheLatestClosed)
{
    const Instant t = at("2026-11-01T09:00:00Z");
    TaskQuestion open2 = question(2, QuestionStatus::open, t + 2h);
    TaskQuestion open1 = question(1, QuestionStatus::open, t + 2h);
    TaskQuestion open9 = question(9, QuestionStatus::open, t);
    TaskQuestion oldAnswer = question(3, QuestionStatus::answered, t);
    oldAnswer.answeredAt = t + 1h;
    TaskQuestion newAnswer = question(4, QuestionStatus::answered, t);
    newAnswer.answeredAt = t + 3h;
    TaskQuestion lateWithdrawal = question(5, QuestionStatus::withdrawn, t);
    lateWithdrawal.withdrawnAt = t + 4h;
    TaskQuestion earlyWithdrawal = question(6, QuestionStatus::withdrawn, t);
    earlyWithdrawal.withdrawnAt = t + 2h;
    // No closing time is set, so this one counts from its creation at t + 9h, later than the other
    // closed questions.
    TaskQuestion unknown = question(7, QuestionStatus::unknown, t + 9h);

    using Questions = std::vector<TaskQuestion>;
    auto ids = [](const Questions& qs) {
        std::vector<std::int64_t> result;
        for (const TaskQuestion& q : qs)
            result.push_back(q.id);
        return result;
    };
    using Ids = std::vector<std::int64_t>;

    // The input is shuffled on purpose, so the expected order can't come from the order of the
    // arguments.
    auto a = Copy::Questions::arrange(
        {oldAnswer, open2, unknown, lateWithdrawal, open1, newAnswer, earlyWithdrawal, open9});
    // Open questions come first, oldest first: 9 from t, then 1 and 2, which tie at t + 2h and
    // fall back to the smaller id. Next is the newest answer, 4 at t + 3h, and then 5, withdrawn
    // after it at t + 4h.
    EXPECT_EQ(ids(a.shown), (Ids{9, 1, 2, 4, 5}));
    // The newest closing comes first: 7 at t + 9h, 6 at t + 2h, 3 at t + 1h. Although 7 is the
    // latest, its unknown status keeps it out of the shown list.
    EXPECT_EQ(ids(a.earlier), (Ids{7, 6, 3}));

    // A withdrawal that closed before the newest answer folds away.
    a = Copy::Questions::arrange({oldAnswer, newAnswer, earlyWithdrawal});
    EXPECT_EQ(ids(a.shown), (Ids{4}));
    EXPECT_EQ(ids(a.earlier), (Ids{6, 3}));

    // At the same instant the answer wins; without answers the newest withdrawal shows.
    TaskQuestion tiedWithdrawal = earlyWithdrawal;
    tiedWithdrawal.withdrawnAt = newAnswer.answeredAt;
    EXPECT_EQ(ids(Copy::Questions::arrange({newAnswer, tiedWithdrawal}).shown), (Ids{4}));
    a = Copy::Questions::arrange({earlyWithdrawal, lateWithdrawal, unknown});
    EXPECT_EQ(ids(a.shown), (Ids{5}));
    EXPECT_EQ(ids(a.earlier), (Ids{7, 6}));

    // Equal closing instants put the larger id first; a closed question without a closing time
    // counts from its creation.
    TaskQuestion twin = newAnswer;
    twin.id = 8;
    // Its creation at t + 5h beats the t + 3h at which both 4 and 8 were answered, so it is the
    // one shown.
    TaskQuestion undated = question(10, QuestionStatus::answered, t + 5h);
    a = Copy::Questions::arrange({newAnswer, twin, undated});
    EXPECT_EQ(ids(a.shown), (Ids{10}));
    EXPECT_EQ(ids(a.earlier), (Ids{8, 4}));
}

TEST(CopyQuestions, EarlierCount)
{
    const TaskQuestion answered = question(1, QuestionStatus::answered, questionsNow);
    const TaskQuestion withdrawn = question(2, QuestionStatus::withdrawn, questionsNow);
    // The word "answered" appears only while no question in the list has another status; one
    // withdrawal drops it. An empty list has no such exception, so it keeps the word.
    EXPECT_EQ(Copy::Questions::earlierCount({answered, answered, answered}), "3 earlier answered questions");
    EXPECT_EQ(Copy::Questions::earlierCount({answered, withdrawn}), "2 earlier questions");
    EXPECT_EQ(Copy::Questions::earlierCount({withdrawn}), "1 earlier question");
    EXPECT_EQ(Copy::Questions::earlierCount({answered}), "1 earlier answered question");
    EXPECT_EQ(Copy::Questions::earlierCount({}), "0 earlier answered questions");
}

TEST(CopyQuestions, WithdrawnNoticeNamesPeopleOnly)
{
    TaskQuestion q = question(1, QuestionStatus::withdrawn, questionsNow);
    // Agents are left out of the notice, and with no person left the second sentence goes too.
    q.waitingOn = {agentParty("Claude"), agentParty("Codex")};
    EXPECT_EQ(Copy::Questions::withdrawnNotice(q), "Question withdrawn.");
    q.waitingOn = {personParty(ana), agentParty("Claude"), personParty(ben)};
    EXPECT_EQ(Copy::Questions::withdrawnNotice(q),
              "Question withdrawn. Ana and Ben no longer have it in Waiting on you.");
    // A party with neither person nor agent name is not treated as an agent: it is named as
    // Someone and counts towards the plural verb.
    q.waitingOn = {personParty(ben), QuestionParty{}};
    EXPECT_EQ(Copy::Questions::withdrawnNotice(q),
              "Question withdrawn. Ben and Someone no longer have it in Waiting on you.");
    // This variant takes finished names and filters nothing. One name takes "has it", several take
    // "have it".
    EXPECT_EQ(Copy::Questions::withdrawnNoticeNames({"Ana"}),
              "Question withdrawn. Ana no longer has it in Waiting on you.");
    EXPECT_EQ(Copy::Questions::withdrawnNoticeNames({"A", "B", "C"}),
              "Question withdrawn. A, B and C no longer have it in Waiting on you.");
}

TEST(CopyQuestions, AlsoWaiting)
{
    // With nobody else waiting there is no text at all, not an empty string.
    EXPECT_EQ(Copy::Questions::alsoWaiting({}), std::nullopt);
    EXPECT_EQ(Copy::Questions::alsoWaiting({"Ana"}),
              "Also waiting on Ana. Whoever answers first clears it for both of you.");
}

} // namespace
} // namespace kestrove
