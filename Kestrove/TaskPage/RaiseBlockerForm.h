#pragma once

// The popover form that raises a Blocker on a Task. It closes before its request starts; the
// toast tells how the request went.

#include "Kestrove/TaskPage/PlanPopoverForm.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace kestrove::app {

class AppModel;

// "Raise Blocker" acts only for a description with more than white space.
bool blockerDescriptionAccepted(std::string_view description);

class RaiseBlockerForm final : public PlanPopoverForm {
    Q_OBJECT

public:
    // `close` ends whatever presents the form.
    RaiseBlockerForm(AppModel& model, std::int64_t taskId, std::function<void()> close, QWidget* parent = nullptr);

    const std::string& description() const noexcept { return description_; }

private:
    void raise();

    AppModel& model_;
    std::int64_t taskId_;
    std::function<void()> close_;
    std::string description_;
};

// Presents a new RaiseBlockerForm for the Task on `anchor`; `closed` runs once it went.
void presentRaiseBlocker(AppModel& model, std::int64_t taskId, QWidget* anchor, std::function<void()> closed);

} // namespace kestrove::app
