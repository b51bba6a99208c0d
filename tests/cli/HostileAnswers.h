/*
 * Builds a fake server's JSON and text answers with control characters added to their texts, lists
 * the command lines to run against them, and searches printed output for controls that came
 * through. RouteLearner takes the requests a run made and routes them to hostileAnswer; because an
 * answer can lead a command to ask for more, a command is run again until learn returns false.
 * hostileAnswer picks a body by path and sends JSON through poisoned, whose words flag decides
 * whether the texts under wordKeys are changed too. firstControl then reads the output, and an
 * empty result means that it found none.
 */
#pragma once

// A server whose every text carries terminal controls, and every command of the tool with what
// it needs to reach its printer: the in-process run and the run of the built tool at a
// pseudo-terminal share them.

#include "tests/support/FakeServer.h"

#include "Platform/NlohmannJSON.h"
#include "Platform/Text.h"

#include <atomic>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrove::test::hostile {


// A window title, a cleared screen and a C1 CSI and OSC, which a UTF-8 terminal acts on too.
inline const std::string controls = "\x1b]0;pwned\x07\x1b[2J\xc2\x9b" "2J\xc2\x9d" "0;x\x07\x7f\r";

// Checks only the shape: at least ten characters, a digit first and dashes at indexes 4 and 7.
// Both 2026-11-19 and 2026-11-18T09:00:00Z pass, but so would 1abc-de-fg, and a text that passes
// gets no controls. Keep other fixture texts out of this shape.
inline bool looksLikeDate(const std::string& text)
{
    // The length is tested first so that the indexes exist. The cast is needed because isdigit is
    // undefined for a negative char, which a byte of UTF-8 can be.
    return text.size() >= 10 && std::isdigit(static_cast<unsigned char>(text[0])) && text[4] == '-' &&
           text[7] == '-';
}

// Words the tool maps to its own texts; kept in the first round, so that every branch they pick
// is reached, and poisoned in the second, where an unknown word is printed as it came.
inline const std::set<std::string, std::less<>> wordKeys{"kind",   "category", "status", "role",   "state",
                                                  "level",  "review",   "checks", "reason", "reading",
                                                  "origin", "authority", "format", "plugin", "attribution",
                                                  "action", "matched_by", "type", "colour", "code"};

// The answer with the controls after every text, dates and times kept so that they still read.
inline nlohmann::json poisoned(nlohmann::json value, bool words, std::string_view key = {})
{
    // Works on its own copy and descends through it, handing each member's name down as the key
    // that decides about its text. Names themselves are not changed, so the tool still finds its
    // fields.
    if (value.is_object()) {
        for (auto& [name, member] : value.items()) member = poisoned(member, words, name);
    } else if (value.is_array()) {
        // Elements are judged by the name of the list that holds them: Small and Large in a
        // field's options are looked up as options.
        for (auto& element : value) element = poisoned(element, words, key);
    } else if (value.is_string()) {
        const auto text = value.get<std::string>();
        // A token stays whole in both rounds. With words false, a status of open is kept and a
        // title gets the controls; with words true, both get them.
        if (looksLikeDate(text) || key == "token" || (!words && wordKeys.contains(key))) return value;
        return text + controls;
    }
    // Numbers, booleans and nulls pass through unchanged.
    return value;
}

