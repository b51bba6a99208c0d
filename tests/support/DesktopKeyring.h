#pragma once

// The tests of the real keyring run under tests/support/with-keyring, which starts a private
// session bus and an unlocked keyring and says so in KESTROVE_TEST_KEYRING. Elsewhere they skip;
// under it a keyring that does not answer is a failure.

#include <cstdlib>
#include <string_view>

namespace kestrove::test {

inline bool desktopKeyringGiven()
{
    const char* given = std::getenv("KESTROVE_TEST_KEYRING");
    return given != nullptr && std::string_view(given) == "1";
}

} // namespace kestrove::test

#define KESTROVE_NEEDS_DESKTOP_KEYRING()                                                                 \
    if (!::kestrove::test::desktopKeyringGiven()) GTEST_SKIP() << "runs under tests/support/with-keyring"
