/*
 * Checks the functions that turn a brief and its surroundings into what the page says, without
 * making a widget. Most tests start from quietBrief, change one thing, pass it through briefInputs
 * to dailyBriefPage and compare the sentences, sections and flags that come back. The rest cover
 * the arrival: whether an appearance plays it, which brief brings counts to it and which frame it
 * shows at a given time. The instants are fixed, so the results do not depend on the machine's
 * clock.
 */
#include "Kestrove/Brief/DailyBriefModel.h"

#include "KestroveKit/Design/MorningArrivalRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::BriefPageState;
using app::BriefSection;
using app::NumberedBriefSection;

// The parse result is dereferenced unchecked, so the text must be a valid ISO 8601 instant.
platform::Instant briefModelAt(std::string_view text)
{
    return *platform::parseISO8601(text);
}

InboxItem briefModelItem(std::string key)
{
    InboxItem item;
    item.key = std::move(key);
    return item;
}

// Thursday 5 March 2026, 06:30 UTC, covering the time since Wednesday 09:05.
DailyBrief quietBrief()
{
    DailyBrief brief;
    brief.generatedAt = briefModelAt("2026-03-05T06:30:00Z");
    brief.since = briefModelAt("2026-03-04T09:05:00Z");
    return brief;
}

// The clock stands at 07:00 UTC, half an hour after quietBrief was made and on the same day.
// Locale, time reference, settings and company keep their defaults; a test that is about one of
// them sets it on the returned inputs.
app::DailyBriefInputs briefInputs(std::optional<DailyBrief> brief)
{
    app::DailyBriefInputs inputs;
    inputs.brief = std::move(brief);
    inputs.now = briefModelAt("2026-03-05T07:00:00Z");
    return inputs;
}

TEST(DailyBriefModel, TheStateFollowsTheStore)
{
    EXPECT_EQ(app::briefPageState(false, false), BriefPageState::loading);
    EXPECT_EQ(app::briefPageState(false, true), BriefPageState::unavailable);
    // Both flags can be true at once, when a brief is held and the server has since said it has
    // none; the held brief is still shown.
    EXPECT_EQ(app::briefPageState(true, true), BriefPageState::brief) << "a brief held wins";

    const auto loading = app::dailyBriefPage(briefInputs(std::nullopt));
    EXPECT_EQ(loading.title, "Daily brief");
    EXPECT_EQ(loading.statement, "Loading the brief.");
    EXPECT_FALSE(loading.note) << "the clock alone";
    EXPECT_TRUE(loading.followsArrival);
    EXPECT_FALSE(loading.endText);
    EXPECT_FALSE(loading.legend);
    EXPECT_FALSE(loading.weekSign);

    auto inputs = briefInputs(std::nullopt);
    inputs.briefUnavailable = true;
    // With en_GB the date is written "Thu, 5 Mar", with a comma. The brief's own note in the tests
    // below leaves the locale at its default and reads "Thu 5 Mar".
    inputs.locale = "en_GB";
    const auto unavailable = app::dailyBriefPage(inputs);
    EXPECT_EQ(unavailable.title, "This server has no brief yet.");
    EXPECT_EQ(unavailable.statement, "It arrives with the next Kestrove update.");
    EXPECT_EQ(unavailable.note, "Thu, 5 Mar \u00B7 Server update needed") << "in the user's locale";
    EXPECT_FALSE(unavailable.followsArrival);
    EXPECT_TRUE(unavailable.legend);
    EXPECT_FALSE(unavailable.weekSign);
    EXPECT_EQ(unavailable.endText, "Until then, the Dashboard shows where work stands.");
    EXPECT_TRUE(unavailable.dashboardButton);
    EXPECT_FALSE(unavailable.settingsLink);
    EXPECT_EQ(unavailable.movementBottom, 44);
}

