#pragma once

// The offer to open a Project to its client in Concourse, with a miniature of the portal page the
// client would see today: the brand bar, the Task finished last and the one on its way.

#ifndef Q_MOC_RUN
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#endif

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrove::app {

class AppModel;
class OfferPanel;

class ConcourseOffer final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        ProjectDetail project;
        // As the board lists them.
        std::vector<TaskSummary> tasks;
        std::function<void(Copy::ProjectSettings::Section)> openSettings;
    };

    ConcourseOffer(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~ConcourseOffer() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const noexcept { return inputs_; }

    // Records on the server that the Project has no client.
    void declineClient();

    OfferPanel* panel() const noexcept { return panel_; }

private:
    void apply();

    AppModel& model_;
    Inputs inputs_;
    OfferPanel* panel_ = nullptr;
};

} // namespace kestrove::app
