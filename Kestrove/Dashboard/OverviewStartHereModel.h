#pragma once

// What "Start here" shows: its steps, and each step's texts and buttons.

#include "KestroveKit/Records/ProjectDetail.h"

#include <string>
#include <vector>

namespace kestrove::app {

enum class StartStep { capture, link, client };
// Capture always, then link and client when offered, in that order.
std::vector<StartStep> startSteps(bool offersRecording, bool offersConcourse);

enum class StartButtonStyle { primary, secondary, ghost };
enum class StartAction { newTask, nothingToRecord, linkWhereItHappens, noClient, openToClient };

struct StartButton {
    std::string title;
    StartButtonStyle style = StartButtonStyle::secondary;
    StartAction action = StartAction::newTask;

    friend bool operator==(const StartButton&, const StartButton&) = default;
};

struct StartStepContent {
    std::string title;
    std::string detail;
    // Leading to trailing.
    std::vector<StartButton> buttons;

    friend bool operator==(const StartStepContent&, const StartStepContent&) = default;
};
StartStepContent startStepContent(StartStep step, const ProjectDetail& project, bool capturePrimary);

// "01", "02", "03".
std::string startNumber(int number);

} // namespace kestrove::app
