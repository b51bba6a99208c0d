/*
 * Checks how the bundled sample files are found, listed and read, and that the records decoded
 * from them fit together. The file tests write small temporary folders and look things up through
 * a SampleFiles object, where a missing folder, a broken file or an unknown key gives an empty
 * result, not an exception. Further tests cover the last push, which is moved to three hours
 * before a given instant, and the small JSON builders that the generated content is put together
 * from.
 */
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Wire/JSONValue.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "tests/KestroveKit/Store/SampleTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace kestrove::test {
namespace {

using ::testing::ElementsAre;
using json = nlohmann::json;

TEST(SampleDataTest, FindsTheCheckoutsFolderFromTheBuildTree)
{
    ASSERT_TRUE(SampleData::folder().has_value());
    // equivalent() compares the folders on disk, so two spellings of the same path still match.
    EXPECT_TRUE(std::filesystem::equivalent(*SampleData::folder(), KESTROVE_SAMPLES_DIR));

    TemporaryFolder installed;
    // The empty path and the folder that does not exist are both skipped, and the first real
    // folder wins. A span of just the first two candidates therefore finds nothing.
    const std::filesystem::path candidates[] = {"", installed.path() / "missing", installed.path()};
    EXPECT_EQ(SampleData::firstFolder(candidates), installed.path());
    EXPECT_EQ(SampleData::firstFolder(std::span(candidates, 2)), std::nullopt);
}

TEST(SampleDataTest, WithoutAFolderNothingIsRead)
{
    const SampleFiles none(std::nullopt);
    EXPECT_EQ(none.fileData("me"), std::nullopt);
    EXPECT_EQ(none.taskFileData("18"), std::nullopt);
    EXPECT_EQ(none.knowledgeItemData("12"), std::nullopt);
    EXPECT_TRUE(none.fileNames().empty());

    // A path that leads nowhere must behave like having no folder at all.
    const SampleFiles gone(std::filesystem::temp_directory_path() / "kestrove-no-such-samples");
    EXPECT_TRUE(gone.fileNames().empty());
    EXPECT_EQ(gone.fileData("me"), std::nullopt);
}

TEST(SampleDataTest, ListsJSONFilesAndPicksTheTaskFiles)
{
    SampleFolder folder;
    // Only the exact extension .json counts, so x.JSON is left out. Names come back sorted and
    // without the extension. "tasks" and "task_history" also begin with "task", yet neither may be
    // taken for a task file.
    for (const char* name : {"tasks.json", "task.json", "task_history.json", "task_7.json", "notes.txt", "x.JSON"})
        folder.put(name, "{}");

    EXPECT_THAT(folder.files().fileNames(), ElementsAre("task", "task_7", "task_history", "tasks"));
    EXPECT_THAT(folder.files().taskFileNames(), ElementsAre("task", "task_7"));
    EXPECT_EQ(folder.files().fileData("notes"), std::nullopt);
    EXPECT_EQ(folder.files().fileData("task_7"), "{}");
}

TEST(SampleDataTest, FindsATaskFileByIdOrIdentifier)
{
    SampleFolder folder;
    // This broken file sorts first by name, so the lookup has to pass over it and carry on instead
    // of giving up.
    folder.put("task.json", "{\"task\": broken");
    folder.putTask("task_a", 7, "KV-7");
    folder.putTask("task_b", 7, "KV-70");
    folder.putTask("task_c", 9, "KV-9");
    const auto files = folder.files();

    // A key matches the id as text or the whole identifier in either case: "kv-9" finds KV-9, and
    // "Kv-70" finds KV-70 although KV-7 begins the same way. "07" finds nothing because it is not
    // compared as a number.
    const struct {
        const char* key;
        std::optional<std::string> file;
    } cases[] = {
        {"7", "task_a"},  // the first by name of two matches
        {"kv-9", "task_c"},
        {"Kv-70", "task_b"},
        {"9", "task_c"},
        {"KV-8", std::nullopt},
        {"07", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(files.taskFileData(c.key), c.file ? files.fileData(*c.file) : std::nullopt);
    }
}

TEST(SampleDataTest, FindsAKnowledgeItemByItsPlainId)
{
    SampleFolder folder;
    // Ids are compared as text: the number 7 answers to "7", and an item without an id answers to
    // the empty key. A hit is wrapped again as {"item": ...}, the shape of a single item's
    // response.
    folder.put("knowledge_items.json",
               R"({"items": [{"id": 7, "title": "seven"}, {"id": "x-1", "title": "text id"}, {"title": "no id"}]})");
    const auto files = folder.files();

    EXPECT_EQ(json::parse(files.knowledgeItemData("7").value()),
              json::parse(R"({"item": {"id": 7, "title": "seven"}})"));
    EXPECT_EQ(json::parse(files.knowledgeItemData("x-1").value())["item"]["title"], "text id");
    EXPECT_EQ(json::parse(files.knowledgeItemData("").value())["item"]["title"], "no id");
    EXPECT_EQ(files.knowledgeItemData("8"), std::nullopt);

    // The same SampleFiles object sees the new contents, so the file is read again on each lookup.
    // One entry that is not an object makes the whole list unusable, even though item 7 is still
    // in it.
    folder.put("knowledge_items.json", R"({"items": [{"id": 7}, 3]})");
    EXPECT_EQ(files.knowledgeItemData("7"), std::nullopt);
    folder.put("knowledge_items.json", "not json");
    EXPECT_EQ(files.knowledgeItemData("7"), std::nullopt);
}

TEST(SampleDataTest, MovesTheLastPushCloseToNow)
{
    const auto now = at("2030-01-10T12:00:00Z");
    const std::string withPush = R"({"project": {"id": 1, "last_push": {"at": "2020-01-01T00:00:00Z", "task": "t"}}})";
    const auto moved = json::parse(SampleData::withRecentLastPush(withPush, now));
    // Noon less three hours is 09:00. Only "at" is replaced; the push's other members stay.
    EXPECT_EQ(moved["project"]["last_push"], json::parse(R"({"at": "2030-01-10T09:00:00.000Z", "task": "t"})"));
    EXPECT_EQ(moved["project"]["id"], 1);

    // With no push to move, the input must come back byte for byte. The double space in the first
    // text would be lost if it were parsed and written out again.
    const std::vector<std::string> unchanged{R"({"project": {"id": 1,  "last_push": null}})", "[1, 2]", "not json",
                                             R"({"project": 3})"};
    for (const auto& bytes : unchanged) EXPECT_EQ(SampleData::withRecentLastPush(bytes, now), bytes);

    // The bundled Project's last push is reckoned from the clock it is asked with, not this computer's.
    const auto lastPush = SampleData::projectDetails(now).at(0).lastPush;
    ASSERT_TRUE(lastPush.has_value());
    EXPECT_EQ(lastPush->at, now - std::chrono::hours(3));
}

TEST(SampleDataTest, TheSampleWorkspaceAgreesWithItself)
{
    // The Projects listed, summarised and detailed are the same ones, in the same order.
    const auto details = SampleData::projectDetails(std::chrono::system_clock::now());
    // Exactly one Project is required, because its id stands for the whole workspace in the checks
    // below.
    ASSERT_EQ(details.size(), 1u);
    const auto projectId = details.front().id;
    ASSERT_EQ(SampleData::projects().size(), details.size());
    ASSERT_EQ(SampleData::overview().projects.size(), details.size());
    for (std::size_t index = 0; index < details.size(); ++index) {
        EXPECT_EQ(SampleData::projects()[index].id, details[index].id);
        EXPECT_EQ(SampleData::overview().projects[index].id, details[index].id);
    }
    // The company's decisions are the inbox's.
    EXPECT_EQ(SampleData::overview().board.decisions,
              static_cast<std::int64_t>(SampleData::inbox().items.size() + SampleData::inbox().transcripts.value_or(std::vector<CallTranscript>()).size()));

    const auto& tasks = SampleData::tasks();
    const auto listed = [&](std::int64_t id) {
        return std::any_of(tasks.begin(), tasks.end(), [id](const TaskSummary& task) { return task.id == id; });
    };
    ASSERT_FALSE(SampleData::taskDetails().empty());
    for (const auto& task : SampleData::taskDetails()) {
        SCOPED_TRACE(task.identifier);
        EXPECT_TRUE(listed(task.id));
        EXPECT_EQ(task.projectId, projectId);
        // The identifier must be the one built from the id, as generated content names tasks that
        // way: 60 becomes KV-60.
        EXPECT_EQ(task.identifier, SampleData::taskIdentifier(task.id));
    }
    for (const auto& task : tasks) EXPECT_EQ(task.projectId, projectId) << task.identifier;
    EXPECT_TRUE(listed(SampleData::contextPack().context.task.id));
    EXPECT_EQ(SampleData::knowledgeSource().projectId, projectId);
    for (const auto& item : SampleData::knowledgeItems()) EXPECT_EQ(item.projectId, projectId);
    ASSERT_FALSE(SampleData::account().companies.empty());
    EXPECT_FALSE(SampleData::people().empty());
    EXPECT_FALSE(SampleData::taskHistory().entries.empty());
    EXPECT_FALSE(SampleData::projectHistory().entries.empty());
}

TEST(SampleDataTest, BuildsTheWirePiecesOfGeneratedContent)
{
    // The texts are compared exactly, with members in alphabetical order. A hub actor's "agent" is
    // a boolean, while a board change's holds the agent's name or null.
    EXPECT_EQ(writeJSON(SampleData::taskReferenceJSON(60, "Typo")), R"({"id":60,"identifier":"KV-60","title":"Typo"})");
    EXPECT_EQ(writeJSON(SampleData::hubActorJSON("Theo", true)), R"({"agent":true,"name":"Theo"})");
    EXPECT_EQ(writeJSON(SampleData::boardChangeActorJSON("Theo", std::nullopt)), R"({"agent":null,"name":"Theo"})");
    EXPECT_EQ(writeJSON(SampleData::personJSON(3, "Priya Nair", "PN")),
              R"({"id":3,"initials":"PN","kind":"human","name":"Priya Nair"})");

    const std::vector<JSONValue> people{SampleData::personJSON(1, "A B", "AB")};
    // When the last argument is true the whole credit is null, whatever else is passed. When it is
    // false the object is always built, and a missing agent or pull request becomes a null member.
    EXPECT_TRUE(SampleData::creditJSON(people, "Claude Code", 110, true).isNull());
    const auto credit = SampleData::creditJSON(people, std::nullopt, std::nullopt, false);
    EXPECT_TRUE(credit.member("pull_request")->isNull());
    EXPECT_TRUE(credit.member("agent")->isNull());
    EXPECT_EQ(credit.member("people")->asArray()->size(), 1u);
    const auto withPullRequest = SampleData::creditJSON(people, "Claude Code", 110, false);
    EXPECT_EQ(*withPullRequest.member("pull_request"), SampleData::pullRequestJSON(110));
    const auto pullRequest = SampleData::pullRequestJSON(110);
    const auto* url = pullRequest.member("url")->asString();
    // Only the scheme and the ending are fixed, so the number must be the last part of the path.
    EXPECT_TRUE(url->starts_with("https://") && url->ends_with("/pull/110")) << *url;
}

} // namespace
} // namespace kestrove::test
