/*
 * Checks the exact output of the text helpers in ui, which shorten, fold, indent, wrap, count,
 * join and clean strings, by running tables of inputs beside the wanted strings. The rows do not
 * depend on one another, and the loop under a table prints the input that failed, so a new case
 * needs just a new row. Lengths are counted in characters as the reader sees them, which is why
 * multi-byte letters, a joined emoji and bytes that are not valid UTF-8 appear among the inputs.
 */
#include "internal/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui = kestrove::ui;

namespace {

// Three emoji held together by two zero-width joiners: 18 bytes and five code points, so a cut
// that counted either of those would land inside it.
const std::string family = "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"; // one character
const std::string eAcute = "e\xcc\x81";                                                              // e + combining acute

TEST(UiText, Truncate)
{
    struct Case {
        std::string text;
        int n;
        std::string want;
    };
    // A limit of zero or less means no limit. Otherwise the ellipsis counts against the limit:
    // "hello" at 4 keeps three letters and the ellipsis. Blanks are trimmed after the cut, so "ab
    // cd" at 4 ends up three characters long.
    const Case cases[] = {
        {"hello", 0, "hello"},
        {"hello", -3, "hello"},
        {"hello", 5, "hello"},
        {"hello", 9, "hello"},
        {"hello", 4, "hel…"},
        {"hello", 2, "h…"},
        {"hello", 1, "…"},
        {"ab cd", 4, "ab…"},          // the blank before the cut goes
        {"ab  \t cd", 6, "ab…"},
        {"", 1, ""},
        {family + "ab", 3, family + "ab"}, // counted as the user sees them
        {family + "ab", 2, family + "…"},
        {eAcute + eAcute + "xyz", 3, eAcute + eAcute + "…"},
        {"日本語のテキスト", 4, "日本語…"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::Truncate(c.text, c.n), c.want) << c.text << " " << c.n;
}

TEST(UiText, OneLine)
{
    struct Case {
        std::string text;
        std::string want;
    };
    // The literals are split before "break" and "byte" because b is a hex digit and would be read
    // as part of the escape. A byte that is not valid UTF-8 passes through unchanged.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"word", "word"},
        {"  a \n\t b  ", "a b"},
        {"line one\r\nline two\n", "line one line two"},
        {"no\xc2\xa0" "break", "no break"},        // U+00A0 is white space
        {"x\xe2\x80\xa8y\xe2\x80\x83z", "x y z"}, // line separator, em space
        {"keep\xff" "byte", "keep\xff" "byte"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::oneLine(c.text), c.want) << c.text;
}

TEST(UiText, Indent)
{
    // The empty line in the middle gets no prefix, and the newlines at the end are dropped.
    EXPECT_EQ(ui::Indent("a\n\nb\n\n", "  "), "  a\n\n  b");
    EXPECT_EQ(ui::Indent("one", "> "), "> one");
    EXPECT_EQ(ui::Indent("", "> "), "");
    EXPECT_EQ(ui::Indent("\n\n", "> "), "");
    // A newline before the text survives, whereas text made of newlines alone becomes empty.
    EXPECT_EQ(ui::Indent("\nx", "> "), "\n> x");
}

TEST(UiText, Wrap)
{
    struct Case {
        std::string text;
        int width;
        std::string want;
    };
    // A word longer than the width stays whole on its own line. Existing newlines are kept and the
    // lines are wrapped separately: "three four" has 10 characters and so breaks at 9. A width of
    // zero or less returns the text untouched, while a positive one also folds runs of blanks. The
    // accented row is 11 bytes but 6 characters, so it fits 6.
    const Case cases[] = {
        {"the quick brown fox", 10, "the quick\nbrown fox"},
        {"aaaa bbbbb", 10, "aaaa bbbbb"}, // exactly the width fits
        {"aaaa bbbbbb", 10, "aaaa\nbbbbbb"},
        {"supercalifragilistic x", 5, "supercalifragilistic\nx"},
        {"a b\n\nc d", 3, "a b\n\nc d"},
        {"one two\nthree four", 9, "one two\nthree\nfour"},
        {"a   b", 0, "a   b"},
        {"a   b", -1, "a   b"},
        {"a   b", 10, "a b"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9", 6, "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9"}, // characters, not bytes
        {"", 5, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::Wrap(c.text, c.width), c.want) << c.text << " " << c.width;
}

TEST(UiText, CountNumberList)
{
    EXPECT_EQ(ui::Count(1, "Task", "Tasks"), "1 Task");
    EXPECT_EQ(ui::Count(0, "Task", "Tasks"), "0 Tasks");
    EXPECT_EQ(ui::Count(12, "Task", "Tasks"), "12 Tasks");
    // Minus one takes the plural; the singular is for exactly 1.
    EXPECT_EQ(ui::Count(-1, "Task", "Tasks"), "-1 Tasks");

    const char* words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    // The index in words is the number it spells; from 10 on digits are expected.
    for (int n = 0; n < 10; ++n) EXPECT_EQ(ui::Number(n, false), words[n]);
    EXPECT_EQ(ui::Number(3, true), "Three");
    EXPECT_EQ(ui::Number(0, true), "Zero");
    EXPECT_EQ(ui::Number(10, true), "10");
    EXPECT_EQ(ui::Number(1234, false), "1234");

    EXPECT_EQ(ui::List({}), "");
    EXPECT_EQ(ui::List({"KV-1"}), "KV-1");
    EXPECT_EQ(ui::List({"KV-1", "KV-2"}), "KV-1 and KV-2");
    EXPECT_EQ(ui::List({"a", "b", "c", "d"}), "a, b, c and d");
}

TEST(UiText, PrintableDropsControlCharacters)
{
    struct Case {
        std::string text;
        std::string want;
    };
    // Newline and tab stay, but a carriage return goes. Removing just the escape byte leaves the
    // rest of a colour sequence as plain text. The row with a zero byte passes its length, since a
    // string built from a bare pointer would end before that byte.
    const Case cases[] = {
        {"plain", "plain"},
        {"keep\nlines\tand tabs", "keep\nlines\tand tabs"},
        {"\x1b[31mred\x1b[0m", "[31mred[0m"},
        {"\x07" "bell\r\x08", "bell"},
        {std::string("nul\0", 4), "nul"},
        {"del\x7f", "del"},
        {"csi\xc2\x9b" "2J", "csi2J"},           // U+009B, the C1 control sequence introducer
        {"next\xc2\x85line", "nextline"},        // U+0085
        {"\x9b" "2J", "2J"},                     // a lone 8-bit CSI byte
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
        {"nbsp\xc2\xa0kept", "nbsp\xc2\xa0kept"}, // U+00A0 is not a control
        {"\xff\xfe", "\xff\xfe"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::Printable(c.text), c.want) << c.text;
}

} // namespace
