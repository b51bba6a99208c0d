/*
 * Checks how markdown text is cut into blocks, how inline markers turn into rich text, and how
 * much reading the inline pass does on hostile input. The checks are mostly tables of rows, and
 * each row is traced, so a failure names the row it came from. The block printer is in the app
 * namespace because googletest looks it up beside the printed type.
 */
#include "Kestrove/Knowledge/MarkdownBlocks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kestrove::app {

// Failures name the blocks.
void PrintTo(const MarkdownBlock& b, std::ostream* out)
{
    // Indexed by the number of the kind, so the names have to follow the order in which the kinds
    // are declared. A kind added there needs its name here, or the lookup reads past the end.
    static const char* names[] = {"heading", "bullet", "quote", "rule", "paragraph"};
    *out << b.id << ":" << names[static_cast<int>(b.kind.which)] << "(" << b.kind.level << ") \"" << b.text << "\"";
}

} // namespace kestrove::app

namespace kestrove::test {
namespace {

using app::MarkdownBlock;
using Kind = app::MarkdownBlockKind;

MarkdownBlock block(int id, Kind kind, std::string text)
{
    return {id, kind, std::move(text)};
}

// Ids count up from 0 within one text. Neighbouring plain lines are trimmed and joined by one
// blank, while headings, bullets, quotes and rules each take a line of their own. Bullet depth is
// half the leading blanks, rounded down: two and three blanks give 1, four give 2, and a single
// tab gives 0.
TEST(MarkdownBlocks, CutsLinesIntoBlocksInReadingOrder)
{
    const struct {
        const char* name;
        const char* markdown;
        std::vector<MarkdownBlock> blocks;
    } cases[] = {
        {"empty", "", {}},
        {"blank lines only", "\n  \n\t\n", {}},
        {"two lines make one paragraph", "First line\n  second line  ", {block(0, Kind::paragraph(), "First line second line")}},
        {"a blank line parts paragraphs", "One\n\nTwo", {block(0, Kind::paragraph(), "One"), block(1, Kind::paragraph(), "Two")}},
        {"a carriage return stays in its line", "One\r\nTwo", {block(0, Kind::paragraph(), "One\r Two")}},
        {"a heading closes the paragraph before it",
         "Text\n## Agreed\nMore",
         {block(0, Kind::paragraph(), "Text"), block(1, Kind::heading(2), "Agreed"), block(2, Kind::paragraph(), "More")}},
        {"heading levels without a limit or a blank",
         "#\n##Word\n####### Seven\nA # later",
         {block(0, Kind::heading(1), ""), block(1, Kind::heading(2), "Word"), block(2, Kind::heading(7), "Seven"),
          block(3, Kind::paragraph(), "A # later")}},
        {"bullet depth from blanks before the marker",
         "- top\n  - one\n   - still one\n    * two\n\t- tab",
         {block(0, Kind::bullet(0), "top"), block(1, Kind::bullet(1), "one"), block(2, Kind::bullet(1), "still one"),
          block(3, Kind::bullet(2), "two"), block(4, Kind::bullet(0), "tab")}},
        {"blanks after the marker stay in the text", "-   spaced", {block(0, Kind::bullet(0), "  spaced")}},
        {"a marker without its blank is text", "-word\n1. numbered", {block(0, Kind::paragraph(), "-word 1. numbered")}},
        {"rules, and what only looks like one",
         "---\n***\n----\n* * *",
         {block(0, Kind::rule(), ""), block(1, Kind::rule(), ""), block(2, Kind::paragraph(), "----"),
          block(3, Kind::bullet(0), "* *")}},
        {"quotes keep an inner marker",
         ">   \n> > nested\n>plain",
         {block(0, Kind::quote(), ""), block(1, Kind::quote(), "> nested"), block(2, Kind::quote(), "plain")}},
        {"fences and tables stay paragraph text",
         "```\ncode\n```\n| a | b |",
         {block(0, Kind::paragraph(), "``` code ``` | a | b |")}},
        {"unicode space separators are trimmed", "\u3000Wide\u00A0", {block(0, Kind::paragraph(), "Wide")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so a missing or extra block fails the row as well.
        EXPECT_EQ(app::markdownBlocks(c.markdown), c.blocks);
    }
}

TEST(MarkdownBlocks, KindsCompareTheirNumberOnlyForHeadingsAndBullets)
{
    EXPECT_EQ(Kind::heading(2), Kind::heading(2));
    EXPECT_NE(Kind::heading(2), Kind::heading(3));
    EXPECT_NE(Kind::heading(1), Kind::bullet(1));
    // Built by hand because quote() takes no number. The 4 is ignored in the comparison, since a
    // quote has no level or depth.
    EXPECT_EQ((Kind{Kind::Case::quote, 4}), Kind::quote());
}

// Text is escaped for HTML, and a marker without a partner comes back as it was typed. Code spans
// keep the markers inside them, and a span opened by two backticks may hold a single one. Links to
// javascript and file addresses lose the link and keep their label.
TEST(MarkdownBlocks, InlineMarkdownBecomesRichTextAndUnopenedMarkersStay)
{
    const struct {
        const char* markdown;
        const char* html;
    } cases[] = {
        {"plain <b> & \"quoted\"", "plain &lt;b&gt; &amp; &quot;quoted&quot;"},
        {"**strong** and *em* and _em_", "<b>strong</b> and <i>em</i> and <i>em</i>"},
        {"***both***", "<b><i>both</i></b>"},
        {"~~gone~~", "<s>gone</s>"},
        {"`a *b*`", "<span style=\"font-family:'Mono'\">a *b*</span>"},
        {"`` a`b ``", "<span style=\"font-family:'Mono'\">a`b</span>"},
        {"see [the brief](https://example.com/b?x=1&y=2)",
         "see <a href=\"https://example.com/b?x=1&amp;y=2\">the brief</a>"},
        {"[**bold** link](<http://host/a>)", "<a href=\"http://host/a\"><b>bold</b> link</a>"},
        {"[run it](javascript:alert(1))", "run it"},
        {"[file](file:///etc/passwd)", "file"},
        {"unbalanced **strong and *em", "unbalanced **strong and *em"},
        {"a * b * c", "a * b * c"},
        {"snake_case_name", "snake_case_name"},
        {"\\*not em\\*", "*not em*"},
        {"[no link] (x)", "[no link] (x)"},
        {"`open code", "`open code"},
        {"two  blanks", "two  blanks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markdown);
        // The second argument is the font family that code spans carry in their style.
        EXPECT_EQ(app::markdownInlineHTML(c.markdown, "Mono"), c.html);
    }
}

// Openers that close nothing (or close only far away) are settled once: a long run of them costs
// the reader a few looks per character, not a look at the rest of the text for each.
TEST(MarkdownBlocks, InlineReadingStaysInProportionToTheText)
{
    constexpr std::size_t length = 16 * 1024;
    // Whole pieces are added until the length is reached, so a text may run over by less than one
    // piece.
    const auto repeated = [&](std::string_view piece) {
        std::string text;
        while (text.size() < length) text += piece;
        return text;
    };
    // A code span closes on a run as long as the one that opened it. Here the runs are 1, 2, 3 and
    // so on, so none finds a partner; starting from empty text, about 180 runs fill the 16384
    // characters.
    const auto growingBacktickRuns = [&](std::string text) {
        for (std::size_t run = 1; text.size() < length; ++run) text += std::string(run, '`') + "x";
        return text;
    };
    // The row of nested links gives a fifth of the length to brackets and the rest to closers of
    // four characters: 3276 brackets meet 3276 whole closers, with a cut one left at the end.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"open brackets", repeated("[")},
        {"open brackets, then backtick runs of growing length", growingBacktickRuns(std::string(2048, '['))},
        {"backtick runs of growing length", growingBacktickRuns({})},
        {"links without their closing parenthesis", repeated("[a](")},
        {"open parentheses after a label", "[a]" + repeated("(")},
        {"links nested in labels", std::string(length / 5, '[') + "a" + repeated("](h)").substr(0, length * 4 / 5)},
        {"emphasis that never closes", repeated("*a _a ~~a **a ***a ")},
        {"closers without openers", repeated("a* b_ c~~ ")},
        {"every marker", repeated("[`*_~\\(")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts reads and not time, so the result is the same on a slow machine. For 16384
        // characters the limit is 262144 reads; looking through the rest of the text from each
        // character would take some 134 million.
        EXPECT_LE(app::markdownInlineReads(c.text), 16 * c.text.size());
    }
}

} // namespace
} // namespace kestrove::test
