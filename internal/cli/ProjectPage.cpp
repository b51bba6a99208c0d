// The Project page, the import preview, a select field's revised options and the lookups of
// a Project's members, labels and fields.
#include "internal/cli/ProjectPage.h"

#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "Platform/Text.h"

namespace kestrove::cli {

namespace {

// Prints a Project's page and the preview of an import, works out how a select field's options
// change, and finds a member, label or field for other commands. The printing methods write to the
// shared IO and leave out most sections that would be empty. The lookups share one pattern: settle
// the key, fetch the Project, search in it, and return the key together with a copy of what was
// found, so that the caller can build a request path without settling the key again. The small
// text helpers serve these methods.
std::string joined(const std::vector<std::string>& texts, std::string_view separator)
{
    std::string out;
    for (const auto& text : texts) {
        if (!out.empty()) out += separator;
        out += text;
    }
    return out;
}

// Lets "med" match a stored option "Med" when options are renamed or compared.
bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return platform::lowercased(a) == platform::lowercased(b);
}

} // namespace

// Calling front on an empty vector is undefined, so a command with an optional argument goes
// through here and gets an empty string instead.
std::string first(const std::vector<std::string>& arguments)
{
    return arguments.empty() ? std::string() : arguments.front();
}

// Works in three passes: read the renames, build the new list, then note what is lost. With
// options Low, Med, High, the rename "Med=Medium" and no explicit list, the result is Low, Medium,
// High with nothing dropped. Giving the list Low, Medium as well drops High.
RevisedOptions revisedOptions(const api::Field& field, const std::vector<std::string>& options,
                              const std::vector<std::string>& renames)
{
    RevisedOptions revised;
    for (const auto& rename : renames) {
        // The first equals sign splits the text, so "A=B=C" renames A to "B=C", and an old name
        // that itself contains one can't be given.
        const auto equals = rename.find('=');
        const std::string old = equals == std::string::npos ? std::string() : platform::trimmed(rename.substr(0, equals));
        const std::string fresh = equals == std::string::npos ? std::string() : platform::trimmed(rename.substr(equals + 1));
        // One test covers every malformed form: "Med" leaves both sides empty, "=Medium" the old
        // one and "Med=" the new one. Trimming came first, so a side of spaces counts as empty.
        if (old.empty() || fresh.empty())
            throw usagef("Give a renamed option as Old=New, such as --rename-option \"Med=Medium\". %q isn't one.",
                         rename);
        const std::string* present = nullptr;
        for (const auto& option : field.options) {
            if (sameIgnoringCase(option, old)) {
                present = &option;
                break;
            }
        }
        if (!present) throw usagef("%s has no option %q. Its options are %s.", field.name, old, ui::List(field.options));
        // The key is the option as the field stores it, not as typed, so the exact lookups below
        // find it. If an option is renamed twice, the later rename wins.
        revised.renamed[*present] = fresh;
    }
    // An explicit list is taken as it stands, order included. Otherwise the present options keep
    // their order and renamed ones change in place.
    if (!options.empty()) {
        revised.options = options;
    } else {
        for (const auto& option : field.options) {
            const auto renamed = revised.renamed.find(option);
            revised.options.push_back(renamed == revised.renamed.end() ? option : renamed->second);
        }
    }
    for (const auto& option : field.options) {
        // A renamed option is not lost, only called something else. Without this skip, Med would
        // be reported as dropped because the new list says Medium.
        if (revised.renamed.contains(option)) continue;
        bool kept = false;
        // Case is ignored, so writing "low" for "Low" keeps the option.
        for (const auto& fresh : revised.options) kept = kept || sameIgnoringCase(fresh, option);
        if (!kept) revised.dropped.push_back(option);
    }
    return revised;
}

void App::printProject(const api::Project& project)
{
    // An archived Project shows its archive day in place of the reader's role.
    const std::string right = project.archivedAt ? "archived " + IO.Day(project.archivedAt->Instant())
                                                 : "you are a " + project.role;
    IO.Sign(shown(project.key), shown(right), shown(project.name));
    *IO.Out << '\n';

    ui::Table settings = IO.NewTable(-1);
    settings.Style(0, [this](std::string_view cell) { return IO.Dim(cell); });
    std::vector<std::string> stages;
    for (const auto& stage : project.stages) stages.push_back(stage.name);
    settings.Row("Route", shown(joined(stages, " → ")));
    settings.Row("Route colour", shown(project.routeColour));
    std::vector<std::string> labels;
    for (const auto& label : project.labels) {
        std::string name = label.name;
        // A label that is the default for both is marked just "(default)". The combined case must
        // be tested first, or the people branch would catch it.
        if (label.defaultForPeople && label.defaultForAgents)
            name += " (default)";
        else if (label.defaultForPeople)
            name += " (default for people)";
        else if (label.defaultForAgents)
            name += " (default for agents)";
        labels.push_back(std::move(name));
    }
    settings.Row("Labels", shown(joined(labels, ", ")));
    if (!project.fields.empty()) {
        std::vector<std::string> fields;
        for (const auto& field : project.fields) {
            // A select field lists its choices, as in "Size (select: Small, Large)". One without
            // options shows only its kind.
            const std::string kind = field.kind == "select" && !field.options.empty()
                                         ? "select: " + joined(field.options, ", ")
                                         : field.kind;
            fields.push_back(field.name + " (" + kind + ")");
        }
        settings.Row("Fields", shown(joined(fields, ", ")));
    }
    // An empty placement is shown as "bottom".
    settings.Row("New Tasks start", "at the " + shown(project.newTaskPlacement.empty() ? "bottom" : project.newTaskPlacement) +
                                        " of the priority order");
    // A set date takes precedence over ongoing. A Project with neither gets no row at all.
    if (project.targetDate && !project.targetDate->empty())
        settings.Row("Target date", shown(*project.targetDate));
    else if (project.ongoing)
        settings.Row("Target date", "ongoing");
    settings.Row("Unconfirmed after",
                 ui::Count(project.stalenessDays, "day", "days") + " without confirmed activity");
    settings.Row("GitHub repository",
                 project.githubRepository.empty() ? std::string("not linked") : shown(project.githubRepository));
    if (project.ai) {
        std::string ai;
        // The order decides the wording: a Project with AI switched off says "off" even when the
        // company has no provider either. The spend is rounded to cents, so 3.456 shows as $3.46.
        if (!project.ai->enabled)
            ai = "off";
        else if (!project.ai->available)
            ai = "on, but the company has no AI provider yet";
        else
            ai = ui::Sprintf("on, %s this month, $%.2f", ui::Count(project.ai->jobs, "job", "jobs"),
                             project.ai->spentUSD);
        settings.Row("AI", ai);
    }
    settings.Print("  ");

    block("Project Brief", shown(project.brief));
    block("Completion criteria", shown(project.completionCriteria));

    if (!project.deliverables.empty()) {
        IO.Section("Deliverables");
        ui::Table deliverables = IO.NewTable(1);
        deliverables.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
        deliverables.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
        for (const auto& each : project.deliverables) {
            // A Deliverable without an owner still gets an empty fourth cell.
            deliverables.Row(shown(each.letter), shown(each.title), ui::Count(each.taskCount, "Task", "Tasks"),
                             each.primaryOwner ? shown(each.primaryOwner->name) : std::string());
        }
        deliverables.Print("  ");
    }

    IO.Section("People");
    ui::Table people = IO.NewTable(-1);
    people.Style(1, [this](std::string_view cell) { return IO.Dim(cell); });
    for (const auto& member : project.members) people.Row(shown(member.user.name), shown(member.role));
    people.Print("  ");
}

