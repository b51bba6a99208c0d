/*
 * Pins the exact text given for a project's agent apps and for the latest step of an agent at
 * work. Instants are fixed, and time zone and locale are passed in, so no test reads the current
 * time. The app and step helpers build inputs, tables pair them with the expected text, and loops
 * compare the two. The step tests also cover the choice between a UTC clock marked Z and a local
 * one.
 */
#include "KestroveKit/Copy/CopyAgentApps.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using Copy::AgentApps::Meta;

const platform::Calendar london = *platform::Calendar::zone("Europe/London");
// A Thursday, before British summer time starts, so London time equals UTC here.
const platform::Instant agentAppsNow = london.instant(2026, 3, 12, 15, 0);

ProjectAgentApp app(bool enabled, std::optional<platform::Instant> first, std::optional<platform::Instant> last,
                    std::optional<std::string> task = std::nullopt)
{
    ProjectAgentApp a;
    a.enabled = enabled;
    a.firstRecordedAt = first;
    a.lastRecordedAt = last;
    // Without a task lastTask stays unset, which is what selects the plain wording over the one
    // that ends in a task key.
    if (task) {
        a.lastTask = ProjectAgentApp::TaskRef{*task, "Landing page"};
    }
    return a;
}

TEST(CopyAgentApps, MetaOfEachState)
{
    // Three hours back is 12:00 on the same day, while 24 hours back is 15:00 on the day before.
    const platform::Instant earlier = agentAppsNow - 3h;
    const platform::Instant yesterday = agentAppsNow - 24h;
    const platform::Instant monday = london.instant(2026, 3, 9, 10, 0);
    struct Case {
        ProjectAgentApp app;
        Meta expected;
    };
    // Being off wins over dates and task. With no last use the app counts as not used, even if a
    // first one is set. Equal first and last instants give "First recorded", different ones "Last
    // recorded". Monday is three days back and gets its weekday name, while 2 March is ten days
    // back and gets a date.
    const Case cases[] = {
        {app(false, earlier, earlier, "AV-3"), Meta::off("Off. Agents carry on without recording it.")},
        {app(true, earlier, std::nullopt), Meta::plain("Not used yet")},
        {app(true, earlier, earlier), Meta::plain("First recorded today")},
        {app(true, yesterday, earlier), Meta::plain("Last recorded today")},
        {app(true, std::nullopt, yesterday), Meta::plain("Last recorded yesterday")},
        {app(true, monday, monday, "AV-3"), Meta::recorded("First recorded Monday, on ", "AV-3")},
        {app(true, monday - 48h, london.instant(2026, 3, 2, 9, 0), "AV-9"),
         Meta::recorded("Last recorded 2 Mar, on ", "AV-9")},
    };
    for (const auto& [input, expected] : cases) {
        const Meta meta = Copy::AgentApps::meta(input, agentAppsNow, london, "en_GB");
        EXPECT_EQ(meta, expected) << expected.text;
    }
}

TEST(CopyAgentApps, MetaEqualityAndHashTakeTheCaseIntoAccount)
{
    // The text is the same on both sides, so only the kind of Meta can make them differ.
    EXPECT_NE(Meta::plain("Not used yet"), Meta::off("Not used yet"));
    EXPECT_NE(Meta::recorded("Last recorded today, on ", "AV-1"), Meta::recorded("Last recorded today, on ", "AV-2"));
    EXPECT_EQ(Meta::recorded("a", "b"), Meta::recorded("a", "b"));
    const std::hash<Meta> hash;
    EXPECT_EQ(hash(Meta::recorded("a", "b")), hash(Meta::recorded("a", "b")));
    // Hashes of unequal values may collide in general, but this pair must not, so the kind has to
    // go into the hash along with the text.
    EXPECT_NE(hash(Meta::plain("Not used yet")), hash(Meta::off("Not used yet")));
}

TEST(CopyAgentApps, NotesAndLists)
{
    // An empty list still gives the label, so a caller that wants no line must check for that
    // itself.
    EXPECT_EQ(Copy::AgentApps::notUsedLately({}), "Not used lately: ");
    EXPECT_EQ(Copy::AgentApps::notUsedLately({"Figma", "Paper"}), "Not used lately: Figma, Paper");
    EXPECT_EQ(Copy::AgentApps::designNote(true),
              "Finished design waits in Review on its Subtask. The card itself stays with its developer.");
    // Passing false keeps the same note and adds the sentence on who can change the switches.
    EXPECT_EQ(Copy::AgentApps::designNote(false),
              "Finished design waits in Review on its Subtask. The card itself stays with its developer. Project "
              "leads change these switches.");
}

AgentStep step(AgentStepWord word, std::string fact, platform::Instant at)
{
    return AgentStep{word, std::move(fact), at};
}

