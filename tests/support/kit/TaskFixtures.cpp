/*
 * Builds the server's JSON for one Task and alters it a key at a time, so that tests can check how
 * records are read. The whole form starts from the list form and adds to it, so a change to the
 * list fixture shows up in both, and in the subtask as well. The altering functions take the
 * document by value and return the changed copy, which lets one fixture serve many cases.
 * convertedPointer() then finds the same place in a record that was read and written back, where
 * the keys are spelt differently.
 */
#include "tests/support/kit/TaskFixtures.h"

namespace kestrove::test {

json personJSON(std::int64_t id, std::string name, std::string initials, std::string kind)
{
    // A braced list made only of pairs that start with a string becomes a JSON object here, not an
    // array of arrays.
    return {{"id", id}, {"name", std::move(name)}, {"initials", std::move(initials)}, {"kind", std::move(kind)}};
}

json stageJSON(std::int64_t id, std::string name, std::string category, std::int64_t position)
{
    return {{"id", id}, {"name", std::move(name)}, {"category", std::move(category)}, {"position", position}};
}

json taskSummaryFixture()
{
    // The times come in several shapes that a reader has to accept: whole seconds, fractional
    // seconds (completed_at ends in 12.250Z) and bare dates (starts_on, due_on).
    json task = json::parse(R"({
      "id": 4201,
      "identifier": "KV-42",
      "project_id": 17,
      "deliverable_id": 305,
      "parent_id": 4188,
      "number": 42,
      "title": "Show the departure board on the lobby screen",
      "stage_changed_at": "2026-03-02T09:15:00Z",
      "starts_on": "2026-02-23",
      "due_on": "2026-03-06",
      "completed_at": "2026-03-04T16:40:12.250Z",
      "label": {"id": 9, "name": "Client", "colour": "purple", "position": 2,
                "default_for_people": false, "default_for_agents": true},
      "images": [
        {"id": 71, "filename": "board-sketch.png", "content_type": "image/png", "byte_size": 184220, "design": true},
        {"id": 72, "filename": "lobby.jpg", "content_type": "image/jpeg", "byte_size": 912004, "design": false}
      ],
      "design_preview": {"id": 73, "filename": "board-final.png", "content_type": "image/png",
                         "byte_size": 240113, "design": true},
      "fields": [
        {"field_id": 3, "name": "Estimate", "kind": "number", "value": 5},
        {"field_id": 4, "name": "Client contact", "kind": "text", "value": "Mara at the front desk"}
      ],
      "execution_agent": {"name": "Claude Code"},
      "readiness_status": "approved",
      "open_blocker_count": 1,
      "checklist": {"done": 2, "total": 3},
      "origin": "planned",
      "maintenance": {"small_changes": 3, "capacity": 8},
      "code": {
        "branch_name": "kv-42-lobby-board",
        "pull_request_url": "https://github.com/tovra/kestrel-vista/pull/311",
        "pull_request": {"number": 311, "url": "https://github.com/tovra/kestrel-vista/pull/311",
                         "title": "Lobby departure board", "state": "open", "draft": false,
                         "review": "approved", "checks": "pending",
                         "opened_at": "2026-03-03T10:00:00Z", "merged_at": "2026-03-04T15:00:00Z",
                         "closed_at": "2026-03-04T15:00:01Z"}
      },
      "confidence": {"level": "human_reported", "code": "reported_complete",
                     "message": "Mara reported it done; not yet confirmed.",
                     "last_confirmed_at": "2026-03-01T08:00:00Z"},
      "processing": false,
      "agent_step": {"word": "PR OPEN", "fact": "#311", "at": "2026-03-03T10:00:05Z"},
      "position": 3,
      "updated_at": "2026-03-04T16:41:00Z",
      "server_only_key": {"ignored": true}
    })");
    // The stage and the people come from the shared builders, so each has the same four keys
    // wherever it appears. Owners built without a kind are "human"; the execution owner is an
    // "agent".
    task["stage"] = stageJSON(503, "Review", "review", 0);
    task["primary_owner"] = personJSON(7, "Ada Lovelace", "AL");
    task["execution_owner"] = personJSON(12, "Claude for Ada", "CA", "agent");
    task["captured_by"] = personJSON(8, "Grace Hopper", "GH");
    return task;
}

