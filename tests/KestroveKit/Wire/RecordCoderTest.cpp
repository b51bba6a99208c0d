/*
 * Decodes small sample records and enumerations from JSON, encodes them again, and pins down which
 * inputs are accepted and how refused ones are reported. The macros near the top describe each
 * struct's fields and key rules, and decodeJSON, encodeJSON, decodeRecord and encodeRecord work
 * from those descriptions. Most tests start from one complete task text: taskWith swaps or drops a
 * single member, the result is decoded, and failureOf catches the error so its kind and path can
 * be checked. Changing the sample text therefore affects nearly all the expectations below it.
 */
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kestrove::recordcodertest {

// Each pair is a case and its wire text. An unlisted text such as "archived" reads as unknown
// instead of failing, and unknown itself has a text, so it can be written and read back.
KESTROVE_FORWARD_COMPATIBLE_ENUM(StageCategory, (backlog, "backlog"), (ready, "ready"), (inProgress, "in_progress"),
                                 (done, "done"), (unknown, "unknown"));
// The strict kind: an unlisted text is a decoding error, since there is no fallback case.
KESTROVE_STRING_ENUM(SetupStop, (connectAI, "connectAI"), (finished, "finished"));
// The second argument names the fallback case. Its wire text is "none", so the case name and the
// text differ on purpose in the tests below.
KESTROVE_STRING_ENUM_WITH_FALLBACK(QuietDay, nothing, (nothing, "none"), (meetings, "meetings"), (focus, "focus"));

struct Stage {
    std::int64_t id = 0;
    std::string name;
    StageCategory category = StageCategory::backlog;
};
KESTROVE_RECORD(Stage, (id, name, category));

struct Label {
    std::string name;
    std::optional<std::string> colour;
};
KESTROVE_RECORD(Label, (name, colour));

// Holds one field for each kind of value the coder handles: nested record, time, optional, list,
// map, raw JSON, enumeration and number.
struct Task {
    std::int64_t id = 0;
    std::string title;
    Stage stage;
    Instant createdAt;
    std::optional<Instant> dueAt;
    std::optional<std::vector<std::string>> tags;
    std::vector<Label> labels;
    std::vector<Stage> history;
    std::string pullRequestURL;
    // Has no declared key, so it is filled from "companyAI" exactly. The snake-case company_ai
    // becomes companyAi and misses it.
    std::optional<std::string> companyAI;
    // Not optional, yet null is accepted because null is itself a JSONValue. A missing key still
    // fails.
    JSONValue details;
    std::map<std::string, int> counts;
    std::optional<SetupStop> stop;
    std::optional<QuietDay> quiet;
    double score = 0;
    bool watched = false;
};
KESTROVE_RECORD(Task, (id, title, stage, createdAt, dueAt, tags, labels, history, pullRequestURL, companyAI, details,
                       counts, stop, quiet, score, watched));
// Three separate exceptions to the defaults: a declared key replaces the field name, an absent or
// null labels list becomes empty, and bad history elements are dropped one by one. The rules do
// not overlap, so history is still required and a bad label still fails the whole task.
KESTROVE_FIELD_RULES(Task, {.field = "pullRequestURL", .key = "pullRequestUrl"},
                     {.field = "labels", .absentAsDefault = true},
                     {.field = "history", .skipUndecodableElements = true});

struct TaskPage {
    std::vector<Task> tasks;
    std::optional<std::string> nextBefore;
};
KESTROVE_RECORD(TaskPage, (tasks, nextBefore));

// The key on the wire is "import", so both decoding and the reported error path use that word
// instead of the field name.
struct ImportEnvelope {
    Stage result;
};
KESTROVE_RECORD(ImportEnvelope, (result));
KESTROVE_FIELD_RULES(ImportEnvelope, {.field = "result", .key = "import"});

// Narrow integers for the range checks, and raw bytes that travel as base64 text.
struct Snapshot {
    Bytes body;
    std::int32_t count = 0;
    std::uint8_t small = 0;
};
KESTROVE_RECORD(Snapshot, (body, count, small));

// Contains a list of its own type, which exercises description and decoding of recursive records.
struct Node {
    std::string name;
    std::vector<Node> children;
    // The default of 5 applies only to a Node built in code; a decoded Node without a weight gets
    // an empty optional.
    std::optional<std::int64_t> weight = 5;
};
KESTROVE_RECORD(Node, (name, children, weight));

namespace {

// Valid as it stands, with two members that must have no effect: company_ai, whose converted key
// matches no field, and extra_unknown_key.
const char* const fullTask = R"({
  "id": 12,
  "title": "Ship the board",
  "stage": {"id": 3, "name": "Doing", "category": "in_progress"},
  "created_at": "2025-03-07T14:05:09Z",
  "due_at": "2025-03-08T09:00:00.25Z",
  "tags": ["a", "b"],
  "labels": [{"name": "bug", "colour": "red"}, {"name": "ux", "colour": null}],
  "history": [{"id": 1, "name": "Todo", "category": "backlog"}],
  "pull_request_url": "https://example.invalid/pr/1",
  "company_ai": "not read",
  "details": {"blocked_by": [1, 2]},
  "counts": {"open_count": 2, "done": 5},
  "stop": "connectAI",
  "quiet": "meetings",
  "score": 2.5,
  "watched": true,
  "extra_unknown_key": {"ignored": true}
})";

