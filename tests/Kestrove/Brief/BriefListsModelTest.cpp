/*
 * Checks the plain content behind the brief's lists without building widgets: waiting tiers, the
 * batch panel, due, stuck and next rows, and finally what opening a stuck item does to the model.
 * Most tests run a table of cases through one content function and compare the labels, counts and
 * flags it returns. Locale, account and reference time are passed in as arguments, so the expected
 * wording does not hang on the machine. The last test alone needs a full model, since opening an
 * item changes navigation state.
 */
#include "Kestrove/Brief/BriefListsModel.h"

#include "tests/Kestrove/Brief/BriefTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/support/TestTime.h"
#include "KestroveKit/Records/ProjectSummary.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono;
using app::WaitingTierKind;

// A tier without items is left out altogether, and the 32 gap belongs to a tier that has another
// before it. Batches alone therefore start at 0, but after questions they start at 32.
TEST(BriefWaitingTiers, EachTierShowsOnlyWithItsItemsAndGapsFollowAnEarlierTier)
{
    const InboxItem decision = briefInboxItem("d-1", InboxKind::decisionRequest, 1);
    const InboxItem question = briefInboxItem("q-1", InboxKind::question, 2);
    const BriefBatch reviews = briefBatch(InboxKind::review, 3, {1, 2, 3});
    // Counts 4 but holds a single item. The batch tier's expected 7 is thus 3 + 4, the batches'
    // own counts, and not the four items they hold.
    const BriefBatch requests = briefBatch(InboxKind::clientRequest, 4, {std::nullopt});
    struct Case {
        const char* name;
        BriefWaiting waiting;
        std::vector<WaitingTierKind> kinds;
        std::vector<int> paddings;
        std::vector<std::int64_t> counts;
        bool batchPrimary;
    };
    // In the last column the batch button is primary as long as there are no decisions: questions
    // leave it true, a single decision makes it false, and an empty list still gives true.
    const Case cases[] = {
        {"all three", {9, {decision, decision}, {question}, {reviews, requests}},
         {WaitingTierKind::decisions, WaitingTierKind::questions, WaitingTierKind::batches}, {0, 32, 32}, {2, 1, 7},
         false},
        {"only batches", {7, {}, {}, {reviews, requests}}, {WaitingTierKind::batches}, {0}, {7}, true},
        {"questions and batches", {4, {}, {question}, {reviews}},
         {WaitingTierKind::questions, WaitingTierKind::batches}, {0, 32}, {1, 3}, true},
        {"decisions and batches", {4, {decision}, {}, {reviews}},
         {WaitingTierKind::decisions, WaitingTierKind::batches}, {0, 32}, {1, 3}, false},
        {"nothing", {0, {}, {}, {}}, {}, {}, {}, true},
    };
    // Collects one vector per property, so a missing or extra tier shows up as a plain difference
    // instead of an index out of range.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = app::waitingListContent(c.waiting);
        std::vector<WaitingTierKind> kinds;
        std::vector<int> paddings;
        std::vector<std::int64_t> counts;
        for (const auto& tier : content.tiers) {
            kinds.push_back(tier.kind);
            paddings.push_back(tier.topPadding);
            counts.push_back(tier.count);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(paddings, c.paddings);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(content.batchPrimary, c.batchPrimary);
    }
}

TEST(BriefWaitingTiers, OnlyTheFirstDecisionIsPrimaryAndQuestionsOfferASecondaryButton)
{
    BriefWaiting waiting;
    waiting.decisions = {briefInboxItem("d-1", InboxKind::decisionRequest, 1),
                         briefInboxItem("d-2", InboxKind::decisionRequest, 2)};
    waiting.questions = {briefInboxItem("q-1", InboxKind::question, 3), briefInboxItem("q-2", InboxKind::question, 4)};
    const auto content = app::waitingListContent(waiting);
    // The lines below index both tiers, so the test has to stop if one is missing.
    ASSERT_EQ(content.tiers.size(), 2u);
    EXPECT_EQ(content.tiers[0].label, "Decisions");
    // The flags after the key are primary and secondary. The second decision has neither, while
    // both questions have the secondary one.
    EXPECT_EQ(content.tiers[0].rows, (std::vector<app::WaitingRowFlags>{{"d-1", true, false}, {"d-2", false, false}}));
    EXPECT_EQ(content.tiers[1].label, "Asked of you");
    EXPECT_EQ(content.tiers[1].rows, (std::vector<app::WaitingRowFlags>{{"q-1", false, true}, {"q-2", false, true}}));
}

