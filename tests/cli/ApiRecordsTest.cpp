/*
 * Checks how the API's records are tied to the server's JSON: which keys a record has and in what
 * order, how a body becomes a record, and how the record is written back. A member's key is its
 * name in snake case unless an override replaces it, and a base record's keys sit in the same
 * object as the derived record's own. One large task fixture serves both the field-by-field check
 * and the round trip. The remaining tests cover the edges: null and absent keys, wrong types, raw
 * values, and the error a response reports.
 */
#include "internal/api/Records.h"
#include "internal/api/Response.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace kestrove::api;

namespace kestrove::api {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in Time's own
// namespace. With it a failed comparison shows the times as RFC 3339 text.
void PrintTo(const Time& time, std::ostream* out) { *out << time.Format(); }
} // namespace kestrove::api

namespace {

// One row of the key table. The records are different types, so keys stores the matching JSONKeys
// instantiation behind a common signature and one loop can call them alike.
struct KeyCase {
    std::string record;
    // Holds the function itself and not its result, so the keys are worked out in the test loop
    // and not while the table is built.
    std::function<std::vector<std::string>()> keys;
    std::vector<std::string> expected;
};

// Every record's keys as the server spells them, in order; embedded records' keys first.
std::vector<KeyCase> keyCases()
{
    // Vectors compare element by element, so a row fails on a changed order as well as on a
    // missing or extra key. Base keys lead even where that looks odd: OverviewDeliverable starts
    // with the six keys of Summary, and its own id, letter and title come last. Task likewise
    // repeats the whole TaskSummary row before description. A member added to a base record must
    // therefore be added to the rows of the records built on it too.
    return {
        {"AIAdjustment", JSONKeys<AIAdjustment>, {"original_title", "original_description", "restored", "can_restore"}},
        {"Agent", JSONKeys<Agent>, {"name"}},
        {"Answer", JSONKeys<Answer>, {"id", "body", "answered_by", "agent_name", "created_at"}},
        {"Blocker", JSONKeys<Blocker>,
         {"id", "description", "raised_by", "raised_at", "resolved_at", "resolved_by", "resolution"}},
        {"Category", JSONKeys<Category>, {"id", "name", "position"}},
        {"ChecklistStep", JSONKeys<ChecklistStep>, {"id", "title", "done"}},
        {"Citation", JSONKeys<Citation>, {"reference", "source_title", "locator", "quote"}},
        {"Code", JSONKeys<Code>, {"branch_name", "pull_request_url", "pull_request"}},
        {"CompanyRef", JSONKeys<CompanyRef>, {"id", "name", "role", "invited_by", "membership_id"}},
        {"Confidence", JSONKeys<Confidence>, {"level", "code", "message", "last_confirmed_at"}},
        {"DecisionRequest", JSONKeys<DecisionRequest>,
         {"id", "subject", "question", "requested_by", "responder", "status", "response", "resolved_at", "created_at"}},
        {"DecisionSubject", JSONKeys<DecisionSubject>, {"type", "label", "title"}},
        {"Deliverable", JSONKeys<Deliverable>,
         {"id", "letter", "title", "description", "completion_criteria", "primary_owner", "co_owners", "task_count"}},
        {"Dependency", JSONKeys<Dependency>, {"id", "prerequisite", "satisfied", "overridden", "override"}},
        {"Prerequisite", JSONKeys<Prerequisite>, {"id", "identifier", "title", "stage"}},
        {"Field", JSONKeys<Field>, {"id", "name", "kind", "options", "position"}},
        {"History", JSONKeys<History>, {"entries", "next_before"}},
        {"HistoryEntry", JSONKeys<HistoryEntry>,
         {"id", "subject", "actor", "action", "summary", "attribution", "details", "occurred_at"}},
        {"HistorySubject", JSONKeys<HistorySubject>, {"type", "id", "label", "title"}},
        {"HistoryActor", JSONKeys<HistoryActor>, {"name", "kind"}},
        {"HumanUpdate", JSONKeys<HumanUpdate>, {"id", "kind", "body", "author", "created_at"}},
        {"Image", JSONKeys<Image>, {"id", "filename", "content_type", "byte_size"}},
        {"Inbox", JSONKeys<Inbox>, {"generated_at", "items", "transcripts"}},
        {"InboxItem", JSONKeys<InboxItem>,
         {"key", "kind", "title", "detail", "action_label", "project", "task", "decision_request_id",
          "execution_handover_id", "knowledge_item", "question", "also_waiting_on", "occurred_at"}},
        {"Invitation", JSONKeys<Invitation>,
         {"id", "email_address", "role", "project", "invited_by", "status", "expires_at", "accepted_at",
          "accepted_by", "code", "email_sent"}},
        {"KnowledgeItem", JSONKeys<KnowledgeItem>,
         {"id", "reference", "project_id", "kind", "statement", "rationale", "status", "task", "deliverable",
          "proposed_via", "proposer_name", "decided_by", "decided_at", "decision_note", "answer", "citations",
          "created_at"}},
        {"Label", JSONKeys<Label>, {"id", "name", "colour", "position", "default_for_people", "default_for_agents"}},
        {"Maintenance", JSONKeys<Maintenance>, {"small_changes", "capacity"}},
        {"Mention", JSONKeys<Mention>, {"person", "agent_name"}},
        {"Override", JSONKeys<Override>, {"approved_by", "reason", "automatic", "agent_name"}},
        {"Overview", JSONKeys<Overview>, {"generated_at", "board", "projects"}},
        {"OverviewBoard", JSONKeys<OverviewBoard>, {"decisions", "in_review", "blocked", "unconfirmed", "agents_active"}},
        {"OverviewProject", JSONKeys<OverviewProject>,
         {"id", "name", "key", "route_colour", "role", "totals", "deliverables", "standalone"}},
        {"OverviewDeliverable", JSONKeys<OverviewDeliverable>,
         {"task_count", "stage_counts", "blocked_count", "unconfirmed_count", "progress_category", "next_action", "id",
          "letter", "title"}},
        {"Passage", JSONKeys<Passage>, {"id", "reference", "heading", "speaker", "locator", "content"}},
        {"Person", JSONKeys<Person>, {"id", "name", "initials", "kind"}},
        {"Placement", JSONKeys<Placement>, {"project", "reading", "summary", "tasks"}},
        {"Project", JSONKeys<Project>,
         {"id", "name", "key", "route_colour", "ongoing", "target_date", "archived_at", "category_id", "role", "brief",
          "completion_criteria", "staleness_days", "new_task_placement", "github_repository", "repository_remote",
          "stages", "labels", "fields", "members", "deliverables", "ai"}},
        {"ProjectAI", JSONKeys<ProjectAI>, {"enabled", "available", "jobs", "spent_usd"}},
        {"ProjectMember", JSONKeys<ProjectMember>, {"id", "user", "role"}},
        {"ProjectRef", JSONKeys<ProjectRef>, {"id", "name", "key", "route_colour"}},
        {"PullRequest", JSONKeys<PullRequest>, {"number", "url", "title", "state", "draft", "review", "checks"}},
        {"Question", JSONKeys<Question>,
         {"id", "body", "status", "asked_by", "agent_name", "mentions", "waiting_on", "waiting_on_you", "answers",
          "files", "created_at", "can_answer", "can_withdraw", "can_restore"}},
        {"QuestionFile", JSONKeys<QuestionFile>, {"id", "filename", "content_type", "byte_size"}},
        {"Readiness", JSONKeys<Readiness>,
         {"status", "approved_by", "approved_at", "automatic", "agent_name", "scope", "invalidated_at",
          "invalidated_reason"}},
        {"SearchResult", JSONKeys<SearchResult>, {"reference", "heading", "locator", "source", "score", "snippet"}},
        {"SearchSource", JSONKeys<SearchSource>, {"reference", "title", "kind", "authority"}},
        {"Source", JSONKeys<Source>,
         {"id", "reference", "kind", "title", "summary", "authority", "ai_access", "shareable", "origin_url",
          "occurred_at", "added_by", "archived_at", "reading", "current_version", "created_at", "content", "versions",
          "passages"}},
        {"SourceRef", JSONKeys<SourceRef>, {"id", "reference", "title"}},
        {"SourceVersion", JSONKeys<SourceVersion>,
         {"number", "reference", "format", "characters", "passage_count", "note", "created_at"}},
        {"Stage", JSONKeys<Stage>, {"id", "name", "category", "position"}},
        {"Summary", JSONKeys<Summary>,
         {"task_count", "stage_counts", "blocked_count", "unconfirmed_count", "progress_category", "next_action"}},
        {"NextAction", JSONKeys<NextAction>, {"code", "count", "label"}},
        {"Tally", JSONKeys<Tally>, {"done", "total"}},
        {"Task", JSONKeys<Task>,
         {"id", "identifier", "project_id", "deliverable_id", "parent_id", "title", "stage", "stage_changed_at",
          "starts_on", "due_on", "completed_at", "label", "fields", "images", "primary_owner", "execution_owner",
          "execution_agent", "captured_by", "readiness_status", "open_blocker_count", "checklist", "origin", "code",
          "maintenance", "confidence", "processing", "position", "updated_at", "description", "acceptance_criteria",
          "project", "deliverable", "parent", "co_owners", "readiness", "subtasks", "checklist_steps",
          "dependencies", "dependents", "blockers", "human_updates", "questions", "ai_adjustment", "from_source",
          "permissions", "created_at"}},
        {"TaskFieldValue", JSONKeys<TaskFieldValue>, {"field_id", "name", "kind", "value"}},
        {"TaskPermissions", JSONKeys<TaskPermissions>,
         {"can_edit", "can_revise", "can_ask", "can_approve_readiness", "can_confirm_completion",
          "can_assign_execution_owner", "can_take_execution"}},
        {"TaskRef", JSONKeys<TaskRef>, {"id", "identifier", "title"}},
        {"TaskSummary", JSONKeys<TaskSummary>,
         {"id", "identifier", "project_id", "deliverable_id", "parent_id", "title", "stage", "stage_changed_at",
          "starts_on", "due_on", "completed_at", "label", "fields", "images", "primary_owner", "execution_owner",
          "execution_agent", "captured_by", "readiness_status", "open_blocker_count", "checklist", "origin", "code",
          "maintenance", "confidence", "processing", "position", "updated_at"}},
        {"Transcript", JSONKeys<Transcript>,
         {"id", "title", "occurred_at", "status", "reason", "detail", "characters", "created_at", "placements"}},
    };
}

TEST(ApiRecordKeys, EveryRecordReadsAndWritesTheServersKeys)
{
    for (const auto& item : keyCases()) {
        EXPECT_EQ(item.keys(), item.expected) << item.record;
    }
}

TEST(ApiRecordKeys, SnakeCaseBreaksWordsAndAcronyms)
{
    // A capital after a small letter or a digit starts a word, and a run of capitals counts as one
    // word: spentUSD gives spent_usd. When a small letter follows the run, its last capital
    // belongs to the next word, so URLPath splits into URL and Path. A digit starts no word here,
    // which keeps step2 together.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"id", "id"},
        {"routeColour", "route_colour"},
        {"spentUSD", "spent_usd"},
        {"pullRequestURL", "pull_request_url"},
        {"URLPath", "url_path"},
        {"aiAdjustment", "ai_adjustment"},
        {"step2Done", "step2_done"},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(SnakeCase(name), key) << name;
}

// A record made for the override test. The key derived from spentUSD would be spent_usd, which
// differs from the one the override gives it.
struct Renamed {
    std::int64_t spentUSD = 0;
    std::string name;
};
// Lists the bases, none here, and then the members for Boost.Describe, which makes their names
// available at compile time. The order of this list is the order of the keys, so spentUSD is
// written before name. The macro has to stand in the struct's own namespace.
BOOST_DESCRIBE_STRUCT(Renamed, (), (spentUSD, name))

} // namespace

