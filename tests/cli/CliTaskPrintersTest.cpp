/*
 * Checks the text that the command-line printers build, calling them directly on records parsed
 * from JSON instead of running commands against a server. A test gets an app from printer(), calls
 * one printer or helper, and compares its return value or the captured text from printed().
 * Relative wording such as "2h ago", "today" and "past due" rests on a fixed clock, which the
 * expected values place at 12:00 UTC on Friday 20 November 2026. Changing that clock would shift
 * expectations throughout.
 */
#include "tests/cli/CliTaskHarness.h"

#include "internal/api/Coding.h"
#include "internal/cli/Tasks.h"
#include "internal/cli/Calendar.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrove;
using kestrove::test::CliTaskTest;
using kestrove::test::json;
using kestrove::test::readText;
using kestrove::test::writeText;

namespace {

// A full Task arrives wrapped in a "task" object, so it is parsed through the envelope.
// summaryFrom takes its record bare, as do the tests that unmarshal api::Task directly.
api::Task taskFrom(const std::string& body)
{
    return api::Unmarshal<cli::TaskEnvelope>(body).task;
}

api::TaskSummary summaryFrom(const std::string& body)
{
    return api::Unmarshal<api::TaskSummary>(body);
}

// Fills every section of the Task page, with some entries that must not show as they stand. The
// fields "Gone" (null) and "Empty" (an empty string) are dropped, and the old pull_request_url
// gives way to the address inside `pull_request`. The due date of 19 November lies one day before
// the clock's date, so it counts as past due.
const std::string fullTask = R"({"task":{"id":41,"identifier":"KV-12","title":"Fix the sign-in clock",
"stage":{"id":3,"name":"In Progress","category":"in_progress"},"stage_changed_at":"2026-11-18T09:00:00Z",
"due_on":"2026-11-19","starts_on":"2026-11-20","label":{"id":1,"name":"Bug"},
"fields":[{"name":"Size","kind":"select","value":"Small"},{"name":"Ship","kind":"date","value":"2026-12-10"},
 {"name":"Gone","kind":"text","value":null},{"name":"Empty","kind":"text","value":""},{"name":"Estimate","kind":"number","value":3}],
"images":[{"id":5,"filename":"clock.png"}],
"primary_owner":{"id":7,"name":"Ada"},"captured_by":{"id":8,"name":"Grace"},
"execution_owner":{"id":7,"name":"Ada"},"execution_agent":{"name":"Claude"},
"checklist":{"done":1,"total":3},"origin":"captured",
"code":{"branch_name":"kv-12-fix","pull_request_url":"https://x/old","pull_request":{"number":9,"url":"https://x/pr/9","state":"open","review":"changes_requested","checks":"passed"}},
"confidence":{"level":"unconfirmed","message":"No activity for 3 days","last_confirmed_at":"2026-11-17T12:00:00Z"},
"processing":true,"description":"It shows UTC for everyone.","acceptance_criteria":"Local time shows.",
"project":{"key":"KV","name":"Kestrove"},"deliverable":{"letter":"F","title":"Sign-in"},"parent":{"identifier":"KV-3"},
"co_owners":[{"name":"Grace"},{"name":"Linus"}],
"readiness":{"status":"approved","approved_by":{"name":"Ada"},"approved_at":"2026-11-16T10:00:00Z","scope":"the clock only"},
"checklist_steps":[{"title":"Read the zone","done":true},{"title":"Show it","done":false}],
"dependencies":[{"prerequisite":{"identifier":"KV-7","title":"Zones","stage":{"name":"Review"}},"satisfied":false},
 {"prerequisite":{"identifier":"KV-8","title":"Clock"},"satisfied":true},
 {"prerequisite":{"identifier":"KV-9","title":"Old"},"overridden":true,"override":{"approved_by":{"name":"Ada"},"reason":"not needed"}}],
"dependents":[{"identifier":"KV-20"},{"identifier":"KV-21"}],
"blockers":[{"id":4,"description":"No test zone","raised_by":{"name":"Grace"},"raised_at":"2026-11-20T10:00:00Z"},
 {"id":3,"description":"Old","resolved_at":"2026-11-19T10:00:00Z"}],
"subtasks":[{"identifier":"KV-13","title":"Sub one","stage":{"name":"Backlog"}}],
"human_updates":[{"kind":"progress","body":"Half done.\nMore soon.","author":{"name":"Ada"},"created_at":"2026-11-20T11:00:00Z"}],
"questions":[{"id":2,"body":"Which zone?","status":"open","asked_by":{"name":"Grace"},"mentions":[{"person":{"name":"Ada"}},{"agent_name":"Claude"}],
 "waiting_on":[{"person":{"name":"Ada"}}],"waiting_on_you":true,"files":[{"id":1,"filename":"zones.txt"}],
 "answers":[{"body":"UTC+1","answered_by":{"name":"Ada"},"agent_name":"Claude","created_at":"2026-11-20T11:30:00Z"}],
 "created_at":"2026-11-20T11:58:00Z"}],
"ai_adjustment":{"original_title":"clock broken","restored":false,"can_restore":true},
"from_source":{"reference":"S4","title":"Call notes"}}})";

