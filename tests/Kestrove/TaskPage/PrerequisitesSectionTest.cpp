#include "Kestrove/TaskPage/PrerequisitesSection.h"

#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/TaskPage/PlanAddLine.h"
#include "Kestrove/TaskPage/PlanPopoverForm.h"
#include "KestroveKit/Design/Tokens.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/TaskPage/PlanTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "Kestrove/Controls/LayoutMotion.h"

#include <QAccessible>
#include <cmath>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

Dependency prerequisiteOverridden(std::int64_t id, std::optional<bool> automatic, std::optional<std::string> agent)
{
    auto dependency = planDependency(id, 45, StageCategory::inProgress, true, true);
    Dependency::Override recorded;
    recorded.approvedBy = planPerson(1, "Maya Okafor", "MO");
    recorded.reason = "The banner work only touches sign-in.";
    recorded.automatic = automatic;
    recorded.agentName = std::move(agent);
    dependency.override = recorded;
    return dependency;
}

std::vector<std::string> prerequisiteMenuTexts(app::PrerequisiteRow& row)
{
    std::vector<std::string> texts;
    for (auto* action : row.menu()->actions()) texts.push_back(action->text().toStdString());
    return texts;
}

QAction* prerequisiteMenuAction(app::PrerequisiteRow& row, std::string_view text)
{
    for (auto* action : row.menu()->actions())
        if (action->text().toStdString() == text) return action;
    return nullptr;
}

// ---- Decisions ------------------------------------------------------------------------------------

TEST(PrerequisitesSectionModel, EachRowShowsItsStatusAndItsStageOrOverride)
{
    struct Case {
        const char* name;
        Dependency dependency;
        std::string symbol;
        ThemedColor colour;
        std::optional<app::ListRowStage> stage;
        std::optional<std::string> overrideLine;
    };
    const std::vector<Case> cases{
        {"waiting in review", planDependency(1, 18, StageCategory::review, false), "hourglass",
         Tokens::Palette::text3, app::ListRowStage{"Review", "eye", app::Tone::attention}, std::nullopt},
        {"complete", planDependency(2, 24, StageCategory::complete, true), "checkmark.circle.fill",
         Tokens::Palette::positive, app::ListRowStage{"Done", "checkmark.seal", app::Tone::positive}, std::nullopt},
        {"ready", planDependency(3, 41, StageCategory::ready, false), "hourglass", Tokens::Palette::text3,
         app::ListRowStage{"Ready", "circle.dotted.circle", app::Tone::info}, std::nullopt},
        {"in progress", planDependency(3, 41, StageCategory::inProgress, false), "hourglass", Tokens::Palette::text3,
         app::ListRowStage{"Doing", "play.circle", app::Tone::info}, std::nullopt},
        {"unknown stage", planDependency(3, 41, StageCategory::unknown, false), "hourglass", Tokens::Palette::text3,
         app::ListRowStage{"Backlog", "circle.dashed", app::Tone::neutral}, std::nullopt},
        {"manual override", prerequisiteOverridden(4, std::nullopt, "Claude Code"), "arrow.uturn.right.circle",
         Tokens::Palette::attention, std::nullopt, "Overridden by Maya Okafor"},
        {"manual override marked false", prerequisiteOverridden(4, false, std::nullopt), "arrow.uturn.right.circle",
         Tokens::Palette::attention, std::nullopt, "Overridden by Maya Okafor"},
        {"automatic override by an agent", prerequisiteOverridden(5, true, "Claude Code"),
         "arrow.uturn.right.circle", Tokens::Palette::attention, std::nullopt,
         "Overridden automatically by Claude Code for Maya Okafor"},
        {"automatic override without an agent", prerequisiteOverridden(6, true, std::nullopt),
         "arrow.uturn.right.circle", Tokens::Palette::attention, std::nullopt,
         "Overridden automatically for Maya Okafor"},
        {"automatic override by a blank agent", prerequisiteOverridden(7, true, "  "), "arrow.uturn.right.circle",
         Tokens::Palette::attention, std::nullopt, "Overridden automatically for Maya Okafor"},
        {"automatic override by \"An agent\"", prerequisiteOverridden(8, true, "An agent"),
         "arrow.uturn.right.circle", Tokens::Palette::attention, std::nullopt,
         "Overridden automatically for Maya Okafor"},
    };
    for (const auto& c : cases) {
        auto task = planTask();
        task.dependencies = {c.dependency};
        const auto model = app::prerequisitesSectionModel(task);
        ASSERT_EQ(model.rows.size(), 1u) << c.name;
        const auto& row = model.rows.front();
        EXPECT_EQ(row.statusSymbol, c.symbol) << c.name;
        EXPECT_EQ(row.statusColour, c.colour) << c.name;
        EXPECT_EQ(row.stage, c.stage) << c.name;
        EXPECT_EQ(row.overrideLine, c.overrideLine) << c.name;
        EXPECT_EQ(row.overrideHelp.has_value(), c.overrideLine.has_value()) << c.name;
        if (row.overrideHelp) {
            EXPECT_EQ(*row.overrideHelp, "The banner work only touches sign-in.") << c.name;
        }
        EXPECT_EQ(row.taskId, c.dependency.prerequisite.id) << c.name;
    }
}

