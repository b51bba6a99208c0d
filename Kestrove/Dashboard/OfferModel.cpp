/*
 * Picks the Tasks and the brand look that an overview's offers draw, as pure functions over the
 * values handed in. Tasks come back as copies, or as none when no Task has a wanted stage, and
 * firstIn makes the list's order decide for two of the three pickers.
 */
#include "Kestrove/Dashboard/OfferModel.h"

#include "KestroveKit/Records/ConcourseColour.h"
#include "Platform/Text.h"

namespace kestrove::app {

namespace {

std::optional<TaskSummary> firstIn(const std::vector<TaskSummary>& tasks, StageCategory category)
{
    for (const TaskSummary& task : tasks)
        if (task.stage.category == category) return task;
    return std::nullopt;
}

} // namespace

std::optional<TaskSummary> recordingWorkingTask(const std::vector<TaskSummary>& tasks)
{
    return firstIn(tasks, StageCategory::inProgress);
}

std::optional<TaskSummary> latestFinishedTask(const std::vector<TaskSummary>& tasks)
{
    const TaskSummary* held = nullptr;
    for (const TaskSummary& task : tasks) {
        if (task.stage.category != StageCategory::complete) continue;
        // Only a strictly later Task replaces the held one, so of finish times 5, 9 and 9 the
        // second Task stays.
        if (!held || held->finishedAt() < task.finishedAt()) held = &task;
    }
    return held ? std::optional<TaskSummary>(*held) : std::nullopt;
}

std::optional<TaskSummary> onTheWayTask(const std::vector<TaskSummary>& tasks)
{
    if (auto review = firstIn(tasks, StageCategory::review)) return review;
    return firstIn(tasks, StageCategory::inProgress);
}

BrandLook concourseBrandLook(const std::optional<ConcourseBrand>& projectBrand,
                             const std::optional<ConcourseBrand>& companyBrand,
                             const std::optional<std::string>& currentCompanyName)
{
    // One brand is taken whole: a Project brand with a blank name or an unusable colour does not
    // borrow from the company's brand, but falls to the current company's name or the plain
    // colour.
    const std::optional<ConcourseBrand>& brand = projectBrand ? projectBrand : companyBrand;
    BrandLook look{{}, plainBrandColour};
    if (brand) {
        if (const auto colour = ConcourseColour::normalized(brand->colour)) look.colour = RGBA(*colour, 1);
        look.name = platform::trimmed(brand->name, platform::WhiteSpace::horizontal);
    }
    if (look.name.empty()) look.name = currentCompanyName.value_or(std::string());
    return look;
}

} // namespace kestrove::app
