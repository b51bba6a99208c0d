/*
 * Turns a Project and two offers into plain values: which steps to show, and the words and buttons
 * of each. Nothing here touches a widget or runs an action; a button only carries a StartAction
 * value for its reader to act on.
 */
#include "Kestrove/Dashboard/OverviewStartHereModel.h"

#include "KestroveKit/Copy/CopyProjectOverview.h"

#include <cstdio>

namespace kestrove::app {

namespace PO = Copy::ProjectOverview;

std::vector<StartStep> startSteps(bool offersRecording, bool offersConcourse)
{
    std::vector<StartStep> steps{StartStep::capture};
    if (offersRecording) steps.push_back(StartStep::link);
    if (offersConcourse) steps.push_back(StartStep::client);
    return steps;
}

StartStepContent startStepContent(StartStep step, const ProjectDetail& project, bool capturePrimary)
{
    switch (step) {
    case StartStep::capture: {
        // A Project without a backlog stage is allowed: the sentence is then built from nullopt
        // instead of a stage name.
        const auto backlog = project.firstStage(StageCategory::backlog);
        return {std::string(PO::captureFirstTask),
                PO::itStartsIn(backlog ? std::optional<std::string>(backlog->name) : std::nullopt),
                {{std::string(PO::captureATask),
                  capturePrimary ? StartButtonStyle::primary : StartButtonStyle::secondary, StartAction::newTask}}};
    }
    case StartStep::link:
        return {std::string(PO::linkWhereWorkHappens),
                std::string(PO::eachPushLands),
                {{std::string(PO::nothingToRecord), StartButtonStyle::ghost, StartAction::nothingToRecord},
                 {std::string(PO::linkWhereItHappens), StartButtonStyle::secondary, StartAction::linkWhereItHappens}}};
    case StartStep::client:
        return {std::string(PO::openItToClient),
                std::string(PO::concourseNote),
                {{std::string(PO::noClient), StartButtonStyle::ghost, StartAction::noClient},
                 {std::string(PO::openToClient), StartButtonStyle::secondary, StartAction::openToClient}}};
    }
    // Reached only by a value outside the enum, which gets empty texts and no buttons.
    return {};
}

std::string startNumber(int number)
{
    char text[16];
    // Pads to at least two digits and cuts none off: 7 gives "07", 12 gives "12", 100 gives "100".
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

} // namespace kestrove::app
