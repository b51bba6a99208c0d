/*
 * Builds the JSON for a citation, a knowledge item and a passage, shared by the inbox, item,
 * passage and source tests. Each call returns a fresh value, so a test can bend its copy without
 * affecting others. The functions are inline because several test sources include them, and
 * ordinary definitions would clash at link time.
 */
#pragma once

#include "tests/support/kit/TaskFixtures.h"

// Complete knowledge objects as the server writes them, every optional key filled.
namespace kestrove::test {

// Source 61 and passage 904 are the same ids that passageJSON() uses, so the citation and the
// passage describe one place in one source.
inline json citationJSON()
{
    return {{"reference", "S-12 v2 ¶4"},
            {"source_id", 61},
            {"source_title", "Lobby workshop notes"},
            {"version", 2},
            {"passage_id", 904},
            {"locator", "p. 3"},
            {"quote", "The board shows departures"}};
}

// Sets fields that would hardly occur together, such as a proposed status with a decision already
// recorded. The aim is to cover each key, not to show a plausible item.
inline json knowledgeItemJSON()
{
    return {{"id", 301},
            {"reference", "D-7"},
            {"project_id", 17},
            {"kind", "decision"},
            {"title", "Board shows departures"},
            {"statement", "The lobby board shows the day's departures."},
            {"rationale", "Guests asked for it."},
            {"if_accepted", "We build the feed."},
            {"if_rejected", "We keep the poster."},
            {"status", "proposed"},
            {"task", {{"id", 4201}, {"identifier", "KV-42"}, {"title", "Lobby board"}}},
            {"deliverable", {{"id", 305}, {"letter", "B"}, {"title", "Lobby screens"}}},
            {"proposed_via", "agent"},
            {"proposer_name", "Claude for Ada"},
            {"decided_by", personJSON(7, "Ada Lovelace", "AL")},
            {"decided_at", "2026-03-02T10:00:00Z"},
            {"decision_note", "Fine."},
            {"supersedes_id", 290},
            {"superseded_by_id", 320},
            {"citations", json::array({citationJSON()})},
            {"created_at", "2026-03-01T10:00:00Z"}};
}

// Includes the nested source along with score and snippet, which the decoding tests treat as
// optional.
inline json passageJSON()
{
    return {{"id", 904},
            {"reference", "S-12 v2 ¶4"},
            {"position", 4},
            {"heading", "Decisions"},
            {"speaker", "Mara"},
            {"starts_at_seconds", 312},
            {"locator", "p. 3"},
            {"content", "The board shows departures."},
            {"source", {{"id", 61},
                        {"reference", "S-12"},
                        {"title", "Lobby workshop notes"},
                        {"kind", "meeting_transcript"},
                        {"authority", "supporting"},
                        {"occurred_at", "2026-02-20T14:00:00Z"},
                        {"version", 2}}},
            {"score", 0.75},
            {"snippet", "board shows **departures**"}};
}

} // namespace kestrove::test
