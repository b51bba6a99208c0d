#pragma once

#include "Platform/Time.h"

// The instants tests are written with.
namespace kestrove {

// An ISO 8601 instant ("2026-03-10T12:00:00Z"); a malformed one throws.
inline platform::Instant at(const char* iso)
{
    return platform::parseISO8601(iso).value();
}

} // namespace kestrove
