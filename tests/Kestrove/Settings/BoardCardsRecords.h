/*
 * Builds labels and fields for tests in memory, with one number serving as both id and position,
 * so records made with rising ids also stand in that order. A label is the default for neither
 * people nor agents unless the caller says so, and a field has no options unless some are passed.
 */
#pragma once

// The labels and fields the labels and fields cards' tests are made of.

#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskLabel.h"

#include <string>
#include <vector>

namespace kestrove::test {

// At position `id`.
inline TaskLabel boardCardsLabel(std::int64_t id, std::string name, RouteColour colour, bool forPeople = false,
                                 bool forAgents = false)
{
    TaskLabel label;
    label.id = id;
    label.name = std::move(name);
    label.colour = colour;
    label.position = id;
    label.defaultForPeople = forPeople;
    label.defaultForAgents = forAgents;
    return label;
}

inline TaskField boardCardsField(std::int64_t id, std::string name, TaskFieldKind kind,
                                 std::vector<std::string> options = {})
{
    TaskField field;
    field.id = id;
    field.name = std::move(name);
    field.kind = kind;
    field.options = std::move(options);
    field.position = id;
    return field;
}

} // namespace kestrove::test
