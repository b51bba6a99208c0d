/*
 * Draws the agent context and agent apps views in light and dark and saves a picture of each
 * state. Each test builds its widgets, brings them into a state through stored packs, failed
 * requests, clicks or a task that stays suspended, lets the gallery settle and then grabs the
 * image. Most of what it produces is for looking at; the assertions mainly guard that a window or
 * a record is there before it is used. Both appearances share one store within a test, so a pack
 * stored in the light pass is still there in the dark one.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Knowledge/AgentAppsCard.h"
#include "Kestrove/Knowledge/AgentContextCard.h"
#include "Kestrove/Views/CommandBox.h"
#include "Kestrove/Knowledge/ConnectAgentPopover.h"
#include "Kestrove/Knowledge/ContextPreviewSheet.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Inspector/TaskInspector.h"
#include "Kestrove/Inspector/TaskInspectorFacts.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Store/SampleData.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// Views side by side on the canvas of `appearance`.
QHBoxLayout* galleryRow(QWidget& canvas, Appearance appearance)
{
    paintGalleryCanvas(canvas, appearance);
    // Giving the canvas to the constructor installs the layout there and makes the canvas its
    // owner, so callers only add to the returned pointer.
    auto* row = new QHBoxLayout(&canvas);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(32);
    return row;
}

// The card as the inspector column holds it, in each of its states; the connect popover; the
// preview sheet over the sample pack, formatted and as Markdown.
class AgentContextGallery : public TaskSectionsTest {
protected:
    // Deferred deletions are carried out before the base takes down the model that the cards and
    // sheets were given.
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }

    static app::ThemedLabel* caption(const char* text, QWidget* parent)
    {
        auto* label = new app::ThemedLabel(QString::fromUtf8(text), Tokens::Palette::text3, parent);
        label->setFont(app::systemFont(11, QFont::DemiBold));
        return label;
    }

    // Takes the sample pack under another task id and token count. The assembly time is set four
    // minutes before the test's wall clock, so the age it shows does not depend on the day of the
    // run.
    ContextPack pack(std::int64_t taskId, std::int64_t estimated) const
    {
        ContextPack pack = SampleData::contextPack();
        pack.context.task.id = taskId;
        pack.context.estimatedTokens = estimated;
        pack.context.assembledAt = wall->now() - 4min;
        return pack;
    }
};

TEST_F(AgentContextGallery, CardStatesPopoverAndPreview)
{
    // Only tasks 1 and 2 get a pack, one below and one above the sample pack's budget. Tasks 3 and
    // 4 have none, which leaves their cards to the loading and failed states.
    model->store()->storeContextPack(pack(1, 5860), 1);
    model->store()->storeContextPack(pack(2, 9100), 2);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        auto* row = galleryRow(canvas, appearance);
        const struct {
            const char* title;
            std::int64_t taskId;
        } states[] = {{"Loading", 3}, {"Under budget", 1}, {"Over budget", 2}, {"Failed to load", 4}};
        for (const auto& state : states) {
            auto* column = new QVBoxLayout;
            column->setSpacing(12);
            column->addWidget(caption(state.title, &canvas));
            // The task id alone decides which state a card shows; the identifier and the update
            // time play no part in it. The canvas owns the card.
            auto* card = new app::AgentContextCard(*model, {state.taskId, "KV-" + std::to_string(state.taskId),
                                                            sectionsAt("2026-03-04T16:41:00Z")},
                                                   &canvas);
            card->setFixedWidth(260);
            column->addWidget(card);
            column->addStretch(1);
            row->addLayout(column);
        }
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        // The cards send their loads in this run, so there is a request for task 4 to fail
        // afterwards. The one for task 3 is left without an answer and keeps its card loading.
        run();
        transport->fail(HTTPMethod::get, "tasks/4/context", "no connection");
        settleGallery(*executor);
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("agent-context-"), QStringLiteral("card"), appearance);

        for (const bool sample : {false, true}) {
            app::ConnectAgentPopover popover("https://kestrove.example.com/", sample, executor);
            // The appearance is set before the size is adjusted and the window shown, so the first
            // drawing already uses it.
            app::forceAppearance(popover, appearance);
            popover.adjustSize();
            popover.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
            // Only the popover that is not a sample copies its command, which is the state its
            // picture is named after.
            if (!sample) popover.commandBox()->copy();
            // Heard as it opens as a dialog named by its title.
            const QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&popover);
            // Role and name are read from the accessible interface of the open popover, not from
            // its labels, so they cover what a screen reader gets.
            EXPECT_EQ(heard->role(), QAccessible::Dialog);
            EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Connect a coding agent"));
            settleGallery(*executor, 200);
            saveGalleryShot(popover.grab().toImage(), QStringLiteral("agent-context-"),
                            QString::fromUtf8(sample ? "connect-sample" : "connect-copied"), appearance);
            // Two more seconds pass on the executor while the popover still exists, so work that
            // it started with a shorter delay comes due before it is destroyed.
            executor->advance(2s);
        }

        // Each entry picks the view and the scroll position. The formatted text is taken twice,
        // from its top and from its end.
        const struct {
            const char* name;
            bool markdown;
            bool end;
        } previews[] = {{"preview-formatted", false, false}, {"preview-formatted-end", false, true},
                        {"preview-markdown", true, false}};
        for (const auto& preview : previews) {
            app::ContextPreviewSheet sheet(*model, 1, "KV-17");
            app::forceAppearance(sheet, appearance);
            // Segment 1 is the Markdown view. The click comes before the sheet is shown, so it
            // opens in that view and no change is under way in the picture.
            if (preview.markdown) sheet.picker()->segment(1)->click();
            sheet.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            settleGallery(*executor, 100);
            if (preview.end) {
                // The scroll bar's maximum is only right once the content has been laid out, so
                // this comes after the sheet has settled. The second settling lets the scrolled
                // view be drawn.
                auto* scroll = sheet.findChild<QScrollArea*>(QStringLiteral("previewScroll"));
                ASSERT_NE(scroll, nullptr);
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                settleGallery(*executor, 50);
            }
            saveGalleryShot(sheet.grab().toImage(), QStringLiteral("agent-context-"), QString::fromUtf8(preview.name),
                            appearance);
        }
        // Nothing is stored for task 3, so this sheet shows how it waits for its pack.
        app::ContextPreviewSheet waiting(*model, 3, "KV-3");
        app::forceAppearance(waiting, appearance);
        waiting.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&waiting));
        settleGallery(*executor, 100);
        saveGalleryShot(waiting.grab().toImage(), QStringLiteral("agent-context-"), QStringLiteral("preview-waiting"),
                        appearance);

        // The pack arrives while the sheet is open, then the sheet switches to its Markdown source.
        const std::int64_t arriving = appearance == Appearance::light ? 5 : 6;
        // The light pass uses task 5 and the dark one task 6. With one id for both, the dark sheet
        // would find the pack of the light pass and open filled, and nothing would arrive while it
        // is open.
        app::ContextPreviewSheet opened(*model, arriving, "KV-" + std::to_string(arriving));
        app::forceAppearance(opened, appearance);
        opened.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
        settleGallery(*executor, 100);
        // The pack goes straight into the store, so the open sheet has to notice the change there
        // without being opened again.
        model->store()->storeContextPack(pack(arriving, 5860), arriving);
        settleGallery(*executor, 100);
        saveGalleryShot(opened.grab().toImage(), QStringLiteral("agent-context-"), QStringLiteral("preview-arrived"),
                        appearance);
        // No picture follows. The switch to the source is only run on a sheet whose pack came in
        // late, in both appearances.
        opened.picker()->segment(1)->click();
        settleGallery(*executor, 100);
    }
}

// The inspector of a sample Task, scrolled to its Agent context section.
class AgentContextInspectorGallery : public SampleGalleryTest {};

TEST_F(AgentContextInspectorGallery, TheSampleTaskInspectorEndsWithTheCard)
{
    start(model->store()->loadTask(17));
    run();
    // Stops here if the load brought nothing, because at(17) below throws for a missing key.
    ASSERT_TRUE(model->store()->taskDetails().contains(17));
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const TaskDetail task = model->store()->taskDetails().at(17);
        // The pointer is null when the store has no Project for this Task; the inspector then gets
        // an empty optional, and otherwise a copy.
        const ProjectDetail* project = model->store()->projectDetail(task);
        app::TaskInspector inspector(*model, task, project ? std::optional(*project) : std::nullopt);
        app::forceAppearance(inspector, appearance);
        inspector.resize(300, 640);
        inspector.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
        settle();
        // The range is read after settling, since the sections above the card decide how far the
        // column scrolls. The card sits at the end, so the maximum brings it into view.
        auto* bar = inspector.scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle(100);
        saveGalleryShot(inspector.grab().toImage(), QStringLiteral("agent-context-"), QStringLiteral("inspector"),
                        appearance);
    }
}

// A Project's agent apps for a lead and for a member, folded and unfolded.
class AgentAppsCardGallery : public TaskSectionsTest {
protected:
    // Cards added to the canvas may leave deferred deletions behind, which are finished before the
    // model goes.
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }
};

// Stays suspended for an hour, so a flipped switch is still waiting for its action when the
// picture is taken.
Task<void> galleryNeverSwitches(ProjectAgentApp, bool)
{
    co_await sleepFor(std::chrono::hours(1));
}

// Dates are set back from the given time, so the ages on the rows are the same on each run.
// Between them the apps cover one with a long history, one recorded once, one without a record and
// two dormant ones.
std::vector<ProjectAgentApp> galleryApps(platform::Instant now)
{
    const auto app = [](const char* key, const char* name, AgentAppIcon icon, bool enabled, bool dormant) {
        ProjectAgentApp made;
        made.key = key;
        made.name = name;
        made.icon = icon;
        made.enabled = enabled;
        made.dormant = dormant;
        return made;
    };
    auto figma = app("figma", "Figma", AgentAppIcon::figma, true, false);
    figma.firstRecordedAt = now - std::chrono::hours(24 * 40);
    figma.lastRecordedAt = now - std::chrono::hours(20);
    figma.lastTask = ProjectAgentApp::TaskRef{"KV-24", "Order the Backlog per person, newest first"};
    auto design = app("claude_design", "Claude Design", AgentAppIcon::claudeDesign, true, false);
    design.firstRecordedAt = now - std::chrono::hours(24 * 4);
    // First and last record are the same instant, four days back, which describes an app used a
    // single time.
    design.lastRecordedAt = design.firstRecordedAt;
    design.lastTask = ProjectAgentApp::TaskRef{"KV-17", "Let clients attach screenshots to requests"};
    // Has no dates and no Task, so its row shows the text for an app that has not been used.
    auto builder = app("app_builder", "App Builder", AgentAppIcon::app, true, false);
    auto paper = app("paper", "Paper", AgentAppIcon::paper, false, true);
    paper.lastRecordedAt = now - std::chrono::hours(24 * 30);
    auto sketch = app("sketch", "Sketch", AgentAppIcon::unknown, true, true);
    sketch.firstRecordedAt = now - std::chrono::hours(24 * 60);
    sketch.lastRecordedAt = now - std::chrono::hours(24 * 21);
    // The dormant paper and sketch stand between and after the apps in use, so the card has to
    // sort them into the fold itself.
    return {figma, paper, design, builder, sketch};
}

TEST_F(AgentAppsCardGallery, LeadAndMemberFoldedAndUnfolded)
{
    const auto now = wall->now();
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        auto* row = galleryRow(canvas, appearance);
        // Adds one card as a column of the row. Unfolding and flipping go through the card's own
        // methods, and the flip to off starts the action that stays suspended.
        const auto add = [&](bool lead, bool unfold, bool switching) {
            auto* card = new app::AgentAppsCard(galleryApps(now), lead, galleryNeverSwitches, now, executor, &canvas);
            card->setFixedWidth(400);
            if (unfold) card->toggleDormant();
            if (switching) card->flip("claude_design", false);
            auto* column = new QVBoxLayout;
            column->addWidget(card);
            column->addStretch(1);
            row->addLayout(column);
        };
        // From left to right: a lead's folded card, a lead's unfolded card with claude_design
        // waiting for its action, and a member's folded card.
        add(true, false, false);
        add(true, true, true);
        add(false, false, false);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        settleGallery(*executor);
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("agent-apps-"), QStringLiteral("card"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
