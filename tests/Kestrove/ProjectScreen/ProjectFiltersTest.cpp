#include "Kestrove/ProjectScreen/ChipButton.h"
#include "Kestrove/ProjectScreen/ModePicker.h"
#include "Kestrove/ProjectScreen/StatusFilter.h"
#include "Kestrove/ProjectScreen/TaskFilterMenu.h"
#include "KestroveKit/Design/Tokens.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/ProjectScreen/ProjectScreenTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEnterEvent>
#include <QImage>
#include <QApplication>
#include <QVBoxLayout>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace kestrove::test {
namespace {

using Item = app::FilterMenuItem;

ProjectDetail filterProject(bool deliverables, int labelCount)
{
    auto project = boardProject();
    if (deliverables)
        project.deliverables = {projectDeliverable(70, "A", "Onboarding"), projectDeliverable(71, "B", "Billing")};
    const std::vector<TaskLabel> all{{1, "Urgent", RouteColour::red, 3}, {2, "Later", RouteColour::blue, 1},
                                     {3, "Design", RouteColour::green, 2}, {4, "Ops", RouteColour::orange, 4}};
    if (labelCount > 0) project.labels = std::vector<TaskLabel>(all.begin(), all.begin() + labelCount);
    return project;
}

TaskViewFilter labelFilter(std::set<std::string> labels)
{
    TaskViewFilter filter;
    filter.labels = std::move(labels);
    filter.statuses = {StageCategory::review};
    filter.onlyMine = true;
    return filter;
}

std::vector<std::string> menuLines(const std::vector<Item>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items) {
        const char* kind = item.kind == Item::Kind::section ? "# "
                           : item.kind == Item::Kind::divider ? "--"
                           : item.kind == Item::Kind::button  ? "> "
                                                              : (item.ticked ? "[x] " : "[ ] ");
        out.push_back(kind + item.title);
    }
    return out;
}

