/*
 * Pins the sentences and labels of the Project overview: movement since a last visit, number
 * cells, activity lines, arrivals, access, client status and branch names. Time-dependent builders
 * receive the current instant and a calendar, mostly the shared New York ones below, so that
 * "today" means the calendar day in that zone and not a span of 24 hours. The small helpers line
 * and task build records with few fields set, and the tests then fill in more fields step by step
 * to show which one changes the text.
 */
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using namespace std::chrono_literals;

// 09:30 on Tuesday 24 November 2026 in New York.
const Instant now = at("2026-11-24T14:30:00Z");
// New York is five hours behind UTC at this time of year, so the UTC instants below often fall on
// another local day. An unknown zone would make value() throw before any test runs.
const platform::Calendar newYork = platform::Calendar::zone("America/New_York").value();

// Zero to twelve are spelled out. Larger and negative numbers are digits, where the flag for a
// capital has nothing to change.
TEST(CopyProjectOverview, NumberWord)
{
    using Copy::ProjectOverview::numberWord;
    EXPECT_EQ(numberWord(0), "zero");
    EXPECT_EQ(numberWord(0, true), "Zero");
    EXPECT_EQ(numberWord(10), "ten");
    EXPECT_EQ(numberWord(12), "twelve");
    EXPECT_EQ(numberWord(12, true), "Twelve");
    EXPECT_EQ(numberWord(13, true), "13");
    EXPECT_EQ(numberWord(21), "21");
    EXPECT_EQ(numberWord(-1, true), "-1");
}

TEST(CopyProjectOverview, TextHelpers)
{
    using namespace Copy::ProjectOverview;
    // Text of nothing but white space counts as absent; other text is returned trimmed.
    EXPECT_EQ(nonEmpty(" \n\t "), std::nullopt);
    EXPECT_EQ(nonEmpty("  Acme\n"), "Acme");
    EXPECT_EQ(firstParagraph(std::nullopt), std::nullopt);
    EXPECT_EQ(firstParagraph(std::string("\n \n")), std::nullopt);
    EXPECT_EQ(firstParagraph(std::string("A shop\nfor tea.\n\nMore.")), "A shop for tea.");
}

TEST(CopyProjectOverview, MovedSince)
{
    using namespace Copy::ProjectOverview;
    // One hub is changed between the checks, so their order matters: the count of 5 is still in
    // place while latest hides it.
    ProjectHub hub;
    hub.since = at("2026-11-23T15:00:00Z"); // yesterday in New York
    hub.movedCount = 5;
    hub.latest = true;
    // The false flag wins over the hub and its count of 5. A missing hub, in the next check, gives
    // empty text instead.
    EXPECT_EQ(movedSince(hub, false, now, newYork), "Nothing has moved here yet.");
    EXPECT_EQ(movedSince(std::nullopt, true, now, newYork), "");
    // With latest set, the count of 5 is ignored; once it is cleared the same hub reads "Five
    // things".
    EXPECT_EQ(movedSince(hub, true, now, newYork), "Nothing has moved since yesterday.");
    hub.latest = false;
    EXPECT_EQ(movedSince(hub, true, now, newYork), "Five things moved since yesterday.");
    hub.movedCount = 1;
    EXPECT_EQ(movedSince(hub, true, now, newYork), "One thing moved since yesterday.");
    // The instant falls on the same New York day as now, so it is shown as a clock time: 13:05 UTC
    // is 08:05 there. An older one, as in the next check, is shown as a date.
    EXPECT_EQ(movedSinceCount(13, false, at("2026-11-24T13:05:00Z"), now, newYork), "13 things moved since 08:05.");
    EXPECT_EQ(movedSinceCount(0, false, at("2026-11-10T13:05:00Z"), now, newYork), "Nothing has moved since 10 Nov.");
}

