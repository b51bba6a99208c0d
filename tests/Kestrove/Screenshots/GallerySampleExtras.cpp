/*
 * Puts extra content into the answers of a wrapped sample transport, so that gallery pictures have
 * more to show. A request goes from send to answer, which hands paths under the staged Project to
 * newProjectAnswer and the rest to the sample. A successful GET answer may then be parsed, changed
 * and written out again, while a refused or changing request comes back as the sample answered it.
 * Apart from the shared sample no state is kept, so repeated loads get the same extras. Times in
 * the added entries are counted back from the sample's own clock.
 */
#include "tests/Kestrove/Screenshots/GallerySampleExtras.h"

#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Wire/KestroveJSON.h"

#include "Platform/NlohmannJSON.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

using json = nlohmann::json;

// The staged Project's detail, in the server's envelope.
constexpr std::string_view newProjectDetail =
    R"json({"project":{"id":2,"name":"Harbour Guide","key":"HG","route_colour":"green","ongoing":true,"target_d)json"
    R"json(ate":null,"archived_at":null,"category_id":1,"role":"lead","brief":null,"completion_criteria":null,")json"
    R"json(staleness_days":5,"new_task_placement":"top","github_repository":null,"repository_remote":null,"last)json"
    R"json(_push":null,"ai":{"enabled":false,"available":true,"switched_at":null,"switched_by":null,"jobs":0,"s)json"
    R"json(pent_usd":0},"agent_apps":[],"work":{"answer":"not_asked","answered_at":null,"pushes_this_week":0,"u)json"
    R"json(nrecorded":0,"can_answer":true},"timeline_in_review":true,"timeline_completed":true,"people_added_by)json"
    R"json(":"leads","adds_people":true,"client":null,"client_answer":"not_asked","stages":[{"id":20,"name":"Ba)json"
    R"json(cklog","category":"backlog","position":0},{"id":21,"name":"Ready","category":"ready","position":1},{)json"
    R"json("id":22,"name":"Doing","category":"in_progress","position":2},{"id":23,"name":"Review","category":"r)json"
    R"json(eview","position":3},{"id":24,"name":"Done","category":"complete","position":4}],"hidden_stage_ids":)json"
    R"json([],"board_saved_at":null,"labels":[],"fields":[],"members":[{"id":11,"user":{"id":1,"name":"Maya Oka)json"
    R"json(for","initials":"MO","kind":"human"},"role":"lead"},{"id":13,"user":{"id":3,"name":"Priya Nair","ini)json"
    R"json(tials":"PN","kind":"human"},"role":"member"}],"deliverables":[],"created_at":"2026-03-06T14:00:00Z",)json"
    R"json("updated_at":"2026-03-06T14:00:00Z"}})json";

// The staged Project as the Project list and the overview name it.
json newProjectSummary()
{
    // These values repeat those in newProjectDetail (id 2, key HG, green, lead), so a change to
    // one has to be made in the other or the list and the opened Project will disagree.
    return json{{"id", galleryNewProjectId}, {"name", "Harbour Guide"},  {"key", "HG"},
                {"route_colour", "green"},      {"ongoing", true},          {"target_date", nullptr},
                {"archived_at", nullptr},       {"category_id", 1},         {"repository_remote", nullptr},
                {"role", "lead"},               {"adds_people", true}};
}

// Totals for a Project with no work: all five stage categories are present with 0 and not left
// out, and the next action is the code "none" with an empty label.
json emptyTotals()
{
    return json{{"task_count", 0},
                {"stage_counts", {{"backlog", 0}, {"ready", 0}, {"in_progress", 0}, {"review", 0}, {"complete", 0}}},
                {"blocked_count", 0},
                {"unconfirmed_count", 0},
                {"progress_category", nullptr},
                {"next_action", {{"code", "none"}, {"count", 0}, {"label", ""}}}};
}

// Starts from the summary so that the name, key and colour agree in both answers, then drops two
// members and adds the totals. The same empty totals serve for the Project and for its standalone
// Tasks.
json newProjectOverview()
{
    json project = newProjectSummary();
    project.erase("repository_remote");
    project.erase("adds_people");
    project["totals"] = emptyTotals();
    project["deliverables"] = json::array();
    project["standalone"] = emptyTotals();
    return project;
}

// The sample cast as the staged content names it.
struct StagedPerson {
    std::int64_t id;
    const char* name;
    const char* initials;
};
// The first and third of these have the same ids, names and initials as the members in
// newProjectDetail, so one person looks the same in both Projects.
constexpr StagedPerson maya{1, "Maya Okafor", "MO"};
constexpr StagedPerson theo{2, "Theo Lindqvist", "TL"};
constexpr StagedPerson priya{3, "Priya Nair", "PN"};
// The client's people are plain names without an id, because the lists of who saw or asked for an
// entry hold strings.
constexpr const char* elena = "Elena Marsh";
constexpr const char* oskar = "Oskar Brandt";

