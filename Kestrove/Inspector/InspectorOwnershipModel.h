#pragma once

// The Ownership section's decisions without drawing: the owner rows, the people each menu offers
// by the Task's permissions, and what a choice sends and says.

#include "Kestrove/Controls/Avatar.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

enum class OwnerChoiceKind { primaryOwner, executionOwner, takeItMyself, clearExecutionOwner, addCoOwner, removeCoOwner };

// One choice of an ownership menu: what it changes and for whom (none when clearing).
struct OwnerChoice {
    OwnerChoiceKind kind = OwnerChoiceKind::primaryOwner;
    std::optional<Person> person;

    friend bool operator==(const OwnerChoice&, const OwnerChoice&) = default;
};

// An item of a menu; an item without a choice is a divider.
struct OwnerMenuItem {
    std::string label;
    std::optional<OwnerChoice> choice;

    bool divider() const noexcept { return !choice; }
    friend bool operator==(const OwnerMenuItem&, const OwnerMenuItem&) = default;
};

struct OwnerMenu {
    // Also the menu's hover help and accessible name.
    std::string title;
    std::string symbol;
    std::vector<OwnerMenuItem> items;

    friend bool operator==(const OwnerMenu&, const OwnerMenu&) = default;
};

struct OwnerRowModel {
    std::optional<Person> person;
    std::string role;
    AvatarRole avatarRole = AvatarRole::plain;
    std::string explanation;
    std::optional<ExecutionAgent> agent;
    // The person's name, or "Not assigned" in the secondary colour.
    std::string name;
    bool assigned = false;
    // The role, with " · " and the agent's name when a person works through a named agent.
    std::string caption;
    // The explanation, a blank and the owner line.
    std::string help;
    // The agent's mark over the avatar: a person working through an agent.
    bool agentMark = false;
    std::optional<OwnerMenu> menu;

    friend bool operator==(const OwnerRowModel&, const OwnerRowModel&) = default;
};

struct OwnershipInputs {
    // The Task's Project, while it is loaded.
    const ProjectDetail* project = nullptr;
    // The company's people as the store holds them.
    std::vector<Person> people;
    std::optional<Account> account;
};

struct OwnershipModel {
    // The Primary Owner, the Execution Owner, then the co-owners in the Task's order.
    std::vector<OwnerRowModel> rows;
    // The header's menu; none without the permission or anyone left to add.
    std::optional<OwnerMenu> addCoOwner;

    static OwnershipModel of(const TaskDetail& task, const OwnershipInputs& inputs);
    friend bool operator==(const OwnershipModel&, const OwnershipModel&) = default;
};

// The Project's team sorted by name while it is loaded, else the company's people as held.
std::vector<Person> offeredPeople(const ProjectDetail* project, const std::vector<Person>& people);

// The toast a successful choice shows; removing a co-owner shows none.
std::optional<std::string> ownerChoiceSuccess(const OwnerChoice& choice);

} // namespace kestrove::app