// The line character takes several bytes in UTF-8, so the std::string constructor that repeats one
// char cannot build this. `width` counts characters, not bytes.
std::string rule(int width)
{
    std::string line;
    for (int i = 0; i < width; ++i) line += "─";
    return line;
}

class CliTaskPrinters : public CliTaskTest {};

TEST_F(CliTaskPrinters, TheTaskPageShowsEverySectionInOrder)
{
    auto app = printer();
    app->printTask(taskFrom(fullTask));
    // The heading is 30 columns wide, counting each "›" as one, and "captured" takes 8. The 34
    // spaces between them bring the line to 72, the same as the rule below it. Padding worked out
    // from the byte length would come out too short.
    const std::string expected =
        "KV KESTROVE › F SIGN-IN › KV-3" + std::string(34, ' ') + "captured\n" + rule(72) + "\n" +
        "KV-12  Fix the sign-in clock\n"
        "In progress with Claude since Wednesday.\n"
        "Processing: the company's AI is reading this Task.\n"
        "\n"
        "  Stage            In Progress\n"
        "  Label            Bug\n"
        "  Start date       Fri 20 Nov\n"
        "  Due date         Thu 19 Nov · past due\n"
        "  Primary Owner    Ada\n"
        "  Captured by      Grace\n"
        "  Execution Owner  Ada via Claude\n"
        "  Co-owners        Grace and Linus\n"
        "  Readiness        Approved by Ada, 16 Nov. Scope: the clock only\n"
        "  Confidence       Unconfirmed. No activity for 3 days, last confirmed 3d ago\n"
        "  Branch           kv-12-fix\n"
        "  Pull request     #9 open · review changes requested · checks passed\n"
        "                   https://x/pr/9\n"
        "  Captured from    S4 Call notes\n"
        "  Images           clock.png (image 5)\n"
        "\n"
        "Adjusted by AI. As typed: clock broken\n"
        "Put the wording back with: kestrove task restore-wording KV-12\n"
        "\nFields\n"
        "  Size      Small\n"
        "  Ship      10 Dec\n"
        "  Estimate  3\n"
        "\nBrief\n  It shows UTC for everyone.\n"
        "\nAcceptance Criteria\n  Local time shows.\n"
        "\nChecklist (1/3)\n   1 [x] Read the zone\n   2 [ ] Show it\n"
        "\nPrerequisites\n"
        "  KV-7  Zones — waiting, Review\n"
        "  KV-8  Clock — complete\n"
        "  KV-9  Old — overridden by Ada: not needed\n"
        "\nPrerequisite of KV-20 and KV-21.\n"
        "\nBlockers\n"
        "  4  No test zone — open, raised by Grace 2h ago\n"
        "  3  Old — resolved\n"
        "\nSubtasks (1)\n  KV-13  Sub one  Backlog\n"
        "\nHuman Updates\n  Ada reported progress, 1h ago\n    Half done.\n    More soon.\n"
        "\nDiscussion\n"
        "  Question 2  open — Grace asked Ada, 2m ago\n"
        "    Which zone?\n"
        "    File 1: zones.txt\n"
        "    Waits on you.\n"
        "    ↳ Claude for Ada, 30m ago\n"
        "      UTC+1\n";
    EXPECT_EQ(printed(), expected);
}

