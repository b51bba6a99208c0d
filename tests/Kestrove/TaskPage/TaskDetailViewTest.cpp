#include "Kestrove/TaskPage/TaskDetailView.h"

#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/History/TaskSign.h"
#include "Kestrove/TaskPage/BlockersSection.h"
#include "Kestrove/TaskPage/ChecklistSection.h"
#include "Kestrove/TaskPage/CriteriaSection.h"
#include "Kestrove/TaskPage/FoldedPlanLine.h"
#include "Kestrove/TaskPage/PrerequisitesSection.h"
#include "Kestrove/TaskPage/SubtasksSection.h"
#include "Kestrove/Inspector/TaskImagesSection.h"
#include "Kestrove/TaskPage/HumanUpdateComposer.h"
#include "Kestrove/TaskPage/NextStepBar.h"
#include "Kestrove/TaskPage/TaskEditor.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Kestrove/TaskPage/AIAdjustmentNote.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QScrollArea>
#include <QScrollBar>

namespace kestrove::test {
namespace {

// The step bar's push is the step's change itself, and the Blockers' cards drop in and slide away
// whatever the setting: both keep their travel under Reduce Motion, so the watch's finding that they
// move while they fade is known there; nothing else is. A picture of what goes that rides with its
// line as it glides is no travel: the watch judges it where its line is drawn.
std::vector<std::string> besideKeptTravels(std::vector<std::string> found, bool reduced)
{
    if (reduced)
        std::erase_if(found, [](const std::string& finding) {
            return finding.starts_with("travels ") && (finding.find("NextStepBar::Face (") != std::string::npos ||
                                                       finding.find("BlockerCard#blockerCard (") != std::string::npos);
        });
    return found;
}

using app::TaskPageDisplay;
using namespace std::chrono_literals;

std::vector<std::string> pageToastTexts(const app::AppModel& model)
{
    std::vector<std::string> texts;
    for (const auto& toast : model.toasts()) texts.push_back(toast.message);
    return texts;
}

void raiseBlocker(TaskDetail& task)
{
    Blocker raised;
    raised.id = 88101;
    raised.description = "Waiting for the vendor's keys";
    raised.raisedBy.id = 3;
    raised.raisedBy.name = "Ada Lane";
    raised.raisedBy.initials = "AL";
    raised.raisedAt = task.updatedAt;
    task.blockers.push_back(raised);
}

Dependency& unmetDependency(TaskDetail& task)
{
    const auto unmet = std::find_if(task.dependencies.begin(), task.dependencies.end(),
                                    [](const Dependency& dependency) { return !dependency.satisfied; });
    EXPECT_NE(unmet, task.dependencies.end());
    return *unmet;
}

// The sample workspace, with pages shown off-screen.
class TaskDetailViewTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void SetUp() override
    {
        AppModelTest::SetUp();
        start(model->enterSampleData(false));
        run();
        ASSERT_TRUE(model->store());
    }

    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    std::unique_ptr<app::TaskDetailView> showPage(std::int64_t taskId)
    {
        auto page = std::make_unique<app::TaskDetailView>(*model, taskId);
        page->resize(1100, 800);
        page->show();
        return page;
    }

    // The page, tall enough to show it whole, once its viewer has been given the right to edit the
    // Task and that change has played out.
    std::unique_ptr<app::TaskDetailView> showEditablePage(std::int64_t taskId)
    {
        auto page = showPage(taskId);
        page->resize(1240, 2600);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        run();
        if (!page->detail()) return page;
        TaskDetail editable = *page->detail();
        editable.permissions.canEdit = true;
        model->store()->storeServerTask(editable);
        watchChange(*page, *executor, [] {});
        return page;
    }

    // Moves the page's Task to another stage, which the sample server refuses; none when there is none.
    std::optional<Stage> refuseAMove(app::TaskDetailView& page)
    {
        const auto other = anotherStage(page);
        if (other) {
            page.moveTo(*other);
            run();
        }
        return other;
    }

    // A stage of the page's Project other than its Task's.
    static std::optional<Stage> anotherStage(const app::TaskDetailView& page)
    {
        if (!page.project() || !page.detail()) return std::nullopt;
        for (const Stage& stage : page.project()->sortedStages())
            if (stage.id != page.detail()->stage.id) return stage;
        return std::nullopt;
    }

    // Lets what the page still plays come to rest, a frame at a time on the test's clock.
    void settleMotions(app::TaskDetailView& page)
    {
        for (int settling = 0; settling < 3; ++settling) {
            run();
            stepMotions(page, 1);
            QApplication::processEvents();
        }
    }

    // The sample Project with its board lists.
    void loadSampleProject()
    {
        start(model->store()->loadProject(1));
        run();
        ASSERT_TRUE(model->store()->projectDetails().contains(1));
    }
};

TEST_F(TaskDetailViewTest, LoadsTheTaskAndLaysOutItsPage)
{
    loadSampleProject();
    auto page = showPage(17);
    run();
    ASSERT_EQ(page->display(), TaskPageDisplay::loaded);
    EXPECT_EQ(page->state().loadedId, std::optional<std::int64_t>(17));
    ASSERT_NE(page->sign(), nullptr);
    EXPECT_EQ(page->sign()->content().title, page->detail()->title);
    EXPECT_TRUE(page->scrollArea()->isVisibleTo(page.get()));
    EXPECT_FALSE(page->spinner()->isVisibleTo(page.get()));
    EXPECT_EQ(page->pageTitle().toStdString(), "KV-17 \u2014 " + page->detail()->title);
    EXPECT_LE(page->pageColumn()->width(), app::TaskDetailView::columnWidth);
    // The arrival has started once the page showed its Task.
    EXPECT_EQ(page->state().arrived, std::optional<std::int64_t>(17));

    QToolBar toolbar;
    page->addPageActions(toolbar);
    EXPECT_TRUE(page->stageButton()->isVisibleTo(&toolbar));
    EXPECT_TRUE(page->editButton()->isEnabled());
    // Both buttons that open a menu are heard as menu buttons, not as buttons that act at once.
    for (QAbstractButton* opener : {page->stageButton(), page->moreButton()})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(opener)->role(), QAccessible::ButtonMenu)
            << opener->objectName().toStdString();
    // Sample data offers no deletion.
    EXPECT_FALSE(page->moreButton()->isVisibleTo(&toolbar));
}

// The inspector stands beside the page, on its trailing side: a screen reader reads the page first
// and Tab goes through the page before it reaches the inspector.
TEST_F(TaskDetailViewTest, ThePageIsReadAndReachedBeforeTheInspectorBesideIt)
{
    loadSampleProject();
    auto page = showPage(17);
    run();
    ASSERT_EQ(page->display(), TaskPageDisplay::loaded);
    ASSERT_TRUE(page->inspectorShown());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(page.get());
    std::vector<QObject*> read;
    for (int index = 0; index < face->childCount(); ++index)
        if (QAccessibleInterface* child = face->child(index); child && !child->state().invisible)
            read.push_back(child->object());
    const auto at = [&read](QObject* view) { return std::find(read.begin(), read.end(), view) - read.begin(); };
    ASSERT_LT(at(page->inspectorColumn()), static_cast<std::ptrdiff_t>(read.size()));
    EXPECT_LT(at(page->scrollArea()), at(page->inspectorColumn()));

    std::vector<QWidget*> stops;
    int hops = 0;
    for (QWidget* next = page->nextInFocusChain(); next && next != page.get() && ++hops < 20000; next = next->nextInFocusChain())
        if (page->isAncestorOf(next) && next->isVisible() && next->isEnabled() && next->focusPolicy() & Qt::TabFocus)
            stops.push_back(next);
    const auto firstInInspector = std::find_if(stops.begin(), stops.end(), [&](QWidget* stop) {
        return page->inspectorColumn()->isAncestorOf(stop);
    });
    ASSERT_NE(firstInInspector, stops.end());
    EXPECT_TRUE(std::none_of(firstInInspector, stops.end(), [&](QWidget* stop) {
        return page->scrollArea()->isAncestorOf(stop);
    })) << "no stop of the page comes after the inspector's first";
    // Within the page, the Brief with its images stands first and is read before the Work History
    // made before it.
    QWidget* images = page->findChild<app::TaskImagesSection*>();
    QWidget* history = page->findChild<QWidget*>(QStringLiteral("workHistoryBlock"));
    ASSERT_TRUE(history && images && images->parentWidget()->isAncestorOf(history));
    // The history stands in the plan's last block, under the discussion.
    while (history->parentWidget() != images->parentWidget()) history = history->parentWidget();
    ASSERT_LT(images->y(), history->y());
    QAccessibleInterface* plan = QAccessible::queryAccessibleInterface(images->parentWidget());
    std::vector<QObject*> planRead;
    for (int index = 0; index < plan->childCount(); ++index)
        if (QAccessibleInterface* child = plan->child(index)) planRead.push_back(child->object());
    const auto inPlan = [&planRead](QObject* view) { return std::find(planRead.begin(), planRead.end(), view) - planRead.begin(); };
    EXPECT_LT(inPlan(images), inPlan(history));
}