using namespace Copy::AgentsAtWork;

TEST(CopyAgentsAtWork, StepSentences)
{
    const platform::Instant at = *platform::parseISO8601("2026-03-02T09:05:00Z");
    const auto zulu = TimeReference::zulu;
    struct Case {
        AgentStep step;
        const char* expected;
    };
    // For checks, the fact "running" takes "were" before it and "failed" stands alone. The match
    // is case-sensitive, so "Running" is printed as it came, without "were". An unknown word adds
    // no verb of its own and lets the fact carry the sentence.
    const Case cases[] = {
        {step(AgentStepWord::checks, "running", at), "Checks on work by Claude Code for Ada were running at 09:05Z."},
        {step(AgentStepWord::checks, "failed", at), "Checks on work by Claude Code for Ada failed at 09:05Z."},
        {step(AgentStepWord::checks, "Running", at), "Checks on work by Claude Code for Ada Running at 09:05Z."},
        {step(AgentStepWord::pushed, "3 commits", at), "Claude Code for Ada pushed 3 commits at 09:05Z."},
        {step(AgentStepWord::pullRequestOpen, "#12", at),
         "Claude Code for Ada opened pull request #12 at 09:05Z."},
        {step(AgentStepWord::unknown, "tidied up", at), "Claude Code for Ada tidied up at 09:05Z."},
    };
    for (const auto& [s, expected] : cases) {
        EXPECT_EQ(stepSentence("Claude Code", "Ada", s, zulu, "Europe/London", "en_GB"), expected);
    }
    // New York is five hours behind UTC on this date, so 09:05 becomes 4:05 AM.
    EXPECT_EQ(stepSentence("Codex", "Ben", step(AgentStepWord::read, "the brief", at), TimeReference::local,
                           "America/New_York", "en_US"),
              "Codex for Ben read the brief at 4:05 AM.");
}

TEST(CopyAgentsAtWork, LastStepLineAddsTheDayOnAnotherDayOfItsReference)
{
    // 23:00 UTC on 2 March is 18:00 in New York; at 01:00 UTC on 3 March it is still 2 March there.
    const platform::Instant at = *platform::parseISO8601("2026-03-02T23:00:00Z");
    const platform::Instant next = *platform::parseISO8601("2026-03-03T01:00:00Z");
    const AgentStep pushed = step(AgentStepWord::pushed, "2 commits", at);
    // In UTC the step fell on 2 March and now is 3 March, so the day is added.
    EXPECT_EQ(lastStepLine(pushed, next, TimeReference::zulu, "America/New_York", "en_GB"),
              "Last step: pushed 2 commits at 23:00Z on 2 Mar.");
    EXPECT_EQ(lastStepLine(pushed, next, TimeReference::local, "America/New_York", "en_GB"),
              "Last step: pushed 2 commits at 18:00.");
    // A day later it is 20:00 on 3 March in New York, so the local line now needs the day too, in
    // the month-first order of en_US.
    EXPECT_EQ(lastStepLine(pushed, next + 24h, TimeReference::local, "America/New_York", "en_US"),
              "Last step: pushed 2 commits at 6:00 PM on Mar 2.");
    // With no step the title comes back unchanged, without a trailing line break.
    EXPECT_EQ(withLastStep("AV-3 Landing page", std::nullopt, next, TimeReference::zulu, "UTC", "en_GB"),
              "AV-3 Landing page");
    EXPECT_EQ(withLastStep("AV-3 Landing page", pushed, next, TimeReference::zulu, "UTC", "en_GB"),
              "AV-3 Landing page\nLast step: pushed 2 commits at 23:00Z on 2 Mar.");
}

TEST(CopyAgentsAtWork, ShortClockDropsTheDayPeriod)
{
    const platform::Instant at = *platform::parseISO8601("2026-03-02T09:05:00Z");
    // The zulu reference ignores both the zone and the locale passed with it.
    EXPECT_EQ(clock(at, TimeReference::zulu, "America/New_York", "en_US"), "09:05Z");
    EXPECT_EQ(clock(at, TimeReference::local, "UTC", "en_US"), "9:05");
    // 21:05 reads the same as 09:05 once the day period is dropped, so this short form can't tell
    // morning from evening in en_US.
    EXPECT_EQ(clock(at + 12h, TimeReference::local, "UTC", "en_US"), "9:05");
    EXPECT_EQ(clock(at + 1h, TimeReference::local, "UTC", "en_GB"), "10:05");
    // Arabic-Indic digits do not match the clock pattern, so the whole text stays.
    EXPECT_EQ(clock(at, TimeReference::local, "UTC", "ar_EG"), LocalTime::text(at, "UTC", "ar_EG"));
}

} // namespace
} // namespace kestrove::test
