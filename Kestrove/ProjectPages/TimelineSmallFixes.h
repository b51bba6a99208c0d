#pragma once

// The small fixes of one timeline day: a counted heading and one line per fix.

#ifndef Q_MOC_RUN
#include "Kestrove/ProjectPages/TimelineSharing.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <optional>
#include <vector>

namespace kestrove::app {

class AppModel;

struct TimelineSmallFixesInputs {
    std::vector<TimelineEntry> entries;
    std::optional<TimelineSharing> sharing;
    platform::Instant now;
    platform::Calendar calendar = platform::Calendar::utc();
};

class TimelineSmallFixes final : public QWidget {
    Q_OBJECT

public:
    TimelineSmallFixes(AppModel& model, TimelineSmallFixesInputs inputs, QWidget* parent = nullptr);
    ~TimelineSmallFixes() override;

    // New inputs for the same day; the Tasks whose stop-sharing request runs stay remembered.
    void setInputs(TimelineSmallFixesInputs inputs);
    const TimelineSmallFixesInputs& inputs() const noexcept { return inputs_; }

private:
    AppModel& model_;
    TimelineSmallFixesInputs inputs_;
};

} // namespace kestrove::app
