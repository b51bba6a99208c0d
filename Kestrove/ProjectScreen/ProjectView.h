#pragma once

// The Project screen: loads the Project, shows its header (the sign, the controls of the mode)
// and the content of the shown mode, and puts its actions into the page toolbar. Its decisions
// are ProjectViewModel's; the mode and the filters live in the model.

#include "Kestrove/ProjectPages/ProjectTimelineModel.h"
#include "Kestrove/ProjectScreen/ProjectViewModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QToolBar;

namespace kestrove::app {

class AppModel;
class KeyedTaskBase;
class LayoutMotion;
class MotionFrames;
class ModePicker;
class ProjectSettingsSheet;
class NewTaskSheet;
class ProjectBoard;
class ProjectList;
class ProjectOverviewView;
class ProjectControlsRow;
class ProjectTimelineView;
class RefreshButton;
class StatusFilter;

// The screen's state, shared with the work it starts (exports outlive the screen's frames).
struct ProjectScreenSession {
    ProjectScreenState state;
    // The view redraws; it clears this when it goes away.
    std::function<void()> changed;

    void notify() const
    {
        if (changed) changed();
    }
};

// Asks the server for the file and, once the bytes arrived, offers them in the save panel (the
// session's exportFile and exporting). A failure is reported by the model; the session is left.
Task<void> exportProjectTasks(QPointer<AppModel> model, std::shared_ptr<ProjectScreenSession> session,
                              ProjectDetail project, TaskExportFormat format);

// What the Project's header shows: a change that leaves it alike leaves the header alone.
struct ProjectHeaderShown {
    ProjectMode mode = ProjectMode::board;
    ProjectDetail project;
    std::string statement;
    // The status chips' counts, in the list mode.
    std::map<StageCategory, std::int64_t> counts;

    friend bool operator==(const ProjectHeaderShown&, const ProjectHeaderShown&) = default;
};

class ProjectView final : public QWidget {
    Q_OBJECT

public:
    ProjectView(AppModel& model, std::int64_t projectId, QWidget* parent = nullptr);
    ~ProjectView() override;

    std::int64_t projectId() const noexcept { return projectId_; }
    const ProjectScreenState& state() const noexcept { return session_->state; }
    const std::shared_ptr<ProjectScreenSession>& session() const noexcept { return session_; }
    // The loaded Project; none until the store holds it.
    const ProjectDetail* project() const;
    // The mode shown now, as the page has it.
    ProjectMode shownMode() const noexcept { return mode_; }
    // What the board gets and what the list gets.
    const std::vector<TaskSummary>& visible() const noexcept { return *visible_; }
    std::vector<TaskSummary> listed() const;
    std::string title() const { return title_; }

    // Appends the page's actions to the window's page toolbar; they follow the screen from then on.
    void addPageActions(QToolBar& toolbar);
    const ProjectToolbarModel& toolbarModel() const noexcept { return toolbar_; }
    QAbstractButton* transferButton() const { return transferButton_; }
    QMenu* transferMenu() const;
    QAbstractButton* newTaskButton() const;

    // The screen's actions, as its views and toolbar call them.
    void startCapture();
    void editCapture(const Capture& capture);
    void openSettings(Copy::ProjectSettings::Section section);
    void selectMode(ProjectMode mode);
    void startExport(TaskExportFormat format);

    // Shown while loading; none once the Project is loaded.
    QWidget* loadingIndicator() const;
    ProjectBoard* board() const;
    ProjectList* list() const;
    ProjectTimelineView* timeline() const;
    ProjectOverviewView* overview() const;
    ModePicker* modePicker() const;
    StatusFilter* statusFilter() const;
    ProjectControlsRow* controlsRow() const noexcept { return controls_; }
    QWidget* headerRule() const noexcept { return rule_; }
    // The shown mode's content.
    QWidget* content() const noexcept { return content_; }
    // The capture sheet while it is shown.
    NewTaskSheet* captureSheet() const;

    // Where a save panel opens and how it answers (none for Cancel); tests replace it.
    using SavePanel = std::function<Task<std::optional<TasksFileDestination>>(QWidget* parent, TasksFile file)>;
    void setSavePanel(SavePanel panel);

signals:
    // After every recomputation of what the screen shows.
    void screenChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void presentSettings();
    void recompute();
    ProjectHeaderShown headerShown(const ProjectDetail& project) const;
    void applyHeader(const ProjectDetail& project);
    void changeHeader(const ProjectHeaderShown& shown);
    void applyContent(const ProjectDetail& project);
    void applyToolbar();
    void stateChanged();
    // The timeline's person and status choices, kept in the screen's state.
    TimelineChoices timelineChoices() const;
    void answerSettingsRequest();
    void presentSavePanel();
    void presentCaptureSheet();

    AppModel& model_;
    std::int64_t projectId_;
    std::shared_ptr<ProjectScreenSession> session_;
    ProjectMode mode_ = ProjectMode::board;
    // Shared with the board, which reads them as they are.
    std::shared_ptr<const std::vector<TaskSummary>> visible_ = std::make_shared<const std::vector<TaskSummary>>();
    std::string title_;
    ProjectToolbarModel toolbar_;
    std::string arrivalKey_;
    SavePanel savePanel_;
    bool savePanelOpen_ = false;
    // The capture sheet while it is shown.
    QPointer<QWidget> captureSheet_;
    // The Project settings while they are shown.
    QPointer<ProjectSettingsSheet> settingsSheet_;

    QWidget* loading_ = nullptr;
    QWidget* page_ = nullptr;
    QWidget* header_ = nullptr;
    // Plays the header's changes: the controls glide, the header's height follows, and the rule
    // and the content under it move with it.
    LayoutMotion* headerMotion_ = nullptr;
    // Lets the content go once a change of the header is over, on the frames that play it.
    MotionFrames* contentRelease_ = nullptr;
    bool changingHeader_ = false;
    QWidget* sign_ = nullptr;
    std::string signKey_;
    std::string headerArrival_;
    std::optional<ProjectHeaderShown> shownHeader_;
    // The header comes on screen with the change on its way.
    bool headerArrives_ = false;
    QWidget* controlsBlock_ = nullptr;
    ProjectControlsRow* controls_ = nullptr;
    StatusFilter* statusFilter_ = nullptr;
    QWidget* rule_ = nullptr;
    QWidget* contentHost_ = nullptr;
    QWidget* content_ = nullptr;
    // Where the content stood in the page as the change on its way began.
    std::optional<QPoint> contentStood_;
    std::optional<ProjectMode> contentMode_;

    QPointer<QAbstractButton> transferButton_;
    QPointer<QMenu> transferMenu_;
    QPointer<RefreshButton> refresh_;
    QPointer<QAction> transferAction_;
    QPointer<QAction> newTaskAction_;
    QPointer<QAction> settingsAction_;

    KeyedTaskBase* load_ = nullptr;
    KeyedTaskBase* completeLoad_ = nullptr;
};

} // namespace kestrove::app