// Absent data is handled in two ways. Stage, Execution Owner, Readiness and Confidence keep their
// rows, with a default or a bare label, while other rows and sections vanish with their headings.
// A description of blank lines and a list with nothing but a null field count as absent. The
// captured_by person gets no row here, where no Primary Owner is given, and a wording already
// restored gets no note despite can_restore.
TEST_F(CliTaskPrinters, AMinimalTaskLeavesOutWhatItLacks)
{
    auto app = printer();
    app->printTask(taskFrom(R"({"task":{"identifier":"KV-1","title":"T","stage":{"name":"Backlog","category":"backlog"},
        "stage_changed_at":"2026-11-19T09:00:00Z","captured_by":{"id":3,"name":"Grace"},"description":" \n \n",
        "fields":[{"name":"Gone","kind":"text","value":null}],"due_on":"2026-11-19","project":{"key":"KV","name":"K"},
        "ai_adjustment":{"original_title":"x","restored":true,"can_restore":true}}})"));
    EXPECT_EQ(printed(), "KV K\n" + rule(72) + "\nKV-1  T\n"
                         "In the backlog. Readiness is not approved.\n\n"
                         "  Stage            Backlog\n"
                         "  Due date         Thu 19 Nov · past due\n"
                         "  Execution Owner  Not assigned\n"
                         "  Readiness        Not approved\n"
                         "  Confidence\n");
}

// The sentence follows the stage's category, not its name: a stage called "R" still reads "In
// review". An unknown category falls back to the stage's name. The "since" part gets coarser with
// age: a time for today, then "yesterday", then a date such as 1 Nov. The full page above shows
// the step between, a weekday for two days ago. An agent with an empty name counts as no agent.
TEST_F(CliTaskPrinters, StandingSentencesFollowTheStageKind)
{
    auto app = printer();
    struct Case {
        const char* task;
        const char* sentence;
    } cases[] = {
        {R"({"stage":{"name":"Ready","category":"ready"},"stage_changed_at":"2026-11-20T09:30:00Z"})",
         "Ready since 09:30Z. No work has started."},
        {R"({"stage":{"name":"R","category":"review"},"stage_changed_at":"2026-11-19T09:30:00Z"})",
         "In review since yesterday. Review required."},
        {R"({"stage":{"name":"B","category":"backlog"},"stage_changed_at":"2026-11-19T09:30:00Z","readiness":{"status":"approved"}})",
         "Readiness approved. No work has started."},
        {R"({"stage":{"name":"Done","category":"complete"},"stage_changed_at":"2026-11-01T09:30:00Z"})",
         "Complete since 1 Nov."},
        {R"({"stage":{"name":"Doing","category":"in_progress"}})", "In progress without an Execution Owner."},
        {R"({"stage":{"name":"Doing","category":"in_progress"},"execution_owner":{"name":"Ada"},"execution_agent":{"name":""}})",
         "In progress with Ada."},
        {R"({"stage":{"name":"Parked","category":"parked"}})", "Parked."},
    };
    for (const auto& c : cases) EXPECT_EQ(app->standing(api::Unmarshal<api::Task>(c.task)), c.sentence) << c.task;
}

// The approval line is put together from the parts that are there, so an approval without a person
// or a date still reads well. The year appears when it is not the clock's own, as in 5 Mar 2025. A
// default Readiness, with no status, reads as not approved.
TEST_F(CliTaskPrinters, ReadinessAndConfidenceLines)
{
    auto app = printer();
    EXPECT_EQ(app->readinessLine(api::Unmarshal<api::Readiness>(
                  R"({"status":"approved","automatic":true,"agent_name":"Claude","approved_by":{"name":"Ada"}})")),
              "Approved automatically by Claude for Ada");
    EXPECT_EQ(app->readinessLine(api::Unmarshal<api::Readiness>(R"({"status":"approved","approved_at":"2025-03-05T10:00:00Z"})")),
              "Approved, 5 Mar 2025");
    EXPECT_EQ(app->readinessLine(api::Unmarshal<api::Readiness>(
                  R"({"status":"reassessment_needed","invalidated_reason":"The brief changed"})")),
              "Reassessment needed: The brief changed");
    EXPECT_EQ(app->readinessLine(api::Readiness{}), "Not approved");
    // Known levels have wording of their own. Another level, such as agent_observed, is shown with
    // its underscores turned into spaces and is not capitalised.
    EXPECT_EQ(app->confidenceLine(api::Unmarshal<api::Confidence>(R"({"level":"human_reported"})")), "Human-reported");
    EXPECT_EQ(app->confidenceLine(api::Unmarshal<api::Confidence>(R"({"level":"agent_observed","message":"Seen"})")),
              "agent observed. Seen");
    // Colour is switched on after the plain comparisons, which would otherwise meet styled text.
    // The expected value is built with the same Tone call, so the test does not depend on the
    // exact escape codes.
    app->IO.Colour = true;
    EXPECT_EQ(app->confidenceLine(api::Unmarshal<api::Confidence>(R"({"level":"unconfirmed"})")),
              app->IO.Tone("attention", "Unconfirmed"));
}

