#include "Kestrove/Look/AppFonts.h"

#include "Kestrove/Look/ControlText.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

namespace kestrove::app {
namespace {

constexpr std::string_view testedFace = "HaasGrotTextTrial-75Bold";
constexpr std::string_view brandFamily = "Haas Grot Text Trial";
constexpr std::string_view standInFamily = "Inter";
constexpr std::string_view monospacedFamily = "JetBrains Mono";

// The families as the database lists them, in lower case, kept until fonts are registered: listing
// them costs several million instructions, and views ask for every label they make.
std::optional<QSet<QString>>& listedFamilies()
{
    static std::optional<QSet<QString>> families;
    return families;
}

// Looked up among the database's families as named. QFontDatabase::hasFamily first runs each name
// through fontconfig's substitution, to resolve aliases such as "sans-serif"; the names asked here
// are the app's own faces, which no alias stands for.
bool fontFamilyInstalled(const QString& family)
{
    auto& families = listedFamilies();
    if (!families) {
        families.emplace();
        for (const auto& listed : QFontDatabase::families()) families->insert(listed.toLower());
    }
    return families->contains(family.toLower());
}

bool brandInstalled()
{
    return fontFamilyInstalled(qt(testedFace)) || fontFamilyInstalled(qt(brandFamily));
}

std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& folder, std::string_view extension)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == extension) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

QFont::Weight weightOf(std::string_view faceName)
{
    if (faceName.find("75") != std::string_view::npos) return QFont::Bold;
    if (faceName.find("65") != std::string_view::npos) return QFont::Medium;
    return QFont::Normal;
}

} // namespace

int registerAppFonts(const std::filesystem::path& fontsFolder)
{
    if (brandInstalled()) return 0;
    int registered = 0;
    for (const auto* extension : {".otf", ".ttf"})
        for (const auto& file : filesWithExtension(fontsFolder, extension))
            if (QFontDatabase::addApplicationFont(QString::fromStdString(file.string())) >= 0) ++registered;
    listedFamilies().reset();
    return registered;
}

std::filesystem::path appFontsFolder()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Fonts";
}

QString appFamily(bool monospaced)
{
    if (monospaced) return qt(monospacedFamily);
    return fontFamilyInstalled(qt(brandFamily)) ? qt(brandFamily) : qt(standInFamily);
}

void applyAppFont()
{
    QFont font = QGuiApplication::font();
    font.setFamily(appFamily());
    QGuiApplication::setFont(font);
}

QFont brandFont(std::string_view faceName, qreal pointSize)
{
    QFont font;
    if (fontFamilyInstalled(qt(faceName))) {
        font.setFamily(qt(faceName));
    } else {
        font.setFamily(appFamily());
        font.setWeight(weightOf(faceName));
    }
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize))));
    return font;
}

QFont spacedBrandFont(std::string_view faceName, qreal pointSize, qreal letterSpacing)
{
    auto font = brandFont(faceName, pointSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

} // namespace kestrove::app