TEST(BriefBatchPanel, RowsNameTheKindTheServersCountAndUpToFourTasks)
{
    struct Case {
        const char* name;
        std::vector<BriefBatch> batches;
        std::vector<std::string> labels;
        std::vector<std::string> identifiers;
        std::string button;
    };
    // Labels and the button use the batch's count, while the identifiers come from its items. With
    // a count of 3 and six items the label says 3 reviews, four Tasks are named and the rest is 6
    // - 4 = 2 more. Exactly four leaves no remainder to mention. The button adds the counts up, 5
    // + 2 = 7, and a total of 1 changes its wording to "Review it".
    const Case cases[] = {
        {"six reviews counted as three", {briefBatch(InboxKind::review, 3, {1, 2, 3, 4, 5, 6})}, {"3 reviews"},
         {"APP-1, APP-2, APP-3, APP-4 and 2 more"}, "Review 3 in a row"},
        {"exactly four", {briefBatch(InboxKind::review, 4, {1, 2, 3, 4})}, {"4 reviews"},
         {"APP-1, APP-2, APP-3, APP-4"}, "Review 4 in a row"},
        {"items without a Task are skipped", {briefBatch(InboxKind::clientRequest, 1, {std::nullopt, 7})},
         {"1 client request"}, {"APP-7"}, "Review it"},
        {"counts add up across batches",
         {briefBatch(InboxKind::review, 5, {1}), briefBatch(InboxKind::readinessReassessment, 2, {2, 3})},
         {"5 reviews", "2 readiness reassessments"}, {"APP-1", "APP-2, APP-3"}, "Review 7 in a row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = app::batchPanelContent(c.batches, true);
        std::vector<std::string> labels;
        std::vector<std::string> identifiers;
        std::vector<bool> rules;
        for (const auto& row : content.rows) {
            labels.push_back(row.label);
            identifiers.push_back(row.identifiers);
            rules.push_back(row.rule);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(identifiers, c.identifiers);
        EXPECT_EQ(content.buttonText, c.button);
        // Both checks below need at least one row: front and begin() + 1 are undefined on an empty
        // vector.
        ASSERT_FALSE(rules.empty());
        EXPECT_FALSE(rules.front()) << "the first row has no rule above it";
        EXPECT_TRUE(std::all_of(rules.begin() + 1, rules.end(), [](bool rule) { return rule; }));
    }
}

// The run is built from the items held, so it has 2 + 1 = 3 entries although the counts add up to
// 1 + 9 = 10. The number in a key starts again at 0 for each batch, and the kind in front keeps
// the keys apart.
TEST(BriefBatchPanel, TheRunTakesEveryItemBatchAfterBatchAndTheKindsLook)
{
    const std::vector<BriefBatch> batches = {briefBatch(InboxKind::review, 1, {1, 2}),
                                             briefBatch(InboxKind::clientRequest, 9, {std::nullopt})};
    std::vector<std::string> keys;
    for (const auto& item : app::batchRunItems(batches)) keys.push_back(item.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"review-0", "review-1", "client_request-0"}));
    const auto content = app::batchPanelContent(batches, false);
    EXPECT_EQ(content.total, 10);
    // Follows the false passed in; the panel does not work it out from the batches.
    EXPECT_FALSE(content.primary);
    EXPECT_EQ(content.rows[0].symbol, "eye");
    EXPECT_EQ(content.rows[0].tone, app::Tone::attention);
}

