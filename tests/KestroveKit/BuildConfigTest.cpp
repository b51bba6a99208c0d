#include <kestrove/BuildConfig.h>

#include <gtest/gtest.h>

#include <string_view>

TEST(BuildConfig, DefaultServerIsAnHttpsAddress)
{
    EXPECT_TRUE(std::string_view(kestrove::build::defaultServer).starts_with("https://"));
    EXPECT_FALSE(std::string_view(kestrove::build::version).empty());
}
