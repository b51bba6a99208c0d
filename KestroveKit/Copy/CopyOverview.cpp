/*
 * Words the dashboard's and the route strip's counts and labels, with counted supplying number and
 * noun wherever a plural may be needed.
 */
#include "KestroveKit/Copy/CopyOverview.h"

namespace kestrove::Copy::Overview {

std::string moreCount(std::int64_t count) { return "+" + std::to_string(count) + " more"; }

namespace {

// Adds a plain "s" for every count but 1, giving "0 Tasks", "1 Task", "12 Tasks", so it suits only
// nouns with a regular plural.
std::string counted(std::int64_t count, std::string_view singular)
{
    return std::to_string(count) + " " + std::string(singular) + (count == 1 ? "" : "s");
}

} // namespace

std::string openBoardAt(std::string_view stageName) { return "Open the board at " + std::string(stageName); }

std::string stopSpokenLabel(std::string_view stageName, std::int64_t count)
{
    return std::string(stageName) + ", " + counted(count, "Task");
}

std::string routeSummary(std::int64_t taskCount, std::int64_t deliverables, bool ongoing,
                         const std::optional<std::string>& targetDate)
{
    std::string summary = counted(taskCount, "Task");
    // Each optional part brings its own leading separator, so leaving one out never leaves a stray
    // dot.
    if (deliverables > 0) summary += " \u00B7 " + counted(deliverables, "Deliverable");
    // Ongoing wins over a target date when both are given. The constant is qualified because the
    // bool parameter of the same name hides it.
    if (ongoing)
        summary += " \u00B7 " + std::string(Overview::ongoing);
    else if (targetDate)
        summary += " \u00B7 Target " + *targetDate;
    return summary;
}

std::string moreWaitingOnYou(std::int64_t count) { return std::to_string(count) + " more waiting on you"; }

} // namespace kestrove::Copy::Overview
