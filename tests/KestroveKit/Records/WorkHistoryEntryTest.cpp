/*
 * Checks how a history entry reads its free-form details and how entries compare. Each test passes
 * a piece of JSON to withDetails(), which decodes it inside a complete one-entry page, so the
 * details go through the same decoding as the rest of the page.
 */
#include "KestroveKit/Records/WorkHistoryEntry.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

WorkHistoryEntry withDetails(std::string detailsJSON)
{
    // The details text is pasted in unquoted, so it must be valid JSON by itself; a plain string
    // has to bring its own quotes.
    const std::string page = R"({"entries": [{"id": 1, "subject": {"type": "task", "id": 42, "label": "KV-42",
        "title": "Lobby"}, "actor": {"name": "Ada", "kind": "human"}, "action": "task.stage_changed",
        "summary": "Moved.", "attribution": "observed", "details": )"
                             + detailsJSON + R"(, "occurred_at": "2026-03-02T10:00:00Z"}]})";
    return decodeJSON<HistoryPage>(page).entries.at(0);
}

TEST(WorkHistoryEntry, DetailsLookups)
{
    // Lookups use camel case for snake case keys. Numbers are cut toward zero, 12.7 to 12 and -3.9
    // to -3, and 1e30 is too large for an integer. Strings are not converted to numbers or flags,
    // and empty text counts as absent.
    const auto entry = withDetails(R"({"to_stage_id": 12.7, "from_stage_id": "12", "branch_name": "",
                                       "summary": "Done.", "automatic": "true", "huge": 1e30, "back": -3.9})");
    EXPECT_EQ(entry.detailsInteger("toStageId"), 12);
    EXPECT_EQ(entry.detailsInteger("fromStageId"), std::nullopt);
    EXPECT_EQ(entry.detailsInteger("huge"), std::nullopt);
    EXPECT_EQ(entry.detailsInteger("back"), -3);
    EXPECT_EQ(entry.detailsText("branchName"), std::nullopt);
    EXPECT_EQ(entry.detailsText("summary"), "Done.");
    EXPECT_EQ(entry.detailsFlag("automatic"), std::nullopt);
    EXPECT_FALSE(entry.isAutomatic());
    for (const char* notAnObject : {"null", "[1, 2]", R"("text")"}) {
        const auto other = withDetails(notAnObject);
        EXPECT_EQ(other.detailsInteger("toStageId"), std::nullopt) << notAnObject;
        EXPECT_EQ(other.detailsText("summary"), std::nullopt) << notAnObject;
    }
}

TEST(WorkHistoryEntry, DetailsCompareAsTreesWhateverTheKeyOrder)
{
    const auto a = withDetails(R"({"from_stage_id": 1, "to_stage_id": 2})");
    const auto b = withDetails(R"({"to_stage_id": 2, "from_stage_id": 1})");
    EXPECT_EQ(a, b);
    // Equal entries must hash alike, or a hashed container could miss one whose keys came in
    // another order.
    EXPECT_EQ(std::hash<WorkHistoryEntry>{}(a), std::hash<WorkHistoryEntry>{}(b));
    EXPECT_NE(a, withDetails(R"({"from_stage_id": 1, "to_stage_id": 3})"));
}

} // namespace
} // namespace kestrove
