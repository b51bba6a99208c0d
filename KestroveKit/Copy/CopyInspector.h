/*
 * Holds the inspector's fixed texts as constants and declares functions for those that need a name
 * or a time put in.
 */
#pragma once

// The Task inspector's own texts: its section titles, the footer and the Ownership section.

#include <string>
#include <string_view>

namespace kestrove::Copy::Inspector {

// The inline constants are one object across all source files, and their views lead to string
// literals, so they stay valid as long as the program runs.
inline constexpr std::string_view ownership = "Ownership";
inline constexpr std::string_view details = "Details";
inline constexpr std::string_view client = "Client";
inline constexpr std::string_view maintenance = "Maintenance";
inline constexpr std::string_view readiness = "Readiness";
inline constexpr std::string_view code = "Code";
inline constexpr std::string_view agentContext = "Agent context";

inline constexpr std::string_view primaryOwner = "Primary Owner";
inline constexpr std::string_view executionOwner = "Execution Owner";
inline constexpr std::string_view coOwner = "Co-owner";
inline constexpr std::string_view coOwnerHelp = "Co-owner: shares the Task.";

inline constexpr std::string_view addCoOwner = "Add a Co-owner";
inline constexpr std::string_view changePrimaryOwner = "Change the Primary Owner";
inline constexpr std::string_view changeExecutionOwner = "Change the Execution Owner";
inline constexpr std::string_view assignExecutionOwner = "Assign an Execution Owner";
inline constexpr std::string_view takeItMyself = "Take it myself";
inline constexpr std::string_view clearExecutionOwner = "Clear Execution Owner";

// Messages for a change already made, hence the full stop. Setting an Execution Owner names the
// person and so needs the function executionOwnerSet below, while clearing one does not.
inline constexpr std::string_view primaryOwnerChanged = "Primary Owner changed.";
inline constexpr std::string_view executionOwnerCleared = "Execution Owner cleared.";
inline constexpr std::string_view coOwnerAdded = "Co-owner added.";

// The time is inserted as given, so the caller formats it first.
std::string created(std::string_view when);
std::string updated(std::string_view when);
// "Change <name> as Co-owner"
std::string changeCoOwner(std::string_view name);
// "Remove <name>"
std::string removeCoOwner(std::string_view name);
// "Execution Owner set to <name>."
std::string executionOwnerSet(std::string_view name);

} // namespace kestrove::Copy::Inspector
