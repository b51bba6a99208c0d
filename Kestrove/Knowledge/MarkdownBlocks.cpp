/*
 * Reads a small set of Markdown in two separate steps. markdownBlocks splits a document into
 * headings, quotes, bullets, rules and paragraphs line by line, leaving inline markers in their
 * text. markdownInlineHTML turns the text of one block into HTML through InlineReader, which first
 * settles where markers can close and then renders left to right. Text from the source reaches the
 * HTML through appendEscaped, so characters that HTML treats as markup come out as entities.
 */
#include "Kestrove/Knowledge/MarkdownBlocks.h"

#include "Kestrove/Views/SafeOpeners.h"
#include "Platform/Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace kestrove::app {

namespace {

std::string trimmedLine(std::string_view line)
{
    return platform::trimmed(line, platform::WhiteSpace::horizontal);
}

// Counts spaces and stops at the first other character, so a tab adds nothing to the indent.
int leadingBlanks(std::string_view line)
{
    int count = 0;
    while (static_cast<std::size_t>(count) < line.size() && line[static_cast<std::size_t>(count)] == ' ') ++count;
    return count;
}

void appendBlock(std::vector<MarkdownBlock>& blocks, MarkdownBlockKind kind, std::string text)
{
    // The first field is the block's place in the list, taken before the push: 0 for the first, 1
    // for the next.
    blocks.push_back({static_cast<int>(blocks.size()), kind, std::move(text)});
}

} // namespace

// Joins the collected lines with single spaces into one paragraph. Does nothing when no lines
// wait, so it can be called before every other kind of block.
void flushMarkdownParagraph(std::vector<std::string>& pending, std::vector<MarkdownBlock>& blocks)
{
    if (pending.empty()) return;
    std::string text = pending.front();
    for (std::size_t i = 1; i < pending.size(); ++i) text += ' ' + pending[i];
    appendBlock(blocks, MarkdownBlockKind::paragraph(), std::move(text));
    pending.clear();
}