json taskDetailFixture()
{
    json task = taskSummaryFixture();
    const json ada = personJSON(7, "Ada Lovelace", "AL");
    const json grace = personJSON(8, "Grace Hopper", "GH");
    // update() replaces whole top-level values and does not merge nested ones. No key here repeats
    // one of the list form, but the ids must agree with it: project 17, deliverable 305 and parent
    // 4188 are also its project_id, deliverable_id and parent_id.
    task.update(json::parse(R"({
      "description": "The lobby screen shows today's Tasks as a split-flap board.",
      "acceptance_criteria": "Flaps turn on change\nReduce Motion shows a plain list",
      "project": {"id": 17, "name": "Kestrel Vista", "key": "KV", "route_colour": "blue"},
      "deliverable": {"id": 305, "letter": "B", "title": "Lobby screens"},
      "parent": {"id": 4188, "identifier": "KV-31", "title": "Lobby refresh"},
      "readiness": {"status": "approved", "approved_at": "2026-02-24T11:00:00Z", "automatic": true,
                    "agent_name": "Claude Code", "scope": "Board only, no sound",
                    "invalidated_at": "2026-02-20T09:00:00Z",
                    "invalidated_reason": "The acceptance criteria changed after approval."},
      "delivery_facts": {
        "execution": {"state": "succeeded", "attempt_count": 2},
        "verification": {"state": "passed"},
        "acceptance": {"state": "requested"},
        "deployments": [{"environment": "staging", "deployed_at": "2026-03-04T12:00:00Z"},
                        {"environment": "production", "deployed_at": "2026-03-04T16:00:00Z"}]
      },
      "dependents": [{"id": 4230, "identifier": "KV-47", "title": "Announce delays on the board"}],
      "questions": [{"id": 88, "body": "Should the board show agents' Tasks too?", "status": "answered",
                     "asked_by": {"id": 8, "name": "Grace Hopper", "initials": "GH", "kind": "human"},
                     "mentions": [], "waiting_on": [], "waiting_on_you": false, "answers": [], "files": [],
                     "created_at": "2026-03-01T10:00:00Z", "can_answer": false, "can_withdraw": false,
                     "can_restore": false}],
      "ai_adjustment": {"adjusted_at": "2026-02-22T08:30:00Z", "original_title": "lobby board thing",
                        "original_description": "make the lobby show the board", "restored": false,
                        "restored_at": "2026-02-22T09:00:00Z", "can_restore": true},
      "from_source": {"id": 61, "reference": "S-12", "title": "Lobby workshop notes"},
      "permissions": {"can_edit": true, "can_revise": true, "can_approve_readiness": true,
                      "can_confirm_completion": false, "can_assign_execution_owner": true,
                      "can_take_execution": false, "can_ask": true},
      "client": {"company_name": "Harbour Hotels", "open": true, "title": "Lobby board", "shown": true,
                 "marked": true,
                 "requests": [{"id": 5, "title": "A board in the lobby", "state": "accepted"}]},
      "created_at": "2026-02-21T14:02:00Z"
    })"));
    // People are put into nested objects only after the update above. Set earlier, approved_by
    // would be lost when update() replaced the whole "readiness" value.
    task["readiness"]["approved_by"] = ada;
    task["co_owners"] = json::array({grace, personJSON(9, "Lin Wei", "LW")});
    task["ai_adjustment"]["restored_by"] = ada;
    task["client"]["requests"][0]["asked_by"] = personJSON(40, "Mara Quint", "MQ");

    // The subtask is a list-form Task, so the nesting ends here. Its id, identifier and number
    // change together (4202, KV-43, 43), and its parent_id is this Task's own id, 4201.
    json subtask = taskSummaryFixture();
    subtask["id"] = 4202;
    subtask["identifier"] = "KV-43";
    subtask["number"] = 43;
    subtask["parent_id"] = 4201;
    task["subtasks"] = json::array({subtask});

    // In this list, the dependencies and the blockers, the first entry carries the optional
    // completion, override or resolution keys and the second leaves them out. A pointer that bends
    // such a key must therefore use index 0, as in "/blockers/0/resolution".
    task["checklist_steps"] = json::parse(R"([
      {"id": 1, "title": "Draw the flaps", "position": 0, "done": true, "completed_at": "2026-03-02T10:00:00Z"},
      {"id": 2, "title": "Wire the feed", "position": 1, "done": false}
    ])");
    task["checklist_steps"][0]["completed_by"] = grace;

    task["dependencies"] = json::parse(R"([
      {"id": 900, "satisfied": true, "overridden": true,
       "prerequisite": {"id": 4100, "identifier": "KV-12", "title": "Screen mounts"},
       "override": {"reason": "Mounts arrive Friday; the board can be tested on a desk.",
                    "approved_at": "2026-03-01T09:00:00Z", "automatic": false, "agent_name": "Codex"}},
      {"id": 901, "satisfied": false, "overridden": false,
       "prerequisite": {"id": 4101, "identifier": "KV-13", "title": "Lobby network"}}
    ])");
    task["dependencies"][0]["prerequisite"]["stage"] = stageJSON(501, "Ready", "ready", 0);
    task["dependencies"][0]["override"]["approved_by"] = ada;
    task["dependencies"][1]["prerequisite"]["stage"] = stageJSON(502, "Doing", "in_progress", 0);

    // Blocker 31 is resolved and 32 is still open, which agrees with the open_blocker_count of 1
    // in the list form.
    task["blockers"] = json::parse(R"([
      {"id": 31, "description": "The lobby screen's HDMI port is dead.", "raised_at": "2026-03-02T11:00:00Z",
       "resolved_at": "2026-03-03T09:00:00Z", "resolution": "Facilities swapped the screen."},
      {"id": 32, "description": "Waiting on the hotel's Wi-Fi password.", "raised_at": "2026-03-03T12:00:00Z"}
    ])");
    task["blockers"][0]["raised_by"] = grace;
    task["blockers"][0]["resolved_by"] = ada;
    task["blockers"][1]["raised_by"] = personJSON(12, "Claude for Ada", "CA", "agent");

    task["human_updates"] = json::parse(R"([
      {"id": 61, "kind": "progress", "body": "Flaps drawn; feed next.", "created_at": "2026-03-02T17:00:00Z"}
    ])");
    task["human_updates"][0]["author"] = ada;
    return task;
}

