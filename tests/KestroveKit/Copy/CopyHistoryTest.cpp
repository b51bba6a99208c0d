/*
 * Compares the sentences that Copy::History builds from Work History records with exact expected
 * strings. Plain tests call the word helpers directly; the fixture builds entries, wraps them in
 * stories and days, and passes those to the story, day and finished summaries. Instants are built
 * from fixed calendar dates, so no expectation depends on the machine's clock. Where a viewer id
 * is passed, it decides when a person's name turns into You, so the same record can read
 * differently for another reader.
 */
#include "KestroveKit/Copy/CopyHistory.h"

#include "KestroveKit/Records/HistoryStory.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove {
namespace {

using namespace std::chrono;
using platform::Calendar;
using platform::Instant;

// The viewer's id in these tests: a person or actor carrying it reads as You or your. The other
// people use ids such as 1, 2, 3 and 9, so a new one must not take 7 unless it stands for the
// viewer.
constexpr std::int64_t me = 7;

TEST(CopyHistoryWords, PullRequestLabel)
{
    struct Case {
        const char* address;
        const char* expected;
    };
    // The number comes from the last non-empty path part, and only when all of it is digits. A
    // trailing or doubled slash is skipped, 7a fails as a whole, and pull/42/files ends in files,
    // so its 42 is not used. Arabic-Indic digits count as digits and are shown as written.
    const Case cases[] = {
        {"", "Pull request"},
        {"/", "Pull request"},
        {"https://github.com/acme/app/pull/42", "Pull request 42"},
        {"https://github.com/acme/app/pull/7/", "Pull request 7"},
        {"https://github.com/acme/app/pull//7", "Pull request 7"},
        {"https://github.com/acme/app/pull/7a", "Pull request"},
        {"https://github.com/acme/app/pull/42/files", "Pull request"},
        {"https://example.com/pull/\u0664\u0662", "Pull request \u0664\u0662"},
    };
    for (const auto& c : cases) EXPECT_EQ(Copy::History::pullRequestLabel(c.address), c.expected) << c.address;
}

TEST(CopyHistoryWords, PeopleAndAgents)
{
    const HistoryPerson lee{1, "Lee"};
    const HistoryPerson kim{2, "Kim"};
    const HistoryPerson self{me, "Sam"};
    const HistoryPerson noId{std::nullopt, "Jo"};
    // With no people at all the product name stands in for them, and the agents still follow after
    // the comma.
    EXPECT_EQ(Copy::History::peopleAndAgents({}, {}, me), "Kestrove");
    EXPECT_EQ(Copy::History::peopleAndAgents({}, {"Codex"}, me), "Kestrove, with Codex");
    // The id decides, not the stored name: Sam has the viewer's id and becomes You. The order of
    // the list is kept, so You stays last here.
    EXPECT_EQ(Copy::History::peopleAndAgents({lee, self}, {}, me), "Lee and You");
    EXPECT_EQ(Copy::History::peopleAndAgents({lee, kim, self}, {"Claude Code", "Codex"}, me),
              "Lee, Kim and You, with Claude Code and Codex");
    EXPECT_EQ(Copy::History::peopleAndAgents({lee, self}, {}, std::nullopt), "Lee and Sam");
    // Neither the person nor the viewer has an id. Two missing ids must not count as a match, or
    // Jo would read as You.
    EXPECT_EQ(Copy::History::peopleAndAgents({noId}, {}, std::nullopt), "Jo");
}

TEST(CopyHistoryWords, ReportedByAndToggle)
{
    const std::string tail = ". Kestrove has not checked it.";
    EXPECT_EQ(Copy::History::reportedBy(std::nullopt, std::nullopt, me), "Reported by an agent" + tail);
    EXPECT_EQ(Copy::History::reportedBy("Codex", std::nullopt, me), "Reported by an agent, Codex" + tail);
    // The person's id is compared with the viewer's: 7 gives "your agent", while id 1 gives the
    // name in the possessive. Without a person it is just "an agent".
    EXPECT_EQ(Copy::History::reportedBy("Codex", HistoryPerson{me, "Sam"}, me), "Reported by your agent, Codex" + tail);
    EXPECT_EQ(Copy::History::reportedBy("Claude Code", HistoryPerson{1, "Lee"}, me),
              "Reported by Lee\u2019s agent, Claude Code" + tail);
    // With no agent name the comma goes too, so the sentence does not end in an empty name.
    EXPECT_EQ(Copy::History::reportedBy(std::nullopt, HistoryPerson{1, "Lee"}, me),
              "Reported by Lee\u2019s agent" + tail);
    // The flag tells whether the steps are showing now, and the text offers the opposite: false
    // gives Show, true gives Hide. Only a count of 1 takes the singular, so 0 reads "0 steps".
    EXPECT_EQ(Copy::History::stepsToggle(12, false), "Show 12 steps");
    EXPECT_EQ(Copy::History::stepsToggle(1, true), "Hide 1 step");
    EXPECT_EQ(Copy::History::stepsToggle(0, false), "Show 0 steps");
    EXPECT_EQ(Copy::History::withPrefix("Codex"), "With Codex");
}

// Stories hold their entries newest first.
class CopyHistoryStories : public ::testing::Test {
protected:
    // 9 November 2026, 09:00 UTC. Entry times are given as offsets from this instant.
    const Instant start = Calendar::utc().instant(2026, 11, 9, 9, 0);

