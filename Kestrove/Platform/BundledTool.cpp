/*
 * Takes the app's path from Qt and hands it to RecordingCLI's search, afresh on each call, so a
 * tool added later is found.
 */
#include "Kestrove/Platform/BundledTool.h"

#include "KestroveKit/Agents/RecordingCLI.h"

#include <QCoreApplication>

namespace kestrove::app {

std::filesystem::path InstalledBundledTool::appExecutable() const
{
    return std::filesystem::path(QCoreApplication::applicationFilePath().toStdString());
}

std::optional<std::filesystem::path> InstalledBundledTool::toolExecutable() const
{
    return RecordingCLI::findExecutable(appExecutable());
}

} // namespace kestrove::app
