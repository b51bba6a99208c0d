/*
 * Shows one of three forms of sharing controls and swaps between them in place. A new look either
 * updates the present controls or, when the form, title or primary flag differs, replaces them all
 * through an animated rebuild. Each rebuild puts its controls in a fresh content widget, so the
 * accessors' pointers are valid only until the next one. Clicks go out through the actions given
 * at construction.
 */
#include "Kestrove/ProjectPages/TimelineShareControls.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/SharedWithClient.h"
#include "Kestrove/Views/TimelineLink.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>

namespace kestrove::app {

namespace {

// Compares what is fixed when the controls are built. The client, the times and the busy state are
// left out because setLook can pass them to the existing controls.
bool sameForm(const TimelineShareLook& a, const TimelineShareLook& b)
{
    return a.form == b.form && a.title == b.title && a.primary == b.primary;
}

} // namespace

TimelineShareControls::TimelineShareControls(TimelineShareLook look, platform::Instant now,
                                             platform::Calendar calendar, Actions actions, QWidget* parent)
    : QWidget(parent), look_(std::move(look)), actions_(std::move(actions))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first build runs before motion_ exists, so the controls appear without a fade.
    rebuild(now, calendar);
    motion_ = new LayoutMotion(*this);
}

void TimelineShareControls::setLook(TimelineShareLook look, platform::Instant now, platform::Calendar calendar)
{
    // Compared before look_ is overwritten. look_ must then be stored before rebuild runs, as
    // rebuild takes its form and words from it.
    const bool same = sameForm(look, look_);
    look_ = std::move(look);
    if (!same) {
        motion_->play(motion(Animation::quick(), reducesMotion()), [&] { rebuild(now, calendar); });
        return;
    }
    if (marker_) marker_->setInputs({look_.client, look_.sharedAt, look_.seenBy, now, std::move(calendar)});
    if (stop_) setBusy(*stop_, look_.stopBusy);
}

void TimelineShareControls::rebuild(platform::Instant now, const platform::Calendar& calendar)
{
    QWidget* going = content_;
    // Noted before anything is replaced, while the focus can still be found inside the old
    // content. On the first build there is none.
    const bool keyboardInside = going && going->isAncestorOf(window()->focusWidget());
    // Cleared first, since each form sets only its own controls and the accessors promise null for
    // the others.
    marker_ = nullptr;
    stop_ = nullptr;
    button_ = nullptr;
    maintenance_ = nullptr;
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    const auto link = [&](const std::function<void()>& action) {
        auto* made = new TimelineLink(look_.title, std::nullopt, Tokens::Palette::text2, 13, content);
        made->setAccessibleName(qt(look_.spokenTitle));
        // The action is copied into the connection, because the reference passed to this helper
        // need not outlive the click.
        connect(made, &QAbstractButton::clicked, this, [action] {
            if (action) action();
        });
        return made;
    };
    switch (look_.form) {
    case TimelineShareForm::marker:
        row->setSpacing(12);
        marker_ = new SharedWithClient({look_.client, look_.sharedAt, look_.seenBy, now, calendar}, content);
        row->addWidget(marker_, 1, Qt::AlignTop);
        stop_ = link(actions_.stop);
        setBusy(*stop_, look_.stopBusy);
        row->addWidget(stop_, 0, Qt::AlignTop);
        break;
    case TimelineShareForm::shareButton:
        button_ = look_.primary ? new StyledButton(PrimaryButtonStyle{ControlSize::small, false}, content)
                                : new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, content);
        button_->setText(qt(look_.title));
        button_->setAccessibleName(qt(look_.spokenTitle));
        button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(button_, &QAbstractButton::clicked, this, [this] {
            if (actions_.share) actions_.share();
        });
        row->addWidget(button_);
        break;
    case TimelineShareForm::maintenanceLink:
        maintenance_ = link(actions_.share);
        row->addWidget(maintenance_);
        break;
    }
    layout()->addWidget(content);
    content_ = content;
    updateGeometry();
    // The keyboard on the control that goes is handed to the one in its place before it goes, not
    // thrown on to an unrelated control.
    QWidget* control = stop_;
    if (!control) control = button_;
    if (!control) control = maintenance_;
    if (keyboardInside && control) {
        // A child added to a parent already on screen starts hidden and could not take the focus
        // yet, so it is shown first.
        content->show();
        control->setFocus(movedFocusReason());
    }
    if (going) {
        going->hide();
        // Deleted later, since the change may come from a click that the old control is still
        // delivering.
        going->deleteLater();
    }
}

Task<void> stopTimelineSharing(QPointer<AppModel> model, std::int64_t taskId, std::int64_t projectId,
                               std::string client, std::function<void()> ended)
{
    // The model may be gone before this starts; then no request is made, but ended still runs, so
    // the caller can clear its busy state.
    if (model) {
        auto stopping = model->stopSharing(taskId, projectId, std::move(client));
        co_await std::move(stopping);
    }
    if (ended) ended();
}

} // namespace kestrove::app