// A specialization cannot be declared inside the unnamed namespace, so that namespace is closed
// above and opened again below; Renamed stays visible in between. It also has to come before the
// first use of JSONKeys, Unmarshal or Marshal with Renamed, because specializing a template after
// it was implicitly instantiated is ill-formed.
template <>
struct kestrove::api::JSONKeyOverrides<Renamed> {
    // Pairs a member's C++ name with its JSON key. A member left out, such as name, keeps its
    // derived key. The array size has to grow with the list.
    static constexpr std::array<KeyOverride, 1> list{{{"spentUSD", "spent_in_usd"}}};
};

namespace {

TEST(ApiRecordKeys, AnOverrideReplacesTheDerivedKey)
{
    EXPECT_EQ(JSONKeys<Renamed>(), (std::vector<std::string>{"spent_in_usd", "name"}));
    // The override replaces the derived key for reading too: spent_usd is an unknown key here, so
    // its 9 is ignored and the member becomes 4.
    const auto renamed = Unmarshal<Renamed>(R"({"spent_in_usd": 4, "spent_usd": 9, "name": "x"})");
    EXPECT_EQ(renamed.spentUSD, 4);
    EXPECT_EQ(Marshal(renamed), R"({"spent_in_usd":4,"name":"x"})");
}

// Parses a time to use as an expected value. ASSERT_TRUE does not compile in a function that
// returns a value, so a bad text is reported by EXPECT_TRUE and the zero time is handed back,
// which lets the calling test carry on.
Time at(std::string_view text)
{
    auto parsed = Time::Parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(Time{});
}

// A reply for one task, built to exercise more than plain values: due_on and execution_owner are
// null, captured_by is left out, 3.50 has a trailing zero, one time carries a +01:00 offset, and
// future_key is unknown to the record and must be skipped. Several nested objects give just some
// of their keys, so the others must fall back to defaults. The decoding test repeats these values
// as literals, so change both together.
const char* taskFixture = R"({
  "task": {
    "id": 812, "identifier": "KV-12", "project_id": 7, "deliverable_id": 3, "parent_id": null,
    "title": "Fix sign-in", "stage": {"id": 41, "name": "Doing", "category": "in_progress", "position": 2},
    "stage_changed_at": "2026-03-01T09:30:00.125Z", "starts_on": "2026-03-02", "due_on": null,
    "label": {"id": 5, "name": "Bug", "colour": "red", "position": 0, "default_for_people": true},
    "fields": [
      {"field_id": 1, "name": "Estimate", "kind": "number", "value": 3.50},
      {"field_id": 2, "name": "Size", "kind": "select", "value": "Large"},
      {"field_id": 3, "name": "Due", "kind": "date", "value": null}
    ],
    "images": [{"id": 9, "filename": "shot.png", "content_type": "image/png", "byte_size": 2048}],
    "primary_owner": {"id": 1, "name": "Ada Lovelace", "initials": "AL", "kind": "human"},
    "execution_owner": null,
    "execution_agent": {"name": "Claude Code"},
    "readiness_status": "approved", "open_blocker_count": 1,
    "checklist": {"done": 2, "total": 5}, "origin": "cli",
    "code": {"branch_name": "kv-12-fix-sign-in", "pull_request_url": "https://example.test/pr/4",
             "pull_request": {"number": 4, "url": "https://example.test/pr/4", "title": "Fix", "state": "open",
                              "draft": false, "review": "approved", "checks": "passing"}},
    "maintenance": {"small_changes": 1, "capacity": 3},
    "confidence": {"level": "high", "code": "recent", "message": "Seen today",
                   "last_confirmed_at": "2026-03-01T08:00:00+01:00"},
    "processing": false, "position": 4, "updated_at": "2026-03-01T10:00:00Z",
    "description": "Users cannot sign in.", "acceptance_criteria": "They can.",
    "project": {"id": 7, "name": "Kestrove", "key": "KV", "route_colour": "teal"},
    "deliverable": {"id": 3, "letter": "A", "title": "Launch", "co_owners": [{"id": 2, "name": "Bo"}]},
    "co_owners": [{"id": 2, "name": "Bo", "initials": "B", "kind": "human"}],
    "readiness": {"status": "approved", "approved_by": {"id": 1, "name": "Ada Lovelace"},
                  "approved_at": "2026-02-28T17:00:00Z", "automatic": false, "scope": "full"},
    "subtasks": [{"id": 813, "identifier": "KV-13", "title": "Write test", "stage": {"id": 40, "category": "ready"}}],
    "checklist_steps": [{"id": 1, "title": "Reproduce", "done": true}],
    "dependencies": [{"id": 77, "prerequisite": {"id": 700, "identifier": "KV-7", "title": "Auth",
                                                 "stage": {"id": 42, "name": "Done", "category": "complete"}},
                      "satisfied": false, "overridden": true,
                      "override": {"approved_by": null, "reason": "Urgent", "automatic": true, "agent_name": "bot"}}],
    "dependents": [{"id": 900, "identifier": "KV-90", "title": "Release"}],
    "blockers": [{"id": 3, "description": "Waiting on keys", "raised_at": "2026-03-01T07:00:00Z", "resolved_at": null}],
    "human_updates": [{"id": 11, "kind": "note", "body": "Looked", "author": {"id": 1, "name": "Ada Lovelace"},
                       "created_at": "2026-03-01T07:30:00Z"}],
    "questions": [{"id": 21, "body": "Which IdP?", "status": "open", "mentions": [{"agent_name": "codex"}],
                   "waiting_on": [{"person": {"id": 2, "name": "Bo"}}], "waiting_on_you": true,
                   "answers": [], "files": [{"id": 5, "filename": "log.txt", "byte_size": 10}],
                   "created_at": "2026-03-01T07:40:00Z", "can_answer": true}],
    "ai_adjustment": {"original_title": "fix signin", "restored": false, "can_restore": true},
    "from_source": {"id": 4, "reference": "S4", "title": "Call notes"},
    "permissions": {"can_edit": true, "can_ask": true, "can_take_execution": true},
    "created_at": "2026-02-27T12:00:00Z",
    "future_key": {"anything": [1, 2, 3]}
  }
})";