TEST_F(TaskDetailViewTest, TheScrolledColumnsHintFollowsItsWidthAndWhatItHolds)
{
    loadSampleProject();
    auto page = showPage(17);
    run();
    ASSERT_EQ(page->display(), TaskPageDisplay::loaded);
    QWidget* centring = page->scrollArea()->widget();
    ASSERT_NE(centring, nullptr);
    const auto settled = [&] {
        for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents();
        return centring->sizeHint().height();
    };
    const auto measured = [&] { return centring->heightForWidth(centring->width()); };
    const int wide = settled();
    EXPECT_GT(wide, 0);
    EXPECT_EQ(wide, measured());

    std::string words;
    for (int word = 0; word < 160; ++word) words += "wrapping words ";
    model->store()->editTaskDetails([&](auto& details) { details.at(17).description = words; });
    run();
    const int longer = settled();
    EXPECT_GT(longer, wide) << "a longer description makes the column taller";
    EXPECT_EQ(longer, measured());

    page->resize(560, 800);
    const int narrow = settled();
    EXPECT_GT(narrow, longer) << "the narrower column wraps the text on more lines";
    EXPECT_EQ(narrow, measured());
}

// In a page just tall enough for its Task, a description that grows past the view brings the scroll
// bar and the first one back takes it away: the column and its Brief keep their places and widths in
// every frame, the bar lying over the page's trailing margin, and with nothing to scroll the column
// stands as far from either side.
TEST_F(TaskDetailViewTest, AScrollBarThatComesOrGoesWithTheBriefLeavesTheColumnInPlace)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    loadSampleProject();
    auto page = showPage(17);
    run();
    ASSERT_EQ(page->display(), TaskPageDisplay::loaded);
    QScrollArea* scroll = page->scrollArea();
    const auto settle = [&] {
        for (int turn = 0; turn < 3; ++turn) {
            run();
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            stepMotions(*page, 1);
            QApplication::processEvents();
        }
    };
    settle();
    const auto first = page->detail()->description;
    // Twenty points to spare with the first description.
    const int chrome = page->height() - scroll->height();
    page->resize(page->width(), scroll->widget()->heightForWidth(scroll->viewport()->width()) + 20 + chrome);
    settle();
    ASSERT_FALSE(scroll->verticalScrollBar()->isVisible()) << "twenty points to spare";
    std::string longer;
    for (int word = 0; word < 40; ++word) longer += "wrapping words ";
    const struct {
        const char* what;
        std::optional<std::string> description;
        bool scrolls;
    } changes[] = {{"a longer description", longer, true}, {"the first one back", first, false}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const QWidget* brief = page->briefBlock();
        const auto across = [](const QWidget& view) {
            const QRect drawn = drawnPart(view).drawn;
            return std::pair(drawn.left(), drawn.width());
        };
        const auto column = across(*page->pageColumn());
        const auto briefStood = across(*brief);
        int frame = 0;
        const auto findings = watchChange(*page, *executor, [&] {
            model->store()->editTaskDetails([&](auto& details) { details.at(17).description = change.description; });
            run();
        }, [&] {
            EXPECT_EQ(across(*page->pageColumn()), column) << "frame " << frame;
            EXPECT_EQ(across(*brief), briefStood) << "frame " << frame;
            ++frame;
        });
        EXPECT_EQ(findings, std::vector<std::string>{});
        settle();
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), change.scrolls);
        const QRect inPane(brief->mapTo(scroll, QPoint(0, 0)), brief->size());
        if (!change.scrolls) EXPECT_EQ(inPane.left(), scroll->width() - 1 - inPane.right()) << "even margins";
    }
}

TEST_F(TaskDetailViewTest, AListedTaskThatNeverLoadsEndsInTheSampleNotice)
{
    loadSampleProject();
    const auto& listed = model->store()->taskLists().at(1);
    std::int64_t missing = 0;
    for (const auto& task : listed)
        if (task.id != 17 && task.id != 24 && task.id != 59 && task.id != 64 && task.id != 18) missing = task.id;
    ASSERT_NE(missing, 0);
    model->setUnavailableTaskId(std::nullopt);
    auto page = showPage(missing);
    QToolBar toolbar;
    page->addPageActions(toolbar);
    const auto inspectorOffered = [&] {
        for (QAction* action : toolbar.actions())
            if (toolbar.widgetForAction(action) == page->inspectorButton())
                return action->isVisible() && !toolbar.isHidden();
        return false;
    };
    EXPECT_EQ(page->display(), TaskPageDisplay::preview);
    EXPECT_TRUE(page->previewScroll()->isVisibleTo(page.get()));
    EXPECT_FALSE(page->spinner()->isVisibleTo(page.get()));
    EXPECT_TRUE(inspectorOffered()) << "the preview's toolbar holds the inspector alone";
    run();
    ASSERT_EQ(page->display(), TaskPageDisplay::unavailable);
    // The notice has no toolbar, so no button flips the inspector while its menu command is off.
    EXPECT_FALSE(inspectorOffered());
    auto* notice = dynamic_cast<app::EmptyState*>(page->unavailableNotice());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->messageLabel()->text().toStdString(), "The sample data includes only a few Tasks in full.");
    EXPECT_EQ(model->unavailableTaskId(), std::optional<std::int64_t>(missing));
    EXPECT_FALSE(page->inspectorShown());
    EXPECT_TRUE(model->isInspectorPresented());
    page->hide();
    EXPECT_EQ(model->unavailableTaskId(), std::nullopt);
}

// The loaded page and the preview that stood in for it cross-fade: the preview still shows, fading
// where it stood, as the page fades in, where the ground showed between them.
TEST_F(TaskDetailViewTest, ThePreviewFadesWhereItStoodAsTheLoadedPageFadesIn)
{
    loadSampleProject();
    ASSERT_FALSE(model->store()->taskDetails().contains(17));
    auto page = showPage(17);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    ASSERT_EQ(page->display(), TaskPageDisplay::preview);
    // The preview in, its load not yet answered.
    stepMotions(*page, 1);
    QApplication::processEvents();
    std::vector<double> preview;
    const auto found = watchChange(*page, *executor, [&] { run(); }, [&] {
        const QWidget* picture = leavingPicture(*page);
        preview.push_back(picture ? app::motionLookOf(*picture).opacity : 0);
    });
    EXPECT_EQ(found, std::vector<std::string>());
    ASSERT_EQ(page->display(), TaskPageDisplay::loaded);
    ASSERT_GE(preview.size(), 4u);
    EXPECT_GT(preview[1], 0.9) << "shown as the page starts to come";
    EXPECT_GT(preview[1], preview[2]);
    EXPECT_EQ(preview.back(), 0) << "gone once the page is in";
}

