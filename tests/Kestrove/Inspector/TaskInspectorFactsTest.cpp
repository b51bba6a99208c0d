/*
 * Drives the inspector's facts view with a sample task and checks what a person would see, hear
 * and watch move. Most tests store a task through the fixture, build the view over the shared
 * model inside a host widget, then hand it an edited task with `setInputs` and look again by
 * section kind or object name. Queued work must run before a result is read: `run()` or posted
 * events for state, deferred deletions for widgets that were dropped, stepped frames for
 * animation. Requests to the server stay open until a test answers them through `transport`, so a
 * test picks the moment a reply lands.
 */
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/CardMarkers.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Inspector/InspectorClient.h"
#include "Kestrove/Inspector/InspectorCode.h"
#include "Kestrove/Inspector/InspectorOwnership.h"
#include "Kestrove/Inspector/TaskInspector.h"
#include "Kestrove/Inspector/TaskInspectorFacts.h"
#include "Kestrove/Knowledge/AgentContext.h"
#include "Kestrove/Knowledge/AgentContextCard.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "Kestrove/Views/ProgressLine.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

// A name of this file's own: the batched build puts other tests' aliases beside it.
using FactsSection = app::InspectorSectionKind;

using nlohmann::json;

class TaskInspectorFactsTest : public TaskSectionsTest {
protected:
    // Destroys widgets still waiting on `deleteLater` before the base fixture's own teardown runs.
    // The null receiver makes the call cover pending deletions whichever object they belong to.
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }
    // Asks relative to the host, so the answer is about the section and its ancestors below the
    // host, not whether the host itself is on screen. A section without a frame and one with a
    // hidden frame both count as not shown.
    static bool shows(const app::TaskInspectorFacts& facts, FactsSection kind, const QWidget& host)
    {
        auto* frame = facts.sectionFrame(kind);
        return frame && frame->isVisibleTo(&host);
    }
};

TEST_F(TaskInspectorFactsTest, SectionsFollowTheTaskAndTheRoleInTheCompany)
{
    // The edit removes the key from the task's JSON before it is decoded, so the view starts from
    // a task that has no client at all.
    showTask(sectionsTask([](json& t) { t.erase("client"); }));
    QWidget host;
    auto* facts = new app::TaskInspectorFacts(*model, storedTask(), std::nullopt, &host);
    host.show();
    EXPECT_FALSE(shows(*facts, FactsSection::client, host));
    EXPECT_TRUE(shows(*facts, FactsSection::maintenance, host));
    EXPECT_TRUE(shows(*facts, FactsSection::code, host));
    EXPECT_EQ(facts->sections().back().kind, FactsSection::agentContext) << "a member keeps the agent context";

    // Each call to `sectionsTask` starts from the full sample again, so this one input brings the
    // client back while it takes maintenance away.
    facts->setInputs(sectionsTask([](json& t) { t.erase("maintenance"); }), std::nullopt);
    EXPECT_TRUE(shows(*facts, FactsSection::client, host));
    EXPECT_FALSE(shows(*facts, FactsSection::maintenance, host));
    // A hidden frame would satisfy the check above; this one also requires that the maintenance
    // content no longer exists under the view.
    EXPECT_EQ(facts->findChild<QWidget*>(QStringLiteral("maintenanceContent")), nullptr);

    // Works on a copy of the current company and sets it back with only the role changed. The view
    // gets no new inputs here, so it has to follow the store by itself once `run()` has delivered
    // the change.
    CompanyRef guest = *model->store()->currentCompany();
    guest.role = CompanyRole::guest;
    model->store()->setCurrentCompany(guest);
    run();
    EXPECT_EQ(facts->sections().back().kind, FactsSection::code) << "a guest has no agent context";
}

TEST_F(TaskInspectorFactsTest, SectionTitlesAreDrawnInCapitalsAndHeardAsWritten)
{
    showTask(sectionsTask());
    QWidget host;
    auto* facts = new app::TaskInspectorFacts(*model, storedTask(), std::nullopt, &host);
    host.show();
    const auto titles = facts->findChildren<QLabel*>(QStringLiteral("inspectorSectionTitle"));
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.front()->text().toStdString(), "OWNERSHIP");
    EXPECT_EQ(accessibleReading(*titles.front()), "heading: Ownership");
    for (QLabel* title : titles) {
        const QString heard = accessibleRead(*title).name;
        // The drawn text must be the upper case of the heard name, and the next check requires the
        // two to differ. Without that second check, a name that was itself "OWNERSHIP" would pass,
        // since upper-casing it changes nothing.
        EXPECT_EQ(title->text(), heard.toUpper());
        EXPECT_NE(title->text(), heard) << heard.toStdString();
    }
}

