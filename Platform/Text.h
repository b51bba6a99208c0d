#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text rules that do not depend on the user's language. Every function takes and returns
// UTF-8; bytes that are not valid UTF-8 read as U+FFFD.
namespace kestrove::platform {

std::string lowercased(std::string_view text);
// Full mapping: one character may become several ("ß" becomes "SS").
std::string uppercased(std::string_view text);

enum class WhiteSpace {
    unicode,                 // the White_Space property, line breaks included
    horizontal,              // space, tab and the other space separators (Zs)
    separatorsAndLineBreaks, // category Z plus CR, LF, VT, FF, NEL, LS, PS
};

bool isWhiteSpace(char32_t c, WhiteSpace set);
std::string trimmed(std::string_view text, WhiteSpace set = WhiteSpace::unicode);
// Trimmed (White_Space); a text of blanks only counts as no text.
std::optional<std::string> trimmedOrNone(const std::optional<std::string>& text);

// User-perceived characters (extended grapheme clusters).
std::size_t characterCount(std::string_view text);
// The first n user-perceived characters; never splits one.
std::string prefixCharacters(std::string_view text, std::size_t n);
// The text cut into its user-perceived characters, in order.
std::vector<std::string> characters(std::string_view text);

// True when both read the same after canonical decomposition.
bool canonicallyEqual(std::string_view a, std::string_view b);
// One character of UTF-8 text at byte `index` (< size): its code point and its length in bytes.
// A byte that starts no well-formed sequence reads as (U+FFFD, 1), so stepping by the length
// visits every byte once and keeps bytes that are not UTF-8 apart from the text around them.
std::pair<char32_t, std::size_t> decodeCharacter(std::string_view text, std::size_t index);
// Appends c in UTF-8; a surrogate or a value past U+10FFFF is written as U+FFFD.
void appendUTF8(std::string& out, char32_t c);

// The sentences of a text by the Unicode sentence rules (root locale), each as written,
// blanks at their ends included.
std::vector<std::string> sentences(std::string_view text);

// The canonical decomposition (NFD): canonically equivalent texts give the same bytes, so
// hashes built from it agree with canonicallyEqual.
std::string canonicalForm(std::string_view text);

// Each ill-formed sequence (maximal subpart) becomes one U+FFFD; valid input comes back as is.
std::string utf8Text(std::string_view bytes);
bool isValidUTF8(std::string_view bytes);

// Case and diacritics folded away, without locale rules ("Émile" and "emile" fold alike).
std::string folded(std::string_view text);
// Negative, zero or positive as a sorts before, with or after b, ignoring case (no locale).
int caseInsensitiveCompare(std::string_view a, std::string_view b);
// Letters and numbers of every script.
bool isLetterOrNumber(char32_t c);
// Any numeric value in Unicode (Numeric_Type other than None): digits, fractions, numerals.
bool isNumeric(char32_t c);
// General category Cc (controls, tab and line breaks among them) or Cf (format characters).
bool isControlOrFormat(char32_t c);

std::u32string toCodePoints(std::string_view text);
// Surrogates and values above U+10FFFF become U+FFFD.
std::string fromCodePoints(std::u32string_view codePoints);

} // namespace kestrove::platform
