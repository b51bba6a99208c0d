/*
 * Pins the rules for Task labels: how they decode, how they are ordered, which one is the default,
 * which one takes over when a label is deleted, and what a change sends. Most tests build short
 * lists of labels whose given order differs from their label order, so that a result shows which
 * of the two orders was used. Results are reduced to ids before they are compared.
 */
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Records/TaskSummary.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrove {
namespace {

using test::json;
using test::Presence;

json labelFixture()
{
    return json::parse(R"({"id": 9, "name": "Client", "colour": "purple", "position": 2, "default_for_people": false,
                           "default_for_agents": true})");
}

// The name follows from the id, so label 9 is called "L9". The two flags are positional, people
// first and agents second, and mixing them up would still compile.
TaskLabel label(std::int64_t id, std::int64_t position, bool forPeople = false, bool forAgents = false)
{
    return TaskLabel{id, "L" + std::to_string(id), RouteColour::blue, position, forPeople, forAgents};
}

std::vector<std::int64_t> ids(const std::vector<TaskLabel>& labels)
{
    std::vector<std::int64_t> result;
    for (const TaskLabel& l : labels)
        result.push_back(l.id);
    return result;
}

// Turns a missing label into a missing id, so a failed lookup shows as a mismatch instead of
// reading through an empty optional.
std::optional<std::int64_t> idOf(const std::optional<TaskLabel>& l)
{
    return l ? std::optional<std::int64_t>(l->id) : std::nullopt;
}

TEST(TaskLabel, EveryKeyIsRequiredAndAnUnknownColourStillReads)
{
    test::checkPresenceRules<TaskLabel>(labelFixture(), {{"/id", Presence::required},
                                                         {"/name", Presence::required},
                                                         {"/colour", Presence::required},
                                                         {"/position", Presence::required},
                                                         {"/default_for_people", Presence::required},
                                                         {"/default_for_agents", Presence::required}});
    test::checkUnknownEnumTexts<TaskLabel>(labelFixture(), {"/colour"});
    // The list form needs its "labels" array, while the single "label" beside it may be left out.
    test::checkPresenceRules<TaskLabelList>(json{{"label", labelFixture()}, {"labels", json::array({labelFixture()})}},
                                            {{"/label", Presence::optional}, {"/labels", Presence::required}});
}

TEST(TaskLabel, LabelOrderIsPositionThenId)
{
    // Labels 9 and 4 share position 1, so the smaller id goes first; label 7 at position 2 comes
    // last. That gives 4, 9, 7 from a list given as 7, 9, 4.
    EXPECT_EQ(ids(TaskLabel::inOrder({label(7, 2), label(9, 1), label(4, 1)})), (std::vector<std::int64_t>{4, 9, 7}));
    std::vector<TaskLabel> labels{label(7, 2), label(9, 1), label(4, 1)};
    // Sorts the list in place by the same rule, where inOrder hands back a sorted list.
    TaskLabel::sortList(labels);
    EXPECT_EQ(ids(labels), (std::vector<std::int64_t>{4, 9, 7}));
}

TEST(TaskLabel, DefaultsHeirsAndNeighbours)
{
    // With no flag set, both defaults fall back to the first label in label order, which is 4
    // although 7 is listed first.
    const std::vector<TaskLabel> unmarked{label(7, 2), label(9, 1), label(4, 1)};
    EXPECT_EQ(idOf(TaskLabel::peopleDefault(unmarked)), 4) << "the first in label order";
    EXPECT_EQ(idOf(TaskLabel::agentsDefault(unmarked)), 4);
    // Once labels are flagged, the given order decides: 7 and 4 are both marked for people, and 7
    // is listed first. For agents just 4 is marked.
    const std::vector<TaskLabel> twoMarked{label(7, 2, true), label(9, 1), label(4, 1, true, true)};
    EXPECT_EQ(idOf(TaskLabel::peopleDefault(twoMarked)), 7) << "the first marked in the given order";
    EXPECT_EQ(idOf(TaskLabel::agentsDefault(twoMarked)), 4);
    EXPECT_EQ(TaskLabel::peopleDefault({}), std::nullopt);

    // Label order: 4, 9, 7; the agents' default is 9.
    const std::vector<TaskLabel> three{label(7, 2), label(9, 1, false, true), label(4, 1)};
    // Deleting 4 or 9 hands over to the next label in label order. Label 7 is last and has no next
    // one, so it hands over to 9, the one before it.
    const struct {
        std::int64_t deleted;
        std::optional<std::int64_t> heir;
        std::optional<std::int64_t> neighbour;
    } cases[] = {
        {4, 9, 9},
        {9, 7, 7},
        {7, 9, 9},
    };
    for (const auto& c : cases) {
        // The label passed in has position 0 and no flags, unlike its entry in the list. The
        // expected answers therefore cannot come from the position or the flags of the argument.
        EXPECT_EQ(idOf(TaskLabel::heir(label(c.deleted, 0), three)), c.heir) << c.deleted;
        EXPECT_EQ(idOf(TaskLabel::replacement(label(c.deleted, 0), three)), c.heir) << c.deleted;
        EXPECT_EQ(idOf(TaskLabel::neighbour(label(c.deleted, 0), three)), c.neighbour) << c.deleted;
    }
    // The agents' default is itself the deleted label here, so it cannot be its own heir. It also
    // stands last, which leaves label 2.
    const std::vector<TaskLabel> agentsDefaultLast{label(1, 0), label(2, 1), label(3, 2, false, true)};
    EXPECT_EQ(idOf(TaskLabel::heir(label(3, 2), agentsDefaultLast)), 2) << "the one before the last";
    // The last remaining label has no heir and no neighbour, so callers must be ready for an empty
    // result.
    EXPECT_EQ(TaskLabel::heir(label(1, 0), {label(1, 0)}), std::nullopt);
    EXPECT_EQ(TaskLabel::neighbour(label(1, 0), {label(1, 0)}), std::nullopt);
    // Label 5 is not in the list, so it has no neighbour there.
    EXPECT_EQ(TaskLabel::neighbour(label(5, 0), three), std::nullopt);
}

TEST(TaskLabel, TaskCountsCountLabelledTasks)
{
    TaskSummary task = *test::decoded<TaskSummary>(test::taskSummaryFixture());
    // Three copies of one Task: the first keeps the fixture's label, the second gets label 4, the
    // third gets none. The result has two entries of 1, and the unlabelled Task is counted
    // nowhere. This relies on the fixture's label having an id other than 4.
    std::vector<TaskSummary> tasks(3, task);
    tasks[1].label = label(4, 0);
    tasks[2].label = std::nullopt;
    EXPECT_EQ(TaskLabel::taskCounts(tasks), (std::map<std::int64_t, std::int64_t>{{task.label->id, 1}, {4, 1}}));
    EXPECT_TRUE(TaskLabel::taskCounts({}).empty());
}

TEST(TaskLabel, NameIsFreeAmongOtherLabels)
{
    const std::vector<TaskLabel> labels{TaskLabel{1, "Bug", RouteColour::red, 0, false, false}};
    // Surrounding spaces and letter case are ignored, so " bug " collides with "Bug".
    EXPECT_FALSE(TaskLabel::nameIsFree(" bug ", std::nullopt, labels));
    // Passing the label's own id leaves it out of the comparison, so a label can keep its name
    // while it is being edited.
    EXPECT_TRUE(TaskLabel::nameIsFree(" bug ", 1, labels));
    EXPECT_TRUE(TaskLabel::nameIsFree("Feature", std::nullopt, labels));
}

TEST(TaskLabelChanges, BodyHoldsWhatIsSetAndOnlyTrueFlags)
{
    // Unset values and false flags are both left out, so the second row sends its colour and
    // nothing else. The expected texts list their keys alphabetically, not in the order of the
    // members.
    const struct {
        TaskLabelChanges changes;
        const char* body;
    } cases[] = {
        {{}, "{}"},
        {{std::nullopt, RouteColour::blue, std::nullopt, false, false}, R"({"colour":"blue"})"},
        {{"Bug", RouteColour::shuttle, 3, true, true},
         R"({"colour":"shuttle","default_for_agents":true,"default_for_people":true,"name":"Bug","position":3})"},
        {{std::nullopt, std::nullopt, std::nullopt, false, true}, R"({"default_for_agents":true})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writeJSON(c.changes.body()), c.body);
}

TEST(TaskLabel, ColoursOfferedAreEveryColourButUnknown)
{
    // Together these two checks tie the offered colours to the enumeration: a colour added to
    // RouteColour but not to the list breaks the count, and the one left out has to be unknown.
    EXPECT_EQ(TaskLabel::colours.size() + 1, allCases<RouteColour>().size());
    EXPECT_EQ(std::find(TaskLabel::colours.begin(), TaskLabel::colours.end(), RouteColour::unknown),
              TaskLabel::colours.end());
}

} // namespace
} // namespace kestrove