std::string_view bendName(Bend bend)
{
    // With no default case, a compiler can warn when a Bend is added and not named here. The
    // return below serves only values outside the enumeration.
    switch (bend) {
    case Bend::drop: return "missing";
    case Bend::null: return "null";
    case Bend::wrongType: return "wrong type";
    }
    return "";
}

// Where it can, the replacement looks like the value it stands for: 5 becomes the text "12" and
// true becomes the text "true". A reader that quietly converted text would accept these, so the
// checks catch that as well. An array becomes an empty object; an object, or null, becomes an
// empty array.
json wrongTypeFor(const json& value)
{
    if (value.is_string())
        return 12;
    if (value.is_number())
        return "12";
    if (value.is_boolean())
        return "true";
    if (value.is_array())
        return json::object();
    return json::array();
}

json bent(json document, const std::string& pointer, Bend bend)
{
    const json::json_pointer at(pointer);
    // Without this check a mistyped pointer would go unnoticed when dropping, since erasing a
    // missing key does nothing. EXPECT records the failure but does not stop the function.
    EXPECT_TRUE(document.contains(at)) << "the fixture has no " << pointer;
    switch (bend) {
    // Erasing goes through the parent: "/readiness/approved_by" removes "approved_by" from the
    // object at "/readiness". The last part must be an object key, because erasing by text from an
    // array throws.
    case Bend::drop: document[at.parent_pointer()].erase(at.back()); break;
    case Bend::null: document[at] = nullptr; break;
    case Bend::wrongType: document[at] = wrongTypeFor(document[at]); break;
    }
    return document;
}

json replaced(json document, const std::string& pointer, json value)
{
    // Nothing checks that the pointer exists, unlike in bent(): assigning through a missing object
    // key creates it.
    document[json::json_pointer(pointer)] = std::move(value);
    return document;
}

json::json_pointer convertedPointer(std::string_view pointer)
{
    std::string out;
    // Starts at 1 to skip the leading slash. For "/code/pull_request/opened_at", 28 characters
    // long, the parts are [1, 5), [6, 18) and [19, 28); start then becomes 29 and the loop ends.
    // An empty pointer skips the loop and gives the root.
    for (std::size_t start = 1; start <= pointer.size();) {
        std::size_t end = pointer.find('/', start);
        if (end == std::string_view::npos)
            end = pointer.size();
        // Each part is converted by itself, so the slashes between parts never reach convertKey().
        out += "/" + convertKey(pointer.substr(start, end - start));
        start = end + 1;
    }
    return json::json_pointer(out);
}

} // namespace kestrove::test