// Mirrors the outer object of the reply. Its one member also puts a level above the task, which is
// where the leading "task." in the error paths further down comes from.
struct TaskEnvelope {
    Task task;
};
BOOST_DESCRIBE_STRUCT(TaskEnvelope, (), (task))

TEST(ApiRecords, DecodesAWholeTaskWithItsSummaryKeysAtItsOwnLevel)
{
    const auto task = Unmarshal<TaskEnvelope>(taskFixture).task;

    // The keys of TaskSummary, read from the Task's own object.
    EXPECT_EQ(task.id, 812);
    EXPECT_EQ(task.identifier, "KV-12");
    EXPECT_EQ(task.projectID, 7);
    EXPECT_EQ(task.deliverableID, 3);
    // A null leaves an optional member without a value rather than with 0, so a missing parent
    // cannot be mistaken for an id.
    EXPECT_EQ(task.parentID, std::nullopt);
    EXPECT_EQ(task.stage, (Stage{41, "Doing", "in_progress", 2}));
    EXPECT_EQ(task.stageChangedAt, at("2026-03-01T09:30:00.125Z"));
    EXPECT_EQ(task.startsOn, "2026-03-02");
    EXPECT_EQ(task.dueOn, std::nullopt);
    EXPECT_EQ(task.completedAt, std::nullopt);
    // Stops the test if the label is missing, because the next lines dereference it.
    ASSERT_TRUE(task.label);
    EXPECT_TRUE(task.label->defaultForPeople);
    // default_for_agents is not in the fixture's label, so the member keeps its default, false.
    EXPECT_FALSE(task.label->defaultForAgents);
    ASSERT_EQ(task.fields.size(), 3U);
    // The value is kept as the server's text, since 3.50 read into a double would lose the
    // trailing zero. A null is kept as well, as the four letters null, and does not become an
    // empty text.
    EXPECT_EQ(task.fields[0].value.text, "3.50");
    EXPECT_EQ(task.fields[2].value.text, "null");
    EXPECT_EQ(task.images, (std::vector<Image>{{9, "shot.png", "image/png", 2048}}));
    EXPECT_EQ(task.primaryOwner, (Person{1, "Ada Lovelace", "AL", "human"}));
    EXPECT_EQ(task.executionOwner, std::nullopt);
    EXPECT_EQ(task.executionAgent, Agent{"Claude Code"});
    // The key is absent from the fixture, unlike execution_owner, which is null; the two end up
    // alike.
    EXPECT_EQ(task.capturedBy, std::nullopt);
    EXPECT_EQ(task.checklist, (Tally{2, 5}));
    // Two optionals, one inside the other: && tests the outer one before looking into it, and both
    // are dereferenced below.
    ASSERT_TRUE(task.code && task.code->pullRequest);
    EXPECT_EQ(task.code->pullRequestURL, "https://example.test/pr/4");
    EXPECT_EQ(task.code->pullRequest->review, "approved");
    EXPECT_EQ(task.maintenance, (Maintenance{1, 3}));
    // 08:00 at +01:00 is 07:00Z, so Equal compares moments. The next check shows that the offset
    // as written, 3600 seconds, survives decoding.
    EXPECT_TRUE(task.confidence.lastConfirmedAt->Equal(at("2026-03-01T07:00:00Z")));
    EXPECT_EQ(task.confidence.lastConfirmedAt->Offset(), 3600);
    EXPECT_EQ(task.position, 4);
    EXPECT_EQ(task.updatedAt, at("2026-03-01T10:00:00Z"));

    // The Task's own keys.
    EXPECT_EQ(task.description, "Users cannot sign in.");
    EXPECT_EQ(task.project, (ProjectRef{7, "Kestrove", "KV", "teal"}));
    ASSERT_TRUE(task.deliverable);
    EXPECT_EQ(task.deliverable->coOwners.size(), 1U);
    EXPECT_EQ(task.deliverable->primaryOwner, std::nullopt);
    EXPECT_EQ(task.parent, std::nullopt);
    EXPECT_EQ(task.readiness.approvedBy->name, "Ada Lovelace");
    EXPECT_EQ(task.readiness.invalidatedAt, std::nullopt);
    ASSERT_EQ(task.subtasks.size(), 1U);
    // The subtask's stage gives an id and a category without name or position. A partial object is
    // not an error.
    EXPECT_EQ(task.subtasks[0].stage.category, "ready");
    EXPECT_EQ(task.checklistSteps, (std::vector<ChecklistStep>{{1, "Reproduce", true}}));
    ASSERT_EQ(task.dependencies.size(), 1U);
    // Refers into task, which lives to the end of the test, so the reference stays valid.
    const Dependency& dependency = task.dependencies[0];
    EXPECT_EQ(dependency.prerequisite.identifier, "KV-7");  // TaskRef's keys beside the stage
    EXPECT_EQ(dependency.prerequisite.stage.category, "complete");
    ASSERT_TRUE(dependency.override);
    // approved_by is null while automatic is true, so an override may have no person, and code
    // that reads the approver has to test for one first.
    EXPECT_EQ(dependency.override->approvedBy, std::nullopt);
    EXPECT_TRUE(dependency.override->automatic);
    EXPECT_EQ(task.dependents, (std::vector<TaskRef>{{900, "KV-90", "Release"}}));
    ASSERT_EQ(task.blockers.size(), 1U);
    EXPECT_EQ(task.blockers[0].resolvedAt, std::nullopt);
    EXPECT_EQ(task.humanUpdates[0].author->id, 1);
    ASSERT_EQ(task.questions.size(), 1U);
    // This mention gives just agent_name, and the waiting_on entry below gives just person, so
    // both ways of naming someone are read.
    EXPECT_EQ(task.questions[0].mentions[0].agentName, "codex");
    EXPECT_EQ(task.questions[0].waitingOn[0].person->name, "Bo");
    EXPECT_TRUE(task.questions[0].waitingOnYou);
    EXPECT_EQ(task.questions[0].files[0].byteSize, 10);
    EXPECT_TRUE(task.aiAdjustment->canRestore);
    EXPECT_EQ(task.fromSource, (SourceRef{4, "S4", "Call notes"}));
    EXPECT_TRUE(task.permissions.canTakeExecution);
    // A permission the server does not send reads as refused: can_revise is missing from the
    // fixture and so is false.
    EXPECT_FALSE(task.permissions.canRevise);
    EXPECT_EQ(task.createdAt, at("2026-02-27T12:00:00Z"));
}

