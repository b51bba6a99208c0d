/*
 * Checks the building blocks of the full-screen interface, from styled text to key input. Text is
 * held as lines of styled runs, and the layout functions measure it in terminal cells, so wide and
 * combining characters keep columns straight. FromEscaped turns text with escape sequences into
 * such runs, and Screen places them in a grid of cells. On the input side KeyDecoder turns raw
 * bytes into named keys, which TextInput and Viewport take through Update.
 */
#include "internal/ui/Keys.h"
#include "internal/ui/Runs.h"
#include "internal/ui/Screen.h"

#include <gtest/gtest.h>

using namespace kestrove::ui;

namespace {

// The result has exactly the asked size: short lines are padded, missing lines are added blank and
// surplus lines dropped. A cut line gives its last cell to the ellipsis, so five cells hold "abcd"
// and the mark. A zero width or height gives an empty block.
TEST(UiRuns, FitPadsCutsAndFillsToExactSize)
{
    EXPECT_EQ(Plain(Fit(Lines("abc"), 5, 2)), "abc  \n     ");
    EXPECT_EQ(Plain(Fit(Lines("abcdefgh"), 5, 1)), "abcd…");
    EXPECT_EQ(Plain(Fit(Lines("one\ntwo\nthree"), 3, 2)), "one\ntwo");
    EXPECT_TRUE(Fit(Lines("abc"), 0, 2).empty());
    EXPECT_TRUE(Fit(Lines("abc"), 3, 0).empty());
    // A wide character that would straddle the cut is left out, and the line is still exact.
    EXPECT_EQ(Plain(Fit(Lines("ab界界"), 5, 1)), "ab界…");
    // One cell for "a", two for the first wide character and one for the mark make four.
    EXPECT_EQ(LineWidth(Fit(Lines("a界界界"), 4, 1).front()), 4);
}

// Four cells leave three for text: the bold "ab" whole and "c" from the second run. The mark is a
// run of its own, so it does not extend the text of either.
TEST(UiRuns, CutKeepsTheStylesOfTheRunsKept)
{
    const Style bold = Style{}.Bold();
    Line line = Text("ab", bold);
    Append(line, "cdef");
    const Line cut = FitLine(line, 4);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0], (kestrove::ui::Run{"ab", bold}));
    EXPECT_EQ(cut[1].text, "c");
    EXPECT_EQ(cut[2].text, "…");
}

TEST(UiRuns, WidthsCountCellsNotBytes)
{
    EXPECT_EQ(TextWidth("●━━ Ready"), 9);
    EXPECT_EQ(TextWidth("日本"), 4);
    // The combining accent takes no cell of its own, and neither does a control character.
    EXPECT_EQ(TextWidth("e\u0301"), 1);
    EXPECT_EQ(CellWidth(U'\x1b'), 0);
}

TEST(UiRuns, ColumnsJoinAtTheTopAndPlaceCentres)
{
    const Block joined = JoinColumns({Lines("ab\nc"), Lines("xyz\n\nw")}, 2);
    // The left block is two cells wide, so with the gap of two the right block starts at column
    // four in every row, also below the end of the left one. Lines of the last block are not
    // padded.
    EXPECT_EQ(Plain(joined), "ab  xyz\nc   \n    w");
    const Block placed = Place(Lines("ab"), 6, 3);
    // Six cells less two leave two on each side; three rows less one leave one above and one
    // below.
    EXPECT_EQ(Plain(placed), "      \n  ab  \n      ");
    const Block boxed = Boxed(Lines("hi"), Style{}, 1, 2);
    EXPECT_EQ(Plain(boxed), "╭──────╮\n│      │\n│  hi  │\n│      │\n╰──────╯");
}

TEST(UiRuns, EscapedOutputBecomesStyledRuns)
{
    EscapeStyles styles;
    styles.bold = Style{}.Bold();
    styles.faint = Style{}.Fg(Hex("#8E9096"));
    styles.red = Style{}.Fg(Hex("#EC6B62"));
    // The trailing sequence sets no style and is dropped whole, without leaving an empty run
    // behind.
    const Block block = FromEscaped("a\x1b[1mB\x1b[0m\n\x1b[2mdim\x1b[0m \x1b[31mred\x1b[0m\x1b[?25l", styles);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0], (Line{{"a", {}}, {"B", styles.bold}}));
    EXPECT_EQ(block[1], (Line{{"dim", styles.faint}, {" ", {}}, {"red", styles.red}}));
}