// Pairs opposite states so that one record reaches both sides of a printer's branches: a checklist
// step done and one not, a dependency unsatisfied and one overridden, a blocker open and one
// resolved. The command table refers to image 5, question 2 with its file 1, and steps 1 and 2, so
// change those together.
inline const char* taskJSON = R"({"id":41,"identifier":"KV-1","title":"Fix the clock",
"stage":{"id":12,"name":"In Progress","category":"in_progress"},"stage_changed_at":"2026-11-18T09:00:00Z",
"due_on":"2026-11-19","starts_on":"2026-11-20","label":{"id":20,"name":"Bug"},
"fields":[{"field_id":31,"name":"Size","kind":"select","value":"Small"},{"name":"Note","kind":"text","value":"x"}],
"images":[{"id":5,"filename":"clock.png","content_type":"image/png","byte_size":4}],
"primary_owner":{"id":7,"name":"Ada"},"captured_by":{"id":8,"name":"Grace"},
"execution_owner":{"id":7,"name":"Ada"},"execution_agent":{"name":"Claude"},
"checklist":{"done":1,"total":2},"origin":"captured",
"code":{"branch_name":"kv-1-fix","pull_request_url":"https://x/pr/9","pull_request":{"number":9,"url":"https://x/pr/9","title":"Fix","state":"open","review":"changes_requested","checks":"passed"}},
"confidence":{"level":"unconfirmed","message":"No activity","code":"stale","last_confirmed_at":"2026-11-17T12:00:00Z"},
"processing":true,"description":"It shows UTC.","acceptance_criteria":"Local time shows.",
"project":{"id":1,"key":"KV","name":"Kestrove"},"deliverable":{"id":40,"letter":"F","title":"Sign-in"},
"parent":{"id":3,"identifier":"KV-3","title":"Parent"},"co_owners":[{"id":8,"name":"Grace"}],
"readiness":{"status":"reassessment_needed","approved_by":{"name":"Ada"},"approved_at":"2026-11-16T10:00:00Z","scope":"the clock","invalidated_reason":"changed","agent_name":"Claude"},
"checklist_steps":[{"id":1,"title":"Read the zone","done":true},{"id":2,"title":"Show it","done":false}],
"dependencies":[{"id":6,"prerequisite":{"id":7,"identifier":"KV-7","title":"Zones","stage":{"name":"Review"}},"satisfied":false},
 {"id":9,"prerequisite":{"id":9,"identifier":"KV-9","title":"Old"},"overridden":true,"override":{"approved_by":{"name":"Ada"},"reason":"not needed","agent_name":"Claude"}}],
"dependents":[{"id":20,"identifier":"KV-20","title":"After"}],
"blockers":[{"id":4,"description":"No test zone","raised_by":{"name":"Grace"},"raised_at":"2026-11-20T10:00:00Z"},
 {"id":3,"description":"Old","resolved_at":"2026-11-19T10:00:00Z","resolution":"done","resolved_by":{"name":"Ada"}}],
"subtasks":[{"id":13,"identifier":"KV-13","title":"Sub one","stage":{"name":"Backlog"}}],
"human_updates":[{"id":1,"kind":"progress","body":"Half done.","author":{"name":"Ada"},"created_at":"2026-11-20T11:00:00Z"}],
"questions":[{"id":2,"body":"Which zone?","status":"open","asked_by":{"name":"Grace"},"agent_name":"Claude","mentions":[{"person":{"name":"Ada"}},{"agent_name":"Claude"}],
 "waiting_on":[{"person":{"name":"Ada"}}],"waiting_on_you":true,"files":[{"id":1,"filename":"zones.txt"}],
 "answers":[{"id":1,"body":"UTC+1","answered_by":{"name":"Ada"},"agent_name":"Claude","created_at":"2026-11-20T11:30:00Z"}],
 "created_at":"2026-11-20T11:58:00Z","can_answer":true,"can_withdraw":true}],
"ai_adjustment":{"original_title":"clock broken","original_description":"old","restored":false,"can_restore":true},
"from_source":{"id":4,"reference":"S4","title":"Call notes"},
"permissions":{"can_edit":true,"can_revise":true,"can_ask":true,"can_approve_readiness":true,"can_confirm_completion":true,"can_assign_execution_owner":true,"can_take_execution":true},
"created_at":"2026-11-10T09:00:00Z","updated_at":"2026-11-20T09:00:00Z"})";

// Holds one stage for each of five categories. Rows of the command table pick from here by name,
// such as sign, size, bug, review and grace. Its deliverables list must not be empty, since
// everyRecord takes the first element as the single deliverable.
inline const char* projectJSON = R"({"id":1,"key":"KV","name":"Kestrove","role":"lead","route_colour":"green",
"brief":"What it is for.","completion_criteria":"When done.","target_date":"2026-12-01","github_repository":"acme/kv","repository_remote":"git@x:acme/kv.git",
"stages":[{"id":10,"name":"Backlog","category":"backlog","position":0},{"id":11,"name":"Ready","category":"ready","position":1},
 {"id":12,"name":"In Progress","category":"in_progress","position":2},{"id":13,"name":"Review","category":"review","position":3},
 {"id":14,"name":"Done","category":"complete","position":4}],