json personOf(const StagedPerson& who)
{
    return json{{"id", who.id}, {"name", who.name}, {"initials", who.initials}, {"kind", "human"}};
}

// Counts back from the given moment, so a larger number is an earlier time: 432000 seconds is five
// days ago.
std::string before(platform::Instant now, std::int64_t seconds)
{
    return jsonTimestamp(now - std::chrono::seconds(seconds));
}

// Makes a fresh 200 answer around a body. Its callers have already checked that the sample
// answered 200, so a refusal is not turned into a success here.
HTTPResponse ok(std::string body)
{
    return HTTPResponse{200, std::move(body)};
}

json agentConnections(platform::Instant now)
{
    // The last two arguments are ages in seconds. The first agent connected 1209600 s (14 days)
    // ago and was used 180 s (3 minutes) ago; the second connected 604800 s (7 days) ago and was
    // used 7200 s (2 hours) ago. Each reports its plugin as "current", which goes with the version
    // equal to the one at the end of the answer.
    const auto connection = [&](std::int64_t id, const char* name, const char* client, std::int64_t connectedAgo,
                                std::int64_t usedAgo) {
        return json{{"id", id},
                    {"agent_name", name},
                    {"client_name", client},
                    {"connected_at", before(now, connectedAgo)},
                    {"last_used_at", before(now, usedAgo)},
                    {"status", "working"},
                    {"last_failed_at", nullptr},
                    {"plugin", "current"},
                    {"plugin_version", "1.4.0"}};
    };
    return json{{"agent_connections", json::array({connection(31, "Claude Code", "claude-code 2.1", 1209600, 180),
                                                   connection(32, "Codex", "codex-cli 0.9", 604800, 7200)})},
                {"disconnected", json::array()},
                {"plugin_version", "1.4.0"}};
}

// An entry's standing with the client: shared `sharedAgo` seconds before now, or not yet.
json share(platform::Instant now, std::optional<std::int64_t> sharedAgo, const char* shownAs,
           std::vector<std::string> steps, std::optional<std::string> tryUrl, std::vector<std::string> seenBy,
           std::vector<std::string> askedBy)
{
    // An empty sharedAgo gives "shared" false and a null time together, so the two cannot
    // disagree. A default json() is null, and both arms of each conditional are json because a
    // string and a null have no other common type.
    return json{{"shared", sharedAgo.has_value()},
                {"shared_at", sharedAgo ? json(before(now, *sharedAgo)) : json()},
                {"shown_as", shownAs},
                {"steps", steps},
                {"try_url", tryUrl ? json(*tryUrl) : json()},
                {"wording", "claude"},
                {"writing", false},
                {"seen_by", seenBy},
                {"asked_by", askedBy}};
}

// Builds one row of what comes next. The identifier is made from the Task id, so 18 becomes
// "KV-18", and sinceAgo is an age in seconds.
json comingNext(platform::Instant now, std::int64_t taskId, const char* title, const char* stage,
                std::int64_t sinceAgo, const StagedPerson& who, bool reviewWaitsOnYou, bool questionForYou)
{
    return json{{"task_id", taskId},
                {"identifier", "KV-" + std::to_string(taskId)},
                {"title", title},
                {"stage", stage},
                {"since", before(now, sinceAgo)},
                {"person", personOf(who)},
                {"review_waits_on_you", reviewWaitsOnYou},
                {"question_for_you", questionForYou}};
}