TEST_F(CliTaskPrinters, BlocksWrapToTheWidthAndSkipBlankText)
{
    // Forty times "word " plus "end" makes 203 characters, enough to need several lines at widths
    // 60 and 120.
    const std::string words = [] {
        std::string text;
        for (int i = 0; i < 40; ++i) text += "word ";
        return text + "end";
    }();
    // The three widths cover the cap, an ordinary terminal and no known width. From 120 the text
    // is held to 98 columns, from 60 to 58, and 0 turns wrapping off, leaving one line.
    for (int width : {120, 60, 0}) {
        auto app = printer(width);
        app->block("Brief", words);
        app->block("Empty", " \n\t ");
        const std::string output = printed();
        EXPECT_EQ(output.rfind("\nBrief\n", 0), 0u);
        EXPECT_EQ(output.find("Empty"), std::string::npos);
        std::size_t longest = 0;
        std::size_t lines = 0;
        // Starts at 7, the length of "\nBrief\n", and walks line by line. It relies on each line
        // ending in a newline: without one, find returns npos and `start` would wrap round to 0.
        for (std::size_t start = 7; start < output.size();) {
            const std::size_t end = output.find('\n', start);
            longest = std::max(longest, end - start);
            ++lines;
            start = end + 1;
        }
        if (width == 0) {
            EXPECT_EQ(lines, 1u);
        } else {
            const std::size_t limit = width > 100 ? 98 : static_cast<std::size_t>(width - 2);
            // The upper bound allows 2 more for the indent. The lower bound shows that lines are
            // really filled, since one more "word" with its space takes 5. At width 60, eleven
            // words make 54 characters, or 56 with the indent, which lies between 53 and 60.
            EXPECT_LE(longest, limit + 2) << width;
            EXPECT_GT(longest, limit - 5) << width;
        }
    }
}

// The notes have a fixed order, whatever the order of the JSON: due date, processing, Blockers,
// readiness, confidence, small changes, Checklist or pull request, origin. An approved review
// hides the pending checks, and the line break in the title becomes a space so that the Task stays
// on one row.
TEST_F(CliTaskPrinters, TaskRowNotesInTheirOrder)
{
    auto app = printer();
    const auto task = summaryFrom(R"({"identifier":"KV-12","title":"Fix\nit","label":{"name":"Bug"},
        "stage":{"category":"review"},"due_on":"2026-11-21","open_blocker_count":2,"checklist":{"done":2,"total":5},
        "execution_owner":{"name":"Ada"},"execution_agent":{"name":"Claude"},
        "code":{"pull_request":{"review":"approved","checks":"pending"}}})");
    EXPECT_EQ(app->taskNotes(task), "Due tomorrow · 2 Blockers · Checklist 2/5 · Approved");
    auto table = app->taskTable();
    app->taskRow(table, task);
    table.Print();
    EXPECT_EQ(printed(), "KV-12  Fix it  Bug  Ada via Claude  Due tomorrow · 2 Blockers · Checklist 2/5 · Approved\n");

    // Covers the notes missing from the first Task. One Blocker is written in the singular, and
    // the count of small changes is padded to the width of the capacity, so 3 of 10 reads 03/10.
    const auto everything = summaryFrom(R"({"stage":{"category":"ready"},"due_on":"2025-11-01","processing":true,
        "open_blocker_count":1,"readiness_status":"reassessment_needed","confidence":{"code":"stale"},
        "maintenance":{"small_changes":3,"capacity":10},"code":{"pull_request":{"state":"open"}},"origin":"discovered"})");
    EXPECT_EQ(app->taskNotes(everything), "Past due since 1 Nov 2025 · Processing · 1 Blocker · Reassessment needed · "
                                          "Unconfirmed · 03/10 small changes · Pull request open · Discovered");
}

