/*
 * Checks which cards end up selected after a sequence of clicks. run() replays toggle, extend and
 * clear steps on a fresh selection, and the table compares the resulting ids, the anchor that
 * ranges start from, and the latest range, called run.
 */
#include "KestroveKit/Records/CardSelection.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove {
namespace {

using Ids = std::set<std::int64_t>;
const std::vector<std::int64_t> five = {1, 2, 3, 4, 5};

// A clear step needs no id, so the member has a default.
struct Step {
    enum { toggle, extend, clear } action;
    std::int64_t id = 0;
};

// The list order matters to extend alone, since a range covers the ids between two places in it.
CardSelection run(const std::vector<Step>& steps, const std::vector<std::int64_t>& order)
{
    CardSelection selection;
    for (const Step& step : steps) {
        switch (step.action) {
        case Step::toggle: selection.toggle(step.id); break;
        case Step::extend: selection.extend(step.id, order); break;
        case Step::clear: selection.clear(); break;
        }
    }
    return selection;
}

TEST(CardSelection, ClickSequences)
{
    // Expected values list ids, anchor and run. Toggling 2 and extending to 4 selects 2, 3, 4;
    // extending to 1 then drops that whole run and selects 1, 2. A single pick swallowed by a run
    // goes with it, as 4 does in the longer case. If either end is not in the list, extend just
    // adds the id and makes it the anchor.
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::int64_t> order;
        CardSelection expected;
    } cases[] = {
        {"toggle", {{Step::toggle, 5}}, five, {{5}, 5, {}}},
        {"toggle twice", {{Step::toggle, 5}, {Step::toggle, 5}}, five, {{}, 5, {}}},
        {"range", {{Step::toggle, 2}, {Step::extend, 4}}, five, {{2, 3, 4}, 2, {2, 3, 4}}},
        {"range replaced", {{Step::toggle, 2}, {Step::extend, 4}, {Step::extend, 1}}, five, {{1, 2}, 2, {1, 2}}},
        {"single additions stay", {{Step::toggle, 5}, {Step::toggle, 2}, {Step::extend, 3}}, five, {{2, 3, 5}, 2, {2, 3}}},
        {"range takes earlier singles with it",
         {{Step::toggle, 4}, {Step::toggle, 2}, {Step::extend, 5}, {Step::extend, 1}}, five, {{1, 2}, 2, {1, 2}}},
        {"toggle inside a range", {{Step::toggle, 3}, {Step::extend, 1}, {Step::toggle, 2}}, {1, 2, 3}, {{1, 3}, 2, {}}},
        {"extend after that toggle",
         {{Step::toggle, 3}, {Step::extend, 1}, {Step::toggle, 2}, {Step::extend, 3}}, {1, 2, 3}, {{1, 2, 3}, 2, {2, 3}}},
        {"extend without anchor", {{Step::extend, 7}}, five, {{7}, 7, {}}},
        {"extend to an id outside the list", {{Step::toggle, 2}, {Step::extend, 9}}, five, {{2, 9}, 9, {}}},
        {"anchor left the list", {{Step::toggle, 8}, {Step::extend, 3}}, five, {{3, 8}, 3, {}}},
        {"clear", {{Step::toggle, 2}, {Step::extend, 4}, {Step::clear}}, five, {}},
    };
    for (const auto& c : cases) {
        const CardSelection selection = run(c.steps, c.order);
        EXPECT_EQ(selection.ids, c.expected.ids) << c.name;
        EXPECT_EQ(selection.anchor, c.expected.anchor) << c.name;
        EXPECT_EQ(selection.run, c.expected.run) << c.name;
        EXPECT_EQ(selection.isEmpty(), c.expected.ids.empty()) << c.name;
        // The run must stay a subset of ids, because the next extend takes the run's members out
        // of the selection.
        for (std::int64_t id : selection.run)
            EXPECT_TRUE(selection.ids.contains(id)) << c.name;
    }
    EXPECT_EQ(run({{Step::toggle, 2}, {Step::extend, 4}, {Step::clear}}, five), CardSelection());
}

} // namespace
} // namespace kestrove
