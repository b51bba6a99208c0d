/*
 * Pins down what a project's timeline page shows by feeding small in-memory timelines to free
 * functions and comparing the results with literal texts, ids and counts. The inputs come from the
 * fixture builders, often with a count, client or coming-next list set afterwards. Most tests walk
 * a table of cases and name the failing row through a scoped trace. Clock readings are passed in
 * as fixed instants around 5 March 2026, so expected words such as "Yesterday" do not depend on
 * the day of the run.
 */
#include "Kestrove/ProjectPages/ProjectTimelineModel.h"

#include "Platform/Calendar.h"
#include "tests/KestroveKit/Records/TimelineFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::TimelineFilters;
using Status = TimelineEntry::Status;
using Filter = TimelineStatusFilter;

const auto utc = platform::Calendar::utc();

// Without a personId the item belongs to nobody, so it shows for everyone but drops out once the
// strip is narrowed to one person.
ComingNextItem comingItem(std::int64_t taskId, ComingNextItem::Stage stage, std::optional<std::int64_t> personId)
{
    ComingNextItem item;
    item.taskId = taskId;
    item.title = "Task " + std::to_string(taskId);
    item.stage = stage;
    if (personId) item.person = Person{*personId, "Person", "P", ActorKind::human};
    return item;
}

TEST(ProjectTimelineModel, StateAndTheChoicesALoadPutsBack)
{
    // Person 5 is credited on both timelines, and they differ in status alone. An entry built
    // without a status counts as shipped.
    const auto inReview = timelineOf({{.taskId = 1, .status = Status::inReview, .credited = {{5}}}});
    const auto shippedOnly = timelineOf({{.taskId = 1, .credited = {{5}}}});
    EXPECT_EQ(app::timelinePageState(nullptr, false), app::TimelinePageState::loading);
    EXPECT_EQ(app::timelinePageState(nullptr, true), app::TimelinePageState::failed);
    // A held timeline outranks the failure flag, so a failed reload keeps the old content on
    // screen instead of swapping it for the error state.
    EXPECT_EQ(app::timelinePageState(&inReview, true), app::TimelinePageState::loaded);
    EXPECT_TRUE(app::timelineLoadFailed(false, nullptr));
    EXPECT_FALSE(app::timelineLoadFailed(false, &inReview)) << "a held timeline still shows";
    EXPECT_FALSE(app::timelineLoadFailed(true, nullptr));

    struct Case {
        const char* name;
        const ProjectTimeline* held;
        TimelineFilters before;
        TimelineFilters after;
    };
    // Person and status are judged separately: one that no longer fits is reset while the other
    // survives. On shippedOnly, {5, shipped} becomes {5, everything}, because 5 is still credited
    // but nothing is in review for a status filter to separate.
    const Case cases[] = {
        {"fitting choices stay", &inReview, {5, Filter::inReview}, {5, Filter::inReview}},
        {"an uncredited person goes", &inReview, {6, Filter::everything}, {std::nullopt, Filter::everything}},
        {"shipped without anything in review goes too", &shippedOnly, {5, Filter::shipped}, {5, Filter::everything}},
        {"nothing held resets both", nullptr, {5, Filter::inReview}, {std::nullopt, Filter::everything}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::choicesAfterLoad(c.held, c.before), c.after);
    }
}

