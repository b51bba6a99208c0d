/*
 * Finds the sample folder once, reads JSON files from it, decodes them into records and builds
 * small JSON pieces in code. SampleFiles is the lenient layer: it goes to disk on each call and
 * answers none or an empty list when something is absent. The accessors in SampleData are strict:
 * they go through bundledFile and decodedSample, which turn absence or a decoding failure into
 * SampleDataError. The decoded values are kept in function statics, except the Project's, whose
 * last push is stamped again from the caller's instant.
 */
#include "KestroveKit/Store/SampleData.h"

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Wire/JSONValue.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "Platform/Text.h"

#include "Platform/NlohmannJSON.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#ifndef KESTROVE_SAMPLES_BUILD_DIR
#define KESTROVE_SAMPLES_BUILD_DIR ""
#endif
#ifndef KESTROVE_SAMPLES_INSTALL_DIR
#define KESTROVE_SAMPLES_INSTALL_DIR ""
#endif

namespace kestrove {
namespace {

// fileData appends this and fileNames strips it, so a listed name can be handed straight back to
// fileData.
constexpr std::string_view jsonExtension = ".json";
constexpr std::string_view pullRequestAddress = "https://github.com/larkfield/kestrel-vista/pull/";

// Opened as binary so that the bytes arrive unchanged, which the images read through resourceData
// depend on. An empty file gives an empty string, not none.
std::optional<std::string> readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The id of a JSON value written as plain text: a text as it is, a number without quotes.
std::string plainText(const nlohmann::json& value)
{
    // dump would leave the quotes on a text; this way the ids 7 and "7" both compare as 7.
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

std::string bundledFile(std::string_view name)
{
    auto bytes = SampleData::files().fileData(name);
    if (!bytes) throw SampleDataError("The sample file \"" + std::string(name) + ".json\" is missing or unreadable.");
    return std::move(*bytes);
}

// The name serves only the message, so projectDetails can pass bytes changed after reading.
// Exceptions other than JSONDecodingError travel on untranslated.
template <class T>
T decodedSample(std::string_view name, const std::string& bytes, const AnswerReading<T>& reading)
{
    try {
        return reading(bytes);
    } catch (const JSONDecodingError& error) {
        throw SampleDataError("The sample file \"" + std::string(name) + ".json\" does not decode: " + error.what());
    }
}

template <class T>
T loadedSample(std::string_view name, const AnswerReading<T>& reading)
{
    return decodedSample(name, bundledFile(name), reading);
}

} // namespace

SampleFiles::SampleFiles(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

std::optional<std::string> SampleFiles::fileData(std::string_view name) const
{
    return resourceData(std::string(name) + std::string(jsonExtension));
}

std::optional<std::string> SampleFiles::resourceData(std::string_view fileName) const
{
    if (!folder_) return std::nullopt;
    return readWhole(*folder_ / std::string(fileName));
}

std::vector<std::string> SampleFiles::fileNames() const
{
    std::vector<std::string> names;
    if (!folder_) return names;
    std::error_code error;
    std::filesystem::directory_iterator entries(*folder_, error);
    if (error) return names;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (name.size() < jsonExtension.size() || !name.ends_with(jsonExtension)) continue;
        name.resize(name.size() - jsonExtension.size());
        names.push_back(std::move(name));
    }
    // Directory order is unspecified, so this sort is what gives taskFileData and taskDetails a
    // stable order. It compares text, not numbers: "task_10" comes before "task_2".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SampleFiles::taskFileNames() const
{
    std::vector<std::string> names;
    // Of "task", "task_2", "task_history" and "tasks", the first two remain. A new file whose name
    // starts with "task" counts as a Task too, and taskDetails throws if it does not decode as
    // one.
    for (auto& name : fileNames())
        if (name.starts_with("task") && name != "tasks" && !name.ends_with("history")) names.push_back(std::move(name));
    return names;
}

std::optional<std::string> SampleFiles::taskFileData(std::string_view key) const
{
    // Files are read and decoded in turn until one matches, so on a duplicate id or identifier the
    // earlier file name wins.
    for (const auto& name : taskFileNames()) {
        auto bytes = fileData(name);
        if (!bytes) continue;
        std::optional<TaskDetail> task;
        try {
            task = decodeInEnvelope<TaskEnvelope>()(*bytes);
        } catch (const JSONDecodingError&) {
            // A file that fails here is skipped, while taskDetails throws on the same file.
            continue;
        }
        // The id is compared as exact text: for the id 12 the key "12" matches and "012" does not.
        if (key == std::to_string(task->id) || platform::caseInsensitiveCompare(key, task->identifier) == 0)
            return bytes;
    }
    return std::nullopt;
}

namespace {

// {"<envelope>": ...} around the element of the array at `listKey` of the file whose "id", as
// plain text, is `id`.
std::optional<std::string> sampleListElement(const std::optional<std::string>& bytes, std::string_view listKey,
                                             std::string_view envelope, std::string_view id);

} // namespace

std::optional<std::string> SampleFiles::knowledgeItemData(std::string_view id) const
{
    return sampleListElement(fileData("knowledge_items"), "items", "item", id);
}

std::optional<std::string> SampleFiles::requestData(std::string_view id) const
{
    return sampleListElement(fileData("concourse_requests"), "requests", "concourse_request", id);
}

namespace {

std::optional<std::string> sampleListElement(const std::optional<std::string>& bytes, std::string_view listKey,
                                             std::string_view envelope, std::string_view id)
{
    if (!bytes) return std::nullopt;
    // With exceptions off, malformed JSON gives a discarded value, which is not an object, so the
    // next check turns it away as well.
    const auto root = nlohmann::json::parse(*bytes, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    const auto items = root.find(listKey);
    if (items == root.end() || !items->is_array()) return std::nullopt;
    // One element of another kind makes the whole list count as unusable, even if the wanted id
    // stands in a different element.
    if (!std::all_of(items->begin(), items->end(), [](const auto& item) { return item.is_object(); }))
        return std::nullopt;
    for (const auto& item : *items) {
        const auto itemId = item.find("id");
        if ((itemId == item.end() ? std::string() : plainText(*itemId)) != id) continue;
        try {
            // For the envelope "item" and the id "7" this gives {"item":{"id":7,...}}. dump throws
            // on text that is not valid UTF-8, which ends as none.
            return nlohmann::json{{envelope, item}}.dump();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

namespace SampleData {

std::optional<std::filesystem::path> firstFolder(std::span<const std::filesystem::path> candidates)
{
    for (const auto& candidate : candidates) {
        std::error_code error;
        // The order of the candidates is their preference. With the error code, one that cannot be
        // examined counts as no folder and the search moves on.
        if (!candidate.empty() && std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return std::nullopt;
}

const std::optional<std::filesystem::path>& folder()
{
    // Searched once, on the first call, and kept even when nothing was found; a folder created
    // later is not noticed until the program restarts.
    static const std::optional<std::filesystem::path> found = [] {
        // An installed program reads the copy installed with it, wherever its package was unpacked.
        std::error_code error;
        // On Linux this link names the running program: /opt/kv/bin/app leads to
        // /opt/kv/share/kestrove/Samples. Where it cannot be read, the candidate is an empty path,
        // which firstFolder passes over.
        const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path candidates[] = {
            error ? std::filesystem::path() : program.parent_path().parent_path() / "share/kestrove/Samples",
            KESTROVE_SAMPLES_BUILD_DIR, KESTROVE_SAMPLES_INSTALL_DIR};
        return firstFolder(candidates);
    }();
    return found;
}

std::string withRecentLastPush(const std::string& projectFile, platform::Instant now)
{
    // Works on a parsed copy, so each early return can still hand back the given text untouched.
    // For a now of 12:00 the push becomes 09:00.
    auto root = nlohmann::json::parse(projectFile, nullptr, false);
    if (!root.is_object()) return projectFile;
    const auto project = root.find("project");
    if (project == root.end() || !project->is_object()) return projectFile;
    const auto lastPush = project->find("last_push");
    if (lastPush == project->end() || !lastPush->is_object()) return projectFile;
    (*lastPush)["at"] = jsonTimestamp(now - std::chrono::hours(3));
    try {
        return root.dump();
    } catch (const nlohmann::json::exception&) {
        return projectFile;
    }
}

std::string projectData(platform::Instant now)
{
    // Only the text is kept; the push time is worked out on each call. If bundledFile throws, the
    // static stays unset and the next call tries again.
    static const std::string bundled = bundledFile("project");
    return withRecentLastPush(bundled, now);
}

// Each use defines one accessor with a static of its own, so the returned reference stays valid
// after the first call. When loading throws, the static stays unset and the next call tries again.
// A Type with a comma outside parentheses would be split into two macro arguments.
#define KESTROVE_SAMPLE_VALUE(name, Type, file, reading)                                                      \
    const Type& name()                                                                                        \
    {                                                                                                         \
        static const Type value = loadedSample(file, reading);                                                \
        return value;                                                                                         \
    }

// The reading has to fit the file: decodeInEnvelope where the value stands under a key of the
// root, decodeWholeBody where the root is itself the value.
KESTROVE_SAMPLE_VALUE(account, Account, "me", decodeInEnvelope<AccountEnvelope>())
KESTROVE_SAMPLE_VALUE(people, std::vector<Person>, "users", decodeInEnvelope<UsersEnvelope>())
KESTROVE_SAMPLE_VALUE(companyMembers, std::vector<CompanyMember>, "company_memberships",
                      decodeInEnvelope<CompanyMembershipsEnvelope>())
KESTROVE_SAMPLE_VALUE(invitations, std::vector<Invitation>, "invitations", decodeInEnvelope<InvitationsEnvelope>())
KESTROVE_SAMPLE_VALUE(companyAI, CompanyAI, "company_ai", decodeInEnvelope<CompanyAIEnvelope>())
KESTROVE_SAMPLE_VALUE(overview, Overview, "overview", decodeWholeBody<Overview>())
KESTROVE_SAMPLE_VALUE(inbox, Inbox, "inbox", decodeWholeBody<Inbox>())
KESTROVE_SAMPLE_VALUE(brief, DailyBrief, "brief", decodeWholeBody<DailyBrief>())
KESTROVE_SAMPLE_VALUE(projects, std::vector<ProjectSummary>, "projects", decodeInEnvelope<ProjectsEnvelope>())
KESTROVE_SAMPLE_VALUE(categories, std::vector<ProjectCategory>, "project_categories",
                      decodeInEnvelope<ProjectCategoriesEnvelope>())
KESTROVE_SAMPLE_VALUE(tasks, std::vector<TaskSummary>, "tasks", decodeInEnvelope<TasksEnvelope>())
KESTROVE_SAMPLE_VALUE(taskHistory, HistoryPage, "task_history", decodeWholeBody<HistoryPage>())
KESTROVE_SAMPLE_VALUE(projectHistory, HistoryPage, "project_history", decodeWholeBody<HistoryPage>())
KESTROVE_SAMPLE_VALUE(knowledgeSources, KnowledgeSourceList, "knowledge_sources",
                      decodeWholeBody<KnowledgeSourceList>())
KESTROVE_SAMPLE_VALUE(knowledgeSource, KnowledgeSourceDetail, "knowledge_source",
                      decodeInEnvelope<KnowledgeSourceEnvelope>())
KESTROVE_SAMPLE_VALUE(knowledgeItems, std::vector<KnowledgeItem>, "knowledge_items",
                      decodeInEnvelope<KnowledgeItemsEnvelope>())
KESTROVE_SAMPLE_VALUE(contextPack, ContextPack, "knowledge_context", decodeWholeBody<ContextPack>())

#undef KESTROVE_SAMPLE_VALUE

std::vector<ProjectDetail> projectDetails(platform::Instant now)
{
    // Decoded afresh and returned by value, because a kept copy would hold on to the first
    // caller's push time.
    return {decodedSample("project", projectData(now), decodeInEnvelope<ProjectEnvelope>())};
}

const std::vector<TaskDetail>& taskDetails()
{
    // All or nothing: one task file that fails to load throws out of the initializer, no partial
    // list is kept, and the next call starts over.
    static const std::vector<TaskDetail> value = [] {
        std::vector<TaskDetail> details;
        for (const auto& name : files().taskFileNames())
            details.push_back(loadedSample(name, decodeInEnvelope<TaskEnvelope>()));
        return details;
    }();
    return value;
}

std::string encoded(const JSONValue& value)
{
    try {
        return writeJSON(value);
    } catch (const JSONEncodingError&) {
        return {};
    }
}

std::string taskIdentifier(std::int64_t id)
{
    return "KV-" + std::to_string(id);
}

JSONValue taskReferenceJSON(std::int64_t id, std::string_view title)
{
    // The identifier is derived from the id here, so a reference cannot carry two that disagree.
    return JSONValue::object({{"id", id}, {"identifier", taskIdentifier(id)}, {"title", title}});
}

JSONValue hubActorJSON(std::string_view name, bool agent)
{
    return JSONValue::object({{"name", name}, {"agent", agent}});
}

// The key "agent" takes an optional text here but a flag in hubActorJSON, so the two forms cannot
// stand in for each other.
JSONValue boardChangeActorJSON(std::string_view name, const std::optional<std::string>& agent)
{
    return JSONValue::object({{"name", name}, {"agent", agent}});
}

JSONValue personJSON(std::int64_t id, std::string_view name, std::string_view initials)
{
    return JSONValue::object({{"id", id}, {"name", name}, {"initials", initials}, {"kind", "human"}});
}

JSONValue creditJSON(std::vector<JSONValue> people, const std::optional<std::string>& agent,
                     std::optional<std::int64_t> pullRequest, bool hide)
{
    if (hide) return JSONValue();
    // All three keys are passed even without an agent or a pull request; a missing pull request
    // becomes a default JSONValue, the same value a hidden credit gives as a whole.
    return JSONValue::object({{"people", JSONValue::array(std::move(people))},
                              {"agent", agent},
                              {"pull_request", pullRequest ? pullRequestJSON(*pullRequest) : JSONValue()}});
}

JSONValue pullRequestJSON(std::int64_t number)
{
    return JSONValue::object({{"number", number}, {"url", std::string(pullRequestAddress) + std::to_string(number)}});
}

} // namespace SampleData
} // namespace kestrove
