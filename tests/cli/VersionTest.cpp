/*
 * Checks that the version text in the build configuration isn't empty.
 */
#include <kestrove/BuildConfig.h>

#include <gtest/gtest.h>

#include <string_view>

TEST(ToolBuild, CarriesAVersion)
{
    EXPECT_FALSE(std::string_view(kestrove::build::version).empty());
}
