/*
 * Answers HTTP requests from sample files, content generated in code and fixed text, without a
 * network. send hands the method and URL to answer, which decodes the path, cuts it into segments
 * and deals with signing in and out itself; other GET requests go to read and other methods to
 * write. Patterns are tried from top to bottom, so a narrow one has to stand before a wider one.
 * For a guest, the bodies that fileAnswer gives pass through guestView, which picks its changes by
 * name. Accepted writes only answer; they store nothing for later reads.
 */
#include "KestroveKit/Store/SampleTransport.h"

#include "KestroveKit/Store/SampleContent.h"
#include "KestroveKit/Wire/JSONDecodingError.h"
#include "KestroveKit/Wire/JSONValue.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "Platform/Url.h"

#include "Platform/NlohmannJSON.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kestrove {
namespace {

using json = nlohmann::json;

constexpr std::string_view apiPrefix = "/api/v1/";
constexpr std::string_view guestEmailAddress = "jonah.reyes@harbourhotels.example";
constexpr std::int64_t guestMembershipId = 4;

// One pending guest invitation, the same for every Project.
constexpr std::string_view guestInvitations =
    R"({"invitations":[{"id":90,"email_address":"ines.duarte@harbourhotels.example","role":"guest",)"
    R"("projects":[],"project":null,"invited_by":{"id":1,"name":"Maya Okafor","initials":"MO","kind":"human"},)"
    R"("status":"pending","expires_at":"2026-11-20T09:00:00.000Z","accepted_at":null,"accepted_by":null}]})";

Task<HTTPResponse> answered(HTTPResponse response)
{
    co_return response;
}

HTTPResponse ok(std::string body)
{
    return HTTPResponse{200, std::move(body)};
}

HTTPResponse notFound()
{
    return SampleTransport::errorAnswer(404, "not_found", "Not found.");
}

// The URL's path with its escapes decoded; a malformed escape leaves the path as written.
std::string decodedPath(std::string_view url)
{
    const auto components = platform::UrlComponents::parse(url);
    // An unparsable URL becomes an empty path, which matches no pattern: a GET then ends as 404,
    // another method as 422.
    if (!components) return {};
    // Decoding comes before splitting, so an escaped slash separates segments like a plain one:
    // "tasks/a%2Fb" has three.
    auto decoded = platform::percentDecoded(components->path);
    return decoded ? std::move(*decoded) : components->path;
}

// The segments are views into `path`, so its text has to outlive them. Empty pieces are dropped:
// "/tasks//12/" gives "tasks" and "12".
std::vector<std::string_view> segmentsOf(std::string_view path)
{
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// A segment written `any` matches whatever stands there.
constexpr std::string_view any = "*";

bool matches(const std::vector<std::string_view>& segments, std::initializer_list<std::string_view> pattern)
{
    // std::equal below reads as many segments as the pattern has, so the sizes must agree first.
    // "tasks/12" fits {"tasks", any}, while "tasks/12/history" does not.
    if (segments.size() != pattern.size()) return false;
    return std::equal(pattern.begin(), pattern.end(), segments.begin(),
                      [](std::string_view wanted, std::string_view segment) {
                          return wanted == any || wanted == segment;
                      });
}

// The file a sub-resource reads from, or none.
std::optional<std::string_view> fileFor(std::string_view segment,
                                        std::initializer_list<std::pair<std::string_view, std::string_view>> table)
{
    for (const auto& [name, file] : table)
        if (segment == name) return file;
    return std::nullopt;
}

// The file of a Project's sub-resource "projects/<id>/<segment>".
std::optional<std::string_view> projectFileFor(std::string_view segment)
{
    return fileFor(segment, {{"tasks", "tasks"},
                             {"concourse", "project_concourse"},
                             {"decision_requests", "decision_requests"},
                             {"history", "project_history"},
                             {"concourse_requests", "concourse_requests"}});
}

// The file of "projects/<id>/knowledge/<segment>".
std::optional<std::string_view> knowledgeFileFor(std::string_view segment)
{
    return fileFor(segment, {{"sources", "knowledge_sources"}, {"items", "knowledge_items"}, {"search", "knowledge_search"}});
}

// An optional "+" or "-", then decimal digits only, within 64 bits.
std::optional<std::int64_t> decimalInteger(std::string_view text)
{
    std::string_view digits = text;
    // The sign is set aside for the digit check only: "-7" gives -7, "+7" gives 7, and "+-7" is
    // refused because just one sign is removed.
    if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // from_chars reads a "-" but not a "+".
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond 64 bits passes the digit check and is caught here: 9223372036854775808 gives
    // none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// --- The guest's view --------------------------------------------------------------------------

const json& guestPerson()
{
    static const json person = {{"id", 4}, {"name", "Jonah Reyes"}, {"initials", "JR"}, {"kind", "human"}};
    return person;
}

bool isListOfObjects(const json& value)
{
    // An empty array passes, so a caller that wants the first element has to check for one itself,
    // as guestCompanies does.
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const json& e) { return e.is_object(); });
}

// The first company alone, as its guest.
json guestCompanies(const json* companies)
{
    if (!companies || !isListOfObjects(*companies) || companies->empty()) return json::array();
    json first = companies->front();
    first["role"] = "guest";
    first["membership_id"] = guestMembershipId;
    return json::array({std::move(first)});
}

// Replaces a single object, or each element of a list of objects, by what the transform returns. A
// missing key, a null or a mixed list is left as it is, so guestView can name keys that a body may
// lack.
template <class Transform>
void reshape(json& object, const char* key, Transform transform)
{
    const auto member = object.find(key);
    if (member == object.end()) return;
    if (isListOfObjects(*member)) {
        for (auto& element : *member) element = transform(std::move(element));
    } else if (member->is_object()) {
        *member = transform(std::move(*member));
    }
}

const json* memberOf(const json& object, const char* key)
{
    const auto member = object.find(key);
    return member == object.end() ? nullptr : &*member;
}

json guestUser(json user)
{
    for (const auto& [key, value] : guestPerson().items()) user[key] = value;
    user["email_address"] = guestEmailAddress;
    // guestCompanies copies the first entry before the assignment replaces the list it points
    // into.
    user["companies"] = guestCompanies(memberOf(user, "companies"));
    return user;
}

json guestProject(json project)
{
    project["role"] = "guest";
    // Only keys already present become null, so a shorter form of a Project does not gain fields
    // it never had.
    for (const char* key : {"category_id", "brief", "completion_criteria", "github_repository", "repository_remote",
                            "last_push", "work", "ai", "client", "client_answer"})
        if (project.contains(key)) project[key] = nullptr;
    return project;
}

json guestBoardEntry(json board)
{
    board["decisions"] = 0;
    return board;
}

json guestTask(json task)
{
    if (task.empty()) return task;
    const json* id = memberOf(task, "id");
    // Backlog Tasks with an even id are shown as captured by the guest: id 12 with the stage
    // category "backlog" counts, 13 does not. A missing or non-integer id counts as even.
    const bool even = !id || !id->is_number_integer() || id->get<std::int64_t>() % 2 == 0;
    const json* stage = memberOf(task, "stage");
    const json* category = stage && stage->is_object() ? memberOf(*stage, "category") : nullptr;
    const bool captured = even && category && *category == "backlog";
    if (captured) task["captured_by"] = guestPerson();
    // Done before the return below, so that subtasks are reshaped even when this Task has no
    // permissions.
    if (auto subtasks = task.find("subtasks"); subtasks != task.end() && isListOfObjects(*subtasks))
        for (auto& subtask : *subtasks) subtask = guestTask(std::move(subtask));
    auto permissions = task.find("permissions");
    // A Task without a permissions object ends here and gains none of the keys set below.
    if (permissions == task.end() || !permissions->is_object()) return task;
    // Clearing comes first, since it would otherwise wipe "can_revise" again, which ends true only
    // for a Task captured by the guest.
    for (auto& [key, value] : permissions->items()) value = false;
    (*permissions)["can_revise"] = captured;
    task["questions"] = json::array();
    task["from_source"] = nullptr;
    task["client"] = nullptr;
    return task;
}

} // namespace

