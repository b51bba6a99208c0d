/*
 * Builds the new Task sheet's texts that depend on a Project, a Deliverable or a backlog stage.
 */
#include "KestroveKit/Copy/CopyNewTask.h"

namespace kestrove::Copy::NewTask {

std::string sheetTitle(std::string_view projectName)
{
    return "New Task in " + std::string(projectName);
}

std::string deliverableChoice(std::string_view letter, std::string_view title)
{
    return std::string(letter) + " \u00B7 " + std::string(title);
}

std::string memberNote(const std::optional<std::string>& backlogStage)
{
    // With no stage name the first sentence reads "New Tasks start in the backlog without
    // Readiness Approval."
    return "New Tasks start in " + backlogStage.value_or("the backlog") +
           " without Readiness Approval. Capturing work does not start it.";
}

} // namespace kestrove::Copy::NewTask