// A preview long enough to scroll and the loaded page that takes its place stand at one width: both
// lay the bar over the column's margin, where the preview's bar took its width off the column and
// the page coming in widened it by as much in one frame.
TEST_F(TaskDetailViewTest, ThePreviewAndTheLoadedPageThatScrollStandAtOneWidth)
{
    loadSampleProject();
    auto page = showPage(17);
    page->resize(1100, 300);
    ASSERT_EQ(page->display(), TaskPageDisplay::preview);
    const auto settle = [&] {
        for (int turn = 0; turn < 3; ++turn) {
            stepMotions(*page, 1);
            QApplication::processEvents();
        }
    };
    settle();
    ASSERT_TRUE(page->previewScroll()->verticalScrollBar()->isVisible()) << "the preview scrolls";
    const auto across = [&page](const QWidget& view) {
        return std::pair(view.mapTo(page.get(), QPoint(0, 0)).x(), view.width());
    };
    const QWidget* centring = page->previewScroll()->widget();
    const auto held = centring->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(held.size(), 1);
    const auto preview = across(*held.front());
    run();
    settle();
    ASSERT_EQ(page->display(), TaskPageDisplay::loaded);
    ASSERT_TRUE(page->scrollArea()->verticalScrollBar()->isVisible()) << "the page scrolls";
    EXPECT_EQ(across(*page->pageColumn()), preview);
}

// The keyboard on the preview goes on to the page as its Task arrives, to its first control, marked
// as the keyboard brought it: Qt threw it on as the preview hid, to whatever followed in the window
// (the workspace's toolbar or sidebar), which a screen reader heard as a landing of its own.
TEST_F(TaskDetailViewTest, TheKeyboardOnThePreviewGoesOnToThePageAsItsTaskArrives)
{
    loadSampleProject();
    ASSERT_FALSE(model->store()->taskDetails().contains(17));
    auto page = showPage(17);
    ASSERT_EQ(page->display(), TaskPageDisplay::preview);
    ASSERT_TRUE(keyboardTo(*page->previewScroll()));
    // Reached by Tab, where the window gave it the focus as it became active.
    page->previewScroll()->clearFocus();
    page->previewScroll()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> landed;
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
        if (now) landed.push_back(now);
    });
    run();
    QApplication::processEvents();
    QObject::disconnect(watch);
    ASSERT_EQ(page->display(), TaskPageDisplay::loaded);
    QWidget* first = app::firstControlIn(*page->scrollArea());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(landed, std::vector<QWidget*>{first});
    stepMotions(*page, 30);
    EXPECT_TRUE(drawsFocusMark(*first));
    page.reset();
    // The way the keyboard came is the application's: it does not carry into the next test.
    app::focusCameWithScreen();
}

// The keyboard on the page, or on the preview standing in for it, stays on the page as the Task
// turns out not to be had: it rests on the notice, heard as what came. Qt threw it on as the
// preview or the page hid, out of the page to whatever followed it in the window, which a screen
// reader read as a landing of its own with no word of the notice.
TEST_F(TaskDetailViewTest, TheKeyboardOnThePageRestsOnTheNoticeAsTheTaskIsNotHad)
{
    loadSampleProject();
    const auto& listed = model->store()->taskLists().at(1);
    // The sample data holds only these Tasks in full.
    const auto notLoaded = std::find_if(listed.rbegin(), listed.rend(), [](const TaskSummary& task) {
        return task.id != 17 && task.id != 24 && task.id != 59 && task.id != 64 && task.id != 18;
    });
    ASSERT_NE(notLoaded, listed.rend());
    const struct {
        const char* name;
        std::int64_t taskId;
        TaskPageDisplay before;
    } cases[] = {{"from the preview", notLoaded->id, TaskPageDisplay::preview},
                 {"from the loaded page", 17, TaskPageDisplay::loaded}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* page = new app::TaskDetailView(*model, c.taskId, &window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(page, 1);
        // What follows the page in the window, where Qt would throw the keyboard.
        column->addWidget(new QLineEdit(&window));
        window.resize(1100, 800);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (c.before == TaskPageDisplay::loaded) run();
        ASSERT_EQ(page->display(), c.before);
        QWidget* on = c.before == TaskPageDisplay::loaded ? app::firstControlIn(*page->scrollArea())
                                                          : static_cast<QWidget*>(page->previewScroll());
        ASSERT_NE(on, nullptr);
        on->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> landed;
        const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            if (now) landed.push_back(now);
        });
        if (c.before == TaskPageDisplay::loaded)
            model->store()->removeTask(c.taskId, false);
        else
            run();
        QApplication::processEvents();
        QObject::disconnect(watch);
        ASSERT_EQ(page->display(), TaskPageDisplay::unavailable);
        auto* notice = dynamic_cast<app::EmptyState*>(page->unavailableNotice());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(landed, std::vector<QWidget*>{notice->titleLabel()});
        EXPECT_EQ(QApplication::focusWidget(), notice->titleLabel());
        // Nothing of the page's focus stays behind for the next case or test.
        QApplication::focusWidget()->clearFocus();
    }
    // The way the keyboard came is the application's: it does not carry into the next test.
    app::focusCameWithScreen();
}

TEST_F(TaskDetailViewTest, AnUnlistedTaskSpinsAndNeverClearsAnotherPagesRecord)
{
    model->setUnavailableTaskId(4242);
    auto page = showPage(17);
    EXPECT_EQ(page->display(), TaskPageDisplay::spinner);
    run();
    EXPECT_EQ(page->display(), TaskPageDisplay::loaded);
    page->hide();
    EXPECT_EQ(model->unavailableTaskId(), std::optional<std::int64_t>(4242));
}

TEST_F(TaskDetailViewTest, ARefusedSaveReopensTheEditorWithTheTypedText)
{
    auto page = showPage(17);
    run();
    ASSERT_EQ(page->display(), TaskPageDisplay::loaded);
    page->startEditing();
    run();
    auto* editor = page->editor();
    ASSERT_NE(editor, nullptr);
    editor->titleField()->lineEdit()->selectAll();
    QTest::keyClicks(editor->titleField()->lineEdit(), "A better title");
    const auto typed = editor->draft();
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    run();
    // The sample server refuses every change; the editor is back with what was typed.
    EXPECT_TRUE(page->state().editing);
    EXPECT_EQ(page->state().editDraft, std::optional<app::TaskEditorDraft>(typed));
    ASSERT_NE(page->editor(), nullptr);
    EXPECT_EQ(page->editor()->titleField()->text().toStdString(), "A better title");
    EXPECT_NE(page->detail()->title, "A better title");
    // A cancelled editor forgets the kept draft.
    page->editor()->reject();
    run();
    EXPECT_FALSE(page->state().editing);
    EXPECT_EQ(page->state().editDraft, std::nullopt);
}

TEST_F(TaskDetailViewTest, AMoveTheServerRefusesShowsAHeldNoticeOnThePage)
{
    loadSampleProject();
    auto page = showPage(17);
    run();
    const auto other = refuseAMove(*page);
    ASSERT_TRUE(other);
    ASSERT_TRUE(page->state().hold.has_value());
    EXPECT_EQ(page->state().hold->target.id, other->id);
    ASSERT_NE(page->holdCallout(), nullptr);
    EXPECT_EQ(page->holdCallout()->notice().id, page->state().hold->id);

    // An older notice's dismiss leaves the newer one; its own dismiss clears it.
    app::HoldNotice older = *page->state().hold;
    older.id = "older";
    page->dismissHold(older);
    EXPECT_TRUE(page->state().hold.has_value());
    page->dismissHold(*page->state().hold);
    EXPECT_FALSE(page->state().hold.has_value());
}