// The Code section's note is the help of its content, heard once there: not of the section around
// it, whose heading it does not describe, nor of the nameless content, which a screen reader passes
// over, but of the line that opens it, the branch or the note that there is none.
TEST_F(TaskInspectorFactsTest, TheCodeNoteIsToldOnceByItsContent)
{
    showTask(sectionsTask());
    QWidget host;
    auto* facts = new app::TaskInspectorFacts(*model, storedTask(), std::nullopt, &host);
    host.show();
    const QString note = QStringLiteral("The coding agent links them here when it opens a pull request. Merging stays with people.");
    EXPECT_EQ(facts->code()->toolTip(), note);
    // Finds a line by object name and returns the description a screen reader gets for it. It uses
    // EXPECT because gtest's ASSERT macros cannot return from a lambda that yields a value; a
    // missing line gives an empty string, so the caller's comparison fails too.
    const auto toldBy = [&](const char* line) {
        auto* shown = facts->code()->findChild<QWidget*>(QString::fromLatin1(line));
        EXPECT_TRUE(shown && shown->isVisibleTo(&host)) << line;
        return shown ? accessibleRead(*shown).description : QString();
    };
    EXPECT_EQ(toldBy("branchName"), note);
    EXPECT_EQ(accessibleRead(*facts->code()).description, "");
    EXPECT_EQ(accessibleRead(*facts->sectionFrame(FactsSection::code)).description, "");
    // Kept as the link's description while a branch opens the section. It serves below as the
    // expected first half, once the link has to carry the note as well.
    const QString opens = accessibleRead(*facts->code()->pullRequestLink()).description;
    EXPECT_FALSE(opens.contains(note)) << opens.toStdString();

    // A pull request alone: the link opens the section and tells the note after where it goes.
    auto linkOnly = storedTask();
    // `storedTask()` is copied into a local, so dropping the branch leaves the stored task
    // untouched. The sample must have a code record, because the optional is dereferenced without
    // a check.
    linkOnly.code->branchName.reset();
    // Goes to the code section directly rather than through the facts view, so only this section
    // is given the changed task.
    facts->code()->setInputs(linkOnly, std::nullopt);
    QApplication::processEvents();
    EXPECT_EQ(facts->code()->copyButton(), nullptr);
    EXPECT_EQ(accessibleRead(*facts->code()->pullRequestLink()).description, opens + QStringLiteral(". ") + note);
    EXPECT_EQ(accessibleRead(*facts->code()).description, "");

    auto bare = storedTask();
    // Removes the whole code record, not just its fields, which is the case where the text saying
    // there is no code must carry the note.
    bare.code.reset();
    facts->code()->setInputs(bare, std::nullopt);
    QApplication::processEvents();
    EXPECT_EQ(toldBy("noCodeText"), note);
    EXPECT_EQ(accessibleRead(*facts->code()).description, "");
}

