#include "Kestrove/Platform/AppModules.h"

#include "kestrove/BuildConfig.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace {

using kestrove::app::appModuleFile;

void touch(const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "module";
}

TEST(AppModules, AModuleIsOpenedByPathBesideTheProgramThenInstalledAndNeverFromTheWorkingFolder)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::filesystem::path root = scratch.path().toStdString();
    const auto program = root / "usr" / "bin";
    std::filesystem::create_directories(program);
    const auto installed = (program / kestrove::build::appModulesFolder / "libInstalled.so").lexically_normal();
    touch(program / "libBeside.so");
    touch(program / "libBoth.so");
    touch(installed);
    touch(installed.parent_path() / "libBoth.so");
    // A module of the same name in the folder the program starts in is never the one opened.
    touch(root / "libNowhere.so");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(root);

    EXPECT_EQ(appModuleFile(program, "libBeside.so"), (program / "libBeside.so").string());
    EXPECT_EQ(appModuleFile(program, "libBoth.so"), (program / "libBoth.so").string());
    EXPECT_EQ(appModuleFile(program, "libInstalled.so"), installed.string());
    EXPECT_TRUE(installed.string().starts_with((root / "usr" / "lib").string())) << installed;
    // Not found: the bare name, which the loader looks for on the system's paths alone.
    EXPECT_EQ(appModuleFile(program, "libNowhere.so"), "libNowhere.so");
    EXPECT_EQ(appModuleFile(std::filesystem::path(), "libBeside.so"), "libBeside.so");
    std::filesystem::current_path(previous);
}

} // namespace
