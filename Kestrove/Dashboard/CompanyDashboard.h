#pragma once

// The company dashboard, the workspace's "Dashboard": the company's sign with what waits on the
// user, the signal board, the focus panel behind the chosen signal and one route strip per
// Project. While on screen it loads the Task lists the store lacks and, once a minute, reloads
// the agent connections and rescans the agents' configuration.

#include "Kestrove/Dashboard/SignalBoard.h"

#include <QWidget>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class QToolBar;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class FinishSettingUpLine;
class FocusPanel;
class KeyedRows;
class KeyedTaskBase;
class KestroveSign;
class LayoutMotion;
class ProjectRoute;

class CompanyDashboard final : public QWidget {
public:
    // The page's column, padding included.
    static constexpr int columnWidth = 1240;
    // How often the agents' state is read again while the page is shown.
    static constexpr std::chrono::seconds agentsInterval{60};

    explicit CompanyDashboard(AppModel& model, QWidget* parent = nullptr);
    ~CompanyDashboard() override;

    // Refresh, then "Invite people" and "New Project" where the user may.
    void addPageActions(QToolBar& toolbar);

    OverviewSignal focusSignal() const noexcept { return focus_; }
    void setFocusSignal(OverviewSignal signal);
    KestroveSign* sign() const noexcept { return sign_; }
    SignalBoard* board() const noexcept { return board_; }
    FocusPanel* focusPanel() const noexcept { return focusPanel_; }
    FinishSettingUpLine* finishLine() const noexcept { return finishLine_; }
    QWidget* emptyState() const noexcept { return empty_; }
    // The route strips, one per Project in the overview's order.
    std::vector<ProjectRoute*> routes() const;
    KeyedTaskBase* taskListsJob() const noexcept { return taskLists_; }
    KeyedTaskBase* agentsJob() const noexcept { return agents_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildSign();
    void rebuildFinishLine();
    void rebuildRoutes();
    void rebuildEmptyState();
    void overviewChanged();

    AppModel& model_;
    OverviewSignal focus_ = OverviewSignal::decisions;
    QVBoxLayout* stack_ = nullptr;
    QWidget* signHost_ = nullptr;
    KestroveSign* sign_ = nullptr;
    // Plays the sign's own changes: its note's room as its words change.
    LayoutMotion* signMotion_ = nullptr;
    QWidget* finishHost_ = nullptr;
    FinishSettingUpLine* finishLine_ = nullptr;
    // Opens and closes the finish line's room on the curve, what stands below it gliding.
    LayoutMotion* motion_ = nullptr;
    SignalBoard* board_ = nullptr;
    QWidget* focusHost_ = nullptr;
    FocusPanel* focusPanel_ = nullptr;
    QWidget* routesHost_ = nullptr;
    KeyedRows* routes_ = nullptr;
    QWidget* emptyHost_ = nullptr;
    QWidget* empty_ = nullptr;
    // What the empty state shows: itself, "Start a Project", "Invite people".
    struct EmptyFace {
        bool shows = false;
        bool start = false;
        bool invite = false;
        friend bool operator==(const EmptyFace&, const EmptyFace&) = default;
    };
    EmptyFace emptyFace_;
    KeyedTaskBase* taskLists_ = nullptr;
    KeyedTaskBase* agents_ = nullptr;
};

} // namespace kestrove::app