SampleTransport::SampleTransport(bool asGuest, Clock clock, SampleFiles files)
    : asGuest_(asGuest), clock_(std::move(clock)), files_(std::move(files))
{
}

platform::Instant SampleTransport::now() const
{
    // The clock is asked on each call and may be left empty, in which case the system's time
    // counts.
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

Task<HTTPResponse> SampleTransport::send(HTTPRequest request)
{
    // Only the method and the URL decide the answer; nothing else of the request is looked at.
    // answer runs at once, before the task exists.
    return answered(answer(request.method, request.url));
}

// What follows the first "/api/v1/" of the path, or the whole path without one.
static std::string_view remainingPath(std::string_view path)
{
    // The prefix may stand anywhere, so a base path in front is dropped too: "/base/api/v1/tasks"
    // gives "tasks".
    const auto prefix = path.find(apiPrefix);
    return prefix == std::string_view::npos ? path : path.substr(prefix + apiPrefix.size());
}

std::vector<std::string> SampleTransport::pathPieces(std::string_view url)
{
    const std::string path = decodedPath(url);
    std::vector<std::string> pieces;
    for (const auto piece : segmentsOf(remainingPath(path))) pieces.emplace_back(piece);
    return pieces;
}

HTTPResponse SampleTransport::answer(HTTPMethod method, std::string_view url) const
{
    // `remaining` and `segments` are views into this string, so it has to stay alive until the
    // answer is built.
    const std::string path = decodedPath(url);
    const std::string_view remaining = remainingPath(path);
    const auto segments = segmentsOf(remaining);

    // Handled before the split by method, since write would refuse both with 422. A GET of the
    // session goes on to read, where no pattern matches, and ends as 404.
    if (remaining == "session") {
        if (method == HTTPMethod::delete_) return HTTPResponse{204, {}};
        if (method == HTTPMethod::post) return fileAnswer("session", 201);
    }
    if (method != HTTPMethod::get) return write(method, segments);
    return read(remaining, segments);
}

HTTPResponse SampleTransport::write(HTTPMethod method, const std::vector<std::string_view>& segments) const
{
    if (method == HTTPMethod::post && matches(segments, {"tasks", any, "concourse_share", "draft"}))
        return fileAnswer("concourse_share", 200);
    // The read mark is answered but not kept: the reply carries the present instant, and later
    // timelines do not depend on it.
    if (method == HTTPMethod::patch && matches(segments, {"projects", any, "timeline"}))
        return ok(SampleData::encoded(JSONValue::object({{"read_at", jsonTimestamp(now())}})));
    // A guest falls through to the refusal, in step with the 403 that read gives for the same
    // page.
    if (method == HTTPMethod::patch && !asGuest_ && matches(segments, {"projects", any, "overview"}))
        return ok(SampleData::encoded(JSONValue::object({{"since", jsonTimestamp(now())}})));
    return errorAnswer(422, readOnlyCode, readOnlyMessage);
}

HTTPResponse SampleTransport::read(std::string_view remaining, const std::vector<std::string_view>& segments) const
{
    constexpr std::array<std::string_view, 9> plainFiles{"me",    "users",    "overview",
                                                         "inbox", "brief",    "week",
                                                         "projects", "project_categories", "companies"};
    if (matches(segments, {"agent_connections"}))
        return ok(R"({"agent_connections":[]})");
    // The whole remainder is compared, so "users/" is one segment yet does not match, unlike the
    // patterns, which ignore a trailing slash.
    if (segments.size() == 1 && std::find(plainFiles.begin(), plainFiles.end(), remaining) != plainFiles.end())
        return fileAnswer(remaining, 200);
    if (matches(segments, {"companies", any, any})) {
        // The company's id is not looked at, so any id gets the same files. The same goes for the
        // Project ids below.
        const auto file = fileFor(segments[2], {{"memberships", "company_memberships"},
                                              {"invitations", "invitations"},
                                              {"ai", "company_ai"},
                                              {"concourse", "company_concourse"}});
        return file ? fileAnswer(*file, 200) : notFound();
    }
    if (matches(segments, {"projects", any})) {
        try {
            // projectData reads the folder that SampleData::folder() found, not files_, and stamps
            // the last push from this transport's clock.
            const std::string project = SampleData::projectData(now());
            return ok(asGuest_ ? guestView(project, "project") : project);
        } catch (const SampleDataError&) {
            return notFound();
        }
    }
    // Has to stand before the wider pattern {"projects", any, any} below, whose table has neither
    // overview nor timeline and would answer 404.
    if (matches(segments, {"projects", any, "overview"})) {
        if (asGuest_) return errorAnswer(403, "forbidden", "Guests have no Overview.");
        return ok(SampleData::projectHubData(now()));
    }
    // A guest falls through to that wider pattern and gets 404.
    if (!asGuest_ && matches(segments, {"projects", any, "guest_invitations"}))
        return ok(std::string(guestInvitations));
    if (matches(segments, {"projects", any, "timeline"})) return ok(SampleData::timelineData(now(), asGuest_));
    if (matches(segments, {"projects", any, any})) {
        const auto file = projectFileFor(segments[2]);
        return file ? fileAnswer(*file, 200) : notFound();
    }
    if (matches(segments, {"projects", any, "board", "changes"}))
        return ok(SampleData::boardChangesData(now(), asGuest_));
    if (matches(segments, {"projects", any, "knowledge", any})) {
        const auto file = knowledgeFileFor(segments[3]);
        return file ? fileAnswer(*file, 200) : notFound();
    }
    if (matches(segments, {"knowledge", "sources", any})) return fileAnswer("knowledge_source", 200);
    if (matches(segments, {"knowledge", "items", any})) {
        auto item = files_.knowledgeItemData(segments[2]);
        return item ? ok(std::move(*item)) : notFound();
    }
    if (matches(segments, {"concourse_requests", any})) {
        // The request the list shows under that id; any other id keeps the one sample request.
        auto request = files_.requestData(segments[1]);
        if (!request) return fileAnswer("concourse_request", 200);
        return ok(asGuest_ ? guestView(*request, "concourse_request") : std::move(*request));
    }
    if (matches(segments, {"tasks", any})) {
        auto task = files_.taskFileData(segments[1]);
        // An unknown key gets the file "task" rather than 404, so a Task without a file of its own
        // still has an answer.
        if (!task) return fileAnswer("task", 200);
        return ok(asGuest_ ? guestView(*task, "task") : std::move(*task));
    }
    if (matches(segments, {"tasks", any, "context"})) return fileAnswer("knowledge_context", 200);
    if (matches(segments, {"tasks", any, "concourse_share"})) return fileAnswer("concourse_share", 200);
    if (matches(segments, {"tasks", any, "history"})) return fileAnswer("task_history", 200);
    if (matches(segments, {"tasks", any, "images", any})) {
        // Only the parsed number goes into the file name, so "007" and "+7" both read
        // task_image_7.png. The Task's id plays no part.
        const auto number = decimalInteger(segments[3]);
        if (!number) return notFound();
        auto image = files_.resourceData("task_image_" + std::to_string(*number) + ".png");
        return image ? ok(std::move(*image)) : notFound();
    }
    return notFound();
}

HTTPResponse SampleTransport::fileAnswer(std::string_view name, int status) const
{
    // The status is used only when the file is there; otherwise the answer is 404, even for a new
    // session. The name also picks the changes guestView makes.
    auto bytes = files_.fileData(name);
    if (!bytes) return notFound();
    return HTTPResponse{status, asGuest_ ? guestView(*bytes, name) : std::move(*bytes)};
}

HTTPResponse SampleTransport::errorAnswer(int status, std::string_view code, std::string_view message)
{
    // The error has the same three fields for each code, with empty details. If encoding fails,
    // the status stays and the body is empty.
    const JSONValue body = JSONValue::object(
        {{"error", JSONValue::object({{"code", code}, {"message", message}, {"details", JSONValue::object()}})}});
    return HTTPResponse{status, SampleData::encoded(body)};
}

// `name` is a file's name or the envelope name that read passes, so renaming a sample file means
// changing the comparisons below. A name without a branch is written anew with its content
// unchanged.
std::string SampleTransport::guestView(const std::string& bytes, std::string_view name)
{
    json root = json::parse(bytes, nullptr, false);
    if (!root.is_object()) return bytes;
    if (name == "me" || name == "session") {
        reshape(root, "user", guestUser);
    } else if (name == "companies") {
        // Assigned rather than reshaped, because the list shrinks to one entry and reshape can
        // only replace element by element.
        root["companies"] = guestCompanies(memberOf(root, "companies"));
    } else if (name == "users") {
        root["users"] = json::array();
    } else if (name == "inbox") {
        root["items"] = json::array();
        root["transcripts"] = json::array();
    } else if (name == "project_categories") {
        root["categories"] = json::array();
    } else if (name == "overview" || name == "projects" || name == "project") {
        // Three calls serve three files: reshape skips whichever of these keys a body lacks.
        reshape(root, "projects", guestProject);
        reshape(root, "project", guestProject);
        reshape(root, "board", guestBoardEntry);
    } else if (name == "tasks") {
        reshape(root, "tasks", guestTask);
    } else if (name == "task") {
        reshape(root, "task", guestTask);
    }
    try {
        return root.dump();
    } catch (const json::exception&) {
        return bytes;
    }
}

} // namespace kestrove