TEST(PrerequisitesSectionModel, TheMenuOffersAnOverrideOnlyForAWaitingPrerequisiteAndAnApprover)
{
    struct Case {
        const char* name;
        bool canEdit;
        bool canApprove;
        Dependency dependency;
        bool menuEnabled;
        bool offersOverride;
    };
    const std::vector<Case> cases{
        {"waiting, editor and approver", true, true, planDependency(1, 18, StageCategory::review, false), true, true},
        {"waiting, editor only", true, false, planDependency(1, 18, StageCategory::review, false), true, false},
        {"complete", true, true, planDependency(1, 24, StageCategory::complete, true), true, false},
        {"overridden", true, true, prerequisiteOverridden(1, false, std::nullopt), true, false},
        // Without editing the menu is closed, whatever approving allows.
        {"approver who may not edit", false, true, planDependency(1, 18, StageCategory::review, false), false, true},
    };
    for (const auto& c : cases) {
        auto task = planTask();
        task.permissions.canEdit = c.canEdit;
        task.permissions.canApproveReadiness = c.canApprove;
        task.dependencies = {c.dependency};
        const auto model = app::prerequisitesSectionModel(task);
        EXPECT_EQ(model.rows.front().menuEnabled, c.menuEnabled) << c.name;
        EXPECT_EQ(model.rows.front().offersOverride, c.offersOverride) << c.name;
        EXPECT_EQ(model.showsAddLine, c.canEdit) << c.name;
    }
}

TEST(PrerequisitesSectionModel, CountNeededByAndPlaceholder)
{
    auto task = planTask();
    auto model = app::prerequisitesSectionModel(task);
    EXPECT_EQ(model.count, std::nullopt);
    EXPECT_TRUE(model.neededBy.empty());
    EXPECT_EQ(model.placeholder, "Add a prerequisite, e.g. KV-12");

    task.project.key = "LOB";
    task.dependencies = {planDependency(1, 18, StageCategory::review, false),
                         planDependency(2, 24, StageCategory::complete, true)};
    task.dependents = {{66, "KV-66", "Dark mode"}, {70, "KV-70", "Client portal"}};
    model = app::prerequisitesSectionModel(task);
    EXPECT_EQ(model.count, 2);
    ASSERT_EQ(model.rows.size(), 2u);
    EXPECT_EQ(model.rows[0].id, 1);
    EXPECT_EQ(model.rows[1].id, 2);
    EXPECT_EQ(model.neededBy, task.dependents);
    EXPECT_EQ(model.placeholder, "Add a prerequisite, e.g. LOB-12");
}

TEST(PrerequisitesSectionModel, TypedIdentifiersAndReasons)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> identifiers{
        {"kv-18", "KV-18"}, {"  kv-18 \n", "KV-18"}, {"   ", std::nullopt}, {"stra\u00DFe-1", "STRASSE-1"}};
    for (const auto& [typed, sent] : identifiers) EXPECT_EQ(app::cleanedPrerequisite(typed), sent) << typed;
    EXPECT_TRUE(app::overrideReasonAccepted(" Agreed with Maya "));
    EXPECT_FALSE(app::overrideReasonAccepted(" \n\t"));
    EXPECT_FALSE(app::overrideReasonAccepted(""));
}

// ---- The section on a store -----------------------------------------------------------------------

class PrerequisitesSectionTest : public PlanSectionTest {
protected:
    TaskDetail task = withPrerequisites();

    static TaskDetail withPrerequisites()
    {
        auto task = planTask();
        task.dependencies = {planDependency(801, 18, StageCategory::review, false),
                             planDependency(802, 24, StageCategory::complete, true)};
        task.dependents = {{66, "KV-66", "Dark mode for the client portal"}};
        return task;
    }
};