TEST(BriefDueList, TheSummaryCountsBothKindsAndPastDuePillsCarryTheirDate)
{
    struct Case {
        std::vector<bool> pastDue;
        const char* summary;
    };
    // A part whose count is zero is left out. Small numbers are written as words and 12 as digits,
    // with a capital only where the number opens the sentence. When both parts are present the
    // second drops the word Tasks.
    const Case cases[] = {
        {{false, true, false}, "Two Tasks due today, one past due"},
        {{true}, "One Task past due"},
        {std::vector<bool>(12, false), "12 Tasks due today"},
        {{true, true, true}, "Three Tasks past due"},
    };
    for (const auto& c : cases) {
        std::vector<BriefDueItem> items;
        // Ids run 1, 2, 3 because the size is read before the item is added.
        for (bool past : c.pastDue) items.push_back(briefDue(static_cast<std::int64_t>(items.size()) + 1, past));
        EXPECT_EQ(app::dueListContent(items, "en_GB").summary, c.summary);
    }

    const auto content =
        app::dueListContent({briefDue(5, false), briefDue(3, true, CalendarDate{2026, 11, 9})}, "en_GB");
    ASSERT_EQ(content.rows.size(), 2u);
    EXPECT_EQ(content.rows[0].taskId, 5) << "the server's order is kept";
    EXPECT_EQ(content.rows[0].pill, (app::BriefPillContent{"Due today", "flag", app::Tone::neutral}));
    EXPECT_EQ(content.rows[1].pill, (app::BriefPillContent{"Past due \u00B7 9 Nov", "clock", app::Tone::attention}));
    EXPECT_FALSE(content.rows[0].hairline);
    EXPECT_TRUE(content.rows[1].hairline);
    // The same day under another locale swaps day and month; the words around them stay as they
    // were.
    EXPECT_EQ(app::dueListContent({briefDue(3, true, CalendarDate{2026, 11, 9})}, "en_US").rows[0].pill.label,
              "Past due \u00B7 Nov 9");
}

// The age and the help are of one reckoning to the brief's making: the help says what the age shows.
TEST(BriefStuckList, TheAgeAndTheHelpSayTheSameTimeToTheBrief)
{
    // Passed as the reference time in every case, so the ages do not move with the real clock.
    const Instant made = at("2026-03-05T07:00:00Z");
    struct Case {
        Instant since;
        const char* age;
        const char* help;
    };
    // The cases sit on both sides of each change of unit, and parts of a unit are dropped, not
    // rounded: 21 h 45 min stays 21h, 1439 minutes is 23h and 1440 is 1d. A start later than the
    // brief, by seconds or by hours, gives 0m instead of a negative age.
    const Case cases[] = {
        {made - minutes(59), "59m", "Stuck since 59 min. ago"},
        {made - minutes(60), "1h", "Stuck since 1 hr. ago"},
        {made - hours(21) - minutes(45), "21h", "Stuck since 21 hr. ago"},
        {made - minutes(1439), "23h", "Stuck since 23 hr. ago"},
        {made - minutes(1440), "1d", "Stuck since yesterday"},
        {made - days(4) - hours(19), "4d", "Stuck since 4 days ago"},
        {made + seconds(30), "0m", "Stuck since just now"},
        {made + hours(3), "0m", "Stuck since just now"},
    };
    for (const auto& c : cases) {
        const auto rows = app::stuckRows({briefStuck("s", BriefStuckKind::blocked, 1, c.since)}, made, "en_US");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].age, c.age);
        EXPECT_EQ(rows[0].help, c.help);
    }
}

TEST(BriefStuckList, EachKindHasItsSymbolNameAndToneAndRowsWithoutATaskKeepAnEmptyLane)
{
    using K = BriefStuckKind;
    using T = app::Tone;
    // The unknown kind has a look of its own, so a stuck item of that kind can still be drawn,
    // with a neutral tone and the general name Stuck.
    const std::pair<K, app::StuckKindLook> cases[] = {
        {K::blocked, {"exclamationmark.octagon", "Blocked", T::error}},
        {K::unconfirmed, {"circle.dashed", "Unconfirmed", T::info}},
        {K::proposal, {"checkmark.seal", "Proposal", T::info}},
        {K::openQuestion, {"questionmark.circle", "Open question", T::info}},
        {K::decisionRequest, {"questionmark.bubble", "Decision Request", T::info}},
        {K::unknown, {"circle.dashed", "Stuck", T::neutral}},
    };
    for (const auto& [kind, look] : cases) EXPECT_EQ(app::stuckKindLook(kind), look) << rawValue(kind);

    const Instant now = at("2026-03-05T10:00:00Z");
    // The item without a Task still gets its row, in its place, with an empty identifier rather
    // than being dropped as the lane's identifier list does.
    const auto rows = app::stuckRows({briefStuck("a", K::openQuestion, std::nullopt, now),
                                      briefStuck("b", K::blocked, 8, now)},
                                     now, "en_US");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, "a");
    EXPECT_EQ(rows[0].identifier, "");
    EXPECT_EQ(rows[1].identifier, "APP-8");
    EXPECT_EQ(rows[1].project.name, "Harbour");
}

