/*
 * Builds history steps from made-up entries and checks which widgets, words and accessible
 * readings come out of them. An entry goes into a HistoryStepBody along with the id of the person
 * looking, and the finished widget tree is then searched by widget type, so a mark that should not
 * be drawn shows up as a null child. Tests that build a step hold a QtMessageGuard from before the
 * first one is made and end by expecting no messages from it. Steps whose reading order, role or
 * hidden state is checked are shown first. Three tests work without a step, on the helper
 * functions and on AgentBadge alone.
 */
#include "Kestrove/Board/HistoryStepBody.h"

#include "Kestrove/Board/CodeChips.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/support/TestTime.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using Part = HistoryStepLine::Part;

// The defaults give the quietest entry: observed attribution brings no pill and empty details
// bring no chips, so a test passes just what it wants to see drawn. The id and the time are the
// same for every entry, so no test here can tell two entries apart by them.
WorkHistoryEntry historyEntry(std::string action, std::string summary, HistoryActor actor,
                              Attribution attribution = Attribution::observed, JSONValue details = {})
{
    WorkHistoryEntry entry;
    entry.id = 1;
    entry.actor = std::move(actor);
    entry.action = std::move(action);
    entry.summary = std::move(summary);
    entry.attribution = attribution;
    entry.details = std::move(details);
    entry.occurredAt = at("2026-03-05T09:00:00Z");
    return entry;
}

// Lee has an id and the agent has none. The agent's name carries two facts in one string, the tool
// before " for " and the person after it, and the badge and hand-off checks below rely on that
// form.
const HistoryActor leePark{4, "Lee Park", ActorKind::human};
const HistoryActor claudeForLee{std::nullopt, "Claude Code for Lee Park", ActorKind::agent};

// Every label's text drawn in the step, in order.
std::vector<std::string> labelTexts(const QWidget& step)
{
    // findChildren goes down the whole tree, so labels nested inside a card are gathered too.
    // Words drawn by widgets that are not QLabels do not appear here.
    std::vector<std::string> texts;
    for (const auto* label : step.findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
    return texts;
}

TEST(HistoryStepBodyView, AttributionPills)
{
    using app::Tone;
    // Observed is the one attribution of the five checked here that has no pill, which is why the
    // other tests can use it as a neutral default.
    EXPECT_FALSE(app::attributionPill(Attribution::observed));
    EXPECT_EQ(app::attributionPill(Attribution::humanReported),
              (app::AttributionPill{"Human-reported", "person.wave.2", Tone::info}));
    EXPECT_EQ(app::attributionPill(Attribution::agentReported),
              (app::AttributionPill{"Agent-reported", "terminal", Tone::info}));
    // The tone splits the pills in two: a report by a known kind of reporter is info, while an
    // unconfirmed or unknown source asks for attention.
    EXPECT_EQ(app::attributionPill(Attribution::unconfirmed),
              (app::AttributionPill{"Unconfirmed", "questionmark.circle", Tone::attention}));
    EXPECT_EQ(app::attributionPill(Attribution::unknown),
              (app::AttributionPill{"Unattributed", "circle.dashed", Tone::attention}));
}

TEST(HistoryStepBodyView, OnlyTextAndStrongMakeAPlainLine)
{
    // A single Person part is enough to stop a line being plain, even when it is the line's only
    // part.
    EXPECT_TRUE(app::isPlainStepLine(HistoryStepLine(std::nullopt, {Part{Part::Text{"Raised"}}, Part{Part::Strong{"KES-4"}}})));
    EXPECT_FALSE(app::isPlainStepLine(HistoryStepLine(std::nullopt, {Part{Part::Person{"Lee", 4}}})));
    EXPECT_EQ(app::stageMoveSpoken("Ready", "In Progress"), "Ready to In Progress");
    // A person without an id still needs an avatar, so -1 stands in for the missing id. The
    // initials are taken from the name and raised to capitals: "lee park" gives "LP".
    EXPECT_EQ(app::HistoryAvatar::avatarPerson(HistoryPerson{std::nullopt, "lee park"}).id, -1);
    EXPECT_EQ(app::HistoryAvatar::avatarPerson(HistoryPerson{std::nullopt, "lee park"}).initials, "LP");
}

TEST(HistoryStepBodyView, AStepShowsItsWordsItsPillAndTheAgentBadgeOnlyWhereItBelongs)
{
    QtMessageGuard guard;
    // The viewer is 9 and Lee is 4, so this is someone else's step. Lee is a human, so the pill is
    // expected without an agent badge.
    const app::HistoryStepBody reported(historyEntry("task.updated", "Changed the due date.", leePark,
                                                     Attribution::humanReported),
                                        9, RouteColour::blue, true, true);
    ASSERT_NE(boardChild<app::StatusPill>(reported), nullptr);
    EXPECT_EQ(boardChild<app::StatusPill>(reported)->accessibleName().toStdString(), "Human-reported");
    EXPECT_EQ(boardChild<app::AgentBadge>(reported), nullptr);

    // The default attribution leaves out the pill, so the badge stands alone. Its tool tip keeps
    // just the tool from the actor's name: "Claude Code for Lee Park" becomes "With Claude Code".
    const app::HistoryStepBody created(historyEntry("task.created", "Created the Task.", claudeForLee), 9,
                                       RouteColour::blue, true, true);
    ASSERT_NE(boardChild<app::AgentBadge>(created), nullptr);
    EXPECT_EQ(boardChild<app::AgentBadge>(created)->toolTip().toStdString(), "With Claude Code");
    EXPECT_EQ(boardChild<app::StatusPill>(created), nullptr);

    // Same agent, same viewer, another action: the badge depends on what was done and not just on
    // who did it.
    const app::HistoryStepBody updated(historyEntry("task.updated", "Changed the title.", claudeForLee), 9,
                                       RouteColour::blue, true, true);
    EXPECT_EQ(boardChild<app::AgentBadge>(updated), nullptr);
    EXPECT_TRUE(guard.takeMessages().empty());
}

TEST(HistoryStepBodyView, AStageMoveAndLinkedCodeAreDrawnAsMarksAndChips)
{
    QtMessageGuard guard;
    // No details are passed, so the two stage names in the mark can come from nowhere but the
    // summary's sentence. A change to that wording would change what the mark finds.
    const app::HistoryStepBody moved(historyEntry("task.stage_changed", "Moved from Ready to In Progress.", leePark), 9,
                                     RouteColour::green, true, true);
    const auto* mark = boardChild<app::StageMoveMark>(moved);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->accessibleName().toStdString(), "Ready to In Progress");
    // The step's symbol only marks the line: on screen it is not read.
    app::HistoryStepBody shown(historyEntry("task.stage_changed", "Moved from Ready to In Progress.", leePark), 9,
                               RouteColour::green, true, true);
    // Shown first, so that "hidden" tells how the symbol is marked and not that the step was never
    // on screen. The stage mark in the same step, expected not hidden, is the contrast.
    shown.show();
    ASSERT_NE(boardChild<app::StepSymbol>(shown), nullptr);
    EXPECT_TRUE(accessibleRead(*boardChild<app::StepSymbol>(shown)).hidden);
    EXPECT_FALSE(accessibleRead(*boardChild<app::StageMoveMark>(shown)).hidden);

    // One details object feeds both chips: the branch chip shows the bare name, while the pull
    // request chip keeps the full address.
    const app::HistoryStepBody linked(
        historyEntry("task.code_linked", "Linked a branch.", leePark, Attribution::observed,
                     JSONValue::object({{"branchName", "kes-41-signs"},
                                        {"pullRequestUrl", "https://github.com/tovra/kestrove/pull/42"}})),
        9, RouteColour::green, true, true);
    ASSERT_NE(boardChild<app::BranchButton>(linked), nullptr);
    EXPECT_EQ(boardChild<app::BranchButton>(linked)->label(), "kes-41-signs");
    ASSERT_NE(boardChild<app::PullRequestButton>(linked), nullptr);
    EXPECT_EQ(boardChild<app::PullRequestButton>(linked)->address(), "https://github.com/tovra/kestrove/pull/42");
    EXPECT_TRUE(guard.takeMessages().empty());
}

