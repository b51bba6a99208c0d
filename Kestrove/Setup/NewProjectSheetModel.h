#pragma once

// The New-Project form's rules, shared with the setup journey's First-Project stop: the key that
// follows the name until one is typed, the route colour offered first, when a Project may be
// created, the work answer sent with it and the folder linked after creation.

#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Records/ProjectWork.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrove {
struct ProjectChanges;
struct ProjectSummary;
}

namespace kestrove::app {

struct NewProjectFields {
    std::string name;
    std::string key;
    bool keyEdited = false;
    RouteColour route = RouteColour::blue;
    std::string brief;
    bool creating = false;
    std::optional<std::int64_t> category;
    WorkPlaceChoice workChoice;
    std::optional<RepositoryFolder> folder;

    friend bool operator==(const NewProjectFields&, const NewProjectFields&) = default;
};

// The colours offered, in order: every route colour but `unknown`.
extern const std::array<RouteColour, 10> routePalette;

// The name as typed; the key follows it while no key was typed.
void changeName(NewProjectFields& fields, std::string name);
// A key written through the Key field is kept cleaned; clearing it hands the key back to the name.
void writeKey(NewProjectFields& fields, std::string_view typed);
// The hint under the key warns while a non-empty key is invalid; an empty key is refused all the
// same, but untyped it is no mistake yet.
bool keyHintWarns(std::string_view key);
// The first palette colour no Project uses; blue when all are in use.
RouteColour suggestedRoute(std::span<const RouteColour> used);
// The suggestion among the colours of these Projects.
RouteColour suggestedRoute(std::span<const ProjectSummary> projects);
bool canCreateProject(const NewProjectFields& fields);
WorkAnswer newProjectWorkAnswer(const NewProjectFields& fields);
// Only a folder the code tile still holds is linked.
std::optional<RepositoryFolder> folderToLink(const NewProjectFields& fields);
// What the server is sent: trimmed name and Brief, the key as kept, an empty Brief left out.
ProjectChanges newProjectChanges(const NewProjectFields& fields);
// "Red" … "Shuttle": the tooltip and accessibility label of a swatch.
std::string routeColourLabel(RouteColour colour);

} // namespace kestrove::app