TEST(ProjectFiltersTest, TheFilterMenuListsDeliverablesAndLabelsWithTicksAndClearFilters)
{
    struct Case {
        const char* name;
        ProjectDetail project;
        TaskViewFilter filter;
        std::optional<std::int64_t> deliverable;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"labels only, nothing chosen", filterProject(false, 2), {}, std::nullopt,
         {"# Labels", "[x] All labels", "[ ] Later", "[ ] Urgent"}},
        {"a Deliverable chosen, labels of other Projects ignored", filterProject(true, 0), labelFilter({"elsewhere"}), 71,
         {"# Deliverable", "[ ] All Deliverables", "[ ] A \u00B7 Onboarding", "[x] B \u00B7 Billing", "--",
          "> Clear filters"}},
        {"a lower-case filter ticks the label", filterProject(true, 2), labelFilter({"urgent"}), std::nullopt,
         {"# Deliverable", "[x] All Deliverables", "[ ] A \u00B7 Onboarding", "[ ] B \u00B7 Billing", "# Labels",
          "[ ] All labels", "[ ] Later", "[x] Urgent", "--", "> Clear filters"}},
        {"a Deliverable the Project lost is no filter", filterProject(true, 0), {}, 99,
         {"# Deliverable", "[x] All Deliverables", "[ ] A \u00B7 Onboarding", "[ ] B \u00B7 Billing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(menuLines(app::filterMenuItems(c.project, c.filter, c.deliverable)), c.items);
    }
    const auto items = app::filterMenuItems(filterProject(false, 1), {}, std::nullopt);
    EXPECT_EQ(items.back().dot, RouteColour::red) << "a label carries its colour's dot";
}

TEST(ProjectFiltersTest, TheMenuLabelSummarisesWhatIsChosen)
{
    struct Case {
        const char* name;
        ProjectDetail project;
        TaskViewFilter filter;
        std::optional<std::int64_t> deliverable;
        bool plain;
        std::vector<RouteColour> dots;
        std::optional<std::string> text;
        std::optional<std::string> deliverableTitle;
    };
    const Case cases[] = {
        {"nothing chosen", filterProject(true, 4), labelFilter({"gone"}), std::nullopt, true, {}, std::nullopt,
         std::nullopt},
        {"one label", filterProject(false, 4), labelFilter({"urgent"}), std::nullopt, false, {RouteColour::red},
         "Urgent", std::nullopt},
        {"two labels in board order", filterProject(false, 4), labelFilter({"urgent", "later"}), std::nullopt, false,
         {RouteColour::blue, RouteColour::red}, "Later and Urgent", std::nullopt},
        {"four labels: three dots", filterProject(false, 4), labelFilter({"urgent", "later", "design", "ops"}),
         std::nullopt, false, {RouteColour::blue, RouteColour::green, RouteColour::red}, "4 labels", std::nullopt},
        {"a Deliverable", filterProject(true, 0), {}, 70, false, {}, std::nullopt, "Onboarding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto label = app::filterMenuLabel(c.project, c.filter, c.deliverable);
        EXPECT_EQ(label.plain, c.plain);
        EXPECT_EQ(label.dots, c.dots);
        EXPECT_EQ(label.labelsText, c.text);
        EXPECT_EQ(label.deliverable ? std::optional(label.deliverable->title) : std::nullopt, c.deliverableTitle);
    }
}

TEST(ProjectFiltersTest, ToggledLabelsDropOtherProjectsLabelsAndKeepStatusesAndMine)
{
    const auto project = filterProject(false, 2);
    const auto filter = labelFilter({"elsewhere", "urgent"});
    const auto added = app::toggledLabelFilter(project, filter, "Later");
    EXPECT_EQ(added.labels, (std::set<std::string>{"later", "urgent"}));
    EXPECT_EQ(added.statuses, filter.statuses);
    EXPECT_TRUE(added.onlyMine);
    EXPECT_EQ(app::toggledLabelFilter(project, filter, "URGENT").labels, std::set<std::string>{});
    const auto cleared = app::withoutLabels(filter);
    EXPECT_TRUE(cleared.labels.empty());
    EXPECT_EQ(cleared.statuses, filter.statuses);
    EXPECT_TRUE(cleared.onlyMine);
}

class FilterMenuModelTest : public BoardModelTest {};

TEST_F(FilterMenuModelTest, ChoosingItemsWritesTheModelsFilters)
{
    enterWorkspace();
    const auto project = filterProject(true, 2);
    model->setTaskViewFilter(labelFilter({"elsewhere"}));
    const auto choose = [&](Item::Action action, const std::string& title) {
        for (const auto& item : app::filterMenuItems(project, model->taskViewFilter(), model->deliverableFilter(project)))
            if (item.action == action && item.title == title) return app::chooseFilterMenuItem(*model, project, item);
        ADD_FAILURE() << "no item " << title;
    };
    choose(Item::Action::deliverable, "B \u00B7 Billing");
    choose(Item::Action::deliverable, "B \u00B7 Billing");
    EXPECT_EQ(model->deliverableFilter(project), 71) << "choosing the ticked Deliverable keeps it";
    choose(Item::Action::label, "Urgent");
    EXPECT_EQ(model->taskViewFilter().labels, std::set<std::string>{"urgent"});
    choose(Item::Action::clearFilters, "Clear filters");
    EXPECT_EQ(model->deliverableFilter(project), std::nullopt);
    EXPECT_TRUE(model->taskViewFilter().labels.empty());
    EXPECT_EQ(model->taskViewFilter().statuses, std::set<StageCategory>{StageCategory::review});
    EXPECT_TRUE(model->taskViewFilter().onlyMine);
}

TEST_F(FilterMenuModelTest, TheStatusChipsGlideAsACountWidensOneAndTheEveryStatusButtonFadesWithItsRoom)
{
    enterWorkspace();
    const auto project = boardProject();
    app::StatusFilter chips(*model, project, {{StageCategory::backlog, 1}});
    chips.resize(900, 40);
    chips.show();
    QApplication::processEvents();
    QWidget* ready = chips.chipButton(StageCategory::ready);
    ASSERT_NE(ready, nullptr);
    const int from = ready->x();
    chips.setInputs(project, {{StageCategory::backlog, 1000}});
    ASSERT_GT(ready->x(), from) << "the wider Backlog chip pushes it along";
    EXPECT_EQ(ready->x() + app::motionLookOf(*ready).offset.x(), from) << "it is drawn where it stood";
    stepMotions(chips, 0.5);
    EXPECT_GT(ready->x() + app::motionLookOf(*ready).offset.x(), from);
    EXPECT_LT(app::motionLookOf(*ready).offset.x(), 0);
    stepMotions(chips, 1);
    EXPECT_EQ(app::motionLookOf(*ready), app::MotionLook{});

    auto filter = model->taskViewFilter();
    filter.statuses = {StageCategory::ready};
    model->setTaskViewFilter(filter);
    ASSERT_TRUE(chips.everyStatusButton()->isVisible());
    EXPECT_EQ(app::motionLookOf(*chips.everyStatusButton()).opacity, 0) << "it fades in";
    EXPECT_EQ(runningDurations(*chips.everyStatusButton()), std::vector<int>{180}) << "with the filter's standard change";
    stepMotions(chips, 1);
    model->setTaskViewFilter({});
    EXPECT_FALSE(chips.everyStatusButton()->isVisible());
    QWidget* leaving = leavingPicture(chips);
    ASSERT_NE(leaving, nullptr) << "it fades out where it stood";
    stepMotions(chips, 0.5);
    EXPECT_GT(app::motionLookOf(*leaving).opacity, 0);
    EXPECT_LT(app::motionLookOf(*leaving).opacity, 1);
    stepMotions(chips, 1);
}

// "Show every status" stands after the chips: a screen reader reads it there and Tab reaches it
// after them, not before the first chip.
TEST_F(FilterMenuModelTest, TheFilterButtonSaysTheDeliverableItsBulletAndTheLabelsApart)
{
    enterWorkspace();
    const auto project = filterProject(true, 2);
    app::TaskFilterMenu menu(*model, project);
    EXPECT_EQ(menu.accessibleName().toStdString(), "Filter");
    model->setDeliverableFilter(70, project.id);
    model->setTaskViewFilter(labelFilter({"urgent"}));
    menu.refresh();
    EXPECT_EQ(menu.accessibleName().toStdString(), "Deliverable A, Onboarding, Urgent");
    model->setTaskViewFilter(labelFilter({}));
    menu.refresh();
    EXPECT_EQ(menu.accessibleName().toStdString(), "Deliverable A, Onboarding");
}

TEST_F(FilterMenuModelTest, EveryStatusIsReadAndReachedAfterTheChips)
{
    enterWorkspace();
    const auto project = boardProject();
    auto filter = model->taskViewFilter();
    filter.statuses = {StageCategory::ready};
    model->setTaskViewFilter(filter);
    // Between two other stops of the window, as on the Project's header.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    column->addWidget(before);
    auto* chips = new app::StatusFilter(*model, project, {{StageCategory::backlog, 1}}, &window);
    column->addWidget(chips);
    column->addWidget(new QPushButton(QStringLiteral("After"), &window));
    window.resize(900, 120);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(chips->everyStatusButton()->isVisible());

    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(chips);
    std::vector<QObject*> read;
    for (int index = 0; index < row->childCount(); ++index)
        if (QAccessibleInterface* child = row->child(index); child && !child->state().invisible)
            read.push_back(child->object());
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.back(), chips->everyStatusButton());

    std::vector<QWidget*> stops;
    for (QWidget* at = before->nextInFocusChain(); at && at != before && stops.size() < 20; at = at->nextInFocusChain())
        if (at->focusPolicy() & Qt::TabFocus && at->isVisible()) stops.push_back(at);
    ASSERT_GE(stops.size(), 3u);
    EXPECT_EQ(stops.front(), chips->chipButton(StageCategory::backlog));
    EXPECT_EQ(stops[stops.size() - 2], chips->everyStatusButton());

    // Pressed from the keyboard it goes, and the keyboard goes back to the chips it turned off.
    QApplication::setActiveWindow(&window);
    chips->everyStatusButton()->setFocus(Qt::TabFocusReason);
    chips->everyStatusButton()->click();
    stepMotions(*chips, 1);
    QApplication::processEvents();
    EXPECT_FALSE(chips->everyStatusButton()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), chips->chipButton(StageCategory::backlog));
}

