#pragma once

// The side column of a Project's overview: who is on it and who can open it, whether a client
// sees it in Concourse, and where its code lives, each with the action that changes it.

#ifndef Q_MOC_RUN
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#endif

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;

class OverviewSide final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        ProjectDetail project;
        // When loaded.
        std::optional<ProjectHub> hub;
        // The user may manage the Project.
        bool canEdit = false;
        std::function<void(Copy::ProjectSettings::Section)> openSettings;
    };

    OverviewSide(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~OverviewSide() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const noexcept { return inputs_; }

private:
    void rebuild();

    AppModel& model_;
    Inputs inputs_;
    QVBoxLayout* layout_ = nullptr;
    std::shared_ptr<void> watch_;
};

} // namespace kestrove::app