// The first prerequisite brings the rows' box, the last one takes it: the section's room opens and
// closes on the list's curve, and what follows glides.
TEST_F(PrerequisitesSectionTest, TheFirstAndTheLastLinkOpenAndCloseTheSectionOnTheListsCurve)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    auto none = planTask();
    auto one = none;
    one.dependencies = {planDependency(801, 18, StageCategory::review, false)};
    auto* section = new app::PrerequisitesSection(*model, none, false);
    PlanSectionHost shown(section);
    for (const bool comes : {true, false}) {
        SCOPED_TRACE(comes ? "first link" : "last link");
        const auto path = shown.belowPath(*executor, [&] { section->setTask(comes ? one : none); });
        EXPECT_GT(std::abs(path.back() - path.front()), 30);
        EXPECT_TRUE(glidesAlong(path)) << ::testing::PrintToString(path);
    }
}

// The dependents change with another Task's record: the "Needed by" line keeps the link of each
// dependent still listed (and so the keyboard on it), a link that comes or goes fades, and the line
// itself fades as the first comes or the last goes, what follows gliding on the list's curve, with
// Reduce Motion on too.
TEST_F(PrerequisitesSectionTest, TheNeededByLineKeepsItsLinksAndFadesAsDependentsComeAndGo)
{
    const TaskReference kv66{66, "KV-66", "Dark mode for the client portal"};
    const TaskReference kv70{70, "KV-70", "Announce delays on the board"};
    const auto with = [&](std::vector<TaskReference> dependents) {
        auto changed = task;
        changed.dependents = std::move(dependents);
        return changed;
    };
    const auto linkOf = [](const app::PrerequisitesSection& section, const char* identifier) -> QAbstractButton* {
        for (auto* link : section.findChildren<QAbstractButton*>(QStringLiteral("neededByLink")))
            if (link->isVisibleTo(&section) && link->findChild<QLabel*>()->text() == QLatin1String(identifier)) return link;
        return nullptr;
    };
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "moving");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        QWidget window;
        window.resize(520, 600);
        auto* section = new app::PrerequisitesSection(*model, with({kv66}), false, &window);
        QWidget* below = withNeighbourBelow(window, *section, 24);
        window.show();
        QApplication::processEvents();
        const QPointer<QAbstractButton> kept = linkOf(*section, "KV-66");
        ASSERT_TRUE(kept);
        kept->setFocus();

        EXPECT_EQ(watchChange(window, *executor, [&] { section->setTask(with({kv66, kv70})); }, {}, reduced),
                  std::vector<std::string>{});
        EXPECT_EQ(linkOf(*section, "KV-66"), kept.data()) << "the same link";
        EXPECT_TRUE(kept->hasFocus());
        ASSERT_NE(linkOf(*section, "KV-70"), nullptr);

        for (const bool comes : {false, true}) {
            SCOPED_TRACE(comes ? "the first comes" : "the last goes");
            std::vector<double> path;
            int lineSeenFading = 0;
            const auto found = watchChange(
                window, *executor, [&] { section->setTask(with(comes ? std::vector{kv66} : std::vector<TaskReference>{})); },
                [&] {
                    path.push_back(app::LayoutMotion::drawnAt(*below).y());
                    QWidget* line = section->findChild<QWidget*>(QStringLiteral("neededBy"));
                    const QWidget* seen = line->isVisible() ? line : seenLeavingPicture(window);
                    if (seen && drawnOpacity(*seen) > 0.05 && drawnOpacity(*seen) < 0.95) ++lineSeenFading;
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_TRUE(glidesAlong(path)) << ::testing::PrintToString(path);
            EXPECT_GT(lineSeenFading, 2) << "the line is seen fading";
            EXPECT_EQ(section->neededByLine() != nullptr, comes);
        }
    }
}