TEST(BriefNextList, TheOwnerCellNamesYouTheOwnerOrNobody)
{
    const Person ada = briefPerson(9, "Ada Lind");
    const Person ben = briefPerson(4, "Ben Ortiz");
    struct Case {
        const char* name;
        BriefNextItem item;
        std::optional<std::int64_t> account;
        std::string text;
        bool hasOwner;
        std::optional<std::string> agent;
    };
    // The account is matched by id: Ada has 9, so account 9 reads "You", and with no account her
    // name is shown. An agent without an owner is not passed on, so the third case expects no
    // agent although the item names Codex.
    const Case cases[] = {
        {"the user", briefNext(1, ada, std::nullopt), 9, "You", true, std::nullopt},
        {"someone else with an agent", briefNext(2, ben, "Claude Code"), 9, "Ben Ortiz", true, "Claude Code"},
        {"only an agent", briefNext(3, std::nullopt, "Codex"), 9, "No Execution Owner", false, std::nullopt},
        {"nobody signed in", briefNext(4, ada, std::nullopt), std::nullopt, "Ada Lind", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = app::nextRows({c.item}, c.account);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].owner.text, c.text);
        EXPECT_EQ(rows[0].owner.owner.has_value(), c.hasOwner);
        EXPECT_EQ(rows[0].owner.agent, c.agent);
    }
    // Id 7 stays ahead of 6, so the given order is kept, and the line between rows starts with the
    // second.
    const auto rows = app::nextRows({briefNext(7, ada, std::nullopt), briefNext(6, ben, std::nullopt)}, 9);
    EXPECT_EQ(rows[0].taskId, 7);
    EXPECT_FALSE(rows[0].hairline);
    EXPECT_TRUE(rows[1].hairline);
}

class BriefStuckOpening : public AppModelTest {};

// Each piece of state is given an entry for the item's project and, for focus and folding, one for
// another, so the test shows both what changes and what must be left alone.
TEST_F(BriefStuckOpening, AnItemWithoutATaskOpensItsProjectsKnowledgeWithItsCategoryUnfolded)
{
    enterWorkspace();
    ProjectSummary harbour;
    harbour.id = 4;
    harbour.categoryId = 2;
    // The project has to be in the store for its category to be found: the item points to project
    // 4, and its summary leads to category 2.
    model->store()->setProjects({harbour});
    model->setFoldedCategories({2, 5});
    model->setBoardFocus({{4, StageCategory::review}, {6, StageCategory::ready}});
    model->setProjectModes({{4, app::ProjectMode::board}});

    app::openStuckItem(*model, briefStuck("q", BriefStuckKind::openQuestion, std::nullopt, wall->now()));
    EXPECT_EQ(model->destination(), app::Destination::project(4));
    EXPECT_EQ(model->projectModes().at(4), app::ProjectMode::knowledge);
    // The focus of project 4 is removed and that of project 6 stays. Likewise category 2 leaves
    // the folded set below and 5 remains.
    EXPECT_EQ(model->boardFocus(), (std::map<std::int64_t, StageCategory>{{6, StageCategory::ready}}));
    EXPECT_EQ(model->foldedCategories(), (std::set<std::int64_t>{5}));
    EXPECT_TRUE(model->path().empty());

    // Runs on the state left by the first call. An item with a Task goes to that Task instead, so
    // the path that was empty now holds route 12.
    app::openStuckItem(*model, briefStuck("b", BriefStuckKind::blocked, 12, wall->now()));
    EXPECT_EQ(model->path(), (std::vector<app::TaskRoute>{{12}}));
}

} // namespace
} // namespace kestrove::test
