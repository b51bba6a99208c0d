/*
 * Holds the rules of the New-Project form as plain functions over NewProjectFields, with no widget
 * or server in reach. changeName and writeKey are the ones that alter the fields and together
 * decide who owns the key; the rest read them to judge readiness or to build what is sent.
 */
#include "Kestrove/Setup/NewProjectSheetModel.h"

#include "KestroveKit/Records/ProjectSummary.h"

#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/ProjectKey.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::app {

const std::array<RouteColour, 10> routePalette = TaskLabel::colours;

void changeName(NewProjectFields& fields, std::string name)
{
    // Comes before the move below, which leaves `name` without its text.
    if (!fields.keyEdited) fields.key = ProjectKey::suggested(name);
    fields.name = std::move(name);
}

void writeKey(NewProjectFields& fields, std::string_view typed)
{
    fields.key = ProjectKey::cleaned(typed);
    // Judged by the cleaned key, not by what was typed: input that cleans to nothing counts as no
    // key at all.
    fields.keyEdited = !fields.key.empty();
}

bool keyHintWarns(std::string_view key)
{
    return !key.empty() && !ProjectKey::isValid(key);
}

RouteColour suggestedRoute(std::span<const ProjectSummary> projects)
{
    std::vector<RouteColour> used;
    for (const auto& project : projects) used.push_back(project.routeColour);
    return suggestedRoute(std::span<const RouteColour>(used));
}

RouteColour suggestedRoute(std::span<const RouteColour> used)
{
    // Palette order decides: with the first and third colours in use, the second is returned.
    for (const RouteColour colour : routePalette)
        if (std::find(used.begin(), used.end(), colour) == used.end()) return colour;
    return RouteColour::blue;
}

bool canCreateProject(const NewProjectFields& fields)
{
    // A name of blanks alone trims to nothing and is refused.
    return !fields.creating && !platform::trimmed(fields.name).empty() && ProjectKey::isValid(fields.key);
}

WorkAnswer newProjectWorkAnswer(const NewProjectFields& fields)
{
    return fields.workChoice.answerForNewProject(fields.folder);
}

std::optional<RepositoryFolder> folderToLink(const NewProjectFields& fields)
{
    if (!fields.workChoice.code) return std::nullopt;
    return fields.folder;
}

ProjectChanges newProjectChanges(const NewProjectFields& fields)
{
    ProjectChanges changes;
    changes.name = platform::trimmed(fields.name);
    changes.key = fields.key;
    changes.routeColour = fields.route;
    if (auto brief = platform::trimmed(fields.brief); !brief.empty()) changes.brief = std::move(brief);
    if (fields.category) changes.category = Assignment::id(*fields.category);
    changes.workAnswer = newProjectWorkAnswer(fields);
    return changes;
}

std::string routeColourLabel(RouteColour colour)
{
    // Expects a lower-case ASCII first letter: 's' is 115, and 115 - 97 + 65 = 83 is 'S'.
    std::string label(rawValue(colour));
    if (!label.empty()) label[0] = static_cast<char>(label[0] - 'a' + 'A');
    return label;
}

} // namespace kestrove::app