TEST_F(PrerequisitesSectionTest, AddingSendsTheUpperCasedIdentifierAndTheAnswerBringsTheRow)
{
    showTask(task);
    app::PrerequisitesSection section(*model, storedTask(59), false);
    auto* field = section.addLine()->field();
    EXPECT_EQ(field->placeholderText(), "Add a prerequisite, e.g. KV-12");
    field->setText(QStringLiteral("    "));
    section.addLine()->submit();
    run();
    EXPECT_EQ(field->text(), "    ");
    field->setText(QStringLiteral("  kv-41 "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(field->text().isEmpty());
    run();
    EXPECT_EQ(lastBody(HTTPMethod::post, "tasks/59/dependencies"), R"({"prerequisite_id":"KV-41"})");
    // Nothing shows before the answer.
    section.setTask(storedTask(59));
    EXPECT_EQ(section.shown().rows.size(), 2u);

    auto answered = task;
    answered.dependencies.push_back(planDependency(804, 41, StageCategory::ready, false));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/59/dependencies", 200, planTaskAnswer(answered)));
    run();
    section.setTask(storedTask(59));
    ASSERT_NE(section.row(804), nullptr);
    EXPECT_EQ(section.header()->countLabel()->text(), "3");
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Prerequisite added."});
}

TEST_F(PrerequisitesSectionTest, ARefusedIdentifierIsNotTypedAgain)
{
    showTask(task);
    app::PrerequisitesSection section(*model, storedTask(59), false);
    auto* field = section.addLine()->field();
    field->setText(QStringLiteral("kv-999"));
    section.addLine()->submit();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/59/dependencies", 404,
                                   planRefusal("not_found", "No Task KV-999 in this Project.")));
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"No Task KV-999 in this Project."});
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(section.shown().rows.size(), 2u);
}

TEST_F(PrerequisitesSectionTest, OpeningPrerequisitesAndDependents)
{
    showTask(task);
    app::PrerequisitesSection section(*model, storedTask(59), false);
    auto* open = section.row(801)->findChild<QAbstractButton*>("openPrerequisite");
    ASSERT_NE(open, nullptr);
    // Every row has its "More": it tells the prerequisite it is for, as the row's link names it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(section.row(801)->menuButton())->text(QAccessible::Description),
              open->accessibleName());
    EXPECT_FALSE(open->accessibleName().isEmpty());
    open->click();
    run();
    ASSERT_FALSE(model->path().empty());
    EXPECT_EQ(model->path().back().id, 18);

    auto* line = section.neededByLine();
    ASSERT_NE(line, nullptr);
    auto* dependent = line->findChild<QAbstractButton*>("neededByLink");
    ASSERT_NE(dependent, nullptr);
    EXPECT_EQ(dependent->text(), "KV-66");
    EXPECT_EQ(dependent->toolTip(), "Dark mode for the client portal");
    dependent->click();
    run();
    EXPECT_EQ(model->path().back().id, 66);
}

TEST_F(PrerequisitesSectionTest, RemovingAsksNothingAndShowsNoToast)
{
    showTask(task);
    app::PrerequisitesSection section(*model, storedTask(59), false);
    auto& row = *section.row(802);
    EXPECT_EQ(prerequisiteMenuTexts(row), std::vector<std::string>{"Remove prerequisite"});
    prerequisiteMenuAction(row, "Remove prerequisite")->trigger();
    run();
    auto answered = task;
    answered.dependencies.pop_back();
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "tasks/59/dependencies/802", 200, planTaskAnswer(answered)));
    run();
    section.setTask(storedTask(59));
    EXPECT_EQ(section.row(802), nullptr);
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(PrerequisitesSectionTest, AnOverrideSendsTheReasonAsTypedAndClosesTheFormFirst)
{
    showTask(task);
    app::PrerequisitesSection section(*model, storedTask(59), false);
    section.resize(600, 300);
    section.show();
    auto& row = *section.row(801);
    EXPECT_EQ(prerequisiteMenuTexts(row), (std::vector<std::string>{"Start without it\u2026", "Remove prerequisite"}));
    prerequisiteMenuAction(row, "Start without it\u2026")->trigger();
    run();
    ASSERT_EQ(section.overriding(), 801);
    auto* form = section.overrideForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->confirmButton()->isEnabled());
    form->type(" \n ");
    EXPECT_FALSE(form->confirmButton()->isEnabled());
    form->type("  Agreed with Maya  ");
    ASSERT_TRUE(form->confirmButton()->isEnabled());
    form->confirmButton()->click();
    // Closed before the request starts.
    EXPECT_EQ(section.overriding(), std::nullopt);
    run();
    EXPECT_EQ(section.overrideForm(), nullptr);
    EXPECT_EQ(lastBody(HTTPMethod::post, "tasks/59/dependencies/801/override"), R"({"reason":"  Agreed with Maya  "})");
    EXPECT_EQ(section.reason(), "  Agreed with Maya  ");

    auto answered = task;
    answered.dependencies.front() = prerequisiteOverridden(801, false, std::nullopt);
    ASSERT_TRUE(
        transport->respond(HTTPMethod::post, "tasks/59/dependencies/801/override", 200, planTaskAnswer(answered)));
    run();
    EXPECT_EQ(section.reason(), "");
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Override recorded."});
    section.setTask(storedTask(59));
    EXPECT_EQ(section.row(801)->row().overrideLine, "Overridden by Maya Okafor");
}

