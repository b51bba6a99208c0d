/*
 * Checks how custom task fields and their values are decoded from JSON, looked up by name,
 * counted, edited and shown as text. The decoding tests start from one valid fixture and bend a
 * single key or a pair of keys, so a failure points at the key that changed. The other tests
 * mostly walk a table of inputs and expected results and put the input in the failure message. The
 * options draft tests run a chain of edits on one object, so later expectations depend on the row
 * ids and order that earlier calls left behind.
 */
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskSummary.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using test::json;
using test::Presence;

json fieldFixture()
{
    return json::parse(R"({"id": 3, "name": "Size", "kind": "select", "options": ["S", "M", "L"], "position": 2})");
}

json valueFixture() { return json::parse(R"({"field_id": 3, "name": "Size", "kind": "select", "value": "M"})"); }

// Builds a select field at position 0, so that only the id, name and options differ between cases.
TaskField field(std::int64_t id, std::string name, std::vector<std::string> options = {})
{
    return TaskField{id, std::move(name), TaskFieldKind::select, std::move(options), 0};
}

TEST(TaskField, PresenceOfEachKey)
{
    // Options and position are not in this list because they fall back to defaults, which the next
    // test checks.
    test::checkPresenceRules<TaskField>(fieldFixture(), {{"/id", Presence::required},
                                                         {"/name", Presence::required},
                                                         {"/kind", Presence::required}});
    test::checkPresenceRules<TaskFieldValue>(valueFixture(), {{"/field_id", Presence::required},
                                                              {"/name", Presence::required},
                                                              {"/kind", Presence::required}});
    test::checkPresenceRules<TaskFieldList>(json{{"field", fieldFixture()}, {"fields", json::array({fieldFixture()})}},
                                            {{"/field", Presence::optional}, {"/fields", Presence::required}});
}

TEST(TaskField, OptionsAndPositionDefaultWhenMissingOrNull)
{
    for (test::Bend bend : {test::Bend::drop, test::Bend::null}) {
        // Both keys are bent in the same record. The fixture has three options and position 2, so
        // an empty list and 0 can only come from the defaults.
        const auto read = test::decoded<TaskField>(test::bent(test::bent(fieldFixture(), "/options", bend), "/position", bend));
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(read->options.empty());
        EXPECT_EQ(read->position, 0);
    }
    // A wrong type is not treated like a missing key: the whole field fails to decode instead of
    // taking the default.
    for (const char* pointer : {"/options", "/position"})
        EXPECT_FALSE(test::decoded<TaskField>(test::bent(fieldFixture(), pointer, test::Bend::wrongType))) << pointer;
}

TEST(TaskFieldValue, AnyJSONIsAValueAndMissingOrNullIsNull)
{
    // A missing value and an explicit null both end up as JSON null, so after decoding they can't
    // be told apart. Either one is unset and shows as empty text.
    for (test::Bend bend : {test::Bend::drop, test::Bend::null}) {
        const auto value = test::decoded<TaskFieldValue>(test::bent(valueFixture(), "/value", bend));
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(value->value.isNull());
        EXPECT_FALSE(value->isSet());
        EXPECT_EQ(TaskFieldFormat::text(value->value, value->kind), "");
    }
    // Being set is not the same as being truthy. Of these values only the empty string is unset; a
    // single blank, 0, false and empty containers all count as set.
    const struct {
        json value;
        bool set;
    } cases[] = {{"", false}, {" ", true}, {0, true}, {false, true}, {json::array(), true}, {json::object(), true}};
    for (const auto& c : cases) {
        const auto value = test::decoded<TaskFieldValue>(test::replaced(valueFixture(), "/value", c.value));
        ASSERT_TRUE(value.has_value()) << c.value.dump();
        EXPECT_EQ(value->isSet(), c.set) << c.value.dump();
    }
    // An unrecognised kind such as "rating" maps to unknown, so the rest of the field stays
    // readable instead of the decode failing.
    const auto unknownKind = test::decoded<TaskField>(test::replaced(fieldFixture(), "/kind", "rating"));
    ASSERT_TRUE(unknownKind.has_value());
    EXPECT_EQ(unknownKind->kind, TaskFieldKind::unknown);
}