// Whatever the bytes, the reader styles nothing it does not know, keeps every line, and lets no
// control character through: an unfinished sequence costs its ESC, never the text after it.
TEST(UiRuns, EscapedOutputSurvivesAnyBytes)
{
    EscapeStyles styles;
    styles.bold = Style{}.Bold();
    styles.red = Style{}.Fg(Hex("#EC6B62"));
    // In "a sequence cut by another" the first loses its ESC and leaves "[1" as text, while the
    // second is complete and vanishes. The same rule keeps the body of the title sequence visible.
    // A tab turns into one blank; other control characters disappear.
    const struct {
        const char* name;
        std::string text;
        std::string plain;
    } cases[] = {
        {"a huge parameter", "\x1b[99999999999m\x1b[0;99999999999mx", "x"},
        {"an unfinished sequence before lines", "a\x1b[12\nb\nc", "a[12\nb\nc"},
        {"an unfinished sequence at the end", "a\x1b[", "a["},
        {"a sequence cut by another", "a\x1b[1\x1b[0mb", "a[1b"},
        {"a title sequence", "\x1b]0;owned\x07x", "]0;ownedx"},
        {"a C1 introducer", "\xc2\x9b" "31mx\x9b", "31mx"},
        {"controls and a tab", "a\rb\x08\x07\tc\x7f", "ab c"},
        {"other finished sequences", "\x1b[2Jx\x1b[1 qy\x1b[=1m", "xy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Block block = FromEscaped(c.text, styles);
        EXPECT_EQ(Plain(block), c.plain);
        for (const auto& line : block)
            for (const auto& run : line) EXPECT_EQ(run.style, Style{}) << run.text;
    }
    // Codes 1 and 31 both apply, one laid over the other, although the number between them is too
    // large to use.
    EXPECT_EQ(FromEscaped("\x1b[1;99999999999;31mx", styles), (Block{{{"x", Overlay(styles.bold, styles.red)}}}))
        << "the codes around a huge one still count";
}

TEST(UiScreen, WideCharactersTakeTwoCellsAndOverflowIsCut)
{
    Screen screen(4, 2);
    screen.Draw({Text("界ab!"), Text("x\x1by")});
    EXPECT_EQ(screen.Text(), "界ab\nxy  ");
    // The wide character fills cells 0 and 1 of the first row, and the second is marked as its
    // continuation. With "ab" the four cells are full, so "!" is dropped.
    EXPECT_TRUE(screen.At(1, 0).continuation);
}

std::vector<std::string> names(const std::vector<Key>& keys)
{
    std::vector<std::string> out;
    for (const auto& key : keys) out.push_back(key.name);
    return out;
}

TEST(UiKeys, DecoderNamesTheTerminalsBytes)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"q", {"q"}},
        {"\x03", {"ctrl+c"}},
        {"\x12", {"ctrl+r"}},
        {"\r", {"enter"}},
        {"\t", {"tab"}},
        {"\x1b[Z", {"shift+tab"}},
        {"\x1b[A\x1b[B\x1bOC\x1b[D", {"up", "down", "right", "left"}},
        {"\x1b[5~\x1b[6~\x1b[H\x1b[4~", {"pgup", "pgdown", "home", "end"}},
        {"\x7f", {"backspace"}},
        {" ", {" "}},
        {"\x1b" "x", {"alt+x"}},
        {"é界", {"é", "界"}},
        {"\x1b[1;5A", {"ctrl+up"}},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(names(decoder.Feed(c.bytes)), c.names) << c.bytes;
        // Nothing may be held back after a complete sequence, or the key would appear only with
        // the next input.
        EXPECT_FALSE(decoder.Pending()) << c.bytes;
    }
}

TEST(UiKeys, SplitReadsLoneEscapeAndBracketedPaste)
{
    KeyDecoder decoder;
    // A single ESC may be the Escape key or the start of a sequence, so the decoder holds it until
    // more bytes arrive or Flush says that none will.
    EXPECT_TRUE(decoder.Feed("\x1b").empty());
    EXPECT_TRUE(decoder.Pending());
    EXPECT_EQ(names(decoder.Flush()), std::vector<std::string>{"esc"});

    // Two of the character's three UTF-8 bytes; no key comes out until the third arrives.
    EXPECT_TRUE(decoder.Feed("\xe7\x95").empty());
    EXPECT_EQ(names(decoder.Feed("\x8c")), std::vector<std::string>{"界"});

    // A paste is collected across reads until its end marker, which is itself split between the
    // last two. The "q" inside it must stay text and not act as a key; the "j" after the marker is
    // an ordinary key again.
    EXPECT_TRUE(decoder.Feed("\x1b[200~KV-").empty());
    EXPECT_TRUE(decoder.Feed("12 q\x1b[2").empty());
    const auto pasted = decoder.Feed("01~j");
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_TRUE(pasted[0].paste);
    EXPECT_EQ(pasted[0].text, "KV-12 q");
    EXPECT_EQ(pasted[1].name, "j");
}

TEST(UiKeys, TextInputEditsWithinItsLimit)
{
    TextInput input;
    input.Limit = 3;
    // The fourth character is over the limit of 3 and is ignored.
    for (const char* typed : {"y", "e", "s", "!"}) input.Update(KeyNamed(typed));
    EXPECT_EQ(input.Value(), "yes");
    input.Update(KeyNamed("backspace"));
    input.Update(KeyNamed("left"));
    input.Update(KeyNamed("x"));
    // Backspace leaves "ye", left puts the cursor between the two letters, and "x" goes in there.
    EXPECT_EQ(input.Value(), "yxe");

    TextInput wide;
    Key paste;
    paste.paste = true;
    paste.text = "line one\nline two";
    paste.name = "[" + paste.text + "]";
    wide.Update(paste);
    // The field holds one line, so the pasted line break becomes a blank. Ctrl+w then removes the
    // last word but keeps the blank before it.
    EXPECT_EQ(wide.Value(), "line one line two");
    wide.Update(KeyNamed("ctrl+w"));
    EXPECT_EQ(wide.Value(), "line one line ");
}

TEST(UiKeys, ViewportScrollsWithinItsContent)
{
    Viewport view;
    view.Width = 4;
    view.Height = 3;
    Block content;
    for (int i = 0; i < 10; ++i) content.push_back(Text(std::to_string(i)));
    view.SetContent(content);
    view.Update(KeyNamed("pgdown"));
    EXPECT_EQ(view.YOffset(), 3);
    view.GotoBottom();
    // Ten lines in a window of three give 7 as the largest offset, and moving further down stays
    // there.
    EXPECT_EQ(view.YOffset(), 7);
    view.LineDown(5);
    EXPECT_EQ(view.YOffset(), 7);
    EXPECT_EQ(Plain(view.View()), "7   \n8   \n9   ");
    view.Update(KeyNamed("ctrl+u"));
    // Ctrl+u goes up half a page, and half of three rounds down to one.
    EXPECT_EQ(view.YOffset(), 6);
}

} // namespace