// The notice comes down from 6 points above while the bar below glides, on the page's motion: over
// 0.18 s, and under Reduce Motion on its short ease-in-out, the notice still coming down.
TEST_F(TaskDetailViewTest, AHeldNoticeMakesItsRoomWhileTheBarBelowGlidesDownAndGivesItBackAsItFades)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    loadSampleProject();
    auto page = showPage(17);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    run();
    // A notice the sample server's refusal gave, shown again once the page is at rest.
    ASSERT_TRUE(refuseAMove(*page));
    ASSERT_TRUE(page->state().hold.has_value());
    const app::HoldNotice notice = *page->state().hold;
    page->dismissHold(notice);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        settleMotions(*page);
        QWidget* bar = page->nextStepBar();
        ASSERT_NE(bar, nullptr);
        // Where the bar is drawn: its place and its glide.
        const auto drawnAt = [bar] { return bar->y() + app::motionLookOf(*bar).offset.y(); };
        const double stood = drawnAt();

        page->showHold(notice);
        ASSERT_NE(page->holdCallout(), nullptr);
        QWidget* slot = page->holdCallout()->parentWidget();
        QApplication::processEvents();
        const std::vector<int> pageMotion{reduced ? 120 : 180};
        EXPECT_EQ(lookChangeDurations(*slot), pageMotion);
        EXPECT_EQ(lookChangeDurations(*bar), pageMotion);
        stepMotions(*page, 0);
        EXPECT_NEAR(drawnAt(), stood, 0.5) << "it starts where it stood";
        stepMotions(*page, 0.5);
        EXPECT_LT(app::motionLookOf(*slot).offset.y(), 0) << "on its way down";
        EXPECT_GT(app::motionLookOf(*slot).offset.y(), -6);
        EXPECT_GT(drawnAt(), stood + 0.5) << "the bar glides down";
        stepMotions(*page, 1);
        QApplication::processEvents();
        const double below = drawnAt();
        EXPECT_GT(below, stood);

        page->dismissHold(notice);
        QApplication::processEvents();
        EXPECT_NE(leavingPicture(*page->pageColumn()), nullptr) << "the notice fades where it stood";
        stepMotions(*page, 0);
        EXPECT_NEAR(drawnAt(), below, 0.5);
        stepMotions(*page, 1);
        QApplication::processEvents();
        EXPECT_NEAR(drawnAt(), stood, 0.5);
    }
}

// A notice that takes the place of the one shown (the readiness approved after "Approve readiness")
// changes in the callout that stands: the old words fade where they stood as the new ones fade in,
// and the bar below glides to the callout's new height rather than jumping there.
TEST_F(TaskDetailViewTest, ANoticeThatReplacesTheShownOneFadesItsWordsOverAsTheBarBelowGlides)
{
    AnimationClock animations{*executor};
    loadSampleProject();
    auto page = showPage(17);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    run();
    ASSERT_TRUE(refuseAMove(*page));
    ASSERT_TRUE(page->state().hold.has_value());
    app::HoldNotice next = *page->state().hold;
    next.id = "approved";
    next.heading = "Readiness approved";
    next.title = "Nothing has started yet";
    next.detail = "KV-17 can now move to Doing when work begins. It stays where it is until then, and the "
                  "people who own it are told that it may start.";
    settleMotions(*page);
    QPointer<app::HoldCallout> callout = page->holdCallout();
    ASSERT_TRUE(callout);
    QWidget* bar = page->nextStepBar();
    ASSERT_NE(bar, nullptr);
    const auto drawnAt = [bar] { return bar->y() + app::motionLookOf(*bar).offset.y(); };
    const double stood = drawnAt();
    const int calloutStood = callout->height();

    page->showHold(next);
    QApplication::processEvents();
    ASSERT_EQ(page->holdCallout(), callout.data()) << "the callout stands";
    EXPECT_NE(leavingPicture(*callout), nullptr) << "the old words fade where they stood";
    stepMotions(*page, 0);
    EXPECT_NEAR(drawnAt(), stood, 0.5) << "the bar starts where it stood";
    stepMotions(*page, 0.5);
    EXPECT_GT(drawnAt(), stood + 0.5) << "on its way down";
    stepMotions(*page, 1);
    QApplication::processEvents();
    EXPECT_GT(callout->height(), calloutStood);
    EXPECT_NEAR(drawnAt(), stood + (callout->height() - calloutStood), 0.5);
}

TEST_F(TaskDetailViewTest, ANoticeThatReplacesAnotherOnThePageStillLeaves)
{
    loadSampleProject();
    auto page = showPage(17);
    run();
    const auto other = anotherStage(*page);
    ASSERT_TRUE(other);
    // Two refused moves: the second notice takes the first one's callout.
    const auto refuseTwice = [&] {
        page->moveTo(*other);
        run();
        ASSERT_TRUE(page->state().hold.has_value());
        const QPointer<app::HoldCallout> callout = page->holdCallout();
        const std::string firstId = page->state().hold->id;
        page->moveTo(*other);
        run();
        ASSERT_TRUE(page->state().hold.has_value());
        ASSERT_NE(page->state().hold->id, firstId);
        ASSERT_EQ(page->holdCallout(), callout.data());
    };
    refuseTwice();
    page->holdCallout()->dismissButton()->click();
    EXPECT_FALSE(page->state().hold.has_value());
    refuseTwice();
    advance(14s);
    EXPECT_FALSE(page->state().hold.has_value());
}

TEST_F(TaskDetailViewTest, TheBarsRefusedMoveLandsOnThePageAndTheUpdateComposerOpensUnderWorkHistory)
{
    loadSampleProject();
    auto page = showPage(17);
    run();
    ASSERT_NE(page->nextStepBar(), nullptr);
    auto* move = page->nextStepBar()->button(app::NextStepBar::Button::Role::move);
    ASSERT_NE(move, nullptr);
    move->click();
    run();
    // Sample data refuses every move: the notice stands on the page, not in a toast.
    ASSERT_TRUE(page->state().hold.has_value());
    EXPECT_NE(page->holdCallout(), nullptr);

    EXPECT_EQ(page->updateComposer(), nullptr);
    page->addUpdateButton()->click();
    run();
    ASSERT_NE(page->updateComposer(), nullptr);
    EXPECT_FALSE(page->addUpdateButton()->isVisible());
    page->updateComposer()->cancelButton()->click();
    run();
    EXPECT_FALSE(page->state().addingUpdate);
    EXPECT_TRUE(page->addUpdateButton()->isVisible());
}

// The update composer opens and closes its room under the Work History heading: the history below
// glides down and back up, starting from where it was drawn, and "Add update" fades out and in.
TEST_F(TaskDetailViewTest, TheUpdateComposersRoomOpensAndClosesAsTheHistoryBelowGlides)
{
    AnimationClock animations{*executor};
    loadSampleProject();
    auto page = showPage(17);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    run();
    stepMotions(*page, 1);
    QApplication::processEvents();
    auto* history = page->findChild<QWidget*>(QStringLiteral("taskWorkHistory"));
    ASSERT_NE(history, nullptr);
    // Where a person presses it: in view.
    page->scrollArea()->ensureWidgetVisible(page->addUpdateButton(), 0, 200);
    QApplication::processEvents();
    const auto drawnAt = [history] { return history->y() + app::motionLookOf(*history).offset.y(); };
    auto* header = dynamic_cast<app::SectionHeader*>(page->addUpdateButton()->parentWidget());
    ASSERT_NE(header, nullptr);
    const auto titleAt = [&] { return header->titleLabel()->mapTo(page.get(), QPoint(0, 0)).y(); };
    const int titleStood = titleAt();
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"opening", [&] { page->addUpdateButton()->click(); }},
        {"closing", [&] { page->updateComposer()->cancelButton()->click(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const double stood = drawnAt();
        step.change();
        run();
        QApplication::processEvents();
        const double placed = history->y();
        ASSERT_GT(std::abs(placed - stood), 40) << "the composer's room";
        if (page->addUpdateButton()->isVisible()) {
            EXPECT_LT(app::motionLookOf(*page->addUpdateButton()).opacity, 1) << "the button fades in";
        } else {
            // Its picture fades where the button stood.
            const QRect stoodAt(page->addUpdateButton()->mapTo(page.get(), QPoint(0, 0)),
                                page->addUpdateButton()->size());
            const auto pictures = page->findChildren<QWidget*>(QStringLiteral("leavingPicture"));
            EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [&](QWidget* picture) {
                return picture->isVisible() &&
                       QRect(picture->mapTo(page.get(), QPoint(0, 0)), picture->size()) == stoodAt;
            })) << "the button fades out";
        }
        std::vector<double> drawn{drawnAt()};
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            drawn.push_back(drawnAt());
            EXPECT_EQ(titleAt(), titleStood) << "the title stays, frame " << frame;
        }
        EXPECT_NEAR(drawn.front(), stood, 0.5) << "it starts where it stood";
        EXPECT_NEAR(drawn.back(), placed, 0.5);
        for (std::size_t i = 1; i < drawn.size(); ++i)
            EXPECT_LT(std::abs(drawn[i] - drawn[i - 1]), std::abs(placed - stood) / 2) << "frame " << i;
    }
    EXPECT_TRUE(page->addUpdateButton()->isVisible());
}

