/*
 * Shows a Task's label badge, alone or as the face of a menu button, and hands a picked label to
 * the app model. labelPickerModel decides between the two forms, the constructor builds the one
 * decided, and setInputs refreshes it in place or refuses when the form would change. A pick
 * leaves label_ as it is; the badge shows another label only once setInputs brings it.
 */
#include "Kestrove/Inspector/InspectorLabelPicker.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Inspector/ChevronMenuButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/LabelViews.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyInspectorFacts.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>

namespace kestrove::app {

namespace {

// The parameters are taken by value and live in the coroutine's frame, so the send can outlast the
// picker and the menu item that began it.
Task<void> assigningInspectorLabel(QPointer<AppModel> model, TaskLabel label, std::int64_t taskId)
{
    if (!model) co_return;
    co_await model->assignLabel(std::move(label), taskId);
}

} // namespace

LabelPickerModel labelPickerModel(const TaskLabel& label, const std::vector<TaskLabel>& labels,
                                  const TaskPermissions& permissions)
{
    LabelPickerModel picker;
    picker.menu = permissions.mayRevise() && labels.size() >= 2;
    if (picker.menu) {
        picker.help = std::string(Copy::InspectorFacts::changeTheLabel);
        picker.accessibleLabel = Copy::InspectorFacts::labelMenuAccessible(label.name);
    }
    return picker;
}

// model_ is computed from the members label_ and labels_, as the parameters are already moved
// from; both must stay declared before it.
InspectorLabelPicker::InspectorLabelPicker(AppModel& model, TaskLabel label, std::vector<TaskLabel> labels,
                                           std::int64_t taskId, TaskPermissions permissions, QWidget* parent)
    : QWidget(parent), app_(model), label_(std::move(label)), labels_(std::move(labels)), taskId_(taskId),
      model_(labelPickerModel(label_, labels_, permissions))
{
    setObjectName(QStringLiteral("labelPicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* badge = new LabelBadge(label_, false, nullptr);
    badge_ = badge;
    if (model_.menu) {
        QPointer<InspectorLabelPicker> self(this);
        button_ = new ChevronMenuButton(badge, [self](QWidget* parent) -> QMenu* {
            return self ? self->buildMenu(parent) : nullptr;
        }, this);
        button_->setToolTip(qt(model_.help));
        button_->setAccessibleName(qt(model_.accessibleLabel));
        row->addWidget(button_);
    } else {
        badge->setParent(this);
        row->addWidget(badge);
    }
    row->addStretch(1);
}

bool InspectorLabelPicker::setInputs(TaskLabel label, std::vector<TaskLabel> labels,
                                     const TaskPermissions& permissions)
{
    LabelPickerModel next = labelPickerModel(label, labels, permissions);
    // Tested before any member is assigned, so a refusal leaves the picker exactly as it was.
    if (next.menu != model_.menu) return false;
    label_ = std::move(label);
    labels_ = std::move(labels);
    model_ = std::move(next);
    badge_->setLabel(label_);
    if (button_) {
        button_->setToolTip(qt(model_.help));
        button_->setAccessibleName(qt(model_.accessibleLabel));
        button_->updateGeometry();
        button_->update();
    }
    return true;
}

QMenu* InspectorLabelPicker::buildMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QPointer<InspectorLabelPicker> self(this);
    // The menu belongs to `parent` and may outlive the picker, hence the guarded pointer.
    addLabelMenuItems(*menu, labels_, label_, [self](const TaskLabel& label) {
        if (self) self->pick(label);
    });
    return menu;
}

void InspectorLabelPicker::pick(const TaskLabel& label)
{
    // Only the ids are compared: a label with the same id but another name still counts as the
    // current one.
    if (label.id == label_.id) return;
    spawn(app_.executor(), assigningInspectorLabel(QPointer<AppModel>(&app_), label, taskId_));
}

} // namespace kestrove::app
