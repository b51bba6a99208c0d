#pragma once

// The brand faces, or the open faces that stand in for them.

#include <QFont>
#include <QString>

#include <filesystem>
#include <string_view>

namespace kestrove::app {

// When the brand face is not installed, registers every .otf and then every .ttf of `fontsFolder`
// for this process only. Files that cannot be read are skipped. Returns how many registered.
int registerAppFonts(const std::filesystem::path& fontsFolder);

// The app's own "Fonts" folder, beside its executable.
std::filesystem::path appFontsFolder();

// The registered face every text is set in: the brand family where installed, else Inter; with
// `monospaced`, JetBrains Mono.
QString appFamily(bool monospaced = false);
// Makes the registered face the application's default, so text no view sets a face for (menus,
// fields, tool tips) is in it too.
void applyAppFont();

// The brand faces by name.
namespace BrandFace {
inline constexpr std::string_view bold = "HaasGrotTextTrial-75Bold";
inline constexpr std::string_view medium = "HaasGrotTextTrial-65Medium";
inline constexpr std::string_view roman = "HaasGrotTextTrial-55Roman";
} // namespace BrandFace

// A brand face by its name ("HaasGrotTextTrial-75Bold", "-65Medium", "-55Roman") at a size in
// the app's points (logical pixels); Inter of the same weight where the brand face is absent.
QFont brandFont(std::string_view faceName, qreal pointSize);
// The same with `letterSpacing` points between letters.
QFont spacedBrandFont(std::string_view faceName, qreal pointSize, qreal letterSpacing);

} // namespace kestrove::app
