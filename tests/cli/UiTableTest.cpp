/*
 * Checks how tables are laid out as text: rows are collected first, and Print then sizes the
 * columns and writes them to the IO object's output stream. The argument of NewTable picks the one
 * column that may be shortened to fit the width, or none with -1. Widths are counted on the
 * unstyled characters, so neither accents nor colour codes disturb the alignment.
 */
#include "internal/ui/IO.h"

#include "Platform/Text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ui = kestrove::ui;

namespace {

class UiTable : public ::testing::Test {
protected:
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    ui::IO io{in, out, err};

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);) result.push_back(line);
        return result;
    }
};

TEST_F(UiTable, AlignsColumnsTwoBlanksApartWithoutTrailingBlanks)
{
    auto table = io.NewTable(-1);
    table.Row("KV", "Sign-in page", "lead");
    table.Row("OPS-1", "Ops", "");
    // The line break and the blanks after it shrink to one blank, so that a cell cannot break its
    // row.
    table.Row({"A", "two\n  lines", "member"});
    EXPECT_EQ(table.Len(), 3u);
    table.Print("  ");
    EXPECT_EQ(out.str(),
              "  KV     Sign-in page  lead\n"
              "  OPS-1  Ops\n"
              "  A      two lines     member\n");
}

TEST_F(UiTable, EmptyTablePrintsNothing)
{
    auto table = io.NewTable(1);
    EXPECT_EQ(table.Len(), 0u);
    table.Print("  ");
    EXPECT_EQ(out.str(), "");
}

TEST_F(UiTable, WidthsCountCharactersAsSeen)
{
    auto table = io.NewTable(-1);
    table.Row("e\xcc\x81t\xc3\xa9", "x");  // four bytes of accents, three characters
    table.Row("abc", "y");
    table.Print();
    // The first cell has six bytes but three characters, as wide as "abc". Padding by bytes would
    // push "y" three columns to the right.
    EXPECT_EQ(out.str(), "e\xcc\x81t\xc3\xa9  x\nabc  y\n");
}

TEST_F(UiTable, WithoutAWidthTheFlexibleColumnIsNotCut)
{
    const std::string longTitle(150, 't');
    auto table = io.NewTable(1);
    // With no fixed width and no terminal, Width() is 0, which means no limit rather than no room.
    table.Row("KV-1", longTitle, "done");
    table.Print();
    EXPECT_EQ(out.str(), "KV-1  " + longTitle + "  done\n");
}

TEST_F(UiTable, FlexibleColumnIsNarrowedToTheWidth)
{
    io.FixedWidth = 40;
    auto table = io.NewTable(1);
    // The title keeps 22 characters and gives the last of its 23 to the ellipsis; "Short" is
    // padded to the same 23.
    table.Row("KV-1", "A title far too long to fit in forty columns", "member");
    table.Row("KV-22", "Short", "lead");
    table.Print("  ");
    // 40 - 2 (indent) - (5 + 2) - (6 + 2) leaves 23 for the title.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "  KV-1   A title far too long t…  member",
                           "  KV-22  Short                    lead",
                       }));
    // Counted in characters, since the ellipsis alone takes three bytes.
    for (const auto& line : lines()) EXPECT_LE(kestrove::platform::characterCount(line), 40u);
}

TEST_F(UiTable, FlexibleColumnThatFitsIsLeftAlone)
{
    io.FixedWidth = 80;
    auto table = io.NewTable(1);
    table.Row("KV-1", "Short title", "member");
    table.Print();
    EXPECT_EQ(out.str(), "KV-1  Short title  member\n");
}

TEST_F(UiTable, FlexibleColumnNeverNarrowerThanTwenty)
{
    io.FixedWidth = 30;
    auto table = io.NewTable(0);
    table.Row("The flexible title that is long", "a rather wide second column");
    table.Print();
    // The second column needs 27 + 2, which would leave 1 for the title, so the minimum of 20
    // applies and the line runs past 30. The cut falls after a blank, which is dropped before the
    // ellipsis; the 19 characters are then padded to 20.
    EXPECT_EQ(out.str(), "The flexible title…   a rather wide second column\n");
}

TEST_F(UiTable, StyledCellsArePaddedOnTheirUnstyledText)
{
    io.Colour = true;
    auto table = io.NewTable(-1);
    table.Style(0, [this](std::string_view text) { return io.Bold(text); });
    table.Style(2, [this](std::string_view text) { return io.Dim(text); });
    table.Row("KV", "Sign-in", "archived");
    table.Row("OPS-1", "Ops", "");
    table.Print();
    // Padding stands outside the colour codes. The empty third cell of the last row gets neither
    // codes nor blanks, so the line ends after "Ops".
    EXPECT_EQ(out.str(),
              "\x1b[1mKV\x1b[0m     Sign-in  \x1b[2marchived\x1b[0m\n"
              "\x1b[1mOPS-1\x1b[0m  Ops\n");
}

TEST_F(UiTable, StyledFlexibleCellIsCutBeforeItIsStyled)
{
    io.Colour = true;
    io.FixedWidth = 26;
    auto table = io.NewTable(1);
    // The style is applied after cutting: 19 letters and the mark fill the 20 places, and the
    // closing code is never cut off.
    table.Style(1, [this](std::string_view text) { return io.Bold(text); });
    table.Row("KV", "abcdefghijklmnopqrstuvwxyz", "x");
    table.Print();
    // 26 - (2 + 2) - (1 + 2) = 19, raised to 20.
    EXPECT_EQ(out.str(), "KV  \x1b[1mabcdefghijklmnopqrs…\x1b[0m  x\n");
}

} // namespace
