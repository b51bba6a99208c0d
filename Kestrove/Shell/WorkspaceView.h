#pragma once

// The signed-in frame: the sidebar column beside the detail column, which shows the chosen
// destination (or that the account has no company), and the slots of the overlays above them.

#include "Kestrove/Model/AppModelTypes.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QSplitter;
class QToolBar;

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;
class AppUpdater;
class DailyBriefView;
class CompanyDashboard;
class DecisionsView;
class ProjectView;
class Sidebar;
class TaskDetailView;
class ToastStack;

// The destination's name: a Project's once the store knows the Project, empty before.
std::string destinationTitle(const Destination& destination, const WorkspaceStore& store);

// The screen of one destination; another destination (or another Project) gets a new one.
class DestinationRoot final : public QWidget {
    Q_OBJECT

public:
    DestinationRoot(AppModel& model, Destination destination, QWidget* parent = nullptr);
    ~DestinationRoot() override;

    const Destination& destination() const noexcept { return destination_; }
    QString title() const;
    // The Project screen of a Project destination; none for the others.
    ProjectView* projectView() const noexcept { return projectView_; }
    // The Daily brief of the brief destination; none for the others.
    DailyBriefView* briefView() const noexcept { return briefView_; }
    // The decisions screen of the decisions destination; none for the others.
    DecisionsView* decisionsView() const noexcept { return decisionsView_; }
    CompanyDashboard* dashboard() const noexcept { return dashboard_; }
    // Puts the page's actions into the window's page toolbar.
    void addPageActions(QToolBar& toolbar);

private:
    void showTitle();

    AppModel& model_;
    Destination destination_;
    QLabel* title_ = nullptr;
    ProjectView* projectView_ = nullptr;
    DailyBriefView* briefView_ = nullptr;
    DecisionsView* decisionsView_ = nullptr;
    CompanyDashboard* dashboard_ = nullptr;
};

class WorkspaceView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarMinimumWidth = 220;
    static constexpr int sidebarIdealWidth = 248;
    static constexpr int sidebarMaximumWidth = 320;

    // `updater` (may be null) lets the sidebar offer the restart of a waiting update.
    explicit WorkspaceView(AppModel& model, QWidget* parent = nullptr, AppUpdater* updater = nullptr);
    ~WorkspaceView() override;

    QSplitter* splitter() const noexcept { return splitter_; }
    Sidebar* sidebar() const noexcept { return sidebar_; }
    // What the detail column shows: the destination's root, or the no-company page.
    QWidget* detail() const noexcept { return detail_; }
    // The toolbar of the page the detail shows; hidden while the page has no actions.
    QToolBar* pageToolbar() const noexcept { return pageToolbar_; }
    // The Task page on top of the navigation path; none while the path is empty.
    TaskDetailView* taskPage() const;
    // The pages of the path's routes, bottom first.
    std::vector<TaskDetailView*> taskPages() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Builds the detail afresh when what it should show changed.
    void showDetail();
    void fadeOutLeavingDetail(QWidget& leaving);
    // Keeps one page per route of the path and shows the top one over the destination.
    void showTaskPages();
    void replacePageToolbar();
    // The keyboard of a page that replaced the one that held it.
    void landFocusOn(QWidget& page);
    void showWindowTitle();
    void placeOverlays();

    AppModel& model_;
    QSplitter* splitter_ = nullptr;
    Sidebar* sidebar_ = nullptr;
    QWidget* detailColumn_ = nullptr;
    QWidget* detail_ = nullptr;
    std::vector<QPointer<TaskDetailView>> taskPages_;
    QPointer<TaskDetailView> shownPage_;
    // The window's own title, from before the workspace named it by where the user is.
    std::optional<QString> shellWindowTitle_;
    QToolBar* pageToolbar_ = nullptr;
    // Outside the window: old toolbars wait here to be deleted.
    std::unique_ptr<QWidget> leavingToolbars_;
    QWidget* toastSlot_ = nullptr;
    ToastStack* toasts_ = nullptr;
};

} // namespace kestrove::app
