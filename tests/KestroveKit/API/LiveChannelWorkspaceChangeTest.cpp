/*
 * Checks how WorkspaceChange is read from JSON and how it behaves as a value. One test runs a
 * table of JSON texts through readJSON and decodeWorkspaceChange, expecting an exact value or a
 * JSONDecodingError. The other compares differing values pairwise, then stores them in an
 * unordered_set.
 */
#include "KestroveKit/API/WorkspaceChange.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace kestrove;

namespace {

struct ChangeCase {
    const char* json;
    std::optional<WorkspaceChange> change; // nullopt: the object is unreadable
};

TEST(WorkspaceChange, DecodesWithTheAppsReadingRules)
{
    // Absent and null fields both decode to nullopt and unknown keys are ignored, but one present
    // field of the wrong type fails the whole object, as with 1.5 for task_id.
    const std::vector<ChangeCase> cases{
        {R"({"project_id":12,"task_id":7,"request_id":"0F2A-11"})", WorkspaceChange{12, 7, "0F2A-11"}},
        {R"({})", WorkspaceChange{}},
        {R"({"project_id":null,"task_id":null,"request_id":null})", WorkspaceChange{}},
        {R"({"task_id":3,"kind":"moved","project":{"id":1}})", WorkspaceChange{std::nullopt, 3, std::nullopt}},
        {R"({"project_id":9007199254740991})", WorkspaceChange{9007199254740991, std::nullopt, std::nullopt}},
        {R"({"project_id":-4})", WorkspaceChange{-4, std::nullopt, std::nullopt}},
        {R"({"project_id":"12"})", std::nullopt},
        {R"({"task_id":1.5})", std::nullopt},
        {R"({"task_id":true})", std::nullopt},
        {R"({"request_id":42})", std::nullopt},
        {R"({"task_id":1,"request_id":["a"]})", std::nullopt},
        {R"([])", std::nullopt},
        {R"("change")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.change) {
            EXPECT_EQ(decodeWorkspaceChange(readJSON(c.json)), *c.change);
        } else {
            EXPECT_THROW(decodeWorkspaceChange(readJSON(c.json)), JSONDecodingError);
        }
    }
}

TEST(WorkspaceChange, ComparesAndHashesByAllThreeFields)
{
    const std::vector<WorkspaceChange> distinct{
        {},
        {1, std::nullopt, std::nullopt},
        {std::nullopt, 1, std::nullopt},
        {std::nullopt, std::nullopt, "1"},
        {1, 2, "r"},
        {1, 2, "R"},
        {2, 1, "r"},
    };
    // The full square covers both directions of each pair and each value against itself; {1, 2,
    // "r"} against {2, 1, "r"} catches swapped ids.
    for (std::size_t i = 0; i < distinct.size(); ++i)
        for (std::size_t j = 0; j < distinct.size(); ++j)
            EXPECT_EQ(distinct[i] == distinct[j], i == j) << distinct[i] << " vs " << distinct[j];

    std::unordered_set<WorkspaceChange> set(distinct.begin(), distinct.end());
    // Inserting equal values a second time must leave the size at 7.
    for (const auto& change : distinct) set.insert(change);
    EXPECT_EQ(set.size(), distinct.size());
    EXPECT_EQ(std::hash<WorkspaceChange>{}(WorkspaceChange{1, 2, "r"}), std::hash<WorkspaceChange>{}(distinct[4]));
}

} // namespace
