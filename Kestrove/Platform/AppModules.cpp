/*
 * Turns a module's file name into a path by probing the program folder first and the modules
 * folder joined to it second.
 */
#include "Kestrove/Platform/AppModules.h"

#include "kestrove/BuildConfig.h"

#include <QCoreApplication>

#include <system_error>

namespace kestrove::app {

std::string appModuleFile(const std::filesystem::path& programFolder, const std::string& fileName)
{
    if (!programFolder.empty()) {
        for (const auto& folder : {programFolder, programFolder / build::appModulesFolder}) {
            // With an error code, a folder that is absent or unreadable is a miss instead of an
            // exception.
            std::error_code error;
            const auto candidate = (folder / fileName).lexically_normal();
            if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
        }
    }
    return fileName;
}

std::string appModuleFile(const std::string& fileName)
{
    // Qt knows the program's folder only once an application object exists.
    if (!QCoreApplication::instance()) return fileName;
    return appModuleFile(std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()), fileName);
}

} // namespace kestrove::app
