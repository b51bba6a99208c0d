#pragma once

// The built-in sample workspace: JSON files in the server's own answer format (one per answer),
// found in the "Samples" folder that ships beside the program, read and decoded here.

#include "Platform/Time.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

class JSONValue;
struct Account;
struct CompanyAI;
struct CompanyMember;
struct ContextPack;
struct DailyBrief;
struct HistoryPage;
struct Inbox;
struct Invitation;
struct KnowledgeItem;
struct KnowledgeSourceDetail;
struct KnowledgeSourceList;
struct Overview;
struct Person;
struct ProjectCategory;
struct ProjectDetail;
struct ProjectSummary;
struct TaskDetail;
struct TaskSummary;

// A missing or undecodable sample file behind a loaded value: a defect of the build, never of
// the user's data.
class SampleDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one samples folder afresh on every call and keeps nothing. Without a folder every read
// gives none and every list is empty; nothing here throws.
class SampleFiles {
public:
    explicit SampleFiles(std::optional<std::filesystem::path> folder);

    const std::optional<std::filesystem::path>& folder() const noexcept { return folder_; }

    // The whole file "<name>.json".
    std::optional<std::string> fileData(std::string_view name) const;
    // Any file of the folder by its full name (the sample images).
    std::optional<std::string> resourceData(std::string_view fileName) const;
    // The names of the ".json" files without the extension, ascending.
    std::vector<std::string> fileNames() const;
    // Those starting with "task", other than "tasks" and the histories, in the same order.
    std::vector<std::string> taskFileNames() const;
    // The stored bytes of the first task file whose Task has the key as its decimal id or, in any
    // letter case, as its identifier; files that do not read as {"task": ...} are passed over.
    std::optional<std::string> taskFileData(std::string_view key) const;
    // {"item": ...} around the item of "knowledge_items" whose "id", as plain text, is `id`.
    std::optional<std::string> knowledgeItemData(std::string_view id) const;
    // A client request of the sample list by its id, as its own page answers it.
    std::optional<std::string> requestData(std::string_view id) const;

private:
    std::optional<std::filesystem::path> folder_;
};

namespace SampleData {

// The first candidate that is a folder.
std::optional<std::filesystem::path> firstFolder(std::span<const std::filesystem::path> candidates);
// The samples folder: the one installed beside the running program ("../share/kestrove/Samples"
// from its folder), else the checkout's folder when it is still there, else the installed copy.
const std::optional<std::filesystem::path>& folder();
inline SampleFiles files() { return SampleFiles(folder()); }

// The sample Project's file with its last push set three hours before `now`; the bytes as given
// when they lack that structure.
std::string withRecentLastPush(const std::string& projectFile, platform::Instant now);

// The sample Project's file, its last push three hours before `now`: the clock the screens reckon
// from, so that a past push is never told as one to come. Throws SampleDataError as those below.
std::string projectData(platform::Instant now);

// Built from the bundled files on first use, then kept for the life of the process. Each throws
// SampleDataError when its file is missing or does not decode.
const Account& account();
const std::vector<Person>& people();
const std::vector<CompanyMember>& companyMembers();
const std::vector<Invitation>& invitations();
const CompanyAI& companyAI();
const Overview& overview();
const Inbox& inbox();
const DailyBrief& brief();
const std::vector<ProjectSummary>& projects();
const std::vector<ProjectCategory>& categories();
// The one sample Project, read from projectData(now).
std::vector<ProjectDetail> projectDetails(platform::Instant now);
const std::vector<TaskSummary>& tasks();
// One per task file, in file-name order.
const std::vector<TaskDetail>& taskDetails();
const HistoryPage& taskHistory();
const HistoryPage& projectHistory();
const KnowledgeSourceList& knowledgeSources();
const KnowledgeSourceDetail& knowledgeSource();
const std::vector<KnowledgeItem>& knowledgeItems();
const ContextPack& contextPack();

// The sample Tasks' identifiers: "KV-" and the id.
std::string taskIdentifier(std::int64_t id);

// The bytes of an answer built in code; empty when it cannot be written.
std::string encoded(const JSONValue& value);

// Pieces of generated content, in the server's wire form.
JSONValue taskReferenceJSON(std::int64_t id, std::string_view title);
JSONValue hubActorJSON(std::string_view name, bool agent);
JSONValue boardChangeActorJSON(std::string_view name, const std::optional<std::string>& agent);
JSONValue personJSON(std::int64_t id, std::string_view name, std::string_view initials);
// null when `hide`.
JSONValue creditJSON(std::vector<JSONValue> people, const std::optional<std::string>& agent,
                     std::optional<std::int64_t> pullRequest, bool hide);
JSONValue pullRequestJSON(std::int64_t number);

} // namespace SampleData
} // namespace kestrove