JSONValue parsed(const char* text) { return readJSON(text); }

// The full task with one member replaced (or removed when `replacement` is empty).
std::string taskWith(const std::string& key, const std::string& replacement)
{
    // Reading already converts member names, so created_at is held here as createdAt. That is why
    // the loop compares with the converted form of key, and either spelling removes the same
    // member.
    JSONObject members = *parsed(fullTask).asObject();
    std::vector<JSONObject::Member> kept;
    for (const auto& member : members)
        if (member.first != convertKey(key))
            kept.push_back(member);
    std::string text = writeJSON(JSONValue(std::move(kept)));
    // Goes in right after the opening brace, with key spelled exactly as the caller gave it, so
    // the decoder sees that spelling. The trailing comma is valid because other members always
    // follow. For example, ("id", "3.5") gives {"id":3.5,"counts":... and so on.
    if (!replacement.empty())
        text.insert(1, "\"" + key + "\":" + replacement + ",");
    return text;
}

// Runs the callable and hands back the decoding error it throws. Other exception types are not
// caught and fail the test through the framework.
JSONDecodingError failureOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const JSONDecodingError& failure) {
        return failure;
    }
    ADD_FAILURE() << "no decoding failure";
    // Reached only when nothing was thrown. The test is already marked failed, and this
    // placeholder lets the caller carry on; no expectation here asks for invalidJSON.
    return JSONDecodingError(JSONDecodingError::Kind::invalidJSON, "", "");
}

