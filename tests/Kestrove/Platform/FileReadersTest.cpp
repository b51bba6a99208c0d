#include "Kestrove/Platform/FileReaders.h"

#include "tests/Kestrove/Knowledge/SourceFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace kestrove::app;

namespace {

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileReaders, TheShippedModuleOpensOnTheFirstRead)
{
    QTemporaryDir folder;
    const auto zip = kestrove::test::writeZip(std::filesystem::path(folder.path().toStdString()) / "parts.zip",
                                              {{"content.xml", "<office/>"}});
    auto& readers = FileReaders::standard();
    EXPECT_EQ(readers.zipPart(fileBytes(zip), "content.xml", 1024), std::optional<std::string>("<office/>"));
    EXPECT_EQ(readers.zipPart(fileBytes(zip), "content.xml", 4), std::nullopt);
    EXPECT_EQ(readers.unavailableReason(), "");
}

TEST(FileReaders, AMissingModuleLeavesEveryReaderWithoutAnAnswerAndSaysWhy)
{
    QTemporaryDir folder;
    const auto zip = kestrove::test::writeZip(std::filesystem::path(folder.path().toStdString()) / "parts.zip",
                                              {{"content.xml", "<office/>"}});
    FileReaders readers("libKestroveReadersMissing.so");
    EXPECT_EQ(readers.zipPart(fileBytes(zip), "content.xml", 1024), std::nullopt);
    EXPECT_EQ(readers.pdfPages("%PDF-1.4"), std::nullopt);
    EXPECT_FALSE(readers.looksLikeHEIF(std::string(64, '\0')));
    EXPECT_TRUE(readers.decodeHEIF(std::string(64, '\0'), 100).isNull());
    EXPECT_NE(readers.unavailableReason().find("libKestroveReadersMissing.so"), std::string::npos);
}

} // namespace
