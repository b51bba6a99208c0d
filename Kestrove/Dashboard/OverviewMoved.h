#pragma once

// "What moved" on a Project's overview page: the hub's lines, one row each in the server's order,
// under a heading that says whether they are new since the user last looked or only the latest.

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class OverviewHeading;
class MovedRow;

class OverviewMoved final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        // Only its id is read.
        ProjectDetail project;
        // Absent while not loaded or when the server gives none.
        std::optional<ProjectHub> hub;
        // The server offers no hub for this Project.
        bool unavailable = false;
        // False only when the Project is known to have no Tasks.
        bool hasTasks = true;
        platform::Instant now;
        platform::Calendar calendar = platform::Calendar::utc();
        std::function<void()> showTimeline;
    };

    OverviewMoved(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~OverviewMoved() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const noexcept { return inputs_; }

    // Opens the Task the line names, else its client request in this Project; else nothing.
    void openLine(const HubLine& line);

    OverviewHeading* heading() const noexcept { return heading_; }
    std::vector<MovedRow*> rows() const;

private:
    void rebuild();

    AppModel& model_;
    Inputs inputs_;
    OverviewHeading* heading_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace kestrove::app
