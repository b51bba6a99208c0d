#include "Kestrove/ProjectPages/ProjectKnowledgeModel.h"

#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "tests/Kestrove/Knowledge/KnowledgeTestRecords.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove::test {
namespace {

using app::KnowledgePageLayout;
using app::KnowledgeSearchBody;

KnowledgeItem citing(std::int64_t id, KnowledgeItemStatus status, std::vector<std::int64_t> sourceIds)
{
    auto item = knowledgeTestItem(id, "D-" + std::to_string(id), status);
    for (const auto sourceId : sourceIds) item.citations.push_back(knowledgeTestCitation("S", sourceId, "Source"));
    return item;
}

std::vector<std::int64_t> ids(const std::vector<KnowledgeItem>& items)
{
    std::vector<std::int64_t> found;
    for (const auto& item : items) found.push_back(item.id);
    return found;
}

std::vector<std::int64_t> ids(const std::vector<KnowledgeSource>& sources)
{
    std::vector<std::int64_t> found;
    for (const auto& source : sources) found.push_back(source.id);
    return found;
}

TEST(ProjectKnowledgeModel, ItemsFallIntoTheirSectionsInTheStoresOrderAndCountInTheHeadline)
{
    const std::vector<KnowledgeItem> items{citing(1, KnowledgeItemStatus::accepted, {}), citing(2, KnowledgeItemStatus::open, {}),
                                           citing(3, KnowledgeItemStatus::unknown, {}),  citing(4, KnowledgeItemStatus::proposed, {}),
                                           citing(5, KnowledgeItemStatus::rejected, {}), citing(6, KnowledgeItemStatus::accepted, {}),
                                           citing(7, KnowledgeItemStatus::superseded, {}), citing(8, KnowledgeItemStatus::open, {}),
                                           citing(9, KnowledgeItemStatus::resolved, {}), citing(10, KnowledgeItemStatus::accepted, {})};
    const auto lists = app::knowledgeRecordLists(items);
    EXPECT_EQ(ids(lists.agreed), (std::vector<std::int64_t>{1, 6, 10}));
    EXPECT_EQ(ids(lists.open), (std::vector<std::int64_t>{2, 8}));
    EXPECT_EQ(ids(lists.proposals), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(ids(lists.closed), (std::vector<std::int64_t>{5, 7, 9}));
    EXPECT_EQ(app::knowledgeHeadline(lists), (app::KnowledgeHeadline{"3 things agreed.", " 2 still open."}));

    struct Case {
        std::vector<KnowledgeItem> items;
        app::KnowledgeHeadline headline;
    };
    const std::vector<Case> cases{
        {{}, {"0 things agreed.", std::nullopt}},
        {{citing(1, KnowledgeItemStatus::accepted, {}), citing(2, KnowledgeItemStatus::proposed, {})}, {"1 thing agreed.", std::nullopt}},
        {{citing(2, KnowledgeItemStatus::open, {})}, {"0 things agreed.", " 1 still open."}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(app::knowledgeHeadline(app::knowledgeRecordLists(test.items)), test.headline);
}

TEST(ProjectKnowledgeModel, WhatTheStoreHoldsShowsAtOnceAndNothingFoundOnlyAfterTheLoad)
{
    struct Case {
        bool loaded;
        std::size_t items;
        std::size_t sources;
        KnowledgePageLayout layout;
    };
    const std::vector<Case> cases{
        {false, 0, 0, KnowledgePageLayout::progress}, {true, 0, 0, KnowledgePageLayout::empty},
        {false, 2, 0, KnowledgePageLayout::columns},  {false, 0, 1, KnowledgePageLayout::columns},
        {true, 0, 3, KnowledgePageLayout::columns},   {true, 4, 0, KnowledgePageLayout::columns},
    };
    for (const auto& test : cases)
        EXPECT_EQ(app::knowledgePageLayout(test.loaded, test.items, test.sources), test.layout)
            << test.loaded << " " << test.items << " " << test.sources;
}

TEST(ProjectKnowledgeModel, AQuestionIsAnswerableByLeadsAndByTheOwnerOfItsTaskOrDeliverable)
{
    ProjectDetail project;
    project.id = 7;
    Deliverable mine;
    mine.id = 30;
    mine.primaryOwner.id = 9;
    Deliverable theirs;
    theirs.id = 31;
    theirs.primaryOwner.id = 4;
    project.deliverables = {theirs, mine};
    TaskSummary myTask;
    myTask.id = 50;
    myTask.primaryOwner.id = 9;
    TaskSummary theirTask;
    theirTask.id = 51;
    theirTask.primaryOwner.id = 4;
    const std::vector<TaskSummary> board{myTask, theirTask};
    Account me;
    me.id = 9;

    const auto question = [](std::optional<std::int64_t> task, std::optional<std::int64_t> deliverable) {
        auto item = knowledgeTestItem(1, "Q-1", KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
        if (task) item.task = TaskReference{*task, "KV-" + std::to_string(*task), "Task"};
        if (deliverable) item.deliverable = DeliverableReference{*deliverable, "A", "Deliverable"};
        return item;
    };
    struct Case {
        const char* name;
        std::optional<ProjectRole> role;
        bool signedIn;
        std::optional<std::int64_t> task;
        std::optional<std::int64_t> deliverable;
        bool onBoard;
        bool answerable;
    };
    const std::vector<Case> cases{
        {"a lead, whatever it names", ProjectRole::lead, false, std::nullopt, std::nullopt, true, true},
        {"an admin", ProjectRole::admin, true, 51, std::nullopt, true, true},
        {"a member, naming nothing", ProjectRole::member, true, std::nullopt, std::nullopt, true, false},
        {"signed out", ProjectRole::member, false, 50, 30, true, false},
        {"my Task", ProjectRole::member, true, 50, std::nullopt, true, true},
        {"my Task, not on the board", ProjectRole::member, true, 50, std::nullopt, false, false},
        {"their Task", ProjectRole::member, true, 51, std::nullopt, true, false},
        {"my deliverable", ProjectRole::member, true, std::nullopt, 30, true, true},
        {"their Task, my deliverable", ProjectRole::member, true, 51, 30, true, true},
        {"their deliverable", std::nullopt, true, std::nullopt, 31, true, false},
        {"a deliverable the Project lacks", ProjectRole::member, true, std::nullopt, 99, true, false},
    };
    for (const auto& test : cases) {
        project.role = test.role;
        EXPECT_EQ(app::canAnswerKnowledgeItem(question(test.task, test.deliverable), project,
                                              test.signedIn ? std::optional<Account>(me) : std::nullopt,
                                              test.onBoard ? &board : nullptr),
                  test.answerable)
            << test.name;
    }
}

TEST(ProjectKnowledgeModel, SourcesBeingReadOrFreshWithProposalsAreInFlightAndTheRestSettled)
{
    const Instant now = at("2026-03-05T10:00:00Z");
    const auto source = [&](std::int64_t id, std::optional<SourceReading> reading, int hoursAgo) {
        auto made = knowledgeTestSource(SourceKind::reference, "Source " + std::to_string(id));
        made.id = id;
        made.reading = reading;
        made.updatedAt = now - std::chrono::hours(hoursAgo);
        return made;
    };
    const std::vector<KnowledgeSource> sources{
        source(1, SourceReading::read, 47),   // two proposals, fresh
        source(2, SourceReading::read, 49),   // two proposals, too old
        source(3, SourceReading::reading, 400), // being read, no proposals
        source(4, std::nullopt, 1),            // no proposals
        source(5, SourceReading::unknown, 2),  // one proposal
    };
    const std::vector<KnowledgeItem> items{
        citing(10, KnowledgeItemStatus::proposed, {1, 2}), citing(11, KnowledgeItemStatus::proposed, {2, 1, 5}),
        citing(12, KnowledgeItemStatus::accepted, {2, 2, 2}), citing(13, KnowledgeItemStatus::open, {4}),
        citing(14, KnowledgeItemStatus::rejected, {1, 4}), citing(15, KnowledgeItemStatus::superseded, {2}), citing(16, KnowledgeItemStatus::resolved, {4}),
        citing(17, KnowledgeItemStatus::unknown, {4}),
    };
    const auto split = app::splitKnowledgeSources(sources, items, now);
    EXPECT_EQ(ids(split.inFlight), (std::vector<std::int64_t>{1, 3, 5}));
    EXPECT_EQ(ids(split.settled), (std::vector<std::int64_t>{2, 4}));

    struct Counts {
        std::int64_t source;
        int proposals;
        int cited;
    };
    for (const Counts expected : {Counts{1, 2, 0}, Counts{2, 2, 1}, Counts{3, 0, 0}, Counts{4, 0, 1}, Counts{5, 1, 0}}) {
        const auto& shown = sources[static_cast<std::size_t>(expected.source - 1)];
        EXPECT_EQ(app::sourceProposalCount(shown, items), expected.proposals) << expected.source;
        EXPECT_EQ(app::sourceCitedCount(shown, items), expected.cited) << expected.source;
    }
}

TEST(ProjectKnowledgeModel, WhatTheColumnBringsWaitsOnlyWhileSomethingGoes)
{
    const auto listed = [](std::vector<std::int64_t> cards, std::vector<std::int64_t> rows) {
        app::KnowledgeSourceSplit split;
        for (const auto id : cards) split.inFlight.emplace_back(knowledgeTestSource(SourceKind::reference, "Card")).id = id;
        for (const auto id : rows) split.settled.emplace_back(knowledgeTestSource(SourceKind::reference, "Row")).id = id;
        return split;
    };
    using Ids = std::vector<std::int64_t>;
    struct Case {
        const char* what;
        Ids cards, rows;
        bool stillFading;
        app::KnowledgeSourceSplit next;
        std::optional<std::pair<Ids, Ids>> first;
    };
    const std::vector<Case> cases{
        {"a row that turns into a card", {8}, {9, 6, 5}, false, listed({8, 9}, {6, 5}), std::pair{Ids{8}, Ids{6, 5}}},
        {"a card read through", {8, 9}, {6}, false, listed({8}, {9, 6}), std::pair{Ids{8}, Ids{6}}},
        {"one row for another, the rest reordered", {}, {1, 2, 3}, false, listed({}, {3, 4, 2}), std::pair{Ids{}, Ids{3, 2}}},
        {"a row added while one still fades", {}, {1, 2}, true, listed({}, {1, 2, 3}), std::pair{Ids{}, Ids{1, 2}}},
        {"a row added", {}, {1, 2}, false, listed({}, {1, 2, 3}), std::nullopt},
        {"a row removed", {4}, {1, 2}, false, listed({4}, {2}), std::nullopt},
        {"rows reordered", {}, {1, 2}, true, listed({}, {2, 1}), std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto first = app::knowledgeSplitWhileGoing(test.next, test.cards, test.rows, test.stillFading);
        ASSERT_EQ(first.has_value(), test.first.has_value());
        if (!first) continue;
        EXPECT_EQ(ids(first->inFlight), test.first->first);
        EXPECT_EQ(ids(first->settled), test.first->second);
    }
}

TEST(ProjectKnowledgeModel, TheColumnsStandSideBySideOnlyWhereBothFitAtTheirIdealWidths)
{
    struct Case {
        int width;
        app::KnowledgeColumnFrames frames;
    };
    const std::vector<Case> cases{
        {1000, {true, 618, 309}}, {882, {true, 520, 290}}, {1016, {true, 632, 312}}, {1400, {true, 632, 312}},
        {881, {false, 632, 312}}, {500, {false, 500, 312}}, {300, {false, 420, 300}},
    };
    for (const auto& test : cases) EXPECT_EQ(app::knowledgeColumnFrames(test.width), test.frames) << test.width;
}

TEST(ProjectKnowledgeModel, OnlyAQueryOfTwoCharactersOrMoreAsksAndShowsAnything)
{
    struct Case {
        std::string query;
        bool hasResults;
        bool searching;
        KnowledgeSearchBody body;
    };
    const std::vector<Case> cases{
        {"", false, false, KnowledgeSearchBody::nothing},
        {"a", true, false, KnowledgeSearchBody::nothing},
        {"  a\n", true, true, KnowledgeSearchBody::nothing},
        {"ab", false, false, KnowledgeSearchBody::noMatch},
        {"ab", false, true, KnowledgeSearchBody::nothing},
        {"ab", true, true, KnowledgeSearchBody::results},
        {" \u00e9\u0301 ", false, false, KnowledgeSearchBody::nothing},
        {"\u00e9\u0301e", true, false, KnowledgeSearchBody::results},
    };
    for (const auto& test : cases)
        EXPECT_EQ(app::knowledgeSearchBody(test.query, test.hasResults, test.searching), test.body) << test.query;
    EXPECT_EQ(app::trimmedKnowledgeQuery("\t lobby board \n"), "lobby board");
}

TEST(ProjectKnowledgeModel, TheSearchButtonNamesWhatItDoesInThisPlatformsKeys)
{
    EXPECT_EQ(app::knowledgeSearchButtonFace(false),
              (app::KnowledgeSearchButtonFace{"magnifyingglass", "Search what the Project knows (Ctrl+F)"}));
    EXPECT_EQ(app::knowledgeSearchButtonFace(true), (app::KnowledgeSearchButtonFace{"xmark", "Close search"}));
}

TEST(ProjectKnowledgeModel, AResultReadsItsSourceLocatorAndSnippetAndOpensOnlyWithASource)
{
    KnowledgePassage passage;
    passage.id = 904;
    passage.reference = "S-12 v2 \u00b64";
    passage.content = std::string(300, 'x');
    PassageSource source;
    source.id = 61;
    source.title = "Lobby workshop notes";

    struct Case {
        const char* name;
        bool withSource;
        std::optional<std::string> locator;
        std::optional<std::string> snippet;
        app::SearchResultContent content;
    };
    const std::vector<Case> cases{
        {"everything", true, "p. 3", "the [board]",
         {"Lobby workshop notes", "p. 3", "the [board]", "Lobby workshop notes, p. 3"}},
        {"no source, no locator", false, std::nullopt, "the [board]",
         {std::nullopt, std::nullopt, "the [board]", "Source, S-12 v2 \u00b64"}},
        {"an empty locator, no snippet", true, "", std::nullopt,
         {"Lobby workshop notes", std::nullopt, std::string(240, 'x'), "Lobby workshop notes, S-12 v2 \u00b64"}},
    };
    for (const auto& test : cases) {
        auto shown = passage;
        if (test.withSource) shown.source = source;
        shown.locator = test.locator;
        shown.snippet = test.snippet;
        EXPECT_EQ(app::searchResultContent(shown), test.content) << test.name;
        EXPECT_EQ(app::searchResultFocus(shown),
                  test.withSource ? std::optional<app::SourceFocus>(app::SourceFocus{61, 904}) : std::nullopt)
            << test.name;
    }
}

} // namespace
} // namespace kestrove::test