// A linked step reads as one sentence that says what each chip is, where "Linked and" left a gap,
// and each chip follows it as the button it is, heard once under its own words.
TEST(HistoryStepBodyView, ALinkedStepReadsWholeWithItsChipsHeardApart)
{
    QtMessageGuard guard;
    // The number heard for the pull request is the last piece of its address: ".../pull/42" is
    // read as "Pull request 42".
    const std::string branch = "Copy branch name, kes-41-signs";
    const std::string pull = "Pull request 42, Open on GitHub";
    // Each case links a different set of things, and the sentence must name exactly those. The
    // entry's own summary, "Linked.", is absent from what is heard, so the sentence is made from
    // the details.
    const struct {
        JSONValue details;
        std::vector<std::string> heard;
    } cases[] = {
        {JSONValue::object({{"branchName", "kes-41-signs"}, {"pullRequestUrl", "https://github.com/t/k/pull/42"}}),
         {"Linked a branch and a pull request", branch, pull}},
        {JSONValue::object({{"branchName", "kes-41-signs"}}), {"Linked a branch", branch}},
        {JSONValue::object({{"pullRequestUrl", "https://github.com/t/k/pull/42"}}), {"Linked a pull request", pull}},
    };
    for (const auto& c : cases) {
        app::HistoryStepBody linked(historyEntry("task.code_linked", "Linked.", leePark, Attribution::observed, c.details),
                                    9, RouteColour::green, true, true);
        linked.show();
        std::vector<std::string> heard;
        for (const QString& words : heardInOrder(linked)) heard.push_back(words.toStdString());
        // Comparing the whole list, and not looking for single phrases, also catches a chip heard
        // twice or in the wrong place.
        EXPECT_EQ(heard, c.heard);
    }
    EXPECT_TRUE(guard.takeMessages().empty());
}