"labels":[{"id":20,"name":"Bug","colour":"red","default_for_people":true}],
"fields":[{"id":31,"name":"Size","kind":"select","options":["Small","Large"]},{"id":32,"name":"Note","kind":"text"}],
"members":[{"id":40,"user":{"id":7,"name":"Ada","initials":"AL"},"role":"lead"},{"id":41,"user":{"id":8,"name":"Grace"},"role":"member"}],
"deliverables":[{"id":40,"letter":"F","title":"Sign-in","description":"Log in","completion_criteria":"Works","task_count":1,"primary_owner":{"name":"Ada"},"co_owners":[{"name":"Grace"}]}],
"ai":{"enabled":true,"available":true,"jobs":2,"spent_usd":1.5}})";

// Carries the fields of a proposal, a decision and an answer at once, so that one record gives
// several knowledge commands something to print.
inline const char* knowledgeItemJSON = R"({"id":12,"reference":"D12","kind":"decision","statement":"Each attempt runs alone.",
"rationale":"Safer.","status":"proposed","task":{"id":41,"identifier":"KV-1","title":"Fix"},"deliverable":{"letter":"F","title":"Sign-in"},
"proposed_via":"agent","proposer_name":"Claude","decided_by":{"name":"Ada"},"decided_at":"2026-11-19T10:00:00Z",
"decision_note":"ok","answer":"yes","citations":[{"reference":"S4v2·p3","source_title":"Call notes","locator":"p3","quote":"we run alone"}],
"created_at":"2026-11-18T10:00:00Z"})";

// The references contain a middle dot, which is not ASCII, so this text must stay valid UTF-8: the
// parser throws on anything else.
inline const char* sourceJSON = R"({"id":4,"reference":"S4","kind":"meeting_transcript","title":"Call notes","summary":"A call.",
"authority":"supporting","ai_access":false,"shareable":true,"origin_url":"https://x/notes","occurred_at":"2026-11-18T10:00:00Z",
"added_by":{"name":"Ada"},"reading":"reading","current_version":{"number":2,"reference":"S4v2","format":"markdown","characters":40,"passage_count":1,"note":"fixed","created_at":"2026-11-18T10:00:00Z"},
"created_at":"2026-11-18T10:00:00Z","content":"The text.","versions":[{"number":1,"reference":"S4v1","format":"text","note":"first","created_at":"2026-11-17T10:00:00Z"}],
"passages":[{"id":3,"reference":"S4v2·p1","heading":"Start","speaker":"Ada","locator":"0:10","content":"We run alone."}]})";

// Parsed by itself in everyRecord and also pasted as text into inboxAnswer, so it must remain one
// complete JSON object.
inline const char* transcriptJSON = R"({"id":4,"title":"Monday call","occurred_at":"2026-11-18T10:00:00Z","status":"needs_project",
"reason":"unclear","detail":"Two Projects.","characters":100,"created_at":"2026-11-18T10:00:00Z",
"placements":[{"project":{"key":"KV","name":"Kestrove"},"reading":"read_for_tasks","summary":"Sign-in work","tasks":2}]})";

inline const char* decisionJSON = R"({"id":3,"subject":{"type":"task","label":"KV-1","title":"Fix"},"question":"Ship it?",
"requested_by":{"name":"Grace"},"responder":{"name":"Ada"},"status":"open","response":"later","resolved_at":"2026-11-19T10:00:00Z",
"created_at":"2026-11-18T10:00:00Z"})";

// The action and the attribution are among the wordKeys and stay clean in the first round; the via
// text inside details is not and gets the controls in both.
inline const char* historyEntryJSON = R"({"id":6,"subject":{"type":"task","id":41,"label":"KV-1","title":"Fix"},
"actor":{"name":"Claude","kind":"agent"},"action":"moved","summary":"ran tests","attribution":"agent_reported",
"details":{"via":"cli"},"occurred_at":"2026-11-20T09:58:00Z"})";