TEST(ApiRecords, DecodesAWholeProjectWithItsRefKeysAtItsOwnLevel)
{
    // id, name, key and route_colour are the keys of ProjectRef, and the others are Project's own.
    // The server sends them side by side in one object, so the decoder has to fill both parts from
    // the same level and not look for a nested object.
    const auto project = Unmarshal<Project>(R"({
      "id": 7, "name": "Kestrove", "key": "KV", "route_colour": "teal", "ongoing": false,
      "target_date": "2026-06-30", "archived_at": null, "category_id": 2, "role": "lead",
      "brief": "The board.", "completion_criteria": "Shipped.", "staleness_days": 14,
      "new_task_placement": "top", "github_repository": "tovra/kestrove", "repository_remote": "git@x:k.git",
      "stages": [{"id": 40, "name": "Ready", "category": "ready", "position": 1}],
      "labels": [{"id": 5, "name": "Bug", "colour": "red", "position": 0, "default_for_agents": true}],
      "fields": [{"id": 1, "name": "Size", "kind": "select", "options": ["S", "M", "L"], "position": 0}],
      "members": [{"id": 3, "user": {"id": 1, "name": "Ada Lovelace", "initials": "AL", "kind": "human"},
                   "role": "lead"}],
      "deliverables": [{"id": 3, "letter": "A", "title": "Launch", "task_count": 12}],
      "ai": {"enabled": true, "available": true, "jobs": 3, "spent_usd": 1.25}
    })");
    EXPECT_EQ(project.id, 7);
    EXPECT_EQ(project.key, "KV");
    EXPECT_EQ(project.routeColour, "teal");
    // A date without a time of day is kept as the server's text and not turned into a Time, which
    // stands for a full timestamp.
    EXPECT_EQ(project.targetDate, "2026-06-30");
    EXPECT_EQ(project.archivedAt, std::nullopt);
    EXPECT_EQ(project.categoryID, 2);
    EXPECT_EQ(project.stalenessDays, 14);
    EXPECT_EQ(project.githubRepository, "tovra/kestrove");
    EXPECT_EQ(project.stages, (std::vector<Stage>{{40, "Ready", "ready", 1}}));
    EXPECT_TRUE(project.labels[0].defaultForAgents);
    EXPECT_EQ(project.fields[0].options, (std::vector<std::string>{"S", "M", "L"}));
    EXPECT_EQ(project.members[0].user.initials, "AL");
    EXPECT_EQ(project.deliverables[0].taskCount, 12);
    // The amount is compared exactly, which works because 1.25 has an exact binary form.
    EXPECT_EQ(project.ai, (ProjectAI{true, true, 3, 1.25}));
}