TEST(CopyProjectOverview, NumberCellSummaries)
{
    using namespace Copy::ProjectOverview;
    // The arguments are reviews, decisions and Tasks past due. Zero parts are left out, and what
    // remains is joined with commas and a final "and".
    EXPECT_EQ(waitingSummary(0, 0, 0), "Nothing waits on you");
    EXPECT_EQ(waitingSummary(1, 0, 0), "1 review");
    EXPECT_EQ(waitingSummary(0, 2, 1), "2 decisions and 1 Task past due");
    EXPECT_EQ(waitingSummary(2, 1, 3), "2 reviews, 1 decision and 3 Tasks past due");

    // Earlier today in New York, though yesterday in UTC.
    EXPECT_EQ(blockedSummary(1, at("2026-11-24T06:00:00Z"), now, newYork), "Since today");
    // A start later than now is treated as today rather than as a negative number of days.
    EXPECT_EQ(blockedSummary(1, now + 1h, now, newYork), "Since today");
    // Counts calendar days, not full 24-hour spans: from 10:00 three days back to 09:30 now is
    // 71.5 hours, yet it reads "3 days".
    EXPECT_EQ(blockedSummary(1, at("2026-11-21T15:00:00Z"), now, newYork), "For 3 days");
    EXPECT_EQ(blockedSummary(4, at("2026-11-22T15:00:00Z"), now, newYork), "The oldest for 2 days");
    EXPECT_EQ(blockedSummary(2, at("2026-11-23T15:00:00Z"), now, newYork), "The oldest for 1 day");
    EXPECT_EQ(blockedSummary(2, std::nullopt, now, newYork), "With open Blockers");
    // A count of zero decides before the date is looked at.
    EXPECT_EQ(blockedSummary(0, now, now, newYork), "Nothing is blocked");

    EXPECT_EQ(requestsSummary(0, "Ana"), "Nothing to read");
    // A blank name is treated as no name, so the sentence does not begin with "From". The next
    // check shows that a real name is trimmed.
    EXPECT_EQ(requestsSummary(2, "   "), "Not read yet");
    EXPECT_EQ(requestsSummary(1, " Ana "), "From Ana, not read yet");
    EXPECT_EQ(numberCellLabel(3, "Blocked", "For 3 days"), "3, Blocked, For 3 days");
}

// Sets the kind alone, so a field that a test does not fill in stays at its default.
HubLine line(HubLineKind kind)
{
    HubLine l;
    l.kind = kind;
    return l;
}

// Takes both strings by value and moves them into the record, which spares a second copy.
TaskReference task(std::string identifier, std::string title)
{
    TaskReference t;
    t.identifier = std::move(identifier);
    t.title = std::move(title);
    return t;
}

TEST(CopyProjectOverview, LineDetailByKind)
{
    using Copy::ProjectOverview::lineDetail;
    HubActor ana;
    ana.name = " Ana ";

    HubLine complete = line(HubLineKind::complete);
    complete.shared = true;
    // With no company name the line falls back to "the client". Once the task, person and company
    // are set, the parts appear in the order identifier, person, sharing.
    EXPECT_EQ(lineDetail(complete), "shared with the client");
    complete.task = task("KV-1", "Logo");
    complete.by = ana;
    complete.companyName = "Acme";
    EXPECT_EQ(lineDetail(complete), "KV-1 \u00B7 Ana \u00B7 shared with Acme");

    HubLine review = line(HubLineKind::review);
    review.task = task("KV-2", "x");
    review.waitsOnYou = true;
    EXPECT_EQ(lineDetail(review), "KV-2 \u00B7 waits on your review");

    HubLine blocked = line(HubLineKind::blocked);
    blocked.by = ana;
    // A blank reason must add neither text nor a separator, so just the trimmed name is left.
    blocked.reason = "  ";
    EXPECT_EQ(lineDetail(blocked), "Ana");

    HubLine question = line(HubLineKind::question);
    question.task = task("KV-3", "x");
    question.askedOf = "Ben";
    EXPECT_EQ(lineDetail(question), "KV-3 \u00B7 asked Ben \u00B7 not answered yet");
    question.by = ana;
    // askedOf is still Ben here, but with forYou set the line says that Ana asked you and drops
    // Ben.
    question.forYou = true;
    EXPECT_EQ(lineDetail(question), "KV-3 \u00B7 Ana asked you \u00B7 not answered yet");

    HubLine request = line(HubLineKind::request);
    // The identifier KV-4 is set to show that a request line leaves it out, unlike the other kinds
    // tested with a task.
    request.task = task("KV-4", "x");
    EXPECT_EQ(lineDetail(request), "A client asked");
    request.companyName = "Acme";
    request.unread = true;
    // The asker is built from what is known: "A client", then the company, then "Ana at Acme". The
    // unread note is a separate part after it.
    EXPECT_EQ(lineDetail(request), "Acme asked \u00B7 not read yet");
    request.by = ana;
    EXPECT_EQ(lineDetail(request), "Ana at Acme asked \u00B7 not read yet");

    HubLine captured = line(HubLineKind::newTask);
    captured.task = task("KV-5", "x");
    captured.by = ana;
    captured.stage = "Backlog";
    EXPECT_EQ(lineDetail(captured), "KV-5 \u00B7 captured by Ana \u00B7 in Backlog");

    EXPECT_EQ(lineDetail(line(HubLineKind::unknown)), "");
}