// The one-key envelopes of every record the tool reads, in one body: each command takes the
// key it reads and passes over the rest.
inline nlohmann::json everyRecord()
{
    // The records are parsed afresh on each call, and a malformed one throws here rather than
    // giving a partial body.
    const auto task = nlohmann::json::parse(taskJSON);
    const auto project = nlohmann::json::parse(projectJSON);
    const auto item = nlohmann::json::parse(knowledgeItemJSON);
    const auto source = nlohmann::json::parse(sourceJSON);
    const auto transcript = nlohmann::json::parse(transcriptJSON);
    const auto decision = nlohmann::json::parse(decisionJSON);
    const auto company = nlohmann::json::parse(R"({"id":12,"name":"Acme","role":"admin","invited_by":{"name":"Grace"},"membership_id":3})");
    // Id 7 recurs as the task's primary owner and execution owner and as a project member, so
    // comparisons with the user's own id can match.
    const auto user = nlohmann::json::parse(R"({"id":7,"name":"Ada","initials":"AL","kind":"human","email_address":"ada@example.test",
        "companies":[{"id":12,"name":"Acme","role":"admin"}],"settings":{"clarify_tasks":true,"new_task_placement":"top","project_tab":"board"}})");
    // Id 5 and JOIN-1 are what the guest cancel and company join rows pass. The code is one of the
    // wordKeys, so it carries controls only in the second round.
    const auto invitation = nlohmann::json::parse(R"({"id":5,"email_address":"bo@example.test","role":"guest","project":{"key":"KV","name":"Kestrove"},
        "invited_by":{"name":"Ada"},"status":"pending","expires_at":"2026-12-01T10:00:00Z","code":"JOIN-1","email_sent":true})");
    // The library turns a braced list into an object when each element is a pair that starts with
    // a text, which is how these become members. Lists are spelled out with json::array so that
    // they do not depend on that rule.
    nlohmann::json body = {
        {"task", task},
        {"tasks", nlohmann::json::array({task})},
        {"project", project},
        {"projects", nlohmann::json::array({project})},
        {"user", user},
        {"users", nlohmann::json::array({user, {{"id", 8}, {"name", "Grace"}, {"kind", "human"}}})},
        {"token", "tok-hostile"},
        {"company", company},
        {"companies", nlohmann::json::array({company})},
        {"categories", nlohmann::json::parse(R"([{"id":3,"name":"Clients","position":0}])")},
        {"deliverable", project["deliverables"][0]},
        {"deliverables", project["deliverables"]},
        {"decision_request", decision},
        {"decision_requests", nlohmann::json::array({decision})},
        {"item", item},
        {"items", nlohmann::json::array({item})},
        {"source", source},
        {"sources", nlohmann::json::array({source})},
        {"excluded_from_ai", 1},
        {"results", nlohmann::json::parse(R"([{"reference":"S4v2·p1","heading":"Start","locator":"0:10","snippet":"we [run] alone",
            "score":1.5,"source":{"reference":"S4","title":"Call notes","kind":"meeting_transcript","authority":"supporting"}}])")},
        {"transcript", transcript},
        {"transcripts", nlohmann::json::array({transcript})},
        {"entries", nlohmann::json::array({nlohmann::json::parse(historyEntryJSON)})},
        {"invitation", invitation},
        {"invitations", nlohmann::json::array({invitation})},
        {"key", "kst_ci_key"},
        {"import", nlohmann::json::parse(R"({"dry_run":true,"format":"csv","source_name":"tasks.csv",
            "created":[{"identifier":"KV-9","title":"One","stage":{"name":"Backlog"}}],
            "existing":[{"identifier":"KV-2","title":"Two","matched_by":"same_title"}],
            "deliverables":[{"letter":"G","title":"New"}],"dependency_count":1,"warnings":["No dates"]})")},
        {"calendar", nlohmann::json::parse(R"({"from":"2026-11-01","to":"2026-11-30","time_zone":"UTC","today":"2026-11-20",
            "tasks":[{"identifier":"KV-1","title":"Ship it","stage":{"name":"Done"},"due_on":"2026-11-20","completed_on":"2026-11-20",
            "project":{"key":"KV","name":"Kestrove"},"primary_owner":{"id":7,"name":"Ada"}},
            {"identifier":"KV-2","title":"Plan","stage":{"name":"Ready"},"starts_on":"2026-11-02","due_on":"2026-11-05","overdue":true,
            "project":{"key":"KV"},"execution_owner":{"id":7,"name":"Ada"}}]})")},
        {"agent_connections", nlohmann::json::parse(R"([{"id":5,"agent_name":"Claude Code","client_name":"laptop",
            "connected_at":"2026-11-01T10:00:00Z","last_used_at":"2026-11-20T10:00:00Z","status":"failing","plugin":"outdated","plugin_version":"1.0"}])")},
        {"disconnected", nlohmann::json::parse(R"([{"id":2,"agent_name":"Codex","client_name":"desk","connected_at":"2026-01-01T00:00:00Z",
            "disconnected_at":"2026-05-06T00:00:00Z","reason":"expired"}])")},
        {"plugin_version", "2.0"},
        {"file", {{"signed_id", "signed"}}},
        {"image", {{"signed_id", "signed"}}},
    };
    return body;
}

