// Builders of the Project timeline and the personal week.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/PersonalWeek.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Wire/KestroveJSON.h"

namespace kestrove {

using namespace API::detail;

namespace {

// projectPath takes a text reference, so the number is first turned into its decimal text. Reading
// the timeline and marking it read share this path.
std::string timelinePath(std::int64_t projectId) { return sub(projectPath(std::to_string(projectId)), "timeline"); }

} // namespace

// Every request asks for "with_review" first. The before text is passed on as given, without being
// parsed, and left out when there is none.
Endpoint<ProjectTimeline> API::projectTimeline(std::int64_t projectId, const std::optional<std::string>& before)
{
    std::vector<QueryItem> query{{"with_review", "1"}};
    if (before) query.push_back({"before", *before});
    return Endpoint<ProjectTimeline>(HTTPMethod::get, timelinePath(projectId), decodeWholeBody<ProjectTimeline>())
        .withQuery(std::move(query));
}

// PATCH on the timeline's path, with the time nested under "read".
Endpoint<TimelineRead> API::markTimelineRead(std::int64_t projectId, Instant at)
{
    return Endpoint<TimelineRead>(HTTPMethod::patch, timelinePath(projectId), decodeWholeBody<TimelineRead>())
        .withBody(wrapped("read", JSONValue::object({{"at", jsonTimestamp(at)}})));
}

// The time zone is always sent, the day only when the caller names one; its text form comes from
// requestDayText.
Endpoint<PersonalWeek> API::personalWeek(const std::optional<CalendarDate>& day, std::string_view timeZone)
{
    std::vector<QueryItem> query{{"time_zone", std::string(timeZone)}};
    if (day) query.push_back({"on", requestDayText(*day)});
    return Endpoint<PersonalWeek>(HTTPMethod::get, "week", decodeInEnvelope<PersonalWeekEnvelope>())
        .withQuery(std::move(query));
}

} // namespace kestrove
