/*
 * Checks dragging Projects and categories in the sidebar, from the payload to the outcome of a
 * drop. An id is written as decimal text under a type for its kind and read back strictly; the
 * pointer's height within a section picks a gap between categories; sectionDrop joins the two into
 * a request. The last test drives the coroutine that waits for the mouse button to be released, on
 * an executor whose clock is moved by hand.
 */
#include "Kestrove/Navigation/ProjectDrag.h"

#include "Kestrove/Views/DragTypes.h"
#include "KestroveKit/Async/ManualExecutor.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// Three categories leave four gaps: 0 before A, 1 between A and B, 2 between B and C, 3 after C.
// The ids start at 1 and the positions at 0, so mixing up the two shows as a wrong gap.
const std::vector<ProjectCategory> threeCategories{{1, "A", 0}, {2, "B", 1}, {3, "C", 2}};

TEST(DragTypes, PayloadCarriesTheNameForAnyoneAndTheIdUnderItsType)
{
    const auto data = app::makeDragData(app::DragKind::project, 42, "Atlas");
    EXPECT_EQ(data->text(), "Atlas");
    EXPECT_EQ(data->data("inc.tovra.kestrove.project"), "42");
    EXPECT_TRUE(app::carries(*data, app::DragKind::project));
    EXPECT_FALSE(app::carries(*data, app::DragKind::category));
    EXPECT_EQ(app::draggedId(*data, app::DragKind::project), 42);
    // Asking for the id under the other kind gives nothing, so a Project's 42 cannot be taken for
    // category 42.
    EXPECT_EQ(app::draggedId(*data, app::DragKind::category), std::nullopt);
    EXPECT_EQ(app::makeDragData(app::DragKind::category, -3, "B")->data("inc.tovra.kestrove.category"), "-3");
    EXPECT_EQ(app::dragType(app::DragKind::task), "inc.tovra.kestrove.task");
}

