#pragma once

// The page of one Task: loads it through the store, shows a spinner while it is on its way and a
// notice when it cannot be had, and once it is there lays out its sign, a held-move notice and
// the Task's blocks in one column. Its decisions are TaskPageModel's; its state is shared with the
// saves and moves it starts, which outlive the page.

#include "Kestrove/TaskPage/FoldedPlanLine.h"
#include "Kestrove/TaskPage/TaskPageModel.h"

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#endif

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAbstractButton;
class QAction;
class QMenu;
class QScrollArea;
class QToolBar;
class QVBoxLayout;

namespace kestrove::app {

class AIAdjustmentNote;
class AppModel;
class BlockersSection;
class ChecklistSection;
class CriteriaSection;
class PrerequisitesSection;
class SubtasksSection;
class DeleteTaskConfirmation;
class HoldCallout;
class HumanUpdateComposer;
class KeyedTaskBase;
class LayoutMotion;
class TaskCommitsLoader;
class NextStepBar;
class TaskEditor;
class TaskDiscussion;
class TaskImagesSection;
class TaskInspector;
class TaskPagePreview;
class TaskSign;
class TaskStanding;
class TaskWorkHistory;
class TextEntry;

// The page's state, shared with the work it starts.
struct TaskPageSession {
    TaskPageState state;
    // The page redraws; it clears this when it goes away.
    std::function<void()> changed;

    void notify() const
    {
        if (changed) changed();
    }
};

// Saves the editor's draft through the model; on a refusal reopens the editor with the draft
// while the store still holds the Task.
Task<void> saveTaskEdit(QPointer<AppModel> model, std::shared_ptr<TaskPageSession> session, TaskDetail shown,
                        TaskEditorDraft draft);
// Moves the Task to `stage`; the page shows the notice that answers it (none clears one shown).
Task<void> moveTaskFromPage(QPointer<AppModel> model, std::shared_ptr<TaskPageSession> session, TaskSummary task,
                            Stage stage, std::optional<ProjectDetail> project);
// A held-move notice's offer.
Task<void> performHoldAction(QPointer<AppModel> model, std::shared_ptr<TaskPageSession> session, HoldNotice notice,
                             HoldNotice::Action action, TaskDetail shown, std::optional<ProjectDetail> project);

class TaskDetailView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 896;
    static constexpr const char* criteriaScrollIdentifier = "acceptance-criteria";

    TaskDetailView(AppModel& model, std::int64_t taskId, QWidget* parent = nullptr);
    ~TaskDetailView() override;

    std::int64_t taskId() const noexcept { return session_->state.taskId; }
    // Another Task on this page: its sections close and it loads.
    void setTaskId(std::int64_t taskId);
    const TaskPageState& state() const noexcept { return session_->state; }
    const std::shared_ptr<TaskPageSession>& session() const noexcept { return session_; }
    TaskPageDisplay display() const noexcept { return display_; }
    const TaskPageToolbar& toolbarModel() const noexcept { return toolbar_; }
    // The Task as shown; none until the store holds it.
    const TaskDetail* detail() const;
    const ProjectDetail* project() const;
    // Whether the inspector column shows.
    bool inspectorShown() const;
    // The window's title while the Task is loaded.
    QString pageTitle() const;

    // Appends the page's actions to the window's page toolbar; they follow the page from then on.
    void addPageActions(QToolBar& toolbar);

    // The commands, as the toolbar, the bar and the notice call them.
    void startEditing();
    void moveTo(const Stage& stage);
    void askToDelete();
    void toggleInspector();
    void openSection(PlanSection section);
    void setAddingUpdate(bool adding);
    void showHold(std::optional<HoldNotice> notice);
    void dismissHold(const HoldNotice& notice);
    void openPrerequisite(const std::string& identifier);
    void focusCriteria();

