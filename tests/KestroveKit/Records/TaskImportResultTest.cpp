/*
 * Decodes the answer to a Task import from JSON and compares the outcome with tables of expected
 * values. One full document serves as the starting point: a test wraps it under a key, replaces a
 * part of it by JSON pointer, or edits a decoded record, and then checks what changed. A failed
 * decode is an empty optional, so rejected answers and accepted values can share one table.
 */
#include "KestroveKit/Records/TaskImportResult.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using test::json;
using test::Presence;

// The lists created, existing and deliverables hold one entry apiece, because the presence rules
// and the tests below reach into them at index 0. An emptied list here would leave those pointers
// without a target.
json resultFixture()
{
    json result = json::parse(R"({
      "dry_run": true,
      "format": "markdown",
      "source_name": "plan.md",
      "created": [{
        "identifier": "KV-50",
        "title": "Lobby screen",
        "from": "T-1",
        "stage": {"name": "Backlog", "category": "backlog"},
        "deliverable": {"letter": "A", "title": "Screens"},
        "parent": "KV-31",
        "readiness_status": "not_approved",
        "checklist_steps": 3,
        "prerequisites": ["KV-12", "T-2"]
      }],
      "existing": [{"identifier": "KV-12", "title": "Screen mounts", "from": "T-0", "matched_by": "earlier_import"}],
      "deliverables": [{"letter": "A", "title": "Screens"}],
      "dependency_count": 2,
      "warnings": ["Line 14 has no title."]
    })");
    // The owner comes from the shared person helper and so is added after parsing. The key is
    // required, so a fixture without this line would not decode.
    result["created"][0]["primary_owner"] = test::personJSON(7, "Ada Lovelace", "AL");
    return result;
}

// The inner braces hold a string followed by a value, which makes the outer braces an object with
// the single key "import" rather than an array.
json envelope(json result) { return json{{"import", std::move(result)}}; }

TEST(TaskImportResult, PresenceOfEachKey)
{
    // A rule on a nested key says nothing about its parent: "deliverable" and "parent" may be
    // missing from a created Task, while "stage" must be there with both its name and its
    // category. A Task without "from" still decodes, which is why that member is an optional
    // further down.
    test::checkPresenceRules<TaskImportEnvelope>(
        envelope(resultFixture()),
        {{"/import", Presence::required},
         {"/import/dry_run", Presence::required},
         {"/import/format", Presence::required},
         {"/import/source_name", Presence::optional},
         {"/import/created", Presence::required},
         {"/import/existing", Presence::required},
         {"/import/deliverables", Presence::required},
         {"/import/dependency_count", Presence::required},
         {"/import/warnings", Presence::required},
         {"/import/created/0/identifier", Presence::required},
         {"/import/created/0/title", Presence::required},
         {"/import/created/0/from", Presence::optional},
         {"/import/created/0/stage", Presence::required},
         {"/import/created/0/stage/name", Presence::required},
         {"/import/created/0/stage/category", Presence::required},
         {"/import/created/0/deliverable", Presence::optional},
         {"/import/created/0/parent", Presence::optional},
         {"/import/created/0/primary_owner", Presence::required},
         {"/import/created/0/readiness_status", Presence::required},
         {"/import/created/0/checklist_steps", Presence::required},
         {"/import/created/0/prerequisites", Presence::required},
         {"/import/existing/0/identifier", Presence::required},
         {"/import/existing/0/title", Presence::required},
         {"/import/existing/0/from", Presence::optional},
         {"/import/existing/0/matched_by", Presence::required},
         {"/import/deliverables/0/letter", Presence::required},
         {"/import/deliverables/0/title", Presence::required}});
    // These three texts are read into enumerations. A text that the enumeration does not know must
    // not cost the whole answer.
    test::checkUnknownEnumTexts<TaskImportEnvelope>(envelope(resultFixture()),
                                                    {"/import/existing/0/matched_by",
                                                     "/import/created/0/stage/category",
                                                     "/import/created/0/readiness_status"});
}

