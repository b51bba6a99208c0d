/*
 * Turns a Task, its permissions and the people at hand into plain values: the owner rows, their
 * menus and the choice each menu item carries. OwnershipModel::of builds every row through
 * ownerRowOf and fills its menus from one list made by offeredPeople. Nothing here keeps state or
 * sends anything, so equal inputs give equal models, which the section relies on to skip an
 * update. ownerChoiceSuccess is asked later, when a choice is carried out.
 */
#include "Kestrove/Inspector/InspectorOwnershipModel.h"

#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyInspector.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Copy/CopyTopLevel.h"

#include <algorithm>

namespace kestrove::app {

namespace {

namespace CI = Copy::Inspector;

// Fills everything but the menu, which the caller adds where the permissions allow one.
OwnerRowModel ownerRowOf(const std::optional<Person>& person, std::string_view role, AvatarRole avatarRole,
                         std::string_view explanation, const std::optional<ExecutionAgent>& agent)
{
    OwnerRowModel row;
    row.person = person;
    row.role = std::string(role);
    row.avatarRole = avatarRole;
    row.explanation = std::string(explanation);
    row.agent = agent;
    row.assigned = person.has_value();
    row.name = person ? person->name : std::string(Copy::notAssigned);
    row.caption = row.role;
    // An agent with an empty name leaves the caption as the bare role, while agentMark below is
    // still set.
    if (person && agent && !agent->name.empty()) row.caption += " \u00B7 " + agent->name;
    row.help = row.explanation + " " +
               Copy::Agents::executionOwnerLine(person, agent ? std::optional(agent->name) : std::nullopt);
    row.agentMark = person && agent;
    return row;
}

OwnerMenuItem ownerItem(std::string label, OwnerChoiceKind kind, std::optional<Person> person)
{
    return {std::move(label), OwnerChoice{kind, std::move(person)}};
}

bool listsPerson(const std::vector<Person>& people, std::int64_t id)
{
    return std::any_of(people.begin(), people.end(), [id](const Person& person) { return person.id == id; });
}

} // namespace

std::vector<Person> offeredPeople(const ProjectDetail* project, const std::vector<Person>& people)
{
    if (!project) return people;
    auto team = project->team();
    // Sorts a copy, leaving the Project as it is. Names compare by character code, so "Zoe" comes
    // before "adam", and people of the same name keep their team order.
    std::stable_sort(team.begin(), team.end(), [](const Person& a, const Person& b) { return a.name < b.name; });
    return team;
}

OwnershipModel OwnershipModel::of(const TaskDetail& task, const OwnershipInputs& inputs)
{
    const auto& may = task.permissions;
    const auto offered = offeredPeople(inputs.project, inputs.people);
    OwnershipModel model;

    auto primary = ownerRowOf(task.primaryOwner, CI::primaryOwner, AvatarRole::accountable,
                              Copy::TaskPage::primaryOwnerHelp, std::nullopt);
    // The present Primary Owner is left out: with 1, 2 and 3 offered and 2 in the role, the menu
    // lists 1 and 3.
    if (may.canAssignExecutionOwner) {
        OwnerMenu menu{std::string(CI::changePrimaryOwner), "chevron.up.chevron.down", {}};
        for (const auto& person : offered)
            if (person.id != task.primaryOwner.id)
                menu.items.push_back(ownerItem(person.name, OwnerChoiceKind::primaryOwner, person));
        primary.menu = std::move(menu);
    }
    model.rows.push_back(std::move(primary));

    auto execution = ownerRowOf(task.executionOwner, CI::executionOwner, AvatarRole::executing,
                                Copy::TaskPage::executionOwnerHelp, task.executionAgent);
    if (may.canAssignExecutionOwner || may.canTakeExecution) {
        OwnerMenu menu{std::string(task.executionOwner ? CI::changeExecutionOwner : CI::assignExecutionOwner),
                       "chevron.up.chevron.down",
                       {}};
        // The person is made from the account itself, so the item appears even when the account is
        // not among the offered people.
        if (may.canTakeExecution && inputs.account) {
            const auto& account = *inputs.account;
            menu.items.push_back(ownerItem(std::string(CI::takeItMyself), OwnerChoiceKind::takeItMyself,
                                           Person{account.id, account.name, account.initials, account.kind}));
            menu.items.push_back({});
        }
        // Here the present Execution Owner stays in the list. With both permissions, an account,
        // two people offered and the role filled, the menu holds six items: take it, divider, two
        // people, divider, clear.
        if (may.canAssignExecutionOwner) {
            for (const auto& person : offered)
                menu.items.push_back(ownerItem(person.name, OwnerChoiceKind::executionOwner, person));
            if (task.executionOwner) {
                menu.items.push_back({});
                menu.items.push_back(ownerItem(std::string(CI::clearExecutionOwner),
                                               OwnerChoiceKind::clearExecutionOwner, std::nullopt));
            }
        }
        execution.menu = std::move(menu);
    }
    // Added even when nobody fills the role: the section takes index 0 as the Primary Owner, 1 as
    // the Execution Owner and 2 onwards as co-owners.
    model.rows.push_back(std::move(execution));

    for (const auto& coOwner : task.coOwners) {
        auto row = ownerRowOf(coOwner, CI::coOwner, AvatarRole::plain, CI::coOwnerHelp, std::nullopt);
        if (may.canAssignExecutionOwner)
            row.menu = OwnerMenu{CI::changeCoOwner(coOwner.name),
                                 "chevron.up.chevron.down",
                                 {ownerItem(CI::removeCoOwner(coOwner.name), OwnerChoiceKind::removeCoOwner, coOwner)}};
        model.rows.push_back(std::move(row));
    }

    if (may.canAssignExecutionOwner) {
        OwnerMenu menu{std::string(CI::addCoOwner), "plus", {}};
        // With 1 to 4 offered, 1 as Primary Owner and 3 as co-owner, this lists 2 and 4. The
        // Execution Owner is not filtered out and may be added as well.
        for (const auto& person : offered)
            if (person.id != task.primaryOwner.id && !listsPerson(task.coOwners, person.id))
                menu.items.push_back(ownerItem(person.name, OwnerChoiceKind::addCoOwner, person));
        // Left unset when nobody remains, which makes the section drop the header's button instead
        // of showing an empty menu.
        if (!menu.items.empty()) model.addCoOwner = std::move(menu);
    }
    return model;
}

std::optional<std::string> ownerChoiceSuccess(const OwnerChoice& choice)
{
    switch (choice.kind) {
    case OwnerChoiceKind::primaryOwner: return std::string(CI::primaryOwnerChanged);
    case OwnerChoiceKind::executionOwner:
    // Both kinds carry the person who gets the role, so they share the text with that name in it.
    case OwnerChoiceKind::takeItMyself: return CI::executionOwnerSet(choice.person ? choice.person->name : "");
    case OwnerChoiceKind::clearExecutionOwner: return std::string(CI::executionOwnerCleared);
    case OwnerChoiceKind::addCoOwner: return std::string(CI::coOwnerAdded);
    case OwnerChoiceKind::removeCoOwner: return std::nullopt;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return std::nullopt;
}

} // namespace kestrove::app