inline nlohmann::json inboxAnswer()
{
    // The five items differ in kind, and their order matters to the triage input in everyCommand,
    // which answers them one after another. The raw text leaves the transcripts list open; the
    // transcript is appended and the closing brackets follow. One operand has to be a std::string,
    // because two character pointers cannot be added.
    return nlohmann::json::parse(R"({"generated_at":"2026-11-20T09:45:00Z","items":[
  {"key":"r-1","kind":"review","title":"Parser","detail":"Look","action_label":"Review","task":{"identifier":"KV-1","title":"Fix"},
   "project":{"key":"KV","name":"Kestrel"},"occurred_at":"2026-11-20T09:00:00Z"},
  {"key":"p-1","kind":"proposal","title":"Use Postgres","detail":"Proposed by Claude","knowledge_item":{"id":12,"reference":"D12","rationale":"It is there",
    "citations":[{"reference":"S4v2·p3","source_title":"Call notes","quote":"we run Postgres"}]},"project":{"key":"KV","name":"Kestrel"},"occurred_at":"2026-11-19T10:00:00Z"},
  {"key":"q-1","kind":"question","title":"Which port?","task":{"identifier":"KV-1"},"question":{"id":2,"answers":[{"body":"8080?","answered_by":{"name":"Bo"}}],
    "files":[{"id":1,"filename":"log.txt"}]},"also_waiting_on":[{"name":"Bo"},{"name":"Cy"}],"occurred_at":"2026-11-20T09:30:00Z"},
  {"key":"d-1","kind":"decision_request","title":"Ship it?","decision_request_id":3,"occurred_at":"2026-11-20T09:30:00Z"},
  {"key":"o-1","kind":"odd_thing","title":"Mystery","occurred_at":"2026-11-20T09:59:00Z"}
 ],"transcripts":[)" + std::string(transcriptJSON) + "]}");
}

inline nlohmann::json overviewAnswer()
{
    // The route_colour of lime is not covered by the colour entry in wordKeys, which matches whole
    // names, so it gets the controls in both rounds.
    return nlohmann::json::parse(R"({"generated_at":"2026-11-20T09:45:00Z",
      "board":{"decisions":2,"in_review":1,"blocked":1,"unconfirmed":2,"agents_active":1},
      "projects":[{"id":1,"key":"KV","name":"Kestrel Valley","role":"lead","route_colour":"lime",
         "totals":{"task_count":6,"stage_counts":{"review":2,"odd":5},"blocked_count":1,"unconfirmed_count":1,"progress_category":"review",
                   "next_action":{"code":"review","count":2,"label":"Review 2 Tasks"}},
         "deliverables":[{"id":3,"letter":"A","title":"Sign-up","task_count":4,"stage_counts":{"ready":4},"next_action":{"label":"Start one"}}],
         "standalone":{"task_count":2,"stage_counts":{"complete":2}}}]})");
}

inline nlohmann::json briefAnswer()
{
    // The first person moved nothing directly and has an agent's move instead, while the second
    // has a move of his own, so both layouts are printed. The counts are plain numbers that are
    // not worked out from the lists.
    return nlohmann::json::parse(R"({"generated_at":"2026-11-20T09:30:00Z","since":"2026-11-19T17:00:00Z",
 "moved":{"count":3,"people":[
   {"person":{"name":"Ada"},"you":true,"moves":[],"agents":[{"name":"Claude","moves":[{"task":{"identifier":"KV-4","title":"Parser"},"stage":{"name":"Review"},"raised":true}]}]},
   {"person":{"name":"Bo"},"moves":[{"task":{"identifier":"KV-5","title":"Docs"},"stage":{"name":"Done"}}]}]},
 "waiting":{"count":5,"decisions":[{"kind":"decision_request","title":"Pick a host","project":{"key":"KV"},"occurred_at":"2026-11-20T09:00:00Z"}],
   "questions":[{"kind":"question","title":"Which?","task":{"identifier":"KV-6"},"occurred_at":"2026-11-20T09:00:00Z"}],
   "batches":[{"kind":"review","count":1,"items":[{"kind":"review","title":"Check it","task":{"identifier":"KV-7"},"occurred_at":"2026-11-20T09:55:00Z"}]}]},
 "due":[{"task":{"identifier":"KV-8","title":"Launch"},"project":{"key":"KV"},"due_on":"2026-11-20","execution_owner":{"name":"Ada"},"execution_agent":{"name":"Claude"}},
        {"task":{"identifier":"KV-9","title":"Invoice"},"due_on":"2026-11-02","past_due":true}],
 "stuck":[{"kind":"blocked","title":"Waiting on legal","detail":"No answer","project":{"key":"KV"},"task":{"identifier":"KV-3"},"since":"2026-11-20T07:00:00Z"}],
 "next":[{"task":{"identifier":"KV-10","title":"Tidy"},"project":{"key":"KV"},"execution_agent":{"name":"Claude"},"execution_owner":{"name":"Ada"}}]})");
}

