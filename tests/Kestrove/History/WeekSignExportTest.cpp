/*
 * Checks how a week sign leaves the app as a picture: encoded as PNG, written to a private share
 * folder, saved to a chosen path and put on the clipboard. The fixture points XDG_CACHE_HOME into
 * a temporary folder before each test, so the share folder that the exporter derives from it falls
 * inside that folder, and puts the variable back afterwards. The expected pictures come from the
 * exporter too: a test draws the same content again with pngData and compares the two.
 */
#include "Kestrove/History/WeekSignExport.h"

#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Views/SafeOpeners.h"

#include "Platform/Files.h"
#include "Platform/Uuid.h"
#include "tests/Kestrove/History/WeekSignTestSupport.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace kestrove::test {
namespace {

namespace fs = std::filesystem;
namespace Export = app::WeekSignExport;

// A home of the test's own: the cache folder lies inside it.
class WeekSignExportTest : public ::testing::Test {
protected:
    TemporaryFolder home;
    // Empty when the variable was not set at all, which is not the same as set to an empty string;
    // TearDown needs that difference to choose between setenv and unsetenv.
    std::optional<std::string> previous;

    void SetUp() override
    {
        // getenv returns a pointer into the environment, which the setenv on the next line may
        // invalidate, so the value is copied into a string first.
        if (const char* value = std::getenv("XDG_CACHE_HOME")) previous = value;
        ::setenv("XDG_CACHE_HOME", (home.path() / "cache").c_str(), 1);
    }
    void TearDown() override
    {
        if (previous)
            ::setenv("XDG_CACHE_HOME", previous->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }
    // The mask keeps only the read, write and execute bits of owner, group and others, so a sticky
    // or set-group bit does not disturb the comparisons.
    static fs::perms mode(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }
};

// Bytes that do not decode give a null image, which stays null through the conversion. RGB32 makes
// every pixel one QRgb, and samePicture relies on that layout when it reads whole lines.
QImage decodedPNG(const std::string& bytes)
{
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

// The same picture: the glyph rasterizer may place a big headline's edge pixels a little apart
// from one drawing to the next, so single pixels may differ slightly, never the picture.
::testing::AssertionResult samePicture(const std::string& a, const std::string& b)
{
    const QImage first = decodedPNG(a);
    const QImage second = decodedPNG(b);
    // A null second image is caught here as well: its size is empty and differs from that of a
    // first image that decoded.
    if (first.isNull() || first.size() != second.size()) return ::testing::AssertionFailure() << "not the same size";
    double difference = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            difference += std::abs(qRed(left[x]) - qRed(right[x])) + std::abs(qGreen(left[x]) - qGreen(right[x])) +
                          std::abs(qBlue(left[x]) - qBlue(right[x]));
    }
    // The mean runs over three channels of every pixel. A sign of 1080 by 1350 has 4,374,000
    // channel values, so the limit of 0.05 lets the summed difference come to just under 218,700.
    const double perChannel = difference / (3.0 * first.width() * first.height());
    if (perChannel < 0.05) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mean difference per channel " << perChannel;
}

TEST_F(WeekSignExportTest, ThePNGIsTheFullOpaqueSign)
{
    const auto png = Export::pngData(signContent(3));
    ASSERT_TRUE(png);
    // Decoded here directly and not by decodedPNG, whose conversion to RGB32 would remove the very
    // alpha channel this test looks for.
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<int>(png->size()), "PNG"));
    EXPECT_EQ(decoded.size(), QSize(1080, 1350));
    EXPECT_FALSE(decoded.hasAlphaChannel());
}

TEST_F(WeekSignExportTest, EachShareWritesAPrivateCopyInAFolderOfItsOwn)
{
    const auto content = signContent(3);
    const auto first = Export::temporaryFile(content);
    const auto second = Export::temporaryFile(content);
    ASSERT_TRUE(first && second);
    const fs::path shares = home.path() / "cache" / "Kestrove" / "Kestrove-week-sign";
    EXPECT_EQ(Export::shareFolder(), shares);
    for (const auto& file : {*first, *second}) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(file.filename(), "Kestrove week of 2 Mar 2026.png");
        EXPECT_EQ(file.parent_path().parent_path(), shares);
        // The layout is share folder, then a folder named by a UUID, then the file. Both shares
        // use the same file name, so only the folder between keeps the second from landing on the
        // first.
        EXPECT_TRUE(platform::isUuid(file.parent_path().filename().string()));
        // Modes 0600 for the file and 0700 for its folder: nobody but the owner can read the
        // picture or list where it lies.
        EXPECT_EQ(mode(file), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(mode(file.parent_path()), fs::perms::owner_all);
        const auto written = platform::readFile(file);
        const auto drawn = Export::pngData(content);
        ASSERT_TRUE(written && drawn);
        EXPECT_TRUE(samePicture(*written, *drawn));
        // The counter-check for the tolerance: the sign of other content must fail the comparison,
        // or the match above would prove nothing.
        EXPECT_FALSE(samePicture(*written, *Export::pngData(signContent(1))));
    }
    EXPECT_NE(first->parent_path(), second->parent_path());
}

