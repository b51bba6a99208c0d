#include "Platform/SafeFileNames.h"

#include "Platform/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kestrove::platform::safeFileName;

namespace {

// What the rules leave of characters a terminal or a file manager would act on or hide, and of
// bytes that are not text: a name that is always well-formed UTF-8.
TEST(SafeFileNames, LeavesOnlyWellFormedVisibleText)
{
    struct Case {
        std::string suggested;
        std::string safe;
    };
    const std::vector<Case> cases{
        {"\xc2\x9b" "2Jtitle\xc2\x85.png", "2Jtitle.png"},           // C1 controls
        {"a\xe2\x80\xa8" "b\xe2\x80\xa9" "c.txt", "abc.txt"},        // line and paragraph separators
        {"\xee\x80\x80" "private\xcd\xb8.txt", "private.txt"},       // private use, unassigned
        {"\xff\xfe" "bytes.bin", "\xef\xbf\xbd\xef\xbf\xbd" "bytes.bin"}, // not UTF-8
        {"\xe3\x80\x80.hidden\xe3\x80\x80", "hidden"},               // ideographic blanks trimmed
        {"\xe2\x80\x8f", "file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested);
        const std::string safe = safeFileName(c.suggested);
        EXPECT_EQ(safe, c.safe);
        EXPECT_TRUE(kestrove::platform::isValidUTF8(safe));
    }
    EXPECT_EQ(safeFileName("", "Image"), "Image");
}

} // namespace