TEST_F(TaskInspectorFactsTest, MaintenanceShowsTheCounterAndCountsOnlyWithSubtasks)
{
    showTask(sectionsTask());
    QWidget host;
    auto* facts = new app::TaskInspectorFacts(*model, storedTask(), std::nullopt, &host);
    host.show();
    auto* content = facts->findChild<QWidget*>(QStringLiteral("maintenanceContent"));
    ASSERT_NE(content, nullptr);
    EXPECT_NE(content->findChild<QWidget*>(QStringLiteral("smallChangesCounter")), nullptr);
    auto* complete = content->findChild<QLabel*>(QStringLiteral("maintenanceComplete"));
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->text(), QStringLiteral("0 of 1 complete"));
    // The bar takes raw counts and a noun, while the label beside it holds finished text. Both
    // must start from the same 0 of 1.
    auto* progress = content->findChild<app::ProgressLine*>(QStringLiteral("maintenanceProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->input().done, 0);
    EXPECT_EQ(progress->input().total, 1);
    EXPECT_EQ(progress->input().noun, "small changes");
    // The counts are heard once, with what they count.
    const QStringList heard = heardInOrder(*content);
    // The filter keeps every heard string containing "0 of 1". If the label's "0 of 1 complete"
    // were read out too, the list would have two entries and the comparison would fail.
    EXPECT_EQ(heard.filter(QStringLiteral("0 of 1")), QStringList{QStringLiteral("0 of 1 small changes done")})
        << heard.join(QStringLiteral(" | ")).toStdString();

    facts->setInputs(sectionsTask([](json& t) { t["subtasks"] = json::array(); }), std::nullopt);
    // Looked up again because the content found earlier need not be the one in place after new
    // inputs.
    content = facts->findChild<QWidget*>(QStringLiteral("maintenanceContent"));
    ASSERT_NE(content, nullptr);
    // With an empty subtask list there is nothing to count, so neither label nor bar may exist; a
    // "0 of 0" would fail here. The explanation stays.
    EXPECT_EQ(content->findChild<QLabel*>(QStringLiteral("maintenanceComplete")), nullptr);
    EXPECT_EQ(content->findChild<app::ProgressLine*>(QStringLiteral("maintenanceProgress")), nullptr);
    EXPECT_NE(content->findChild<QLabel*>(QStringLiteral("maintenanceExplanation")), nullptr);
}

// A recorded small change flips the counter's digits, and a subtask completed glides the fill,
// where they stand rather than in a new section that shows the end at once.
TEST_F(TaskInspectorFactsTest, MaintenanceChangesPlayInTheCounterAndTheFill)
{
    using namespace std::chrono_literals;
    // Motion has to be on for this test, whatever the machine's own setting, or there would be no
    // frames between start and end to sample.
    app::ManualReduceMotion moving(false, QApplication::instance());
    AnimationClock animations{*executor};
    showTask(sectionsTask());
    QWidget host;
    auto* facts = new app::TaskInspectorFacts(*model, storedTask(), std::nullopt, &host);
    host.show();
    QApplication::sendPostedEvents();
    // A QPointer turns null when its widget is destroyed. Held across the change, it tells a
    // widget that was updated from one that was replaced by a lookalike with the same name.
    const QPointer<app::SmallChangesCounter> counter =
        facts->findChild<app::SmallChangesCounter*>(QStringLiteral("smallChangesCounter"));
    const QPointer<app::ProgressLine> progress = facts->findChild<app::ProgressLine*>(QStringLiteral("maintenanceProgress"));
    ASSERT_TRUE(counter && progress);
    // One change record moves both parts: the counter goes up by one, and completing the only
    // subtask takes the share from 0 of 1 to 1 of 1, so the fill runs from 0 to 1.
    auto changed = storedTask();
    changed.maintenance->smallChanges += 1;
    changed.subtasks.at(0).stage.category = StageCategory::complete;
    facts->setInputs(changed, std::nullopt);
    // Flushes deletions first, since a replaced widget could otherwise still be alive and leave
    // the pointers below non-null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(counter.isNull()) << "the same counter";
    ASSERT_FALSE(progress.isNull()) << "the same fill";
    const auto flipping = [&] {
        const auto& cells = counter->display().cells();
        return std::any_of(cells.begin(), cells.end(), [](const app::FlapCell* cell) { return cell->isFlipping(); });
    };
    EXPECT_TRUE(flipping()) << "the digits flip";
    // The share is sampled before the first frame and after each of 30 frames of 16 ms, giving 31
    // values over 480 ms. `done[5]` is therefore the fill 80 ms in, which must lie strictly
    // between the two ends.
    std::vector<double> done{progress->shownShare()};
    for (int frame = 0; frame < 30; ++frame) {
        playFrame(*executor, animations, 16ms);
        done.push_back(progress->shownShare());
    }
    EXPECT_TRUE(glidesAlong(done)) << ::testing::PrintToString(done);
    EXPECT_GT(done[5], 0);
    EXPECT_LT(done[5], 1) << "between the counts a few frames in";
    EXPECT_EQ(done.back(), 1);
    EXPECT_FALSE(flipping()) << "settled";
    EXPECT_EQ(facts->findChild<QLabel*>(QStringLiteral("maintenanceComplete"))->text(), QStringLiteral("1 of 1 complete"));
}

// A section that comes or goes with a new record (a client that asks, a maintenance record that
// ends) fades in its room while the sections below glide, as what changes inside a section does;
// under Reduce Motion it fades in place and nothing seen jumps while it does.
TEST_F(TaskInspectorFactsTest, ASectionThatComesOrGoesFadesInItsRoomAsTheSectionsBelowGlide)
{
    // `without` removes the section's key from the JSON. The same pair of tasks, with and without
    // it, serves both directions: for "comes" the view starts without and is given the other, for
    // "goes" the reverse.
    struct Case {
        const char* what;
        FactsSection section;
        std::function<void(json&)> without;
    };
    const std::vector<Case> cases{
        {"the client", FactsSection::client, [](json& t) { t.erase("client"); }},
        {"maintenance", FactsSection::maintenance, [](json& t) { t.erase("maintenance"); }},
    };
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const Case& each : cases) {
            for (const bool comes : {false, true}) {
                SCOPED_TRACE(std::string(each.what) + (comes ? " comes" : " goes") + (reduced ? ", reduced" : ""));
                const auto with = sectionsTask();
                const auto without = sectionsTask(each.without);
                QWidget window;
                window.resize(320, 1800);
                auto* facts = new app::TaskInspectorFacts(*model, comes ? without : with, std::nullopt, &window);
                withNeighbourBelow(window, *facts, 40);
                window.show();
                QApplication::processEvents();
                QWidget* footer = facts->footerFrame();
                // Fetched once before the change and read throughout it, so a section that has yet
                // to come must already have a frame, merely hidden.
                QWidget* frame = facts->sectionFrame(each.section);
                std::vector<double> path;
                int seenFading = 0;
                const auto found = watchChange(
                    window, *executor, [&] { facts->setInputs(comes ? with : without, std::nullopt); },
                    [&] {
                        path.push_back(app::LayoutMotion::drawnAt(*footer).y());
                        // While a section comes, its own frame is seen fading. When it goes, the
                        // frame may already be hidden, so the opacity is read from the picture
                        // left in its place.
                        const QWidget* seen = frame->isVisible() ? frame : seenLeavingPicture(window);
                        // Counts only samples clearly between the ends. A section that switched at
                        // once would be near 0 or 1 every time and leave the count at zero, while
                        // the check below needs at least three.
                        if (seen && drawnOpacity(*seen) > 0.05 && drawnOpacity(*seen) < 0.95) ++seenFading;
                    },
                    reduced);
                EXPECT_EQ(found, std::vector<std::string>{});
                EXPECT_GT(seenFading, 2) << "the section is seen fading";
                EXPECT_EQ(frame->isVisibleTo(facts), comes);
                // A glide is expected only with motion on; under Reduce Motion the footer may take
                // its new place in one step. The distance check after it holds in both modes, and
                // takes the absolute value because the footer moves down when a section comes and
                // up when it goes.
                if (!reduced) EXPECT_TRUE(glidesAlong(path)) << ::testing::PrintToString(path);
                EXPECT_GT(std::abs(path.back() - path.front()), 50) << "the footer ends where the section's room leaves it";
            }
        }
    }
}

