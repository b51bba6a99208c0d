/*
 * Works out the route column's content from a session as plain values, so two results can be
 * compared without any widget. The header texts come from the run as a whole; each row pairs a
 * stop with its inbox item, and a stop without an item keeps an empty title.
 */
#include "Kestrove/ReviewRun/ReviewRunRouteModel.h"

#include "Kestrove/Model/ReviewRunSession.h"
#include "KestroveKit/Copy/CopyReviewRun.h"

namespace kestrove::app {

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
        // An empty currentIndex equals no i, so with no stop open no row is current.
        row.current = currentIndex == i;
        // A verdict wins over being current, so a decided stop never gets the current ring.
        row.marker = stop.verdict ? RouteMarker::decided : row.current ? RouteMarker::current : RouteMarker::open;
        row.hasLine = i + 1 < run.stops.size();
        row.strongLine = stop.hasVerdict();
        row.lineAbove = i > 0;
        // Each row paints its own half of a join, so this repeats the strongLine of the row
        // before. With verdicts on stops 0 and 1 of three, row 2 has a strong line above and none
        // below.
        row.strongLineAbove = i > 0 && run.stops[i - 1].hasVerdict();
        const std::optional<std::string> identifier =
            item && item->task ? std::optional<std::string>(item->task->identifier) : std::nullopt;
        if (stop.verdict) {
            row.stateLine = Copy::ReviewRun::verdictLabel(*stop.verdict);
            row.accessibleValue = Copy::ReviewRun::decidedLine(identifier, *stop.verdict);
        } else {
            std::optional<std::string> project;
            if (item) {
                row.stateLine = identifier ? *identifier + " \u00B7 " + item->project.name : item->project.name;
                if (!item->project.name.empty()) project = item->project.name;
            }
            row.accessibleValue = Copy::ReviewRun::stopLine(identifier, project, stop.kind);
        }
        row.accessibleLabel = "Stop " + std::to_string(i + 1) + " of " + std::to_string(total) + ": " + row.title;
        content.rows.push_back(std::move(row));
    }
    return content;
}

} // namespace kestrove::app