TEST(CopyProjectOverview, LineSpoken)
{
    using Copy::ProjectOverview::lineSpoken;
    // With no headline, detail or time, what remains is the closing full stop.
    EXPECT_EQ(lineSpoken(line(HubLineKind::unknown), ""), ".");
    HubLine review = line(HubLineKind::review);
    review.task = task("KV-2", "Checkout page");
    review.waitsOnYou = true;
    // The spoken form gives kind, title, detail and time as sentences. The middle dots of the
    // written detail become commas, so that "KV-2 · waits on your review" is read as "KV-2, waits
    // on your review".
    EXPECT_EQ(lineSpoken(review, "09:05"), "In review. Checkout page. KV-2, waits on your review. 09:05.");
    // A headline that ends in its own stop is followed by a space alone, not by a second stop.
    HubLine question = line(HubLineKind::question);
    question.text = "Should belt numbers show before the flight lands?";
    question.task = task("GD-35", "Belt numbers");
    HubActor claude;
    claude.name = "Claude";
    question.by = claude;
    question.forYou = true;
    EXPECT_EQ(lineSpoken(question, "yesterday"),
              "Question. Should belt numbers show before the flight lands? GD-35, Claude asked you, not answered yet. yesterday.");
    review.task = task("KV-2", "Ship it!");
    // An empty time leaves no trailing piece behind, and the exclamation mark ends the headline
    // just as the question mark did above.
    EXPECT_EQ(lineSpoken(review, ""), "In review. Ship it! KV-2, waits on your review.");
}

TEST(CopyProjectOverview, StartAndOnTheWay)
{
    using namespace Copy::ProjectOverview;
    // Zero reads the same as one. Two takes "either order", larger counts "any order", and the
    // words change to digits after twelve.
    EXPECT_EQ(stepsCount(0), "One thing");
    EXPECT_EQ(stepsCount(1), "One thing");
    EXPECT_EQ(stepsCount(2), "Two things, in either order");
    EXPECT_EQ(stepsCount(12), "Twelve things, in any order");
    EXPECT_EQ(stepsCount(13), "13 things, in any order");
    EXPECT_EQ(itStartsIn(std::nullopt), "It starts in the backlog. Capturing work does not start it.");
    EXPECT_EQ(itStartsIn(std::string("  ")), "It starts in the backlog. Capturing work does not start it.");
    EXPECT_EQ(itStartsIn(std::string(" Inbox ")), "It starts in Inbox. Capturing work does not start it.");

    // A time two hours ahead still reads as today, as it does in blockedSummary.
    EXPECT_EQ(arrived(now + 2h, now, newYork), "Arrived today");
    // 05:00 UTC is exactly midnight in New York, the first instant of today. An hour earlier is
    // 23:00 the evening before, so the next check says yesterday.
    EXPECT_EQ(arrived(at("2026-11-24T05:00:00Z"), now, newYork), "Arrived today");
    EXPECT_EQ(arrived(at("2026-11-24T04:00:00Z"), now, newYork), "Arrived yesterday");
    // 02:00 UTC on 16 November is still the 15th in New York.
    EXPECT_EQ(arrived(at("2026-11-16T02:00:00Z"), now, newYork), "Arrived 15 Nov");
    // Takes no current time, so the result is a plain date and not a word such as today.
    EXPECT_EQ(invited(at("2026-12-07T12:00:00Z"), newYork), "Invited 7 Dec");
}

TEST(CopyProjectOverview, SidePanelLines)
{
    using namespace Copy::ProjectOverview;
    // The arguments are company, people and guests. One or more guests decide the sentence, and
    // the company and people no longer matter.
    EXPECT_EQ(whoCanOpen(std::string("Acme"), 5, 1), "1 guest can see its board.");
    EXPECT_EQ(whoCanOpen(std::nullopt, 0, 3), "3 guests can see its board.");
    // Without guests, exactly one person gives this special sentence; with two, the company is
    // named, or called "the company" when its name is blank.
    EXPECT_EQ(whoCanOpen(std::string("Acme"), 1, 0),
              "Only the person on it and the company\u2019s admins can open this Project.");
    EXPECT_EQ(whoCanOpen(std::string("  "), 2, 0), "Nobody outside the company can open this Project.");
    EXPECT_EQ(whoCanOpen(std::string("Acme"), 2, 0), "Nobody outside Acme can open this Project.");

    EXPECT_EQ(sharedPieces(0), "Nothing is shared with them yet.");
    EXPECT_EQ(sharedPieces(1),
              "They see only what the team shares: 1 piece of finished work so far, and the requests they send.");
    EXPECT_EQ(sharedPieces(10),
              "They see only what the team shares: 10 pieces of finished work so far, and the requests they send.");

    // The arguments are commits and Tasks. No commits settles the sentence even though 5 Tasks are
    // passed.
    EXPECT_EQ(commitsThisWeek(0, 5), "Nothing was pushed this week.");
    // Commits without a Task end in ", on no Task", with a comma that the counted forms do not
    // have.
    EXPECT_EQ(commitsThisWeek(1, 0), "This week 1 commit was recorded, on no Task.");
    EXPECT_EQ(commitsThisWeek(4, 1), "This week 4 commits were recorded on 1 Task.");
    EXPECT_EQ(commitsThisWeek(4, 2), "This week 4 commits were recorded on 2 Tasks.");
}