TEST_F(TaskInspectorFactsTest, TheFooterFollowsTheTimeReference)
{
    showTask(sectionsTask());
    // The reference is toggled, not set, so the test first brings it to zulu. The later toggle
    // then leads to local whatever the starting value was.
    if (model->timeReference() != TimeReference::zulu) model->toggleTimeReference();
    QWidget host;
    auto* facts = new app::TaskInspectorFacts(*model, storedTask(), std::nullopt, &host);
    host.show();
    EXPECT_EQ(facts->updatedLine()->text().toStdString(),
              "Updated " + app::formatDayAndTime(storedTask().updatedAt, TimeReference::zulu));
    model->toggleTimeReference();
    run();
    EXPECT_EQ(facts->updatedLine()->text().toStdString(),
              "Updated " + app::formatDayAndTime(storedTask().updatedAt, TimeReference::local));
}

TEST_F(TaskInspectorFactsTest, SharedFlagsOutliveTheInspectorWithoutReachingIt)
{
    showTask(sectionsTask());
    ProjectDetail project;
    project.id = 17;
    project.role = ProjectRole::lead;
    // Held by pointer so the test can destroy the host, and the facts view it owns, while a
    // request is still open.
    auto host = std::make_unique<QWidget>();
    auto* facts = new app::TaskInspectorFacts(*model, storedTask(), project, host.get());
    host->show();
    // The flags are taken from the view before it goes, as they are read after its destruction.
    auto state = facts->state();
    facts->client()->stopShowing();
    run();
    EXPECT_TRUE(state->stoppingShow);
    // The order matters: the view is destroyed first and the reply comes after, so the request's
    // ending has only the shared state to write to. The 503 must clear the flag and still raise
    // exactly one toast.
    host.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    transport->respond(HTTPMethod::patch, "tasks/4201/concourse_visibility", 503);
    run();
    EXPECT_FALSE(state->stoppingShow) << "the request ends on the shared state, the view is gone";
    EXPECT_EQ(model->toasts().size(), 1U);
}

