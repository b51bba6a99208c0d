/*
 * Words the lines of a Project's brief, splits its free text for display and picks the next free
 * Deliverable letter. Text can be split in two ways: one joins lines into paragraphs at blank
 * lines, the other yields list items and returns nothing when the text doesn't look like a list,
 * so a caller can tell the two apart. The list route works on code points, because its markers,
 * spaces and line breaks go beyond ASCII. No state is kept between calls.
 */
#include "KestroveKit/Copy/CopyProjectBrief.h"

#include "Platform/Text.h"

#include <set>

namespace kestrove::Copy::ProjectBrief {

namespace {

// Splits "\r\n" into two breaks; the empty line between them is skipped later by listItems.
bool isLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u0085' || c == U'\u2028' ||
           c == U'\u2029';
}

bool isSpace(char32_t c)
{
    return platform::isWhiteSpace(c, platform::WhiteSpace::unicode);
}

// The end of a list marker `^\s*([-*•]|\d+[.)])\s+` at the start of the line, or none.
std::optional<std::size_t> listMarkerEnd(std::u32string_view line)
{
    // The result is the index where the item's own text begins: "12. Ship" gives 4.
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    if (i >= line.size())
        return std::nullopt;
    if (line[i] == U'-' || line[i] == U'*' || line[i] == U'\u2022') {
        ++i;
    } else {
        const std::size_t digits = i;
        while (i < line.size() && line[i] >= U'0' && line[i] <= U'9')
            ++i;
        if (i == digits || i >= line.size() || (line[i] != U'.' && line[i] != U')'))
            return std::nullopt;
        ++i;
    }
    const std::size_t spaces = i;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    // Space after the marker is required, which keeps prose such as "-5 degrees" or "3.5 hours"
    // from counting as a list line. A marker followed only by spaces passes, and the result then
    // equals the line's length.
    if (i == spaces)
        return std::nullopt;
    return i;
}

} // namespace

std::string noDeliverables(int taskCount)
{
    if (taskCount == 0)
        return "No Deliverables yet.";
    if (taskCount == 1)
        return "No Deliverables yet. Its one Task sits directly under the Project.";
    return "No Deliverables yet. All " + std::to_string(taskCount) + " Tasks sit directly under the Project.";
}

std::string primaryOwner(std::string_view name)
{
    return "Primary Owner \u00B7 " + std::string(name);
}

std::string deliverableAdded(std::string_view letter, std::string_view title)
{
    return "Deliverable " + std::string(letter) + " \u00B7 " + std::string(title) + " added.";
}

std::string taskCountLine(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " Task" : " Tasks");
}

std::vector<std::string> paragraphs(std::string_view text)
{
    std::string normalized;
    normalized.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops only the '\r' of a "\r\n" pair. A lone '\r' stays in the text and doesn't end a
        // line here, unlike in listItems.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        normalized += text[i];
    }

    std::vector<std::string> result;
    std::string current;
    bool inParagraph = false;
    std::size_t start = 0;
    // Joins neighbouring lines with a space and closes the paragraph at a blank one: "a\nb\n\nc"
    // gives "a b" and "c". Runs of blank lines add no empty paragraphs, because inParagraph is
    // already false.
    while (true) {
        const std::size_t end = normalized.find('\n', start);
        const std::string line = platform::trimmed(
            std::string_view(normalized).substr(start, end == std::string::npos ? std::string::npos : end - start),
            platform::WhiteSpace::horizontal);
        if (line.empty()) {
            if (inParagraph)
                result.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // paragraph is appended to it.
            current.clear();
            inParagraph = false;
        } else {
            if (inParagraph)
                current += ' ';
            current += line;
            inParagraph = true;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Text that doesn't end in a blank line leaves its last paragraph open.
    if (inParagraph)
        result.push_back(std::move(current));
    return result;
}

std::optional<std::vector<std::string>> listItems(std::string_view text)
{
    const std::u32string points = platform::toCodePoints(text);
    std::vector<std::u32string_view> lines;
    std::size_t start = 0;
    // Runs one step past the last code point so the final line is added too; the size test comes
    // first, so that index is never read. The lines are views into `points`, which must outlive
    // them.
    for (std::size_t i = 0; i <= points.size(); ++i) {
        if (i == points.size() || isLineBreak(points[i])) {
            lines.emplace_back(std::u32string_view(points).substr(start, i - start));
            start = i + 1;
        }
    }

    std::size_t listLines = 0;
    for (std::u32string_view line : lines)
        if (listMarkerEnd(line))
            ++listLines;
    // One marked line alone is treated as prose, since a single dash or number may just open a
    // sentence.
    if (listLines < 2)
        return std::nullopt;

    std::vector<std::string> items;
    for (std::u32string_view line : lines) {
        const std::string whole = platform::trimmed(platform::fromCodePoints(line));
        if (whole.empty())
            continue;
        if (const auto end = listMarkerEnd(line)) {
            items.push_back(platform::trimmed(platform::fromCodePoints(line.substr(*end))));
        } else if (items.empty()) {
            // An unmarked line before any item becomes an item itself; later ones continue the
            // item above. "Goals\n- a\nmore\n- b" gives "Goals", "a more" and "b".
            items.push_back(whole);
        } else {
            items.back() += " " + whole;
        }
    }
    return items;
}

// Finds the first gap rather than the letter after the highest, ignoring case: "A" and "c" in use
// gives "B". With all 26 taken the result is empty, which callers need to handle.
std::string nextLetter(const std::vector<std::string>& usedLetters)
{
    std::set<std::string, std::less<>> used;
    for (const std::string& letter : usedLetters)
        used.insert(platform::uppercased(letter));
    for (char c = 'A'; c <= 'Z'; ++c)
        if (!used.contains(std::string(1, c)))
            return std::string(1, c);
    return {};
}

} // namespace kestrove::Copy::ProjectBrief
