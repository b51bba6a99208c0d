/*
 * Checks how a task's stored field values and a project's field list are merged into entries, and
 * how one entry is turned into the texts and flags of a row. The first two tests run the merge,
 * with a project and without one. The last skips it and builds entries by hand, so that the row
 * rules are tested on their own. An entry may hold a listed field, a stored value or both, and
 * which of them is present decides whether the row can offer an editor.
 */
#include "Kestrove/Inspector/FieldEntries.h"
#include "tests/Kestrove/Inspector/InspectorFactsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// This is the whole help text of a row without a listed field. For a listed field it follows the
// name and the kind, as in estimateHelp below.
const std::string fieldsNote =
    "The Project's leads choose these fields. Values are for people and agents to read and carry no weight.";

// Reduces entries to their ids, so one comparison covers the order, the count and the absence of
// duplicates.
std::vector<std::int64_t> entryIds(const std::vector<app::FieldEntry>& entries)
{
    std::vector<std::int64_t> ids;
    for (const auto& entry : entries) ids.push_back(entry.id);
    return ids;
}

// Listed fields come first, by position and then by id, whether or not the task has a value for
// them. Values whose field is not listed follow in the order the task holds them, so 21 stands
// before 20.
TEST(InspectorFieldEntries, ProjectFieldsInDisplayOrderThenValuesOfFieldsNoLongerListed)
{
    auto task = sectionsTask();
    // The values are out of display order on purpose, and ids 3 and 21 occur twice, so neither the
    // order nor the choice between duplicates can pass by luck.
    task.fields = std::vector{
        inspectorValue(4, "Client contact", TaskFieldKind::text, JSONValue("Mara")),
        inspectorValue(21, "Old budget", TaskFieldKind::number, JSONValue(1200.0)),
        inspectorValue(3, "Estimate", TaskFieldKind::number, JSONValue(5.0)),
        inspectorValue(3, "Estimate", TaskFieldKind::number, JSONValue(8.0)),
        inspectorValue(20, "Retired", TaskFieldKind::text, JSONValue("kept")),
        inspectorValue(21, "Old budget", TaskFieldKind::number, JSONValue(1300.0)),
    };
    auto project = inspectorProject();
    // Same position as Client contact (1): the lower id comes first.
    project.fields->push_back(inspectorField(2, "Owner team", TaskFieldKind::text, 1));

    const auto entries = app::fieldEntries(task, project);
    EXPECT_EQ(entryIds(entries), (std::vector<std::int64_t>{3, 2, 4, 5, 6, 21, 20}));
    EXPECT_EQ(entries[0].value->value, JSONValue(5.0)) << "the first of two values for one field";
    // Field 2 is listed but the task has no value for it, so its entry carries the field alone.
    EXPECT_FALSE(entries[1].value.has_value());
    EXPECT_TRUE(entries[1].field.has_value());
    // For an unlisted id the entry has a value and no field, so the name has to come from the
    // value itself.
    EXPECT_FALSE(entries[5].field.has_value());
    EXPECT_EQ(entries[5].name, "Old budget");
    EXPECT_EQ(entries[5].value->value, JSONValue(1200.0)) << "a repeated unlisted id keeps its first value";
}

TEST(InspectorFieldEntries, WithoutTheProjectOnlyTheTasksValuesShowReadOnly)
{
    // With no project no entry has a field. Passing true for the edit right below shows that this
    // right alone does not make a row editable.
    const auto task = sectionsTask();
    const auto entries = app::fieldEntries(task, std::nullopt);
    ASSERT_EQ(entryIds(entries), (std::vector<std::int64_t>{3, 4}));
    for (const auto& entry : entries) {
        const auto look = app::fieldRowLook(entry, task.id, true);
        EXPECT_FALSE(look.editable) << entry.name;
        EXPECT_EQ(look.help, fieldsNote);
    }
    EXPECT_EQ(app::fieldRowLook(entries[0], task.id, true).text, "5");
}

TEST(InspectorFieldEntries, RowsOfferTheEditorOnlyForListedFieldsToEditors)
{
    struct Case {
        const char* name;
        std::optional<TaskField> field;
        std::optional<TaskFieldValue> value;
        bool canEdit;
        bool editable;
        std::string text;
        bool isSet;
        std::string accessible;
        std::string help;
    };
    const auto estimate = inspectorField(3, "Estimate", TaskFieldKind::number, 0);
    const auto other = inspectorField(8, "Colour code", TaskFieldKind::unknown, 4);
    // The kind given here belongs to the value and may differ from the kind of the field. The date
    // case needs that: a number field holding a date value still shows "1 Apr 2026".
    const auto value = [](JSONValue json, TaskFieldKind kind = TaskFieldKind::number) {
        return inspectorValue(3, "Estimate", kind, std::move(json));
    };
    const std::string estimateHelp = "Estimate \u00B7 Number. " + fieldsNote;
    // Null, an object and an empty text all count as not set. The text " 3.50 " is read as a
    // number and shown as "3.5".
    const std::vector<Case> cases{
        {"a reader sees the value", estimate, value(JSONValue(5.0)), false, false, "5", true, "Estimate, 5",
         estimateHelp},
        {"an editor gets the editor", estimate, value(JSONValue(5.0)), true, true, "5", true, "Estimate, 5",
         estimateHelp},
        {"no value to a reader", estimate, std::nullopt, false, false, "Not set", false, "Estimate, not set",
         estimateHelp},
        {"no value to an editor", estimate, std::nullopt, true, true, "Not set", false, "Estimate, not set",
         estimateHelp},
        {"null", estimate, value(JSONValue()), false, false, "Not set", false, "Estimate, not set", estimateHelp},
        {"an object", estimate, value(JSONValue::object({{"a", JSONValue(1.0)}})), false, false, "Not set", false,
         "Estimate, not set", estimateHelp},
        {"an empty text", estimate, value(JSONValue(""), TaskFieldKind::text), false, false, "Not set", false,
         "Estimate, not set", estimateHelp},
        {"a number held as text", estimate, value(JSONValue(" 3.50 ")), false, false, "3.5", true, "Estimate, 3.5",
         estimateHelp},
        {"a date by its own kind", estimate, value(JSONValue("2026-04-01"), TaskFieldKind::date), false, false,
         "1 Apr 2026", true, "Estimate, 1 Apr 2026", estimateHelp},
        {"an unknown kind is named Other", other, std::nullopt, false, false, "Not set", false, "Colour code, not set",
         "Colour code \u00B7 Other. " + fieldsNote},
        {"a field no longer listed is read-only even to an editor", std::nullopt, value(JSONValue(5.0)), true, false,
         "5", true, "Estimate, 5", fieldsNote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Name and id come from the field if there is one, otherwise from the value. Each case
        // must therefore supply at least one of the two, or an empty optional would be
        // dereferenced.
        app::FieldEntry entry{c.field, c.value, c.field ? c.field->name : c.value->name,
                              c.field ? c.field->id : c.value->fieldId};
        const auto look = app::fieldRowLook(entry, 4201, c.canEdit);
        EXPECT_EQ(look.editable, c.editable);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.isSet, c.isSet);
        EXPECT_EQ(look.accessibleLabel, c.accessible);
        EXPECT_EQ(look.help, c.help);
        // An editable row is identified by task and field, for example "4201-3". A read-only row
        // has an empty identity.
        EXPECT_EQ(look.editorIdentity, c.editable ? "4201-" + std::to_string(entry.id) : "");
    }
}

} // namespace
} // namespace kestrove::test