TEST(CopyProjectOverview, ClientPersonStatus)
{
    using Copy::ProjectOverview::clientPersonStatus;
    struct Case {
        // A sighting takes priority over an invitation; with neither, the person has not signed in
        // yet. On the same local day it reads "today". Before that it is hours while short enough:
        // 04:00 to 14:30 UTC is 10.5 hours, rounded down to 10. Three full days reads as days.
        std::optional<Instant> lastSeen;
        std::optional<Instant> invited;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, at("2026-03-03T12:00:00Z"), "Invited 3 Mar"},
        {std::nullopt, std::nullopt, "Not signed in yet"},
        // Earlier today in New York, seen or not the invitation.
        {now - 4h, at("2026-03-03T12:00:00Z"), "Last seen today"},
        // 23:00 the evening before in New York.
        {at("2026-11-24T04:00:00Z"), std::nullopt, "Last seen 10 hours ago"},
        {now - 3 * 24h, std::nullopt, "Last seen 3 days ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientPersonStatus(c.lastSeen, c.invited, now, newYork), c.expected);

    // Seen 90 minutes ago, before midnight.
    const Instant pastMidnight = at("2026-11-25T00:30:00Z");
    // The sighting was at 23:00 and now is 00:30, so the day has changed and "today" no longer
    // fits. The 90 minutes round down to 1 hour, in the singular.
    EXPECT_EQ(clientPersonStatus(pastMidnight - 90min, std::nullopt, pastMidnight, platform::Calendar::utc()),
              "Last seen 1 hour ago");
}

TEST(CopyProjectOverview, RepositoryShortName)
{
    // The expected values fit one rule: split at slashes, drop empty parts and, if more than two
    // are left, drop the first. So "host:22/a/b/c" loses its host, "//a//b/" becomes "a/b", and an
    // address with a scheme loses the scheme but keeps its host.
    const struct {
        const char* remote;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"owner/repo", "owner/repo"},
        {"github.com/owner/repo", "owner/repo"},
        {"https://github.com/owner/repo", "github.com/owner/repo"},
        {"git@github.com:owner/repo.git", "git@github.com:owner/repo.git"},
        {"//a//b/", "a/b"},
        {"host:22/a/b/c", "a/b/c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::ProjectOverview::repositoryShortName(c.remote), c.expected) << c.remote;
}

TEST(CopyProjectOverview, BranchNameAndPushCommand)
{
    using namespace Copy::ProjectOverview;
    // The identifier and title are put in lower case and joined by hyphens, with punctuation and
    // spaces acting as breaks. The title is cut short: "page" and "again" are dropped.
    EXPECT_EQ(branchName("KV-12", "Fix the login page, again"), "kv-12-fix-the-login");
    // A title without letters or digits adds nothing, not even a trailing hyphen.
    EXPECT_EQ(branchName("KV-12", "?!  --"), "kv-12");
    EXPECT_EQ(branchName("KV-12", "Add 2FA"), "kv-12-add-2fa");
    // Accented letters are kept as they are and neither dropped nor turned into plain ones.
    EXPECT_EQ(branchName("KV-3", "Café menu"), "kv-3-café-menu");
    EXPECT_EQ(pushCommand("KV-12", "Fix the login page"), "git push origin kv-12-fix-the-login");
    // A picture, never run: the branch stands bare, whatever letters it holds.
    EXPECT_EQ(pushCommand("KV-3", "Café menu"), "git push origin kv-3-café-menu");
    // The apostrophe is a break like a space, so "Don't" gives "don-t" and no quote reaches the
    // command.
    EXPECT_EQ(pushCommand("KV-12", "Don't stop"), "git push origin kv-12-don-t-stop");
}

} // namespace
} // namespace kestrove
