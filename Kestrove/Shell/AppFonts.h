#pragma once

// The brand faces, or the open faces that stand in for them.

#include <QFont>

#include <filesystem>
#include <string_view>

namespace kestrove::app {

// When the brand face is not installed, registers every .otf and then every .ttf of `fontsFolder`
// for this process only. Files that cannot be read are skipped. Returns how many registered.
int registerAppFonts(const std::filesystem::path& fontsFolder);

// The app's own "Fonts" folder, beside its executable.
std::filesystem::path appFontsFolder();

// A brand face by its name ("HaasGrotTextTrial-75Bold", "-65Medium", "-55Roman") at a size in
// the app's points (logical pixels); Inter of the same weight where the brand face is absent.
QFont brandFont(std::string_view faceName, qreal pointSize);

} // namespace kestrove::app