    // Every entry gets the same Task as its subject, KV-1. Ids follow the order of the calls, so
    // in a newest-first braced list the newest entry has the lowest id; the order in time has to
    // come from occurredAt or from the position in the list.
    WorkHistoryEntry entry(std::string action, HistoryActor actor, std::string summary, seconds at,
                           JSONValue details = JSONValue::object())
    {
        WorkHistoryEntry e;
        e.id = ++nextId;
        e.subject = {SubjectType::task, 1, "KV-1", "Login"};
        e.actor = std::move(actor);
        e.action = std::move(action);
        e.summary = std::move(summary);
        e.details = std::move(details);
        e.occurredAt = start + at;
        return e;
    }
    static HistoryActor human(std::string name, std::optional<std::int64_t> id)
    {
        return {id, std::move(name), ActorKind::human};
    }
    // Has no id, so the person an agent works for can only be found in the name, as in "Codex for
    // Lee".
    static HistoryActor agent(std::string name) { return {std::nullopt, std::move(name), ActorKind::agent}; }

    // The two stages exist only in the summary text, since details stays empty. The stories must
    // therefore get them from the wording "Moved from X to Y.", and changing this sentence changes
    // what the tests feed in.
    WorkHistoryEntry move(const HistoryActor& actor, const char* from, const char* to, seconds at)
    {
        return entry("task.stage_changed", actor, std::string("Moved from ") + from + " to " + to + ".", at);
    }
    WorkHistoryEntry created(const HistoryActor& actor, seconds at) { return entry("task.created", actor, "Created", at); }
    // The flag adds the "remaining" detail, which is all that separates a hand-off with unchecked
    // work from a finished one.
    WorkHistoryEntry handOff(const HistoryActor& actor, seconds at, bool remaining)
    {
        auto details = JSONValue::object({{"summary", "Added the form."}});
        if (remaining) details = JSONValue::object({{"summary", "Added the form."}, {"remaining", "Tests."}});
        return entry("task.handed_off", actor, "Handed off", at, details);
    }
    // Needs at least one entry, because front() on an empty vector is undefined. The subject is
    // copied before the vector is moved from; the other way round it would read an emptied list.
    static HistoryStory work(std::vector<WorkHistoryEntry> newestFirst)
    {
        HistoryStory story;
        story.kind = HistoryStory::Work{};
        story.subject = newestFirst.front().subject;
        story.entries = std::move(newestFirst);
        return story;
    }
    std::string text(const HistoryStory& story) { return Copy::History::storyText(story, {}, me); }