TEST(ProjectFiltersTest, StatusChipsStandForTheProjectsStagesWithCountsAndSpokenLabels)
{
    auto project = boardProject();
    // No review stage; two complete stages, the first in board order names the chip.
    project.stages = {boardBacklog, boardDoing, boardDone, Stage{505, "Shipped", StageCategory::complete, 9},
                      boardReady};
    TaskViewFilter filter;
    filter.statuses = {StageCategory::review, StageCategory::inProgress};
    const auto chips = app::statusChips(project, filter, {{StageCategory::backlog, 1}, {StageCategory::complete, 12}});
    std::vector<std::string> shown;
    for (const auto& chip : chips)
        shown.push_back(chip.title + (chip.on ? "+" : "") + " " + chip.symbol + " | " + chip.accessibleName);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Backlog circle.dashed | Backlog, 1 Task",
                         "Ready circle.dotted.circle | Ready, 0 Tasks",
                         "Doing+ play.circle | Doing, 0 Tasks",
                         "Done checkmark.seal | Done, 12 Tasks",
                     }));
    EXPECT_TRUE(app::showsEveryStatusButton(filter));
    EXPECT_FALSE(app::showsEveryStatusButton({}));
    EXPECT_EQ(app::statusChipSymbol(StageCategory::review), "eye");
    EXPECT_EQ(app::statusChipSymbol(StageCategory::unknown), "circle.dashed");
}

