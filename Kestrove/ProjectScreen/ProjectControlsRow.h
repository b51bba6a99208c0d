#pragma once

// The header's controls row: the mode picker and the controls of the mode (the filter menu, the
// "Mine" chip, a divider, the client portal's button, the timeline's controls and the Project's
// people), beside the picker, under it, or under it without the wide-only items, whichever fits
// first.

#include "Kestrove/ProjectPages/ProjectTimelineModel.h"
#include "Kestrove/ProjectScreen/ProjectViewModel.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace kestrove::app {

class AppModel;
class ChipButton;
class LayoutMotion;
class ModePicker;
class SeeInConcourseButton;
class TaskFilterMenu;
class TimelineControls;

class ProjectControlsRow final : public QWidget {
    Q_OBJECT

public:
    ProjectControlsRow(AppModel& model, std::function<void(ProjectMode)> select, QWidget* parent = nullptr);

    void setInputs(const ProjectDetail& project, ProjectMode mode);
    // The screen's timeline choices, which the timeline controls read and write.
    void setTimelineChoices(TimelineChoices choices);
    void timelineChoicesChanged();

    ControlsArrangement arrangement() const noexcept { return arrangement_; }
    ModePicker* picker() const noexcept { return picker_; }
    TaskFilterMenu* filterMenu() const noexcept { return filterMenu_; }
    ChipButton* mineChip() const noexcept { return mine_; }
    QWidget* divider() const noexcept { return divider_; }
    QWidget* people() const noexcept { return people_; }
    SeeInConcourseButton* portalButton() const noexcept { return portal_; }
    TimelineControls* timelineControls() const noexcept { return timeline_; }
    ControlsRowWidths widths() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A control that changed its size (the filter menu's label) asks for the row to be laid out again.
    bool event(QEvent* event) override;

private:
    void follow();
    void arrange();
    // The controls shown in the arrangement, in order.
    std::vector<QWidget*> controls(bool wide) const;
    double controlsWidth(bool wide) const;

    AppModel& model_;
    std::function<void(ProjectMode)> select_;
    std::optional<ProjectDetail> project_;
    ProjectMode mode_ = ProjectMode::board;
    ModeControls wideControls_;
    ControlsArrangement arrangement_ = ControlsArrangement::wide;
    ModePicker* picker_ = nullptr;
    TaskFilterMenu* filterMenu_ = nullptr;
    ChipButton* mine_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* people_ = nullptr;
    SeeInConcourseButton* portal_ = nullptr;
    std::optional<TimelineChoices> timelineChoices_;
    TimelineControls* timeline_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

} // namespace kestrove::app
