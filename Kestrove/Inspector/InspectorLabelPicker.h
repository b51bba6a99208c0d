#pragma once

// The control of the Details' label row: the Task's label badge, which becomes a menu of the
// Project's labels for someone who may revise the Task when there are at least two to choose from.

#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskLabel.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace kestrove::app {

class AppModel;
class ChevronMenuButton;
class LabelBadge;

struct LabelPickerModel {
    bool menu = false;
    std::string help;
    std::string accessibleLabel;

    friend bool operator==(const LabelPickerModel&, const LabelPickerModel&) = default;
};
// `labels` in display order; empty while the Project is not loaded.
LabelPickerModel labelPickerModel(const TaskLabel& label, const std::vector<TaskLabel>& labels,
                                  const TaskPermissions& permissions);

class InspectorLabelPicker final : public QWidget {
public:
    InspectorLabelPicker(AppModel& model, TaskLabel label, std::vector<TaskLabel> labels, std::int64_t taskId,
                         TaskPermissions permissions, QWidget* parent = nullptr);

    // Takes another label, list or permissions in place, the menu button and its focus staying;
    // false when the badge gains or loses its menu, which is another control.
    bool setInputs(TaskLabel label, std::vector<TaskLabel> labels, const TaskPermissions& permissions);
    const LabelPickerModel& pickerModel() const noexcept { return model_; }
    // None when the badge shows alone.
    ChevronMenuButton* menuButton() const noexcept { return button_; }
    QMenu* buildMenu(QWidget* parent);
    // Changes the label; the current one sends nothing.
    void pick(const TaskLabel& label);

private:
    AppModel& app_;
    TaskLabel label_;
    std::vector<TaskLabel> labels_;
    std::int64_t taskId_;
    LabelPickerModel model_;
    ChevronMenuButton* button_ = nullptr;
    LabelBadge* badge_ = nullptr;
};

} // namespace kestrove::app
