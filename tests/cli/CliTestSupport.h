#pragma once

#include "Platform/Text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// Small pieces the tool's tests share.
namespace kestrove::test {

// The companies answer of an account in Acme (admin) and Beta Works (member).
inline const char* twoCompanies =
    R"({"companies":[{"id":12,"name":"Acme","role":"admin"},{"id":13,"name":"Beta Works","role":"member"}]})";

// The sign the tool prints above a page: the label in capitals with `right` at the far end, a
// rule, then the title, all 72 columns wide.
inline std::string sign(const std::string& label, const std::string& right, const std::string& title)
{
    std::string top = platform::uppercased(label);
    const auto used = static_cast<int>(platform::characterCount(top) + platform::characterCount(right));
    top += std::string(static_cast<std::size_t>(std::max(2, 72 - used)), ' ') + right;
    std::string rule;
    for (int i = 0; i < 72; ++i) rule += "─";
    return top + "\n" + rule + "\n" + title + "\n";
}

// The permission bits of a file.
inline unsigned modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// An environment lookup over fixed values; an unset name reads as "".
inline std::function<std::string(std::string_view)> environment(std::map<std::string, std::string> values)
{
    return [values = std::move(values)](std::string_view name) {
        auto found = values.find(std::string(name));
        return found == values.end() ? std::string() : found->second;
    };
}

} // namespace kestrove::test