TEST(HistoryStepBodyView, AHandOffShowsItsCardInsteadOfTheLineAndThePill)
{
    QtMessageGuard guard;
    const auto handOff = historyEntry("task.handed_off", "Handed off.", HistoryActor{9, "Codex for Ada", ActorKind::agent},
                                      Attribution::agentReported,
                                      JSONValue::object({{"summary", "Replaced the signs. Updated the map."},
                                                         {"remaining", "The night lighting."},
                                                         {"pullRequestUrl", "https://github.com/t/k/pull/7"}}));
    // The viewer's id equals the actor's id, 9, which turns "Codex for Ada" into "your agent" on
    // the card.
    const app::HistoryStepBody yours(handOff, 9, RouteColour::blue, true, true);
    EXPECT_TRUE(yours.hasHandOff());
    // Agent-reported would bring a pill on an ordinary step, so its absence here shows that the
    // card takes its place.
    EXPECT_EQ(boardChild<app::StatusPill>(yours), nullptr);
    ASSERT_NE(boardChild<app::HandOffCard>(yours), nullptr);
    const auto texts = labelTexts(yours);
    // Looks for a piece inside any label, so the checks hold whether the summary's two sentences
    // share a label or have one each.
    const auto has = [&texts](const std::string& piece) {
        return std::any_of(texts.begin(), texts.end(),
                           [&piece](const std::string& text) { return text.find(piece) != std::string::npos; });
    };
    EXPECT_TRUE(has("Handed off the work."));
    EXPECT_TRUE(has("WHAT CHANGED"));
    EXPECT_TRUE(has("Replaced the signs."));
    EXPECT_TRUE(has("Updated the map."));
    EXPECT_TRUE(has("NOT CHECKED YET"));
    EXPECT_TRUE(has("your agent"));
    EXPECT_NE(boardChild<app::PullRequestButton>(yours), nullptr);

    // The same entry seen by person 4 and with the last argument false: the agent is now named
    // through Ada, and the pull request button is gone although the details still hold the
    // address. The apostrophe sought is the curly U+2019; a straight one would not match.
    const app::HistoryStepBody someone(handOff, 4, RouteColour::blue, true, false);
    const auto other = labelTexts(someone);
    EXPECT_TRUE(std::any_of(other.begin(), other.end(),
                            [](const std::string& text) { return text.find("Ada\u2019s agent") != std::string::npos; }));
    EXPECT_EQ(boardChild<app::PullRequestButton>(someone), nullptr);
    EXPECT_TRUE(guard.takeMessages().empty());
}

// The hand-off card's section headings are heard as headings, in their words rather than as the
// spaced capitals drawn.
TEST(HistoryStepBodyView, TheHandOffsSectionHeadingsAreHeardAsHeadingsInWords)
{
    QtMessageGuard guard;
    const auto handOff = historyEntry("task.handed_off", "Handed off.", HistoryActor{9, "Codex for Ada", ActorKind::agent},
                                      Attribution::agentReported,
                                      JSONValue::object({{"summary", "Replaced the signs."}, {"remaining", "The night lighting."}}));
    app::HistoryStepBody body(handOff, 9, RouteColour::blue, true, true);
    body.show();
    std::vector<std::pair<std::string, AccessibleRead>> headings;
    // Picks out headings by their drawn form: text equal to its own upper case that has a space in
    // it. "WHAT CHANGED" passes, while a one-word label such as a pair of initials does not. A new
    // label in capitals with a space would be counted too.
    for (auto* label : body.findChildren<QLabel*>())
        if (label->text() == label->text().toUpper() && label->text().contains(QLatin1Char(' ')))
            headings.emplace_back(label->text().toStdString(), accessibleRead(*label));
    // Must stop the test on a mismatch, since the loop below uses the same index into an array of
    // two.
    ASSERT_EQ(headings.size(), 2u);
    const std::pair<const char*, const char*> expected[] = {{"WHAT CHANGED", "What changed"},
                                                            {"NOT CHECKED YET", "Not checked yet"}};
    for (std::size_t index = 0; index < headings.size(); ++index) {
        EXPECT_EQ(headings[index].first, expected[index].first);
        EXPECT_EQ(headings[index].second.role, QAccessible::Heading) << headings[index].second;
        EXPECT_EQ(headings[index].second.name.toStdString(), expected[index].second);
    }
    EXPECT_TRUE(guard.takeMessages().empty());
}

TEST(HistoryStepBodyView, ALongAgentNameGrowsTheBadge)
{
    // The long name has to widen the badge by more than 150 pixels, which a badge that cut its
    // text at a fixed width would fail. The minimum equals the hint so that a layout cannot
    // squeeze the badge below its text.
    const app::AgentBadge shortName("Codex");
    const app::AgentBadge longName("Claude Code working overnight on the northern line");
    EXPECT_GT(longName.sizeHint().width(), shortName.sizeHint().width() + 150);
    EXPECT_EQ(longName.minimumSizeHint(), longName.sizeHint());
}

} // namespace
} // namespace kestrove::test