// The sample timeline with work in Review and sent back, its shares, its client and what comes next.
std::string fullerTimeline(const std::string& bytes, platform::Instant now, bool asGuest)
{
    // Parsing with exceptions off turns a malformed body into a discarded value, which is not an
    // object, so the sample's bytes go back untouched. The contains check has to come before the
    // indexing, since operator[] on a mutable object would add a missing "entries".
    json root = json::parse(bytes, nullptr, false);
    if (!root.is_object() || !root.contains("entries") || !root["entries"].is_array()) return bytes;
    // A guest sees nothing of what is shared with the client.
    const auto shared = [&](json value) { return asGuest ? json() : std::move(value); };
    // Each entry is first set to complete with no share, and the switch then changes the Tasks it
    // names. An entry without a task_id reads as 0 and keeps the plain state.
    for (json& entry : root["entries"]) {
        entry["status"] = "complete";
        entry["review_waits_on_you"] = false;
        entry["share"] = nullptr;
        switch (entry.value("task_id", std::int64_t{0})) {
        // Asked for by the client but not shared yet. With Tasks 30, 60 and 61 it makes the four
        // shares a member sees.
        case 24: entry["share"] = shared(share(now, std::nullopt, "entry", {}, std::nullopt, {}, {elena})); break;
        // The one entry in Review. Its wait on the reader is off for a guest, as in the row for
        // the same Task under "coming_next", and its text is marked as still being written.
        case 18:
            entry["status"] = "in_review";
            entry["review_waits_on_you"] = !asGuest;
            entry["written"] = false;
            entry["writing"] = true;
            break;
        // Shared 180000 s (50 hours) ago with steps, a link to try and two people who have seen
        // it, so this entry fills every part of a share except a request.
        case 30:
            entry["share"] = shared(share(now, 180000, "entry",
                                          {"Open Settings and choose Morning brief.",
                                           "Pick the hour the e-mail should arrive.",
                                           "Check your inbox the next morning."},
                                          "https://staging.harbourhotels.example/settings/brief", {elena, oskar}, {}));
            break;
        // Tasks 60 and 61 are both shown as maintenance, the first shared and the second not, so
        // both states can be pictured.
        case 60: entry["share"] = shared(share(now, 200000, "maintenance", {}, std::nullopt, {}, {})); break;
        case 61: entry["share"] = shared(share(now, std::nullopt, "maintenance", {}, std::nullopt, {}, {})); break;
        default: break;
        }
    }
    // A guest gets a null credit, so neither the person, the agent nor the pull request reaches
    // them.
    const json credit = asGuest ? json()
                                : json{{"people", json::array({personOf(theo)})},
                                       {"agent", "Claude Code"},
                                       {"pull_request",
                                        {{"number", 104}, {"url", "https://github.com/larkfield/kestrel-vista/pull/104"}}}};
    // Added after the loop, which would otherwise reset its "sent_back" to complete. It goes to
    // the end of the entries, dated five days back.
    root["entries"].push_back(
        json{{"task_id", 45},
             {"identifier", "KV-45"},
             {"completed_at", before(now, 432000)},
             {"status", "sent_back"},
             {"review_waits_on_you", false},
             {"small", false},
             {"headline", "The offline banner goes back for another look"},
             {"body", "The banner showed while the server was only slow. It now waits for three failed checks in a "
                      "row before it says the server is out of reach."},
             {"written", true},
             {"writing", false},
             {"worth_knowing", json::array()},
             {"picture", nullptr},
             {"code", nullptr},
             {"credit", credit},
             {"share", nullptr}});
    // Has to agree with the entries above, where Task 18 alone is in Review.
    root["new_in_review_count"] = 1;
    // Longest in progress first, as the server orders them.
    root["coming_next"] = json::array(
        {comingNext(now, 18, "Record work from the pushes to git", "review", 18000, maya, !asGuest, false),
         comingNext(now, 17, "Let clients attach screenshots to requests", "in_progress", 259200, priya, false,
                    !asGuest),
         comingNext(now, 45, "Show the offline banner when the server is out of reach", "in_progress", 72000, theo,
                    false, false)});
    root["client"] = asGuest ? json()
                             : json{{"company_name", "Harbour Hotels"},
                                    {"title", "Harbour Hotels booking site"},
                                    {"test_site_url", "https://staging.harbourhotels.example"}};
    return root.dump();
}

// A list answer with the staged Project after the sample's.
std::string withNewProject(const std::string& bytes, const json& project)
{
    // Serves both the Project list and the company overview, as each keeps its rows in a top-level
    // "projects" array. The new row is appended so that the sample's Project stays first; a body
    // of another shape is returned as it came.
    json root = json::parse(bytes, nullptr, false);
    if (!root.is_object() || !root.contains("projects") || !root["projects"].is_array()) return bytes;
    root["projects"].push_back(project);
    return root.dump();
}

// The sample Project's answer with every list in it empty and no page after it.
std::string withoutEntries(const std::string& bytes)
{
    json root = json::parse(bytes, nullptr, false);
    if (!root.is_object()) return bytes;
    // Looks at top-level members alone. A body such as
    // {"tasks":[1,2],"next_before":9,"excluded_from_ai":3} becomes
    // {"tasks":[],"next_before":null,"excluded_from_ai":0}, while an array inside a nested object
    // keeps its contents.
    for (auto& member : root.items()) {
        if (member.value().is_array()) member.value() = json::array();
        else if (member.key() == "next_before") member.value() = nullptr;
        else if (member.key() == "excluded_from_ai") member.value() = 0;
    }
    return root.dump();
}