TEST_F(TaskDetailViewTest, AskingForCriteriaPutsTheCursorInTheCriteriaField)
{
    auto page = showPage(59);
    run();
    ASSERT_NE(page->criteriaSection(), nullptr);
    ASSERT_NE(page->criteriaSection()->field(), nullptr);
    QApplication::setActiveWindow(page.get());
    auto* bar = page->scrollArea()->verticalScrollBar();
    const int before = bar->value();
    page->focusCriteria();
    // It scrolls there on the page motion: nothing has moved until the motion runs.
    EXPECT_EQ(bar->value(), before);
    stepMotions(*page, 1);
    run();
    EXPECT_TRUE(page->state().criteriaFocused);
    EXPECT_TRUE(page->criteriaSection()->field()->hasFocus());
}

TEST_F(TaskDetailViewTest, PlanSectionsShowByTheTaskAndTheFoldedLineOpensAnEmptyOne)
{
    // The maintenance Task: open and resolved Blockers, subtasks, no Checklist, no prerequisites.
    auto page = showPage(64);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    run();
    QApplication::processEvents();
    ASSERT_EQ(page->display(), TaskPageDisplay::loaded);
    EXPECT_NE(page->blockersSection(), nullptr);
    EXPECT_EQ(page->checklistSection(), nullptr);
    EXPECT_NE(page->subtasksSection(), nullptr);
    EXPECT_EQ(page->prerequisitesSection(), nullptr);
    ASSERT_NE(page->foldedPlanLine(), nullptr);
    auto* prerequisite = page->foldedPlanLine()->button(app::FoldedPlanPart::prerequisite);
    ASSERT_NE(prerequisite, nullptr);
    {
        // The block's curve has no Reduce Motion form: under it the section fades in over 0.26 s
        // where it stands.
        app::ManualReduceMotion reduce(true, QApplication::instance());
        prerequisite->click();
        run();
    }
    ASSERT_NE(page->prerequisitesSection(), nullptr);
    EXPECT_EQ(lookChangeDurations(*page->prerequisitesSection()), std::vector<int>{260});
    EXPECT_EQ(app::motionLookOf(*page->prerequisitesSection()).offset, QPointF());
    EXPECT_EQ(page->foldedPlanLine()->button(app::FoldedPlanPart::prerequisite), nullptr);
    EXPECT_EQ(page->checklistSection(), nullptr);

    // Another Task keeps none of them open.
    page->setTaskId(18);
    run();
    EXPECT_EQ(page->prerequisitesSection(), nullptr);
    EXPECT_EQ(page->subtasksSection(), nullptr);
    EXPECT_EQ(page->blockersSection(), nullptr);
}

// A section opened from the folded line takes its room on the block's curve, the same under Reduce
// Motion: the sections below glide down and the line's buttons close up, none jumps, and the button
// that goes fades where its line is drawn.
TEST_F(TaskDetailViewTest, AnOpenedSectionsRoomOpensAsTheSectionsBelowGlide)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // The maintenance Task: subtasks under the folded line, no prerequisites.
        auto page = showPage(64);
        page->resize(1100, 2600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        run();
        watchChange(*page, *executor, [] {});
        auto* below = page->subtasksSection();
        ASSERT_NE(below, nullptr);
        ASSERT_NE(page->foldedPlanLine(), nullptr);
        auto* prerequisite = page->foldedPlanLine()->button(app::FoldedPlanPart::prerequisite);
        ASSERT_NE(prerequisite, nullptr);
        const QRect stood(prerequisite->mapTo(page.get(), QPoint()), prerequisite->size());
        auto* line = page->foldedPlanLine();
        const double lineStood = app::LayoutMotion::drawnAt(*line).y();
        std::vector<double> drawn;
        // How far below where it stood the button's picture is drawn, less how far its line has
        // glided, in each frame it is seen fading.
        std::vector<double> apart;
        const auto found = watchChange(
            *page, *executor, [&] { prerequisite->click(); },
            [&] {
                drawn.push_back(below->mapTo(page.get(), QPoint()).y() + app::motionLookOf(*below).offset.y());
                for (auto* picture : page->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                    if (picture->isVisible() && picture->size() == stood.size())
                        apart.push_back(app::LayoutMotion::drawnAt(*picture).y() - stood.y() -
                                        (app::LayoutMotion::drawnAt(*line).y() - lineStood));
            },
            reduced);
        ASSERT_FALSE(apart.empty()) << "the button fades out";
        // It fades where its line is drawn, riding with it as it glides down.
        EXPECT_TRUE(std::all_of(apart.begin(), apart.end(), [](double off) { return std::abs(off) <= 1; }))
            << ::testing::PrintToString(apart);
        EXPECT_EQ(found, std::vector<std::string>());
        ASSERT_NE(page->prerequisitesSection(), nullptr);
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_GT(drawn.back() - drawn.front(), 40) << "the room the section takes";
        EXPECT_TRUE(glidesAlong(drawn));
    }
}

// A step whose words take another height comes with the bar's height on its push's curve, the same
// under Reduce Motion: the plan below glides, where it took the new place at once.
TEST_F(TaskDetailViewTest, TheBarTakesANewStepsHeightAsThePlanBelowGlides)
{
    loadSampleProject();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto page = showPage(17);
        page->resize(1240, 900);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        run();
        watchChange(*page, *executor, [] {});
        ASSERT_NE(page->project(), nullptr);
        ASSERT_NE(page->nextStepBar(), nullptr);
        TaskDetail done = *page->detail();
        done.stage = page->project()->sortedStages().back();
        const int tall = page->nextStepBar()->height();
        QWidget* plan = page->findChild<QWidget*>(QStringLiteral("planBlock"));
        ASSERT_NE(plan, nullptr);
        std::vector<double> drawn;
        const auto found = watchChange(
            *page, *executor, [&] { model->store()->storeServerTask(done); },
            [&] { drawn.push_back(plan->mapTo(page.get(), QPoint()).y() + app::motionLookOf(*plan).offset.y()); },
            reduced);
        EXPECT_EQ(besideKeptTravels(found, reduced), std::vector<std::string>());
        ASSERT_NE(page->nextStepBar()->height(), tall) << "a step of another height";
        EXPECT_TRUE(glidesAlong(drawn));
    }
}

// A section's list that changes with the Task's record takes its room on the page as it does
// alone: its rows glide, and what follows them, in the section and below it, with them.
// New words of the Brief (a description saved from the editor, or sent by another) take their
// height on the Brief's curve: the description grows or shrinks with what follows gliding, instead
// of all below it jumping; under Reduce Motion nothing seen moves while it does.
TEST_F(TaskDetailViewTest, NewWordsOfTheBriefTakeTheirHeightAsWhatFollowsGlides)
{
    loadSampleProject();
    const std::string longer = "The board shows every Task an agent picks up, with its step and the time in stage, "
                               "and the lobby's screen takes the same flaps a minute later, so that guests see the "
                               "work move without a word of it being private.";
    for (const bool grows : {true, false})
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(grows ? "longer" : "shorter") + (reduced ? ", under Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            auto page = showPage(17);
            page->resize(1240, 2600);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
            run();
            ASSERT_NE(page->detail(), nullptr);
            TaskDetail before = *page->detail();
            before.description = grows ? std::string("Short.") : longer;
            model->store()->storeServerTask(before);
            watchChange(*page, *executor, [] {});
            TaskDetail edited = before;
            edited.description = grows ? longer : std::string("Short.");
            const auto* history = page->findChild<QWidget*>(QStringLiteral("workHistoryBlock"));
            ASSERT_NE(history, nullptr);
            std::vector<double> path;
            const auto found = watchChange(
                *page, *executor, [&] { model->store()->storeServerTask(edited); },
                [&] { path.push_back(app::LayoutMotion::drawnAt(*history).y()); }, reduced);
            EXPECT_EQ(besideKeptTravels(found, reduced), std::vector<std::string>{});
            EXPECT_GT(std::abs(path.back() - path.front()), 20) << ::testing::PrintToString(path);
            if (!reduced) EXPECT_TRUE(glidesAlong(path)) << ::testing::PrintToString(path);
        }
}

