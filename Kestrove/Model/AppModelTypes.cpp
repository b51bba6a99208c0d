/*
 * Derives ids, mode lists, titles, symbols, dwell times and hashes from the app model's value
 * types. The functions change no state and choose by variant alternative or enum value. The two
 * hashes build on projectId and identity, so a change to either function also changes where a
 * value lands in a hashed container, and equal values must go on giving equal hashes.
 */
#include "Kestrove/Model/AppModelTypes.h"

#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <chrono>

namespace kestrove::app {

namespace {

// Joins several lambdas into one callable for std::visit. The using-declaration brings the call
// operators of all bases into one overload set, from which the alternative's type picks.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the braces at the point of use deduce the base types from the lambdas.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

std::optional<std::int64_t> Destination::projectId() const
{
    if (const auto* project = std::get_if<Project>(&value)) return project->id;
    return std::nullopt;
}

std::vector<ProjectMode> availableProjectModes(const ProjectDetail& project)
{
    using enum ProjectMode;
    if (project.role == ProjectRole::guest) return {timeline, board, list};
    if (project.client) return {overview, timeline, board, list, knowledge, requests};
    return {overview, timeline, board, list, knowledge};
}

std::string WorkspaceSheet::identity() const
{
    const auto numbered = [](const char* prefix, std::int64_t id) { return prefix + std::to_string(id); };
    // Each alternative needs a lambda here, or the visit does not compile. All must return the
    // same type, which is why those that give a bare literal name std::string as their result.
    return std::visit(
        Overloaded{
            [](NewProject) -> std::string { return "new-project"; },
            [&](NewProjectIn sheet) { return numbered("new-project-in-", sheet.categoryId); },
            [](StartCompany) -> std::string { return "start-company"; },
            [](JoinCompany) -> std::string { return "join-company"; },
            [](Invite) -> std::string { return "invite"; },
            [&](AddPeople sheet) { return numbered("add-people-", sheet.projectId); },
            [&](Guests sheet) { return numbered("guests-", sheet.projectId); },
            [&](ImportTasks sheet) { return numbered("import-tasks-", sheet.projectId); },
            [](AddTranscript) -> std::string { return "add-transcript"; },
            [](const ConnectAgent& sheet) { return "connect-agent-" + sheet.link.requestId; },
            [](const ConnectOtherServer& sheet) { return "connect-other-server-" + sheet.host; },
            [](WeekSign) -> std::string { return "week-sign"; },
            [](RecordThisMac) -> std::string { return "record-this-mac"; },
            [&](WhereWorkHappens sheet) { return numbered("where-work-happens-", sheet.projectId); },
        },
        value);
}

std::string_view defaultSymbol(Tone tone) noexcept
{
    switch (tone) {
    case Tone::positive: return "checkmark.circle";
    case Tone::attention: return "exclamationmark.circle";
    case Tone::error: return "exclamationmark.octagon";
    case Tone::info: return "info.circle";
    case Tone::neutral: return "circle.dashed";
    }
    // Reached only by a value that is none of the named tones; it then looks like a neutral toast.
    return "circle.dashed";
}

Duration dwellTime(const Toast& toast) noexcept
{
    using std::chrono::milliseconds;
    const bool brief = !toast.action && (toast.tone == Tone::positive || toast.tone == Tone::neutral);
    return brief ? Duration(milliseconds(3500)) : Duration(milliseconds(6000));
}

std::string projectModeTitle(ProjectMode mode)
{
    switch (mode) {
    case ProjectMode::overview: return std::string(Copy::ProjectOverview::title);
    case ProjectMode::timeline: return std::string(Copy::Timeline::title);
    case ProjectMode::board: return "Board";
    case ProjectMode::list: return "List";
    case ProjectMode::knowledge: return "Knowledge";
    case ProjectMode::requests: return std::string(Copy::Requests::title);
    }
    return "Board";
}

} // namespace kestrove::app

std::size_t std::hash<kestrove::app::Destination>::operator()(const kestrove::app::Destination& destination) const noexcept
{
    // The kind is the position in the variant, 0 for Brief up to 3 for Project, so reordering the
    // alternatives changes the hashes. It keeps a Project with id 0 apart from the places without
    // an id, which also use 0. Where std::hash returns the number itself, project(5) gives 3 *
    // 1000003 ^ 5 = 3000012.
    const std::size_t kind = destination.value.index();
    return kind * 1000003u ^ std::hash<std::int64_t>{}(destination.projectId().value_or(0));
}

std::size_t std::hash<kestrove::app::WorkspaceSheet>::operator()(const kestrove::app::WorkspaceSheet& sheet) const
{
    std::size_t seed = std::hash<std::string>{}(sheet.identity());
    // identity() holds only the request id of a connect link, while equality compares the server
    // too. Mixing in the server keeps two links with one id and different servers from sharing a
    // hash; equal sheets have equal servers, so they still hash alike.
    if (const auto* connect = std::get_if<kestrove::app::WorkspaceSheet::ConnectAgent>(&sheet.value))
        seed ^= std::hash<std::string>{}(connect->link.server) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    return seed;
}