TEST(DailyBriefModel, AnEmptyBriefShowsTheLegendAndNoNumbers)
{
    const auto page = app::dailyBriefPage(briefInputs(quietBrief()));
    EXPECT_EQ(page.state, BriefPageState::brief);
    EXPECT_EQ(page.title, "Nothing moved since yesterday.");
    EXPECT_EQ(page.statement, "Nothing waits on you. Nothing is stuck.");
    EXPECT_EQ(page.note, "Thu 5 Mar \u00B7 since you last looked, Wed 09:05");
    EXPECT_TRUE(page.sections.empty());
    EXPECT_TRUE(page.legend);
    EXPECT_TRUE(page.weekSign);
    EXPECT_EQ(page.endText, "That is everything since Wed 09:05.");
    EXPECT_FALSE(page.settingsLink) << "settings not loaded";
    EXPECT_FALSE(page.dashboardButton);
    EXPECT_EQ(page.movementBottom, 40);
}

TEST(DailyBriefModel, SectionsKeepTheirOrderAndAreNumberedFromOne)
{
    BriefStuckItem stuck;
    stuck.key = "stuck-1";
    BriefNextItem next;
    BriefDueItem due;

    // The numbers run over the sections that are shown, not over fixed places: next is 1 when it
    // stands alone, 2 after stuck and 5 when all are there.
    struct Case {
        const char* name;
        std::function<void(DailyBrief&)> fill;
        std::vector<NumberedBriefSection> sections;
    } cases[] = {
        {"stuck and next only", [&](DailyBrief& b) { b.stuck = {stuck}; b.next = {next}; },
         {{1, BriefSection::stuck}, {2, BriefSection::next}}},
        {"a due list the server left out", [&](DailyBrief& b) { b.due.reset(); b.next = {next}; },
         {{1, BriefSection::next}}},
        {"an empty due list", [&](DailyBrief& b) { b.due = std::vector<BriefDueItem>{}; }, {}},
        {"everything", [&](DailyBrief& b) {
             // Moved and waiting appear by their counts, though no mover, decision or batch is
             // listed here. Due, stuck and next appear by whether their list holds an item, so the
             // default-made items are enough.
             b.moved.count = 2;
             b.waiting.count = 1;
             b.due = std::vector<BriefDueItem>{due};
             b.stuck = {stuck};
             b.next = {next};
         },
         {{1, BriefSection::moved}, {2, BriefSection::waiting}, {3, BriefSection::due}, {4, BriefSection::stuck},
          {5, BriefSection::next}}},
        {"waiting counted though no item is listed", [&](DailyBrief& b) { b.waiting.count = 3; },
         {{1, BriefSection::waiting}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto brief = quietBrief();
        c.fill(brief);
        const auto page = app::dailyBriefPage(briefInputs(brief));
        EXPECT_EQ(page.sections, c.sections);
        // The legend stands in for the sections: it shows exactly when there are none.
        EXPECT_EQ(page.legend, c.sections.empty());
    }
}

TEST(DailyBriefModel, TheSignsSentences)
{
    // The start of the period is named by its distance from the brief's day, Thursday 5 March:
    // 05:10 the same day gives the time, the day before "yesterday", 3 March "Tuesday" and 20
    // February its date. Small counts are written as words, while 10 and 12 stay digits. Any
    // decision takes the place of the waiting count, so two decisions among seven items read "Two
    // decisions wait on you."
    struct Case {
        const char* name;
        std::int64_t moved;
        std::size_t decisions;
        std::int64_t waiting;
        std::size_t stuck;
        const char* since;
        std::string title;
        std::string statement;
    } cases[] = {
        {"one of each", 1, 1, 1, 1, "2026-03-05T05:10:00Z", "One Task moved since 05:10.",
         "One decision waits on you. One is stuck."},
        {"decisions counted before items", 3, 2, 7, 2, "2026-03-03T09:00:00Z", "Three Tasks moved since Tuesday.",
         "Two decisions wait on you. Two are stuck."},
        {"items without decisions", 12, 0, 4, 0, "2026-02-20T09:00:00Z", "12 Tasks moved since 20 Feb.",
         "Four items wait on you. Nothing is stuck."},
        {"one item", 0, 0, 1, 10, "2026-03-04T23:00:00Z", "Nothing moved since yesterday.",
         "One item waits on you. 10 are stuck."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto brief = quietBrief();
        brief.since = briefModelAt(c.since);
        brief.moved.count = c.moved;
        brief.waiting.count = c.waiting;
        for (std::size_t i = 0; i < c.decisions; ++i) brief.waiting.decisions.push_back(briefModelItem("d" + std::to_string(i)));
        // Default-made items will do, as the sentence needs only how many are stuck.
        brief.stuck.resize(c.stuck);
        const auto page = app::dailyBriefPage(briefInputs(brief));
        EXPECT_EQ(page.title, c.title);
        EXPECT_EQ(page.statement, c.statement);
    }

    // The time reference's calendar writes the times: 23:30 UTC is already Friday in Tokyo.
    auto brief = quietBrief();
    brief.generatedAt = briefModelAt("2026-03-05T23:30:00Z");
    // 21:15 UTC is 06:15 on Friday in Tokyo, the same local day as the brief, so the title gives
    // the time and not "yesterday". The clock in the inputs still stands at 07:00 UTC, which is
    // Thursday there, so the note's "Fri 6 Mar" comes from the time the brief was made.
    brief.since = briefModelAt("2026-03-05T21:15:00Z");
    auto inputs = briefInputs(brief);
    inputs.reference = *platform::Calendar::zone("Asia/Tokyo");
    const auto tokyo = app::dailyBriefPage(inputs);
    EXPECT_EQ(tokyo.title, "Nothing moved since 06:15.");
    EXPECT_EQ(tokyo.note, "Fri 6 Mar \u00B7 since you last looked, Fri 06:15");
    EXPECT_EQ(tokyo.endText, "That is everything since Fri 06:15.");
}

TEST(DailyBriefModel, TheNextBriefSentenceOnlyWhenItWillBeEmailed)
{
    BriefSettings on;
    on.email = true;
    on.quiet = BriefQuietDay::short_;
    on.nextAt = briefModelAt("2026-03-06T07:30:00Z");
    // The company has three answers. Only an explicit false drops the sentence; an unset value
    // reads like true, and so does having no company at all.
    CompanyRef optedOut;
    optedOut.briefEmail = false;
    CompanyRef optedIn;
    optedIn.briefEmail = true;
    CompanyRef unsaid;

    const std::string everything = "That is everything since Wed 09:05.";
    // Days are counted from Thursday 5 March. The 6th is "tomorrow", the 9th, four days on, is "on
    // Monday", and the 12th, a full seven days on, takes its date, because "Thursday" would be the
    // brief's own weekday. A time already past is clamped to "today".
    struct Case {
        const char* name;
        std::function<void(BriefSettings&)> change;
        std::optional<CompanyRef> company;
        std::string end;
    } cases[] = {
        {"tomorrow", [](BriefSettings&) {}, std::nullopt,
         everything + " The next brief is ready at 07:30 tomorrow, here and by email."},
        {"company says yes", [](BriefSettings&) {}, optedIn,
         everything + " The next brief is ready at 07:30 tomorrow, here and by email."},
        {"company says nothing", [](BriefSettings&) {}, unsaid,
         everything + " The next brief is ready at 07:30 tomorrow, here and by email."},
        {"company turned the e-mail off", [](BriefSettings&) {}, optedOut, everything},
        {"e-mail off", [](BriefSettings& s) { s.email = false; }, std::nullopt, everything},
        {"no next time", [](BriefSettings& s) { s.nextAt.reset(); }, std::nullopt, everything},
        {"quiet days send nothing",
         [](BriefSettings& s) { s.quiet = BriefQuietDay::nothing; }, std::nullopt,
         everything + " The next brief is ready at 07:30 tomorrow, here and by email when there is something to tell."},
        {"a past next time still reads today",
         [](BriefSettings& s) { s.nextAt = briefModelAt("2026-03-02T07:30:00Z"); }, std::nullopt,
         everything + " The next brief is ready at 07:30 today, here and by email."},
        {"within the week", [](BriefSettings& s) { s.nextAt = briefModelAt("2026-03-09T07:30:00Z"); }, std::nullopt,
         everything + " The next brief is ready at 07:30 on Monday, here and by email."},
        {"a week on", [](BriefSettings& s) { s.nextAt = briefModelAt("2026-03-12T07:30:00Z"); }, std::nullopt,
         everything + " The next brief is ready at 07:30 on 12 Mar, here and by email."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so no change reaches the next case.
        auto settings = on;
        c.change(settings);
        auto inputs = briefInputs(quietBrief());
        inputs.settings = settings;
        inputs.company = c.company;
        const auto page = app::dailyBriefPage(inputs);
        EXPECT_EQ(page.endText, c.end);
        EXPECT_TRUE(page.settingsLink) << "loaded settings always offer the link";
    }
}

TEST(DailyBriefModel, WhatAnAppearanceDoes)
{
    const std::optional<std::string> day = "2026-03-05";
    // A day that is not due, or that a sheet covers, gives the empty appearance, which carries no
    // day to mark. Reduce Motion and missing split-flap motion give the same result as each other:
    // the day is carried as in the plain case, but the last two flags swap, so the page fades in
    // and no arrival plays.
    struct Case {
        const char* name;
        std::optional<std::string> due;
        bool sheet;
        bool reduceMotion;
        bool flapMotion;
        app::BriefAppearance appearance;
    } cases[] = {
        {"not due", std::nullopt, false, false, true, {}},
        {"not due under Reduce Motion", std::nullopt, false, true, true, {}},
        {"due under a sheet stays due", day, true, false, true, {}},
        {"due", day, false, false, true, {true, day, false, true}},
        {"due under Reduce Motion fades in", day, false, true, true, {true, day, true, false}},
        {"due without split-flap motion fades in", day, false, false, false, {true, day, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::briefAppearance(c.due, c.sheet, c.reduceMotion, c.flapMotion), c.appearance);
    }
}

TEST(DailyBriefModel, OnlyANewerBriefBringsCountsToTheArrival)
{
    auto brief = quietBrief();
    brief.moved.stageCounts = {4, 0, 2, 3, 9};
    const std::vector<std::int64_t> counts{4, 0, 2, 3, 9};
    EXPECT_EQ(app::briefArrivalCounts(std::nullopt, brief), counts) << "none held before";
    EXPECT_EQ(app::briefArrivalCounts(brief.generatedAt - 1h, brief), counts);
    // The comparison is strict: a brief made at the very instant of the held one brings no counts,
    // although its counts are there to read.
    EXPECT_EQ(app::briefArrivalCounts(brief.generatedAt, brief), std::nullopt) << "the same brief again";
    EXPECT_EQ(app::briefArrivalCounts(brief.generatedAt, std::nullopt), std::nullopt) << "no brief came";
    EXPECT_EQ(app::briefArrivalCounts(std::nullopt, std::nullopt), std::nullopt);
}

TEST(DailyBriefModel, FramesOnlyWhileTheRunPlays)
{
    // The run is handed its times and reads no clock, so each instant here is an offset from the
    // opening.
    const auto opened = briefModelAt("2026-03-05T07:00:00Z");
    MorningArrival arrival;
    arrival.stops = MorningArrival::makeStops({1, 0, 2, 0, 5}, 7);
    MorningArrivalRun run;
    EXPECT_FALSE(app::briefArrivalFrame(run, arrival, opened)) << "idle";
    run.open(opened);
    const auto waiting = app::briefArrivalFrame(run, arrival, opened + 100ms);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(*waiting, MorningArrival::frame(arrival.stops, std::nullopt, 0.1));
    // The frame takes two ages in seconds. Until the departure the first is empty and only the 0.1
    // s since the opening counts. Asked at 500 ms after leaving at 300 ms, it takes 0.2 s since
    // the departure and 0.5 s since the opening.
    run.depart(opened + 300ms);
    const auto moving = app::briefArrivalFrame(run, arrival, opened + 500ms);
    ASSERT_TRUE(moving);
    EXPECT_EQ(*moving, MorningArrival::frame(arrival.stops, 0.2, 0.5));
    run.finish();
    EXPECT_FALSE(app::briefArrivalFrame(run, arrival, opened + 600ms)) << "over";
}

} // namespace
} // namespace kestrove::test