// The last image gone, the Brief's header takes the add menu, a little taller than its title: the
// header grows on the change's curve and what follows it in the Brief glides, never jumping.
TEST_F(TaskDetailViewTest, TheBriefsHeaderTakesTheAddMenuAsWhatFollowsGlides)
{
    loadSampleProject();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto page = showPage(17);
        page->resize(1240, 2600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        run();
        ASSERT_NE(page->detail(), nullptr);
        TaskDetail before = *page->detail();
        before.permissions.canEdit = true;
        before.permissions.canRevise = true;
        before.designPreview.reset();
        TaskImage image;
        image.id = 9101;
        image.filename = "lobby.png";
        image.contentType = "image/png";
        before.images = std::vector<TaskImage>{image};
        AIAdjustment adjustment;
        adjustment.adjustedAt = at("2026-03-03T10:00:00Z");
        adjustment.originalTitle = "lobby board";
        adjustment.originalDescription = "make the lobby show the board";
        adjustment.canRestore = true;
        before.aiAdjustment = adjustment;
        model->store()->storeServerTask(before);
        watchChange(*page, *executor, [] {});
        ASSERT_EQ(page->imagesSection()->briefAddMenu(), nullptr);
        TaskDetail bare = before;
        bare.images = std::vector<TaskImage>{};
        app::SectionHeader* header = nullptr;
        for (auto* child : page->briefBlock()->findChildren<QWidget*>())
            if ((header = dynamic_cast<app::SectionHeader*>(child))) break;
        const auto* note = page->briefBlock()->findChild<app::AIAdjustmentNote*>();
        ASSERT_TRUE(header && note);
        std::vector<double> tall, below;
        const auto found = watchChange(
            *page, *executor, [&] { model->store()->storeServerTask(bare); },
            [&] {
                tall.push_back(header->height());
                below.push_back(app::LayoutMotion::drawnAt(*note).y());
            },
            reduced);
        EXPECT_EQ(besideKeptTravels(found, reduced), std::vector<std::string>{});
        ASSERT_NE(page->imagesSection()->briefAddMenu(), nullptr);
        ASSERT_GE(below.size(), 2U);
        EXPECT_GT(tall.back(), tall.front()) << "the menu is taller than the title";
        EXPECT_EQ(below.back() - below.front(), tall.back() - tall.front());
        if (!reduced) {
            EXPECT_TRUE(glidesAlong(below)) << ::testing::PrintToString(below);
            EXPECT_TRUE(glidesAlong(tall)) << ::testing::PrintToString(tall);
        }
        page.reset();
    }
}

TEST_F(TaskDetailViewTest, ASectionsListChangesGlideOnThePage)
{
    loadSampleProject();
    const struct {
        const char* name;
        std::int64_t taskId;
        std::function<void(TaskDetail&)> edit;
    } edits[] = {
        {"a step added", 17,
         [](TaskDetail& task) {
             ChecklistStep step;
             step.id = 88001;
             step.title = "Agents show their sign";
             step.position = 99;
             task.checklistSteps.push_back(step);
         }},
        {"a step removed", 17, [](TaskDetail& task) { task.checklistSteps.erase(task.checklistSteps.begin()); }},
        {"the criteria cleared in the editor", 17, [](TaskDetail& task) { task.acceptanceCriteria.reset(); }},
        {"a Blocker resolved", 64,
         [](TaskDetail& task) {
             const auto open = std::find_if(task.blockers.begin(), task.blockers.end(),
                                            [](const Blocker& blocker) { return blocker.isOpen(); });
             ASSERT_NE(open, task.blockers.end());
             open->resolvedAt = task.updatedAt;
         }},
        {"a Blocker raised beside an open one", 64, raiseBlocker},
        {"a first open Blocker raised, the folded line's words changing with it", 59, raiseBlocker},
        {"a prerequisite done", 59,
         [](TaskDetail& task) {
             Dependency& waiting = unmetDependency(task);
             waiting.satisfied = true;
             waiting.prerequisite.stage.name = "Done";
             waiting.prerequisite.stage.category = StageCategory::complete;
         }},
        {"a question edited, a line longer and marked edited", 17,
         [](TaskDetail& task) {
             ASSERT_TRUE(task.questions && !task.questions->empty());
             TaskQuestion& question = task.questions->front();
             question.body += " And a longer tail of words that takes the body onto another line of its row, surely, "
                              "at this width or so.";
             question.editedAt = task.updatedAt;
         }},
        {"a prerequisite overridden", 59,
         [](TaskDetail& task) {
             Dependency& waiting = unmetDependency(task);
             waiting.satisfied = true;
             waiting.overridden = true;
             Person by;
             by.id = 3;
             by.name = "Ada Lane";
             by.initials = "AL";
             waiting.override = DependencyOverride{by, "Fine to start", task.updatedAt, false, std::nullopt};
         }},
    };
    for (const auto& each : edits)
        for (const bool reduced : {false, true}) {
        SCOPED_TRACE(std::string(each.name) + (reduced ? ", under Reduce Motion" : ""));
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto page = showPage(each.taskId);
        page->resize(1240, 2600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        run();
        watchChange(*page, *executor, [] {});
        ASSERT_NE(page->detail(), nullptr);
        TaskDetail edited = *page->detail();
        ASSERT_FALSE(edited.checklistSteps.empty() && each.taskId == 17);
        each.edit(edited);
        std::vector<std::string> found =
            watchChange(*page, *executor, [&] { model->store()->storeServerTask(edited); }, {}, reduced);
        EXPECT_EQ(besideKeptTravels(found, reduced), std::vector<std::string>());
    }
}

// Losing edit permission takes "Add update", the folded line's buttons and the criteria's add row
// as the page closes up around them: each one's picture fades where its line is drawn, riding with
// the line as it glides, under Reduce Motion as well, never standing where the line was while the
// line moves on.
TEST_F(TaskDetailViewTest, LosingEditPermissionFadesTheButtonsWhereTheirLinesAreDrawn)
{
    loadSampleProject();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto page = showEditablePage(64);
        ASSERT_NE(page->detail(), nullptr);
        auto* line = page->foldedPlanLine();
        ASSERT_TRUE(line && page->addUpdateButton() && page->addUpdateButton()->isVisible());
        ASSERT_TRUE(page->criteriaSection() && page->criteriaSection()->field());
        std::vector<QWidget*> holders{line, page->addUpdateButton()->parentWidget(), page->criteriaSection()};
        std::vector<QRect> stood;
        for (QWidget* holder : holders) stood.push_back(QRect(holder->mapTo(page.get(), QPoint()), holder->size()));
        // Each picture, by the holder it was first seen inside, and how far off its holder's drawn
        // top it is in every frame.
        std::map<QWidget*, std::pair<QWidget*, std::vector<double>>> offs;
        TaskDetail viewer = *page->detail();
        viewer.permissions.canEdit = false;
        viewer.permissions.canRevise = false;
        const auto found = watchChange(
            *page, *executor, [&] { model->store()->storeServerTask(viewer); },
            [&] {
                for (auto* picture : page->findChildren<QWidget*>(QStringLiteral("leavingPicture"))) {
                    if (!picture->isVisible()) continue;
                    const QPointF at = app::LayoutMotion::drawnAt(*picture) - app::LayoutMotion::drawnAt(*page);
                    auto known = offs.find(picture);
                    if (known == offs.end()) {
                        for (std::size_t i = 0; i < holders.size(); ++i)
                            if (QRectF(stood[i]).contains(QRectF(at, QSizeF(picture->size())).center()))
                                known = offs.emplace(picture, std::make_pair(holders[i], std::vector<double>{})).first;
                        if (known == offs.end()) continue;
                    }
                    const QPointF holderAt =
                        app::LayoutMotion::drawnAt(*known->second.first) - app::LayoutMotion::drawnAt(*page);
                    known->second.second.push_back(at.y() - holderAt.y());
                }
            },
            reduced);
        EXPECT_EQ(besideKeptTravels(found, reduced), std::vector<std::string>{});
        std::set<QWidget*> pictured;
        for (const auto& [picture, seen] : offs) {
            const auto& [holder, off] = seen;
            pictured.insert(holder);
            ASSERT_FALSE(off.empty());
            const auto [low, high] = std::minmax_element(off.begin(), off.end());
            EXPECT_LE(*high - *low, 1) << (holder == line                       ? "the folded line's button"
                                           : holder == page->criteriaSection() ? "the criteria's add row"
                                                                               : "Add update")
                                       << " stands apart from its line: " << ::testing::PrintToString(off);
        }
        EXPECT_EQ(pictured, std::set<QWidget*>(holders.begin(), holders.end())) << "each fades out";
        page.reset();
    }
}