// Matches the whole path from the given position, not a prefix: {"projects"} fits "projects" but
// not "projects/2". Comparing the sizes first also keeps the indexing below within range.
bool piecesAre(const std::vector<std::string>& pieces, std::initializer_list<const char*> wanted, std::size_t from = 0)
{
    if (pieces.size() != from + wanted.size()) return false;
    std::size_t index = from;
    for (const char* piece : wanted)
        if (pieces[index++] != piece) return false;
    return true;
}

// Wraps a finished response in a Task. The parameter is taken by value so that the coroutine holds
// its own response, however late the Task is awaited.
Task<HTTPResponse> answered(HTTPResponse response)
{
    co_return response;
}

} // namespace

// Shares ownership of the sample, which must not be null because every answer begins by asking it
// something.
GallerySampleTransport::GallerySampleTransport(std::shared_ptr<SampleTransport> sample)
    : sample_(std::move(sample))
{
}

// The answer is worked out before the Task is made, so the Task holds a finished response and
// nothing that points into the request. Just the method and the URL have a say in it.
Task<HTTPResponse> GallerySampleTransport::send(HTTPRequest request)
{
    return answered(answer(request.method, request.url));
}

HTTPResponse GallerySampleTransport::answer(HTTPMethod method, std::string_view url) const
{
    const bool guest = sample_->asGuest();
    const auto pieces = SampleTransport::pathPieces(url);
    // True for the staged Project itself and for every path below it. The size check has to come
    // first, because a shorter path has no second piece to read.
    const bool newProject =
        pieces.size() >= 2 && pieces[0] == "projects" && pieces[1] == std::to_string(galleryNewProjectId);
    // A guest is a guest of the first Project alone.
    if (newProject && guest) return SampleTransport::errorAnswer(404, "not_found", "Not found.");
    // Passes on the third piece alone, so "projects/2/board/changes" arrives as "board" and the
    // bare Project as an empty name. The string made here lives until the call returns, which is
    // as long as the string_view parameter needs it.
    if (newProject) return newProjectAnswer(method, url, pieces.size() == 2 ? "" : pieces[2]);

    HTTPResponse response = sample_->answer(method, url);
    if (method != HTTPMethod::get || response.status != 200) return response;
    // A guest gets the sample's own answer here, and the two lists below likewise gain nothing for
    // a guest.
    if (piecesAre(pieces, {"agent_connections"})) return guest ? response : ok(agentConnections(sample_->now()).dump());
    if (!guest && piecesAre(pieces, {"projects"})) return ok(withNewProject(response.body, newProjectSummary()));
    if (!guest && piecesAre(pieces, {"overview"})) return ok(withNewProject(response.body, newProjectOverview()));
    // The staged Project has already returned above, so this timeline belongs to another Project
    // and gets the fuller content.
    if (pieces.size() == 3 && pieces[0] == "projects" && pieces[2] == "timeline")
        return ok(fullerTimeline(response.body, sample_->now(), guest));
    return response;
}

HTTPResponse GallerySampleTransport::newProjectAnswer(HTTPMethod method, std::string_view url,
                                                         std::string_view sub) const
{
    // The sample is asked first even though most of its body is replaced, so its status decides
    // whether a request is refused and its body gives the shape that is emptied below.
    HTTPResponse response = sample_->answer(method, url);
    if (method != HTTPMethod::get || response.status != 200) return response;
    const platform::Instant now = sample_->now();
    if (sub.empty()) return ok(std::string(newProjectDetail));
    if (sub == "overview") {
        json root = json::parse(response.body, nullptr, false);
        if (!root.is_object() || !root.contains("overview")) return response;
        // These lists and counts sit inside the "overview" object, where withoutEntries does not
        // reach, so they are cleared one by one.
        json& hub = root["overview"];
        hub["moved_count"] = 0;
        hub["lines"] = json::array();
        hub["recorded"] = {{"commits", 0}, {"tasks", 0}};
        hub["client"] = nullptr;
        return ok(root.dump());
    }
    if (sub == "timeline") {
        // The lists are emptied first and the rest is set by hand, since withoutEntries leaves
        // counts and nested objects as they are. Without this the empty timeline would still show
        // the sample's numbers and client.
        json root = json::parse(withoutEntries(response.body), nullptr, false);
        if (!root.is_object()) return response;
        root["read_at"] = nullptr;
        for (const char* count : {"new_count", "new_in_review_count", "in_progress_count", "in_review_count"})
            root[count] = 0;
        root["coming_next"] = json::array();
        root["client"] = nullptr;
        root["generated_at"] = jsonTimestamp(now);
        return ok(root.dump());
    }
    // Returned with its lists intact, unlike every path that falls through to the last line.
    if (sub == "guest_invitations") return response;
    return ok(withoutEntries(response.body));
}

} // namespace kestrove::test