// A Task is overdue from the day after its due date, so the 20th itself is "Due today". A
// completed Task has neither a note nor the overdue flag, however old its date. A date that cannot
// be read, such as "soon", is treated like a missing one instead of raising an error.
TEST_F(CliTaskPrinters, DueNotesAndOverdue)
{
    auto app = printer();
    struct Case {
        const char* task;
        const char* note;
        bool overdue;
    } cases[] = {
        {R"({"due_on":"2026-11-19","stage":{"category":"review"}})", "Past due since 19 Nov", true},
        {R"({"due_on":"2026-11-19","stage":{"category":"complete"}})", "", false},
        {R"({"due_on":"2026-11-20","stage":{"category":"backlog"}})", "Due today", false},
        {R"({"due_on":"2026-11-27","stage":{"category":"backlog"}})", "Due 27 Nov", false},
        {R"({"due_on":"2027-01-02","stage":{"category":"backlog"}})", "Due 2 Jan 2027", false},
        {R"({"due_on":"soon","stage":{"category":"backlog"}})", "", false},
        {R"({"stage":{"category":"backlog"}})", "", false},
    };
    for (const auto& c : cases) {
        const auto task = summaryFrom(c.task);
        EXPECT_EQ(app->dueNote(task), c.note) << c.task;
        EXPECT_EQ(app->isOverdue(task), c.overdue) << c.task;
    }
}

// A pull request gives one note at most. Most rows set two conditions at once to fix which wins:
// merged over failed checks, failed checks over an approval, requested changes over a draft, and a
// draft over running checks.
TEST_F(CliTaskPrinters, PullRequestNoteFirstMatchWins)
{
    auto app = printer();
    struct Case {
        const char* pr;
        const char* note;
    } cases[] = {
        {R"({"state":"merged","checks":"failed"})", "Merged"},
        {R"({"state":"closed"})", "Pull request closed"},
        {R"({"checks":"failed","review":"approved"})", "Checks failing"},
        {R"({"review":"changes_requested","draft":true})", "Changes requested"},
        {R"({"draft":true,"checks":"pending"})", "Draft pull request"},
        {R"({"checks":"pending"})", "Checks running"},
    };
    for (const auto& c : cases) {
        const auto task = summaryFrom(std::string(R"({"code":{"pull_request":)") + c.pr + "}}");
        EXPECT_EQ(app->taskNotes(task), c.note) << c.pr;
    }
}

TEST_F(CliTaskPrinters, SmallTextRules)
{
    // Outer spaces and case are ignored, but the whole word must match, so "none." with its full
    // stop is not accepted.
    for (const char* word : {"none", " NONE ", "None"}) EXPECT_TRUE(cli::isNone(word)) << word;
    for (const char* word : {"", "nobody", "none."}) EXPECT_FALSE(cli::isNone(word)) << word;
    EXPECT_EQ(cli::bytesWord(0), "0 bytes");
    EXPECT_EQ(cli::bytesWord(1023), "1023 bytes");
    EXPECT_EQ(cli::bytesWord(1024), "1 KB");
    // Whole kilobytes are rounded with ties going to the even number: 1536 bytes are 1.5 and give
    // 2, while 2560 bytes are 2.5 and also give 2. From one megabyte on, a decimal is shown.
    EXPECT_EQ(cli::bytesWord(1536), "2 KB");
    EXPECT_EQ(cli::bytesWord(2560), "2 KB");
    EXPECT_EQ(cli::bytesWord(1048576), "1.0 MB");
    auto app = printer();
    EXPECT_EQ(app->dayHeading("2026-11-20", "2026-11-20"), "Fri 20 Nov · today");
    EXPECT_EQ(app->dayHeading("2027-01-01", "2026-11-20"), "Fri 1 Jan 2027");
    // February has no 30th, so the text cannot be read as a day and is returned unchanged rather
    // than rolled over into March.
    EXPECT_EQ(app->dayHeading("2026-02-30", "2026-11-20"), "2026-02-30");
    // Taking the last day of the year makes "tomorrow" cross into 2027. Dereferencing the result
    // needs a valid date, which this literal is.
    const auto today = *cli::dayFromText("2026-12-31");
    EXPECT_EQ(cli::dayText(cli::parseDay(" Tomorrow ", today)), "2027-01-01");
    EXPECT_EQ(cli::dayText(cli::parseDay("yesterday", today)), "2026-12-30");
    // "none" is not a day to parseDay, although isNone accepts the word, so a caller that allows
    // clearing a date has to test for it first.
    EXPECT_THROW(cli::parseDay("none", today), cli::usageError);
}

