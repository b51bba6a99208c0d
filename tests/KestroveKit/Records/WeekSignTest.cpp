/*
 * Checks what a week sign says and shows for a given week. A test takes weekFixture(), fills in
 * the items, counts or names it is about, and builds a WeekSignContent from the week, a flag for
 * showing names and the shared English copy; then it compares the finished texts, day stops and
 * rows. Completed items win over moved ones throughout, and the flag switches between listing
 * items and counting them by Project. The last test takes the same path from a JSON record instead
 * of the fixture.
 */
#include "KestroveKit/Records/WeekSign.h"

#include "KestroveKit/Records/PersonalWeek.h"

#include <gtest/gtest.h>

#include <array>

namespace kestrove::test {
namespace {

// The catalogue's English texts for the week sign.
class EnglishWeekSignCopy final : public WeekSignCopy {
public:
    // Zero to nine are spelled out and everything else, negatives included, is written in digits:
    // 9 gives "nine", 12 gives "12". The range test comes first because the count is also the
    // index into the words.
    std::string number(std::int64_t count) const override
    {
        static constexpr std::array<const char*, 10> words{"zero", "one", "two",   "three", "four",
                                                           "five", "six", "seven", "eight", "nine"};
        return count >= 0 && count <= 9 ? words[static_cast<std::size_t>(count)] : std::to_string(count);
    }
    std::string taskCount(std::int64_t count) const override
    {
        std::string word = number(count);
        // The count opens a sentence, so "three" becomes "Three"; a digit passes through toupper
        // unchanged, as in "12 Tasks". The cast to unsigned char is needed because toupper is
        // undefined for negative char values.
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        return word + (count == 1 ? " Task" : " Tasks");
    }
    std::string headline(std::int64_t completed) const override
    {
        return completed == 0 ? "Nothing reached Complete." : taskCount(completed) + " reached Complete.";
    }
    std::string projectsLabel(std::int64_t projects) const override
    {
        return projects == 1 ? "In one Project" : "Across " + number(projects) + " Projects";
    }
    // Puts the separator in front of each name: nothing before the first, " and " before the last,
    // ", " before the others, so A, B, C reads "A, B and C". The first-name test must come first:
    // a single name is also the last one and would otherwise start with " and ". credit() uses it
    // for people and for verbs.
    static std::string nameList(const std::vector<std::string>& names)
    {
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        return text;
    }
    std::optional<std::string> credit(const std::vector<std::string>& names, bool reviewed, bool approved,
                                      bool answered, bool showNames) const override
    {
        // Without names there is no sentence, whatever the three flags say.
        if (names.empty())
            return std::nullopt;
        const auto count = static_cast<std::int64_t>(names.size());
        std::string people;
        // Hidden names become a bare count. Up to four names are listed in full; from five on, the
        // first three stay and the rest are counted. Five names give "A, B, C and two others", and
        // since at least two are left over, the plural "others" fits.
        if (!showNames)
            people = number(count) + (count == 1 ? " teammate" : " teammates");
        else if (count < 5)
            people = nameList(names);
        else
            people = nameList({names[0], names[1], names[2], number(count - 3) + " others"});
        // The verbs keep this fixed order and are joined like names: reviewed and answered give ",
        // who reviewed and answered". With no verb the whole clause is left out, as in "With A."
        std::vector<std::string> verbs;
        if (reviewed)
            verbs.emplace_back("reviewed");
        if (approved)
            verbs.emplace_back("approved");
        if (answered)
            verbs.emplace_back("answered");
        return "With " + people + (verbs.empty() ? "" : ", who " + nameList(verbs)) + ".";
    }
    std::optional<std::string> reviewedForOthers(std::int64_t count) const override
    {
        // Zero and negative counts give no line at all rather than "Reviewed zero Tasks".
        if (count < 1)
            return std::nullopt;
        return "Reviewed " + number(count) + (count == 1 ? " Task" : " Tasks") + " for others.";
    }
    std::string weekday(const CalendarDate& day) const override
    {
        static constexpr std::array<const char*, 7> names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        // The table starts at Sunday and the index is weekday() minus one, so this relies on
        // weekday() running from 1 for Sunday to 7 for Saturday. Monday is 2 and reads entry 1.
        return names[static_cast<std::size_t>(day.weekday() - 1)];
    }
    std::string dateRange(const CalendarDate& first, const CalendarDate& last) const override
    {
        return first.text() + ".." + last.text();
    }
    std::string fileName(const CalendarDate& first) const override { return "week " + first.text() + ".png"; }
};

// One object serves all the tests; it is const and holds no state, so no test can change the
// wording for another.
const EnglishWeekSignCopy copy;

CalendarDate day(const char* text)
{
    // The parse result is dereferenced without a check, so callers must pass a valid date; the
    // tests here pass literals in year-month-day form.
    return *CalendarDate::parse(text);
}

// The week of Monday 8 June 2026 (8th to 14th), today Sunday the 14th.
WeekSignWeek weekFixture()
{
    // The items, counts and names are left at their defaults. Taken as it is, this week gives
    // "Nothing reached Complete." with no rows and no credit, so each test sets just the fields it
    // is about.
    WeekSignWeek week;
    week.from = day("2026-06-08");
    week.to = day("2026-06-14");
    week.today = day("2026-06-14");
    week.personName = "Ada Lovelace";
    week.companyName = "Tovra";
    return week;
}

// Derives the identifier and title from the id, so id 12 is "KV-12" with the title "Task 12".
// Project 1 is blue and any other Project green. The stage matters for moved items, whose rows end
// with it; completed items leave it empty.
WeekSignWeek::Item item(std::int64_t id, std::int64_t project, const char* on, const char* stage = "")
{
    return {id, "KV-" + std::to_string(id), "Task " + std::to_string(id), project,
            project == 1 ? RouteColour::blue : RouteColour::green, day(on), stage};
}

// Stops as "Mon:0 Tue:3 complete" lines.
std::vector<std::string> stopLines(const WeekSignContent& content)
{
    // Each line holds the date, the weekday, the count and the caption if there is one, so three
    // completions give "2026-06-09 Tue:3 3 complete". Emphasis is not part of the line and has to
    // be checked separately.
    std::vector<std::string> lines;
    for (const WeekSignContent::Stop& stop : content.stops)
        lines.push_back(stop.date.text() + " " + stop.weekday + ":" + std::to_string(stop.count)
                        + (stop.caption.empty() ? "" : " " + stop.caption));
    return lines;
}

TEST(WeekSignContent, ThreeCompletedOnTuesday)
{
    WeekSignWeek week = weekFixture();
    week.completed = {item(1, 1, "2026-06-09"), item(2, 1, "2026-06-09"), item(3, 2, "2026-06-09")};
    // A move on Friday beside the completions: as soon as something is completed, moves add
    // neither a row nor a count, so Friday stays at 0 below.
    week.movedForward = {item(9, 1, "2026-06-12", "Review")};
    const WeekSignContent content(week, true, copy);
    EXPECT_EQ(content.name, "Ada Lovelace");
    EXPECT_EQ(content.company, "Tovra");
    EXPECT_EQ(content.headline, "Three Tasks reached Complete.");
    EXPECT_EQ(content.subline, std::nullopt);
    EXPECT_EQ(stopLines(content), (std::vector<std::string>{"2026-06-08 Mon:0", "2026-06-09 Tue:3 3 complete",
                                                            "2026-06-10 Wed:0", "2026-06-11 Thu:0",
                                                            "2026-06-12 Fri:0"}));
    EXPECT_EQ(content.stops[1].emphasis, WeekSignContent::Emphasis::landed);
    EXPECT_EQ(content.stops[0].emphasis, WeekSignContent::Emphasis::none);
    // The range ends at the last stop, not at the end of the week. The latest completion is on
    // Tuesday, the minimum of five days carries the stops to Friday the 12th, and the 13th and
    // 14th are left out.
    EXPECT_EQ(content.dateRange, "2026-06-08..2026-06-12");
    EXPECT_EQ(content.listLabel, "Reached Complete");
    ASSERT_EQ(content.rows.size(), 3u) << "the move is not shown";
    EXPECT_EQ(content.rows[0], (WeekSignContent::Row{1, RouteColour::blue, "KV-1", "Task 1", "Tue"}));
    // Rows and Project counts exclude each other: with names shown the items are listed, with
    // names hidden they are counted.
    EXPECT_TRUE(content.projectCounts.empty());
    EXPECT_EQ(content.fileName, "week 2026-06-08.png");
}

TEST(WeekSignContent, MovesWhenNothingCompleted)
{
    WeekSignWeek week = weekFixture();
    week.movedForward = {item(4, 1, "2026-06-10", "Review"), item(5, 2, "2026-06-10", "In progress")};
    // With nothing completed the Review count is not mentioned; the subline speaks of the moves
    // instead.
    week.inReview = 3;
    const WeekSignContent content(week, true, copy);
    EXPECT_EQ(content.headline, "Nothing reached Complete.");
    EXPECT_EQ(content.subline, "Two Tasks moved forward.");
    // Index 2 is Wednesday the 10th, counting from Monday. Without completions the moves supply
    // the count, the caption and the emphasis of the stop.
    EXPECT_EQ(content.stops.at(2).caption, "2 moved");
    EXPECT_EQ(content.stops.at(2).emphasis, WeekSignContent::Emphasis::moved);
    EXPECT_EQ(content.listLabel, "Moved forward");
    ASSERT_EQ(content.rows.size(), 2u);
    // A moved row ends with the stage it reached, where a completed row ends with its weekday.
    EXPECT_EQ(content.rows[0].trailing, "Review");
    EXPECT_EQ(content.rows[1].trailing, "In progress");
}

TEST(WeekSignContent, SublineAndHeadlineTexts)
{
    struct Row {
        std::size_t completed;
        std::size_t moved;
        std::optional<std::int64_t> inReview;
        std::string headline;
        std::optional<std::string> subline;
    };
    // After a completion the subline gives the Review count, and a count that is zero, negative or
    // absent gives none. Without completions it counts the moves and ignores Review, so the last
    // row, with 5 in Review but no items, has no subline.
    const std::vector<Row> rows{
        {1, 0, 2, "One Task reached Complete.", "Two more in Review."},
        {12, 0, 14, "12 Tasks reached Complete.", "14 more in Review."},
        {2, 0, 0, "Two Tasks reached Complete.", std::nullopt},
        {2, 0, std::nullopt, "Two Tasks reached Complete.", std::nullopt},
        {2, 0, -3, "Two Tasks reached Complete.", std::nullopt},
        {0, 1, 5, "Nothing reached Complete.", "One Task moved forward."},
        {0, 3, std::nullopt, "Nothing reached Complete.", "Three Tasks moved forward."},
        {0, 0, 5, "Nothing reached Complete.", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.headline);
        WeekSignWeek week = weekFixture();
        for (std::size_t i = 0; i < row.completed; ++i)
            week.completed.push_back(item(static_cast<std::int64_t>(i), 1, "2026-06-09"));
        for (std::size_t i = 0; i < row.moved; ++i)
            week.movedForward.push_back(item(static_cast<std::int64_t>(i), 1, "2026-06-09", "Review"));
        week.inReview = row.inReview;
        const WeekSignContent content(week, true, copy);
        EXPECT_EQ(content.headline, row.headline);
        EXPECT_EQ(content.subline, row.subline);
        // With neither list filled there is nothing to label, so the list label goes along with
        // the rows and the counts.
        if (row.completed == 0 && row.moved == 0) {
            EXPECT_EQ(content.listLabel, std::nullopt);
            EXPECT_TRUE(content.rows.empty() && content.projectCounts.empty());
        }
    }
}

// Which days get a stop: from the first day to the latest item, at least five days, never past
// today or the week's end.
TEST(WeekSignContent, StopsRunFromTheFirstDayToTheLastDay)
{
    struct Row {
        const char* name;
        const char* today;
        std::vector<const char*> days;
        std::size_t stops;
        std::vector<std::int64_t> counts;
    };
    // The run ends at the latest item or the fifth day, whichever is later, and is then cut at
    // today and at the week's end. A Saturday completion gives six stops; on Tuesday of the
    // current week only two days exist yet. In the row with outside items, the one on 20 June
    // stretches the run to all seven days, yet only 8 June is counted. A today before the week
    // still leaves the first day.
    const std::vector<Row> rows{
        {"on Tuesday of the current week", "2026-06-09", {"2026-06-08"}, 2, {1, 0}},
        {"past week, a completion on Saturday", "2026-06-20", {"2026-06-09", "2026-06-13"}, 6, {0, 1, 0, 0, 0, 1}},
        {"past week, nothing after Wednesday", "2026-06-20", {"2026-06-10"}, 5, {0, 0, 1, 0, 0}},
        {"past week, nothing at all", "2026-06-20", {}, 5, {0, 0, 0, 0, 0}},
        {"a Sunday completion", "2026-06-20", {"2026-06-14"}, 7, {0, 0, 0, 0, 0, 0, 1}},
        {"items outside the week count on no stop", "2026-06-20", {"2026-06-07", "2026-06-20", "2026-06-08"}, 7,
         {1, 0, 0, 0, 0, 0, 0}},
        {"today before the first day", "2026-06-01", {"2026-06-09"}, 1, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WeekSignWeek week = weekFixture();
        week.today = day(row.today);
        for (std::size_t i = 0; i < row.days.size(); ++i)
            week.completed.push_back(item(static_cast<std::int64_t>(i), 1, row.days[i]));
        const WeekSignContent content(week, true, copy);
        ASSERT_EQ(content.stops.size(), row.stops);
        std::vector<std::int64_t> counts;
        for (const WeekSignContent::Stop& stop : content.stops)
            counts.push_back(stop.count);
        EXPECT_EQ(counts, row.counts);
        EXPECT_EQ(content.stops.front().date, week.from);
        EXPECT_EQ(content.dateRange, "2026-06-08.." + content.stops.back().date.text());
    }
}

TEST(WeekSignContent, AMalformedSpanGetsNoStops)
{
    struct Row {
        const char* from;
        const char* to;
        const char* today;
        std::size_t stops;
    };
    // Seven days are the longest span that gets stops: 8 to 14 June has seven, while 8 to 15 June
    // is one day too long and gets none, as does a span of thousands of years, which would
    // otherwise mean a stop for each day. A reversed span keeps its first day only. Today is never
    // earlier than either date here, so it does not shorten a run.
    const std::vector<Row> rows{
        {"2026-06-08", "2026-06-14", "2026-06-20", 7},
        {"2026-06-08", "2026-06-15", "2026-06-20", 0},
        {"0001-01-01", "9999-12-31", "9999-12-31", 0},
        {"2026-06-08", "2026-06-01", "2026-06-20", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " to " + row.to);
        WeekSignWeek week = weekFixture();
        week.from = day(row.from);
        week.to = day(row.to);
        week.today = day(row.today);
        week.completed = {item(1, 1, row.to)};
        const WeekSignContent content(week, true, copy);
        EXPECT_EQ(content.stops.size(), row.stops);
        EXPECT_EQ(content.rows.size(), 1u) << "the rest of the sign stands";
    }
}

TEST(WeekSignContent, ProjectCountsWithNamesHidden)
{
    WeekSignWeek week = weekFixture();
    // Projects 3 (2 items), 1 (5 items), 2 (2 items), interleaved.
    for (std::int64_t project : {3, 1, 1, 2, 1, 3, 1, 2, 1})
        week.completed.push_back(item(project * 100 + static_cast<std::int64_t>(week.completed.size()), project, "2026-06-09"));
    // The item helper made both items of Project 3 green. Turning only the first one red shows
    // that a Project takes its colour from its first item.
    week.completed[0].route = RouteColour::red;
    const WeekSignContent content(week, false, copy);
    EXPECT_TRUE(content.rows.empty());
    // The largest count comes first. Projects 3 and 2 tie at two items and keep the order in which
    // they first appeared, so 3 stands before 2.
    EXPECT_EQ(content.projectCounts, (std::vector<WeekSignContent::ProjectCount>{
                                         {1, RouteColour::blue, 5}, {3, RouteColour::red, 2}, {2, RouteColour::green, 2}}));
    EXPECT_EQ(content.listLabel, "Across three Projects");

    // Moves are grouped by Project too when nothing is completed, and a single Project gets its
    // own wording.
    WeekSignWeek one = weekFixture();
    one.movedForward = {item(1, 4, "2026-06-09", "Review")};
    EXPECT_EQ(WeekSignContent(one, false, copy).listLabel, "In one Project");
}

TEST(WeekSignContent, CreditAndReviewedLines)
{
    struct Row {
        std::vector<std::string> names;
        bool reviewed, approved, answered, showNames;
        std::optional<std::string> credit;
    };
    const std::vector<std::string> five{"A", "B", "C", "D", "E"};
    const std::vector<Row> rows{
        {{}, true, true, true, true, std::nullopt},
        {{"A", "B"}, true, false, true, true, "With A and B, who reviewed and answered."},
        {{"A"}, false, false, false, true, "With A."},
        {{"A", "B", "C", "D"}, false, true, false, false, "With four teammates, who approved."},
        {{"A"}, false, false, false, false, "With one teammate."},
        {five, false, false, false, true, "With A, B, C and two others."},
        {five, false, false, false, false, "With five teammates."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.credit.value_or("<none>"));
        WeekSignWeek week = weekFixture();
        week.creditedNames = row.names;
        week.reviewed = row.reviewed;
        week.approved = row.approved;
        week.answered = row.answered;
        // The flag that hides the rows also reaches the credit sentence, so hidden names turn into
        // a count of teammates there as well.
        EXPECT_EQ(WeekSignContent(week, row.showNames, copy).credit, row.credit);
    }
    for (const auto& [count, line] : std::vector<std::pair<std::int64_t, std::optional<std::string>>>{
             {0, std::nullopt}, {1, "Reviewed one Task for others."}, {12, "Reviewed 12 Tasks for others."}}) {
        WeekSignWeek week = weekFixture();
        week.reviewedForOthers = count;
        EXPECT_EQ(WeekSignContent(week, true, copy).reviewed, line);
    }
}

TEST(WeekSignContent, RowCountsAndFitting)
{
    struct Row {
        std::size_t rows;
        std::vector<std::int64_t> counts;
    };
    // Row counts to try, largest first: from the number of rows, capped at 12, down to three. Four
    // rows give 4 and 3, and 20 rows give the same list as 12. With no rows or one row the list is
    // a single 1, so it is not empty in either case.
    for (const Row& row : std::vector<Row>{{0, {1}},
                                           {1, {1}},
                                           {3, {3}},
                                           {4, {4, 3}},
                                           {12, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
                                           {20, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}}}) {
        WeekSignContent content;
        content.rows.resize(row.rows);
        EXPECT_EQ(content.rowCounts(), row.counts) << row.rows << " rows";
    }

    struct Fit {
        std::size_t rows;
        std::int64_t fitting;
        std::size_t drawn;
        std::optional<std::string> closing;
    };
    // When not all rows fit, one of the fitting lines goes to the closing text. With 10 rows and
    // room for 6, five are drawn and "and five more" takes the sixth line; with room for 1, only
    // the closing text is left. Zero or a negative number sets no limit and draws all rows.
    for (const Fit& fit : std::vector<Fit>{{10, 6, 5, "and five more"},
                                           {10, 10, 10, std::nullopt},
                                           {10, 11, 10, std::nullopt},
                                           {10, 0, 10, std::nullopt},
                                           {10, -2, 10, std::nullopt},
                                           {10, 1, 0, "and 10 more"},
                                           {12, 3, 2, "and 10 more"},
                                           {12, 2, 1, "and 11 more"}}) {
        SCOPED_TRACE(std::to_string(fit.rows) + " rows, " + std::to_string(fit.fitting) + " fit");
        WeekSignContent content;
        for (std::size_t i = 0; i < fit.rows; ++i)
            content.rows.push_back({static_cast<std::int64_t>(i), RouteColour::blue, "KV", "T", "Mon"});
        const auto fitted = content.fittedRows(fit.fitting, copy);
        EXPECT_EQ(fitted.rows.size(), fit.drawn);
        // One case draws no rows, and front() on an empty vector is undefined. Where rows are
        // drawn, id 0 in front shows that they are cut from the end.
        if (!fitted.rows.empty()) {
            EXPECT_EQ(fitted.rows.front().id, 0);
        }
        EXPECT_EQ(fitted.closing, fit.closing);
    }
}

TEST(WeekSignContent, AccessibilityTextSaysEverything)
{
    WeekSignWeek week = weekFixture();
    // The items are out of date order on purpose: the spoken days run Tuesday then Wednesday,
    // while the rows keep the order given here, KV-12 before KV-13. Days without items are not
    // spoken.
    week.completed = {item(12, 1, "2026-06-10"), item(13, 2, "2026-06-09"), item(14, 1, "2026-06-10")};
    week.inReview = 2;
    week.creditedNames = {"Grace"};
    week.reviewed = true;
    week.reviewedForOthers = 1;
    EXPECT_EQ(WeekSignContent(week, true, copy).accessibilityText(),
              "Ada Lovelace 2026-06-08..2026-06-12. Three Tasks reached Complete. Two more in Review. "
              "Tue 1 complete. Wed 2 complete. Reached Complete: KV-12 Task 12, Wed. KV-13 Task 13, Tue. "
              "KV-14 Task 14, Wed. With Grace, who reviewed. Reviewed one Task for others. Tovra");
    // The same week with names hidden: the rows shrink to the Project counts "2, 1" and Grace
    // becomes "one teammate", so neither Task titles nor teammates' names are read out.
    EXPECT_EQ(WeekSignContent(week, false, copy).accessibilityText(),
              "Ada Lovelace 2026-06-08..2026-06-12. Three Tasks reached Complete. Two more in Review. "
              "Tue 1 complete. Wed 2 complete. Across two Projects: 2, 1. With one teammate, who reviewed. "
              "Reviewed one Task for others. Tovra");
    EXPECT_EQ(WeekSignContent(weekFixture(), true, copy).accessibilityText(),
              "Ada Lovelace 2026-06-08..2026-06-12. Nothing reached Complete. Tovra");
}

TEST(WeekSignContent, ReadsTheServersWeekRecord)
{
    // The decoded record goes straight into WeekSignContent, so this covers the step from the JSON
    // fields to the sign. It has moves but no completions, which makes the row end with the stage
    // name.
    const auto week = decodeJSON<PersonalWeek>(R"({
      "from": "2026-06-08", "to": "2026-06-14", "today": "2026-06-14", "time_zone": "UTC", "weeks_ago": 0,
      "first_week": "2026-01-05",
      "person": {"id": 7, "name": "Ada", "initials": "AL", "kind": "human"},
      "company": {"id": 2, "name": "Tovra"},
      "completed": [],
      "moved_forward": [{"id": 7, "identifier": "KV-7", "title": "Wire the feed",
                         "project": {"id": 3, "name": "Kestrel Vista", "key": "KV", "route_colour": "purple"},
                         "stage": {"id": 503, "name": "Review", "category": "review", "position": 0},
                         "moved_on": "2026-06-11"}],
      "credits": {"people": [{"id": 8, "name": "Grace", "initials": "GH", "kind": "human"},
                             {"id": 9, "name": "Lin", "initials": "LW", "kind": "human"}],
                  "reviewed": false, "approved": false, "answered": true},
      "reviewed_for_others": 2
    })");
    const WeekSignContent content(week, true, copy);
    EXPECT_EQ(content.name, "Ada");
    EXPECT_EQ(content.company, "Tovra");
    EXPECT_EQ(content.rows, (std::vector<WeekSignContent::Row>{{7, RouteColour::purple, "KV-7", "Wire the feed", "Review"}}));
    // The move on 11 June falls on Thursday, the fourth stop.
    EXPECT_EQ(content.stops.at(3).caption, "1 moved");
    EXPECT_EQ(content.credit, "With Grace and Lin, who answered.");
    EXPECT_EQ(content.reviewed, "Reviewed two Tasks for others.");
}

} // namespace
} // namespace kestrove::test
