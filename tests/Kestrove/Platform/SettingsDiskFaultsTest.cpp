/*
 * Checks what remains of the settings file when a save fails or the writing process is killed. The
 * first test inflicts faults on a small disk and expects a logged message and an untouched file;
 * the second kills a writer and expects one whole version or the other. settingsIn decodes the
 * file without the store's help, so a damaged file cannot be hidden by the store reading it as
 * empty.
 */
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/support/DiskFaults.h"

#include <QByteArray>
#include <QDataStream>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using kestrove::app::QSettingsUserDefaults;
namespace fs = std::filesystem;

namespace kestrove::test {
namespace {

// The file's entries as the settings format writes them; none when the file is not one whole.
std::optional<QMap<QString, QVariant>> settingsIn(const fs::path& file)
{
    const std::string bytes = contentsOf(file);
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QDataStream stream(data);
    // Fixes how the map and its variants are laid out; it has to agree with the version the file
    // was written in.
    stream.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    QMap<QString, QVariant> entries;
    stream >> magic >> version >> entries;
    // A file cut short sets the stream's status, and atEnd catches bytes left over after the
    // entries.
    if (stream.status() != QDataStream::Ok || magic != 0x4B535456 || !stream.atEnd()) return std::nullopt;
    return entries;
}

std::string roundValue(int round)
{
    // Round 3 gives "3|" and then 1 MiB of "v": the number tells which write this was, and the
    // size gives the kill time to land in the middle of one.
    return std::to_string(round) + "|" + std::string(1024 * 1024, 'v');
}

TEST(SettingsDiskFaults, ASettingThatCannotBeSavedIsLoggedAndTheFileKept)
{
    std::string why;
    auto disk = SmallDisk::make(why);
    if (!disk) GTEST_SKIP() << why;
    const fs::path file = disk->folder() / "Kestrove" / "Kestrove.settings";
    QSettingsUserDefaults defaults(file);
    defaults.setText("appearance", "dark");
    // The first save must be on disk before its bytes are taken for comparison.
    defaults.waitForWrites();
    const std::string before = contentsOf(file);

    for (const auto& fault : diskFaults) {
        SCOPED_TRACE(fault.name);
        QtMessageGuard messages;
        disk->inflict(fault);
        defaults.setData("foldedCategories.server.7.1", std::string(64 * 1024, '1'));
        // Must finish before the repair, or the save could run on a healthy disk and succeed.
        defaults.waitForWrites();
        disk->repair(fault);
        EXPECT_EQ(messages.takeMessages(),
                  std::vector<std::string>{"Kestrove could not save its settings to " + file.string()});
        EXPECT_EQ(contentsOf(file), before);
    }
    QtMessageGuard messages;
    // The same instance has to save again once the disk is repaired.
    defaults.setText("appearance", "light");
    defaults.waitForWrites();
    EXPECT_TRUE(messages.takeMessages().empty());
    const auto saved = settingsIn(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value("appearance").toString(), "light");
}

TEST(SettingsDiskFaults, ASettingsWriteKilledMidWriteLeavesTheOldFileOrTheNewOne)
{
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "Kestrove.settings";
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // Gives the file a known value for each seed. If the kill comes during round 0, `done` is
        // 0 and the old value is round -1.
        QSettingsUserDefaults(file).setData("big", roundValue(-1));
        const int done = killWhileWriting([&](int round) { QSettingsUserDefaults(file).setData("big", roundValue(round)); },
                                          seed);
        const auto saved = settingsIn(file);
        ASSERT_TRUE(saved) << "the settings file is not whole";
        const QByteArray value = saved->value("big").toByteArray();
        const int round = std::stoi(value.left(value.indexOf('|')).toStdString());
        // With `done` at 5 the file may hold round 4, the last one finished, or round 5, whose
        // write was under way.
        EXPECT_TRUE(round == done - 1 || round == done) << round << " after " << done;
        // Compares the whole value, as the number alone would not reveal a damaged tail.
        EXPECT_EQ(value.toStdString(), roundValue(round));
    }
}

} // namespace
} // namespace kestrove::test
