/*
 * Builds the input that the Project tests share: one complete JSON document, plus helpers that
 * make an instant or a membership. The functions are inline so that several test sources can
 * include them without clashing definitions.
 */
#pragma once

#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/support/kit/TaskFixtures.h"

// A complete server object of a whole Project (every key present, snake_case as the server
// writes it), and small builders for the readings.
namespace kestrove::test {

// Each call parses anew and returns by value, so a test can alter its document without affecting
// another.
inline json projectDetailFixture()
{
    // server_only_key has no rule in the presence test, and the record has to decode with it in
    // place. Times appear with and without fractional seconds.
    json project = json::parse(R"({
      "id": 17,
      "name": "Kestrel Vista",
      "key": "KV",
      "route_colour": "blue",
      "ongoing": false,
      "target_date": "2026-06-30",
      "archived_at": "2026-07-01T09:00:00Z",
      "category_id": 4,
      "role": "lead",
      "brief": "Departure boards for hotel lobbies.",
      "completion_criteria": "Every lobby shows today's Tasks.",
      "staleness_days": 5,
      "new_task_placement": "top",
      "github_repository": "tovra/kestrel-vista",
      "repository_remote": "git@github.com:tovra/kestrel-vista.git",
      "last_push": {"at": "2026-03-04T16:00:00Z", "estimated": true, "task": "KV-42 Lobby board"},
      "ai": {"enabled": true, "available": true, "switched_at": "2026-02-01T09:00:00Z", "jobs": 12,
             "spent_usd": 3.25},
      "agent_apps": [{"key": "figma", "name": "Figma", "icon": "figma", "enabled": true,
                      "last_recorded_at": "2026-03-03T10:00:00Z", "dormant": false}],
      "work": {"answer": "linked", "answered_at": "2026-02-02T09:00:00Z", "pushes_this_week": 6,
               "unrecorded": 1, "can_answer": true},
      "timeline_in_review": true,
      "timeline_completed": false,
      "people_added_by": "leads",
      "adds_people": true,
      "client": {"company_name": "Harbour Hotels", "open": true, "requests_to_read": 2},
      "client_answer": "not_asked",
      "hidden_stage_ids": [502],
      "board_saved_at": "2026-03-01T12:00:00Z",
      "labels": [{"id": 9, "name": "Client", "colour": "purple", "position": 2, "default_for_people": false,
                  "default_for_agents": true}],
      "fields": [{"id": 3, "name": "Size", "kind": "select", "options": ["S", "M"], "position": 1}],
      "deliverables": [{"id": 305, "project_id": 17, "letter": "B", "title": "Lobby screens",
                        "description": "Screens", "completion_criteria": "Mounted", "co_owners": [],
                        "position": 1, "task_count": 4}],
      "created_at": "2026-01-10T08:00:00Z",
      "updated_at": "2026-03-04T16:05:00.500Z",
      "server_only_key": 1
    })");
    // Adds to the ai object from the literal. operator[] would create ai if it were missing,
    // leaving a block without its required enabled key.
    project["ai"]["switched_by"] = personJSON(7, "Ada Lovelace", "AL");
    // Ready is sent ahead of Backlog, so the stored order is not category order, and all positions
    // are 0. Id 502 matches hidden_stage_ids in the literal.
    project["stages"] = json::array({stageJSON(501, "Ready", "ready", 0), stageJSON(500, "Backlog", "backlog", 0),
                                     stageJSON(502, "Doing", "in_progress", 0)});
    project["members"] = json::array(
        {json{{"id", 80}, {"user", personJSON(7, "Ada Lovelace", "AL")}, {"role", "lead"}},
         json{{"id", 81}, {"user", personJSON(40, "Mara Quint", "MQ")}, {"role", "guest"}}});
    project["deliverables"][0]["primary_owner"] = personJSON(7, "Ada Lovelace", "AL");
    return project;
}

inline Instant instantAt(std::int64_t secondsSince1970)
{
    // Takes whole seconds only; a negative count lies before 1970.
    return Instant(std::chrono::seconds(secondsSince1970));
}

inline Membership membership(std::int64_t id, std::string name, ProjectRole role)
{
    // The person's id is the membership id plus 1000, so membership 1 holds person 1001 and a
    // mix-up of the two ids shows. The initials are the first byte of the name, and an empty name
    // gives empty initials.
    return Membership{id, Person{id + 1000, name, name.substr(0, 1), ActorKind::human}, role};
}

} // namespace kestrove::test
