#pragma once

#include "Platform/Process.h"

namespace kestrove::platform {

// Starts a program as spawnDetached does (a new session, standard streams on the null device, no
// other descriptors), but as this process's own child, without the intermediate process: only
// for a process that ends right after, whose child the system then adopts. The child runs at the
// lowest CPU priority, so that it does not slow what the ending process leaves running (the push
// git goes on with once its hook has ended). Returns its process id;
// throws ProcessError when it could not be started.
int spawnDetachedChild(const std::vector<std::string>& argv, const ProcessEnvironment& environment = {},
                       const std::optional<std::filesystem::path>& workingFolder = std::nullopt);

} // namespace kestrove::platform
