/*
 * Builds the popover form that takes a blocker's description and sends it for a task. The shared
 * plan form reports each edit, cancel and confirm through callbacks; the last text is kept in the
 * form, and confirming closes the popover before passing that text to PlanActions.
 */
#include "Kestrove/TaskPage/RaiseBlockerForm.h"

#include "Kestrove/TaskPage/PlanActions.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "Platform/Text.h"

#include <QPointer>

#include <memory>

namespace kestrove::app {

namespace {

PlanPopoverFormSetup raiseBlockerSetup()
{
    PlanPopoverFormSetup setup;
    setup.title = std::string(Copy::Plan::raiseTitle);
    setup.note = std::string(Copy::Plan::raiseNote);
    setup.fieldTitle = std::string(Copy::Plan::whatIsBlocking);
    setup.prompt = std::string(Copy::Plan::waitingFor);
    setup.autofocus = true;
    setup.width = 360;
    setup.confirmTitle = std::string(Copy::Plan::raiseBlocker);
    setup.accepts = [](const std::string& description) { return blockerDescriptionAccepted(description); };
    return setup;
}

} // namespace

// Trimming serves the check only: "   " is refused, while " keys " is accepted and later sent with
// its spaces.
bool blockerDescriptionAccepted(std::string_view description) { return !platform::trimmed(description).empty(); }

RaiseBlockerForm::RaiseBlockerForm(AppModel& model, std::int64_t taskId, std::function<void()> close,
                                   QWidget* parent)
    : PlanPopoverForm(
          [this] {
              // These callbacks use members initialised after the base class, so the base
              // constructor may store them but must not call them.
              auto setup = raiseBlockerSetup();
              setup.edited = [this](const std::string& description) { description_ = description; };
              setup.cancel = [this] {
                  if (close_) close_();
              };
              setup.confirm = [this](const std::string&) { raise(); };
              return setup;
          }(),
          parent),
      model_(model), taskId_(taskId), close_(std::move(close))
{
    setObjectName(QStringLiteral("raiseBlockerForm"));
}

void RaiseBlockerForm::raise()
{
    // Sent as typed; the popover goes before the request starts.
    const std::string description = description_;
    if (close_) close_();
    // The reply may come after the form is gone, hence the guarded pointer. A failed request
    // leaves the description as it was.
    QPointer<RaiseBlockerForm> self(this);
    PlanActions::raiseBlocker(model_, taskId_, description, [self](bool succeeded) {
        if (self && succeeded) self->description_.clear();
    });
}

void presentRaiseBlocker(AppModel& model, std::int64_t taskId, QWidget* anchor, std::function<void()> closed)
{
    // Its own Cancel and "Raise Blocker" end the popover.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto* form = new RaiseBlockerForm(model, taskId, [shown] {
        if (*shown) (*shown)->close();
    }, anchor);
    *shown = form;
    presentPlanPopover(model, form, anchor, std::move(closed));
}

} // namespace kestrove::app
