#pragma once

// The client-sharing controls at the end of a timeline entry's credit row or of a small-fix row:
// the shared marker with "Stop sharing", the "Share with <client>" button, or the "Share as
// maintenance" link. The view that holds them keeps which stop-sharing requests run.

#ifndef Q_MOC_RUN
#include "Kestrove/ProjectPages/TimelineEntryModel.h"
#include "KestroveKit/Async/Task.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class SharedWithClient;
class StyledButton;
class TimelineLink;

class TimelineShareControls final : public QWidget {
public:
    struct Actions {
        // Asks for the share-with-client sheet.
        std::function<void()> share;
        std::function<void()> stop;
    };

    TimelineShareControls(TimelineShareLook look, platform::Instant now, platform::Calendar calendar,
                          Actions actions, QWidget* parent = nullptr);

    void setLook(TimelineShareLook look, platform::Instant now, platform::Calendar calendar);
    const TimelineShareLook& look() const noexcept { return look_; }

    // Null in the forms that do not show them.
    SharedWithClient* marker() const noexcept { return marker_; }
    TimelineLink* stopLink() const noexcept { return stop_; }
    StyledButton* shareButton() const noexcept { return button_; }
    TimelineLink* maintenanceLink() const noexcept { return maintenance_; }

private:
    void rebuild(platform::Instant now, const platform::Calendar& calendar);

    TimelineShareLook look_;
    Actions actions_;
    // One form of the controls fades to another: the marker and its stop link to the share button.
    LayoutMotion* motion_ = nullptr;
    QPointer<QWidget> content_;
    SharedWithClient* marker_ = nullptr;
    TimelineLink* stop_ = nullptr;
    StyledButton* button_ = nullptr;
    TimelineLink* maintenance_ = nullptr;
};

// Stops sharing the Task with the client through the model (its toast on success, its error on
// failure), then runs `ended` whatever the outcome; `ended` checks that its view still lives.
Task<void> stopTimelineSharing(QPointer<AppModel> model, std::int64_t taskId, std::int64_t projectId,
                               std::string client, std::function<void()> ended);

} // namespace kestrove::app