// Used for a dry run and again ahead of the confirmation, so the wording says what the import
// would do, not what it did.
void App::printImport(const ImportPreview& preview, std::string_view key)
{
    IO.Sign("Import into " + std::string(key), shown(preview.format),
            shown(ui::Sprintf("%s would add %s.", preview.sourceName.empty() ? "This file" : preview.sourceName,
                              ui::Count(static_cast<std::int64_t>(preview.created.size()), "Task", "Tasks"))));
    // Both tables of rows are built here so that they keep the same styling: identifier in bold,
    // title plain, last column dimmed.
    auto rowsTable = [this] {
        ui::Table table = IO.NewTable(1);
        table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
        table.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
        return table;
    };
    if (!preview.created.empty()) {
        IO.Section("Adds");
        ui::Table table = rowsTable();
        for (const auto& row : preview.created)
            table.Row(shown(row.identifier), shown(row.title), row.stage ? shown(row.stage->name) : std::string());
        table.Print("  ");
    }
    if (!preview.existing.empty()) {
        IO.Section(ui::Sprintf("Already here (%d)", preview.existing.size()));
        ui::Table table = rowsTable();
        // A match of some other kind leaves the reason blank, and the row is still listed and
        // counted.
        for (const auto& row : preview.existing) {
            std::string reason;
            if (row.matchedBy == "earlier_import") reason = "from an earlier import";
            if (row.matchedBy == "same_title") reason = "same title";
            table.Row(shown(row.identifier), shown(row.title), reason);
        }
        table.Print("  ");
    }
    if (!preview.deliverables.empty()) {
        IO.Section("Deliverables it makes");
        for (const auto& each : preview.deliverables)
            *IO.Out << "  " << IO.Bold(shown(each.letter)) << "  " << shown(each.title) << '\n';
    }
    if (preview.dependencyCount > 0) {
        *IO.Out << '\n'
                << ui::Count(preview.dependencyCount, "prerequisite link", "prerequisite links") << " carried over.\n";
    }
    if (!preview.warnings.empty()) {
        IO.Section("Could not carry over");
        for (const auto& warning : preview.warnings) *IO.Out << ui::Indent(shown(warning), "  ") << '\n';
    }
}

// Resolves the person with the Project at hand, then looks for their membership in it. The result
// is a copy, because the fetched Project ends with this call.
std::pair<std::string, api::ProjectMember> App::projectMembership(const Context& ctx, std::string_view projectFlag,
                                                                  std::string_view personText)
{
    std::string key = projectKey(ctx, projectFlag);
    const api::Project found = project(ctx, key);
    const PersonChoice chosen = person(ctx, &found, personText);
    for (const auto& member : found.members) {
        // Comparing ids keeps two people with the same name apart.
        if (member.user.id == chosen.id) return {std::move(key), member};
    }
    // Reached when the text did lead to a person, but one who has no membership here.
    throw usagef("%s is not on %s.", personText, found.name);
}

std::pair<std::string, api::Label> App::projectLabel(const Context& ctx, std::string_view projectFlag,
                                                     std::string_view name)
{
    std::string key = projectKey(ctx, projectFlag);
    const api::Project found = project(ctx, key);
    // Moving the key before the search is fine, as findLabel works from the fetched Project and
    // doesn't use the key.
    return {std::move(key), findLabel(found, name)};
}

// Returns the field by value for the same reason as the other lookups: the Project it was found in
// is local to this call.
std::pair<std::string, api::Field> App::projectField(const Context& ctx, std::string_view projectFlag,
                                                     std::string_view name)
{
    std::string key = projectKey(ctx, projectFlag);
    const api::Project found = project(ctx, key);
    return {std::move(key), findField(found, name)};
}

} // namespace kestrove::cli
