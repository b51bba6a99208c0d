#include "Kestrove/ReviewRun/ReviewRunRouteModel.h"

#include "Kestrove/Model/ReviewRunSession.h"
#include "KestroveKit/Copy/CopyReviewRun.h"

namespace kestrove::app {

namespace {

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : " \u00B7 ") + part;
    return text;
}

} // namespace

ReviewRunRouteContent reviewRunRouteContent(const ReviewRunSession& session)
{
    const ReviewRun& run = session.run;
    const auto total = static_cast<std::int64_t>(run.stops.size());
    ReviewRunRouteContent content;
    content.place = Copy::ReviewRun::position(static_cast<std::int64_t>(run.place()), total);
    content.title = Copy::ReviewRun::progress(run);
    content.note = Copy::ReviewRun::statement(run);
    const auto currentIndex = run.currentIndex();
    if (currentIndex) content.currentKey = run.stops[*currentIndex].key;
    for (std::size_t i = 0; i < run.stops.size(); ++i) {
        const ReviewRunStop& stop = run.stops[i];
        const InboxItem* item = session.item(stop.key);
        RouteStopRow row;
        row.key = stop.key;
        row.title = item ? item->title : std::string();
        row.current = currentIndex == i;
        row.marker = stop.verdict ? RouteMarker::decided : row.current ? RouteMarker::current : RouteMarker::open;
        row.hasLine = i + 1 < run.stops.size();
        row.strongLine = stop.hasVerdict();
        row.lineAbove = i > 0;
        row.strongLineAbove = i > 0 && run.stops[i - 1].hasVerdict();
        std::vector<std::string> described;
        if (stop.verdict) {
            row.stateLine = Copy::ReviewRun::verdictLabel(*stop.verdict);
            if (item && item->task) described.push_back(item->task->identifier);
            described.push_back(row.stateLine);
        } else {
            if (item) {
                row.stateLine = item->task ? item->task->identifier + " \u00B7 " + item->project.name : item->project.name;
                if (item->task) described.push_back(item->task->identifier);
                if (!item->project.name.empty()) described.push_back(item->project.name);
            }
            described.push_back(Copy::ReviewRun::kindLabel(stop.kind));
        }
        row.accessibleLabel = "Stop " + std::to_string(i + 1) + " of " + std::to_string(total) + ": " + row.title;
        row.accessibleValue = joined(described);
        content.rows.push_back(std::move(row));
    }
    return content;
}

} // namespace kestrove::app