TEST(ProjectFiltersTest, ChipsFillByStateAndShowACheckWhileOn)
{
    namespace P = Tokens::Palette;
    struct Case {
        bool on, pressed, hovered;
        ThemedColor fill;
    };
    for (const auto& c : {Case{false, false, false, P::hover}, Case{false, true, false, P::pressed},
                          Case{false, false, true, P::pressed}, Case{true, true, true, P::accentPressed},
                          Case{true, false, true, P::accentHover}, Case{true, false, false, P::accent}})
        EXPECT_EQ(app::chipFill(c.on, c.pressed, c.hovered), c.fill) << c.on << c.pressed << c.hovered;
    EXPECT_EQ(app::chipInk(true), P::onAccent);
    EXPECT_EQ(app::chipInk(false), P::text2);
    EXPECT_EQ(app::chipSymbol({"person"}, false), "person");
    EXPECT_EQ(app::chipSymbol({"person"}, true), "checkmark");
}

// A chip's symbol swaps as its value changes: the last one shrinks to half as it fades while the
// new one grows in from half, or they only cross-fade under Reduce Motion, where the check mark
// took the symbol's place in one frame.
TEST(ProjectFiltersTest, AChipsSymbolShrinksAwayAsTheNewOneGrowsIn)
{
    using Look = app::ChipSymbolLook;
    struct Case {
        const char* leaving;
        double progress;
        bool reduce;
        std::vector<Look> looks;
    };
    for (const auto& c : {Case{"", 0.5, false, {{"checkmark", 1, 1}}},
                          Case{"eye", 1, false, {{"checkmark", 1, 1}}},
                          Case{"eye", 0, false, {{"eye", 1, 1}, {"checkmark", 0, 0.5}}},
                          Case{"eye", 0.5, false, {{"eye", 0.5, 0.75}, {"checkmark", 0.5, 0.75}}},
                          Case{"eye", 0.5, true, {{"eye", 0.5, 1}, {"checkmark", 0.5, 1}}}})
        EXPECT_EQ(app::chipSymbolLooks(c.leaving, "checkmark", c.progress, c.reduce), c.looks)
            << c.leaving << " " << c.progress << " " << c.reduce;

    QWidget window;
    auto* chip = new app::ChipButton({"eye"}, QStringLiteral("Review"), 2, &window);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(chip->symbolLooks(), (std::vector<Look>{{"eye", 1, 1}}));
    chip->click();
    stepMotions(*chip, 0.5);
    const auto looks = chip->symbolLooks();
    ASSERT_EQ(looks.size(), 2u) << "both show on the way";
    EXPECT_EQ(looks[0].symbol, "eye");
    EXPECT_EQ(looks[1].symbol, "checkmark");
    EXPECT_GT(looks[0].opacity, 0);
    EXPECT_LT(looks[0].opacity, 1);
    stepMotions(*chip, 1);
    EXPECT_EQ(chip->symbolLooks(), (std::vector<Look>{{"checkmark", 1, 1}}));
}

