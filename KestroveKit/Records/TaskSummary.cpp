#include "KestroveKit/Records/TaskSummary.h"

#include <algorithm>

namespace kestrove {

std::optional<TaskImage> TaskSummary::coverImage() const
{
    if (designPreview)
        return designPreview;
    if (!images || images->empty())
        return std::nullopt;
    const auto notDesign = std::find_if(images->begin(), images->end(),
                                        [](const TaskImage& image) { return image.design != true; });
    return notDesign != images->end() ? *notDesign : images->front();
}

std::vector<TaskImage> TaskSummary::imageList() const { return images.value_or(std::vector<TaskImage>{}); }

std::optional<TaskImage> TaskSummary::firstImage() const
{
    if (!images || images->empty())
        return std::nullopt;
    return images->front();
}

std::vector<TaskFieldValue> TaskSummary::fieldList() const
{
    return fields.value_or(std::vector<TaskFieldValue>{});
}

std::optional<TaskFieldValue> TaskSummary::fieldValue(std::int64_t fieldId) const
{
    if (!fields)
        return std::nullopt;
    const auto found = std::find_if(fields->begin(), fields->end(),
                                    [&](const TaskFieldValue& value) { return value.fieldId == fieldId; });
    return found != fields->end() ? std::optional<TaskFieldValue>(*found) : std::nullopt;
}

bool TaskSummary::columnOrderBefore(const TaskSummary& a, const TaskSummary& b) noexcept
{
    if (a.position != b.position)
        return a.position < b.position;
    return a.number < b.number;
}

std::vector<TaskSummary> TaskSummary::inColumnOrder(std::vector<TaskSummary> tasks)
{
    std::stable_sort(tasks.begin(), tasks.end(), columnOrderBefore);
    return tasks;
}

} // namespace kestrove