TEST_F(CliTaskPrinters, PrintFilteredKeepsTheRecordsAsSent)
{
    auto app = printer();
    app->printFiltered("tasks", std::vector<api::RawJSON>{{R"({"b":1.50,"a":"\u00e9"})"}});
    app->printFiltered("entries", std::optional<std::vector<api::RawJSON>>());
    EXPECT_EQ(printed(), "{\n  \"tasks\": [\n    {\n      \"b\": 1.50,\n      \"a\": \"\\u00e9\"\n    }\n  ]\n}\n"
                         "{\n  \"entries\": null\n}\n");
}

// A missing asker or answerer becomes "Someone", and an agent acts "for" that person. An agent
// among the mentions is not named after "asked". The answered question leaves out its waiting_on
// list, which the open one prints. The prefix goes before the heading and the answer lines, but
// the empty body gives a bare line without it.
TEST_F(CliTaskPrinters, QuestionLinesWithoutPeople)
{
    auto app = printer();
    app->printQuestion(api::Unmarshal<api::Question>(R"({"id":7,"body":"","status":"answered","agent_name":"Claude",
        "mentions":[{"agent_name":"Claude"}],"waiting_on":[{"person":{"name":"Ada"}}],"created_at":"2026-11-20T12:00:00Z",
        "answers":[{"body":"Yes\n\n","created_at":"2026-11-20T12:00:00Z"}]})"),
                       "> ");
    app->printQuestion(api::Unmarshal<api::Question>(R"({"id":8,"body":"Q","status":"open","asked_by":{"name":"Ada"},
        "waiting_on":[{"person":{"name":"Grace"}},{"person":{"name":"Linus"}}],"created_at":"2026-11-20T12:00:00Z"})"),
                       "");
    EXPECT_EQ(printed(), "> Question 7  answered — Claude for Someone asked, now\n\n"
                         ">   ↳ Someone, now\n>     Yes\n"
                         "Question 8  open — Ada asked, now\n  Q\n  Waits on Grace and Linus.\n");
}

// The same entries are printed twice, and the flag adds the subject as a column before the
// summary. The longest date, the one with a year, sets the width of the first column. Line breaks
// in a summary become spaces, "cli" and "email" are spelled out, and an entry without details gets
// its attribution alone.
TEST_F(CliTaskPrinters, HistoryTableWithAndWithoutTheSubjectColumn)
{
    auto app = printer();
    const auto entries = api::Unmarshal<api::History>(R"({"entries":[
        {"subject":{"label":"KV-12"},"actor":{"name":"Ada"},"summary":"Moved KV-12\nto Review","attribution":"human_reported",
         "details":{"via":"cli"},"occurred_at":"2026-11-20T10:00:00Z"},
        {"subject":{"label":"KV"},"actor":{"name":"Claude"},"summary":"Started","attribution":"agent_reported",
         "details":{"via":"email"},"occurred_at":"2025-11-20T10:00:00Z"},
        {"subject":{"label":"KV-1"},"actor":{"name":"Bot"},"summary":"Seen","attribution":"unconfirmed","occurred_at":"2026-11-19T10:00:00Z"}]})")
                             .entries;
    app->printHistory(entries, false);
    app->printHistory(entries, true);
    EXPECT_EQ(printed(),
              "20 Nov 10:00Z       Ada     Moved KV-12 to Review  human-reported, via the command line\n"
              "20 Nov 2025 10:00Z  Claude  Started                agent-reported, via the brief email\n"
              "19 Nov 10:00Z       Bot     Seen                   unconfirmed\n"
              "20 Nov 10:00Z       Ada     KV-12  Moved KV-12 to Review  human-reported, via the command line\n"
              "20 Nov 2025 10:00Z  Claude  KV     Started                agent-reported, via the brief email\n"
              "19 Nov 10:00Z       Bot     KV-1   Seen                   unconfirmed\n");
}

} // namespace
