/*
 * Sets a given name or time into the inspector's fixed phrases, unchanged.
 */
#include "KestroveKit/Copy/CopyInspector.h"

namespace kestrove::Copy::Inspector {

std::string created(std::string_view when) { return "Created " + std::string(when); }

std::string updated(std::string_view when) { return "Updated " + std::string(when); }

std::string changeCoOwner(std::string_view name) { return "Change " + std::string(name) + " as Co-owner"; }

std::string removeCoOwner(std::string_view name) { return "Remove " + std::string(name); }

// Ends with a full stop because it reports a finished change; the phrases above are labels and
// have none.
std::string executionOwnerSet(std::string_view name) { return "Execution Owner set to " + std::string(name) + "."; }

} // namespace kestrove::Copy::Inspector
