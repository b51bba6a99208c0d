#include "Kestrove/Look/AppFonts.h"

#include "Kestrove/Look/ControlText.h"

#include "tests/KestroveKit/Store/StoreTestSupport.h"


#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kestrove::app {
namespace {

const std::filesystem::path interBold = "/usr/share/fonts/opentype/inter/Inter-Bold.otf";

TEST(AppFonts, RegistersTheFolderFontsAndSkipsWhatIsNoFont)
{
    ASSERT_TRUE(std::filesystem::exists(interBold)) << "fonts-inter is installed by scripts/setup";
    test::TemporaryFolder folder;
    std::filesystem::copy_file(interBold, folder.path() / "Inter-Bold.otf");
    std::filesystem::create_directory(folder.path() / "nested.ttf");
    {
        std::ofstream broken(folder.path() / "broken.ttf");
        broken << "not a font";
    }
    std::ofstream(folder.path() / "notes.txt") << "ignored";
    EXPECT_EQ(registerAppFonts(folder.path()), 1);
    EXPECT_EQ(registerAppFonts(folder.path() / "missing"), 0);
    // The face's file goes with the folder: a later test must not be handed a face it cannot load.
    QFontDatabase::removeAllApplicationFonts();
}

TEST(AppFonts, BrandFaceFallsBackToInterOfItsWeight)
{
    const auto bold = brandFont("HaasGrotTextTrial-75Bold", 34);
    EXPECT_EQ(bold.family(), QStringLiteral("Inter"));
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_EQ(brandFont("HaasGrotTextTrial-65Medium", 11).weight(), QFont::Medium);
    EXPECT_EQ(brandFont("HaasGrotTextTrial-55Roman", 13).weight(), QFont::Normal);
    EXPECT_EQ(bold.pixelSize(), 34);
    // A face that is an installed family, however it is written, is used as it is.
    EXPECT_EQ(brandFont("JetBrains Mono", 13).family(), QStringLiteral("JetBrains Mono"));
    EXPECT_EQ(QFontInfo(brandFont("jetbrains mono", 13)).family(), QStringLiteral("JetBrains Mono"));
}

// Body text, headings and monospaced text are in the registered faces, not the desktop's.
TEST(AppFonts, EveryTextFaceIsARegisteredOne)
{
    const struct {
        QFont font;
        const char* family;
    } cases[] = {
        {systemFont(13), "Inter"},
        {systemFont(12, QFont::DemiBold), "Inter"},
        {systemFont(11, QFont::Normal, FontDesign::rounded), "Inter"},
        {systemFont(11, QFont::Normal, FontDesign::monospaced), "JetBrains Mono"},
        {brandFont("HaasGrotTextTrial-55Roman", 13), "Inter"},
        {spacedBrandFont(BrandFace::medium, 11, 2.4), "Inter"},
    };
    for (const auto& entry : cases) EXPECT_EQ(QFontInfo(entry.font).family(), entry.family) << entry.family;
    EXPECT_NEAR(spacedBrandFont(BrandFace::medium, 11, 2.4).letterSpacing(), 2.4, 0.02);
}

} // namespace
TEST(AppFonts, AKeptAdvanceIsTheFontsOwnForThatFontAndText)
{
    const QFont faces[] = {systemFont(13), systemFont(13, QFont::Bold), systemFont(20), systemFont(13, QFont::Normal, FontDesign::monospaced)};
    const QString texts[] = {QStringLiteral("Board"), QStringLiteral("Boards"), QStringLiteral("完了 ✓"), QString()};
    // Twice: the second round answers from what the first kept.
    for (int round = 0; round < 2; ++round)
        for (const auto& face : faces)
            for (const auto& text : texts) {
                SCOPED_TRACE(face.key().toStdString() + " " + text.toStdString());
                EXPECT_DOUBLE_EQ(textAdvance(face, text), QFontMetricsF(face).horizontalAdvance(text));
            }
    EXPECT_NE(textAdvance(faces[0], texts[0]), textAdvance(faces[2], texts[0]));
}

} // namespace kestrove::app
