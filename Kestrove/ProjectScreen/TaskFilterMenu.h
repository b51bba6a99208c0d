#pragma once

// The "Filter" menu of the board and list: one Deliverable and some labels of the Project. Its
// content and label are computed from the Project and the filters; choosing an item writes the
// filters through the model.

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskViewFilter.h"

#include <QToolButton>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace kestrove::app {

class AppModel;

struct FilterMenuItem {
    enum class Kind { section, toggle, divider, button };
    enum class Action { none, allDeliverables, deliverable, allLabels, label, clearFilters };

    Kind kind = Kind::toggle;
    std::string title;
    bool ticked = false;
    Action action = Action::none;
    // The Deliverable's id, for a Deliverable.
    std::int64_t deliverableId = 0;
    // The label, for a label: its name and the colour of its dot.
    std::string labelName;
    std::optional<RouteColour> dot;

    friend bool operator==(const FilterMenuItem&, const FilterMenuItem&) = default;
};

// The Project's labels in board order that the filter chooses (other Projects' labels ignored).
std::vector<TaskLabel> chosenLabels(const ProjectDetail& project, const TaskViewFilter& filter);
// The Project's Deliverable with that id; none without one.
std::optional<Deliverable> chosenDeliverable(const ProjectDetail& project, std::optional<std::int64_t> deliverableId);

std::vector<FilterMenuItem> filterMenuItems(const ProjectDetail& project, const TaskViewFilter& filter,
                                            std::optional<std::int64_t> deliverableId);

struct FilterMenuLabel {
    // "Filter" with its funnel, while nothing of this Project is chosen.
    bool plain = true;
    std::optional<Deliverable> deliverable;
    RouteColour route = RouteColour::unknown;
    // The colours of the first three chosen labels.
    std::vector<RouteColour> dots;
    // The chosen labels' summary; none without chosen labels.
    std::optional<std::string> labelsText;

    friend bool operator==(const FilterMenuLabel&, const FilterMenuLabel&) = default;
};
FilterMenuLabel filterMenuLabel(const ProjectDetail& project, const TaskViewFilter& filter,
                                std::optional<std::int64_t> deliverableId);

// The filter after toggling the label within this Project's effective labels; labels of other
// Projects are dropped.
TaskViewFilter toggledLabelFilter(const ProjectDetail& project, const TaskViewFilter& filter,
                                  const std::string& labelName);
// The filter without labels, statuses and "Mine" kept.
TaskViewFilter withoutLabels(const TaskViewFilter& filter);
// Writes what choosing the item means through the model.
void chooseFilterMenuItem(AppModel& model, const ProjectDetail& project, const FilterMenuItem& item);

// The menu button; it follows the model's filters by itself.
class TaskFilterMenu final : public QToolButton {
    Q_OBJECT

public:
    TaskFilterMenu(AppModel& model, ProjectDetail project, QWidget* parent = nullptr);

    void setProject(ProjectDetail project);
    const FilterMenuLabel& labelModel() const noexcept { return label_; }
    // The menu, built afresh each time it opens.
    QMenu* filterMenu() const noexcept { return menu_; }
    void rebuildMenu();
    // Takes the filters as the model has them now; the controls row calls it inside its motion, so
    // that a new label's width glides.
    void refresh();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AppModel& model_;
    ProjectDetail project_;
    FilterMenuLabel label_;
    QMenu* menu_ = nullptr;
    bool hovered_ = false;
};

} // namespace kestrove::app