TEST(TaskField, NameIsFreeComparesTheTrimmedLowerCasedCandidate)
{
    // Only the candidate is trimmed; stored names are compared with letter case ignored but blanks
    // kept. That is why " Owner" blocks neither "Owner" nor " owner": both candidates become
    // "owner", which differs from " owner".
    const std::vector<TaskField> fields{field(1, "Estimate"), field(2, " Owner"), field(3, "STRASSE")};
    const struct {
        const char* candidate;
        // The field with this id is skipped, so a field can keep its own name. Leaving out 1 frees
        // "estimate", while leaving out 2 still collides with field 1.
        std::optional<std::int64_t> leaveOut;
        bool free;
    } cases[] = {
        {"  estimate\n", std::nullopt, false},
        {"  estimate\n", 1, true},
        {"Estimate", 2, false},
        {"Owner", std::nullopt, true},
        {" owner", std::nullopt, true},
        {"strasse", std::nullopt, false},
        {"Budget", std::nullopt, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskField::nameIsFree(c.candidate, c.leaveOut, fields), c.free) << '"' << c.candidate << '"';
    EXPECT_TRUE(TaskField::nameIsFree("Anything", std::nullopt, {}));
}

TEST(TaskField, MatchingOptionIgnoresCaseAndBlanksAndGivesTheStoredOption)
{
    // "MEDIUM" and "medium" are equal once case is ignored, so the first in the list must win. The
    // result is the stored spelling, not the text that was typed.
    const TaskField size = field(3, "Size", {"Small", "MEDIUM", "medium", "Large"});
    EXPECT_EQ(size.matchingOption("  medium \n"), "MEDIUM");
    EXPECT_EQ(size.matchingOption("small"), "Small");
    EXPECT_EQ(size.matchingOption("Huge"), std::nullopt);
    EXPECT_EQ(size.matchingOption(""), std::nullopt);
}

TEST(TaskField, UsageCountsCountSetValuesPerField)
{
    // All three summaries start as copies of one fixture, so only their field lists can affect the
    // counts.
    TaskSummary a = *test::decoded<TaskSummary>(test::taskSummaryFixture());
    TaskSummary b = a;
    TaskSummary c = a;
    a.fields = std::vector<TaskFieldValue>{{3, "Estimate", TaskFieldKind::number, JSONValue(5)},
                                           {4, "Contact", TaskFieldKind::text, JSONValue("")}};
    b.fields = std::vector<TaskFieldValue>{{3, "Estimate", TaskFieldKind::number, JSONValue(false)},
                                           {4, "Contact", TaskFieldKind::text, JSONValue()}};
    c.fields = std::nullopt;
    // Field 3 holds 5 and false, both set, which gives 2. Field 4 holds an empty string and null,
    // so it gets no entry at all rather than a count of 0. The summary without a field list adds
    // nothing.
    EXPECT_EQ(TaskField::usageCounts({a, b, c}), (std::map<std::int64_t, std::int64_t>{{3, 2}}));
    EXPECT_TRUE(TaskField::usageCounts({}).empty());
}

TEST(TaskFieldChanges, BodyHoldsOnlyWhatIsPresent)
{
    EXPECT_EQ(TaskFieldChanges{}.body(), JSONValue::object());
    // The written text is compared, so key order matters as well: renamed_options comes after
    // position, although the renames are given before it here.
    TaskFieldChanges everything{"Size", std::vector<std::string>{"S", "M"}, {{"Medium", "M"}}, 4};
    EXPECT_EQ(writeJSON(everything.body()),
              R"({"name":"Size","options":["S","M"],"position":4,"renamed_options":{"Medium":"M"}})");
    // An options list that is present but empty is written as [], whereas an absent one leaves the
    // key out. An empty rename map is left out too.
    TaskFieldChanges emptyOptions{std::nullopt, std::vector<std::string>{}, {}, std::nullopt};
    EXPECT_EQ(writeJSON(emptyOptions.body()), R"({"options":[]})");
}

TEST(TaskFieldChange, WritesItsValueAndComparesByCaseAndPayload)
{
    EXPECT_EQ(TaskFieldChange::text("Hi").jsonValue(), JSONValue("Hi"));
    EXPECT_EQ(TaskFieldChange::number(2.5).jsonValue(), JSONValue(2.5));
    EXPECT_EQ(TaskFieldChange::date("2026-03-05").jsonValue(), JSONValue("2026-03-05"));
    EXPECT_EQ(TaskFieldChange::option("M").jsonValue(), JSONValue("M"));
    // Clearing writes JSON null but holds no value, so jsonValue and heldValue differ for this
    // case alone among those checked.
    EXPECT_TRUE(TaskFieldChange::clear().jsonValue().isNull());
    EXPECT_EQ(TaskFieldChange::clear().heldValue(), std::nullopt);
    EXPECT_EQ(TaskFieldChange::option("M").heldValue(), JSONValue("M"));

    // Both write the JSON string "M", yet they differ because the case is part of equality.
    EXPECT_NE(TaskFieldChange::text("M"), TaskFieldChange::option("M"));
    // The two spellings of the accented letter, one code point or a letter plus a combining
    // accent, have different bytes but are canonically equivalent. Since they compare equal, their
    // hashes must agree too, or hashed containers would treat them as separate keys.
    EXPECT_EQ(TaskFieldChange::text("Caf\u00e9"), TaskFieldChange::text("Cafe\u0301"));
    EXPECT_EQ(std::hash<TaskFieldChange>{}(TaskFieldChange::text("Caf\u00e9")),
              std::hash<TaskFieldChange>{}(TaskFieldChange::text("Cafe\u0301")));
}

TEST(TaskFieldFormat, Numbers)
{
    // Whole numbers have no decimal part, and negative zero loses its sign. 999999999999999 is
    // just below 1e15 and is still written digit by digit.
    const struct {
        double value;
        const char* text;
    } cases[] = {{3, "3"}, {-7, "-7"}, {2.5, "2.5"}, {0.1, "0.1"}, {999999999999999, "999999999999999"},
                 {-0.0, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(TaskFieldFormat::number(c.value), c.text) << c.value;
    // For these values the exact format is left open; the text only has to parse back to the same
    // double. 0.30000000000000004 would become 0.3 if too few digits were written. 1e15 must also
    // not appear as sixteen plain digits.
    for (double value : {1e15, -1e15, 1e300, 12.5e-9, 0.30000000000000004}) {
        const std::string text = TaskFieldFormat::number(value);
        EXPECT_EQ(std::stod(text), value) << text;
        EXPECT_NE(text, "1000000000000000");
    }
}

TEST(TaskFieldFormat, ParseNumberTakesWholeTrimmedCLocaleTexts)
{
    // The whole text must be a number once the outer blanks are gone, so a unit or a grouping
    // comma rejects it. Forms that strtod would accept, such as inf, nan and hexadecimal, are
    // refused, and 1e999 gives no value instead of infinity.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {" 12.5 \n", 12.5}, {"-3", -3},         {"+4", 4},           {"1e3", 1000},      {".5", 0.5},
        {"", std::nullopt}, {"  ", std::nullopt}, {"1,000", std::nullopt}, {"12 kg", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}, {"+-1", std::nullopt},
        {"0x1A", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskFieldFormat::parseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(TaskFieldFormat, TextOfEachKindOfValue)
{
    // The value column is JSON source, so quotes matter: "12.50" in quotes is a string, shown as
    // 12.5 for a number field but unchanged for a text field. Strings that don't fit the kind,
    // such as 30 February, come back as they are. Array elements are formatted one by one with the
    // field's kind and joined with a comma, while objects and null give empty text.
    const struct {
        const char* value;
        TaskFieldKind kind;
        const char* text;
    } cases[] = {
        {"true", TaskFieldKind::text, "Yes"},
        {"false", TaskFieldKind::select, "No"},
        {"12", TaskFieldKind::text, "12"},
        {"2.50", TaskFieldKind::number, "2.5"},
        {R"("12.50")", TaskFieldKind::number, "12.5"},
        {R"(" 7 ")", TaskFieldKind::number, "7"},
        {R"("about 3")", TaskFieldKind::number, "about 3"},
        {R"("12.50")", TaskFieldKind::text, "12.50"},
        {R"("2025-03-05")", TaskFieldKind::date, "5 Mar 2025"},
        {R"("2026-12-31")", TaskFieldKind::date, "31 Dec 2026"},
        {R"("2026-1-5")", TaskFieldKind::date, "5 Jan 2026"},
        {R"("2026-02-30")", TaskFieldKind::date, "2026-02-30"},
        {R"("2025-03-05")", TaskFieldKind::text, "2025-03-05"},
        {R"(["S", "M"])", TaskFieldKind::select, "S, M"},
        {R"(["2025-03-05", 2, true])", TaskFieldKind::date, "5 Mar 2025, 2, Yes"},
        {R"({"a": 1})", TaskFieldKind::text, ""},
        {"null", TaskFieldKind::number, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskFieldFormat::text(readJSON(c.value), c.kind), c.text) << c.value;
}

TEST(TaskFieldOptionsDraft, MakeAddRemoveRenameMove)
{
    // An empty list still gets one blank row to type in. That row uses up id 0, so the next id is
    // 1, and a blank row alone counts as having no options.
    TaskFieldOptionsDraft blank = TaskFieldOptionsDraft::make({});
    EXPECT_EQ(blank.options, (std::vector<TaskFieldOptionsDraft::Option>{{0, std::nullopt, ""}}));
    EXPECT_EQ(blank.nextId, 1);
    EXPECT_EQ(blank.problem(), TaskFieldOptionsProblem::empty);

    TaskFieldOptionsDraft draft = TaskFieldOptionsDraft::make({"A", "B", "C"});
    EXPECT_EQ(draft.nextId, 3);
    draft.add("D");
    EXPECT_EQ(draft.options.back(), (TaskFieldOptionsDraft::Option{3, std::nullopt, "D"}));
    EXPECT_EQ(draft.nextId, 4);

    // Names are cut to 40 characters while being edited, so 45 become 40.
    draft.rename(1, std::string(45, 'x'));
    EXPECT_EQ(draft.options[1].name, std::string(40, 'x'));
    draft.rename(1, "  b  ");
    EXPECT_EQ(draft.options[1].name, "  b  ") << "not trimmed while typing";
    // No row has this id, so nothing may change; a stray "ignored" would show up in the names read
    // at the end.
    draft.rename(99, "ignored");

    const auto before = draft.options;
    // Rows are addressed by id, not by index. Ids still match positions here, so these calls push
    // the first row up, the last row down and a row that doesn't exist.
    draft.move(0, -1);
    draft.move(3, +1);
    draft.move(99, 1);
    EXPECT_EQ(draft.options, before) << "moves out of the list change nothing";
    draft.move(0, +1);
    EXPECT_EQ(draft.options[0].id, 1);
    EXPECT_EQ(draft.options[1].id, 0);

    // Id 0 is now the second row, so this removes "A" and not the row at the top. The names that
    // remain are trimmed only when read, which turns "  b  " into "b".
    draft.remove(0);
    EXPECT_EQ(draft.names(), (std::vector<std::string>{"b", "C", "D"}));
}

TEST(TaskFieldOptionsDraft, RenamesRemovalsAndChanges)
{
    // Each row remembers the option it was made from, so a new name is reported as a rename from
    // "A" to "B" and not as a removal plus an addition.
    TaskFieldOptionsDraft renamed = TaskFieldOptionsDraft::make({"A", "C"});
    renamed.rename(0, "B");
    EXPECT_EQ(renamed.renamedOptions(), (std::map<std::string, std::string>{{"A", "B"}}));
    EXPECT_TRUE(renamed.removedOptions().empty());
    EXPECT_TRUE(renamed.isChanged({"A", "C"}));

    // Blanking a name counts as removing the option, even though the row is still in the draft.
    TaskFieldOptionsDraft erased = TaskFieldOptionsDraft::make({"A", "C"});
    erased.rename(0, "  ");
    EXPECT_TRUE(erased.renamedOptions().empty());
    EXPECT_EQ(erased.removedOptions(), (std::vector<std::string>{"A"}));

    // Rows go in the order C, A, but the result follows the original list: A, C.
    TaskFieldOptionsDraft removed = TaskFieldOptionsDraft::make({"A", "B", "C"});
    removed.remove(2);
    removed.remove(0);
    EXPECT_EQ(removed.removedOptions(), (std::vector<std::string>{"A", "C"}));

    TaskFieldOptionsDraft recased = TaskFieldOptionsDraft::make({"a"});
    recased.rename(0, " A ");
    EXPECT_EQ(recased.renamedOptions(), (std::map<std::string, std::string>{{"a", "A"}})) << "letter case counts";

    // Order alone makes a draft changed. Moving the row back undoes that, because the names are
    // compared with the given list and edits are not tracked.
    TaskFieldOptionsDraft shuffled = TaskFieldOptionsDraft::make({"A", "B", "C"});
    shuffled.move(0, 1);
    EXPECT_TRUE(shuffled.isChanged({"A", "B", "C"}));
    shuffled.move(0, -1);
    EXPECT_FALSE(shuffled.isChanged({"A", "B", "C"}));
    EXPECT_TRUE(shuffled.isChanged({"A", "B"}));
}

TEST(TaskFieldOptionsDraft, ProblemsInOrder)
{
    // The draft starts with blank row 0, so the added rows get ids 1 to 21. With 21 named options
    // it is over the limit; removing id 21 leaves 20, and the blank row is not counted.
    TaskFieldOptionsDraft draft = TaskFieldOptionsDraft::make({});
    for (int i = 0; i < 21; ++i)
        draft.add("Option " + std::to_string(i));
    EXPECT_EQ(draft.problem(), TaskFieldOptionsProblem::tooMany);
    draft.remove(21);
    EXPECT_EQ(draft.problem(), std::nullopt) << "20 options and a blank row";

    // Names collide after trimming and with case ignored, although a change of case alone still
    // counts as a rename.
    for (const auto& pair : std::vector<std::vector<std::string>>{{"Small", "SMALL"}, {"Small", " Small "}, {"Straße", "straße"}})
        EXPECT_EQ(TaskFieldOptionsDraft::make(pair).problem(), TaskFieldOptionsProblem::duplicate) << pair[1];
    EXPECT_EQ(TaskFieldOptionsDraft::make({"Small", "Large"}).problem(), std::nullopt);
}

} // namespace
} // namespace kestrove