TEST(ApiRecords, DecodesInboxOverviewHistoryAndTheSmallerRecords)
{
    // The item leaves question out and sends execution_handover_id as null, so both ways of having
    // no value are covered beside optionals that do have one. Its project and task carry just some
    // of their keys.
    const auto inbox = Unmarshal<Inbox>(R"({
      "generated_at": "2026-03-01T06:00:00Z",
      "items": [
        {"key": "dr-4", "kind": "decision", "title": "Ship it?", "action_label": "Decide",
         "project": {"id": 7, "key": "KV"}, "task": {"id": 812, "identifier": "KV-12"},
         "decision_request_id": 4, "execution_handover_id": null,
         "knowledge_item": {"id": 8, "reference": "D8", "citations": [{"reference": "S4.2", "quote": "yes"}],
                            "decided_at": null},
         "also_waiting_on": [{"id": 2, "name": "Bo"}], "occurred_at": "2026-02-28T23:00:00-05:00"}
      ],
      "transcripts": [{"id": 6, "title": "Standup", "status": "placed", "characters": 5120,
                       "placements": [{"project": {"id": 7, "key": "KV"}, "reading": "read", "tasks": 2}]}]
    })");
    // Guards the reference below, since indexing an empty vector is undefined behaviour.
    ASSERT_EQ(inbox.items.size(), 1U);
    const InboxItem& item = inbox.items[0];
    EXPECT_EQ(item.actionLabel, "Decide");
    EXPECT_EQ(item.project->key, "KV");
    EXPECT_EQ(item.task->identifier, "KV-12");
    EXPECT_EQ(item.decisionRequestID, 4);
    EXPECT_EQ(item.executionHandoverID, std::nullopt);
    EXPECT_EQ(item.knowledgeItem->citations[0].quote, "yes");
    EXPECT_EQ(item.question, std::nullopt);
    // 23:00 on 28 February at -05:00 is five hours later in UTC, 04:00 on 1 March, as 2026 has no
    // 29 February. The offset is kept beside the moment as -18000 seconds.
    EXPECT_TRUE(item.occurredAt.Equal(at("2026-03-01T04:00:00Z")));
    EXPECT_EQ(item.occurredAt.Offset(), -5 * 3600);
    EXPECT_EQ(inbox.transcripts[0].placements[0].tasks, 2);
    EXPECT_EQ(inbox.transcripts[0].occurredAt, std::nullopt);

    // The totals, the deliverable and the standalone group share the keys of Summary, and each
    // leaves out a different set of them, so this also checks that missing counts are accepted.
    const auto overview = Unmarshal<Overview>(R"({
      "generated_at": "2026-03-01T06:00:00Z",
      "board": {"decisions": 2, "in_review": 3, "blocked": 1, "unconfirmed": 4, "agents_active": 2},
      "projects": [{"id": 7, "name": "Kestrove", "key": "KV", "route_colour": "teal", "role": "lead",
                    "totals": {"task_count": 9, "stage_counts": {"ready": 4, "complete": 5}, "blocked_count": 1,
                               "next_action": {"code": "review", "count": 2, "label": "Review two"}},
                    "deliverables": [{"id": 3, "letter": "A", "title": "Launch", "task_count": 6,
                                      "stage_counts": {"ready": 6}, "progress_category": "on_track"}],
                    "standalone": {"task_count": 3, "next_action": null}}]
    })");
    // The numbers follow the order of the members: decisions, in_review, blocked, unconfirmed,
    // agents_active.
    EXPECT_EQ(overview.board, (OverviewBoard{2, 3, 1, 4, 2}));
    ASSERT_EQ(overview.projects.size(), 1U);
    const OverviewProject& project = overview.projects[0];
    EXPECT_EQ(project.key, "KV");
    // Stage names are data here and not members, so they land in a map. The map sorts its keys, so
    // the order of ready and complete in the JSON has no effect on the comparison.
    EXPECT_EQ(project.totals.stageCounts, (std::map<std::string, std::int64_t>{{"complete", 5}, {"ready", 4}}));
    EXPECT_EQ(project.totals.nextAction->label, "Review two");
    EXPECT_EQ(project.deliverables[0].letter, "A");
    EXPECT_EQ(project.deliverables[0].taskCount, 6);  // Summary's keys beside id, letter and title
    EXPECT_EQ(project.deliverables[0].progressCategory, "on_track");
    EXPECT_EQ(project.standalone.taskCount, 3);
    EXPECT_EQ(project.standalone.nextAction, std::nullopt);

    const auto history = Unmarshal<History>(R"({
      "entries": [{"id": 1, "subject": {"type": "task", "id": 812, "label": "KV-12", "title": "Fix"},
                   "actor": {"name": "Ada", "kind": "human"}, "action": "moved", "summary": "Moved to Doing",
                   "details": {"from": "Ready", "to": "Doing", "count": 3}, "occurred_at": "2026-03-01T09:00:00Z"}],
      "next_before": 1
    })");
    EXPECT_EQ(history.nextBefore, 1);
    ASSERT_EQ(history.entries.size(), 1U);
    EXPECT_EQ(history.entries[0].subject.label, "KV-12");
    // details has no fixed shape: one entry holds a string and another a number, and both compare
    // directly with plain values. at throws for a missing key, which would fail the test as well.
    EXPECT_EQ(history.entries[0].details.at("to"), "Doing");
    EXPECT_EQ(history.entries[0].details.at("count"), 3);

    const auto request = Unmarshal<DecisionRequest>(
        R"({"id": 4, "subject": {"type": "task", "label": "KV-12", "title": "Fix"}, "question": "Ship?",
            "requested_by": {"id": 1}, "responder": null, "status": "open", "created_at": "2026-03-01T09:00:00Z"})");
    EXPECT_EQ(request.subject->label, "KV-12");
    EXPECT_EQ(request.responder, std::nullopt);

    const auto invitation = Unmarshal<Invitation>(
        R"({"id": 3, "email_address": "a@example.test", "expires_at": "2026-03-08T00:00:00Z", "code": "XK3",
            "email_sent": false, "project": {"id": 7, "key": "KV"}})");
    // The optional separates a reported false from no report at all. The comparison with false
    // matters, because the optional tested by itself would be true here: it holds a value. With
    // the key absent, as two lines below, it holds none.
    EXPECT_EQ(invitation.emailSent, false);
    EXPECT_EQ(invitation.project->key, "KV");
    EXPECT_EQ(Unmarshal<Invitation>(R"({"id": 3})").emailSent, std::nullopt);

    const auto company = Unmarshal<CompanyRef>(R"({"id": 2, "name": "Tovra", "role": "admin", "membership_id": 9})");
    // invited_by was not sent, so the fourth member is empty while membership_id after it is
    // filled. Values are matched by key and not by position.
    EXPECT_EQ(company, (CompanyRef{2, "Tovra", "admin", std::nullopt, 9}));

    // The current version and the listed versions give different parts of the same kind of object,
    // so this covers partial records in a list beside a single optional one.
    const auto source = Unmarshal<Source>(
        R"({"id": 4, "reference": "S4", "ai_access": true, "origin_url": "https://x.test",
            "current_version": {"number": 2, "passage_count": 7}, "versions": [{"number": 1}, {"number": 2}],
            "passages": [{"id": 1, "reference": "S4.1", "speaker": "Ada"}], "created_at": "2026-03-01T09:00:00Z"})");
    EXPECT_TRUE(source.aiAccess);
    EXPECT_EQ(source.originURL, "https://x.test");
    EXPECT_EQ(source.currentVersion->passageCount, 7);
    EXPECT_EQ(source.versions.size(), 2U);
    EXPECT_EQ(source.passages[0].speaker, "Ada");

    const auto result = Unmarshal<SearchResult>(
        R"({"reference": "S4.1", "source": {"reference": "S4", "title": "Notes", "authority": "primary"},
            "score": 0.82, "snippet": "[sign] in"})");
    EXPECT_EQ(result.source.authority, "primary");
    // 0.82 has no exact binary form, so the comparison allows a few units in the last place.
    EXPECT_DOUBLE_EQ(result.score, 0.82);
}