TEST(RecordCoder, DecodesSnakeCaseKeysIntoFields)
{
    const Task task = decodeJSON<Task>(fullTask);
    EXPECT_EQ(task.id, 12);
    EXPECT_EQ(task.title, "Ship the board");
    EXPECT_EQ(task.stage, (Stage{3, "Doing", StageCategory::inProgress}));
    EXPECT_EQ(task.createdAt, at("2025-03-07T14:05:09Z"));
    // The input has .25 and the expectation .250: fractions are compared by value, not by digits.
    EXPECT_EQ(task.dueAt, at("2025-03-08T09:00:00.250Z"));
    EXPECT_EQ(task.tags, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(task.labels.size(), 2u);
    EXPECT_EQ(task.labels[0].colour, "red");
    EXPECT_EQ(task.labels[1].colour, std::nullopt);
    EXPECT_EQ(task.history, (std::vector<Stage>{{1, "Todo", StageCategory::backlog}}));
    EXPECT_EQ(task.pullRequestURL, "https://example.invalid/pr/1");
    EXPECT_EQ(task.companyAI, std::nullopt) << "company_ai converts to companyAi, never companyAI";
    // Key conversion reaches inside raw JSON values too, so blocked_by is held as blockedBy.
    EXPECT_EQ(task.details, JSONValue::object({{"blockedBy", JSONValue::array({1, 2})}}));
    // Map keys are data, but they pass through the same conversion: open_count arrives as
    // openCount.
    EXPECT_EQ(task.counts, (std::map<std::string, int>{{"openCount", 2}, {"done", 5}}));
    EXPECT_EQ(task.stop, SetupStop::connectAI);
    EXPECT_EQ(task.quiet, QuietDay::meetings);
    EXPECT_EQ(task.score, 2.5);
    EXPECT_TRUE(task.watched);
}

TEST(RecordCoder, AcronymAndDeclaredKeysMatchOnlyTheirConvertedForm)
{
    // The sample's own company_ai stays in this text as companyAi, next to the added companyAI,
    // and only the latter fills the field.
    EXPECT_EQ(decodeJSON<Task>(taskWith("companyAI", R"("read")")).companyAI, "read");
    EXPECT_EQ(decodeJSON<Task>(taskWith("pullRequestUrl", R"("camel")")).pullRequestURL, "camel");
    // The field's own spelling is not its key once a key is declared.
    const auto failure = failureOf([] { decodeJSON<Task>(taskWith("pullRequestUrl", "").insert(1, R"("pullRequestURL":"x",)")); });
    EXPECT_EQ(failure.kind(), JSONDecodingError::Kind::keyNotFound);
    EXPECT_EQ(failure.path(), "pullRequestUrl");

    EXPECT_EQ(decodeJSON<ImportEnvelope>(R"({"import": {"id": 1, "name": "n", "category": "done"}})").result.category,
              StageCategory::done);
    // Once "import" is declared, a member called result counts as unknown, so the failure is the
    // missing import key.
    EXPECT_EQ(failureOf([] { decodeJSON<ImportEnvelope>(R"({"result": {"id": 1, "name": "n", "category": "done"}})"); })
                  .path(),
              "import");
    // camelCase keys, as the app's own writer produces them, fill the same fields.
    EXPECT_EQ(decodeJSON<Task>(taskWith("createdAt", R"("2025-01-01T00:00:00Z")")).createdAt, at("2025-01-01T00:00:00Z"));
}

// One bad edit of the sample task and the error it must cause. The key may be in snake case, while
// path holds the converted key, with dots for nested fields and brackets for list positions.
struct FailureCase {
    std::string key;
    std::string replacement; // empty: the member is removed
    JSONDecodingError::Kind kind;
    std::string path;
};

TEST(RecordCoder, RequiredFieldsFailNamingTheKey)
{
    // The kinds separate four situations: key absent, value null, wrong JSON type, and right type
    // with an unusable value. So "12" for id is a typeMismatch, while 3.5 is a number but not
    // whole and gives dataCorrupted. For counts, 4294967296 is whole but too large for int.
    // Numbers and booleans do not stand in for each other, as watched and score show.
    const FailureCase cases[] = {
        {"title", "", JSONDecodingError::Kind::keyNotFound, "title"},
        {"title", "null", JSONDecodingError::Kind::valueNotFound, "title"},
        {"title", "3", JSONDecodingError::Kind::typeMismatch, "title"},
        {"id", R"("12")", JSONDecodingError::Kind::typeMismatch, "id"},
        {"id", "3.5", JSONDecodingError::Kind::dataCorrupted, "id"},
        {"watched", "1", JSONDecodingError::Kind::typeMismatch, "watched"},
        {"score", "true", JSONDecodingError::Kind::typeMismatch, "score"},
        {"stage", R"({"id": 1, "name": "x"})", JSONDecodingError::Kind::keyNotFound, "stage.category"},
        {"stage", R"({"id": 1, "name": "x", "category": 4})", JSONDecodingError::Kind::typeMismatch, "stage.category"},
        {"stage", R"({"id": 1, "name": "x", "category": null})", JSONDecodingError::Kind::valueNotFound,
         "stage.category"},
        {"stage", "[]", JSONDecodingError::Kind::typeMismatch, "stage"},
        {"createdAt", "1741356309", JSONDecodingError::Kind::typeMismatch, "createdAt"},
        {"created_at", R"("2025-03-07 14:05:09Z")", JSONDecodingError::Kind::dataCorrupted, "createdAt"},
        {"tags", R"(["a", 1])", JSONDecodingError::Kind::typeMismatch, "tags[1]"},
        {"tags", R"("a")", JSONDecodingError::Kind::typeMismatch, "tags"},
        {"labels", R"([{"name": "a"}, {"colour": "red"}])", JSONDecodingError::Kind::keyNotFound, "labels[1].name"},
        {"labels", R"({"name": "a"})", JSONDecodingError::Kind::typeMismatch, "labels"},
        {"details", "", JSONDecodingError::Kind::keyNotFound, "details"},
        {"counts", R"({"a": 1.5})", JSONDecodingError::Kind::dataCorrupted, "counts.a"},
        {"counts", R"({"a": 4294967296})", JSONDecodingError::Kind::dataCorrupted, "counts.a"},
        {"stop", R"("connect_ai")", JSONDecodingError::Kind::dataCorrupted, "stop"},
        {"stop", "false", JSONDecodingError::Kind::typeMismatch, "stop"},
        {"quiet", "0", JSONDecodingError::Kind::typeMismatch, "quiet"},
        {"due_at", R"("soon")", JSONDecodingError::Kind::dataCorrupted, "dueAt"},
    };
    for (const FailureCase& c : cases) {
        const std::string body = taskWith(c.key, c.replacement);
        const JSONDecodingError failure = failureOf([&] { decodeJSON<Task>(body); });
        EXPECT_EQ(failure.kind(), c.kind) << body;
        EXPECT_EQ(failure.path(), c.path) << body;
        // The message must name the place of the failure but must not carry the task's title, so
        // values from the payload stay out of error texts.
        EXPECT_NE(std::string(failure.what()).find(c.path), std::string::npos) << failure.what();
        EXPECT_EQ(std::string(failure.what()).find("Ship the board"), std::string::npos) << failure.what();
    }
    // The first task is valid and the second has a bad category, so the path must count from zero
    // through the list: tasks[1], then stage, then category.
    const JSONDecodingError nested = failureOf([] {
        decodeJSON<TaskPage>(R"({"tasks": [)" + std::string(fullTask) + "," + taskWith("stage", R"({"id": 1, "name": "x", "category": []})") + "]}");
    });
    EXPECT_EQ(nested.path(), "tasks[1].stage.category");
    // Null is not skipped in an ordinary list; it fails at its own position.
    EXPECT_EQ(failureOf([] { decodeJSON<TaskPage>(R"({"tasks": [null]})"); }).path(), "tasks[0]");
    EXPECT_EQ(failureOf([] { decodeJSON<TaskPage>("[]"); }).kind(), JSONDecodingError::Kind::typeMismatch);
}

TEST(RecordCoder, OptionalFieldsAreEmptyWhenMissingOrNull)
{
    // The empty string makes taskWith remove the member, and "null" keeps it with a null value.
    // Both must give an empty optional.
    for (const char* replacement : {"", "null"}) {
        const std::string body = taskWith("tags", replacement);
        EXPECT_EQ(decodeJSON<Task>(body).tags, std::nullopt);
        EXPECT_EQ(decodeJSON<Task>(taskWith("due_at", replacement)).dueAt, std::nullopt);
        EXPECT_EQ(decodeJSON<Task>(taskWith("stop", replacement)).stop, std::nullopt);
    }
    const Task emptyTags = decodeJSON<Task>(taskWith("tags", "[]"));
    ASSERT_TRUE(emptyTags.tags.has_value()) << "an empty list is not a missing list";
    EXPECT_TRUE(emptyTags.tags->empty());
    // Equality also keeps an empty list apart from a missing one.
    EXPECT_NE(emptyTags, decodeJSON<Task>(taskWith("tags", "")));

    // A JSONValue field takes null as a value.
    EXPECT_TRUE(decodeJSON<Task>(taskWith("details", "null")).details.isNull());
}

TEST(RecordCoder, LenientAndSkippingListsFollowTheirRules)
{
    // With absentAsDefault, a missing key and an explicit null both leave the list empty, where an
    // ordinary required list would fail.
    EXPECT_TRUE(decodeJSON<Task>(taskWith("labels", "")).labels.empty());
    EXPECT_TRUE(decodeJSON<Task>(taskWith("labels", "null")).labels.empty());

    // Of five elements, the second lacks a valid id, and 7 and null are not records, so those
    // three are dropped. The last one stays, because brand_new reads as unknown and is no error.
    // The two survivors keep their order.
    const Task skipped = decodeJSON<Task>(taskWith(
        "history", R"([{"id": 1, "name": "a", "category": "ready"}, {"id": "x"}, 7, null, {"id": 2, "name": "b", "category": "brand_new"}])"));
    EXPECT_EQ(skipped.history, (std::vector<Stage>{{1, "a", StageCategory::ready}, {2, "b", StageCategory::unknown}}));
    // Skipping covers elements only: the list itself must be present and must be an array.
    EXPECT_EQ(failureOf([] { decodeJSON<Task>(taskWith("history", "")); }).kind(), JSONDecodingError::Kind::keyNotFound);
    EXPECT_EQ(failureOf([] { decodeJSON<Task>(taskWith("history", "{}")); }).kind(), JSONDecodingError::Kind::typeMismatch);
}

TEST(RecordCoder, IntegersMustBeWholeAndInRange)
{
    // What counts is the value, not the spelling, so 3.0 is a whole number.
    EXPECT_EQ(decodeJSON<Task>(taskWith("id", "3.0")).id, 3);
    EXPECT_EQ(decodeJSON<Task>(taskWith("id", "-9007199254740992")).id, -9007199254740992);
    // The lowest 32-bit value is accepted even when held as a floating-point number. The
    // expectation is written as a subtraction because 2147483648 does not fit in int before the
    // minus sign is applied.
    EXPECT_EQ(decodeRecord<Snapshot>(JSONValue::object({{"body", ""}, {"count", -2147483648.0}, {"small", 255}})).count,
              -2147483647 - 1);
    EXPECT_THROW(decodeRecord<Snapshot>(JSONValue::object({{"body", ""}, {"count", 2147483648.0}, {"small", 0}})),
                 JSONDecodingError);
    // The range is that of the field's own type: uint8_t takes 0 to 255, so 256 and -1 are refused
    // rather than wrapped.
    EXPECT_THROW(decodeRecord<Snapshot>(JSONValue::object({{"body", ""}, {"count", 0}, {"small", 256}})), JSONDecodingError);
    EXPECT_THROW(decodeRecord<Snapshot>(JSONValue::object({{"body", ""}, {"count", 0}, {"small", -1}})), JSONDecodingError);
    // This is one above the largest int64_t value and must fail instead of being rounded or
    // clamped.
    EXPECT_THROW(decodeJSON<Task>(taskWith("id", "9223372036854775808")), JSONDecodingError);
}

TEST(RecordCoder, EncodesFieldNamesSortedAndRoundTrips)
{
    const Task task = decodeJSON<Task>(fullTask);
    const std::string written = encodeJSON(task);
    EXPECT_EQ(written.find("company"), std::string::npos) << "empty optionals are left out";
    // Times are written with three fraction digits even when the input had none.
    EXPECT_NE(written.find(R"("createdAt":"2025-03-07T14:05:09.000Z")"), std::string::npos) << written;
    // The declared key is used for writing as well, and slashes are escaped as \/.
    EXPECT_NE(written.find(R"("pullRequestUrl":"https:\/\/example.invalid\/pr\/1")"), std::string::npos) << written;
    // Keys are sorted inside nested records too; Stage declares id, name, category, but category
    // comes first here.
    EXPECT_NE(written.find(R"("stage":{"category":"in_progress","id":3,"name":"Doing"})"), std::string::npos) << written;
    // The first space in the whole text must be the one after "Ship", four characters into the
    // title.
    EXPECT_EQ(written.find(' '), written.find("Ship the board") + 4) << "no whitespace outside texts";
    // Task declares createdAt before counts, so this order can only come from sorting.
    EXPECT_LT(written.find("\"counts\""), written.find("\"createdAt\""));

    const Task again = decodeJSON<Task>(written);
    EXPECT_EQ(again, task);
    // Writing is stable: decoding the output and encoding it again gives the same text byte for
    // byte.
    EXPECT_EQ(encodeJSON(again), written);

    // The explicit length of 7 keeps the leading zero byte, at which a plain C string would end.
    // The bytes are not valid UTF-8 either, which is why they need base64.
    const Snapshot snapshot{Bytes{std::string("\0\xff{\"x\"}", 7)}, 42, 7};
    EXPECT_EQ(encodeJSON(snapshot), R"({"body":"AP97IngifQ==","count":42,"small":7})");
    EXPECT_EQ(decodeJSON<Snapshot>(encodeJSON(snapshot)), snapshot);
    EXPECT_EQ(failureOf([] { decodeJSON<Snapshot>(R"({"body":"not base64","count":1,"small":1})"); }).path(), "body");
}

TEST(RecordCoder, EqualityAndHashCoverEveryFieldWithCanonicalTexts)
{
    const Task task = decodeJSON<Task>(fullTask);
    Task decomposed = task;
    // An e followed by the combining acute accent, against the single precomposed letter below.
    // The bytes differ but the texts are canonically equivalent, so they must compare equal, and
    // equal values must share a hash for unordered containers to work.
    decomposed.title = "Cafe\xCC\x81";
    Task precomposed = task;
    precomposed.title = "Caf\xC3\xA9";
    EXPECT_EQ(decomposed, precomposed);
    EXPECT_EQ(std::hash<Task>{}(decomposed), std::hash<Task>{}(precomposed));

    Task other = task;
    other.stage.category = StageCategory::unknown;
    EXPECT_NE(other, task);
    // Starting again from task each time means each inequality comes from a single changed field.
    other = task;
    other.details = JSONValue::object({{"blockedBy", JSONValue::array({2, 1})}});
    EXPECT_NE(other, task);
    other = task;
    other.dueAt.reset();
    EXPECT_NE(other, task);

    // Five entries collapse to three: the two full tasks are equal, the two accent spellings are
    // equal, and the one without dueAt stands alone.
    const std::unordered_set<Task> set = {task, decodeJSON<Task>(fullTask), other, decomposed, precomposed};
    EXPECT_EQ(set.size(), 3u);
}

TEST(RecordCoder, RecursiveRecordsAndDefaultsThatAreNotAbsence)
{
    const Node tree = decodeJSON<Node>(
        R"({"name": "root", "children": [{"name": "a", "children": [], "weight": 2}, {"name": "b", "children": [{"name": "c", "children": []}]}]})");
    ASSERT_EQ(tree.children.size(), 2u);
    EXPECT_EQ(tree.weight, std::nullopt) << "a missing optional reads as empty, whatever the default";
    EXPECT_EQ(tree.children[0].weight, 2);
    EXPECT_EQ(tree.children[1].children[0].name, "c");
    // An empty weight is left out when written and reads back as empty, so the default of 5 does
    // not creep in on the way.
    EXPECT_EQ(decodeJSON<Node>(encodeJSON(tree)), tree);
    // The innermost record is missing both name and children. The error names name, the first
    // declared field, and its path passes through both list levels.
    EXPECT_EQ(failureOf([] { decodeJSON<Node>(R"({"name": "r", "children": [{"name": "a", "children": [{}]}]})"); })
                  .path(),
              "children[0].children[0].name");
}

struct EnumCase {
    const char* text;
    StageCategory expected;
};

TEST(StringEnum, ForwardCompatibleReadsUnknownTextsAsUnknown)
{
    // Matching is exact: case, surrounding spaces and the C++ case name all count as differences,
    // and each such text falls back to unknown.
    const EnumCase cases[] = {
        {"in_progress", StageCategory::inProgress},
        {"backlog", StageCategory::backlog},
        {"unknown", StageCategory::unknown},
        {"In_progress", StageCategory::unknown},
        {"inProgress", StageCategory::unknown},
        {" in_progress", StageCategory::unknown},
        {"", StageCategory::unknown},
        {"IN_PROGRESS", StageCategory::unknown},
        {"archived", StageCategory::unknown},
    };
    for (const EnumCase& c : cases)
        EXPECT_EQ(decodeRecord<StageCategory>(JSONValue(c.text)), c.expected) << c.text;
    // The fallback covers unfamiliar texts only. A number, boolean, null or array is still an
    // error.
    for (const JSONValue& notText : {JSONValue(1), JSONValue(true), JSONValue(), JSONValue::array({"in_progress"})})
        EXPECT_THROW(decodeRecord<StageCategory>(notText), JSONDecodingError);

    EXPECT_EQ(encodeRecord(StageCategory::inProgress), JSONValue("in_progress"));
    EXPECT_EQ(encodeRecord(StageCategory::unknown), JSONValue("unknown"));
    for (StageCategory c : allCases<StageCategory>())
        EXPECT_EQ(decodeJSON<StageCategory>(encodeJSON(c)), c);
    // The fallback case is counted among the five.
    EXPECT_EQ(allCases<StageCategory>().size(), 5u);
    EXPECT_EQ(fallbackCase<StageCategory>(), StageCategory::unknown);

    // A server text the app does not know comes back as "unknown".
    const Task task = decodeJSON<Task>(taskWith("stage", R"({"id": 1, "name": "x", "category": "archived"})"));
    EXPECT_EQ(task.stage.category, StageCategory::unknown);
    // The original text is not kept: "archived" is written back as "unknown".
    EXPECT_NE(encodeJSON(task).find(R"("category":"unknown")"), std::string::npos);
}

TEST(StringEnum, StrictAndFallbackEnumerationsFollowTheirDescription)
{
    EXPECT_EQ(rawValue(SetupStop::connectAI), "connectAI");
    EXPECT_EQ(fromRawValue<SetupStop>("connectAI"), SetupStop::connectAI);
    EXPECT_EQ(fromRawValue<SetupStop>("connect_ai"), std::nullopt);
    EXPECT_EQ(fallbackCase<SetupStop>(), std::nullopt);
    EXPECT_THROW(decodeRecord<SetupStop>(JSONValue("unknown")), JSONDecodingError);
    EXPECT_EQ(encodeJSON(SetupStop::finished), R"("finished")");

    EXPECT_EQ(decodeRecord<QuietDay>(JSONValue("none")), QuietDay::nothing);
    EXPECT_EQ(decodeRecord<QuietDay>(JSONValue("focus")), QuietDay::focus);
    // "nothing" is the case name, not its text, so it arrives at the right case only through the
    // fallback, just as "weekend" does.
    EXPECT_EQ(decodeRecord<QuietDay>(JSONValue("nothing")), QuietDay::nothing);
    EXPECT_EQ(decodeRecord<QuietDay>(JSONValue("weekend")), QuietDay::nothing);
    EXPECT_THROW(decodeRecord<QuietDay>(JSONValue(0)), JSONDecodingError);
    EXPECT_EQ(rawValue(QuietDay::nothing), "none");

    // The hash is that of the wire text, not of the underlying number.
    EXPECT_EQ(std::hash<StageCategory>{}(StageCategory::ready), std::hash<std::string_view>{}("ready"));
    // These fail the build rather than the test run if the lookups stop being usable in constant
    // expressions.
    static_assert(rawValue(StageCategory::inProgress) == "in_progress");
    static_assert(fromRawValue<StageCategory>("done") == StageCategory::done);
}

} // namespace
} // namespace kestrove::recordcodertest