// Losing the right to edit takes the Brief's add menu, a little taller than its header's title,
// while the criteria lose their add row on the plan's own curve: the criteria glide up by what the
// header gives back over that curve, never stepping into it as the plan's change ends.
TEST_F(TaskDetailViewTest, LosingEditPermissionGlidesTheCriteriaUpByTheBriefsHeader)
{
    loadSampleProject();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto page = showEditablePage(64);
        ASSERT_NE(page->detail(), nullptr);
        ASSERT_NE(page->imagesSection()->briefAddMenu(), nullptr);
        QWidget* criteria = page->criteriaSection();
        ASSERT_TRUE(criteria && page->criteriaSection()->field());
        TaskDetail viewer = *page->detail();
        viewer.permissions.canEdit = false;
        viewer.permissions.canRevise = false;
        std::vector<double> top;
        const auto found = watchChange(
            *page, *executor, [&] { model->store()->storeServerTask(viewer); },
            [&] { top.push_back(app::LayoutMotion::drawnAt(*criteria).y() - app::LayoutMotion::drawnAt(*page).y()); },
            reduced);
        EXPECT_EQ(besideKeptTravels(found, reduced), std::vector<std::string>{});
        EXPECT_EQ(page->imagesSection()->briefAddMenu(), nullptr);
        ASSERT_GE(top.size(), 3U);
        EXPECT_LT(top.back(), top.front()) << "the header gives back the menu's extra height";
        EXPECT_TRUE(glidesAlong(top)) << ::testing::PrintToString(top);
        page.reset();
    }
}

