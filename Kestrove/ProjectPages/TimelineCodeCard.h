#pragma once

// The dark departure-board card of what a Task's pushed commits changed in the code: counts on
// split-flap tiles, the rows the server chose and a line for the files it leaves out.

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/ProjectTimeline.h"
#endif

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;

struct TimelineCodeCardInputs {
    TimelineEntry entry;
    TimelineCode code;
    // The entry is new to the reader: its counts may turn when first seen.
    bool isNew = false;
    // Fixed characters for the count tiles, row i for count i: a still picture, no turn.
    std::optional<std::vector<std::vector<std::string>>> frozen;
};

class TimelineCodeCard final : public QWidget {
    Q_OBJECT

public:
    TimelineCodeCard(AppModel& model, TimelineCodeCardInputs inputs, QWidget* parent = nullptr);
    ~TimelineCodeCard() override;

    void setInputs(TimelineCodeCardInputs inputs);
    const TimelineCodeCardInputs& inputs() const noexcept { return inputs_; }

private:
    AppModel& model_;
    TimelineCodeCardInputs inputs_;
};

} // namespace kestrove::app