TEST(ApiRecords, AbsentAndNullKeysLeaveEmptyValues)
{
    // Two bodies, one result. The second sends null for a number, a string, a boolean, lists,
    // nested records and times, and in a new record this changes nothing. Without that rule a null
    // for a plain member would fail the whole decode.
    for (const char* body : {"{}", R"({"id": null, "title": null, "stage": null, "label": null, "fields": null,
                                       "checklist": null, "confidence": null, "updated_at": null, "code": null,
                                       "processing": null, "project": null, "readiness": null, "subtasks": null,
                                       "created_at": null, "permissions": null})"}) {
        const auto task = Unmarshal<Task>(body);
        // Comparing with Task{} also covers the members that have no check of their own, so one
        // filled by mistake is caught.
        EXPECT_EQ(task, Task{}) << body;
        // A plain Time has no empty state like an optional. Unset, it is the first moment of year
        // 1, so code that shows a time has to ask IsZero first: Format gives an ordinary-looking
        // date for it, as the next line shows.
        EXPECT_TRUE(task.updatedAt.IsZero());
        EXPECT_EQ(task.updatedAt.Format(), "0001-01-01T00:00:00Z");
    }
    EXPECT_EQ(Unmarshal<Inbox>("{}"), Inbox{});
    EXPECT_EQ(Unmarshal<Overview>("{}"), Overview{});
    EXPECT_EQ(Unmarshal<History>("{}"), History{});
    EXPECT_EQ(Unmarshal<Project>("{}"), Project{});
}