// The first step of a Checklist opened empty brings its count, done line and progress line with
// its row, and the first link does the same for Prerequisites; the last ones take them again. The
// section's room opens and closes on the list's curve, and the subtasks below glide with it.
TEST_F(TaskDetailViewTest, AnOpenedSectionsFirstAndLastRowsGlideWhatFollows)
{
    const struct {
        const char* name;
        app::FoldedPlanPart part;
        std::function<void(TaskDetail&)> first;
    } parts[] = {
        {"checklist", app::FoldedPlanPart::checklist,
         [](TaskDetail& task) {
             ChecklistStep step;
             step.id = 88001;
             step.title = "First step";
             step.position = 1;
             task.checklistSteps.push_back(step);
             task.checklist = {0, 1};
         }},
        {"prerequisites", app::FoldedPlanPart::prerequisite,
         [](TaskDetail& task) {
             Dependency dependency;
             dependency.id = 9001;
             dependency.prerequisite.id = 17;
             dependency.prerequisite.identifier = "KV-17";
             dependency.prerequisite.title = "A prerequisite";
             dependency.prerequisite.stage.name = "Doing";
             dependency.prerequisite.stage.category = StageCategory::inProgress;
             task.dependencies.push_back(dependency);
         }},
    };
    for (const auto& each : parts) {
        SCOPED_TRACE(each.name);
        app::ManualReduceMotion reduce(false, QApplication::instance());
        // The maintenance Task: subtasks under the folded line, no steps, no prerequisites.
        auto page = showPage(64);
        page->resize(1100, 2600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        run();
        watchChange(*page, *executor, [] {});
        ASSERT_NE(page->foldedPlanLine(), nullptr);
        auto* open = page->foldedPlanLine()->button(each.part);
        ASSERT_NE(open, nullptr);
        watchChange(*page, *executor, [&] { open->click(); });
        auto* below = page->subtasksSection();
        ASSERT_NE(below, nullptr);
        const TaskDetail empty = *page->detail();
        TaskDetail first = empty;
        each.first(first);
        for (const TaskDetail* record : {static_cast<const TaskDetail*>(&first), &empty}) {
            SCOPED_TRACE(record == &first ? "the first row" : "the last row");
            std::vector<double> drawn;
            const auto found = watchChange(
                *page, *executor, [&] { model->store()->storeServerTask(*record); },
                [&] {
                    double top = 0;
                    for (const QWidget* at = below; at && at != page.get(); at = at->parentWidget())
                        top += at->y() + app::motionLookOf(*at).offset.y();
                    drawn.push_back(top);
                });
            EXPECT_EQ(found, std::vector<std::string>());
            ASSERT_GE(drawn.size(), 2u);
            EXPECT_GT(std::abs(drawn.back() - drawn.front()), 30);
            EXPECT_TRUE(glidesAlong(drawn)) << ::testing::PrintToString(drawn);
        }
    }
}

TEST_F(TaskDetailViewTest, OpenedSectionsCloseWhenThePageShowsAnotherTask)
{
    auto page = showPage(17);
    run();
    page->openSection(app::PlanSection::checklist);
    page->setAddingUpdate(true);
    EXPECT_TRUE(page->state().openSections.contains(app::PlanSection::checklist));
    page->setTaskId(59);
    run();
    EXPECT_TRUE(page->state().openSections.empty());
    EXPECT_FALSE(page->state().addingUpdate);
    EXPECT_EQ(page->display(), TaskPageDisplay::loaded);
    EXPECT_EQ(page->detail()->id, 59);
}

// Saves against a held server: the outcome decides whether the editor comes back.
class TaskPageSaveTest : public BoardModelTest {
protected:
    QtMessageGuard qtMessages;
    std::shared_ptr<app::TaskPageSession> session = std::make_shared<app::TaskPageSession>();
    TaskSummary card = boardCard(3, boardDoing);

    void SetUp() override
    {
        BoardModelTest::SetUp();
        load({card});
        model->store()->editTaskDetails([this](auto& details) { details[3] = boardDetail(card); });
        session->state.taskId = 3;
        session->state.editing = false;
    }
};

TEST_F(TaskPageSaveTest, ARefusalReopensTheEditorASuccessDoesNot)
{
    const app::TaskEditorDraft draft{"Renamed", "", "", true};
    struct Case {
        const char* name;
        int status;
        bool removeTask;
        bool reopened;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"saved", 200, false, false, {"Task updated."}},
        {"refused", 422, false, true, {"Not allowed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setToasts({});
        session->state.editing = false;
        session->state.editDraft = draft;
        model->store()->editTaskDetails([this](auto& details) { details[3] = boardDetail(card); });
        start(app::saveTaskEdit(QPointer<app::AppModel>(model.get()), session, boardDetail(card), draft));
        run();
        EXPECT_EQ(session->state.editDraft, std::nullopt);
        const auto request = transport->heldRequest(HTTPMethod::patch, "tasks/3");
        ASSERT_TRUE(request.has_value());
        ASSERT_TRUE(request->body.has_value());
        EXPECT_NE(request->body->find("Renamed"), std::string::npos);
        if (c.removeTask) model->store()->editTaskDetails([](auto& details) { details.erase(3); });
        if (c.status == 200) {
            TaskSummary renamed = card;
            renamed.title = "Renamed";
            transport->respond(HTTPMethod::patch, "tasks/3", 200, boardTaskAnswer(renamed, boardDoing));
        } else {
            transport->respond(HTTPMethod::patch, "tasks/3", c.status, boardRefusal("not_allowed", "Not allowed"));
        }
        run();
        EXPECT_EQ(session->state.editing, c.reopened);
        EXPECT_EQ(session->state.editDraft.has_value(), c.reopened);
        EXPECT_EQ(pageToastTexts(*model), c.toasts);
    }
}

TEST_F(TaskPageSaveTest, AMoveToTheStageGivesItsToastAndClearsAShownNotice)
{
    app::HoldNotice shown;
    shown.id = "shown";
    session->state.hold = shown;
    start(app::moveTaskFromPage(QPointer<app::AppModel>(model.get()), session, card, boardBacklog, project));
    run();
    ASSERT_TRUE(transport->isHeld(HTTPMethod::put, "tasks/3/stage"));
    transport->respond(HTTPMethod::put, "tasks/3/stage", 200, boardTaskAnswer(card, boardBacklog));
    run();
    answerTaskReloads();
    EXPECT_EQ(session->state.hold, std::nullopt);
    EXPECT_EQ(pageToastTexts(*model), std::vector<std::string>{"KV-3 moved to Backlog."});
}

// A Task whose wording AI rewrote, on its page, against a held server.
class TaskPagePutBackTest : public TaskPageSaveTest {
protected:
    std::unique_ptr<app::TaskDetailView> page;

    void TearDown() override
    {
        page.reset();
        TaskPageSaveTest::TearDown();
    }

    // The page of the Task with its note of the rewrite; none when the page shows no note.
    // The Task as the server's AI rewrote it.
    TaskDetail adjustedDetail() const
    {
        TaskDetail adjusted = boardDetail(card);
        adjusted.description = "The lobby screen shows today's Tasks.";
        adjusted.permissions.canEdit = true;
        AIAdjustment adjustment;
        adjustment.adjustedAt = at("2026-03-03T10:00:00Z");
        adjustment.originalTitle = "lobby board";
        adjustment.originalDescription = "make the lobby show the board";
        adjustment.canRestore = true;
        adjusted.aiAdjustment = adjustment;
        return adjusted;
    }

    app::AIAdjustmentNote* openAdjusted()
    {
        model->store()->editTaskDetails([&](auto& details) { details[3] = adjustedDetail(); });
        page = std::make_unique<app::TaskDetailView>(*model, 3);
        page->resize(1100, 800);
        run();
        auto* note = page->findChild<app::AIAdjustmentNote*>();
        if (!note) ADD_FAILURE() << "the page shows no note of the rewrite";
        return note;
    }

    // The server's answer to the put-back: the Task with its typed wording, its rewrite restored.
    bool answerPutBack()
    {
        TaskDetail restored = model->store()->taskDetails().at(3);
        restored.title = restored.aiAdjustment->originalTitle;
        restored.description = restored.aiAdjustment->originalDescription;
        restored.aiAdjustment->restored = true;
        return transport->respond(HTTPMethod::delete_, "tasks/3/clarification", 200,
                                  "{\"task\":" + encodeJSON(restored) + "}");
    }

    // "Put back what was typed" pressed from the keyboard: what is told as the typed wording is back.
    std::vector<QObject*> putBackFromTheKeyboard()
    {
        auto* note = openAdjusted();
        if (!note) return {};
        EXPECT_TRUE(pressWithKeyboard(*note->putBackButton()));
        run();
        return focusToldWhile([&] {
            EXPECT_TRUE(answerPutBack());
            run();
        });
    }
    QWidget* description() const { return page->briefBlock()->findChild<QWidget*>(QStringLiteral("description")); }
};

// Once the typed wording is back the note goes, and the keyboard that pressed its button rests on
// the description it put back.
TEST_F(TaskPagePutBackTest, PuttingTheTypedWordingBackLeavesTheKeyboardOnTheDescription)
{
    putBackFromTheKeyboard();
    EXPECT_EQ(page->findChild<app::AIAdjustmentNote*>(), nullptr);
    ASSERT_NE(description(), nullptr);
    EXPECT_TRUE(keyboardKeptOn(*description(), false));
}

// The page of the Task shown as a record changes the Brief's note, frame by frame as the motion
// watch sees it: where the description is drawn in the Brief block (apart from what the title's
// change moves), where the Work History that follows the Brief is drawn, and how opaque the note's
// picture, or the note, is drawn; the first of each as the page stood before the change.
struct BriefFrames {
    std::vector<double> description;
    std::vector<double> following;
    std::vector<double> note;
    std::vector<std::string> findings;
};

// Whether no step of `path` is more than half of the way it goes.
bool jumpsNoMoreThanHalfway(const std::vector<double>& path)
{
    for (std::size_t at = 1; at < path.size(); ++at)
        if (std::abs(path[at] - path[at - 1]) > std::abs(path.back() - path.front()) / 2) return false;
    return true;
}

// The note goes as the wording it held comes back: its picture fades where it stood while the
// description rises into its room and what follows the Brief glides up with it, none of it more than
// half its way in one frame; under Reduce Motion they wait where they were drawn until the note has
// faded, then take their places at once. A rewrite that arrives fades its note in at its place as
// what follows makes room.
TEST_F(TaskPagePutBackTest, TheNoteFadesInOrOutAsWhatFollowsMakesOrTakesItsRoom)
{
    using namespace std::chrono_literals;
    for (const bool goes : {true, false}) {
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(goes ? "put back" : "rewritten");
            SCOPED_TRACE(reduced ? "under Reduce Motion" : "moving");
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            TaskDetail typed = adjustedDetail();
            typed.aiAdjustment.reset();
            model->store()->editTaskDetails([&](auto& details) { details[3] = goes ? adjustedDetail() : typed; });
            page = std::make_unique<app::TaskDetailView>(*model, 3);
            page->resize(1100, 800);
            run();
            {
                AnimationClock clock{*executor};
                page->show();
                // The page's entrance plays to its end first.
                for (int frame = 0; frame < 60; ++frame) playFrame(*executor, clock, 16ms);
            }
            QPointer<app::AIAdjustmentNote> note = page->findChild<app::AIAdjustmentNote*>();
            ASSERT_EQ(note != nullptr, goes);
            if (goes) {
                note->putBackButton()->click();
                run();
            }
            const QSize noteSize = note ? note->size() : QSize();
            const auto* history = page->findChild<QWidget*>(QStringLiteral("workHistoryBlock"));
            ASSERT_NE(history, nullptr);
            QWidget* brief = page->briefBlock();
            BriefFrames frames;
            const auto seen = [&] {
                frames.description.push_back(drawnTopIn(*description(), *brief));
                frames.following.push_back(drawnTopIn(*history, *page));
                double opacity = note ? drawnOpacity(*note) : 0;
                for (QWidget* picture : page->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                    if (picture->isVisible() && picture->size() == noteSize) opacity = drawnOpacity(*picture);
                frames.note.push_back(opacity);
            };
            frames.findings = watchChange(
                *page, *executor,
                [&] {
                    if (goes) {
                        EXPECT_TRUE(answerPutBack());
                    } else {
                        model->store()->editTaskDetails([&](auto& details) { details[3] = adjustedDetail(); });
                    }
                    run();
                    if (!goes) note = page->findChild<app::AIAdjustmentNote*>();
                },
                seen, reduced);
            EXPECT_EQ(frames.findings, std::vector<std::string>{});
            EXPECT_EQ(page->findChild<app::AIAdjustmentNote*>() != nullptr, !goes);
            ASSERT_GT(frames.note.size(), 4u);
            EXPECT_TRUE(std::any_of(frames.note.begin() + 1, frames.note.begin() + 4,
                                    [](double opacity) { return opacity > 0 && opacity < 1; }))
                << "the note is not seen fading";
            EXPECT_EQ(frames.note.back(), goes ? 0 : 1);
            // Up into the room the note gives back, or down out of the one it takes.
            const double way = goes ? -1 : 1;
            EXPECT_GT((frames.description.back() - frames.description.front()) * way, 20);
            EXPECT_GT((frames.following.back() - frames.following.front()) * way, 20);
            EXPECT_EQ(glidesAlong(frames.description), !reduced);
            EXPECT_EQ(jumpsNoMoreThanHalfway(frames.following), !reduced);
            if (reduced && goes) {
                EXPECT_EQ(frames.description[1], frames.description.front()) << "it waits while the note fades";
                EXPECT_EQ(frames.following[1], frames.following.front()) << "it waits while the note fades";
            }
            page.reset();
        }
    }
}

// Over a real AT-SPI bus: the description is told as where the keyboard went, and nothing else.
using ScreenshotBusTaskPagePutBack = OverScreenReaderBus<TaskPagePutBackTest>;

TEST_F(ScreenshotBusTaskPagePutBack, TheDescriptionIsToldAsTheNoteGoes)
{
    EXPECT_EQ(putBackFromTheKeyboard(), std::vector<QObject*>{description()});
}

} // namespace
} // namespace kestrove::test
