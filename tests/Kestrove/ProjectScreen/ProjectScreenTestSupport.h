/*
 * Builds a Deliverable tied to Project 17, taking the letter and title by value and moving them in
 * to save a second copy.
 */
#pragma once

#include "KestroveKit/Records/Deliverable.h"

#include <cstdint>
#include <string>

namespace kestrove::test {

// A Deliverable of Project 17.
inline Deliverable projectDeliverable(std::int64_t id, std::string letter, std::string title)
{
    Deliverable deliverable;
    deliverable.id = id;
    deliverable.projectId = 17;
    deliverable.letter = std::move(letter);
    deliverable.title = std::move(title);
    return deliverable;
}

} // namespace kestrove::test