TEST(ProjectTimelineModel, ComingNextNarrowsToThePersonAndRaisesCountsOnlyForEveryone)
{
    using Stage = ComingNextItem::Stage;
    auto timeline = timelineOf({{.taskId = 1}});
    // The counts are set above what comingNext lists (one in review, two in progress), so a result
    // of 3 and 4 can come only from these floors and not from counting items.
    timeline.inReviewCount = 3;
    timeline.inProgressCount = 4;
    timeline.comingNext = {comingItem(10, Stage::review, 5), comingItem(11, Stage::inProgress, 6),
                           comingItem(12, Stage::inProgress, std::nullopt)};
    // The copy keeps inReviewCount at 3 but lists nothing in review. The strip must then report 0
    // in review, while its single in-progress item is still raised to 4.
    auto noReviewItem = timeline;
    noReviewItem.comingNext = {comingItem(11, Stage::inProgress, 6)};

    struct Case {
        const char* name;
        const ProjectTimeline* timeline;
        std::optional<std::int64_t> person;
        std::optional<ProjectRole> role;
        std::vector<std::int64_t> items;
        std::int64_t inReview, inProgress;
        bool opens;
    };
    // The floors cover the whole project, so they would overstate one person's share: for person 6
    // the strip counts just item 11, giving 0 and 1 rather than 3 and 4. The role changes whether
    // Tasks open, not which items or counts appear.
    const Case cases[] = {
        {"everyone: the floors raise the counts", &timeline, std::nullopt, ProjectRole::member, {10, 11, 12}, 3, 4, true},
        {"no review item: no review floor", &noReviewItem, std::nullopt, ProjectRole::lead, {11}, 0, 4, true},
        {"one person: only theirs, no floors", &timeline, 6, ProjectRole::member, {11}, 0, 1, true},
        {"a guest opens no Task", &timeline, std::nullopt, ProjectRole::guest, {10, 11, 12}, 3, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto strip = app::comingNextStrip(*c.timeline, c.person, c.role);
        // Must be an assertion that stops the test, since the lines below dereference the strip.
        ASSERT_TRUE(strip);
        std::vector<std::int64_t> ids;
        for (const auto& item : strip->items) ids.push_back(item.taskId);
        EXPECT_EQ(ids, c.items);
        EXPECT_EQ(strip->inReview, c.inReview);
        EXPECT_EQ(strip->inProgress, c.inProgress);
        EXPECT_EQ(strip->opensTasks, c.opens);
    }
    // The project-wide counts are still 3 and 4 here, yet they do not bring up a strip for a
    // person with no items.
    EXPECT_FALSE(app::comingNextStrip(timeline, 99, ProjectRole::member)) << "nothing of theirs: no strip";
}

TEST(ProjectTimelineModel, AListTheFiltersEmptiedSaysWhyAndTheFootOffersEarlier)
{
    // The read mark of 1 March 12:00 falls between the two completions, so Task 1 is new and Task
    // 2 is not. The last argument, "c1", is what makes the foot offer earlier entries further
    // down.
    const auto timeline = timelineOf({{.taskId = 1, .completedAt = "2026-03-02T09:00:00Z", .credited = {{5}}},
                                      {.taskId = 2, .completedAt = "2026-03-01T09:00:00Z", .status = Status::sentBack}},
                                     "2026-03-01T12:00:00Z", "c1");
    struct Case {
        const char* name;
        TimelineFilters filters;
        std::optional<std::string> title;
        std::vector<std::string> ids;
    };
    // The marker section survives filtering, so a list without entries still holds one section,
    // and the message cannot depend on the list being empty. In the day id, 1772409600 is midnight
    // UTC on 2 March 2026, and "-new" puts that day above the marker. The sent-back entry of 1
    // March is dropped by the shipped filter.
    const Case cases[] = {
        {"in review: the message above the marker", {std::nullopt, Filter::inReview}, "Nothing in Review", {"marker"}},
        {"shipped keeps its day", {std::nullopt, Filter::shipped}, std::nullopt, {"day-1772409600-new", "marker"}},
        {"a person credited nowhere: no message", {7, Filter::everything}, std::nullopt, {"marker"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sections = timeline.sections(utc, c.filters.person, c.filters.status);
        std::vector<std::string> ids;
        for (const auto& section : sections) ids.push_back(section.id());
        EXPECT_EQ(ids, c.ids);
        // The message is given the filtered sections and the status but not the person, which is
        // why filtering by person 7 alone yields none.
        const auto message = app::timelineListMessage(sections, c.filters.status);
        // Comparing optionals checks both that a message is present or absent and that its title
        // is right.
        EXPECT_EQ(message ? std::optional(message->title) : std::nullopt, c.title);
    }
    EXPECT_EQ(app::timelineListMessage({}, Filter::shipped),
              (app::TimelineListMessage{"Nothing shipped yet", "No work shown here has reached Complete."}));

    EXPECT_EQ(app::timelineFootEnd(timeline, false), app::TimelineFootEnd::earlier);
    // A load in progress takes precedence over the offer of earlier entries.
    EXPECT_EQ(app::timelineFootEnd(timeline, true), app::TimelineFootEnd::spinner);
    EXPECT_EQ(app::timelineFootEnd(timelineOf({{.taskId = 1}}), false), app::TimelineFootEnd::nothing);

    // The client goes on a copy, so the original can still show that a timeline without one has no
    // sharing details.
    auto shared = timeline;
    shared.client = TimelineClient{"Harbour Air", "Gate displays", std::nullopt};
    EXPECT_EQ(app::timelineSharing(17, shared), (app::TimelineSharing{17, *shared.client}));
    EXPECT_FALSE(app::timelineSharing(17, timeline));
}

TEST(ProjectTimelineModel, SummaryLineCountsWhatIsNew)
{
    const auto now = instantOf("2026-03-05T10:00:00Z");
    // There is no read mark here. newCount includes work in review, so 3 less 1 gives two newly
    // shipped, while three shipped entries are held. The summary must take the larger number,
    // three.
    auto neverRead = timelineOf({{.taskId = 1}, {.taskId = 2}, {.taskId = 3},
                                 {.taskId = 4, .status = Status::inReview}, {.taskId = 5, .status = Status::inReview}});
    neverRead.newCount = 3;
    neverRead.newInReviewCount = 1;
    // One entry is held but two are new, so the expected "Two" proves the number comes from the
    // counts and not from the entries. Taking 2 in review from 2 new leaves nothing shipped to
    // mention. The read mark, 3 March, is a Tuesday.
    auto onlyReview = timelineOf({{.taskId = 1, .status = Status::inReview}}, "2026-03-03T10:00:00Z");
    onlyReview.newCount = 2;
    onlyReview.newInReviewCount = 2;
    const auto nothingNew = timelineOf({{.taskId = 1}}, "2026-03-04T09:00:00Z");

    struct Case {
        const char* name;
        const ProjectTimeline* timeline;
        std::string line;
    };
    const Case cases[] = {
        {"not loaded", nullptr, ""},
        {"never read: the larger count", &neverRead, "Three things shipped."},
        {"only in review", &onlyReview, "Two in review since Tuesday."},
        {"nothing new", &nothingNew, "Nothing new since yesterday."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::timelineSummary(c.timeline, now, TimeReference::zulu, "en_US"), c.line);
    }
}

TEST(ProjectTimelineModel, DayGroupMarkerAndEmptyStateTexts)
{
    const auto now = instantOf("2026-03-05T10:00:00Z");
    TimelineDay day;
    day.day = instantOf("2026-03-04T00:00:00Z");
    // Small fixes sit in their own list and are counted apart, so the sentence reads two shipped,
    // one in review and three small rather than five shipped.
    day.entries = {entryOf({.taskId = 1}), entryOf({.taskId = 2}), entryOf({.taskId = 3, .status = Status::inReview})};
    day.small = {entryOf({.taskId = 4, .small = true}), entryOf({.taskId = 5, .small = true}),
                 entryOf({.taskId = 6, .small = true})};
    EXPECT_EQ(app::dayGroupTexts(day, now, utc),
              (app::DayGroupTexts{"Wed 4 Mar", "Yesterday",
                                  "Two things shipped, one in review, and three small fixes."}));
    // A day with both lists empty gives an empty string, not a sentence with zeros.
    EXPECT_EQ(app::dayGroupTexts(TimelineDay{day.day, {}, {}, false}, now, utc).counts, "") << "no placeholder";

    const auto readAt = instantOf("2026-03-05T09:05:00Z");
    struct Case {
        TimelineMarker marker;
        app::MarkerRowTexts texts;
    };
    // The day word follows its place in the sentence: "Today" when it opens one, "today" inside
    // one. The promise that everything above is new appears just for newAbove, as with
    // noneShownAbove there is nothing above to point at.
    const Case cases[] = {
        {TimelineMarker::newAbove, {"You read up to here", "Today at 09:05Z. Everything above is new to you."}},
        {TimelineMarker::noneShownAbove, {"You read up to here", "Today at 09:05Z."}},
        {TimelineMarker::upToDate, {"You are up to date", "Nothing has finished since you looked today at 09:05Z."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::markerRowTexts(c.marker, readAt, now, utc, TimeReference::zulu, "en_US"), c.texts);

    // The steps build on one another. A review count of 1 with no coming-next item earns a note,
    // and adding the item silences it although the count stays at 1, so the same fact is not told
    // twice.
    auto empty = timelineOf({});
    empty.inReviewCount = 1;
    EXPECT_EQ(app::timelineEmptyNote(empty), "One Task waits in Review.");
    empty.comingNext = {comingItem(10, ComingNextItem::Stage::review, std::nullopt)};
    EXPECT_EQ(app::timelineEmptyNote(empty), std::nullopt) << "the strip says it already";
    EXPECT_EQ(app::timelineEmptyNote(timelineOf({})), std::nullopt);
}

TEST(ProjectTimelineModel, ControlsShowWhatCanBeChosenAndKeepAnActiveFilterClearable)
{
    // Person 6 is credited on both entries but must appear once in the person menu.
    const auto withReview =
        timelineOf({{.taskId = 1, .status = Status::inReview, .credited = {{5, 6}}}, {.taskId = 2, .credited = {{6}}}});
    const auto shippedOnly = timelineOf({{.taskId = 1, .credited = {{5}}}});
    const auto noEntries = timelineOf({});

    struct Case {
        const char* name;
        const ProjectTimeline* page;
        std::optional<ProjectRole> role;
        TimelineFilters choices;
        bool shown;
        std::optional<std::string> statusLabel;
        std::optional<std::string> personLabel;
    };
    // The status menu appears when something is in review or when a status filter is already
    // active. Without the second condition, a user on shippedOnly with the shipped filter set
    // would have no menu to clear it with. A guest gets no person menu even though people are
    // credited.
    const Case cases[] = {
        {"no page", nullptr, ProjectRole::member, {}, false, std::nullopt, std::nullopt},
        {"a page without entries", &noEntries, ProjectRole::member, {}, false, std::nullopt, std::nullopt},
        {"nothing in review: no status menu", &shippedOnly, ProjectRole::member, {}, true, std::nullopt, "Everyone"},
        {"an active filter stays clearable", &shippedOnly, ProjectRole::member, {std::nullopt, Filter::shipped}, true,
         "Shipped", "Everyone"},
        {"a chosen person names the menu", &withReview, ProjectRole::lead, {6, Filter::inReview}, true, "In review",
         "Person 6"},
        {"an uncredited person falls back", &withReview, ProjectRole::lead, {9, Filter::everything}, true, "Everything",
         "Everyone"},
        {"a guest has no person menu", &withReview, ProjectRole::guest, {}, true, "Everything", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = app::timelineControlsModel(c.page, c.role, c.choices);
        EXPECT_EQ(model.shown, c.shown);
        EXPECT_EQ(model.status ? std::optional(model.status->label) : std::nullopt, c.statusLabel);
        EXPECT_EQ(model.person ? std::optional(model.person->label) : std::nullopt, c.personLabel);
    }

    // Person 9 is credited nowhere, so the label falls back to "Everyone", yet that item stays
    // unticked because a person is still chosen. The status symbol follows the choice: "eye" for
    // in review, "checklist" for everything.
    const auto model = app::timelineControlsModel(&withReview, ProjectRole::member, {9, Filter::inReview});
    EXPECT_EQ(model.status->symbol, "eye");
    EXPECT_EQ(model.status->items,
              (std::vector<app::TimelineStatusItem>{{Filter::everything, "Everything", false},
                                                    {Filter::inReview, "In review", true},
                                                    {Filter::shipped, "Shipped", false}}));
    EXPECT_EQ(model.person->items, (std::vector<app::TimelinePersonItem>{{std::nullopt, "Everyone", false},
                                                                          {5, "Person 5", false},
                                                                          {6, "Person 6", false}}))
        << "an uncredited choice ticks nothing";
    EXPECT_EQ(app::timelineControlsModel(&withReview, ProjectRole::member, {}).status->symbol, "checklist");
}

TEST(ProjectTimelineModel, LongNamesAreCutForTheMenuLabel)
{
    // A label holds at most 22 characters, so a longer name keeps 21 and gains an ellipsis. In the
    // third name those 21 end in two blanks, which are trimmed to leave 19. The last name counts
    // characters as a reader sees them: the emoji is three code points but one character, and
    // counting code points would cut the name two letters earlier.
    const std::pair<const char*, const char*> cases[] = {
        {"Marguerite Okonkwo-Bell", "Marguerite Okonkwo-Be\u2026"},  // 23 characters
        {"Marguerite Okonkwo Bel", "Marguerite Okonkwo Bel"},        // 22: whole
        {"Anneliese Marchetti   Ross", "Anneliese Marchetti\u2026"}, // blanks before the cut go
        {"Zo\u00EB \U0001F469\u200D\U0001F4BB Aberdeen-Fitzroy-Smith", "Zo\u00EB \U0001F469\u200D\U0001F4BB Aberdeen-Fitzro\u2026"},
    };
    for (const auto& [name, label] : cases) EXPECT_EQ(app::personMenuLabel(name), label) << name;
}

TEST(ProjectTimelineModel, CopyTextHeadsEachDayOnceAndLeavesTheMarkerOut)
{
    // The read mark of 3 March places the marker between the two days, so any trace of it would
    // show up in the copied text.
    const auto page = timelineOf({{.taskId = 1, .completedAt = "2026-03-04T09:00:00Z", .credited = {{5}}},
                                  {.taskId = 2, .completedAt = "2026-03-04T08:00:00Z", .credited = {{6}}},
                                  {.taskId = 3, .completedAt = "2026-03-02T09:00:00Z", .credited = {{5}}},
                                  {.taskId = 4, .completedAt = "2026-03-02T08:00:00Z", .small = true, .credited = {{5}}}},
                                 "2026-03-03T00:00:00Z");
    // Entry 2 is credited to person 6 and drops out, while its day keeps a heading for Entry 1.
    // Entry 4 is small, so it goes under a counted line as a list item instead of standing as its
    // own paragraph.
    EXPECT_EQ(app::timelineCopyText(page, utc, {5, Filter::everything}),
              "Wednesday 4 March 2026\n\nEntry 1\n\nMonday 2 March 2026\n\nEntry 3\n\nOne small fix:\n- Entry 4");
    // With no matching entry the day headings vanish too, leaving a truly empty string.
    EXPECT_EQ(app::timelineCopyText(page, utc, {std::nullopt, Filter::inReview}), "") << "nothing to copy";
}

} // namespace
} // namespace kestrove::test