TEST(DragTypes, AnIdReadsOnlyAsDecimalDigitsWithOneOptionalSign)
{
    struct Case {
        QByteArray text;
        std::optional<std::int64_t> id;
    };
    // The whole text must be a number: spaces, a second sign, a hex prefix, trailing letters and
    // bytes beyond ASCII all give nullopt. The largest 64-bit value still reads, while one more
    // gives nullopt and does not wrap to a negative id.
    const std::vector<Case> cases = {
        {"42", 42},           {"+42", 42},       {"-7", -7},        {"0", 0},
        {"", std::nullopt},   {"+", std::nullopt}, {"-", std::nullopt}, {"4a", std::nullopt},
        {" 4", std::nullopt}, {"4 ", std::nullopt}, {"+-4", std::nullopt}, {"--4", std::nullopt},
        {"0x10", std::nullopt}, {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::nullopt}, {"\xEF\xBC\x91", std::nullopt}, {"\xFF", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::parseDraggedId(c.text), c.id) << c.text.toStdString();
}

TEST(DropGap, ThreeCategoriesAndTheUncategorisedSection)
{
    struct Case {
        const char* where;
        std::optional<std::int64_t> zone;
        double y;
        std::int64_t gap;
        bool lineAtTop;
    };
    // Each section is 100 high, so y below 50 means the gap before the category and 50 or more the
    // gap after it. Gap 1 can be reached from two sides: the lower half of A draws its line at the
    // bottom of A, the upper half of B at the top of B. Uncategorised and an unlisted id both give
    // the last gap, 3, whatever y is.
    const std::vector<Case> cases = {
        {"upper half of A", 1, 10, 0, true},
        {"lower half of A", 1, 70, 1, false},
        {"exact middle of A", 1, 50, 1, false},
        {"upper half of B", 2, 0, 1, true},
        {"lower half of C", 3, 99, 3, false},
        {"Uncategorised, anywhere", std::nullopt, 0, 3, true},
        {"a category no longer listed", 99, 90, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const auto gap = app::dropGap(threeCategories, c.zone, 100, c.y);
        EXPECT_EQ(gap, c.gap);
        EXPECT_EQ(app::lineAtTop(threeCategories, c.zone, gap), c.lineAtTop);
    }
    EXPECT_EQ(app::dropGap(threeCategories, 1, 0, 0), 1) << "unmeasured: every place counts as the lower half";
    // With no categories the last gap is also the first, 0.
    EXPECT_EQ(app::dropGap({}, std::nullopt, 100, 0), 0);
    EXPECT_TRUE(app::lineAtTop(threeCategories, 2, std::nullopt));
}

TEST(SectionDrop, WhatADropOnASectionAsksFor)
{
    using Outcome = app::SectionDropOutcome;
    // Fills the payload by hand, not through makeDragData, because that takes a number and these
    // cases need ids such as "8a". The height is fixed at 100, so y = 10 is in the upper half.
    const auto dropped = [](app::DragKind kind, QByteArray id, std::optional<std::int64_t> zone, double y) {
        QMimeData data;
        data.setText("name");
        data.setData(app::dragType(kind), id);
        return app::sectionDrop(data, threeCategories, zone, 100, y);
    };
    // Category 3 over the upper half of A asks for gap 0. A Project dropped at the same height
    // asks only for the section's category, or for none over Uncategorised; no gap is part of its
    // outcome.
    EXPECT_EQ(dropped(app::DragKind::category, "3", 1, 10), (Outcome{Outcome::Category{3, 0}, true}));
    EXPECT_EQ(dropped(app::DragKind::category, "1", std::nullopt, 10), (Outcome{Outcome::Category{1, 3}, true}));
    EXPECT_EQ(dropped(app::DragKind::project, "8", 2, 10), (Outcome{Outcome::Project{8, 2}, true}));
    EXPECT_EQ(dropped(app::DragKind::project, "8", std::nullopt, 10), (Outcome{Outcome::Project{8, std::nullopt}, true}));
    // A payload whose id does not read is taken and ignored.
    EXPECT_EQ(dropped(app::DragKind::project, "8a", 2, 10), (Outcome{Outcome::Nothing{}, true}));
    EXPECT_EQ(dropped(app::DragKind::project, "", 2, 10), (Outcome{Outcome::Nothing{}, true}));
    QMimeData text;
    text.setText("8");
    // Plain text has neither drag type, so the drop is not taken at all. This differs from an
    // unreadable id under the right type, which is taken but asks for nothing.
    EXPECT_EQ(app::sectionDrop(text, threeCategories, 1, 100, 10), (Outcome{Outcome::Nothing{}, false}));

    // Only drags of this process, carrying one of the two types, are taken.
    const auto project = app::makeDragData(app::DragKind::project, 8, "Atlas");
    EXPECT_TRUE(app::takesSectionDrag(*project, true));
    EXPECT_FALSE(app::takesSectionDrag(*project, false));
    EXPECT_FALSE(app::takesSectionDrag(text, true));
    EXPECT_FALSE(app::takesSectionDrag(*app::makeDragData(app::DragKind::task, 8, "Task"), true));
}

TEST(WatchDragRelease, ClearsWithinAQuarterSecondOfTheRelease)
{
    auto executor = std::make_shared<ManualExecutor>();
    // Both lambdas capture these locals by reference, so they must outlive each watch spawned
    // below.
    bool pressed = true;
    int released = 0;
    auto watch = spawn(executor, app::watchDragRelease([&] { return pressed; }, [&] { ++released; }));
    executor->runUntilIdle();
    executor->advance(1s);
    executor->runUntilIdle();
    EXPECT_EQ(released, 0);
    EXPECT_FALSE(watch.done());
    pressed = false;
    // Time stands still unless it is advanced, so the release is noticed only after this step;
    // 250ms is the longest delay the test allows.
    executor->advance(250ms);
    executor->runUntilIdle();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(watch.done());

    // Cancelled while the button is held: it looks once more and ends.
    pressed = true;
    auto cancelled = spawn(executor, app::watchDragRelease([&] { return pressed; }, [&] { ++released; }));
    executor->runUntilIdle();
    cancelled.cancel();
    // No time is advanced after the cancel, so the watch has to end without waiting for its next
    // look. The count staying at 1 shows that a cancelled watch does not report a release.
    executor->runUntilIdle();
    EXPECT_TRUE(cancelled.done());
    EXPECT_EQ(released, 1);
}

} // namespace
} // namespace kestrove::test