inline bool endsWith(std::string_view text, std::string_view end)
{
    // The size is compared first, as the subtraction would otherwise wrap round and substr would
    // throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// What the hostile server answers to one request.
inline CannedResponse hostileAnswer(const RecordedRequest& request, bool words)
{
    const std::string& path = request.path;
    CannedResponse answer;
    // These downloads are answered as plain text rather than JSON, with controls at the end of a
    // line and again on a line of their own, and words has no effect on them. The method matters:
    // another request to a path with /images/ in it falls through to the JSON below.
    if (request.method == "GET" && (endsWith(path, "/context") || path.find("/images/") != std::string::npos ||
                                    path.find("/files/") != std::string::npos || endsWith(path, "/export"))) {
        answer.body = "# Context " + controls + "\n" + controls;
        answer.headers = {{"Content-Type", "text/markdown"}};
        return answer;
    }
    nlohmann::json body;
    // These three paths must match in full. Any other path gets the shared body, whatever the
    // method.
    if (path == "/api/v1/inbox") body = inboxAnswer();
    else if (path == "/api/v1/overview") body = overviewAnswer();
    else if (path == "/api/v1/brief") body = briefAnswer();
    else body = everyRecord();
    // Dumping writes controls below 0x20 as JSON escapes, so they become real characters again
    // only when the tool parses the body. It throws on text that is not UTF-8, which is why the C1
    // controls are held as two-byte sequences.
    answer.body = poisoned(std::move(body), words).dump();
    answer.headers = {{"Content-Type", "application/json"}};
    return answer;
}

// The first control character a terminal would act on, as a readable note; empty when none. A
// pseudo-terminal ends its lines with CR LF: with `crlf` they are line ends, any other CR is
// still a control.
inline std::string firstControl(std::string_view text, bool crlf = false)
{
    // Declared outside the branch because text is pointed at it and is read until the function
    // returns.
    std::string lines;
    if (crlf) {
        lines.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Drops a CR only when LF follows and no CR comes before. So a, CR, LF becomes a, LF,
            // while in CR CR LF both CRs stay: the first is not followed by LF and the second has
            // a CR before it.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' && (i == 0 || text[i - 1] != '\r')) continue;
            lines += text[i];
        }
        text = lines;
    }
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, length] = platform::decodeCharacter(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        // Newline and tab are allowed. The bytes C2 9B decode to 0x9B and fall in the middle
        // range; the last condition catches a bare 0x9B byte, which is not valid UTF-8, whatever
        // character the decoder gives for it.
        const bool control = (c < 0x20 && c != U'\n' && c != U'\t') || (c >= 0x7F && c <= 0x9F) ||
                             (length == 1 && byte >= 0x80 && byte <= 0x9F);
        if (control) {
            // Shows up to 30 bytes before the control, so the excerpt may begin inside a
            // character. The control is named by its decimal number, 27 for ESC, and is not itself
            // copied into the note.
            const std::size_t from = i < 30 ? 0 : i - 30;
            return "control " + std::to_string(static_cast<unsigned>(c)) + " after: " +
                   std::string(text.substr(from, i - from));
        }
        i += length;
    }
    return {};
}

// Answers every path that a run asked for from the next run on, so that a command's requests
// need no list: the server learns them.
class RouteLearner {
public:
    // Keeps a reference, so the server must outlive the learner.
    explicit RouteLearner(FakeServer& server) : server_(server) {}

