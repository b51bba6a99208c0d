#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The catalogue of every text the app shows. Each screen area adds a nested namespace in its
// own Copy<Area>.h; this file holds the sentence rules and builders that all areas share.
//
// Sentence rules every builder follows unless it says otherwise:
//   1. Singular exactly for a count of 1; 0, 2+ and negative counts take the plural
//      (pluralFor).
//   2. Counts 0-9 as words where a builder says so (countWord), digits otherwise, never
//      grouped.
//   3. People: "A", "A and B", "A and 3 others" (nameList).
//   4. Plain lists of values joined with ", " (joined).
//   Parts of one line are separated by Copy::dot (" · ").
namespace kestrove::Copy {

// The words of rule 2, indexed 0 to 9.
inline constexpr std::array<std::string_view, 10> countWords = {
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
};

// Separator between parts of one line: a space, U+00B7, a space.
inline constexpr std::string_view dot = " \u00B7 ";

// Rule 2: 0-9 as the word of countWords, 10 or more and negative counts in digits.
// `capitalised` upper-cases the word's first letter, for a count that opens its sentence.
std::string countWord(std::int64_t count, bool capitalised = false);

// Rule 1: `singular` exactly when count is 1, else `plural`. Serves verbs too ("waits"/"wait").
constexpr std::string_view pluralFor(std::int64_t count, std::string_view singular, std::string_view plural) noexcept
{
    return count == 1 ? singular : plural;
}

// Rule 3: "Ana", "Ana and Ben", "Ana and 3 others"; the empty string for no names (each
// builder decides what an empty list shows).
std::string nameList(const std::vector<std::string>& names);

// Rule 4 and its variants: the values joined by `separator` (", " unless a builder says so).
std::string joined(const std::vector<std::string>& values, std::string_view separator = ", ");

// A value safe to paste into a POSIX shell as one word: returned as is when it holds only
// A-Za-z0-9._~/:@%+=,- (and is neither empty nor starts with "~", which the shell would
// expand), else in single quotes with each ' written '\''.
std::string shellQuoted(std::string_view value);
// A folder as written in a shell command: like shellQuoted, but "~" alone or a leading "~/"
// stays outside the quotes so the shell still expands the home folder.
std::string shellQuotedFolder(std::string_view folder);

// "3 minutes ago": the count in digits, the unit ("s" unless the count is 1), " ago".
std::string agoPhrase(std::int64_t count, std::string_view unit);

// "just now" under a minute (and for the future), then minutes, hours, days and 30-day months
// through agoPhrase.
std::string relativeAge(platform::Instant instant, platform::Instant now);

// "just now" when the instant lies less than a minute from `now` either way, else the locale's
// named relative date with abbreviated units ("yesterday", "3 hr. ago").
std::string namedRelativeAge(platform::Instant instant, platform::Instant now, std::string_view locale);

// " by <name>" with the name trimmed; empty for no name, a blank one or "An agent".
std::string byActor(const std::optional<std::string>& name);

// "Also waiting on Ana and Ben. Whoever <verb> first clears it for all of you."; nothing for
// no names. The settle area passes "decides", the question area "answers".
std::optional<std::string> whoeverClearsIt(const std::vector<std::string>& names, std::string_view verb);

// "One Task", "Two Tasks", "12 Tasks".
std::string taskCount(std::int64_t count);

// In en_GB and the calendar's zone: "09:05" earlier today, "yesterday", "Monday" (2 to 6
// days back or any day ahead), "3 Mar" (a week or more back).
std::string dayOrTime(platform::Instant instant, platform::Instant now, const platform::Calendar& calendar);

// "1 review", "2 readiness reassessments", "0 other items".
std::string inboxKindCount(InboxKind kind, std::int64_t count);

} // namespace kestrove::Copy