// A chip turns on and off over the toggle curve whatever Reduce Motion says: its fill and its
// symbols change on the 0.16 s ease-out, not the short ease-in-out.
TEST(ProjectFiltersTest, AChipTurnsOnTheToggleCurveUnderReduceMotionToo)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "with motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        QWidget window;
        auto* chip = new app::ChipButton({"eye"}, QStringLiteral("Review"), 2, &window);
        window.show();
        QApplication::processEvents();
        for (int turn = 0; turn < 2; ++turn) {
            chip->click();
            const auto lengths = runningDurations(*chip);
            ASSERT_FALSE(lengths.empty());
            for (const int length : lengths) EXPECT_EQ(length, 160);
            stepMotions(*chip, 0.25);
            // A quarter of the way through the ease-out the new symbol is mostly there.
            EXPECT_GT(chip->symbolLooks().back().opacity, 0.6);
            stepMotions(*chip, 1);
        }
    }
}

TEST(ProjectFiltersTest, AChipShowsTheFocusMarkOnlyFromTheKeyboard)
{
    expectFocusMarkOnlyFromTheKeyboardIn(
        [](QWidget& window) { return new app::ChipButton({"eye"}, QStringLiteral("Review"), 2, &window); });
}

TEST(ProjectFiltersTest, ModeSegmentsAndTheirHover)
{
    using enum app::ProjectMode;
    const auto segments = app::modeSegments(list, {timeline, board, list});
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].title, "Timeline");
    EXPECT_FALSE(segments[1].selected);
    EXPECT_TRUE(segments[2].selected);
    EXPECT_EQ(segments[2].title, "List");
    // Entering the neighbour before leaving keeps the neighbour hovered.
    EXPECT_EQ(app::hoverAfterLeaving(list, board), list);
    EXPECT_EQ(app::hoverAfterLeaving(board, board), std::nullopt);
}

// A mode picker shown alone, on Board, Timeline and List with List chosen; its motion plays on
// the virtual clock in 16 ms frames.
class ModePickerMotionTest : public ::testing::Test {
protected:
    ManualExecutor executor;
    AnimationClock clock{executor};
    QWidget window;
    app::ModePicker* picker = nullptr;

    void SetUp() override
    {
        using enum app::ProjectMode;
        picker = new app::ModePicker(list, {timeline, board, list}, {}, &window);
        picker->resize(picker->sizeHint());
        window.resize(picker->sizeHint());
        window.show();
        QApplication::processEvents();
    }
    // What `look` gives before each of `count` frames and after the last.
    template <class Look> auto frames(int count, Look look)
    {
        std::vector<decltype(look())> seen{look()};
        for (int frame = 0; frame < count; ++frame) {
            executor.advance(std::chrono::milliseconds(16));
            clock.advance();
            QApplication::processEvents();
            seen.push_back(look());
        }
        return seen;
    }
    // The `which`th of the looks each frame showed.
    static std::vector<QImage> lookOf(const std::vector<std::vector<QImage>>& seen, std::size_t which)
    {
        std::vector<QImage> look;
        for (const auto& frame : seen) look.push_back(frame[which]);
        return look;
    }
    // Whether a frame on the way shows neither the first look nor the last.
    template <class Look> static bool passesBetween(const std::vector<Look>& seen)
    {
        return std::any_of(seen.begin() + 1, seen.end() - 1,
                           [&](const Look& frame) { return frame != seen.front() && frame != seen.back(); });
    }
};