    // The words the tool maps to its own texts are poisoned too.
    std::atomic<bool> poisonWords = false;

    // Routes the requests from index `from` on that are new; true when there was one.
    bool learn(std::size_t from)
    {
        bool learned = false;
        // The caller passes the number of requests seen before its run. An index at or past the
        // end leaves the loop unentered and returns false.
        const auto requests = server_.requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            auto route = std::make_pair(requests[i].method, requests[i].path);
            // Skips a method and path already routed, whether in an earlier run or earlier in this
            // loop. GET and POST to one path count as two routes.
            if (!answered_.insert(route).second) continue;
            learned = true;
            // The handler reads poisonWords at each request, so setting the flag also changes
            // routes learned before. It captures this learner, which must therefore live as long
            // as the server may still call it.
            server_.on(route.first, route.second,
                       [this](const RecordedRequest& request) { return hostileAnswer(request, poisonWords); });
        }
        return learned;
    }

private:
    FakeServer& server_;
    std::set<std::pair<std::string, std::string>> answered_;
};

// A command's arguments, and what a person types at its questions.
struct HostileRun {
    // Rows fill these members by position, so their order is part of the table. Most rows give
    // only arguments and take the defaults for the rest.
    std::vector<std::string> arguments;
    std::string input = yesToAll();
    // The command reads its input to the end, which a terminal marks with Ctrl-D.
    bool readsToTheEnd = false;

    // Twenty lines of y, enough for up to twenty questions; a command that asks more finds the
    // input used up.
    static std::string yesToAll()
    {
        std::string lines;
        for (int i = 0; i < 20; ++i) lines += "y\n";
        return lines;
    }
};