TEST(ApiRecords, KeysMatchWithoutRegardToCaseWhenNoneMatchesExactly)
{
    // id and kind appear just in other letter cases and are matched loosely. name has an exact
    // spelling beside Name, and the exact one supplies the value.
    const auto person = Unmarshal<Person>(R"({"ID": 4, "Name": "upper", "name": "exact", "KIND": "agent"})");
    EXPECT_EQ(person.id, 4);
    EXPECT_EQ(person.name, "exact");
    EXPECT_EQ(person.kind, "agent");
}

TEST(ApiRecords, NullEmptiesAListOrOptionalAlreadyFilledWhileAbsentKeysLeaveThem)
{
    // Decoding into an existing record merges: title has no key in the body and keeps its text,
    // while a null clears the list and the optional. Start from a new record when old values must
    // not show through.
    Task task;
    task.title = "kept";
    task.coOwners = {Person{1, "A", "A", "human"}};
    task.label = Label{5, "Bug", "red", 0, false, false};
    Unmarshal(R"({"co_owners": null, "label": null})", task);
    EXPECT_EQ(task.title, "kept");
    EXPECT_TRUE(task.coOwners.empty());
    EXPECT_EQ(task.label, std::nullopt);
}

TEST(ApiRecords, AValueOfTheWrongTypeFailsWithTheGoText)
{
    // The text names the record that holds the member and then the keys from the outermost object
    // down, without list positions: a name inside co_owners is Person.task.co_owners.name. A
    // number's own text is quoted when the target is numeric but cannot hold it, as with 1.5 or
    // 9223372036854775808, which is 2^63 and one above the int64 maximum; for a string target just
    // the word number appears. A mismatch at the very top has no path, and neither have the errors
    // about times.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"task": {"id": "812"}})", "json: cannot unmarshal string into Go struct field Task.task.id of type int64"},
        {R"({"task": {"stage": {"position": 1.5}}})",
         "json: cannot unmarshal number 1.5 into Go struct field Stage.task.stage.position of type int64"},
        {R"({"task": {"id": 9223372036854775808}})",
         "json: cannot unmarshal number 9223372036854775808 into Go struct field Task.task.id of type int64"},
        {R"({"task": {"processing": "yes"}})",
         "json: cannot unmarshal string into Go struct field Task.task.processing of type bool"},
        {R"({"task": {"title": 12}})", "json: cannot unmarshal number into Go struct field Task.task.title of type string"},
        {R"({"task": {"co_owners": {}}})",
         "json: cannot unmarshal object into Go struct field Task.task.co_owners of type []api.Person"},
        {R"({"task": {"co_owners": [{"name": false}]}})",
         "json: cannot unmarshal bool into Go struct field Person.task.co_owners.name of type string"},
        {R"({"task": {"label": []}})",
         "json: cannot unmarshal array into Go struct field Task.task.label of type api.Label"},
        {R"({"task": []})", "json: cannot unmarshal array into Go struct field TaskEnvelope.task of type api.Task"},
        {R"([])", "json: cannot unmarshal array into Go value of type TaskEnvelope"},
        {R"({"task": {"updated_at": 5}})", "Time.UnmarshalJSON: input is not a JSON string"},
        {R"({"task": {"updated_at": "yesterday"}})", "parsing time \"yesterday\": not an RFC 3339 time"},
    };
    for (const auto& [body, message] : cases) {
        // A new envelope for each case, so whatever a failed decode has already filled in cannot
        // reach the next one.
        TaskEnvelope envelope;
        // The handler takes the common base class because the table mixes type mismatches with
        // errors about times, and just their texts are compared. ADD_FAILURE covers a decode that
        // throws nothing, which would otherwise pass.
        try {
            Unmarshal(body, envelope);
            ADD_FAILURE() << "no error for " << body;
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), message) << body;
        }
    }
}