// Lines of plain text wait in pending until another kind of line or the end comes. Each branch
// that adds a block flushes first; otherwise the paragraph would land after the block that
// followed it.
std::vector<MarkdownBlock> markdownBlocks(std::string_view markdown)
{
    std::vector<MarkdownBlock> blocks;
    std::vector<std::string> pending;
    std::size_t start = 0;
    // The last line is handled whether or not a newline ends it. Empty input is read as one blank
    // line and gives no blocks.
    while (true) {
        const std::size_t end = markdown.find('\n', start);
        const std::string_view line = markdown.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::string trimmed = trimmedLine(line);
        const std::string_view t(trimmed);
        if (t.empty()) {
            flushMarkdownParagraph(pending, blocks);
        } else if (t.front() == '#') {
            flushMarkdownParagraph(pending, blocks);
            // \"## Scope\" gives level 2 and \"Scope\". A line of nothing but # has no other
            // character to find, so the level is capped at the line's length: \"###\" is a level 3
            // heading with no text. No space is needed after the marks.
            const std::size_t level = std::min(t.find_first_not_of('#'), t.size());
            appendBlock(blocks, MarkdownBlockKind::heading(static_cast<int>(level)), trimmedLine(t.substr(level)));
        } else if (t.front() == '>') {
            flushMarkdownParagraph(pending, blocks);
            // Successive quoted lines are not joined; each becomes a block of its own.
            appendBlock(blocks, MarkdownBlockKind::quote(), trimmedLine(t.substr(1)));
        } else if (t.starts_with("- ") || t.starts_with("* ")) {
            flushMarkdownParagraph(pending, blocks);
            // The depth comes from the untrimmed line, as trimming removes the indent. Two spaces
            // make a level, rounded down: 4 give 2, 3 give 1.
            appendBlock(blocks, MarkdownBlockKind::bullet(leadingBlanks(line) / 2), std::string(t.substr(2)));
        } else if (t == "---" || t == "***") {
            flushMarkdownParagraph(pending, blocks);
            // The match is on the whole trimmed line, so \"----\" is paragraph text.
            appendBlock(blocks, MarkdownBlockKind::rule(), {});
        } else {
            pending.push_back(trimmed);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // A paragraph that runs to the end of the text has no later line to flush it.
    flushMarkdownParagraph(pending, blocks);
    return blocks;
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Covers visible ASCII other than letters and digits. Bytes of multi-byte UTF-8 characters fail
// the test whether char is signed or not.
bool isPunctuation(char c)
{
    return c > ' ' && c < 0x7F && !isAlnum(c);
}

// Works byte by byte, and bytes outside the four cases pass unchanged, so UTF-8 sequences survive
// even when the renderer hands them over one byte at a time.
void appendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

// Inline Markdown of one block, read from left to right; a marker counts only when its closer is
// found before the end of the range it stands in. Where each bracket, parenthesis and code span
// closes, and where each run of emphasis markers could close one, is settled in one pass over the
// text before rendering, so an opener that closes nothing never sends the reader over the rest of
// the text again. Every range rendered starts after a whole escape or code span and ends at a
// marker, so those settle the same within it as in the whole text.
class InlineReader {
public:
    // The order matters: settlePartners looks closers up in the sorted codeRuns_, and
    // settleEmphasisRuns needs the piece starts that settlePartners marks. Both arguments are kept
    // as views, so their text has to outlive the reader.
    InlineReader(std::string_view text, std::string_view monospaced) : s_(text), mono_(monospaced)
    {
        settleCodeRuns();
        settlePartners();
        for (const char marker : {'*', '_', '~'}) settleEmphasisRuns(marker);
    }

    // Keeps its own stack of open ranges instead of recursing, so deep nesting does not use up the
    // call stack. For \"a *b* c\" the star at 2 finds its closer at 4: \"<i>\" is written and the
    // range becomes 3 to 4; after b, \"</i>\" is written and reading goes on at 5 with the old
    // end, 7.
    std::string render() const
    {
        std::string out;
        // The ranges open around the reader: where each ends, where reading goes on after it and
        // the tag that closes it.
        struct Open {
            std::size_t to;
            std::size_t resume;
            const char* close;
        };
        std::vector<Open> open;
        std::size_t i = 0;
        std::size_t to = s_.size();
        while (true) {
            // Closes one range per turn and checks again, so ranges that end at the same place
            // close innermost first.
            if (i >= to) {
                if (open.empty()) break;
                out += open.back().close;
                i = open.back().resume;
                to = open.back().to;
                open.pop_back();
                continue;
            }
            const char c = at(i);
            // A backslash before anything but punctuation is shown as it stands, and the character
            // after it is read in the normal way.
            if (c == '\\' && i + 1 < to && isPunctuation(at(i + 1))) {
                appendEscaped(out, s_.substr(i + 1, 1));
                i += 2;
            } else if (c == '`') {
                i = code(out, i, to);
            } else if (c == '[') {
                const auto link = linkAt(i, to);
                if (!link) {
                    out += '[';
                    ++i;
                    continue;
                }
                if (isOpenableLink(link->destination)) {
                    out += "<a href=\"";
                    appendEscaped(out, link->destination);
                    out += "\">";
                    open.push_back({to, link->end + 1, "</a>"});
                } else {
                    // A destination that may not be opened still shows its link text; the range is
                    // tracked with an empty closing tag, so that reading resumes after the
                    // parenthesis.
                    open.push_back({to, link->end + 1, ""});
                }
                to = link->close;
                ++i;
            } else if (c == '*' || c == '_' || c == '~') {
                const auto found = emphasisAt(i, to);
                if (!found) {
                    // The whole run is written as text at once; going one marker at a time would
                    // try the rest of the run again as a shorter opener.
                    const std::size_t length = run(i, to);
                    appendEscaped(out, s_.substr(i, length));
                    i += length;
                    continue;
                }
                out += found->form.open;
                open.push_back({to, found->closer + found->form.width, found->form.close});
                // Steps over the form's width, not the whole run, and leaves spare markers inside
                // the range: \"***a**\" becomes \"<b>*a</b>\".
                i += found->form.width;
                to = found->closer;
            } else {
                appendEscaped(out, s_.substr(i, 1));
                ++i;
            }
        }
        return out;
    }

    // How many times the reader looked at one of the text's characters.
    std::size_t reads() const { return reads_; }

private:
    static constexpr std::size_t none = std::string_view::npos;

    // Both are positions in the text: close is the ']' and end the ')'. For \"[a](b)\" they are 2
    // and 5.
    struct Link {
        std::size_t close;
        std::size_t end;
        std::string destination;
    };

    struct Form {
        std::size_t width;
        const char* open;
        const char* close;
    };

    struct Emphasis {
        Form form;
        std::size_t closer;
    };

    // The ways a run of markers may close emphasis: strikethrough ("~~"), and for '*' and '_' a
    // run of one, of at least two and of at least three.
    enum Closing : std::size_t { tildePair, one, twoOrMore, threeOrMore, closings };

    char at(std::size_t i) const
    {
        ++reads_;
        return s_[i];
    }

    std::size_t run(std::size_t from, std::size_t to) const
    {
        const char marker = at(from);
        std::size_t end = from + 1;
        while (end < to && at(end) == marker) ++end;
        return end - from;
    }

    // Every run of backticks that starts after a character other than a backtick, by length and
    // then by place: a code span of a given length closes at the next run of that length.
    void settleCodeRuns()
    {
        for (std::size_t j = 0; j < s_.size();) {
            if (at(j) != '`') {
                ++j;
                continue;
            }
            const std::size_t length = run(j, s_.size());
            codeRuns_.emplace_back(length, j);
            j += length;
        }
        // Sorted by length first, so that runs of one length lie together in order of place and
        // codeCloser can find the next by binary search.
        std::sort(codeRuns_.begin(), codeRuns_.end());
    }

    // In \"`a``b`\" the runs are (1,0), (1,5) and (2,2). The search for length 1 from place 1
    // finds (1,5) and passes over the double run. Landing on a greater length means that no run of
    // this length follows.
    std::size_t codeCloser(std::size_t from, std::size_t length) const
    {
        const auto found = std::lower_bound(codeRuns_.begin(), codeRuns_.end(), std::pair{length, from});
        return found != codeRuns_.end() && found->first == length ? found->second : none;
    }

    // Reads the text as the markers' search sees it, escapes and code spans whole: each code
    // span's closer, each bracket's and parenthesis' partner, and where each piece starts.
    void settlePartners()
    {
        partner_.assign(s_.size(), none);
        pieceStart_.assign(s_.size(), false);
        std::vector<std::size_t> brackets;
        std::vector<std::size_t> parens;
        for (std::size_t j = 0; j < s_.size();) {
            // Set just where a piece begins, so an escaped character and everything inside a
            // closed code span stay false and cannot close emphasis later.
            pieceStart_[j] = true;
            const char c = at(j);
            if (c == '\\' && j + 1 < s_.size()) {
                j += 2;
            } else if (c == '`') {
                const std::size_t length = run(j, s_.size());
                partner_[j] = codeCloser(j + length, length);
                // Jumps past the closing run, or past the opening one alone when nothing closes
                // it, in which case the text after it is read normally.
                j = (partner_[j] == none ? j : partner_[j]) + length;
            } else {
                // Brackets and parentheses have separate stacks, so an unmatched one of one kind
                // does not disturb the other. A closer pairs with the innermost opener still
                // waiting; openers left over keep none.
                if (c == '[') brackets.push_back(j);
                if (c == '(') parens.push_back(j);
                if (c == ']' && !brackets.empty()) {
                    partner_[brackets.back()] = j;
                    brackets.pop_back();
                }
                if (c == ')' && !parens.empty()) {
                    partner_[parens.back()] = j;
                    parens.pop_back();
                }
                ++j;
            }
        }
    }

    // none is the largest size_t, so it fails the comparison too, and a partner at or beyond the
    // range's end counts as no partner.
    std::size_t partnerWithin(std::size_t j, std::size_t to) const { return partner_[j] < to ? partner_[j] : none; }

    // Each run of `marker` that could close emphasis, by the ways it could.
    void settleEmphasisRuns(char marker)
    {
        const std::size_t n = s_.size();
        for (std::size_t j = 1; j < n; ++j) {
            // Passes the first marker of a run only. An escaped marker is no piece start, so in
            // \"\\\\**\" the second star begins a run of its own.
            if (!pieceStart_[j] || at(j) != marker || (pieceStart_[j - 1] && at(j - 1) == marker)) continue;
            const std::size_t r = run(j, n);
            // A closer must follow something other than white space. An underscore must also not
            // stand before a letter or digit, which leaves the one in snake_case as text.
            const bool closes = !isSpace(at(j - 1)) && (marker != '_' || j + r >= n || !isAlnum(at(j + r)));
            if (!closes) continue;
            auto& runs = closers_[markerIndex(marker)];
            if (marker == '~') {
                if (r == 2) runs[tildePair].push_back(j);
                continue;
            }
            if (r == 1) runs[one].push_back(j);
            // A run of three or more goes into both lists, since it can close bold as well as bold
            // italic. Places are added in rising order, which the binary search in emphasisAt
            // needs.
            if (r >= 2) runs[twoOrMore].push_back(j);
            if (r >= 3) runs[threeOrMore].push_back(j);
        }
    }

    static std::size_t markerIndex(char marker) { return marker == '*' ? 0 : marker == '_' ? 1 : 2; }

    // Writes the span, or the bare backticks when it does not close within the range, and returns
    // the place to read on from.
    std::size_t code(std::string& out, std::size_t from, std::size_t to) const
    {
        const std::size_t length = run(from, to);
        const std::size_t end = partnerWithin(from, to);
        if (end == none) {
            appendEscaped(out, s_.substr(from, length));
            return from + length;
        }
        std::string_view content = s_.substr(from + length, end - from - length);
        // One space is taken from each end so that code can begin or end with a backtick: \"`` `a`
        // ``\" shows `a` with its backticks. Content of spaces alone is left as it is.
        if (content.size() >= 2 && content.front() == ' ' && content.back() == ' ' &&
            content.find_first_not_of(' ') != std::string_view::npos)
            content = content.substr(1, content.size() - 2);
        out += "<span style=\"font-family:'";
        appendEscaped(out, mono_);
        out += "'\">";
        appendEscaped(out, content);
        out += "</span>";
        return end + length;
    }

    // A link needs '(' straight after its ']' and both partners inside the current range; anything
    // else gives nullopt, and render then writes the '[' as text.
    std::optional<Link> linkAt(std::size_t from, std::size_t to) const
    {
        const std::size_t close = partnerWithin(from, to);
        if (close == none || close + 1 >= to || at(close + 1) != '(') return std::nullopt;
        const std::size_t end = partnerWithin(close + 1, to);
        if (end == none) return std::nullopt;
        std::string destination = platform::trimmed(s_.substr(close + 2, end - close - 2));
        // Angle brackets around the destination are delimiters and not part of it.
        if (destination.size() >= 2 && destination.front() == '<' && destination.back() == '>')
            destination = destination.substr(1, destination.size() - 2);
        return Link{close, end, std::move(destination)};
    }

    std::optional<Emphasis> emphasisAt(std::size_t from, std::size_t to) const
    {
        const char marker = at(from);
        const std::size_t length = run(from, to);
        // An opener must have something other than white space after it within the range. An
        // underscore must also not follow a letter or digit, so markers inside words do not open.
        const bool opens = from + length < to && !isSpace(at(from + length)) &&
                           (marker != '_' || from == 0 || !isAlnum(at(from - 1)));
        if (!opens) return std::nullopt;
        static constexpr Form strike{2, "<s>", "</s>"};
        static constexpr Form forms[] = {{3, "<b><i>", "</i></b>"}, {2, "<b>", "</b>"}, {1, "<i>", "</i>"}};
        const auto& runs = closers_[markerIndex(marker)];
        const auto closerOf = [&](Closing closing) {
            const auto& candidates = runs[closing];
            // Takes the first fitting run at or after the end of the opening run, and accepts it
            // only if it lies before the range's end, so emphasis cannot reach out of the link or
            // emphasis around it.
            const auto found = std::lower_bound(candidates.begin(), candidates.end(), from + length);
            return found != candidates.end() && *found < to ? *found : none;
        };
        if (marker == '~') {
            if (length != 2) return std::nullopt;
            const std::size_t closer = closerOf(tildePair);
            if (closer == none) return std::nullopt;
            return Emphasis{strike, closer};
        }
        // Widest first, falling back where no closer fits: \"**a*\" has no closing run of two, so
        // it becomes \"<i>*a</i>\". Width 1 needs a run of exactly one, so \"*a**\" stays text.
        for (const Form& form : forms) {
            if (length < form.width) continue;
            const Closing closing = form.width == 3 ? threeOrMore : form.width == 2 ? twoOrMore : one;
            // Any part of the closing run beyond this form's width is text after it.
            if (const std::size_t closer = closerOf(closing); closer != none) return Emphasis{form, closer};
        }
        return std::nullopt;
    }

    std::string_view s_;
    std::string_view mono_;
    std::vector<std::pair<std::size_t, std::size_t>> codeRuns_;
    std::vector<std::size_t> partner_;
    std::vector<bool> pieceStart_;
    std::array<std::array<std::vector<std::size_t>, closings>, 3> closers_;
    // Mutable because at() counts from const methods.
    mutable std::size_t reads_ = 0;
};

} // namespace

std::string markdownInlineHTML(std::string_view text, std::string_view monospacedFamily)
{
    return InlineReader(text, monospacedFamily).render();
}

// Measures the work of reading the text, the settling passes included, and drops the HTML; the
// font name has no part in the count.
std::size_t markdownInlineReads(std::string_view text)
{
    const InlineReader reader(text, "monospace");
    (void)reader.render();
    return reader.reads();
}

} // namespace kestrove::app