// Every command of the tool once, with what it needs to reach its printer; the full-screen
// interface and the live follower have tests of their own, and the pre-push hook prints nothing
// the server sent.
inline const std::vector<HostileRun>& everyCommand()
{
    // Through the walk-through, taking each item's first action, then stopping: a terminal never
    // ends its input by itself.
    const std::string triage = "\na\nok\na\nok\na\nok\nc\ny\nq\nq\nq\n";
    // Built once, on the first call, and shared by reference from then on. Rows repeat names and
    // ids from the records above, such as clients, D12, S4 and KV-1, so a change to a record may
    // need one here. The {work} in the image row is not expanded here; the caller has to put its
    // folder in before running it.
    static const std::vector<HostileRun> runs{
        {{"status"}},
        {{"brief"}},
        {{"calendar"}},
        {{"calendar", "--day", "2026-11-20"}},
        {{"inbox"}, triage},
        {{"decision", "list"}},
        {{"decision", "show", "3"}},
        {{"decision", "ask", "Ship it?", "--to", "ada", "--task", "KV-1"}},
        {{"decision", "answer", "3", "yes"}},
        {{"decision", "withdraw", "3"}},
        {{"deliverable", "list"}},
        {{"deliverable", "show", "sign"}},
        {{"deliverable", "create", "Docs"}},
        {{"deliverable", "edit", "sign", "--title", "Docs", "--owner", "ada"}},
        {{"project", "list"}},
        {{"project", "show"}},
        {{"project", "board"}},
        {{"project", "create", "New", "--key", "NW"}},
        {{"project", "edit", "--name", "Renamed"}},
        {{"project", "archive"}},
        {{"project", "unarchive", "KV"}},
        {{"project", "link", "KV"}},
        {{"project", "ci-key", "builds"}},
        {{"project", "export"}},
        {{"project", "history"}},
        {{"project", "import", "tasks.csv"}},
        {{"project", "field", "list"}},
        {{"project", "field", "add", "Tier", "--kind", "text"}},
        {{"project", "field", "edit", "size", "--name", "Bigness"}},
        {{"project", "field", "remove", "size"}},
        {{"project", "label", "list"}},
        {{"project", "label", "add", "Chore"}},
        {{"project", "label", "edit", "bug", "--name", "Defect"}},
        {{"project", "label", "delete", "bug"}},
        {{"project", "member", "list"}},
        {{"project", "member", "add", "ada"}},
        {{"project", "member", "role", "grace", "lead"}},
        {{"project", "member", "remove", "grace"}},
        {{"project", "guest", "list"}},
        {{"project", "guest", "invite", "bo@example.test"}},
        {{"project", "guest", "cancel", "5"}},
        {{"project", "stage", "list"}},
        {{"project", "stage", "add", "QA", "--kind", "review"}},
        {{"project", "stage", "rename", "review", "Checks"}},
        {{"task", "list"}},
        {{"task", "show", "KV-1"}},
        {{"task", "create", "New one"}},
        {{"task", "edit", "KV-1", "--title", "Better"}},
        {{"task", "move", "KV-1", "review"}},
        {{"task", "complete", "KV-1"}},
        {{"task", "start", "KV-1"}},
        {{"task", "take", "KV-1"}},
        {{"task", "rank", "KV-1", "--top"}},
        {{"task", "assign", "KV-1", "ada"}},
        {{"task", "ready", "KV-1"}},
        {{"task", "unready", "KV-1"}},
        {{"task", "block", "KV-1", "No zone"}},
        {{"task", "unblock", "KV-1", "Found one"}},
        {{"task", "report", "KV-1", "Half done"}},
        {{"task", "restore-wording", "KV-1"}},
        {{"task", "dep", "add", "KV-1", "KV-7"}},
        {{"task", "dep", "remove", "KV-1", "7"}},
        {{"task", "dep", "override", "KV-1", "7", "--reason", "not needed"}},
        {{"task", "checklist", "add", "KV-1", "Test it"}},
        {{"task", "checklist", "check", "KV-1", "2"}},
        {{"task", "checklist", "uncheck", "KV-1", "1"}},
        {{"task", "checklist", "rename", "KV-1", "1", "Read it"}},
        {{"task", "checklist", "remove", "KV-1", "1"}},
        {{"task", "co-owner", "add", "KV-1", "grace"}},
        {{"task", "co-owner", "remove", "KV-1", "grace"}},
        {{"task", "ask", "KV-1", "Which zone?"}},
        {{"task", "answer", "KV-1", "2", "UTC"}},
        {{"task", "withdraw", "KV-1", "2"}},
        {{"task", "image", "add", "KV-1", "{work}/shot.png"}},
        {{"task", "image", "save", "KV-1"}},
        {{"task", "image", "remove", "KV-1", "5"}},
        {{"task", "file", "KV-1", "2", "1"}},
        {{"task", "history", "KV-1"}},
        {{"task", "context", "KV-1"}},
        {{"knowledge", "list"}},
        {{"knowledge", "show", "D12"}},
        {{"knowledge", "search", "alone"}},
        {{"knowledge", "propose", "Run alone", "--agreed"}},
        {{"knowledge", "accept", "D12"}},
        {{"knowledge", "reject", "D12"}},
        {{"knowledge", "resolve", "Q12", "Yes"}},
        {{"knowledge", "supersede", "D12", "Run together"}},
        {{"knowledge", "source", "list"}},
        {{"knowledge", "source", "show", "S4"}},
        {{"knowledge", "source", "add", "notes.md"}},
        {{"knowledge", "source", "edit", "S4", "--title", "Notes"}},
        {{"knowledge", "source", "revise", "S4", "notes.md"}},
        {{"transcript", "list"}},
        {{"transcript", "add", "notes.md"}},
        {{"transcript", "place", "4", "KV"}},
        {{"transcript", "dismiss", "4"}},
        {{"agent", "list"}},
        {{"agent", "disconnect", "claude"}},
        {{"auth", "status"}},
        {{"auth", "login", "--with-token"}, "tok-hostile\n", true},
        {{"auth", "logout"}},
        {{"category", "list"}},
        {{"category", "create", "Pitches"}},
        {{"category", "rename", "clients", "Customers"}},
        {{"category", "move", "clients", "1"}},
        {{"category", "delete", "clients"}},
        {{"company", "list"}},
        {{"company", "use", "acme"}},
        {{"company", "create", "Delta"}},
        {{"company", "join", "JOIN-1"}},
        {{"settings"}},
        {{"settings", "--new-tasks", "top"}},
        {{"check", "build", "passed", "--sha", "abc1234"}},
        {{"api", "projects"}},
    };
    return runs;
}

// The commands the table leaves out, each for its own reason above.
inline const std::set<std::string, std::less<>> notInTheTable{"ui", "watch", "help", "hook pre-push", "hook flush", "setup", "sync"};

} // namespace kestrove::test::hostile