    // Views of the page, for tests.
    QWidget* spinner() const noexcept { return spinner_; }
    QWidget* unavailableNotice() const noexcept { return unavailable_; }
    QScrollArea* scrollArea() const noexcept { return scroll_; }
    QWidget* pageColumn() const noexcept { return column_; }
    // The column beside the page; it holds the inspector once the Task is loaded.
    QWidget* inspectorColumn() const noexcept { return inspectorColumn_; }
    TaskInspector* inspector() const noexcept { return inspector_; }
    QAbstractButton* inspectorButton() const;
    TaskSign* sign() const noexcept { return sign_; }
    TaskStanding* standing() const noexcept { return standing_; }
    // What the page shows of a listed Task while its full record loads; null before.
    TaskPagePreview* preview() const noexcept { return preview_; }
    QScrollArea* previewScroll() const noexcept { return previewScroll_; }
    NextStepBar* nextStepBar() const noexcept { return bar_; }
    CriteriaSection* criteriaSection() const noexcept { return criteria_; }
    TaskDiscussion* discussion() const noexcept { return discussion_; }
    ChecklistSection* checklistSection() const noexcept { return checklist_; }
    PrerequisitesSection* prerequisitesSection() const noexcept { return prerequisites_; }
    BlockersSection* blockersSection() const noexcept { return blockers_; }
    SubtasksSection* subtasksSection() const noexcept { return subtasks_; }
    FoldedPlanLine* foldedPlanLine() const noexcept { return foldedLine_; }
    HumanUpdateComposer* updateComposer() const;
    HoldCallout* holdCallout() const;
    QWidget* planBlock() const noexcept { return plan_; }
    QWidget* briefBlock() const noexcept { return brief_; }
    // The Brief and the images, once the Task is loaded.
    TaskImagesSection* imagesSection() const noexcept { return imagesSection_; }
    QWidget* workHistoryBlock() const noexcept { return history_; }
    TaskWorkHistory* workHistory() const noexcept { return workHistory_; }
    TaskCommitsLoader* commitsLoader() const noexcept { return commitsLoader_; }
    QAbstractButton* addUpdateButton() const noexcept { return addUpdate_; }
    TaskEditor* editor() const;
    DeleteTaskConfirmation* deleteConfirmation() const noexcept { return deleteConfirmation_; }
    QAbstractButton* stageButton() const;
    QMenu* stageMenu() const;
    QAbstractButton* editButton() const;
    QAbstractButton* moreButton() const;
    QMenu* moreMenu() const;

signals:
    // After every recomputation of what the page shows.
    void pageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What shows the page in `display`.
    QWidget* displayView(TaskPageDisplay display) const;
    void recompute();
    void stateChanged();
    void keepUnavailableInStep();
    void applyLoaded(const TaskDetail& task);
    void applyPreview(const TaskSummary* listed);
    void applyBrief(const TaskDetail& task);
    // The Task's sections in the plan block, made once and handed every later record.
    void applyPlan(const TaskDetail& task);
    // Places the sections `flags` asks for and the folded line after them.
    void arrangePlan(const TaskDetail& task, const PlanFlags& flags, const FoldedPlanLine::Inputs& folded);
    void applyHistory(const TaskDetail& task);
    void applyHold();
    void applyToolbar();
    void playPageColumnInRoom(int room);
    void applyInspector();
    void playArrival();
    void presentEditor();
    void fillStageMenu();
    bool screenshotMode() const;

    AppModel& model_;
    std::shared_ptr<TaskPageSession> session_;
    TaskPageDisplay display_ = TaskPageDisplay::spinner;
    TaskPageToolbar toolbar_;
    std::optional<bool> lastUnavailable_;
    bool arrivalPlayed_ = false;
    TextEntry* textEntry_ = nullptr;

    QWidget* spinner_ = nullptr;
    QWidget* unavailable_ = nullptr;
    QWidget* unavailableHost_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* stack_ = nullptr;
    LayoutMotion* columnMotion_ = nullptr;
    LayoutMotion* historyMotion_ = nullptr;
    LayoutMotion* planMotion_ = nullptr;
    TaskSign* sign_ = nullptr;
    TaskStanding* standing_ = nullptr;
    QScrollArea* previewScroll_ = nullptr;
    TaskPagePreview* preview_ = nullptr;
    NextStepBar* bar_ = nullptr;
    CriteriaSection* criteria_ = nullptr;
    TaskDiscussion* discussion_ = nullptr;
    ChecklistSection* checklist_ = nullptr;
    PrerequisitesSection* prerequisites_ = nullptr;
    BlockersSection* blockers_ = nullptr;
    SubtasksSection* subtasks_ = nullptr;
    FoldedPlanLine* foldedLine_ = nullptr;
    QWidget* foldedHost_ = nullptr;
    // The Task the plan sections were made for; another one gets fresh sections.
    std::optional<std::int64_t> planTaskId_;
    QWidget* composerCard_ = nullptr;
    std::optional<std::int64_t> composerTaskId_;
    QWidget* holdSlot_ = nullptr;
    QPointer<HoldCallout> hold_;
    QWidget* plan_ = nullptr;
    QWidget* brief_ = nullptr;
    TaskImagesSection* imagesSection_ = nullptr;
    QWidget* callSource_ = nullptr;
    QVBoxLayout* briefColumn_ = nullptr;
    AIAdjustmentNote* adjustmentNote_ = nullptr;
    // What the Brief block shows, and of which Task.
    std::optional<std::pair<std::int64_t, BriefBlock>> shownBrief_;
    QWidget* description_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QWidget* history_ = nullptr;
    TaskWorkHistory* workHistory_ = nullptr;
    QAbstractButton* addUpdate_ = nullptr;
    QWidget* inspectorColumn_ = nullptr;
    // The flag the column last followed; a change of it slides the column.
    std::optional<bool> presentedShown_;
    // Owns the running scroll to the criteria.
    QPointer<QObject> criteriaScroll_;
    TaskInspector* inspector_ = nullptr;

    DeleteTaskConfirmation* deleteConfirmation_ = nullptr;
    QPointer<TaskEditor> editor_;
    KeyedTaskBase* load_ = nullptr;
    KeyedTaskBase* arrival_ = nullptr;
    KeyedTaskBase* shareLoad_ = nullptr;
    TaskCommitsLoader* commitsLoader_ = nullptr;

    QPointer<QAbstractButton> stageButton_;
    QPointer<QMenu> stageMenu_;
    QPointer<QAbstractButton> editButton_;
    QPointer<QAbstractButton> moreButton_;
    QPointer<QMenu> moreMenu_;
    QPointer<QAction> stageAction_;
    QPointer<QAction> editAction_;
    QPointer<QAction> moreAction_;
    QPointer<QAbstractButton> inspectorButton_;
    QPointer<QAction> inspectorAction_;
};

} // namespace kestrove::app
