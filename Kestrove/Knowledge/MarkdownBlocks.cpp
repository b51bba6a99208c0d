#include "Kestrove/Knowledge/MarkdownBlocks.h"

#include "Kestrove/Views/SafeOpeners.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cstddef>

namespace kestrove::app {

namespace {

std::string trimmedLine(std::string_view line)
{
    return platform::trimmed(line, platform::WhiteSpace::horizontal);
}

int leadingBlanks(std::string_view line)
{
    int count = 0;
    while (static_cast<std::size_t>(count) < line.size() && line[static_cast<std::size_t>(count)] == ' ') ++count;
    return count;
}

void appendBlock(std::vector<MarkdownBlock>& blocks, MarkdownBlockKind kind, std::string text)
{
    blocks.push_back({static_cast<int>(blocks.size()), kind, std::move(text)});
}

} // namespace

void flushMarkdownParagraph(std::vector<std::string>& pending, std::vector<MarkdownBlock>& blocks)
{
    if (pending.empty()) return;
    std::string text = pending.front();
    for (std::size_t i = 1; i < pending.size(); ++i) text += ' ' + pending[i];
    appendBlock(blocks, MarkdownBlockKind::paragraph(), std::move(text));
    pending.clear();
}

std::vector<MarkdownBlock> markdownBlocks(std::string_view markdown)
{
    std::vector<MarkdownBlock> blocks;
    std::vector<std::string> pending;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = markdown.find('\n', start);
        const std::string_view line = markdown.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::string trimmed = trimmedLine(line);
        const std::string_view t(trimmed);
        if (t.empty()) {
            flushMarkdownParagraph(pending, blocks);
        } else if (t.front() == '#') {
            flushMarkdownParagraph(pending, blocks);
            const std::size_t level = std::min(t.find_first_not_of('#'), t.size());
            appendBlock(blocks, MarkdownBlockKind::heading(static_cast<int>(level)), trimmedLine(t.substr(level)));
        } else if (t.front() == '>') {
            flushMarkdownParagraph(pending, blocks);
            appendBlock(blocks, MarkdownBlockKind::quote(), trimmedLine(t.substr(1)));
        } else if (t.starts_with("- ") || t.starts_with("* ")) {
            flushMarkdownParagraph(pending, blocks);
            appendBlock(blocks, MarkdownBlockKind::bullet(leadingBlanks(line) / 2), std::string(t.substr(2)));
        } else if (t == "---" || t == "***") {
            flushMarkdownParagraph(pending, blocks);
            appendBlock(blocks, MarkdownBlockKind::rule(), {});
        } else {
            pending.push_back(trimmed);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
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

bool isPunctuation(char c)
{
    return c > ' ' && c < 0x7F && !isAlnum(c);
}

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

// Inline Markdown of one block, read once from left to right; a marker counts only when its
// closer is found before the end of the range it stands in.
class InlineReader {
public:
    InlineReader(std::string_view text, std::string_view monospaced) : s_(text), mono_(monospaced) {}

    std::string render(std::size_t from, std::size_t to) const
    {
        std::string out;
        std::size_t i = from;
        while (i < to) {
            const char c = s_[i];
            if (c == '\\' && i + 1 < to && isPunctuation(s_[i + 1])) {
                appendEscaped(out, s_.substr(i + 1, 1));
                i += 2;
            } else if (c == '`') {
                i = code(out, i, to);
            } else if (c == '[') {
                i = link(out, i, to);
            } else if (c == '*' || c == '_' || c == '~') {
                i = emphasis(out, i, to);
            } else {
                appendEscaped(out, s_.substr(i, 1));
                ++i;
            }
        }
        return out;
    }

private:
    std::size_t run(std::size_t at, std::size_t to) const
    {
        std::size_t end = at;
        while (end < to && s_[end] == s_[at]) ++end;
        return end - at;
    }

    // Where a code span opened at `at` (a run of backticks) closes: the next run of as many.
    std::size_t codeEnd(std::size_t at, std::size_t to) const
    {
        const std::size_t length = run(at, to);
        std::size_t j = at + length;
        while (j < to) {
            if (s_[j] != '`') {
                ++j;
                continue;
            }
            const std::size_t r = run(j, to);
            if (r == length) return j;
            j += r;
        }
        return std::string_view::npos;
    }

    std::size_t code(std::string& out, std::size_t at, std::size_t to) const
    {
        const std::size_t length = run(at, to);
        const std::size_t end = codeEnd(at, to);
        if (end == std::string_view::npos) {
            appendEscaped(out, s_.substr(at, length));
            return at + length;
        }
        std::string_view content = s_.substr(at + length, end - at - length);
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

    // The first `what` at or after `from` outside escapes and code spans.
    template <class Matches>
    std::size_t find(std::size_t from, std::size_t to, Matches matches) const
    {
        std::size_t j = from;
        while (j < to) {
            if (s_[j] == '\\' && j + 1 < to) {
                j += 2;
            } else if (s_[j] == '`') {
                const std::size_t end = codeEnd(j, to);
                j = end == std::string_view::npos ? j + run(j, to) : end + run(end, to);
            } else if (const std::size_t skip = matches(j); skip == 0) {
                return j;
            } else {
                j += skip;
            }
        }
        return std::string_view::npos;
    }

    std::size_t link(std::string& out, std::size_t at, std::size_t to) const
    {
        int depth = 0;
        const std::size_t close = find(at, to, [&](std::size_t j) -> std::size_t {
            if (s_[j] == '[') ++depth;
            if (s_[j] == ']' && --depth == 0) return 0;
            return 1;
        });
        if (close == std::string_view::npos || close + 1 >= to || s_[close + 1] != '(') {
            out += '[';
            return at + 1;
        }
        int parens = 0;
        const std::size_t end = find(close + 1, to, [&](std::size_t j) -> std::size_t {
            if (s_[j] == '(') ++parens;
            if (s_[j] == ')' && --parens == 0) return 0;
            return 1;
        });
        if (end == std::string_view::npos) {
            out += '[';
            return at + 1;
        }
        std::string destination = platform::trimmed(s_.substr(close + 2, end - close - 2));
        if (destination.size() >= 2 && destination.front() == '<' && destination.back() == '>')
            destination = destination.substr(1, destination.size() - 2);
        const std::string label = render(at + 1, close);
        if (isOpenableLink(destination)) {
            out += "<a href=\"";
            appendEscaped(out, destination);
            out += "\">" + label + "</a>";
        } else {
            out += label;
        }
        return end + 1;
    }

    std::size_t emphasis(std::string& out, std::size_t at, std::size_t to) const
    {
        const char marker = s_[at];
        const std::size_t length = run(at, to);
        const bool opens = at + length < to && !isSpace(s_[at + length]) &&
                           (marker != '_' || at == 0 || !isAlnum(s_[at - 1]));
        struct Form {
            std::size_t width;
            const char* open;
            const char* close;
        };
        std::vector<Form> forms;
        if (marker == '~') {
            if (length == 2) forms.push_back({2, "<s>", "</s>"});
        } else {
            if (length >= 3) forms.push_back({3, "<b><i>", "</i></b>"});
            if (length >= 2) forms.push_back({2, "<b>", "</b>"});
            forms.push_back({1, "<i>", "</i>"});
        }
        if (opens) {
            for (const Form& form : forms) {
                const std::size_t inner = at + form.width;
                const std::size_t closer = find(inner, to, [&](std::size_t j) -> std::size_t {
                    if (s_[j] != marker) return 1;
                    const std::size_t r = run(j, to);
                    const bool fits = marker == '~' ? r == 2 : (form.width == 1 ? r == 1 : r >= form.width);
                    const bool closes = j > inner && !isSpace(s_[j - 1]) &&
                                        (marker != '_' || j + r >= to || !isAlnum(s_[j + r]));
                    return fits && closes ? 0 : r;
                });
                if (closer == std::string_view::npos) continue;
                out += form.open + render(inner, closer) + form.close;
                // Any part of the closing run beyond this form's width is text after it.
                return closer + form.width;
            }
        }
        appendEscaped(out, s_.substr(at, length));
        return at + length;
    }

    std::string_view s_;
    std::string_view mono_;
};

} // namespace

std::string markdownInlineHTML(std::string_view text, std::string_view monospacedFamily)
{
    return InlineReader(text, monospacedFamily).render(0, text.size());
}

} // namespace kestrove::app
