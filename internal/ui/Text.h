#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text helpers of the tool's output.
namespace kestrove::ui {

// Without leading and trailing ASCII white space (space, tab, CR, LF, VT, FF).
std::string TrimASCIISpace(std::string_view text);

// Every "_" as a blank: a server word ("in_review") as text ("in review").
std::string BlanksForUnderscores(std::string text);

// Unchanged when n <= 0 or the text has at most n characters; else "…" for n of 1, or the first
// n-1 characters without trailing blanks, then "…". Characters as the user sees them.
std::string Truncate(std::string_view text, int n);
// Runs of white space become one blank; the ends are trimmed.
std::string oneLine(std::string_view text);
// Trailing newlines removed, then every non-empty line prefixed.
std::string Indent(std::string_view text, std::string_view prefix);
// Greedy wrap of every line at blanks; width <= 0 leaves the text; empty lines stay.
std::string Wrap(std::string_view text, int width);
// "1 Task" or "3 Tasks".
std::string Count(std::int64_t n, std::string_view singular, std::string_view plural);
// "zero" to "nine" in words (capitalised when asked), 10 and more in digits.
std::string Number(std::int64_t n, bool capital);
// "", "a", "a and b", "a, b and c".
std::string List(const std::vector<std::string>& texts);
// The text without C0 and C1 control characters, newline and tab kept: for text from the server
// shown to a person on a terminal.
std::string Printable(std::string_view text);

} // namespace kestrove::ui
