#include "Kestrove/Platform/ImportFileReading.h"

#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kestrove::test {
namespace {

using app::ImportReadFailure;

TEST(ImportFileReading, TextIsUTF8ElseWindows1252AndNeverBinary)
{
    const struct {
        std::string bytes;
        std::optional<std::string> text;
    } cases[] = {
        {"Name,Section\nBoard,Doing\n", "Name,Section\nBoard,Doing\n"},
        {"caf\xC3\xA9", "caf\u00E9"},
        // Excel's byte-order mark would hide the first column's name.
        {"\xEF\xBB\xBFName\n", "Name\n"},
        {"", ""},
        {"caf\xE9 \x80 \x93quoted\x94", "caf\u00E9 \u20AC \u201Cquoted\u201D"},
        // Bytes Windows-1252 leaves undefined.
        {"caf\xE9 \x81", std::nullopt},
        {"\x8D", std::nullopt},
        {std::string("Name\0", 5), std::nullopt},
        {std::string("\xFF\xFEN\0a\0", 6), std::nullopt},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(app::importText(bytes), text) << bytes;
}

TEST(ImportFileReading, AKestroveFileBeginsWithABraceAfterWhiteSpace)
{
    const struct {
        std::string content;
        bool kestrove;
    } cases[] = {
        {"{\"tasks\":[]}", true},
        {" \n\t\u00A0\u2028{}", true},
        {"Name\n{", false},
        {"\"{\"", false},
        {"", false},
        {" \n", false},
    };
    for (const auto& [content, kestrove] : cases) EXPECT_EQ(app::isKestroveFileContent(content), kestrove) << content;
}

class ImportFileReadingFiles : public ::testing::Test {
protected:
    TemporaryFolder folder;

    QString write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder.path() / name, std::ios::binary) << bytes;
        return QString::fromStdString((folder.path() / name).string());
    }
};

TEST_F(ImportFileReadingFiles, TypesAreTakenFromTheSystemAndThenTheName)
{
    std::filesystem::create_directory(folder.path() / "Exports.csv");
    const struct {
        QString path;
        bool importable;
    } cases[] = {
        {write("asana.csv", "Name\nBoard\n"), true},
        {write("SHOUTED.CSV", "Name\nBoard\n"), true},
        {write("other-server.json", "{}"), true},
        {write("notes.txt", "Board\n"), true},
        {write("sheet.tsv", "Name\tSection\n"), true},
        {write("picture.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)), false},
        {write("report.pdf", "%PDF-1.7\n"), false},
        // A folder is not a file, whatever its name.
        {QString::fromStdString((folder.path() / "Exports.csv").string()), false},
        // Gone since the drag began: the name still tells.
        {QString::fromStdString((folder.path() / "missing.csv").string()), true},
    };
    for (const auto& [path, importable] : cases) EXPECT_EQ(app::isImportableFile(path), importable) << path.toStdString();
}

TEST_F(ImportFileReadingFiles, AFileIsReadWholeOrNotAtAll)
{
    EXPECT_EQ(app::readImportFile(write("plain.csv", "Name\nBoard\n").toStdString()),
              app::ImportFileText(std::string("Name\nBoard\n")));
    EXPECT_EQ(app::readImportFile(write("latin.csv", "Caf\xE9\n").toStdString()),
              app::ImportFileText(std::string("Caf\u00E9\n")));
    EXPECT_EQ(app::readImportFile(write("binary.csv", std::string("a\0b", 3)).toStdString()),
              app::ImportFileText(ImportReadFailure{ImportReadFailure::Reason::notText, {}}));

    // No size is refused: a sparse file of 21 MiB of zero bytes is read whole, and is no text.
    const auto large = write("large.csv", "");
    ASSERT_TRUE(QFile::resize(large, 21 * 1024 * 1024));
    const auto whole = app::readRegularFile(large.toStdString());
    ASSERT_EQ(whole.index(), 0u);
    EXPECT_EQ(std::get<std::string>(whole).size(), std::size_t{21 * 1024 * 1024});
    EXPECT_EQ(app::readImportFile(large.toStdString()),
              app::ImportFileText(ImportReadFailure{ImportReadFailure::Reason::notText, {}}));

    // With a limit, a file at it is read; one byte more and it is refused unread.
    const auto atLimit = write("limit.csv", "abcd");
    EXPECT_EQ(app::readRegularFile(atLimit.toStdString(), 4), (std::variant<std::string, ImportReadFailure>("abcd")));
    EXPECT_EQ(app::readRegularFile(atLimit.toStdString(), 3),
              (std::variant<std::string, ImportReadFailure>(ImportReadFailure{ImportReadFailure::Reason::tooLarge, {}})));

    for (const auto& unreadable : {folder.path() / "missing.csv", folder.path()}) {
        const auto failed = app::readImportFile(unreadable.string());
        ASSERT_EQ(failed.index(), 1u) << unreadable;
        EXPECT_EQ(std::get<ImportReadFailure>(failed).reason, ImportReadFailure::Reason::unreadable);
        EXPECT_FALSE(std::get<ImportReadFailure>(failed).detail.empty());
    }
}

TEST(ImportFileReading, TheFirstLocalFileOfADropDecides)
{
    const QUrl link(QStringLiteral("https://example.test/tasks.csv"));
    const QUrl first = QUrl::fromLocalFile(QStringLiteral("/tmp/first.csv"));
    const QUrl second = QUrl::fromLocalFile(QStringLiteral("/tmp/second.png"));
    EXPECT_EQ(app::firstDroppedFile({link, first, second}), QStringLiteral("/tmp/first.csv"));
    EXPECT_EQ(app::firstDroppedFile({second, first}), QStringLiteral("/tmp/second.png"));
    EXPECT_EQ(app::firstDroppedFile({link}), std::nullopt);
    EXPECT_EQ(app::firstDroppedFile({}), std::nullopt);
}

} // namespace
} // namespace kestrove::test