    // GoogleTest makes a new fixture object for each test, so ids start again at 1 every time.
    std::int64_t nextId = 0;
};

TEST_F(CopyHistoryStories, MovedStoriesNameTheMoverAndTheBuild)
{
    const auto lee = human("Lee", 1);
    // A hand-off in the same story as the move adds "built it and". With its flag false there is
    // no second sentence about unchecked work.
    EXPECT_EQ(text(work({move(lee, "Ready", "Review", minutes(30)), handOff(agent("Codex for Lee"), minutes(20), false)})),
              "Lee built it and moved it to Review.");
    EXPECT_EQ(text(work({move(lee, "Ready", "In progress", minutes(30))})), "Lee moved it to In progress.");
    EXPECT_EQ(text(work({move(human("Sam", me), "Ready", "In progress", minutes(30))})),
              "You moved it to In progress.");
    // An agent working for someone is named as that person.
    EXPECT_EQ(text(work({move(agent("Codex for Kim"), "Ready", "In progress", minutes(30))})),
              "Kim moved it to In progress.");
}

TEST_F(CopyHistoryStories, MovedBackSaysWhenNoReasonWasRecorded)
{
    const auto lee = human("Lee", 1);
    // Going from Review to In progress is a step backwards, hence "back". The extra sentence
    // appears only while the story holds nothing that explains the move; the raised Blocker in the
    // next check removes it, though its own text is not quoted.
    EXPECT_EQ(text(work({move(lee, "Review", "In progress", minutes(30))})),
              "Lee moved it back to In progress. No reason was recorded.");
    EXPECT_EQ(text(work({move(lee, "Review", "In progress", minutes(30)),
                         entry("blocker.raised", lee, "Raised a Blocker", minutes(20))})),
              "Lee moved it back to In progress.");
}

TEST_F(CopyHistoryStories, CompleteStoriesSayHowLongTheyTook)
{
    const auto lee = human("Lee", 1);
    struct Case {
        seconds span;
        const char* expected;
    };
    // Spans are rounded down: 90 minutes is 1 hour, and 47 hours 59 minutes is 47 hours. Less than
    // a minute gives no span at all, and hours run up to 48, where days begin, so the smallest day
    // count is 2.
    const Case cases[] = {
        {seconds(59), "Lee moved it to Complete."},
        {minutes(90), "Lee moved it to Complete in 1 hour."},
        {hours(47) + minutes(59), "Lee moved it to Complete in 47 hours."},
        {hours(48), "Lee moved it to Complete in 2 days."},
        {minutes(1), "Lee moved it to Complete in 1 minute."},
    };
    // The Task is created at offset zero, so the time between the two entries is exactly the span
    // of the case.
    for (const auto& c : cases)
        EXPECT_EQ(text(work({move(lee, "Review", "Complete", c.span), created(lee, minutes(0))})), c.expected);
    // Without the Task's creation in the story there is no span.
    EXPECT_EQ(text(work({move(lee, "Review", "Complete", hours(5)), move(lee, "Ready", "Review", minutes(0))})),
              "Lee moved it to Complete.");
    // The creation decides the sentence even though the story also holds an update.
    EXPECT_EQ(text(work({created(lee, minutes(5)), entry("task.updated", lee, "Renamed", minutes(0))})),
              "Raised by Lee.");
}

TEST_F(CopyHistoryStories, RaisedProjectAndOtherStories)
{
    EXPECT_EQ(text(work({created(human("Sam", me), minutes(0))})), "Raised by you.");
    // The literal name You is treated like the viewer although id 3 is not the viewer's. Inside
    // the sentence it is written in lower case.
    EXPECT_EQ(text(work({created(human("You", 3), minutes(0))})), "Raised by you.");
    // An action without a sentence of its own falls back to the entry's summary, word for word.
    EXPECT_EQ(text(work({entry("task.updated", human("Lee", 1), "Renamed the Task.", minutes(0))})),
              "Renamed the Task.");

    HistoryStory project = work({entry("project.updated", HistoryActor{std::nullopt, "Kestrove", ActorKind::system},
                                       "Renamed", minutes(0))});
    // work() makes a Work story, so the kind is replaced afterwards. It is the kind that selects
    // the "Recorded by" sentence.
    project.kind = HistoryStory::Project{};
    EXPECT_EQ(text(project), "Recorded by Kestrove.");
    project.entries.front().actor = human("Sam", me);
    EXPECT_EQ(text(project), "Recorded by you.");

    HistoryStory access = work({entry("membership.added", human("Lee", 1), "Gave Kim access", minutes(0))});
    // Access carries the names of the people who joined. The story says "them"; the day summary
    // further down counts the names.
    access.kind = HistoryStory::Access{{"Kim"}};
    EXPECT_EQ(text(access), "Lee gave them access.");
}

TEST_F(CopyHistoryStories, HandOffSentenceOnlyWhenSomethingIsUnchecked)
{
    const auto lee = human("Lee", 1);
    EXPECT_EQ(text(work({move(lee, "Ready", "Review", minutes(30)), handOff(agent("Codex for Lee"), minutes(20), true)})),
              "Lee built it and moved it to Review. Lee\u2019s hand-off lists what is not checked yet.");
    // The two sentences have separate owners. The move belongs to Lee, while this agent carries
    // the viewer's id, so the hand-off becomes "Your" despite the name "Codex for Sam".
    EXPECT_EQ(text(work({move(lee, "Ready", "Review", minutes(30)),
                         handOff(HistoryActor{me, "Codex for Sam", ActorKind::agent}, minutes(20), true)})),
              "Lee built it and moved it to Review. Your hand-off lists what is not checked yet.");
}

TEST_F(CopyHistoryStories, DaySummariesAndHeadlines)
{
    const auto lee = human("Lee", 1);
    // Each call builds a new story about the same Task KV-1. Two calls of back() still count as
    // "Two Tasks", so the summaries count stories and not distinct subjects.
    auto complete = [&] { return work({move(lee, "Review", "Complete", minutes(5))}); };
    auto back = [&] { return work({move(lee, "Review", "In progress", minutes(5))}); };
    auto raised = [&] { return work({created(lee, minutes(5))}); };
    HistoryStory access = work({entry("membership.added", lee, "Gave Kim access", minutes(0))});
    access.kind = HistoryStory::Access{{"Kim", "Jo"}};

    EXPECT_EQ(Copy::History::daySummary(HistoryDay{start, {}}, {}), "Zero changes.");
    // The noun is written only in the first sentence about Tasks: "Two moved back" here, but "Two
    // Tasks moved back" when that sentence stands first.
    EXPECT_EQ(Copy::History::daySummary(HistoryDay{start, {complete(), back(), back()}}, {}),
              "One Task reached Complete. Two moved back.");
    EXPECT_EQ(Copy::History::daySummary(HistoryDay{start, {back(), back()}}, {}), "Two Tasks moved back.");
    // People are counted by name, not by story: the single access story lists Kim and Jo and gives
    // two.
    EXPECT_EQ(Copy::History::daySummary(HistoryDay{start, {raised(), access}}, {}),
              "One new Task was raised. Two people joined.");
    EXPECT_EQ(Copy::History::daySummary(
                  HistoryDay{start, {work({entry("task.updated", lee, "Renamed", minutes(0))})}}, {}),
              "One change.");

    const HistoryDay mixed{start, {complete(), back(), back(), raised(), raised(), raised()}};
    // DayCounts is filled by position, so reordering its fields breaks this line: 1 Complete, 2
    // moved back, and 3 raised in the fourth place.
    EXPECT_EQ(Copy::History::dayCounts(mixed, {}), (Copy::History::DayCounts{1, 2, 0, 3, 0, 0}));
    // The headline has room for two parts, so the three raised Tasks counted above are left out.
    EXPECT_EQ(Copy::History::dayHeadline(mixed, false, {}), "One Complete, two moved back");
    // A missing day with the flag set reads differently from a day that exists but holds no
    // stories.
    EXPECT_EQ(Copy::History::dayHeadline(std::nullopt, true, {}), "Nothing yet");
    EXPECT_EQ(Copy::History::dayHeadline(HistoryDay{start, {}}, false, {}), "Nothing recorded");
    std::vector<HistoryStory> twelve(12, work({move(lee, "Ready", "In progress", minutes(1))}));
    // Small counts are spelled out, as in "Three changes", while 12 is written in digits.
    EXPECT_EQ(Copy::History::dayHeadline(HistoryDay{start, twelve}, false, {}), "12 moved on");
    HistoryStory other = work({entry("task.updated", lee, "Renamed", minutes(0))});
    EXPECT_EQ(Copy::History::dayHeadline(HistoryDay{start, {other, other, other}}, false, {}), "Three changes");
    EXPECT_EQ(Copy::History::dayHeadline(HistoryDay{start, {other}}, false, {}), "One change");
}

TEST_F(CopyHistoryStories, FinishedSummary)
{
    const auto lee = human("Lee", 1);
    const auto kim = human("Kim", 2);
    const auto jo = human("Jo", 3);
    const auto sam = human("Sam", me);
    auto done = [&](const HistoryActor& by) { return work({move(by, "Review", "Complete", minutes(5))}); };

    EXPECT_EQ(Copy::History::finishedSummary({HistoryDay{start, {done(lee)}}}, false, {}, me), "Lee finished it.");
    // Finished stories are added up over all the days passed in: one on each of two days makes
    // "both". A sole finisher gets "it", "both" or "all 12" instead of a bare count.
    EXPECT_EQ(Copy::History::finishedSummary({HistoryDay{start, {done(lee)}}, HistoryDay{start, {done(lee)}}}, false,
                                             {}, me),
              "Lee finished both.");
    EXPECT_EQ(Copy::History::finishedSummary({HistoryDay{start, std::vector<HistoryStory>(12, done(sam))}}, false, {},
                                             me),
              "You finished all 12.");
    // Equal counts keep the order in which they were first met.
    EXPECT_EQ(Copy::History::finishedSummary(
                  {HistoryDay{start, {done(kim), done(jo), done(lee), done(lee), done(kim), done(jo), done(lee)}}},
                  false, {}, me),
              "Lee finished three. Kim finished two. Others finished two.");
    // Same name but another id is another finisher.
    EXPECT_EQ(Copy::History::finishedSummary({HistoryDay{start, {done(lee), done(human("Lee", 9))}}}, false, {}, me),
              "Lee finished one. Lee finished one.");

    const auto back = work({move(lee, "Review", "In progress", minutes(5))});
    // A single move back is named by the subject's key, KV-1; two or more are counted instead, as
    // in the next check. The true flag adds the sentence about today.
    EXPECT_EQ(Copy::History::finishedSummary({HistoryDay{start, {back}}}, true, {}, me),
              "KV-1 went back to In progress. Nothing has been recorded today.");
    EXPECT_EQ(Copy::History::finishedSummary({HistoryDay{start, {done(lee), back, back}}}, false, {}, me),
              "Lee finished it. Two Tasks moved back.");
    // With nothing to say the result is an empty string, not a placeholder.
    EXPECT_EQ(Copy::History::finishedSummary({}, false, {}, me), "");
    EXPECT_EQ(Copy::History::finishedSummary({}, true, {}, me), "Nothing has been recorded today.");
}

TEST(CopyHistory, CountsAndSpans)
{
    EXPECT_EQ(Copy::History::countPhrase(0, "Task"), "Zero Tasks");
    EXPECT_EQ(Copy::History::countPhrase(1, "Task"), "One Task");
    // The plural is made by adding an s and nothing else, so a word such as person becomes
    // "persons".
    EXPECT_EQ(Copy::History::countPhrase(12, "person"), "12 persons");
    EXPECT_EQ(Copy::History::weekSummary(0), "Nothing reached Complete this week.");
    EXPECT_EQ(Copy::History::weekSummary(1), "One Task reached Complete this week.");
    EXPECT_EQ(Copy::History::weekSummary(21), "21 Tasks reached Complete this week.");
    EXPECT_EQ(Copy::History::joinedAs({}), "People joined the Project");
    EXPECT_EQ(Copy::History::joinedAs({"Lee Park"}), "@leepark joined as a member");
    // Handles are the names in lower case with spaces removed. That includes the no-break space in
    // Kim Jo and the accented capital in Émile, so ASCII-only handling would fail here.
    EXPECT_EQ(Copy::History::joinedAs({"Lee", "Kim\u00A0Jo", "\u00C9mile"}), "@lee, @kimjo and @\u00E9mile joined as members");

    const Instant t = Calendar::utc().instant(2026, 11, 9);
    EXPECT_EQ(Copy::History::duration(t + seconds(59), t), std::nullopt);
    // The end comes first and the start second. An end before its start gives no value rather than
    // a negative span.
    EXPECT_EQ(Copy::History::duration(t, t + hours(1)), std::nullopt);
    EXPECT_EQ(Copy::History::duration(t + minutes(59), t), "59 minutes");
    EXPECT_EQ(Copy::History::duration(t + minutes(60), t), "1 hour");
    // 2879 minutes are 47 hours and 59 minutes, the last value told in hours; one minute more
    // makes 48 hours, told as 2 days.
    EXPECT_EQ(Copy::History::duration(t + minutes(2879), t), "47 hours");
    EXPECT_EQ(Copy::History::duration(t + minutes(2880), t), "2 days");
}

TEST(CopyHistory, DayHeadingsInTheCalendarsZone)
{
    const Calendar tokyo = *Calendar::zone("Asia/Tokyo");
    // Monday 9 November 2026 in Tokyo.
    const Instant monday = tokyo.instant(2026, 11, 9, 10);
    // The month is written once, in full, after the last day, while a single day heading uses
    // three letters.
    EXPECT_EQ(Copy::History::weekRange(monday, tokyo.instant(2026, 11, 15, 10), tokyo),
              "THIS WEEK \u00B7 MON 9 \u2013 SUN 15 NOVEMBER");
    EXPECT_EQ(Copy::History::dayHeading(monday, tokyo), "MON 9 NOV");
    // 20:00 UTC on the 8th is already the 9th in Tokyo.
    EXPECT_EQ(Copy::History::dayHeading(Calendar::utc().instant(2026, 11, 8, 20), tokyo), "MON 9 NOV");

    // Monday 16 November in Tokyo. Calendar days are compared, not elapsed hours: 23:00 on the
    // 15th is only ten hours earlier and still Yesterday. Six days back gives the weekday Tuesday;
    // seven days back would be Monday again, like today, so it gives the date.
    const Instant now = tokyo.instant(2026, 11, 16, 9);
    EXPECT_EQ(Copy::History::relativeDay(tokyo.instant(2026, 11, 16, 1), now, tokyo), "Today");
    EXPECT_EQ(Copy::History::relativeDay(tokyo.instant(2026, 11, 15, 23), now, tokyo), "Yesterday");
    EXPECT_EQ(Copy::History::relativeDay(tokyo.instant(2026, 11, 10, 23), now, tokyo), "Tuesday");
    EXPECT_EQ(Copy::History::relativeDay(tokyo.instant(2026, 11, 9, 23), now, tokyo), "9 November");
    // Four days ahead of now: dayName gives the weekday for a coming day as well as for a past
    // one.
    EXPECT_EQ(Copy::History::dayName(tokyo.instant(2026, 11, 20, 8), now, tokyo), "Friday");
    EXPECT_EQ(Copy::History::dayName(tokyo.instant(2026, 11, 10, 8), now, tokyo), "Tuesday");
}

} // namespace
} // namespace kestrove