TEST(TaskImportResult, TheAnswerIsReadUnderTheImportOrTheResultKey)
{
    // The reference value for the last line of this test. The assertion stops the test here if the
    // plain fixture no longer decodes, since the comparisons would then mean nothing.
    const auto whole = test::decoded<TaskImportEnvelope>(envelope(resultFixture()));
    ASSERT_TRUE(whole.has_value());
    // Differs from the fixture in its format alone, so the format that was read tells which of two
    // keys was used.
    const json other = test::replaced(resultFixture(), "/format", "csv");
    // With both keys filled, "import" wins and the format is markdown; with "import" null, the
    // reader falls back to "result" and gets csv. Keys are matched by exact case, so "Import"
    // finds nothing. A null or a string under "result", or an array at the top, fails the decode.
    const struct {
        json answer;
        std::optional<std::string> format;
    } cases[] = {
        {json{{"result", resultFixture()}}, "markdown"},
        {json{{"import", resultFixture()}, {"result", other}}, "markdown"},
        {json{{"import", nullptr}, {"result", other}}, "csv"},
        {json{{"Import", resultFixture()}}, std::nullopt},
        {json{{"task_import", resultFixture()}}, std::nullopt},
        {json{{"result", nullptr}}, std::nullopt},
        {json{{"result", "markdown"}}, std::nullopt},
        {json::array({resultFixture()}), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = test::decoded<TaskImportEnvelope>(c.answer);
        EXPECT_EQ(read ? std::optional(read->result.format) : std::nullopt, c.format) << c.answer.dump();
    }
    // Compares the whole envelope, not just the format: a value read under "result" equals the one
    // read under "import", so the key used leaves no trace in it.
    EXPECT_EQ(test::decoded<TaskImportEnvelope>(json{{"result", resultFixture()}}), whole);
}

TEST(TaskImportResult, EmptyListsReadAsEmptyAndMatchTextsAsTheirCases)
{
    // The inner replacement empties "existing" and the outer one empties "deliverables" in that
    // result. Both keys are required, yet an empty array satisfies them.
    const auto empty = test::decoded<TaskImportEnvelope>(envelope(
        test::replaced(test::replaced(resultFixture(), "/existing", json::array()), "/deliverables", json::array())));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->result.existing.empty());
    EXPECT_TRUE(empty->result.deliverables.empty());

    // A text outside the enumeration, such as "same_slug", reads as unknown, just as the literal
    // "unknown" does. The number 3 is not a text at all and fails the whole decode, hence the
    // missing match.
    const struct {
        json text;
        std::optional<AlreadyImportedTask::Match> match;
    } cases[] = {
        {"earlier_import", AlreadyImportedTask::Match::earlierImport},
        {"same_title", AlreadyImportedTask::Match::sameTitle},
        {"unknown", AlreadyImportedTask::Match::unknown},
        {"same_slug", AlreadyImportedTask::Match::unknown},
        {3, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = test::decoded<TaskImportEnvelope>(
            envelope(test::replaced(resultFixture(), "/existing/0/matched_by", c.text)));
        EXPECT_EQ(read ? std::optional(read->result.existing.at(0).matchedBy) : std::nullopt, c.match) << c.text.dump();
    }
    // The raw conversion gives nothing for an unfamiliar text. Falling back to unknown is
    // therefore the work of decoding, and callers of fromRawValue have to handle the empty result
    // themselves.
    EXPECT_EQ(fromRawValue<AlreadyImportedTask::Match>("same_slug"), std::nullopt);
}

TEST(TaskImportResult, IdentifierChangedWhenTheFileReferenceDiffers)
{
    const auto read = test::decoded<TaskImportEnvelope>(envelope(resultFixture()));
    ASSERT_TRUE(read.has_value());
    // A copy, so that each row below can overwrite its file reference.
    ImportedTask task = read->result.created.at(0);
    EXPECT_EQ(task.id(), "KV-50");
    // The identifier stays "KV-50" throughout. "T-1" differs and counts as changed, and so does
    // "kv-50", because the comparison is case-sensitive. Without a reference there is nothing to
    // compare, and the answer is false.
    const struct {
        std::optional<std::string> from;
        bool changed;
    } cases[] = {{"T-1", true}, {"KV-50", false}, {"kv-50", true}, {std::nullopt, false}};
    for (const auto& c : cases) {
        task.from = c.from;
        EXPECT_EQ(task.identifierChanged(), c.changed) << c.from.value_or("none");
    }
}

TEST(TaskImportResult, ComparedOverEveryField)
{
    const auto read = test::decoded<TaskImportEnvelope>(envelope(resultFixture()));
    ASSERT_TRUE(read.has_value());
    ImportedTask other = read->result.created.at(0);
    // One step more than the fixture's 3, with the other fields left equal, so the difference
    // rests on this field.
    other.checklistSteps += 1;
    EXPECT_NE(other, read->result.created.at(0));
    // Unequal values are allowed to share a hash, so this asks for more than the hash contract
    // does: checklistSteps has to take part in the hash.
    EXPECT_NE(std::hash<ImportedTask>{}(other), std::hash<ImportedTask>{}(read->result.created.at(0)));
}

} // namespace
} // namespace kestrove
