#pragma once

// "Start here": the numbered first steps of a Project without Tasks, to be taken in any order:
// capture the first Task, link where the work happens, open the Project to a client.

#ifndef Q_MOC_RUN
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"
#endif

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class OverviewHeading;
class StartRow;

class OverviewStartHere final : public QWidget {
    Q_OBJECT

public:
    enum class Step { capture, link, client };

    struct Inputs {
        // Its id and stages are read.
        ProjectDetail project;
        bool offersRecording = false;
        bool offersConcourse = false;
        // Capturing a Task is the page's first step: its button is the primary one.
        bool capturePrimary = false;
        std::function<void()> newTask;
        std::function<void(Copy::ProjectSettings::Section)> openSettings;
    };

    OverviewStartHere(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~OverviewStartHere() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const noexcept { return inputs_; }

    // Capture, then link and client when offered.
    static std::vector<Step> steps(const Inputs& inputs);

    OverviewHeading* heading() const noexcept { return heading_; }
    std::vector<StartRow*> rows() const;

private:
    void rebuild();
    void answerWork();
    void answerClient();
    void openWhereWorkHappens();

    AppModel& model_;
    Inputs inputs_;
    OverviewHeading* heading_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace kestrove::app
