#pragma once

// The fixed colours of the small drawings of what a client sees (the portal preview, the
// invitation card, the dashboard's offer). They are the client's page, so they ignore the app's
// appearance: each is the same colour in light and dark.

#include "KestroveKit/Design/RGBA.h"

namespace kestrove::app::ConcoursePalette {

inline constexpr ThemedColor page{"#F3F4F6", 1};
inline constexpr ThemedColor surface{"#FFFFFF", 1};
inline constexpr ThemedColor rule{"#E2E4E9", 1};
inline constexpr ThemedColor ink{"#111827", 1};
inline constexpr ThemedColor inkSecondary{"#4A5163", 1};
inline constexpr ThemedColor inkMuted{"#646B7B", 1};
// Stands in for the brand colour when the company has no valid one.
inline constexpr ThemedColor unbranded{"#C9CDD6", 1};
inline constexpr ThemedColor unbrandedTint{"#E9EBEF", 1};
inline constexpr ThemedColor headerCircle{"#E6D9C6", 1};

} // namespace kestrove::app::ConcoursePalette
