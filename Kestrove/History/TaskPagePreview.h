#pragma once

// The Task page as far as a Task's list form tells it, shown while the full record loads: the
// sign's crumbs, rule and title, the route with the current stop, the owners and the label, and
// loading flaps where the Brief, the Acceptance Criteria and the Discussion will be.

#include "Kestrove/History/StandingModel.h"

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/TaskSummary.h"
#endif

#include <QWidget>

#include <array>

namespace kestrove::app {

class AppModel;
class FlapDisplay;
class LayoutMotion;
class LimitedLines;
class RouteDot;
class StandingRoute;
class ThemedLabel;

class TaskPagePreview final : public QWidget {
public:
    // The page's column, at most this wide; the Task page centres and scrolls it.
    static constexpr int columnWidth = 896;

    TaskPagePreview(AppModel& model, TaskSummary task, QWidget* parent = nullptr);

    void setTask(TaskSummary task);
    const TaskSummary& task() const noexcept { return task_; }
    const TaskPagePreviewContent& content() const noexcept { return content_; }
    StandingRoute* route() const noexcept { return route_; }
    const std::array<FlapDisplay*, 3>& placeholders() const noexcept { return placeholders_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void buildSign();
    // The sign's crumbs and title take the content's words in place; those that differ from `was`
    // cross-fade, and a Project crumb that comes or goes moves the Task crumb along.
    void showSign(const TaskPagePreviewContent* was);
    void rebuildOwners();

    AppModel& model_;
    TaskSummary task_;
    TaskPagePreviewContent content_;
    bool built_ = false;
    QWidget* sign_ = nullptr;
    LayoutMotion* signMotion_ = nullptr;
    RouteDot* dot_ = nullptr;
    ThemedLabel* projectCrumb_ = nullptr;
    QWidget* chevron_ = nullptr;
    ThemedLabel* taskCrumb_ = nullptr;
    LimitedLines* title_ = nullptr;
    QWidget* owners_ = nullptr;
    StandingRoute* route_ = nullptr;
    std::array<FlapDisplay*, 3> placeholders_{};
};

} // namespace kestrove::app
