#pragma once

#include "Platform/Process.h"

#include <chrono>

namespace kestrove::platform {

// Starts a program as spawnDetached does (a new session, standard streams on the null device, no
// other descriptors), but as this process's own child, without the intermediate process: only
// for a process that ends right after, whose child the system then adopts. The child runs at the
// lowest CPU priority, so that it does not slow what the ending process leaves running (the push
// git goes on with once its hook has ended). Returns its process id;
// throws ProcessError when it could not be started.
int spawnDetachedChild(const std::vector<std::string>& argv, const ProcessEnvironment& environment = {},
                       const std::optional<std::filesystem::path>& workingFolder = std::nullopt);

// As spawnDetachedChild, for a program whose work waits for another process to end anyway (the
// flusher, for the push git goes on with): the program is started once process `awaited` has
// ended, or `longest` has passed, so that nothing of its start competes with that process. This
// process goes on at once. Only what is found before the wait is reported (no such program or
// working folder); a failure after it ends the child. When the process cannot be watched (it has
// ended, or the system cannot tell), the program starts at once.
int spawnDetachedChildAfter(int awaited, std::chrono::milliseconds longest, const std::vector<std::string>& argv,
                            const ProcessEnvironment& environment = {},
                            const std::optional<std::filesystem::path>& workingFolder = std::nullopt);

} // namespace kestrove::platform