// The pointer over a segment eases the quiet fill behind it and its title's colour in over the
// hover curve, and out again as it leaves, where both showed and went in one frame.
TEST_F(ModePickerMotionTest, AHoveredSegmentEasesItsFillAndTitleInAndOut)
{
    using enum app::ProjectMode;
    QAbstractButton* segment = picker->segment(board);
    ASSERT_NE(segment, nullptr);
    const QRect area(segment->mapTo(&window, QPoint()), segment->size());
    const QPointF middle = QRectF(segment->rect()).center();
    for (const bool entering : {true, false}) {
        SCOPED_TRACE(entering ? "entering" : "leaving");
        const QImage before = window.grab(area).toImage();
        if (entering) {
            QEnterEvent enter(middle, segment->mapTo(&window, middle), segment->mapToGlobal(middle));
            QApplication::sendEvent(segment, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(segment, &leave);
        }
        EXPECT_EQ(picker->hovered(), entering ? std::optional(board) : std::nullopt);
        auto seen = frames(12, [&] { return window.grab(area).toImage(); });
        seen.front() = before;
        EXPECT_TRUE(seen.front() != seen.back()) << "the segment looks otherwise hovered";
        EXPECT_TRUE(passesBetween(seen)) << "it eases there through the looks between, not at once";
        EXPECT_TRUE(seen[seen.size() - 2] == seen.back()) << "it rests at its end";
    }
}

// Choosing another mode brightens the new segment's title, and dims the last one's, as the raised
// face glides from one to the other, where the titles took their new colour and weight at once.
TEST_F(ModePickerMotionTest, TheChosenSegmentsTitleBrightensAsTheFaceGlidesToIt)
{
    using enum app::ProjectMode;
    // Each segment's own drawing: its title, without the face the picker draws behind it.
    const auto titles = [&] {
        return std::vector<QImage>{picker->segment(board)->grab().toImage(), picker->segment(list)->grab().toImage()};
    };
    const auto before = titles();
    picker->setModes(board, {timeline, board, list});
    auto seen = frames(16, titles);
    seen.front() = before;
    for (const std::size_t which : {0u, 1u}) {
        SCOPED_TRACE(which == 0 ? "the chosen one" : "the last one");
        const auto title = lookOf(seen, which);
        EXPECT_TRUE(title.front() != title.back());
        EXPECT_TRUE(passesBetween(title)) << "it passes through the looks between";
    }
}

// Under Reduce Motion nothing moves: the raised face fades out of the last mode's segment as it
// fades in at the new one's, never crossing the segment between.
TEST_F(ModePickerMotionTest, UnderReduceMotionTheFaceFadesOverWithoutCrossingTheSegmentBetween)
{
    using enum app::ProjectMode;
    app::ManualReduceMotion reduce(true, QApplication::instance());
    const auto areaOf = [&](app::ProjectMode mode) {
        QAbstractButton* segment = picker->segment(mode);
        return QRect(segment->mapTo(&window, QPoint()), segment->size());
    };
    const auto looks = [&] {
        return std::vector<QImage>{window.grab(areaOf(list)).toImage(), window.grab(areaOf(board)).toImage(),
                                   window.grab(areaOf(timeline)).toImage()};
    };
    const auto before = looks();
    picker->setModes(timeline, {timeline, board, list});
    auto seen = frames(16, looks);
    seen.front() = before;
    for (std::size_t frame = 0; frame < seen.size(); ++frame)
        EXPECT_TRUE(seen[frame][1] == before[1]) << "the face crosses the segment between in frame " << frame;
    for (const std::size_t which : {0u, 2u}) {
        SCOPED_TRACE(which == 0 ? "the last one" : "the chosen one");
        const auto look = lookOf(seen, which);
        EXPECT_TRUE(look.front() != look.back());
        EXPECT_TRUE(passesBetween(look)) << "it fades through the looks between";
    }
}

} // namespace
} // namespace kestrove::test