TEST_F(WeekSignExportTest, ShareShowsItsPrivateCopyInTheFileManager)
{
    std::vector<fs::path> revealed;
    // The URL opener reports failure and the reveal action only notes its path, so the test can
    // count what would have been shown. The list is declared first because the action keeps a
    // reference to it.
    app::ScopedDesktopActions desktop({[](const QUrl&) { return false; },
                                       [&revealed](const fs::path& path) { revealed.push_back(path); }});
    QWidget window;
    Export::share(&window, signContent(1));
    ASSERT_EQ(revealed.size(), 1u);
    EXPECT_EQ(revealed[0].parent_path().parent_path(), Export::shareFolder());
    EXPECT_TRUE(fs::is_regular_file(revealed[0]));
    EXPECT_EQ(window.findChild<app::MessageSheet*>(), nullptr);

    // A copy that cannot be written is shown as a failed save is, and nothing is revealed.
    platform::writeFileAtomically(home.path() / "blocked", "x");
    // The third argument names the share folder. Here an ordinary file has that path, so no folder
    // can be made there or below it.
    Export::share(&window, signContent(1), home.path() / "blocked");
    // Still the one path from the first share.
    EXPECT_EQ(revealed.size(), 1u);
    auto* failure = window.findChild<app::MessageSheet*>();
    ASSERT_NE(failure, nullptr);
    EXPECT_NE(failure->findChild<QLabel*>("title")->text().indexOf("blocked"), -1)
        << failure->findChild<QLabel*>("title")->text().toStdString();
    delete failure;
}

TEST_F(WeekSignExportTest, AShareFolderThatCannotBeMadeGivesNoFile)
{
    // A file where the share folder should be.
    platform::writeFileAtomically(home.path() / "blocked", "x");
    // The failure comes back as an empty optional, where writeTo reports its own by throwing.
    EXPECT_EQ(Export::temporaryFile(signContent(1), home.path() / "blocked"), std::nullopt);
}

TEST_F(WeekSignExportTest, SavingReplacesTheFileAndAFailedWriteLeavesNothingBehind)
{
    const fs::path chosen = home.path() / "Pictures" / "week.png";
    fs::create_directories(chosen.parent_path());
    const auto png = *Export::pngData(signContent(2));
    Export::writeTo(chosen, "old");
    Export::writeTo(chosen, png);
    // readFile gives an optional, so a file that could not be read fails this comparison too, just
    // as leftover old bytes would.
    EXPECT_EQ(platform::readFile(chosen), png);
    // One entry means that the two writes left just the chosen file, with no temporary file or
    // earlier copy beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(chosen.parent_path()), fs::directory_iterator()), 1);

    // A folder stands where the file would go: the bytes are written, the move into place fails,
    // and nothing half-written is left beside it.
    const fs::path taken = home.path() / "Taken";
    fs::create_directories(taken / "week.png");
    EXPECT_THROW(Export::writeTo(taken / "week.png", png), std::exception);
    // The one entry is the folder week.png that was there before the write.
    EXPECT_EQ(std::distance(fs::directory_iterator(taken), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(taken / "week.png"));
}

TEST_F(WeekSignExportTest, CopyImageLeavesOnlyThePicture)
{
    // Text is put there first so that the hasText check at the end can tell a replaced clipboard
    // from one that was merely added to.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(Export::copyImage(signContent(2)));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    const QStringList formats = data->formats();
    ASSERT_FALSE(formats.isEmpty());
    // PNG has to come first because formats are listed in order of preference. One more entry is
    // allowed, and then it must be TIFF.
    EXPECT_EQ(formats.front(), QStringLiteral("image/png"));
    EXPECT_LE(formats.size(), 2);
    if (formats.size() == 2) {
        EXPECT_EQ(formats[1], QStringLiteral("image/tiff"));
    }
    EXPECT_FALSE(data->hasText());
    EXPECT_EQ(data->data(QStringLiteral("image/png")).toStdString(), *Export::pngData(signContent(2)));
}

} // namespace
} // namespace kestrove::test