TEST(ApiRecords, TaskFieldValueText)
{
    // Text turns the raw JSON into something to show. A string loses its quotes and has its
    // escapes decoded, null and an empty raw text both give an empty string, and the other values
    // come back as written, so 3.50 keeps its zero and the array keeps its space.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("Large")", "Large"},
        {R"("line\nbreak \u00e9")", "line\nbreak \xC3\xA9"},
        {"null", ""},
        {"", ""},
        {"3.50", "3.50"},
        {"true", "true"},
        {R"(["a", 1])", R"(["a", 1])"},
        {R"({"x": 1})", R"({"x": 1})"},
    };
    for (const auto& [raw, text] : cases) {
        // The kind is "text" in each row, even for numbers and objects, so the result is seen to
        // depend on the raw value and not on the kind.
        EXPECT_EQ((TaskFieldValue{1, "F", "text", RawJSON{raw}}).Text(), text) << raw;
    }
    // The raw text is what the server wrote, nested values included.
    const auto value = Unmarshal<TaskFieldValue>(R"({"value": {"b": 1e2,  "a": "\u00e9"}})");
    EXPECT_EQ(value.value.text, R"({"b": 1e2,  "a": "\u00e9"})");
}

TEST(ApiRecords, WritesRecordsBackWithTheSameKeys)
{
    // The round trip compares records and not texts, because the written form differs from the
    // fixture: future_key is gone, and captured_by, which the fixture leaves out, is written as
    // null.
    const auto task = Unmarshal<TaskEnvelope>(taskFixture).task;
    const std::string written = Marshal(task);
    EXPECT_EQ(Unmarshal<Task>(written), task);

    Person person{1, "Ada <&> \"L\"", "AL", "human"};
    EXPECT_EQ(Marshal(person), R"({"id":1,"name":"Ada \u003c\u0026\u003e \"L\"","initials":"AL","kind":"human"})");

    // Unset members are still written, so the output has the full list of keys: an empty string
    // for text, and null for an optional. emailSent gives null here and not false, which keeps
    // "not reported" apart from "not sent".
    Invitation invitation;
    invitation.id = 3;
    // The half second and the +01:00 have to come out as they went in; turning the time into UTC
    // would give 08:00:00.5Z, the same moment in a different text.
    invitation.expiresAt = at("2026-03-08T09:00:00.5+01:00");
    EXPECT_EQ(Marshal(invitation),
              R"({"id":3,"email_address":"","role":"","project":null,"invited_by":null,"status":"",)"
              R"("expires_at":"2026-03-08T09:00:00.5+01:00","accepted_at":null,"accepted_by":null,"code":"",)"
              R"("email_sent":null})");

    // Raw JSON is written without its spaces, yet the spelling of numbers survives: 2.50 is not
    // shortened to 2.5.
    TaskFieldValue field{2, "Estimate", "number", RawJSON{"{ \"a\" : [1, 2.50] }"}};
    EXPECT_EQ(Marshal(field), R"({"field_id":2,"name":"Estimate","kind":"number","value":{"a":[1,2.50]}})");
    // An empty raw text is written as null. Writing nothing would leave the key without a value,
    // which is not valid JSON.
    EXPECT_EQ(Marshal(TaskFieldValue{}), R"({"field_id":0,"name":"","kind":"","value":null})");
}

TEST(ApiRecords, ResponseDecodeWrapsEveryFailure)
{
    Person person;
    // A body of white space counts as no content: Decode returns without an error and leaves the
    // record as it was. ParseJSON refuses such text, so Decode has to treat it apart from other
    // bodies.
    Response blank{200, {}, " \n\t"};
    blank.Decode(person);
    EXPECT_EQ(person, Person{});

    // Syntax errors and type mismatches both arrive as DecodeError, with the same opening words
    // followed by the inner message unchanged. A caller can handle one type for both, and a change
    // to either inner text shows up here too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<html>", "the server sent a response Kestrove could not read: invalid character '<' looking for beginning of value"},
        {R"({"id": 1)", "the server sent a response Kestrove could not read: unexpected end of JSON input"},
        {R"({"id": "1"})",
         "the server sent a response Kestrove could not read: json: cannot unmarshal string into Go struct field "
         "Person.id of type int64"},
    };
    for (const auto& [body, message] : cases) {
        // Just DecodeError is caught, so an error that was not wrapped would escape and fail the
        // test.
        try {
            // One record serves the whole table, which works because the thrown text is compared
            // and the record's contents are not.
            Response{200, {}, body}.Decode(person);
            ADD_FAILURE() << "no error for " << body;
        } catch (const DecodeError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

} // namespace
