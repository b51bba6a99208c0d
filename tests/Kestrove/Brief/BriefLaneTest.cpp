/*
 * Checks the width of the identifier lane: how it is measured from a list of identifiers, which
 * identifiers a brief supplies and in what order, and how a width set on a widget reaches the
 * labels below it.
 */
#include "Kestrove/Brief/BriefLane.h"

#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Records/DailyBrief.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrove::test {
namespace {

BriefMove briefMoveOf(const std::string& identifier)
{
    BriefMove move;
    move.task.identifier = identifier;
    return move;
}

TEST(BriefLane, WidensForTheLongestIdentifierButNeverBelowTheDefault)
{
    EXPECT_EQ(app::briefLaneWidth(std::vector<std::string>{}), app::defaultBriefLane);
    EXPECT_EQ(app::briefLaneWidth(std::vector<std::string>{"A-1", "B-22"}), app::defaultBriefLane);

    const std::string longest = "PLATFORM-123456";
    // Must be the same font, size and weight as the lane measures with, or the exact comparison
    // below fails.
    const QFontMetricsF metrics(app::systemFont(11, QFont::Medium, app::FontDesign::monospaced));
    const double expected = std::ceil(metrics.horizontalAdvance(QString::fromStdString(longest))) + 2;
    // Without this the last check could pass on the default width alone and prove nothing about
    // widening.
    ASSERT_GT(expected, app::defaultBriefLane);
    EXPECT_EQ(app::briefLaneWidth(std::vector<std::string>{"A-1", longest, "B-2"}), expected);
}

TEST(BriefLane, GathersIdentifiersInPageOrderAndSkipsStuckItemsWithoutATask)
{
    DailyBrief brief;
    BriefMover mover;
    mover.moves = {briefMoveOf("M-1")};
    mover.agents = {BriefAgentMoves{"Codex", {briefMoveOf("A-1")}}};
    brief.moved.people = {mover};
    BriefStuckItem withTask;
    withTask.task = TaskReference{7, "S-1", "Stuck"};
    // The empty item comes first and adds nothing, not even an empty string, so S-1 directly
    // follows A-1.
    brief.stuck = {BriefStuckItem{}, withTask};
    BriefDueItem due;
    due.task.identifier = "D-1";
    brief.due = std::vector<BriefDueItem>{due};
    BriefNextItem next;
    next.task.identifier = "N-1";
    brief.next = {next};

    EXPECT_EQ(app::briefIdentifiers(brief), (std::vector<std::string>{"M-1", "A-1", "S-1", "D-1", "N-1"}));
}

TEST(BriefLane, TheNearestSetLaneHolds)
{
    QWidget page;
    auto* section = new QWidget(&page);
    auto* lane = new app::LaneIdentifier("APP-12", section);
    EXPECT_EQ(app::briefIdentifierLane(*lane), app::defaultBriefLane);
    // The label already exists when the width is set, and it is two levels down, so its size hint
    // has to follow later changes on an ancestor. The 64 set next on the nearer section then wins
    // over the page's 80.
    app::setBriefIdentifierLane(page, 80);
    EXPECT_EQ(lane->sizeHint().width(), 80);
    app::setBriefIdentifierLane(*section, 64);
    EXPECT_EQ(lane->sizeHint().width(), 64);
}

} // namespace
} // namespace kestrove::test
