#pragma once

// One ordinary entry of a Project's timeline: status line, headline, body, picture or code card,
// worth-knowing facts, how to try it, and the credit row with the sharing controls.

#ifndef Q_MOC_RUN
#include "Kestrove/ProjectPages/TimelineSharing.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <optional>

namespace kestrove::app {

class AppModel;

struct TimelineEntryInputs {
    TimelineEntry entry;
    platform::Calendar calendar = platform::Calendar::utc();
    TimeReference reference = TimeReference::local;
    // The entry's day is new to the reader (only the code card reads it).
    bool isNew = false;
    std::optional<TimelineSharing> sharing;
    platform::Instant now;
};

class TimelineEntryView final : public QWidget {
    Q_OBJECT

public:
    TimelineEntryView(AppModel& model, TimelineEntryInputs inputs, QWidget* parent = nullptr);
    ~TimelineEntryView() override;

    // New inputs for the same entry (same taskId); the view's own state (stopping, hover) stays.
    void setInputs(TimelineEntryInputs inputs);
    const TimelineEntryInputs& inputs() const noexcept { return inputs_; }

private:
    AppModel& model_;
    TimelineEntryInputs inputs_;
};

} // namespace kestrove::app