TEST_F(PrerequisitesSectionTest, AFailedOverrideKeepsTheReasonForTheNextOpening)
{
    showTask(task);
    app::PrerequisitesSection section(*model, storedTask(59), false);
    section.show();
    section.openOverride(801);
    run();
    section.overrideForm()->type("Agreed with Maya");
    section.overrideForm()->confirmButton()->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/59/dependencies/801/override", 403,
                                   planRefusal("forbidden", "Only a lead may override.")));
    run();
    EXPECT_EQ(section.overrideForm(), nullptr);
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Only a lead may override."});
    section.openOverride(801);
    run();
    ASSERT_NE(section.overrideForm(), nullptr);
    EXPECT_EQ(section.overrideForm()->text(), "Agreed with Maya");
    EXPECT_TRUE(section.overrideForm()->confirmButton()->isEnabled());
}

TEST_F(PrerequisitesSectionTest, CancelAndAClickOutsideCloseTheFormKeepingTheReason)
{
    task.dependencies.push_back(planDependency(803, 41, StageCategory::ready, false));
    showTask(task);
    app::PrerequisitesSection section(*model, storedTask(59), false);
    section.show();
    section.openOverride(801);
    run();
    section.overrideForm()->type("Half a reason");
    section.overrideForm()->cancelButton()->click();
    run();
    EXPECT_EQ(section.overriding(), std::nullopt);
    EXPECT_EQ(section.reason(), "Half a reason");

    // Another row's form takes the place of an open one: one at a time.
    section.openOverride(801);
    run();
    QPointer<app::PlanPopoverForm> first = section.overrideForm();
    section.openOverride(803);
    run();
    EXPECT_EQ(section.overriding(), 803);
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_EQ(section.overrideForm()->text(), "Half a reason");

    // Closed from outside.
    section.overrideForm()->hide();
    run();
    EXPECT_EQ(section.overriding(), std::nullopt);
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(PrerequisitesSectionTest, WithoutEditingTheMenuIsClosedAndThereIsNoAddLine)
{
    task.permissions.canEdit = false;
    task.dependencies.clear();
    task.dependencies.push_back(planDependency(801, 18, StageCategory::review, false));
    showTask(task);
    app::PrerequisitesSection section(*model, storedTask(59), false);
    EXPECT_FALSE(section.row(801)->menuButton()->isEnabled());
    EXPECT_EQ(section.addLine(), nullptr);
    // The dependents still show with no prerequisite of its own.
    task.dependencies.clear();
    section.setTask(task);
    EXPECT_EQ(section.header()->countLabel(), nullptr);
    EXPECT_NE(section.neededByLine(), nullptr);
}


TEST_F(PrerequisitesSectionTest, AnOpenOverrideFormStaysWhileItsRowChangesAndAnotherComesIn)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    showTask(task);
    app::PrerequisitesSection section(*model, storedTask(59), false);
    section.resize(600, 300);
    section.show();
    section.openOverride(801);
    run();
    app::PlanPopoverForm* form = section.overrideForm();
    ASSERT_NE(form, nullptr);
    form->type("Agreed wi");
    app::PrerequisiteRow* row = section.row(801);
    QPointer<app::IconButton> anchor = row->menuButton();

    // A live update: the prerequisite moved on, and another one was linked.
    auto changed = task;
    changed.dependencies.front() = planDependency(801, 18, StageCategory::inProgress, false);
    changed.dependencies.push_back(planDependency(803, 41, StageCategory::ready, false));
    section.setTask(changed);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(section.row(801), row);
    EXPECT_TRUE(anchor) << "the form's anchor stays";
    EXPECT_EQ(row->row().stage, app::listRowStage(changed.dependencies.front().prerequisite.stage));
    EXPECT_EQ(section.overrideForm(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->text(), "Agreed wi");

    QWidget* linked = section.row(803);
    ASSERT_NE(linked, nullptr);
    expectPlanRowRisesIn(section, *linked);
}
} // namespace
} // namespace kestrove::test
