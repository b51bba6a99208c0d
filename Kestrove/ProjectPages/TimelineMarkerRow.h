#pragma once

// The line in a Project's timeline where the reader's last reading ended: a bookmark and its
// label beside a sentence that says when that was.

#ifndef Q_MOC_RUN
#include "Kestrove/ProjectPages/ProjectTimelineModel.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

class QLabel;

namespace kestrove::app {

struct TimelineMarkerInputs {
    TimelineMarker marker = TimelineMarker::upToDate;
    platform::Instant readAt;
    platform::Instant now;
    platform::Calendar calendar = platform::Calendar::utc();
    TimeReference reference = TimeReference::local;
};

class TimelineMarkerRow final : public QWidget {
    Q_OBJECT

public:
    explicit TimelineMarkerRow(TimelineMarkerInputs inputs, QWidget* parent = nullptr);

    void setInputs(TimelineMarkerInputs inputs);
    const MarkerRowTexts& texts() const noexcept { return texts_; }

private:
    void apply();

    TimelineMarkerInputs inputs_;
    MarkerRowTexts texts_;
    QLabel* label_ = nullptr;
    QLabel* sentence_ = nullptr;
};

} // namespace kestrove::app
