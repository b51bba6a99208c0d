#pragma once

// The small line-based Markdown of an agent context, as text only: the cutting of a text into
// headings, bullets, quotes, rules and paragraphs, and the inline formatting inside one block
// written as rich text. Nothing here draws.

#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

struct MarkdownBlockKind {
    enum class Case { heading, bullet, quote, rule, paragraph };

    Case which = Case::paragraph;
    // A heading's count of "#" (1 or more), a bullet's depth (0 or more); 0 for the others.
    int level = 0;

    static MarkdownBlockKind heading(int level) { return {Case::heading, level}; }
    static MarkdownBlockKind bullet(int depth) { return {Case::bullet, depth}; }
    static MarkdownBlockKind quote() { return {Case::quote, 0}; }
    static MarkdownBlockKind rule() { return {Case::rule, 0}; }
    static MarkdownBlockKind paragraph() { return {Case::paragraph, 0}; }

    friend bool operator==(const MarkdownBlockKind& a, const MarkdownBlockKind& b)
    {
        if (a.which != b.which) return false;
        return (a.which != Case::heading && a.which != Case::bullet) || a.level == b.level;
    }
};

struct MarkdownBlock {
    using Kind = MarkdownBlockKind;

    // The block's place in its document, from 0.
    int id = 0;
    Kind kind;
    // Without its marker, its inline Markdown still in it; empty for a rule.
    std::string text;

    friend bool operator==(const MarkdownBlock&, const MarkdownBlock&) = default;
};

// The blocks of `markdown` in reading order. Lines end at line feeds only; numbered lists, fenced
// code and tables stay paragraph text.
std::vector<MarkdownBlock> markdownBlocks(std::string_view markdown);

// Closes a paragraph: the pending lines, joined by single blanks, become one paragraph block (and
// the pending list is emptied); nothing happens without pending lines.
void flushMarkdownParagraph(std::vector<std::string>& pending, std::vector<MarkdownBlock>& blocks);

// One block's inline Markdown (emphasis, strong emphasis, code spans, strikethrough, links and
// backslash escapes) as Qt rich text, every other character shown as written and white space
// kept. Markers that open nothing stay as typed. Only links a view may open become anchors; code
// spans are set in `monospacedFamily`.
std::string markdownInlineHTML(std::string_view text, std::string_view monospacedFamily);

// How many times rendering `text`'s inline Markdown looks at one of its characters: the reader's
// work, which stays in proportion to the text's length whatever markers it holds.
std::size_t markdownInlineReads(std::string_view text);

} // namespace kestrove::app
