#pragma once

#include <filesystem>
#include <string>

namespace kestrove::app {

// The file to open for one of the app's own modules: beside the program in a build, in the
// installation's library folder once installed, else the bare name for the loader to find. The
// program carries no library search path of its own, so neither its modules nor any library it
// loads is ever looked for in the folder it was started from.
std::string appModuleFile(const std::string& fileName);
// The same from a given program folder.
std::string appModuleFile(const std::filesystem::path& programFolder, const std::string& fileName);

} // namespace kestrove::app
