#include "Kestrove/ProjectSettings/FieldsCardModel.h"

#include "tests/Kestrove/Settings/BoardCardsRecords.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

app::FieldEditorInput fieldsModelNew(std::string name, TaskFieldKind kind, std::vector<std::string> options)
{
    app::FieldEditorInput input;
    input.name = std::move(name);
    input.kind = kind;
    input.options = TaskFieldOptionsDraft::make({});
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (i > 0) input.options.add({});
        input.options.rename(input.options.options.back().id, options[i]);
    }
    return input;
}

TEST(FieldsCardModelTest, TheCardOffersAddingBelowTwentyAndRowMenusFollowTheirPlace)
{
    EXPECT_EQ(app::fieldsAddFace(true, 19), (app::FieldsAddFace{true, true, "Add field"}));
    EXPECT_EQ(app::fieldsAddFace(true, 20), (app::FieldsAddFace{true, false, "A Project can have up to 20 fields."}));
    EXPECT_FALSE(app::fieldsAddFace(false, 0).shown);
    EXPECT_EQ(app::fieldRowMenuFace(boardCardsField(1, "Size", TaskFieldKind::select), 0, 1),
              (app::FieldRowMenuFace{true, false, false}));
    EXPECT_EQ(app::fieldRowMenuFace(boardCardsField(2, "Due", TaskFieldKind::date), 1, 3),
              (app::FieldRowMenuFace{false, true, true}));
    EXPECT_EQ(app::fieldKindSymbol(TaskFieldKind::unknown), "circle.dashed");
}

TEST(FieldsCardModelTest, TheEditorShowsOptionsOnlyForSelectAndSavesOnlyWithoutAProblem)
{
    struct Case {
        const char* what;
        app::FieldEditorInput input;
        bool optionsSection;
        std::optional<std::string> problem;
        bool canSave;
    };
    auto saving = fieldsModelNew("Estimate", TaskFieldKind::number, {});
    saving.saving = true;
    const std::vector<Case> cases{
        {"blank name", fieldsModelNew("   ", TaskFieldKind::text, {}), false, std::nullopt, false},
        {"a number", fieldsModelNew("Estimate", TaskFieldKind::number, {}), false, std::nullopt, true},
        {"select without options", fieldsModelNew("Size", TaskFieldKind::select, {}), true,
         std::string("A select field needs at least one option."), false},
        {"duplicate options", fieldsModelNew("Size", TaskFieldKind::select, {"Small", " small "}), true,
         std::string("Two options have the same name."), false},
        {"select with options", fieldsModelNew("Size", TaskFieldKind::select, {"S", "", "M"}), true, std::nullopt,
         true},
        {"while saving", saving, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto face = app::fieldEditorFace(c.input);
        EXPECT_EQ(face.optionsSection, c.optionsSection) << c.what;
        EXPECT_EQ(face.problem, c.problem) << c.what;
        EXPECT_EQ(face.canSave, c.canSave) << c.what;
        EXPECT_EQ(face.title, "Add a field");
        EXPECT_EQ(face.primary, "Add field");
    }
}

TEST(FieldsCardModelTest, SavingANewFieldTrimsTheNameAndRefusesATakenOne)
{
    const std::vector<TaskField> fields{boardCardsField(1, "Estimate", TaskFieldKind::number)};
    auto plan = app::fieldEditorSave(fieldsModelNew(" estimate ", TaskFieldKind::text, {}), fields);
    EXPECT_EQ(plan.step, app::FieldEditorSaveStep::duplicate);
    plan = app::fieldEditorSave(fieldsModelNew("  Size ", TaskFieldKind::select, {"S", " ", "M "}), fields);
    EXPECT_EQ(plan.step, app::FieldEditorSaveStep::create);
    EXPECT_EQ(plan.name, "Size");
    EXPECT_EQ(plan.options, (std::vector<std::string>{"S", "M"})) << "blank rows dropped";
    auto text = fieldsModelNew("Notes", TaskFieldKind::select, {"A"});
    text.kind = TaskFieldKind::text;
    EXPECT_TRUE(app::fieldEditorSave(text, fields).options.empty()) << "rows kept, but not sent, for other kinds";
}

TEST(FieldsCardModelTest, EditingOptionsSendsRenamesAndWarnsOfRemovedOnes)
{
    app::FieldEditorInput input;
    input.existing = boardCardsField(1, "Size", TaskFieldKind::select, {"S", "M", "L"});
    input.kind = TaskFieldKind::select;
    input.name = "Size";
    input.options = TaskFieldOptionsDraft::make(input.existing->options);
    EXPECT_EQ(app::fieldEditorSave(input, {}).step, app::FieldEditorSaveStep::close) << "unchanged: no request";
    EXPECT_EQ(app::fieldEditorFace(input).title, "Options for Size");
    EXPECT_EQ(app::fieldEditorFace(input).primary, "Save");

    input.options.rename(input.options.options.at(1).id, "Medium");
    input.options.remove(input.options.options.at(2).id);
    input.options.remove(input.options.options.at(0).id);
    const auto face = app::fieldEditorFace(input);
    EXPECT_EQ(face.losing, std::string("Tasks with S or L lose their value."));
    const auto plan = app::fieldEditorSave(input, {});
    EXPECT_EQ(plan.step, app::FieldEditorSaveStep::update);
    EXPECT_EQ(plan.changes.options, (std::vector<std::string>{"Medium"}));
    EXPECT_EQ(plan.changes.renamedOptions, (std::map<std::string, std::string>{{"M", "Medium"}}));
    EXPECT_FALSE(plan.changes.name);
}

} // namespace
} // namespace kestrove::test
