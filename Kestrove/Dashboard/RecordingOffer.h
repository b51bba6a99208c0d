#pragma once

// The offer to record a Project's work from this computer: link where its code lives, with a
// picture of what one push of the Task in progress would do.

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#endif

#include <QWidget>

#include <optional>
#include <vector>

namespace kestrove::app {

class AppModel;
class OfferPanel;

class RecordingOffer final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        ProjectDetail project;
        // As the board lists them.
        std::vector<TaskSummary> tasks;
    };

    RecordingOffer(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~RecordingOffer() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const noexcept { return inputs_; }

    // The first Task in progress, in the given order.
    static std::optional<TaskSummary> workingTask(const std::vector<TaskSummary>& tasks);

    void openWhereWorkHappens();
    void declineRecording();

    OfferPanel* panel() const noexcept { return panel_; }

private:
    void apply();

    AppModel& model_;
    Inputs inputs_;
    OfferPanel* panel_ = nullptr;
};

} // namespace kestrove::app