TEST_F(TaskInspectorFactsTest, ALongTaskScrollsInsideTheColumn)
{
    auto task = sectionsTask([](json& t) {
        // Twelve extra people with ids 100 to 111 make the ownership part far taller than the 400
        // pixel column.
        for (int i = 0; i < 12; ++i) t["co_owners"].push_back(personJSON(100 + i, "Co-owner " + std::to_string(i), "C"));
    });
    showTask(task);
    app::TaskInspector inspector(*model, storedTask(), std::nullopt);
    inspector.resize(300, 400);
    inspector.show();
    QApplication::processEvents();
    // A scroll bar's maximum is above zero only when the content is taller than the viewport.
    EXPECT_GT(inspector.scrollArea()->verticalScrollBar()->maximum(), 0);
    auto* content = inspector.scrollArea()->widget();
    const auto margins = content->layout()->contentsMargins();
    EXPECT_EQ(margins.left(), 20);
    EXPECT_EQ(margins.right(), 20);
    EXPECT_EQ(margins.bottom(), 24);
    EXPECT_EQ(margins.top(), 0);
}

// The Agent context section holds the card, which loads the Task's pack while shown and again for a
// new `updatedAt`; the header's token figure comes once a pack is loaded.
TEST_F(TaskInspectorFactsTest, TheAgentContextSectionLoadsTheCardAndShowsItsFigureOnceLoaded)
{
    showTask(sectionsTask());
    QWidget host;
    auto* facts = new app::TaskInspectorFacts(*model, storedTask(), std::nullopt, &host);
    host.show();
    run();
    ASSERT_NE(facts->agentContext(), nullptr);
    EXPECT_TRUE(facts->agentContext()->isVisibleTo(&host));
    // `isHidden()` reads the label's own flag and not its ancestors' visibility, so this holds
    // regardless of whether the section around it is shown.
    EXPECT_TRUE(facts->tokenLabel()->isHidden()) << "the title alone while no pack is loaded";
    // Fatal on failure, because the reply below needs exactly this request to be waiting.
    ASSERT_EQ(sent(HTTPMethod::get, "tasks/4201/context"), 1u);

    ContextPack pack;
    pack.context.estimatedTokens = 9100;
    pack.context.budgetTokens = 12000;
    pack.markdown = "# KV-42";
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/4201/context", 200, encodeJSON(pack)));
    run();
    EXPECT_FALSE(facts->tokenLabel()->isHidden());
    EXPECT_EQ(facts->tokenLabel()->text().toStdString(), app::contextBudgetLabel(&pack));
    EXPECT_FALSE(facts->agentContext()->content()->isHidden());
    // The count is heard once, from the bar, which says what it counts.
    EXPECT_TRUE(unheardIn(*facts->tokenLabel(), host));
    const auto bar = accessibleRead(*facts->agentContext()->budgetBar());
    EXPECT_FALSE(bar.hidden);
    EXPECT_EQ(bar.value.toStdString(), "9100 of 12000 tokens");

    // Only the update time differs from the first task. The count covers the whole test, so 2
    // means one load at first showing and one more for the new time.
    facts->setInputs(sectionsTask([](json& t) { t["updated_at"] = "2026-03-05T09:00:00Z"; }), std::nullopt);
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "tasks/4201/context"), 2u);
}

} // namespace
} // namespace kestrove::test
