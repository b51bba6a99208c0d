/*
 * Decides what the "What moved" section says, as plain values worked out afresh from the hub on
 * each call. Heading and body are chosen separately, both from whether the hub is there and what
 * it holds. A row's badge, texts and enabled state come from one hub line, with movedTarget
 * deciding whether a click has anywhere to go.
 */
#include "Kestrove/Dashboard/OverviewMovedModel.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Design/Tokens.h"

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PO = Copy::ProjectOverview;

MovedHeading movedHeading(const std::optional<ProjectHub>& hub, platform::Instant now,
                          const platform::Calendar& calendar)
{
    if (!hub) return {std::string(PO::whatMoved), std::nullopt};
    if (hub->latest) return {std::string(PO::latest), std::nullopt};
    return {std::string(PO::whatMoved), PO::sinceYouLastLooked(hub->since, now, calendar)};
}

MovedBody movedBody(const std::optional<ProjectHub>& hub, bool unavailable, bool hasTasks)
{
    // A missing hub settles the body by `unavailable` alone; `hasTasks` matters just for a hub
    // with no lines.
    if (!hub) return unavailable ? MovedBody::unavailable : MovedBody::nothing;
    if (!hub->lines.empty()) return MovedBody::rows;
    return hasTasks ? MovedBody::nothingMoved : MovedBody::nothing;
}

MovedKindBadge movedKindBadge(HubLineKind kind)
{
    // Looked up before the switch, so newTask and unknown share one symbol and colour but still
    // take the label of their own kind.
    const std::string label(PO::lineKindLabel(kind));
    switch (kind) {
    case HubLineKind::complete: return {"checkmark.circle", label, P::positive};
    case HubLineKind::review: return {"eye", label, P::info};
    case HubLineKind::blocked: return {"exclamationmark.octagon", label, P::error};
    case HubLineKind::question: return {"questionmark.circle", label, P::attention};
    case HubLineKind::request: return {"tray", label, P::accentInk};
    case HubLineKind::newTask:
    case HubLineKind::unknown: break;
    }
    return {"plus.circle", label, P::neutral};
}

MovedTarget movedTarget(const HubLine& line)
{
    if (line.task) return {line.task->id, std::nullopt};
    if (line.request) return {std::nullopt, line.request->id};
    return {};
}

MovedRowContent movedRowContent(const HubLine& line, bool quiet, platform::Instant now, std::string_view locale)
{
    MovedRowContent content;
    content.badge = movedKindBadge(line.kind);
    content.headline = line.headline();
    content.detail = PO::lineDetail(line);
    content.timeText = Copy::namedRelativeAge(line.occurredAt, now, locale);
    // Built from timeText, which must be set by now.
    content.spoken = PO::lineSpoken(line, content.timeText);
    content.quiet = quiet;
    content.enabled = movedTarget(line).opensSomething();
    return content;
}

} // namespace kestrove::app
