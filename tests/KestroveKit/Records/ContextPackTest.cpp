/*
 * Checks decoding of a context pack, which pairs a structured context with the same task's
 * markdown text. The fixture combines its own task, project and history JSON with knowledge items
 * and passages from the shared knowledge fixtures, and puts one entry in each list so that
 * pointers to index 0 resolve. One test goes through the keys and their presence rules; the other
 * empties the knowledge, passage and history lists and checks that the token figures come through
 * as sent.
 */
#include "KestroveKit/Records/ContextPack.h"

#include "tests/KestroveKit/Records/KnowledgeFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// One history entry, kept apart from the pack so that the nested subject, actor and details stay
// readable. It describes the same task as the pack, id 4201.
json historyJSON()
{
    return {{"id", 77},
            {"subject", {{"type", "task"}, {"id", 4201}, {"label", "KV-42"}, {"title", "Lobby board"}}},
            {"actor", {{"id", 7}, {"name", "Ada Lovelace"}, {"kind", "human"}}},
            {"action", "task.stage_changed"},
            {"summary", "Ada moved KV-42 to Review."},
            {"attribution", "observed"},
            {"details", {{"from", "Doing"}}},
            {"occurred_at", "2026-03-02T09:15:00Z"}};
}

// Optional keys are present at each level, including those inside the deliverable and the project,
// so their absence can be tried one by one. A new optional key belongs here as well as in the
// rules below.
json packFixture()
{
    // estimated_tokens is 9100 against a budget_tokens of 8000, so the pack is 1100 over its
    // budget. Decoding accepts that, and the second test depends on these two numbers. The agreed,
    // open_questions and proposals lists reuse one knowledge item, since they share the same
    // element shape.
    return {{"context",
             {{"task", {{"id", 4201},
                        {"identifier", "KV-42"},
                        {"title", "Lobby board"},
                        {"stage", "Review"},
                        {"readiness", "Approved"},
                        {"primary_owner", "Ada Lovelace"},
                        {"execution_owner", "Claude for Ada"},
                        {"description", "Show departures."},
                        {"acceptance_criteria", "Flaps turn."},
                        {"deliverable", {{"letter", "B"}, {"title", "Lobby screens"},
                                         {"completion_criteria", "All screens on."}}},
                        {"prerequisites", json::array({{{"identifier", "KV-12"}, {"title", "Mounts"},
                                                        {"satisfied", true}}})},
                        {"open_blockers", json::array({"HDMI port dead"})},
                        {"checklist", json::array({{{"title", "Draw flaps"}, {"done", true}}})}}},
              {"project", {{"name", "Kestrel Vista"}, {"key", "KV"}, {"brief", "Hotel screens."},
                           {"completion_criteria", "Live in the lobby."}}},
              {"agreed", json::array({knowledgeItemJSON()})},
              {"open_questions", json::array({knowledgeItemJSON()})},
              {"passages", json::array({passageJSON()})},
              {"proposals", json::array({knowledgeItemJSON()})},
              {"recent_history", json::array({historyJSON()})},
              {"excluded_sources", 2},
              {"guidance", "Cite passages."},
              {"assembled_at", "2026-03-02T10:00:00Z"},
              {"budget_tokens", 8000},
              {"estimated_tokens", 9100}}},
            {"markdown", "# KV-42 Lobby board\n"}};
}

TEST(ContextPackDecoding, PresenceRules)
{
    // The deliverable shows how rules nest: it may be missing, but when present it needs a letter,
    // and its completion_criteria may still be absent. Owners differ too, as primary_owner is
    // required and execution_owner is not. Lists such as prerequisites and open_blockers are
    // required, so a task without any must send an empty array. Fields of a knowledge item are
    // checked through agreed alone, because the other two lists are filled from the same function.
    checkPresenceRules<ContextPack>(packFixture(), {{"/context", Presence::required},
                                                    {"/markdown", Presence::required},
                                                    {"/context/task", Presence::required},
                                                    {"/context/task/id", Presence::required},
                                                    {"/context/task/stage", Presence::required},
                                                    {"/context/task/readiness", Presence::required},
                                                    {"/context/task/primary_owner", Presence::required},
                                                    {"/context/task/execution_owner", Presence::optional},
                                                    {"/context/task/description", Presence::optional},
                                                    {"/context/task/acceptance_criteria", Presence::optional},
                                                    {"/context/task/deliverable", Presence::optional},
                                                    {"/context/task/deliverable/completion_criteria",
                                                     Presence::optional},
                                                    {"/context/task/deliverable/letter", Presence::required},
                                                    {"/context/task/prerequisites", Presence::required},
                                                    {"/context/task/prerequisites/0/satisfied", Presence::required},
                                                    {"/context/task/open_blockers", Presence::required},
                                                    {"/context/task/checklist", Presence::required},
                                                    {"/context/task/checklist/0/done", Presence::required},
                                                    {"/context/project", Presence::required},
                                                    {"/context/project/key", Presence::required},
                                                    {"/context/project/brief", Presence::optional},
                                                    {"/context/project/completion_criteria", Presence::optional},
                                                    {"/context/agreed", Presence::required},
                                                    {"/context/agreed/0/proposer_name", Presence::required},
                                                    {"/context/open_questions", Presence::required},
                                                    {"/context/passages", Presence::required},
                                                    {"/context/proposals", Presence::required},
                                                    {"/context/recent_history", Presence::required},
                                                    {"/context/recent_history/0/occurred_at", Presence::required},
                                                    {"/context/excluded_sources", Presence::required},
                                                    {"/context/guidance", Presence::required},
                                                    {"/context/assembled_at", Presence::required},
                                                    {"/context/budget_tokens", Presence::required},
                                                    {"/context/estimated_tokens", Presence::required}});
    // A single pointer covers the kind of a knowledge item. The task's stage and readiness are not
    // listed here, though they too are sent as text.
    checkUnknownEnumTexts<ContextPack>(packFixture(), {"/context/agreed/0/kind"});
}

TEST(ContextPackDecoding, EmptyListsAndTokensAsSent)
{
    json pack = packFixture();
    // Replaces the lists with empty arrays and leaves the keys in place. Removing a key would
    // break its required rule, and the decode would fail instead of giving an empty list.
    for (const char* list : {"agreed", "open_questions", "passages", "proposals", "recent_history"})
        pack["context"][list] = json::array();
    // Zero is a valid count and must decode like any other number, without being taken for a
    // missing value.
    pack["context"]["excluded_sources"] = 0;
    // Going through dump() makes the decoder read text, so parsing is exercised along with the
    // field mapping.
    const ContextPack decodedPack = decodeJSON<ContextPack>(pack.dump());
    EXPECT_TRUE(decodedPack.context.agreed.empty());
    // Neither figure is adjusted to fit the other: 8000 stays the budget and 9100 the estimate,
    // even though the estimate is larger. Code that reads a pack must therefore not assume that
    // the estimate lies within the budget.
    EXPECT_EQ(decodedPack.context.budgetTokens, 8000);
    EXPECT_EQ(decodedPack.context.estimatedTokens, 9100);
    // The markdown is kept exactly as sent, including its final newline.
    EXPECT_EQ(decodedPack.markdown, "# KV-42 Lobby board\n");
}

} // namespace
} // namespace kestrove::test
