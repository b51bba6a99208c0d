#pragma once

// The strip at the top of a Project's timeline of what is on its way to it: folded to one line,
// unfolded into the Tasks in Review and in progress with a summary beside them.

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/ProjectTimeline.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace kestrove::app {

struct TimelineComingNextInputs {
    // In the page's order; the strip never sorts them.
    std::vector<ComingNextItem> items;
    std::int64_t inReview = 0;
    std::int64_t inProgress = 0;
    platform::Instant now;
    // Absent for a guest of the Project: then no row opens.
    std::function<void(std::int64_t taskId)> openTask;
};

class TimelineComingNext final : public QWidget {
    Q_OBJECT

public:
    explicit TimelineComingNext(TimelineComingNextInputs inputs, QWidget* parent = nullptr);
    ~TimelineComingNext() override;

    // New inputs; whether the strip is unfolded stays.
    void setInputs(TimelineComingNextInputs inputs);
    const TimelineComingNextInputs& inputs() const noexcept { return inputs_; }

private:
    TimelineComingNextInputs inputs_;
};

} // namespace kestrove::app
